// CAction: the Key Pod remote. Its key and dial reports reach the CAction of the remote's
// CTablet on the reader thread; its status replies reach the action thread's CAction through
// the event ring. Keys run the functions of the key set in force; key 8 switches to the next
// key set, key 9 (the dial button) to the next dial mode; dial steps run the dial mode's
// function.

#include "engine/action/CAction.h"

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/ActionLabel.h"
#include "engine/action/ActionLog.h"
#include "engine/action/AppListNames.h"
#include "engine/action/ForegroundApp.h"
#include "engine/action/FunctionString.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/IniSettingsFiles.h"
#include "engine/devices/RemoteKeyLabel.h"
#include "engine/devices/TabletSlots.h"
#include "records/RingColors.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"

#include <QAnyStringView>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

// Key records of a remote (DefaultK indices) with a built-in meaning.
constexpr int kNextSetKey = 8;     // the key that switches to the next key set
constexpr int kDialButtonKey = 9;  // the button in the dial: the next dial mode
constexpr int kLastFunctionKey = RemoteKeyCount - 1;

// Display texts (CTablet::SendOLEDText kinds; number 1 for the two lines of the display).
constexpr quint8 kLabelText = 0;       // a key label, number = key 1..8
constexpr quint8 kApplicationText = 5; // the application's name
constexpr quint8 kModeText = 6;        // "-" and the key set, or the dial mode and its function
constexpr quint8 kFirstLine = 1;

constexpr quint32 kCommandGapMs = 1;   // after each ring, sensitivity and text command
constexpr quint32 kRemoteLabelGapMs = 10;    // after each key label of a key-set switch
constexpr quint32 kRingKeystrokeMs = 8;  // between the press and the release of a dial keystroke
constexpr quint32 kRingKeyDownMs = 4;    // after each key of a dial keystroke
constexpr quint32 kZoomHoldMs = 5;       // dial 0 zoom: between press and release
constexpr quint32 kRotateHoldMs = 1;     // rotate: between the keys going down and up

// Dial mode functions (REMOTERINGDATA::id).
constexpr int kRingFunctionRotate = 3;
constexpr int kRingFunctionKeystroke = 4;
constexpr int kLastBuiltInRingFunction = kRingFunctionRotate;

constexpr std::size_t kPathSize = sizeof(REMOTEAPPCONFIG::path);
constexpr std::size_t kRingTextSize = sizeof(REMOTERINGDATA::text);

// What a dial step does on dial 0 or 1 with a built-in function.
enum class RingOutput {
    Codes,          // the ActionCode pressed and released
    CodesWithHold,  // the ActionCode pressed, 5 ms, released
    Rotate,         // Alt and F13 (+1) or F14 (-1) down, 1 ms, both up
};

struct RingRow {
    int dial;
    int function;
    RingOutput output;
    int plusCode;   // ActionCode for direction +1
    int minusCode;  // ActionCode for direction -1
};

// Every combination not listed does nothing.
constexpr RingRow kRingRows[] = {
    {0, 1, RingOutput::Codes, ActionCode::WheelDown, ActionCode::WheelUp},
    {0, 2, RingOutput::CodesWithHold, ActionCode::ZoomInKeys, ActionCode::ZoomOutKeys},
    {0, 3, RingOutput::Rotate, 0, 0},
    {1, 0, RingOutput::Rotate, 0, 0},
    {1, 2, RingOutput::Codes, ActionCode::ZoomInKeys, ActionCode::ZoomOutKeys},
};

struct RemoteKey {
    quint32 virtualKey;
    quint32 scanCode;
};
constexpr RemoteKey kRemoteAlt{0xA4, 0x38};
constexpr RemoteKey kF13{0x7C, 0x64};
constexpr RemoteKey kF14{0x7D, 0x65};

QString textOf(const char* text, std::size_t size)
{
    return text ? QString::fromUtf8(text, qsizetype(qstrnlen(text, size))) : QString();
}

bool samePath(const QString& path, const REMOTEAPPCONFIG* config)
{
    const char* own = config ? config->path : "";
    return QAnyStringView::equal(path, QUtf8StringView(own, qsizetype(qstrnlen(own, kPathSize))));
}

