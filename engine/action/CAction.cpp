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
#include "platform/OsInfo.h"
#include "settings/SettingsLanguage.h"

#include <QCoreApplication>
#include <QMutexLocker>

#include <algorithm>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcAction, "stylora.action", QtInfoMsg)

namespace {

// Every live CAction, for ForgetSettingsRecords().
struct ActionRegistry {
    std::mutex mutex;
    std::vector<CAction*> actions;
};

ActionRegistry& registry()
{
    static ActionRegistry instance;
    return instance;
}

QString ownExecutableName()
{
    if (!QCoreApplication::instance())
        return {};
    const QString path = QCoreApplication::applicationFilePath();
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

    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.actions.push_back(this);
}

CAction::~CAction()
{
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    r.actions.erase(std::remove(r.actions.begin(), r.actions.end(), this), r.actions.end());
}

void CAction::ForgetSettingsRecords()
{
    QMutexLocker tablets(&g_TabletsMutex);
    ActionRegistry& r = registry();
    std::lock_guard lock(r.mutex);
    for (CAction* action : r.actions)
        action->ForgetSettingsRecordsLocked();
}

void CAction::ForgetSettingsRecordsLocked()
{
    static_assert(kAppConfigChoices == kTabletSlotCount, "one kept choice per tablet slot");
    for (AppConfigChoice& choice : m_AppConfigChoices)
        choice = AppConfigChoice{};
    m_pCurTabletAppConfig = nullptr;
    m_pCurTabletKeyAppConfig = nullptr;
    m_pCurRemoteAppConfig = nullptr;
    m_pKeyRemoteAppConfig = nullptr;
    m_RemoteConfigs.clear();
    m_Mapping.forget();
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
    if (!t)
        return;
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
        choice = AppConfigChoice{ t, config ? config : &t->CurrentConfig, generation,
                                  m_nCurrentAppNameSerial };
    }
    m_pCurTabletAppConfig = choice.config;
}

MULTIDRDATA* CAction::PrepareActionData(MULTIDRDATA* out, EVENTDATA* event,
                                        const DEVICEATTRIBUTES* attributes, DEVICEXMLDATA* settings,
                                        const SUBDEVICE* sub, bool* skip)
{
    if (!event)
        return out;
    m_Data = MULTIDRDATA{};
    m_Data.Flags = event->Flags;
    m_bKeyMatched = 0;

    const int type = sub ? sub->Type : 0;
    if (isPenDevice(type)) {
        TABLETXMLDATA* t = settings ? settings->TabletData : nullptr;
        if (event->Flags & EventFlag::PenData) {
            SelectTabletAppConfig(t);
            m_Data.buttonChange = event->BtnChange;
            m_Data.buttonState = event->BtnState;
            if (!MapPenCoordinates(event, attributes, t) && skip)
                *skip = true;
            if (event->Flags & EventFlag::PenButtons)
                ApplyTipHoldBack();
        }
        if (event->Flags & EventFlag::KeyStates) {
            SelectTabletAppConfig(t);
            if (t)
                DoExpressKeys(event, t);
        }
        if (event->Flags & EventFlag::DialStep) {
            SelectTabletAppConfig(t);
            m_Data.dial = event->Dial;
            m_Data.dialDir = event->DialDir;
        }
    }
    if (DeviceType::isRemote(type))
        PrepareRemoteEvent(event, settings);

    if (out)
        *out = m_Data;
    return out;
}

