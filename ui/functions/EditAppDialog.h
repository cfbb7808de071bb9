#pragma once

// The application rename dialog (540 x 472): the application's label, a display name of at
// most 25 characters and notes of at most 160 (surplus typed into the notes is removed where it
// was typed). OK emits EditApplicationNameNotes with the
// texts and accepts; CANCEL rejects.

#include "ui/dialogs/EditNameNotesForm.h"
#include "ui/dialogs/PentabletDialog.h"

#include <QString>

#include <memory>

class EditAppDialog : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kDisplayNameLength = 25;
    static constexpr int kNotesLength = 160;

    explicit EditAppDialog(QWidget* parent);
    ~EditAppDialog() override;

    // label into the application's label, displayName into the line edit, notes into the
    // notes field.
    void SetAppInfo(const QString& label, const QString& displayName, const QString& notes);

    const EditNameNotesForm& GetForm() const { return *ui; }

signals:
    void EditApplicationNameNotes(QString name, QString notes);

public slots:
    void on_edit_app_lineEdit_display_textChanged(const QString& text);
    void on_edit_app_textEdit_notes_textChanged();
    void on_edit_app_pushButton_ok_clicked();

private:
    // Moves the application's label to just after the name caption's language text.
    void PlaceNameText();

    std::unique_ptr<EditNameNotesForm> ui;
};
