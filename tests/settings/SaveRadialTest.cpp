// Saving the radial menu: its name and current sets, the App elements matched to the records
// by count and position, the elements a save leaves alone, and the cases in which nothing is
// saved.

#include "LoadTestUtil.h"

#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

const char kTabletKey[] = "M111111111111";

QDomElement Radial(const QDomDocument& document)
{
    return document.documentElement()
        .firstChildElement(QStringLiteral("RadialConfig"))
        .firstChildElement(QStringLiteral("Radial"));
}

QDomElement RadialPart(const QDomDocument& document, const QString& tag)
{
    return Radial(document).firstChildElement(tag);
}

// The Set of a K element whose id attribute is id.
QDomElement SetWithId(const QDomElement& keys, const QString& id)
{
    for (QDomElement set = keys.firstChildElement(QStringLiteral("Set")); !set.isNull();
         set = set.nextSiblingElement(QStringLiteral("Set"))) {
        if (set.attribute(QStringLiteral("id")) == id)
            return set;
    }
    return QDomElement();
}

// A per-application radial record whose first sector of set 0 has Actid actid.
std::unique_ptr<RADIALAPPCONFIG> RadialRecord(const QString& path, int cID, int actid)
{
    auto config = std::make_unique<RADIALAPPCONFIG>();
    InitRadialAppConfig(*config);
    SetRecordText(config->path, path);
    config->cID = static_cast<int16_t>(cID);
    SetRecordText(config->Set[0].name, "Set of " + path.toUtf8());
    config->Set[0].lock = 1;
    config->Set[0].Item[0].func.id = 5;
    config->Set[0].Item[0].func.Actid = static_cast<int16_t>(actid);
    config->Set[0].Item[0].lock = 1;
    return config;
}

} // namespace

class TestSaveRadial : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void currentSets();
    void appsByCountAndPosition_data();
    void appsByCountAndPosition();
    void nothingSaved_data();
    void nothingSaved();
    void reloadDropsAppsTheNewFileLacks_data();
    void reloadDropsAppsTheNewFileLacks();
    void settingsIntoAppsLackingElements_data();
    void settingsIntoAppsLackingElements();
};

void TestSaveRadial::init()
{
    CGlobalData::g_Applist.clear();
}

void TestSaveRadial::cleanup()
{
    CGlobalData::g_Applist.clear();
}

// The name and the current sets by their id: sectors 0 to 7 written, an empty text removed,
// entries 8 and 9 and a Set with id 3 left alone; DefaultSet never written.
void TestSaveRadial::currentSets()
{
    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    const QDomDocument before = folder.ConfigDocument();
    SetRecordText(root->RadialDefault.name, "Ring");
    SetRecordText(root->RadialDefault.Item[0].func.text, "not saved");
    RADIALAPPCONFIG& current = root->RadialCurrent;
    current.cID = 1;
    SetRecordText(current.Set[0].name, "First");
    for (RADIALITEMDATA& item : current.Set[0].Item) {
        item.func.id = 2;
        item.func.Actid = 2;
        item.lock = 1;
        SetRecordText(item.func.text, "2|X|88:45");
    }
    ClearRecordText(current.Set[0].Item[4].func.text);

    QVERIFY(store->SaveRadialConfig(*root));
    const QDomDocument saved = folder.ConfigDocument();
    QCOMPARE(Radial(saved).attribute(QStringLiteral("name")), QStringLiteral("Ring"));
    QVERIFY(SameTree(RadialPart(saved, QStringLiteral("DefaultSet")),
                     RadialPart(before, QStringLiteral("DefaultSet"))));
    const QDomElement keys =
        RadialPart(saved, QStringLiteral("CurrentSet")).firstChildElement(QStringLiteral("K"));
    QCOMPARE(keys.attribute(QStringLiteral("cID")), QStringLiteral("1"));
    const QDomElement set0 = SetWithId(keys, QStringLiteral("0"));
    QCOMPARE(set0.attribute(QStringLiteral("name")), QStringLiteral("First"));
    QStringList texts = ChildTexts(set0);
    QCOMPARE(texts.size(), 10);
    QCOMPARE(texts.mid(3, 3),
             (QStringList{ QStringLiteral("2|X|88:45"), QString(), QStringLiteral("2|X|88:45") }));
    QCOMPARE(texts.mid(8), (QStringList{ QStringLiteral("ninth"), QStringLiteral("tenth") }));
    const QDomElement emptied = set0.childNodes().at(4).toElement();
    QVERIFY(!emptied.hasChildNodes());
    QCOMPARE(emptied.attribute(QStringLiteral("Actid")), QStringLiteral("2"));
    QCOMPARE(emptied.attribute(QStringLiteral("lock")), QStringLiteral("1"));
    const QDomElement before8 = SetWithId(RadialPart(before, QStringLiteral("CurrentSet"))
                                              .firstChildElement(QStringLiteral("K")),
                                          QStringLiteral("0"));
    QVERIFY(SameTree(set0.childNodes().at(8), before8.childNodes().at(8)));
    QVERIFY(SameTree(set0.childNodes().at(9), before8.childNodes().at(9)));
    QVERIFY(SameTree(SetWithId(keys, QStringLiteral("3")),
                     SetWithId(before8.parentNode().toElement(), QStringLiteral("3"))));
}

