#pragma once

// The export page: shows the header values of a settings file (date, OS, language, driver
// version, what is exported), lets the user edit the file name and a note, and writes the two
// export files:
//   .pcfg   the user's whole config.xml with a FileNotes element (six children) as the last
//           child of the document element, or its FileNotes elements updated in place;
//   .rmcfg  a RemoteExportApp document: a copy of one configuration element of a Key Pod
//           (its CurrentSet for "Other", else the application's App with an empty path), then
//           FileNotes with eight children.
// The page keeps the Key Pod by its key, never by its record: the save dialog runs an event
// loop in which the Key Pod may go and its record be freed. After the dialog the record is
// found again in the tablet slots, under g_TabletsMutex; a Key Pod gone meanwhile fails the
// export and nothing is written.
// Every file is written whole or not at all (CXmlConfig::WriteDocumentFile): a failed export
// leaves an earlier file at the target byte for byte. The export dialog shows it as its
// naming page, the import dialog as its backup page (SetBackup: "_Backup" names, no success
// notice). GUI thread.

#include <QDomDocument>
#include <QDomNode>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>

class ConTextQLabel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class ExportConfigWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxFileNameLength = 255;

    struct Form {
        ConTextQLabel* NameExportLabel1;   // "Created In:"
        ConTextQLabel* NameExportLabel2;   // "Date Created:"
        ConTextQLabel* NameExportLabel3;   // "OS:"
        ConTextQLabel* NameExportLabel4;   // "Language Source:"
        ConTextQLabel* NameExportLabel5;   // "Driver Version:"
        QLabel* NameExportLabel6;          // "Name"
        QLineEdit* ExportFileNameTextEdit;
        QLabel* NameExportLabel7;          // "Notes"
        QPlainTextEdit* ExportFileNoteTextEdit;
    };

    explicit ExportConfigWidget(QWidget* parent = nullptr);
    ~ExportConfigWidget() override;

    void SetDriverVersion(QString version);
    // languageName: a language file's base name ("English").
    void SetLanguage(QString languageName);
    // The Key Pod whose configuration ExportRemoteAppSettings writes (may be null): only its
    // key is kept. Call while the record is alive.
    void SetRemoteData(REMOTEXMLDATA* remote);
    void SetBackup(bool backup);
    // "Other", an executable's file name, or shown name + "(" + file name + ")".
    void SetAppEntry(QString entry);
    void SetAppName(QString name);

    // Stamps today's date and fills the rows and the default file name, for all settings or
    // for the application set before. The note is kept.
    void InitExportInfo(bool allSettings);

    // The .pcfg export: asks for the target, writes it, shows its notices. True when the
    // target now holds a copy of config.xml (also when config.xml does not parse: its bytes
    // are copied and the note's failure is shown); false when the dialog was cancelled or
    // nothing was written.
    bool ExportAllSettings();
    // The .rmcfg export of configuration appIndex of the remote: 0 "Other" (the remote's own),
    // i > 0 the i-th registered application. True when the file was written.
    bool ExportRemoteAppSettings(int appIndex);

    // Updates the FileNotes elements among the document element's children of an existing
    // file in place (first six children by position), or appends one; writes the file back.
    bool WriteFileNotes(QString fileName);
    // Writes the .rmcfg of the remote's own configuration (other: its CurrentSet), or of the
    // registered application app (its App; none when the remote keeps nothing for it). False
    // when the Key Pod is no longer in a tablet slot or its element cannot be read.
    bool BuildRemoteAppExport(bool other, const QString& app, QString fileName);
    // Appends a FileNotes element to parent: six children for all settings, eight otherwise.
    void AppendFileNotes(QDomDocument doc, QDomNode parent, bool allSettings);
    // The value as the element's only text; an empty value leaves the element empty.
    static void SetElementText(QDomDocument doc, QDomNode element, QVariant value);

    const Form& GetForm() const { return *ui; }
    QString DefaultFileName() const;
    const QString& ExportDate() const { return m_strDate; }

private:
    // The FileNotes elements of the document updated, or one appended (all settings).
    void PutFileNotes(QDomDocument& document);
    QString NoteText() const;
    // The save dialog for a file of suffix ("pcfg", "rmcfg"); empty when cancelled.
    QString AskTarget(const QString& suffix);
    void ShowNotice(const QString& text);
    void ShowSuccess(const QString& text);
    // The remote's configuration element copied from config.xml, its record found again by
    // key under g_TabletsMutex; false when the Key Pod is gone.
    bool CopyRemoteElement(bool other, const QString& app, QDomDocument& target, QDomElement& copy) const;

    std::unique_ptr<Form> ui;
    bool m_bHasRemote = false;
    QString m_strRemoteKey;
    QString m_strDate;
    QString m_strAppEntry;
    QString m_strAppName;
    QString m_strOS;
    QString m_strLanguage;
    QString m_strKeyboard;
    QString m_strVersion;
    bool m_bBackup = false;
};
