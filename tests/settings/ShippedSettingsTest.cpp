// The shipped config.xml, Template.xml and application profiles hold everything the
// loaders and savers look for, where they look for it.

#include "SettingsTestUtil.h"
#include "settings/XmlRecordReader.h"
#include "tests/support/TestLocations.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace SettingsTest;

namespace {

// The order of these four matters: kTemplateFile and kConfigFile are built from kConfigDir during
// static initialisation, so they must stay below it. kConfigDir has no trailing slash, so the
// names added to it bring their own. kAppsDir ends in one: file names are appended to it directly,
// and a found profile's path is compared with it as it stands.
const QString kConfigDir = QString::fromStdString(stylora::test::SourcePath("resources/config"));
const QString kAppsDir = QString::fromStdString(stylora::test::SourcePath("resources/apps/"));
const QString kTemplateFile = kConfigDir + QStringLiteral("/Template.xml");
const QString kConfigFile = kConfigDir + QStringLiteral("/config.xml");

// Takes child nodes of every kind, not just elements, so a comment appears as "#comment" and
// breaks an exact comparison of tags. Order and duplicates are kept. A null parent gives an empty
// list, which is how a missing element fails the comparisons below.
QStringList ChildTags(const QDomNode& parent)
{
    QStringList tags;
    for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
        tags << child.nodeName();
    return tags;
}

// Looks at direct children and returns a null element when none has the tag. A null element can be
// asked for children, text or attributes and yields nothing, so nested calls need no checks in
// between.
QDomElement Child(const QDomElement& parent, const char* tag)
{
    return parent.firstChildElement(QLatin1String(tag));
}

// Tests presence, not content: an attribute with an empty value passes, and a null element fails
// for any name asked of it.
bool HasAttributes(const QDomElement& element, const QStringList& names)
{
    for (const QString& name : names) {
        if (!element.hasAttribute(name))
            return false;
    }
    return true;
}

// The number must be whole and fit 16 bits: "-5" and "32767" pass, while "40000", "1.5" and empty
// text do not.
bool IsNumber(const QString& text)
{
    bool ok = false;
    text.toShort(&ok);
    return ok;
}

// "VK:SC" pairs joined by "+", combinations joined by ",".
bool ValidKeyCodes(const QString& codes)
{
    // Anchored at both ends with at least one pair required, so empty text or a dangling "+" or
    // "," fails. "17:29+90:44,27:1" passes as two combinations, the first made of two pairs.
    static const QRegularExpression pattern(
        QStringLiteral("^\\d+:\\d+(\\+\\d+:\\d+)*(,\\d+:\\d+(\\+\\d+:\\d+)*)*$"));
    return pattern.match(codes).hasMatch();
}

// Why a function assignment (group, id, text) would not run, or an empty text when it is
// well formed.
QString FunctionProblem(int group, int action, const QString& text)
{
    // The list has gaps: 406, 410 and 411 are refused, which a range test like the one for group 5
    // would let through.
    static const QList<int> windowFunctions = { 401, 402, 403, 404, 405, 407, 408, 409, 412 };
    // Splitting keeps empty fields, so empty text gives one field and three bars give four. The
    // cases below test the field count before they index, and leave the fields between the leading
    // number and the codes unchecked.
    const QStringList fields = text.split(QLatin1Char('|'));
    switch (group) {
    case 1:
        return action >= 101 && action <= 105 && text.isEmpty() ? QString() : "mouse";
    // "2|a|b|17:29" has the four fields and the key codes in the last one, so it passes;
    // "2|a|17:29" has three and is reported.
    case 2:
        return action == 2 && fields.size() == 4 && fields[0] == QLatin1String("2")
                && ValidKeyCodes(fields[3])
            ? QString()
            : "keystroke";
    case 3: {
        // Single digits joined by "+": "1+3" passes, while "0", "10" and an empty field do not.
        static const QRegularExpression codes(QStringLiteral("^[1-9](\\+[1-9])*$"));
        return action == 3 && fields.size() == 3 && fields[0] == QLatin1String("3")
                && codes.match(fields[2]).hasMatch()
            ? QString()
            : "modifier";
    }
    case 4:
        return windowFunctions.contains(action) && text.isEmpty() ? QString() : "window";
    case 5:
        return action >= 501 && action <= 517 && text.isEmpty() ? QString() : "function";
    case 6:
        return action >= 602 && action <= 606 && text.isEmpty() ? QString() : "system";
    case 7:
    case 9:
        // These two groups have one action each, numbered like the group itself: 7 with 7 passes,
        // 7 with 9 does not.
        return action == group && text.isEmpty() ? QString() : "eraser/none";
    default:
        // A missing or non-numeric group attribute is read as 0 by the caller's toInt(), so it
        // ends up here and is reported as "group 0".
        return QStringLiteral("group %1").arg(group);
    }
}

// Collects the elements in document order, each one before its own descendants, and leaves out
// root itself.
QList<QDomElement> Descendants(const QDomElement& root)
{
    QList<QDomElement> all;
    for (QDomElement e = root.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        all << e << Descendants(e);
    return all;
}

// Checks every function assignment below root; returns the problems found.
QStringList FunctionProblems(const QDomElement& root, const QString& file)
{
    QStringList problems;
    int assignments = 0;
    for (const QDomElement& e : Descendants(root)) {
        const QString tag = e.tagName();
        // The line number is the one the parser recorded, so a reported problem points into the
        // shipped file. This needs a document read from text rather than one built in memory.
        const QString where = file + QLatin1Char(' ') + tag + QLatin1Char(' ') + QString::number(e.lineNumber());
        if (tag == QLatin1String("Key") || tag.startsWith(QLatin1String("PenBtn"))) {
            ++assignments;
            // The attribute id carries the group and Actid the action, the reverse of what the
            // names may suggest.
            const QString problem = FunctionProblem(e.attribute(QStringLiteral("id")).toInt(),
                                                    e.attribute(QStringLiteral("Actid")).toInt(),
                                                    e.text());
            if (!problem.isEmpty())
                problems << where + QStringLiteral(": ") + problem;
        } else if (tag == QLatin1String("RingMode")) {
            const int id = e.attribute(QStringLiteral("id")).toInt();
            const QStringList fields = e.text().split(QLatin1Char('|'));
            // Mode 4 takes six fields with key codes in the last two, as in "4|a|b|c|17:29|27:1".
            // Modes 1, 2, 3 and 5 must have no text. A missing id reads as 0 and fails the range
            // test.
            const bool ok = id == 4 ? fields.size() == 6 && fields[0] == QLatin1String("4")
                                          && ValidKeyCodes(fields[4]) && ValidKeyCodes(fields[5])
                                    : id >= 1 && id <= 5 && e.text().isEmpty();
            if (!ok || !HasAttributes(e, { "id", "color", "orderid", "colorbright", "speed",
                                           "enable", "name" }))
                problems << where + QStringLiteral(": ring mode");
        }
    }
    // Keeps a file from passing because nothing in it was recognised, for example after its key
    // elements were renamed. Ring modes do not count as assignments. Files whose root is Settings
    // may hold none.
    if (assignments == 0 && root.tagName() != QLatin1String("Settings"))
        problems << file + QStringLiteral(": no function assignment found");
    return problems;
}

// Every node below root is an element or the text of a leaf element: nothing that would
// shift a read by position.
QStringList StrayNodes(const QDomNode& root)
{
    // An empty result means no strays. A comment inside Preference, for instance, gives the entry
    // "Preference > #comment"; text that has any sibling is reported once for each such text node.
    QStringList stray;
    for (QDomNode child = root.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            stray << StrayNodes(child);
        } else if (!child.isText() || root.childNodes().count() != 1) {
            stray << root.nodeName() + QStringLiteral(" > ") + child.nodeName();
        }
    }
    return stray;
}

// The template is parsed on the first call and kept until the program ends. The returned element
// is a handle to a node of that shared document, so callers must not change it. A section or child
// that is absent gives a null element.
QDomElement TemplateChild(const QString& section, const QString& child)
{
    static const QDomDocument document = ParseFile(kTemplateFile);
    return document.documentElement().firstChildElement(section).firstChildElement(child);
}

} // namespace

