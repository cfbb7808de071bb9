#pragma once

#include "engine/hid/EventData.h"
#include "engine/hid/PacketState.h"

#include <QtGlobal>

// Input report decoding. The supported devices' input reports are 32 bytes long, report id
// first; bytes past the length actually read count as 0.
inline constexpr int InputReportSize = 32;

// Zeroes all fields of the parser state.
void InitPacketState(PACKETSTATE* state);

// Decodes the key bits of a key report (report id 6: bytes 1-4; otherwise bytes 2-6) into
// keys, which holds the 20 Keys followed by the 20 PrevKeys of an EVENTDATA. Bits of keys 20
// and above are ignored. Returns 1 when the key states are to be reported (a key is down,
// or the first report after all keys were released), else 0.
// report must hold at least 7 bytes; ParseTabletPacket hands it a zero-padded copy.
int ParseKeyReport(PACKETSTATE* state, const quint8* report, quint8* keys);

// Fills event from one report of length bytes. The caller zeroes the record first and sets
// TabletIndex and ProductId afterwards. Returns 0 only when event is null, else 1; a report
// that decodes to nothing leaves Flags 0, an unknown one sets EventFlag::Undecodable.
int ParseTabletPacket(PACKETSTATE* state, const quint8* report, int length, EVENTDATA* event);
