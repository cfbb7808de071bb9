// The settings window's pen pages, their device buttons and pictures: one button per device
// page (at most five) on each pen page, the pen pictures of the current device's model with
// the button under the pointer lit, and the brush picture of a pen's pressure level.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/PressBezier.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/widgets/FixLengTextButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSignalMapper>
#include <QSlider>

#include <algorithm>
#include <mutex>
#include <utility>

namespace {

using PenTabsLock = std::lock_guard<std::recursive_mutex>;

// The lit part of a pen picture by position: 0 eraser, 1 middle, 2 bottom, 3 top.
const char* const kPenPictureParts[] = {"_eraser", "_mid", "_bottom", "_up"};

// The model suffix of the pen pictures of a device type ("" the plain pens); false for a
// type without pictures of its own.
bool PenPictureModel(int type, QString& suffix)
{
    switch (type) {
    case 16:
    case 17:
        suffix.clear();
        return true;
    case 18:
        suffix = QStringLiteral("12");
        return true;
    case 21:
        suffix = QStringLiteral("15");
        return true;
    case 19:
    case 20:
    case DeviceType::Display24:
    case DeviceType::Display16:
        suffix = QStringLiteral("30");
        return true;
    default:
        return false;
    }
}

// The brush picture of a pressure level, fitted to its label.
void ShowPenBrush(QSlider* slider, QLabel* brush, int level)
{
    {
        const QSignalBlocker blocker(slider);
        slider->setValue(level);
    }
    const int clamped = std::clamp(level, PressureLevelMin, PressureLevelMax);
    brush->setPixmap(QPixmap(QStringLiteral(":/image/Res/Brush_%1.png").arg(clamped - PressureLevelMin + 1)));
    brush->setScaledContents(true);
}

} // namespace

void MainWindow::UpdatePenTabletTabs()
{
    const bool built = ui->isBuilt(Ui_MainWindow::Page::Pens);
    m_PenPagesPending.deviceTabs = !built;
    if (built)
        ShowPenTabletTabs();
    int type = 0;
    {
        PenTabsLock lock(g_TabletsMutex);
        if (!HeldCurrentTablet())
            return;
        type = m_pCurTablet->m_DeviceAttributes.TabletType;
        if (type == DeviceType::Receiver) {
            // A receiver shows the pens of its first pen tablet.
            type = 0;
            for (const SUBDEVICE& sub : std::as_const(m_pCurTablet->m_SubDevices)) {
                if (DeviceType::isPenTablet(sub.Type)) {
                    type = sub.Type;
                    break;
                }
            }
        }
    }
    if (type != 0)
        SetPenPictures(short(type));
}

void MainWindow::ShowPenTabletTabs()
{
    QHBoxLayout* layouts[] = {ui->LPenhorizontalLayout, ui->TPenhorizontalLayout};
    FixLengTextButton** rows[] = {m_LargePenTabButtons, m_ThinPenTabButtons};
    for (int r = 0; r < 2; ++r) {
        for (int i = 0; i < kPenTabButtonCount; ++i) {
            if (FixLengTextButton* button = std::exchange(rows[r][i], nullptr)) {
                layouts[r]->removeWidget(button);
                m_pPenTabMapper->removeMappings(button);
                button->disconnect();
                delete button;
            }
        }
    }

    const int count = int(m_PentabletWidgetList.size());
    const int width = ui->LargePenTabwidget->width() / std::max(count, 1);
    for (int i = 0; i < count && i < kPenTabButtonCount; ++i) {
        CTablet* tablet = m_PentabletWidgetList[i]->GetTablet();
        QString name;
        bool hasRecord = false;
        {
            // A device that left its slot (its removal on the way) gets no button.
            PenTabsLock lock(g_TabletsMutex);
            if (const TABLETXMLDATA* data = TabletSlots::holds(tablet) ? tablet->GetTabletXmlData() : nullptr) {
                hasRecord = true;
                name = RecordText(data->name);
            }
        }
        if (!hasRecord)
            continue;   // no button, but the index stays the page's
        const QString objectName = QLatin1String(tablet == m_pCurTablet ? "DeviceTabSelected" : "DeviceTabNormal");
        for (int r = 0; r < 2; ++r) {
            auto* button = new FixLengTextButton;
            button->setObjectName(objectName);
            button->setMaximumWidth(width);
            button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
            button->resize(width, button->sizeHint().height());
            button->SetFixLengText(name);
            layouts[r]->addWidget(button);
            connect(button, &QPushButton::clicked, m_pPenTabMapper, qOverload<>(&QSignalMapper::map));
            m_pPenTabMapper->setMapping(button, i);
            rows[r][i] = button;
        }
    }
    ui->LargePenTabwidget->setVisible(count > 1);
    ui->ThinPenTabwidget->setVisible(count > 1);
}

void MainWindow::onSelectLPenTabWidget(int index)
{
    if (index < 0 || index >= m_PentabletWidgetList.size())
        return;
    SetCurrentTablet(m_PentabletWidgetList[index]->GetTablet());
    ui->preference_items->SetCurrentItem(index, true);
    UpdatePenPage();
    UpdatePenTabletTabs();
}

void MainWindow::SetPenPictures(short deviceType)
{
    m_nPenDeviceType = deviceType;
    QString suffix;
    if (!PenPictureModel(deviceType, suffix))
        return;
    if (ui->isBuilt(Ui_MainWindow::Page::Pens))
        ShowPenPictures(suffix);
    else
        m_PenPagesPending.pictures = suffix;
}

void MainWindow::ShowPenPictures(const QString& suffix)
{
    for (auto [label, pen] : {std::pair{ui->label_large_pen_icon, "lpen"}, {ui->label_thin_pen_icon, "tpen"}}) {
        label->setStyleSheet(QStringLiteral("image: url(:/image/Res/%1%2.png)").arg(QLatin1String(pen), suffix));
        label->repaint();
    }
}

void MainWindow::SetPenButtonPicture(QWidget* label, bool highlight, int penId, int position)
{
    if (!label)
        return;
    QString name = QLatin1String(penId == 0 ? "lpen" : "tpen");
    if (highlight && position >= 0 && position < int(std::size(kPenPictureParts)))
        name += QLatin1String(kPenPictureParts[position]);
    QString suffix;
    if (PenPictureModel(m_nPenDeviceType, suffix))
        name += suffix;
    label->setStyleSheet(QStringLiteral("image:url(:/image/Res/") + name + QStringLiteral(".png);"));
    label->repaint();
}

void MainWindow::SetLargePenBrushLevel(int level)
{
    ShowPenBrush(ui->pens()->horizontalSlider_large, ui->pens()->label_brushLargePen, level);
}

void MainWindow::SetThinPenBrushLevel(int level)
{
    ShowPenBrush(ui->pens()->horizontalSlider_thin, ui->pens()->label_brushThinPen, level);
}
