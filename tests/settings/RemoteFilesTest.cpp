// A remote's configuration exported to a .rmxml file and imported from a .rmxml or .rmcfg
// file: what the file holds, what the import changes and leaves, and that a failure loses
// nothing.

#include "LoadTestUtil.h"

#include <QtTest>

#include <functional>

using namespace LoadTest;
using namespace SettingsTest;

using ExpectedChange = std::function<void(REMOTEAPPCONFIG&)>;
// Lets a std::function travel in a QVariant, which addColumn<ExpectedChange>() and QFETCH need for
// a type Qt does not know. The macro has to stand at global scope and ahead of its first use in
// import_data().
Q_DECLARE_METATYPE(ExpectedChange)

namespace {

// The export tests load the remote under this key and RemotePart() looks it up by the same one, so
// the element compared belongs to the remote that was loaded.
const char kRemoteKey[] = "M222222222222";
constexpr int kNameMax = 255;   // the longest file name the file system takes

QString RemoteFixture(const QString& name)
{
    return Fixture(QStringLiteral("remote/") + name);
}

// Goes from the device's element to its first child element, whatever its tag, and from there to
// the first direct child named tag. A missing step gives a null element, since QDom calls on a
// null node return null nodes.
QDomElement RemotePart(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, QString::fromLatin1(kRemoteKey))
        .firstChildElement()
        .firstChildElement(tag);
}

// A configuration whose every text and number differs from what the import files hold.
std::unique_ptr<REMOTEAPPCONFIG> StartRecord()
{
    // import() and importFailureKeepsTheRecord() compare records from two separate calls with
    // SameBytes(), so nothing set here may vary from call to call.
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*config);
    // No row of import_data() expects another path, id or curID, so these three values have to
    // survive every import.
    SetRecordText(config->path, "C:\\mine.exe");
    config->id = 11;
    config->curID = 2;
    // No row whose file holds an R expects 4, so an import that passes over wid is noticed.
    config->wid = 4;
    for (int s = 0; s < 5; ++s) {
        REMOTESETDATA& set = config->Set[s];
        // Each text names its own slot, for example "old 2.5" for key 5 of set 2, so a value that
        // lands in the wrong slot or wipes a neighbour shows up in the comparison.
        SetRecordText(set.name, QStringLiteral("old set %1").arg(s));
        for (int k = 0; k < 20; ++k) {
            set.Key[k].id = 9;
            set.Key[k].Actid = 9;
            SetRecordText(set.Key[k].text, QStringLiteral("old %1.%2").arg(s).arg(k));
        }
    }
    for (int i = 0; i < 4; ++i) {
        // orderid, speed and enable keep what InitRemoteAppConfig() gave them; the other fields
        // get values that tell an untouched mode from an imported one.
        REMOTERINGDATA& ring = config->R[i];
        ring.id = 5;
        ring.color = 7;
        ring.colorbright = 3;
        SetRecordText(ring.name, "old ring");
        SetRecordText(ring.text, "old function");
    }
    return config;
}

void SetKey(KEYFUNDATA& key, int id, int actid, const char* text)
{
    key.id = static_cast<int16_t>(id);
    key.Actid = static_cast<int16_t>(actid);
    SetRecordText(key.text, text);
}

// Leaves ring.text alone: a row that expects a new function string sets it separately, and
// otherwise "old function" must still be there after the import.
void SetRing(REMOTERINGDATA& ring, int id, int color, int orderid, int colorbright, int speed,
             bool enable, const char* name)
{
    ring.id = static_cast<int16_t>(id);
    ring.color = static_cast<int16_t>(color);
    ring.orderid = static_cast<int16_t>(orderid);
    ring.colorbright = static_cast<int16_t>(colorbright);
    ring.speed = static_cast<int16_t>(speed);
    ring.enable = enable ? 1 : 0;
    SetRecordText(ring.name, name);
}

// An import file whose document element holds firstChild and then a FileNotes element.
QByteArray ImportFile(const QString& firstChild)
{
    // FileNotes comes second, so each row built with this also checks that a further child of the
    // document element does not disturb the import. The text is encoded as UTF-8 to agree with its
    // declaration.
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><RemoteExportApp>")
            + firstChild
            + QStringLiteral("<FileNotes><Notes>n</Notes></FileNotes></RemoteExportApp>"))
        .toUtf8();
}

} // namespace

