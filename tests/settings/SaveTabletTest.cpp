// Saving a pen tablet's settings: keys, pens and preferences written and read back unchanged,
// comments in config.xml taking no position, the display-switch mask, and the saves that
// bundle the parts.

#include "LoadTestUtil.h"

#include <QtTest>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

// The key doubles as the element name under Config, as the byte check in roundTrip shows, and the
// store's loads find the device by it.
const char kTabletKey[] = "M111111111111";
const char kRemoteKey[] = "M222222222222";
// Has to match the third path that init registers, character for character, because FindAppConfig
// and the comparison with an App's path element both search by this text.
const QString kKrita = QStringLiteral("E:\\Draw\\krita.exe");

// Walks from the device element to its first child element, the section, and from there to the
// part named by tag. firstChildElement passes over comment nodes, so the helper also works on the
// commented file. If a step finds nothing, Qt returns a null element and the later calls hand that
// on, so callers that need the part must check isNull.
QDomElement SectionPart(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, QString::fromLatin1(kTabletKey))
        .firstChildElement()
        .firstChildElement(tag);
}

QDomElement PreferenceChild(const QDomDocument& document, const QString& tag)
{
    return SectionPart(document, QStringLiteral("Preference")).firstChildElement(tag);
}

// A display table of screenCount monitors in which the records listed take no part in
// display switching.
class FakeDisplayTable : public DisplaySwitchTable {
public:
    // The preference test also builds a table with a screenCount of -1, but in that case never
    // hands it to the store.
    FakeDisplayTable(int screenCount, QList<int> excluded)
        : m_screenCount(screenCount)
        , m_excluded(std::move(excluded))
    {
    }
    int ScreenCount() const override { return m_screenCount; }
    int PenDisplayIndex() const override { return 0; }
    // The list names the records that are switched off, so the answer is inverted. Record 0 stands
    // for all displays together and records from 1 upward for the single monitors.
    bool SwitchEnabled(int record) const override { return !m_excluded.contains(record); }
    // Ignores the call, so the mask a test expects depends on the constructor arguments alone.
    void SetSwitchEnabled(int, bool) override {}

private:
    int m_screenCount;
    QList<int> m_excluded;
};

// Changes a value of every part a save writes.
void ChangeTablet(TABLETXMLDATA& t)
{
    // Key 3 matters to saveAll, which looks for this key's text in the fourth child of the saved K
    // element. Change the two together.
    KEYFUNDATA& key = t.CurrentConfig.K[3].func;
    key.id = 2;
    key.Actid = 2;
    SetRecordText(key.text, "2|Q|81:16");
    PENXMLDATA& pen = t.CurrentConfig.LargePen;
    // These curve values and the tilt below are sums of powers of two, which a float holds
    // exactly, so their way through text brings in no rounding.
    pen.Pen = PRESSBEZIER{ 0.125f, 0.25f, 0.75f, 0.875f };
    pen.Tilt = 1.5f;
    t.SX = 100;
    t.SY = 50;
    // saveAll takes an SW text of 1280 as proof that the preferences were written, so the file
    // must not hold that width beforehand.
    t.SW = 1280;
    t.SH = 720;
    t.ColorSetMode = 2;
    t.RgbR = 200;
    t.RgbG = 180;
    t.RgbB = 160;
    t.BcgB = 40;
    t.BcgC = 60;
    // Unlike the fractions above, 1.8 has no exact float form, so the digits written must be
    // enough to give the same record back.
    t.BcgG = 1.8f;
    t.Temperature = 5;
    // The comma and the non-ASCII letter check that the note survives as one piece of text and in
    // the file's encoding.
    t.ColorSetNotes = QStringLiteral("warm, grün");
    t.fKX = 1.125f;
    t.fKY = 0.875f;
    t.fXLC = -2.5f;
    t.fYLC = 3.25f;
    t.PenOffSet = 1;
    t.PenOffSetX = -3;
    t.PenOffSetY = 4;
}

} // namespace

// Qt Test calls init before and cleanup after every test function and every data row, and pairs a
// slot with the one of the same name ending in _data. Each test opens its own UserFolder and
// store, so the application list and the profile map are the state that could leak between them.
class TestSaveTablet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void roundTrip();
    void commentsTakeNoPosition();
    void preference_data();
    void preference();
    void saveAll_data();
    void saveAll();
    void sectionWithoutAppSet_data();
    void sectionWithoutAppSet();
    void settingsIntoAppsLackingElements_data();
    void settingsIntoAppsLackingElements();
};

