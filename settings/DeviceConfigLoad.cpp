#include "settings/DeviceConfigLoad.h"

#include "records/AppConfigChain.h"
#include "settings/SettingsReloadGuard.h"

#include <cstring>
#include <utility>

DeviceConfigLoad::DeviceConfigLoad(const SUBDEVICE& device)
    : m_device(device)
{
}

DeviceConfigLoad::~DeviceConfigLoad()
{
    if (m_radial)
        AppConfigChain::Release(m_radial->configs, m_radial->head, m_radial->tail);
}

QString DeviceConfigLoad::Key() const
{
    return RecordText(m_device.Mac);
}

TABLETXMLDATA* DeviceConfigLoad::StartTablet(const DEVICEXMLDATA& root)
{
    if (!root.TabletData)
        return nullptr;
    m_tablet = std::make_unique<TABLETXMLDATA>();
    SettingsReloadGuard::Locker locker;   // other threads may change run-time fields
    TabletXmlFields& fields = *m_tablet;
    fields = *root.TabletData;
    m_tablet->ColorSetNotes = root.TabletData->ColorSetNotes;
    return m_tablet.get();
}

REMOTEXMLDATA& DeviceConfigLoad::StartRemote()
{
    m_remote = std::make_unique<REMOTEXMLDATA>();
    return *m_remote;
}

DeviceConfigLoad::RadialPart& DeviceConfigLoad::StartRadial(const DEVICEXMLDATA& root)
{
    if (m_radial)
        AppConfigChain::Release(m_radial->configs, m_radial->head, m_radial->tail);
    // Default and Current are copied whole below: not cleared before.
    m_radial.reset(new RadialPart);
    SettingsReloadGuard::Locker locker;
    m_radial->Default = root.RadialDefault;
    m_radial->Current = root.RadialCurrent;
    m_radial->Current.next = nullptr;
    return *m_radial;
}

void DeviceConfigLoad::AddRadialConfig(std::unique_ptr<RADIALAPPCONFIG> config)
{
    if (!m_radial || !config)
        return;
    const QString path = RecordText(config->path);
    AppConfigChain::Add(m_radial->configs, m_radial->head, m_radial->tail, path,
                        std::move(config));   // a replaced configuration is freed here
}

void DeviceConfigLoad::Commit(DEVICEXMLDATA& root)
{
    std::unique_ptr<REMOTEXMLDATA> replacedRemote;
    SettingsReloadGuard::Locker locker;
    locker.ForgetRecords();
    if (m_tablet && root.TabletData)
        CommitTablet(*root.TabletData);
    if (m_remote)
        replacedRemote = AddRemote(root, std::move(m_remote));
    if (m_radial)
        CommitRadial(root);
    // The replaced records go while no other thread can reach them.
    replacedRemote.reset();
    m_tablet.reset();
}

void DeviceConfigLoad::CommitTablet(TABLETXMLDATA& live)
{
    // Run-time fields belong to the running device, not to the file.
    const int16_t jingXiMode = live.bJingXiMode;
    int16_t jingXiRect[4];
    std::memcpy(jingXiRect, live.JingXiRect, sizeof jingXiRect);
    const int16_t sleepTime = live.SleepTime;

    TabletXmlFields& fields = live;
    fields = *m_tablet;
    live.bJingXiMode = jingXiMode;
    std::memcpy(live.JingXiRect, jingXiRect, sizeof jingXiRect);
    live.SleepTime = sleepTime;
    live.ColorSetNotes = m_tablet->ColorSetNotes;

    // The new per-application sets move in; the old ones leave with m_tablet.
    std::swap(live.appHead, m_tablet->appHead);
    std::swap(live.appTail, m_tablet->appTail);
    live.appConfigs.swap(m_tablet->appConfigs);
}

void DeviceConfigLoad::CommitRadial(DEVICEXMLDATA& root)
{
    root.RadialDefault = m_radial->Default;
    root.RadialCurrent = m_radial->Current;
    root.RadialCurrent.next = nullptr;

    // The file read is the whole truth: an application it has no radial menu for keeps none
    // of the records loaded before (a reload after an import), or the next save would write
    // it back.
    ReleaseRadialConfigs(root);
    QMap<QString, RADIALAPPCONFIG*> configs;
    configs.swap(m_radial->configs);
    m_radial->head = nullptr;
    m_radial->tail = nullptr;
    for (RADIALAPPCONFIG* config : std::as_const(configs))
        AddRadialAppConfig(root, std::unique_ptr<RADIALAPPCONFIG>(config));
    root.bRadialLoaded = true;
}
