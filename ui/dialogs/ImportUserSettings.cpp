/*
 * Runs a three-page import dialog: it shows a settings file's header, asks about a backup and lets
 * the backup be written. The caller sets the mode, the current driver version and language, the
 * application to preselect and the file; SetCurrentInfo has to come before ShowFile, which passes
 * both values to the backup page. IMPORT writes the overwrite warning and opens the question page,
 * which either accepts at once or leads to the backup page, where a written backup accepts. The
 * dialog imports nothing itself: the caller reads its result, GetImportAppIndex and IsChooseAgain.
 * m_bAllSettings and the combo box's index steer the sizes, the warning and the backup.
 */
#include "ui/dialogs/ImportUserSettings.h"

#include "ui/dialogs/ExportConfigWidget.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/ConTextQLabel.h"
#include "ui/widgets/TextLayout.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>

namespace {

// The values go straight to QStackedWidget::setCurrentIndex, so they must follow the order of the
// addWidget calls in BuildForm.
enum Page { HeaderPage = 0, QuestionPage = 1, BackupPage = 2 };
// The application number of the "Other" entry.
constexpr int kOtherNumber = 1;

// Main widget and fixed dialog height per page.
struct PageSize {
    // The main widget lies 10 pixels inside the dialog on every side, so height must be main's
    // height plus 20 (457 + 20 = 477), and main's width of 520 plus 20 gives kWidth, 540.
    QSize main;
    int height;
};
const PageSize kApplicationHeader { { 520, 457 }, 477 };
// 84 pixels shorter than the application header, the same amount by which SetAllSettingsMode
// shrinks the group box (308 to 224) and raises the buttons (392 to 308). These numbers have to
// change together.
const PageSize kAllSettingsHeader { { 520, 373 }, 393 };
const PageSize kQuestion { { 520, 315 }, 335 };
const PageSize kBackup { { 520, 477 }, 497 };

const QString kMarker = QStringLiteral("#1");
// Serves both as the first combo box entry and as the entry name handed to the backup page. It is
// not looked up in the language texts, so both stay the same in every language.
const QString kOther = QStringLiteral("Other");
// Holds markup, so a name is not put into it directly: ShowOverwriteText turns it into plain text
// first and then replaces #1.
const QString kOverwriteForm = QStringLiteral(
    "<p>Importing this settings file will overwrite your Key Pod settings for &quot;#1&quot;.</p>");
const QString kSafeguardForm = QStringLiteral(
    "<p>To safeguard your current settings, they will be automatically backed-up.</p>");

// An empty result stays empty instead of becoming a lone colon, which lets SetLanguageTexts tell
// that there is no text and keep the built one.
QString TitleWithColon(const char* key)
{
    const QString text = LanguageText(QLatin1String(key), QString());
    return text.isEmpty() ? text : text + QLatin1Char(':');
}

QTextEdit* TextBox(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* edit = FormBuilder::Place<QTextEdit>(parent, name, geometry);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return edit;
}

// A file made for "Other" names it so, with or without an extension ("Other", "Other.exe").
const QString kOtherBase = QStringLiteral("Other");

// Whether an application file was made for the "Other" entry.
bool IsOtherApp(const QString& appFile)
{
    // Cuts at the last dot only: "Other.exe" gives "Other" and matches, "Other.old.exe" gives
    // "Other.old" and does not. Unlike FindAppFile, this comparison is case-sensitive, so
    // "other.exe" goes on to the list search.
    const qsizetype dot = appFile.lastIndexOf(QLatin1Char('.'));
    return (dot >= 0 ? appFile.left(dot) : appFile) == kOtherBase;
}

// The first entry of the application list whose file name is appFile (Windows file names:
// case does not count); -1 when there is none.
int FindAppFile(const QStringList& apps, const QString& appFile)
{
    // The list holds paths while appFile is a bare file name, so each path is reduced to its file
    // name before the comparison.
    for (int i = 0; i < apps.size(); ++i) {
        if (CXmlConfig::FileNameOfPath(apps.at(i)).compare(appFile, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

std::pair<QString, QString> ImportUserSettings::SplitAppNames(const QString& names)
{
    // Splitting at the last colon keeps colons inside the shown name: "Tool: Pro:app.exe" gives
    // "Tool: Pro" and "app.exe". Without a colon the whole text is the file name; with a colon at
    // the end the file name is empty, and ImportAppPosition then returns -1.
    const qsizetype colon = names.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return { QString(), names };
    return { names.left(colon), names.mid(colon + 1) };
}

int ImportUserSettings::ImportAppPosition(const QString& appNames)
{
    const QString appFile = SplitAppNames(appNames).second;
    if (appFile.isEmpty())
        return -1;
    // Tested before the list search, so a file made for "Other" goes to position 0 even if the
    // list holds an Other.exe.
    if (IsOtherApp(appFile))
        return 0;
    // Position 0 belongs to "Other", so list index 0 becomes position 1. Both failure values, -1
    // and kImportAppMissing, are negative and therefore preselect nothing in FillAppCombo.
    const int found = FindAppFile(CGlobalData::g_Applist, appFile);
    return found >= 0 ? found + 1 : kImportAppMissing;
}

ImportUserSettings::ImportUserSettings(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    // BuildForm has to come first: until it runs, the pointers in Form are null, and the calls
    // after it use them. ShowPage then gives the application header size, since m_bAllSettings is
    // still false; SetAllSettingsMode corrects this later if needed.
    setObjectName(QStringLiteral("ImportUserSettings"));
    BuildForm();
    SetShadowEffect(ui->ImportMainWidget);
    ShowPage(HeaderPage);
    SetLanguageTexts();
    ui->ImportBackupConfigWidget->SetBackup(true);
}

ImportUserSettings::~ImportUserSettings() = default;

void ImportUserSettings::BuildForm()
{
    using FormBuilder::Place;
    using FormBuilder::PlaceButton;
    using FormBuilder::PlaceLabel;
    Form& f = *ui;
    // The English row titles stand until ShowFile or the combo box handler calls SetContextText
    // with the title and value.
    const auto row = [](QWidget* parent, const char* name, const QRect& geometry, const char* title) {
        auto* label = Place<ConTextQLabel>(parent, name, geometry);
        label->setText(QLatin1String(title));
        return label;
    };
    f.ImportMainWidget = Place<QWidget>(this, "ImportMainWidget", { QPoint(10, 10), kApplicationHeader.main });
    // Built at the height of the tallest page, the backup page. On shorter pages ShowPage shrinks
    // only the main widget, which clips the rest.
    f.stackedWidget = Place<QStackedWidget>(f.ImportMainWidget, "stackedWidget", { 0, 0, 520, 477 });

    auto* header = FormBuilder::Create<QWidget>(f.stackedWidget, "page");
    f.ImportUserSettingTitlelabel = PlaceLabel(header, "ImportUserSettingTitlelabel", { 25, 24, 470, 32 },
                                               QStringLiteral("Import User Settings"));
    f.ImportDialogGroupBox = Place<QGroupBox>(header, "ImportDialogGroupBox", { 25, 66, 470, 308 });
    QWidget* box = f.ImportDialogGroupBox;
    f.ImportNameTitle = row(box, "ImportNameTitle", { 12, 10, 446, 24 }, "Name:");
    f.ImportDateCrTitle = row(box, "ImportDateCrTitle", { 12, 38, 240, 24 }, "Date Created:");
    f.ImportPlatformTitle = row(box, "ImportPlatformTitle", { 252, 38, 206, 24 }, "OS:");
    f.ImportPlatformTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.ImportLanguageTitle = row(box, "ImportLanguageTitle", { 12, 66, 240, 24 }, "Language Source:");
    f.ImportDriverVerTitle = row(box, "ImportDriverVerTitle", { 252, 66, 206, 24 }, "Driver Version:");
    f.ImportDriverVerTitle->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.ImportCreatedInTitle = row(box, "ImportCreatedInTitle", { 12, 94, 446, 24 }, "Created In:");
    f.ImportNotesTitle = PlaceLabel(box, "ImportNotesTitle", { 12, 154, 56, 24 }, QStringLiteral("Notes:"));
    f.ImportNotesText = PlaceLabel(box, "ImportNotesText", { 70, 168, 388, 64 }, QString(),
                                   Qt::AlignLeft | Qt::AlignTop);
    // The notes come from the file; as plain text, any tags in them are shown as typed and not
    // rendered.
    f.ImportNotesText->setTextFormat(Qt::PlainText);
    f.ImportNotesText->setWordWrap(true);
    f.ImportAppLabel = PlaceLabel(box, "ImportAppLabel", { 12, 246, 110, 36 }, QStringLiteral("Import To:"));
    f.ImportSettingAPPCombox = Place<QComboBox>(box, "ImportSettingAPPCombox", { 130, 246, 277, 36 });
    f.ImportUserDiaCancelBtn = PlaceButton(header, "ImportUserDiaCancelBtn", { 181, 392, 152, 40 },
                                           QStringLiteral("BACK"));
    f.ImportUseDialogImportBtn = PlaceButton(header, "ImportUseDialogImportBtn", { 343, 392, 152, 40 },
                                             QStringLiteral("IMPORT"));
    f.stackedWidget->addWidget(header);

    auto* question = FormBuilder::Create<QWidget>(f.stackedWidget, "page_2");
    f.ImportBackupImportTitleLabel = PlaceLabel(question, "ImportBackupImportTitleLabel", { 25, 24, 470, 32 },
                                                QStringLiteral("Settings Backup & Import"));
    f.ImportTextEdit = TextBox(question, "ImportTextEdit", { 40, 68, 440, 64 });
    f.ImportTextEdit->setHtml(kOverwriteForm);
    f.ImportTextEdit_1 = TextBox(question, "ImportTextEdit_1", { 40, 134, 440, 50 });
    f.ImportTextEdit_1->setHtml(kSafeguardForm);
    f.ImportBackupCheckBox = Place<QCheckBox>(question, "ImportBackupCheckBox", { 160, 192, 300, 26 });
    f.ImportBackupCheckBox->setText(QStringLiteral("Continue without backup"));
    f.ImportBackupDialogBackBtn = PlaceButton(question, "ImportBackupDialogBackBtn", { 97, 246, 152, 40 },
                                              QStringLiteral("BACK"));
    f.ImportBackupDialogContinueBtn = PlaceButton(question, "ImportBackupDialogContinueBtn", { 271, 246, 152, 40 },
                                                  QStringLiteral("CONTINUE"));
    f.stackedWidget->addWidget(question);

    auto* backup = FormBuilder::Create<QWidget>(f.stackedWidget, "page_3");
    f.ImportBackupTitlelabel = PlaceLabel(backup, "ImportBackupTitlelabel", { 25, 24, 470, 32 },
                                          QStringLiteral("Name Your Backup File"));
    f.ImportDialogGroupBox_2 = Place<QGroupBox>(backup, "ImportDialogGroupBox_2", { 25, 66, 470, 330 });
    // The parent group box owns the widget and deletes it; Form holds plain pointers and frees
    // nothing.
    f.ImportBackupConfigWidget = new ExportConfigWidget(f.ImportDialogGroupBox_2);
    f.ImportBackupConfigWidget->setObjectName(QStringLiteral("ImportBackupConfigWidget"));
    f.ImportBackupConfigWidget->move(0, 0);
    f.ImportUserBackDialogCancelBtn = PlaceButton(backup, "ImportUserBackDialogCancelBtn", { 97, 412, 152, 40 },
                                                  QStringLiteral("CANCEL"));
    f.ImportUseDialogBackupBtn = PlaceButton(backup, "ImportUseDialogBackupBtn", { 271, 412, 152, 40 },
                                             QStringLiteral("BACKUP"));
    f.stackedWidget->addWidget(backup);

    connect(f.ImportUserDiaCancelBtn, &QPushButton::clicked, this, &ImportUserSettings::on_ImportUserDiaCancelBtn_clicked);
    connect(f.ImportUseDialogImportBtn, &QPushButton::clicked, this, &ImportUserSettings::on_ImportUseDialogImportBtn_clicked);
    connect(f.ImportBackupDialogBackBtn, &QPushButton::clicked, this, &ImportUserSettings::on_ImportBackupDialogBackBtn_clicked);
    connect(f.ImportBackupDialogContinueBtn, &QPushButton::clicked, this,
            &ImportUserSettings::on_ImportBackupDialogContinueBtn_clicked);
    connect(f.ImportUserBackDialogCancelBtn, &QPushButton::clicked, this,
            &ImportUserSettings::on_ImportUserBackDialogCancelBtn_clicked);
    connect(f.ImportUseDialogBackupBtn, &QPushButton::clicked, this, &ImportUserSettings::on_ImportUseDialogBackupBtn_clicked);
    connect(f.ImportSettingAPPCombox, &QComboBox::currentIndexChanged, this,
            &ImportUserSettings::on_ImportSettingAPPCombox_currentIndexChanged);
}

void ImportUserSettings::SetLanguageTexts()
{
    // ImportTextEdit is left out on purpose of this list: its text depends on the mode and on the
    // chosen application, so ShowOverwriteText writes it when IMPORT is pressed.
    Form& f = *ui;
    LanguageTextKeepForm(f.ImportUserSettingTitlelabel, QStringLiteral("ImportFile.Title"));
    const QString notes = TitleWithColon("ExportFile.Notes");
    if (!notes.isEmpty())
        f.ImportNotesTitle->setText(notes);
    LanguageTextKeepForm(f.ImportAppLabel, QStringLiteral("ImportFile.ImportTo"));
    LanguageTextKeepForm(f.ImportUserDiaCancelBtn, QStringLiteral("Common.back"));
    LanguageTextKeepForm(f.ImportUseDialogImportBtn, QStringLiteral("Common.Import"));
    LanguageTextKeepForm(f.ImportBackupImportTitleLabel, QStringLiteral("ImportFile.BackupImportTitle"));
    LanguageTextKeepForm(f.ImportTextEdit_1, QStringLiteral("Import.BKImportTips2"));
    LanguageTextKeepForm(f.ImportBackupCheckBox, QStringLiteral("Import.BackupCheck"));
    LanguageTextKeepForm(f.ImportBackupDialogBackBtn, QStringLiteral("Common.back"));
    LanguageTextKeepForm(f.ImportBackupDialogContinueBtn, QStringLiteral("Common.continue"));
    LanguageTextKeepForm(f.ImportBackupTitlelabel, QStringLiteral("ImportFile.BackupTitle"));
    LanguageTextKeepForm(f.ImportUserBackDialogCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.ImportUseDialogBackupBtn, QStringLiteral("Common.backup"));
}

void ImportUserSettings::ShowPage(int page)
{
    // Only the header page has two sizes, so m_bAllSettings must be set before the page is shown
    // or ShowPage must run again, as SetAllSettingsMode does.
    const PageSize& size = page == QuestionPage ? kQuestion
        : page == BackupPage                    ? kBackup
        : m_bAllSettings                        ? kAllSettingsHeader
                                                : kApplicationHeader;
    ui->stackedWidget->setCurrentIndex(page);
    ui->ImportMainWidget->resize(size.main);
    // Fixing the height keeps the user from changing it, and the next page replaces the limit. It
    // leaves the width alone, which the resize below sets.
    setFixedHeight(size.height);
    resize(kWidth, size.height);
}

void ImportUserSettings::SetAllSettingsMode(bool allSettings)
{
    // The flag is read again by ShowPage, FillAppCombo, ShowOverwriteText, GetImportAppIndex and
    // both backup steps. With false only the flag changes: the layout BuildForm made is already
    // the one for an application file.
    m_bAllSettings = allSettings;
    if (!allSettings)
        return;
    Form& f = *ui;
    f.ImportUseDialogImportBtn->setEnabled(true);
    f.ImportAppLabel->hide();
    f.ImportSettingAPPCombox->hide();
    f.ImportCreatedInTitle->hide();
    // Hiding the "Created In:" row frees one row of 28 pixels, so the notes title (154 to 126) and
    // the notes text (168 to 140) both move up by 28.
    f.ImportNotesTitle->move(12, 126);
    f.ImportNotesText->move(70, 140);
    f.ImportUserDiaCancelBtn->move(181, 308);
    f.ImportUseDialogImportBtn->move(343, 308);
    f.ImportDialogGroupBox->resize(470, 224);
    // ShowPage also switches pages, so it is called only when the header page is current; on
    // another page it would throw the user back.
    if (f.stackedWidget->currentIndex() == HeaderPage)
        ShowPage(HeaderPage);
}

void ImportUserSettings::SetCurrentInfo(QString driverVersion, QString languageName)
{
    // Describes the running driver, not the chosen file. These values go to the backup page,
    // because a backup holds the current settings, while the header rows show the m_strFile
    // values.
    m_strCurDriverVersion = driverVersion;
    m_strCurLanguage = languageName;
}

void ImportUserSettings::SetImportApp(int position, QString displayName)
{
    // The position is stored before the list is filled, because FillAppCombo may replace it when
    // an application's note carries displayName.
    m_nImportApp = position;
    FillAppCombo(displayName);
}

void ImportUserSettings::FillAppCombo(QString displayName)
{
    QComboBox* combo = ui->ImportSettingAPPCombox;
    {
        // While filling, addItem makes the first entry current by itself. The blocker keeps that
        // from running the selection handler, which would take "Other" as the choice and enable
        // IMPORT.
        const QSignalBlocker blocker(combo);
        combo->clear();
        combo->addItem(kOther);
        for (int k = 0; k < CGlobalData::g_Applist.size(); ++k) {
            const QString& path = CGlobalData::g_Applist.at(k);
            combo->addItem(ExportUserSettings::AppListEntryOf(path).shown);
            const auto note = g_mapAppListNotes.constFind(path);
            // A match by shown name overrides the position found by file name; if several notes
            // carry the name, the last one wins. The empty test keeps a file without a shown name
            // from matching notes without one. The + 1 makes room for "Other" at 0.
            if (note != g_mapAppListNotes.cend() && !displayName.isEmpty() && note->name == displayName)
                m_nImportApp = k + 1;
        }
        // Clears the automatic choice while signals are still blocked. Without this, choosing
        // "Other" below would be a change from 0 to 0, and the handler would not run.
        combo->setCurrentIndex(-1);
    }
    // Runs the handler when the position is valid. With three applications listed the box has four
    // entries, so 0 to 3 are accepted and anything else, such as -1 or -2, leaves nothing chosen.
    combo->setCurrentIndex(m_nImportApp >= 0 && m_nImportApp < combo->count() ? m_nImportApp : -1);
    // Matters when nothing is chosen: the handler did not run, and the empty current text clears a
    // name left from an earlier call.
    m_strImportApp = combo->currentText();
    // An all-settings file replaces every application's settings: its hidden choice never
    // holds the import back. An application file waits until an application is chosen.
    ui->ImportUseDialogImportBtn->setEnabled(m_bAllSettings || combo->currentIndex() >= 0);
}

void ImportUserSettings::on_ImportSettingAPPCombox_currentIndexChanged(int index)
{
    // A cleared selection changes neither the name nor the button here; FillAppCombo settles both
    // itself after it sets the index.
    if (index < 0)
        return;
    // Keeps the name for later pages: ShowOverwriteText puts it into the warning, and the CONTINUE
    // step passes it to the backup page.
    m_strImportApp = ui->ImportSettingAPPCombox->itemText(index);
    ui->ImportCreatedInTitle->SetContextText(LanguageText(QStringLiteral("ExportFile.Create"), QString()),
                                             m_strImportApp.toHtmlEscaped());
    ui->ImportUseDialogImportBtn->setEnabled(true);
}

void ImportUserSettings::ShowFile(QString fileName)
{
    Form& f = *ui;
    // Drops the folder and only the last extension: "set.v2.rmcfg" is shown as "set.v2". The name
    // is escaped so that characters such as & or a bracket are not taken as markup.
    f.ImportNameTitle->SetContextText(TitleWithColon("ExportFile.Name"),
                                      QFileInfo(fileName).completeBaseName().toHtmlEscaped());
    // Has to run before the rows below are filled, since it sets the m_strFile members they show.
    // If the file cannot be read, those members keep what they held, which is empty in a new
    // dialog.
    ReadFileNotes(fileName);
    // The file's language value forms the end of the text key; when no text exists for that key,
    // the value itself is shown.
    const QString language = LanguageText(QStringLiteral("ExportFile.") + m_strFileLanguage, m_strFileLanguage);
    const auto show = [](ConTextQLabel* label, const char* key, const QString& value) {
        label->SetContextText(LanguageText(QLatin1String(key), QString()), value.toHtmlEscaped());
    };
    show(f.ImportLanguageTitle, "ExportFile.Language", language);
    show(f.ImportDateCrTitle, "ExportFile.Date", m_strFileDate);
    show(f.ImportPlatformTitle, "ExportFile.OS", m_strFileOS);
    show(f.ImportDriverVerTitle, "ExportFile.Version", m_strFileDriverVersion);
    f.ImportBackupConfigWidget->SetDriverVersion(m_strCurDriverVersion);
    f.ImportBackupConfigWidget->SetLanguage(m_strCurLanguage);
    f.ImportNotesText->setText(m_strFileNotes);
    TextLayout::CenterInBox(f.ImportTextEdit_1);
}

// The overwrite warning names the application chosen when IMPORT is pressed.
void ImportUserSettings::ShowOverwriteText()
{
    Form& f = *ui;
    QString overwrite = LanguageText(QLatin1String(m_bAllSettings ? "Import.BKImportTipsAll" : "Import.BKImportTips"),
                                     QString());
    // Without a language text, a temporary QTextEdit turns the built-in markup into plain text, so
    // both sources reach the replacement below in the same form.
    if (overwrite.isEmpty()) {
        QTextEdit form;
        form.setHtml(kOverwriteForm);
        overwrite = form.toPlainText();
    }
    // The name goes in as plain text, so a name with markup characters appears unchanged.
    // Replacing edits the local text and not the form, so a new choice after BACK starts again
    // from #1.
    f.ImportTextEdit->setPlainText(overwrite.replace(kMarker, m_strImportApp));
    TextLayout::CenterInBox(f.ImportTextEdit);
}

void ImportUserSettings::ReadFileNotes(QString fileName)
{
    QDomDocument document;
    if (!CXmlConfig::ReadDocumentFile(fileName, document))
        return;
    QString application;
    const QString kFileNotes = QStringLiteral("FileNotes");
    // Reads each FileNotes element directly under the root; where a tag occurs more than once, the
    // last value wins. A tag that does not occur leaves its member as it was.
    for (QDomElement notes = document.documentElement().firstChildElement(kFileNotes); !notes.isNull();
         notes = notes.nextSiblingElement(kFileNotes)) {
        for (QDomElement child = notes.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            const QString tag = child.tagName();
            const QString text = child.text();
            // Tags are compared exactly, including case and the spelling AppTureName, and other
            // tags are skipped. Slashes in the date become dashes: "1/2/3" is stored as "1-2-3".
            if (tag == QLatin1String("DataCreated"))
                m_strFileDate = QString(text).replace(QLatin1Char('/'), QLatin1Char('-'));
            else if (tag == QLatin1String("OS"))
                m_strFileOS = text;
            else if (tag == QLatin1String("LanguageSource"))
                m_strFileLanguage = text;
            else if (tag == QLatin1String("DriverVersion"))
                m_strFileDriverVersion = text;
            else if (tag == QLatin1String("Notes"))
                m_strFileNotes = text;
            else if (tag == QLatin1String("AppTureName"))
                application = text;
        }
    }
    // Set after the loop and not inside it, so a file without an application tag clears the name
    // of a file read earlier.
    m_strFileApp = application;
    ui->ImportCreatedInTitle->SetContext(m_strFileApp.toHtmlEscaped());
}

void ImportUserSettings::SetRemoteXmlData(REMOTEXMLDATA* remote)
{
    ui->ImportBackupConfigWidget->SetRemoteData(remote);
}

int ImportUserSettings::GetImportAppIndex() const
{
    // After an all-settings import the catch-all is current: the new file's application list
    // may hold none of the applications listed now.
    if (m_bAllSettings)
        return kOtherNumber;
    // The combo box counts from 0 with -1 for no choice, so adding 1 gives 0 for none, 1 for
    // "Other" and 2 for the first listed application.
    return ui->ImportSettingAPPCombox->currentIndex() + 1;
}

void ImportUserSettings::on_ImportUserDiaCancelBtn_clicked()
{
    // Set before reject, which ends the dialog, so that the caller can tell BACK from a plain
    // cancel. Both end with the same rejected result.
    m_bChooseAgain = true;
    reject();
}

void ImportUserSettings::on_ImportUseDialogImportBtn_clicked()
{
    // The warning is rewritten on each press, because the user may have gone back and chosen
    // another application.
    ShowOverwriteText();
    ShowPage(QuestionPage);
}

void ImportUserSettings::on_ImportBackupDialogBackBtn_clicked()
{
    ShowPage(HeaderPage);
}

void ImportUserSettings::on_ImportBackupDialogContinueBtn_clicked()
{
    Form& f = *ui;
    // The ticked box is the only way to accept without a backup; the backup page is then never
    // shown.
    if (f.ImportBackupCheckBox->isChecked()) {
        accept();
        return;
    }
    ShowPage(BackupPage);
    if (m_bAllSettings) {
        f.ImportBackupConfigWidget->InitExportInfo(true);
    } else {
        // The entry as the export dialog names it: the list entry's file, "Other" for Other.
        const int index = f.ImportSettingAPPCombox->currentIndex();
        // Combo box index 1 is list entry 0, hence the - 1. With two applications listed, 1 and 2
        // take the list entries; 0, -1 or an index beyond the list falls back to "Other".
        const QString entry = index >= 1 && index <= CGlobalData::g_Applist.size()
            ? ExportUserSettings::AppListEntryOf(CGlobalData::g_Applist.at(index - 1)).entry
            : kOther;
        // The entry and the shown name are handed over before InitExportInfo; the all-settings
        // branch names no application and calls it directly.
        f.ImportBackupConfigWidget->SetAppEntry(entry);
        f.ImportBackupConfigWidget->SetAppName(m_strImportApp);
        f.ImportBackupConfigWidget->InitExportInfo(false);
    }
}

void ImportUserSettings::on_ImportUserBackDialogCancelBtn_clicked()
{
    // Leaves the whole import, not just the backup page, and tells the caller not to offer the
    // file dialog again.
    m_bChooseAgain = false;
    reject();
}

void ImportUserSettings::on_ImportUseDialogBackupBtn_clicked()
{
    Form& f = *ui;
    // An application backup is given the combo box position, with "Other" as 0, and not the number
    // from GetImportAppIndex, which is one higher.
    const bool written = m_bAllSettings
        ? f.ImportBackupConfigWidget->ExportAllSettings()
        : f.ImportBackupConfigWidget->ExportRemoteAppSettings(f.ImportSettingAPPCombox->currentIndex());
    // The settings the import would overwrite have no copy yet: nothing is imported.
    if (written)
        accept();
}
