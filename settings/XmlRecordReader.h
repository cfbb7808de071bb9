#pragma once

// Reading settings records from the elements of config.xml and of the application profiles.
//
// Value rules shared by every reader:
// - integers are decimal and read as signed 16-bit numbers; what is missing or not a number
//   (or out of range) reads as 0;
// - floats likewise read as 0 when missing or unreadable;
// - flags are 1 for any non-zero number;
// - texts are cut to their field at a character boundary (records/RecordText.h);
// - entries taken by position (keys, ring modes, sectors, and the parts of a device section
//   or of the radial menu) are the element children of their parent in document order, any
//   tag; comments, processing instructions and text between them take no position. Every
//   positional walk, of the readers and of the writers, steps through FirstEntry and
//   NextEntry, so one rule decides what a position is; entries beyond the record's array are
//   passed over;
// - values that later index an array (key numbers, light colours and levels, the dial mode in
//   force) are brought into range as they are read: a value outside gives the fallback named
//   at its reader.

#include "records/SettingsRecords.h"

#include <QDomElement>
#include <QDomNode>
#include <QString>

class XmlRecordReader {
public:
    // What an empty element text does to a stored text.
    enum class EmptyText {
        Clears,   // the field becomes empty (default sets, profiles)
        Keeps,    // the field keeps what it holds (current sets)
    };

    // How a pen-and-key set (CurrentSet, DefaultSet, App or a profile part) is read.
    struct TabletSetRules {
        EmptyText emptyText = EmptyText::Clears;
        bool keyMotidAndShow = true;   // K entries give Motid and Show (not in an App)
        bool tablePcOnlyOne = false;   // TablePC is on only for the number 1 (in an App)
    };

    // The first entry of parent (its first element child) and the entry after entry (its
    // next sibling element); null when there is none. Together the one place that says which
    // nodes take a position (see above).
    static QDomElement FirstEntry(const QDomNode& parent) { return parent.firstChildElement(); }
    static QDomElement NextEntry(const QDomNode& entry) { return entry.nextSiblingElement(); }
    // Calls visit(i, entry) for the first limit entries of element, in document order, any
    // tag.
    template <class Visit>
    static void ForEachEntry(const QDomNode& element, int limit, Visit visit)
    {
        int index = 0;
        for (QDomElement entry = FirstEntry(element); !entry.isNull() && index < limit;
             entry = NextEntry(entry), ++index) {
            visit(index, entry);
        }
    }

    // The six pen flags of a Preference element that are plain texts 0/1, by tag.
    struct PreferenceFlag {
        const char* tag;
        uint8_t TabletXmlFields::*field;
    };
    static constexpr PreferenceFlag kPenDisableFlags[] = {
        { "LargePen_DisablePenTilt", &TabletXmlFields::LargePen_DisablePenTilt },
        { "ThinPen_DisablePenTilt", &TabletXmlFields::ThinPen_DisablePenTilt },
        { "LargePen_DisablePenButtons", &TabletXmlFields::LargePen_DisablePenButtons },
        { "ThinPen_DisablePenButtons", &TabletXmlFields::ThinPen_DisablePenButtons },
        { "LargePen_DisableTipClick", &TabletXmlFields::LargePen_DisableTipClick },
        { "ThinPen_DisableTipClick", &TabletXmlFields::ThinPen_DisableTipClick },
    };

    static qint16 Number(const QString& text);
    static float Float(const QString& text);
    static qint16 NumberAttribute(const QDomElement& element, const QString& name);
    static float FloatAttribute(const QDomElement& element, const QString& name);
    static quint8 FlagAttribute(const QDomElement& element, const QString& name);
    // value when it lies in low..high, else fallback.
    static qint16 InRangeOr(qint16 value, int low, int high, qint16 fallback);
    // A number attribute that must lie in low..high; fallback otherwise.
    static qint16 RangeAttribute(const QDomElement& element, const QString& name, int low,
                                 int high, qint16 fallback);
    // The Tilt attribute of a pen element; anything outside 1.0..2.0, missing or unreadable
    // gives 1.0.
    static float TiltAttribute(const QDomElement& pen);

    // id, Actid and the element text.
    static void ReadKeyFunction(const QDomElement& element, KEYFUNDATA& function,
                                EmptyText emptyText);
    // p0, px, py, p2.
    static void ReadPressureCurve(const QDomElement& element, PRESSBEZIER& curve);
    // A LargePen or ThinPen element: Tilt, PenBtn0..PenBtn3 (the thin pen has no PenBtn1),
    // Pen and Erase.
    static void ReadPen(const QDomElement& element, PENXMLDATA& pen, bool thinPen,
                        EmptyText emptyText);
    // The entries of a K element into the 20 express keys. A Motid outside 0..20 reads as 0
    // (no key).
    static void ReadExpressKeys(const QDomElement& element, EXPRESSKEYDATA (&keys)[20],
                                EmptyText emptyText, bool motidAndShow);
    // The children of a pen-and-key set by tag: LargePen, ThinPen, K, color, TablePC.
    // A light colour outside 0..7 or a level outside 0..3 reads as 0.
    static void ReadTabletSet(const QDomElement& set, TABLETAPPCONFIG& config,
                              const TabletSetRules& rules);

    // The Set children of a remote's K element: each Set's id picks the set (0..4, others
    // are passed over); enable, name and its keys by position.
    static void ReadRemoteSets(const QDomElement& element, REMOTESETDATA (&sets)[5],
                               EmptyText emptyText);
    // An R element: wid and the four ring modes by position; a mode's text only for id 4.
    // A wid outside 1..4 reads as 1; a ring colour outside 0..7 or a level outside 0..3 as 0.
    static void ReadRingModes(const QDomElement& element, REMOTERINGDATA (&rings)[4],
                              int16_t& wid, EmptyText emptyText);
    // The children of a remote configuration by tag: K (the sets) and R (the ring modes).
    static void ReadRemoteConfig(const QDomElement& set, REMOTEAPPCONFIG& config,
                                 EmptyText emptyText);

private:
    template <std::size_t N>
    static void ReadText(const QDomElement& element, char (&field)[N], EmptyText emptyText);
};