// Each slot ending in _data fills the table for the slot of the same name without the ending. Qt
// Test runs init() and cleanup() around every single row, so no row sees the files or the
// application list of another.
class TestRemoteFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportFile_data();
    void exportFile();
    void failedExportKeepsTheOldFile_data();
    void failedExportKeepsTheOldFile();
    void import_data();
    void import();
    void importFailureKeepsTheRecord_data();
    void importFailureKeepsTheRecord();
    void fileNotesAppNames_data();
    void fileNotesAppNames();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRemoteFiles::init()
{
    // The list is global state, so it is set before each row loads a device; exportFile() relies
    // on a configuration for kPaint being found after the load.
    CGlobalData::g_Applist = { kPaint, kSketch };
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRemoteFiles::cleanup()
{
    CGlobalData::g_Applist.clear();
    // Destroying the QTemporaryDir also deletes the directory with the files the row wrote.
    m_dir.reset();
}

void TestRemoteFiles::exportFile_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("copied");   // the element of config.xml the file holds
    QTest::newRow("own configuration") << "current" << "CurrentSet";
    QTest::newRow("an application's") << "paint" << "App";
    // An empty second column stands for a file that holds the bare document element.
    QTest::newRow("an application without App") << "new" << "";
}

// The file holds a copy of the configuration's element as config.xml has it (not the
// unsaved record), path text included; it replaces an earlier file.
void TestRemoteFiles::exportFile()
{
    QFETCH(QString, which);
    QFETCH(QString, copied);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    // A failed QCOMPARE leaves the test function, so RemoteList.first() below is reached only
    // after a load that returned 1.
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)), 1);
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    // This record is never put into the remote's list, and no App is saved for its path. It must
    // outlive config, which may refer to it.
    auto added = StartRecord();
    SetRecordText(added->path, "F:\\new.exe");
    // All three branches are lvalues of one type, so config refers to the chosen record itself and
    // no copy is made.
    REMOTEAPPCONFIG& config = which == QLatin1String("current") ? remote.CurrentConfig
        : which == QLatin1String("paint")                        ? *FindAppConfig(remote, kPaint)
                                                                 : *added;
    // Changed after the load and not saved: an export that took its data from the record would
    // carry this name and fail the tree comparison below.
    SetRecordText(config.Set[0].name, "unsaved");
    const QString target = m_dir->filePath(QStringLiteral("paint.rmxml"));
    QVERIFY(WriteBytes(target, "an earlier export"));
    // Taken after the load, so that any difference found later comes from the export alone.
    const QByteArray configBytes = folder.ConfigBytes();

    QVERIFY(store->ExportRemoteAppFile(remote, config, target));
    QCOMPARE(folder.ConfigBytes(), configBytes);
    const QByteArray bytes = ReadBytes(target);
    // Checked on the raw bytes because parsing would hide the line break after the declaration.
    // The expected text stops before the closing bracket, as the element may carry no children and
    // be closed at once.
    QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RemoteExportApp"),
             bytes.constData());
    const QDomDocument exported = ParseFile(target);
    const QDomElement top = exported.documentElement();
    QCOMPARE(top.tagName(), QStringLiteral("RemoteExportApp"));
    QVERIFY(top.attributes().isEmpty());
    // An application without an App element is no failure: the export has returned true, and the
    // file it wrote has nothing inside the document element.
    if (copied.isEmpty()) {
        QVERIFY(!top.hasChildNodes());
        return;
    }
    QCOMPARE(top.childNodes().count(), 1);
    const QDomDocument source = folder.ConfigDocument();
    // Takes the first App of the AppSet, which therefore has to be the one for kPaint; the path
    // check below confirms that for the copy.
    const QDomElement original = copied == QLatin1String("App")
        ? RemotePart(source, QStringLiteral("AppSet")).firstChildElement()
        : RemotePart(source, copied);
    QVERIFY(SameTree(top.firstChild(), original));
    if (copied == QLatin1String("App")) {
        QCOMPARE(top.firstChildElement().firstChildElement(QStringLiteral("path")).text(),
                 kPaint);
        // Pins the layout, two spaces of indentation for each level, and the App's id, which the
        // tree comparison would not show to be 1.
        QVERIFY(bytes.contains("\n  <App id=\"1\">\n    <path>"));
    }
}

