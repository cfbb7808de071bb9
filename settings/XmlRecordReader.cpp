/*
 * Turns elements of the settings XML into records. Control runs downward: a set reader walks the
 * children by tag and hands each part to a smaller reader, which ends in attribute helpers that go
 * through Number or Float. Bad input becomes a default value and is not reported, so a caller
 * cannot tell a missing attribute from a written default. A part whose element is absent is not
 * touched, so the record must hold meaningful values before it is read into.
 */
#include "settings/XmlRecordReader.h"

#include "records/RingColors.h"
#include "settings/XmlElementText.h"


namespace {

const QString kId = QStringLiteral("id");
const QString kActid = QStringLiteral("Actid");
const QString kColorbright = QStringLiteral("colorbright");

constexpr int kKeyNumberCount = 20;   // Motid: 1..20, 0 for none
// The dial mode counts from 1, so its range is 1..count, while colours and levels count from 0 and
// end at count - 1.
constexpr int kDialModeCount = 4;     // wid: 1..4

} // namespace

qint16 XmlRecordReader::Number(const QString& text)
{
    // Plain decimal digits with an optional minus, as the store writes every number, are read
    // here (a load reads tens of thousands); anything else as QString::toShort reads it.
    const qsizetype size = text.size();
    const QChar* chars = text.constData();
    const bool negative = size > 0 && chars[0] == u'-';
    const qsizetype first = negative ? 1 : 0;
    // Six characters hold the longest 16-bit number, -32768, and keep value at 999999 or less, so
    // the int cannot overflow. An empty text or a lone minus has no digit and is left to toShort.
    if (size > first && size <= 6) {
        int value = 0;
        qsizetype i = first;
        for (; i < size; ++i) {
            const char16_t c = chars[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            value = value * 10 + (c - u'0');
        }
        // Only a text of digits to its very end counts: "12a" stops at index 2 of 3 and goes on to
        // toShort, which rejects it.
        if (i == size) {
            value = negative ? -value : value;
            // The range is tested after the sign is applied because the negative side reaches one
            // further: -32768 is kept, while 32768 gives 0, as toShort would.
            return value < -32768 || value > 32767 ? 0 : qint16(value);
        }
    }
    return text.toShort();   // 0 when not a number or out of range
}

float XmlRecordReader::Float(const QString& text)
{
    return text.toFloat();   // 0 when unreadable
}

qint16 XmlRecordReader::NumberAttribute(const QDomElement& element, const QString& name)
{
    return Number(element.attribute(name));
}

float XmlRecordReader::FloatAttribute(const QDomElement& element, const QString& name)
{
    return Float(element.attribute(name));
}

quint8 XmlRecordReader::FlagAttribute(const QDomElement& element, const QString& name)
{
    // The 16-bit reading comes first, so -1 sets the flag, but 70000 is out of range, reads as 0
    // and leaves it off.
    return NumberAttribute(element, name) != 0 ? 1 : 0;
}

// Both bounds belong to the range; the fallback itself is not checked.
qint16 XmlRecordReader::InRangeOr(qint16 value, int low, int high, qint16 fallback)
{
    return value >= low && value <= high ? value : fallback;
}

// A missing attribute is tested like a written 0: for 1..4 with fallback 1 it gives 1, for 0..7 it
// passes as a valid 0.
qint16 XmlRecordReader::RangeAttribute(const QDomElement& element, const QString& name,
                                       int low, int high, qint16 fallback)
{
    return InRangeOr(NumberAttribute(element, name), low, high, fallback);
}

float XmlRecordReader::TiltAttribute(const QDomElement& pen)
{
    const float tilt = FloatAttribute(pen, QStringLiteral("Tilt"));
    return tilt >= 1.0f && tilt <= 2.0f ? tilt : 1.0f;   // NaN fails both tests
}

// N is deduced from the record's array, so the size of the field travels with it and no length is
// passed by hand.
template <std::size_t N>
void XmlRecordReader::ReadText(const QDomElement& element, char (&field)[N],
                               EmptyText emptyText)
{
    const QString text = XmlElementText::Text(element);
    // The policy matters only for an empty text; with Keeps neither branch runs and the field is
    // untouched.
    if (!text.isEmpty())
        SetRecordText(field, text);
    else if (emptyText == EmptyText::Clears)
        ClearRecordText(field);
}

// The policy covers the text alone: a missing id or Actid still overwrites the stored number with
// 0, even under Keeps.
void XmlRecordReader::ReadKeyFunction(const QDomElement& element, KEYFUNDATA& function,
                                      EmptyText emptyText)
{
    function.id = NumberAttribute(element, kId);
    function.Actid = NumberAttribute(element, kActid);
    ReadText(element, function.text, emptyText);
}

void XmlRecordReader::ReadPressureCurve(const QDomElement& element, PRESSBEZIER& curve)
{
    curve.p0 = FloatAttribute(element, QStringLiteral("p0"));
    curve.px = FloatAttribute(element, QStringLiteral("px"));
    curve.py = FloatAttribute(element, QStringLiteral("py"));
    curve.p2 = FloatAttribute(element, QStringLiteral("p2"));
}

void XmlRecordReader::ReadPen(const QDomElement& element, PENXMLDATA& pen, bool thinPen,
                              EmptyText emptyText)
{
    static const QString buttons[] = { QStringLiteral("PenBtn0"), QStringLiteral("PenBtn1"),
                                       QStringLiteral("PenBtn2"), QStringLiteral("PenBtn3") };
    // Tilt is assigned even when its attribute is missing, while a curve or button without a child
    // element keeps its earlier value.
    pen.Tilt = TiltAttribute(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Pen")) {
            ReadPressureCurve(child, pen.Pen);
        } else if (tag == QLatin1String("Erase")) {
            ReadPressureCurve(child, pen.Erase);
        } else {
            for (int n = 0; n < 4; ++n) {
                // The position in buttons is also the index into PenBtn, so the order of the names
                // matters. A PenBtn1 inside a thin pen is passed over and PenBtn[1] keeps what it
                // held.
                if (tag == buttons[n] && !(thinPen && n == 1))
                    ReadKeyFunction(child, pen.PenBtn[n].func, emptyText);
            }
        }
    }
}

