// The device page's controls: corner-light colour and level, device buttons, Disable Ink and
// the restore of the defaults.

#include "ui/pen/PentabletWidget.h"

#include "engine/devices/CTablet.h"
#include "engine/devices/SaveLockHold.h"
#include "engine/devices/TabletSlots.h"
#include "records/CornerLightColors.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/KeyCombox.h"
#include "ui/pen/PenDisplayWidget.h"
#include "ui/pen/TabletCornerWidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QtDebug>

#include <memory>
#include <mutex>

namespace {

using TabletsLock = std::lock_guard<std::recursive_mutex>;

constexpr int kKeyCount = PentabletWidgetForm::kKeyCount;
const QString kTransparent = QStringLiteral("transparent");
const QString kHighlightOn = QStringLiteral("background:rgba(255,195,15,1);");
const QString kHighlightOff = QStringLiteral("background:transparent;");

} // namespace

// What a light change needs of the device.
struct PentabletWidget::LightTarget {
    // These are copies taken under g_TabletsMutex, so the light can be sent after the lock is
    // dropped.
    int tabletType = 0;
    // Filled only by the colour handler; the slider handler has the new level as its argument.
    int level = 0;
    bool turnedKeysOff = false;   // a type-48 display turned, with its keys off
    bool subDeviceFound = false;
    SUBDEVICE subDevice{};
};

// --- showing a set ---------------------------------------------------------------------------

void PentabletWidget::LoadAppSettings(bool applyToDevice)
{
    if (!m_pTablet)
        return;
    // Everything the controls need is copied under the lock, then shown and sent without it. When
    // no set is found, the controls, the light colour and the device stay as they were.
    bool inkOff = false;
    KeyShown keys[kKeyCount];
    int color = 0;
    int level = 0;
    {
        TabletsLock lock(g_TabletsMutex);
        const TABLETAPPCONFIG* config = HeldConfig();
        if (!config)
            return;
        inkOff = config->TablePC != 0;
        for (int k = 0; k < kKeyCount; ++k)
            keys[k] = ShownKey(config->K[k].func);
        color = config->color;
        level = config->colorbright;
    }
    // Done for an unmade page too, so that a later SendCornerLightColor has the right colour. The
    // value is checked because it becomes an index and the set may hold a number outside the
    // table.
    if (m_nDeviceType != DeviceType::Display16)
        m_iLightColor = CornerLightColors::checkedColor(color);
    if (m_bBuilt) {
        // The combos are filled without a signal blocker, so the save lock is held over the whole
        // refill.
        SaveLockHold saveLock(m_pTablet);
        {
            const QSignalBlocker blocker(ui.DisableInkCheckBox);
            ui.DisableInkCheckBox->setChecked(inkOff);
        }
        if (m_nDeviceType != DeviceType::Display16) {
            KeyCombox* combos[kKeyCount] = {ui.PenDisplayLeftCMB, ui.PenDisplayMidCMB, ui.PenDisplayRightCMB};
            for (int k = 0; k < kKeyCount; ++k)
                combos[k]->SetAction(keys[k].action, keys[k].text.constData());
            ShowLightColor(m_iLightColor, level);
        }
        // Has to follow ShowLightColor, because the frame takes its colour from the button checked
        // there.
        ShowFrameColor();
    }
    // Does not depend on the widgets: making a set current changes the lights even when the page
    // was never shown.
    if (applyToDevice && m_nDeviceType != DeviceType::Display16)
        SendLight(CornerLightColors::entry(m_iLightColor, level), nullptr);
}

// Selects the colour button and sets the slider, both without their handlers.
void PentabletWidget::ShowLightColor(int color, int level)
{
    {
        const QSignalBlocker blocker(m_pColorGroup);
        ui.PenDisplayCLRB[CornerLightColors::checkedColor(color)]->setChecked(true);
    }
    const QSignalBlocker blocker(ui.PenDisplayHorizontalSlider);
    ui.PenDisplayHorizontalSlider->setValue(CornerLightColors::checkedLevel(level));
}

// Frames the device picture in the selected colour button's colour.
void PentabletWidget::ShowFrameColor()
{
    QAbstractButton* selected = m_pColorGroup->checkedButton();
    const QString colour = selected ? selected->text() : QString::fromLatin1(PentabletWidgetForm::kFrameColors[0]);
    if (m_nDeviceType == DeviceType::Display24)
        ui.PendisplayWidget1->SetButtonBorderColor(colour);
    else if (m_nDeviceType == DeviceType::Display16)
        ui.PendisplayWidget1->SetButtonBorderColor(kTransparent);
    else
        ui.PenTabletWidget2->SetLightColor(colour);
}

