/*
 * Carries settings records back into an XML tree whose elements already exist. The set writers
 * walk the children, choose the record field by tag, position or id, and pass it to smaller
 * writers that end in attribute and text setters; an element with no matching field is left as
 * found. Positions and ids are resolved with the helpers of XmlRecordReader, so values return to
 * the places they are read from. Floats go through FloatText, which looks in a small table and on
 * a miss has MakeFloatText try digit counts until the text reads back unchanged.
 */
#include "settings/XmlRecordWriter.h"

#include "settings/CXmlConfig.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDomNode>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <system_error>

namespace {

const QString kWriterId = QStringLiteral("id");
const QString kWriterActid = QStringLiteral("Actid");


// What XmlRecordReader::Float makes of text (QString::toFloat): the double it reads, made a
// float.
bool ReadsBackAs(const char* text, const char* end, float value)
{
    // Reading to a double and then narrowing rounds twice, which can land on a neighbouring float.
    // The check has to repeat both steps, as parsing straight to float would accept texts the
    // reader takes for another value.
    double read = 0;
    const std::from_chars_result result = std::from_chars(text, end, read);
    // The whole text must be consumed, so a number followed by leftover characters does not pass.
    // Zero and minus zero compare equal here; the sign is kept by GeneralForm instead.
    return result.ec == std::errc() && result.ptr == end && float(read) == value;
}

// The digits of value (no sign, point or trailing zeros; "0" for zero) to the given precision
// (0: the fewest that read back as the same float), and its decimal exponent.
bool DecimalDigits(float value, int precision, std::string& digits, int& exponent)
{
    char buffer[64];
    // In scientific form the precision counts the digits after the point, so one is taken off for
    // the digit before it. Without a precision to_chars picks the shortest text that restores the
    // float.
    const std::to_chars_result result = precision > 0
        ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1)
        : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    if (result.ec != std::errc())
        return false;
    const std::string_view text(buffer, std::size_t(result.ptr - buffer));
    const std::size_t e = text.find('e');
    if (e == std::string_view::npos)
        return false;
    digits.clear();
    // Keeping digits only drops the point and a leading minus in one pass; the caller takes the
    // sign from the value itself.
    for (const char c : text.substr(0, e)) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    // A requested precision can pad with zeros, as in "5.0e-02", which becomes "5". The size test
    // keeps the single digit of a zero value.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const std::string_view power = text.substr(e + 1);
    // from_chars accepts a minus but not a plus, so the plus of "e+03" is stepped over first.
    return std::from_chars(power.data() + (power.front() == '+' ? 1 : 0), power.data() + power.size(), exponent).ec
        == std::errc();
}

// The digits written as %g writes them to precision (printf's rules; trailing zeros left out).
std::string GeneralForm(bool negative, const std::string& digits, int exponent, int precision)
{
    std::string text = negative ? "-" : "";
    const int count = int(digits.size());
    // The exponent form is used below 0.0001 and from 10 to the power of precision upward: with
    // precision 6, digits "1" and exponent 6 give "1e+06", while exponent 5 gives "100000".
    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (count > 1)
            text += '.' + digits.substr(1);
        text += exponent < 0 ? "e-" : "e+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // printf writes at least two exponent digits, so digits "15" with exponent -7 become
        // "1.5e-07".
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        // The zeros after the point number one less than the negative exponent: digits "5" with
        // exponent -2 take one zero and give "0.05".
        text += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        // The digits end at or before the units place, so zeros fill up to it and no point is
        // written: "12" with exponent 3 gives "1200".
        text += digits + std::string(std::size_t(exponent + 1 - count), '0');
    } else {
        // The point falls inside the digits, after exponent + 1 of them: "12345" with exponent 3
        // gives "1234.5".
        text += digits.substr(0, std::size_t(exponent) + 1) + '.' + digits.substr(std::size_t(exponent) + 1);
    }
    return text;
}

} // namespace