// Each _data function supplies rows to the test of the same name, and Qt Test calls init() and
// cleanup() around every row, so process-wide settings do not carry over from one row to the next.
// Templates are fetched through CXmlConfig and then checked node by node, partly through
// XmlRecordReader, so that both the layout and the values read from it are covered.
class TestShippedSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filesAreWellFormed_data();
    void filesAreWellFormed();

    void penSectionTemplates_data();
    void penSectionTemplates();
    void remoteTemplate();
    void radialTemplate();
    void configFile();

    void profilesAreRegistered();
    void loaderAndPagesFindTheSameProfile_data();
    void loaderAndPagesFindTheSameProfile();
    void profilesHaveEveryPart_data();
    void profilesHaveEveryPart();
};

void TestShippedSettings::init()
{
    CGlobalData::g_Applist.clear();
    // Constructing a store on the application folder fills this map, and profilesAreRegistered()
    // compares its whole key list, so entries left from another test would make it fail.
    g_mapAppProfiles.clear();
}

void TestShippedSettings::cleanup()
{
    CGlobalData::g_Applist.clear();
    g_mapAppProfiles.clear();
}

void TestShippedSettings::filesAreWellFormed_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("config.xml") << kConfigFile;
    QTest::newRow("Template.xml") << kTemplateFile;
    // The rows follow the folder's contents at run time, so a newly added profile is checked
    // without a change here.
    for (const QString& name : QDir(kAppsDir).entryList({ QStringLiteral("*.xml") }, QDir::Files))
        QTest::newRow(qPrintable(name)) << kAppsDir + name;
}

