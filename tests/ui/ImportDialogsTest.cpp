// The import dialogs: the header the import dialog shows, its application choice, its pages,
// sizes and buttons, and that a backup that was not written imports nothing; the
// missing-application question and the incompatibility notice.
//
// HOME points into a temporary folder; file dialogs are answered beforehand, notices from a
// timer.

#include "AppTestUtil.h"
#include "ExportTestUtil.h"
#include "tests/support/AppTestEnvironment.h"

#include "ui/dialogs/DifferentKeyboard.h"
#include "ui/dialogs/ExportConfigWidget.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/dialogs/MissAppDialog.h"
#include "ui/dialogs/SaveRemoteSettingDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/widgets/ConTextQLabel.h"
#include "settings/CGlobalData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>

using namespace ExportTest;

namespace {

// Both paths use backslashes and their base names, "paint" and "notes", are what the application
// list shows when no note names them. init() registers them in this order, so behind "Other" at
// index 0 the list holds kPaint at 1 and kNotes at 2.
const QString kPaint = QStringLiteral("C:\\Apps\\paint.exe");
const QString kNotes = QStringLiteral("D:\\Tools\\notes.exe");

// Builds the XML of an export file with a FileNotes header. The arguments go in as given, without
// XML escaping, so a caller must pass text free of "<" and "&". The element AppTureName has to
// keep this spelling: headerOfAFile() gets "paint.exe" back from FileApp(), and no other element
// carries that name.
QByteArray ApplicationFile(const QString& date, const QString& trueName, const QString& rename = QString())
{
    // The markers are numbered by argument and not by place: %3, the rename, stands before %2, the
    // true name. One arg() call with three strings fills them in a single pass, so a "%1" inside a
    // value would not be replaced again.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RemoteExportApp><App/><FileNotes>"
                          "<DataCreated>%1</DataCreated><OS>Win</OS><LanguageSource>German</LanguageSource>"
                          "<KeyboardSource>0</KeyboardSource><DriverVersion>0.9.1</DriverVersion>"
                          "<AppRename>%3</AppRename><AppTureName>%2</AppTureName><Notes>for the desk</Notes>"
                          "</FileNotes></RemoteExportApp>\n")
        .arg(date, trueName, rename)
        .toUtf8();
}

// Returns false when the file cannot be opened or takes fewer bytes than given. The folder must
// exist already, since opening a QFile for writing does not create one. The file closes when the
// function returns, so the caller can read it at once.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

// Qt Test calls init(), one data row of a test and cleanup() in turn, so the rows share nothing
// but the environment and the style loaded in initTestCase(). Tests that need a file on show get
// their dialog from NewDialog(), which writes the file into the row's temporary folder first. The
// others build their dialogs directly. Buttons are clicked through the widgets of GetForm(),
// mostly inside AppTest::RunModal(), and the tests then compare the result code, texts and sizes.
class ImportDialogsTest : public QObject {
    Q_OBJECT

public:
    // Keeps a reference and no copy, so the environment must outlive the test object; main()
    // declares it first for that.
    explicit ImportDialogsTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void headerOfAFile_data();
    void headerOfAFile();
    void applicationChoice_data();
    void applicationChoice();
    void pagesAndButtons_data();
    void pagesAndButtons();
    void questionAndBackupNameTheChosenApplication_data();
    void questionAndBackupNameTheChosenApplication();
    void missingApplicationQuestion();
    void incompatibilityNotice_data();
    void incompatibilityNotice();
    void saveRemoteSettingQuestion_data();
    void saveRemoteSettingQuestion();

private:
    // Gives a dialog with the file already on show, or null when the file could not be written.
    // Callers check the pointer with QVERIFY before they use it.
    std::unique_ptr<ImportUserSettings> NewDialog(bool allSettings, int position, const QByteArray& file);

    const AppTestEnvironment& m_Env;
    // Held by pointer so that init() can make a new folder for every data row and cleanup() can
    // delete it with its contents. Outside a row it is null.
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void ImportDialogsTest::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the test functions, so no dialog runs without
    // a valid environment.
    QVERIFY(m_Env.isValid());
    // pagesAndButtons() writes config.xml into this folder, and WriteFile() would fail if the
    // folder were not there.
    QVERIFY(QDir().mkpath(m_Env.userFolder()));
    AppTest::LoadCommonWidgetsStyle();
}

