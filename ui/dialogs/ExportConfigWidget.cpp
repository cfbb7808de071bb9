/*
 * Shows what an export will record about itself, asks for a target file and writes either the
 * whole settings file or one application's settings of a remote. The setters store the values,
 * InitExportInfo turns them into labels and a proposed file name, and one of the two export
 * methods then does the work. Both put a FileNotes element with date, system, language, keyboard,
 * driver version and the user's note into the XML. The remote is remembered by its key and looked
 * up again under g_TabletsMutex, since its record may go while a dialog is open.
 */
#include "ui/dialogs/ExportConfigWidget.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/ConTextQLabel.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/RemoteRecords.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "settings/StartupConfig.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <mutex>

namespace {

const QSize kExportConfigSize(470, 328);
const QString kFileNotes = QStringLiteral("FileNotes");
const QString kRemoteExportApp = QStringLiteral("RemoteExportApp");
const QString kPath = QStringLiteral("path");
const QString kConfigOther = QStringLiteral("Other");
const QString kAllSettingsName = QStringLiteral("Stylora-Settings_All_");
const QString kAppName = QStringLiteral("Stylora-Settings_");
const QString kBackupSuffix = QStringLiteral("_Backup");
const QString kPcfg = QStringLiteral("pcfg");
const QString kRmcfg = QStringLiteral("rmcfg");
const QString kAppMarker = QStringLiteral("#1");

QString exportText(const char* key, const QString& fallback = QString())
{
    return LanguageText(QLatin1String(key), fallback);
}

QString ExportFailedText()
{
    return exportText("Error.201", QStringLiteral("Fail to export configue file!"));
}

// The record of the remote with this key in the first tablet slot that holds one; null when
// the Key Pod is gone. Call with g_TabletsMutex held, and use the record only in that hold.
REMOTEXMLDATA* FindSlotRemote(const QString& key)
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        const CTablet* tablet = TabletSlots::at(slot);
        // Passes over empty slots and tablets without settings records.
        if (!tablet || !tablet->m_pXmlData)
            continue;
        if (REMOTEXMLDATA* remote = FindRemote(*tablet->m_pXmlData, key))
            return remote;
    }
    return nullptr;
}

} // namespace

ExportConfigWidget::ExportConfigWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Form>())
    , m_strOS(QStringLiteral("Win"))
    , m_strKeyboard(QString::number(g_KeyboardLayoutIndex))
{
    setObjectName(QStringLiteral("ExportConfigWidget"));
    resize(kExportConfigSize);
    Form& f = *ui;
    const auto row = [this](const char* name, const QRect& geometry, const char* title) {
        auto* label = FormBuilder::Place<ConTextQLabel>(this, name, geometry);
        label->setText(QLatin1String(title));
        return label;
    };
    f.NameExportLabel1 = row("NameExportLabel1", { 20, 8, 430, 26 }, "Created In:");
    f.NameExportLabel2 = row("NameExportLabel2", { 20, 40, 250, 26 }, "Date Created:");
    f.NameExportLabel3 = row("NameExportLabel3", { 270, 40, 180, 26 }, "OS:");
    f.NameExportLabel3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.NameExportLabel4 = row("NameExportLabel4", { 20, 72, 230, 26 }, "Language Source:");
    f.NameExportLabel5 = row("NameExportLabel5", { 250, 72, 200, 26 }, "Driver Version:");
    f.NameExportLabel5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    f.NameExportLabel6 = FormBuilder::PlaceLabel(this, "NameExportLabel6", { 20, 106, 430, 20 },
                                                 QStringLiteral("Name"));
    f.ExportFileNameTextEdit = FormBuilder::Place<QLineEdit>(this, "ExportFileNameTextEdit", { 20, 128, 430, 36 });
    f.ExportFileNameTextEdit->setMaxLength(kMaxFileNameLength);
    f.NameExportLabel7 = FormBuilder::PlaceLabel(this, "NameExportLabel7", { 20, 174, 430, 20 },
                                                 QStringLiteral("Notes"));
    f.ExportFileNoteTextEdit = FormBuilder::Place<QPlainTextEdit>(this, "ExportFileNoteTextEdit", { 20, 196, 430, 122 });
}

ExportConfigWidget::~ExportConfigWidget() = default;

void ExportConfigWidget::SetDriverVersion(QString version)
{
    m_strVersion = version;
    // Only the shown copy is escaped for HTML; m_strVersion keeps the plain text for the exported
    // file.
    ui->NameExportLabel5->SetContextText(exportText("ExportFile.Version"), version.toHtmlEscaped());
}

