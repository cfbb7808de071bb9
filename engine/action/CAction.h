#pragma once

// The pen pipeline and function executor of one thread.
//
// Three kinds of CAction run at once, all of this class: the action thread's (owned by
// DataAction) for every record of the event ring, each CTablet's for the key and dial
// reports handled on its device thread, and the radial menu's on the GUI thread. The members
// of one CAction are used by its own thread only; what all of them share is in
// engine/action/ActionFlags.h.
//
// Source files by role:
//   CAction.cpp           construction, settings choice, preparation and dispatch of an event
//   CActionMapping.cpp    coordinates, tilt, relative mode and pressure (MapPenCoordinates)
//   CActionPen.cpp        tip hold-back, pen output (DoPenState) and the drag-scroll wheel
//   CActionFunctions.cpp  function records and strings (ParseCustomFunction, SendCodeList,
//                         the radial menu's sectors)
//   CActionCodes.cpp      the built-in functions (ExecuteActionCode) and their device toggles
//   CActionInput.cpp      keystrokes, mouse functions and the one way out (SendInputEx), with
//                         the session agent's hand-off
//   CActionRemote.cpp     the remote's keys, key sets, dial modes and dial steps
//
// Settings pointers: m_pCurTabletAppConfig, m_pCurTabletKeyAppConfig, the remote
// configurations and the kept settings choices point into a device's settings records. They
// are read and written only while g_TabletsMutex is held, and whoever adds, frees or replaces
// settings records calls CAction::ForgetSettingsRecords() in the same hold, so that no CAction
// keeps a pointer to a freed record or a choice made from records that changed.
//
// Held keys and buttons: the press of a pen button, express key or remote key keeps a copy of
// the function it ran (HeldFunctions), and the release runs that copy. A release therefore
// needs no settings records: no reload, import or device change between press and release
// can lose it or make it run another function. Presses and releases run with g_TabletsMutex
// held, so the releases of a device that goes (whose release reports never come) and of the
// system going to sleep run on the thread that sees it, under the same lock
// (ReleaseEveryHeldFunction).

#include "engine/hid/EventData.h"
#include "engine/action/FunctionString.h"
#include "engine/action/HeldFunctions.h"
#include "engine/action/MultiDrData.h"
#include "engine/action/PenMapping.h"
#include "engine/action/PressureCurve.h"
#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/SharedMemory.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVarLengthArray>

namespace platform {
struct InputRecord;
struct SHAREMAPDATA;
}
struct DEVICEATTRIBUTES;
struct DEVICEXMLDATA;
struct KEYFUNDATA;
struct PENXMLDATA;
struct REMOTEAPPCONFIG;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;
struct SUBDEVICE;
struct TABLETAPPCONFIG;
struct TABLETXMLDATA;

class CAction : public QObject {
    Q_OBJECT

public:
    explicit CAction(QObject* parent = nullptr);
    ~CAction() override;

    // --- preparation of one event ---

    // Prepares one event into m_Data and copies it to out; sets *skip when the pen position
    // cannot be mapped (the caller zeroes *skip and sets m_TabletIndex first). Returns out.
    MULTIDRDATA* PrepareActionData(MULTIDRDATA* out, EVENTDATA* event,
                                   const DEVICEATTRIBUTES* attributes, DEVICEXMLDATA* settings,
                                   const SUBDEVICE* sub, bool* skip);
    // Chooses m_pCurTabletAppConfig: the foreground application's record, else the current
    // configuration. Nothing when t is null. The choice is kept per tablet record and made
    // afresh only when the foreground application (ForegroundApp's generation), the
    // application chosen in the settings window (SetCurrentAppName) or the records
    // (ForgetSettingsRecords) changed: per report it costs two comparisons, however many
    // applications are registered.
    void SelectTabletAppConfig(TABLETXMLDATA* t);
    // Coordinates, tilt, relative mode, pressure and output status into m_Data. False when
    // the position cannot be mapped.
    bool MapPenCoordinates(EVENTDATA* e, const DEVICEATTRIBUTES* a, TABLETXMLDATA* t);
    // Express keys of a key event: every changed key number with its K record (mirrored on a
    // turned tablet; none without settings or record), and keyIndex and keyDown of m_Data
    // for the last changed key that has a record.
    void DoExpressKeys(EVENTDATA* event, TABLETXMLDATA* t);

    // --- execution of a prepared event ---

