// The settings window's pen pages: the seven pen-button combos, the refresh of both pages from
// the current device and application, restoring a pen's defaults, and the Customize pop-up
// with its pen switches. The device buttons and pictures are in MainWindowPenTabs.cpp.

#include "app/window/MainWindow.h"

#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/SaveLockHold.h"
#include "engine/devices/TabletSlots.h"
#include "records/PressBezier.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CXmlConfig.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/CustomizeMenu.h"

#include <QDialog>
#include <QListWidgetItem>
#include <QtDebug>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

using PenPagesLock = std::lock_guard<std::recursive_mutex>;

// The two ids also serve as the pen number handed to CustomizeMenu, which comes back through
// onPenCustomizeSelect.
constexpr int kPenPageLargePen = 0;
constexpr int kPenPageThinPen = 1;
// A combo's menu entry that puts back the button's default.
constexpr short kPenRestoreDefaultAction = 10;
// Where the Customize pop-up opens, from the window's top-left corner.
const QPoint kPenCustomizeOffset(724, 175);

// Returns a reference into the given set, so it lives no longer than that set; for a device's
// record use it under g_TabletsMutex. Any id other than 0 selects the thin pen, so an id from
// outside has to be checked first.
PENXMLDATA& PenPagePen(TABLETAPPCONFIG& config, int penId)
{
    return penId == kPenPageLargePen ? config.LargePen : config.ThinPen;
}

} // namespace

// The seven combos: pen, button, menu type, lit part of the picture.
struct MainWindow::PenComboRow {
    // A pointer to a member, not to a widget: the table can be static and is resolved against the
    // window's ui at each use.
    KeyCombox* Ui_MainWindow::*combo;
    int penId;
    // Index into the pen's PenBtn array. It differs from the row and from the picture part: the
    // large pen's top combo is row 1, button 3, part 3, its middle combo row 2, button 2, part 1.
    int button;
    int menuType;
    int picturePart;
    void (MainWindow::*change)(short, short, QString);
    void (MainWindow::*highlight)(bool);
};

// The row is not range-checked: 0 to 6 are valid. The slots below pass their row as a literal
// number, so moving a line in this table means changing the matching change and highlight slots
// too.
const MainWindow::PenComboRow& MainWindow::PenCombo(int row)
{
    // Picture parts: 0 eraser, 1 middle, 2 bottom, 3 top.
    static const PenComboRow rows[] = {
        {&Ui_MainWindow::LargePenBottomCMB_eraser, kPenPageLargePen, 0, KeyCombox::PenEraserMenu, 0,
         &MainWindow::OnLargePenKeyEraserComBoxChange, &MainWindow::onLargePenEraserLabelHighLight},
        {&Ui_MainWindow::LargePenBottomCMB_top, kPenPageLargePen, 3, KeyCombox::LargePenMenu, 3,
         &MainWindow::OnLargePenKey2ComBoxChange, &MainWindow::onLargePenTopLabelHighLight},
        {&Ui_MainWindow::LargePenBottomCMB_middle, kPenPageLargePen, 2, KeyCombox::LargePenMenu, 1,
         &MainWindow::OnLargePenKey1ComBoxChange, &MainWindow::onLargePenMidLabelHighLight},
        {&Ui_MainWindow::LargePenBottomCMB_bottom, kPenPageLargePen, 1, KeyCombox::LargePenMenu, 2,
         &MainWindow::OnLargePenKey3ComBoxChange, &MainWindow::onLargePenBottomLabelHighLight},
        {&Ui_MainWindow::ThinPenEraserCMB, kPenPageThinPen, 0, KeyCombox::PenEraserMenu, 0,
         &MainWindow::OnThinPenKeyEraserComBoxChange, &MainWindow::onThinPenEraserLabelHighLight},
        {&Ui_MainWindow::ThinPenTopCMB, kPenPageThinPen, 3, KeyCombox::ThinPenMenu, 3,
         &MainWindow::OnThinPenKey2ComBoxChange, &MainWindow::onThinPenTopLabelHighLight},
        {&Ui_MainWindow::ThinPenBottomCMB, kPenPageThinPen, 2, KeyCombox::ThinPenMenu, 2,
         &MainWindow::OnThinPenKey1ComBoxChange, &MainWindow::onThinPenBottomLabelHighLight},
    };
    return rows[row];
}

