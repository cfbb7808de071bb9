/*
 * Builds a small modal-style notice from fixed rectangles in its constructor, then waits for its
 * text. The message box starts empty, so a caller runs SetMessageText before showing the dialog.
 * The title and button texts are looked up once, at construction, and the one connection made here
 * ends the dialog with the accepted result.
 */
#include "ui/dialogs/ExportSuccessMessageBox.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QSize kExportSuccessSize(420, 270);
// Leaves 10 px free on each side of the window: 10 + 400 + 10 = 420 and 10 + 250 + 10 = 270. A new
// window size needs a matching frame.
const QRect kFrame(10, 10, 400, 250);
const QRect kMessage(40, 86, 320, 66);

} // namespace

ExportSuccessMessageBox::ExportSuccessMessageBox(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    Form& f = *ui;
    resize(kExportSuccessSize);
    setWindowTitle(QStringLiteral("Dialog"));

    f.ExportSuccessWidget = FormBuilder::Place<QWidget>(this, "ExportSuccessWidget", kFrame);
    QWidget* frame = f.ExportSuccessWidget;
    f.ExportSuccessTitle = FormBuilder::Place<QWidget>(frame, "ExportSuccessTitle", { 0, 0, 400, 40 });
    f.ExportSuccessLogo = FormBuilder::Place<QLabel>(f.ExportSuccessTitle, "ExportSuccessLogo", { 19, 11, 103, 17 });
    f.ExportSuccessTitleLabel = FormBuilder::PlaceLabel(
        frame, "ExportSuccessTitleLabel", { 0, 50, 400, 32 },
        LanguageText(QStringLiteral("ExportFile.Success"), QStringLiteral("Success!")), Qt::AlignCenter);

    f.ExportSuccessTextEdit = FormBuilder::Place<QTextEdit>(frame, "ExportSuccessTextEdit", kMessage);
    f.ExportSuccessTextEdit->setReadOnly(true);
    f.ExportSuccessTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.ExportSuccessTextEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    f.ExportSuccessLine = FormBuilder::Place<QWidget>(frame, "ExportSuccessLine", { 90, 166, 220, 1 });
    f.ExportSuccessOkBtn = FormBuilder::PlaceButton(frame, "ExportSuccessOkBtn", { 124, 184, 152, 40 },
                                                    LanguageText(QStringLiteral("Common.ok"), QStringLiteral("OK")));
    connect(f.ExportSuccessOkBtn, &QPushButton::clicked, this, &QDialog::accept);

    SetShadowEffect(frame);
}

ExportSuccessMessageBox::~ExportSuccessMessageBox() = default;

void ExportSuccessMessageBox::SetMessageText(QString text)
{
    QTextEdit* edit = ui->ExportSuccessTextEdit;
    // The text goes in before the centring, which works on what the box holds. As plain text, a
    // character such as < in a file name appears as typed.
    edit->setPlainText(text);
    TextLayout::CenterInBox(edit);
}
