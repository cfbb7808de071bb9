/*
 * Lays out the name-and-notes form, puts language texts over its built-in captions and offers the
 * cuts that hold the texts to a length. Build fills the struct's pointers, so it comes before
 * every other method. The cutting functions keep no state: they read the widget's text and write
 * it back only when it is too long, which lets them be called from a textChanged slot without
 * looping.
 */
#include "ui/dialogs/EditNameNotesForm.h"

#include "records/RecordText.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>

namespace {

const QSize kEditDialogSize(540, 472);
constexpr int kEditNotesPointSize = 14;

} // namespace

// OK is left unconnected, because the owner decides when the dialog may be accepted.
void EditNameNotesForm::Build(QDialog* dialog, const Texts& texts)
{
    using namespace FormBuilder;
    dialog->setWindowTitle(QStringLiteral("Dialog"));
    dialog->resize(kEditDialogSize);
    EditAppMainWidget = Place<QWidget>(dialog, "EditAppMainWidget", {10, 10, 520, 452});
    QWidget* frame = EditAppMainWidget;
    EditAppTitleWidget = Place<QWidget>(frame, "EditAppTitleWidget", {0, 0, 500, 50});
    edit_app_label_title = PlaceLabel(frame, "edit_app_label_title", {25, 18, 451, 41},
                                      QString::fromUtf8(texts.title));
    edit_app_pushButton_cancel = PlaceButton(frame, "edit_app_pushButton_cancel", {180, 387, 152, 40},
                                             QStringLiteral("CANCEL"));
    edit_app_pushButton_ok = PlaceButton(frame, "edit_app_pushButton_ok", {343, 387, 152, 40}, QStringLiteral("OK"));
    EditAppGroupBox = Place<QGroupBox>(frame, "EditAppGroupBox", {25, 64, 470, 298});
    QWidget* group = EditAppGroupBox;
    // From here on positions count from the group box, not from the frame.
    edit_app_label_name = PlaceLabel(group, "edit_app_label_name", {12, 12, 250, 18},
                                     QString::fromUtf8(texts.nameCaption));
    edit_app_label_name_text = PlaceLabel(group, "edit_app_label_name_text", {161, 13, 291, 20}, QString());
    edit_app_label_display = PlaceLabel(group, "edit_app_label_display", {12, 50, 401, 18},
                                        QString::fromUtf8(texts.displayCaption));
    edit_app_lineEdit_display = Place<QLineEdit>(group, "edit_app_lineEdit_display", {12, 80, 446, 40});
    edit_app_label_notes = PlaceLabel(group, "edit_app_label_notes", {12, 140, 441, 18}, QStringLiteral("Notes"));
    edit_app_textEdit_notes = Place<QTextEdit>(group, "edit_app_textEdit_notes", {10, 170, 446, 103});
    QFont notesFont = edit_app_textEdit_notes->font();
    notesFont.setPointSize(kEditNotesPointSize);
    edit_app_textEdit_notes->setFont(notesFont);
    // Pasted text loses its formatting, in line with the plain text that is read and cut.
    edit_app_textEdit_notes->setAcceptRichText(false);
    // Each call puts its second widget after its first, so the pairs are given in the order of the
    // chain.
    QWidget::setTabOrder(edit_app_lineEdit_display, edit_app_textEdit_notes);
    QWidget::setTabOrder(edit_app_textEdit_notes, edit_app_pushButton_ok);
    QWidget::setTabOrder(edit_app_pushButton_ok, edit_app_pushButton_cancel);
    QObject::connect(edit_app_pushButton_cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

void EditNameNotesForm::SetLanguageTexts(const char* titleKey, const char* nameKey, const char* displayKey,
                                         const char* notesKey)
{
    LanguageTextKeepForm(edit_app_label_title, QLatin1String(titleKey));
    LanguageTextKeepForm(edit_app_label_name, QLatin1String(nameKey));
    LanguageTextKeepForm(edit_app_label_display, QLatin1String(displayKey));
    LanguageTextKeepForm(edit_app_label_notes, QLatin1String(notesKey));
    LanguageTextKeepForm(edit_app_pushButton_cancel, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(edit_app_pushButton_ok, QStringLiteral("Common.ok"));
}

bool EditNameNotesForm::CutDisplayName(int maxCharacters)
{
    const QString text = edit_app_lineEdit_display->text();
    const QString cut = LeftCharacters(text, maxCharacters);
    // The cut text is a beginning of the old one, so equal sizes mean that nothing was removed.
    if (cut.size() == text.size())
        return false;
    edit_app_lineEdit_display->setText(cut);
    return true;
}

bool CutPlainText(QTextEdit* edit, int maxCharacters)
{
    const QString text = edit->toPlainText();
    const QString cut = LeftCharacters(text, maxCharacters);
    if (cut.size() == text.size())
        return false;
    edit->setPlainText(cut);
    // setPlainText has put the cursor at the start, where further typing would land in front of
    // the text.
    edit->moveCursor(QTextCursor::End);
    return true;
}

// With a limit of 5 and "abXYcde" with the cursor behind Y (position 4), the surplus is 2, cut
// walks from 4 to 2, and "abcde" remains with the cursor at 2.
bool CutTypedText(QTextEdit* edit, int maxCharacters)
{
    QString text = edit->toPlainText();
    // Counted in code points: a character outside the basic plane is one here but two units in
    // size() and in cursor positions.
    qsizetype surplus = text.toUcs4().size() - maxCharacters;
    if (surplus <= 0)
        return false;
    qsizetype cut = qBound(qsizetype(0), qsizetype(edit->textCursor().position()), text.size());
    const qsizetype end = cut;
    while (surplus > 0 && cut > 0) {
        --cut;
        // Takes both halves of a surrogate pair as one character; removing the low half alone
        // would leave a broken one.
        if (cut > 0 && text.at(cut).isLowSurrogate() && text.at(cut - 1).isHighSurrogate())
            --cut;
        --surplus;
    }
    text.remove(cut, end - cut);
    // The cursor was too near the start: "abcdefgh" with limit 5 and the cursor at 1 loses "a",
    // then "bcdefgh" is cut to "bcdef".
    if (surplus > 0)
        text = LeftCharacters(text, maxCharacters);
    edit->setPlainText(text);
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(int(qMin(cut, text.size())));
    edit->setTextCursor(cursor);
    return true;
}
