// The export of settings files: the .pcfg and .rmcfg the export page writes (FileNotes, the
// copied configuration, default names, the save dialog's request), its notices, and that a
// failed or cancelled export loses nothing; the export dialog's pages, choices and sizes, and
// its application list.
//
// The settings store works on a copy of a fixture config.xml with one Key Pod; HOME points
// into a temporary folder. File dialogs are answered beforehand, notices from a timer.

#include "AppTestUtil.h"
#include "ExportTestUtil.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/settings/LoadTestUtil.h"

#include "ui/dialogs/ExportComAppList.h"
#include "ui/dialogs/ExportConfigWidget.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/widgets/ConTextQLabel.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

#include <mutex>

using namespace ExportTest;
using namespace LoadTest;
using namespace SettingsTest;

namespace {

// The key under which LoadRemote loads the fixture's Key Pod. RemotePart looks up the same key in
// the XML, so the loaded record and the elements the exported files are compared with belong to
// one device.
const char kRemoteKey[] = "M222222222222";
const QString kKrita = QStringLiteral("E:\\Draw\\krita.exe");
// Not in the list that init sets. applicationFile appends it only after the Key Pod was loaded,
// which makes it the application for which no element is copied.
const QString kNew = QStringLiteral("F:\\new.exe");
constexpr int kNameMax = 255;   // the longest file name the file system takes

// A FileNotes element as an imported .pcfg brings it, with a seventh child of its own.
const QByteArray kImportedNotes =
    "  <FileNotes><DataCreated>2020-01-01</DataCreated><OS>Win</OS>"
    "<LanguageSource>German</LanguageSource><KeyboardSource>0</KeyboardSource>"
    "<DriverVersion>0.9</DriverVersion><Notes>old</Notes><Extra>kept</Extra></FileNotes>\n";

// Gives the local date as text in the form the FileNotes and the default file names carry, so the
// results can be compared as plain strings.
QString Today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Lists the direct child elements in document order; text and comments between them are passed
// over. A null element gives an empty list, so a missing parent shows up as a failed comparison
// and not as a crash.
QStringList ChildTags(const QDomElement& element)
{
    QStringList tags;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        tags << child.tagName();
    return tags;
}

// Looks only at direct children of the document element and keeps their order, which lets
// allSettingsFile check both how many there are and where each one stands.
QList<QDomElement> FileNotesOf(const QDomDocument& document)
{
    QList<QDomElement> notes;
    for (QDomElement child = document.documentElement().firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        if (child.tagName() == QLatin1String("FileNotes"))
            notes << child;
    }
    return notes;
}

// Goes from the device's element to its first child element and from there to the child with the
// given tag. QDom answers a lookup on a null element with another null element, so a missing step
// on the way gives a null result that the caller's comparison reports.
QDomElement RemotePart(const QDomDocument& document, const QString& tag)
{
    return DeviceElement(document, QString::fromLatin1(kRemoteKey)).firstChildElement().firstChildElement(tag);
}

// Compares the text of the path child exactly, so case and separators must be as config.xml has
// them. The result is a null element when no entry of the AppSet matches.
QDomElement AppOf(const QDomDocument& document, const QString& path)
{
    const QDomElement appSet = RemotePart(document, QStringLiteral("AppSet"));
    for (QDomElement app = appSet.firstChildElement(); !app.isNull(); app = app.nextSiblingElement()) {
        if (app.firstChildElement(QStringLiteral("path")).text() == path)
            return app;
    }
    return QDomElement();
}

// A file name that exists but beside which no temporary file with a longer name can be made.
QString UnwritableName(const QString& suffix)
{
    // Pads to exactly kNameMax characters: for ".pcfg" 250 times the letter n and 5 characters of
    // suffix, for ".rmcfg" 249 and 6. The file itself can therefore be created directly, while one
    // more character would be refused.
    return QString(kNameMax - suffix.size(), QLatin1Char('n')) + suffix;
}

} // namespace

// Every row gets its own store, Key Pod record and output folder from init, and cleanup takes them
// down again. The tests also work through globals (the store pointer, the tablet slots, the
// application list and its notes), so a test that changes one of them relies on this pair or has
// to undo the change itself.
class ExportSettingsTest : public QObject {
    Q_OBJECT

public:
    explicit ExportSettingsTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void allSettingsFile_data();
    void allSettingsFile();
    void applicationFile_data();
    void applicationFile();
    void applicationNamesRoundTrip_data();
    void applicationNamesRoundTrip();
    void defaultNamesAndSaveDialog_data();
    void defaultNamesAndSaveDialog();
    void saveDialogStartsOnTheDesktopOrAtHome_data();
    void saveDialogStartsOnTheDesktopOrAtHome();
    void successTextReplacesTheFirstMarkerOnly();
    void failedOrCancelledExportKeepsTheTarget_data();
    void failedOrCancelledExportKeepsTheTarget();
    void unreadableSettingsAreCopiedAsTheyAre();
    void writeFileNotesUpdatesAFileInPlace();
    void keyPodGoneDuringTheSaveDialog_data();
    void keyPodGoneDuringTheSaveDialog();

    void dialogListsApplications();
    void dialogChoicesPagesAndSizes();
    void dialogHelpNoteFitsItsTextBesideTheButton();
    void dialogExportClosesItWhateverTheResult_data();
    void dialogExportClosesItWhateverTheResult();
    void dialogComboOpensTheAppList();
    void appListTakesAtMostThirtyEntries_data();
    void appListTakesAtMostThirtyEntries();

private:
    // Loads the Key Pod of the fixture into the records of a CTablet in slot 0 (where the
    // export finds it by its key), with config.xml replaced by configBytes when given.
    void LoadRemote(const QByteArray& configBytes = QByteArray());
    void DropTablet();
    std::unique_ptr<ExportConfigWidget> NewPage(bool backup = false) const;

    // A reference only: main owns the environment and has to keep it alive longer than this
    // object.
    const AppTestEnvironment& m_Env;
    std::unique_ptr<UserFolder> m_Folder;
    // g_pXmlConfig points at this object between LoadRemote and cleanup. The global must be set to
    // null before the store is replaced or destroyed.
    std::unique_ptr<CXmlConfig> m_Store;
    std::unique_ptr<CTablet> m_Tablet;
    // Not owned: it points at a record in the RemoteList of m_Tablet's data. It is invalid once
    // that record or the tablet is gone, so whoever frees either sets it to null or loads a new
    // one.
    REMOTEXMLDATA* m_Remote = nullptr;
    std::unique_ptr<QTemporaryDir> m_Out;
};

// Runs once before the other tests. If the check on the environment fails, Qt Test runs none of
// them, so no test can work outside the prepared folders.
void ExportSettingsTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    AppTest::LoadCommonWidgetsStyle();
}

void ExportSettingsTest::init()
{
    // The order fixes the indexes used throughout the tests. Position 0 is "Other", so paint is 1,
    // sketch is 2 and krita is 3. The list is set before LoadRemote so that the record is loaded
    // with these applications registered.
    CGlobalData::g_Applist = { kPaint, kSketch, kKrita };
    m_Out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Out->isValid());
    LoadRemote();
}

