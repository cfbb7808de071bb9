// The settings store writes its documents with its own writer: the text must be the DOM
// writer's, character for character but for the attributes' order (the settings files' own,
// where the DOM writer's follows the hash seed) and for the line end the DOM writer puts
// between a processing instruction and the text after it (which would read back as part of
// that text), for every settings file we ship or keep as a fixture and for the nodes and
// characters a file can hold; what the writer leaves to the DOM writer must still come out the
// same.

#include "settings/ByteSlices.h"
#include "settings/SettingsDocumentCache.h"
#include "settings/SettingsFile.h"
#include "settings/XmlAttributeOrder.h"
#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentText.h"
#include "settings/XmlSectionScan.h"
#include "settings/XmlSectionTexts.h"
#include "tests/support/DomTreeDifference.h"
#include "tests/support/TestLocations.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>

#include <algorithm>
#include <utility>

namespace {

constexpr int kIndent = 2;   // the store's indent

QDomDocument Parse(const QByteArray& bytes)
{
    QDomDocument document;
    if (!document.setContent(bytes))
        qFatal("fixture does not parse");
    return document;
}

// The DOM writer's text with every element's attributes in the settings files' order (the
// writer's; the DOM writer's follows the hash seed). In its text every "<" is markup: each
// start tag's attributes, name="value" with " escaped inside, are put in order.
QString DomWriterText(const QDomDocument& document, int indent)
{
    const QString text = document.toString(indent);
    QString out;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(u'<', at);
        if (open < 0) {
            out += QStringView(text).sliced(at);
            break;
        }
        out += QStringView(text).sliced(at, open - at);
        const QStringView rest = QStringView(text).sliced(open);
        qsizetype end = -1;
        if (rest.startsWith(u"<!--"))
            end = rest.indexOf(u"-->") + 3;
        else if (rest.startsWith(u"<![CDATA["))
            end = rest.indexOf(u"]]>") + 3;
        else if (rest.startsWith(u"<?") || rest.startsWith(u"<!") || rest.startsWith(u"</"))
            end = rest.indexOf(u'>') + 1;
        if (end > 0) {
            out += rest.first(end);
            at = open + end;
            continue;
        }
        // <name( name="value")*( )?(/)?>, taken apart by hand: a name may hold a lone surrogate.
        const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
        qsizetype i = 1;
        while (!isSpace(rest[i]) && rest[i] != u'/' && rest[i] != u'>')
            ++i;
        const QStringView name = rest.sliced(1, i - 1);
        const qsizetype afterName = i;
        QList<std::pair<QStringView, QStringView>> attributes;
        for (;;) {
            qsizetype j = i;
            while (isSpace(rest[j]))
                ++j;
            if (rest[j] == u'/' || rest[j] == u'>')
                break;
            const qsizetype equals = rest.indexOf(u"=\"", j);
            const qsizetype quote = rest.indexOf(u'"', equals + 2);
            if (equals < 0 || quote < 0 || rest.sliced(j, equals - j).contains(u'>')) {
                // A name holding a space (written as it is, no XML): the tag as it stands.
                attributes.clear();
                i = afterName;
                break;
            }
            attributes.append({rest.sliced(j, equals - j), rest.sliced(equals + 2, quote - equals - 2)});
            i = quote + 1;
        }
        const XmlAttributeOrder order(name);
        std::sort(attributes.begin(), attributes.end(),
                  [&order](const auto& a, const auto& b) { return order.Before(a.first, b.first); });
        out += u'<';
        out += name;
        for (const auto& [attributeName, value] : attributes) {
            out += u' ';
            out += attributeName;
            out += QStringLiteral("=\"");
            out += value;
            out += u'"';
        }
        at = open + i;   // the rest of the tag, from the space before "/>" or ">", as it stands
    }
    return out;
}

// The store's writer's text: the DOM writer's in the settings files' attribute order, without
// the line end between a processing instruction and the text right after it. In these tests'
// documents such text never starts with white space or "<" (escaped in text), with which the
// DOM writer's indenting and markup begin.
QString OwnWriterText(const QDomDocument& document, int indent)
{
    static const QRegularExpression joined(QStringLiteral("\\?>\\n(?=[^<\\s])"));
    return DomWriterText(document, indent).replace(joined, QStringLiteral("?>"));
}

} // namespace

class XmlDocumentTextTest : public QObject {
    Q_OBJECT

private slots:
    void filesAsTheDomWriter_data();
    void filesAsTheDomWriter();
    void nodesAndCharacters_data();
    void nodesAndCharacters();
    void builtDocument();
    void sectionsOfTheLastWrite();
    void sectionsOfTheFile_data();
    void sectionsOfTheFile();
    void bothReadersFindTheSameSections_data();
    void bothReadersFindTheSameSections();
    void sectionsTakenWriteTheWholeWrite_data();
    void sectionsTakenWriteTheWholeWrite();
    void wellFormedAsXmlSays_data();
    void wellFormedAsXmlSays();
    void firstChildTagOfAnUnbuiltSection_data();
    void firstChildTagOfAnUnbuiltSection();
};

