// Loading a remote's settings into a new REMOTEXMLDATA and the radial menu into the settings
// root: values read and brought into range, per-application configurations, one record per
// remote key, and the radial section made from Template.xml when config.xml lacks it.

#include "LoadTestUtil.h"

#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

// Third registered application beside kPaint and kSketch. Some tests give it a profile, krita.xml,
// so that its configuration comes from there rather than from an App element.
const QString kKrita = QStringLiteral("E:\\Draw\\krita.exe");

// Reads up to the terminating null, so the field must be terminated. An empty field compares equal
// to QString(), which the checks for absent names and texts rely on.
QString Text(const char* field)
{
    return QString::fromUtf8(field);
}

// A config.xml with one remote element whose section has the given attributes and sets.
QByteArray RemoteConfig(const QString& remoteAttributes, const QString& defaultSet,
                        const QString& currentSet)
{
    // The three arguments go in with one arg() call, so a percent sign inside one of them is not
    // taken for a placeholder. Empty arguments still give well-formed XML, such as "<Remote >".
    // The one default key has Actid 515, the value the default group rows are measured against.
    // The Radial element is present but empty.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Settings>"
                          "<Config><M333333333333><Remote %1><DefaultSet %2>"
                          "<K><Key id=\"5\" Motid=\"1\" Actid=\"515\"/></K></DefaultSet>"
                          "<CurrentSet><K>%3</K></CurrentSet><AppSet/></Remote>"
                          "</M333333333333></Config><RadialConfig><Radial/></RadialConfig>"
                          "</Settings>")
        .arg(remoteAttributes, defaultSet, currentSet)
        .toUtf8();
}

// Takes the first child of RadialConfig whatever its tag is. If RadialConfig is missing the result
// is a null element, since the QDom calls can be chained on null elements.
QDomElement RadialOf(const QDomDocument& document)
{
    return document.documentElement()
        .firstChildElement(QStringLiteral("RadialConfig"))
        .firstChildElement();
}

} // namespace

// Qt Test runs each private slot as a test, apart from init, cleanup and the slots ending in
// _data, which supply the rows for the test of the same name. Each loading test builds its own
// user folder and root, so the only state to reset between tests is the global application list
// and profile map.
class TestLoadRemoteRadial : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsRemoteSection();
    void newRemoteLoadsAgain();
    void rotation_data();
    void rotation();
    void defaultGroup_data();
    void defaultGroup();
    void sameRemoteTwiceKeepsOneRecord();
    void checkRemoteModified_data();
    void checkRemoteModified();

    void readsRadial();
    void radialSectionFromTemplate_data();
    void radialSectionFromTemplate();
    void radialMissingEverywhere();
    void radialReadOncePerRoot();
};

// Runs before each test and each data row. The global list decides which applications get a
// configuration, so a test that wants none clears it again before loading.
void TestLoadRemoteRadial::init()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist = { kPaint, kSketch, kKrita };
}

// Runs after a failed check too, because a failing QCOMPARE or QVERIFY only returns from the test
// function. The globals therefore never carry over into the next row.
void TestLoadRemoteRadial::cleanup()
{
    g_mapAppProfiles.clear();
    CGlobalData::g_Applist.clear();
}

