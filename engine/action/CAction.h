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
//   CActionFunctions.cpp  execution of function records (ParseCustomFunction and below)
//
// Settings pointers: m_pCurTabletAppConfig, m_pCurTabletKeyAppConfig, the remote
// configurations and the kept settings choices point into a device's settings records. They
// are read and written only while g_TabletsMutex is held, and whoever adds, frees or replaces
// settings records calls CAction::ForgetSettingsRecords() in the same hold, so that no CAction
// keeps a pointer to a freed record or a choice made from records that changed.

#include "engine/hid/EventData.h"
#include "engine/action/MultiDrData.h"
#include "engine/action/PenMapping.h"
#include "engine/action/PressureCurve.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace platform {
struct InputRecord;
}
struct DEVICEATTRIBUTES;
struct DEVICEXMLDATA;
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
    // Express keys of a key event: keyIndex and keyDown of m_Data.
    void DoExpressKeys(EVENTDATA* event, TABLETXMLDATA* t);

    // --- execution of a prepared event ---

    void DoDataAction(EVENTDATA* event, DEVICEXMLDATA* settings, const SUBDEVICE* sub, bool skip);
    void DoPenBtnAction(EVENTDATA* event, TABLETXMLDATA* t, bool isPenDisplay);
    // Hands the prepared pen event to the pointer and Wintab output.
    void DoPenState(bool relativeMode);
    // Runs one function record for a press or a release.
    void ParseCustomFunction(quint16 group, qint16 actid, const char* text, bool pressed,
                             bool allDevices);
    // Clears the settings choice, the latched records, the key state and the shared flags.
    void ResetState();

    void SetScreenRatioMargins(float x, float y);
    void SetCurrentAppName(const QString& name);

    // --- input ---

    // Drag-scroll wheel input (only while g_bDragScroll is set).
    void SendWheel(int dx, int dy);
    // Injects one or two input records.
    quint32 SendInputEx(quint32 count, const platform::InputRecord* records, int size);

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

private:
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
};
