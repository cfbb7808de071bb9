#pragma once

// The settings root of one device connection and the helpers that keep its ownership sound.
// Including this header gives every settings record:
//   records/KeyRecords.h     KEYFUNDATA, EXPRESSKEYDATA
//   records/PressBezier.h    PRESSBEZIER and its presets
//   records/TabletRecords.h  PENBTNDATA, PENXMLDATA, TABLETAPPCONFIG, TABLETXMLDATA
//   records/RemoteRecords.h  REMOTERINGDATA, REMOTESETDATA, REMOTEAPPCONFIG, REMOTEXMLDATA
//   records/RadialRecords.h  RADIALITEMDATA, RADIALSETDATA, RADIALAPPCONFIG
//   records/AppProfile.h     APPPROFILE
//   records/RecordText.h     text fields; records/RecordIndex.h  checked array access

#include "records/AppProfile.h"
#include "records/RadialRecords.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"
#include "records/RemoteRecords.h"
#include "records/TabletRecords.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

// The settings of one device connection. Heap only (new DEVICEXMLDATA); it owns TabletData,
// the records of RemoteList and the per-application radial records, and frees them with it.
// radialConfigs owns the radial records; the next chain (radialHead to radialTail) links the
// same records in path order and owns nothing.
struct DEVICEXMLDATA {
    STYLORA_RECORD_MEMORY
    DEVICEXMLDATA();
    ~DEVICEXMLDATA();
    DEVICEXMLDATA(const DEVICEXMLDATA&) = delete;
    DEVICEXMLDATA& operator=(const DEVICEXMLDATA&) = delete;

    TABLETXMLDATA* TabletData = nullptr;
    QList<REMOTEXMLDATA*> RemoteList;   // at most one per device key
    bool bRadialLoaded = false;
    RADIALSETDATA RadialDefault;
    RADIALAPPCONFIG RadialCurrent;
    RADIALAPPCONFIG* radialHead = nullptr;
    RADIALAPPCONFIG* radialTail = nullptr;
    QMap<QString, RADIALAPPCONFIG*> radialConfigs;
};

// RadialDefault's head cleared, RadialCurrent zeroed with its set heads cleared, the
// per-application radial records freed. bRadialLoaded is left alone.
void InitDeviceRadial(DEVICEXMLDATA& data);

// Replaces TabletData (freeing the old one); nullptr only frees it.
void SetTabletData(DEVICEXMLDATA& data, std::unique_ptr<TABLETXMLDATA> tablet);
// Hands TabletData to the caller and leaves null.
std::unique_ptr<TABLETXMLDATA> TakeTabletData(DEVICEXMLDATA& data);

// Appends a remote at the end of RemoteList. An earlier record with the same key leaves the
// list and is handed back (free it once no thread points into it; dropping the result frees
// it at once). Adding a record that is already in the list changes nothing.
std::unique_ptr<REMOTEXMLDATA> AddRemote(DEVICEXMLDATA& data,
                                         std::unique_ptr<REMOTEXMLDATA> remote);
std::unique_ptr<REMOTEXMLDATA> TakeRemote(DEVICEXMLDATA& data, const QString& key);
REMOTEXMLDATA* FindRemote(const DEVICEXMLDATA& data, const QString& key);
void ReleaseRemotes(DEVICEXMLDATA& data);

// As AddAppConfig and friends, for the per-application radial records.
std::unique_ptr<RADIALAPPCONFIG> AddRadialAppConfig(DEVICEXMLDATA& data,
                                                    std::unique_ptr<RADIALAPPCONFIG> config);
std::unique_ptr<RADIALAPPCONFIG> TakeRadialAppConfig(DEVICEXMLDATA& data, const QString& path);
RADIALAPPCONFIG* FindRadialAppConfig(const DEVICEXMLDATA& data, const QString& path);
void ReleaseRadialConfigs(DEVICEXMLDATA& data);