void ImportDialogsTest::init()
{
    // The list is global to the process. It is assigned and not appended to, so the two
    // applications that questionAndBackupNameTheChosenApplication() adds do not reach the next
    // row.
    CGlobalData::g_Applist = { kPaint, kNotes };
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

// Runs after a failed row too, so global lists and files are reset even when a QVERIFY left the
// test early.
void ImportDialogsTest::cleanup()
{
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
    m_Dir.reset();
    // A config.xml left by the "written" row would give the "backup of all settings failed" row
    // something to copy, and its backup would succeed. Most rows have no such file; remove() then
    // just returns false, which is ignored.
    QFile::remove(m_Env.userFolder() + QStringLiteral("/config.xml"));
}

// The mode, the running system's values and the application choice are set before ShowFile(), so
// the file is read into a dialog that is already set up.
std::unique_ptr<ImportUserSettings> ImportDialogsTest::NewDialog(bool allSettings, int position,
                                                                 const QByteArray& file)
{
    // The extension goes with the mode: .pcfg for all settings, .rmcfg for one application. The
    // base name "Mine" is what headerOfAFile() looks for in the name line.
    const QString path = m_Dir->filePath(allSettings ? QStringLiteral("Mine.pcfg") : QStringLiteral("Mine.rmcfg"));
    if (!WriteFile(path, file))
        return nullptr;
    auto dialog = std::make_unique<ImportUserSettings>(nullptr);
    dialog->SetAllSettingsMode(allSettings);
    // These values differ on purpose from those in ApplicationFile(), 0.9.1 and German. If the
    // header and the backup page mixed up the file's values and the running system's, the checks
    // in headerOfAFile() would fail.
    dialog->SetCurrentInfo(QStringLiteral("1.2.3"), QStringLiteral("English"));
    // With an empty display name the position alone decides the choice; position 1 is kPaint.
    dialog->SetImportApp(position, QString());
    dialog->ShowFile(path);
    // No remote data: a backup of one application then has nothing to write, which the "without
    // its remote" row relies on.
    dialog->SetRemoteXmlData(nullptr);
    return dialog;
}

// In both rows the dialog is 20 higher than its main widget: 457 + 20 = 477 and 373 + 20 = 393.
// The all-settings header is 84 lower, as the application label, the application list and the
// "created in" line are hidden there.
void ImportDialogsTest::headerOfAFile_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<QSize>("main");
    QTest::addColumn<int>("height");
    QTest::newRow("application file") << false << QSize(520, 457) << 477;
    QTest::newRow("all-settings file") << true << QSize(520, 373) << 393;
}