// Runs after a row that failed, too. The two plain pointers are cleared first, then their targets
// are destroyed, so neither of them is ever left pointing at freed memory. Emptying the
// application list and its notes keeps a row's entries from reaching the next one.
void ExportSettingsTest::cleanup()
{
    g_pXmlConfig = nullptr;
    m_Remote = nullptr;
    DropTablet();
    m_Store.reset();
    m_Folder.reset();
    m_Out.reset();
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

// Builds the whole chain anew: folder, store, record tree, tablet. init calls it for each row and
// allSettingsFile once more with changed bytes. Pages made earlier still hold the former m_Remote,
// so it has to be called before NewPage. A check that fails in here leaves this helper only, not
// the test that called it.
void ExportSettingsTest::LoadRemote(const QByteArray& configBytes)
{
    g_pXmlConfig = nullptr;
    m_Folder = std::make_unique<UserFolder>(SaveFixture(QStringLiteral("devices.xml")));
    QVERIFY(m_Folder->isValid());
    // Empty bytes mean that the fixture stays as it is. The replacement must be on disk before
    // MakeStore, so that the store never works from the fixture's former content.
    if (!configBytes.isEmpty())
        QVERIFY(WriteBytes(m_Folder->config, configBytes));
    m_Store = m_Folder->MakeStore();
    std::unique_ptr<DEVICEXMLDATA> root = NewRoot(false);
    QCOMPARE(m_Store->LoadDeviceConfig(root.get(), Device(32, kRemoteKey)), 1);
    // Taken while root still owns the tree. Passing the tree to the tablet below moves only the
    // pointer to it, so the address of the record stays valid.
    m_Remote = root->RemoteList.first();
    DropTablet();
    m_Tablet = std::make_unique<CTablet>();
    // A new CTablet already has a data object of its own. It is deleted here because the next line
    // overwrites the pointer, and without the delete that object would leak.
    delete m_Tablet->m_pXmlData;
    m_Tablet->m_pXmlData = root.release();
    QVERIFY(TabletSlots::store(0, m_Tablet.get()));
    // Set last, when store, record and slot are all in place, so code that reads the global never
    // meets a half-built fixture.
    g_pXmlConfig = m_Store.get();
}

// Empties the slot before it destroys the tablet, so the slot never holds a pointer to a deleted
// object. It may be called without a tablet, as in the first init. The tablet's records go with
// it, and m_Remote is left for the caller to clear.
void ExportSettingsTest::DropTablet()
{
    TabletSlots::store(0, nullptr);
    m_Tablet.reset();
}

// The version and language given here are the "1.2.3" and "English" expected in the FileNotes. The
// page is not ready yet: the caller still has to call InitExportInfo, and for one application
// SetAppEntry and SetAppName before that, since the default file name is made from them.
std::unique_ptr<ExportConfigWidget> ExportSettingsTest::NewPage(bool backup) const
{
    auto page = std::make_unique<ExportConfigWidget>();
    page->SetDriverVersion(QStringLiteral("1.2.3"));
    page->SetLanguage(QStringLiteral("English"));
    page->SetRemoteData(m_Remote);
    page->SetBackup(backup);
    return page;
}

void ExportSettingsTest::allSettingsFile_data()
{
    QTest::addColumn<int>("notesBefore");   // FileNotes elements in config.xml
    QTest::addColumn<QString>("note");
    // The line break inside the note checks that a note of several lines comes back from the XML
    // unchanged.
    QTest::newRow("config.xml without FileNotes") << 0 << "line 1\nline 2";
    QTest::newRow("an imported file's FileNotes") << 1 << "mine";
    QTest::newRow("two FileNotes") << 2 << "mine";
    // The case for which the Notes element must be there but have no child node at all.
    QTest::newRow("empty note") << 0 << "";
}

// The file is config.xml with its FileNotes: appended as the document element's last child,
// or the ones it has updated in place by position; everything else as config.xml has it.
void ExportSettingsTest::allSettingsFile()
{
    QFETCH(int, notesBefore);
    QFETCH(QString, note);

    if (notesBefore > 0) {
        QByteArray bytes = m_Folder->ConfigBytes();
        // The imported notes go in front of the application list, in the middle of the document.
        // An export that appended its notes or moved the old ones to the end would then be
        // noticed. The check on the position catches a fixture without this tag.
        const qsizetype at = bytes.indexOf("  <AppList>");
        QVERIFY(at > 0);
        for (int i = 0; i < notesBefore; ++i)
            bytes.insert(at, kImportedNotes);
        // The changed bytes need a new store and a new record, so this replaces what init loaded.
        // configBefore and source are read only afterwards and so describe the changed file.
        LoadRemote(bytes);
    }
    const QByteArray configBefore = m_Folder->ConfigBytes();
    const QDomDocument source = m_Folder->ConfigDocument();

    auto page = NewPage();
    page->InitExportInfo(true);
    const_cast<QPlainTextEdit*>(page->GetForm().ExportFileNoteTextEdit)->setPlainText(note);
    FileDialogs dialogs;
    dialogs.answer = m_Out->filePath(QStringLiteral("all.pcfg"));
    Notices notices;
    QVERIFY(page->ExportAllSettings());

    QCOMPARE(notices.seen, QStringList{ "success: All of your settings were successfully exported." });
    // The notes belong in the exported copy only; the user's own config.xml must not get them.
    QCOMPARE(m_Folder->ConfigBytes(), configBefore);
    const QDomDocument exported = ParseFile(dialogs.answer);
    // Only the Config subtrees are compared, because the documents as a whole differ in their
    // FileNotes.
    QVERIFY(SameTree(exported.documentElement().firstChildElement(QStringLiteral("Config")),
                     source.documentElement().firstChildElement(QStringLiteral("Config"))));
    const QList<QDomElement> notes = FileNotesOf(exported);
    QCOMPARE(notes.size(), qMax(1, notesBefore));
    // With no notes before, the new element is the last child. With one, the element after it is
    // still AppList. With two, the first is followed by the second. Each result shows that
    // existing notes were neither moved nor removed.
    if (notesBefore == 0)
        QCOMPARE(exported.documentElement().lastChildElement(), notes.first());
    else
        QCOMPARE(notes.first().nextSiblingElement().tagName(), notesBefore == 2 ? "FileNotes" : "AppList");

    const QStringList tags = { "DataCreated", "OS", "LanguageSource", "KeyboardSource", "DriverVersion", "Notes" };
    for (const QDomElement& element : notes) {
        // The six known tags come first in their fixed order. An imported element also has its
        // Extra child, which makes 7 in place of 6, so an update that rebuilt the element and lost
        // unknown children would fail here.
        QCOMPARE(ChildTags(element).mid(0, 6), tags);
        QCOMPARE(ChildTags(element).size(), notesBefore == 0 ? 6 : 7);
        // For imported notes these five values show that the old ones were replaced: the date of
        // 2020, "German" and "0.9" must all be gone. This holds for each FileNotes element, not
        // only for the first.
        QCOMPARE(ChildTexts(element).mid(0, 5),
                 (QStringList{ Today(), "Win", "English", "0", "1.2.3" }));
        const QDomElement notesElement = element.firstChildElement(QStringLiteral("Notes"));
        QCOMPARE(notesElement.text(), note);
        // The text is empty both for an element without children and for one with an empty text
        // node. Asking for child nodes tells the two apart.
        if (note.isEmpty())
            QVERIFY(!notesElement.hasChildNodes());
        if (notesBefore > 0)
            QCOMPARE(element.lastChildElement().text(), QStringLiteral("kept"));
    }
}

// appIndex picks the element to copy, while entry and name only supply the texts. For the entry
// "Krita Pro(krita.exe)" the part before the last group becomes the rename and the file name the
// true name; an entry that is only a file name leaves the rename empty.
void ExportSettingsTest::applicationFile_data()
{
    QTest::addColumn<int>("appIndex");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("copied");   // the copied element: its path in config.xml, or
                                           // "CurrentSet", or empty for none
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("trueName");

    QTest::newRow("Other") << 0 << "Other" << "Other" << "CurrentSet" << "" << "Other";
    QTest::newRow("application by its file name") << 1 << "paint.exe" << "paint" << kPaint << "" << "paint.exe";
    QTest::newRow("application with a shown name")
        << 3 << "Krita Pro(krita.exe)" << "Krita Pro" << kKrita << "Krita Pro" << "krita.exe";
    // Index 4 is the entry the test appends: Other, paint, sketch and krita take 0 to 3.
    QTest::newRow("application without configuration") << 4 << "new.exe" << "new" << "" << "" << "new.exe";
}

// A RemoteExportApp with a copy of the configuration's element (an application's path left
// empty) and FileNotes with eight children; an application the remote keeps nothing for gives
// FileNotes alone and the success notice.
void ExportSettingsTest::applicationFile()
{
    QFETCH(int, appIndex);
    QFETCH(QString, entry);
    QFETCH(QString, name);
    QFETCH(QString, copied);
    QFETCH(QString, rename);
    QFETCH(QString, trueName);

    CGlobalData::g_Applist.append(kNew);   // registered after the remote was loaded
    const QByteArray configBefore = m_Folder->ConfigBytes();
    const QDomDocument source = m_Folder->ConfigDocument();
    auto page = NewPage();
    page->SetAppEntry(entry);
    page->SetAppName(name);
    page->InitExportInfo(false);
    const_cast<QPlainTextEdit*>(page->GetForm().ExportFileNoteTextEdit)->setPlainText(QStringLiteral("for Bob"));
    FileDialogs dialogs;
    dialogs.answer = m_Out->filePath(QStringLiteral("app.rmcfg"));
    Notices notices;
    QVERIFY(page->ExportRemoteAppSettings(appIndex));

    QCOMPARE(notices.seen, QStringList{ "success: Your settings were successfully exported for the application \""
                                        + name + "\"." });
    QCOMPARE(m_Folder->ConfigBytes(), configBefore);
    const QByteArray bytes = ReadBytes(dialogs.answer);
    // Checked on the raw bytes, because the parsed document would not show how the declaration is
    // written or that the document element follows it directly.
    QVERIFY2(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RemoteExportApp>"), bytes.constData());
    const QDomDocument exported = ParseFile(dialogs.answer);
    const QDomElement top = exported.documentElement();
    QCOMPARE(top.tagName(), QStringLiteral("RemoteExportApp"));
    // Lists what must stand below the top element. FileNotes is last in both cases, which is why
    // the notes are later read with lastChildElement.
    const QStringList topTags = copied.isEmpty()
        ? QStringList{ "FileNotes" }
        : QStringList{ copied == "CurrentSet" ? "CurrentSet" : "App", "FileNotes" };
    QCOMPARE(ChildTags(top), topTags);
    if (copied == QLatin1String("CurrentSet")) {
        QVERIFY(SameTree(top.firstChildElement(), RemotePart(source, copied)));
    } else if (!copied.isEmpty()) {
        // The copy cannot be compared as one tree, since its path is emptied on purpose. So the
        // id, the list of child tags and the K and R subtrees are compared one by one, and the
        // path is checked to be present without content.
        const QDomElement app = top.firstChildElement();
        const QDomElement original = AppOf(source, copied);
        QCOMPARE(app.attribute(QStringLiteral("id")), original.attribute(QStringLiteral("id")));
        QCOMPARE(ChildTags(app), ChildTags(original));
        QCOMPARE(app.firstChildElement().tagName(), QStringLiteral("path"));
        QVERIFY(!app.firstChildElement().hasChildNodes());
        QVERIFY(SameTree(app.firstChildElement(QStringLiteral("K")), original.firstChildElement(QStringLiteral("K"))));
        QVERIFY(SameTree(app.firstChildElement(QStringLiteral("R")), original.firstChildElement(QStringLiteral("R"))));
    }
    const QDomElement notes = top.lastChildElement();
    // Two elements more than in a file of all settings: AppRename and AppTureName stand between
    // the driver version and the note.
    QCOMPARE(ChildTags(notes), (QStringList{ "DataCreated", "OS", "LanguageSource", "KeyboardSource",
                                             "DriverVersion", "AppRename", "AppTureName", "Notes" }));
    QCOMPARE(ChildTexts(notes), (QStringList{ Today(), "Win", "English", "0", "1.2.3", rename, trueName, "for Bob" }));
}

void ExportSettingsTest::applicationNamesRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("note");       // the application's shown name in its notes
    QTest::addColumn<QString>("entry");      // as the export dialog lists it
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("trueName");

    QTest::newRow("Windows, file name") << "C:\\Apps\\krita.exe" << "" << "krita.exe" << "" << "krita.exe";
    QTest::newRow("Windows, shown name")
        << "C:\\Apps\\krita.exe" << "Krita Paint" << "Krita Paint(krita.exe)" << "Krita Paint" << "krita.exe";
    // The shown name has parentheses of its own, so the entry has two groups. Splitting at the
    // first one would give "Paint Tool " and a wrong file name.
    QTest::newRow("Windows, shown name with a dot and parentheses")
        << "D:\\Tools\\sai2.exe" << "Paint Tool (v2.1)" << "Paint Tool (v2.1)(sai2.exe)" << "Paint Tool (v2.1)"
        << "sai2.exe";
    QTest::newRow("Windows, file name with parentheses")
        << "C:\\Apps\\app(1).exe" << "" << "app(1).exe" << "" << "app(1).exe";
    // Here the file name has parentheses and the entry ends in nested ones. "App(app(1).exe)" must
    // give "App" and "app(1).exe", so the last opening parenthesis is not the right place to split
    // either. The row before has the same file without a shown name and must not be split at all.
    QTest::newRow("Windows, shown name and file name with parentheses")
        << "C:\\Apps\\app(1).exe" << "App" << "App(app(1).exe)" << "App" << "app(1).exe";
    QTest::newRow("Linux, file name") << "/usr/bin/krita" << "" << "krita" << "" << "krita";
    QTest::newRow("Linux, shown name") << "/usr/bin/krita" << "Krita Paint" << "Krita Paint(krita)" << "Krita Paint"
                                       << "krita";
    QTest::newRow("Linux, shown name with a dot") << "/usr/bin/gimp" << "GIMP 2.10" << "GIMP 2.10(gimp)"
                                                  << "GIMP 2.10" << "gimp";
    QTest::newRow("Linux, file name with dots")
        << "/opt/org.kde.krita" << "" << "org.kde.krita" << "" << "org.kde.krita";
    QTest::newRow("Linux, file name with parentheses")
        << "/usr/bin/tool(beta)" << "" << "tool(beta)" << "" << "tool(beta)";
    QTest::newRow("Linux, shown name and file name with parentheses")
        << "/usr/bin/tool(beta)" << "Tool" << "Tool(tool(beta))" << "Tool" << "tool(beta)";
}

// An application's file exported through the export page and taken up by the import: the
// FileNotes name the application's file and its own shown name, the import finds the
// application in the list by its file, and the import dialog has it chosen.
void ExportSettingsTest::applicationNamesRoundTrip()
{
    QFETCH(QString, path);
    QFETCH(QString, note);
    QFETCH(QString, entry);
    QFETCH(QString, rename);
    QFETCH(QString, trueName);

    // Two applications, so the one under test has position 2 behind "Other" and paint. The export
    // index and the import position below are both this number.
    CGlobalData::g_Applist = { kPaint, path };
    if (!note.isEmpty())
        g_mapAppListNotes.insert(path, AppListNote{ note, QString() });
    // The entry and the shown name come from the code the export dialog uses, not from the test's
    // table. The page thus gets the same texts as from the dialog, and the table only checks them.
    const ExportUserSettings::AppListEntry listed = ExportUserSettings::AppListEntryOf(path);
    QCOMPARE(listed.entry, entry);

    auto page = NewPage();
    page->SetAppEntry(listed.entry);
    page->SetAppName(listed.shown);
    page->InitExportInfo(false);
    FileDialogs dialogs;
    dialogs.answer = m_Out->filePath(QStringLiteral("app.rmcfg"));
    Notices notices;
    QVERIFY(page->ExportRemoteAppSettings(2));
    const QDomElement notes = ParseFile(dialogs.answer).documentElement().lastChildElement();
    QCOMPARE(notes.firstChildElement(QStringLiteral("AppRename")).text(), rename);
    QCOMPARE(notes.firstChildElement(QStringLiteral("AppTureName")).text(), trueName);

    const QString appNames = CXmlConfig::GetFileNotesAppNames(dialogs.answer);
    const int position = ImportUserSettings::ImportAppPosition(appNames);
    // The position counts "Other" as 0, as the export does. The dialog's own index for the same
    // choice is 3, one more than the position, so the two numbers must not be exchanged.
    QCOMPARE(position, 2);
    ImportUserSettings dialog(nullptr);
    dialog.SetImportApp(position, rename);
    QCOMPARE(dialog.GetForm().ImportSettingAPPCombox->currentText(), listed.shown);
    QCOMPARE(dialog.GetImportAppIndex(), 3);
}

void ExportSettingsTest::defaultNamesAndSaveDialog_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("name");   // before the date
    QTest::addColumn<QString>("suffix");
    QTest::newRow("all settings") << true << false << "Stylora-Settings_All_Win_" << "";
    QTest::newRow("one application") << false << false << "Stylora-Settings_paint_Win_" << "";
    QTest::newRow("all settings, backup") << true << true << "Stylora-Settings_All_Win_" << "_Backup";
    QTest::newRow("one application, backup") << false << true << "Stylora-Settings_paint_Win_" << "_Backup";
}

