/*
 * Warns that a settings file belongs to an application the driver does not list, and asks whether
 * to go on. The constructor builds the form with its fixed texts; SetAppName then writes the two
 * texts that carry the application's name, so it has to be called before the dialog is shown, or
 * they still read #1. CONTINUE accepts and CANCEL rejects, and the caller acts on that result.
 */
#include "ui/dialogs/MissAppDialog.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

// Leaves a margin of 10 pixels around the 570 by 367 frame placed at (10, 10).
const QSize kMissAppSize(590, 387);
const QString kMissAppMarker = QStringLiteral("#1");
// The only one of the three texts with markup, so SetAppName turns it into plain text before the
// name goes in.
const QString kFormTips = QStringLiteral(
    "<p>This file was created in &quot;<span style=\"color:#008000;\">*#1</span>&quot;. "
    "You don't have this application in the driver.</p>");
const QString kFormTips2 = QStringLiteral(
    "If you continue,you must choose an unrelated application to Import.This action will overwrite "
    "the current Key Pod settings for that application.");
const QString kFormTips3 = QStringLiteral("We recommended adding and importing to *#1.");

QTextEdit* MissAppTextBox(QWidget* frame, const char* name, const QRect& geometry)
{
    auto* edit = FormBuilder::Place<QTextEdit>(frame, name, geometry);
    edit->setReadOnly(true);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return edit;
}

} // namespace

MissAppDialog::MissAppDialog(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    Form& f = *ui;
    resize(kMissAppSize);
    f.MissAppMainWidget = FormBuilder::Place<QWidget>(this, "MissAppMainWidget", { 10, 10, 570, 367 });
    QWidget* frame = f.MissAppMainWidget;
    f.MissAppLogoLabel = FormBuilder::Place<QLabel>(frame, "MissAppLogoLabel", { 30, 28, 24, 24 });
    f.MissAppTitleLabel = FormBuilder::PlaceLabel(frame, "MissAppTitleLabel", { 64, 22, 480, 36 },
                                                  QStringLiteral("Missing Application"));
    f.MissAppTextEdit = MissAppTextBox(frame, "MissAppTextEdit", { 40, 70, 490, 70 });
    f.MissAppTextEdit->setHtml(kFormTips);
    f.MissAppTextEdit2 = MissAppTextBox(frame, "MissAppTextEdit2", { 40, 146, 490, 80 });
    f.MissAppTextEdit2->setPlainText(kFormTips2);
    f.MissAppTipsLabel = FormBuilder::PlaceLabel(frame, "MissAppTipsLabel", { 40, 232, 490, 40 }, kFormTips3,
                                                 Qt::AlignCenter);
    f.MissAppTipsLabel->setWordWrap(true);
    f.MissAppCancelPushButton = FormBuilder::PlaceButton(frame, "MissAppCancelPushButton", { 117, 296, 152, 40 },
                                                         QStringLiteral("CANCEL"));
    f.MissAppContinuePushButton = FormBuilder::PlaceButton(frame, "MissAppContinuePushButton", { 301, 296, 152, 40 },
                                                           QStringLiteral("CONTINUE"));
    LanguageTextKeepForm(f.MissAppTitleLabel, QStringLiteral("MissApp.Title"));
    // When this call returns true, the box is reloaded with its own plain text, which drops any
    // formatting and matches the built-in text set above.
    if (LanguageTextKeepForm(f.MissAppTextEdit2, QStringLiteral("MissApp.Tips2")))
        f.MissAppTextEdit2->setPlainText(f.MissAppTextEdit2->toPlainText());
    LanguageTextKeepForm(f.MissAppCancelPushButton, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.MissAppContinuePushButton, QStringLiteral("Common.continue"));
    // Comes after the texts are set, because the centring has to fit the final text.
    TextLayout::CenterInBox(f.MissAppTextEdit2);
    connect(f.MissAppContinuePushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.MissAppCancelPushButton, &QPushButton::clicked, this, &QDialog::reject);
    SetShadowEffect(frame);
}

MissAppDialog::~MissAppDialog() = default;

void MissAppDialog::SetAppName(QString name)
{
    Form& f = *ui;
    // Removes the last extension from the local copy: "app.exe" becomes "app" and "a.b.exe"
    // becomes "a.b". A name without a dot stays whole, and so does ".exe", whose dot is at 0 and
    // which would otherwise end up empty.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        name.truncate(dot);
    // The name is shown as plain text: it comes from a file.
    QString tips = LanguageText(QStringLiteral("MissApp.Tips"), QString());
    // The temporary QTextEdit strips the markup; for "app" the sentence then names "*app", with
    // the star kept from the form.
    if (tips.isEmpty()) {
        QTextEdit form;
        form.setHtml(kFormTips);
        tips = form.toPlainText();
    }
    f.MissAppTextEdit->setPlainText(tips.replace(kMissAppMarker, name));
    TextLayout::CenterInBox(f.MissAppTextEdit);
    // The built-in text can be the direct fallback here, since it holds no markup to strip.
    const QString tips3 = LanguageText(QStringLiteral("MissApp.Tips3"), kFormTips3);
    // A QLabel otherwise guesses the format from the text, and a name with tags could be rendered
    // as rich text.
    f.MissAppTipsLabel->setTextFormat(Qt::PlainText);
    f.MissAppTipsLabel->setText(QString(tips3).replace(kMissAppMarker, name));
    TextLayout::CenterInBox(f.MissAppTextEdit2);
}
