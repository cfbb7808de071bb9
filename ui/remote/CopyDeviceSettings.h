#pragma once

// The dialog that picks another Key Pod whose settings are to replace those of the Key Pod
// on view (502 x 468, two pages). Page 0 lists the names of the other Key Pods known to the
// devices in the slots; COPY leads to page 1, which asks for confirmation. OVERWRITE accepts,
// CANCEL on page 0 (or closing) rejects, CANCEL on page 1 goes back to the list with the
// choice kept. The dialog changes no settings: after acceptance the owner reads the chosen
// name and copies.

#include "ui/dialogs/PentabletDialog.h"

#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTextEdit;

class CopyDeviceSettings : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 502;
    static constexpr int kHeight = 468;
    // The confirmation page is this high (its frame 20 less).
    static constexpr int kConfirmHeight = 360;

    enum Page { ChoicePage = 0, ConfirmPage = 1 };

    struct Form {
        QWidget* CopyDeviceSettings2;
        QWidget* Titlewidget;
        QLabel* CopyDeviceSettingsTitlelabel;
        QStackedWidget* stackedWidget;
        QWidget* page;
        QWidget* CopyDeviceSettingsWidget1;
        QLabel* Previouslylabel;
        QListView* listView;
        QPushButton* CopyDeviceSettingsCancelBtn;
        QPushButton* CopyDeviceSettingsOKBtn;
        QWidget* page_2;
        QTextEdit* TipstextEdit;
        QWidget* widget_2;
        QPushButton* CopyDeviceSettingsCancelBtn_2;
        QPushButton* CopyDeviceSettingsOverwriteBtn;
    };

    explicit CopyDeviceSettings(QWidget* parent);
    ~CopyDeviceSettings() override;

    // Lists the names of the Key Pod records of the devices in the slots (slot order, then
    // list order), without currentName and without repeats, and chooses the first.
    void SetCurrentDevice(QString currentName);
    QString GetChosenName() const { return m_strChosenName; }
    QString CurrentName() const { return m_strCurrentName; }
    const QStringList& ListedNames() const { return m_Names; }
    // The confirmation for replacing current's settings with chosen's: "CopyDeviceSet.Tips"
    // with "###1" and "###2" filled in, else the built-in sentence.
    static QString ConfirmationText(const QString& current, const QString& chosen);
    const Form& GetForm() const { return *ui; }

public slots:
    void on_listView_clicked(const QModelIndex& index);
    void on_CopyDeviceSettingsOKBtn_clicked();
    void on_CopyDeviceSettingsCancelBtn_2_clicked();
    void on_stackedWidget_currentChanged(int arg1);

private:
    void BuildForm();

    std::unique_ptr<Form> ui;
    QStandardItemModel* m_pModel = nullptr;
    QStringList m_Names;
    QString m_strCurrentName;
    QString m_strChosenName;
};
