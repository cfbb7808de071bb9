// The settings window's frame: tray icon, placement when shown, drag by the title band with
// the position remembered per screen, close to the tray, the left navigation list.

#include "app/window/MainWindow.h"

#include "app/window/MyLrc.h"
#include "app/window/TrayMenu.h"
#include "app/window/WindowPlacement.h"
#include "app/window/WindowPositions.h"
#include "app/window/form/Ui_MainWindow.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/LeftListDelegate.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>

#include <mutex>

namespace {

const QString kTrayToolTip = QStringLiteral("Stylora");
const QString kTrayIconPath = QStringLiteral(":/image/Res/tray.png");
// Pages of the top stacked widget.
constexpr int kTopPageHome = 0;
// Shared by every list entry except Home and Preferences.
constexpr int kTopPageOther = 1;
constexpr int kTopPagePreferences = 2;
// Gap between a label and its help button.
constexpr int kTipsButtonGap = 4;
// The pen-display page's banner and device name, by pen-display type.
const QString kBannerStyle = QStringLiteral("border:0px;background:transparent;image:url(%1);");
const QString kBannerPicture24 = QStringLiteral(":/image/Res/VegaDeviceSettingPicture.png");
const QString kBannerPicture16 = QStringLiteral(":/image/Res/VegaDeviceSettingPicture_RZ.png");
const QString kDisplayNameStyle24 = QStringLiteral("font-size: 26px;color: #f2f2f2;font-weight: bold;");
const QString kDisplayNameStyle16 = QStringLiteral("font-size: 26px;color: #000000;font-weight: bold;");

// With a list, the item is appended and belongs to it. With null, the item stays with the caller,
// who must insert or delete it.
QListWidgetItem* MakeListItem(QListWidget* list, const QString& key, const QString& english)
{
    const QString text = LanguageText(key, english);
    auto* item = new QListWidgetItem(text, list);
    item->setToolTip(text);
    return item;
}

} // namespace

// Runs its body only once, so each path that minimises, hides or closes the window may call it
// without checking first.
void MainWindow::CreateTrayIcon()
{
    if (m_bTrayCreated)
        return;
    m_pTrayIcon = new QSystemTrayIcon(this);
    auto* menu = new TrayMenu(this);
    m_pTrayIcon->setContextMenu(menu);
    m_pTrayIcon->setToolTip(kTrayToolTip);
    QIcon icon(kTrayIconPath);
    // QIcon reports no error for a missing picture; an empty size list is the sign that nothing
    // was loaded.
    if (icon.availableSizes().isEmpty()) {
        qInfo("Tray icon %s missing, the standard computer icon stands in", qPrintable(kTrayIconPath));
        icon = style()->standardIcon(QStyle::SP_ComputerIcon);
    }
    m_pTrayIcon->setIcon(icon);
    connect(m_pTrayIcon, &QSystemTrayIcon::activated, this, &MainWindow::onActivated);
    // The lambda lets the default argument of OnShowDriver apply, which a plain member pointer
    // would not carry.
    connect(menu, &TrayMenu::showAction, this, [this] { OnShowDriver(); });
    // Exit ends the event loop at once. QCoreApplication::quit first asks every window to
    // close, and gives up when one refuses: this window hides and ignores its close, and with
    // it shown, the system tray's own icon window (an X11 tray) stays open and stops the quit.
    connect(menu, &TrayMenu::quitAction, qApp, [] { QCoreApplication::exit(0); });
    m_pTrayIcon->setVisible(true);
    m_bTrayCreated = true;
}

