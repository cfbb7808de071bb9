#include "settings/XmlRecordWriter.h"

#include "settings/CXmlConfig.h"
#include "settings/XmlRecordReader.h"

#include <QDomNode>

namespace {

const QString kId = QStringLiteral("id");
const QString kActid = QStringLiteral("Actid");

} // namespace

void XmlRecordWriter::WriteKeyFunction(QDomDocument& document, QDomElement element,
                                       const KEYFUNDATA& function)
{
    if (element.isNull())
        return;
    element.setAttribute(kId, function.id);
    element.setAttribute(kActid, function.Actid);
    CXmlConfig::SetElementString(document, element, RecordText(function.text));
}

void XmlRecordWriter::WritePressureCurve(QDomElement element, const PRESSBEZIER& curve)
{
    if (element.isNull())
        return;
    element.setAttribute(QStringLiteral("p0"), curve.p0);
    element.setAttribute(QStringLiteral("px"), curve.px);
    element.setAttribute(QStringLiteral("py"), curve.py);
    element.setAttribute(QStringLiteral("p2"), curve.p2);
}

void XmlRecordWriter::WritePen(QDomDocument& document, QDomElement element,
                               const PENXMLDATA& pen, bool thinPen)
{
    static const QString buttons[] = { QStringLiteral("PenBtn0"), QStringLiteral("PenBtn1"),
                                       QStringLiteral("PenBtn2"), QStringLiteral("PenBtn3") };
    if (element.isNull())
        return;
    element.setAttribute(QStringLiteral("Tilt"), pen.Tilt);
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("Pen")) {
            WritePressureCurve(child, pen.Pen);
        } else if (tag == QLatin1String("Erase")) {
            WritePressureCurve(child, pen.Erase);
        } else {
            for (int n = 0; n < 4; ++n) {
                if (tag == buttons[n] && !(thinPen && n == 1))
                    WriteKeyFunction(document, child, pen.PenBtn[n].func);
            }
        }
    }
}

void XmlRecordWriter::WriteExpressKeys(QDomDocument& document, QDomElement element,
                                       const EXPRESSKEYDATA (&keys)[20])
{
    XmlRecordReader::ForEachEntry(element, 20, [&](int i, const QDomElement& entry) {
        WriteKeyFunction(document, entry, keys[i].func);
    });
}

void XmlRecordWriter::WriteLight(QDomElement element, const TABLETAPPCONFIG& config)
{
    if (element.isNull())
        return;
    element.setAttribute(kId, config.color);
    element.setAttribute(QStringLiteral("colorbright"), config.colorbright);
}

void XmlRecordWriter::WriteTablePc(QDomDocument& document, QDomElement element,
                                   const TABLETAPPCONFIG& config)
{
    CXmlConfig::SetElementNumber(document, element, config.TablePC ? 1 : 0);
}

void XmlRecordWriter::WriteRemoteSets(QDomDocument& document, QDomElement element,
                                      const REMOTESETDATA (&sets)[5])
{
    for (QDomElement child = element.firstChildElement(QStringLiteral("Set")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("Set"))) {
        const REMOTESETDATA* set = RecordAt(sets, XmlRecordReader::NumberAttribute(child, kId));
        if (!set)
            continue;
        child.setAttribute(QStringLiteral("enable"), set->enable ? 1 : 0);
        child.setAttribute(QStringLiteral("name"), RecordText(set->name));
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
    element.setAttribute(QStringLiteral("wid"), wid);
    XmlRecordReader::ForEachEntry(element, 4, [&](int i, QDomElement entry) {
        if (entry.isNull())
            return;
        const REMOTERINGDATA& ring = rings[i];
        entry.setAttribute(kId, ring.id);
        entry.setAttribute(QStringLiteral("color"), ring.color);
        entry.setAttribute(QStringLiteral("orderid"), ring.orderid);
        entry.setAttribute(QStringLiteral("colorbright"), ring.colorbright);
        entry.setAttribute(QStringLiteral("speed"), ring.speed);
        entry.setAttribute(QStringLiteral("enable"), ring.enable ? 1 : 0);
        entry.setAttribute(QStringLiteral("name"), RecordText(ring.name));
        CXmlConfig::SetElementString(document, entry,
                                     ring.id == 4 ? RecordText(ring.text) : QString());
    });
}

void XmlRecordWriter::WriteRemoteConfig(QDomDocument& document, QDomElement element,
                                        const REMOTEAPPCONFIG& config)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("K"))
            WriteRemoteSets(document, child, config.Set);
        else if (child.tagName() == QLatin1String("R"))
            WriteRingModes(document, child, config.R, config.wid);
    }
}

