/*
 * Manages what one device connection owns: its tablet record, its remotes and its per-application
 * radial configurations. Ownership passes in and out as std::unique_ptr while the record stores
 * raw pointers, so adding releases into the record and taking wraps the pointer again. Remotes are
 * found by scanning the list for their key text; radial configurations go through AppConfigChain,
 * which gets the map and the chain ends together.
 */
#include "records/SettingsRecords.h"

#include "records/AppConfigChain.h"

DEVICEXMLDATA::DEVICEXMLDATA()
{
    // InitDeviceRadial clears only the head of RadialDefault, so the whole of it is zeroed here
    // first.
    ZeroRecord(RadialDefault);
    InitDeviceRadial(*this);
}

DEVICEXMLDATA::~DEVICEXMLDATA()
{
    SetTabletData(*this, nullptr);
    ReleaseRemotes(*this);
    ReleaseRadialConfigs(*this);
}

void InitDeviceRadial(DEVICEXMLDATA& data)
{
    InitRadialSetData(data.RadialDefault);
    ReleaseRadialConfigs(data);
    InitRadialAppConfig(data.RadialCurrent);
}

void SetTabletData(DEVICEXMLDATA& data, std::unique_ptr<TABLETXMLDATA> tablet)
{
    // The record already owns this tablet: freeing the old one would leave TabletData dangling, so
    // the second owner just lets go. Two nulls also end here harmlessly.
    if (tablet.get() == data.TabletData) {
        tablet.release();
        return;
    }
    // The old tablet is freed on return, when TabletData already points to the new one.
    std::unique_ptr<TABLETXMLDATA> old(data.TabletData);
    data.TabletData = tablet.release();
}

std::unique_ptr<TABLETXMLDATA> TakeTabletData(DEVICEXMLDATA& data)
{
    std::unique_ptr<TABLETXMLDATA> tablet(data.TabletData);
    data.TabletData = nullptr;
    return tablet;
}

std::unique_ptr<REMOTEXMLDATA> AddRemote(DEVICEXMLDATA& data,
                                         std::unique_ptr<REMOTEXMLDATA> remote)
{
    if (!remote)
        return nullptr;
    // The list already owns this remote, so the argument must not free it. The test has to precede
    // TakeRemote, which would find the same record by its key and hand it back as replaced.
    if (data.RemoteList.contains(remote.get())) {
        remote.release();
        return nullptr;
    }
    // Taken out before the append; afterwards, with no earlier record of that key, the search
    // would find the new remote itself.
    std::unique_ptr<REMOTEXMLDATA> replaced = TakeRemote(data, RecordText(remote->key));
    data.RemoteList.append(remote.release());
    return replaced;
}

std::unique_ptr<REMOTEXMLDATA> TakeRemote(DEVICEXMLDATA& data, const QString& key)
{
    for (qsizetype i = 0; i < data.RemoteList.size(); ++i) {
        if (RecordText(data.RemoteList.at(i)->key) == key)
            return std::unique_ptr<REMOTEXMLDATA>(data.RemoteList.takeAt(i));
    }
    return nullptr;
}

REMOTEXMLDATA* FindRemote(const DEVICEXMLDATA& data, const QString& key)
{
    for (REMOTEXMLDATA* remote : data.RemoteList) {
        if (RecordText(remote->key) == key)
            return remote;
    }
    return nullptr;
}

void ReleaseRemotes(DEVICEXMLDATA& data)
{
    // The list is emptied before the remotes are deleted, so RemoteList never holds a freed
    // pointer.
    QList<REMOTEXMLDATA*> remotes;
    remotes.swap(data.RemoteList);
    qDeleteAll(remotes);
}

std::unique_ptr<RADIALAPPCONFIG> AddRadialAppConfig(DEVICEXMLDATA& data,
                                                    std::unique_ptr<RADIALAPPCONFIG> config)
{
    // Read before config is moved from; null gives an empty key.
    const QString key = config ? RecordText(config->path) : QString();
    return AppConfigChain::Add(data.radialConfigs, data.radialHead, data.radialTail, key,
                               std::move(config));
}

std::unique_ptr<RADIALAPPCONFIG> TakeRadialAppConfig(DEVICEXMLDATA& data, const QString& path)
{
    return AppConfigChain::Take(data.radialConfigs, data.radialHead, data.radialTail, path);
}

RADIALAPPCONFIG* FindRadialAppConfig(const DEVICEXMLDATA& data, const QString& path)
{
    // An unknown path gives nullptr and adds no entry to the map.
    return data.radialConfigs.value(path, nullptr);
}

void ReleaseRadialConfigs(DEVICEXMLDATA& data)
{
    AppConfigChain::Release(data.radialConfigs, data.radialHead, data.radialTail);
}