// Chooses a screen, moves the window to the position remembered for it and brings it to the front.
// A first opening goes by the pen display or else the primary screen; later ones go to the screen
// under the cursor.
void MainWindow::OnShowDriver(bool bFirstOpenDriver)
{
    int screen = 0;
    QRect screenRect;
    {
        QMutexLocker lock(&g_MappingMutex);
        const int count = qBound(0, g_ScreenCount, kScreenTableSize - 1);
        QPoint reference;
        if (bFirstOpenDriver) {
            const int penDisplay = g_DisplayTable[0].PenDisplayIndex;
            // With three screens, pen display 2 gives 2. An index of 0, or one beyond the count,
            // gives the primary screen, which is itself checked against the range before use.
            const int target = penDisplay != 0 && penDisplay <= count ? penDisplay : g_PrimaryScreenIndex;
            if (target >= 1 && target <= count)
                reference = g_LogicalScreenRects[target].topLeft();
            screen = target >= 1 && target <= count
                         ? WindowPlacement::ScreenAt(g_LogicalScreenRects, count, reference, 1)
                         : 0;
        } else {
            reference = QCursor::pos();
            screen = WindowPlacement::ScreenAt(g_LogicalScreenRects, count, reference, 1);
        }
        // Copied while the mutex is held, so that the move below needs no lock.
        if (screen > 0)
            screenRect = g_LogicalScreenRects[screen];
    }
    // Screen 0 means that no screen was found; the window is then shown where it already is.
    if (screen > 0)
        move(WindowPlacement::Position(m_SavedWindowPos[screen], screenRect, size()));
    // Also restores a minimised window, which raise() and activateWindow() alone would not do.
    showNormal();
    raise();
    activateWindow();
}

// Does nothing while g_pLrc is not set; the same goes for the ring list below.
void MainWindow::OnShowLabel(QString smg)
{
    if (g_pLrc)
        g_pLrc->ShowText(smg, true);
}

void MainWindow::OnShowRinglrc(QStringList* list, int index)
{
    if (g_pLrc)
        g_pLrc->ShowRingList(list, index);
}

// The argument is not used: a call just brings up the window.
void MainWindow::openImage(QString)
{
    OnShowDriver(false);
}

void MainWindow::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Only a plain click on the icon opens the window. Other reasons, such as the context menu or
    // a double click, are left alone.
    if (reason == QSystemTrayIcon::Trigger)
        OnShowDriver(false);
}

void MainWindow::on_MinipushButton_clicked()
{
    CreateTrayIcon();
    showMinimized();
}

void MainWindow::on_ClosedpushButton_clicked()
{
    // The icon has to exist before the window hides, since it offers the way back.
    CreateTrayIcon();
    hide();
}

// Closing only hides the window. Ignoring the event keeps Qt from carrying out the close, so the
// window and its state live on.
void MainWindow::closeEvent(QCloseEvent* event)
{
    CreateTrayIcon();
    hide();
    event->ignore();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The radial tab shows the sectors of the device current when it is shown.
    if (event->type() == QEvent::Show && ui && watched == ui->tab_RadialMenu)
        ShowRadialSectors();
    // The first time the window comes to the front, the devices get the settings of the
    // application chosen in its bar. The activation goes on its way: the window's own
    // handling and the pen-data route follow it too.
    if (event->type() == QEvent::WindowActivate && watched == this && !m_bWindowActivated) {
        // Set before the settings are applied, so an activation that arrives during that work does
        // not start it again.
        m_bWindowActivated = true;
        qDebug("WindowActivate");
        ApplyAppConfig(ui->widget_apps->GetCurItemName());
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // The band starts at the window's own origin and takes only its size from the title widget. A
    // press outside it leaves m_bDragging false, and moves then have no effect.
    const QRect titleBand(QPoint(0, 0), ui->MainWindowTitWidget->size());
    m_bDragging = titleBand.contains(event->position().toPoint());
    if (m_bDragging)
        m_DragPos = event->globalPosition().toPoint();
    QMainWindow::mousePressEvent(event);
}

// Moves the window by the pointer's path since the last event. Global positions are used because
// local ones shift along with the window.
void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging) {
        const QPoint now = event->globalPosition().toPoint();
        const QPoint delta = now - m_DragPos;
        // From (100, 100) to (110, 104) the step is (10, 4), and the window moves by that much if
        // IsDragStep accepts it.
        if (WindowPlacement::IsDragStep(delta))
            move(pos() + delta);
        // Updated even when the step was not taken, so a rejected step is dropped and not added to
        // the next one.
        m_DragPos = now;
    }
    QMainWindow::mouseMoveEvent(event);
}