void TestSaveRadial::appsByCountAndPosition_data()
{
    QTest::addColumn<int>("appsInFile");   // the fixture's first so many App elements stay
    QTest::addColumn<QStringList>("paths");

    const QStringList three{ QStringLiteral("D:\\Other\\sketch.exe"),
                             QStringLiteral("C:\\Apps\\paint.exe"), QStringLiteral("b:\\z.exe"),
                             QStringLiteral("B:\\z.exe") };
    QTest::newRow("five Apps, three records") << 5 << three.mid(0, 3);
    QTest::newRow("no App, two records") << 0 << three.mid(0, 2);
    QTest::newRow("one App, four records, paths differing in case") << 1 << three;
    QTest::newRow("five Apps, no record") << 5 << QStringList{};
}

// App i gets id i and the record at position i of the path order, whatever it held; surplus
// Apps go from the end, missing ones are copies of the first (or of the template's).
void TestSaveRadial::appsByCountAndPosition()
{
    QFETCH(int, appsInFile);
    QFETCH(QStringList, paths);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    QDomDocument document = folder.ConfigDocument();
    QDomElement appSet = RadialPart(document, QStringLiteral("AppSet"));
    while (appSet.childNodes().count() > appsInFile)
        appSet.removeChild(appSet.lastChild());
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    ReleaseRadialConfigs(*root);
    for (int i = 0; i < paths.size(); ++i)
        AddRadialAppConfig(*root, RadialRecord(paths.at(i), i % 3, 600 + i));

    QVERIFY(store->SaveRadialConfig(*root));
    const QDomElement saved = RadialPart(folder.ConfigDocument(), QStringLiteral("AppSet"));
    QStringList sorted = paths;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(AppPaths(saved), sorted);
    int i = 0;
    for (QDomElement app = saved.firstChildElement(); !app.isNull();
         app = app.nextSiblingElement(), ++i) {
        const int written = paths.indexOf(sorted.at(i));
        QCOMPARE(app.attribute(QStringLiteral("id")), QString::number(i));
        const QDomElement keys = app.firstChildElement(QStringLiteral("K"));
        QCOMPARE(keys.attribute(QStringLiteral("cID")), QString::number(written % 3));
        const QDomElement set = SetWithId(keys, QStringLiteral("0"));
        QCOMPARE(set.attribute(QStringLiteral("name")), QStringLiteral("Set of ") + sorted.at(i));
        QCOMPARE(set.attribute(QStringLiteral("lock")), QStringLiteral("1"));
        QCOMPARE(set.firstChildElement().attribute(QStringLiteral("Actid")),
                 QString::number(600 + written));
    }

    // What was saved loads back.
    const auto again = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
    QCOMPARE(again->radialConfigs.keys(), sorted);
}

void TestSaveRadial::nothingSaved_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("rewritten");   // false: the file is not touched
    QTest::newRow("radial settings not loaded") << "not loaded" << true;
    QTest::newRow("no App and no template App") << "no template" << false;
    QTest::newRow("no radial menu in the file") << "no radial" << false;
}

// The save reports failure and the file keeps its content.
void TestSaveRadial::nothingSaved()
{
    QFETCH(QString, situation);
    QFETCH(bool, rewritten);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto root = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    QDomDocument document = folder.ConfigDocument();
    if (situation == QLatin1String("no template")) {
        QDomElement appSet = RadialPart(document, QStringLiteral("AppSet"));
        while (appSet.hasChildNodes())
            appSet.removeChild(appSet.firstChild());
        QVERIFY(QFile::remove(folder.templateFile));
        QVERIFY(QFile::copy(LoadFixture(QStringLiteral("template_without_radial.xml")),
                            folder.templateFile));
    } else if (situation == QLatin1String("no radial")) {
        QDomElement radialConfig =
            document.documentElement().firstChildElement(QStringLiteral("RadialConfig"));
        document.documentElement().removeChild(radialConfig);
    }
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    root->bRadialLoaded = situation != QLatin1String("not loaded");
    SetRecordText(root->RadialDefault.name, "Changed");
    SetRecordText(root->RadialCurrent.Set[0].name, "Changed");
    const QByteArray before = folder.ConfigBytes();
    const QDateTime modified = QFileInfo(folder.config).lastModified();

    QTest::qWait(10);
    QVERIFY(!folder.MakeStore()->SaveRadialConfig(*root));
    QVERIFY(SameTree(folder.ConfigDocument().documentElement(), document.documentElement()));
    if (!rewritten) {
        QCOMPARE(folder.ConfigBytes(), before);
        QCOMPARE(QFileInfo(folder.config).lastModified(), modified);
    }
}

