/*
 * Resets radial menu records: a single set loses only its name, while a whole configuration is
 * zeroed first.
 */
#include "records/RadialRecords.h"

#include "records/RecordIndex.h"
#include "records/RecordText.h"

void InitRadialSetData(RADIALSETDATA& data)
{
    ClearRecordText(data.name);
}

void InitRadialAppConfig(RADIALAPPCONFIG& config)
{
    ZeroRecord(config);
    for (RADIALSETDATA& set : config.Set)
        InitRadialSetData(set);
    config.next = nullptr;
}