    void DoDataAction(EVENTDATA* event, DEVICEXMLDATA* settings, const SUBDEVICE* sub, bool skip);
    void DoPenBtnAction(EVENTDATA* event, TABLETXMLDATA* t, bool isPenDisplay);
    // Hands the prepared pen event to the pointer and Wintab output.
    void DoPenState(bool relativeMode);
    // Runs one function record for a press or a release. allDevices: a function that acts
    // on a device acts on every device (or the first pen display) instead of the own one.
    void ParseCustomFunction(quint16 group, qint16 actid, const char* text, bool pressed,
                             bool allDevices);
    // Runs one built-in function (ActionCode); extra goes to the mouse functions.
    void ExecuteActionCode(int code, bool pressed, bool allDevices, quint32 extra);
    // Runs ActionCode 300 + code for each code: on the press in order (1 ms after each with
    // pauses), on the release from the last to the first (10 ms after each with pauses).
    void SendCodeList(QList<qint16> codes, bool pressed, bool withPauses);
    // ActionCode 517: the pan or tumble of the foreground application (hand tool).
    void DoAppSpecificAction(bool pressed);
    // ActionCode 514: the tumble of the foreground application.
    void DoTumbleAction(bool pressed);
    // A radial-menu sector: its function as a press, then as a release.
    void DoRadialMenuAction(const KEYFUNDATA* item);
    // ActionCode 409: toggles the display switch of the own pen display (allDevices: of the
    // first pen display in slot order) and tells the main window. Press only.
    void ToggleDisplayTablet(bool pressed, bool allDevices);
    // Clears the settings choice, the latched records, the key state and the shared flags.
    // Keys and buttons still held keep their functions for their release.
    void ResetState();

    void SetScreenRatioMargins(float x, float y);
    void SetCurrentAppName(const QString& name);

    // --- remote keys and dial (CActionRemote.cpp) ---

    // The record of the settings' remotes whose device key equals key (the last of several);
    // null when none, or without settings or key.
    static REMOTEXMLDATA* FindRemoteByKey(const char* key, DEVICEXMLDATA* settings);
    // m_pCurRemoteAppConfig = the configuration cached for the remote in m_RemoteConfigs, else
    // its CurrentConfig (then cached). False for a null remote or one without a key.
    bool GetCurrenRemoteFunctionAppConfig(REMOTEXMLDATA* remote);
    // Chooses the foreground application's configuration of the remote (else its
    // CurrentConfig) unless the one in force already belongs to that application, and hands
    // it to the CTablet of slot m_TabletIndex.
    void SelectRemoteAppConfig(REMOTEXMLDATA* remote);
    // The key changes of an event: m_UpKeys and m_DownKeys in key order, and keyIndex and
    // keyDown of the last changed key. A key number without a DefaultK record is ignored.
    void DoRemoteKeys(EVENTDATA* event, REMOTEXMLDATA* remote);
    // Runs the keys DoRemoteKeys found: every released key, then every pressed one.
    void DoRemoteKeyAction(REMOTEXMLDATA* remote, const quint8* address);
    // Runs key keyIndex of m_Data for a press (keyDown) or a release: keys 0..7 of the set in
    // force (the release runs what the press ran), 8 the next key set, 9 the next dial mode
    // (both on the press only).
    void DoRemoteKey(REMOTEXMLDATA* remote, const quint8* address);
    // The next enabled key set, with the remote's display texts and ring colour.
    void ChangeOLEDFunctions(REMOTEXMLDATA* remote);
    // The next enabled dial mode (by its orderid), with ring colour, sensitivity and texts,
    // and the modes listed on the on-screen label (ActionLabel::ShowList).
    void ChangeRemoteLRFunctions(const quint8* address);
    // One dial step of m_Data in the dial mode in force.
    void DoRingAction();
    // The dial's built-in functions (function 0..3 of dial 0 or 1) for direction +1 or -1.
    void DoRingKeys(int dial, int function, qint16 direction);
    // The keystroke of a dial mode (id 4) for one direction, pressed or released.
    void DoRingStep(const char* text, qint16 direction, bool pressed);
    // The display label of a remote key's function.
    QString GetFunctionLabel(const KEYFUNDATA* function) const;
    // The file name of an application path without its extension, in upper case; "OTHER"
    // for an empty path.
    static QString GetAppBaseName(const char* path);

    // --- input ---

