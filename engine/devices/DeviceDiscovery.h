#pragma once

#include <QList>
#include <QObject>
#include <QString>

class CTablet;

// Finds the supported devices among the present HID interfaces and opens each one as a
// CTablet in the first free tablet slot. The main window's EnmuTabeltDevice,
// MatchDeviceModel and GetFreeTabletSlot call the functions of the same names here, and its
// arrival and removal handling use OpenTablet and SlotsOfRemovedPath. GUI thread only.
class DeviceDiscovery : public QObject {
    Q_OBJECT

public:
    explicit DeviceDiscovery(QObject* parent = nullptr);

    // Opens every supported interface that is present. Always 0.
    int EnmuTabeltDevice();

    // Row of DeviceModelTable that an interface path matches, or -1.
    static int MatchDeviceModel(const QString& path);
    // Index of the first free tablet slot, or -1 when all five are taken.
    static int GetFreeTabletSlot();

    // Opens the interface at path with its model row in the first free slot. Returns the
    // slot, or -1 when all slots are taken (nothing is made) or the device is not kept (the
    // slot is free again).
    int OpenTablet(const QString& path, int row);

    // The occupied slots whose device was opened at the removed path: the whole path (also
    // one longer than DevicePath holds), compared without regard to case.
    static QList<int> SlotsOfRemovedPath(const QString& removedPath);

signals:
    // A new CTablet is in its slot and about to be opened: connect its signals here
    // (emitted on the GUI thread, so a direct slot runs before the opening).
    void TabletCreated(CTablet* tablet);
    // The CTablet was opened and listed in g_mapTabletNames.
    void TabletOpened(CTablet* tablet);
};
