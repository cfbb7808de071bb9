/*
 * Clears key assignments and copies them out for display, the text cut at its measured length.
 */
#include "records/KeyRecords.h"

#include "records/RecordText.h"

void InitKeyFunData(KEYFUNDATA& data)
{
    data.id = 0;
    data.Actid = 0;
    ClearRecordText(data.text);
}

KeyShown ShownKey(const KEYFUNDATA& func)
{
    return {func.Actid, QByteArray(func.text, RecordTextLength(func.text))};
}