QString XmlRecordWriter::FloatText(float value)
{
    // A save compares every App's pressure curves: their few distinct values are made once a
    // thread and then looked up by their bits.
    struct Made {
        quint32 bits = 0;
        QString text;
    };
    constexpr int kMadeBits = 6;
    // Each thread has its own 64 slots, so no lock is needed. The table never grows: a value that
    // falls on an occupied slot replaces what was there.
    thread_local Made made[1 << kMadeBits];
    // Comparing bits rather than floats keeps 0 and -0 apart, whose texts differ, and lets a NaN
    // find its own entry although it is unequal to itself.
    const quint32 bits = std::bit_cast<quint32>(value);
    // The product wraps at 32 bits and its top six bits form the index, 0..63. The cast before the
    // shift keeps it a 32-bit value, which the shift by 26 relies on.
    Made& slot = made[quint32(bits * 2654435761u) >> (32 - kMadeBits)];
    // An unused slot has bits 0, the same as the value 0.0f, so only the null text shows that
    // nothing has been made yet. Without that test the first 0.0f would come back as a null
    // string.
    if (slot.text.isNull() || slot.bits != bits) {
        slot.bits = bits;
        slot.text = MakeFloatText(value);
    }
    return slot.text;
}

QString XmlRecordWriter::MakeFloatText(float value)
{
    // The fewest digits that read back as the same float, written as %g writes six digits or
    // more: 0.05f as "0.05". The reader makes a float of the double it reads, which in rare
    // cases rounds otherwise than reading the float itself: then one digit more, up to the
    // nine that always read back.
    constexpr int kFewestDigits = 6;
    constexpr int kMostDigits = 9;
    if (std::isfinite(value)) {
        std::string digits;
        int exponent = 0;
        // Precision 0 asks for the shortest digits; each further round asks for one more than the
        // last. The max is needed because trailing zeros are stripped: if precision 2 yields only
        // "5", stepping from the digit count alone would ask for 2 again and never end.
        for (int precision = 0; precision <= kMostDigits;
             precision = std::max(precision, int(digits.size())) + 1) {
            if (!DecimalDigits(value, precision, digits, exponent))
                break;
            // The precision given here only chooses between plain and exponent form. Raising it to
            // the digit count keeps 1234567 in plain form, where a fixed six would turn it into
            // "1.234567e+06".
            const std::string text = GeneralForm(std::signbit(value), digits, exponent,
                                                 std::max(kFewestDigits, int(digits.size())));
            if (ReadsBackAs(text.data(), text.data() + text.size(), value))
                return QString::fromLatin1(text.data(), qsizetype(text.size()));
        }
    }
    // Infinities and NaN come straight here, as does a finite value if the loop ends without a
    // match.
    return QString::number(double(value), 'g', kMostDigits);
}

// The element is taken by value because a QDomElement is a handle: the copy refers to the same
// node, so changes reach the document.
void XmlRecordWriter::WriteKeyFunction(QDomDocument& document, QDomElement element,
                                       const KEYFUNDATA& function)
{
    if (element.isNull())
        return;
    XmlElementText::SetAttribute(element, kWriterId, function.id);
    XmlElementText::SetAttribute(element, kWriterActid, function.Actid);
    // The text is set even when empty, so a function string cleared in the record also disappears
    // from the element.
    CXmlConfig::SetElementString(document, element, RecordText(function.text));
}

void XmlRecordWriter::WritePressureCurve(QDomElement element, const PRESSBEZIER& curve)
{
    if (element.isNull())
        return;
    XmlElementText::SetAttribute(element, QStringLiteral("p0"), FloatText(curve.p0));
    XmlElementText::SetAttribute(element, QStringLiteral("px"), FloatText(curve.px));
    XmlElementText::SetAttribute(element, QStringLiteral("py"), FloatText(curve.py));
    XmlElementText::SetAttribute(element, QStringLiteral("p2"), FloatText(curve.p2));
}

void XmlRecordWriter::WritePen(QDomDocument& document, QDomElement element,
                               const PENXMLDATA& pen, bool thinPen)
{
    static const QString buttons[] = { QStringLiteral("PenBtn0"), QStringLiteral("PenBtn1"),
                                       QStringLiteral("PenBtn2"), QStringLiteral("PenBtn3") };
    if (element.isNull())
        return;
    // Tilt is written as the record holds it, without a range check; the 1.0..2.0 limit is applied
    // when it is read.
    XmlElementText::SetAttribute(element, QStringLiteral("Tilt"), FloatText(pen.Tilt));
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Pen")) {
            WritePressureCurve(child, pen.Pen);
        } else if (tag == QLatin1String("Erase")) {
            WritePressureCurve(child, pen.Erase);
        } else {
            for (int n = 0; n < 4; ++n) {
                // Mirrors the rule of ReadPen: a PenBtn1 found in a thin pen was not read into the
                // record, so writing PenBtn[1] there would replace its contents with unrelated
                // data.
                if (tag == buttons[n] && !(thinPen && n == 1))
                    WriteKeyFunction(document, child, pen.PenBtn[n].func);
            }
        }
    }
}