bool sameKey(const REMOTEXMLDATA& remote, const char* key)
{
    // Exact: the record's key, NUL included, equals the first bytes of key.
    return std::strncmp(remote.key, key, sizeof remote.key) == 0;
}

// The set key's text of an unnamed set: "RemoteWidget.SetA" .. "RemoteWidget.SetE".
QString unnamedSetText(int set)
{
    const QChar letter(QLatin1Char(char('A' + set)));
    const QString text = IniSettingsFiles::languageValue(QStringLiteral("RemoteWidget.Set") + letter);
    return text.isEmpty() ? QStringLiteral("Set ") + letter : text;
}

// The mode's own name, else the language text "ClickSeqSetDial.Mode%d" for its number.
QString modeName(const REMOTERINGDATA& mode, int wid)
{
    const QString name = textOf(mode.name, sizeof mode.name);
    if (!name.isEmpty())
        return name;
    // The language text is not a format string: only "%d" is replaced.
    QString text = IniSettingsFiles::languageValue(QStringLiteral("ClickSeqSetDial.Mode%d"));
    return text.replace(QLatin1String("%d"), QString::number(wid));
}

// "RemoteRing." with the function id; a keystroke mode with a name of its own shows that
// name (a "*#" name as its "Custom." text when there is one).
QString ringFunctionName(const REMOTERINGDATA& mode)
{
    if (mode.id < 0)
        return {};
    if (mode.id == kRingFunctionKeystroke) {
        const auto keystroke = FunctionString::ParseRingKeystroke(textOf(mode.text, sizeof mode.text));
        if (keystroke && !keystroke->name.isEmpty())
            return FunctionString::CustomNameKey(keystroke->name);
    }
    return IniSettingsFiles::languageValue(QStringLiteral("RemoteRing.") + QString::number(mode.id));
}

// The dial modes as the on-screen label lists them: the enabled ones in the order the dial
// button steps through them (by orderid), each as "<mode name>-<function>", with the mode in
// force among them; current becomes its line.
QStringList ringModeLines(const REMOTEAPPCONFIG& c, int& current)
{
    std::array<int, RemoteRingCount> order{};
    for (int i = 0; i < RemoteRingCount; ++i)
        order[std::size_t(i)] = i;
    std::stable_sort(order.begin(), order.end(), [&c](int a, int b) { return c.R[a].orderid < c.R[b].orderid; });
    const int inForce = CurrentRingIndex(c);
    QStringList lines;
    current = -1;
    for (int i : order) {
        if (!c.R[i].enable && i != inForce)
            continue;
        if (i == inForce)
            current = int(lines.size());
        lines << modeName(c.R[i], i + 1) + QLatin1Char('-') + ringFunctionName(c.R[i]);
    }
    return lines;
}

void sendRingColor(CTablet& tablet, const REMOTERINGDATA& mode, const quint8* address)
{
    const RINGCOLOR color = RingColors::entry(mode.color, mode.colorbright);
    tablet.SetRemoteRingColor(color.r, color.g, color.b, address);
}

} // namespace

// --- finding the settings --------------------------------------------------------------------

REMOTEXMLDATA* CAction::FindRemoteByKey(const char* key, DEVICEXMLDATA* settings)
{
    if (!key || !settings)
        return nullptr;
    REMOTEXMLDATA* found = nullptr;
    for (REMOTEXMLDATA* remote : std::as_const(settings->RemoteList)) {
        if (remote && sameKey(*remote, key))
            found = remote;
    }
    return found;
}

bool CAction::GetCurrenRemoteFunctionAppConfig(REMOTEXMLDATA* remote)
{
    if (!remote || remote->key[0] == '\0')
        return false;
    const QString key = textOf(remote->key, sizeof remote->key);
    qCDebug(lcAction) << "GetCurrenRemoteFunctionAppConfig:" << key;
    const auto cached = m_RemoteConfigs.constFind(key);
    if (cached != m_RemoteConfigs.cend()) {
        m_pCurRemoteAppConfig = cached.value();
    } else {
        m_pCurRemoteAppConfig = &remote->CurrentConfig;
        m_RemoteConfigs.insert(key, m_pCurRemoteAppConfig);
    }
    return true;
}