void TestSaveTablet::init()
{
    // The map is global and outlives a single test, so entries left by an earlier row would
    // otherwise still be there at the next load.
    g_mapAppProfiles.clear();
    // Must be filled before a load, because the loader makes an application set for every
    // registered path. Three paths are registered, which sectionWithoutAppSet relies on when it
    // compares the sizes.
    CGlobalData::g_Applist = { kPaint, kSketch, QStringLiteral("E:\\Draw\\krita.exe") };
}

void TestSaveTablet::cleanup()
{
    // saveAll appends a path of its own, so the list is emptied rather than left for whatever runs
    // next.
    CGlobalData::g_Applist.clear();
}

// Keys, the large pen and the preferences saved and loaded again give the changed records;
// the file is indented by two spaces.
void TestSaveTablet::roundTrip()
{
    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    // A return of 1 is the success value for a load. The number 16 goes with the tablet and is
    // passed again to its saves, while 32 goes with the remote.
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    ChangeTablet(*root->TabletData);

    // Each save writes its own part of the section. ChangeTablet leaves the thin pen alone, so no
    // thin pen save is needed for the records to match.
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    QVERIFY(store->SaveLargePenConfig(*root, 16));
    QVERIFY(store->SavePreferenceConfig(*root, 16));

    // Loading into a fresh root makes the comparison depend on what was loaded again, not on the
    // records changed in memory.
    const auto again = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
    QVERIFY(SameTabletRecords(*again->TabletData, *root->TabletData));
    const QByteArray bytes = folder.ConfigBytes();
    // Pins the nesting as bytes: Config stands two spaces in, the device element four and Tablet
    // six. On failure the first 300 bytes are printed.
    QVERIFY2(bytes.contains("\n  <Config version=\"1.0.0.1\">\n    <M111111111111>\n"
                            "      <Tablet "),
             bytes.left(300).constData());
}

// A comment at each position of the file: the loader reads what it reads without them, the
// saves write where they belong (DefaultSet stays as it is) and the comments stay.
void TestSaveTablet::commentsTakeNoPosition()
{
    // The plain folder keeps the same fixture without comments and supplies the expected records.
    // Only the other folder is changed and saved.
    UserFolder plain(SaveFixture(QStringLiteral("devices.xml")));
    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(plain.isValid() && folder.isValid());
    QDomDocument commented = folder.ConfigDocument();
    AddCommentsEverywhere(commented);
    QVERIFY(WriteBytes(folder.config, commented.toByteArray(2)));
    // Counted before any save, so that the last check can tell whether a save dropped or doubled a
    // comment.
    const int comments = CommentCount(commented);
    // Guards against an empty test: if hardly any comments were added, the comparisons below would
    // pass without proving anything.
    QVERIFY(comments > 100);

    const auto expected = NewRoot();
    const auto plainStore = plain.MakeStore();
    QCOMPARE(plainStore->LoadDeviceConfig(expected.get(), Device(16, kTabletKey)), 1);
    QCOMPARE(plainStore->LoadDeviceConfig(expected.get(), Device(32, kRemoteKey)), 1);
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)), 1);
    QVERIFY(SameTabletRecords(*root->TabletData, *expected->TabletData));
    QVERIFY(SameRemoteRecords(*root->RemoteList.first(), *expected->RemoteList.first()));
    QVERIFY(SameRadial(*root, *expected));

    // Every part changed and saved.
    ChangeTablet(*root->TabletData);
    // ChangeTablet does not touch the thin pen, so it gets a change here. Otherwise its save would
    // have nothing new to show.
    root->TabletData->CurrentConfig.ThinPen.Tilt = 1.75f;
    // A reference into root, so the edits below change the record that SameRemoteRecords later
    // takes as the expected one.
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    SetRecordText(remote.CurrentConfig.Set[1].name, "Second");
    remote.CurrentConfig.R[2].speed = 9;
    // The radial settings hang on root rather than on the tablet or the remote, which is why
    // SaveRadialConfig takes no device number.
    SetRecordText(root->RadialCurrent.Set[0].Item[1].func.text, "2|Z|90:44");
    // A QDomElement is only a handle on shared nodes, so a deep clone keeps the earlier DefaultSet
    // independent of its document.
    const QDomElement defaultSetBefore =
        SectionPart(commented, QStringLiteral("DefaultSet")).cloneNode(true).toElement();
    QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    QVERIFY(store->SaveLargePenConfig(*root, 16));
    QVERIFY(store->SaveThinPenConfig(*root, 16));
    QVERIFY(store->SavePreferenceConfig(*root, 16));
    QVERIFY(store->SaveRadialConfig(*root));
    QVERIFY(store->SaveRemoteConfig(remote));

    const auto again = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
    QCOMPARE(store->LoadDeviceConfig(again.get(), Device(32, kRemoteKey)), 1);
    QVERIFY(SameTabletRecords(*again->TabletData, *root->TabletData));
    QVERIFY(SameRemoteRecords(*again->RemoteList.first(), remote));
    QVERIFY(SameRadial(*again, *root));
    const QDomDocument saved = folder.ConfigDocument();
    // If a save counted comments as positions it could write the current set's values into a
    // neighbouring part. An unchanged DefaultSet shows that this did not happen.
    QVERIFY(SameTree(SectionPart(saved, QStringLiteral("DefaultSet")), defaultSetBefore));
    QCOMPARE(CommentCount(saved), comments);
}

