#pragma once

// What a saver writes into one App element of a device, as compact bytes: the settings of a
// per-application record that the record writers put into the element, each text up to its
// end and with its length. Kept with the element's text (XmlSectionTexts), it tells the next
// save whether writing the record again would change anything: when the bytes kept start
// with the bytes of the record now, every value written would be the one the element holds.
//
// The bytes of a pen tablet's record hold its path, pens and keys, then (for a save of the
// keys) its light and Disable Ink; a record without them is a start of one with them.

#include "records/SettingsRecords.h"

#include <QByteArray>

class WrittenRecord {
public:
    enum class Light { Left, Written };

    static QByteArray Tablet(const TABLETAPPCONFIG& config, Light light);
    // The remote's App: its id, path, key sets and dial modes.
    static QByteArray Remote(const REMOTEAPPCONFIG& config);
    // Whether writing config's record into an element that holds what the record of kept
    // wrote changes nothing: kept starts with the record's bytes (Tablet(config, light)),
    // compared as the record is made, without its bytes made. A save compares every
    // application's record and makes the bytes only of those that changed.
    static bool Covers(const QByteArray& kept, const TABLETAPPCONFIG& config, Light light);
    static bool Covers(const QByteArray& kept, const REMOTEAPPCONFIG& config);
};
