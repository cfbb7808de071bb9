#pragma once

#include "engine/hid/EventData.h"

#include <QtGlobal>

inline constexpr int PenButtonCount = 4;

// The decoder's memory between the reports of one stream. Zero when created
// (InitPacketState); each instance is used by one thread only.
struct PACKETSTATE {
    quint8 KeyLatch;                // a key was down in the last key report
    quint8 BtnLatch;                // a pen button was down in the last pen report
    quint8 PrevKeys[EventKeyCount]; // key states of the last key report
    quint8 PrevBtns[PenButtonCount]; // pen-button states of the last evaluated pen report
};