void ImportDialogsTest::headerOfAFile()
{
    QFETCH(bool, allSettings);
    QFETCH(QSize, main);
    QFETCH(int, height);

    auto dialog = NewDialog(allSettings, 1, ApplicationFile(QStringLiteral("2024/05/06"), QStringLiteral("paint.exe")));
    QVERIFY(dialog);
    const ImportUserSettings::Form& f = dialog->GetForm();
    // The file says 2024/05/06; the dialog gives the date with dashes, and the header line below
    // must show the same form.
    QCOMPARE(dialog->FileDate(), QStringLiteral("2024-05-06"));
    QCOMPARE(dialog->GetFileOS(), QStringLiteral("Win"));
    QCOMPARE(dialog->FileApp(), QStringLiteral("paint.exe"));
    QVERIFY(f.ImportDateCrTitle->text().contains(QStringLiteral("2024-05-06")));
    QVERIFY(f.ImportNameTitle->text().contains(QStringLiteral("Mine")));
    QVERIFY(f.ImportDriverVerTitle->text().contains(QStringLiteral("0.9.1")));
    QVERIFY(f.ImportLanguageTitle->text().contains(QStringLiteral("German")));
    QVERIFY(f.ImportCreatedInTitle->text().contains(QStringLiteral("paint.exe")));
    QCOMPARE(f.ImportNotesText->text(), QStringLiteral("for the desk"));
    // The dialog has to be shown before the checks that follow: isVisible() of a child is false as
    // long as its window is not shown, so the application row would fail without this.
    dialog->show();
    QCOMPARE(f.ImportMainWidget->size(), main);
    QCOMPARE(dialog->height(), height);
    QCOMPARE(f.ImportAppLabel->isVisible(), !allSettings);
    QCOMPARE(f.ImportSettingAPPCombox->isVisible(), !allSettings);
    QCOMPARE(f.ImportCreatedInTitle->isVisible(), !allSettings);
    // The backup would carry the running system's values.
    QVERIFY(f.ImportBackupConfigWidget->GetForm().NameExportLabel5->text().contains(QStringLiteral("1.2.3")));

    // A file without FileNotes, or no XML at all: empty values, and the OS check passes.
    for (const QByteArray& other : { QByteArray("<RemoteExportApp><App/></RemoteExportApp>"), QByteArray("no xml") }) {
        // NewDialog() writes to the same path again. These contents are shorter than the first
        // file, and WriteFile() truncates, so nothing of the old header can remain and be read.
        auto plain = NewDialog(allSettings, 1, other);
        QVERIFY(plain);
        QVERIFY(plain->GetFileOS().isEmpty());
        QVERIFY(plain->FileDate().isEmpty());
        QVERIFY(plain->FileApp().isEmpty());
    }
}

// position is an index into the three list entries, so 7 lies outside and -1 means no
// preselection. displayName comes into play in the row with position -1 and "My Notes", which
// finds entry 2 by its shown name. selected is the index the list must end on.
void ImportDialogsTest::applicationChoice_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<int>("selected");
    QTest::newRow("Other") << false << 0 << "" << 0;
    QTest::newRow("a registered application") << false << 2 << "" << 2;
    QTest::newRow("nothing") << false << -1 << "" << -1;
    QTest::newRow("out of the list") << false << 7 << "" << -1;
    QTest::newRow("the file's shown name") << false << -1 << "My Notes" << 2;
    QTest::newRow("all settings") << true << 1 << "" << 1;
    QTest::newRow("all settings, out of the list") << true << 7 << "" << -1;
}

// The list: "Other", then the registered applications by notes name or base name; the
// preselected entry, or none with IMPORT disabled until the user picks one. An all-settings
// file, whose choice is hidden, can always be imported and makes "Other" current.
void ImportDialogsTest::applicationChoice()
{
    QFETCH(bool, allSettings);
    QFETCH(int, position);
    QFETCH(QString, displayName);
    QFETCH(int, selected);

    // Only kNotes gets a note, so one list covers both kinds of name: "My Notes" from the note and
    // "paint" from the path. The note must be there before the dialog builds its list.
    g_mapAppListNotes.insert(kNotes, AppListNote{ QStringLiteral("My Notes"), QString() });
    // Built without NewDialog(), as the choice does not depend on a file being shown.
    ImportUserSettings dialog(nullptr);
    dialog.SetAllSettingsMode(allSettings);
    dialog.SetImportApp(position, displayName);
    const ImportUserSettings::Form& f = dialog.GetForm();
    QComboBox* combo = f.ImportSettingAPPCombox;
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(0), QStringLiteral("Other"));
    QCOMPARE(combo->itemText(1), QStringLiteral("paint"));
    QCOMPARE(combo->itemText(2), QStringLiteral("My Notes"));
    QCOMPARE(combo->currentIndex(), selected);
    // The returned index is one higher than the list's: entry 2 gives 3, and no selection, -1,
    // gives 0. For an all-settings file it is 1 whatever the list has selected, even with -1 in
    // the last row.
    QCOMPARE(dialog.GetImportAppIndex(), allSettings ? 1 : selected + 1);
    QCOMPARE(f.ImportUseDialogImportBtn->isEnabled(), allSettings || selected >= 0);
    if (selected < 0 && !allSettings) {
        // Stands for the user's pick. Choosing "Other" enables IMPORT, turns the returned index
        // from 0 into 1 and puts the name into the "created in" line.
        combo->setCurrentIndex(0);
        QVERIFY(f.ImportUseDialogImportBtn->isEnabled());
        QCOMPARE(dialog.GetImportAppIndex(), 1);
        QVERIFY(f.ImportCreatedInTitle->text().contains(QStringLiteral("Other")));
    }
}