void TestShippedSettings::filesAreWellFormed()
{
    QFETCH(QString, file);
    QDomDocument document;
    QFile input(file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QString message;
    int line = 0;
    QVERIFY2(document.setContent(&input, false, &message, &line), qPrintable(message));
    // The raw bytes are compared from offset 0, which is stricter than parsing: a byte order mark
    // or "utf-8" in lower case fails here even though the document was accepted above.
    QVERIFY2(ReadBytes(file).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
             "declares its encoding");
    const QStringList stray = StrayNodes(document.documentElement());
    QVERIFY2(stray.isEmpty(), qPrintable(stray.join(QLatin1String(", "))));
    // Needs the document parsed above, both for its elements and for the line numbers put in the
    // messages.
    const QStringList problems = FunctionProblems(document.documentElement(),
                                                  QFileInfo(file).fileName());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("\n"))));
}

void TestShippedSettings::penSectionTemplates_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("areaPreset");   // TabletPannel id
    // Pen tablets start on the whole tablet (a custom area left empty, filled with the
    // tablet's size when the device is opened); pen displays with the preset that restoring
    // their defaults chooses.
    QTest::newRow("pen tablet") << "TabletTemplate" << "Tablet" << 5;
    QTest::newRow("small pen tablet") << "PenTabletPicoTemplate" << "Tablet" << 5;
    QTest::newRow("24-inch pen display") << "DisplayTabletTemplate" << "DisplayTablet" << 1;
    QTest::newRow("16-inch pen display") << "DisplayBassoTemplate" << "DisplayTablet" << 2;
}

