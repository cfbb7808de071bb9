#include "records/RemoteRecords.h"

#include "records/AppConfigChain.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"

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
    return IsRingNumber(config.wid) ? config.wid - 1 : 0;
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
    ReleaseAppConfigs(data);
    RemoteXmlFields& fields = data;
    ZeroRecord(fields);
    InitRemoteAppConfig(data.CurrentConfig);
}

std::unique_ptr<REMOTEAPPCONFIG> AddAppConfig(REMOTEXMLDATA& data,
                                              std::unique_ptr<REMOTEAPPCONFIG> config)
{
    const QString key = config ? RecordText(config->path) : QString();
    return AppConfigChain::Add(data.appConfigs, data.appHead, data.appTail, key,
                               std::move(config));
}

std::unique_ptr<REMOTEAPPCONFIG> TakeAppConfig(REMOTEXMLDATA& data, const QString& path)
{
    return AppConfigChain::Take(data.appConfigs, data.appHead, data.appTail, path);
}

REMOTEAPPCONFIG* FindAppConfig(const REMOTEXMLDATA& data, const QString& path)
{
    return data.appConfigs.value(path, nullptr);
}

void ReleaseAppConfigs(REMOTEXMLDATA& data)
{
    AppConfigChain::Release(data.appConfigs, data.appHead, data.appTail);
}
