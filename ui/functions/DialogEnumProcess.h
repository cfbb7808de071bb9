#pragma once

// The add-application dialog (800 x 533). Step 1 offers the applications running now, seven
// icon buttons a row, and a browse button for any program file; step 2 asks where the new
// application's first settings come from: its ready-made profile (1), the settings of all
// other software (2) or a registered application (3, "Copy from...").

#include "ui/dialogs/PentabletDialog.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class APPToolButton;
class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTextEdit;

class DialogEnumProcess : public PentabletDialog {
    Q_OBJECT

public:
    enum ProfileSource { ApplicationDefault = 1, AllOtherSoftware = 2, CopyFrom = 3 };
    static constexpr int kButtonsPerRow = 7;

    struct Form {
        QWidget* app_widget_bg;
        QStackedWidget* stackedWidget;
        QLabel* app_label_title;
        QLabel* app_label_group_show;
        QScrollArea* scrollArea;
        QWidget* scrollAreaWidgetContents;
        QTextEdit* app_label_path;
        QPushButton* app_pushButton_scan;
        QPushButton* app_pushButton_cancel;
        QPushButton* app_pushButton_ok;
        QLabel* app_label_title_2;
        QLabel* app_label_group_show_2;
        QRadioButton* ApplicationDefaultradioBtn;
        QRadioButton* ApplicationOtherRadioBtn;
        QRadioButton* ApplicationCopyFromRadioBtn;
        QComboBox* AppcomboBox;
        QPushButton* app_pushButton_cancel_2;
        QPushButton* app_pushButton_ok_2;
    };

    explicit DialogEnumProcess(QWidget* parent);
    ~DialogEnumProcess() override;

    // The running applications by upper-case name, one button each (the first process of a
    // name wins); this program is left out, as are files without an icon.
    void EnumProcesses();
    // The application bar's entries (entry 0 "Other.app"): the choices under "Copy from...".
    void SetAppList(const QStringList& entries);
    // The chosen source; for CopyFrom the registered path goes to copyFrom.
    int GetProfileSource(QString* copyFrom) const;
    QString GetAppPath() const;

    // The path of a running process's program; empty when it cannot be read.
    static QString GetProcessPath(unsigned processId);
    // The folder of the user's ready-made profiles, ending in "/".
    static QString ProfileFolder();
    // The file name a path's profile is looked for and read under: the file name cut before
    // its last ".", folded by CXmlConfig::ProfileFileName ("Painter 2023 x64.exe" gives
    // "Painter"); empty for a name without an extension.
    static QString ProfileName(const QString& path);

    const Form& GetForm() const { return *m_pForm; }
    const QList<APPToolButton*>& AppButtons() const { return m_AppButtons; }

public slots:
    void on_pushButton_clicked(bool checked);
    void on_toolButton_clicked(bool checked);
    void on_app_label_path_textChanged();
    void on_app_pushButton_ok_clicked();
    void on_app_pushButton_cancel_2_clicked();
    void on_AppcomboBox_activated(int index);

private:
    void BuildForm();
    void SetLanguageTexts();

    std::unique_ptr<Form> m_pForm;
    QMap<QString, QString> m_RunningApps;
    QList<APPToolButton*> m_AppButtons;
    QGridLayout* m_pGrid = nullptr;
    QString m_strCopyFromPath;
    QStringList m_AppList;
    QString m_strDefaultText;
    QString m_strOwnPath;
};
