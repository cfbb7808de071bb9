#pragma once

// The import dialog: page 0 shows the header (FileNotes) of the chosen settings file and, for
// an application file, the application to import into; page 1 asks whether the current
// settings are backed up first; page 2 is the export page (ExportConfigWidget, in backup mode)
// that writes the backup. Accepted: the import goes on. BACK on page 0 rejects with
// IsChooseAgain set (the file dialog opens again).
//
// A backup that was not written (save dialog cancelled, or the export failed) imports
// nothing: the dialog stays on its backup page, from which the user can try again, cancel, or
// go back and tick "Continue without backup".

#include "ui/dialogs/PentabletDialog.h"

#include <QString>

#include <memory>
#include <utility>

class ConTextQLabel;
class ExportConfigWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTextEdit;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class ImportUserSettings : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 540;

    // The application names of an application file's FileNotes
    // (CXmlConfig::GetFileNotesAppNames): (shown name, file name). A file name holds no ':', a
    // shown name may.
    static std::pair<QString, QString> SplitAppNames(const QString& names);
    // Where an application file's settings go, by those names: 0 for "Other", n for entry n of
    // the application list (1-based, found by file name), -1 when the file names no
    // application, and kImportAppMissing when it names one the list does not hold.
    static constexpr int kImportAppMissing = -2;
    static int ImportAppPosition(const QString& appNames);

    struct Form {
        QWidget* ImportMainWidget;
        QStackedWidget* stackedWidget;
        // Page 0: the header.
        QLabel* ImportUserSettingTitlelabel;
        QGroupBox* ImportDialogGroupBox;
        ConTextQLabel* ImportNameTitle;
        ConTextQLabel* ImportDateCrTitle;
        ConTextQLabel* ImportLanguageTitle;
        ConTextQLabel* ImportPlatformTitle;
        ConTextQLabel* ImportDriverVerTitle;
        ConTextQLabel* ImportCreatedInTitle;
        QLabel* ImportNotesTitle;
        QLabel* ImportNotesText;
        QLabel* ImportAppLabel;
        QComboBox* ImportSettingAPPCombox;
        QPushButton* ImportUserDiaCancelBtn;
        QPushButton* ImportUseDialogImportBtn;
        // Page 1: the backup question.
        QLabel* ImportBackupImportTitleLabel;
        QTextEdit* ImportTextEdit;
        QTextEdit* ImportTextEdit_1;
        QCheckBox* ImportBackupCheckBox;
        QPushButton* ImportBackupDialogBackBtn;
        QPushButton* ImportBackupDialogContinueBtn;
        // Page 2: the backup.
        QLabel* ImportBackupTitlelabel;
        QGroupBox* ImportDialogGroupBox_2;
        ExportConfigWidget* ImportBackupConfigWidget;
        QPushButton* ImportUserBackDialogCancelBtn;
        QPushButton* ImportUseDialogBackupBtn;
    };

    explicit ImportUserSettings(QWidget* parent);
    ~ImportUserSettings() override;

    // An all-settings file hides the application choice and the "Created In:" row.
    void SetAllSettingsMode(bool allSettings);
    void SetCurrentInfo(QString driverVersion, QString languageName);
    // position: the application list's entry to preselect ("Other" 0, registered
    // applications from 1; -1 none); displayName: the file's shown name of the application.
    // IMPORT is disabled while an application file has no application chosen; an
    // all-settings file can always be imported.
    void SetImportApp(int position, QString displayName);
    // Shows the file's name and header.
    void ShowFile(QString fileName);
    void SetRemoteXmlData(REMOTEXMLDATA* remote);
    QString GetFileOS() const { return m_strFileOS; }
    // The chosen application's number: its list position + 1 (1 "Other"; 0 none); always 1
    // ("Other") for an all-settings file, whose application choice is hidden.
    int GetImportAppIndex() const;
    bool IsChooseAgain() const { return m_bChooseAgain; }

    const Form& GetForm() const { return *ui; }
    QString FileDate() const { return m_strFileDate; }
    QString FileApp() const { return m_strFileApp; }

public slots:
    void on_ImportUserDiaCancelBtn_clicked();
    void on_ImportUseDialogImportBtn_clicked();
    void on_ImportBackupDialogBackBtn_clicked();
    void on_ImportBackupDialogContinueBtn_clicked();
    void on_ImportUserBackDialogCancelBtn_clicked();
    void on_ImportUseDialogBackupBtn_clicked();
    void on_ImportSettingAPPCombox_currentIndexChanged(int index);

private:
    void BuildForm();
    void SetLanguageTexts();
    void FillAppCombo(QString displayName);
    void ReadFileNotes(QString fileName);
    void ShowOverwriteText();
    void ShowPage(int page);

    std::unique_ptr<Form> ui;
    QString m_strFileDriverVersion;
    QString m_strCurDriverVersion;
    QString m_strFileDate;
    QString m_strFileOS;
    QString m_strFileLanguage;
    QString m_strCurLanguage;
    QString m_strFileNotes;
    QString m_strImportApp;
    QString m_strFileApp;
    int m_nImportApp = -1;
    bool m_bAllSettings = false;
    bool m_bChooseAgain = false;
};