void CAction::SelectRemoteAppConfig(REMOTEXMLDATA* remote)
{
    if (!remote)
        return;
    const QString application = ForegroundApp::current();
    if (!samePath(application, m_pCurRemoteAppConfig)) {
        REMOTEAPPCONFIG* config = FindAppConfig(*remote, application);
        m_pCurRemoteAppConfig = config ? config : &remote->CurrentConfig;
    }
    // The remote pages follow the configuration in force, also after a reload cleared it.
    std::lock_guard tablets(g_TabletsMutex);
    if (CTablet* tablet = TabletSlots::at(m_TabletIndex))
        tablet->PutRemoteConfigInForce(*remote, m_pCurRemoteAppConfig);
}

// --- preparation and dispatch ----------------------------------------------------------------

void CAction::PrepareRemoteEvent(EVENTDATA* event, DEVICEXMLDATA* settings)
{
    REMOTEXMLDATA* remote = FindRemoteByKey(event->Mac, settings);
    if (remote && (event->Flags & EventFlag::KeyStates)) {
        if (remote->bFirstload || remote != g_pLastRemote.load() || !m_pCurRemoteAppConfig) {
            qCDebug(lcAction) << "remoteXml->bFirstload" << remote->bFirstload;
            remote->bFirstload = 0;
            m_RemoteConfigs.clear();
            GetCurrenRemoteFunctionAppConfig(remote);
        }
        DoRemoteKeys(event, remote);
        // Any key going down chooses the foreground application's configuration, also in a
        // report whose last changed key (keyDown) goes up: every changed key runs (releases
        // first, see DoRemoteKeyAction), and a press must not run the previous
        // application's function just because a key of a higher number was let go at the
        // same moment. The releases keep the configuration latched at their press.
        if (!m_DownKeys.isEmpty())
            SelectRemoteAppConfig(remote);
    }
    if (remote && (event->Flags & EventFlag::DialStep)) {
        // A record loaded anew: the cache may still name the configuration of the record it
        // replaced, whatever kind of event comes first.
        const bool reloaded = remote->bFirstload != 0;
        if (reloaded) {
            remote->bFirstload = 0;
            m_RemoteConfigs.clear();
        }
        if (reloaded || remote != g_pLastRemote.load() || !m_pCurRemoteAppConfig)
            GetCurrenRemoteFunctionAppConfig(remote);
        m_Data.dial = event->Dial;
        m_Data.dialDir = event->DialDir;
        SelectRemoteAppConfig(remote);
    }
    g_pLastRemote = remote;
}

void CAction::DoRemoteEvent(EVENTDATA* event, DEVICEXMLDATA* settings, const SUBDEVICE* sub)
{
    REMOTEXMLDATA* remote = FindRemoteByKey(event->Mac, settings);
    if (!remote)
        return;
    if (event->Flags & EventFlag::KeyStates)
        DoRemoteKeyAction(remote, sub->Address);
    if (event->Flags & EventFlag::DialStep)
        DoRingAction();
    if (event->Flags & EventFlag::StatusReply) {
        const quint16 kind = event->StatusKind;
        if (kind == StatusKind::SleepTime || kind == StatusKind::Battery || kind == StatusKind::DisplayBrightness)
            emit PostRemoteOtherData(remote, short(kind), qint16(event->StatusValue), event->StatusValue2);
    }
}

// --- keys ------------------------------------------------------------------------------------

