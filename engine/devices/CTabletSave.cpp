/*
 * Passes the connection's settings to the current settings store, together with the type code that
 * the tablet saves need. The save lock holds back the pen, tablet key, preference and radial
 * saves, which then return 0; whole-tablet, save-all and remote saves go through regardless. Apart
 * from SetRemoteDefaultGroup, the functions return the store's own result.
 */
#include "engine/devices/CTablet.h"

#include "records/SettingsRecords.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"

#include <mutex>

namespace {
constexpr int kOwnDefaults = 1;
constexpr int kGroupProfile = 2;
} // namespace

void CTablet::SetSaveLock(bool locked)
{
    m_bSaveLock = locked ? 1 : 0;
}

// The type the store is told: that of the pen tablet or pen display whose settings the
// connection holds (a receiver's own type names no settings section), else byte 1 of the
// connection's indexed string 110.
int CTablet::SaveTypeCode() const
{
    // The owner points into m_SubDevices, so its type has to be read before the lock is released.
    std::lock_guard lock(g_TabletsMutex);
    if (const SUBDEVICE* owner = TabletRecordOwner())
        return owner->Type;
    return m_DeviceAttributes.TypeInfo[1];
}

int CTablet::SaveLargePenConfig()
{
    if (m_bSaveLock)
        return 0;
    return SettingsStoreCalls::current().SaveLargePenConfig(m_pXmlData, SaveTypeCode());
}

int CTablet::SaveThinPenConfig()
{
    if (m_bSaveLock)
        return 0;
    return SettingsStoreCalls::current().SaveThinPenConfig(m_pXmlData, SaveTypeCode());
}

int CTablet::SaveTabletKeyConfig()
{
    if (m_bSaveLock)
        return 0;
    return SettingsStoreCalls::current().SaveTabletKeyConfig(m_pXmlData, SaveTypeCode());
}

int CTablet::SavePreferenceConfig()
{
    if (m_bSaveLock)
        return 0;
    const int result = SettingsStoreCalls::current().SavePreferenceConfig(m_pXmlData, SaveTypeCode());
    // The screen mapping is also remembered separately, per monitor count, for
    // CompleteMappingFields to load later. This runs whatever the store returned, and only the
    // store's result is passed on.
    SaveLastScreenMapping();
    return result;
}

int CTablet::SaveRadialConfig()
{
    if (m_bSaveLock)
        return 0;
    return SettingsStoreCalls::current().SaveRadialConfig(m_pXmlData);
}

int CTablet::SaveTabletConfig()
{
    return SettingsStoreCalls::current().SaveTabletConfig(m_pXmlData, SaveTypeCode());
}

int CTablet::SaveAllConfig()
{
    return SettingsStoreCalls::current().SaveAllConfig(m_pXmlData, SaveTypeCode());
}

int CTablet::SaveRemoteConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!remote)
        return 0;
    SettingsStoreCalls& store = SettingsStoreCalls::current();
    // Without a configuration the whole remote is saved, with one just that configuration.
    return config ? store.SaveRemoteAppConfig(remote, config) : store.SaveRemoteConfig(remote);
}

int CTablet::AddRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!remote || !config)
        return 0;
    return SettingsStoreCalls::current().AddRemoteAppConfig(remote, config);
}

int CTablet::RemoveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!remote || !config)
        return 0;
    return SettingsStoreCalls::current().RemoveRemoteAppConfig(remote, config);
}

// Gives a default group to the remotes that have none yet. The result is 1 only if at least one
// received the group profile; own defaults return 0 even when they were saved. With group 2 and
// remotes at 0 and 1, the first becomes 2, the second keeps 1, and the result is 1.
int CTablet::SetRemoteDefaultGroup(int group)
{
    if (group != kOwnDefaults && group != kGroupProfile)
        return 0;
    const int type = m_DeviceAttributes.TabletType;
    if (type != DeviceType::Receiver && !DeviceType::isRemote(type))
        return 0;
    SettingsStoreCalls& store = SettingsStoreCalls::current();
    int givenGroupProfile = 0;
    for (REMOTEXMLDATA* remote : m_pXmlData->RemoteList) {
        if (remote->defaultgroup != 0)
            continue;
        // Set before the store call, so the record handed over already carries the choice; a
        // repeated call then skips this remote.
        remote->defaultgroup = static_cast<quint16>(group);
        if (group == kGroupProfile) {
            store.SaveRemoteGroupProfile(remote);
            givenGroupProfile = 1;
        } else {
            store.SaveRemoteAppConfig(remote, &remote->CurrentConfig);
        }
    }
    return givenGroupProfile;
}
