#pragma once

// Settings records of a remote: dial modes, key sets, per-application configurations and the
// remote record with its per-application configurations.

#include "records/KeyRecords.h"

#include <QHash>
#include <QString>

#include <memory>

inline constexpr int RemoteNameSize = 56;
inline constexpr int RemoteSetCount = 5;    // key sets A to E
inline constexpr int RemoteRingCount = 4;   // dial modes
inline constexpr int RemoteKeyCount = 8;    // the remote's function keys: Key[0..7] of a set

// One dial click-sequence mode.
struct REMOTERINGDATA {
    uint8_t enable;
    char name[260];
    char text[2561];       // function string of a Keystroke ring (id 4)
    int16_t id;            // 1 Scroll, 2 Zoom, 3 Rotate, 4 Keystroke, 5 Disable
    int16_t color;
    int16_t colorbright;
    int16_t speed;         // dial sensitivity 1..5 (1 fast), as read: send DialSensitivity
    int16_t orderid;
};

// One key set (Set A to E).
struct REMOTESETDATA {
    STYLORA_RECORD_WHOLE_COPY_ONLY(REMOTESETDATA);

    uint8_t enable;
    char name[2561];
    KEYFUNDATA Key[20];    // keys 0..7 are the remote's keys
};

// A remote's configuration for one application, the current one or a profile part.
struct REMOTEAPPCONFIG {
    STYLORA_RECORD_WHOLE_COPY_ONLY(REMOTEAPPCONFIG);

    char path[2560];
    REMOTERINGDATA R[RemoteRingCount];
    int16_t wid;            // dial mode 1..4 in force, as read: index R by CurrentRingIndex
    REMOTESETDATA Set[RemoteSetCount];
    int16_t id;
    int16_t curID;          // key set 0..4 in force, as read: index Set by CurrentSetIndex
    REMOTEAPPCONFIG* next;  // chain of the per-application configurations (not owning)
};

static_assert(std::is_trivially_copyable_v<REMOTERINGDATA>);
static_assert(std::is_trivially_copyable_v<REMOTESETDATA>);
static_assert(std::is_trivially_copyable_v<REMOTEAPPCONFIG>);

// The plain part of REMOTEXMLDATA.
struct RemoteXmlFields {
    uint8_t bFirstload;
    char key[14];
    uint8_t address[6];
    char name[RemoteNameSize];
    uint8_t type;             // device type code 32 or 33
    int16_t rotation;         // 0..3
    int16_t id;
    EXPRESSKEYDATA DefaultK[20];
    REMOTERINGDATA DefaultR[4];
    int16_t DefaultWid;
    uint16_t defaultgroup;
    REMOTEAPPCONFIG CurrentConfig;
};

static_assert(std::is_trivially_copyable_v<RemoteXmlFields>);

// One remote. Heap only (new REMOTEXMLDATA); the constructor initialises it, the destructor
// frees its per-application configurations. appConfigs owns them; the next chain (appHead to
// appTail) links the same records and owns nothing. Change both only through AddAppConfig /
// TakeAppConfig / ReleaseAppConfigs, which also drop configInForce when they free its
// configuration.
struct tagRemote_XMLData : RemoteXmlFields {
    STYLORA_RECORD_MEMORY
    tagRemote_XMLData();
    ~tagRemote_XMLData();
    tagRemote_XMLData(const tagRemote_XMLData&) = delete;
    tagRemote_XMLData& operator=(const tagRemote_XMLData&) = delete;

    REMOTEAPPCONFIG* appHead = nullptr;
    REMOTEAPPCONFIG* appTail = nullptr;
    QHash<QString, REMOTEAPPCONFIG*> appConfigs;
    // The configuration last put in force on this remote (CurrentConfig or one of appConfigs;
    // null: none since the record was made): its device's in-force pointer serves every
    // remote behind the connection, and a receiver pairs two.
    REMOTEAPPCONFIG* configInForce = nullptr;
};
typedef tagRemote_XMLData REMOTEXMLDATA;

static_assert(sizeof(REMOTEXMLDATA) >= sizeof(RemoteXmlFields) + 3 * sizeof(void*)
                  + sizeof(QHash<QString, REMOTEAPPCONFIG*>));

// The key set in force as an index into Set: curID, or 0 when curID (as read from a file or
// an import) is outside 0..4.
int CurrentSetIndex(const REMOTEAPPCONFIG& config);
// The dial mode in force as an index into R: wid - 1, or 0 when wid is outside 1..4.
int CurrentRingIndex(const REMOTEAPPCONFIG& config);
// Whether wid names a dial mode (1..4).
bool IsRingNumber(int wid);
// The dial sensitivity sent for a dial mode: its speed, a speed outside 1..5 (as read from a
// file or an import) at the nearest end.
quint8 DialSensitivity(const REMOTERINGDATA& mode);
// Whether config is the remote's CurrentConfig or one of its per-application configurations
// (compared by address; config is not read).
bool IsConfigOf(const REMOTEXMLDATA& data, const REMOTEAPPCONFIG* config);

// Its 20 keys as InitKeyFunData; name and enable are left to the caller.
void InitRemoteSetData(REMOTESETDATA& data);
// All zero, the five sets' keys initialised, next null.
void InitRemoteAppConfig(REMOTEAPPCONFIG& config);
// Frees the per-application configurations, then all zero with CurrentConfig initialised.
void InitRemoteXmlData(REMOTEXMLDATA& data);

// As the TABLETXMLDATA helpers of the same names (records/TabletRecords.h).
std::unique_ptr<REMOTEAPPCONFIG> AddAppConfig(REMOTEXMLDATA& data,
                                              std::unique_ptr<REMOTEAPPCONFIG> config);
std::unique_ptr<REMOTEAPPCONFIG> TakeAppConfig(REMOTEXMLDATA& data, const QString& path);
REMOTEAPPCONFIG* FindAppConfig(const REMOTEXMLDATA& data, const QString& path);
void ReleaseAppConfigs(REMOTEXMLDATA& data);
