/*
 * Initialises remote records, turns their stored numbers into usable indices and manages the
 * per-application configurations. The hash and the next chain are always passed to AppConfigChain
 * together, while the functions here look after configInForce, which must not outlive the
 * configuration it points to. Construction and destruction both go through ReleaseAppConfigs.
 */
#include "records/RemoteRecords.h"

#include "records/AppConfigChain.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"

#include <algorithm>

int CurrentSetIndex(const REMOTEAPPCONFIG& config)
{
    return InRange(config.Set, config.curID) ? config.curID : 0;
}

bool IsRingNumber(int wid)
{
    return wid >= 1 && wid <= RemoteRingCount;
}

int CurrentRingIndex(const REMOTEAPPCONFIG& config)
{
    // wid counts from 1: 3 gives R[2], while 0 or 5 falls back to R[0].
    return IsRingNumber(config.wid) ? config.wid - 1 : 0;
}

quint8 DialSensitivity(const REMOTERINGDATA& mode)
{
    constexpr int kFastest = 1;
    constexpr int kSlowest = 5;
    return quint8(std::clamp<int>(mode.speed, kFastest, kSlowest));
}

bool IsConfigOf(const REMOTEXMLDATA& data, const REMOTEAPPCONFIG* config)
{
    if (!config)
        return false;
    if (config == &data.CurrentConfig)
        return true;
    // Compares addresses, because a lookup by path would have to read config, which may no longer
    // exist.
    for (const REMOTEAPPCONFIG* own : data.appConfigs) {
        if (own == config)
            return true;
    }
    return false;
}

void InitRemoteSetData(REMOTESETDATA& data)
{
    for (KEYFUNDATA& key : data.Key)
        InitKeyFunData(key);
}

void InitRemoteAppConfig(REMOTEAPPCONFIG& config)
{
    // Zeroed whole, every set's keys are as InitRemoteSetData leaves them (id, Actid and text
    // zero); the record is too large (about 280 KB) to be cleared twice per application.
    ZeroRecord(config);
    config.next = nullptr;
}

tagRemote_XMLData::tagRemote_XMLData()
{
    InitRemoteXmlData(*this);
}

tagRemote_XMLData::~tagRemote_XMLData()
{
    ReleaseAppConfigs(*this);
}

void InitRemoteXmlData(REMOTEXMLDATA& data)
{
    // Must come first, while the hash still holds the configurations to free. In the constructor
    // the member initialisers have already run, so this finds an empty hash.
    ReleaseAppConfigs(data);
    // The base reference limits the clearing to the plain fields; zeroing the whole record would
    // overwrite the live QHash.
    RemoteXmlFields& fields = data;
    ZeroRecord(fields);
    InitRemoteAppConfig(data.CurrentConfig);
    // ReleaseAppConfigs keeps a pointer to CurrentConfig, so it is dropped here.
    data.configInForce = nullptr;
}

std::unique_ptr<REMOTEAPPCONFIG> AddAppConfig(REMOTEXMLDATA& data,
                                              std::unique_ptr<REMOTEAPPCONFIG> config)
{
    // The key is read before config is moved into the call; a null config gives an empty key.
    const QString key = config ? RecordText(config->path) : QString();
    std::unique_ptr<REMOTEAPPCONFIG> replaced =
        AppConfigChain::Add(data.appConfigs, data.appHead, data.appTail, key, std::move(config));
    // The caller may free the replaced configuration at once, so configInForce must not keep its
    // address.
    if (replaced && data.configInForce == replaced.get())
        data.configInForce = nullptr;
    return replaced;
}

std::unique_ptr<REMOTEAPPCONFIG> TakeAppConfig(REMOTEXMLDATA& data, const QString& path)
{
    std::unique_ptr<REMOTEAPPCONFIG> taken = AppConfigChain::Take(data.appConfigs, data.appHead, data.appTail, path);
    if (taken && data.configInForce == taken.get())
        data.configInForce = nullptr;
    return taken;
}

REMOTEAPPCONFIG* FindAppConfig(const REMOTEXMLDATA& data, const QString& path)
{
    return data.appConfigs.value(path, nullptr);
}

void ReleaseAppConfigs(REMOTEXMLDATA& data)
{
    // CurrentConfig is part of the record and survives the release; any other target is about to
    // be freed.
    if (data.configInForce != &data.CurrentConfig)
        data.configInForce = nullptr;
    AppConfigChain::Release(data.appConfigs, data.appHead, data.appTail);
}
