/*
 * Builds device commands with DeviceCommand and sends them one report at a time through
 * WriteReport, whose mutex keeps writes from different threads apart. The void senders drop its
 * result, so a closed device turns them into no-ops. For a remote, a configuration is first put in
 * force, then its ring colour and key labels are painted from the set and dial mode it selects.
 * The pointer to the configuration in force is kept twice, on the tablet and in the remote's
 * record, and RemoteConfigInForce reconciles the two.
 */
#include "engine/devices/CTablet.h"

#include "engine/action/FunctionString.h"
#include "engine/hid/HidApi.h"
#include "engine/devices/RemoteKeyLabel.h"
#include "engine/devices/TabletSlots.h"
#include "records/RingColors.h"
#include "records/SettingsRecords.h"

#include "platform/Clock.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <array>
#include <cstring>
#include <mutex>

namespace {

constexpr quint32 kStateQueryDelayMs = 50;
constexpr quint32 kLabelGapMs = 1;

} // namespace

bool CTablet::WriteReport(const DeviceReport& report)
{
    // The handle is tested and used under one lock, the same one IsOpen takes. It is held for a
    // single report, so a sequence of reports is not atomic.
    QMutexLocker lock(&m_WriteMutex);
    if (!m_pDevice)
        return false;
    return shid::hid_write(m_pDevice, report.data(), report.size()) > 0;
}

void CTablet::SetLightColor(quint8 red, quint8 green, quint8 blue, const SUBDEVICE* device)
{
    WriteReport(DeviceCommand::lightColor(red, green, blue, device ? device->Address : nullptr));
}

void CTablet::SetRemoteRingColor(quint8 red, quint8 green, quint8 blue, const quint8* address)
{
    WriteReport(DeviceCommand::lightColor(red, green, blue, address));
}

void CTablet::SetDialSensitivity(quint8 sensitivity, const quint8* address)
{
    WriteReport(DeviceCommand::dialSensitivity(sensitivity, address));
}

void CTablet::QuerySleepTime(const quint8* address)
{
    WriteReport(DeviceCommand::sleepTimeQuery(address));
}

void CTablet::SetSleepTime(quint8 minutes, const quint8* address)
{
    WriteReport(DeviceCommand::sleepTimeSet(minutes, address));
}

void CTablet::QueryRemoteState(const quint8* address)
{
    // Blocks the calling thread for 50 ms before the query goes out; QueryArrivalReplies spaces
    // its queries with a timer instead.
    platform::Clock::sleepMs(kStateQueryDelayMs);
    WriteReport(DeviceCommand::stateQuery(address));
}

void CTablet::QueryArrivalReplies(const quint8* address)
{
    QuerySleepTime(address);
    // The lambda runs after this call has returned, when the caller's address may be gone, so it
    // carries its own copy. The separate flag keeps "no address" distinct from an address of
    // zeros.
    std::array<quint8, sizeof(SUBDEVICE::Address)> target{};
    if (address)
        std::memcpy(target.data(), address, target.size());
    const bool addressed = address != nullptr;
    // With this object as context, the timer's call is dropped if the CTablet is destroyed within
    // the 50 ms.
    QTimer::singleShot(kStateQueryDelayMs, this, [this, target, addressed] {
        const quint8* at = addressed ? target.data() : nullptr;
        WriteReport(DeviceCommand::stateQuery(at));
        QueryOLEDBrightness(at);
    });
}

void CTablet::SetRemoteOrientation(quint8 value, const quint8* address)
{
    WriteReport(DeviceCommand::displayOrientation(value, address));
}

void CTablet::QueryOLEDBrightness(const quint8* address)
{
    WriteReport(DeviceCommand::displayBrightnessQuery(address));
}

void CTablet::SetOLEDBrightness(quint8 level, const quint8* address)
{
    WriteReport(DeviceCommand::displayBrightnessSet(level, address));
}

void CTablet::SendOLEDText(quint8 kind, quint8 number, quint8 third, QString text, const quint8* address)
{
    text = FunctionString::CustomNameKey(text);
    // Each packet is a report of its own: another thread's command may come between them.
    for (const DeviceReport& packet : DeviceCommand::displayText(kind, number, third, text, address))
        WriteReport(packet);
}

void CTablet::SendDisplayCommand(quint8 p1, quint8 p2, quint8 p3, qint8 p4, qint8 p5, quint8 p6)
{
    WriteReport(DeviceCommand::penDisplay(p1, p2, p3, p4, p5, p6));
}

void CTablet::GetFunctionLabel(QString* out, const KEYFUNDATA* function)
{
    // A null function yields an empty label, so text left from an earlier call does not survive in
    // out.
    if (!out)
        return;
    *out = function ? RemoteKeyLabel::Of(*function) : QString();
}