void TestSaveTablet::preference_data()
{
    // The expected mask sets bit n for each excluded record n, from 0 up to the number of screens.
    // A screens value of -1 means that no table is given to the store.
    QTest::addColumn<int>("screens");
    QTest::addColumn<QList<int>>("excluded");
    QTest::addColumn<QString>("mask");
    QTest::newRow("no display table") << -1 << QList<int>{} << "0";
    QTest::newRow("every display switches") << 2 << QList<int>{} << "0";
    // Record 2 alone sets bit 2, and 1 shifted left by 2 is 4.
    QTest::newRow("second monitor excluded") << 2 << QList<int>{ 2 } << "4";
    // Record 0 adds 1 and record 1 adds 2, which makes 3. Records 2 and 3 still switch and add
    // nothing.
    QTest::newRow("all displays and the first monitor excluded") << 3 << QList<int>{ 0, 1 }
                                                                 << "3";
    // With one screen only records 0 and 1 count. Record 1 gives 2, while record 5, which would
    // add 32, lies past the monitors.
    QTest::newRow("records past the monitors are not counted") << 1 << QList<int>{ 1, 5 }
                                                               << "2";
}

// DisbleChangeScreen is the display-switch mask; PictureFiles and Hardware are never written.
void TestSaveTablet::preference()
{
    QFETCH(int, screens);
    QFETCH(QList<int>, excluded);
    QFETCH(QString, mask);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    // Passed to the store by address, so it has to stay alive through the save below.
    FakeDisplayTable table(screens, excluded);
    if (screens >= 0)
        store->SetDisplaySwitchTable(&table);
    // Read after the load, because the loader can save new application sets by itself, and those
    // writes must not count as a difference made by this save.
    const QDomDocument before = folder.ConfigDocument();
    TABLETXMLDATA& t = *root->TabletData;
    // The picture position and the key number are changed in memory only so that a save that wrote
    // them by mistake would show up in the comparisons of PictureFiles and Hardware.
    t.PictureFiles[0].X = 99;
    t.DeviceKeyNum = 12;
    t.LargePen_DisablePenButtons = 1;
    t.DisablePressure = 1;

    QVERIFY(store->SavePreferenceConfig(*root, 16));
    const QDomDocument saved = folder.ConfigDocument();
    QCOMPARE(PreferenceChild(saved, QStringLiteral("ScreenMapping"))
                 .attribute(QStringLiteral("DisbleChangeScreen")),
             mask);
    QCOMPARE(PreferenceChild(saved, QStringLiteral("LargePen_DisablePenButtons")).text(),
             QStringLiteral("1"));
    QCOMPARE(PreferenceChild(saved, QStringLiteral("DisablePressure")).text(), QStringLiteral("1"));
    QVERIFY(SameTree(PreferenceChild(saved, QStringLiteral("PictureFiles")),
                     PreferenceChild(before, QStringLiteral("PictureFiles"))));
    QVERIFY(SameTree(SectionPart(saved, QStringLiteral("Hardware")),
                     SectionPart(before, QStringLiteral("Hardware"))));
    // The current set is not this save's.
    QVERIFY(SameTree(SectionPart(saved, QStringLiteral("CurrentSet")),
                     SectionPart(before, QStringLiteral("CurrentSet"))));
}

