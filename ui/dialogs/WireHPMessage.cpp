/*
 * Builds a notice with a check box and one button, and fills in its words in the current language.
 * The constructor creates the widgets first, then connects them, sets the window flags and the
 * shadow, and calls SetTexts last because that needs every label to exist. A click on the check
 * box is copied to m_bDontShowAgain, which the caller reads from the object after the run. The
 * choice is not stored here, so the caller has to keep it.
 */
#include "ui/dialogs/WireHPMessage.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/language/SupportArticles.h"
#include "ui/widgets/ExternalLink.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

const QSize kWireHPSize(590, 357);
// Used when the language has no text for the notice; it passes through the same link handling as a
// translated one.
const QString kNotice = QStringLiteral(
    "<font>Remove wireless dongle and switch to wired connection via the USB cable that came with "
    "your device. This is necessary for certain remote working environments.[Learn more]</font>");

} // namespace

WireHPMessage::WireHPMessage(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
{
    Form& f = *m_pForm;
    resize(kWireHPSize);
    setWindowTitle(QStringLiteral("Dialog"));

    // The form's children lie in its outer frame, at the frame's coordinates.
    f.MissAppMainWidget = new QWidget(this);
    f.MissAppMainWidget->setObjectName(QStringLiteral("MissAppMainWidget"));
    // Leaves 10 px on each side for the shadow: 570 + 20 = 590 and 337 + 20 = 357.
    f.MissAppMainWidget->setGeometry(10, 10, 570, 337);
    QWidget* frame = f.MissAppMainWidget;

    f.WiredConnectionTitle = FormBuilder::PlaceLabel(frame, "WiredConnectionTitle", { 25, 25, 500, 27 },
                                                      QStringLiteral("Action Needed"));
    f.WiredConnectionTips3 = FormBuilder::Place<QLabel>(frame, "WiredConnectionTips3", { 40, 90, 490, 90 });
    f.WiredConnectionTips3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    f.WiredConnectionTips3->setWordWrap(true);
    f.WiredConnectionTips2 = FormBuilder::PlaceLabel(frame, "WiredConnectionTips2", { 63, 189, 481, 45 },
                                                      QStringLiteral("Change to wired connection."));
    f.WiredConnectionTips2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.WiredConnectionTips2->setWordWrap(true);
    f.MissAppLogoLabel = FormBuilder::Place<QLabel>(frame, "MissAppLogoLabel", { 25, 186, 24, 24 });

    f.SeparatorLine = new QWidget(frame);
    f.SeparatorLine->setObjectName(QStringLiteral("SeparatorLine"));
    f.SeparatorLine->setGeometry(65, 220, 440, 1);

    f.WiredConnectionTips1 = new QCheckBox(QStringLiteral("Don\u2019t show this again"), frame);
    f.WiredConnectionTips1->setObjectName(QStringLiteral("WiredConnectionTips1"));
    f.WiredConnectionTips1->setGeometry(211, 230, 350, 18);
    // With two states only, the bool that clicked delivers describes the box fully.
    f.WiredConnectionTips1->setTristate(false);

    f.MissAppContinuePushButton = new QPushButton(QStringLiteral("OK"), frame);
    f.MissAppContinuePushButton->setObjectName(QStringLiteral("MissAppContinuePushButton"));
    f.MissAppContinuePushButton->setGeometry(209, 278, 152, 40);

    // clicked follows the user's action and not setChecked, so checking the box from code leaves
    // m_bDontShowAgain as it was.
    connect(f.WiredConnectionTips1, &QCheckBox::clicked, this, &WireHPMessage::on_WiredConnectionTips1_clicked);
    connect(f.MissAppContinuePushButton, &QPushButton::clicked, this, &QDialog::accept);

    // setWindowFlags replaces the whole set, so the frameless and stay-on-top hints of the base
    // constructor are repeated here beside the one that refuses focus. It is done before the
    // dialog is shown, because changing the flags of a visible window hides it.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    SetShadowEffect(frame);
    SetTexts();
    m_bDontShowAgain = false;
}

WireHPMessage::~WireHPMessage() = default;

void WireHPMessage::SetTexts()
{
    Form& f = *m_pForm;
    LanguageTextKeepForm(f.WiredConnectionTitle, QStringLiteral("WiredConnection.Title"));
    LanguageTextKeepForm(f.WiredConnectionTips2, QStringLiteral("WiredConnection.Tips2"));
    LanguageTextKeepForm(f.WiredConnectionTips1, QStringLiteral("WiredConnection.Tips1"));
    LanguageTextKeepForm(f.MissAppContinuePushButton, QStringLiteral("Common.ok"));

    // Handled apart from the other texts, because the result also tells whether the notice
    // contains a link.
    const LanguageLink notice = LanguageLinkText(LanguageText(QStringLiteral("WiredConnection.Tips3"), kNotice),
                                                 QStringLiteral("WiredConnection.Tips3_lnk"),
                                                 SupportArticles::kWiredConnection);
    f.WiredConnectionTips3->setText(notice.text);
    // SetTexts runs once, from the constructor, so the label is connected at most once.
    if (notice.isLink)
        ExternalLink::ConnectLabel(f.WiredConnectionTips3);

    // Only the file's own text: the key table's English would cover a translated
    // "WiredConnection.Tips1".
    const QString again = LanguageFileText(QStringLiteral("NewDriverNeeds.Tips3"));
    // Overrides the check box text set above, so it has to come after it; an empty result leaves
    // that text in place.
    if (!again.isEmpty())
        f.WiredConnectionTips1->setText(again);
}

void WireHPMessage::on_WiredConnectionTips1_clicked(bool checked)
{
    // Follows the box both ways, so unchecking it again before OK withdraws the choice.
    m_bDontShowAgain = checked;
}