// One load of a fixture that mixes good values with out-of-range ones. It follows the record from
// its identity through default and current sets to the application configurations, then checks
// what the load wrote back to config.xml.
void TestLoadRemoteRadial::readsRemoteSection()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    // Has to be written before the load, which takes krita's configuration from it.
    QVERIFY(folder.WriteProfile(QStringLiteral("krita.xml"), Profile(2, 3)));
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(33, "M222222222222")), 1);

    // The size check comes first because first() must not be called on an empty list; a failure
    // here leaves the test before the next line.
    QCOMPARE(root->RemoteList.size(), 1);
    const REMOTEXMLDATA& r = *root->RemoteList.first();
    QCOMPARE(Text(r.key), QStringLiteral("M222222222222"));
    QCOMPARE(Text(r.name), QStringLiteral("My Key Pod"));   // one tablet passed, no remote
    QCOMPARE(r.type, quint8(33));
    QCOMPARE(r.address[5], quint8(0x15));
    QCOMPARE(r.bFirstload, quint8(1));
    QCOMPARE(r.rotation, qint16(0));   // 7 is out of range
    QCOMPARE(r.id, qint16(4));
    QCOMPARE(r.defaultgroup, quint16(1));   // missing, and sets 1 to 4 differ from the defaults
    QCOMPARE(r.DefaultK[1].func.Actid, qint16(516));
    QCOMPARE(r.DefaultK[0].Motid, qint16(1));
    QCOMPARE(r.DefaultK[1].Motid, qint16(0));   // key number 99 is out of range
    QCOMPARE(r.DefaultWid, qint16(1));          // dial mode 9 is out of range
    QCOMPARE(Text(r.DefaultR[0].name), QStringLiteral("Scroll"));
    QCOMPARE(r.DefaultR[0].color, qint16(0));        // ring colour 15
    QCOMPARE(r.DefaultR[0].colorbright, qint16(0));  // ring level 4
    QCOMPARE(r.CurrentConfig.Set[0].enable, quint8(1));
    QCOMPARE(r.CurrentConfig.Set[0].Key[1].Actid, qint16(516));
    QCOMPARE(r.CurrentConfig.wid, qint16(2));
    QCOMPARE(Text(r.CurrentConfig.R[0].text), QStringLiteral("4|Brush size"));

    // paint: two Apps, the second kept whole (its key set 6 is out of range).
    QCOMPARE(r.appConfigs.size(), 3);
    const REMOTEAPPCONFIG* paint = FindAppConfig(r, kPaint);
    // FindAppConfig returns a pointer, so it is checked before the fields are read.
    QVERIFY(paint);
    QCOMPARE(paint->id, qint16(4));
    QCOMPARE(paint->curID, qint16(0));
    QCOMPARE(paint->wid, qint16(1));
    QCOMPARE(Text(paint->Set[2].name), QStringLiteral("Second"));
    QCOMPARE(Text(paint->Set[1].name), QString());
    // sketch: no App, no profile: a whole copy of the current configuration.
    const REMOTEAPPCONFIG* sketch = FindAppConfig(r, kSketch);
    QVERIFY(sketch && IsCopyOf(*sketch, r.CurrentConfig));
    QCOMPARE(Text(sketch->path), kSketch);
    // krita: its profile's Remote part.
    const REMOTEAPPCONFIG* krita = FindAppConfig(r, kKrita);
    QVERIFY(krita);
    QCOMPARE(krita->wid, qint16(3));
    QCOMPARE(Text(krita->path), kKrita);

    // The remote saver wrote one App per configuration.
    const QDomDocument saved = folder.ConfigDocument();
    const QDomElement appSet = DeviceElement(saved, QStringLiteral("M222222222222"))
                                   .firstChildElement()
                                   .firstChildElement(QStringLiteral("AppSet"));
    QStringList paths = AppPaths(appSet);
    // Sorting makes the check independent of the order in which Apps were written. The expected
    // list must itself be in sorted order, so changing one of the paths may mean reordering it.
    paths.sort();
    QCOMPARE(paths, (QStringList{ kPaint, kSketch, kKrita }));
}

// A new remote: its element comes from the template, one App per registered application is
// written, and a second load gives the same configurations.
void TestLoadRemoteRadial::newRemoteLoadsAgain()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(folder.WriteProfile(QStringLiteral("krita.xml"), Profile(2, 3)));
    const auto store = folder.MakeStore();
    const auto first = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(first.get(), Device(32, "M0123456789ab")), 1);

    const QDomDocument saved = folder.ConfigDocument();
    const QDomElement section = DeviceElement(saved, QStringLiteral("M0123456789ab"))
                                    .firstChildElement();
    const QDomDocument templateDocument = ParseFile(kShippedTemplate);
    const QDomElement model = templateDocument.documentElement()
                                  .firstChildElement(QStringLiteral("RemoteTemplate"))
                                  .firstChildElement(QStringLiteral("Remote"));
    QCOMPARE(section.tagName(), QStringLiteral("Remote"));
    // Only DefaultSet is compared with the template as a whole. AppSet cannot be, because the load
    // fills it with one App per registered application, checked next.
    QVERIFY(SameTree(section.firstChildElement(QStringLiteral("DefaultSet")),
                     model.firstChildElement(QStringLiteral("DefaultSet"))));
    QStringList paths = AppPaths(section.firstChildElement(QStringLiteral("AppSet")));
    paths.sort();
    QCOMPARE(paths, (QStringList{ kPaint, kSketch, kKrita }));

    // Kept to show that the second load leaves the file as it is, byte for byte: once the first
    // load has completed the section there is nothing more to write.
    const QByteArray written = folder.ConfigBytes();
    // A fresh root, so that the second record can only come from the files and not from the first
    // load's result.
    const auto second = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(second.get(), Device(32, "M0123456789ab")), 1);
    QCOMPARE(folder.ConfigBytes(), written);
    const REMOTEXMLDATA& r = *first->RemoteList.first();
    const REMOTEXMLDATA& s = *second->RemoteList.first();
    QVERIFY(SameBytes<RemoteXmlFields>(r, s));
    QCOMPARE(FindAppConfig(s, kKrita)->wid, qint16(3));
    for (const QString& path : { kPaint, kSketch, kKrita }) {
        QVERIFY(FindAppConfig(s, path));
        // The path serves as the failure message, since the line alone would not tell which pass
        // of the loop failed.
        QVERIFY2(IsCopyOf(*FindAppConfig(s, path), *FindAppConfig(r, path)),   // chain aside
                 qPrintable(path));
    }
}

