#pragma once

// A simulated Key Pod: eight keys, the set key, a dial with its button and ring light, and the
// key-label display. Its key and dial reports (02 F0 ...) come from a report file; what the
// program writes to it is kept and logged.
//
// What it answers and keeps (commands carry the Key Pod's address at bytes 10-15, whether
// written to it by cable or to the receiver it is paired to):
//   - display texts (02 B1 <kind> <number> <third> <count> <to follow>, text at 16-31 as
//     UTF-16): the packets of one text are joined; a key label (kind 0, keys 1-8) and the two
//     other lines (kinds 5 and 6) are kept and logged ("key 3 label \"Copy\"");
//   - the ring colour (02 B4 01 01 00 00 r g b), logged, and the dial sensitivity (02 B4 04);
//   - the display orientation (02 B1 1-4) and brightness (02 B1 0A 01 level); the brightness
//     query (02 B1 0A 00) is answered 02 B1 0A 00 level;
//   - the state query (02 B4 10 00) is answered with its battery report (02 F2 01 level
//     charging, SimulatedDevice::setBattery);
//   - and what every device of the family answers (SimulatedDevice).

#include "simulation/SimulatedDevice.h"

#include <QMap>
#include <QString>
#include <QStringList>

class SimulatedKeyPod final : public SimulatedDevice {
public:
    static constexpr int KeyCount = 8;

    explicit SimulatedKeyPod(const SimulatedIdentity& identity);
    ~SimulatedKeyPod() override;

    // The labels of keys 1-8 as last written.
    QStringList keyLabels() const;
    // The display's other two lines (kinds 5 and 6).
    QString displayLine(int kind) const;
    // The ring colour (red << 16 | green << 8 | blue), -1 before any.
    int ringColor() const { return lightColor(); }
    int orientation() const;
    int brightness() const;
    int dialSensitivity() const;

protected:
    bool answerOwn(const Report& written, Replies& replies) override;
    QString lightName() const override;

private:
    void takeTextPacket(const Report& w);

    QStringList m_KeyLabels;
    QMap<int, QString> m_Lines;
    // A text whose packets are still coming, by kind << 8 | number.
    QMap<int, QByteArray> m_Partial;
    int m_Orientation = 1;
    int m_Brightness = 2;
    int m_DialSensitivity = 0;
};