// The name box's default, the save dialog it starts, and what a backup shows: nothing.
void ExportSettingsTest::defaultNamesAndSaveDialog()
{
    QFETCH(bool, allSettings);
    QFETCH(bool, backup);
    QFETCH(QString, name);
    QFETCH(QString, suffix);

    auto page = NewPage(backup);
    page->SetAppEntry(QStringLiteral("paint.exe"));
    page->SetAppName(QStringLiteral("paint"));
    // The date is read before the page takes its own and once more in the check after it, so a run
    // over midnight passes with either day. The expected name then uses the page's date and not a
    // third reading.
    const QString before = Today();
    page->InitExportInfo(allSettings);
    const QString date = page->ExportDate();
    QVERIFY(date == before || date == Today());
    const QString expected = name + date + suffix;
    QCOMPARE(page->DefaultFileName(), expected);
    QCOMPARE(page->GetForm().ExportFileNameTextEdit->maxLength(), 255);

    FileDialogs dialogs;
    // A name without an extension: the file must appear under exactly this name, which shows that
    // the export uses the dialog's answer as it is and appends nothing.
    dialogs.answer = m_Out->filePath(QStringLiteral("target"));
    Notices notices;
    QVERIFY(allSettings ? page->ExportAllSettings() : page->ExportRemoteAppSettings(1));
    QVERIFY(QFile::exists(dialogs.answer));
    QCOMPARE(dialogs.requests.size(), 1);
    const QString extension = allSettings ? "pcfg" : "rmcfg";
    QCOMPARE(dialogs.requests[0].kind, SettingsFileDialog::Kind::Save);
    QCOMPARE(dialogs.requests[0].caption, QStringLiteral("Save as"));
    QCOMPARE(dialogs.requests[0].filter, "file(*." + extension + ")");
    QCOMPARE(dialogs.requests[0].path, SettingsFileDialog::StartFolder() + "/" + expected + "." + extension);
    QVERIFY(dialogs.requests[0].path.startsWith(m_Env.home()));
    // A backup is written like any other export but gives no notice, while a normal export gives
    // exactly one.
    QCOMPARE(notices.seen.size(), backup ? 0 : 1);
}

