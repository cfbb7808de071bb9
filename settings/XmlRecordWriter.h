#pragma once

// Writing settings records into the elements of config.xml, the counterpart of
// XmlRecordReader.
//
// Writers fill the elements the file already holds: entries taken by position (keys, ring
// modes, sectors) are the element's entries as XmlRecordReader defines them (element
// children in document order, any tag), and only as many as the record has are written; no
// element is added or removed. Numbers are written as decimal text, floats as FloatText,
// texts through the element-text setters of CXmlConfig (an empty text removes the element's
// text).

#include "records/SettingsRecords.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>

class XmlRecordWriter {
public:
    // A float as the shortest text that reads back (XmlRecordReader::Float) as the same value,
    // in %g's form with six significant digits at least: 0.05f as "0.05", not "0.050000001",
    // 0.3472222f as "0.3472222". Not finite: as %g writes it.
    static QString FloatText(float value);

    // id, Actid and the element text.
    static void WriteKeyFunction(QDomDocument& document, QDomElement element,
                                 const KEYFUNDATA& function);
    // p0, px, py, p2.
    static void WritePressureCurve(QDomElement element, const PRESSBEZIER& curve);
    // Tilt; children by tag: PenBtn0..PenBtn3 (the thin pen has no PenBtn1), Pen, Erase.
    static void WritePen(QDomDocument& document, QDomElement element, const PENXMLDATA& pen,
                         bool thinPen);
    // Entries 0..19 of a K element: id, Actid and text of each express key (Show and Motid
    // are never written).
    static void WriteExpressKeys(QDomDocument& document, QDomElement element,
                                 const EXPRESSKEYDATA (&keys)[20]);
    // A color element: id and colorbright.
    static void WriteLight(QDomElement element, const TABLETAPPCONFIG& config);
    // A TablePC element: the text 1 or 0.
    static void WriteTablePc(QDomDocument& document, QDomElement element,
                             const TABLETAPPCONFIG& config);

    // A remote's K element: each Set child whose id (0..4) names a set gets enable, name and
    // its first 20 entries (id, Actid, text). A Set with another id is left alone.
    static void WriteRemoteSets(QDomDocument& document, QDomElement element,
                                const REMOTESETDATA (&sets)[5]);
    // A remote's R element: wid and the first four entries (id, color, orderid, colorbright,
    // speed, enable, name; the text for a keystroke ring (id 4), none for the others).
    static void WriteRingModes(QDomDocument& document, QDomElement element,
                               const REMOTERINGDATA (&rings)[4], int16_t wid);
    // The children K and R of a remote configuration element (CurrentSet or App).
    static void WriteRemoteConfig(QDomDocument& document, QDomElement element,
                                  const REMOTEAPPCONFIG& config);

    // The children of a Preference element, by tag: the screen and tablet areas, the disable
    // options, the relative modes, the pen flags, PenOffSet, ColorSet and SC.
    // displaySwitchMask is DisbleChangeScreen's decimal text. PictureFiles and tags of no
    // preference are left alone.
    static void WriteTabletPreference(QDomDocument& document, QDomElement preference,
                                      const TABLETXMLDATA& tablet,
                                      const QString& displaySwitchMask);

    // A radial K element (of the CurrentSet or of an App): cID, and each Set child whose id
    // (0..2) names a set gets name, lock and its first 8 entries (id, Actid, lock, text).
    // A Set with another id is left alone.
    static void WriteRadialSets(QDomDocument& document, QDomElement element,
                                const RADIALAPPCONFIG& config);

private:
    static QString MakeFloatText(float value);
};
