/*
 * Lays out one cell from fixed-position child widgets and turns mouse actions on them into signals
 * that carry m_pOwner. The setters pass their values on to the children, while a click on the
 * rename button runs a popup menu in a nested event loop. Other code can refresh or hide the cell
 * during that loop, so SetCellVisible also closes an open menu.
 */
#include "ui/home/HomePenInfoWidget.h"

#include "ui/home/HomeItemCustomizeMunulist.h"
#include "ui/widgets/BatteryWidget.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/ResourcePicture.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

namespace {

const QRect kPictureRect(1, 1, 152, 138);
const QRect kNameRect(0, 140, 134, 20);
const QRect kRenameRect(134, 140, 20, 20);
const QRect kBatteryRect(0, 158, 70, 17);
const QString kPictureStyle = QStringLiteral("background:rgba(224,224,224,1);");

} // namespace

HomePenInfoWidget::HomePenInfoWidget(QWidget* parent)
    : QWidget(parent)
{
    m_pPicture = new QLabel(this);
    m_pPicture->setGeometry(kPictureRect);
    m_pPicture->setStyleSheet(kPictureStyle);
    // Stretches the pixmap to the label's 152 x 138 without keeping its proportions.
    m_pPicture->setScaledContents(true);
    m_pPicture->installEventFilter(this);
    m_pName = new FixLengTextLabel(this);
    m_pName->setObjectName(QStringLiteral("HomeLabelName"));
    m_pName->setGeometry(kNameRect);
    m_pRename = new QPushButton(this);
    m_pRename->setObjectName(QStringLiteral("pushButton_editApp_Tablet"));
    m_pRename->setGeometry(kRenameRect);
    m_pRename->hide();
    connect(m_pRename, &QPushButton::clicked, this, &HomePenInfoWidget::CustomButtonClicked);
    m_pBattery = new BatteryWidget(this);
    m_pBattery->setGeometry(kBatteryRect);
    m_pBattery->hide();
}

void HomePenInfoWidget::SetPicture(const QString& path)
{
    m_strPicture = path;
    m_pPicture->setPixmap(ResourcePicture::Load(path));
}

void HomePenInfoWidget::SetName(const QString& name)
{
    m_pName->SetFixLengText(name);
}

void HomePenInfoWidget::SetBatteryVisible(bool visible)
{
    m_bBattery = visible;
    // The gauge is cleared on showing as well as on hiding, so a battery value has to be set after
    // this call.
    m_pBattery->Clear();
    m_pBattery->setVisible(visible);
}

void HomePenInfoWidget::SetBatteryValue(int percent, int charging)
{
    m_pBattery->SetBatteryValue(percent, charging);
    update();
}

void HomePenInfoWidget::SetCustomButtonVisible(bool visible)
{
    m_pRename->setVisible(visible);
}

void HomePenInfoWidget::SetCellVisible(bool visible)
{
    setVisible(visible);
    emit CloseMenu();
}

void HomePenInfoWidget::CustomButtonClicked()
{
    HomeItemCustomizeMunulist menu;
    // Queued: the rename runs once the menu's own loop has ended.
    connect(&menu, &HomeItemCustomizeMunulist::MenuSelected, this, &HomePenInfoWidget::CustomizeMenuSelectedAction,
            Qt::QueuedConnection);
    // Hiding the menu ends exec() below. The connection goes away with the local menu object, so
    // repeated clicks do not pile up connections.
    connect(this, &HomePenInfoWidget::CloseMenu, menu.GetMenu(), &QWidget::hide);
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    // Opens at the cell's left edge just under the rename button: 140 + 20 puts it 160 below the
    // cell's top.
    menu.GetMenu()->exec(QPoint(topLeft.x(), topLeft.y() + m_pRename->y() + m_pRename->height()));
}

void HomePenInfoWidget::CustomizeMenuSelectedAction(QString, int id)
{
    // The owner is read when this queued call runs, not when the menu was opened.
    if (id == HomeItemCustomizeMunulist::EditDeviceName)
        emit ItemRenameClicked(m_pOwner);
}

bool HomePenInfoWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPicture && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QRect area(mapToGlobal(QPoint(0, 0)), m_pPicture->size());
        // Qt sends the release to the widget that was pressed even if the cursor has since left
        // it, so dragging away before letting go reports no click.
        if (area.contains(mouse->globalPosition().toPoint())) {
            emit ItemClicked(m_pOwner);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