void ExportSettingsTest::saveDialogStartsOnTheDesktopOrAtHome_data()
{
    QTest::addColumn<QString>("desktop");    // what stands at home/Desktop: "", "folder", "file"
    QTest::addColumn<QString>("userDirs");   // XDG_DESKTOP_DIR of user-dirs.dirs, if any
    QTest::addColumn<QString>("expected");   // below home
    QTest::newRow("no desktop folder") << "" << "" << "";
    QTest::newRow("a desktop folder") << "folder" << "" << "/Desktop";
    QTest::newRow("a file named Desktop") << "file" << "" << "";
    QTest::newRow("the user's named desktop") << "" << "$HOME/Schreibtisch" << "/Schreibtisch";
    // A Desktop folder exists here, yet the user's setting names another folder that is missing.
    // The start must then be home itself and not the unused Desktop folder.
    QTest::newRow("the user's named desktop is missing") << "folder" << "$HOME/Bureau" << "";
}

// The save dialog never starts in the working folder or in a folder that is not there.
void ExportSettingsTest::saveDialogStartsOnTheDesktopOrAtHome()
{
    QFETCH(QString, desktop);
    QFETCH(QString, userDirs);
    QFETCH(QString, expected);

    const QString home = QDir::homePath();
    // Must hold before anything else is done: removeAll deletes the desktop folder and the
    // settings file below this path. If home were not the temporary one, the test would end here
    // and leave the real folders alone.
    QCOMPARE(home, m_Env.home());
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dirsFile = config + QStringLiteral("/user-dirs.dirs");
    const QString desktopPath = home + QStringLiteral("/Desktop");
    // Each Desktop path is removed both as a file and as a folder, because a row may have made
    // either. The call that does not fit, or finds nothing, has no effect.
    const auto removeAll = [&] {
        QFile::remove(dirsFile);
        QFile::remove(desktopPath);
        QDir(desktopPath).removeRecursively();
        QDir(home + QStringLiteral("/Schreibtisch")).removeRecursively();
    };
    // Clears what an earlier row may have left when it ended at a failed check. The second call
    // stands before the final comparisons for the same reason: they may leave the function.
    removeAll();
    if (desktop == "folder")
        QVERIFY(QDir().mkpath(desktopPath));
    else if (desktop == "file")
        QVERIFY(WriteBytes(desktopPath, "not a folder"));
    if (!userDirs.isEmpty()) {
        QVERIFY(QDir().mkpath(config));
        QVERIFY(WriteBytes(dirsFile, "XDG_DESKTOP_DIR=\"" + userDirs.toUtf8() + "\"\n"));
        // Only the folder of this row is made. For "Bureau" the settings file names a folder that
        // stays missing, which is what that row is about.
        if (userDirs.endsWith("Schreibtisch"))
            QVERIFY(QDir().mkpath(home + QStringLiteral("/Schreibtisch")));
    }

    auto page = NewPage();
    page->InitExportInfo(true);
    // Without an answer the dialog counts as cancelled, so no file is written. The request is
    // recorded all the same, and its path is all this test needs.
    FileDialogs dialogs;   // cancelled
    QVERIFY(!page->ExportAllSettings());
    removeAll();
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests[0].path, home + expected + "/" + page->DefaultFileName() + ".pcfg");
}

