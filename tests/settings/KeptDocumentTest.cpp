// The parsed config.xml and Template.xml the store keeps between operations: parsed once,
// read again whenever the file changed under it, never handed on with changes of an operation
// that failed, and never different from what a fresh parse of the written file gives.

#include "LoadTestUtil.h"

#include "settings/XmlDocumentText.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

const QString kPaintEdited = QStringLiteral("C:\\Apps\\pAint.exe");   // same size as kPaint

// Replaces the file's bytes as another program would: in place keeping the modification
// time, through a new file renamed over it, or in place with CRLF line ends.
bool EditFromOutside(const QString& path, const QString& how)
{
    QByteArray bytes = ReadBytes(path);
    if (!bytes.contains(kPaint.toUtf8()))
        return false;
    bytes.replace(kPaint.toUtf8(), kPaintEdited.toUtf8());
    if (how == QLatin1String("in place, same size and time")) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
            return false;
        return file.setFileTime(modified, QFileDevice::FileModificationTime);
    }
    if (how == QLatin1String("renamed over")) {
        const QString other = path + QStringLiteral(".new");
        return WriteBytes(other, bytes) && QFile::remove(path) && QFile::rename(other, path);
    }
    bytes.replace("\n", "\r\n");
    return WriteBytes(path, bytes);
}

// The store, with the whole text of the document it keeps as the writer writes it afresh:
// what every save wrote before its writes were put together from kept slices.
class InspectedStore : public CXmlConfig {
public:
    using CXmlConfig::CXmlConfig;
    using CXmlConfig::DocumentParts;
    using CXmlConfig::DocumentUse;
    using CXmlConfig::ReadConfigDocument;
    using CXmlConfig::WriteConfigDocument;

    QByteArray WholeWrite() const
    {
        QDomDocument document;
        if (!ReadConfigDocument(document, DocumentUse::ReadOnly))
            return QByteArray();
        return XmlDocumentText::ToString(document, 2).toUtf8();
    }

    // The child nodes of each device element of the kept document as a reader of the parts
    // outside the devices gets it.
    QList<int> DeviceChildCounts() const
    {
        QDomDocument document;
        QList<int> counts;
        if (!ReadConfigDocument(document, DocumentUse::ReadOnly, DocumentParts::OutsideDevices))
            return counts;
        const QDomElement config = document.documentElement().firstChildElement();
        for (QDomElement device = config.firstChildElement(); !device.isNull();
             device = device.nextSiblingElement()) {
            counts << device.childNodes().count();
        }
        return counts;
    }
};

QMap<QString, AppListNote> NotesReadBy(CXmlConfig& store)
{
    g_mapAppListNotes.clear();
    store.LoadAppListNotes();
    return g_mapAppListNotes;
}

// A config.xml of the three devices with three applications each, and a store that read its
// application list: the devices are still their text.
struct ThreeDevicesRead {
    UserFolder folder{ kShippedConfig };
    QDomDocument original;   // as the file has it
    QStringList tags;        // the devices' elements, in the file's order
    std::unique_ptr<InspectedStore> store;

    // edit: bytes of the file replaced (the first from) before the store reads it.
    bool Prepare(const QByteArray& from = {}, const QByteArray& to = {})
    {
        if (!folder.isValid() || !PrepareDevices(folder, Applications(3, QStringLiteral("studio"))))
            return false;
        if (!from.isEmpty()) {
            QByteArray bytes = folder.ConfigBytes();
            const qsizetype at = bytes.indexOf(from);
            if (at < 0 || !WriteBytes(folder.config, bytes.replace(at, from.size(), to)))
                return false;
        }
        original = folder.ConfigDocument();
        tags = DeviceTags(original);
        store = std::make_unique<InspectedStore>(folder.config, folder.templateFile, folder.apps);
        return tags.size() == 3 && store->LoadAppList() == 1
            && store->DeviceChildCounts() == QList<int>({ 0, 0, 0 });
    }
};

} // namespace

class TestKeptDocument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void oneParseForLoadsAndSaves();
    void savesOfOneDeviceKeepTheOthers();
    void editFromOutsideIsReadAgain_data();
    void editFromOutsideIsReadAgain();
    void vanishedFileIsNotServedFromMemory();
    void failedSaveLeavesNothingBehind();
    void writtenDocumentReadsAsParsed_data();
    void writtenDocumentReadsAsParsed();
    void templateEditedFromOutside();
    void templateReadPerLoadOfANewDevice();
    void fallBackToUtf8WritesAsAFreshStore();
    void textAfterInstructionReadsAsParsed();
    void savedBytesAreTheWholeWrite_data();
    void savedBytesAreTheWholeWrite();
    void failedWriteKeepsTheFile();
    void devicesBuiltWhenFirstRead_data();
    void devicesBuiltWhenFirstRead();
    void deviceLoadBuildsItsOwn_data();
    void deviceLoadBuildsItsOwn();
    void saveOfOneDeviceKeepsTheOthersWhole_data();
    void saveOfOneDeviceKeepsTheOthersWhole();
};

void TestKeptDocument::init()
{
    CGlobalData::g_Applist = { kPaint, kSketch };
    g_mapAppListNotes.clear();
}