void TestSaveTablet::saveAll_data()
{
    QTest::addColumn<bool>("withTablet");
    QTest::addColumn<bool>("radialLoaded");
    QTest::addColumn<QString>("remoteKey");   // empty: no remote
    QTest::addColumn<bool>("result");
    QTest::addColumn<bool>("keysWritten");
    QTest::addColumn<bool>("preferenceWritten");
    QTest::addColumn<bool>("remoteWritten");

    const QString remote = QString::fromLatin1(kRemoteKey);
    // The last four columns give the return value and then which parts reach the file. A save that
    // returns false may already have written the earlier parts, so the two are stated separately.
    QTest::newRow("tablet and remote") << true << true << remote << true << true << true << true;
    // The radial save fails: the preference save and the remotes are not reached.
    QTest::newRow("radial settings not loaded")
        << true << false << remote << false << true << false << false;
    QTest::newRow("remote alone") << false << true << remote << true << false << false << true;
    // With nothing to save the result is false, yet the application list is still expected in the
    // file.
    QTest::newRow("neither tablet nor remote")
        << false << true << QString() << false << false << false << false;
    // No element in the file carries this key, so the remote's save fails after the keys and
    // preferences are already written, and the whole call reports false.
    QTest::newRow("remote without element")
        << true << true << QStringLiteral("M999999999999") << false << true << true << false;
}

// The application list, the tablet saves, the radial and preference saves and every remote,
// until the first that fails.
void TestSaveTablet::saveAll()
{
    QFETCH(bool, withTablet);
    QFETCH(bool, radialLoaded);
    QFETCH(QString, remoteKey);
    QFETCH(bool, result);
    QFETCH(bool, keysWritten);
    QFETCH(bool, preferenceWritten);
    QFETCH(bool, remoteWritten);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    // Every row loads both devices and then takes away what it does not want, so all rows start
    // from the same records.
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)), 1);
    ChangeTablet(*root->TabletData);
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    SetRecordText(remote.name, "Renamed");
    // The key decides which element the save looks for. A key unknown to the file makes this
    // remote's save fail, while its record stays in the list.
    SetRecordText(remote.key, remoteKey);
    // Comes after the edits because remote refers to an entry of the list being released. The
    // reference must not be used from here on.
    if (remoteKey.isEmpty())
        ReleaseRemotes(*root);
    if (!withTablet)
        SetTabletData(*root, nullptr);
    root->bRadialLoaded = radialLoaded;
    // Added after the loads, so the loader's own saves cannot have put this path into the file.
    // Only SaveAllConfig can.
    CGlobalData::g_Applist.append(QStringLiteral("F:\\listed.exe"));

    QCOMPARE(store->SaveAllConfig(*root, 16), result);
    const QDomDocument saved = folder.ConfigDocument();
    const QDomElement keys = SectionPart(saved, QStringLiteral("CurrentSet"))
                                 .firstChildElement(QStringLiteral("K"));
    // Comparing two booleans lets one check serve both outcomes: a row expecting false passes only
    // if the fourth key does not hold the new text.
    QCOMPARE(keys.childNodes().at(3).toElement().text() == QLatin1String("2|Q|81:16"),
             keysWritten);
    QCOMPARE(PreferenceChild(saved, QStringLiteral("ScreenMapping"))
                     .firstChildElement(QStringLiteral("SW"))
                     .text()
                 == QLatin1String("1280"),
             preferenceWritten);
    // Looks under the fixture's own remote key, not the row's, so the row with an unknown key also
    // proves that the existing remote was left alone.
    QCOMPARE(DeviceElement(saved, QString::fromLatin1(kRemoteKey))
                     .firstChildElement()
                     .attribute(QStringLiteral("name"))
                 == QLatin1String("Renamed"),
             remoteWritten);
    // The application list is saved first, whatever follows.
    QVERIFY(ChildTexts(saved.documentElement().firstChildElement(QStringLiteral("AppList")))
                .contains(QStringLiteral("F:\\listed.exe")));
}

