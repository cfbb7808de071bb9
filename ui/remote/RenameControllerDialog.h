#pragma once

// The dialog that asks for a new name: of a key set or a dial mode (short names, at most 12
// characters) or of the remote itself (at most 20). OK with an empty name keeps the dialog
// open with the focus in the name field; CANCEL rejects. The owner sets the present name,
// centres the dialog, runs it modally and reads GetName after acceptance.

#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

class RenameControllerDialog : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* RenameControllerwidget;
        QWidget* ReControllerTitlewidget;
        QLabel* RenameDiaTitlelabel;
        QLabel* RenameControllerLabelName;
        QLineEdit* RenameControllerlineEdit;
        QPushButton* RenameControllerCancelBtn;
        QPushButton* RenameControllerOKBtn;
    };

    // The longest names, in characters.
    static constexpr int kShortNameLength = 12;
    static constexpr int kLongNameLength = 20;

    // shortName: a key set's or dial mode's name; else the remote's.
    RenameControllerDialog(QWidget* parent, bool shortName);
    ~RenameControllerDialog() override;

    void SetName(const QString& name);
    QString GetName() const;
    // The longest name the field takes.
    int NameLimit() const;
    const Form& GetForm() const { return *ui; }

public slots:
    void on_RenameControllerOKBtn_clicked();
    void on_RenameControllerlineEdit_textChanged(const QString& arg1);

private:
    std::unique_ptr<Form> ui;
    bool m_bShortName;
};
