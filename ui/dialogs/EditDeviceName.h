#pragma once

// The rename dialog of a pen tablet or pen display (540 x 472): the device's present name, a
// display name of at most 40 characters and notes of at most 60. OK with an empty display name
// keeps the dialog open with the focus in the name field; CANCEL rejects. The owner fills it
// (SetNameNotes), centres it, runs it modally and reads the texts after acceptance.

#include "ui/dialogs/EditNameNotesForm.h"
#include "ui/dialogs/PentabletDialog.h"

#include <QString>

#include <memory>

class EditDeviceName : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kDisplayNameLength = 40;
    static constexpr int kNotesLength = 60;
    // Space between the name caption and the present name.
    static constexpr int kNameTextGap = 10;

    explicit EditDeviceName(QWidget* parent);
    ~EditDeviceName() override;

    // The line edit and the present-name label get name, the notes field notes.
    void SetNameNotes(const QString& name, const QString& notes);
    QString GetDisplayName() const;
    QString GetNotes() const;

    const EditNameNotesForm& GetForm() const { return *ui; }

public slots:
    void on_edit_app_lineEdit_display_textChanged(const QString& text);
    void on_edit_app_pushButton_ok_clicked();
    void on_edit_app_textEdit_notes_textChanged();

private:
    std::unique_ptr<EditNameNotesForm> ui;
};