void TestKeptDocument::cleanup()
{
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

// Start-up with three new devices (each gets its element and its App elements written) and a
// save: config.xml is parsed once; an outside edit costs one more parse, and only one.
void TestKeptDocument::oneParseForLoadsAndSaves()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->SaveAppList(), 1);
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(store->LoadAppListNotes(), 1);
    const auto tablet = NewRoot();
    const auto display = NewRoot();
    const auto remote = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(tablet.get(), Device(16, "M0123456789ab")), 1);
    QCOMPARE(store->LoadDeviceConfig(display.get(), Device(DeviceType::Display24, "M0a0b0c0d0e0f")), 1);
    QCOMPARE(store->LoadDeviceConfig(remote.get(), Device(32, "M111111111111")), 1);
    tablet->TabletData->CurrentConfig.LargePen.Tilt = 1.75f;
    QVERIFY(store->SaveLargePenConfig(*tablet, 16));
    QCOMPARE(store->ConfigParses(), quint64(1));

    // What the store wrote is what a fresh store reads.
    const auto fresh = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(fresh.get(), Device(16, "M0123456789ab")), 1);
    QCOMPARE(fresh->TabletData->CurrentConfig.LargePen.Tilt, 1.75f);
    QCOMPARE(fresh->TabletData->appConfigs.size(), 2);

    QVERIFY(EditFromOutside(folder.config, QStringLiteral("renamed over")));
    QCOMPARE(store->LoadDeviceConfig(tablet.get(), Device(16, "M0123456789ab")), 1);
    QVERIFY(store->SaveThinPenConfig(*tablet, 16));
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(store->ConfigParses(), quint64(2));
}

// A save of one device writes only that device afresh and the others as the write before
// wrote them: a fresh store reads every device as it was saved, and a change another program
// made to a device in between survives a save of another device.
void TestKeptDocument::savesOfOneDeviceKeepTheOthers()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->SaveAppList(), 1);
    const SUBDEVICE tabletDevice = Device(16, "M0123456789ab");
    const SUBDEVICE displayDevice = Device(DeviceType::Display24, "M0a0b0c0d0e0f");
    const SUBDEVICE remoteDevice = Device(32, "M111111111111");
    const auto tablet = NewRoot();
    const auto display = NewRoot();
    const auto remoteRoot = NewRoot(false);
    QCOMPARE(store->LoadDeviceConfig(tablet.get(), tabletDevice), 1);
    QCOMPARE(store->LoadDeviceConfig(display.get(), displayDevice), 1);
    QCOMPARE(store->LoadDeviceConfig(remoteRoot.get(), remoteDevice), 1);
    TABLETAPPCONFIG* paint = tablet->TabletData->appConfigs.value(kPaint);
    QVERIFY(paint);
    REMOTEXMLDATA& remote = *remoteRoot->RemoteList.first();

    tablet->TabletData->CurrentConfig.LargePen.Tilt = 1.5f;
    paint->LargePen.Pen.px = 0.125f;
    QVERIFY(store->SaveLargePenConfig(*tablet, 16));
    display->TabletData->CurrentConfig.ThinPen.Pen.px = 0.5f;
    QVERIFY(store->SaveThinPenConfig(*display, DeviceType::Display24));
    SetRecordText(remote.CurrentConfig.Set[0].Key[0].text, "first key");
    QVERIFY(store->SaveRemoteConfig(remote));
    REMOTEAPPCONFIG* remotePaint = FindAppConfig(remote, kPaint);
    QVERIFY(remotePaint);
    SetRecordText(remotePaint->Set[1].Key[2].text, "paint key");
    QVERIFY(store->SaveRemoteAppConfig(remote, *remotePaint));
    tablet->TabletData->CurrentConfig.LargePen.Pen.px = 0.375f;
    QVERIFY(store->SaveLargePenConfig(*tablet, 16));
    QCOMPARE(store->ConfigParses(), quint64(1));

    auto readBack = [&](const SUBDEVICE& device, bool withTablet) {
        auto root = NewRoot(withTablet);
        if (folder.MakeStore()->LoadDeviceConfig(root.get(), device) != 1)
            qFatal("a saved device does not load");
        return root;
    };
    {
        const auto t = readBack(tabletDevice, true);
        QCOMPARE(t->TabletData->CurrentConfig.LargePen.Tilt, 1.5f);
        QCOMPARE(t->TabletData->CurrentConfig.LargePen.Pen.px, 0.375f);
        QCOMPARE(t->TabletData->appConfigs.value(kPaint)->LargePen.Pen.px, 0.125f);
        QCOMPARE(readBack(displayDevice, true)->TabletData->CurrentConfig.ThinPen.Pen.px, 0.5f);
        const auto r = readBack(remoteDevice, false);
        QCOMPARE(RecordText(r->RemoteList.first()->CurrentConfig.Set[0].Key[0].text),
                 QStringLiteral("first key"));
        QCOMPARE(RecordText(FindAppConfig(*r->RemoteList.first(), kPaint)->Set[1].Key[2].text),
                 QStringLiteral("paint key"));
    }

    // Another program changes the pen display; this store then saves the pen tablet.
    {
        const auto other = folder.MakeStore();
        const auto otherDisplay = NewRoot();
        QCOMPARE(other->LoadDeviceConfig(otherDisplay.get(), displayDevice), 1);
        otherDisplay->TabletData->CurrentConfig.ThinPen.Pen.px = 0.25f;
        QVERIFY(other->SaveThinPenConfig(*otherDisplay, DeviceType::Display24));
    }
    tablet->TabletData->CurrentConfig.LargePen.Tilt = 1.25f;
    QVERIFY(store->SaveLargePenConfig(*tablet, 16));
    QCOMPARE(store->ConfigParses(), quint64(2));
    SetRecordText(remote.CurrentConfig.Set[0].Key[0].text, "second key");
    QVERIFY(store->SaveRemoteConfig(remote));
    QCOMPARE(readBack(tabletDevice, true)->TabletData->CurrentConfig.LargePen.Tilt, 1.25f);
    QCOMPARE(readBack(displayDevice, true)->TabletData->CurrentConfig.ThinPen.Pen.px, 0.25f);
    QCOMPARE(RecordText(readBack(remoteDevice, false)->RemoteList.first()->CurrentConfig.Set[0].Key[0].text),
             QStringLiteral("second key"));
}

