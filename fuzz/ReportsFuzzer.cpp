// Fuzz target: the input report decoder (ParseTabletPacket, ParseKeyReport) and the device
// thread's report hand-off (DeviceThread::handleReport with its owner connected as a CTablet
// connects it).
//
// The input is a stream of reports. Each starts with a header byte: its low six bits are the
// report's length (0-63), its top two bits how the report is handed over:
//   0  a buffer of exactly that length, declared with that length (a short or long read);
//   1  the device thread's 32-byte buffer, declared with any length (4 more bytes, signed):
//      lengths that disagree with the buffer, negative ones included;
//   2  ParseKeyReport on a buffer of the 7 bytes it needs;
//   3  as 0, then the same bytes once more through the thread's 32-byte buffer.
//
// What must hold: nothing is read past a buffer (AddressSanitizer); every key state is 0 or 1;
// the flags are the decoder's own and an undecodable report carries no other; a device key
// is "M" and 12 hex digits, or empty; a dial step names dial 0 or 1 and a direction of +1 or
// -1; a pen button change names buttons 0-3 only; the decoder's latches stay 0 or 1; a report
// handed to the owner is the thread's buffer, unchanged.

#include "engine/hid/DeviceThread.h"
#include "engine/hid/EventRing.h"
#include "engine/hid/ReportKind.h"
#include "engine/hid/ReportParser.h"
#include "fuzz/FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr quint16 kKnownFlags = EventFlag::PenData | EventFlag::KeyStates | EventFlag::DialStep
    | EventFlag::PenButtons | EventFlag::StatusReply | EventFlag::Undecodable;
constexpr int kKeyReportBytes = 7;

bool isZeroOrOne(quint8 value)
{
    return value == 0 || value == 1;
}

void checkState(const PACKETSTATE& state)
{
    FUZZ_CHECK(isZeroOrOne(state.KeyLatch) && isZeroOrOne(state.BtnLatch), "latch 0 or 1");
    for (quint8 key : state.PrevKeys)
        FUZZ_CHECK(isZeroOrOne(key), "remembered key state 0 or 1");
    for (quint8 button : state.PrevBtns)
        FUZZ_CHECK(isZeroOrOne(button), "remembered pen button 0 or 1");
}

void checkKeys(const quint8* keys)
{
    for (int i = 0; i < 2 * EventKeyCount; ++i)
        FUZZ_CHECK(isZeroOrOne(keys[i]), "key state 0 or 1");
}

void checkEvent(const EVENTDATA& event)
{
    FUZZ_CHECK((event.Flags & ~kKnownFlags) == 0, "only the decoder's flags");
    if (event.Flags & EventFlag::Undecodable)
        FUZZ_CHECK(event.Flags == EventFlag::Undecodable, "an undecodable report carries nothing else");
    checkKeys(event.Keys);
    if (event.Flags & EventFlag::DialStep) {
        FUZZ_CHECK(event.Dial == 0 || event.Dial == 1, "dial 0 or 1");
        FUZZ_CHECK(event.DialDir == 1 || event.DialDir == -1, "dial direction +1 or -1");
    }
    if (event.Flags & EventFlag::PenButtons) {
        FUZZ_CHECK((event.BtnChange & ~0x0Fu) == 0, "pen buttons 0-3");
        FUZZ_CHECK(isZeroOrOne(event.BtnState), "pen button state 0 or 1");
    }
    if (event.Mac[0] != '\0') {
        FUZZ_CHECK(event.Mac[0] == 'M', "device key starts with M");
        for (int i = 1; i <= 12; ++i)
            FUZZ_CHECK(std::isxdigit(static_cast<unsigned char>(event.Mac[i])), "device key in hex");
        FUZZ_CHECK(event.Mac[13] == '\0', "device key ends after 12 digits");
    }
}

// The device thread with its owner: the slot decodes what it is handed with a state of its
// own, as CTablet does for key and dial reports.
class HandOff {
public:
    explicit HandOff(EventRing& ring) : m_Ring(ring), m_Thread(nullptr, 0x5201, 0, &m_Ring)
    {
        InitPacketState(&m_OwnerState);
        QObject::connect(&m_Thread, &DeviceThread::MySentTabletPackets, &m_Thread,
                         [this](quint8* packet, int length) { received(packet, length); },
                         Qt::DirectConnection);
    }