void TestRemoteFiles::failedExportKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("failure");
    QTest::newRow("target cannot be written") << "long name";
    QTest::newRow("remote without element") << "no element";
    QTest::newRow("config.xml unreadable") << "not xml";
}

// Whatever fails, an earlier file of the target's name stays byte for byte, nothing is left
// beside it, and config.xml is never written.
void TestRemoteFiles::failedExportKeepsTheOldFile()
{
    QFETCH(QString, failure);

    UserFolder folder(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)), 1);
    REMOTEXMLDATA& remote = *root->RemoteList.first();
    // A file may have the longest name, but no temporary file can be made beside it under a
    // longer one: the new file cannot be written.
    const QString suffix = QStringLiteral(".rmxml");
    // 255 less the 6 characters of the suffix leaves 249 times n, so the whole name is exactly 255
    // long. The other rows use paint.rmxml.
    const QString name = failure == QLatin1String("long name")
        ? QString(kNameMax - suffix.size(), QLatin1Char('n')) + suffix
        : QStringLiteral("paint") + suffix;
    const QString target = m_dir->filePath(name);
    const QByteArray old = "<RemoteExportApp>the earlier export</RemoteExportApp>\n";
    QVERIFY(WriteBytes(target, old));
    // Only the record's key changes, after the load, so config.xml stays readable but has no
    // element for this remote.
    if (failure == QLatin1String("no element"))
        SetRecordText(remote.key, "M999999999999");
    if (failure == QLatin1String("not xml"))
        QVERIFY(WriteBytes(folder.config, ReadBytes(Fixture(QStringLiteral("not_xml.xml")))));
    // Taken after the row has spoiled its input, so in the "not xml" row it is the unreadable
    // content that must stay as it is.
    const QByteArray configBytes = folder.ConfigBytes();
    const QDateTime configTime = QFileInfo(folder.config).lastModified();

    // Lets the clock move on, so that rewriting config.xml with the same bytes would still show as
    // a later modification time.
    QTest::qWait(10);
    QVERIFY(!store->ExportRemoteAppFile(remote, remote.CurrentConfig, target));
    QCOMPARE(ReadBytes(target), old);
    // Hidden entries are listed too, so a leftover temporary file is found even if its name starts
    // with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{ name });
    QCOMPARE(folder.ConfigBytes(), configBytes);
    QCOMPARE(QFileInfo(folder.config).lastModified(), configTime);
}