namespace {
// Must equal the number of rows in PenCombo's table, four for the large pen and three for the thin
// one. A larger value would read past the table's end; a smaller one would leave combos
// unconnected and unrefreshed.
constexpr int kPenComboCount = 7;
} // namespace

// Meant to run once per window: the connections are not unique, so a second call would make every
// menu choice run its slot twice.
void MainWindow::InitPenKeyCombox()
{
    for (int row = 0; row < kPenComboCount; ++row) {
        const PenComboRow& r = PenCombo(row);
        KeyCombox* combo = ui->pens()->*r.combo;
        combo->SetMenuType(r.menuType);
        connect(combo, &KeyCombox::KeyComBoxChange, this, r.change);
        connect(combo, &KeyCombox::HighLignSignal, this, r.highlight);
        connect(this, &MainWindow::PenTabletChange, combo, &KeyCombox::OnHideDialog);
    }
}

// --- the current device and its set ------------------------------------------------------

void MainWindow::SetCurrentTablet(CTablet* tablet)
{
    // The set and the device change under one hold of the mutex, so another holder never sees the
    // new device paired with the old device's set. Setting the same device again keeps the set.
    PenPagesLock lock(g_TabletsMutex);
    if (tablet != m_pCurTablet)
        m_pCurAppConfig = nullptr;
    m_pCurTablet = tablet;
}

// Call it with g_TabletsMutex held, and use the result under that hold. The remembered pointer is
// only compared with the slots, never dereferenced, so a device that has left its slot gives null
// instead of an access to freed memory.
CTablet* MainWindow::HeldCurrentTablet() const
{
    if (!m_pCurTablet)
        return nullptr;
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        if (TabletSlots::at(slot) == m_pCurTablet)
            return m_pCurTablet;
    }
    return nullptr;
}

TABLETAPPCONFIG* MainWindow::HeldPenConfig() const
{
    return HeldAppConfig(HeldCurrentTablet(), m_pCurAppConfig);
}

// Confirms that a remembered set still belongs to the device, by comparing addresses alone; config
// is not dereferenced here. The slot check has to come first, because GetTabletXmlData already
// reads the device.
TABLETAPPCONFIG* MainWindow::HeldAppConfig(CTablet* tablet, TABLETAPPCONFIG* config)
{
    if (!tablet || !config)
        return nullptr;
    bool inSlot = false;
    for (int slot = 0; slot < kTabletSlotCount && !inSlot; ++slot)
        inSlot = TabletSlots::at(slot) == tablet;
    if (!inSlot)
        return nullptr;
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    if (!data)
        return nullptr;
    // The general set is a member of the record itself, while the applications' sets are separate
    // objects held by pointer in the list, hence two comparisons.
    if (config == &data->CurrentConfig)
        return config;
    for (TABLETAPPCONFIG* held : std::as_const(data->appConfigs)) {
        if (held == config)
            return held;
    }
    return nullptr;
}

// An application without a set of its own gets the general CurrentConfig, so null means no device
// or no record, not an unknown application. The result points into the record: call and use it
// under g_TabletsMutex.
TABLETAPPCONFIG* MainWindow::GetTabletAppConfig(QString appName, CTablet* tablet)
{
    TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
    if (!data)
        return nullptr;
    if (TABLETAPPCONFIG* config = FindAppConfig(*data, appName))
        return config;
    return &data->CurrentConfig;
}