void XmlDocumentTextTest::filesAsTheDomWriter_data()
{
    QTest::addColumn<QString>("path");
    const QStringList roots{ QString::fromStdString(stylora::test::SourcePath("tests/fixtures/settings")),
                             QString::fromStdString(stylora::test::SourcePath("resources/config")),
                             QString::fromStdString(stylora::test::SourcePath("resources/apps")) };
    int files = 0;
    for (const QString& root : roots) {
        QDirIterator it(root, { QStringLiteral("*.xml") }, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QDomDocument document;
            if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
                continue;   // fixtures of broken files
            QTest::newRow(qPrintable(path.mid(root.size()))) << path;
            ++files;
        }
    }
    QVERIFY(files > 0);
}

void XmlDocumentTextTest::filesAsTheDomWriter()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QDomDocument document = Parse(file.readAll());
    QString text;
    XmlDocumentText::Facts facts;
    const bool written = XmlDocumentText::Write(document, kIndent, &text, &facts);
    if (written) {
        QCOMPARE(text, OwnWriterText(document, kIndent));
        QCOMPARE(facts.survivesRoundTrip, SettingsDocumentCache::SurvivesRoundTrip(document));
        QCOMPARE(facts.allCharactersAllowed, XmlCharacters::AllAllowed(text));
    } else
        qWarning("left to the DOM writer");
    QCOMPARE(XmlDocumentText::ToString(document, kIndent),
             written ? OwnWriterText(document, kIndent) : document.toString(kIndent));
}

void XmlDocumentTextTest::nodesAndCharacters_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("ownWriter");   // written without the DOM writer
    // Text right after a processing instruction: it reads back from this writer's text, not
    // from the DOM writer's.
    QTest::addColumn<bool>("textAfterInstruction");

    QTest::newRow("declaration and empty root")
        << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>") << true << false;
    QTest::newRow("nested, empty and text elements")
        << QByteArray("<a><b><c/><d>text</d></b><e>1</e></a>") << true << false;
    QTest::newRow("many attributes")
        << QByteArray("<a one=\"1\" two=\"2\" three=\"3\" four=\"4\" five=\"5\"><b x=\"\" y=\"y\"/></a>")
        << true << false;
    QTest::newRow("escaped in attributes")
        << QByteArray("<a v=\"&lt;&amp;&quot;'x\" w=\"C:\\Program Files\\a&amp;b.exe\"/>") << true << false;
    QTest::newRow("escaped in text") << QByteArray("<a>&lt;b&amp;c \"q\" 'r'</a>") << true << false;
    QTest::newRow("mixed text and elements")
        << QByteArray("<a>before<b/>between<c>x</c>after</a>") << true << false;
    QTest::newRow("comments")
        << QByteArray("<!-- top --><a><!--inner--><b/><!-- ends in a dash - --></a>") << true << false;
    QTest::newRow("text then comment") << QByteArray("<a>x<!--c-->y</a>") << true << false;
    QTest::newRow("processing instruction inside")
        << QByteArray("<a><?target some data?><b/></a>") << true << false;
    QTest::newRow("text after a processing instruction")
        << QByteArray("<a><b><?target some data?>text</b></a>") << true << true;
    QTest::newRow("text between processing instructions")
        << QByteArray("<a><b><?one?>text<?two data?>and more</b></a>") << true << true;
    QTest::newRow("text before a processing instruction")
        << QByteArray("<a><b>text<?target some data?></b></a>") << true << false;
    QTest::newRow("non-ASCII") << QByteArray("<a n=\"\xc3\xa9\xd0\x96\xf0\x9f\x96\x8c\">\xe6\x97\xa5</a>")
                               << true << false;
    QTest::newRow("greater-than in text") << QByteArray("<a>a &gt; b ]]&gt; c ]]]&gt; d</a>") << true << false;
    QTest::newRow("greater-than in attribute") << QByteArray("<a v=\"a&gt;b ]]&gt;\"/>") << true << false;
    QTest::newRow("line ends and tabs in attribute")
        << QByteArray("<a v=\"1&#xa;2&#xd;3&#x9;4&#xd;&#xa;\"/>") << true << false;
    QTest::newRow("line ends in text") << QByteArray("<a>1\n2&#xd;3\t4&#xd;\n</a>") << true << false;
    QTest::newRow("CDATA") << QByteArray("<a><![CDATA[<x>]]></a>") << true << false;
    QTest::newRow("CDATA between text") << QByteArray("<a><b>x<![CDATA[<y>&]]>z</b></a>") << true << false;
    QTest::newRow("CDATA after a processing instruction")
        << QByteArray("<a><b><?target data?><![CDATA[c]]></b></a>") << true << false;
    QTest::newRow("document type") << QByteArray("<!DOCTYPE a><a/>") << false << false;
}