void TestShippedSettings::penSectionTemplates()
{
    QFETCH(QString, section);
    QFETCH(QString, tag);
    QFETCH(int, areaPreset);

    CXmlConfig store = MakeStore(QString(), kTemplateFile);
    QDomDocument owner;   // the copies are nodes of this document
    QDomNode node;
    QVERIFY(store.GetTemplateNode(section, tag, owner, node));
    const QDomElement root = node.toElement();
    QVERIFY(HasAttributes(root, { "name", "notes" }));
    // The comparison covers order as well as names, so moving a section within the template fails
    // just as removing it does.
    QCOMPARE(ChildTags(root), (QStringList{ "Hardware", "Preference", "DefaultSet", "CurrentSet",
                                            "AppSet" }));

    const QDomElement hardware = Child(root, "Hardware");
    QCOMPARE(ChildTags(hardware), (QStringList{ "DeviceRingNum", "DeviceKeyNum", "DeviceControl",
                                                "DeviceTrackPad" }));
    for (QDomElement e = hardware.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        QVERIFY2(IsNumber(e.text()), qPrintable(e.tagName()));
    // The upper bound is the 20 keys a set holds. The count is used again below, where the shown
    // keys of each set must add up to it.
    const int keyCount = Child(hardware, "DeviceKeyNum").text().toInt();
    QVERIFY(keyCount >= 1 && keyCount <= 20);

    const QDomElement preference = Child(root, "Preference");
    QStringList tags = ChildTags(preference);
    // The setup guide reads the first seven by position: ScreenMapping, TabletPannel, four
    // elements holding one number each, PictureFiles.
    QCOMPARE(tags.mid(0, 2), (QStringList{ "ScreenMapping", "TabletPannel" }));
    // Positions 2 to 5 are the four number elements, and PictureFiles must follow at 6. Past the
    // end, at() gives a null node whose empty text is no number, so a section that is too short
    // fails here.
    for (int i = 2; i < 6; ++i) {
        const QDomElement e = preference.childNodes().at(i).toElement();
        QVERIFY2(IsNumber(e.text()) && e.firstChildElement().isNull(), qPrintable(tags.value(i)));
    }
    QCOMPARE(tags.value(6), QStringLiteral("PictureFiles"));
    // Past the first seven the order is free, so both lists are sorted before comparing. They
    // remain lists, so a duplicated element fails as well as a missing or extra one.
    tags.sort();
    QStringList expected = { "ScreenMapping", "TabletPannel", "DisableInfo", "DisablePressure",
                             "DisableQuickKey", "LargePen_RelativeCoords",
                             "ThinPen_RelativeCoords", "LargePen_DisablePenTilt",
                             "ThinPen_DisablePenTilt", "LargePen_DisablePenButtons",
                             "ThinPen_DisablePenButtons", "LargePen_DisableTipClick",
                             "ThinPen_DisableTipClick", "PictureFiles", "PenOffSet", "ColorSet",
                             "SC" };
    expected.sort();
    QCOMPARE(tags, expected);
    const QDomElement mapping = Child(preference, "ScreenMapping");
    // Names are matched as the files spell them, DisbleChangeScreen and TabletPannel included;
    // changing the spelling only here would break the match.
    QVERIFY(HasAttributes(mapping, { "id", "DisbleChangeScreen" }));
    QCOMPARE(ChildTags(mapping), (QStringList{ "SX", "SY", "SW", "SH" }));
    const QDomElement pannel = Child(preference, "TabletPannel");
    QVERIFY(HasAttributes(pannel, { "Orientation", "id" }));
    QCOMPARE(ChildTags(pannel), (QStringList{ "TX", "TY", "TW", "TH" }));
    QCOMPARE(pannel.attribute(QStringLiteral("id")).toInt(), areaPreset);
    // The four parts must be present and hold "0": an absent element has empty text, which is not
    // equal to "0".
    if (areaPreset >= 5) {
        for (const char* part : { "TX", "TY", "TW", "TH" })
            QCOMPARE(Child(pannel, part).text(), QStringLiteral("0"));
    }
    QVERIFY(Child(preference, "DisableQuickKey").hasAttribute(QStringLiteral("RotateDisableKey")));
    QVERIFY(Child(preference, "LargePen_RelativeCoords").hasAttribute(QStringLiteral("Speed")));
    QVERIFY(Child(preference, "ThinPen_RelativeCoords").hasAttribute(QStringLiteral("Speed")));
    const QDomElement pictures = Child(preference, "PictureFiles");
    // The count takes in nodes of every kind, and the loop after it visits the elements among
    // them.
    QCOMPARE(pictures.childNodes().count(), 4);
    for (QDomElement p = pictures.firstChildElement(); !p.isNull(); p = p.nextSiblingElement())
        QVERIFY(HasAttributes(p, { "X", "Y", "W", "H" }));
    QVERIFY(HasAttributes(Child(preference, "PenOffSet"), { "X", "Y" }));
    const QDomElement colorSet = Child(preference, "ColorSet");
    QVERIFY(colorSet.hasAttribute(QStringLiteral("mode")));
    QVERIFY(HasAttributes(Child(colorSet, "RGB"), { "R", "G", "B" }));
    QVERIFY(HasAttributes(Child(colorSet, "BCG"), { "B", "C", "G" }));
    // These two need only exist; their content is not looked at.
    QVERIFY(!Child(colorSet, "Temperature").isNull() && !Child(colorSet, "Notes").isNull());
    QVERIFY(HasAttributes(Child(preference, "SC"), { "fKX", "fKY", "fXLC", "fYLC" }));

    // The default and current sets: every element the savers patch, 20 keys, the key
    // numbers 1..20 and as many shown keys as the device has.
    for (const char* setTag : { "DefaultSet", "CurrentSet" }) {
        const QDomElement set = Child(root, setTag);
        QCOMPARE(ChildTags(set), (QStringList{ "LargePen", "ThinPen", "K", "color", "TablePC" }));
        QCOMPARE(ChildTags(Child(set, "LargePen")),
                 (QStringList{ "PenBtn0", "PenBtn1", "PenBtn2", "PenBtn3", "Pen", "Erase" }));
        // The numbering jumps from PenBtn0 to PenBtn2: the thin pen has no PenBtn1, unlike the
        // large pen above.
        QCOMPARE(ChildTags(Child(set, "ThinPen")),
                 (QStringList{ "PenBtn0", "PenBtn2", "PenBtn3", "Pen", "Erase" }));
        QCOMPARE(Child(set, "K").childNodes().count(), 20);

        auto config = std::make_unique<TABLETAPPCONFIG>();
        // From here the checks are on the record the reader fills, so they fail when a value is
        // stored where the reader does not pick it up.
        XmlRecordReader::ReadTabletSet(set, *config, XmlRecordReader::TabletSetRules());
        int shown = 0;
        for (int i = 0; i < 20; ++i) {
            // Array positions start at 0 and key numbers at 1: K[0] must hold 1 and K[19] must
            // hold 20.
            QCOMPARE(config->K[i].Motid, qint16(i + 1));
            shown += config->K[i].Show;
        }
        // Show is summed over all 20 keys, so with a DeviceKeyNum of 8 the values must add up to
        // 8, whichever keys carry them.
        QCOMPARE(shown, keyCount);
        // Compared as stored text, so "1.0" would fail although it is the same number.
        QCOMPARE(Child(Child(set, "LargePen"), "Pen").attribute(QStringLiteral("p2")),
                 QStringLiteral("1"));
        QCOMPARE(config->LargePen.Tilt, 1.0f);
    }

    // node now refers to a second copy. root still refers to the first, because QDom objects are
    // handles to shared nodes.
    QVERIFY(store.GetTemplateNode(section, QStringLiteral("App"), owner, node));
    const QDomElement app = node.toElement();
    QCOMPARE(ChildTags(app), (QStringList{ "path", "LargePen", "ThinPen", "K", "color",
                                           "TablePC" }));
    // The tag list just checked puts path first, so firstChild() is the path element.
    QVERIFY(!app.firstChild().hasChildNodes());   // an empty path
    QCOMPARE(Child(app, "K").childNodes().count(), 20);
}

void TestShippedSettings::remoteTemplate()
{
    CXmlConfig store = MakeStore(QString(), kTemplateFile);
    QDomDocument owner;   // the copies are nodes of this document
    QDomNode node;
    QVERIFY(store.GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("Remote"),
                                  owner, node));
    const QDomElement remote = node.toElement();
    QVERIFY(HasAttributes(remote, { "name", "rotation", "id" }));
    QCOMPARE(ChildTags(remote), (QStringList{ "DefaultSet", "CurrentSet", "AppSet" }));

    const QDomElement defaults = Child(remote, "DefaultSet");
    QCOMPARE(defaults.attribute(QStringLiteral("defaultgroup")), QStringLiteral("0"));
    QCOMPARE(ChildTags(defaults), (QStringList{ "K", "R" }));
    QCOMPARE(Child(defaults, "K").childNodes().count(), 20);
    QCOMPARE(Child(defaults, "R").childNodes().count(), 4);

    auto current = std::make_unique<REMOTEAPPCONFIG>();
    // The current sets and the default keys are read by two different reader functions. Both are
    // given EmptyText::Clears, so empty texts are handled by the same rule on either side of the
    // comparison below.
    XmlRecordReader::ReadRemoteConfig(Child(remote, "CurrentSet"), *current,
                                      XmlRecordReader::EmptyText::Clears);
    EXPRESSKEYDATA defaultKeys[20] = {};
    XmlRecordReader::ReadExpressKeys(Child(defaults, "K"), defaultKeys,
                                     XmlRecordReader::EmptyText::Clears, true);
    QVERIFY(current->wid >= 1 && current->wid <= 4);
    // A new remote counts as unchanged: the current sets equal the default keys, only the
    // first set is enabled, no set has a name.
    for (int s = 0; s < 5; ++s) {
        QCOMPARE(current->Set[s].enable, quint8(s == 0 ? 1 : 0));
        QCOMPARE(QString::fromUtf8(current->Set[s].name), QString());
        // Every one of the five sets is compared with the same 20 default keys, the disabled sets
        // too, so changing a default key in the template means changing it in all five. The action
        // and the text are what is compared.
        for (int k = 0; k < 20; ++k) {
            QCOMPARE(current->Set[s].Key[k].Actid, defaultKeys[k].func.Actid);
            QCOMPARE(QString::fromUtf8(current->Set[s].Key[k].text),
                     QString::fromUtf8(defaultKeys[k].func.text));
        }
    }

    QVERIFY(store.GetTemplateNode(QStringLiteral("RemoteTemplate"), QStringLiteral("App"),
                                  owner, node));
    const QDomElement app = node.toElement();
    QVERIFY(app.hasAttribute(QStringLiteral("id")));
    QCOMPARE(ChildTags(app), (QStringList{ "path", "K", "R" }));
    QVERIFY(Child(app, "K").hasAttribute(QStringLiteral("id")));
    QCOMPARE(Child(app, "R").childNodes().count(), 4);

    // The savers fill only the Set and Key elements the file holds: sets 0 to 4, 20 keys each.
    for (const QDomElement& keys : { Child(Child(remote, "CurrentSet"), "K"), Child(app, "K") }) {
        QCOMPARE(ChildTags(keys), (QStringList{ "Set", "Set", "Set", "Set", "Set" }));
        int id = 0;
        for (QDomElement set = keys.firstChildElement(); !set.isNull();
             set = set.nextSiblingElement(), ++id) {
            // The id must equal the position in the file: the third Set needs id 2. The tag list
            // checked above fixes the number of sets at five, so the last id is 4.
            QCOMPARE(set.attribute(QStringLiteral("id")).toInt(), id);
            QVERIFY(HasAttributes(set, { "enable", "name" }));
            QCOMPARE(set.childNodes().count(), 20);
        }
    }
}

