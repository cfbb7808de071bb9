#pragma once

#include "records/SettingsRecords.h"
#include "records/SubDevice.h"

// The calls a CTablet makes into the settings store (g_pXmlConfig). Every call does nothing
// and gives 0 while the store object does not exist. Tests replace the calls to watch them.
//
// The store's device loader and savers are reached through here only, so that CTablet names
// each store operation in one place.
class SettingsStoreCalls {
public:
    virtual ~SettingsStoreCalls() = default;

    // The calls in use: the store's, or the ones a test set.
    static SettingsStoreCalls& current();
    // Replaces the calls (not owned); null restores the store's.
    static void setForTesting(SettingsStoreCalls* calls);

    // Whether a settings store object exists.
    virtual bool hasStore();

    virtual int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device);
    virtual int SaveLargePenConfig(DEVICEXMLDATA* root, int type);
    virtual int SaveThinPenConfig(DEVICEXMLDATA* root, int type);
    virtual int SaveTabletKeyConfig(DEVICEXMLDATA* root, int type);
    virtual int SavePreferenceConfig(DEVICEXMLDATA* root, int type);
    virtual int SaveRadialConfig(DEVICEXMLDATA* root);
    virtual int SaveTabletConfig(DEVICEXMLDATA* root, int type);
    virtual int SaveAllConfig(DEVICEXMLDATA* root, int type);
    virtual int SaveRemoteConfig(REMOTEXMLDATA* remote);
    virtual int SaveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    virtual int AddRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    virtual int RemoveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config);
    virtual int SaveRemoteGroupProfile(REMOTEXMLDATA* remote);
};