bool MainWindow::GetDefaultAppConfig(TABLETAPPCONFIG* out, const char* appPath, CTablet* tablet)
{
    if (!out || !appPath)
        return false;
    // The path field has a fixed size and may lack a closing zero when full; strnlen stops at
    // AppPathSize instead of running on.
    const QString path = QString::fromUtf8(appPath, qsizetype(::strnlen(appPath, AppPathSize)));
    // ChangePenButton and RestorePenDefaults call this with the mutex already held, which works
    // because it is recursive.
    PenPagesLock lock(g_TabletsMutex);
    return CXmlConfig::DefaultAppConfig(*out, path, tablet ? tablet->GetTabletXmlData() : nullptr,
                                        CXmlConfig::ProfilePart::Tablet);
}

// --- refreshing the pages ------------------------------------------------------------------

void MainWindow::UpdatePenPage()
{
    if (!m_pCurTablet)
        return;
    const QString appName = ui->widget_apps->GetCurItemName();
    {
        PenPagesLock lock(g_TabletsMutex);
        // The lookup goes through HeldCurrentTablet, so a device that has left its slot sets the
        // remembered set to null, and the page keeps what it showed.
        m_pCurAppConfig = GetTabletAppConfig(appName, HeldCurrentTablet());
        if (!m_pCurAppConfig)
            return;
    }
    ShowPenPageKeys();
}

// Works in two steps: everything needed is copied from the records under g_TabletsMutex, then the
// widgets are filled from the copies after its release. Widget calls can emit signals whose slots
// go back to the records.
void MainWindow::ShowPenPageKeys()
{
    // The combos are not touched while the page is unbuilt; the flag records that a refresh is
    // still owed.
    if (!ui->isBuilt(Ui_MainWindow::Page::Pens)) {
        m_PenPagesPending.keys = true;
        return;
    }
    m_PenPagesPending.keys = false;
    KeyShown shown[kPenComboCount];
    int largeLevel = 0;
    int thinLevel = 0;
    int type = 0;
    CTablet* tablet = nullptr;
    {
        PenPagesLock lock(g_TabletsMutex);
        TABLETAPPCONFIG* config = HeldPenConfig();
        if (!config)
            return;
        tablet = m_pCurTablet;
        for (int row = 0; row < kPenComboCount; ++row) {
            const PenComboRow& r = PenCombo(row);
            // Rows of both pens are read from the same set, so the two pages show one
            // application's state.
            shown[row] = ShownKey(PenPagePen(*config, r.penId).PenBtn[r.button].func);
        }
        const PRESSBEZIER& large = config->LargePen.Pen;
        const PRESSBEZIER& thin = config->ThinPen.Pen;
        largeLevel = PressureLevel(large.p0, large.px, large.py);
        thinLevel = PressureLevel(thin.p0, thin.px, thin.py);
        type = tablet->m_DeviceAttributes.TabletType;
    }
    {
        // Filling the page is not a user's change: the hold spans the combos and both brush
        // levels, so that a save set off by them can come to nothing.
        SaveLockHold saveLock(tablet);
        for (int row = 0; row < kPenComboCount; ++row)
            (ui->*PenCombo(row).combo)->SetAction(shown[row].action, shown[row].text.constData());
        SetLargePenBrushLevel(largeLevel);
        SetThinPenBrushLevel(thinLevel);
    }
    const bool penDisplay = DeviceType::isPenDisplay(type);
    for (int row = 0; row < kPenComboCount; ++row)
        (ui->*PenCombo(row).combo)->SetPenDisplay(penDisplay);
}

// --- pen buttons -----------------------------------------------------------------------------

void MainWindow::OnLargePenKeyEraserComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(0, id, iAction, strCustom);
}

// The digit in the slot's name is neither row nor button: Key2 is the top combo, row 1, which
// writes button 3.
void MainWindow::OnLargePenKey2ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(1, id, iAction, strCustom);
}

void MainWindow::OnLargePenKey1ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(2, id, iAction, strCustom);
}

void MainWindow::OnLargePenKey3ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(3, id, iAction, strCustom);
}

void MainWindow::OnThinPenKeyEraserComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(4, id, iAction, strCustom);
}

void MainWindow::OnThinPenKey2ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(5, id, iAction, strCustom);
}

