/*
 * Initialises tablet records and manages their per-application sets. The initialisers nest from
 * the whole record down to a single pen button, and the add, take and release functions pass the
 * hash and both chain ends to AppConfigChain so that they change together.
 */
#include "records/TabletRecords.h"

#include "records/AppConfigChain.h"
#include "records/RecordIndex.h"
#include "records/RecordText.h"

#include <cstring>

void InitPenBtnData(PENBTNDATA& data)
{
    InitKeyFunData(data.func);
}

// Touches only the buttons; pressure curves and tilt keep their values, so callers clear the
// record first.
void InitPenXmlData(PENXMLDATA& data)
{
    for (PENBTNDATA& button : data.PenBtn)
        InitPenBtnData(button);
}

void InitTabletAppConfig(TABLETAPPCONFIG& config)
{
    ZeroRecord(config);
    InitPenXmlData(config.LargePen);
    InitPenXmlData(config.ThinPen);
    config.next = nullptr;
}

TABLETXMLDATA::TABLETXMLDATA()
{
    InitTabletXmlData(*this);
}

TABLETXMLDATA::~TABLETXMLDATA()
{
    ReleaseAppConfigs(*this);
}

void InitTabletXmlData(TABLETXMLDATA& data)
{
    // The sets are freed while the hash still lists them; ZeroRecord then clears only the plain
    // base part, not the hash or the string.
    ReleaseAppConfigs(data);
    TabletXmlFields& fields = data;
    ZeroRecord(fields);
    data.ColorSetNotes.clear();
    // DefaultConfig was zeroed with the fields, its next included, so only its pens remain to be
    // initialised.
    InitPenXmlData(data.DefaultConfig.LargePen);
    InitPenXmlData(data.DefaultConfig.ThinPen);
    InitTabletAppConfig(data.CurrentConfig);
}

std::unique_ptr<TABLETAPPCONFIG> AddAppConfig(TABLETXMLDATA& data,
                                              std::unique_ptr<TABLETAPPCONFIG> config)
{
    // The path is copied out before config is moved from.
    const QString key = config ? RecordText(config->path) : QString();
    return AppConfigChain::Add(data.appConfigs, data.appHead, data.appTail, key,
                               std::move(config));
}

std::unique_ptr<TABLETAPPCONFIG> TakeAppConfig(TABLETXMLDATA& data, const QString& path)
{
    return AppConfigChain::Take(data.appConfigs, data.appHead, data.appTail, path);
}

TABLETAPPCONFIG* FindAppConfig(const TABLETXMLDATA& data, const QString& path)
{
    return data.appConfigs.value(path, nullptr);
}

void ReleaseAppConfigs(TABLETXMLDATA& data)
{
    AppConfigChain::Release(data.appConfigs, data.appHead, data.appTail);
}
