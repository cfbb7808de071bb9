/*
 * Forwards the settings operations of a tablet to the global store object, behind virtual methods
 * that a test can replace. Callers go through current(), which picks the replacement if one is set
 * and otherwise a shared default object. Each forwarding method first checks that the store and
 * its record pointers exist and gives 0 if not, because the savers dereference those pointers to
 * pass references. The savers turn the store's success into 1 and failure into 0, so a 0 does not
 * tell a missing store from a failed save.
 */
#include "engine/devices/SettingsStoreCalls.h"

#include "settings/CXmlConfig.h"

// Each call below is the one place where CTablet reaches that store operation.

namespace {

SettingsStoreCalls*& replacement()
{
    // Kept inside a function so that it is initialised on first use, whatever the order in which
    // other static objects are built.
    static SettingsStoreCalls* calls = nullptr;
    return calls;
}

} // namespace

SettingsStoreCalls& SettingsStoreCalls::current()
{
    static SettingsStoreCalls store;
    return replacement() ? *replacement() : store;
}

void SettingsStoreCalls::setForTesting(SettingsStoreCalls* calls)
{
    // Only the pointer is kept and no lock is taken, so the object must outlive its use here, and
    // the switch belongs where no other thread is calling current().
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
    // Unlike the savers, the loader's own result is passed on unchanged.
    return g_pXmlConfig->LoadDeviceConfig(root, device);
}

int SettingsStoreCalls::SaveLargePenConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    // The cast keeps the low 8 bits of type, so 257 would reach the store as 1; callers must stay
    // within 0 to 255.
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

int SettingsStoreCalls::SavePreferenceConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SavePreferenceConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SaveRadialConfig(DEVICEXMLDATA* root)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveRadialConfig(*root) ? 1 : 0;
}

int SettingsStoreCalls::SaveTabletConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveTabletConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SaveAllConfig(DEVICEXMLDATA* root, int type)
{
    if (!hasStore() || !root)
        return 0;
    return g_pXmlConfig->SaveAllConfig(*root, static_cast<quint8>(type)) ? 1 : 0;
}

int SettingsStoreCalls::SaveRemoteConfig(REMOTEXMLDATA* remote)
{
    if (!hasStore() || !remote)
        return 0;
    return g_pXmlConfig->SaveRemoteConfig(*remote) ? 1 : 0;
}

int SettingsStoreCalls::SaveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!hasStore() || !remote || !config)
        return 0;
    return g_pXmlConfig->SaveRemoteAppConfig(*remote, *config) ? 1 : 0;
}

int SettingsStoreCalls::AddRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!hasStore() || !remote || !config)
        return 0;
    return g_pXmlConfig->AddRemoteAppConfig(*remote, *config) ? 1 : 0;
}

int SettingsStoreCalls::RemoveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config)
{
    if (!hasStore() || !remote || !config)
        return 0;
    return g_pXmlConfig->RemoveRemoteAppConfig(*remote, *config) ? 1 : 0;
}

int SettingsStoreCalls::SaveRemoteGroupProfile(REMOTEXMLDATA* remote)
{
    if (!hasStore() || !remote)
        return 0;
    return g_pXmlConfig->SaveRemoteGroupProfile(*remote) ? 1 : 0;
}
