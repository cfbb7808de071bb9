/*
 * Turns one raw input report into an event record. ParseTabletPacket makes a padded copy of the
 * report and picks a decoder by report id and then by byte 1; the decoder fills its fields and
 * sets the flags that say which of them count. Key and pen-button decoding compare with earlier
 * reports through PACKETSTATE, so the reports of one stream must pass through the same state in
 * order, after InitPacketState has zeroed it. Status replies do not touch that state.
 */
#include "engine/hid/ReportParser.h"

#include "engine/hid/ReportKind.h"

#include <QDebug>

#include <cstring>

namespace {

// Report bytes 12-17: the address of the sending device.
constexpr int AddressOffset = 12;
constexpr int AddressLength = 6;

// A report copied into a whole zero-padded report buffer, so that fixed byte positions past
// the length read are 0 and never a previous report's bytes.
struct PaddedReport {
    quint8 bytes[InputReportSize];
    int length;

    PaddedReport(const quint8* report, int reportLength)
    {
        // A negative length becomes 0 and a longer one 32, so the copy cannot run past bytes; at
        // 32 the memset below clears nothing.
        length = qBound(0, reportLength, InputReportSize);
        if (!report)
            length = 0;
        if (length > 0)
            std::memcpy(bytes, report, static_cast<size_t>(length));
        std::memset(bytes + length, 0, static_cast<size_t>(InputReportSize - length));
        // A longer report still counts as a whole report for the length rules.
        if (report && reportLength > InputReportSize)
            length = reportLength;
    }

    quint8 operator[](int index) const { return bytes[index]; }
    // Low byte first: bytes 0x34, 0x12 give 0x1234. The index is not checked, so index + 1 must
    // stay within the 32 bytes.
    quint16 word(int index) const { return quint16(bytes[index] | (bytes[index + 1] << 8)); }
    bool isWhole() const { return length >= InputReportSize; }
};

// The two lower-case hex digits of every byte value, so that an address is six copies.
struct HexPairs {
    char pairs[256][2];
    constexpr HexPairs() : pairs()
    {
        constexpr char digits[] = "0123456789abcdef";
        for (int b = 0; b < 256; ++b) {
            pairs[b][0] = digits[b >> 4];
            pairs[b][1] = digits[b & 0x0F];
        }
    }
};
constexpr HexPairs kHexPairs;

// Writes 'M', twelve hex digits and the terminator, so Mac needs room for 14 characters. Callers
// test isWhole() first, so that a short report does not yield an address made of padding.
void fillMac(const PaddedReport& report, EVENTDATA* event)
{
    event->Mac[0] = 'M';
    for (int i = 0; i < AddressLength; ++i)
        std::memcpy(event->Mac + 1 + 2 * i, kHexPairs.pairs[report[AddressOffset + i]], 2);
    event->Mac[1 + 2 * AddressLength] = '\0';
}

// Each bit is one key: bit 3 of key byte 2 is key 19, while bit 4 would be key 20, which is
// skipped and does not count as a key down. keys is written even when the result is 0, so callers
// must go by the return value.
int decodeKeyBits(PACKETSTATE* state, const quint8* keyBytes, int byteCount, quint8* keys)
{
    quint8* current = keys;
    quint8* previous = keys + EventKeyCount;
    std::memset(current, 0, EventKeyCount);
    // Copied before PrevKeys is overwritten below, so the event can show the old states beside the
    // new ones.
    std::memcpy(previous, state->PrevKeys, EventKeyCount);

    bool anyDown = false;
    for (int k = 0; k < byteCount; ++k) {
        for (int j = 0; j < 8; ++j) {
            const int key = 8 * k + j;
            if (key >= EventKeyCount || !(keyBytes[k] & (1u << j)))
                continue;
            current[key] = 1;
            state->KeyLatch = 1;
            anyDown = true;
        }
    }
    if (!anyDown) {
        // PrevKeys needs no update here: the report that cleared the latch already stored all
        // zeros in it.
        if (!state->KeyLatch)
            return 0;
        state->KeyLatch = 0; // the release of the last keys is reported once
    }
    std::memcpy(state->PrevKeys, current, EventKeyCount);
    return 1;
}

// The low four bits carry the pen buttons, so only the high half is compared: 0xA1 is a pen report
// with button 0 down. 0xC0 has to match exactly; 0xC1 is not a pen status.
bool isPenStatus(quint8 status)
{
    const quint8 high = status & 0xF0;
    return high == 0xA0 || high == 0x20 || high == 0x60 || high == 0xE0 || status == 0xC0;
}

// Dial steps of byte 7 of a keys-and-dial report.
bool decodeDialStep(quint8 value, qint16* dial, qint16* direction)
{
    switch (value) {
    case 0x01: *dial = 0; *direction = 1; return true;
    case 0x02:
    case 0xFF: *dial = 0; *direction = -1; return true;
    case 0x10:
    case 0x04: *dial = 1; *direction = 1; return true;
    case 0x20:
    case 0x08: *dial = 1; *direction = -1; return true;
    default: return false;
    }
}

void decodeKeysAndDial(PACKETSTATE* state, const PaddedReport& report, EVENTDATA* event)
{
    if (ParseKeyReport(state, report.bytes, event->Keys))
        event->Flags |= EventFlag::KeyStates;
    // Independent of the keys: one report can set both flags, either or neither. An unlisted byte
    // 7 leaves Dial and DialDir untouched.
    if (decodeDialStep(report[7], &event->Dial, &event->DialDir))
        event->Flags |= EventFlag::DialStep;
    if (report.isWhole())
        fillMac(report, event);
}

// Reports the buttons while one is down and once more when the last is released. BtnChange
// collects all changed buttons, but BtnState keeps the state of the highest changed one: going
// from button 0 to button 1 within one report gives BtnChange 3 and BtnState 1.
void evaluatePenButtons(PACKETSTATE* state, quint8 status, EVENTDATA* event)
{
    quint8 buttons[PenButtonCount];
    bool anyDown = false;
    for (int i = 0; i < PenButtonCount; ++i) {
        buttons[i] = (status >> i) & 1u;
        anyDown = anyDown || buttons[i];
    }
    if (anyDown) {
        state->BtnLatch = 1;
    } else if (state->BtnLatch) {
        state->BtnLatch = 0;
    } else {
        return; // hovering with nothing released: buttons not evaluated
    }
    event->Flags |= EventFlag::PenButtons;
    event->BtnChange = 0;
    for (int i = 0; i < PenButtonCount; ++i) {
        if (buttons[i] != state->PrevBtns[i]) {
            event->BtnChange |= quint8(1u << i);
            event->BtnState = buttons[i];
        }
        state->PrevBtns[i] = buttons[i];
    }
}

void decodePen(PACKETSTATE* state, const PaddedReport& report, EVENTDATA* event)
{
    const quint8 status = report[1];
    evaluatePenButtons(state, status, event);

    event->Flags |= EventFlag::PenData;
    event->X = report.word(2);
    event->Y = report.word(4);
    // Bytes 10 and 11 extend the coordinates past 16 bits: a word of 0x0010 with byte 10 at 2
    // gives X 0x20010.
    if (report.length >= 18) {
        event->X |= quint32(report[10]) << 16;
        event->Y |= quint32(report[11]) << 16;
    }
    event->Pressure = report.word(6);
    event->Status = status;
    const bool hasTilt = report.length >= 10;
    event->TiltX = hasTilt ? qint8(report[8]) : qint8(0);
    event->TiltY = hasTilt ? qint8(report[9]) : qint8(0);
    if (report.isWhole())
        fillMac(report, event);
}

// Assigns Flags instead of adding to them, so a status event carries no other flag.
void setStatusReply(const PaddedReport& report, quint16 kind, qint32 value, qint16 value2, EVENTDATA* event)
{
    event->Flags = EventFlag::StatusReply;
    event->StatusKind = kind;
    event->StatusValue = value;
    event->StatusValue2 = value2;
    if (report.isWhole())
        fillMac(report, event);
}

void decodeBattery(const PaddedReport& report, EVENTDATA* event)
{
    // Leaves Flags 0, which means a known report with nothing to tell, not an undecodable one. The
    // sleep and brightness decoders do the same.
    if (report[2] == 0)
        return;
    setStatusReply(report, StatusKind::Battery, report[3], report[4], event);
    qDebug() << "Battery get Value:" << event->StatusValue << event->StatusValue2;
}

void decodeSleepTime(const PaddedReport& report, EVENTDATA* event)
{
    if (report[2] != 8)
        return;
    // The main value is byte 4 and the second one byte 3, the reverse of the battery reply.
    setStatusReply(report, StatusKind::SleepTime, report[4], report[3], event);
    qDebug() << "Sleep get Value:" << event->StatusValue << event->StatusValue2;
}

void decodeBrightness(const PaddedReport& report, EVENTDATA* event)
{
    if (report[2] != 10 || report[3] != 0)
        return;
    setStatusReply(report, StatusKind::DisplayBrightness, report[4], report[3], event);
    qDebug() << "OLED get Value:" << event->StatusValue << event->StatusValue2;
}

} // namespace

