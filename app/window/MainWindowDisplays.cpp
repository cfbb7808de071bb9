// The displays: the enumeration behind the screen tables and the display records, the
// monitor picker, the display-switch check boxes and the refresh after a display change.

#include "app/window/MainWindow.h"

#include "app/DisplayList.h"
#include "app/window/WindowPositions.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayEnumeration.h"
#include "engine/devices/MonitorEdid.h"
#include "engine/devices/TabletSlots.h"
#include "engine/output/CPentabletDriver.h"
#include "platform/DisplayDevices.h"
#include "records/RecordText.h"
#include "records/SubDevice.h"
#include "settings/CXmlConfig.h"
#include "ui/language/LanguageText.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QMutexLocker>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <mutex>
#include <optional>

namespace {

// These names mark the kind of box and are not unique: all monitors but the pen display share the
// first. A single box is found by its id in the button group.
const QString kMonitorBoxName = QStringLiteral("DisplaySwitchCheckBox1");
const QString kPenDisplayBoxName = QStringLiteral("DisplaySwitchCheckBox2");
const QString kAllDisplaysBoxName = QStringLiteral("DisplaySwitchCheckBox4");
const QString kAllDisplaysText = QStringLiteral("All Displays");

QString MonitorNameOf(const DISPLAYDATA& record)
{
    return RecordText(record.MonitorName);
}

} // namespace

// A null id returns 0 and leaves the record untouched.
int MainWindow::ReadMonitorEdid(const wchar_t* deviceId, DISPLAYDATA* record)
{
    if (!deviceId)
        return 0;
    return MonitorEdid::Read(QString::fromWCharArray(deviceId).toStdString(), record);
}

// Builds a fresh enumeration, publishes it to the shared tables and then remakes what depends on
// it: the Wintab rectangle, the saved window positions, the logical table and the check boxes.
// With resetSwitchFlags set, the saved exclusions are not carried over.
void MainWindow::EnumDisplays(bool resetSwitchFlags)
{
    // The exclusions as the records stand, before anything is cleared.
    const QString mask = g_pXmlConfig ? g_pXmlConfig->GetDisplaySwitchMask() : QStringLiteral("0");

    DisplayEnumeration displays;
    displays.Build(DisplayList::Adapters());
    // Records count from 1 but this list counts from 0, so display 2 has its name at index 1.
    m_MonitorNames.clear();
    for (int i = 1; i <= displays.Count(); ++i)
        m_MonitorNames.append(MonitorNameOf(displays.Record(i)));
    m_PenDisplayIndex = displays.PenDisplayIndex();
    // Without a pen display the switch frame and overlay have no place, and this signal closes
    // them.
    if (m_PenDisplayIndex == 0)
        emit VegaDisConnect();
    // The preferences page shows them once it is built.
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences))
        ShowDisplaysOnPage();

    // Empty means that no saved mask is handed to Publish, which is not the same as a mask of 0.
    std::optional<quint32> savedMask;
    if (!resetSwitchFlags && g_pXmlConfig)
        savedMask = mask.toUInt();
    displays.Publish(savedMask);

    const QRect desktop = displays.Rect(0);
    CPentabletDriver::SetWintabScreenRect(desktop.left(), desktop.top(), desktop.right(), desktop.bottom());
    WindowPositions::Load(m_SavedWindowPos, displays.Count());

    // The logical table in the same order; entries not (yet) known are left out of the sort.
    QList<QRect> logical;
    {
        // The rectangles are only collected under the mutex and handed on after its release. With
        // three displays of which the second is still empty, the list has two entries.
        QMutexLocker lock(&g_MappingMutex);
        for (int i = 1; i <= displays.Count(); ++i) {
            if (!g_LogicalScreenRects[i].isEmpty())
                logical.append(g_LogicalScreenRects[i]);
        }
    }
    ScreenTables::SetLogicalScreens(logical);
    RebuildDisplaySwitchCheckBoxes(displays);
}

// Can run again after each enumeration, so the picker is emptied and refilled from m_MonitorNames.
// The picker and its label show only while no pen display is known; the switch box is enabled only
// when one is.
void MainWindow::ShowDisplaysOnPage()
{
    MenuCombox* picker = ui->comboBox_mapping_display;
    {
        // Clearing and refilling would otherwise report selection changes that the user did not
        // make.
        const QSignalBlocker blocker(picker);
        picker->ClearItems();
    }
    const bool penDisplayKnown = m_PenDisplayIndex != 0;
    ui->DisplaySwitchLabelwidget->setVisible(!penDisplayKnown);
    {
        const QSignalBlocker blocker(picker);
        for (const QString& name : std::as_const(m_MonitorNames))
            picker->AddItem(name);
        picker->setVisible(!penDisplayKnown);
        // Display numbers start at 1 and picker rows at 0: pen display 2 selects row 1.
        picker->SetCurrentIndex(penDisplayKnown ? m_PenDisplayIndex - 1 : 0);
    }
    ui->comboBox_DisplaySwitch->setEnabled(penDisplayKnown);
    // A widget keeps its first layout and Qt refuses a second one, so the layout is set only if it
    // is not there yet.
    if (ui->scrollAreaWidgetContents->layout() != m_pDisplaySwitchLayout)
        ui->scrollAreaWidgetContents->setLayout(m_pDisplaySwitchLayout);
    ui->scrollAreaWidgetContents->update();
}

