/*
 * Builds a small install-or-cancel dialog and stores the user's wish not to see it again. The
 * constructor lays out the widgets and connects them, and SetTexts then fills in the language
 * texts. The answer is the dialog's own result, accepted or rejected, and nothing is downloaded
 * here. The check box works apart from that answer: each change of it goes straight to the
 * settings.
 */
#include "app/updates/NewDriverNeeds.h"

#include "app/startup/ProgramGlobals.h"
#include "app/startup/RegistrySettings.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/IconInTextEndLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QSize kNewDriverNeedsSize(590, 275);
const QSize kNewDriverNeedsCheckIconSize(15, 15);

} // namespace

NewDriverNeeds::NewDriverNeeds(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    setObjectName(QStringLiteral("NewDriverNeeds"));
    resize(kNewDriverNeedsSize);
    setWindowTitle(QStringLiteral("Dialog"));

    // Placed with a margin of 10 all round: 10 + 570 + 10 = 590 wide and 10 + 255 + 10 = 275 high,
    // the size of the dialog.
    f.ApplyToAllAPPwidget = FormBuilder::Place<QWidget>(this, "ApplyToAllAPPwidget", {10, 10, 570, 255});
    QWidget* frame = f.ApplyToAllAPPwidget;
    f.ApplyAPPwidget_2 = FormBuilder::Place<QWidget>(frame, "ApplyAPPwidget_2", {65, 176, 435, 1});
    f.TitleMessageBoxTitle = FormBuilder::Place<IconInTextEndLabel>(frame, "TitleMessageBoxTitle", {35, 0, 531, 67});
    f.NewDriverNeedsTips1 = FormBuilder::PlaceLabel(
        frame, "NewDriverNeedsTips1", {35, 78, 500, 19},
        QStringLiteral("You\u2019ve connected a Stylora tablet or display."), Qt::AlignCenter);
    f.NewDriverNeedsTips1->setWordWrap(true);
    f.NewDriverNeedsTips2 = FormBuilder::PlaceLabel(
        frame, "NewDriverNeedsTips2", {35, 107, 500, 38},
        QStringLiteral("Install the full version of our driver to ensure compatibility with all applications."),
        Qt::AlignCenter);
    f.NewDriverNeedsTips2->setWordWrap(true);
    // The bottom row is fitted by hand. CANCEL spans 221 to 373, and after a gap of 10 INSTALL
    // runs from 383 to 535, the right edge of the tips. The check box ends at 216, so a wider one
    // would run into CANCEL.
    f.TitleMessageBox_ok = FormBuilder::PlaceButton(frame, "TitleMessageBox_ok", {383, 195, 152, 40},
                                                    QStringLiteral("INSTALL"));
    f.TitleMessageBox_cancel = FormBuilder::PlaceButton(frame, "TitleMessageBox_cancel", {221, 195, 152, 40},
                                                        QStringLiteral("CANCEL"));
    f.NewDriverNeedsCheckBox = FormBuilder::Place<QCheckBox>(frame, "NewDriverNeedsCheckBox", {35, 219, 181, 16});
    f.NewDriverNeedsCheckBox->setText(QStringLiteral("Don\u2019t show again"));
    f.NewDriverNeedsCheckBox->setIconSize(kNewDriverNeedsCheckIconSize);

    connect(f.TitleMessageBox_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.TitleMessageBox_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(f.NewDriverNeedsCheckBox, &QCheckBox::stateChanged, this,
            &NewDriverNeeds::on_NewDriverNeedsCheckBox_stateChanged);

    SetShadowEffect(frame);
    // Hidden unless the owner calls SetCheckBoxVisible(true). The box starts unchecked whatever
    // the settings hold, and nothing is written until its state changes.
    f.NewDriverNeedsCheckBox->hide();
    SetTexts();
}

NewDriverNeeds::~NewDriverNeeds() = default;

void NewDriverNeeds::SetTexts()
{
    Form& f = *m_pForm;
    f.TitleMessageBoxTitle->SetIconText(
        LanguageText(QStringLiteral("NewDriverNeeds.Title"), QStringLiteral("New Driver Needed")));
    // The title becomes a link only when the language texts supply an address; otherwise it stays
    // plain text.
    const QString link = LanguageText(QStringLiteral("NewDriverNeeds.URL"), QString());
    if (!link.isEmpty())
        f.TitleMessageBoxTitle->SetLinkUrl(link);
    LanguageTextKeepForm(f.NewDriverNeedsTips1, QStringLiteral("NewDriverNeeds.Tips1"));
    LanguageTextKeepForm(f.NewDriverNeedsTips2, QStringLiteral("NewDriverNeeds.Tips2"));
    LanguageTextKeepForm(f.NewDriverNeedsCheckBox, QStringLiteral("NewDriverNeeds.Tips3"));
    LanguageTextKeepForm(f.TitleMessageBox_cancel, QStringLiteral("Common.cancel"));
    LanguageTextKeepForm(f.TitleMessageBox_ok, QStringLiteral("Update.Install"));
}

void NewDriverNeeds::SetCheckBoxVisible(bool visible)
{
    m_pForm->NewDriverNeedsCheckBox->setVisible(visible);
}

// Saves on each change rather than on INSTALL or CANCEL, so the choice holds even when the dialog
// is cancelled. Checking writes 2 and unchecking writes 1, which undoes an earlier check.
void NewDriverNeeds::on_NewDriverNeedsCheckBox_stateChanged(int arg1)
{
    RegistrySettings settings(g_strDriverRegPath);
    settings.setValue(QStringLiteral("ShowChangeDriver"), arg1 == Qt::Checked ? kNeverShow : kShow);
}
