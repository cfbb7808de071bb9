/*
 * Lays out the dialog's form and keeps its result in two fields, the name and the path. Loading a
 * stored string and choosing a file both write these fields, and ResultString builds the function
 * string from them on demand. The length check on OK and the caller's later GetCustomString
 * therefore work on the same text, with no second copy to keep in step.
 */
#include "ui/functions/RunApplicationDialog.h"

#include "engine/action/FunctionString.h"
#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

// The frame is placed at (10, 10) with 623 x 375, which leaves 10 pixels on every side: 643 - 20
// and 395 - 20.
const QSize kRunAppDialogSize(643, 395);

} // namespace

RunApplicationDialog::RunApplicationDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    using namespace FormBuilder;
    Form& f = *ui;
    resize(kRunAppDialogSize);
    // The rectangles that follow are relative to the parent passed first, so moving this frame
    // moves its contents along.
    f.RunApplicationwidget = Place<QWidget>(this, "RunApplicationwidget", { 10, 10, 623, 375 });
    QWidget* frame = f.RunApplicationwidget;
    f.RunApplicationTitlewidget = Place<QWidget>(frame, "RunApplicationTitlewidget", { 0, 0, 623, 60 });
    // The title's line is taller than its 20 px: standing on the label's foot, its descenders
    // stay whole (centred, they were cut).
    f.RunAPPTitlelabel = PlaceLabel(f.RunApplicationTitlewidget, "RunAPPTitlelabel", { 30, 31, 580, 20 },
                                    QStringLiteral("Application"), Qt::AlignLeft | Qt::AlignBottom);
    f.RunAPPlabel1 = PlaceLabel(frame, "RunAPPlabel1", { 31, 69, 580, 15 }, QStringLiteral("Application run"));
    f.RunApptextEdit = Place<QTextEdit>(frame, "RunApptextEdit", { 31, 96, 551, 81 });
    f.RunAPPlabel2 = PlaceLabel(frame, "RunAPPlabel2", { 31, 210, 411, 16 }, QStringLiteral("Name"));
    f.RunApplineEdit = Place<QLineEdit>(frame, "RunApplineEdit", { 30, 230, 414, 40 });
    f.RunAppPreviewBtn = PlaceButton(frame, "RunAppPreviewBtn", { 454, 230, 138, 40 }, QStringLiteral("PREVIEW"));
    // The buttons line up with the row above: CANCEL ends at 306 + 138 = 444, as the name field
    // does (30 + 414), and OK stands under PREVIEW at 454.
    f.RunAppDiaCancelBtn = PlaceButton(frame, "RunAppDiaCancelBtn", { 306, 304, 138, 40 }, QStringLiteral("CANCEL"));
    f.RunAppDiaOKBtn = PlaceButton(frame, "RunAppDiaOKBtn", { 454, 304, 138, 40 }, QStringLiteral("OK"));

    // Shown only: the chooser or a stored string fills them.
    f.RunApptextEdit->setEnabled(false);
    f.RunApptextEdit->setAcceptRichText(false);
    f.RunApplineEdit->setEnabled(false);

    // Comes after the whole form is made, because it passes the labels and buttons on through
    // their pointers.
    SetLanguageTexts();
    SetShadowEffect(frame);

    connect(f.RunAppPreviewBtn, &QPushButton::clicked, this, &RunApplicationDialog::on_RunAppPreviewBtn_clicked);
    connect(f.RunAppDiaOKBtn, &QPushButton::clicked, this, &RunApplicationDialog::on_RunAppDiaOKBtn_clicked);
    // Cancelling leaves the fields as they are, so a caller has to look at the dialog's result
    // before it reads them.
    connect(f.RunAppDiaCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Destroying the Form releases the pointers it holds, not the widgets they point to.
RunApplicationDialog::~RunApplicationDialog() = default;

void RunApplicationDialog::SetLanguageTexts()
{
    const Form& f = *ui;
    LanguageTextKeepForm(f.RunAPPTitlelabel, QStringLiteral("RunAppDialog.Title"));
    LanguageTextKeepForm(f.RunAPPlabel1, QStringLiteral("RunAppDialog.Runapp"));
    LanguageTextKeepForm(f.RunAPPlabel2, QStringLiteral("RunAppDialog.Name"));
    LanguageTextKeepForm(f.RunAppPreviewBtn, QStringLiteral("Common.scan"));
    LanguageTextKeepForm(f.RunAppDiaCancelBtn, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.RunAppDiaOKBtn, QStringLiteral("Common.ok"));
}

// Both fields are set together, and only after the whole string has been read. An empty string
// returns quietly and an unreadable one with a warning; in either case the fields keep what they
// held.
void RunApplicationDialog::SetCustomString(const QString& text)
{
    if (text.isEmpty())
        return;
    const std::optional<FunctionString::RunAppFunctionString> program = FunctionString::ReadRunApplication(text);
    if (!program) {
        qWarning().noquote() << "RunApplicationDialog: not a run-application function, nothing loaded:" << text;
        return;
    }
    ui->RunApplineEdit->setText(program->name);
    ui->RunApptextEdit->setPlainText(program->path);
}

QString RunApplicationDialog::ResultString() const
{
    return FunctionString::Build(
        FunctionString::RunAppFunctionString{ ui->RunApplineEdit->text(), ui->RunApptextEdit->toPlainText() });
}

// Overwrites functionString whatever the fields hold. It does not check that they are filled or
// that the text fits, which is done when OK is pressed.
QString RunApplicationDialog::GetCustomString(QString& functionString) const
{
    functionString = ResultString();
    return ui->RunApplineEdit->text();
}

void RunApplicationDialog::on_RunAppPreviewBtn_clicked()
{
    const QString title = LanguageText(QStringLiteral("HotKeySetting.selectexe"), QStringLiteral("Select EXE"));
    const QString path = SettingsFileDialog::GetOpenFileName(this, title, QString::fromLatin1(kChooserFolder),
                                                             QString::fromLatin1(kChooserFilter));
    // An empty path means nothing was chosen; the earlier choice stays.
    if (path.isEmpty())
        return;
    qDebug().noquote() << "RunApplicationDialog: chosen" << path;
    // The fields of the stored string are separated by "|": such a path cannot be kept.
    if (path.contains(QLatin1Char('|'))) {
        qWarning().noquote() << "RunApplicationDialog: a path holding \"|\" cannot be stored, not taken:" << path;
        return;
    }
    ui->RunApptextEdit->setPlainText(path);
    // The name is taken from the same path in the same step, so the two fields never describe
    // different files after a choice.
    ui->RunApplineEdit->setText(FunctionString::RunAppName(path));
}

// Closes the dialog only with a name present and a string that fits. Without a name it stays open,
// and if the path is empty too, the focus goes to PREVIEW as the next thing to press.
void RunApplicationDialog::on_RunAppDiaOKBtn_clicked()
{
    const Form& f = *ui;
    if (f.RunApplineEdit->text().isEmpty()) {
        if (f.RunApptextEdit->toPlainText().isEmpty())
            f.RunAppPreviewBtn->setFocus();
        return;
    }
    // The complete function string is measured, so the name and the separators count towards the
    // limit as well as the path.
    if (!FunctionString::FitsFunctionText(ResultString())) {
        qWarning() << "RunApplicationDialog: the path is too long for a function, not accepted";
        return;
    }
    // Closing does not clear the fields, so GetCustomString can still read them afterwards.
    accept();
}