void XmlDocumentTextTest::nodesAndCharacters()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, ownWriter);
    QFETCH(bool, textAfterInstruction);
    const QDomDocument document = Parse(xml);
    for (int indent : { 0, 1, kIndent, 4 }) {
        QString text;
        XmlDocumentText::Facts facts;
        QCOMPARE(XmlDocumentText::Write(document, indent, &text, &facts), ownWriter);
        if (ownWriter) {
            QCOMPARE(text, OwnWriterText(document, indent));
            if (textAfterInstruction) {
                QVERIFY(facts.survivesRoundTrip);
                QVERIFY(!SettingsDocumentCache::SurvivesRoundTrip(document));   // the DOM writer's text
            } else {
                QCOMPARE(facts.survivesRoundTrip, SettingsDocumentCache::SurvivesRoundTrip(document));
            }
            QCOMPARE(facts.allCharactersAllowed, XmlCharacters::AllAllowed(text));
            // Judged to survive: its text parses into it, so that writing it again gives the
            // same text.
            if (facts.survivesRoundTrip)
                QCOMPARE(DomTreeDifference(Parse(text.toUtf8()), document), QString());
        }
        QCOMPARE(XmlDocumentText::ToString(document, indent),
                 ownWriter ? OwnWriterText(document, indent) : document.toString(indent));
        // A document judged to survive is the one its text parses into.
        if (SettingsDocumentCache::SurvivesRoundTrip(document)) {
            const QString written = document.toString(indent);
            QCOMPARE(Parse(written.toUtf8()).toString(indent), written);
        }
    }
    QCOMPARE(XmlDocumentText::ToString(document, -1), document.toString(-1));
}

// A document the store builds itself (created and imported nodes, empty text, attributes set
// after children) as a save makes it.
void XmlDocumentTextTest::builtDocument()
{
    QDomDocument document;
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement root = document.createElement(QStringLiteral("Settings"));
    document.appendChild(root);
    QDomElement app = document.createElement(QStringLiteral("App"));
    root.appendChild(app);
    app.appendChild(document.createElement(QStringLiteral("Empty")))
        .appendChild(document.createTextNode(QString()));
    QDomElement value = document.createElement(QStringLiteral("Value"));
    value.appendChild(document.createTextNode(QStringLiteral("3 & 4")));
    app.appendChild(value);
    app.setAttribute(QStringLiteral("path"), QStringLiteral("C:\\a \"b\".exe"));
    app.setAttribute(QStringLiteral("name"), QStringLiteral("A"));
    root.appendChild(document.importNode(app, true));

    // The empty text node does not come back from the file: the walk that writes says so.
    QString text;
    XmlDocumentText::Facts facts;
    QVERIFY(XmlDocumentText::Write(document, kIndent, &text, &facts));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QVERIFY(!facts.survivesRoundTrip);
    QVERIFY(facts.allCharactersAllowed);
    QVERIFY(!SettingsDocumentCache::SurvivesRoundTrip(document));

    // Nor two text nodes side by side (read back as one), deep in the tree.
    app.firstChildElement(QStringLiteral("Empty")).firstChild().setNodeValue(QStringLiteral("x"));
    value.appendChild(document.createTextNode(QStringLiteral("5")));
    QVERIFY(XmlDocumentText::Write(document, kIndent, &text, &facts));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QVERIFY(!facts.survivesRoundTrip);

    value.removeChild(value.lastChild());
    QDomElement kept = root.lastChildElement(QStringLiteral("App"));
    kept.firstChildElement(QStringLiteral("Empty")).firstChild().setNodeValue(QStringLiteral("y"));
    QVERIFY(XmlDocumentText::Write(document, kIndent, &text, &facts));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QVERIFY(facts.survivesRoundTrip);

    // Characters XML cannot hold, wherever they stand: the walk notices every one.
    const QString bad[] = { QStringLiteral("a\u0001b"), QString(QChar(0xFFFE)),
                            QString(QChar(0xD800)) + QStringLiteral("x"),
                            QStringLiteral("ok \U0001F58C") };
    for (const QString& value : bad) {
        for (int place = 0; place < 4; ++place) {
            QDomDocument doc;
            QDomElement element = doc.createElement(place == 0 ? QStringLiteral("E") + value
                                                               : QStringLiteral("E"));
            doc.appendChild(element);
            if (place == 1)
                element.setAttribute(QStringLiteral("v"), value);
            else if (place == 2)
                element.appendChild(doc.createTextNode(value));
            else if (place == 3)
                element.appendChild(doc.createComment(value));
            QVERIFY(XmlDocumentText::Write(doc, kIndent, &text, &facts));
            QCOMPARE(text, DomWriterText(doc, kIndent));
            QCOMPARE(facts.allCharactersAllowed, XmlCharacters::AllAllowed(text));
        }
    }
}