void CAction::DoExpressKeys(EVENTDATA* event, TABLETXMLDATA* t)
{
    if (!event || !t)
        return;
    for (int k = 1; k <= EventKeyCount; ++k) {
        const bool down = event->Keys[k - 1] != 0;
        if (down == (event->PrevKeys[k - 1] != 0))
            continue;
        qCDebug(lcAction) << (down ? "KeyDown:" : "KeyUp:") << k;
        int index = -1;
        for (int i = 0; i < 20; ++i) {
            if (t->CurrentConfig.K[i].Motid == k) {
                index = i;
                break;
            }
        }
        if (index < 0)
            continue;
        // The key row is mirrored on a tablet turned upside down.
        if (t->Orientation == 2 || t->Orientation == 3)
            index = t->DeviceKeyNum - index - 1;
        if (!InRange(t->CurrentConfig.K, index))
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
    if (DeviceType::isPenTablet(sub->Type)) {
        if (!skip)
            DoPenBtnAction(event, t, false);
    } else if (DeviceType::isPenDisplay(sub->Type)) {
        if (!skip)
            DoPenBtnAction(event, t, true);
    } else if (DeviceType::isRemote(sub->Type)) {
        DoRemoteEvent(event, settings, sub);
    }
}

void CAction::DoPenBtnAction(EVENTDATA* event, TABLETXMLDATA* t, bool isPenDisplay)
{
    if (!event)
        return;
    if (event->Flags & EventFlag::StatusReply) {
        if (event->StatusKind == StatusKind::Battery)
            emit PostActionMsg(m_TabletIndex,
                               event->StatusValue2 == 1 ? ActionCode::BatteryCharging : ActionCode::BatteryLevel,
                               qint16(event->StatusValue));
        else if (event->StatusKind == StatusKind::SleepTime && event->StatusValue2 == 0)
            emit PostActionMsg(m_TabletIndex, ActionCode::SleepTime, event->StatusValue);
    }
    if (!t) {
        qCDebug(lcAction) << "!ptabletXmlData";
        return;
    }
    if (!m_pCurTabletAppConfig) {
        qCDebug(lcAction) << "m_pCurTabletAppConfig nullptr";
        return;
    }

    if ((event->Flags & EventFlag::PenButtons) && !PenButtonsOff(*t)) {
        for (int bit = 0; bit < 4; ++bit) {
            if (!(m_Data.buttonChange & (1 << bit)))
                continue;
            // The tip runs a function only on an eraser end that is no eraser: its first record.
            if (bit == 0 && !(isEraserData && !m_bEraserActive))
                continue;
            const bool pressed = m_Data.buttonState == 1;
            if (pressed)
                m_pCurTabletKeyAppConfig = m_pCurTabletAppConfig;
            if (!m_pCurTabletKeyAppConfig) {
                qCDebug(lcAction) << "Error DoPenBtnAction: m_pCurTabletKeyAppConfig == nullptr";
                break;
            }
            m_bFromPenButton = 1;
            const PENXMLDATA& pen = curPenID == 1 ? m_pCurTabletKeyAppConfig->ThinPen
                                                  : m_pCurTabletKeyAppConfig->LargePen;
            const KEYFUNDATA& func = pen.PenBtn[bit].func;
            ParseCustomFunction(quint16(func.id), func.Actid, func.text, pressed, false);
        }
    }

    if (event->Flags & EventFlag::PenData)
        DoPenState(PenRelative(*t));

    // Express keys: only a key change that matched a K record runs a function (keyIndex
    // stays 0 for a key without a record, which must not run K[0]).
    const bool keysLocked = t->RotateDisableKey && isPenDisplay && t->Orientation != 0;
    if (t->DisableQuickKey == 0 && !keysLocked && (event->Flags & EventFlag::KeyStates) && m_bKeyMatched) {
        if (m_Data.keyDown)
            m_pCurTabletKeyAppConfig = m_pCurTabletAppConfig;
        if (m_pCurTabletKeyAppConfig) {
            if (const EXPRESSKEYDATA* key = RecordAt(m_pCurTabletKeyAppConfig->K, m_Data.keyIndex)) {
                m_bFromPenButton = 0;
                ParseCustomFunction(quint16(key->func.id), key->func.Actid, key->func.text,
                                    m_Data.keyDown != 0, false);
            }
        }
    }
}

const PENXMLDATA* CAction::CurrentPen() const
{
    if (!m_pCurTabletAppConfig)
        return nullptr;
    return curPenID == 1 ? &m_pCurTabletAppConfig->ThinPen : &m_pCurTabletAppConfig->LargePen;
}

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

bool CAction::PenButtonsOff(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_DisablePenButtons : t.LargePen_DisablePenButtons) != 0;
}

bool CAction::PenTipClickOff(const TABLETXMLDATA& t) const
{
    return (curPenID == 1 ? t.ThinPen_DisableTipClick : t.LargePen_DisableTipClick) != 0;
}