// Any release that reaches the window stores its position, not only one that ends a drag.
void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    // The window's centre decides its screen: at (100, 50) with a size of 800 x 600 it is (500,
    // 350). A window reaching over two screens thus counts for one of them.
    const QPoint centre = pos() + QPoint(width() / 2, height() / 2);
    int screen = 0;
    int count = 0;
    {
        QMutexLocker lock(&g_MappingMutex);
        count = qBound(0, g_ScreenCount, kScreenTableSize - 1);
        screen = WindowPlacement::ScreenAt(g_NativeScreenRects, count, centre, 1);
    }
    // With the centre on no screen nothing is saved, and the earlier positions stay.
    if (screen > 0) {
        m_SavedWindowPos[screen] = pos();
        WindowPositions::Save(m_SavedWindowPos, count);
    }
    QMainWindow::mouseReleaseEvent(event);
}

// Builds the navigation list and the map from item to page. It can run again, so it first removes
// the old items and avoids doubled connections and delegates.
void MainWindow::InitLeftList()
{
    QListWidget* list = ui->listWidget_left;
    ui->tabWidget->tabBar()->setObjectName(QStringLiteral("MidtabWidgetTabBar"));
    // The pen items belong to the list once a pen page was added (the clear below deletes
    // them), to this window before.
    for (QListWidgetItem** item : {&m_pLargePenItem, &m_pThinPenItem}) {
        // An item without a list is still owned by this window and is deleted here. One that is in
        // the list is left to clear(), as deleting it twice would crash.
        if (*item && !(*item)->listWidget())
            delete *item;
        *item = nullptr;
    }
    if (list->count() > 0) {
        list->clear();
        // The map is keyed by item pointers, which are dangling once the list is cleared.
        m_ListItemPageMap.clear();
        // The cells stood for items that are gone.
        m_HomeCellList.Clear();
    }
    m_pHomeItem = MakeListItem(list, QStringLiteral("MainWindow.Home"), QStringLiteral("Home"));
    m_ListItemPageMap.insert(m_pHomeItem, ui->tab_home);

    // Made without a list, so the pen entries do not appear yet. They are entered in the map
    // already, which lets onClickListItem find their pages as soon as they are inserted.
    m_pLargePenItem = MakeListItem(nullptr, QStringLiteral("MainWindow.LargePen"), QStringLiteral("3-Button Pen"));
    m_pLargePenItem->setHidden(true);
    m_ListItemPageMap.insert(m_pLargePenItem, ui->tab_largepen);
    m_pThinPenItem = MakeListItem(nullptr, QStringLiteral("MainWindow.ThinPen"), QStringLiteral("Thin Pen"));
    m_pThinPenItem->setHidden(true);
    m_ListItemPageMap.insert(m_pThinPenItem, ui->tab_thinpen);

    // The button exists only after the radial page is built.
    if (ui->isBuilt(Ui_MainWindow::Page::Radial))
        ui->RMCustomTabButtonA->setToolTip(m_pHomeItem->text());

    m_pSeparatorItem = new QListWidgetItem(list);
    // A disabled item cannot be clicked or selected by the user, so the line acts as a mere
    // divider.
    m_pSeparatorItem->setFlags(m_pSeparatorItem->flags() & ~Qt::ItemIsEnabled);
    m_pSeparatorItem->setHidden(true);

    m_pPreferencesItem = MakeListItem(list, QStringLiteral("MainWindow.Preferences"), QStringLiteral("Preferences"));
    m_pPreferencesItem->setHidden(true);
    m_ListItemPageMap.insert(m_pPreferencesItem, ui->tab_preferences);

    // Installed on the first run only. The list is its parent and deletes it, since
    // setItemDelegate does not take ownership.
    if (!qobject_cast<LeftListDelegate*>(list->itemDelegate()))
        list->setItemDelegate(new LeftListDelegate(list));
    // Without the unique flag every further run would add a connection, and one click would then
    // call the slot several times.
    connect(list, &QListWidget::itemClicked, this, &MainWindow::onClickListItem, Qt::UniqueConnection);
    list->setFocusPolicy(Qt::NoFocus);
    if (list->count() > 0) {
        ui->tabWidget->setCurrentIndex(0);
        list->setCurrentItem(m_pHomeItem);
    }
}

