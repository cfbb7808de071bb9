/*
 * Resets a function record: both numbers to zero, text cleared.
 */
#include "engine/KeyRecords.h"

#include "engine/RecordText.h"

void InitKeyFunData(KEYFUNDATA& data)
{
    data.id = 0;
    data.Actid = 0;
    ClearRecordText(data.text);
}
