/*
 * Builds a fixed-size notice with a title, a read-only message and two buttons; SetTipType then
 * fits it to one reason why an import was refused. The constructor leaves title and message empty
 * and both buttons in place, so the type has to be set before the dialog is shown. SetTipType
 * hands its message to SetTipsText, which can also be called alone to show another text under the
 * present title. The buttons only end the dialog with accept or reject.
 */
#include "ui/dialogs/DifferentKeyboard.h"

#include "ui/widgets/FormBuilder.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/TextLayout.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QSize kDifferentKeyboardSize(590, 275);
// Centres the 152 wide OK button in the 570 wide frame: (570 - 152) / 2 = 209. The height of 190
// is the one both buttons are built at, so these numbers change together.
const QPoint kLoneOk(209, 190);

} // namespace

DifferentKeyboard::DifferentKeyboard(QWidget* parent)
    : PentabletDialog(parent)
    , ui(std::make_unique<Form>())
{
    Form& f = *ui;
    resize(kDifferentKeyboardSize);
    f.DifferentKeyboardWidget = FormBuilder::Place<QWidget>(this, "DifferentKeyboardWidget", { 10, 10, 570, 255 });
    QWidget* frame = f.DifferentKeyboardWidget;
    f.DifferentKeyboardLogo = FormBuilder::Place<QLabel>(frame, "DifferentKeyboardLogo", { 30, 24, 24, 24 });
    f.DifferentKeyboardTitle = FormBuilder::PlaceLabel(frame, "DifferentKeyboardTitle", { 64, 18, 480, 36 }, QString());
    f.DifferentKeyboardText = FormBuilder::Place<QTextEdit>(frame, "DifferentKeyboardText", { 40, 66, 490, 90 });
    f.DifferentKeyboardText->setReadOnly(true);
    // Without a scroll bar a message has to fit the 90 pixels of the box's height.
    f.DifferentKeyboardText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.DifferentKeyboardLine = FormBuilder::Place<QWidget>(frame, "DifferentKeyboardLine", { 40, 170, 490, 1 });
    // The pair is centred too: 117 left of CANCEL, 301 + 152 = 453 for the right edge of OK, and
    // 570 - 453 = 117 again.
    f.DifferentKeyboardCancel = FormBuilder::PlaceButton(frame, "DifferentKeyboardCancel", { 117, 190, 152, 40 },
                                                         LanguageText(QStringLiteral("Common.cancel"), QStringLiteral("CANCEL")));
    f.DifferentKeyboardOk = FormBuilder::PlaceButton(frame, "DifferentKeyboardOk", { 301, 190, 152, 40 },
                                                     LanguageText(QStringLiteral("Common.ok"), QStringLiteral("OK")));
    connect(f.DifferentKeyboardOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(f.DifferentKeyboardCancel, &QPushButton::clicked, this, &QDialog::reject);
    SetShadowEffect(frame);
}

DifferentKeyboard::~DifferentKeyboard() = default;

void DifferentKeyboard::SetTipType(int type)
{
    Form& f = *ui;
    if (type == DriverVersion) {
        f.DifferentKeyboardTitle->setText(LanguageText(QStringLiteral("DriverVersion.Title"),
                                                       QStringLiteral("Driver Version Incompatibility")));
        SetTipsText(LanguageText(QStringLiteral("DriverVersion.Tips"),
                                 QStringLiteral("This file cannot be imported because there is an incompatibility "
                                                "between the driver version it was created in and the one you\u2019re "
                                                "using now.")));
    } else if (type == OperatingSystem) {
        f.DifferentKeyboardTitle->setText(LanguageText(QStringLiteral("OperatSystem.Title"),
                                                       QStringLiteral("Operating System Incompatibility")));
        SetTipsText(LanguageText(QStringLiteral("OperatSystem.Tips"),
                                 QStringLiteral("This file cannot be imported because it was created using a "
                                                "different operating system.")));
    } else {
        // Leaves before the buttons are touched, so an unknown type keeps both of them as well as
        // the old texts.
        return;
    }
    // Both calls set a fixed state, so SetTipType may run again with the other type.
    f.DifferentKeyboardCancel->hide();
    f.DifferentKeyboardOk->move(kLoneOk);
}

void DifferentKeyboard::SetTipsText(QString text)
{
    // setPlainText replaces the whole document, so the centring is done again after each new text.
    ui->DifferentKeyboardText->setPlainText(text);
    TextLayout::CenterInBox(ui->DifferentKeyboardText);
}
