#pragma once

// A simulated pen tablet on the simulated HID bus, as the penroad harness and the program's
// simulated devices plug it in: vendor 0x3b9e, the product id and the indexed strings 100
// (descriptor record), 103 (device key) and 110 (type record) of the options. It answers
// what every device of the family answers (SimulatedDevice) and, as a pen tablet has a
// battery for its wireless use, the state query (02 B4 10 00) with its battery report (02 F2
// 01 level charging), as a Key Pod does.

#include "simulation/SimulatedDevice.h"

#include <QByteArray>

struct SimulatedTabletOptions {
    quint16 productId = 0x5201;
    QByteArray string100 = defaultDescriptor();
    QByteArray string103 = SimulatedIdentity::addressRecord(QByteArray::fromHex("0123456789ab"));
    QByteArray string110 = defaultTypeRecord();

    // A medium pen tablet: 52324 x 29600, pressure 8191, 5080 lpi.
    static QByteArray defaultDescriptor();
    // Type 16 (medium pen tablet).
    static QByteArray defaultTypeRecord();
};

class SimulatedTablet final : public SimulatedDevice {
public:
    explicit SimulatedTablet(const SimulatedTabletOptions& options = {});
    explicit SimulatedTablet(const SimulatedIdentity& identity);
    // Unplugs it.
    ~SimulatedTablet() override;

protected:
    bool answerOwn(const Report& written, Replies& replies) override;
};