void TestKeptDocument::editFromOutsideIsReadAgain_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("in place, same size and time") << QStringLiteral("in place, same size and time");
    QTest::newRow("renamed over") << QStringLiteral("renamed over");
    QTest::newRow("CRLF line ends") << QStringLiteral("CRLF line ends");
}

// An edit between two operations is what the next operation reads, and the next save keeps
// it: the kept document is never written over a file that changed.
void TestKeptDocument::editFromOutsideIsReadAgain()
{
    QFETCH(QString, how);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->SaveAppList(), 1);
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, (QStringList{ kPaint, kSketch }));

    QVERIFY(EditFromOutside(folder.config, how));
    QCOMPARE(store->LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, (QStringList{ kPaintEdited, kSketch }));

    g_mapAppListNotes.insert(kSketch, AppListNote{ QStringLiteral("Sketch"), QString(), false });
    QCOMPARE(store->SaveAppListNotes(), 1);
    const QDomDocument saved = folder.ConfigDocument();
    QCOMPARE(ChildTexts(saved.documentElement().firstChildElement(QStringLiteral("AppList"))),
             (QStringList{ kPaintEdited, kSketch }));
    QVERIFY(!folder.ConfigBytes().contains('\r'));
}

// A file removed between two operations fails the next one, as it always did.
void TestKeptDocument::vanishedFileIsNotServedFromMemory()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->SaveAppList(), 1);
    QVERIFY(QFile::remove(folder.config));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("open file .* failed")));
    QCOMPARE(store->LoadAppList(), 0);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("open file .* failed")));
    QCOMPARE(store->SaveAppListNotes(), 0);
    QVERIFY(!QFileInfo::exists(folder.config));
}

// A save that changed the document and then failed (a needed template App is missing) writes
// nothing, and the operation after it works on the file, not on the failed save's changes.
void TestKeptDocument::failedSaveLeavesNothingBehind()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    const QStringList appsBefore =
        AppPaths(DeviceElement(folder.ConfigDocument(), QStringLiteral("M111111111111"))
                     .firstChildElement()
                     .firstChildElement(QStringLiteral("AppSet")));
    QVERIFY(appsBefore.contains(kPaint));

    QVERIFY(QFile::remove(folder.templateFile));
    QVERIFY(QFile::copy(LoadFixture(QStringLiteral("template_without_radial.xml")),
                        folder.templateFile));
    // Without paint's record its App elements are dropped first; the new application then
    // finds no template App and the save fails.
    TakeAppConfig(*root->TabletData, kPaint);
    auto added = std::make_unique<TABLETAPPCONFIG>();
    SetRecordText(added->path, "C:\\Apps\\new.exe");
    AddAppConfig(*root->TabletData, std::move(added));
    const QByteArray before = folder.ConfigBytes();
    QVERIFY(!store->SaveTabletKeyConfig(*root, 16));
    QCOMPARE(folder.ConfigBytes(), before);

    CGlobalData::g_Applist << QStringLiteral("C:\\Apps\\third.exe");
    QCOMPARE(store->SaveAppList(), 1);
    const QDomDocument saved = folder.ConfigDocument();
    QCOMPARE(AppPaths(DeviceElement(saved, QStringLiteral("M111111111111"))
                          .firstChildElement()
                          .firstChildElement(QStringLiteral("AppSet"))),
             appsBefore);
    QCOMPARE(ChildTexts(saved.documentElement().firstChildElement(QStringLiteral("AppList"))).size(),
             3);
}

void TestKeptDocument::writtenDocumentReadsAsParsed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("readBack");
    QTest::addColumn<bool>("charactersLeftOut");
    QTest::newRow("plain name") << QStringLiteral(" Paint ") << QStringLiteral(" Paint ") << false;
    // A text of white space alone is written, and a parse drops it.
    QTest::newRow("spaces only") << QStringLiteral("   ") << QString() << false;
    QTest::newRow("tab and line feed") << QStringLiteral("\t\n") << QString() << false;
    // Characters XML cannot hold would make the file unreadable: they are left out.
    QTest::newRow("control characters")
        << QStringLiteral("a\x01" "b\x1f" "c") << QStringLiteral("abc") << true;
    QTest::newRow("lone surrogate")
        << (QStringLiteral("x") + QChar(0xD800) + QStringLiteral("y")) << QStringLiteral("xy")
        << true;
}