// path lists the steps, separated by spaces. What follows "backup:" does not change which button
// is pressed; it tells the test how to prepare the row and what to expect. page is the stacked
// widget's index: 0 header, 1 question, 2 backup.
void ImportDialogsTest::pagesAndButtons_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::addColumn<QString>("path");   // the buttons, and for BACKUP the save dialog's answer
    QTest::addColumn<int>("result");     // 1 accepted, 0 rejected, -1 still open
    QTest::addColumn<bool>("chooseAgain");
    QTest::addColumn<int>("page");       // the page it ends on

    QTest::newRow("BACK on the header") << false << "back" << 0 << true << 0;
    QTest::newRow("IMPORT, BACK") << false << "import qback" << -1 << false << 0;
    QTest::newRow("all settings: IMPORT, BACK") << true << "import qback" << -1 << false << 0;
    // With the box ticked, CONTINUE accepts the dialog straight from the question page, so it ends
    // on page 1. Without the tick the same button leads to the backup page, as in the next row.
    QTest::newRow("IMPORT, CONTINUE without backup") << false << "import tick continue" << 1 << false << 1;
    QTest::newRow("IMPORT, CONTINUE, CANCEL") << false << "import continue cancel" << 0 << false << 2;
    QTest::newRow("backup of all settings written") << true << "import continue backup:written" << 1 << false << 2;
    QTest::newRow("backup of all settings cancelled") << true << "import continue backup:cancelled" << -1 << false << 2;
    QTest::newRow("backup of an application cancelled") << false << "import continue backup:cancelled" << -1 << false << 2;
    QTest::newRow("backup of all settings failed") << true << "import continue backup:failed" << -1 << false << 2;
    QTest::newRow("backup of an application without its remote")
        << false << "import continue backup:failed" << -1 << false << 2;
}