void XmlRecordWriter::WriteExpressKeys(QDomDocument& document, QDomElement element,
                                       const EXPRESSKEYDATA (&keys)[20])
{
    // The walk ends at the 20th entry or the last one present, whichever comes first. Keys beyond
    // the entries in the file are therefore not stored.
    XmlRecordReader::ForEachEntry(element, 20, [&](int i, const QDomElement& entry) {
        WriteKeyFunction(document, entry, keys[i].func);
    });
}

void XmlRecordWriter::WriteLight(QDomElement element, const TABLETAPPCONFIG& config)
{
    if (element.isNull())
        return;
    // Colour and level go out unchecked; a value outside the range would be stored as it is and
    // come back as 0 from ReadTabletSet.
    XmlElementText::SetAttribute(element, kWriterId, config.color);
    XmlElementText::SetAttribute(element, QStringLiteral("colorbright"), config.colorbright);
}

void XmlRecordWriter::WriteTablePc(QDomDocument& document, QDomElement element,
                                   const TABLETAPPCONFIG& config)
{
    // Any non-zero value is written as 1. This matters for an App, where the reader accepts only
    // the number 1 and would take a stored 2 as off.
    CXmlConfig::SetElementNumber(document, element, config.TablePC ? 1 : 0);
}

void XmlRecordWriter::WriteRemoteSets(QDomDocument& document, QDomElement element,
                                      const REMOTESETDATA (&sets)[5])
{
    for (QDomElement child = element.firstChildElement(QStringLiteral("Set")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Set"))) {
        // The id is only read here, as the key that pairs the element with a set, and is not
        // rewritten. The lookup matches that of ReadRemoteSets, so an element without an id takes
        // set 0, and two elements with one id receive the same values.
        const REMOTESETDATA* set = RecordAt(sets, XmlRecordReader::NumberAttribute(child, kWriterId));
        if (!set)
            continue;
        XmlElementText::SetAttribute(child, QStringLiteral("enable"), set->enable ? 1 : 0);
        XmlElementText::SetAttribute(child, QStringLiteral("name"), RecordText(set->name));
        // The set's keys follow the entries by position, while the sets themselves go by id;
        // reordering the entries in the file therefore moves keys, but reordering the Sets does
        // not.
        XmlRecordReader::ForEachEntry(child, 20, [&](int j, const QDomElement& entry) {
            WriteKeyFunction(document, entry, set->Key[j]);
        });
    }
}

void XmlRecordWriter::WriteRingModes(QDomDocument& document, QDomElement element,
                                     const REMOTERINGDATA (&rings)[4], int16_t wid)
{
    if (element.isNull())
        return;
    // A wid outside 1..4 would be stored unchanged and read back as 1.
    XmlElementText::SetAttribute(element, QStringLiteral("wid"), wid);
    // The entry is taken by value here because setting attributes needs a non-const handle; it
    // still refers to the node in the document.
    XmlRecordReader::ForEachEntry(element, 4, [&](int i, QDomElement entry) {
        const REMOTERINGDATA& ring = rings[i];
        XmlElementText::SetAttribute(entry, kWriterId, ring.id);
        XmlElementText::SetAttribute(entry, QStringLiteral("color"), ring.color);
        XmlElementText::SetAttribute(entry, QStringLiteral("orderid"), ring.orderid);
        XmlElementText::SetAttribute(entry, QStringLiteral("colorbright"), ring.colorbright);
        XmlElementText::SetAttribute(entry, QStringLiteral("speed"), ring.speed);
        XmlElementText::SetAttribute(entry, QStringLiteral("enable"), ring.enable ? 1 : 0);
        XmlElementText::SetAttribute(entry, QStringLiteral("name"), RecordText(ring.name));
        // For other ids the null string removes the text. ReadRingModes leaves ring.text alone for
        // those rings, so it may still hold a string from an earlier id 4, which must not reach
        // the file.
        CXmlConfig::SetElementString(document, entry,
                                     ring.id == 4 ? RecordText(ring.text) : QString());
    });
}

void XmlRecordWriter::WriteRemoteConfig(QDomDocument& document, QDomElement element,
                                        const REMOTEAPPCONFIG& config)
{
    // A null element has no children, so the loop simply does not run. A missing K or R child is
    // not created, and that part of the record is then not stored.
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("K"))
            WriteRemoteSets(document, child, config.Set);
        else if (child.tagName() == QLatin1String("R"))
            WriteRingModes(document, child, config.R, config.wid);
    }
}