// For the thin pen Key1 is the bottom combo, row 6 and button 2; for the large pen Key1 is the
// middle one.
void MainWindow::OnThinPenKey1ComBoxChange(short id, short iAction, QString strCustom)
{
    ChangePenButton(6, id, iAction, strCustom);
}

void MainWindow::onLargePenEraserLabelHighLight(bool isHighLight)
{
    HighlightPenButton(0, isHighLight);
}

void MainWindow::onLargePenTopLabelHighLight(bool isHighLight)
{
    HighlightPenButton(1, isHighLight);
}

void MainWindow::onLargePenMidLabelHighLight(bool isHighLight)
{
    HighlightPenButton(2, isHighLight);
}

void MainWindow::onLargePenBottomLabelHighLight(bool isHighLight)
{
    HighlightPenButton(3, isHighLight);
}

void MainWindow::onThinPenEraserLabelHighLight(bool isHighLight)
{
    HighlightPenButton(4, isHighLight);
}

void MainWindow::onThinPenTopLabelHighLight(bool isHighLight)
{
    HighlightPenButton(5, isHighLight);
}

void MainWindow::onThinPenBottomLabelHighLight(bool isHighLight)
{
    HighlightPenButton(6, isHighLight);
}

// Common end of the seven change slots: writes the choice into the current set, shows in the combo
// what the record really kept, then saves that pen. The mutex is taken for the record work and
// released before the combo and the save.
void MainWindow::ChangePenButton(int row, short id, short iAction, const QString& strCustom)
{
    const PenComboRow& r = PenCombo(row);
    QByteArray text = strCustom.toUtf8();
    // This entry is a command, not a function to store: id, action and text are all replaced by
    // the button's default before the common path goes on.
    if (iAction == kPenRestoreDefaultAction) {
        auto def = std::make_unique<TABLETAPPCONFIG>();
        bool found = false;
        {
            PenPagesLock lock(g_TabletsMutex);
            TABLETAPPCONFIG* config = HeldPenConfig();
            // The default is looked up by the path of the set being edited, not by the name chosen
            // in the application bar. Without a held set the lookup is skipped.
            found = config && GetDefaultAppConfig(def.get(), config->path, m_pCurTablet);
        }
        if (!found)
            return;
        const KEYFUNDATA& func = PenPagePen(*def, r.penId).PenBtn[r.button].func;
        id = func.id;
        iAction = func.Actid;
        text = ShownKey(func).text;
    }
    bool stored = false;
    KeyShown shown;
    CTablet* tablet = nullptr;
    {
        PenPagesLock lock(g_TabletsMutex);
        // The mutex was free since the default was read, so device and set are looked up again
        // rather than carried over.
        tablet = HeldCurrentTablet();
        if (TABLETAPPCONFIG* config = HeldPenConfig()) {
            KEYFUNDATA& func = PenPagePen(*config, r.penId).PenBtn[r.button].func;
            func.id = id;
            func.Actid = iAction;
            SetRecordText(func.text, text);
            // Read back after writing, because the record's text field may hold less than was
            // given; log and combo then use the stored text.
            shown = ShownKey(func);
            stored = true;
        }
    }
    if (stored) {
        // Sizes are in UTF-8 bytes, not characters: if 70 bytes were given and 60 kept, the
        // warning reports 70 and 60.
        if (shown.text.size() < text.size())
            qWarning("Pen %d button %d: its function text of %lld bytes was cut to %lld bytes", r.penId, r.button,
                     static_cast<long long>(text.size()), static_cast<long long>(shown.text.size()));
        (ui->pens()->*r.combo)->SetAction(shown.action, shown.text.constData());
    }
    // Saved also when nothing was stored (the device's save lock may make it nothing).
    if (tablet)
        r.penId == kPenPageLargePen ? tablet->SaveLargePenConfig() : tablet->SaveThinPenConfig();
}

void MainWindow::HighlightPenButton(int row, bool on)
{
    const PenComboRow& r = PenCombo(row);
    QWidget* label = r.penId == kPenPageLargePen ? ui->pens()->label_large_pen_icon : ui->pens()->label_thin_pen_icon;
    // Row 2, for example, lights part 1 of the large pen's picture, and row 6 part 2 of the thin
    // pen's.
    SetPenButtonPicture(label, on, r.penId, r.picturePart);
}