void ImportDialogsTest::pagesAndButtons()
{
    QFETCH(bool, allSettings);
    QFETCH(QString, path);
    QFETCH(int, result);
    QFETCH(bool, chooseAgain);
    QFETCH(int, page);

    // The backup of all settings copies the user's config.xml, that of an application needs
    // the settings store: without either (and without a remote) it fails.
    if (path.contains(QLatin1String("written")) && allSettings)
        QVERIFY(WriteFile(m_Env.userFolder() + QStringLiteral("/config.xml"), "<Settings><Config/></Settings>\n"));
    // Position 1 preselects an application, so IMPORT is enabled. A click on a disabled button
    // does nothing, and the steps would stay on the header.
    auto dialog = NewDialog(allSettings, 1, ApplicationFile(QStringLiteral("2024/05/06"), QStringLiteral("paint.exe")));
    QVERIFY(dialog);
    const ImportUserSettings::Form& f = dialog->GetForm();
    FileDialogs dialogs;
    // Lies in the row's new folder, so the file does not exist before the run and finding it later
    // proves that the dialog wrote it.
    const QString backup = m_Dir->filePath(QStringLiteral("backup"));
    // An empty answer stands for a cancelled save dialog. The "written" and "failed" rows both
    // answer with the path; what sets them apart is whether there is anything to back up.
    dialogs.answer = path.contains(QLatin1String("cancelled")) ? QString() : backup;
    Notices notices;
    QStringList sizes;   // main widget and height of every page shown
    // Writes one entry such as "1 520x315 335": page, main widget, dialog height. The page number
    // comes first because the check at the end picks the expected size by the first character.
    const auto note = [&] {
        sizes << QStringLiteral("%1 %2x%3 %4")
                     .arg(f.stackedWidget->currentIndex())
                     .arg(f.ImportMainWidget->width())
                     .arg(f.ImportMainWidget->height())
                     .arg(dialog->height());
    };
    // The steps run while the dialog is modal. code is the result the dialog was closed with, by
    // one of its buttons or by the done(-1) below.
    const int code = AppTest::RunModal(*dialog, [&] {
        for (const QString& step : path.split(QLatin1Char(' '))) {
            if (step == "back")
                f.ImportUserDiaCancelBtn->click();
            else if (step == "import")
                f.ImportUseDialogImportBtn->click();
            else if (step == "qback")
                f.ImportBackupDialogBackBtn->click();
            else if (step == "tick")
                f.ImportBackupCheckBox->setChecked(true);
            else if (step == "continue")
                f.ImportBackupDialogContinueBtn->click();
            else if (step == "cancel")
                f.ImportUserBackDialogCancelBtn->click();
            else if (step.startsWith(QLatin1String("backup")))
                f.ImportUseDialogBackupBtn->click();
            // A step that closed the dialog ends the run here. Going on would reach done(-1) and
            // hide the Accepted or Rejected that is to be checked.
            if (!dialog->isVisible())
                return;
            // Noted after every step that leaves the dialog open. The header as first shown is
            // therefore not recorded; the rows with "qback" record it on their return to page 0.
            note();
        }
        // Reached when no step closed the dialog. -1 is neither Accepted (1) nor Rejected (0), so
        // the test can tell "still open" from both.
        dialog->done(-1);   // still open
    });
    QCOMPARE(code, result == 1 ? int(QDialog::Accepted) : result == 0 ? int(QDialog::Rejected) : -1);
    QCOMPARE(dialog->IsChooseAgain(), chooseAgain);
    QCOMPARE(f.stackedWidget->currentIndex(), page);
    // A cancelled or failed backup must leave no file behind, and neither may the rows that never
    // press BACKUP.
    QCOMPARE(QFile::exists(backup), path.endsWith(QLatin1String("backup:written")));
    if (path.contains(QLatin1String("backup")))
        QVERIFY(f.ImportBackupConfigWidget->DefaultFileName().endsWith(QStringLiteral("_Backup")));
    // A backup shows no success notice; a failed one its error.
    if (path.contains(QLatin1String("failed")))
        QCOMPARE(notices.seen.value(0), QStringLiteral("notice: Fail to export configue file!"));
    else
        QCOMPARE(notices.seen, QStringList{});
    // The header page by its mode, the question page 520 x 315 in 335, the backup page 520 x 477
    // in 497.
    const QString header = allSettings ? QStringLiteral("0 520x373 393") : QStringLiteral("0 520x457 477");
    // In a row whose first step closes the dialog, such as "back", the list is empty and there is
    // nothing to compare. as_const keeps the loop from detaching the list.
    for (const QString& shown : std::as_const(sizes)) {
        QVERIFY2(shown.startsWith('0') ? shown == header
                 : shown.startsWith('1') ? shown == QLatin1String("1 520x315 335")
                                         : shown == QLatin1String("2 520x477 497"),
                 qPrintable(sizes.join(", ")));
    }
}

// shown and entry differ on purpose: the list and the warning use the short name, while the backup
// gives the file name, with a note's name in front. For kNotes that is "My Notes" against "My
// Notes(notes.exe)".
void ImportDialogsTest::questionAndBackupNameTheChosenApplication_data()
{
    QTest::addColumn<int>("choice");      // the application chosen after the file was shown
    QTest::addColumn<QString>("shown");   // its name in the list and the overwrite warning
    QTest::addColumn<QString>("entry");   // the backup's "Created In:"
    QTest::newRow("Other") << 0 << "Other" << "Other";
    QTest::newRow("the preselected one") << 1 << "paint" << "paint.exe";
    QTest::newRow("a shown name") << 2 << "My Notes" << "My Notes(notes.exe)";
    QTest::newRow("a path with /") << 3 << "krita" << "krita.bin";
    QTest::newRow("a note without a name") << 4 << "draw" << "draw.exe";
}