void PentabletWidget::SendLight(const CORNERLIGHTCOLOR& rgb, const SUBDEVICE* target)
{
    // Callers must have checked m_pTablet. A null target addresses the device itself, otherwise
    // the light goes to that sub-device of a receiver. Each colour part keeps only its low eight
    // bits.
    m_pTablet->SetLightColor(quint8(rgb.red), quint8(rgb.green), quint8(rgb.blue), target);
}

void PentabletWidget::Save()
{
    // The callers here check m_pTablet and release their g_TabletsMutex lock first.
    m_pTablet->SaveTabletKeyConfig();
}

void PentabletWidget::SendCornerLightColor()
{
    if (!m_pTablet || m_nDeviceType == DeviceType::Display16)
        return;
    int level = 0;
    {
        TabletsLock lock(g_TabletsMutex);
        const TABLETAPPCONFIG* config = HeldConfig();
        if (!config)
            return;
        level = config->colorbright;
    }
    // The colour comes from the page, already checked against the table, while the level is read
    // fresh from the set.
    SendLight(CornerLightColors::entry(m_iLightColor, level), nullptr);
}

// --- corner light ----------------------------------------------------------------------------

// With g_TabletsMutex held and a set on view.
bool PentabletWidget::ReadLightTarget(LightTarget& target) const
{
    // Leaves the target untouched when the device has no record. The record pointer is used only
    // inside this call, under the caller's lock.
    const TABLETXMLDATA* data = m_pTablet->GetTabletXmlData();
    if (!data)
        return false;
    target.tabletType = m_pTablet->m_DeviceAttributes.TabletType;
    target.turnedKeysOff = data->Orientation != 0 && data->RotateDisableKey != 0;
    // Only a receiver needs the sub-device, looked up by the record's key; for other types
    // subDeviceFound stays false.
    if (target.tabletType == DeviceType::Receiver)
        target.subDeviceFound = m_pTablet->FindSubDevice(&target.subDevice, data->key) != 0;
    return true;
}

void PentabletWidget::on_PenTableColorRadioBtnToggled(int id, bool on)
{
    qInfo() << "operatingFadioBtnFunToggled" << id << "--" << on;
    // Changing the selection reports twice, off for the old button and on for the new one; only
    // the second is acted on. The id is checked since it indexes PenDisplayCLRB below.
    if (!on || !m_pTablet || id < 0 || id >= PentabletWidgetForm::kColorCount)
        return;
    LightTarget target;
    bool changed = false;
    {
        TabletsLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldConfig();
        // Both lookups come before the first write, so a missing set or record leaves everything
        // unchanged.
        if (!config || !ReadLightTarget(target))
            return;
        target.level = config->colorbright;
        // Has to be compared before the next line overwrites the value: a set holding 12, shown as
        // colour 0, gives true for id 0.
        changed = config->color != id;
        config->color = qint16(id);
    }
    // The colour the lights already have: kept in the set, nothing sent; saved only when the
    // set held another value (one outside the table, shown as the first colour).
    if (id == m_iLightColor) {
        if (changed)
            Save();
        return;
    }
    // Updated only after the comparison above; set earlier, every change would look like the
    // colour already lit and none would be sent.
    m_iLightColor = id;
    const QString colour = ui.PenDisplayCLRB[id]->text();
    const int t = target.tabletType;
    if (t == DeviceType::Receiver) {
        // Without a sub-device nothing is sent, yet the picture and the set still take the new
        // colour.
        if (target.subDeviceFound)
            SendLight(CornerLightColors::entry(id, target.level), &target.subDevice);
        ui.PenTabletWidget2->SetLightColor(colour);
    } else if (DeviceType::isPenTablet(t)) {
        SendLight(CornerLightColors::entry(id, target.level), nullptr);
        ui.PenTabletWidget2->SetLightColor(colour);
    } else if (t == DeviceType::Display24) {
        // A turned display with its keys off gets level 0 while the set keeps its own: with level
        // 3 stored, the entry for level 0 goes out.
        SendLight(CornerLightColors::entry(id, target.turnedKeysOff ? 0 : target.level), nullptr);
        ui.PendisplayWidget1->SetButtonBorderColor(colour);
    } else if (t == DeviceType::Display16) {
        ui.PendisplayWidget1->SetButtonBorderColor(kTransparent);
    }
    Save();
}