// --- restoring a pen -----------------------------------------------------------------------

void MainWindow::RestoreLargePenDefaults(CTablet* tablet)
{
    RestorePenDefaults(tablet, kPenPageLargePen);
}

void MainWindow::RestoreThinPenDefaults(CTablet* tablet)
{
    RestorePenDefaults(tablet, kPenPageThinPen);
}

// Puts one pen of the chosen application's set back to its defaults, refreshes the page if the
// device is the current one, then saves. A null device, one outside the slots or a failed default
// lookup leaves everything unchanged.
void MainWindow::RestorePenDefaults(CTablet* tablet, int penId)
{
    if (!tablet)
        return;
    {
        // A device that left its slot may be freed: nothing of it is touched.
        PenPagesLock lock(g_TabletsMutex);
        bool inSlot = false;
        for (int slot = 0; slot < kTabletSlotCount; ++slot)
            inSlot = inSlot || TabletSlots::at(slot) == tablet;
        if (!inSlot)
            return;
    }
    const QString appName = ui->widget_apps->GetCurItemName();
    bool copied = false;
    {
        // Covers the copy and the page refresh, and ends with this block: the save further down
        // has to run after the hold is gone, or it could come to nothing.
        SaveLockHold saveLock(tablet);
        {
            PenPagesLock lock(g_TabletsMutex);
            TABLETAPPCONFIG* record = GetTabletAppConfig(appName, tablet);
            auto def = std::make_unique<TABLETAPPCONFIG>();
            if (record && GetDefaultAppConfig(def.get(), record->path, tablet)) {
                // Copies the chosen pen alone; the other pen and the rest of the set keep their
                // values.
                PenPagePen(*record, penId) = PenPagePen(*def, penId);
                copied = true;
            }
        }
        // UpdatePenPage reads the current device, so a refresh for another device would show
        // nothing of this restore.
        if (copied && tablet == m_pCurTablet)
            UpdatePenPage();
    }
    if (copied)
        penId == kPenPageLargePen ? tablet->SaveLargePenConfig() : tablet->SaveThinPenConfig();
}

void MainWindow::AskPenRestore(int penId)
{
    {
        // The inner block destroys the box, and with it both connections, before the restore
        // starts.
        ApplyToAllAPP box(this);
        QListWidgetItem* item = penId == kPenPageLargePen ? m_pLargePenItem : m_pThinPenItem;
        box.SetTipsType(ApplyToAllAPP::ResetNamed, item ? item->text() : QString());
        // exec runs its own event loop, so the device can change while the question is open.
        // Rejecting the box then keeps a consent given for one device from being applied to the
        // next.
        connect(this, &MainWindow::PenTabletChange, &box, &QDialog::reject);
        connect(this, &MainWindow::HideDialog, &box, &QDialog::reject);
        box.MoveToParentCenter();
        if (box.exec() != QDialog::Accepted)
            return;
    }
    RestorePenDefaults(m_pCurTablet, penId);
}

void MainWindow::on_LPENRestoreBtn_clicked()
{
    AskPenRestore(kPenPageLargePen);
}

void MainWindow::on_TPENRestoreBtn_clicked()
{
    AskPenRestore(kPenPageThinPen);
}

// Only the lookup runs under the mutex; the save follows after its release. With no held device
// the click does nothing.
void MainWindow::SavePen(int penId)
{
    CTablet* tablet = nullptr;
    {
        PenPagesLock lock(g_TabletsMutex);
        tablet = HeldCurrentTablet();
    }
    if (tablet)
        penId == kPenPageLargePen ? tablet->SaveLargePenConfig() : tablet->SaveThinPenConfig();
}

void MainWindow::on_LPENSaveBtn_clicked()
{
    SavePen(kPenPageLargePen);
}

void MainWindow::on_TPENSaveBtn_clicked()
{
    SavePen(kPenPageThinPen);
}