// A save that names the one device it changed gets the text of the others from the write
// before: the same text as a whole write, whatever became of the devices around it.
void XmlDocumentTextTest::sectionsOfTheLastWrite()
{
    QDomDocument document = Parse(
        "<?xml version='1.0' encoding='UTF-8'?>\n"
        "<Settings><Config version=\"1\">"
        "<MA><Tablet name=\"a\" notes=\"\"><K id=\"1\">x</K></Tablet></MA>"
        "<MB><Tablet name=\"b\"><K id=\"2\">y</K></Tablet></MB>"
        "<MC><Remote name=\"c\"/></MC>"
        "</Config><AppList><App>p</App></AppList></Settings>");
    QDomElement config = document.documentElement().firstChildElement(QStringLiteral("Config"));
    auto device = [&](const char* tag) { return config.firstChildElement(QLatin1String(tag)); };
    XmlSectionTexts sections;
    QString text;
    XmlDocumentText::Facts facts;
    auto writeNaming = [&](const QDomElement& changed) {
        if (changed.isNull())
            sections.ReuseNone();
        else
            sections.ReuseAllBut(changed);
        ByteSlices bytes;
        const bool written = XmlDocumentText::WriteUtf8(document, kIndent, &bytes, &facts, &sections);
        text = QString::fromUtf8(bytes.Join());
        return written;
    };

    // The first write names a device: nothing kept yet, every device written.
    QVERIFY(writeNaming(device("MB")));
    QCOMPARE(text, DomWriterText(document, kIndent));

    // The changed device afresh, the others from the last write.
    device("MB").firstChildElement().setAttribute(QStringLiteral("name"), QStringLiteral("b2"));
    device("MB").firstChildElement().firstChildElement().firstChild().setNodeValue(QStringLiteral("z & w"));
    QVERIFY(writeNaming(device("MB")));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QVERIFY(facts.survivesRoundTrip && facts.allCharactersAllowed);

    // What they are made of: a change the caller did not vouch for stays unseen until a
    // write that names no device.
    device("MA").firstChildElement().setAttribute(QStringLiteral("name"), QStringLiteral("a2"));
    QVERIFY(writeNaming(device("MB")));
    QVERIFY(text.contains(QLatin1String("name=\"a\"")));
    QVERIFY(writeNaming(QDomElement()));
    QCOMPARE(text, DomWriterText(document, kIndent));

    // A device removed, one added, one replaced by a new element of the same tag.
    config.removeChild(device("MC"));
    QDomElement added = document.createElement(QStringLiteral("MD"));
    added.appendChild(document.createElement(QStringLiteral("Remote")));
    config.appendChild(added);
    QVERIFY(writeNaming(added));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QDomElement replacement = device("MA").cloneNode(true).toElement();
    replacement.firstChildElement().setAttribute(QStringLiteral("name"), QStringLiteral("a3"));
    config.replaceChild(replacement, device("MA"));
    QVERIFY(writeNaming(added));
    QCOMPARE(text, DomWriterText(document, kIndent));

    // Its neighbours changed: text beside a device changes how it is indented.
    config.insertBefore(document.createTextNode(QStringLiteral("t")), device("MB"));
    QVERIFY(writeNaming(added));
    QCOMPARE(text, DomWriterText(document, kIndent));
    config.removeChild(device("MB").previousSibling());

    // A character XML cannot hold in a kept device is still known to the next write.
    device("MB").firstChildElement().setAttribute(QStringLiteral("notes"), QStringLiteral("a\u0001"));
    QVERIFY(writeNaming(device("MB")));
    QVERIFY(writeNaming(added));
    QCOMPARE(text, DomWriterText(document, kIndent));
    QVERIFY(!facts.allCharactersAllowed);
    QVERIFY(facts.survivesRoundTrip);

    // Another document with devices of the same tags takes nothing from these.
    QDomDocument other = document.cloneNode(true).toDocument();
    other.documentElement().firstChildElement().firstChildElement(QStringLiteral("MB"))
        .firstChildElement().setAttribute(QStringLiteral("name"), QStringLiteral("other"));
    sections.ReuseAllBut(other.documentElement().firstChildElement().firstChildElement(QStringLiteral("MD")));
    ByteSlices bytes;
    QVERIFY(XmlDocumentText::WriteUtf8(other, kIndent, &bytes, &facts, &sections));
    QCOMPARE(bytes.Join(), DomWriterText(other, kIndent).toUtf8());
}

