#include "engine/SettingsStoreCalls.h"

#include "settings/CXmlConfig.h"

#include <QDebug>

// The store's device loader (CXmlConfig::LoadDeviceConfig) and its savers of pen, key,
// preference, radial and remote settings are not part of CXmlConfig yet. Each call below
// is the one place where that operation is to be called; until then it logs and gives 0,
// so a device runs with the empty settings its CTablet made.

namespace {

SettingsStoreCalls*& replacement()
{
    static SettingsStoreCalls* calls = nullptr;
    return calls;
}

int notYetInStore(const char* operation)
{
    qDebug() << "settings store has no" << operation << "yet";
    return 0;
}

} // namespace

SettingsStoreCalls& SettingsStoreCalls::current()
{
    static SettingsStoreCalls store;
    return replacement() ? *replacement() : store;
}

void SettingsStoreCalls::setForTesting(SettingsStoreCalls* calls)
{
    replacement() = calls;
}

bool SettingsStoreCalls::hasStore()
{
    return g_pXmlConfig != nullptr;
}

int SettingsStoreCalls::LoadDeviceConfig(DEVICEXMLDATA*, const SUBDEVICE&)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->LoadDeviceConfig(root, device);
    return notYetInStore("LoadDeviceConfig");
}

int SettingsStoreCalls::SaveLargePenConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveLargePenConfig(root, type);
    return notYetInStore("SaveLargePenConfig");
}

int SettingsStoreCalls::SaveThinPenConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveThinPenConfig(root, type);
    return notYetInStore("SaveThinPenConfig");
}

int SettingsStoreCalls::SaveTabletKeyConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveTabletKeyConfig(root, type);
    return notYetInStore("SaveTabletKeyConfig");
}

int SettingsStoreCalls::SavePreferenceConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SavePreferenceConfig(root, type);
    return notYetInStore("SavePreferenceConfig");
}

int SettingsStoreCalls::SaveRadialConfig(DEVICEXMLDATA*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveRadialConfig(root);
    return notYetInStore("SaveRadialConfig");
}

int SettingsStoreCalls::SaveTabletConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveTabletConfig(root, type);
    return notYetInStore("SaveTabletConfig");
}

int SettingsStoreCalls::SaveAllConfig(DEVICEXMLDATA*, int)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveAllConfig(root, type);
    return notYetInStore("SaveAllConfig");
}

int SettingsStoreCalls::SaveRemoteConfig(REMOTEXMLDATA*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveRemoteConfig(remote);
    return notYetInStore("SaveRemoteConfig");
}

int SettingsStoreCalls::SaveRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveRemoteAppConfig(remote, config);
    return notYetInStore("SaveRemoteAppConfig");
}

int SettingsStoreCalls::AddRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->AddRemoteAppConfig(remote, config);
    return notYetInStore("AddRemoteAppConfig");
}

int SettingsStoreCalls::RemoveRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->RemoveRemoteAppConfig(remote, config);
    return notYetInStore("RemoveRemoteAppConfig");
}

int SettingsStoreCalls::SaveRemoteGroupProfile(REMOTEXMLDATA*)
{
    if (!hasStore())
        return 0;
    // CALL POINT: return g_pXmlConfig->SaveRemoteGroupProfile(remote);
    return notYetInStore("SaveRemoteGroupProfile");
}
