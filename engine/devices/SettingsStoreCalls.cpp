#include "engine/devices/SettingsStoreCalls.h"

#include "settings/CXmlConfig.h"

#include <QDebug>

// Each call below is the one place where CTablet reaches that store operation. The store
// cannot save preferences, radial settings, whole tablet settings, per-application remote
// settings or the remote group profile yet: those calls log that and report failure (0).

namespace {

SettingsStoreCalls*& replacement()
{
    static SettingsStoreCalls* calls = nullptr;
    return calls;
}

int notSupportedYet(const char* operation)
{
    qInfo().noquote() << "Settings store:" << operation << "not supported yet";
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

int SettingsStoreCalls::LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->LoadDeviceConfig(root, device);
}

int SettingsStoreCalls::SaveLargePenConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveLargePenConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SaveThinPenConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveThinPenConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SaveTabletKeyConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveTabletKeyConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SavePreferenceConfig(DEVICEXMLDATA*, int)
{
    return hasStore() ? notSupportedYet("SavePreferenceConfig") : 0;
}

int SettingsStoreCalls::SaveRadialConfig(DEVICEXMLDATA*)
{
    return hasStore() ? notSupportedYet("SaveRadialConfig") : 0;
}

int SettingsStoreCalls::SaveTabletConfig(DEVICEXMLDATA*, int)
{
    return hasStore() ? notSupportedYet("SaveTabletConfig") : 0;
}

int SettingsStoreCalls::SaveAllConfig(DEVICEXMLDATA*, int)
{
    return hasStore() ? notSupportedYet("SaveAllConfig") : 0;
}

int SettingsStoreCalls::SaveRemoteConfig(REMOTEXMLDATA* remote)
{
    if (!hasStore() || !remote)
        return 0;
    return g_pXmlConfig->SaveRemoteConfig(*remote) ? 1 : 0;
}

int SettingsStoreCalls::SaveRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    return hasStore() ? notSupportedYet("SaveRemoteAppConfig") : 0;
}

int SettingsStoreCalls::AddRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    return hasStore() ? notSupportedYet("AddRemoteAppConfig") : 0;
}

int SettingsStoreCalls::RemoveRemoteAppConfig(REMOTEXMLDATA*, REMOTEAPPCONFIG*)
{
    return hasStore() ? notSupportedYet("RemoveRemoteAppConfig") : 0;
}

int SettingsStoreCalls::SaveRemoteGroupProfile(REMOTEXMLDATA*)
{
    return hasStore() ? notSupportedYet("SaveRemoteGroupProfile") : 0;
}