void ExportConfigWidget::SetLanguage(QString languageName)
{
    m_strLanguage = languageName;
    // The language name is also the end of the text key, and it is shown itself when there is no
    // such text. The file gets the name as passed in, not the shown one.
    const QString shown = LanguageText(QStringLiteral("ExportFile.") + languageName, languageName);
    ui->NameExportLabel4->SetContextText(exportText("ExportFile.Language"), shown.toHtmlEscaped());
}

void ExportConfigWidget::SetRemoteData(REMOTEXMLDATA* remote)
{
    // Held while the key is read from the record. The mutex is recursive, so a caller that already
    // holds it may call this.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    m_bHasRemote = remote != nullptr;
    m_strRemoteKey = remote ? RecordText(remote->key) : QString();
}

void ExportConfigWidget::SetBackup(bool backup)
{
    m_bBackup = backup;
}

void ExportConfigWidget::SetAppEntry(QString entry)
{
    m_strAppEntry = entry;
}

void ExportConfigWidget::SetAppName(QString name)
{
    m_strAppName = name;
}

QString ExportConfigWidget::DefaultFileName() const
{
    return ui->ExportFileNameTextEdit->text();
}

// Uses the application entry, its name and the backup flag as they are now, so the setters have to
// run first; a later SetBackup no longer changes the proposed name. The date is taken once and
// serves both the file name and the notes.
void ExportConfigWidget::InitExportInfo(bool allSettings)
{
    Form& f = *ui;
    const QDateTime now = QDateTime::currentDateTime();
    m_strDate = now.toString(QStringLiteral("yyyy-MM-dd"));
    f.NameExportLabel2->SetContextText(exportText("ExportFile.Date"), now.toString(QStringLiteral(" yyyy/MM/dd")));
    LanguageTextKeepForm(f.NameExportLabel6, QStringLiteral("ExportFile.Name"));
    LanguageTextKeepForm(f.NameExportLabel7, QStringLiteral("ExportFile.Notes"));
    f.NameExportLabel3->SetContextText(exportText("ExportFile.OS", QStringLiteral("OS:")), m_strOS);

    QString name;
    if (allSettings) {
        const QString choice = exportText("ExportFile.Tip2");
        // Without a language text the label keeps what it shows.
        if (!choice.isEmpty())
            f.NameExportLabel1->SetContextText(choice, QString());
        name = kAllSettingsName + m_strOS + QLatin1Char('_') + m_strDate;
    } else {
        f.NameExportLabel1->SetContextText(exportText("ExportFile.Create"), m_strAppEntry.toHtmlEscaped());
        // For the name "krita" in a backup on 5 January 2024 this gives
        // "Stylora-Settings_krita_Win_2024-01-05_Backup".
        name = kAppName + m_strAppName + QLatin1Char('_') + m_strOS + QLatin1Char('_') + m_strDate;
    }
    if (m_bBackup)
        name += kBackupSuffix;
    // The line edit holds at most kMaxFileNameLength characters, so a longer proposal loses its
    // end.
    f.ExportFileNameTextEdit->setText(name);
}

QString ExportConfigWidget::NoteText() const
{
    return ui->ExportFileNoteTextEdit->toPlainText();
}

// Proposes the edited name in the start folder with the suffix added: "pcfg" gives a path ending
// in ".pcfg" and the filter "file(*.pcfg)". The callers take an empty result as a cancelled
// dialog.
QString ExportConfigWidget::AskTarget(const QString& suffix)
{
    const QString start = SettingsFileDialog::StartFolder() + QLatin1Char('/')
        + ui->ExportFileNameTextEdit->text() + QLatin1Char('.') + suffix;
    return SettingsFileDialog::GetSaveFileName(
        this, exportText("Setting.item3", QStringLiteral("Save as")), start,
        QStringLiteral("file(*.%1)").arg(suffix));
}

void ExportConfigWidget::ShowNotice(const QString& text)
{
    ApplyToAllAPP box(this);
    box.SetTipsType(ApplyToAllAPP::Notice, QString());
    box.SetTipsText(text);
    box.MoveToParentCenter();
    box.exec();
}

void ExportConfigWidget::ShowSuccess(const QString& text)
{
    // A backup reports only trouble: ShowNotice does not look at the flag.
    if (m_bBackup)
        return;
    ExportSuccessMessageBox box(this);
    box.SetMessageText(text);
    box.MoveToParentCenter();
    box.exec();
}

