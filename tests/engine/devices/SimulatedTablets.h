#pragma once

// Simulated devices of the supported models for the device tests (tests/support/
// SimulatedTabletDevices.h) and a settings store that records the calls it gets.

#include "records/SettingsRecords.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "tests/support/SimulatedTabletDevices.h"

#include <QString>
#include <QStringList>

#include <cstring>
#include <memory>

namespace SimulatedTablets {

// A settings store that loads by filling the tablet record from a template and records the
// calls it gets.
class FakeStore : public SettingsStoreCalls {
public:
    bool present = true;
    int loadResult = 1;
    int loads = 0;
    QStringList calls;
    // Mapping fields given to a loaded tablet record.
    qint16 screenMappingId = 0, sx = 0, sy = 0, sw = 0, sh = 0;
    qint16 tw = 0, th = 0, orientation = 0, pannelId = 1;
    // Loading a remote adds its record (with the remote's key), as the settings store does.
    bool makeRemoteRecords = false;

    bool hasStore() override { return present; }
    int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device) override
    {
        ++loads;
        calls << QString("load %1").arg(device.Mac);
        if (makeRemoteRecords && DeviceType::isRemote(device.Type)) {
            auto remote = std::make_unique<REMOTEXMLDATA>();
            std::memcpy(remote->key, device.Mac, sizeof device.Mac);
            AddRemote(*root, std::move(remote));
        }
        if (TABLETXMLDATA* t = root->TabletData) {
            t->ScreenMappingId = screenMappingId;
            t->SX = sx;
            t->SY = sy;
            t->SW = sw;
            t->SH = sh;
            t->TW = tw;
            t->TH = th;
            t->Orientation = orientation;
            t->TabletPannelId = pannelId;
        }
        return loadResult;
    }
    int SaveLargePenConfig(DEVICEXMLDATA*, int type) override { return call("largepen", type); }
    int SaveThinPenConfig(DEVICEXMLDATA*, int type) override { return call("thinpen", type); }
    int SaveTabletKeyConfig(DEVICEXMLDATA*, int type) override { return call("tabletkey", type); }
    int SavePreferenceConfig(DEVICEXMLDATA*, int type) override { return call("preference", type); }
    int SaveRadialConfig(DEVICEXMLDATA*) override { return call("radial"); }
    int SaveTabletConfig(DEVICEXMLDATA*, int type) override { return call("tablet", type); }
    int SaveAllConfig(DEVICEXMLDATA*, int type) override { return call("all", type); }
    int SaveRemoteConfig(REMOTEXMLDATA* remote) override { return call("remote", remote->id); }
    int SaveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config) override
    {
        return call("remoteapp", remote->id, config->id);
    }
    int AddRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config) override
    {
        return call("addremoteapp", remote->id, config->id);
    }
    int RemoveRemoteAppConfig(REMOTEXMLDATA* remote, REMOTEAPPCONFIG* config) override
    {
        return call("removeremoteapp", remote->id, config->id);
    }
    int SaveRemoteGroupProfile(REMOTEXMLDATA* remote) override { return call("groupprofile", remote->id); }

private:
    // Records "name arguments..." and reports success.
    template <class... Args>
    int call(const char* name, Args... args)
    {
        QStringList line{name};
        ((line << QString::number(args)), ...);
        calls << line.join(' ');
        return 1;
    }
};

} // namespace SimulatedTablets