    void hand(quint8* buffer, const std::vector<quint8>& expected, int length)
    {
        m_pBuffer = buffer;
        m_pExpected = &expected;
        m_Thread.handleReport(buffer, length);
        EVENTDATA record;
        while (m_Ring.tryTake(record, 0)) {
            checkEvent(record);
            FUZZ_CHECK(record.TabletIndex == 0 && record.ProductId == 0x5201, "slot and product kept");
            FUZZ_CHECK(!(record.Flags & EventFlag::Undecodable), "undecodable reports are dropped");
        }
    }

private:
    void received(quint8* packet, int length)
    {
        FUZZ_CHECK(packet == m_pBuffer, "the owner gets the thread's buffer");
        FUZZ_CHECK(std::memcmp(packet, m_pExpected->data(), m_pExpected->size()) == 0,
                   "the buffer handed over is unchanged");
        const quint8 kind = ReportKind::of(packet, length);
        FUZZ_CHECK(ReportKind::isRawForOwner(kind) || kind == ReportKind::KeysAndDial,
                   "only raw and key reports go to the owner");
        if (kind == ReportKind::KeysAndDial) {
            EVENTDATA event;
            std::memset(&event, 0, sizeof event);
            ParseTabletPacket(&m_OwnerState, packet, length, &event);
            checkEvent(event);
            checkState(m_OwnerState);
        }
    }

    EventRing& m_Ring;
    DeviceThread m_Thread;
    PACKETSTATE m_OwnerState;
    quint8* m_pBuffer = nullptr;
    const std::vector<quint8>* m_pExpected = nullptr;
};

void decode(PACKETSTATE& state, const quint8* report, int length)
{
    EVENTDATA event;
    std::memset(&event, 0, sizeof event);
    FUZZ_CHECK(ParseTabletPacket(&state, report, length, &event) == 1, "a record always decodes");
    checkEvent(event);
    checkState(state);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietQtLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    PACKETSTATE state;
    InitPacketState(&state);
    // One hand-off per input: the thread's and the owner's parser states start from zero. The
    // ring (half a megabyte) is shared; every hand-off leaves it empty.
    static EventRing ring;
    const auto handOff = std::make_unique<HandOff>(ring);

    while (input.remaining_bytes() > 0) {
        const quint8 header = input.ConsumeIntegral<quint8>();
        const int mode = header >> 6;
        const size_t length = header & 0x3F;
        const int declared = mode == 1 ? input.ConsumeIntegral<int>() : int(length);
        // Exactly the report's bytes on the heap: a read past them is caught.
        const std::vector<quint8> bytes = input.ConsumeBytes<quint8>(length);
        const std::vector<quint8> padded = [&] {
            std::vector<quint8> p(bytes);
            p.resize(std::max<size_t>(bytes.size(), InputReportSize), 0);
            return p;
        }();
        const std::unique_ptr<quint8[]> exact(bytes.empty() ? nullptr : new quint8[bytes.size()]);
        if (exact)
            std::memcpy(exact.get(), bytes.data(), bytes.size());

        if (mode == 2) {
            quint8 keyReport[kKeyReportBytes] = {};
            std::memcpy(keyReport, padded.data(), kKeyReportBytes);
            quint8 keys[2 * EventKeyCount];
            std::memset(keys, 0xEE, sizeof keys);
            const int reported = ParseKeyReport(&state, keyReport, keys);
            FUZZ_CHECK(reported == 0 || reported == 1, "ParseKeyReport answers 0 or 1");
            if (reported)
                checkKeys(keys);
            checkState(state);
            continue;
        }

        // The thread's buffer: what was read, zeros after it.
        quint8 threadBuffer[InputReportSize] = {};
        std::memcpy(threadBuffer, padded.data(), InputReportSize);
        const std::vector<quint8> expected(threadBuffer, threadBuffer + InputReportSize);

        if (mode == 1) {
            decode(state, threadBuffer, declared);
            handOff->hand(threadBuffer, expected, declared);
            continue;
        }
        decode(state, exact.get(), int(bytes.size()));
        if (mode == 3 && !bytes.empty())
            handOff->hand(threadBuffer, expected, int(std::min<size_t>(bytes.size(), InputReportSize)));
    }
    return 0;
}