void CAction::DoRemoteKeys(EVENTDATA* event, REMOTEXMLDATA* remote)
{
    m_bMultiUp = 0;
    m_bMultiDown = 0;
    m_UpKeys.clear();
    m_DownKeys.clear();
    if (!event || !remote)
        return;
    int upNum = 0;
    int downNum = 0;
    for (int k = 1; k <= EventKeyCount; ++k) {
        const bool down = event->Keys[k - 1] != 0;
        if (down == (event->PrevKeys[k - 1] != 0))
            continue;
        int index = -1;
        for (int i = 0; i < int(std::size(remote->DefaultK)); ++i) {
            if (remote->DefaultK[i].Motid == k) {
                index = i;
                break;
            }
        }
        qCDebug(lcAction) << (down ? "Remote id down:" : "Remote id Up:") << index + 1;
        if (index < 0)
            continue; // no record: the key does nothing
        if (down) {
            m_DownKeys.append(qint16(index));
            ++downNum;
        } else {
            m_UpKeys.append(qint16(index));
            ++upNum;
        }
        m_Data.keyIndex = qint16(index);
        m_Data.keyDown = down ? 1 : 0;
        m_bKeyMatched = 1;
    }
    if (upNum > 1) {
        m_bMultiUp = 1;
        qCDebug(lcAction) << "upNum:" << upNum;
    }
    if (downNum > 1) {
        m_bMultiDown = 1;
        qCDebug(lcAction) << "downNum:" << downNum;
    }
}

void CAction::DoRemoteKeyAction(REMOTEXMLDATA* remote, const quint8* address)
{
    // Only key changes that matched a DefaultK record run anything: keyIndex stays 0 for a
    // key without one, which must not run key 0.
    if (!m_bKeyMatched)
        return;
    // Every changed key runs once, with its own state: the releases first, so that a key
    // released while another goes down in the same report is not left held.
    const qint16 lastIndex = m_Data.keyIndex;
    const quint8 lastDown = m_Data.keyDown;
    for (qint16 index : std::as_const(m_UpKeys)) {
        m_Data.keyIndex = index;
        m_Data.keyDown = 0;
        DoRemoteKey(remote, address);
    }
    for (qint16 index : std::as_const(m_DownKeys)) {
        m_Data.keyIndex = index;
        m_Data.keyDown = 1;
        DoRemoteKey(remote, address);
    }
    m_Data.keyIndex = lastIndex;
    m_Data.keyDown = lastDown;
}

void CAction::DoRemoteKey(REMOTEXMLDATA* remote, const quint8* address)
{
    const int index = m_Data.keyIndex;
    const bool pressed = m_Data.keyDown != 0;
    qCDebug(lcAction) << "KeyIndex" << index;
    const bool functionKey = index >= 0 && index <= kLastFunctionKey;
    HeldFunctions::Key key{HeldFunctions::Source::RemoteKey, m_TabletIndex, QByteArray(), index};
    if (remote)
        key.device = QByteArray(remote->key, qsizetype(qstrnlen(remote->key, sizeof remote->key)));
    if (!pressed) {
        // The release runs what the press ran, whatever the key set or the records are now.
        if (functionKey)
            ReleaseHeldFunction(key);
        return;
    }
    m_pKeyRemoteAppConfig = m_pCurRemoteAppConfig;
    REMOTEAPPCONFIG* c = m_pKeyRemoteAppConfig;
    if (!c)
        return;
    if (functionKey) {
        const REMOTESETDATA& set = c->Set[CurrentSetIndex(*c)];
        if (!set.enable)
            return;
        PressHeldFunction(key, set.Key[index]);
    } else if (index == kNextSetKey) {
        ChangeOLEDFunctions(remote);
    } else if (index == kDialButtonKey) {
        ChangeRemoteLRFunctions(address);
    }
}

// --- key sets and dial modes -------------------------------------------------------------

QString CAction::AppDisplayName(const REMOTEAPPCONFIG* config)
{
    const char* path = config ? config->path : "";
    const QString name = AppListNames::Name(textOf(path, kPathSize));
    return name.isEmpty() ? GetAppBaseName(path) : name;
}