// Values 1 and 3 are kept. One above the range (7), one below it (-1) and a text that is no number
// all fall back to 0 instead of being clamped to the nearest limit.
void TestLoadRemoteRadial::rotation_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("rotation");
    QTest::newRow("7") << "7" << 0;
    QTest::newRow("3") << "3" << 3;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("-1") << "-1" << 0;
    QTest::newRow("not a number") << "left" << 0;
}

void TestLoadRemoteRadial::rotation()
{
    QFETCH(QString, value);
    QFETCH(int, rotation);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    // Replaces the shipped config.xml before the store loads it; only the rotation attribute
    // changes from row to row.
    QVERIFY(WriteBytes(folder.config,
                       RemoteConfig(QStringLiteral("rotation=\"%1\"").arg(value), QString(),
                                    QString())));
    const auto root = NewRoot(false);
    // The temporary store is gone after this statement. The record can still be read on the next
    // line because the root holds it.
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M333333333333")), 1);
    QCOMPARE(root->RemoteList.first()->rotation, qint16(rotation));
}

// Group 0 stands for sets equal to the defaults and 1 for changed ones, worked out when the
// attribute is missing. A stored group of 2 is left alone.
void TestLoadRemoteRadial::defaultGroup_data()
{
    QTest::addColumn<QString>("defaultSet");
    QTest::addColumn<QString>("currentSet");
    QTest::addColumn<int>("group");
    // Every set is compared with the default keys.
    QString same = QStringLiteral("<Set id=\"0\" enable=\"1\"><Key Actid=\"515\"/></Set>");
    // Sets 1 to 4 repeat Actid 515 but with key id 7, where the default key has id 5 and set 0
    // gives none. The first row still expects group 0, so a differing id does not count as a
    // change.
    for (int s = 1; s < 5; ++s)
        same += QStringLiteral("<Set id=\"%1\"><Key id=\"7\" Actid=\"515\"/></Set>").arg(s);
    QTest::newRow("missing, sets as the defaults") << "" << same << 0;
    // The appended element repeats set id 4, so the expected 1 depends on the later element being
    // read over the earlier one: 516 against the default 515.
    QTest::newRow("missing, a key differs")
        << "" << same + "<Set id=\"4\"><Key id=\"5\" Actid=\"516\"/></Set>" << 1;
    // Set 0 is already enabled in the unchanged case, so one enabled set is normal and only the
    // second one makes a change.
    QTest::newRow("missing, a second set enabled")
        << "" << same + "<Set id=\"1\" enable=\"1\"/>" << 1;
    QTest::newRow("missing, a set named")
        << "" << same + "<Set id=\"3\" name=\"Mine\"/>" << 1;
    // Actid 9 differs from 515 and would give group 1 if the sets were compared, so the 2 shows
    // that a stored group is not worked out again.
    QTest::newRow("group 2 kept") << "defaultgroup=\"2\""
                                  << "<Set id=\"0\"><Key Actid=\"9\"/></Set>" << 2;
}

void TestLoadRemoteRadial::defaultGroup()
{
    QFETCH(QString, defaultSet);
    QFETCH(QString, currentSet);
    QFETCH(int, group);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(WriteBytes(folder.config, RemoteConfig(QString(), defaultSet, currentSet)));
    // With no application registered, the result rests on the remote's own sets alone.
    CGlobalData::g_Applist.clear();
    const auto root = NewRoot(false);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M333333333333")), 1);
    QCOMPARE(root->RemoteList.first()->defaultgroup, quint16(group));
}