namespace {

// Parameters of this type let the uint8_t pen flags and the signed numbers share one path; a flag
// widens to qint16 without loss.
void WriteNumberText(QDomDocument& document, QDomElement element, qint16 value)
{
    CXmlConfig::SetElementNumber(document, element, value);
}

// Children X, Y, W, H (by tag) of ScreenMapping or TabletPannel, prefixed by letter.
void WriteRectangle(QDomDocument& document, const QDomElement& element, QChar letter,
                    const int16_t (&values)[4])
{
    // The order here fixes the order of values: X, Y, W, H. A caller that passes them otherwise
    // would swap coordinates without any error.
    static const QLatin1Char sides[] = { QLatin1Char('X'), QLatin1Char('Y'), QLatin1Char('W'),
                                         QLatin1Char('H') };
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        for (int i = 0; i < 4; ++i) {
            // The letter and side make the full tag, so 'S' with index 2 matches "SW" and receives
            // values[2]. Children with other tags match no side and stay untouched.
            if (child.tagName() == QString(letter) + sides[i])
                WriteNumberText(document, child, values[i]);
        }
    }
}

void WriteColorSet(QDomDocument& document, QDomElement element, const TABLETXMLDATA& t)
{
    XmlElementText::SetAttribute(element, QStringLiteral("mode"), t.ColorSetMode);
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        // RGB and BCG both have attributes named G and B but take them from different fields, so
        // they must stay in separate branches.
        if (tag == QLatin1String("RGB")) {
            XmlElementText::SetAttribute(child, QStringLiteral("R"), t.RgbR);
            XmlElementText::SetAttribute(child, QStringLiteral("G"), t.RgbG);
            XmlElementText::SetAttribute(child, QStringLiteral("B"), t.RgbB);
        } else if (tag == QLatin1String("BCG")) {
            XmlElementText::SetAttribute(child, QStringLiteral("B"), t.BcgB);
            XmlElementText::SetAttribute(child, QStringLiteral("C"), t.BcgC);
            // This is the one float among these attributes, so it goes through FloatText to read
            // back exactly; the others are set directly.
            XmlElementText::SetAttribute(child, QStringLiteral("G"), XmlRecordWriter::FloatText(t.BcgG));
        } else if (tag == QLatin1String("Temperature")) {
            // Temperature and Notes keep their value as element text, not in an attribute like the
            // two groups above.
            WriteNumberText(document, child, t.Temperature);
        } else if (tag == QLatin1String("Notes")) {
            CXmlConfig::SetElementString(document, child, t.ColorSetNotes);
        }
    }
}

} // namespace