void ExportSettingsTest::successTextReplacesTheFirstMarkerOnly()
{
    AppTest::LanguageFolder language;
    // The marker stands twice in the text. With the name "paint" only the first is replaced, so
    // "#1 is not" stays in the notice word for word.
    language.Load("ExportFile.Tip5=\"#1 is exported, #1 is not\"\n");
    auto page = NewPage();
    page->SetAppEntry(QStringLiteral("paint.exe"));
    page->SetAppName(QStringLiteral("paint"));
    page->InitExportInfo(false);
    FileDialogs dialogs;
    dialogs.answer = m_Out->filePath(QStringLiteral("paint.rmcfg"));
    Notices notices;
    QVERIFY(page->ExportRemoteAppSettings(1));
    QCOMPARE(notices.seen, QStringList{ "success: paint is exported, #1 is not" });
}

void ExportSettingsTest::failedOrCancelledExportKeepsTheTarget_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<QString>("failure");
    QTest::newRow(".pcfg, target cannot be written") << true << "long name";
    QTest::newRow(".rmcfg, target cannot be written") << false << "long name";
    QTest::newRow(".rmcfg, remote without element") << false << "no element";
    QTest::newRow(".rmcfg, no remote") << false << "no remote";
    QTest::newRow(".pcfg, save dialog cancelled") << true << "cancelled";
    QTest::newRow(".rmcfg, save dialog cancelled") << false << "cancelled";
}

// Whatever fails, an earlier file at the target stays byte for byte, nothing is left beside
// it, the export says it wrote nothing and config.xml is untouched; a failure is told, a
// cancelled dialog is not.
void ExportSettingsTest::failedOrCancelledExportKeepsTheTarget()
{
    QFETCH(bool, allSettings);
    QFETCH(QString, failure);

    const QString suffix = allSettings ? ".pcfg" : ".rmcfg";
    // The long name makes the write fail although the target exists and the folder can be written
    // to: the earlier file fits the limit, a temporary one with a longer name beside it does not.
    const QString name = failure == "long name" ? UnwritableName(suffix) : "earlier" + suffix;
    const QString target = m_Out->filePath(name);
    const QByteArray old = "<Settings>the earlier export</Settings>\n";
    QVERIFY(WriteBytes(target, old));
    // Changes the key in the loaded record only. The record then names a device for which no
    // element is found, while config.xml stays as it was. Done before the page is made, so the
    // page sees this key from the start.
    if (failure == "no element")
        SetRecordText(m_Remote->key, "M999999999999");
    const QByteArray configBefore = m_Folder->ConfigBytes();

    auto page = NewPage();
    // Replaces the record that NewPage has set. The dialog still answers with a target, so the
    // failure comes from the missing record and not from a missing file name.
    if (failure == "no remote")
        page->SetRemoteData(nullptr);
    page->SetAppEntry(QStringLiteral("Other"));
    page->SetAppName(QStringLiteral("Other"));
    page->InitExportInfo(allSettings);
    FileDialogs dialogs;
    dialogs.answer = failure == "cancelled" ? QString() : target;
    Notices notices;
    QVERIFY(!(allSettings ? page->ExportAllSettings() : page->ExportRemoteAppSettings(0)));

    QCOMPARE(ReadBytes(target), old);
    // Hidden entries are listed as well, so a leftover temporary file whose name starts with a dot
    // would be found too.
    QCOMPARE(QDir(m_Out->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{ name });
    QCOMPARE(m_Folder->ConfigBytes(), configBefore);
    QCOMPARE(notices.seen, failure == "cancelled" ? QStringList{}
                                                  : QStringList{ "notice: Fail to export configue file!" });
}

// config.xml that does not parse cannot take a note: the file holds its bytes, and the user
// is told that the note failed.
void ExportSettingsTest::unreadableSettingsAreCopiedAsTheyAre()
{
    const QByteArray broken = ReadBytes(Fixture(QStringLiteral("not_xml.xml")));
    QVERIFY(!broken.isEmpty());
    // Overwrites the file after the store was made from the good one. The export must therefore
    // take the bytes from disk, since the expected result is this broken content.
    QVERIFY(WriteBytes(m_Folder->config, broken));
    auto page = NewPage();
    page->InitExportInfo(true);
    FileDialogs dialogs;
    dialogs.answer = m_Out->filePath(QStringLiteral("all.pcfg"));
    Notices notices;
    // True although the note failed: the copy itself was written, and that counts as the export.
    // The failed note shows only in the notice, which here takes the place of the success text.
    QVERIFY(page->ExportAllSettings());
    QCOMPARE(ReadBytes(dialogs.answer), broken);
    QCOMPARE(notices.seen, QStringList{ "notice: Fail to save configue file's note!" });
}

void ExportSettingsTest::writeFileNotesUpdatesAFileInPlace()
{
    auto page = NewPage();
    page->InitExportInfo(true);
    const QString file = m_Out->filePath(QStringLiteral("copy.pcfg"));
    // A small document with its notes between two other elements. After the update there must
    // still be one FileNotes, with today's date first and AppList directly behind it.
    QVERIFY(WriteBytes(file, "<Settings><Config/>\n" + kImportedNotes + "<AppList/></Settings>"));
    QVERIFY(page->WriteFileNotes(file));
    const QDomDocument written = ParseFile(file);
    const QList<QDomElement> notes = FileNotesOf(written);
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes[0].firstChildElement().text(), Today());
    QCOMPARE(notes[0].nextSiblingElement().tagName(), QStringLiteral("AppList"));

    // No name, a missing file, a file that is no XML: false, nothing written.
    QVERIFY(!page->WriteFileNotes(QString()));
    QVERIFY(!page->WriteFileNotes(m_Out->filePath(QStringLiteral("missing.pcfg"))));
    // Asking for notes in a missing file must not create it. The check afterwards on the broken
    // file is the counterpart: its bytes stay as they were.
    QVERIFY(!QFile::exists(m_Out->filePath(QStringLiteral("missing.pcfg"))));
    const QString broken = m_Out->filePath(QStringLiteral("broken.pcfg"));
    QVERIFY(WriteBytes(broken, "<Settings>"));
    QVERIFY(!page->WriteFileNotes(broken));
    QCOMPARE(ReadBytes(broken), QByteArray("<Settings>"));
}