void TestRemoteFiles::import_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<ExpectedChange>("change");   // what the import does to StartRecord()

    // Set 1 is not mentioned and must keep its old name and keys. Key 1 of set 0 comes with an
    // empty text, which replaces "old 0.1", while the modes other than R[1] keep "old function".
    QTest::newRow(".rmxml") << ReadBytes(RemoteFixture(QStringLiteral("app.rmxml")))
                            << ExpectedChange([](REMOTEAPPCONFIG& c) {
                                   SetRecordText(c.Set[0].name, "Paint");
                                   c.Set[0].enable = 1;
                                   SetKey(c.Set[0].Key[0], 2, 2, "2|P|80:25");
                                   SetKey(c.Set[0].Key[1], 5, 516, "");
                                   SetRecordText(c.Set[2].name, "Layers");
                                   c.Set[2].enable = 1;
                                   SetKey(c.Set[2].Key[0], 2, 2, "2|L|76:38");
                                   c.wid = 3;
                                   SetRing(c.R[0], 1, 1, 1, 3, 4, true, "Scroll");
                                   SetRing(c.R[1], 4, 6, 2, 1, 2, false, "Size");
                                   SetRecordText(c.R[1].text, "2|]|221:27");
                                   SetRing(c.R[2], 3, 2, 3, 2, 3, true, "Rotate");
                                   SetRing(c.R[3], 5, 0, 4, 0, 1, false, "Off");
                               });
    // FileNotes and the App's empty path are not read; a dial mode other than a keystroke
    // keeps its function string.
    QTest::newRow(".rmcfg") << ReadBytes(RemoteFixture(QStringLiteral("app.rmcfg")))
                            << ExpectedChange([](REMOTEAPPCONFIG& c) {
                                   SetRecordText(c.Set[1].name, "Inking");
                                   c.Set[1].enable = 1;
                                   SetKey(c.Set[1].Key[0], 2, 2, "2|I|73:23");
                                   SetKey(c.Set[1].Key[1], 5, 515, "");
                                   SetKey(c.Set[1].Key[2], 5, 516, "");
                                   c.wid = 2;
                                   SetRing(c.R[0], 2, 4, 1, 2, 5, true, "Zoom");
                               });
    // The configuration is read from a CurrentSet as well as from an App. Without a K element all
    // sets and keys stay as they were.
    QTest::newRow("first child holds only R")
        << ImportFile(QStringLiteral("<CurrentSet><R wid=\"2\"><RingMode id=\"4\" color=\"1\" "
                                     "orderid=\"1\" colorbright=\"1\" speed=\"1\" enable=\"1\" "
                                     "name=\"Keys\">2|K|75:37</RingMode></R></CurrentSet>"))
        << ExpectedChange([](REMOTEAPPCONFIG& c) {
               c.wid = 2;
               SetRing(c.R[0], 4, 1, 1, 1, 1, true, "Keys");
               SetRecordText(c.R[0].text, "2|K|75:37");
           });
    // Modes fill R by position: the first goes to R[0], the second to R[1]. Missing attributes
    // become 0 or an empty name. Only the mode with id 4 loses its function string; the one with
    // id 2 keeps "old function".
    QTest::newRow("keystroke mode without text clears it")
        << ImportFile(QStringLiteral("<App><R wid=\"1\"><RingMode id=\"4\"/><RingMode id=\"2\"/>"
                                     "</R></App>"))
        << ExpectedChange([](REMOTEAPPCONFIG& c) {
               c.wid = 1;
               SetRing(c.R[0], 4, 0, 0, 0, 0, false, "");
               ClearRecordText(c.R[0].text);
               SetRing(c.R[1], 2, 0, 0, 0, 0, false, "");
           });
    // A wid of 9 becomes 1, a color of 12 becomes 0 and a colorbright of -1 becomes 0; they are
    // not clamped to the nearest limit.
    QTest::newRow("values brought into range")
        << ImportFile(QStringLiteral("<App><R wid=\"9\"><RingMode id=\"1\" color=\"12\" "
                                     "colorbright=\"-1\"/></R></App>"))
        << ExpectedChange([](REMOTEAPPCONFIG& c) {
               c.wid = 1;
               SetRing(c.R[0], 1, 0, 0, 0, 0, false, "");
           });
    // The set with id 9 is passed over, as there are only five, and the set without id goes to
    // slot 0. The comment between the keys takes no position, so the second Key lands in Key[1].
    // Key[2] and later ones keep their old texts.
    QTest::newRow("key without text, sets by id, other tags passed over")
        << ImportFile(QStringLiteral(
               "<App><path>D:\\elsewhere.exe</path><K id=\"4\"><Set id=\"9\" name=\"no\"/>"
               "<Set enable=\"0\" name=\"zero\"><Key id=\"5\" Actid=\"515\"/><!-- c -->"
               "<Key id=\"3\" Actid=\"3\">3|Ctrl|3</Key></Set><Other/></K></App>"))
        << ExpectedChange([](REMOTEAPPCONFIG& c) {
               SetRecordText(c.Set[0].name, "zero");
               c.Set[0].enable = 0;
               SetKey(c.Set[0].Key[0], 5, 515, "");
               SetKey(c.Set[0].Key[1], 3, 3, "3|Ctrl|3");
           });
    // Nothing to import still counts as success, unlike a file that cannot be parsed.
    QTest::newRow("document element without child")
        << QByteArray("<RemoteExportApp/>") << ExpectedChange([](REMOTEAPPCONFIG&) {});
}