void TestShippedSettings::radialTemplate()
{
    CXmlConfig store = MakeStore(QString(), kTemplateFile);
    QDomDocument owner;   // the copies are nodes of this document
    QDomNode node;
    QVERIFY(store.GetTemplateNode(QStringLiteral("RadialTemplate"), QStringLiteral("Radial"),
                                  owner, node));
    const QDomElement radial = node.toElement();
    QVERIFY(!radial.attribute(QStringLiteral("name")).isEmpty());
    QCOMPARE(ChildTags(radial), (QStringList{ "DefaultSet", "CurrentSet", "AppSet" }));
    const QDomElement defaults = Child(Child(radial, "DefaultSet"), "K");
    // A radial set has 8 keys, against 20 in the pen and remote sets.
    QCOMPARE(defaults.childNodes().count(), 8);
    for (QDomElement key = defaults.firstChildElement(); !key.isNull();
         key = key.nextSiblingElement()) {
        QVERIFY(HasAttributes(key, { "id", "Actid", "lock" }));
    }

    QVERIFY(store.GetTemplateNode(QStringLiteral("RadialTemplate"), QStringLiteral("App"),
                                  owner, node));
    const QDomElement app = node.toElement();
    QVERIFY(app.hasAttribute(QStringLiteral("id")));
    QCOMPARE(ChildTags(app), (QStringList{ "path", "K" }));
    for (const QDomElement& k : { Child(Child(radial, "CurrentSet"), "K"), Child(app, "K") }) {
        QVERIFY(k.hasAttribute(QStringLiteral("cID")));
        // The current menu and the application entry share one layout: three sets numbered 0 to 2
        // by position, with 8 keys in each.
        QCOMPARE(ChildTags(k), (QStringList{ "Set", "Set", "Set" }));
        int id = 0;
        for (QDomElement set = k.firstChildElement(); !set.isNull();
             set = set.nextSiblingElement(), ++id) {
            QCOMPARE(set.attribute(QStringLiteral("id")).toInt(), id);
            QVERIFY(HasAttributes(set, { "lock", "name" }));
            QCOMPARE(set.childNodes().count(), 8);
        }
    }
}

