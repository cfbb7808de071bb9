#pragma once

// The setup guide window's device side: the scan that opens every supported interface into
// the first free slot of g_tablets, the arrival and removal of interfaces while the wizard
// runs, and what the window does when a device object reports that a device went. The
// guide's MainWindow owns one, forwards its device-interface messages (HandleNativeEvent) and
// connects the signals below to its slots. GUI thread only.

#include "guide/GuideRecords.h"
#include "platform/WindowSystem.h"

#include <QObject>
#include <QString>

#include <functional>

namespace platform {
struct NativeEvent;
}

namespace guide {

class CTablet;

class DeviceDiscovery : public QObject {
    Q_OBJECT

public:
    explicit DeviceDiscovery(QObject* parent = nullptr);
    // Stops listening for the simulated bus and the desktop's device notifications. The
    // device objects stay in their slots.
    ~DeviceDiscovery() override;

    // Closes every device object in the slots, then opens every present supported
    // interface. True when at least one was opened; sets PenDisplayFound when a pen display's
    // interface is present.
    bool EnmuTabeltDevice();
    // The DeviceModelTable row whose "vid_%04X&pid_%04X&mi_%02d" occurs in path (without
    // regard to case), or -1.
    static int MatchDeviceModel(const QString& path);
    // The first free slot, or -1 when all five are used.
    static int GetFreeTabletSlot();

    bool PenDisplayFound() const { return m_bPenDisplayFound; }

    // Run on every new device object before it is opened (the window gives its store the
    // default remote name and the screen count).
    void SetDeviceObjectSetup(std::function<void(CTablet&)> setup) { m_DeviceObjectSetup = std::move(setup); }

    // Registers window for the HID class's arrival and removal messages (a failure is
    // logged; the wizard then runs without hot plug), and listens to the simulated HID bus
    // and the desktop's own device notifications, whose events reach HandleNativeEvent on
    // this object's thread.
    void WatchDeviceEvents(platform::WindowHandle window);
    // A device-interface arrival or removal of the HID class; other events are ignored.
    void HandleNativeEvent(const platform::NativeEvent& event);

public slots:
    // A device object reports that a device went (connected to each object's DeviceDisconnect).
    void onDeviceDisconnect(int index, int type, QString mac);

signals:
    // The device objects' connect signals, passed on.
    void PenTabletDeviceConnect(int index, short type);
    void RemoteDeviceConnect(int index, short type, guide::REMOTEXMLDATA* remote);
    // A device went and its record was dropped: the window evaluates its device case again.
    void DeviceCaseChanged();

private:
    // A new device object for path in the first free slot, connected and opened; null (no
    // slot used) when no slot is free or the open failed.
    CTablet* OpenTablet(const QString& path, int row);
    void OnDeviceArrival(const QString& path);
    void OnDeviceRemoval(const QString& path);
    // Drops the devices behind the slot's object, then closes and frees it.
    void RemoveTabletObject(int slot);

    std::function<void(CTablet&)> m_DeviceObjectSetup;
    bool m_bPenDisplayFound = false;
    bool m_bWatching = false;
};

} // namespace guide