bool ExportConfigWidget::ExportAllSettings()
{
    const QString source = StartupConfig::ConfigFileInUse();
    const QString target = AskTarget(kPcfg);
    // Cancelling is no failure, so there is no notice, but the caller still gets false.
    if (target.isEmpty())
        return false;

    // Read only after the target is chosen, so the export holds the settings as they are on disk
    // at that moment.
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Export: cannot read" << source << file.errorString();
        ShowNotice(ExportFailedText());
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    // One write of the finished file: the target is replaced only by a complete export.
    QDomDocument document;
    if (!CXmlConfig::ParseDocument(bytes, source, document, "document is null!")) {
        // The settings cannot take a note: they are copied as they are.
        if (!CXmlConfig::WriteFileBytes(target, bytes)) {
            ShowNotice(ExportFailedText());
            return false;
        }
        // Counts as an export, because the settings did reach the target; the notice tells that
        // only the note is missing.
        ShowNotice(exportText("Error.202", QStringLiteral("Fail to save configue file's note!")));
        return true;
    }
    // Changes the parsed copy in memory; the new notes reach the disk only with the write to the
    // target.
    PutFileNotes(document);
    if (!CXmlConfig::WriteDocumentFile(target, document)) {
        ShowNotice(ExportFailedText());
        return false;
    }
    ShowSuccess(exportText("ExportFile.Tip6", QStringLiteral("All of your settings were successfully exported.")));
    return true;
}

// Adds or renews the notes of a file that already exists, by reading it, changing the document and
// writing it back under the same name. An empty name, an unreadable document and a failed write
// all give false.
bool ExportConfigWidget::WriteFileNotes(QString fileName)
{
    if (fileName.isEmpty()) {
        qDebug() << "Filename is Null";
        return false;
    }
    QDomDocument document;
    if (!CXmlConfig::ReadDocumentFile(fileName, document))
        return false;
    PutFileNotes(document);
    return CXmlConfig::WriteDocumentFile(fileName, document);
}

// Renews every FileNotes element directly below the root, or appends one when there is none. The
// order of values has to match the order in which AppendFileNotes adds its elements for all
// settings; a field added to one list belongs at the same place in the other.
void ExportConfigWidget::PutFileNotes(QDomDocument& document)
{
    // QDom objects are handles to shared nodes, so changes made through top reach the document.
    QDomElement top = document.documentElement();
    bool found = false;
    for (QDomNode node = top.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (!node.isElement() || node.toElement().tagName() != kFileNotes)
            continue;
        found = true;
        // By position, whatever the children's tags; missing ones are not made.
        const QString values[] = { m_strDate, m_strOS, m_strLanguage, m_strKeyboard, m_strVersion, NoteText() };
        QDomNode child = node.firstChild();
        for (const QString& value : values) {
            if (child.isNull())
                break;
            SetElementText(document, child, value);
            child = child.nextSibling();
        }
    }
    if (!found)
        AppendFileNotes(document, top, true);
}

// The document and the parent come by value but refer to the caller's nodes, so the appended
// element shows up in the caller's document.
void ExportConfigWidget::AppendFileNotes(QDomDocument doc, QDomNode parent, bool allSettings)
{
    // The application's file name and its own shown name, from the entry: "Other", a file
    // name ("krita.exe" shown as "krita", "krita" shown as "krita"), or the shown name with
    // the file name in parentheses ("Krita Paint(krita.exe)", "Krita Paint(krita)"). The
    // parentheses are taken only after the shown name itself, so a file name that holds
    // some ("app(1).exe") stays whole.
    QString trueName = m_strAppEntry;
    QString rename;
    const QString shownOpen = m_strAppName + QLatin1Char('(');
    // The 1 stands for the closing parenthesis, so at least one character has to lie between the
    // two: "Krita Paint()" has 13 characters, not more than 12 + 1, and stays whole.
    if (m_strAppEntry.size() > shownOpen.size() + 1 && m_strAppEntry.startsWith(shownOpen)
        && m_strAppEntry.endsWith(QLatin1Char(')'))) {
        // "Krita Paint(krita.exe)" has 22 characters and its opening part 12, so 22 - 12 - 1 = 9
        // are taken from position 12: "krita.exe".
        trueName = m_strAppEntry.mid(shownOpen.size(), m_strAppEntry.size() - shownOpen.size() - 1);
        rename = m_strAppName;
    }

    QDomElement notes = doc.createElement(kFileNotes);
    const auto add = [&](const char* tag, const QString& value) {
        QDomElement element = doc.createElement(QLatin1String(tag));
        SetElementText(doc, element, value);
        notes.appendChild(element);
    };
    add("DataCreated", m_strDate);
    add("OS", m_strOS);
    add("LanguageSource", m_strLanguage);
    add("KeyboardSource", m_strKeyboard);
    add("DriverVersion", m_strVersion);
    // Left out for all settings, where Notes thereby stays the sixth element that PutFileNotes
    // counts on.
    if (!allSettings) {
        add("AppRename", rename);
        add("AppTureName", trueName);
    }
    add("Notes", NoteText());
    parent.appendChild(notes);
}