// The ring colour of the configuration's dial mode in force (wid counts from 1; a wid
// outside 1-4 counts as 1).
void CTablet::SendRingColorOfCurrentMode(const REMOTEAPPCONFIG* config, const quint8* address)
{
    const REMOTERINGDATA& mode = config->R[CurrentRingIndex(*config)];
    const RINGCOLOR color = RingColors::entry(mode.color, mode.colorbright);
    SetRemoteRingColor(color.r, color.g, color.b, address);
}

// The labels of the eight keys of the set in force (a curID outside 0-4 counts as 0), kind 0
// with the key number; 1 ms apart.
void CTablet::SendKeyLabels(const REMOTEAPPCONFIG* config, const quint8* address, bool pauseBefore)
{
    const REMOTESETDATA& set = config->Set[CurrentSetIndex(*config)];
    for (int key = 1; key <= RemoteKeyCount; ++key) {
        // The pause goes on the side where the caller has none: UpdateRemoteOLEDAndLed passes true
        // to separate the ring colour from label 1, while InitRemoteOLEDAndLed has already slept
        // and passes false.
        if (pauseBefore)
            platform::Clock::sleepMs(kLabelGapMs);
        QString label;
        GetFunctionLabel(&label, &set.Key[key - 1]);
        SendOLEDText(0, static_cast<quint8>(key), 0, label, address);
        if (!pauseBefore)
            platform::Clock::sleepMs(kLabelGapMs);
    }
}

void CTablet::PutRemoteConfigInForce(REMOTEXMLDATA& remote, REMOTEAPPCONFIG* config)
{
    m_pCurRemoteAppConfig = config;
    // The same one again, as at every dial step and key press: it is the remote's (a
    // configuration in force is dropped with it), no need to look through them all.
    if (remote.configInForce == config)
        return;
    // A configuration that is not this remote's is recorded as null here, though the tablet's
    // pointer above still takes it.
    remote.configInForce = IsConfigOf(remote, config) ? config : nullptr;
}

REMOTEAPPCONFIG* CTablet::RemoteConfigInForce(const CTablet* tablet, REMOTEXMLDATA& remote)
{
    // Read once, so that the ownership check and the returned pointer concern the same
    // configuration even if another thread switches it.
    REMOTEAPPCONFIG* const slot = tablet ? tablet->m_pCurRemoteAppConfig.load() : nullptr;
    if (!slot)
        return &remote.CurrentConfig;
    if (IsConfigOf(remote, slot))
        return slot;
    // The tablet's pointer belongs to some other remote, so this one falls back on the
    // configuration it last had in force, then on its default.
    return remote.configInForce ? remote.configInForce : &remote.CurrentConfig;
}

void CTablet::InitRemoteOLEDAndLed(REMOTEXMLDATA* remote)
{
    if (!remote)
        return;
    REMOTEAPPCONFIG* config = &remote->CurrentConfig;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        PutRemoteConfigInForce(*remote, config);
    }
    SetRemoteOrientation(static_cast<quint8>(remote->rotation + 1), remote->address);

    const bool currentInRange = InRange(config->Set, config->curID);
    // The range test comes first because curID is used as an index right after it.
    if (!currentInRange || !config->Set[config->curID].enable) {
        const int start = CurrentSetIndex(*config);
        bool found = false;
        // Tries the sets after the start one, wrapping round, and the start set last. With five
        // sets and curID 3 disabled, the order is 4, 0, 1, 2, 3. If none is enabled, curID stays
        // as it was and CurrentSetIndex still picks a set to paint.
        for (int step = 1; step <= RemoteSetCount && !found; ++step) {
            const int candidate = (start + step) % RemoteSetCount;
            if (config->Set[candidate].enable) {
                config->curID = static_cast<qint16>(candidate);
                found = true;
            }
        }
        if (!found)
            qDebug() << "InitRemoteOLEDAndLed No find CurID";
    }

    SendRingColorOfCurrentMode(config, remote->address);
    platform::Clock::sleepMs(kLabelGapMs);
    SendKeyLabels(config, remote->address, false);
}

// Repaints ring and labels only: orientation, curID and the configuration in force stay untouched.
void CTablet::UpdateRemoteOLEDAndLed(REMOTEAPPCONFIG* config, const quint8* address)
{
    if (!config)
        return;
    qDebug() << "pRemoteAppConf->curID" << config->curID << "Ring Index" << config->wid;
    SendRingColorOfCurrentMode(config, address);
    SendKeyLabels(config, address, true);
}
