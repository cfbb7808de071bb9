#include "engine/SettingsStoreCalls.h"

#include "settings/CXmlConfig.h"

#include <QDebug>

// Each call below is the one place where CTablet reaches that store operation. The savers of
// preferences, radial settings, whole tablet settings, per-application remote settings and
// the remote group profile are not part of CXmlConfig yet: their calls are marked CALL POINT
// and log and give 0 until then.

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

int SettingsStoreCalls::SaveRemoteConfig(REMOTEXMLDATA* remote)
{
    if (!hasStore() || !remote)
        return 0;
    return g_pXmlConfig->SaveRemoteConfig(*remote) ? 1 : 0;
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