void ExportSettingsTest::keyPodGoneDuringTheSaveDialog_data()
{
    QTest::addColumn<int>("appIndex");
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<bool>("written");

    // Index 0 takes the path of "Other", 1 and 3 that of an application. Only the rows in which
    // the record lives on under another connection expect a file.
    QTest::newRow("Other, record freed") << 0 << "record freed" << false;
    QTest::newRow("application, record freed") << 3 << "record freed" << false;
    QTest::newRow("Other, connection closed") << 0 << "connection closed" << false;
    QTest::newRow("application, connection closed") << 1 << "connection closed" << false;
    QTest::newRow("Other, record handed to another connection") << 0 << "record moved" << true;
    QTest::newRow("application, record handed to another connection") << 3 << "record moved" << true;
}

// The save dialog runs an event loop in which the Key Pod may go: the window frees its record
// (or the whole connection goes) while the nested dialog stays open. The export then fails
// with its notice and leaves an earlier file at the target as it was; it never reads the
// freed record (the sanitizer build fails on that). A record the window hands to another
// connection of the same Key Pod is found there by its key.
void ExportSettingsTest::keyPodGoneDuringTheSaveDialog()
{
    QFETCH(int, appIndex);
    QFETCH(QString, meanwhile);
    QFETCH(bool, written);

    const QString target = m_Out->filePath(QStringLiteral("earlier.rmcfg"));
    const QByteArray old = "<Settings>the earlier export</Settings>\n";
    QVERIFY(WriteBytes(target, old));
    auto page = NewPage();
    page->SetAppEntry(QStringLiteral("Other"));
    page->SetAppName(QStringLiteral("Other"));
    page->InitExportInfo(false);

    // The second connection, which takes over the record in the "record moved" rows. It lives on
    // the stack, so slot 1 has to be emptied before this function ends.
    CTablet other;
    int asked = 0;
    // A function is used here in place of FileDialogs because something has to happen between the
    // request and the answer. It runs inside the export, at the point where the user would have
    // the dialog open, and so the page has already been given a record that it can no longer rely
    // on afterwards.
    SettingsFileDialog::SetAnswerForTesting([&](const SettingsFileDialog::Request&) {
        ++asked;
        if (meanwhile == QLatin1String("record freed")) {
            // The tablets' data is changed under their mutex, as other threads may read it.
            // TakeRemote hands the record over as an owning pointer, and the reset frees it at
            // once.
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            TakeRemote(*m_Tablet->m_pXmlData, QString::fromLatin1(kRemoteKey)).reset();
        } else if (meanwhile == QLatin1String("connection closed")) {
            DropTablet();
        } else {
            // As the window does for a cabled Key Pod also reached through another connection.
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            // The order keeps the record alive. It joins the other list, leaves the old one, and
            // only then is the old tablet dropped, which would otherwise free it. Slot 1 is filled
            // before slot 0 is emptied, so a search by key finds the Key Pod at any moment.
            other.m_pXmlData->RemoteList.append(m_Remote);
            m_Tablet->m_pXmlData->RemoteList.removeOne(m_Remote);
            TabletSlots::store(1, &other);
            DropTablet();
        }
        // In each of the three cases the fixture's pointer no longer names a record of m_Tablet,
        // so nothing may use it after this.
        m_Remote = nullptr;
        return target;
    });
    Notices notices;
    const bool result = page->ExportRemoteAppSettings(appIndex);
    // The answer function refers to local variables, so it must be removed before they go out of
    // scope. Both this and emptying slot 1 come before the first comparison, because a failed
    // comparison returns at once and would skip them.
    SettingsFileDialog::SetAnswerForTesting(nullptr);
    TabletSlots::store(1, nullptr);

    // Shows that the dialog was really asked. Without it, an export that failed before the dialog
    // would pass the rows that expect a failure.
    QCOMPARE(asked, 1);
    QCOMPARE(result, written);
    QCOMPARE(QDir(m_Out->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{ "earlier.rmcfg" });
    if (written) {
        QCOMPARE(ParseFile(target).documentElement().tagName(), QStringLiteral("RemoteExportApp"));
        QCOMPARE(notices.seen.size(), 1);
        QVERIFY(notices.seen.first().startsWith(QLatin1String("success: ")));
    } else {
        QCOMPARE(ReadBytes(target), old);
        QCOMPARE(notices.seen, QStringList{ "notice: Fail to export configue file!" });
    }
}

// "Other", then every registered application: by its notes' name, else (also for a note
// without a name) by its file name without extension, whichever separator its path uses; the
// entries add the file name.
void ExportSettingsTest::dialogListsApplications()
{
    const QString draw = QStringLiteral("D:\\x\\draw.exe");
    // The cases of a path: backslashes, a bare name, slashes. In "gimp-2.10" the last dot starts
    // the extension, so the shown name is "gimp-2" while the entry keeps the whole "gimp-2.10".
    CGlobalData::g_Applist = { kPaint, QStringLiteral("sketch"), kKrita, QStringLiteral("/opt/apps/gimp-2.10"), draw };
    g_mapAppListNotes.insert(kKrita, AppListNote{ QStringLiteral("Krita Pro"), QString() });
    // A note that exists but has no name. The list must fall back to the file name and show
    // "draw", not an empty entry.
    g_mapAppListNotes.insert(draw, AppListNote{ QString(), QString() });
    ExportUserSettings dialog(nullptr);
    QCOMPARE(dialog.AppNames(), (QStringList{ "Other", "paint", "sketch", "Krita Pro", "gimp-2", "draw" }));
    QCOMPARE(dialog.AppEntries(),
             (QStringList{ "Other", "paint.exe", "sketch", "Krita Pro(krita.exe)", "gimp-2.10", "draw.exe" }));
    QComboBox* combo = dialog.GetForm().ExportSettingAPPCombox;
    QCOMPARE(combo->count(), 6);
    QCOMPARE(combo->itemText(3), QStringLiteral("Krita Pro"));
    // The choice follows the position alone; the empty text does not matter.
    dialog.MenuSelectedAction(QString(), 2);
    QCOMPARE(combo->currentIndex(), 2);
}

void ExportSettingsTest::dialogChoicesPagesAndSizes()
{
    ExportUserSettings dialog(nullptr);
    const ExportUserSettings::Form& f = dialog.GetForm();
    dialog.SetDriverVersion(QStringLiteral("1.2.3"));
    dialog.SetLanguage(QStringLiteral("English"));
    dialog.show();
    QCOMPARE(dialog.size(), QSize(590, 352));
    QCOMPARE(f.DefineKeystrokeWidget->size(), QSize(570, 332));
    QVERIFY(!f.ExportAllSettingRadioButton->isChecked());
    QVERIFY(!f.ExportRemoteSettingRadio->isChecked());
    QVERIFY(!f.ExportDialogGroupBox->isEnabled());
    // The help button stands right behind the tip's text.
    QVERIFY(f.TipsButton->x() > 32 && f.TipsButton->x() <= 32 + f.ExportSettingSelectTipLabel->width());

    // A pen tablet's or the home page: only all settings.
    dialog.SetRemoteData(false, nullptr);
    QVERIFY(!f.ExportRemoteSettingRadio->isEnabled());
    // OK without a choice does nothing.
    f.RemoteKeystoreDiaOKBtn->click();
    // Still the first page: with neither radio button checked, OK has nothing to go on with.
    QCOMPARE(f.stackedWidget->currentIndex(), 0);

    // A Key Pod's page: the application choice is there while its radio is checked.
    dialog.SetRemoteData(true, m_Remote);
    QVERIFY(f.ExportRemoteSettingRadio->isEnabled());
    f.ExportRemoteSettingRadio->click();
    QVERIFY(f.ExportDialogGroupBox->isEnabled());
    f.ExportAllSettingRadioButton->click();
    QVERIFY(!f.ExportDialogGroupBox->isEnabled());

    // All settings are chosen at this point, so the second page opens with "All" in the default
    // name, and the dialog grows from 352 to 497 pixels in height.
    f.RemoteKeystoreDiaOKBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 1);
    QCOMPARE(dialog.size(), QSize(590, 497));
    QCOMPARE(f.DefineKeystrokeWidget->size(), QSize(520, 477));
    ExportConfigWidget* page = f.ExportUserSettingWidget;
    QCOMPARE(page->size(), QSize(470, 328));
    QCOMPARE(page->DefaultFileName(), "Stylora-Settings_All_Win_" + page->ExportDate());
    QVERIFY(page->GetForm().NameExportLabel5->text().contains(QStringLiteral("1.2.3")));

    // BACK, then OK for the remote's "paint": a new name and date, the note kept.
    page->GetForm().ExportFileNameTextEdit->setText(QStringLiteral("edited"));
    // The name and the note are both edited before going back, to show the difference: the second
    // OK makes the name anew for "paint" and drops the edit, while the note is kept.
    page->GetForm().ExportFileNoteTextEdit->setPlainText(QStringLiteral("my note"));
    f.KeyStrokeDialogCancelBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 0);
    QCOMPARE(dialog.size(), QSize(590, 352));
    QCOMPARE(f.DefineKeystrokeWidget->size(), QSize(570, 332));
    f.ExportRemoteSettingRadio->click();
    dialog.MenuSelectedAction(QString(), 1);
    f.RemoteKeystoreDiaOKBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 1);
    QCOMPARE(page->DefaultFileName(), "Stylora-Settings_paint_Win_" + page->ExportDate());
    QCOMPARE(page->GetForm().ExportFileNoteTextEdit->toPlainText(), QStringLiteral("my note"));
    QVERIFY(page->GetForm().NameExportLabel1->text().contains(QStringLiteral("paint.exe")));
}

