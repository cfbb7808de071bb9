#pragma once

// The "Export User Settings" dialog of the settings menu: page 0 chooses all settings (.pcfg)
// or one application of the Key Pod whose page is selected (.rmcfg); page 1 is the export
// page (ExportConfigWidget), which names the file and writes it. The application choice opens
// its own pop-up list (ExportComAppList) when clicked.

#include "ui/dialogs/PentabletDialog.h"

#include <QStringList>

#include <memory>

class ExportConfigWidget;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TipsToolButton;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class ExportUserSettings : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr QSize kChoiceSize { 590, 352 };
    static constexpr QSize kChoiceFrame { 570, 332 };
    static constexpr QSize kNamingSize { 590, 497 };
    static constexpr QSize kNamingFrame { 520, 477 };
    // Where the pop-up list opens, from the dialog's top-left corner.
    static constexpr QPoint kAppListOffset { 115, 246 };

    struct Form {
        QWidget* DefineKeystrokeWidget;
        QStackedWidget* stackedWidget;
        QWidget* page;
        QLabel* ExportUserSettingTitlelabel;
        QLabel* ExportSettingSelectTipLabel;
        TipsToolButton* TipsButton;
        QRadioButton* ExportAllSettingRadioButton;
        QRadioButton* ExportRemoteSettingRadio;
        QGroupBox* ExportDialogGroupBox;
        QLabel* ExportAppLabel;
        QComboBox* ExportSettingAPPCombox;
        QPushButton* RemoteKeystoreDiaCancelBtn;
        QPushButton* RemoteKeystoreDiaOKBtn;
        QWidget* page_2;
        QLabel* ExportSettingSelectTipLabel2;
        ExportConfigWidget* ExportUserSettingWidget;
        QPushButton* KeyStrokeDialogCancelBtn;
        QPushButton* KeyStrokeDialogOKBtn;
    };

    // An application list entry as the settings file names it: entry is "Shown(file.exe)" for
    // an application with a shown name (a note with a name), else its file name; shown is the
    // name the lists show (the shown name, else the file name up to its last dot).
    struct AppListEntry {
        QString entry;
        QString shown;
    };
    static AppListEntry AppListEntryOf(const QString& path);

    explicit ExportUserSettings(QWidget* parent);
    ~ExportUserSettings() override;

    void SetDriverVersion(QString version);
    void SetLanguage(QString languageName);
    // enable: the one-application export is offered, for remote.
    void SetRemoteData(bool enable, REMOTEXMLDATA* remote);

    const Form& GetForm() const { return *ui; }
    const QStringList& AppEntries() const { return m_AppEntries; }
    const QStringList& AppNames() const { return m_AppNames; }

public slots:
    // Makes index the application choice.
    void MenuSelectedAction(QString text, int index);
    void on_OkButtonClicked();
    void on_BackButtonClicked();
    void on_ExportButtonClicked();
    void on_ExportRemoteSettingRadio_toggled(bool checked);
    void on_stackedWidget_currentChanged(int arg1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void InitLanguageUI();
    void OpenAppList();

    std::unique_ptr<Form> ui;
    QStringList m_AppEntries;
    QStringList m_AppNames;
    bool m_bComboHover = false;
};
