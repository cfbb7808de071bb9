// guide::MainWindow: the device case, the page dots and the navigation between the pages.

#include "guide/MainWindow.h"

#include "guide/CTablet.h"
#include "guide/GuideForm.h"
#include "guide/GuidePages.h"
#include "guide/GuideText.h"
#include "guide/PreferencesMapping.h"
#include "guide/ScreenTable.h"
#include "guide/TabletSlots.h"

#include <QButtonGroup>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QTextEdit>

#include <algorithm>
#include <cstring>

namespace guide {

namespace {

const char* const kGuidePageDotStyle =
    "QRadioButton::indicator{border:0px;width:10px;height:10px;border-radius:5px;background: #636360;}"
    "QRadioButton::indicator:checked{background: #fbcb05;}";

// Page numbers start at zero and leave out the welcome page, so a page's index in the stacked
// widget is its number plus one.
constexpr int kGuideThankYouIndex = MainWindow::ThankYouPage + 1;

} // namespace

// Counts pen devices and distinct remotes, turns the two counts into a device case, and rebuilds
// page flags and dots when that case is new. Returns true while a device is known. Without one
// m_bCaseValid stays false, so the next call scans again; on_SkipButton_clicked and
// on_COMPLETE_clicked clear the flag themselves to force a scan.
bool MainWindow::UpdateDeviceCase()
{
    if (m_bCaseValid)
        return true;

    // The connected devices; the preview follows the first pen device, or none.
    int penDevices = 0;
    int remotes = 0;
    QSet<QByteArray> remoteKeys;
    CTablet* previewTablet = nullptr;
    for (CTablet* tablet : g_tablets) {
        if (!tablet || !tablet->m_pXmlData)
            continue;
        if (tablet->m_pXmlData->pTabletData) {
            ++penDevices;
            if (!previewTablet)
                previewTablet = tablet;
        }
        // A remote seen by cable and through a receiver is one remote.
        for (const auto& remote : tablet->m_pXmlData->RemoteList) {
            // strnlen stops at the size of the field, so a key that fills it without a closing NUL
            // is not read past its end.
            const QByteArray key(remote->DevKey, qsizetype(strnlen(remote->DevKey, sizeof remote->DevKey)));
            if (!remoteKeys.contains(key)) {
                remoteKeys.insert(key);
                ++remotes;
            }
        }
    }
    PreferencesMapping* preview = ui->widget_mapping;
    if (previewTablet) {
        // SetTablet has to come before SetScreenIndex: it copies the screen table into the
        // preview, and SetScreenIndex takes its rectangle from that copy.
        preview->SetTablet(previewTablet, false);
        const QButtonGroup* screens = m_pPages->ScreenGroup();
        // checkedId() is -1 when no screen is checked; that and 0 both select entry 0, the whole
        // desktop. The call also writes the chosen area into the tablet records, so a scan
        // refreshes them too.
        preview->SetScreenIndex(screens && screens->checkedId() > 0 ? screens->checkedId() : 0);
        preview->update();
    } else {
        preview->SetTablet(nullptr);
    }

    int deviceCase = NoDevice;
    // One remote has a case of its own: no pen device and one remote give OneRemoteOnly, while one
    // pen device and three remotes give PenDevicesAndRemotes.
    if (penDevices == 0)
        deviceCase = remotes == 0 ? NoDevice : (remotes == 1 ? OneRemoteOnly : RemotesOnly);
    else
        deviceCase = remotes == 0 ? PenDevicesOnly : (remotes == 1 ? PenDevicesAndOneRemote : PenDevicesAndRemotes);
    if (deviceCase != NoDevice)
        ui->Tab1extTips1->hide();

    // An unchanged case keeps its flags and dots, so the user stays on the current page. NoDevice
    // does not leave here, because its text and buttons have to be set again after each scan.
    if (deviceCase == m_iDeviceCase && deviceCase != NoDevice)
        return true;
    qDebug() << "device case" << deviceCase;
    m_iDeviceCase = deviceCase;
    ShowDevicePicture();

    if (deviceCase == NoDevice) {
        // On a later page the bar stays as it is: the scan button would lie over Next.
        if (ui->stackedWidget->currentIndex() <= DevicesPage + 1)
            ShowScanInNextsPlace();
        ui->SkipButton->hide();
        ui->Tab0TipsLabel->setText(GuideText("Guide.NoDevice"));
        ui->Tab1extTips1->show();
        return false;
    }

    SetPageFlags(deviceCase);
    // One dot per enabled page: PenDevicesOnly with a single display turns off the mapping and
    // remote pages and leaves five of the flags set in SetPageFlags.
    CreatePageDots(int(std::count(m_bPageEnabled.begin(), m_bPageEnabled.end(), true)));
    m_bCaseValid = true;
    ui->Tab0TipsLabel->setText(GuideText("Guide.DeviceDetected"));

    QRadioButton* first = m_pPageDots[0];
    if (ui->stackedWidget->currentIndex() == kWelcomeIndex) {
        // With its signals blocked the group reports no toggle for this dot, so on_RadioBtnToggled
        // does not move the guide off the welcome page.
        const QSignalBlocker blocker(m_pPageDotGroup);
        if (first)
            first->setChecked(true);
    } else {
        if (first)
            first->setChecked(true);
        // The devices page may have been showing already, without its change of page.
        ui->NextButton->show();
        ui->COMPLETE->hide();
        ui->SkipButton->show();
        ui->Tab1extTips1->hide();
    }
    return true;
}

// COMPLETE serves as the scan button: its click forces a new detection.
void MainWindow::ShowScanInNextsPlace()
{
    ui->NextButton->hide();
    ui->COMPLETE->show();
}

void MainWindow::SetPageFlags(int deviceCase)
{
    const bool remotesOnly = deviceCase == RemotesOnly || deviceCase == OneRemoteOnly;
    // Mapping needs a choice of displays. The count is read now, so an empty screen table leaves
    // the mapping page off until the flags are set again.
    const bool multi = g_ScreenTable.DisplayCount > 1;
    m_bPageEnabled[DevicesPage] = true;
    m_bPageEnabled[TabletButtonsPage] = !remotesOnly;
    m_bPageEnabled[PenPressurePage] = !remotesOnly;
    m_bPageEnabled[MappingPage] = !remotesOnly && multi;
    m_bPageEnabled[RemoteOrientationPage] = deviceCase != PenDevicesOnly;
    m_bPageEnabled[ApplicationsPage] = true;
    m_bPageEnabled[ThankYouPage] = true;
}

void MainWindow::RemovePageDots()
{
    // The loop variable is a reference, so the null lands in m_pPageDots itself and a second call
    // skips the deleted dots.
    for (QRadioButton*& dot : m_pPageDots) {
        if (!dot)
            continue;
        m_pPageDotGroup->removeButton(dot);
        delete dot;
        dot = nullptr;
    }
}

// Replaces the dots with a row centred on the window. The button ids run from 0 without gaps, and
// IndexOfEnabledPage, Next and Previous rely on that.
void MainWindow::CreatePageDots(int count)
{
    RemovePageDots();
    if (count <= 0)
        return;
    // The cap bounds the index into m_pPageDots below.
    count = std::min(count, kMaxPageDots);
    const int half = width() / 2 - (count / 2) * kPageDotSpacing;
    // An odd row puts its middle dot 5 left of the centre, half the indicator's width: 1000 wide
    // with 5 dots, x is 495 minus two spacings and dot 2 lands at 495. An even row has the centre
    // between its two middle dots.
    const int x = count % 2 == 0 ? half + 12 : half - 5;
    for (int i = 0; i < count; ++i) {
        auto* dot = new QRadioButton(ui->widget_bottom);
        dot->setGeometry(x + kPageDotSpacing * i, kPageDotY, kPageDotSize, kPageDotSize);
        dot->setFocusPolicy(Qt::NoFocus);
        dot->setStyleSheet(QString::fromLatin1(kGuidePageDotStyle));
        dot->show();
        m_pPageDotGroup->addButton(dot, i);
        m_pPageDots[i] = dot;
    }
}

// Turns a dot's id into a stacked widget index by counting enabled pages. With flags on, on, off,
// on, num 2 skips the third page, stops at page 3 and returns 4. A num beyond the enabled pages
// gives -1.
int MainWindow::IndexOfEnabledPage(int num) const
{
    int seen = 0;
    for (int page = 0; page < PageCount; ++page) {
        if (!m_bPageEnabled[page])
            continue;
        if (seen++ == num)
            return page + 1;
    }
    return -1;
}

void MainWindow::on_RadioBtnToggled(int num, bool flag)
{
    // Moving from one dot to another toggles both; only the newly checked one may change the page.
    if (!flag)
        return;
    const int index = IndexOfEnabledPage(num);
    if (index >= 0)
        ui->stackedWidget->setCurrentIndex(index);
}

void MainWindow::on_GuidSetupBtn_clicked()
{
    // Detection runs before the change of page, so on_stackedWidget_currentChanged sees the new
    // flags and device case.
    if (UpdateDeviceCase())
        ui->NextButton->show();
    ui->stackedWidget->setCurrentIndex(DevicesPage + 1);
    ui->widget_bottom->show();
}

void MainWindow::on_ManualSetupBtn_clicked()
{
    if (!UpdateDeviceCase()) {
        ui->stackedWidget->setCurrentIndex(kGuideThankYouIndex);
    } else {
        // With ids counted from 0, the last dot's id is the number of buttons minus one; checking
        // it changes the page through its toggle.
        const QList<QAbstractButton*> dots = m_pPageDotGroup->buttons();
        if (QAbstractButton* last = m_pPageDotGroup->button(int(dots.size()) - 1))
            last->setChecked(true);
    }
    ui->widget_bottom->show();
}

void MainWindow::on_NextButton_clicked()
{
    // The checked dot is the guide's position. With none checked, -1 + 1 selects dot 0; on the
    // last dot there is no next button and nothing happens.
    const int checked = m_pPageDotGroup->checkedId();
    if (QAbstractButton* next = m_pPageDotGroup->button(checked + 1))
        next->setChecked(true);
}

void MainWindow::on_PreviousButton_clicked()
{
    const int checked = m_pPageDotGroup->checkedId();
    if (checked <= 0) {
        ui->stackedWidget->setCurrentIndex(kWelcomeIndex);
        return;
    }
    if (QAbstractButton* previous = m_pPageDotGroup->button(checked - 1))
        previous->setChecked(true);
}

void MainWindow::on_SkipButton_clicked()
{
    m_bCaseValid = false;
    if (UpdateDeviceCase())
        ui->NextButton->show();
    else
        RemovePageDots();
}

void MainWindow::on_COMPLETE_clicked()
{
    m_bCaseValid = false;
    if (UpdateDeviceCase())
        ui->NextButton->show();
}

void MainWindow::on_stackedWidget_currentChanged(int arg1)
{
    const int p = arg1;
    // Enabled pages after p, and between the welcome page and p.
    bool pageFollows = false;
    bool pageBefore = false;
    for (int page = 0; page < PageCount; ++page) {
        if (!m_bPageEnabled[page])
            continue;
        if (page + 1 > p)
            pageFollows = true;
        if (page + 1 >= 1 && page + 1 < p)
            pageBefore = true;
    }
    ui->NextButton->setVisible(p >= 1 && p <= PageCount - 1 && pageFollows);
    // The first page can go back even with no enabled page before it, since Previous then leads to
    // the welcome page.
    ui->PreviousButton->setVisible(p == 1 || (p >= 2 && pageBefore));
    if (p == kWelcomeIndex) {
        ui->SkipButton->hide();
        ui->COMPLETE->hide();
        ui->widget_bottom->hide();
    } else if (p == DevicesPage + 1) {
        ui->SkipButton->setVisible(m_iDeviceCase > NoDevice);
        if (m_iDeviceCase == NoDevice)
            ShowScanInNextsPlace();
    } else {
        ui->SkipButton->hide();
        ui->COMPLETE->hide();
    }
    if (p >= 1)
        ui->widget_bottom->show();
    ui->FinishButton->setVisible(p == kGuideThankYouIndex);
}

} // namespace guide