void XmlRecordReader::ReadExpressKeys(const QDomElement& element, EXPRESSKEYDATA (&keys)[20],
                                      EmptyText emptyText, bool motidAndShow)
{
    // The limit must not exceed the array, since keys[i] is not checked. With fewer than 20
    // entries the remaining keys stay as they were.
    ForEachEntry(element, 20, [&](int i, const QDomElement& entry) {
        EXPRESSKEYDATA& key = keys[i];
        ReadKeyFunction(entry, key.func, emptyText);
        // When these are not wanted the key keeps its present Motid and Show; they are not reset.
        if (motidAndShow) {
            key.Motid = RangeAttribute(entry, QStringLiteral("Motid"), 0, kKeyNumberCount, 0);
            key.Show = FlagAttribute(entry, QStringLiteral("Show"));
        }
    });
}

void XmlRecordReader::ReadTabletSet(const QDomElement& set, TABLETAPPCONFIG& config,
                                    const TabletSetRules& rules)
{
    for (QDomElement child = set.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("LargePen")) {
            ReadPen(child, config.LargePen, false, rules.emptyText);
        } else if (tag == QLatin1String("ThinPen")) {
            ReadPen(child, config.ThinPen, true, rules.emptyText);
        } else if (tag == QLatin1String("K")) {
            ReadExpressKeys(child, config.K, rules.emptyText, rules.keyMotidAndShow);
        } else if (tag == QLatin1String("color")) {
            // Here id holds the colour index itself, so it is brought into range, unlike the id of
            // a key function.
            config.color = RangeAttribute(child, kId, 0, kRingColorCount - 1, 0);
            config.colorbright = RangeAttribute(child, kColorbright, 0, kRingLevelCount - 1, 0);
        } else if (tag == QLatin1String("TablePC")) {
            const qint16 value = Number(XmlElementText::Text(child));
            // A text of "2" gives 1 under the default rule and 0 under tablePcOnlyOne; an empty
            // text reads as 0 and is off under both.
            config.TablePC = (rules.tablePcOnlyOne ? value == 1 : value != 0) ? 1 : 0;
        }
    }
}

void XmlRecordReader::ReadRemoteSets(const QDomElement& element, REMOTESETDATA (&sets)[5],
                                     EmptyText emptyText)
{
    for (QDomElement child = element.firstChildElement(QStringLiteral("Set")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Set"))) {
        // The id decides, not the position, so Sets may come in any order. A missing id reads as 0
        // and selects the first set; when an id occurs twice, the later Set writes over the
        // earlier.
        REMOTESETDATA* set = RecordAt(sets, NumberAttribute(child, kId));
        if (!set)
            continue;
        set->enable = FlagAttribute(child, QStringLiteral("enable"));
        // The name is an attribute and does not follow emptyText, which governs only the element
        // texts of the keys below.
        SetRecordText(set->name, child.attribute(QStringLiteral("name")));
        ForEachEntry(child, 20, [&](int j, const QDomElement& entry) {
            ReadKeyFunction(entry, set->Key[j], emptyText);
        });
    }
}

void XmlRecordReader::ReadRingModes(const QDomElement& element, REMOTERINGDATA (&rings)[4],
                                    int16_t& wid, EmptyText emptyText)
{
    wid = RangeAttribute(element, QStringLiteral("wid"), 1, kDialModeCount, 1);
    ForEachEntry(element, 4, [&](int i, const QDomElement& entry) {
        REMOTERINGDATA& ring = rings[i];
        ring.id = NumberAttribute(entry, kId);
        ring.color = RangeAttribute(entry, QStringLiteral("color"), 0, kRingColorCount - 1, 0);
        ring.orderid = NumberAttribute(entry, QStringLiteral("orderid"));
        ring.colorbright = RangeAttribute(entry, kColorbright, 0, kRingLevelCount - 1, 0);
        ring.speed = NumberAttribute(entry, QStringLiteral("speed"));
        ring.enable = FlagAttribute(entry, QStringLiteral("enable"));
        SetRecordText(ring.name, entry.attribute(QStringLiteral("name")));
        // This tests the id just read, so ring.id must be assigned first. For other ids ring.text
        // is not cleared and may hold an earlier string; the writer leaves that string out.
        if (ring.id == 4)   // only a keystroke ring has a function string
            ReadText(entry, ring.text, emptyText);
    });
}

// The two parts are independent: without an R element both the ring modes and wid keep their
// values.
void XmlRecordReader::ReadRemoteConfig(const QDomElement& set, REMOTEAPPCONFIG& config,
                                       EmptyText emptyText)
{
    for (QDomElement child = set.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("K"))
            ReadRemoteSets(child, config.Set, emptyText);
        else if (child.tagName() == QLatin1String("R"))
            ReadRingModes(child, config.R, config.wid, emptyText);
    }
}
