/*
 * Shows a device picture with three small labels laid over it, and drives both the picture and the
 * marks' colour through style sheets.
 */
#include "ui/pen/PenDisplayWidget.h"

#include "ui/widgets/FormBuilder.h"

#include <QLabel>

namespace {

const QRect kPenDisplayPictureRect(0, 0, PenDisplayWidget::kWidth, PenDisplayWidget::kHeight);
// The style's corner radius of 4 is half this size, which turns the square label into a circle.
constexpr int kButtonSize = 8;
constexpr int kButtonY = 10;
constexpr int kButtonX[PenDisplayWidget::kButtonCount] = {339, 355, 373};
const QString kInitialColor = QStringLiteral("#000000");

} // namespace

PenDisplayWidget::PenDisplayWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PenDisplayWidget"));
    resize(kWidth, kHeight);
    setAutoFillBackground(true);
    m_pPicture = FormBuilder::Place<QLabel>(this, "label_pdbg", kPenDisplayPictureRect);
    for (int i = 0; i < kButtonCount; ++i) {
        m_Buttons[i] = FormBuilder::Place<QLabel>(this, FormBuilder::NumberedName("label_dpbtn", i + 1).constData(),
                                                  QRect(kButtonX[i], kButtonY, kButtonSize, kButtonSize));
    }
    SetButtonBorderColor(kInitialColor);
}

// The device type is ignored; the model name alone selects the picture and must match a resource's
// file name.
void PenDisplayWidget::SetDevicePicture(QString modelName, short)
{
    m_pPicture->setStyleSheet(QStringLiteral("background-image:url(:/image/Res/") + modelName
                              + QStringLiteral(".png);"));
}

void PenDisplayWidget::SetButtonBorderColor(QString colour)
{
    // The border-color must follow the border shorthand, which sets black and would otherwise
    // override it.
    const QString style = QStringLiteral("border-radius:4px;border:1px solid black;border-color:") + colour
        + QStringLiteral(";");
    for (QLabel* button : m_Buttons)
        button->setStyleSheet(style);
}
