// Fuzz target: a device's identity strings and its reports through the whole pen road on the
// host (tests/penroad/PenRoad.h): the simulated device on the simulated HID bus, discovery,
// CTablet, its DeviceThread, the event ring, the action thread with CAction, CPentabletDriver
// and the virtual HID driver's loopback.
//
// The input (PenRoadInput below; fuzz/make-seeds.py writes the seeds from the penroad
// fixtures):
//   2 bytes  USB product id, little-endian
//   3 times  one length byte and that many bytes: indexed strings 100 (the descriptor record),
//            103 (the device key) and 110 (the type record)
//   1 byte   the settings (low two bits): the shipped config.xml, or the penroad fixtures'
//            Tablet PC, express-key or remote settings
//   then     reports, each a length byte (low six bits: 0-63) and that many bytes.
// A whole road is started and stopped for every input, so a run makes a few dozen inputs a
// second.
//
// What must hold: nothing crashes, reads past a buffer, races into freed memory or overflows
// (AddressSanitizer, UndefinedBehaviorSanitizer), whatever the device says it is; every report
// the road takes in is delivered through it (no hang, no lost record); the road stops.

#include "engine/output/DebugPrint.h"
#include "fuzz/FuzzCheck.h"
#include "tests/penroad/PenRoad.h"

#include <QCoreApplication>
#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace {

constexpr int kDeliveryTimeoutMs = 20000;
const QString kPenRoadFixtures = QStringLiteral(STYLORA_SOURCE_DIR "/tests/fixtures/penroad/");
const QString kShippedConfig = QStringLiteral(STYLORA_SOURCE_DIR "/resources/config/");
const QString kShippedApps = QStringLiteral(STYLORA_SOURCE_DIR "/resources/apps/");

class PenRoadInput {
public:
    PenRoadInput(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    bool atEnd() const { return m_Offset >= m_Size; }
    quint8 byte() { return atEnd() ? 0 : m_Data[m_Offset++]; }
    QByteArray bytes(size_t count)
    {
        const size_t n = std::min(count, m_Size - std::min(m_Offset, m_Size));
        QByteArray out(reinterpret_cast<const char*>(m_Data + m_Offset), qsizetype(n));
        m_Offset += n;
        return out;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Offset = 0;
};

QString configFile(int choice)
{
    switch (choice & 3) {
    case 1: return kPenRoadFixtures + QStringLiteral("tabletpc-config.xml");
    case 2: return kPenRoadFixtures + QStringLiteral("expresskey-config.xml");
    case 3: return kPenRoadFixtures + QStringLiteral("remote-config.xml");
    default: return kShippedConfig + QStringLiteral("config.xml");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QuietQtLog();
    // The road's start-up traces too, unless the log is asked for.
    if (!qEnvironmentVariableIsSet("STYLORA_FUZZ_LOG"))
        SetDebugPrintStream(std::fopen("/dev/null", "w"));
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PenRoadInput input(data, size);
    PenRoadOptions options;
    options.productId = quint16(input.byte() | (input.byte() << 8));
    options.string100 = input.bytes(input.byte());
    options.string103 = input.bytes(input.byte());
    options.string110 = input.bytes(input.byte());
    options.configFile = configFile(input.byte());
    options.templateFile = kShippedConfig + QStringLiteral("Template.xml");
    options.appsDir = kShippedApps;
    options.keepLines = false;

    PenRoad road(options);
    if (!road.start(nullptr))
        return 0; // a device the road does not take (not a model it knows, no settings)
    while (!input.atEnd()) {
        const QByteArray report = input.bytes(input.byte() & 0x3F);
        road.feed(report);
    }
    FUZZ_CHECK(road.waitUntilDelivered(kDeliveryTimeoutMs), "every report is delivered through the road");
    road.stop();
    return 0;
}