void PentabletWidget::on_PenDisplayHorizontalSlider_valueChanged(int level)
{
    if (!m_pTablet)
        return;
    LightTarget target;
    int color = 0;
    {
        TabletsLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldConfig();
        if (!config || !ReadLightTarget(target))
            return;
        config->colorbright = qint16(level);
        color = config->color;
    }
    // Only the lights follow the level; the picture's frame depends on the colour alone and is
    // left as it is.
    const int t = target.tabletType;
    if (t == DeviceType::Receiver) {
        if (target.subDeviceFound)
            SendLight(CornerLightColors::entry(color, level), &target.subDevice);
    } else if (DeviceType::isPenTablet(t)) {
        SendLight(CornerLightColors::entry(color, level), nullptr);
    } else if (t == DeviceType::Display24) {
        SendLight(CornerLightColors::entry(color, target.turnedKeysOff ? 0 : level), nullptr);
    }
    // Reached also when nothing could be sent, so the level is kept for the next time the set's
    // light goes out.
    Save();
}

// --- Disable Ink -----------------------------------------------------------------------------

void PentabletWidget::on_DisableInkCheckBox_stateChanged(int state)
{
    if (!m_pTablet)
        return;
    {
        TabletsLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldConfig();
        if (!config)
            return;
        // Qt's states are 0 unchecked, 1 partly checked and 2 checked; the last two are both
        // stored as 1.
        config->TablePC = state != 0 ? 1 : 0;
    }
    Save();
}

void PentabletWidget::UpdateDisableInkCheckBox()
{
    // A page not made yet shows the set when it is made.
    if (!m_bBuilt)
        return;
    bool inkOff = false;
    {
        TabletsLock lock(g_TabletsMutex);
        const TABLETAPPCONFIG* config = HeldConfig();
        if (!config)
            return;
        inkOff = config->TablePC != 0;
    }
    // Without the blocker a changed box would run the handler above and save a set that was only
    // being shown.
    const QSignalBlocker blocker(ui.DisableInkCheckBox);
    ui.DisableInkCheckBox->setChecked(inkOff);
}

// --- device buttons --------------------------------------------------------------------------

void PentabletWidget::OnTabletKey1ComBoxChange(short id, short iAction, QString strCustom)
{
    // The three slots differ only in the button's index, which counts from 0 while their names
    // count from 1.
    ChangeKey(0, id, iAction, strCustom);
}

void PentabletWidget::OnTabletKey2ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangeKey(1, id, iAction, strCustom);
}

void PentabletWidget::OnTabletKey3ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangeKey(2, id, iAction, strCustom);
}

void PentabletWidget::ChangeKey(int key, short id, short iAction, const QString& strCustom)
{
    if (!m_pTablet)
        return;
    QByteArray text = strCustom.toUtf8();
    // This action is a request rather than a function, so id, action and text are all replaced by
    // the default's before the write. Without a default the button keeps its function.
    if (iAction == kRestoreDefaultAction) {
        auto def = std::make_unique<TABLETAPPCONFIG>();
        if (!GetDefaultAppConfig(*def))
            return;
        const KEYFUNDATA& func = def->K[key].func;
        id = func.id;
        iAction = func.Actid;
        text = ShownKey(func).text;
    }
    KeyShown shown;
    {
        // GetDefaultAppConfig has let go of the lock by now, so the set is looked up here and not
        // carried over.
        TabletsLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldConfig();
        if (!config)
            return;
        KEYFUNDATA& func = config->K[key].func;
        func.id = id;
        func.Actid = iAction;
        SetRecordText(func.text, text);
        // Read back from the record, because SetRecordText may have cut the text; the combo then
        // shows what is stored.
        shown = ShownKey(func);
    }
    if (shown.text.size() < text.size())
        qWarning("Device button %d: its function text of %lld bytes was cut to %lld bytes", key + 1,
                 static_cast<long long>(text.size()), static_cast<long long>(shown.text.size()));
    // A page not built yet shows the set when it is.
    if (m_bBuilt) {
        KeyCombox* combos[kKeyCount] = {ui.PenDisplayLeftCMB, ui.PenDisplayMidCMB, ui.PenDisplayRightCMB};
        combos[key]->SetAction(shown.action, shown.text.constData());
    }
    Save();
}

void PentabletWidget::onTableButton1LabelHighLight(bool on)
{
    HighlightKey(0, on);
}

void PentabletWidget::onTableButton2LabelHighLight(bool on)
{
    HighlightKey(1, on);
}

void PentabletWidget::onTableButton3LabelHighLight(bool on)
{
    HighlightKey(2, on);
}

