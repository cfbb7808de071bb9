/*
 * Lets the user edit one application's display name and notes in a form object it owns. The
 * constructor builds and translates the form, then connects its change signals to slots that cut
 * overlong text, so texts loaded later through SetAppInfo pass through the same limits as typed
 * ones. Nothing is stored here: the OK slot hands both texts on by signal and closes the dialog.
 */
#include "ui/functions/EditAppDialog.h"

#include <QFont>
#include <QFontMetrics>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

EditAppDialog::EditAppDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<EditNameNotesForm>())
{
    EditNameNotesForm& f = *ui;
    f.Build(this, {"Edit Application", "Nome dell'applicazione:", "Display Name"});
    f.SetLanguageTexts("EditApp.Title", "EditApp.Name", "EditApp.Display", "EditApp.Notes");
    f.edit_app_lineEdit_display->setMaxLength(kDisplayNameLength);
    // Measures the translated caption, so it has to come after SetLanguageTexts.
    PlaceNameText();

    connect(f.edit_app_lineEdit_display, &QLineEdit::textChanged, this,
            &EditAppDialog::on_edit_app_lineEdit_display_textChanged);
    connect(f.edit_app_textEdit_notes, &QTextEdit::textChanged, this,
            &EditAppDialog::on_edit_app_textEdit_notes_textChanged);
    connect(f.edit_app_pushButton_ok, &QPushButton::clicked, this, &EditAppDialog::on_edit_app_pushButton_ok_clicked);
    SetShadowEffect(f.EditAppMainWidget);
}

EditAppDialog::~EditAppDialog() = default;

void EditAppDialog::SetAppInfo(const QString& label, const QString& displayName, const QString& notes)
{
    ui->edit_app_label_name_text->setText(label);
    ui->edit_app_lineEdit_display->setText(displayName);
    ui->edit_app_textEdit_notes->setPlainText(notes);
}

void EditAppDialog::on_edit_app_lineEdit_display_textChanged(const QString&)
{
    ui->CutDisplayName(kDisplayNameLength);
}

void EditAppDialog::on_edit_app_textEdit_notes_textChanged()
{
    CutTypedText(ui->edit_app_textEdit_notes, kNotesLength);
}

void EditAppDialog::PlaceNameText()
{
    // The application's name follows its caption, as wide as the caption is in the title's
    // font at 15 pixels (never past the title's width).
    const EditNameNotesForm& f = *ui;
    QFont font = f.edit_app_label_title->font();
    font.setPixelSize(15);
    const int captionWidth = QFontMetrics(font).horizontalAdvance(f.edit_app_label_name->text());
    const QRect title = f.edit_app_label_title->geometry();
    QLabel* name = f.edit_app_label_name_text;
    // Only x changes. With a title at x 30 and 200 wide, a 150 pixel caption puts the name at 180
    // and a 260 pixel one at 230.
    name->move(title.x() + qMin(captionWidth, title.width()), name->y());
}

void EditAppDialog::on_edit_app_pushButton_ok_clicked()
{
    // Emitted before accept(), so directly connected receivers have the texts before exec()
    // returns; empty texts are passed on as well.
    emit EditApplicationNameNotes(ui->edit_app_lineEdit_display->text(), ui->edit_app_textEdit_notes->toPlainText());
    accept();
}