// Loading a remote again replaces its record: one per key, the later one, at the end.
void TestLoadRemoteRadial::sameRemoteTwiceKeepsOneRecord()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);
    // Kept only to compare addresses. The third load frees this record, so the pointer must not be
    // dereferenced after it.
    const REMOTEXMLDATA* earlier = root->RemoteList.first();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M444444444444")), 1);
    // The second remote gets a number in its name, while the first one has none.
    QCOMPARE(Text(root->RemoteList.last()->name), QStringLiteral("My Key Pod2"));
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);

    QCOMPARE(root->RemoteList.size(), 2);
    // The list was M222222222222, M444444444444. Reloading the first removes its old record and
    // appends the new one, which reverses the order.
    QCOMPARE(Text(root->RemoteList.at(0)->key), QStringLiteral("M444444444444"));
    QCOMPARE(Text(root->RemoteList.at(1)->key), QStringLiteral("M222222222222"));
    // This relies on the new record being allocated before the earlier one is freed; otherwise the
    // allocator could hand out the same address again.
    QVERIFY(root->RemoteList.at(1) != earlier);   // the earlier record is freed (ASan: once)
}

// A result of true means that the sets still match the defaults, the opposite of what the function
// name suggests. The only row in which the group changes is group 0 with a differing key, where
// the call itself raises it to 1.
void TestLoadRemoteRadial::checkRemoteModified_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("keyDiffers");
    QTest::addColumn<bool>("result");
    QTest::addColumn<int>("groupAfter");
    QTest::newRow("group 0, sets as the defaults") << 0 << false << true << 0;
    QTest::newRow("group 0, a key differs") << 0 << true << false << 1;
    QTest::newRow("group 1 counts as modified") << 1 << false << false << 1;
    // Without comparing: a group-2 remote keeps its group whatever its keys.
    QTest::newRow("group 2, sets as the defaults") << 2 << false << false << 2;
    QTest::newRow("group 2, a key differs") << 2 << true << false << 2;
}

void TestLoadRemoteRadial::checkRemoteModified()
{
    QFETCH(int, group);
    QFETCH(bool, keyDiffers);
    QFETCH(bool, result);
    QFETCH(int, groupAfter);

    auto remote = std::make_unique<REMOTEXMLDATA>();
    // Each key gets its own Actid, 500 to 519, in the defaults and in every set, so comparing a
    // key with the wrong position would show up as a difference.
    for (int k = 0; k < 20; ++k) {
        remote->DefaultK[k].func.Actid = static_cast<int16_t>(500 + k);
        for (REMOTESETDATA& set : remote->CurrentConfig.Set)
            set.Key[k].Actid = static_cast<int16_t>(500 + k);
    }
    // The difference sits in the last key of the last set and only in its text, while the Actid
    // stays 519. A comparison that stops early or looks at numbers alone would miss it.
    if (keyDiffers)
        SetRecordText(remote->CurrentConfig.Set[4].Key[19].text, "2|X|88:45");
    remote->defaultgroup = static_cast<uint16_t>(group);

    // Must run before the group is read below, because the call may change defaultgroup in the
    // record it is given.
    QCOMPARE(CXmlConfig::CheckRemoteModified(*remote), result);
    QCOMPARE(remote->defaultgroup, quint16(groupAfter));
}

// Follows the radial menu through its three layers: the default, the current configuration, and
// the per-application one, which partly falls back on the current one.
void TestLoadRemoteRadial::readsRadial()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto root = NewRoot(false);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);

    QVERIFY(root->bRadialLoaded);
    QCOMPARE(Text(root->RadialDefault.name), QStringLiteral("Wheel"));
    QCOMPARE(Text(root->RadialDefault.Item[0].func.text), QStringLiteral("x"));
    QCOMPARE(root->RadialDefault.Item[0].lock, quint8(1));
    const RADIALAPPCONFIG& current = root->RadialCurrent;
    QCOMPARE(current.cID, qint16(0));   // set 5 is out of range
    QCOMPARE(Text(current.Set[0].name), QStringLiteral("Menu A"));
    QCOMPARE(current.Set[0].lock, quint8(1));
    QCOMPARE(Text(current.Set[0].Item[1].func.text), QStringLiteral("2|Eraser"));
    QCOMPARE(current.Set[0].Item[1].lock, quint8(1));

    // Three applications are registered but only paint has a radial configuration. Unlike a
    // remote, the radial menu gets no copy of the current configuration for the others.
    QCOMPARE(root->radialConfigs.size(), 1);
    const RADIALAPPCONFIG* paint = FindRadialAppConfig(*root, kPaint);
    QVERIFY(paint);
    QCOMPARE(paint->cID, qint16(1));
    QCOMPARE(paint->Set[0].lock, quint8(1));
    const RADIALITEMDATA& sector = paint->Set[0].Item[0];
    QCOMPARE(sector.func.id, qint16(4));
    QCOMPARE(sector.func.Actid, qint16(9));
    QCOMPARE(sector.lock, quint8(1));
    // An entry without text keeps the text of the same sector of the current configuration.
    QCOMPARE(Text(sector.func.text), QStringLiteral("2|Brush"));
    QCOMPARE(Text(paint->Set[0].Item[1].func.text), QString());   // no entry: not copied
}