// Works on the first child alone, which it expects to be the element's text. An empty value
// removes that child but keeps the element, so the elements after it hold their positions.
void ExportConfigWidget::SetElementText(QDomDocument doc, QDomNode element, QVariant value)
{
    const QString text = value.toString();
    if (text.isEmpty()) {
        if (!element.firstChild().isNull())
            element.removeChild(element.firstChild());
        return;
    }
    if (element.firstChild().isNull())
        element.appendChild(doc.createTextNode(text));
    else
        element.firstChild().setNodeValue(text);
}

bool ExportConfigWidget::ExportRemoteAppSettings(int appIndex)
{
    // Which configuration, by value: the save dialog's event loop may free the records.
    const bool other = appIndex < 1;
    QString app;
    if (!other && appIndex - 1 < CGlobalData::g_Applist.size())
        app = CGlobalData::g_Applist.at(appIndex - 1);
    const QString target = AskTarget(kRmcfg);
    if (target.isEmpty())
        return false;
    if (!BuildRemoteAppExport(other, app, target)) {
        ShowNotice(ExportFailedText());
        return false;
    }
    QString text = exportText("ExportFile.Tip5",
                        QStringLiteral("Your settings were successfully exported for the application \"#1\"."));
    // Only the first marker is replaced, and once, so a "#1" within the application's name stays
    // as it is. A translation without the marker is shown unchanged.
    const int marker = text.indexOf(kAppMarker);
    if (marker >= 0)
        text.replace(marker, kAppMarker.size(), m_strAppName);
    ShowSuccess(text);
    return true;
}

bool ExportConfigWidget::CopyRemoteElement(bool other, const QString& app, QDomDocument& target,
                                           QDomElement& copy) const
{
    // m_bHasRemote is false until SetRemoteData was given a record, and again after it was given
    // null.
    if (!g_pXmlConfig || !m_bHasRemote)
        return false;
    // Held to the end of the copy, because both remote and appPath point into the records.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const REMOTEXMLDATA* remote = FindSlotRemote(m_strRemoteKey);
    if (!remote) {
        // The remote went away after SetRemoteData, which the caller reports as a failed export.
        qWarning().noquote() << "Export: the Key Pod" << m_strRemoteKey << "is gone";
        return false;
    }
    // The remote's CurrentConfig.path itself selects its CurrentSet.
    static const char kNoPath[] = "";
    const char* appPath = kNoPath;
    if (other) {
        appPath = remote->CurrentConfig.path;
    } else if (const REMOTEAPPCONFIG* config = FindAppConfig(*remote, app)) {
        appPath = config->path;
    }
    return g_pXmlConfig->CopyRemoteConfigElement(*remote, appPath, target, copy);
}

bool ExportConfigWidget::BuildRemoteAppExport(bool other, const QString& app, QString fileName)
{
    QDomDocument exported;
    QDomElement copy;
    // Copied first, so a missing remote ends the export before anything is written. The copy is
    // made for this document but hangs nowhere in it until it is appended below.
    if (!CopyRemoteElement(other, app, exported, copy))
        return false;
    // The XML declaration has to stand before the root element, so it is appended first.
    exported.appendChild(exported.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomElement top = exported.appendChild(exported.createElement(kRemoteExportApp)).toElement();
    // With no element copied, the file still gets its root and the notes.
    if (!copy.isNull()) {
        // The application's own path stays on this machine.
        QDomElement first = copy.firstChildElement();
        // Only a path that is the first child element is emptied; the element itself stays in the
        // file.
        if (!first.isNull() && first.tagName() == kPath)
            SetElementText(exported, first, QString());
        top.appendChild(copy);
    }
    // The last argument adds the application's file name and shown name to the notes.
    AppendFileNotes(exported, top, false);
    return CXmlConfig::WriteDocumentFile(fileName, exported);
}