void XmlDocumentTextTest::sectionsOfTheFile_data()
{
    QTest::addColumn<QByteArray>("device");   // the second device's text in the file
    QTest::addColumn<QList<int>>("taken");    // the sections whose text the file gives
    // The application list beside Config, and whether its text is taken from the file.
    QTest::addColumn<QByteArray>("appList");
    QTest::addColumn<bool>("appListTaken");
    const QByteArray appList("  <AppList>\n    <App>p</App>\n  </AppList>\n");

    const QList<int> all{0, 1, 2};
    const QList<int> notSecond{0, 2};
    QTest::newRow("as the writer writes it")
        << QByteArray("    <MB>\n      <Tablet name=\"b&amp;&lt;&quot;'\">\n        <K id=\"2\">y &amp; \"z\"</K>\n"
                      "        <E/>\n      </Tablet>\n    </MB>\n") << all << appList << true;
    QTest::newRow("non-ASCII")
        << QByteArray("    <MB>\n      <K n=\"\xc3\xa9\">\xe6\x97\xa5\xf0\x9f\x96\x8c</K>\n    </MB>\n") << all << appList << true;
    QTest::newRow("empty device") << QByteArray("    <MB/>\n") << all << appList << true;
    QTest::newRow("empty element written open")
        << QByteArray("    <MB>\n      <E></E>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("space before the slash") << QByteArray("    <MB>\n      <E />\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("indented by a tab") << QByteArray("\t<MB>\n      <E/>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("indented deeper") << QByteArray("    <MB>\n        <E/>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("two elements on a line") << QByteArray("    <MB>\n      <E/><F/>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("single quotes") << QByteArray("    <MB>\n      <E a='1'/>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("character reference") << QByteArray("    <MB>\n      <K>&#65;</K>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("quote escaped in text")
        << QByteArray("    <MB>\n      <K>&quot;</K>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("greater-than in text") << QByteArray("    <MB>\n      <K>a &gt; b</K>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("comment inside") << QByteArray("    <MB>\n      <!--c-->\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("text beside an element")
        << QByteArray("    <MB>\n      <K>a<E/></K>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("spaces around text") << QByteArray("    <MB>\n      <K> a </K>\n    </MB>\n") << all << appList << true;
    QTest::newRow("CDATA") << QByteArray("    <MB>\n      <K><![CDATA[a]]></K>\n    </MB>\n") << notSecond << appList << true;
    QTest::newRow("carriage returns") << QByteArray("    <MB>\r\n      <E/>\r\n    </MB>\r\n") << notSecond << appList << true;
    QTest::newRow("text beside the devices") << QByteArray("    t\n") << QList<int>{} << appList << true;
    const QByteArray second("    <MB/>\n");
    QTest::newRow("application list indented by a tab")
        << second << all << QByteArray("\t<AppList>\n    <App>p</App>\n  </AppList>\n") << false;
    QTest::newRow("comment in the application list")
        << second << all << QByteArray("  <AppList>\n    <!--c-->\n  </AppList>\n") << false;
    QTest::newRow("empty application list") << second << all << QByteArray("  <AppList/>\n") << true;
}

// A document just read: the sections whose text in the file is what the writer writes are
// taken as they stand by its first write, and that write gives the writer's text all the same.
void XmlDocumentTextTest::sectionsOfTheFile()
{
    QFETCH(QByteArray, device);
    QFETCH(QList<int>, taken);
    QFETCH(QByteArray, appList);
    QFETCH(bool, appListTaken);
    const QByteArray file = "<?xml version='1.0' encoding='UTF-8'?>\n<Settings>\n  <Config version=\"1\">\n"
                            "    <MA>\n      <Tablet name=\"a\"/>\n    </MA>\n"
        + device + "    <MC>\n      <Remote name=\"c\">r</Remote>\n    </MC>\n  </Config>\n"
        + appList + "</Settings>\n";
    QDomDocument document;
    XmlSectionScan scan;
    QVERIFY(SettingsFile::ParseDocument(file, QStringLiteral("config.xml"), document, "null", &scan));
    QList<int> found;
    bool appListFound = false;
    qsizetype takenBytes = 0;   // of the sections but the first, which the write changes
    for (const XmlSectionScan::Section& section : scan.Sections()) {
        if (section.outer) {
            QCOMPARE(section.index, 1);   // after Config
            appListFound = true;
        } else {
            found << section.index;
        }
        takenBytes += section.outer || section.index != 0 ? section.byteSize : 0;
    }
    QCOMPARE(found, taken);
    QCOMPARE(appListFound, appListTaken);

    SettingsDocumentCache cache;
    cache.Keep(document, file, SettingsDocumentCache::Use::Change, scan.TakeSections());
    QDomElement first = document.documentElement().firstChildElement().firstChildElement();
    first.firstChildElement().setAttribute(QStringLiteral("name"), QStringLiteral("a2"));
    XmlSectionTexts* sections = cache.SectionTexts(document);
    QVERIFY(sections);
    sections->ReuseAllBut(first);
    bool wholeDocument = false;
    const ByteSlices bytes = SettingsFile::EncodedSlices(document, QStringLiteral("config.xml"),
                                                         &wholeDocument, nullptr, sections);
    QCOMPARE(bytes.Join(), DomWriterText(document, kIndent).toUtf8());
    QString text;
    if (!XmlDocumentText::Write(document, kIndent, &text))
        return;   // the DOM writer's document: nothing taken
    // The sections taken from the file are slices of its bytes (neighbours joined), not
    // copies.
    qsizetype fromFile = 0;
    for (const ByteSlices::Slice& slice : bytes.Slices())
        fromFile += slice.bytes.constData() == file.constData() ? slice.size : 0;
    QCOMPARE(fromFile, takenBytes);
}

void XmlDocumentTextTest::sectionsTakenWriteTheWholeWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    // Qt's reader lets a NUL through in an attribute's name; the writer leaves it out.
    const QByteArray nulName = QByteArray("<K a") + QByteArray(3, '\0') + QByteArray("b=\"1\">x</K>");
    QTest::newRow("a NUL in a name inside a device")
        << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<Settings>\n  <C>\n    <MA/>\n    <MB>\n      ")
            + nulName + QByteArray("\n    </MB>\n  </C>\n</Settings>\n");
    QTest::newRow("a NUL in a name beside Config")
        << QByteArray("<?xml version='1.0' encoding='UTF-8'?>\n<Settings>\n  <C>\n    <MA/>\n  </C>\n  ")
            + nulName + QByteArray("\n</Settings>\n");
}

// A document just read and changed in its first device, written taking the other sections
// from the file, gives the bytes of a write of the whole document (what the writer leaves out
// included).
void XmlDocumentTextTest::sectionsTakenWriteTheWholeWrite()
{
    QFETCH(QByteArray, file);
    QDomDocument document;
    XmlSectionScan scan;
    QVERIFY(SettingsFile::ParseDocument(file, QStringLiteral("config.xml"), document, "null", &scan));
    SettingsDocumentCache cache;
    cache.Keep(document, file, SettingsDocumentCache::Use::Change, scan.TakeSections());
    XmlSectionTexts* sections = cache.SectionTexts(document);
    QVERIFY(sections);
    QDomElement first = document.documentElement().firstChildElement().firstChildElement();
    first.setAttribute(QStringLiteral("name"), QStringLiteral("changed"));
    sections->ReuseAllBut(first);
    bool wholeDocument = true;
    const QByteArray taken = SettingsFile::EncodedSlices(document, QStringLiteral("config.xml"),
                                                         &wholeDocument, nullptr, sections).Join();
    const QByteArray whole = SettingsFile::EncodedSlices(document, QStringLiteral("config.xml"),
                                                         &wholeDocument).Join();
    QCOMPARE(taken, whole);
    QVERIFY(!whole.contains('\0'));
}

void XmlDocumentTextTest::bothReadersFindTheSameSections_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("built");   // the scan builds the document on its pass
    const QString head = QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n<S>\n  <C>\n");
    const QString tail = QStringLiteral("  </C>\n</S>\n");
    const QString plain = QStringLiteral("    <MA>\n      <T name=\"a\"/>\n    </MA>\n");
    const auto row = [&](const char* name, const QString& device, bool built = false) {
        QTest::newRow(name) << head + plain + device + plain + tail << built;
    };
    row("as the writer writes it", QStringLiteral("    <MB>\n      <T n=\"b&amp;&lt;&quot;'\">y &amp; \"z\"</T>\n    </MB>\n"), true);
    row("single quotes around entities", QStringLiteral("    <MB>\n      <T n='&apos;&quot;'/>\n    </MB>\n"), true);
    row("character references", QStringLiteral("    <MB>\n      <T n=\"&#65;&#x42;\">&#x1F58C;</T>\n    </MB>\n"), true);
    row("white space in an attribute", QStringLiteral("    <MB>\n      <T n=\"a\tb\r\nc\nd\"/>\n    </MB>\n"), true);
    row("carriage returns in text", QStringLiteral("    <MB>\r\n      <T>a\r\nb\rc</T>\r\n    </MB>\r\n"), true);
    row("greater-than everywhere", QStringLiteral("    <MB>\n      <T n=\">\">a > b</T>\n    </MB>\n"), true);
    row("markup inside comments and CDATA", QStringLiteral("    <MB>\n      <!-- <T> -->\n      <T><![CDATA[<a>&amp;]]></T>\n    </MB>\n"));
    row("processing instruction", QStringLiteral("    <MB>\n      <?p <x>?>\n    </MB>\n"), true);
    row("space inside tags", QStringLiteral("    <MB >\n      <T  n = \"1\" />\n    </MB\n>\n"), true);
    row("spaces of other kinds", QStringLiteral("    <MB>\n      <T>\u00a0\u2003</T>\n      <U> \u00a0x </U>\n    </MB>\n"), true);
    row("comments and instructions around",
        QStringLiteral("    <!-- a -->\n    <?p data ?>\n    <MB>\n      <T/>\n    </MB>\n"), true);
    row("non-ASCII before the devices after it",
        QStringLiteral("    <MB>\n      <T n=\"\u00e9\">\u65e5\U0001F58C</T>\n    </MB>\n"), true);
    row("text beside the devices", QStringLiteral("    t &amp; u\n"));
    row("unknown entity", QStringLiteral("    <MB>\n      <T>&nbsp;</T>\n    </MB>\n"));
    row("reference to no character", QStringLiteral("    <MB>\n      <T>&#0;&#xD800;</T>\n    </MB>\n"));
    row("end tag that does not match", QStringLiteral("    <MB>\n      <T></U>\n    </MB>\n"));
    row("attributes not set apart", QStringLiteral("    <MB>\n      <T a=\"1\"b=\"2\"/>\n    </MB>\n"));
    row("less-than in an attribute", QStringLiteral("    <MB>\n      <T a=\"<\"/>\n    </MB>\n"));
    row("unclosed", QStringLiteral("    <MB>\n      <T a=\"1"));
    row("too deep", QStringLiteral("    <MB><a><b><c><d><e><f><g><h/></g></f></e></d></c></b></a></MB>\n"));
    QTest::newRow("document type with an entity")
        << QStringLiteral("<?xml version='1.0'?>\n<!DOCTYPE S [<!ENTITY e \"<x><y/></x>\">]>\n<S>\n  <C>\n")
            + plain + QStringLiteral("    <MB>\n      <T>&e;</T>\n    </MB>\n") + tail << false;
    QTest::newRow("second document element") << head + plain + tail + QStringLiteral("<S/>\n") << false;
    QTest::newRow("standalone declared")
        << QStringLiteral("<?xml version='1.0' standalone='yes'?>\n<S/>\n") << false;
    QTest::newRow("no declaration, a comment after") << QStringLiteral("<S a=\"1\"/>\n<!-- e -->\n") << true;
    QTest::newRow("empty") << QString() << false;
    // Qt's reader reports an element left open at the end after text it has read past: the
    // scan finds no bracket where the element's text would start.
    QTest::newRow("text, then an element left open beside Config")
        << QStringLiteral("<?xml version='1.0' encoding='UTF-9'?>\n<Settings>\n  <Config version=\"1\"/>"
                          "t!-- \U0001F58C -->\n  <s>\n") << false;

    // The shipped files, as they are and as the store writes them.
    for (const QString& root : { QString::fromStdString(stylora::test::SourcePath("resources/config")),
                                 QString::fromStdString(stylora::test::SourcePath("resources/apps")) }) {
        QDirIterator it(root, { QStringLiteral("*.xml") }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            QTest::newRow(qPrintable(path)) << text << false;
            QDomDocument document;
            if (document.setContent(text)) {
                QTest::newRow(qPrintable(path + QStringLiteral(" written")))
                    << XmlDocumentText::ToString(document, kIndent) << true;
            }
        }
    }
}

// The scan's own tokenizer, and QXmlStreamReader where it leaves off, find what
// QXmlStreamReader alone finds, in plain files and in every kind of markup around them; the
// document it builds on the same pass is the one QDomDocument::setContent builds.
void XmlDocumentTextTest::bothReadersFindTheSameSections()
{
    QFETCH(QString, text);
    QFETCH(bool, built);
    constexpr int kDepthLimit = 8;
    XmlSectionScan own;
    XmlSectionScan qt;
    QDomDocument document;
    bool wasBuilt = false;
    const bool read = own.ReadAndBuild(text, kIndent, kDepthLimit, document, wasBuilt);
    QCOMPARE(read, qt.Read(text, kIndent, kDepthLimit, XmlSectionScan::Tokens::QtReader));
    QCOMPARE(own.Sections().size(), qt.Sections().size());
    for (std::size_t i = 0; i < own.Sections().size(); ++i) {
        QCOMPARE(own.Sections()[i].index, qt.Sections()[i].index);
        const XmlSectionScan::Section& section = own.Sections()[i];
        QCOMPARE(section.start, qt.Sections()[i].start);
        QCOMPARE(section.size, qt.Sections()[i].size);
        QCOMPARE(section.byteStart, qt.Sections()[i].byteStart);
        QCOMPARE(section.byteSize, qt.Sections()[i].byteSize);
        // Where the section's text is in the file's bytes.
        QCOMPARE(text.toUtf8().sliced(section.byteStart, section.byteSize),
                 text.sliced(section.start, section.size).toUtf8());
    }
    if (built)
        QVERIFY(wasBuilt);
    if (wasBuilt) {
        QDomDocument parsed;
        QVERIFY(parsed.setContent(text));
        QCOMPARE(DomTreeDifference(document, parsed), QString());
        QCOMPARE(document.toString(kIndent), parsed.toString(kIndent));
    }
}

// Bytes of a string literal, NULs included.
template <qsizetype N>
QByteArray Bytes(const char (&text)[N])
{
    return QByteArray(text, N - 1);
}

void XmlDocumentTextTest::wellFormedAsXmlSays_data()
{
    QTest::addColumn<QByteArray>("element");   // a child of the document element
    QTest::addColumn<bool>("wellFormed");
    QTest::addColumn<bool>("built");           // by the one-pass reader itself

    // Names.
    QTest::newRow("name holding [") << Bytes("<App[x id=\"1\"/>") << false << false;
    QTest::newRow("attribute name holding |") << Bytes("<App id|x=\"1\"/>") << false << false;
    QTest::newRow("name ending in :") << Bytes("<App:/>") << false << false;
    QTest::newRow("attribute name ending in :") << Bytes("<App id:=\"1\"/>") << false << false;
    QTest::newRow("name with two :") << Bytes("<a:b:c/>") << false << false;
    QTest::newRow("name holding a multiplication sign") << Bytes("<a\xc3\x97/>") << false << false;
    QTest::newRow("name of digits, - and .") << Bytes("<a1-.b c_2=\"1\"/>") << true << true;
    QTest::newRow("prefixed names") << Bytes("<x:a x:b=\"1\"/>") << true << false;
    QTest::newRow("names beyond ASCII") << Bytes("<Ger\xc3\xa4t Gr\xc3\xb6\xc3\x9f\x65=\"1\"/>") << true << false;
    // Characters XML cannot hold, anywhere.
    QTest::newRow("NUL in an application path") << Bytes("<path>C:\\Apps\\pa\0int.exe</path>") << false << false;
    QTest::newRow("control character in text") << Bytes("<T>a\x01</T>") << false << false;
    QTest::newRow("vertical tab in an attribute") << Bytes("<T a=\"\x0b\"/>") << false << false;
    QTest::newRow("U+FFFE in text") << Bytes("<T>\xef\xbf\xbe</T>") << false << false;
    QTest::newRow("U+FFFF in an attribute") << Bytes("<T a=\"\xef\xbf\xbf\"/>") << false << false;
    QTest::newRow("U+FFFF in a comment") << Bytes("<!--\xef\xbf\xbf-->") << false << false;
    QTest::newRow("control character in a processing instruction") << Bytes("<?p \x02?>") << false << false;
    QTest::newRow("control character in CDATA") << Bytes("<T><![CDATA[\x1f]]></T>") << false << false;
    QTest::newRow("U+FDD0 and a character beyond the first plane")
        << Bytes("<T a=\"\xef\xb7\x90\">\xf0\x9f\x96\x8c</T><!--\xf0\x9f\x96\x8c-->") << true << true;
    // The end of a CDATA section.
    QTest::newRow("]]> in text") << Bytes("<T>a ]]> b</T>") << false << false;
    QTest::newRow("]]]> in text") << Bytes("<T>]]]></T>") << false << false;
    QTest::newRow("]]> in an attribute, ]]&gt; in text") << Bytes("<T a=\"]]>\">]]&gt; ] ]></T>") << true << true;
    // Line ends: a line feed, whatever ended the line in the file.
    QTest::newRow("CR LF and CR in a comment") << Bytes("<!-- a\r\nb\rc -->") << true << true;
    QTest::newRow("CR LF and CR in a processing instruction") << Bytes("<?p a\r\nb\r?>") << true << true;
    QTest::newRow("CR LF in CDATA") << Bytes("<T><![CDATA[a\r\nb]]></T>") << true << false;
}

// The one-pass reader of UTF-8 settings files refuses exactly what XML refuses: a text it
// builds a document of is well-formed and gives setContent's document, and the settings
// reader as a whole comes to setContent's outcome on the same text in UTF-8 (the one-pass
// reader, then setContent where it leaves off) and in UTF-16 (setContent alone).
void XmlDocumentTextTest::wellFormedAsXmlSays()
{
    QFETCH(QByteArray, element);
    QFETCH(bool, wellFormed);
    QFETCH(bool, built);
    const QByteArray utf8 = "<?xml version='1.0' encoding='UTF-8'?>\n<S>\n  " + element + "\n</S>\n";
    QDomDocument parsed;
    QCOMPARE(parsed.setContent(utf8), wellFormed);

    const QString text = QString::fromUtf8(utf8);
    XmlSectionScan scan;
    QDomDocument document;
    bool wasBuilt = false;
    QVERIFY(scan.ReadAndBuild(text, kIndent, SettingsFile::kMaxNestingDepth, document, wasBuilt));
    QCOMPARE(wasBuilt, built);
    if (wasBuilt)
        QCOMPARE(DomTreeDifference(document, parsed), QString());

    QString utf16Text = text;
    utf16Text.replace(QStringLiteral("encoding='UTF-8'"), QStringLiteral("encoding='UTF-16'"));
    QStringEncoder encoder(QStringEncoder::Utf16, QStringConverter::Flag::WriteBom);
    for (const QByteArray& bytes : { utf8, QByteArray(encoder.encode(utf16Text)) }) {
        if (!wellFormed)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^parse file failed at line")));
        QDomDocument read;
        QCOMPARE(SettingsFile::ParseDocument(bytes, QStringLiteral("config.xml"), read, "null"), wellFormed);
        if (wellFormed) {
            // Both encodings give the same tree but for the declaration's encoding.
            read.firstChild().toProcessingInstruction().setData(parsed.firstChild().nodeValue());
            QCOMPARE(DomTreeDifference(read, parsed), QString());
        }
    }
}

void XmlDocumentTextTest::firstChildTagOfAnUnbuiltSection_data()
{
    QTest::addColumn<QByteArray>("text");       // the section's text, as kept from the file
    QTest::addColumn<bool>("tells");
    QTest::addColumn<QString>("tag");
    QTest::newRow("first child") << QByteArray("    <M01>\n      <Tablet id=\"1\">\n") << true << "Tablet";
    QTest::newRow("empty child") << QByteArray("    <M01>\n      <Remote/>\n    </M01>\n") << true << "Remote";
    QTest::newRow("'>' in a value") << QByteArray("    <M01 note=\"a>b\" x='c>'>\n      <Tablet>") << true << "Tablet";
    QTest::newRow("empty element") << QByteArray("    <M01 note=\"a\"/>\n") << true << QString();
    QTest::newRow("text first") << QByteArray("    <M01>text</M01>\n") << false << QString();
    QTest::newRow("text, then a child") << QByteArray("    <M01>text<Tablet/></M01>\n") << false << QString();
    QTest::newRow("no child") << QByteArray("    <M01>\n    </M01>\n") << true << QString();
    QTest::newRow("cut in a name") << QByteArray("    <M01>\n      <Tabl") << false << QString();
    QTest::newRow("cut in an attribute") << QByteArray("    <M01 note") << false << QString();
    QTest::newRow("cut in a value") << QByteArray("    <M01 note=\"a>") << false << QString();
    QTest::newRow("no start tag") << QByteArray("    M01>") << false << QString();
}

// What a device's load reads of a device it leaves as text: its section's tag, from the text
// alone; a text that does not tell gives nothing, whatever it ends with.
void XmlDocumentTextTest::firstChildTagOfAnUnbuiltSection()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, tells);
    QFETCH(QString, tag);
    QDomDocument document;
    QDomElement config = document.appendChild(document.createElement(QStringLiteral("Config"))).toElement();
    const QDomElement device = config.appendChild(document.createElement(QStringLiteral("M01"))).toElement();
    XmlSectionTexts::Section section;
    section.node = device;
    section.depth = 2;
    section.unbuilt = true;
    section.text.Append(ByteSlices::Slice{ QByteArray("<x>") + text, 3, text.size() });
    XmlSectionTexts sections;
    sections.Seed(config, { section });
    const std::optional<QString> found = sections.UnbuiltFirstChildTag(device);
    QCOMPARE(found.has_value(), tells);
    if (tells)
        QCOMPARE(*found, tag);
    QVERIFY(!sections.UnbuiltFirstChildTag(config).has_value());   // no unbuilt section
}

QTEST_GUILESS_MAIN(XmlDocumentTextTest)
#include "XmlDocumentTextTest.moc"