void InitPacketState(PACKETSTATE* state)
{
    if (state)
        std::memset(state, 0, sizeof(*state));
}

int ParseKeyReport(PACKETSTATE* state, const quint8* report, quint8* keys)
{
    if (!state || !report || !keys)
        return 0;
    if (report[0] == 6)
        return decodeKeyBits(state, report + 1, 4, keys);
    return decodeKeyBits(state, report + 2, 5, keys);
}

int ParseTabletPacket(PACKETSTATE* state, const quint8* report, int length, EVENTDATA* event)
{
    if (!event)
        return 0;
    event->Flags = 0;
    const PaddedReport padded(report, length);
    // A null report ends here too, because its padded length is 0.
    if (!state || padded.length <= 0) {
        event->Flags = EventFlag::Undecodable;
        return 1;
    }

    const quint8 kind = padded[1];
    // The id must be tested before the kind, because byte 1 of this report holds key bits: keys 4
    // to 7 down make it 0xF0, which would pass for a keys-and-dial report.
    if (padded[0] == ReportKind::ExpressKeyReportId) {
        if (ParseKeyReport(state, padded.bytes, event->Keys))
            event->Flags |= EventFlag::KeyStates;
    } else if (kind == ReportKind::KeysAndDial) {
        decodeKeysAndDial(state, padded, event);
    } else if (isPenStatus(kind)) {
        decodePen(state, padded, event);
    } else if (kind == ReportKind::Battery) {
        decodeBattery(padded, event);
    } else if (kind == ReportKind::SleepTime) {
        decodeSleepTime(padded, event);
    } else if (kind == ReportKind::Brightness) {
        decodeBrightness(padded, event);
    } else if (kind != ReportKind::SettingsReply) {
        // SettingsReply is exempt and ends with Flags 0, while a LinkStatus report does get this
        // flag.
        event->Flags = EventFlag::Undecodable;
    }
    return 1;
}