void TestSaveTablet::sectionWithoutAppSet_data()
{
    QTest::addColumn<QStringList>("removed");   // parts of the section the file lacks
    QTest::addColumn<bool>("saved");
    QTest::newRow("no AppSet") << QStringList{ "AppSet" } << true;
    QTest::newRow("no CurrentSet, no AppSet") << QStringList{ "CurrentSet", "AppSet" } << false;
}

// A section without its AppSet while applications are registered: the key and pen saves put
// one in after CurrentSet and write the current set and every application's set. A section
// that cannot take one (no CurrentSet either) is not written, with a warning and false.
void TestSaveTablet::sectionWithoutAppSet()
{
    QFETCH(QStringList, removed);
    QFETCH(bool, saved);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    QDomDocument document = folder.ConfigDocument();
    for (const QString& tag : removed) {
        // A part already missing from the fixture would turn the row into a different case
        // unnoticed, so its presence is checked before it is removed.
        QDomElement part = SectionPart(document, tag);
        QVERIFY(!part.isNull());
        part.parentNode().removeChild(part);
    }
    QVERIFY(WriteBytes(folder.config, document.toByteArray(2)));
    // ignoreMessage compares the whole text and fails the test if an announced message never
    // comes, so the wording and the number of warnings are both part of the check.
    const QString warning = QStringLiteral("device section of %1 holds no CurrentSet: keys and "
                                           "pens not saved").arg(QLatin1String(kTabletKey));
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    if (!saved) {
        // The loader's own saves of the new application sets.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    TABLETXMLDATA& t = *root->TabletData;
    // The records in memory are complete even when the file has no place for them, so the load
    // succeeds and there is one application set per registered path.
    QCOMPARE(t.appConfigs.size(), CGlobalData::g_Applist.size());
    KEYFUNDATA& key = t.CurrentConfig.K[3].func;
    key.id = 2;
    key.Actid = 2;
    SetRecordText(key.text, "2|Q|81:16");
    // Each of the three saves gets a change in the current set: key 3, the large pen's tilt and
    // the thin pen's curve. Two applications are changed as well, one in a key and one in a pen
    // button.
    t.CurrentConfig.LargePen.Tilt = 1.5f;
    t.CurrentConfig.ThinPen.Pen = PRESSBEZIER{ 0.125f, 0.25f, 0.75f, 0.875f };
    SetRecordText(t.name, "Renamed");
    KEYFUNDATA& appKey = FindAppConfig(t, kPaint)->K[1].func;
    appKey.id = 2;
    appKey.Actid = 2;
    SetRecordText(appKey.text, "2|W|87:17");
    FindAppConfig(t, kSketch)->LargePen.PenBtn[0].func.Actid = 7;
    // Taken after the load and the edits, so it isolates what the three saves do to the file.
    const QByteArray before = folder.ConfigBytes();

    if (!saved) {
        // One warning for each of the three saves that follow. They must be announced before the
        // calls that raise them.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    }
    QCOMPARE(store->SaveTabletKeyConfig(*root, 16), saved);
    QCOMPARE(store->SaveLargePenConfig(*root, 16), saved);
    QCOMPARE(store->SaveThinPenConfig(*root, 16), saved);
    if (!saved) {
        // Compares bytes rather than trees, so even a rewrite with the same content but another
        // layout would fail.
        QCOMPARE(folder.ConfigBytes(), before);
        return;
    }
    const QDomDocument written = folder.ConfigDocument();
    const QDomElement appSet = SectionPart(written, QStringLiteral("AppSet"));
    // Pins the place of the new element. previousSiblingElement skips comments and text, so only
    // the order of elements counts.
    QCOMPARE(appSet.previousSiblingElement().tagName(), QStringLiteral("CurrentSet"));
    // One path per registered application shows that the saves filled the new AppSet for all of
    // them, not just for the two that were changed.
    QCOMPARE(AppPaths(appSet).size(), CGlobalData::g_Applist.size());
    const auto again = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
    QVERIFY(SameTabletRecords(*again->TabletData, t));
    QCOMPARE(RecordText(again->TabletData->name), QStringLiteral("Renamed"));
}

void TestSaveTablet::settingsIntoAppsLackingElements_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("application");
    QTest::newRow("large pen of an App whose LargePen has no children") << "large pen" << kPaint;
    QTest::newRow("thin pen of an App whose ThinPen has no children") << "thin pen" << kSketch;
    QTest::newRow("keys of an App holding four of twenty") << "keys" << kKrita;
}

// The Apps of devices.xml hold some of the parts only: pens without buttons or curves, four
// keys of twenty. Settings saved into such an App read back as they were saved, and the parts
// the other applications leave zero add nothing to their Apps.
void TestSaveTablet::settingsIntoAppsLackingElements()
{
    QFETCH(QString, part);
    QFETCH(QString, application);
    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, kTabletKey)), 1);
    // Refers to the set inside root, so what is written through config is both what the save reads
    // and what the reloaded set is compared with.
    TABLETAPPCONFIG& config = *FindAppConfig(*root->TabletData, application);
    const auto setFunction = [](KEYFUNDATA& function, const char* text) {
        function.id = 2;
        function.Actid = 2;
        SetRecordText(function.text, text);
    };
    const auto setPen = [&](PENXMLDATA& pen) {
        for (int n = 0; n < 4; ++n)
            setFunction(pen.PenBtn[n].func, "2|B|66:48");
        // Tenths have no exact float form, so this curve checks the precision of the text as well.
        // The erase curve adds the end values 0 and 1.
        pen.Pen = PRESSBEZIER{ 0.1f, 0.2f, 0.3f, 0.9f };
        pen.Erase = PRESSBEZIER{ 0.0f, 0.4f, 0.6f, 1.0f };
    };
    if (part == QLatin1String("large pen")) {
        setPen(config.LargePen);
        QVERIFY(store->SaveLargePenConfig(*root, 16));
    } else if (part == QLatin1String("thin pen")) {
        setPen(config.ThinPen);
        // setPen fills all four buttons, so entry 1 goes back to its default before the save. Left
        // filled, the expected record would hold a button that the reload does not return.
        config.ThinPen.PenBtn[1] = PENBTNDATA{};   // the thin pen has none
        QVERIFY(store->SaveThinPenConfig(*root, 16));
    } else {
        // Child position stands for key index, so with four elements in the App key 4 is the first
        // one past the end. Key 11 leaves a gap after it: keys 5 to 10 must keep their places for
        // key 11 to read back as key 11.
        setFunction(config.K[4].func, "2|E|69:18");
        setFunction(config.K[11].func, "2|Q|81:16");
        QVERIFY(store->SaveTabletKeyConfig(*root, 16));
    }

    const auto again = NewRoot();
    // Uses a new store as well as a new root, so nothing kept by the saving store can stand in for
    // what the file holds.
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(again.get(), Device(16, kTabletKey)), 1);
    const TABLETAPPCONFIG* back = FindAppConfig(*again->TabletData, application);
    QVERIFY(back);
    QVERIFY(SameConfig(config, *back));
    // Covers the rest of the tablet too, so a save that moved values into another application or
    // the current set would be caught here.
    QVERIFY(SameTabletRecords(*again->TabletData, *root->TabletData));

    // The other Apps as the file had them: paint's thin pen without children, sketch's and
    // krita's four keys.
    const QDomElement appSet = SectionPart(folder.ConfigDocument(), QStringLiteral("AppSet"));
    // Looks at the file itself, since the record comparison cannot tell an element written with
    // zero values from one that is absent.
    for (QDomElement app = appSet.firstChildElement(); !app.isNull(); app = app.nextSiblingElement()) {
        const QString path = app.firstChildElement(QStringLiteral("path")).text();
        if (path == application)
            continue;
        if (path == kPaint)
            QVERIFY(!app.firstChildElement(QStringLiteral("ThinPen")).hasChildNodes());
        // Still four keys, not twenty: the save went through these Apps too but added no elements
        // for keys that are zero.
        QCOMPARE(app.firstChildElement(QStringLiteral("K")).childNodes().count(), 4);
    }
}

// Runs the tests on a QCoreApplication, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestSaveTablet)

#include "SaveTabletTest.moc"