// After a save the store reads exactly what a fresh store reads from the written file.
void TestKeptDocument::writtenDocumentReadsAsParsed()
{
    QFETCH(QString, name);
    QFETCH(QString, readBack);
    QFETCH(bool, charactersLeftOut);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    QCOMPARE(store->LoadAppListNotes(), 1);
    g_mapAppListNotes.insert(kPaint, AppListNote{ name, QStringLiteral("notes"), false });
    if (charactersLeftOut) {
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("characters that XML cannot hold "
                                                               "left out of .*config.xml")));
    }
    QCOMPARE(store->SaveAppListNotes(), 1);
    QVERIFY(!folder.ConfigDocument().isNull());

    const QMap<QString, AppListNote> kept = NotesReadBy(*store);
    const QMap<QString, AppListNote> fresh = NotesReadBy(*folder.MakeStore());
    QCOMPARE(kept.value(kPaint).name, readBack);
    QCOMPARE(fresh.value(kPaint).name, readBack);
    QCOMPARE(kept.value(kPaint).notes, QStringLiteral("notes"));
}

void TestKeptDocument::templateEditedFromOutside()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    auto store = folder.MakeStore();
    QDomDocument document;
    QDomNode node;
    QVERIFY(store->GetTemplateNode(QStringLiteral("TabletTemplate"), QStringLiteral("App"),
                                   document, node));

    QByteArray bytes = ReadBytes(folder.templateFile);
    bytes.replace("<TabletTemplate>", "<TabletTemplatX>");
    bytes.replace("</TabletTemplate>", "</TabletTemplatX>");
    QVERIFY(WriteBytes(folder.templateFile, bytes));
    QDomNode none;
    QVERIFY(!store->GetTemplateNode(QStringLiteral("TabletTemplate"), QStringLiteral("App"),
                                    document, none));
    QVERIFY(store->GetTemplateNode(QStringLiteral("TabletTemplatX"), QStringLiteral("App"),
                                   document, node));
    // The node belongs to the caller's document and outlives the store and its kept template.
    store.reset();
    QCOMPARE(node.ownerDocument(), document);
    QVERIFY(!node.firstChildElement(QStringLiteral("path")).isNull());
}

// A device new to config.xml takes its section and its radial menu from one parse of
// Template.xml, which is let go when the load is over (its tree is about 60 times the file's
// size); a device config.xml holds takes nothing from it.
void TestKeptDocument::templateReadPerLoadOfANewDevice()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    auto store = folder.MakeStore();
    LoadedDevices devices;
    QCOMPARE(store->LoadDeviceConfig(devices.tablet.get(), LoadedDevices::Tablet()), 1);
    QCOMPARE(store->TemplateParses(), quint64(1));
    QCOMPARE(store->LoadDeviceConfig(devices.display.get(), LoadedDevices::Display()), 1);
    QCOMPARE(store->TemplateParses(), quint64(2));
    const auto again = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(again.get(), LoadedDevices::Tablet()), 1);
    QCOMPARE(store->TemplateParses(), quint64(2));
    QCOMPARE(again->TabletData->DeviceKeyNum, devices.tablet->TabletData->DeviceKeyNum);
}

// An ISO-8859-1 file given a character Latin-1 cannot hold is written in UTF-8. The store that
// wrote it and a fresh store on the written file then write the same bytes: both in UTF-8, as
// the file now declares, even when the next list would fit Latin-1.
void TestKeptDocument::fallBackToUtf8WritesAsAFreshStore()
{
    const QByteArray latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                              "<Settings><Config version=\"1.0.0.1\"/><AppList/></Settings>\n";
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString running = dir.filePath(QStringLiteral("running.xml"));
    const QString restarted = dir.filePath(QStringLiteral("restarted.xml"));
    QVERIFY(WriteBytes(running, latin1));
    CXmlConfig store = MakeStore(running);
    QCOMPARE(store.LoadAppList(), 1);
    CGlobalData::g_Applist = { QStringLiteral("C:\\\u041a\u0440\u0438\u0442\u0430.exe") };
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("encoding ISO-8859-1 "
                                                                       "cannot hold every")));
    QCOMPARE(store.SaveAppList(), 1);
    QVERIFY(ReadBytes(running).startsWith("<?xml version='1.0' encoding='UTF-8'?>"));
    QVERIFY(QFile::copy(running, restarted));

    CGlobalData::g_Applist = { QStringLiteral("C:\\B\u00e4r.exe") };
    QCOMPARE(store.SaveAppList(), 1);
    CXmlConfig fresh = MakeStore(restarted);
    QCOMPARE(fresh.SaveAppList(), 1);
    QCOMPARE(ReadBytes(running), ReadBytes(restarted));
    QVERIFY(ReadBytes(running).contains("B\xC3\xA4r.exe"));
}

