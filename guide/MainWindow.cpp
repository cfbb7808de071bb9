// guide::MainWindow: construction, the configuration and language file, the device objects'
// set-up and events, and the window drag.

#include "guide/MainWindow.h"

#include "app/startup/SystemLanguageName.h"
#include "guide/CSoftInfo.h"
#include "guide/CTablet.h"
#include "guide/CXmlConfig.h"
#include "guide/DeviceDiscovery.h"
#include "guide/GuideForm.h"
#include "guide/GuidePages.h"
#include "guide/GuideText.h"
#include "guide/ScreenTable.h"
#include "guide/StartupConfig.h"
#include "platform/NativeEvent.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsFolders.h"
#include "ui/widgets/ShadowMarginMask.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTextEdit>

#include <string_view>

namespace guide {

namespace {

constexpr int kGuideShadowBlur = 14;
constexpr int kGuideDevicePictureY = 132;
const QString kGuideWindowTitle = QStringLiteral("stylora");
const QString kGuideLanguageFolder = QStringLiteral("/language");

} // namespace

const QString MainWindow::MainProgramName = QStringLiteral(STYLORA_MAIN_PROGRAM_NAME);
const QString MainWindow::MainProgramBuildFolder = QStringLiteral(STYLORA_MAIN_PROGRAM_BUILD_FOLDER);
const char* const MainWindow::RegistrationAddress = "https://www.example.com/stylora/product-registration";

// The order of the steps matters: the language file is opened before the texts are loaded, the
// screen table is filled before device objects are prepared from it, and the discovery's callbacks
// are in place before it scans. A pen display ends construction early, with the skip flag set.
MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
    , ui(std::make_unique<GuideForm>())
{
    // 1. The form; its objects connect to the slots below by name.
    ui->SetupUi(this);
    m_pPages = new GuidePages(*ui, this);
    m_pDiscovery = new DeviceDiscovery(this);
    // Matches slots named on_<object>_<signal> with child objects by their object names, so the
    // form's objects must exist by now.
    QMetaObject::connectSlotsByName(this);

    // 2. The frame.
    setWindowTitle(kGuideWindowTitle);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(ui->main_widget);
    shadow->setOffset(0, 0);
    shadow->setColor(Qt::black);
    shadow->setBlurRadius(kGuideShadowBlur);
    ui->main_widget->setGraphicsEffect(shadow);
    // Without a compositing manager the shadow's margin would show black: the window is then
    // cut to its square frame.
    new ShadowMarginMask(this, ui->main_widget, 0);

    // 3. The page dots and the remote orientation.
    m_pPageDotGroup = new QButtonGroup(this);
    m_pPageDotGroup->setExclusive(true);
    m_pRemoteGroup = new QButtonGroup(this);
    // The group is still empty here; dots added to it later report through this one connection.
    connect(m_pPageDotGroup, &QButtonGroup::idToggled, this, &MainWindow::on_RadioBtnToggled);

    // 4. Settings check, language file, first device picture.
    InitConfigAndLanguage();

    // 5. The bottom bar is hidden on the welcome page.
    for (QWidget* widget : {static_cast<QWidget*>(ui->PreviousButton), static_cast<QWidget*>(ui->SkipButton),
                            static_cast<QWidget*>(ui->COMPLETE), static_cast<QWidget*>(ui->FinishButton),
                            static_cast<QWidget*>(ui->NextButton), ui->widget_bottom})
        widget->hide();

    // 6. The texts; the application scan starts first.
    m_pPages->SetAppScanStarter([this] { StartAppScan(); });
    // This calls the starter set above, so the scan thread is already at work while the rest of
    // the window is built.
    m_pPages->LoadGuideTexts();

    // 7., 8. The welcome page and the display choices.
    ui->stackedWidget->setCurrentIndex(kWelcomeIndex);
    // Fills the display count that PrepareDeviceObject hands to each device object's store, so it
    // has to come before the device scan.
    m_pPages->InitScreenRadioButtons();

    // 9. The devices: their connect signals reach the window while they are opened.
    m_pDiscovery->SetDeviceObjectSetup([this](CTablet& tablet) { PrepareDeviceObject(tablet); });
    // Connected ahead of the scan below, since a signal sent before its connection exists is lost.
    connect(m_pDiscovery, &DeviceDiscovery::PenTabletDeviceConnect, this, &MainWindow::onPenTabletDeviceConnect);
    connect(m_pDiscovery, &DeviceDiscovery::RemoteDeviceConnect, this, &MainWindow::onRemoteDeviceConnect);
    connect(m_pDiscovery, &DeviceDiscovery::DeviceCaseChanged, this, &MainWindow::ReevaluateDeviceCase);
    m_pDiscovery->EnmuTabeltDevice();

    // 10. With a pen display the wizard is skipped; else it listens for devices.
    if (m_pDiscovery->PenDisplayFound()) {
        // Does nothing if the scan begun with the texts is running or has succeeded; it starts a
        // new one only after a reported failure. LaunchMainProgram waits for it before saving the
        // list.
        StartAppScan();
        m_bSkip = true;
        return;
    }
    m_pPages->AddRemoteOrientationButtons(m_pRemoteGroup);
    ui->label_Tab3->setPixmap(QPixmap(QStringLiteral(":/image/Res/label_Tab3_0.png")));
    // winId creates the native window if there is none yet, so the discovery gets a valid handle
    // although the window has not been shown.
    m_pDiscovery->WatchDeviceEvents(platform::WindowHandle(winId()));
    m_bPageEnabled[DevicesPage] = true;
}

// Defined here, where the types held by the unique_ptr members are complete; the header only
// declares them.
MainWindow::~MainWindow() = default;

void MainWindow::InitConfigAndLanguage()
{
    StartupConfig::CheckUserConfig();

    const QString name = QString::fromLatin1(GetSystemLanguageName());
    qInfo().noquote() << "language:" << name;
    const QString folder = SettingsFolders::UserFolder() + kGuideLanguageFolder;
    const QString file = LanguageSnapshot::FilePath(folder, name);
    // A missing file is logged and no more, because GuideText falls back to the English table for
    // each key.
    if (!QFileInfo::exists(file))
        qInfo().noquote() << "language file" << file << "missing: the texts are English";
    m_pLanguageSettings = LanguageSnapshot::Open(file);

    // At start-up the case is still NoDevice, so this shows deviceconnect_0.png.
    ShowDevicePicture();
}

void MainWindow::ShowDevicePicture()
{
    const QPixmap picture(QStringLiteral(":/image/Res/deviceconnect_%1.png").arg(m_iDeviceCase));
    QLabel* label = ui->DeviceConnectLabel;
    // The label takes the picture's width but keeps its own height. In a window 870 wide a picture
    // of 400 is placed at x = 235; if it is taller than the label, the scaling below shrinks it in
    // proportion.
    label->setGeometry((width() - picture.width()) / 2, kGuideDevicePictureY, picture.width(), label->height());
    label->setPixmap(picture.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// A device object without a store is left as it is. The display count is passed on as it stands at
// the time of the call.
void MainWindow::PrepareDeviceObject(CTablet& tablet) const
{
    if (CXmlConfig* store = tablet.XmlConfig()) {
        store->SetDefaultRemoteName(GuideText("Setting.item4"));
        store->SetScreenCount(g_ScreenTable.DisplayCount);
    }
}

void MainWindow::onPenTabletDeviceConnect(int index, short type)
{
    qDebug() << "onPenTabletDeviceConnect" << index << type;
    ReevaluateDeviceCase();
}

// The remote's record is not used: the case is worked out afresh from the connected devices, as
// for a pen tablet.
void MainWindow::onRemoteDeviceConnect(int index, short type, REMOTEXMLDATA*)
{
    qDebug() << "onRemoteDeviceConnect" << index << type;
    ReevaluateDeviceCase();
}

void MainWindow::ReevaluateDeviceCase()
{
    // Lowered before the update, so that the earlier result no longer counts as valid when
    // UpdateDeviceCase runs.
    m_bCaseValid = false;
    UpdateDeviceCase();
}

// Passes on the messages that translate into a platform event and ignores the others. It returns
// false in either case, so Qt still handles each message itself.
bool MainWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr*)
{
    platform::NativeEvent event;
    if (platform::NativeEventTranslation::translate(std::string_view(eventType.constData(), size_t(eventType.size())),
                                                    message, event))
        m_pDiscovery->HandleNativeEvent(event);
    return false;
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // A press at y = 49 starts a drag, one at y = 50 does not.
    m_bDragging = event->position().y() < kDragBandHeight;
    if (m_bDragging)
        m_LastGlobalPos = event->globalPosition().toPoint();
    QMainWindow::mousePressEvent(event);
}

void MainWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Global coordinates are used because the window moves under the pointer, which would shift
    // local ones. Each move adds just the step since the last event: from (300, 200) to (310, 195)
    // the window shifts by (10, -5).
    if (m_bDragging) {
        const QPoint now = event->globalPosition().toPoint();
        move(pos() + (now - m_LastGlobalPos));
        m_LastGlobalPos = now;
    }
    QMainWindow::mouseMoveEvent(event);
}

void MainWindow::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QMainWindow::mouseReleaseEvent(event);
}

} // namespace guide