void XmlRecordWriter::WriteTabletPreference(QDomDocument& document, QDomElement preference,
                                            const TABLETXMLDATA& t,
                                            const QString& displaySwitchMask)
{
    for (QDomElement child = preference.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("ScreenMapping")) {
            XmlElementText::SetAttribute(child, kWriterId, t.ScreenMappingId);
            // The spelling of this attribute name is part of the file format; changing it would
            // add a second attribute and leave the old one unchanged. The mask is already decimal
            // text and passes through as given.
            XmlElementText::SetAttribute(child, QStringLiteral("DisbleChangeScreen"), displaySwitchMask);
            // The braced list becomes a temporary array that lives until the call returns, which
            // is enough because WriteRectangle does not keep it.
            WriteRectangle(document, child, QLatin1Char('S'), { t.SX, t.SY, t.SW, t.SH });
        } else if (tag == QLatin1String("TabletPannel")) {
            XmlElementText::SetAttribute(child, kWriterId, t.TabletPannelId);
            XmlElementText::SetAttribute(child, QStringLiteral("Orientation"), t.Orientation);
            WriteRectangle(document, child, QLatin1Char('T'), { t.TX, t.TY, t.TW, t.TH });
        } else if (tag == QLatin1String("DisableInfo")) {
            WriteNumberText(document, child, t.DisableInfo);
        } else if (tag == QLatin1String("DisableQuickKey")) {
            // Several options are split like this one, with the main number as the element's text
            // and companion values in attributes, so both must be written to keep the pair
            // consistent.
            XmlElementText::SetAttribute(child, QStringLiteral("RotateDisableKey"), t.RotateDisableKey);
            WriteNumberText(document, child, t.DisableQuickKey);
        } else if (tag == QLatin1String("DisablePressure")) {
            WriteNumberText(document, child, t.DisablePressure);
        } else if (tag == QLatin1String("LargePen_RelativeCoords")) {
            XmlElementText::SetAttribute(child, QStringLiteral("Speed"), t.LargePen_RelativeCoordsSpeed);
            WriteNumberText(document, child, t.LargePen_RelativeCoords);
        } else if (tag == QLatin1String("ThinPen_RelativeCoords")) {
            XmlElementText::SetAttribute(child, QStringLiteral("Speed"), t.ThinPen_RelativeCoordsSpeed);
            WriteNumberText(document, child, t.ThinPen_RelativeCoords);
        } else if (tag == QLatin1String("PenOffSet")) {
            XmlElementText::SetAttribute(child, QStringLiteral("X"), t.PenOffSetX);
            XmlElementText::SetAttribute(child, QStringLiteral("Y"), t.PenOffSetY);
            WriteNumberText(document, child, t.PenOffSet);
        } else if (tag == QLatin1String("ColorSet")) {
            WriteColorSet(document, child, t);
        } else if (tag == QLatin1String("SC")) {
            XmlElementText::SetAttribute(child, QStringLiteral("fKX"), FloatText(t.fKX));
            XmlElementText::SetAttribute(child, QStringLiteral("fKY"), FloatText(t.fKY));
            XmlElementText::SetAttribute(child, QStringLiteral("fXLC"), FloatText(t.fXLC));
            XmlElementText::SetAttribute(child, QStringLiteral("fYLC"), FloatText(t.fYLC));
        } else {
            // The remaining tags are looked up in the table, where each row pairs a tag with a
            // member pointer into the record. A new flag of this kind needs only a row there. A
            // tag found in no row, such as PictureFiles, falls through unchanged.
            for (const auto& flag : XmlRecordReader::kPenDisableFlags) {
                if (tag == QLatin1String(flag.tag))
                    WriteNumberText(document, child, t.*flag.field);
            }
        }
    }
}

void XmlRecordWriter::WriteRadialSets(QDomDocument& document, QDomElement element,
                                      const RADIALAPPCONFIG& config)
{
    // The lambda below indexes Item with positions under this count and does no check of its own,
    // so it must not exceed the length of that array.
    static constexpr int kSectorCount = 8;
    const QString lock = QStringLiteral("lock");
    XmlElementText::SetAttribute(element, QStringLiteral("cID"), config.cID);
    for (QDomElement child = element.firstChildElement(QStringLiteral("Set")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Set"))) {
        // As with the remote sets, the stored id selects the record and a missing one counts as 0;
        // an id without a set gives null and the element is skipped whole, its sectors included.
        const RADIALSETDATA* set =
            RecordAt(config.Set, XmlRecordReader::NumberAttribute(child, kWriterId));
        if (!set)
            continue;
        XmlElementText::SetAttribute(child, QStringLiteral("name"), RecordText(set->name));
        XmlElementText::SetAttribute(child, lock, set->lock ? 1 : 0);
        XmlRecordReader::ForEachEntry(child, kSectorCount, [&](int i, QDomElement entry) {
            const RADIALITEMDATA& item = set->Item[i];
            WriteKeyFunction(document, entry, item.func);
            // The set and each of its sectors have a lock of their own under the same attribute
            // name; both are reduced to 1 or 0 and written independently, so locking a set does
            // not alter its sectors.
            XmlElementText::SetAttribute(entry, lock, item.lock ? 1 : 0);
        });
    }
}