// A processing instruction is written with a line end after it, which a text after it then
// starts with: the kept document is not kept as it is, and the store reads what a fresh store
// reads.
void TestKeptDocument::textAfterInstructionReadsAsParsed()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QByteArray bytes = folder.ConfigBytes();
    const QByteArray notes = "<AppListNotes><path><AppPath>C:\\Apps\\paint.exe</AppPath>"
                             "<Name>Paint</Name><Notes><?note keep?>my notes</Notes></path>"
                             "</AppListNotes>";
    QVERIFY(bytes.contains("</Settings>"));
    bytes.replace("</Settings>", notes + "</Settings>");
    QVERIFY(WriteBytes(folder.config, bytes));

    const auto store = folder.MakeStore();
    QCOMPARE(store->SaveAppList(), 1);
    const QMap<QString, AppListNote> kept = NotesReadBy(*store);
    const QMap<QString, AppListNote> fresh = NotesReadBy(*folder.MakeStore());
    QCOMPARE(kept.value(kPaint).notes, fresh.value(kPaint).notes);
    QCOMPARE(kept.value(kPaint).name, QStringLiteral("Paint"));
}

void TestKeptDocument::savedBytesAreTheWholeWrite_data()
{
    QTest::addColumn<QStringList>("applications");
    QTest::addColumn<QString>("form");   // how the file is changed from the writer's form
    QTest::addColumn<QString>("keyText");
    // As the program starts: the application list read first, the devices built from their
    // text when first loaded, each App's text known from the file's.
    QTest::addColumn<bool>("appListFirst");
    const QString plain = QStringLiteral("key");
    const QString nonAscii = QStringLiteral("Pinsel \u00e9 \u65e5\u672c \U0001F58C");
    for (const bool appListFirst : { false, true }) {
        const char* start = appListFirst ? ", application list first" : "";
        QTest::addRow("two applications%s", start)
            << Applications(2, QStringLiteral("a")) << QString() << plain << appListFirst;
        QTest::addRow("non-ASCII names and texts%s", start)
            << Applications(3, QStringLiteral("Zeichnen-\u00e4\u65e5\U0001F58C"))
            << QString() << nonAscii << appListFirst;
        QTest::addRow("not the writer's form: CRLF%s", start)
            << Applications(2, QStringLiteral("a")) << QStringLiteral("CRLF") << plain << appListFirst;
        QTest::addRow("not the writer's form: tabs%s", start)
            << Applications(2, QStringLiteral("a")) << QStringLiteral("tabs") << plain << appListFirst;
    }
    // Several hundred kilobytes: read and compared in many pieces, written in many slices.
    QTest::newRow("sixty applications")
        << Applications(60, QStringLiteral("studio")) << QString() << QStringLiteral("\u00fcber")
        << false;
    // An App's value in the file that the writer writes otherwise (the same number): the App
    // reads back as it was read, so a save that did not change its settings leaves it as it is.
    QTest::newRow("an App's value not as the writer writes it, application list first")
        << Applications(3, QStringLiteral("a")) << QStringLiteral("value") << plain << true;
}

// Every save writes the bytes the DOM writer gives for the whole document the store keeps,
// whether it took the other devices' text from the file, from the write before, or wrote
// them afresh; and the kept document stays the file's for the saves after it.
void TestKeptDocument::savedBytesAreTheWholeWrite()
{
    QFETCH(QStringList, applications);
    QFETCH(QString, form);
    QFETCH(QString, keyText);
    QFETCH(bool, appListFirst);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(PrepareDevices(folder, applications));
    if (form == QLatin1String("value")) {
        // The second App's pen's Tilt, "1" as the writer writes it, given as "1.0".
        QByteArray bytes = folder.ConfigBytes();
        const QByteArray path = "<path>" + applications[1].toUtf8() + "</path>";
        const qsizetype app = bytes.indexOf(path);
        const qsizetype tilt = bytes.indexOf("Tilt=\"1\"", app);
        QVERIFY(app > 0 && tilt > app);
        bytes.replace(tilt, 8, "Tilt=\"1.0\"");
        QVERIFY(WriteBytes(folder.config, bytes));
    } else if (!form.isEmpty()) {
        QByteArray bytes = folder.ConfigBytes();
        bytes.replace("\n", form == QLatin1String("CRLF") ? "\r\n" : "\n\t");
        QVERIFY(WriteBytes(folder.config, bytes));
    }

    InspectedStore store(folder.config, folder.templateFile, folder.apps);
    if (appListFirst) {
        QCOMPARE(store.LoadAppList(), 1);
        QCOMPARE(store.LoadAppListNotes(), 1);
    }
    LoadedDevices devices;
    QVERIFY(devices.Load(store));
    DEVICEXMLDATA* const tablet = devices.tablet.get();
    DEVICEXMLDATA* const display = devices.display.get();
    REMOTEXMLDATA& remote = *devices.remote->RemoteList.first();

    const std::vector<std::pair<const char*, std::function<bool()>>> saves{
        { "pen tablet, first save", [&] {
              tablet->TabletData->CurrentConfig.LargePen.Pen.px = 0.125f;
              return store.SaveLargePenConfig(*tablet, 16);
          } },
        { "remote", [&] {
              SetRecordText(remote.CurrentConfig.Set[0].Key[0].text, keyText.toUtf8().constData());
              return store.SaveRemoteConfig(remote);
          } },
        { "pen display", [&] {
              display->TabletData->CurrentConfig.ThinPen.Pen.px = 0.5f;
              return store.SaveThinPenConfig(*display, DeviceType::Display24);
          } },
        { "no device named", [&] { return store.SaveAppListNotes() == 1; } },
        { "pen tablet unchanged", [&] { return store.SaveLargePenConfig(*tablet, 16); } },
    };
    for (const auto& [what, save] : saves) {
        QVERIFY2(save(), what);
        const QByteArray written = folder.ConfigBytes();
        QVERIFY2(written == store.WholeWrite(), what);
        QVERIFY2(written == XmlDocumentText::ToString(folder.ConfigDocument(), 2).toUtf8(), what);
    }
    // One parse: every operation found the file as the store left it.
    QCOMPARE(store.ConfigParses(), quint64(1));
    if (form == QLatin1String("value"))
        QVERIFY(folder.ConfigBytes().contains("Tilt=\"1.0\""));

    const auto fresh = NewRoot();
    const auto freshRemote = NewRoot(false);
    const auto reader = folder.MakeStore();
    QCOMPARE(reader->LoadDeviceConfig(fresh.get(), LoadedDevices::Tablet()), 1);
    QCOMPARE(reader->LoadDeviceConfig(freshRemote.get(), LoadedDevices::Remote()), 1);
    QCOMPARE(fresh->TabletData->CurrentConfig.LargePen.Pen.px, 0.125f);
    QCOMPARE(RecordText(freshRemote->RemoteList.first()->CurrentConfig.Set[0].Key[0].text), keyText);
    QCOMPARE(fresh->TabletData->appConfigs.size(), applications.size());
}