void CAction::ChangeOLEDFunctions(REMOTEXMLDATA* remote)
{
    REMOTEAPPCONFIG* c = m_pCurRemoteAppConfig;
    if (!remote || !c)
        return;
    std::lock_guard tablets(g_TabletsMutex);
    CTablet* tablet = TabletSlots::at(m_TabletIndex);
    const quint8* address = remote->address;

    if (!IsRingNumber(c->wid))
        c->wid = 1;
    if (tablet) {
        sendRingColor(*tablet, c->R[CurrentRingIndex(*c)], address);
        platform::Clock::sleepMs(kCommandGapMs);
    }
    qCDebug(lcAction) << "ChangeOLEDFunctions" << textOf(c->path, kPathSize);
    const QString application = AppDisplayName(c);

    // The next enabled set in the order A..E, after E comes A; the set itself when no other
    // one is enabled. A curID outside the sets counts as A.
    const int start = CurrentSetIndex(*c);
    int next = start;
    bool found = false;
    for (int step = 1; step <= RemoteSetCount && !found; ++step) {
        const int candidate = (start + step) % RemoteSetCount;
        if (c->Set[candidate].enable) {
            next = candidate;
            found = true;
        }
    }
    if (!found)
        qCDebug(lcAction) << "ChangeOLEDFunctions No find CurID";
    c->curID = qint16(next);
    if (!tablet)
        return; // the set changed; the display has no device to go to

    const REMOTESETDATA& set = c->Set[next];
    const QString setName = textOf(set.name, sizeof set.name);
    tablet->SendOLEDText(kApplicationText, kFirstLine, 0, application, address);
    platform::Clock::sleepMs(kCommandGapMs);
    tablet->SendOLEDText(kModeText, kFirstLine, 0,
                         QLatin1Char('-') + (setName.isEmpty() ? unnamedSetText(next) : setName), address);
    platform::Clock::sleepMs(kCommandGapMs);
    for (int key = 0; key < RemoteKeyCount; ++key) {
        tablet->SendOLEDText(kLabelText, quint8(key + 1), 0, GetFunctionLabel(&set.Key[key]), address);
        platform::Clock::sleepMs(kRemoteLabelGapMs);
    }
}

void CAction::ChangeRemoteLRFunctions(const quint8* address)
{
    REMOTEAPPCONFIG* c = m_pKeyRemoteAppConfig;
    if (!c)
        return;
    // A dial mode number outside 1..4 (from a file or an import) counts as mode 1.
    if (!IsRingNumber(c->wid))
        c->wid = 1;

    // The mode whose orderid follows the current one's (after 4 comes 1), passing over
    // disabled ones; without such a mode the mode stays.
    const int current = c->R[CurrentRingIndex(*c)].orderid;
    int wanted = current >= RemoteRingCount ? 1 : current + 1;
    for (int disabled = 0; disabled < RemoteRingCount;) {
        int found = -1;
        for (int i = 0; i < RemoteRingCount; ++i) {
            if (c->R[i].orderid == wanted) {
                found = i;
                break;
            }
        }
        if (found < 0)
            break;
        if (c->R[found].enable) {
            c->wid = qint16(found + 1);
            qCDebug(lcAction) << "ChangeRemoteLRFunctions to" << c->wid << "iCurOrderNum" << wanted;
            break;
        }
        wanted = wanted >= RemoteRingCount ? 1 : wanted + 1;
        ++disabled;
    }

    const int wid = c->wid;
    const REMOTERINGDATA& mode = c->R[CurrentRingIndex(*c)];
    const quint8 speed = DialSensitivity(mode);
    qCDebug(lcAction) << "iCurRingIndex" << wid << "nColorID" << mode.color << "nBrightID" << mode.colorbright
                      << "nDialSensitivity" << speed;
    int shownLine = -1;
    const QStringList modes = ringModeLines(*c, shownLine);
    ActionLabel::ShowList(modes, shownLine);

    std::lock_guard tablets(g_TabletsMutex);
    CTablet* tablet = TabletSlots::at(m_TabletIndex);
    if (!tablet)
        return; // the mode changed; light and display have no device to go to
    sendRingColor(*tablet, mode, address);
    platform::Clock::sleepMs(kCommandGapMs);
    tablet->SetDialSensitivity(speed, address);
    platform::Clock::sleepMs(kCommandGapMs);

    const QString text = QLatin1Char('-') + modeName(mode, wid) + QLatin1Char('-') + ringFunctionName(mode);
    tablet->SendOLEDText(kApplicationText, kFirstLine, 0, AppDisplayName(m_pCurRemoteAppConfig), address);
    tablet->SendOLEDText(kModeText, kFirstLine, 0, text, address);
    platform::Clock::sleepMs(kCommandGapMs);
}