// The overwrite warning and the backup's application follow the list's choice when IMPORT
// is pressed; the backup names the application's file as the export dialog does.
void ImportDialogsTest::questionAndBackupNameTheChosenApplication()
{
    QFETCH(int, choice);
    QFETCH(QString, shown);
    QFETCH(QString, entry);

    const QString draw = QStringLiteral("D:\\x\\draw.exe");
    // Appended to the two from init(), they become entries 3 and 4. The first path has forward
    // slashes, so both separators are covered when the base name is cut out. This must come before
    // NewDialog(), or the list would lack them.
    CGlobalData::g_Applist << QStringLiteral("/opt/apps/krita.bin") << draw;
    g_mapAppListNotes.insert(kNotes, AppListNote{ QStringLiteral("My Notes"), QString() });
    // A note exists but its name is empty. The list must then fall back to the base name "draw"
    // and not show an empty entry.
    g_mapAppListNotes.insert(draw, AppListNote{ QString(), QString() });
    auto dialog = NewDialog(false, 1, ApplicationFile(QStringLiteral("2024/05/06"), QStringLiteral("paint.exe")));
    QVERIFY(dialog);
    const ImportUserSettings::Form& f = dialog->GetForm();
    // "Other", two applications from init() and the two added above.
    QCOMPARE(f.ImportSettingAPPCombox->count(), 5);
    // The dialog starts on entry 1, so this changes the choice after the file was shown. In the
    // row for entry 1 nothing changes, which covers the choice left as it was.
    f.ImportSettingAPPCombox->setCurrentIndex(choice);
    QCOMPARE(f.ImportSettingAPPCombox->currentText(), shown);

    f.ImportUseDialogImportBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 1);
    const QString warning = f.ImportTextEdit->toPlainText();
    // The quotes are part of the search: "paint" in quotes is not found in a text that names
    // "paint.exe" instead.
    QVERIFY2(warning.contains(QLatin1Char('"') + shown + QLatin1Char('"')), qPrintable(warning));
    f.ImportBackupDialogContinueBtn->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 2);
    const QString createdIn = f.ImportBackupConfigWidget->GetForm().NameExportLabel1->text();
    // The name is searched between ">" and the closing tag, so the link's text must be the entry
    // from its start. A full path ending in paint.exe would not match.
    QVERIFY2(createdIn.contains(QLatin1Char('>') + entry.toHtmlEscaped() + QStringLiteral("</a>")), qPrintable(createdIn));
}

void ImportDialogsTest::missingApplicationQuestion()
{
    MissAppDialog question(nullptr);
    // The extension is dropped and an asterisk put in front, so "notes.exe" becomes "*notes" in
    // both the question and the tip.
    question.SetAppName(QStringLiteral("notes.exe"));
    const MissAppDialog::Form& f = question.GetForm();
    QVERIFY2(f.MissAppTextEdit->toPlainText().contains(QStringLiteral("\"*notes\"")),
             qPrintable(f.MissAppTextEdit->toPlainText()));
    // #1 is the place in the text where the name goes; none may be left once the name is set.
    QVERIFY(!f.MissAppTextEdit->toPlainText().contains(QStringLiteral("#1")));
    QCOMPARE(f.MissAppTipsLabel->text(), QStringLiteral("We recommended adding and importing to *notes."));
    // A file's text is never taken as markup.
    question.SetAppName(QStringLiteral("<b>x</b>.exe"));
    // toPlainText() leaves out tags that were parsed as rich text, so finding them here shows that
    // the name went in as plain characters.
    QVERIFY(f.MissAppTextEdit->toPlainText().contains(QStringLiteral("<b>x</b>")));
    QCOMPARE(question.size(), QSize(590, 387));

    // The same dialog is run twice. The second run must give Rejected, so a result kept from the
    // first would show.
    QCOMPARE(AppTest::RunModal(question, [&] { f.MissAppContinuePushButton->click(); }), int(QDialog::Accepted));
    QCOMPARE(AppTest::RunModal(question, [&] { f.MissAppCancelPushButton->click(); }), int(QDialog::Rejected));
}

void ImportDialogsTest::incompatibilityNotice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::newRow("driver version") << 1 << "Driver Version Incompatibility";
    QTest::newRow("operating system") << 2 << "Operating System Incompatibility";
}