// Only what the file's first child holds changes; path, id and curID never do.
void TestRemoteFiles::import()
{
    QFETCH(QByteArray, file);
    QFETCH(ExpectedChange, change);

    // Every row is written under this one name, the .rmxml content too, so the extension cannot
    // decide how the file is read.
    const QString path = m_dir->filePath(QStringLiteral("import.rmcfg"));
    QVERIFY(WriteBytes(path, file));
    const auto config = StartRecord();
    const auto expected = StartRecord();
    change(*expected);
    // The test creates no config.xml here: an import has to work from the given file and record
    // alone.
    CXmlConfig store(m_dir->filePath(QStringLiteral("config.xml")), QString(), QString());

    QVERIFY(store.ImportRemoteAppFile(*config, path));
    // Texts are compared one by one first because QCOMPARE prints both sides of a mismatch,
    // whereas SameBytes() below only says yes or no.
    for (int s = 0; s < 5; ++s) {
        QCOMPARE(RecordText(config->Set[s].name), RecordText(expected->Set[s].name));
        for (int k = 0; k < 20; ++k)
            QCOMPARE(RecordText(config->Set[s].Key[k].text), RecordText(expected->Set[s].Key[k].text));
    }
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(RecordText(config->R[i].name), RecordText(expected->R[i].name));
        QCOMPARE(RecordText(config->R[i].text), RecordText(expected->R[i].text));
    }
    // Covers what the loops leave out: the numbers, wid, and the path, id and curID that must not
    // change.
    QVERIFY(SameBytes(*config, *expected));
}

void TestRemoteFiles::importFailureKeepsTheRecord_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("not XML") << Fixture(QStringLiteral("not_xml.xml"));
    QTest::newRow("missing file") << QStringLiteral("/nonexistent/app.rmxml");
}

void TestRemoteFiles::importFailureKeepsTheRecord()
{
    QFETCH(QString, file);
    const auto config = StartRecord();
    // A second record from the same function serves as the picture of config before the failed
    // import.
    const auto before = StartRecord();
    CXmlConfig store(m_dir->filePath(QStringLiteral("config.xml")), QString(), QString());
    QVERIFY(!store.ImportRemoteAppFile(*config, file));
    QVERIFY(SameBytes(*config, *before));
}

void TestRemoteFiles::fileNotesAppNames_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("names");
    // App comes first here, so FileNotes has to be found as a later child of the document element.
    const QByteArray head = "<?xml version=\"1.0\"?><RemoteExportApp><App/>";
    QTest::newRow("shown name and file name")
        << head + "<FileNotes><OS>Win</OS><AppRename>My Paint</AppRename><AppTureName>paint.exe</AppTureName>"
                  "<Notes/></FileNotes></RemoteExportApp>"
        << "My Paint:paint.exe";
    // An empty AppRename adds no part, so the result has no leading colon.
    QTest::newRow("no shown name") << head + "<FileNotes><AppRename/><AppTureName>Other</AppTureName></FileNotes>"
                                             "</RemoteExportApp>"
                                   << "Other";
    // The parts follow the document across both elements: a.exe, then b.exe, then B, with
    // AppRename not moved to the front.
    QTest::newRow("two FileNotes, any order")
        << head + "<FileNotes><AppTureName>a.exe</AppTureName></FileNotes><FileNotes><AppTureName>b.exe"
                  "</AppTureName><AppRename>B</AppRename></FileNotes></RemoteExportApp>"
        << "a.exe:b.exe:B";
    QTest::newRow("nested deeper: not read")
        << head + "<Other><FileNotes><AppTureName>x.exe</AppTureName></FileNotes></Other></RemoteExportApp>"
        << "";
    QTest::newRow("no FileNotes") << head + "</RemoteExportApp>" << "";
    QTest::newRow("not XML") << QByteArray("AppTureName") << "";
    // A null array, not merely an empty one, tells the test to write no file at all.
    QTest::newRow("missing file") << QByteArray() << "";
}

void TestRemoteFiles::fileNotesAppNames()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, names);
    const QString path = m_dir->filePath(QStringLiteral("app.rmcfg"));
    // isNull() rather than isEmpty(): a row with an empty but non-null array would still get its
    // file, of length zero.
    if (!file.isNull())
        QVERIFY(WriteBytes(path, file));
    // Called without a CXmlConfig object. A file that is missing or is not XML gives an empty
    // string, the same as a file without names.
    QCOMPARE(CXmlConfig::GetFileNotesAppNames(path), names);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include below belongs
// to it, because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRemoteFiles)

#include "RemoteFilesTest.moc"