    // One key, or a pseudo key of a keystroke string (wheel notch up or down on the press,
    // the middle button).
    void SendKeyEvent(quint32 virtualKey, quint32 scanCode, bool pressed);
    // A combination: on the press each key down in order with 4 ms after each, on the release
    // each key up from the last to the first without pauses.
    void SendKeyList(const KeyCombination& keys, bool pressed);
    // A key sequence: each combination pressed and released, 30 ms after each.
    void SendKeySequence(const QList<KeyCombination>& combinations);
    // Mouse functions 1..8 (MouseFunction); extra is the relative mode that the secondary
    // button's release hands to DoPenState.
    void SendMouseButton(int function, bool pressed, bool extra);
    // Drag-scroll wheel input (only while g_bDragScroll is set).
    void SendWheel(int dx, int dy);
    // Injects one or two input records: through the session agent when its hand-off is open,
    // else (and whenever the agent cannot take them) by SendInput.
    quint32 SendInputEx(quint32 count, const platform::InputRecord* records, int size);
    // Whether this CAction hands its input to the session agent.
    bool IsHandOffOpen() const;

    // --- held keys and buttons ---

    // Runs the release of every function this CAction holds for a slot's device (every slot
    // for HeldFunctions::kAnySlot; of one device key only unless device is empty), the last
    // pressed first, through the same input path as a release report. Call with
    // g_TabletsMutex held.
    void ReleaseHeldFunctions(int slot, const QByteArray& device = QByteArray());
    // The same for every live CAction: for a device that leaves its slot (or a device behind
    // a receiver that leaves it), and for every slot when the system goes to sleep. Takes
    // g_TabletsMutex (recursive).
    static void ReleaseEveryHeldFunction(int slot = HeldFunctions::kAnySlot, const QByteArray& device = QByteArray());

    // --- settings lifetime ---

    // Clears the settings pointers of every live CAction. Takes g_TabletsMutex (recursive):
    // call it in the same hold in which settings records are freed or replaced.
    static void ForgetSettingsRecords();

    // Makes room for the pressure tables of a device's maximum pressure, so that the pen
    // road does not allocate when it first meets the device.
    void ReservePressureTables(quint32 maxPressure);

    // The current pen's settings (curPenID: 0 LargePen, 1 ThinPen).
    const PENXMLDATA* CurrentPen() const;

signals:
    void PostActionMsg(int tabletId, int msgId, int msgData);
    void PostRemoteOtherData(REMOTEXMLDATA* remote, short type, int value, int charging);

public:
    // State of the event being handled and of this CAction.
    quint8 m_LastStatus = 0;          // last pen status handed to the output
    qint32 m_TabletIndex = 0;         // slot of the device whose event is handled
    QString m_strEraserLabel;
    QString m_strPenLabel;
    MULTIDRDATA m_Data{};             // the event being handled
    quint8 m_bEraserActive = 0;       // eraser end in use and its button is the eraser (group 7)
    quint8 m_bFromPenButton = 0;      // the last function came from a pen button
    quint8 m_bTipHeldBack = 0;        // a tip press with output pressure 0 is held back
    quint16 m_nHeldPressure = 0;      // value kept while the pressure hold is on
    TABLETAPPCONFIG* m_pCurTabletAppConfig = nullptr;
    TABLETAPPCONFIG* m_pCurTabletKeyAppConfig = nullptr; // latched at a press for its release
    QString m_strCurrentAppName;      // application selected in the settings window
    QString m_strOwnExeName;          // file name of the running program
    REMOTEAPPCONFIG* m_pCurRemoteAppConfig = nullptr;
    REMOTEAPPCONFIG* m_pKeyRemoteAppConfig = nullptr;
    QMap<QString, REMOTEAPPCONFIG*> m_RemoteConfigs;
    float m_fMarginX = 0;             // screen-ratio margins: fraction trimmed from each side
    float m_fMarginY = 0;
    quint8 isEraserData = 0;          // the pen reports with its eraser end
    qint32 curPenID = 0;              // 0 LargePen, 1 ThinPen
    quint8 m_bMultiUp = 0;
    quint8 m_bMultiDown = 0;
    QList<qint16> m_UpKeys;
    QList<qint16> m_DownKeys;
    double m_LastX = 0;               // last absolute screen position, desktop pixels
    double m_LastY = 0;
    quint8 m_bOldWindows = 0;         // system version below 7.2: the pointer moves by SendInput
    quint32 m_DriverVerionID = 0;
    // The session agent's shared area, its mutex and its event; empty unless opened at
    // construction (DriverVerionID bit 8).
    platform::SharedMemory m_hShareMap;
    platform::SHAREMAPDATA* m_pShareData = nullptr;
    platform::NamedMutex m_MapMutex;
    platform::NamedEvent m_hKeyActionEvent;
    // The agent let a hand-off wait past the limit: hand-offs go by SendInput at once until
    // the area is found free again.
    bool m_bAgentGone = false;
    // The event's key change matched a K record (a remote's: a DefaultK record): keyIndex of
    // m_Data names the key to run.
    quint8 m_bKeyMatched = 0;
    // The express keys that changed in the event, in key order; index is the K record (-1:
    // none, the key runs nothing on its press).
    struct ExpressKeyChange {
        qint16 number;
        qint16 index;
        bool down;
    };
    QVarLengthArray<ExpressKeyChange, EventKeyCount> m_KeyChanges;
    HeldFunctions m_HeldFunctions;

private:
    // Construction: the session agent's objects.
    void OpenSessionAgent();
    // Writes the records into the agent's area; false when the agent cannot take them. An
    // agent that has not taken the last hand-off within 20 ms counts as gone, and while it is,
    // the area is looked at once, without waiting.
    bool HandOver(quint32 count, const platform::InputRecord* records);
    // The pointer move to the pen before a button function while TablePC is on; directly
    // bypasses the agent. Then 2 ms.
    void MovePointerToPen(bool directly = false);
    void SendMouseRecord(quint32 flags, qint32 mouseData = 0);