void ImportDialogsTest::incompatibilityNotice()
{
    QFETCH(int, type);
    QFETCH(QString, title);
    DifferentKeyboard notice(nullptr);
    notice.SetTipType(type);
    const DifferentKeyboard::Form& f = notice.GetForm();
    QCOMPARE(f.DifferentKeyboardTitle->text(), title);
    QVERIFY(f.DifferentKeyboardText->toPlainText().startsWith(QStringLiteral("This file cannot be imported")));
    // isHidden() and not isVisible(): the notice is not shown yet, so isVisible() would be false
    // for any of its buttons. isHidden() is true here because the button itself was hidden.
    QVERIFY(f.DifferentKeyboardCancel->isHidden());
    QCOMPARE(f.DifferentKeyboardOk->pos(), QPoint(209, 190));
    QCOMPARE(notice.size(), QSize(590, 275));
    QCOMPARE(AppTest::RunModal(notice, [&] { f.DifferentKeyboardOk->click(); }), int(QDialog::Accepted));
}

// A confirmed IMPORT closes the dialog with Rejected, the same code as CANCEL. The signal is what
// tells them apart, hence the imports column: 1 against 0.
void ImportDialogsTest::saveRemoteSettingQuestion_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("confirm");   // the answer to IMPORT's question
    QTest::addColumn<int>("result");     // -1: still open
    QTest::addColumn<int>("imports");    // clickImportRemoteConfig emitted
    QTest::newRow("BACKUP") << "backup" << false << int(QDialog::Accepted) << 0;
    QTest::newRow("CANCEL") << "cancel" << false << int(QDialog::Rejected) << 0;
    QTest::newRow("IMPORT confirmed") << "import" << true << int(QDialog::Rejected) << 1;
    QTest::newRow("IMPORT declined") << "import" << false << -1 << 0;
}

void ImportDialogsTest::saveRemoteSettingQuestion()
{
    QFETCH(QString, button);
    QFETCH(bool, confirm);
    QFETCH(int, result);
    QFETCH(int, imports);

    SaveRemoteSettingDialog dialog(nullptr);
    const SaveRemoteSettingDialog::Form& f = dialog.GetForm();
    QSignalSpy importing(&dialog, &SaveRemoteSettingDialog::clickImportRemoteConfig);
    int questions = 0;
    QTimer answer;
    // The question opens while the button's click is still being handled, so the code that clicked
    // cannot answer it. The timer goes on ticking and does it from there; a tick that finds no
    // TitleMessageBox in front does nothing.
    connect(&answer, &QTimer::timeout, &dialog, [&] {
        if (auto* question = qobject_cast<TitleMessageBox*>(QApplication::activeModalWidget())) {
            ++questions;
            confirm ? question->accept() : question->reject();
        }
    });
    // Started before the dialog runs, as nobody would answer the question otherwise. It repeats
    // because the question may not be open yet at the first tick.
    answer.start(5);
    QSize afterwards;
    const int code = AppTest::RunModal(dialog, [&] {
        QPushButton* press = button == "backup" ? f.TitleMessageBox_ok
            : button == "cancel"                ? f.TitleMessageBox_cancel
                                                : f.SaveRemoteSettingImport;
        press->click();
        // Taken after the click and before done(-1), while a dialog that stayed open still has its
        // size. It is compared in the declined row alone, where the dialog must stand at 590 x 275
        // after the question.
        afterwards = dialog.size();
        if (dialog.isVisible())
            dialog.done(-1);
    });
    QCOMPARE(code, result);
    QCOMPARE(importing.size(), imports);
    // IMPORT must ask exactly once, whatever the answer; BACKUP and CANCEL must not ask at all.
    QCOMPARE(questions, button == "import" ? 1 : 0);
    if (result == -1)
        QCOMPARE(afterwards, QSize(590, 275));
}

// Written out in place of QTEST_MAIN because the test object needs the environment. That is made
// before QApplication, so the application starts in it, and as the first local it is destroyed
// last. The exit code is qExec()'s, 0 when no test failed.
int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    ImportDialogsTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "ImportDialogsTest.moc"