void TestShippedSettings::configFile()
{
    const QDomDocument document = ParseFile(kConfigFile);
    const QDomElement root = document.documentElement();
    QCOMPARE(ChildTags(root), (QStringList{ "Config", "RadialConfig", "AppList",
                                            "AppListNotes" }));
    const QDomElement config = Child(root, "Config");
    // At least two numeric parts are required: "1.0" and "1.0.12" pass, "1" and "1.0b" do not.
    static const QRegularExpression version(QStringLiteral("^\\d+(\\.\\d+)+$"));
    QVERIFY(version.match(config.attribute(QStringLiteral("version"))).hasMatch());
    QVERIFY(config.firstChildElement().isNull());   // no device yet

    // The radial menu the loader reads (RadialConfig's first child) is the template's.
    const QDomElement radial = Child(root, "RadialConfig").firstChild().toElement();
    QCOMPARE(radial.tagName(), QStringLiteral("Radial"));
    QString shipped, fromTemplate;
    QTextStream shippedStream(&shipped), templateStream(&fromTemplate);
    // Both menus are written out with the same indent and compared as text, so an edit to the menu
    // in one file must be repeated in the other.
    radial.save(shippedStream, 0);
    TemplateChild(QStringLiteral("RadialTemplate"), QStringLiteral("Radial")).save(templateStream, 0);
    QCOMPARE(shipped, fromTemplate);

    CXmlConfig store = MakeStore(kConfigFile);
    // The stale entry shows that loading replaces the list. Without it, the empty result could be
    // just what init() left behind.
    CGlobalData::g_Applist = { QStringLiteral("stale") };
    QCOMPARE(store.LoadAppList(), 1);
    QVERIFY(CGlobalData::g_Applist.isEmpty());
    QCOMPARE(store.LoadAppListNotes(), 1);
}