// --- the Customize pop-up ------------------------------------------------------------------

void MainWindow::OpenPenCustomizeMenu(int penId)
{
    TABLETXMLDATA* data = nullptr;
    {
        PenPagesLock lock(g_TabletsMutex);
        if (CTablet* tablet = HeldCurrentTablet())
            data = tablet->GetTabletXmlData();
    }
    if (!data)
        return;
    // A reference to the member pointer, so the menu created below is stored in the window. Each
    // pen gets one menu, made and connected at first use and then reused; connecting at each
    // opening would repeat every choice.
    CustomizeMenu*& menu = penId == kPenPageLargePen ? m_pLargePenCustomizeMenu : m_pThinPenCustomizeMenu;
    if (!menu) {
        menu = new CustomizeMenu(penId, this);
        connect(menu, &CustomizeMenu::CustomizeMenuAction, this, &MainWindow::onPenCustomizeSelect);
    }
    // The records are freed on this thread only: data stays valid until the pop-up has read it.
    menu->LoadPenSettings(data);
    // With the window's origin at (100, 50) on the desktop, the pop-up opens at (824, 225).
    menu->move(mapToGlobal(QPoint(0, 0)) + kPenCustomizeOffset);
    menu->show();
    menu->activateWindow();
}

void MainWindow::on_LPenCustomMenuBtn_clicked()
{
    OpenPenCustomizeMenu(kPenPageLargePen);
}

void MainWindow::on_TPenCustomMenuBtn_clicked()
{
    OpenPenCustomizeMenu(kPenPageThinPen);
}

// Writes one switch of the pop-up into the tablet record, not into an application's set, so it
// holds for the device as a whole.
void MainWindow::onPenCustomizeSelect(int PenID, int actionID, int Value)
{
    CTablet* tablet = nullptr;
    {
        PenPagesLock lock(g_TabletsMutex);
        tablet = HeldCurrentTablet();
        TABLETXMLDATA* data = tablet ? tablet->GetTabletXmlData() : nullptr;
        if (!data)
            return;
        qInfo() << "PeniD" << PenID << actionID << Value;
        // Needed because everything below treats any id but the large pen's as the thin pen.
        if (PenID != kPenPageLargePen && PenID != kPenPageThinPen) {
            qWarning("Customize: no pen %d", PenID);
            return;
        }
        const bool large = PenID == kPenPageLargePen;
        // The record stores "disable" flags while the pop-up reports "on" or "off", so the sense
        // is reversed: kOff stores 1, any other value 0.
        const quint8 offWhenUnchecked = Value == CustomizeMenu::kOff ? 1 : 0;
        switch (actionID) {
        case CustomizeMenu::PenTilt:
            (large ? data->LargePen_DisablePenTilt : data->ThinPen_DisablePenTilt) = offWhenUnchecked;
            break;
        case CustomizeMenu::PenButtons:
            (large ? data->LargePen_DisablePenButtons : data->ThinPen_DisablePenButtons) = offWhenUnchecked;
            break;
        // Value is ignored here: this choice clears the relative flag, and MouseModeWithSpeed is
        // the one that sets it.
        case CustomizeMenu::MouseMode:
            (large ? data->LargePen_RelativeCoords : data->ThinPen_RelativeCoords) = 0;
            break;
        case CustomizeMenu::ClickTap:
            (large ? data->LargePen_DisableTipClick : data->ThinPen_DisableTipClick) = offWhenUnchecked;
            break;
        // Value is the speed itself here, narrowed to 16 bits; the relative flag is set along with
        // it.
        case CustomizeMenu::MouseModeWithSpeed:
            (large ? data->LargePen_RelativeCoordsSpeed : data->ThinPen_RelativeCoordsSpeed) = qint16(Value);
            (large ? data->LargePen_RelativeCoords : data->ThinPen_RelativeCoords) = 1;
            break;
        default:
            break;
        }
    }
    // Runs after the mutex is released, also for an action that matched no case. The device is not
    // null here, since a missing record has already returned.
    tablet->SavePreferenceConfig();
}