// The help note opens right of its button, level with it, as tall as its text (the last line
// near its bottom edge), and covers neither the title nor a radio button's label.
void ExportSettingsTest::dialogHelpNoteFitsItsTextBesideTheButton()
{
    ExportUserSettings dialog(nullptr);
    const ExportUserSettings::Form& f = dialog.GetForm();
    dialog.move(200, 150);
    dialog.show();
    // The positions on the screen are compared below, so the window has to be shown there first.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mousePress(f.TipsButton, Qt::LeftButton);
    QTest::mouseRelease(f.TipsButton, Qt::LeftButton);
    TipsWidget* note = f.TipsButton->GetTipsWidget();
    QVERIFY(note->isVisible());
    auto* frame = note->findChild<QWidget*>(QStringLiteral("TipsWidget1"));
    auto* text = note->findChild<QTextEdit*>(QStringLiteral("TipsWidgetTextEdit"));
    QVERIFY(frame && text && text->isVisible());
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("To export settings")));

    // The note and the dialog's widgets have different parents, so their rectangles can only be
    // compared in screen coordinates.
    const auto global = [](const QWidget* widget, const QRect& rect) {
        return rect.translated(widget->mapToGlobal(QPoint(0, 0)));
    };
    const QRect shown = global(frame, frame->rect());
    const QRect button = global(f.TipsButton, f.TipsButton->rect());
    // Three conditions for "beside the button": to the right of it, less than 10 pixels away, and
    // level with it. One pixel of difference between the centres is allowed, since the centre of
    // an even height is rounded.
    QVERIFY(shown.left() > button.right());
    QVERIFY(shown.left() - button.right() < 10);
    QVERIFY2(qAbs(shown.center().y() - button.center().y()) <= 1,
             qPrintable(QStringLiteral("%1 %2").arg(shown.center().y()).arg(button.center().y())));
    // The labels' texts, where they are drawn.
    const auto textOf = [&global](QAbstractButton* radio) {
        // A radio button's widget may be wider than its label, and the note may cover that empty
        // part. So the rectangle ends where the text does: the start of the contents as the style
        // gives it, plus the width of the text in the button's font.
        QStyleOptionButton option;
        option.initFrom(radio);
        const QRect contents = radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        const int advance = radio->fontMetrics().horizontalAdvance(radio->text());
        return global(radio, QRect(0, 0, contents.left() + advance, radio->height()));
    };
    for (QAbstractButton* radio : { static_cast<QAbstractButton*>(f.ExportAllSettingRadioButton),
                                    static_cast<QAbstractButton*>(f.ExportRemoteSettingRadio) })
        QVERIFY2(!shown.intersects(textOf(radio)), qPrintable(radio->objectName()));
    QLabel* title = f.ExportUserSettingTitlelabel;
    QVERIFY(!shown.intersects(global(title, QRect(0, 0, title->fontMetrics().horizontalAdvance(title->text()),
                                                  title->height()))));

    // The whole text, and no empty band under it.
    const int textHeight = qCeil(text->document()->size().height());
    // The box must hold the whole text, which then needs no scrolling, and may be at most 2 pixels
    // taller than it.
    QVERIFY2(textHeight <= text->viewport()->height() && text->viewport()->height() - textHeight <= 2,
             qPrintable(QStringLiteral("text %1, box %2").arg(textHeight).arg(text->viewport()->height())));
    const QImage image = note->grab().toImage();
    AppTest::SaveGrab(image, QStringLiteral("export-help-note"));
    AppTest::SaveGrab(dialog.grab().toImage(), QStringLiteral("export-dialog"));
    // The image has the note's coordinates, while the text box is placed within the frame. Adding
    // the frame's position brings the two together.
    const QRect inside = text->geometry().translated(frame->pos());
    // Becomes the last row that has a dark pixel, as the rows are read from top to bottom. This
    // checks the drawn text and not only its calculated height. If nothing is drawn it stays -1,
    // and the check below fails.
    int lowestInk = -1;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                lowestInk = y;
        }
    }
    QVERIFY2(lowestInk >= inside.bottom() - 10,
             qPrintable(QStringLiteral("ink down to %1, text box down to %2").arg(lowestInk).arg(inside.bottom())));
}

void ExportSettingsTest::dialogExportClosesItWhateverTheResult_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("all settings written") << true << false;
    QTest::newRow("all settings, save dialog cancelled") << true << true;
    QTest::newRow("application written") << false << false;
    QTest::newRow("application, save dialog cancelled") << false << true;
}

