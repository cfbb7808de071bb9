#pragma once

// One run of CXmlConfig::LoadDeviceConfig: the device being loaded, the marks the load keeps
// and the records it reads.
//
// The records are read into records of this object, apart from the device's settings root,
// and Commit hands them over in one step. Commit is the one place where loading replaces and
// frees settings records: it holds the records lock of SettingsReloadGuard and has every
// reader drop its cached record pointers before anything is replaced, and it frees the
// replaced records (earlier per-application sets, a remote loaded before under the same key)
// while still holding the lock.

#include "records/SettingsRecords.h"
#include "records/SubDevice.h"

#include <QMap>
#include <QString>

#include <memory>

class DeviceConfigLoad {
public:
    // The radial menu as read: default set, current configuration and the per-application
    // configurations (owned; the next chain from head to tail owns nothing).
    struct RadialPart {
        STYLORA_RECORD_MEMORY
        RADIALSETDATA Default;
        RADIALAPPCONFIG Current;
        QMap<QString, RADIALAPPCONFIG*> configs;
        RADIALAPPCONFIG* head = nullptr;
        RADIALAPPCONFIG* tail = nullptr;
    };

    // The marks of one load.
    struct Marks {
        bool documentChanged = false;
        bool tabletRecordsAdded = false;
        bool remoteRecordsAdded = false;
        bool sectionRead = false;
    };

    // Device elements passed over before the device's own element, by the section they hold.
    struct PassedCounts {
        int tablets = 0;
        int displays = 0;
        int remotes = 0;
    };

    explicit DeviceConfigLoad(const SUBDEVICE& device);
    ~DeviceConfigLoad();
    DeviceConfigLoad(const DeviceConfigLoad&) = delete;
    DeviceConfigLoad& operator=(const DeviceConfigLoad&) = delete;

    const SUBDEVICE& Device() const { return m_device; }
    int Type() const { return m_device.Type; }
    // The device key (the SUBDEVICE's Mac), without the "2" of a type-50 element tag.
    QString Key() const;

    Marks marks;
    PassedCounts passed;

    // Starts the tablet record as a copy of root's (every plain field and the colour notes;
    // no per-application sets), so that what the file does not give keeps its value. Null
    // when root has no tablet record.
    TABLETXMLDATA* StartTablet(const DEVICEXMLDATA& root);
    TABLETXMLDATA* Tablet() const { return m_tablet.get(); }

    // Starts a new remote record in its initial state.
    REMOTEXMLDATA& StartRemote();
    REMOTEXMLDATA* Remote() const { return m_remote.get(); }

    // Starts the radial part as a copy of root's default set and current configuration.
    RadialPart& StartRadial(const DEVICEXMLDATA& root);
    RadialPart* Radial() const { return m_radial.get(); }
    // Enters a per-application radial configuration under its path; one of the same path
    // entered before is freed.
    void AddRadialConfig(std::unique_ptr<RADIALAPPCONFIG> config);

    // Hands every record read to root, under the records lock: the tablet record's fields and
    // per-application sets (its run-time fields stay as they are), the remote in place of an
    // earlier one of its key, the radial part in place of every radial record loaded before
    // (bRadialLoaded set). Replaced records are freed before the lock is released. Call once.
    void Commit(DEVICEXMLDATA& root);

private:
    void CommitTablet(TABLETXMLDATA& live);
    void CommitRadial(DEVICEXMLDATA& root);

    SUBDEVICE m_device;
    std::unique_ptr<TABLETXMLDATA> m_tablet;
    std::unique_ptr<REMOTEXMLDATA> m_remote;
    std::unique_ptr<RadialPart> m_radial;
};