// A write that fails part-way (the file may grow no further, as on a full disk) leaves the
// file as it was and no temporary file beside it; the store then reads the file again.
void TestKeptDocument::failedWriteKeepsTheFile()
{
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(PrepareDevices(folder, Applications(60, QStringLiteral("studio"))));
    const QByteArray before = folder.ConfigBytes();
    InspectedStore store(folder.config, folder.templateFile, folder.apps);
    const auto tablet = NewRoot();
    QCOMPARE(store.LoadDeviceConfig(tablet.get(), LoadedDevices::Tablet()), 1);
    tablet->TabletData->CurrentConfig.LargePen.Pen.px = 0.125f;
    {
        FileSizeLimit limit(rlim_t(before.size() / 2));
        QVERIFY(limit.isSet());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("save file .* failed")));
        QVERIFY(!store.SaveLargePenConfig(*tablet, 16));
    }
    QCOMPARE(folder.ConfigBytes(), before);
    QCOMPARE(QDir(QFileInfo(folder.config).path()).entryList(QDir::Files).size(), 2);

    QVERIFY(store.SaveLargePenConfig(*tablet, 16));
    QCOMPARE(store.ConfigParses(), quint64(2));
    QCOMPARE(folder.ConfigBytes(), store.WholeWrite());
    const auto fresh = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(fresh.get(), LoadedDevices::Tablet()), 1);
    QCOMPARE(fresh->TabletData->CurrentConfig.LargePen.Pen.px, 0.125f);
}

void TestKeptDocument::devicesBuiltWhenFirstRead_data()
{
    QTest::addColumn<QString>("form");        // how the file differs from the writer's form
    QTest::addColumn<QString>("operation");   // after the application list and notes are read
    QTest::addColumn<QList<int>>("unbuilt");  // device elements left without content
    const QString load = QStringLiteral("load devices");
    const QString saveList = QStringLiteral("save application list");
    const QList<int> all = { 0, 1, 2 };
    // Every operation on a file whose devices are all left unbuilt; a file with one device
    // that is not the writer's (built at once) and one with none, for a load and a save.
    QTest::newRow("writer's form, load devices") << QString() << load << all;
    QTest::newRow("writer's form, save application list") << QString() << saveList << all;
    QTest::newRow("writer's form, save a path XML cannot hold")
        << QString() << QStringLiteral("save a path XML cannot hold") << all;
    QTest::newRow("writer's form, edited from outside")
        << QString() << QStringLiteral("edited from outside") << all;
    QTest::newRow("comment in the pen display, load devices")
        << QStringLiteral("comment in the pen display") << load << QList<int>({ 0, 2 });
    QTest::newRow("comment in the pen display, save application list")
        << QStringLiteral("comment in the pen display") << saveList << QList<int>({ 0, 2 });
    QTest::newRow("CRLF, load devices") << QStringLiteral("CRLF") << load << QList<int>();
}