void TestShippedSettings::profilesAreRegistered()
{
    // Constructing the store is enough to register the profiles; nothing else is called before the
    // map is read. The expected keys are the complete list in sorted order, so the key of a newly
    // shipped profile has to be added at its place.
    CXmlConfig store(QString(), QString(), kAppsDir);
    QCOMPARE(g_mapAppProfiles.keys(), (QStringList{ "gimp-2", "gimp-2.10", "inkscape", "krita",
                                                    "mypaint", "otherrz" }));
    for (const char* path : { "C:\\Program Files\\Krita (x64)\\bin\\krita.exe",
                              "C:\\Program Files\\GIMP 2\\bin\\gimp-2.10.exe",
                              "C:\\Program Files\\Inkscape\\bin\\inkscape.exe",
                              "C:\\Program Files (x86)\\MyPaint\\MyPaint.exe" }) {
        // The lookup is static and goes from a full Windows path to a key. MyPaint.exe must find
        // the profile registered as "mypaint", so letter case must not matter.
        const APPPROFILE profile =
            CXmlConfig::FindAppProfile(CXmlConfig::AppProfileKey(QString::fromLatin1(path)));
        // Stops the test when a part is absent, which has to come before the display part is
        // dereferenced on the next line.
        QVERIFY2(profile.tablet && profile.display && profile.remote, path);
        QCOMPARE(QString::fromUtf8(profile.display->path), kAppsDir);   // every part shipped
    }
}

