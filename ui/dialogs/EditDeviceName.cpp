/*
 * Puts the shared EditNameNotesForm into a dialog, gives it this dialog's captions and keeps both
 * texts within their limits while they change. The limits are applied in the textChanged slots, so
 * a text filled in by SetNameNotes is cut just like a typed one. The form itself connects only
 * CANCEL; OK is connected here and accepts once there is a name.
 */
#include "ui/dialogs/EditDeviceName.h"


#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

EditDeviceName::EditDeviceName(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<EditNameNotesForm>())
{
    EditNameNotesForm& f = *ui;
    f.Build(this, {"Edit Device Name", "Device Name:", "Display Name"});
    f.SetLanguageTexts("EditDeviceName.title", "EditDeviceName.DeviceName", "EditDeviceName.DisplayName",
                       "EditDeviceName.Notes");
    // Fitted in the style sheet's font.
    f.edit_app_label_name->ensurePolished();
    f.edit_app_label_name->adjustSize();
    QLabel* nameText = f.edit_app_label_name_text;
    // The caption now is as wide as its text: one of 90 pixels at x 12 puts the name at 12 + 90 +
    // 10 = 112.
    nameText->move(f.edit_app_label_name->x() + f.edit_app_label_name->width() + kNameTextGap, nameText->y());

    connect(f.edit_app_lineEdit_display, &QLineEdit::textChanged, this,
            &EditDeviceName::on_edit_app_lineEdit_display_textChanged);
    connect(f.edit_app_textEdit_notes, &QTextEdit::textChanged, this,
            &EditDeviceName::on_edit_app_textEdit_notes_textChanged);
    connect(f.edit_app_pushButton_ok, &QPushButton::clicked, this, &EditDeviceName::on_edit_app_pushButton_ok_clicked);
    SetShadowEffect(f.EditAppMainWidget);
}

EditDeviceName::~EditDeviceName() = default;

void EditDeviceName::SetNameNotes(const QString& name, const QString& notes)
{
    ui->edit_app_lineEdit_display->setText(name);
    // The label gets the whole name, even where the line edit cuts it to 40 characters.
    ui->edit_app_label_name_text->setText(name);
    ui->edit_app_textEdit_notes->setPlainText(notes);
}

QString EditDeviceName::GetDisplayName() const
{
    return ui->edit_app_lineEdit_display->text();
}

QString EditDeviceName::GetNotes() const
{
    return ui->edit_app_textEdit_notes->toPlainText();
}

void EditDeviceName::on_edit_app_lineEdit_display_textChanged(const QString&)
{
    // A cut sets the text and so enters this slot again; that second pass finds a fitting text and
    // ends it.
    ui->CutDisplayName(kDisplayNameLength);
}

void EditDeviceName::on_edit_app_textEdit_notes_textChanged()
{
    CutPlainText(ui->edit_app_textEdit_notes, kNotesLength);
}

void EditDeviceName::on_edit_app_pushButton_ok_clicked()
{
    if (ui->edit_app_lineEdit_display->text().isEmpty()) {
        ui->edit_app_lineEdit_display->setFocus();
        return;
    }
    accept();
}