// The application list and notes are read without building the devices' content, which the
// first operation that reads a device builds from the text read: every operation then finds
// the devices as a store that built them at once, and no write loses one. The list's save
// leaves them as text.
void TestKeptDocument::devicesBuiltWhenFirstRead()
{
    QFETCH(QString, form);
    QFETCH(QString, operation);
    QFETCH(QList<int>, unbuilt);
    const QStringList applications = Applications(3, QStringLiteral("studio"));
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    QVERIFY(PrepareDevices(folder, applications));
    QByteArray bytes = folder.ConfigBytes();
    if (form == QLatin1String("CRLF"))
        bytes.replace("\n", "\r\n");
    else if (!form.isEmpty())
        bytes.replace("<DisplayTablet", "<!-- pen display --><DisplayTablet");
    QVERIFY(WriteBytes(folder.config, bytes));
    const QDomDocument original = folder.ConfigDocument();
    const QStringList tags = DeviceTags(original);
    QCOMPARE(tags.size(), 3);

    InspectedStore store(folder.config, folder.templateFile, folder.apps);
    QCOMPARE(store.LoadAppList(), 1);
    QCOMPARE(CGlobalData::g_Applist, applications);
    QCOMPARE(NotesReadBy(store).size(), applications.size());
    const QList<int> counts = store.DeviceChildCounts();
    QCOMPARE(counts.size(), 3);
    for (int i = 0; i < counts.size(); ++i)
        QCOMPARE(counts[i] == 0, unbuilt.contains(i));

    // A device's element as its text, for comparing the file's before and after.
    auto deviceText = [](const QDomDocument& document, const QString& tag) {
        QString text;
        QTextStream stream(&text);
        DeviceElement(document, tag).save(stream, 2);
        return text;
    };
    if (operation == QLatin1String("load devices")) {
        LoadedDevices devices;
        QVERIFY(devices.Load(store));
        LoadedDevices reference;
        QVERIFY(reference.Load(*folder.MakeStore()));
        QCOMPARE(devices.tablet->TabletData->appConfigs.keys(), reference.tablet->TabletData->appConfigs.keys());
        QCOMPARE(devices.display->TabletData->CurrentConfig.ThinPen.Tilt,
                 reference.display->TabletData->CurrentConfig.ThinPen.Tilt);
        QCOMPARE(devices.remote->RemoteList.size(), 1);
        QCOMPARE(devices.remote->RemoteList.first()->appConfigs.size(), applications.size());
    } else if (operation == QLatin1String("edited from outside")) {
        const QString edited = QStringLiteral("C:\\Apps\\studiO1.exe");
        QVERIFY(WriteBytes(folder.config, folder.ConfigBytes().replace("studio1", "studiO1")));
        CGlobalData::g_Applist.replace(1, edited);
        LoadedDevices devices;
        QVERIFY(devices.Load(store));
        QVERIFY(devices.tablet->TabletData->appConfigs.contains(edited));
        QCOMPARE(store.ConfigParses(), quint64(2));
    } else {
        CGlobalData::g_Applist = applications;
        if (operation == QLatin1String("save a path XML cannot hold"))
            CGlobalData::g_Applist << QStringLiteral("C:\\Apps\\bell\u0007.exe");
        if (operation == QLatin1String("save a path XML cannot hold"))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("characters that XML cannot hold")));
        QCOMPARE(store.SaveAppList(), 1);
        // The list's save builds no device: it writes them as the text read. (A path XML
        // cannot hold has the document built and written whole; the file is then read again,
        // its devices again as text.)
        const QList<int> counts = store.DeviceChildCounts();
        QCOMPARE(counts.size(), 3);
        for (int i = 0; i < counts.size(); ++i)
            QCOMPARE(counts[i] == 0, unbuilt.contains(i));
        const QDomDocument written = folder.ConfigDocument();
        QCOMPARE(DeviceTags(written), tags);
        for (const QString& tag : tags)
            QCOMPARE(deviceText(written, tag), deviceText(original, tag));
        QCOMPARE(folder.ConfigBytes(), store.WholeWrite());
    }
    // Every device whole now, as the file has it.
    QList<int> whole;
    for (const QString& tag : tags)
        whole << DeviceElement(original, tag).childNodes().count();
    QCOMPARE(store.DeviceChildCounts(), whole);
}

void TestKeptDocument::deviceLoadBuildsItsOwn_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QByteArray>("from");   // replaced in the file before the start
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QList<int>>("unbuilt");   // device elements still without content
    const QByteArray none;
    QTest::newRow("pen tablet, first in the file") << "tablet" << none << none << QList<int>({ 1, 2 });
    QTest::newRow("pen display, second") << "display" << none << none << QList<int>({ 0, 2 });
    QTest::newRow("remote, last") << "remote" << none << none << QList<int>({ 0, 1 });
    // Its element added to the document, which is written whole; its name numbered after the
    // pen tablet before it, whose kind is read from its text.
    QTest::newRow("pen tablet new to the file") << "new tablet" << none << none << QList<int>();
    // The same with a '>' in a quoted value of that tablet's start tag.
    const QByteArray tag = "<M0123456789ab>";
    QTest::newRow("pen tablet new to the file, '>' in a value before")
        << "new tablet" << tag << QByteArray("<M0123456789ab note=\"a>b\">") << QList<int>();
}