void TestShippedSettings::loaderAndPagesFindTheSameProfile_data()
{
    QTest::addColumn<QString>("path");
    // The one row where the two naming rules differ: up to the first dot the name is "gimp-2", up
    // to the last it is "gimp-2.10". Both names must lead to equal profiles.
    QTest::newRow("gimp") << "C:\\Program Files\\GIMP 2\\bin\\gimp-2.10.exe";
    QTest::newRow("krita") << "C:\\Program Files\\Krita (x64)\\bin\\krita.exe";
    QTest::newRow("inkscape") << "C:\\Program Files\\Inkscape\\bin\\inkscape.exe";
    // The folder name holds a dot and the file name has none. Cutting the whole path at its first
    // dot would leave "/opt/krita-5", so the folders must be removed before a dot is looked for.
    QTest::newRow("krita, slashes") << "/opt/krita-5.2/bin/krita";
}

// The device loader reads an application's profile file by the file name up to its first
// dot, the pages look it up by the name up to its last dot: both must find the same profile.
void TestShippedSettings::loaderAndPagesFindTheSameProfile()
{
    QFETCH(QString, path);
    // Must come before the lookup: FindAppProfile() is static and finds what this constructor
    // registered in the process-wide map.
    CXmlConfig store(QString(), QString(), kAppsDir);
    const APPPROFILE pages = CXmlConfig::FindAppProfile(CXmlConfig::AppProfileKey(path));
    QVERIFY(pages.tablet && pages.display && pages.remote);

    // Reads the parts from the file again instead of taking them from the map, and sets their
    // paths to kAppsDir, since the path is among the bytes compared below.
    const std::optional<APPPROFILE> loader = ReadProfileParts(store, CXmlConfig::AppBaseName(path), kAppsDir);
    QVERIFY(loader);
    // Whole records are compared with memcmp, so a difference in any field counts, not just in the
    // keys. The check for a value above must stay ahead of dereferencing loader.
    QVERIFY(SameProfileBytes(*loader, pages));
}

void TestShippedSettings::profilesHaveEveryPart_data()
{
    QTest::addColumn<QString>("file");
    for (const QString& name : QDir(kAppsDir).entryList({ QStringLiteral("*.xml") }, QDir::Files))
        QTest::newRow(qPrintable(name)) << kAppsDir + name;
}

void TestShippedSettings::profilesHaveEveryPart()
{
    QFETCH(QString, file);
    const QDomDocument document = ParseFile(file);
    const QDomElement root = document.documentElement();
    // A file that cannot be read or parsed gives a document without a root, hence an empty tag
    // list, and fails here.
    QCOMPARE(ChildTags(root), (QStringList{ "Tablet", "DisplayTablet", "Remote" }));
    for (const char* part : { "Tablet", "DisplayTablet" }) {
        // Takes the first element inside the part whatever its tag. Its contents are those of the
        // template's App entry without path: a profile's path is the folder it was found in.
        const QDomElement set = Child(root, part).firstChildElement();
        QCOMPARE(ChildTags(set), (QStringList{ "LargePen", "ThinPen", "K", "color", "TablePC" }));
        QCOMPARE(Child(set, "K").childNodes().count(), 20);
    }
    const QDomElement remote = Child(root, "Remote").firstChildElement();
    QCOMPARE(ChildTags(remote), (QStringList{ "K", "R" }));
    // elementsByTagName() searches at every depth below K, so this checks the number of sets and
    // not where they sit.
    QCOMPARE(Child(remote, "K").elementsByTagName(QStringLiteral("Set")).count(), 5);
    QCOMPARE(Child(remote, "R").childNodes().count(), 4);
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below has to stay
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestShippedSettings)

#include "ShippedSettingsTest.moc"
