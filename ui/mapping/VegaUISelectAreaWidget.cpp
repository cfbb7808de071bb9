/*
 * Lays a marked-area child over a picture child. SetPicture touches the first and SetAreaRect the
 * second, so the two calls need no particular order.
 */
#include "ui/mapping/VegaUISelectAreaWidget.h"

#include "ui/widgets/FormBuilder.h"

namespace {

const QRect kSelectAreaInitialYellow(50, 50, 201, 113);

} // namespace

VegaUISelectAreaWidget::VegaUISelectAreaWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VegaUISelectAreaWidget"));
    resize(kWidth, kHeight);
    m_pPicture = FormBuilder::Place<QWidget>(this, "DisplayControlWidget", QRect(0, 0, kWidth, kHeight));
    m_pArea = FormBuilder::Place<QWidget>(this, "YellowWidget", kSelectAreaInitialYellow);
    m_pArea->setAutoFillBackground(true);
}

void VegaUISelectAreaWidget::SetPicture(QString name)
{
    // Both states go into one sheet, so a change of the enabled state swaps the picture without
    // another call.
    m_pPicture->setStyleSheet(QStringLiteral("QWidget{image:url(:/image/Res/") + name
                              + QStringLiteral(".png);}QWidget:!enabled{image:url(:/image/Res/") + name
                              + QStringLiteral("_disabled.png);}"));
    m_pPicture->update();
}

void VegaUISelectAreaWidget::SetAreaRect(QRect rect)
{
    m_pArea->setGeometry(rect);
    // No area (a device without a size) shows none.
    m_pArea->setVisible(!rect.isEmpty());
}