// Passes a change of the current item on to onClickListItem, except for the separator, which may
// not stay current.
void MainWindow::on_listWidget_left_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous)
{
    if (current && current == m_pSeparatorItem) {
        QListWidget* list = ui->listWidget_left;
        // Going back to the previous row would otherwise send this signal again and switch the
        // page anew. With no previous item, row -1 clears the selection.
        const QSignalBlocker block(list);
        list->setCurrentRow(previous ? list->row(previous) : -1);
        return;
    }
    onClickListItem(current);
}

void MainWindow::onClickListItem(QListWidgetItem* item)
{
    // The list reports a null item when it no longer has a current one.
    if (!item)
        return;
    // An item that is not in the map gives null, and the page then stays as it is.
    if (QWidget* page = m_ListItemPageMap.value(item))
        ui->tabWidget->setCurrentWidget(page);
    // Both flags are cleared for every item and set again below only for the pages that need them,
    // so leaving such a page always turns them off.
    m_bPenDataPage = false;
    m_bFollowPenDevice = false;
    if (item == m_pHomeItem) {
        ui->stacked_top->setCurrentIndex(kTopPageHome);
        return;
    }
    if (item == m_pPreferencesItem) {
        ui->stacked_top->setCurrentIndex(kTopPagePreferences);
        ui->preferences()->widget_mapping->GrabScreens();
        ShowPenDisplayBanner();
        m_bPenDataPage = true;
        return;
    }
    ui->stacked_top->setCurrentIndex(kTopPageOther);
    const int row = ui->listWidget_left->row(item);
    const int largePenRow = ui->listWidget_left->row(m_pLargePenItem);
    // row() returns -1 while the large pen item is not in the list; without the first test, -1 + 1
    // would match row 0. With that item in row 1, rows 1 and 2 both count.
    if (largePenRow >= 0 && (row == largePenRow || row == largePenRow + 1)) {
        m_bPenDataPage = true;
        m_bFollowPenDevice = true; // pen data of another device makes it current
    }
}

// Name and type are read under the tablets mutex and shown after its release. With no current
// tablet the banner stays unchanged.
void MainWindow::ShowPenDisplayBanner()
{
    if (!m_pCurTablet)
        return;
    QString name;
    int type = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        if (const TABLETXMLDATA* data = m_pCurTablet->GetTabletXmlData())
            name = RecordText(data->name);
        type = m_pCurTablet->m_DeviceAttributes.TabletType;
    }
    ui->preferences()->DisplayNameLabel->setText(name);
    // Types other than these two get their name shown but keep the picture and style set before.
    if (type == DeviceType::Display24) {
        ui->preferences()->VegaDeviceSettingPicture->setStyleSheet(kBannerStyle.arg(kBannerPicture24));
        ui->preferences()->DisplayNameLabel->setStyleSheet(kDisplayNameStyle24);
    } else if (type == DeviceType::Display16) {
        ui->preferences()->VegaDeviceSettingPicture->setStyleSheet(kBannerStyle.arg(kBannerPicture16));
        ui->preferences()->DisplayNameLabel->setStyleSheet(kDisplayNameStyle16);
    }
}

// Puts the help button to the right of its label and leaves its height on the page alone. A
// maxWidth below 1 means no limit.
void MainWindow::PlaceTipsButton(QWidget* label, QWidget* tipsButton, int maxWidth)
{
    if (!label || !tipsButton)
        return;
    label->adjustSize();
    if (maxWidth >= 1 && label->width() > maxWidth) {
        // Example: a label at x 20 and 90 wide with a limit of 60 is cut to 60, and the button
        // goes to x 80 without a gap. With no limit the button goes to 20 + 90 + 4 = 114.
        label->resize(maxWidth, tipsButton->height());
        tipsButton->move(label->x() + maxWidth, tipsButton->y());
    } else {
        tipsButton->move(label->x() + label->width() + kTipsButtonGap, tipsButton->y());
    }
    // The button is known here only as a QWidget, so the slot is looked up by name at run time.
    // The unique flag allows repeated calls for the same button, for example when labels are laid
    // out again.
    connect(this, SIGNAL(PenTabletChange()), tipsButton, SLOT(OnHideDialog()), Qt::UniqueConnection);
    connect(this, SIGNAL(VegaDisConnect()), tipsButton, SLOT(OnHideDialog()), Qt::UniqueConnection);
}