// Throws all boxes away and makes new ones from the enumeration, then takes their checked state
// from the display table.
void MainWindow::RebuildDisplaySwitchCheckBoxes(const DisplayEnumeration& displays)
{
    // The group's idToggled must not reach the page while the boxes are remade.
    const QSignalBlocker groupBlocker(m_pDisplaySwitchGroup);
    // A copy of the list, because removeButton changes the group during the loop.
    const QList<QAbstractButton*> buttons = m_pDisplaySwitchGroup->buttons();
    for (QAbstractButton* button : buttons)
        m_pDisplaySwitchGroup->removeButton(button);
    // takeAt hands over the item, so both it and its widget must be deleted here. The stretch has
    // no widget, and deleting null does nothing.
    while (QLayoutItem* item = m_pDisplaySwitchLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int count = displays.Count();
    const int pen = displays.PenDisplayIndex();
    // Index 0 is kept for the all-displays box; monitors use their display number, so the count
    // must stay below kScreenTableSize.
    QCheckBox* boxes[kScreenTableSize] = {};
    for (int i = 1; i <= count; ++i) {
        boxes[i] = new QCheckBox(MonitorNameOf(displays.Record(i)));
        boxes[i]->setObjectName(kMonitorBoxName);
        m_pDisplaySwitchGroup->addButton(boxes[i], i);
    }
    if (pen > 0 && pen <= count) {
        // The pen display comes first and the others keep their order: with three monitors and pen
        // display 2 the boxes read 2, 1, 3, then all displays.
        boxes[pen]->setObjectName(kPenDisplayBoxName);
        m_pDisplaySwitchLayout->addWidget(boxes[pen]);
    }
    for (int i = 1; i <= count; ++i) {
        if (i != pen)
            m_pDisplaySwitchLayout->addWidget(boxes[i]);
    }
    QString allText = LanguageText(QStringLiteral("PreferMapping.Display1"), QString());
    if (allText.isEmpty())
        allText = kAllDisplaysText;
    boxes[0] = new QCheckBox(allText);
    boxes[0]->setObjectName(kAllDisplaysBoxName);
    m_pDisplaySwitchGroup->addButton(boxes[0], 0);
    m_pDisplaySwitchLayout->addWidget(boxes[0]);
    m_pDisplaySwitchLayout->addStretch();
    UpdateDisplaySwitchCheckBoxes();
    // The preferences page takes the boxes once it is built (ShowDisplaysOnPage).
    if (ui->isBuilt(Ui_MainWindow::Page::Preferences)) {
        if (ui->scrollAreaWidgetContents->layout() != m_pDisplaySwitchLayout)
            ui->scrollAreaWidgetContents->setLayout(m_pDisplaySwitchLayout);
        ui->scrollAreaWidgetContents->update();
    }
}

void MainWindow::UpdateDisplaySwitchCheckBoxes()
{
    quint8 flags[kScreenTableSize] = {};
    int count = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        // Limits the count to the last valid index, since both the table and the local flags are
        // read up to and including it.
        count = qBound(0, g_ScreenCount, kScreenTableSize - 1);
        for (int i = 0; i <= count; ++i)
            flags[i] = g_DisplayTable[i].SwitchEnabled;
    }
    for (int i = 0; i <= count; ++i) {
        // An id without a box gives null and is skipped, so the table and the boxes may differ in
        // number for a while.
        if (QAbstractButton* box = m_pDisplaySwitchGroup->button(i)) {
            const QSignalBlocker blocker(box);
            box->setChecked(flags[i] != 0);
        }
    }
}

// The screen tables are brought up to date first, because the work area and the switch widgets are
// placed from them.
void MainWindow::On_DisplayChange()
{
    FillLogicScreens();
    onDeskScreenChanged(0);
    // The first pen display, in whichever slot: the slots before it may be empty.
    CTablet* penDisplay = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        penDisplay = TabletSlots::at(TabletSlots::firstPenDisplay());
    }
    if (penDisplay) {
        // Comes before the frame and overlay, as the overlay is computed from the device's work
        // area.
        penDisplay->UpdateWorkArea();
        ShowScreenSelectArea(penDisplay);
    }
}