// The two rows differ in whether the RadialConfig element exists at all. Both must end with the
// same document, so the load has to create the element when it is absent.
void TestLoadRemoteRadial::radialSectionFromTemplate_data()
{
    QTest::addColumn<QString>("config");
    QTest::newRow("empty RadialConfig") << LoadFixture(QStringLiteral("no_radial.xml"));
    QTest::newRow("no RadialConfig") << LoadFixture(QStringLiteral("no_radial_config.xml"));
}

// A config.xml without the radial section gets the template's, and is written back although
// the device's own section needed nothing.
void TestLoadRemoteRadial::radialSectionFromTemplate()
{
    QFETCH(QString, config);
    UserFolder folder(config);
    QVERIFY(folder.isValid());
    CGlobalData::g_Applist.clear();
    // Taken before the load, which rewrites the file, so that AppList can be compared with its
    // earlier content.
    const QDomDocument before = folder.ConfigDocument();
    const QDomElement appListBefore =
        before.documentElement().firstChildElement(QStringLiteral("AppList"));
    const auto root = NewRoot(false);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);

    const QDomDocument document = folder.ConfigDocument();
    const QDomDocument templateDocument = ParseFile(kShippedTemplate);
    const QDomElement model = templateDocument.documentElement()
                                  .firstChildElement(QStringLiteral("RadialTemplate"))
                                  .firstChildElement(QStringLiteral("Radial"));
    QVERIFY(SameTree(RadialOf(document), model));
    // Position matters as well as content: RadialConfig must be the second child of the root
    // element, so a newly made one cannot simply be appended at the end.
    QCOMPARE(document.documentElement().firstChildElement().nextSiblingElement().tagName(),
             QStringLiteral("RadialConfig"));
    QVERIFY(SameTree(document.documentElement().firstChildElement(QStringLiteral("AppList")),
                     appListBefore));
    // The template's values must reach the root in this same load, not just the file.
    QVERIFY(root->bRadialLoaded);
    QCOMPARE(Text(root->RadialCurrent.Set[0].name), QStringLiteral("Menu 1"));
    QCOMPARE(Text(root->RemoteList.first()->name), QStringLiteral("Pod"));
}

// Neither config.xml nor Template.xml has a Radial: the load fails after the section was
// read, and nothing is written.
void TestLoadRemoteRadial::radialMissingEverywhere()
{
    // The second argument replaces the shipped template, which would otherwise supply the missing
    // section.
    UserFolder folder(LoadFixture(QStringLiteral("no_radial.xml")),
                      LoadFixture(QStringLiteral("template_without_radial.xml")));
    QVERIFY(folder.isValid());
    const QByteArray before = folder.ConfigBytes();
    const auto root = NewRoot(false);
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 0);
    QCOMPARE(folder.ConfigBytes(), before);
    QVERIFY(!root->bRadialLoaded);
    // The device record stays in the root although the load returned 0, so a failed load does not
    // mean an untouched root.
    QCOMPARE(root->RemoteList.size(), 1);
}

// Once bRadialLoaded is set, a load skips the radial menu, and values already in the root survive.
// The flag is set by hand here. The fixture's own name is "Wheel" and it has one application
// configuration, so "Mine" and an empty list show that nothing was read.
void TestLoadRemoteRadial::radialReadOncePerRoot()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto root = NewRoot(false);
    root->bRadialLoaded = true;
    SetRecordText(root->RadialDefault.name, "Mine");
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);
    QCOMPARE(Text(root->RadialDefault.name), QStringLiteral("Mine"));
    QVERIFY(root->radialConfigs.isEmpty());
}

// Supplies a main() with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLoadRemoteRadial)

#include "LoadRemoteRadialTest.moc"