// A device's load builds its own device and leaves the others as text (of those before it, it
// reads the kind from the text, for its default name): it reads the same records as a store
// that built every device first. The save of that device after it builds no other device,
// writes every other one as the file had it, and the devices it left as text load afterwards
// as a store that built them all loads them.
void TestKeptDocument::deviceLoadBuildsItsOwn()
{
    QFETCH(QString, device);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QList<int>, unbuilt);
    ThreeDevicesRead files;
    QVERIFY(files.Prepare(from, to));
    const UserFolder& folder = files.folder;
    InspectedStore& store = *files.store;
    // The load of the same device on a copy of the file by a store that built every device.
    auto reference = [&](DEVICEXMLDATA* root, const SUBDEVICE& sub) {
        ThreeDevicesRead copy;
        return copy.Prepare(from, to) && !copy.store->WholeWrite().isEmpty()
            && copy.store->LoadDeviceConfig(root, sub) == 1;
    };
    const bool remote = device == QLatin1String("remote");
    const SUBDEVICE sub = device == QLatin1String("tablet") ? LoadedDevices::Tablet()
        : device == QLatin1String("display")                ? LoadedDevices::Display()
        : remote                                            ? LoadedDevices::Remote()
                                                            : Device(16, "M999999999999");
    const auto root = NewRoot(!remote);
    QCOMPARE(store.LoadDeviceConfig(root.get(), sub), 1);
    const QList<int> counts = store.DeviceChildCounts();
    QCOMPARE(counts.size(), device == QLatin1String("new tablet") ? 4 : 3);
    for (int i = 0; i < counts.size(); ++i)
        QCOMPARE(counts[i] == 0, unbuilt.contains(i));

    const auto built = NewRoot(!remote);
    QVERIFY(reference(built.get(), sub));
    if (remote) {
        QCOMPARE(root->RemoteList.size(), 1);
        QVERIFY(SameRemoteRecords(*root->RemoteList.first(), *built->RemoteList.first()));
        SetRecordText(root->RemoteList.first()->name, "Renamed");
        QVERIFY(store.SaveRemoteConfig(*root->RemoteList.first()));
    } else {
        QVERIFY(SameTabletRecords(*root->TabletData, *built->TabletData));
        root->TabletData->CurrentConfig.LargePen.Pen.px = 0.125f;
        QVERIFY(store.SaveLargePenConfig(*root, quint8(sub.Type)));
        // The radial menu lies outside the devices: its save builds none either.
        QVERIFY(root->bRadialLoaded);
        QVERIFY(store.SaveRadialConfig(*root));
    }
    QCOMPARE(store.DeviceChildCounts(), counts);
    const QDomDocument written = folder.ConfigDocument();
    const QString own = CXmlConfig::DeviceElementTag(QString::fromLatin1(sub.Mac), sub.Type);
    for (const QString& tag : files.tags) {
        if (tag != own) {
            QVERIFY2(SameTree(DeviceElement(written, tag), DeviceElement(files.original, tag)),
                     qPrintable(tag));
        }
    }

    // The devices still text after the save load from it as from the file.
    const SUBDEVICE devices[] = { LoadedDevices::Tablet(), LoadedDevices::Display(),
                                  LoadedDevices::Remote() };
    for (const int i : unbuilt) {
        const bool isRemote = i == 2;
        const auto later = NewRoot(!isRemote);
        const auto laterBuilt = NewRoot(!isRemote);
        QCOMPARE(store.LoadDeviceConfig(later.get(), devices[i]), 1);
        QVERIFY(reference(laterBuilt.get(), devices[i]));
        QVERIFY(isRemote ? SameRemoteRecords(*later->RemoteList.first(), *laterBuilt->RemoteList.first())
                         : SameTabletRecords(*later->TabletData, *laterBuilt->TabletData));
    }
    QCOMPARE(folder.ConfigBytes(), store.WholeWrite());
}

void TestKeptDocument::saveOfOneDeviceKeepsTheOthersWhole_data()
{
    QTest::addColumn<QString>("how");
    // The tablet's name holds a character XML cannot hold: the document is written whole,
    // every device built first.
    QTest::newRow("name XML cannot hold") << QStringLiteral("name XML cannot hold");
    // The file is edited from outside while the save holds the document with the other
    // devices as text: the store reads the file again and lets go of the held document,
    // which the save then writes whole.
    QTest::newRow("edited while held") << QStringLiteral("edited while held");
}

// A save of the tablet that cannot write the devices it did not read as their text, or whose
// document the store let go of meanwhile, writes them whole: no device is written empty.
void TestKeptDocument::saveOfOneDeviceKeepsTheOthersWhole()
{
    QFETCH(QString, how);
    ThreeDevicesRead files;
    QVERIFY(files.Prepare());
    const auto root = NewRoot();
    QCOMPARE(files.store->LoadDeviceConfig(root.get(), LoadedDevices::Tablet()), 1);
    const int tabletChildren = DeviceElement(files.original, files.tags[0]).childNodes().count();
    QCOMPARE(files.store->DeviceChildCounts(), QList<int>({ tabletChildren, 0, 0 }));

    if (how == QLatin1String("name XML cannot hold")) {
        SetRecordText(root->TabletData->name, "Desk\a");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("characters that XML cannot hold")));
        QVERIFY(files.store->SaveTabletKeyConfig(*root, quint8(LoadedDevices::Tablet().Type)));
    } else {
        QDomDocument held;
        QVERIFY(files.store->ReadConfigDocument(held, InspectedStore::DocumentUse::Change,
                                                InspectedStore::DocumentParts::OneDevice,
                                                files.tags[0]));
        const QByteArray edited = files.folder.ConfigBytes().replace("studio1", "studiO1");
        QVERIFY(WriteBytes(files.folder.config, edited));
        QCOMPARE(files.store->LoadAppList(), 1);   // the file read again, the held document let go
        QDomElement device = DeviceElement(held, files.tags[0]);
        device.setAttribute(QStringLiteral("name"), QStringLiteral("Held"));
        QVERIFY(files.store->WriteConfigDocument(held, device));
    }
    const QDomDocument written = files.folder.ConfigDocument();
    QCOMPARE(DeviceTags(written), files.tags);
    for (int i = 1; i < files.tags.size(); ++i) {
        const QString& tag = files.tags[i];
        QVERIFY2(SameTree(DeviceElement(written, tag), DeviceElement(files.original, tag)),
                 qPrintable(tag));
    }
}

QTEST_GUILESS_MAIN(TestKeptDocument)
#include "KeptDocumentTest.moc"