void ExportSettingsTest::dialogExportClosesItWhateverTheResult()
{
    QFETCH(bool, allSettings);
    QFETCH(bool, cancelled);

    ExportUserSettings dialog(nullptr);
    dialog.SetRemoteData(true, m_Remote);
    const ExportUserSettings::Form& f = dialog.GetForm();
    FileDialogs dialogs;
    dialogs.answer = cancelled ? QString() : m_Out->filePath(QStringLiteral("export"));
    Notices notices;
    // The steps run while the dialog is modal, as with a user. The first OK leads to the second
    // page, the second one exports and ends the dialog. The result is Accepted even when the save
    // dialog was cancelled, so the caller cannot tell from it whether a file was written.
    const int result = AppTest::RunModal(dialog, [&] {
        (allSettings ? f.ExportAllSettingRadioButton : f.ExportRemoteSettingRadio)->click();
        dialog.MenuSelectedAction(QString(), 2);
        f.RemoteKeystoreDiaOKBtn->click();
        f.KeyStrokeDialogOKBtn->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(QFile::exists(m_Out->filePath(QStringLiteral("export"))), !cancelled);
    QCOMPARE(notices.seen.size(), cancelled ? 0 : 1);
    // Index 2 is sketch, so the name in the notes shows that the dialog passed the chosen
    // application on to the page. For all settings that choice has no effect.
    if (!cancelled && !allSettings) {
        const QDomDocument exported = ParseFile(m_Out->filePath(QStringLiteral("export")));
        QCOMPARE(exported.documentElement().lastChildElement().firstChildElement(QStringLiteral("AppTureName")).text(),
                 QStringLiteral("sketch.exe"));
    }
}

// A click on the enabled application choice opens the pop-up list with the current choice
// checked, and its entry becomes the choice; a click on the disabled one opens nothing.
void ExportSettingsTest::dialogComboOpensTheAppList()
{
    ExportUserSettings dialog(nullptr);
    dialog.SetRemoteData(true, m_Remote);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const ExportUserSettings::Form& f = dialog.GetForm();
    QComboBox* combo = f.ExportSettingAPPCombox;
    // Makes paint the current choice, so the test can tell the checked entry from the default one
    // at position 0.
    dialog.MenuSelectedAction(QString(), 1);

    QStringList texts;
    int checked = -1;
    bool menuSeen = false;
    // Clicks the application choice and, if a list opens, notes its texts and the checked entry,
    // then picks the entry at the given position. menuSeen tells the caller whether a list was
    // there.
    const auto clickAndAnswer = [&](int choose) {
        menuSeen = false;
        // Set up before the click, because an open pop-up may keep the click from returning. The
        // timer then fires in the pop-up's own event loop and answers it from there.
        QTimer::singleShot(0, &dialog, [&, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            // No pop-up: menuSeen stays false, which is the expected result for the disabled
            // choice.
            if (!menu)
                return;
            menuSeen = true;
            QCOMPARE(menu->objectName(), QStringLiteral("ExportComAppListMenu"));
            texts.clear();
            const QList<QAction*> actions = menu->actions();
            for (int i = 0; i < actions.size(); ++i) {
                texts << actions[i]->text();
                if (actions[i]->isChecked())
                    checked = i;
            }
            // Triggering from code does not close the menu, so it is closed as well; otherwise it
            // would stay open and hold up the test.
            actions[choose]->trigger();
            menu->close();
        });
        // The click goes straight to the combo box without the pointer moving there, so the event
        // for its arrival is sent by hand first.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(combo, &enter);
        QTest::mouseClick(combo, Qt::LeftButton);
        // When no list opens, the timer has not fired yet. It is run here, so it cannot be left
        // over and answer the list of the next call.
        QCoreApplication::processEvents();
    };

    clickAndAnswer(3);   // the group box is disabled: nothing opens
    QVERIFY(!menuSeen);
    QCOMPARE(combo->currentIndex(), 1);

    f.ExportRemoteSettingRadio->click();
    clickAndAnswer(3);
    QVERIFY(menuSeen);
    // The list shows the names without the file name, in the order of the registered applications
    // behind "Other". Position 3 is therefore krita.
    QCOMPARE(texts, (QStringList{ "Other", "paint", "sketch", "krita" }));
    QCOMPARE(checked, 1);
    QCOMPARE(combo->currentIndex(), 3);
}

void ExportSettingsTest::appListTakesAtMostThirtyEntries_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QList<int>>("ids");   // the positions of the entries, in menu order
    QStringList many;
    QList<int> first30;
    for (int i = 0; i < 35; ++i)
        many << QStringLiteral("app %1").arg(i);
    for (int i = 0; i < 30; ++i)
        first30 << i;
    QTest::newRow("35 names") << many << first30;
    // Eight names with the fifth one emptied. Seven entries remain, and the later ones keep the
    // positions 5, 6 and 7 of the item list and do not move up.
    QStringList gap = many.mid(0, 8);
    gap[4].clear();
    QTest::newRow("empty fifth name: the later ones stay") << gap << QList<int>{ 0, 1, 2, 3, 5, 6, 7 };
    // 36 items with an empty one at position 2. The entries are 0, 1 and 3 to 30, which is 2 + 28
    // = 30, so the limit counts the entries made and not the items read.
    QStringList gapOf36 = many;
    gapOf36.insert(2, QString());
    QList<int> gapIds = { 0, 1 };
    for (int i = 3; i <= 30; ++i)
        gapIds << i;
    QTest::newRow("an empty name takes no place of the 30") << gapOf36 << gapIds;
    QTest::newRow("none") << QStringList{} << QList<int>{};
}

void ExportSettingsTest::appListTakesAtMostThirtyEntries()
{
    QFETCH(QStringList, items);
    QFETCH(QList<int>, ids);

    ExportComAppList list;
    list.SetItems(items);
    const int entries = int(ids.size());
    QCOMPARE(list.EntryCount(), entries);
    const QList<QAction*> actions = list.GetMenu()->actions();
    QCOMPARE(actions.size(), entries);
    // Holds for the empty list, too.
    QCOMPARE(list.GetMenu()->minimumWidth(), 277);
    list.SetCurrentIndex(int(items.size()));   // beyond the last: nothing checked
    list.SetCurrentIndex(-1);
    for (QAction* action : actions)
        QVERIFY(action->isCheckable() && !action->isChecked());

    // Each entry is checked by, and answers with, its own position and text.
    QSignalSpy chosen(&list, &ExportComAppList::MenuSelected);
    // i is the place in the menu, ids[i] the position in the item list. They differ behind an
    // empty name: in the row with the empty fifth name, place 4 is position 5 and answers with
    // "app 5" and 5.
    for (int i = 0; i < entries; ++i) {
        list.SetCurrentIndex(ids[i]);
        QVERIFY2(actions[i]->isChecked(), qPrintable(actions[i]->text()));
        actions[i]->trigger();
        QCOMPARE(chosen.last(), (QVariantList{ items[ids[i]], ids[i] }));
    }
    // One signal for each trigger and no more, so SetCurrentIndex checks an entry without
    // reporting a choice.
    QCOMPARE(chosen.size(), entries);
    // The rest needs a first item to repeat.
    if (entries == 0)
        return;

    // Of two equal texts each entry answers with its own position.
    QVERIFY(!list.CreateActionToMenu(99, QString()));
    // Seven entries leave room, so the first name can be added again under 99, and its answer must
    // carry 99 and not 0. With 30 entries the list is full, and a further name is refused.
    if (entries < ExportComAppList::kMaxEntries) {
        QVERIFY(list.CreateActionToMenu(99, items[0]));
        list.GetMenu()->actions().last()->trigger();
        QCOMPARE(chosen.last(), (QVariantList{ items[0], 99 }));
    } else {
        QVERIFY(!list.CreateActionToMenu(99, QStringLiteral("one more")));
    }
}

int main(int argc, char** argv)
{
    // Made before QApplication, so its folders are in place when Qt starts. Locals are destroyed
    // in reverse order, which lets the test and the application go first while the environment
    // still exists.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    ExportSettingsTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "ExportSettingsTest.moc"