void PentabletWidget::HighlightKey(int key, bool on)
{
    QLabel* tabletMarks[kKeyCount] = {ui.PenTabletBtn1Label, ui.PenTabletBtn2Label, ui.PenTabletBtn3Label};
    QLabel* displayMarks[kKeyCount] = {ui.PenDisplayBtn1label, ui.PenDisplayBtn2label, ui.PenDisplayBtn3label};
    // The marks of both pictures are styled, since the form makes both whatever the device. The
    // key indexes the arrays unchecked and must be 0 to 2.
    for (QLabel* mark : {tabletMarks[key], displayMarks[key]}) {
        mark->setStyleSheet(on ? kHighlightOn : kHighlightOff);
        mark->repaint();
    }
}

// --- defaults --------------------------------------------------------------------------------

bool PentabletWidget::GetDefaultAppConfig(TABLETAPPCONFIG& out) const
{
    if (!m_pTablet)
        return false;
    // Held until the defaults are copied out, because the path and the device record lie in data
    // this lock guards. The mutex is recursive, so a caller may hold it already.
    TabletsLock lock(g_TabletsMutex);
    const TABLETAPPCONFIG* config = HeldConfig();
    if (!config)
        return false;
    const auto part = DeviceType::isPenDisplay(m_nDeviceType) ? CXmlConfig::ProfilePart::Display
                                                              : CXmlConfig::ProfilePart::Tablet;
    return CXmlConfig::DefaultAppConfig(out, RecordText(config->path), m_pTablet->GetTabletXmlData(), part);
}

void PentabletWidget::RestoreDefaults()
{
    if (!m_pTablet)
        return;
    int type = 0;
    {
        TabletsLock lock(g_TabletsMutex);
        if (!TabletInSlot())
            return;
        // The first tablet or display among the sub-devices decides the type; other kinds are
        // passed over. With none, nothing is restored.
        for (const SUBDEVICE& sub : std::as_const(m_pTablet->m_SubDevices)) {
            if (DeviceType::isPenTablet(sub.Type) || DeviceType::isPenDisplay(sub.Type)) {
                type = sub.Type;
                break;
            }
        }
    }
    if (type == 0)
        return;
    auto def = std::make_unique<TABLETAPPCONFIG>();
    bool restored = false;
    {
        // Held while the set and the controls change; the block ends it before the single Save
        // below.
        SaveLockHold saveLock(m_pTablet);
        if (!GetDefaultAppConfig(*def))
            return;
        KeyShown keys[kKeyCount];
        int color = 0;
        int level = 0;
        bool inkOff = false;
        {
            TabletsLock lock(g_TabletsMutex);
            // Found again, since the lock was free after the defaults were read and the set may
            // have gone in between.
            TABLETAPPCONFIG* config = HeldConfig();
            if (!config)
                return;
            // The 16-inch display has no buttons, so its stored functions are left alone while the
            // light and ink values are still reset.
            if (type != DeviceType::Display16) {
                for (int k = 0; k < kKeyCount; ++k) {
                    config->K[k].func = def->K[k].func;
                    keys[k] = ShownKey(config->K[k].func);
                }
            }
            config->color = def->color;
            config->colorbright = def->colorbright;
            config->TablePC = def->TablePC;
            color = config->color;
            level = config->colorbright;
            inkOff = config->TablePC != 0;
            restored = true;
        }
        if (m_bBuilt && type != DeviceType::Display16) {
            KeyCombox* combos[kKeyCount] = {ui.PenDisplayLeftCMB, ui.PenDisplayMidCMB, ui.PenDisplayRightCMB};
            for (int k = 0; k < kKeyCount; ++k)
                combos[k]->SetAction(keys[k].action, keys[k].text.constData());
            ShowLightColor(color, level);
        }
        // Separate from the block above because the check box is refreshed for the 16-inch display
        // too.
        if (m_bBuilt) {
            const QSignalBlocker blocker(ui.DisableInkCheckBox);
            ui.DisableInkCheckBox->setChecked(inkOff);
        }
    }
    if (restored)
        Save();
}

void PentabletWidget::on_PenDisplayRestoreBtn_clicked()
{
    // The page may go while the question is up (its device removed): the box closes with it,
    // and nothing of the page is touched after.
    const QPointer<PentabletWidget> self(this);
    bool accepted = false;
    {
        ApplyToAllAPP box(this);
        box.SetTipsType(ApplyToAllAPP::ResetNamed, DeviceDisplayName());
        // The page's destructor emits this signal, which ends exec as rejected.
        connect(this, &PentabletWidget::PenTabletChange, &box, &QDialog::reject);
        box.MoveToParentCenter();
        box.setModal(true);
        accepted = box.exec() == QDialog::Accepted;
    }
    // self is tested first: it is null once the page is gone, and no member may be used then.
    if (self && accepted)
        RestoreDefaults();
}