void TestSaveRadial::reloadDropsAppsTheNewFileLacks_data()
{
    QTest::addColumn<QStringList>("dropped");   // Apps the new file does not have
    QTest::newRow("one application") << QStringList{ kPaint };
    QTest::newRow("two applications") << QStringList{ kPaint, kSketch };
}

// Settings imported from a file: the radial records are those of the new file only. An
// application that had a radial menu before and has none in the new file keeps no record, and
// the next save does not write its App back.
void TestSaveRadial::reloadDropsAppsTheNewFileLacks()
{
    QFETCH(QStringList, dropped);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto root = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    const QStringList before = root->radialConfigs.keys();
    for (const QString& path : dropped)
        QVERIFY(before.contains(path));

    // The imported file: the same, without the dropped applications' radial menus.
    QDomDocument document = folder.ConfigDocument();
    QDomElement appSet = RadialPart(document, QStringLiteral("AppSet"));
    for (QDomElement app = appSet.firstChildElement(); !app.isNull();) {
        const QDomElement next = app.nextSiblingElement();
        if (dropped.contains(app.firstChildElement(QStringLiteral("path")).text()))
            appSet.removeChild(app);
        app = next;
    }
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    root->bRadialLoaded = false;
    const auto store = folder.MakeStore();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);

    QStringList kept = before;
    for (const QString& path : dropped)
        kept.removeAll(path);
    QCOMPARE(root->radialConfigs.keys(), kept);
    QVERIFY(store->SaveRadialConfig(*root));
    QCOMPARE(AppPaths(RadialPart(folder.ConfigDocument(), QStringLiteral("AppSet"))), kept);
}

void TestSaveRadial::settingsIntoAppsLackingElements_data()
{
    QTest::addColumn<QString>("damage");   // what older.exe's App holds instead of its K
    QTest::newRow("no K") << "no K";
    QTest::newRow("a Set without sectors") << "empty Set";
    QTest::newRow("another Set only") << "Set 2";
}

// The Apps are paired with the records by path order, so older.exe's App (the last) takes
// krita's settings (the last path). When that App lacks the K, the Set or the sectors they go
// into, they are added from the template's App, with the sectors in use only; without them
// krita's settings were dropped and read back as none (found by fuzz_config).
void TestSaveRadial::settingsIntoAppsLackingElements()
{
    QFETCH(QString, damage);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    QDomDocument document = folder.ConfigDocument();
    QDomElement old = RadialPart(document, QStringLiteral("AppSet")).lastChildElement(QStringLiteral("App"));
    QCOMPARE(old.firstChildElement(QStringLiteral("path")).text(), QStringLiteral("A:\\older.exe"));
    QDomElement keys = old.firstChildElement(QStringLiteral("K"));
    QDomElement set = keys.firstChildElement(QStringLiteral("Set"));
    if (damage == QLatin1String("no K")) {
        old.removeChild(keys);
    } else if (damage == QLatin1String("empty Set")) {
        set.removeChild(set.firstChildElement());
    } else {
        set.setAttribute(QStringLiteral("id"), 2);
    }
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));

    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    const RADIALAPPCONFIG* krita = root->radialConfigs.value(QStringLiteral("E:\\Draw\\krita.exe"));
    QVERIFY(krita);
    QCOMPARE(krita->cID, int16_t(1));
    QCOMPARE(krita->Set[0].Item[0].func.Actid, int16_t(515));

    QVERIFY(store->SaveRadialConfig(*root));
    const QDomElement last = RadialPart(folder.ConfigDocument(), QStringLiteral("AppSet")).lastChildElement();
    QCOMPARE(last.firstChildElement(QStringLiteral("path")).text(), QStringLiteral("E:\\Draw\\krita.exe"));
    const QDomElement set0 = SetWithId(last.firstChildElement(QStringLiteral("K")), QStringLiteral("0"));
    QCOMPARE(set0.childNodes().count(), 1);   // the sector in use only
    for (int cycle = 0; cycle < 2; ++cycle) {
        const auto again = NewRoot();
        const auto fresh = folder.MakeStore();
        QCOMPARE(fresh->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
        QVERIFY(SameRadial(*root, *again));
        QVERIFY(fresh->SaveRadialConfig(*again));
    }
}

QTEST_GUILESS_MAIN(TestSaveRadial)

#include "SaveRadialTest.moc"