// --- the dial --------------------------------------------------------------------------------

void CAction::DoRingAction()
{
    // The configuration in force, not the key latch: a key held meanwhile is released with
    // the configuration of its press.
    const REMOTEAPPCONFIG* c = m_pCurRemoteAppConfig;
    if (!c || !IsRingNumber(c->wid))
        return;
    const REMOTERINGDATA& mode = c->R[CurrentRingIndex(*c)];
    if (!mode.enable)
        return;
    qCDebug(lcAction) << "RingID:" << m_Data.dial << "Dir:" << m_Data.dialDir << "curSelectID" << c->wid << mode.id;
    if (mode.id >= 0 && mode.id <= kLastBuiltInRingFunction) {
        DoRingKeys(m_Data.dial, mode.id, m_Data.dialDir);
    } else if (mode.id == kRingFunctionKeystroke) {
        qCDebug(lcAction) << "DoRingAction CustomFun";
        DoRingStep(mode.text, m_Data.dialDir, true);
        platform::Clock::sleepMs(kRingKeystrokeMs);
        DoRingStep(mode.text, m_Data.dialDir, false);
    }
}

void CAction::DoRingKeys(int dial, int function, qint16 direction)
{
    if (direction != 1 && direction != -1)
        return;
    for (const RingRow& row : kRingRows) {
        if (row.dial != dial || row.function != function)
            continue;
        const int code = direction == 1 ? row.plusCode : row.minusCode;
        switch (row.output) {
        case RingOutput::Codes:
            ExecuteActionCode(code, true, false, 0);
            ExecuteActionCode(code, false, false, 0);
            break;
        case RingOutput::CodesWithHold:
            ExecuteActionCode(code, true, false, 0);
            platform::Clock::sleepMs(kZoomHoldMs);
            ExecuteActionCode(code, false, false, 0);
            break;
        case RingOutput::Rotate: {
            const RemoteKey& f = direction == 1 ? kF13 : kF14;
            SendKeyEvent(kRemoteAlt.virtualKey, kRemoteAlt.scanCode, true);
            SendKeyEvent(f.virtualKey, f.scanCode, true);
            platform::Clock::sleepMs(kRotateHoldMs);
            SendKeyEvent(kRemoteAlt.virtualKey, kRemoteAlt.scanCode, false);
            SendKeyEvent(f.virtualKey, f.scanCode, false);
            break;
        }
        }
        return;
    }
}

void CAction::DoRingStep(const char* text, qint16 direction, bool pressed)
{
    const auto keystroke = FunctionString::ParseRingKeystroke(textOf(text, kRingTextSize));
    if (!keystroke || keystroke->type != kRingFunctionKeystroke)
        return;
    if (direction != 1 && direction != -1)
        return;
    const QString& codes = direction == 1 ? keystroke->plusCodes : keystroke->minusCodes;
    const QList<KeyCombination> combinations = FunctionString::ParseKeyCodes(codes);
    if (combinations.size() == 1) {
        // One combination follows the step: its keys go down, then up, in the same order.
        qCDebug(lcAction) << "tmpStr:" << codes;
        for (const KeyStroke& key : combinations.first()) {
            SendKeyEvent(key.virtualKey, key.scanCode, pressed);
            platform::Clock::sleepMs(kRingKeyDownMs);
        }
    } else if (pressed) {
        SendKeySequence(combinations);
    }
}

// --- texts -----------------------------------------------------------------------------------

QString CAction::GetFunctionLabel(const KEYFUNDATA* function) const
{
    return function ? RemoteKeyLabel::Of(*function) : QString();
}

QString CAction::GetAppBaseName(const char* path)
{
    QString name = textOf(path, kPathSize);
    if (name.isEmpty())
        return QStringLiteral("OTHER");
    // Windows paths use "\"; a path written with "/" is split the same way.
    const qsizetype slash = qMax(name.lastIndexOf(QLatin1Char('\\')), name.lastIndexOf(QLatin1Char('/')));
    name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name.toUpper();
}
