#pragma once

// Settings records of a pen tablet or pen display: pens, pen-and-key sets and the device
// record with its per-application sets.

#include "records/KeyRecords.h"
#include "records/PressBezier.h"

#include <QHash>
#include <QString>

#include <memory>

inline constexpr int AppPathSize = 2560;
inline constexpr int TabletNameMaxCharacters = 50;
inline constexpr int TabletNotesMaxCharacters = 255;

// One pen button.
struct PENBTNDATA {
    KEYFUNDATA func;
};

// One pen (LargePen or ThinPen).
struct PENXMLDATA {
    PRESSBEZIER Pen;        // tip pressure curve
    PRESSBEZIER Erase;      // eraser pressure curve
    PENBTNDATA PenBtn[5];   // buttons 0..3 stored, 4 kept in memory only
    float Tilt;             // tilt sensitivity 1.0..2.0
};

// One pen-and-key set: the default set, the current set, one application's set or a profile
// part.
struct TABLETAPPCONFIG {
    STYLORA_RECORD_WHOLE_COPY_ONLY(TABLETAPPCONFIG);

    char path[AppPathSize];   // application's full path; empty in the default and current set
    int16_t color;            // corner-light colour 0..7
    int16_t colorbright;      // corner-light level 0..3 (0 off)
    uint8_t TablePC;          // Disable Ink
    PENXMLDATA LargePen;
    PENXMLDATA ThinPen;
    EXPRESSKEYDATA K[20];     // express keys; entry i is key i
    TABLETAPPCONFIG* next;    // chain of the per-application sets (not owning)
};

static_assert(std::is_trivially_copyable_v<PENXMLDATA>);
static_assert(std::is_trivially_copyable_v<TABLETAPPCONFIG>);

// One rectangle of the picture of an orientation.
struct PICTUREFILEDATA {
    int16_t X, Y, W, H;
};

// The plain part of TABLETXMLDATA: everything but the string and the per-application sets.
struct TabletXmlFields {
    char key[14];                 // device key: "M" and 12 lower-case hex digits
    char name[160];               // display name, at most 50 characters
    char notes[255];              // user's notes, at most 255 characters
    uint8_t bDisplaySwitched;     // run-time
    int16_t RgbR, RgbG, RgbB;
    int16_t BcgB, BcgC;
    float BcgG;
    int16_t Temperature;
    int16_t ColorSetMode;
    int16_t DeviceControl;
    int16_t DeviceTrackPad;
    int16_t DeviceRingNum;
    int16_t DeviceKeyNum;
    int16_t ScreenMappingId;
    int16_t SX, SY, SW, SH;
    int16_t TX, TY, TW, TH;
    int16_t Orientation;          // 0..3, as read from the file: check before indexing
    int16_t TabletPannelId;
    PICTUREFILEDATA PictureFiles[4];
    float fKX, fKY, fXLC, fYLC;
    int16_t DisablePressure;
    int16_t DisableInfo;
    int16_t DisableQuickKey;
    int16_t RotateDisableKey;
    int16_t bJingXiMode;          // run-time: precision mode on
    int16_t JingXiRect[4];        // run-time: precision area x, y, width, height
    int16_t PenOffSet;
    int16_t PenOffSetX, PenOffSetY;
    uint8_t LargePen_RelativeCoords, ThinPen_RelativeCoords;
    int16_t LargePen_RelativeCoordsSpeed, ThinPen_RelativeCoordsSpeed;
    uint8_t LargePen_DisablePenTilt, ThinPen_DisablePenTilt;
    uint8_t LargePen_DisablePenButtons, ThinPen_DisablePenButtons;
    uint8_t LargePen_DisableTipClick, ThinPen_DisableTipClick;
    int16_t SleepTime;            // run-time: minutes the device last reported
    TABLETAPPCONFIG DefaultConfig;
    TABLETAPPCONFIG CurrentConfig;
};

static_assert(std::is_trivially_copyable_v<TabletXmlFields>);

// The settings of one pen tablet or pen display. Heap only (new TABLETXMLDATA); the
// constructor initialises it, the destructor frees its per-application sets.
//
// appConfigs owns the per-application sets, one per path. The next chain (appHead to appTail)
// links the same sets in the hash's order and owns nothing. Change both only through
// AddAppConfig / TakeAppConfig / ReleaseAppConfigs.
struct TABLETXMLDATA : TabletXmlFields {
    STYLORA_RECORD_MEMORY
    TABLETXMLDATA();
    ~TABLETXMLDATA();
    TABLETXMLDATA(const TABLETXMLDATA&) = delete;
    TABLETXMLDATA& operator=(const TABLETXMLDATA&) = delete;

    QString ColorSetNotes;
    TABLETAPPCONFIG* appHead = nullptr;   // first set of the next chain
    TABLETAPPCONFIG* appTail = nullptr;   // last set of the next chain
    QHash<QString, TABLETAPPCONFIG*> appConfigs;
};

// The derived members must not sit in the plain part's tail padding (it is zeroed whole).
static_assert(sizeof(TABLETXMLDATA) >= sizeof(TabletXmlFields) + sizeof(QString)
                  + 2 * sizeof(void*) + sizeof(QHash<QString, TABLETAPPCONFIG*>));

// The five buttons as InitKeyFunData.
void InitPenBtnData(PENBTNDATA& data);
void InitPenXmlData(PENXMLDATA& data);
// All zero, both pens initialised, next null.
void InitTabletAppConfig(TABLETAPPCONFIG& config);
// Frees the per-application sets, then every field 0 or empty.
void InitTabletXmlData(TABLETXMLDATA& data);

// Enters a per-application set under its path (chained at the end, next reset). An earlier
// set of the same path leaves the hash and the chain and is handed back; dropping the result
// frees it. Adding a set that is already entered changes nothing.
std::unique_ptr<TABLETAPPCONFIG> AddAppConfig(TABLETXMLDATA& data,
                                              std::unique_ptr<TABLETAPPCONFIG> config);
// Takes the set of a path out of the hash and the chain; nullptr when there is none.
std::unique_ptr<TABLETAPPCONFIG> TakeAppConfig(TABLETXMLDATA& data, const QString& path);
// The set of a path (exact, case-sensitive), or nullptr.
TABLETAPPCONFIG* FindAppConfig(const TABLETXMLDATA& data, const QString& path);
// Frees every per-application set; the hash and the chain become empty.
void ReleaseAppConfigs(TABLETXMLDATA& data);
