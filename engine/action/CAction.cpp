/*
 * Turns a device event into function presses, releases and pen output in two steps that share
 * m_Data and m_KeyChanges. PrepareActionData chooses the settings, maps the pen and lists the
 * changed keys; DoDataAction must follow for the same event, with m_TabletIndex unchanged, and
 * runs what was found, releases before presses. A press stores a copy of its function under
 * source, slot, device and number, and the release takes that copy out and runs it. A registry of
 * live objects lets one thread clear settings pointers or release held keys in all of them.
 */
#include "engine/action/CAction.h"

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLog.h"
#include "engine/action/DriverInstallType.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/action/ForegroundApp.h"
#include "records/SettingsRecords.h"
#include "records/SubDevice.h"
#include "engine/devices/TabletSlots.h"
#include "engine/output/PenOutData.h"
#include "platform/OsInfo.h"
#include "settings/SettingsLanguage.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcAction, "stylora.action", QtInfoMsg)

namespace {

// Every live CAction, for ForgetSettingsRecords() and ReleaseEveryHeldFunction(). Recursive:
// a function released while the registry is held may reach ForgetSettingsRecords.
struct ActionRegistry {
    std::recursive_mutex mutex;
    std::vector<CAction*> actions;
};

ActionRegistry& registry()
{
    static ActionRegistry instance;
    return instance;
}

QString ownExecutableName()
{
    // The path is asked for only when an application object exists. The empty name returned
    // otherwise switches off the own-window test in SelectTabletAppConfig.
    if (!QCoreApplication::instance())
        return {};
    const QString path = QCoreApplication::applicationFilePath();
    // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole string.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool isPenDevice(int type)
{
    return DeviceType::isPenTablet(type) || DeviceType::isPenDisplay(type);
}

} // namespace

CAction::CAction(QObject* parent)
    : QObject(parent)
{
    ClearSharedActionFlags();
    m_strPenLabel = SettingsLanguage::TextOr(QStringLiteral("Pen.LabelPen"), QStringLiteral("Pen"));
    m_strEraserLabel = SettingsLanguage::TextOr(QStringLiteral("Pen.LabelErase"), QStringLiteral("Eraser"));
    m_strOwnExeName = ownExecutableName();
    m_DriverVerionID = GetDriverInstallType();
    if (m_DriverVerionID & kDriverVersionAgentInjection)
        OpenSessionAgent();
    const platform::OsVersion version = platform::OsInfo::current();
    m_bOldWindows = version.major < 7 && version.minor < 2;

    // Registered last, with the members filled in, because other threads can reach this object as
    // soon as it is in the list.
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.actions.push_back(this);
}

CAction::~CAction()
{
    // Waits here while another thread walks the registry, so the object cannot go away in the
    // middle of that walk.
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.actions.erase(std::remove(r.actions.begin(), r.actions.end(), this), r.actions.end());
}

void CAction::ForgetSettingsRecords()
{
    // g_TabletsMutex is taken before the registry's mutex, here and in ReleaseEveryHeldFunction.
    // Taking them in the opposite order anywhere could deadlock two threads.
    QMutexLocker tablets(&g_TabletsMutex);
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    for (CAction* action : r.actions)
        action->ForgetSettingsRecordsLocked();
}

void CAction::ForgetSettingsRecordsLocked()
{
    static_assert(kAppConfigChoices == kTabletSlotCount, "one kept choice per tablet slot");
    // A cleared choice has a null tablet, which matches no real record, so the next
    // SelectTabletAppConfig must search again.
    for (AppConfigChoice& choice : m_AppConfigChoices)
        choice = AppConfigChoice{};
    m_pCurTabletAppConfig = nullptr;
    m_pCurTabletKeyAppConfig = nullptr;
    m_pCurRemoteAppConfig = nullptr;
    m_pKeyRemoteAppConfig = nullptr;
    m_RemoteConfigs.clear();
    m_Mapping.forget();
}

void CAction::ReleaseHeldFunctions(int slot, const QByteArray& device)
{
    // Copies of the keys: each release takes its entry out.
    for (const HeldFunctions::Key& key : m_HeldFunctions.HeldKeysLastFirst(slot, device))
        ReleaseHeldFunction(key);
}

void CAction::ReleaseEveryHeldFunction(int slot, const QByteArray& device)
{
    QMutexLocker tablets(&g_TabletsMutex);
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    // A release may make or end a CAction on this thread: walk a copy, and skip one that went.
    const std::vector<CAction*> actions = r.actions;
    for (CAction* action : actions) {
        // The pointer is only compared until it is found in the live list; one whose object has
        // ended is never followed.
        if (std::find(r.actions.cbegin(), r.actions.cend(), action) != r.actions.cend())
            action->ReleaseHeldFunctions(slot, device);
    }
}

void CAction::ReservePressureTables(quint32 maxPressure)
{
    for (auto& pen : m_PressureCurves) {
        for (PressureCurve& curve : pen)
            curve.reserve(maxPressure);
    }
}

void CAction::SetScreenRatioMargins(float x, float y)
{
    m_fMarginX = x;
    m_fMarginY = y;
}

void CAction::SetCurrentAppName(const QString& name)
{
    m_strCurrentAppName = name;
    ++m_nCurrentAppNameSerial;   // the kept choices are made afresh
}

void CAction::ResetState()
{
    // Takes no lock itself. The settings pointers cleared here may only be touched under
    // g_TabletsMutex, so the caller must hold it.
    ForgetSettingsRecordsLocked();
    m_bMultiUp = 0;
    m_bMultiDown = 0;
    m_TabletIndex = 0;
    curPenID = 0;
    m_bKeyMatched = 0;
    ClearHeldFunctionFlags();
}

void CAction::SelectTabletAppConfig(TABLETXMLDATA* t)
{
    // The earlier choice stays in place; DoPenBtnAction returns on null settings before it would
    // use it.
    if (!t)
        return;
    // A slot outside 0..4 borrows entry 0. Since the tablet pointer is compared as well, it cannot
    // pick up another tablet's choice, only cause the choice to be made again.
    const bool slotKnown = m_TabletIndex >= 0 && m_TabletIndex < kAppConfigChoices;
    AppConfigChoice& choice = m_AppConfigChoices[slotKnown ? m_TabletIndex : 0];
    if (choice.tablet != t || choice.foregroundGeneration != ForegroundApp::generation()
        || choice.appNameSerial != m_nCurrentAppNameSerial) {
        quint64 generation = 0;
        QString name = ForegroundApp::current(&generation);
        // The settings window itself in the foreground: use the application chosen in it.
        if (!m_strOwnExeName.isEmpty() && name.contains(m_strOwnExeName))
            name = m_strCurrentAppName;
        TABLETAPPCONFIG* config = FindAppConfig(*t, name);
        // An application without a record of its own gets the tablet's CurrentConfig, so the
        // choice is never null. The generation stored with it is the one reported along with the
        // name.
        choice = AppConfigChoice{ t, config ? config : &t->CurrentConfig, generation,
                                  m_nCurrentAppNameSerial };
    }
    m_pCurTabletAppConfig = choice.config;
}

MULTIDRDATA* CAction::PrepareActionData(MULTIDRDATA* out, EVENTDATA* event,
                                        const DEVICEATTRIBUTES* attributes, DEVICEXMLDATA* settings,
                                        const SUBDEVICE* sub, bool* skip)
{
    // With no event, m_Data and out keep what they held before.
    if (!event)
        return out;
    // Starts from zero so that nothing of the previous event survives: an event without pen data,
    // for example, has no button changes.
    m_Data = MULTIDRDATA{};
    m_Data.Flags = event->Flags;
    m_bKeyMatched = 0;
    m_KeyChanges.clear();

    const int type = sub ? sub->Type : 0;
    if (isPenDevice(type)) {
        TABLETXMLDATA* t = settings ? settings->TabletData : nullptr;
        if (event->Flags & EventFlag::PenData) {
            SelectTabletAppConfig(t);
            m_Data.buttonChange = event->BtnChange;
            m_Data.buttonState = event->BtnState;
            if (!MapPenCoordinates(event, attributes, t) && skip)
                *skip = true;
            // Must come after MapPenCoordinates, because holding back a tip press depends on the
            // output pressure worked out there.
            if (event->Flags & EventFlag::PenButtons)
                ApplyTipHoldBack();
        }
        if (event->Flags & EventFlag::KeyStates) {
            SelectTabletAppConfig(t);
            DoExpressKeys(event, t); // without settings only the releases will run
        }
        if (event->Flags & EventFlag::DialStep) {
            SelectTabletAppConfig(t);
            m_Data.dial = event->Dial;
            m_Data.dialDir = event->DialDir;
        }
    }
    if (DeviceType::isRemote(type))
        PrepareRemoteEvent(event, settings);

    // out may be null; DoDataAction works from m_Data, not from this copy.
    if (out)
        *out = m_Data;
    return out;
}

void CAction::DoExpressKeys(EVENTDATA* event, TABLETXMLDATA* t)
{
    m_KeyChanges.clear();
    if (!event)
        return;
    // Key numbers start at 1 and the state arrays at 0, so key 1 is Keys[0].
    for (int k = 1; k <= EventKeyCount; ++k) {
        const bool down = event->Keys[k - 1] != 0;
        if (down == (event->PrevKeys[k - 1] != 0))
            continue;
        qCDebug(lcAction) << (down ? "KeyDown:" : "KeyUp:") << k;
        int index = -1;
        // The first K record with this key number wins. Without settings the loop does not run and
        // the index stays -1.
        for (int i = 0; t && i < 20; ++i) {
            // The position is found in CurrentConfig, but DoPenBtnAction uses it in the chosen
            // application's K, so a position must mean the same key in both.
            if (t->CurrentConfig.K[i].Motid == k) {
                index = i;
                break;
            }
        }
        // The key row is mirrored on a tablet turned upside down.
        if (index >= 0 && (t->Orientation == 2 || t->Orientation == 3))
            index = t->DeviceKeyNum - index - 1;
        // With 8 keys, index 2 mirrors to 8 - 2 - 1 = 5. With only 4 keys, index 6 would give -3;
        // a negative result counts as no record, just as one past the table does.
        if (index >= 0 && !InRange(t->CurrentConfig.K, index))
            index = -1;
        // Added before the index is tested, so that a key without a record still reaches
        // ReleasePenDeviceKeys when it goes up.
        m_KeyChanges.append(ExpressKeyChange{qint16(k), qint16(index), down});
        if (index < 0)
            continue;
        qCDebug(lcAction) << (down ? "id down:" : "id Up:") << index;
        m_Data.keyIndex = qint16(index);
        m_Data.keyDown = down ? 1 : 0;
        m_bKeyMatched = 1;
    }
}

void CAction::DoDataAction(EVENTDATA* event, DEVICEXMLDATA* settings, const SUBDEVICE* sub, bool skip)
{
    if (!event || !sub)
        return;
    TABLETXMLDATA* t = settings ? settings->TabletData : nullptr;
    if (isPenDevice(sub->Type)) {
        // A report that cannot be mapped still releases what went up.
        if (skip)
            ReleasePenDeviceKeys(*event);
        else
            DoPenBtnAction(event, t, DeviceType::isPenDisplay(sub->Type));
    } else if (DeviceType::isRemote(sub->Type)) {
        DoRemoteEvent(event, settings, sub);
    }
}

void CAction::DoPenBtnAction(EVENTDATA* event, TABLETXMLDATA* t, bool isPenDisplay)
{
    if (!event)
        return;
    // Status replies depend on no settings and are therefore posted before the settings are
    // tested. A sleep time is passed on only when StatusValue2 is 0.
    if (event->Flags & EventFlag::StatusReply) {
        if (event->StatusKind == StatusKind::Battery)
            emit PostActionMsg(m_TabletIndex,
                               event->StatusValue2 == 1 ? ActionCode::BatteryCharging : ActionCode::BatteryLevel,
                               qint16(event->StatusValue));
        else if (event->StatusKind == StatusKind::SleepTime && event->StatusValue2 == 0)
            emit PostActionMsg(m_TabletIndex, ActionCode::SleepTime, event->StatusValue);
    }
    // Releases first: they run what their press ran and need no settings.
    ReleasePenDeviceKeys(*event);
    if (!t) {
        qCDebug(lcAction) << "!ptabletXmlData";
        return;
    }
    if (!m_pCurTabletAppConfig) {
        qCDebug(lcAction) << "m_pCurTabletAppConfig nullptr";
        return;
    }

    // buttonState 1 means the buttons in buttonChange went down. A buttonChange of 6 (binary 0110)
    // runs PenBtn[1] and PenBtn[2]; bit 0 is the tip.
    if ((event->Flags & EventFlag::PenButtons) && m_Data.buttonState == 1 && !PenButtonsOff(*t)) {
        for (int bit = 0; bit < 4; ++bit) {
            if (!(m_Data.buttonChange & (1 << bit)))
                continue;
            // The tip runs a function only on an eraser end that is no eraser: its first record.
            if (bit == 0 && !(isEraserData && !m_bEraserActive))
                continue;
            m_pCurTabletKeyAppConfig = m_pCurTabletAppConfig;
            const PENXMLDATA& pen = curPenID == 1 ? m_pCurTabletKeyAppConfig->ThinPen
                                                  : m_pCurTabletKeyAppConfig->LargePen;
            PressHeldFunction(HeldKey(HeldFunctions::Source::PenButton, *event, bit), pen.PenBtn[bit].func);
        }
    }

    if (event->Flags & EventFlag::PenData)
        DoPenState(PenRelative(*t));

    // Express keys: every key that went down and has a K record, in key order.
    const bool keysLocked = t->RotateDisableKey && isPenDisplay && t->Orientation != 0;
    // These switches hold back presses only. The releases have already run above, so a key that
    // was down when a switch came on is still let go.
    if (t->DisableQuickKey == 0 && !keysLocked && (event->Flags & EventFlag::KeyStates)) {
        for (const ExpressKeyChange& change : std::as_const(m_KeyChanges)) {
            const EXPRESSKEYDATA* key = RecordAt(m_pCurTabletAppConfig->K, change.index);
            if (!change.down || !key)
                continue;
            m_pCurTabletKeyAppConfig = m_pCurTabletAppConfig;
            PressHeldFunction(HeldKey(HeldFunctions::Source::ExpressKey, *event, change.number), key->func);
        }
    }
}

void CAction::ReleasePenDeviceKeys(const EVENTDATA& event)
{
    // Most reports release nothing: no key to build, nothing allocated on the pen's road.
    if (m_HeldFunctions.IsEmpty())
        return;
    // Reads the button fields PrepareActionData put into m_Data, not those of the event, so both
    // must belong to the same report.
    if ((event.Flags & EventFlag::PenButtons) && m_Data.buttonState != 1) {
        for (int bit = 0; bit < 4; ++bit) {
            if (m_Data.buttonChange & (1 << bit))
                ReleaseHeldFunction(HeldKey(HeldFunctions::Source::PenButton, event, bit));
        }
    }
    // A pen that leaves range holds no button, whatever reports it sent before: the eraser
    // end's tip, for one, can leave without a report that lifts it.
    if ((event.Flags & EventFlag::PenData) && event.Status == kPenStatusLeaving) {
        // Only the source, slot and device of this key are used for the search; the number 0 is a
        // filler.
        const HeldFunctions::Key any = HeldKey(HeldFunctions::Source::PenButton, event, 0);
        for (const HeldFunctions::Key& held : m_HeldFunctions.HeldKeys(any.source, any.slot, any.device))
            ReleaseHeldFunction(held);
    }
    if (event.Flags & EventFlag::KeyStates) {
        // The index is not looked at: the held copy decides what runs, even if the key has lost
        // its record since the press.
        for (const ExpressKeyChange& change : std::as_const(m_KeyChanges)) {
            if (!change.down)
                ReleaseHeldFunction(HeldKey(HeldFunctions::Source::ExpressKey, event, change.number));
        }
    }
}

HeldFunctions::Key CAction::HeldKey(HeldFunctions::Source source, const EVENTDATA& event, int number) const
{
    // Mac may fill its array without a terminating zero, so the length is bounded by the array
    // size. The source keeps equal numbers apart, such as pen button bit 1 and express key 1.
    return HeldFunctions::Key{source, m_TabletIndex,
                              QByteArray(event.Mac, qsizetype(qstrnlen(event.Mac, sizeof event.Mac))), number};
}

void CAction::PressHeldFunction(const HeldFunctions::Key& key, const KEYFUNDATA& function)
{
    // A second press without a release in between: the release was lost, run it now.
    ReleaseHeldFunction(key);
    // The copy serves the release; the press below still reads the caller's record, which must
    // stay valid until the call returns.
    m_HeldFunctions.Hold(key, function);
    m_bFromPenButton = key.source == HeldFunctions::Source::PenButton ? 1 : 0;
    const bool allDevices = key.source == HeldFunctions::Source::RemoteKey;
    ParseCustomFunction(quint16(function.id), function.Actid, function.text, true, allDevices);
}

void CAction::ReleaseHeldFunction(const HeldFunctions::Key& key)
{
    // The entry is taken out before its function runs, so a nested or repeated release of the same
    // key finds nothing and each press is released once. The copy lives until this method ends.
    const std::unique_ptr<KEYFUNDATA> function = m_HeldFunctions.Take(key);
    if (!function)
        return;
    m_bFromPenButton = key.source == HeldFunctions::Source::PenButton ? 1 : 0;
    const bool allDevices = key.source == HeldFunctions::Source::RemoteKey;
    ParseCustomFunction(quint16(function->id), function->Actid, function->text, false, allDevices);
}

// The result points into the settings records: use it only while g_TabletsMutex is held, and
// expect null until a configuration has been chosen.
const PENXMLDATA* CAction::CurrentPen() const
{
    if (!m_pCurTabletAppConfig)
        return nullptr;
    return curPenID == 1 ? &m_pCurTabletAppConfig->ThinPen : &m_pCurTabletAppConfig->LargePen;
}

// This and the readers below take their values from the tablet record, not from an application's
// configuration, so they hold for every application. A curPenID other than 1 counts as LargePen.
bool CAction::PenRelative(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_RelativeCoords : t.LargePen_RelativeCoords) != 0;
}

qint16 CAction::PenRelativeSpeed(const TABLETXMLDATA& t) const
{
    return curPenID == 1 ? t.ThinPen_RelativeCoordsSpeed : t.LargePen_RelativeCoordsSpeed;
}

bool CAction::PenTiltOff(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_DisablePenTilt : t.LargePen_DisablePenTilt) != 0;
}

// DoPenBtnAction asks this for presses only; a button already held is still released after the
// switch comes on.
bool CAction::PenButtonsOff(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_DisablePenButtons : t.LargePen_DisablePenButtons) != 0;
}

bool CAction::PenTipClickOff(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_DisableTipClick : t.LargePen_DisableTipClick) != 0;
}
