/*
 * Turns one pen's stored switches into rows of check boxes and the user's changes into signals,
 * without writing to the record itself. LoadPenSettings copies the record's values under the
 * tablets lock and sets the rows silently. A click travels from a row to
 * on_CustomizePenCheckBoxChange, which passes it on at once, except for mouse mode being switched
 * on, which goes through the modal speed dialog first. That dialog starts from the speed the last
 * load left in m_nSpeed, so a load has to come before it.
 */
#include "ui/pen/CustomizeMenu.h"

#include "engine/devices/TabletSlots.h"
#include "records/TabletRecords.h"
#include "ui/language/LanguageText.h"
#include "ui/pen/CustomizePenWidget.h"
#include "ui/pen/MouseModeSpeed.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/ShadowMarginMask.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QtDebug>

#include <mutex>

namespace {

const QSize kCustomizeMenuSize(260, 155);
constexpr int kCustomizeShadowBlur = 20;
// The style sheet rounds the frame's corners by 4 pixels (MainWindow.qss).
constexpr int kCustomizeFrameRadius = 4;
// A row is 46 pixels high, so a step of 47 leaves one pixel between rows. The tops are 0, 47, 94
// and 141, and the frame is 141 high: three rows fill it and the fourth starts just below its
// edge.
constexpr int kCustomizeItemStep = 47;

// The items' texts by number, with their English text.
struct CustomizeItemText {
    const char* key;
    const char* english;
};
// The order must follow the Action numbers, because row i gets action number i + 1 and text i.
constexpr CustomizeItemText kCustomizeItemTexts[CustomizeMenu::kItemCount] = {
    {"PenCustomMenu.PenTilt", "Pen Tilt"},
    {"PenCustomMenu.PenButtons", "Pen Buttons"},
    {"PenCustomMenu.MouseMode", "Mouse Mode"},
    {"PenCustomMenu.ClickTap", "Click & Tap"},
};

} // namespace

CustomizeMenu::CustomizeMenu(int PenID, QWidget* parent) : QWidget(parent), m_nPenID(PenID)
{
    setObjectName(QStringLiteral("CustomizeMenu"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kCustomizeMenuSize);
    auto* frame = FormBuilder::Place<QWidget>(this, "CustomizeMenuWidget", {10, 2, 240, 141});
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(kCustomizeShadowBlur);
    frame->setGraphicsEffect(shadow);
    new ShadowMarginMask(this, frame, kCustomizeFrameRadius);
    for (int i = 0; i < kItemCount; ++i) {
        auto* item = new CustomizePenWidget(frame);
        item->setObjectName(QString::fromLatin1(FormBuilder::NumberedName("CustomizeMenu", i + 1)));
        item->setGeometry(0, i * kCustomizeItemStep, CustomizePenWidget::kWidth, CustomizePenWidget::kHeight);
        item->SetActionNum(i + 1);
        connect(item, &CustomizePenWidget::CustomizePenCheckBoxChange, this,
                &CustomizeMenu::on_CustomizePenCheckBoxChange);
        m_Items[i] = item;
    }
    // Click & Tap is not offered: below the visible part of the frame, and hidden.
    m_Items[ClickTap - 1]->hide();
    for (int i = 0; i < kItemCount; ++i)
        m_Items[i]->SetItemText(LanguageText(QString::fromLatin1(kCustomizeItemTexts[i].key),
                                             QString::fromLatin1(kCustomizeItemTexts[i].english)));
}

// Numbers count from 1 as in Action; a number outside 1..4 gives null, so callers have to check.
CustomizePenWidget* CustomizeMenu::Item(int number) const
{
    return number >= 1 && number <= kItemCount ? m_Items[number - 1] : nullptr;
}

void CustomizeMenu::LoadPenSettings(TABLETXMLDATA* data)
{
    if (!data)
        return;
    const bool large = m_nPenID == 0;
    int tiltOff, buttonsOff, relative, tipClickOff;
    {
        // The lock covers only the copying. The widgets are set from the local copies after it is
        // released, so it is not held during interface work.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tiltOff = large ? data->LargePen_DisablePenTilt : data->ThinPen_DisablePenTilt;
        buttonsOff = large ? data->LargePen_DisablePenButtons : data->ThinPen_DisablePenButtons;
        relative = large ? data->LargePen_RelativeCoords : data->ThinPen_RelativeCoords;
        tipClickOff = large ? data->LargePen_DisableTipClick : data->ThinPen_DisableTipClick;
        m_nSpeed = large ? data->LargePen_RelativeCoordsSpeed : data->ThinPen_RelativeCoordsSpeed;
    }
    qInfo() << "LoadPenSettings" << m_nPenID << tiltOff << buttonsOff << relative << tipClickOff;
    // Tilt, buttons and tip click are stored as "disable" flags, so a stored 0 shows as on;
    // relative coordinates are stored directly, so there a non-zero value shows as on.
    m_Items[PenTilt - 1]->SetChecked(tiltOff == 0);
    m_Items[PenButtons - 1]->SetChecked(buttonsOff == 0);
    m_Items[MouseMode - 1]->SetChecked(relative != 0);
    m_Items[ClickTap - 1]->SetChecked(tipClickOff == 0);
}

void CustomizeMenu::on_CustomizePenCheckBoxChange(int nActionNum, int bChecked)
{
    qInfo() << "on_CustomizePenCheckBoxChange" << nActionNum << bChecked;
    // Switching mouse mode off needs no speed and goes out like the other switches.
    if (nActionNum != MouseMode || bChecked < 1) {
        emit CustomizeMenuAction(m_nPenID, nActionNum, bChecked);
        return;
    }
    // Mouse mode on: only with a speed.
    MouseModeSpeed dialog(parentWidget());
    dialog.SetMouseSpeed(m_nSpeed);
    dialog.MoveToParentCenter();
    if (dialog.exec() == QDialog::Accepted) {
        const int speed = dialog.GetMouseSpeed();
        qInfo() << "GetMouseSpeed" << speed;
        emit CustomizeMenuAction(m_nPenID, MouseModeWithSpeed, speed);
        return;
    }
    // Nothing was stored: the switch shows the stored state (off) again.
    m_Items[MouseMode - 1]->SetChecked(false);
}

bool CustomizeMenu::event(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hide();
    return QWidget::event(event);
}