    // Built-in functions acting on devices (under g_TabletsMutex).
    void TogglePenMouseMode(bool allDevices);
    void ToggleTabletPc(bool allDevices);
    void PostForFirstPenDisplay(int code);
    void ShowWindowPage(int code, bool pressed);
    // The application path of a 514 or 517 press, kept for its release.
    static QString HeldApplication(QString& kept, bool pressed);

    // MapPenCoordinates steps.
    void UpdatePenIdentity(quint8 status);
    void ApplyTilt(const EVENTDATA& e, const TABLETXMLDATA& t, int orientation);
    bool MapAbsolute(const PenTransform& m, quint32 x, quint32 y, quint8 status);
    void MapRelative(const TABLETXMLDATA& t, quint32 x, quint32 y, quint8 status);
    void ApplyPressure(const EVENTDATA& e, const DEVICEATTRIBUTES& a, const TABLETXMLDATA& t);
    void ApplyTipHoldBack();

    // The current pen's switches in the tablet settings.
    bool PenRelative(const TABLETXMLDATA& t) const;
    qint16 PenRelativeSpeed(const TABLETXMLDATA& t) const;
    bool PenTiltOff(const TABLETXMLDATA& t) const;
    bool PenButtonsOff(const TABLETXMLDATA& t) const;
    bool PenTipClickOff(const TABLETXMLDATA& t) const;

    void ForgetSettingsRecordsLocked();

    // Held keys and buttons. The key of a pen button or express key of the event's device.
    HeldFunctions::Key HeldKey(HeldFunctions::Source source, const EVENTDATA& event, int number) const;
    // Runs a function for a press and keeps it for the release (a press of a key that still
    // holds a function releases that one first: its release was lost).
    void PressHeldFunction(const HeldFunctions::Key& key, const KEYFUNDATA& function);
    // Runs the release of the function the key holds; nothing when it holds none.
    void ReleaseHeldFunction(const HeldFunctions::Key& key);
    // The releases of a pen-device event, which need no settings: pen buttons that went up,
    // every pen button still held when the pen leaves range, express keys that went up (in
    // key order).
    void ReleasePenDeviceKeys(const EVENTDATA& event);

    // The remote steps of PrepareActionData and DoDataAction (remotes, types 32 and 33).
    void PrepareRemoteEvent(EVENTDATA* event, DEVICEXMLDATA* settings);
    void DoRemoteEvent(EVENTDATA* event, DEVICEXMLDATA* settings, const SUBDEVICE* sub);
    // The name a remote's display shows for a configuration's application.
    static QString AppDisplayName(const REMOTEAPPCONFIG* config);
    // The settings choice made for one tablet record, with what it was made from.
    struct AppConfigChoice {
        const TABLETXMLDATA* tablet = nullptr;
        TABLETAPPCONFIG* config = nullptr;
        quint64 foregroundGeneration = 0;
        quint64 appNameSerial = 0;
    };
    // One kept choice per tablet slot (kTabletSlotCount).
    static constexpr int kAppConfigChoices = 5;
    AppConfigChoice m_AppConfigChoices[kAppConfigChoices];
    // Counts the calls of SetCurrentAppName (on this CAction's own thread).
    quint64 m_nCurrentAppNameSerial = 1;

    PenMapping m_Mapping;
    PressureCurve m_PressureCurves[2][2]; // [pen][0 tip, 1 eraser]
    QString m_strTumbleApp;      // application of the held 514
    QString m_strAppSpecificApp; // application of the held 517
};

// ActionCode 606: opens the on-screen keyboard on the press.
void OpenOnScreenKeyboard(bool pressed);
