// The setup guide's window and program: the device case with its page dots, the navigation,
// hot plug, FINISH, the skip path and the start without "/mini", with simulated devices on the
// simulated HID bus, the launcher recording and the clock recording pauses; the guide's log
// files; and the built program on a virtual X display.

#include "app/DisplayList.h"
#include "app/startup/ApplicationStyle.h"
#include "app/startup/LogMessageHandler.h"
#include "guide/CSoftInfo.h"
#include "guide/CTablet.h"
#include "guide/DeviceDiscovery.h"
#include "guide/GuideAppList.h"
#include "guide/GuideForm.h"
#include "guide/GuidePages.h"
#include "guide/GuideStart.h"
#include "guide/MainWindow.h"
#include "guide/OpenWarning.h"
#include "guide/PreferencesMapping.h"
#include "guide/ScreenTable.h"
#include "guide/TabletSlots.h"
#include "platform/Clock.h"
#include "platform/DeviceNotification.h"
#include "platform/DisplayDevices.h"
#include "platform/HidEnumerator.h"
#include "platform/Launcher.h"
#include "platform/OsInfo.h"
#include "platform/Registry.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SystemNotifications.h"
#include "platform/WindowsFiles.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsFolders.h"
#include "simulation/SimulatedReceiver.h"
#include "tests/guide/GuideTestFiles.h"
#include "tests/guide/GuideWindowGrab.h"
#include "tests/platform/XvfbDisplay.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SimulatedTabletDevices.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QSet>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using guide::CTablet;
using guide::g_tablets;
using guide::GuideStart;
using guide::MainWindow;
using platform::Launcher;

namespace {

// English (United States).
constexpr platform::LanguageId kEnglishLanguageId = 1033;
constexpr quint16 kWindowTabletPid = 0x5201;
constexpr quint16 kWindowRemotePid = 0x5202;
constexpr quint16 kWindowDisplayPid = 0x520A;
const QByteArray kKeyPodAddress = QByteArray::fromHex("0a0b0c0d0e0f");
const QString kNoDeviceText = QStringLiteral("No devices have been detected on your system.");
const QDateTime kLogTime(QDate(2024, 3, 5), QTime(14, 7, 9));

QDateTime LogTime()
{
    return kLogTime;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Saves a picture for review when STYLORA_GRAB_DIR names a folder.
void SaveGrab(const QImage& image, const char* name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + u'/' + QLatin1String(name));
}

// What a device picture shows, told by its yellow parts: a tablet by its three small button
// lights, a Key Pod by the ring of its dial.
struct PictureDevices {
    int tablets = 0;
    int keyPods = 0;
};

PictureDevices DevicesInPicture(const QImage& picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const auto yellow = [&image](QPoint p) {
        const QColor c = image.pixelColor(p);
        return c.red() > 200 && c.green() > 160 && c.blue() < 90;
    };
    std::vector<bool> seen(size_t(image.width()) * size_t(image.height()));
    const auto at = [&image](QPoint p) { return size_t(p.y()) * size_t(image.width()) + size_t(p.x()); };
    int lights = 0;
    PictureDevices devices;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint start(x, y);
            if (seen[at(start)] || !yellow(start))
                continue;
            // The area of this yellow part.
            int area = 0;
            std::vector<QPoint> open{start};
            seen[at(start)] = true;
            while (!open.empty()) {
                const QPoint p = open.back();
                open.pop_back();
                ++area;
                for (const QPoint next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (!image.rect().contains(next) || seen[at(next)] || !yellow(next))
                        continue;
                    seen[at(next)] = true;
                    open.push_back(next);
                }
            }
            // A button light is about 160 pixels, a dial's ring about 560.
            if (area > 350)
                ++devices.keyPods;
            else if (area > 50)
                ++lights;
        }
    }
    devices.tablets = lights / 3;
    return devices;
}

// Counts the Show events of a widget.
class ShowCounter : public QObject {
public:
    int shows = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

class GuideWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void deviceCaseTable_data();
    void deviceCaseTable();
    void navigationThroughTheDots();
    void withoutDevicesAndHotPlug();
    void failedNotificationRegistrationIsLogged();
    void unpluggingTheLastDeviceOnALaterPage();
    void plugAndUnplugOnTheDevicesPage();
    void scanTwiceWithTheSameDevicesKeepsTheDots();
    void finishSavesAndStartsTheMainProgram_data();
    void finishSavesAndStartsTheMainProgram();
    void failedStartIsLoggedAndTheGuideEnds();
    void finishMapsOntoTheToolkitsScreens_data();
    void finishMapsOntoTheToolkitsScreens();
    void mainProgramBesideTheGuideOrInTheBuild_data();
    void mainProgramBesideTheGuideOrInTheBuild();
    void penDisplayTakesTheSkipPath();
    void secondScanIsWaitedFor();
    void withoutMiniNothingShows_data();
    void withoutMiniNothingShows();
    void wizardOpensCentred_data();
    void wizardOpensCentred();
    void windowDragAboveTheBand();
    void stylesFontsAndIcon();

    void guideLogLines();
    void guideLogRotation();
    void guideLogFolderIsNotMade();

    void programWithoutMiniEndsAtOnce();
    void startedProgramShowsTheWelcomePage();

private:
    // Devices on the bus: "T" a pen tablet, "R" a remote of its own address, "K" the Key Pod
    // by cable, "k" the Key Pod through a receiver, "D" a pen display.
    void Plug(const QString& devices);
    std::shared_ptr<platform::SimulatedHidDevice> PlugOne(QChar kind, int instance);
    // Waits until every remote on the bus has its record.
    bool WaitForRemotes(int count) const;
    QStringList AppListPaths() const;
    static int AppListWrites(const LogCapture& log);
    void SetDisplays(int count);

    QString m_UserFolder;
    QString m_ProgramFolder;
    QByteArray m_OldHome;
    std::unique_ptr<QTemporaryDir> m_Home;
    std::vector<std::shared_ptr<platform::SimulatedHidDevice>> m_Devices;
    std::vector<QString> m_Paths;
    // The receivers answering on devices of m_Devices.
    std::vector<std::unique_ptr<SimulatedReceiver>> m_Receivers;
    int m_Displays = 1;
    int m_Warnings = 0;
};

void GuideWindowTest::initTestCase()
{
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::SystemNotifications::setWatchingForTesting(false);
    // English texts whatever the locale of the machine the tests run on.
    platform::OsInfo::setUiLanguageIdForTesting(kEnglishLanguageId);
    guide::OpenWarning::SetHandler([this](const QString&, const QString&) { ++m_Warnings; });
    guide::PreferencesMapping::SetScreenCapture([](int) {
        QPixmap pixmap(64, 36);
        pixmap.fill(Qt::darkCyan);
        return pixmap;
    });
    m_OldHome = qgetenv("HOME");
    // The program's look, for the grabs.
    QVERIFY(ApplicationStyle::LoadStyleSheet(*qApp, GuideStart::StyleSheetPath));
}

void GuideWindowTest::cleanupTestCase()
{
    qApp->setStyleSheet(QString());
}

void GuideWindowTest::init()
{
    m_Home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Home->isValid());
    const QString home = m_Home->path();
    qputenv("HOME", QFile::encodeName(home));
    qunsetenv("XDG_CONFIG_HOME");
    platform::Registry::setStorageDirectory(QFile::encodeName(home + "/registry").toStdString());
    platform::WindowsFiles::setDrivesFolder(QFile::encodeName(home + "/drives").toStdString());

    m_UserFolder = home + "/.config/Stylora";
    m_ProgramFolder = home + "/program";
    QVERIFY(QDir().mkpath(m_UserFolder));
    QVERIFY(QDir().mkpath(m_ProgramFolder + "/config"));
    for (const QString& folder : {m_UserFolder, m_ProgramFolder + "/config"}) {
        QVERIFY(GuideTestFiles::WriteFile(folder + "/config.xml", GuideTestFiles::kConfigXml));
        QVERIFY(GuideTestFiles::WriteFile(folder + "/Template.xml", GuideTestFiles::kTemplateXml));
    }
    SettingsFolders::SetUserFolder(m_UserFolder);
    SettingsFolders::SetProgramFolder(m_ProgramFolder);
    GuideTestFiles::UseDesktopEntriesOf(home);

    Launcher::setRecordingForTesting(true);
    Launcher::clearRecordedLaunches();
    platform::Clock::setRecordingPauses(true);
    platform::Clock::clearRecordedPauses();
    SetDisplays(1);
    guide::g_Applist.clear();
    guide::g_ScreenTable = {};
    LanguageSnapshot::Clear();
    m_Warnings = 0;
}

void GuideWindowTest::cleanup()
{
    for (CTablet*& tablet : g_tablets) {
        delete tablet;
        tablet = nullptr;
    }
    platform::SimulatedHidBus::instance().clear();
    m_Devices.clear();
    m_Paths.clear();
    m_Receivers.clear();
    Launcher::setRecordingForTesting(false);
    platform::Clock::setRecordingPauses(false);
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    SettingsFolders::SetUserFolder({});
    SettingsFolders::SetProgramFolder({});
    platform::Registry::setStorageDirectory({});
    platform::WindowsFiles::setDrivesFolder({});
    LanguageSnapshot::Clear();
    guide::g_Applist.clear();
    qputenv("HOME", m_OldHome);
    m_Home.reset();
}

void GuideWindowTest::SetDisplays(int count)
{
    m_Displays = count;
    std::vector<platform::DisplayAdapter> displays;
    for (int i = 0; i < count; ++i) {
        platform::DisplayAdapter display;
        display.x = 1920 * i;
        display.width = 1920;
        display.height = 1080;
        displays.push_back(display);
    }
    DisplayList::SetScriptedAdaptersForTesting(displays);
}

std::shared_ptr<platform::SimulatedHidDevice> GuideWindowTest::PlugOne(QChar kind, int instance)
{
    SimulatedTablets::Identity identity;
    identity.address = QByteArray::fromHex("0123456789") + char(instance);
    quint16 pid = kWindowTabletPid;
    if (kind == 'R' || kind == 'K') {
        pid = kWindowRemotePid;
        identity.type = 32;
        identity.kind = 5;
        if (kind == 'K')
            identity.address = kKeyPodAddress;
    } else if (kind == 'k') {
        identity.type = 128;
    } else if (kind == 'D') {
        pid = kWindowDisplayPid;
        identity.type = 48;
    }
    const QString path = SimulatedTablets::interfacePath(pid, 2, instance);
    auto device = SimulatedTablets::addDevice(path, identity);
    if (kind == 'k') {
        m_Receivers.push_back(std::make_unique<SimulatedReceiver>());
        m_Receivers.back()->setSlot(1, 32, kKeyPodAddress);
        m_Receivers.back()->attach(*device);
    }
    m_Paths.push_back(path);
    m_Devices.push_back(device);
    return device;
}

void GuideWindowTest::Plug(const QString& devices)
{
    int instance = 0x20;
    for (const QChar kind : devices) {
        if (!kind.isSpace())
            PlugOne(kind, instance++);
    }
}

bool GuideWindowTest::WaitForRemotes(int count) const
{
    return QTest::qWaitFor([count] {
        int records = 0;
        for (const CTablet* tablet : g_tablets)
            records += tablet ? int(tablet->m_pXmlData->RemoteList.size()) : 0;
        return records == count;
    }, 5000);
}

QStringList GuideWindowTest::AppListPaths() const
{
    QDomDocument document;
    document.setContent(ReadBytes(m_UserFolder + "/config.xml"));
    QStringList paths;
    const QDomElement list = document.documentElement().firstChildElement("AppList");
    for (QDomElement path = list.firstChildElement(); !path.isNull(); path = path.nextSiblingElement())
        paths << path.text();
    return paths;
}

int GuideWindowTest::AppListWrites(const LogCapture& log)
{
    int writes = 0;
    for (const QString& line : log.all())
        writes += line.startsWith(QLatin1String("APPS Num:")) ? 1 : 0;
    return writes;
}

void GuideWindowTest::deviceCaseTable_data()
{
    QTest::addColumn<QString>("devices");
    QTest::addColumn<int>("displays");
    QTest::addColumn<int>("remotes");
    QTest::addColumn<int>("deviceCase");
    QTest::addColumn<int>("dots");
    QTest::addColumn<int>("firstDotX");
    // The device picture: tablets and Key Pods drawn (two for more than one remote).
    QTest::addColumn<int>("tabletsDrawn");
    QTest::addColumn<int>("keyPodsDrawn");

    QTest::newRow("pen tablet, one display") << "T" << 1 << 0 << 1 << 5 << 380 << 1 << 0;
    QTest::newRow("pen tablet, two displays") << "T" << 2 << 0 << 1 << 6 << 372 << 1 << 0;
    QTest::newRow("pen tablet and a remote") << "T R" << 1 << 1 << 2 << 6 << 372 << 1 << 1;
    QTest::newRow("pen tablet and a remote, two displays") << "T R" << 2 << 1 << 2 << 7 << 355 << 1 << 1;
    QTest::newRow("pen tablet and two remotes") << "T R R" << 1 << 2 << 3 << 6 << 372 << 1 << 2;
    QTest::newRow("two remotes only") << "R R" << 1 << 2 << 4 << 4 << 397 << 0 << 2;
    QTest::newRow("one remote only") << "R" << 2 << 1 << 5 << 4 << 397 << 0 << 1;
    QTest::newRow("Key Pod by cable and through a receiver") << "T K k" << 1 << 2 << 2 << 6 << 372 << 1 << 1;
    QTest::newRow("nothing") << "" << 1 << 0 << 0 << 0 << -1 << 0 << 0;
}

void GuideWindowTest::deviceCaseTable()
{
    QFETCH(QString, devices);
    QFETCH(int, displays);
    QFETCH(int, remotes);
    QFETCH(int, deviceCase);
    QFETCH(int, dots);
    QFETCH(int, firstDotX);
    QFETCH(int, tabletsDrawn);
    QFETCH(int, keyPodsDrawn);
    SetDisplays(displays);
    Plug(devices);

    MainWindow window;
    QVERIFY(WaitForRemotes(remotes));
    QCOMPARE(window.DeviceCaseValue(), deviceCase);
    QVERIFY(!window.SkipFlag());
    QButtonGroup* group = window.PageDotGroup();
    QCOMPARE(int(group->buttons().size()), dots);
    // Still on the welcome page, dot 0 checked without a page change.
    QCOMPARE(window.Form().stackedWidget->currentIndex(), 0);
    if (dots > 0) {
        QCOMPARE(group->button(0)->geometry(), QRect(firstDotX, 13, 10, 10));
        QCOMPARE(group->button(1)->x(), firstDotX + 25);
        QCOMPARE(group->checkedId(), 0);
    }
    // The case's device picture, centred at y 132.
    QCOMPARE(window.Form().DeviceConnectLabel->geometry(), QRect((870 - 810) / 2, 132, 810, 248));
    const QImage picture = window.Form().DeviceConnectLabel->pixmap().toImage();
    QVERIFY(!picture.isNull());
    const PictureDevices drawn = DevicesInPicture(picture);
    QCOMPARE(drawn.tablets, tabletsDrawn);
    QCOMPARE(drawn.keyPods, keyPodsDrawn);
    // The preview shows the first pen tablet, or nothing.
    CTablet* firstTablet = devices.startsWith('T') ? g_tablets[0] : nullptr;
    QCOMPARE(window.Form().widget_mapping->Tablet(), firstTablet);
    if (deviceCase > 0)
        QCOMPARE(window.Form().Tab0TipsLabel->text(), QString("These devices have been detected on your system."));
}

void GuideWindowTest::navigationThroughTheDots()
{
    Plug("T R");
    MainWindow window;
    window.show();
    QVERIFY(WaitForRemotes(1));
    guide::GuideForm& f = window.Form();
    QStackedWidget* stack = f.stackedWidget;
    QVERIFY(!f.widget_bottom->isVisible());

    f.GuidSetupBtn->click();
    QCOMPARE(stack->currentIndex(), 1);
    QVERIFY(f.widget_bottom->isVisible());
    // The checked first dot is yellow, the next one grey (bottom bar at 10 + 544 in the window).
    const QImage devicesPage = window.grab().toImage();
    QCOMPARE(devicesPage.pixelColor(10 + 372 + 5, 10 + 544 + 13 + 5), QColor(0xfb, 0xcb, 0x05));
    QCOMPARE(devicesPage.pixelColor(10 + 397 + 5, 10 + 544 + 13 + 5), QColor(0x63, 0x63, 0x60));
    SaveGrab(devicesPage, "guide-devices.png");
    QVERIFY(f.NextButton->isVisible());
    QVERIFY(f.PreviousButton->isVisible());
    QVERIFY(f.SkipButton->isVisible());
    QVERIFY(!f.COMPLETE->isVisible());
    QVERIFY(!f.FinishButton->isVisible());

    // Previous on the first dot: the welcome page.
    f.PreviousButton->click();
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(!f.widget_bottom->isVisible());

    // Next through every enabled page (no mapping page with one display); on the last dot
    // it does nothing.
    f.GuidSetupBtn->click();
    QList<int> pages{stack->currentIndex()};
    for (int i = 0; i < 6; ++i) {
        f.NextButton->click();
        pages << stack->currentIndex();
    }
    QCOMPARE(pages, QList<int>({1, 2, 3, 5, 6, 7, 7}));
    SaveGrab(window.grab().toImage(), "guide-thankyou.png");
    QCOMPARE(window.PageDotGroup()->checkedId(), 5);
    QVERIFY(f.FinishButton->isVisible());
    QVERIFY(!f.NextButton->isVisible());
    QVERIFY(!f.SkipButton->isVisible());
    QVERIFY(f.PreviousButton->isVisible());

    // Previous, and a dot clicked directly.
    f.PreviousButton->click();
    QCOMPARE(stack->currentIndex(), 6);
    window.PageDotGroup()->button(3)->click();
    QCOMPARE(stack->currentIndex(), 5);
    QVERIFY(!f.FinishButton->isVisible());

    // MANUAL SETUP with devices: the thank-you page through its dot.
    stack->setCurrentIndex(0);
    f.ManualSetupBtn->click();
    QCOMPARE(stack->currentIndex(), 7);
    QCOMPARE(window.PageDotGroup()->checkedId(), 5);
    QVERIFY(f.widget_bottom->isVisible());
}

void GuideWindowTest::withoutDevicesAndHotPlug()
{
    LogCapture log;
    MainWindow window;
    window.show();
    guide::GuideForm& f = window.Form();
    QStackedWidget* stack = f.stackedWidget;
    QCOMPARE(window.DeviceCaseValue(), 0);
    QVERIFY(window.PageDotGroup()->buttons().isEmpty());
    // No language file: a log line and the English texts.
    QVERIFY(std::any_of(log.info().cbegin(), log.info().cend(),
                        [](const QString& line) { return line.startsWith("language file") && line.endsWith("English"); }));
    QCOMPARE(f.GuidSetupBtn->text(), QString("GUIDED SETUP"));

    // MANUAL SETUP: straight to the thank-you page; Previous leads back to the welcome page.
    f.ManualSetupBtn->click();
    QCOMPARE(stack->currentIndex(), 7);
    QVERIFY(f.FinishButton->isVisible());
    QVERIFY(f.PreviousButton->isVisible());
    f.PreviousButton->click();
    QCOMPARE(stack->currentIndex(), 0);

    // GUIDED SETUP: the devices page says so and offers "Scan for devices" in Next's place.
    f.GuidSetupBtn->click();
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(f.Tab0TipsLabel->text(), kNoDeviceText);
    QVERIFY(f.COMPLETE->isVisible());
    QCOMPARE(f.COMPLETE->text(), QString("Scan for devices"));
    QVERIFY(!f.SkipButton->isVisible());
    QVERIFY(!f.NextButton->isVisible());
    f.COMPLETE->click();
    QVERIFY(!f.NextButton->isVisible());

    // A tablet plugged in: its dots, the devices page with Next and the other scan button.
    PlugOne('T', 0x40);
    QTRY_COMPARE(window.DeviceCaseValue(), 1);
    QCOMPARE(window.PageDotGroup()->buttons().size(), 5);
    QCOMPARE(window.PageDotGroup()->checkedId(), 0);
    QCOMPARE(stack->currentIndex(), 1);
    QVERIFY(!f.COMPLETE->isVisible());
    QVERIFY(f.SkipButton->isVisible());
    QVERIFY(f.NextButton->isVisible());
    f.SkipButton->click();
    QVERIFY(f.NextButton->isVisible());
    f.NextButton->click();
    QCOMPARE(stack->currentIndex(), 2);
}

void GuideWindowTest::failedNotificationRegistrationIsLogged()
{
    platform::DeviceNotification::setFailureForTesting(true, 1234);
    LogCapture log;
    Plug("T");
    MainWindow window;
    platform::DeviceNotification::setFailureForTesting(false);
    QVERIFY(log.info().contains("Function  RegisterDeviceNotification Error: 1234"));
    // The wizard runs on with the devices found at the start.
    QCOMPARE(window.DeviceCaseValue(), 1);
    window.Form().GuidSetupBtn->click();
    QCOMPARE(window.Form().stackedWidget->currentIndex(), 1);
}

void GuideWindowTest::unpluggingTheLastDeviceOnALaterPage()
{
    Plug("T");
    MainWindow window;
    window.show();
    guide::GuideForm& f = window.Form();
    f.GuidSetupBtn->click();
    f.NextButton->click();
    f.NextButton->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 3);
    QCOMPARE(f.widget_mapping->Tablet(), g_tablets[0]);

    platform::SimulatedHidBus::instance().remove(m_Paths.front().toStdString());
    QTRY_VERIFY(!g_tablets[0]);
    QCOMPARE(window.DeviceCaseValue(), 0);
    QCOMPARE(window.PageDotGroup()->buttons().size(), 5);
    QCOMPARE(f.Tab0TipsLabel->text(), kNoDeviceText);
    QVERIFY(!f.widget_mapping->Tablet());
    QVERIFY(!f.widget_mapping->TabletData());
    // The preview draws without the removed device (under AddressSanitizer a use of it fails).
    f.stackedWidget->setCurrentIndex(4);
    QVERIFY(!f.widget_mapping->grab().isNull());

    // "Scan for devices" with still nothing connected removes the dots.
    f.stackedWidget->setCurrentIndex(1);
    f.SkipButton->click();
    QVERIFY(window.PageDotGroup()->buttons().isEmpty());
}

// The bottom bar follows devices plugged and unplugged while the wizard shows: Next with a
// device, "Scan for devices" in its place without one, never the two over each other.
void GuideWindowTest::plugAndUnplugOnTheDevicesPage()
{
    MainWindow window;
    window.show();
    guide::GuideForm& f = window.Form();
    QStackedWidget* stack = f.stackedWidget;
    const auto bar = [&f] {
        QString shown;
        for (const QPushButton* button : {f.SkipButton, f.NextButton, f.COMPLETE})
            shown += button->isVisible() ? button->objectName() + u' ' : QString();
        return shown.trimmed();
    };
    f.GuidSetupBtn->click();
    QCOMPARE(bar(), QString("COMPLETE"));

    // Plugged while the devices page shows: it stays, with Next.
    PlugOne('T', 0x40);
    QTRY_COMPARE(window.DeviceCaseValue(), 1);
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(bar(), QString("SkipButton NextButton"));
    QCOMPARE(window.grab().toImage().pixelColor(10 + 704 + 73, 10 + 544 + 18), QColor(0xfb, 0xcb, 0x05));
    f.NextButton->click();
    QCOMPARE(stack->currentIndex(), 2);
    f.PreviousButton->click();

    // Unplugged there: the scan button alone in Next's place.
    platform::SimulatedHidBus::instance().remove(m_Paths.back().toStdString());
    QTRY_VERIFY(!g_tablets[0]);
    QCOMPARE(window.DeviceCaseValue(), 0);
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(bar(), QString("COMPLETE"));

    // Unplugged on a later page: Next stays, alone; back on the devices page, the scan button.
    PlugOne('T', 0x41);
    QTRY_COMPARE(window.DeviceCaseValue(), 1);
    f.NextButton->click();
    QCOMPARE(stack->currentIndex(), 2);
    platform::SimulatedHidBus::instance().remove(m_Paths.back().toStdString());
    QTRY_COMPARE(window.DeviceCaseValue(), 0);
    QCOMPARE(bar(), QString("NextButton"));
    f.PreviousButton->click();
    QCOMPARE(stack->currentIndex(), 1);
    QCOMPARE(bar(), QString("COMPLETE"));
}

void GuideWindowTest::scanTwiceWithTheSameDevicesKeepsTheDots()
{
    Plug("T R");
    MainWindow window;
    QVERIFY(WaitForRemotes(1));
    window.Form().GuidSetupBtn->click();
    const QPointer<QAbstractButton> first = window.PageDotGroup()->button(0);
    QVERIFY(first);
    window.Form().SkipButton->click();
    window.Form().SkipButton->click();
    QVERIFY(first);
    QCOMPARE(window.PageDotGroup()->button(0), first.data());
    QCOMPARE(window.PageDotGroup()->buttons().size(), 6);
    QVERIFY(!window.Form().NextButton->isHidden());
}

void GuideWindowTest::finishSavesAndStartsTheMainProgram_data()
{
    QTest::addColumn<QString>("devices");
    QTest::addColumn<bool>("registration");
    QTest::newRow("tablet and remote, registration") << "T R" << true;
    QTest::newRow("tablet and remote, no registration") << "T R" << false;
    QTest::newRow("no device, registration") << "" << true;
}

void GuideWindowTest::finishSavesAndStartsTheMainProgram()
{
    QFETCH(QString, devices);
    QFETCH(bool, registration);
    const QString krita = GuideTestFiles::InstallKrita(m_Home->path());
    QVERIFY(!krita.isEmpty());
    Plug(devices);
    const bool withDevices = !devices.isEmpty();

    LogCapture log;
    MainWindow window;
    window.show();
    guide::GuideForm& f = window.Form();
    QVERIFY(WaitForRemotes(withDevices ? 1 : 0));
    f.Tab3radioButton4->click(); // the remote's orientation: rotation 3
    f.RegistercheckBox->setChecked(registration);
    f.ManualSetupBtn->click();
    f.FinishButton->click();

    // The scan was waited for: its application is in the list, written once.
    QVERIFY(window.AppScan()->isFinished());
    QCOMPARE(AppListPaths(), QStringList{krita});
    QCOMPARE(AppListWrites(log), 1);
    if (withDevices) {
        QDomDocument document;
        QVERIFY(document.setContent(ReadBytes(m_UserFolder + "/config.xml")));
        const QDomElement remote = document.elementsByTagName("M012345678921").at(0).toElement().firstChildElement();
        QCOMPARE(remote.tagName(), QString("Remote"));
        QCOMPARE(remote.attribute("rotation"), QString("3"));
        QSettings positions(m_UserFolder + "/dialogpos.ini", QSettings::IniFormat);
        QCOMPARE(positions.value("M012345678920/1DeskScreenW").toInt(), guide::g_ScreenTable.Rects[0].width());
    }

    // A pause, then the main program beside the guide, detached, in no folder of its own.
    QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>{100});
    std::vector<Launcher::Launch> expected{
        {Launcher::Kind::DetachedProgram, QDir::toNativeSeparators(m_ProgramFolder + "/" + MainWindow::MainProgramName).toStdString(), ""}};
    if (registration)
        expected.push_back({Launcher::Kind::DefaultHandler, MainWindow::RegistrationAddress, ""});
    QVERIFY(Launcher::recordedLaunches() == expected);
    QVERIFY(QUrl(QString::fromLatin1(MainWindow::RegistrationAddress)).host().endsWith("example.com"));
    QVERIFY(!window.isVisible());

    // A second FINISH (the window shown again) opens the registration page no more.
    window.show();
    f.FinishButton->click();
    int registrations = 0;
    for (const Launcher::Launch& launch : Launcher::recordedLaunches())
        registrations += launch.kind == Launcher::Kind::DefaultHandler ? 1 : 0;
    QCOMPARE(registrations, registration ? 1 : 0);
}

void GuideWindowTest::failedStartIsLoggedAndTheGuideEnds()
{
    Launcher::setRecordingForTesting(false); // a real start of a program that is not there
    LogCapture log;
    MainWindow window;
    window.show();
    window.Form().RegistercheckBox->setChecked(false);
    window.Form().ManualSetupBtn->click();
    window.Form().FinishButton->click();
    QVERIFY(!window.isVisible());
    const QString program = QDir::toNativeSeparators(m_ProgramFolder + "/" + MainWindow::MainProgramName);
    QVERIFY(std::any_of(log.info().cbegin(), log.info().cend(), [&](const QString& line) {
        return line.startsWith("The main program " + program + " could not be started");
    }));
}

void GuideWindowTest::finishMapsOntoTheToolkitsScreens_data()
{
    QTest::addColumn<QByteArray>("element");   // the pen tablet's element in config.xml
    QTest::newRow("a new tablet") << QByteArray();
    QTest::newRow("the user's monitor")
        << QByteArray("<M012345678920><Tablet><Hardware/><Preference>"
                      "<ScreenMapping id=\"1\"><SX>0</SX><SY>0</SY><SW>%W</SW><SH>%H</SH></ScreenMapping>"
                      "<TabletPannel Orientation=\"0\"><TX>0</TX><TY>0</TY><TW>0</TW><TH>0</TH></TabletPannel>"
                      "</Preference></Tablet></M012345678920>");
}

// FINISH as the program runs it: nobody hands the guide a display list, it takes the toolkit's
// screens as the main program does. The tablet is mapped onto the desktop (the guide's
// rectangle of it: both edges), never onto one pixel, in config.xml and dialogpos.ini.
void GuideWindowTest::finishMapsOntoTheToolkitsScreens()
{
    QFETCH(QByteArray, element);
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 1);
    const QRect geometry = screens.first()->geometry();
    const QSize pixels = geometry.size() * screens.first()->devicePixelRatio();
    const QRect desktop(geometry.topLeft(), geometry.topLeft() + QPoint(pixels.width(), pixels.height()));
    if (!element.isEmpty()) {
        element.replace("%W", QByteArray::number(pixels.width())).replace("%H", QByteArray::number(pixels.height()));
        QByteArray config = GuideTestFiles::kConfigXml;
        QVERIFY(GuideTestFiles::WriteFile(m_UserFolder + "/config.xml",
                                          config.replace("<Config version=\"1.0\"/>",
                                                         "<Config version=\"1.0\">" + element + "</Config>")));
    }
    Plug("T");

    MainWindow window;
    window.show();
    QCOMPARE(guide::g_ScreenTable.DisplayCount, 1);
    QCOMPARE(guide::g_ScreenTable.Rects[0], desktop);
    window.Form().RegistercheckBox->setChecked(false);
    window.Form().ManualSetupBtn->click();
    window.Form().FinishButton->click();

    QDomDocument document;
    QVERIFY(document.setContent(ReadBytes(m_UserFolder + "/config.xml")));
    const QDomElement mapping = document.elementsByTagName("M012345678920").at(0).toElement()
                                    .firstChildElement().firstChildElement("Preference").firstChildElement();
    const auto number = [&mapping](const char* tag) { return mapping.firstChildElement(tag).text().toInt(); };
    QCOMPARE(mapping.attribute("id"), QString("0"));
    QCOMPARE(QRect(number("SX"), number("SY"), number("SW"), number("SH")), desktop);
    QSettings positions(m_UserFolder + "/dialogpos.ini", QSettings::IniFormat);
    positions.beginGroup("M012345678920");
    QCOMPARE(QRect(positions.value("1DeskScreenX").toInt(), positions.value("1DeskScreenY").toInt(),
                   positions.value("1DeskScreenW").toInt(), positions.value("1DeskScreenH").toInt()),
             desktop);
}

void GuideWindowTest::mainProgramBesideTheGuideOrInTheBuild_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("inTheBuild");
    QTest::addColumn<QString>("started");   // relative to the guide's folder
    const QString beside = "/" + MainWindow::MainProgramName;
    const QString built = "/" + MainWindow::MainProgramBuildFolder + "/" + MainWindow::MainProgramName;
    QTest::newRow("installed together") << true << false << beside;
    QTest::newRow("in the build tree") << false << true << built;
    QTest::newRow("both") << true << true << beside;
    QTest::newRow("neither (the start fails)") << false << false << beside;
}

// The platform's main program ("Stylora" here, "Stylora.exe" on Windows): beside the guide,
// else where the build puts it (FINISH and the skip path start this path, as
// finishSavesAndStartsTheMainProgram shows for the one beside the guide).
void GuideWindowTest::mainProgramBesideTheGuideOrInTheBuild()
{
    QFETCH(bool, beside);
    QFETCH(bool, inTheBuild);
    QFETCH(QString, started);
    QCOMPARE(MainWindow::MainProgramName, QFileInfo(STYLORA_MAIN_PROGRAM).fileName());
    const QString built = m_ProgramFolder + "/" + MainWindow::MainProgramBuildFolder;
    QVERIFY(QDir().mkpath(built));
    if (beside)
        QVERIFY(GuideTestFiles::WriteFile(m_ProgramFolder + "/" + MainWindow::MainProgramName, "#"));
    if (inTheBuild)
        QVERIFY(GuideTestFiles::WriteFile(built + "/" + MainWindow::MainProgramName, "#"));
    QCOMPARE(MainWindow::MainProgramPath(), QDir::cleanPath(m_ProgramFolder + started));
}

void GuideWindowTest::penDisplayTakesTheSkipPath()
{
    const QString krita = GuideTestFiles::InstallKrita(m_Home->path());
    QVERIFY(!krita.isEmpty());
    Plug("D");
    LogCapture log;
    MainWindow window;
    QVERIFY(window.SkipFlag());
    ShowCounter shows;
    window.installEventFilter(&shows);

    QCOMPARE(GuideStart::Run(*qApp, window, {"StyloraGuide", "/mini"}), 0);
    QCOMPARE(shows.shows, 0);
    QVERIFY(!window.isVisible());
    QVERIFY(window.AppScan()->isFinished());
    QCOMPARE(AppListPaths(), QStringList{krita});
    QCOMPARE(AppListWrites(log), 1);
    QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>{100});
    const std::vector<Launcher::Launch> expected{
        {Launcher::Kind::DetachedProgram, QDir::toNativeSeparators(m_ProgramFolder + "/" + MainWindow::MainProgramName).toStdString(), ""}};
    QVERIFY(Launcher::recordedLaunches() == expected);
    QVERIFY(log.info().contains("start " + QDir::toNativeSeparators(m_ProgramFolder + "/" + MainWindow::MainProgramName)));
}

void GuideWindowTest::secondScanIsWaitedFor()
{
    // The first scan finds nothing and reports failure; the pen display's start-up starts a
    // second one, which the skip path waits for although the first one's flag is set.
    Plug("D");
    MainWindow window;
    QVERIFY(window.AppScan());
    QVERIFY(QTest::qWaitFor([&] { return window.AppScan()->IsScanFinished(); }, 30000));
    QTRY_VERIFY(!window.AppScanRunning());
    const QString krita = GuideTestFiles::InstallKrita(m_Home->path());
    QVERIFY(!krita.isEmpty());
    window.StartAppScan();
    QVERIFY(window.AppScanRunning());
    window.LaunchMainProgram();
    QVERIFY(window.AppScan()->isFinished());
    QCOMPARE(AppListPaths(), QStringList{krita});
}

void GuideWindowTest::withoutMiniNothingShows_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no argument") << QStringList{"StyloraGuide"};
    QTest::newRow("upper case") << QStringList{"StyloraGuide", "/MINI"};
    QTest::newRow("unknown argument") << QStringList{"StyloraGuide", "--mini"};
    QTest::newRow("second argument") << QStringList{"StyloraGuide", "x", "/mini"};
}

void GuideWindowTest::withoutMiniNothingShows()
{
    QFETCH(QStringList, arguments);
    Plug("T");
    MainWindow window;
    ShowCounter shows;
    window.installEventFilter(&shows);
    QCOMPARE(GuideStart::Run(*qApp, window, arguments), 0);
    QCOMPARE(shows.shows, 0);
    QVERIFY(m_Devices.front()->openCalls() > 0);
    QVERIFY(g_tablets[0] && g_tablets[0]->IsOpen());
    QVERIFY(Launcher::recordedLaunches().empty());
    QVERIFY(platform::Clock::recordedPauses().empty());
}

void GuideWindowTest::wizardOpensCentred_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("position");
    QTest::newRow("full HD, taskbar below") << QRect(0, 0, 1920, 1040) << QPoint(525, 220);
    QTest::newRow("a screen right of the first") << QRect(1920, 0, 2560, 1400) << QPoint(1920 + 845, 400);
    QTest::newRow("a screen above and left") << QRect(-1280, -1024, 1280, 1024) << QPoint(-1280 + 205, -1024 + 212);
    QTest::newRow("smaller than the wizard: top-left kept on it") << QRect(0, 30, 800, 560) << QPoint(0, 30);
}

// The wizard opens in the middle of the screen's free area, as its run places it before showing.
void GuideWindowTest::wizardOpensCentred()
{
    QFETCH(QRect, area);
    QFETCH(QPoint, position);
    QCOMPARE(GuideStart::WizardPosition(area, QSize(870, 600)), position);

    MainWindow window;
    QCOMPARE(window.size(), QSize(870, 600));
    const QPoint placed = GuideStart::WizardPosition(QGuiApplication::primaryScreen()->availableGeometry(), window.size());
    window.move(placed + QPoint(37, 23));
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCOMPARE(GuideStart::Run(*qApp, window, {"StyloraGuide", "/mini"}), 0);
    QCOMPARE(window.pos(), placed);
}

void GuideWindowTest::windowDragAboveTheBand()
{
    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseMove(&window, QPoint(330, 60));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(330, 60));
    QCOMPARE(window.pos(), start + QPoint(30, 40));

    // Below the band nothing moves.
    const QPoint moved = window.pos();
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 60));
    QTest::mouseMove(&window, QPoint(350, 90));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(350, 90));
    QCOMPARE(window.pos(), moved);
}

void GuideWindowTest::stylesFontsAndIcon()
{
    MainWindow window;
    QCOMPARE(window.windowTitle(), QString("stylora"));
    QVERIFY(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(window.size(), QSize(870, 600));
    QVERIFY(window.Form().main_widget->graphicsEffect());

    // The program's resources: the icon, the style sheet, the fonts.
    QVERIFY(!QIcon(GuideStart::WindowIconPath).isNull());
    QVERIFY(QFile::exists(GuideStart::StyleSheetPath));
    const QFont before = qApp->font();
    // The window's application scan may still be logging from its thread: only the lines of
    // the style sheet and the fonts are compared.
    {
        LogCapture log;
        QVERIFY(!ApplicationStyle::LoadStyleSheet(*qApp, ":/Qss/missing.qss"));
        QVERIFY(!qApp->styleSheet().isEmpty()); // the one loaded before stays
        QCOMPARE(log.info().filter(QRegularExpression("^Style sheet ")),
                 QStringList{"Style sheet :/Qss/missing.qss missing, the program runs without it"});
    }
    {
        LogCapture log;
        GuideStart::LoadFonts(*qApp, ":/Font/Font/missing.ttf", ":/Font/Font/missing-bold.ttf");
        QCOMPARE(log.info().filter(QRegularExpression("^Font ")),
                 QStringList({"Font :/Font/Font/missing.ttf missing", "Font :/Font/Font/missing-bold.ttf missing"}));
        QCOMPARE(qApp->font(), before);
    }
    GuideStart::LoadFonts(*qApp, GuideStart::RegularFontPath, GuideStart::BoldFontPath);
    QCOMPARE(qApp->font().family(), QString("Noto Sans"));
    QCOMPARE(qApp->font().weight(), QFont::Normal);
    qApp->setFont(before);
}

// --- the guide's log --------------------------------------------------------------------------

void GuideWindowTest::guideLogLines()
{
    SetLogFiles(LogFiles::SetupGuide());
    SetLogClockForTesting(LogTime);
    LogMessageHandler(QtInfoMsg, QMessageLogContext(), "x");
    LogMessageHandler(QtDebugMsg, QMessageLogContext(), "not written");
    LogMessageHandler(QtWarningMsg, QMessageLogContext(), "w");
    SetLogClockForTesting(nullptr);
    SetLogFiles(LogFiles::MainProgram());
    QCOMPARE(ReadBytes(m_UserFolder + "/StylorGuidelog.txt"),
             QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:x\r\nDateTime:2024-03-05 14:07:09 Tue Warning:w\r\n"));
    QVERIFY(!QFile::exists(m_UserFolder + "/log.txt"));
}

void GuideWindowTest::guideLogRotation()
{
    const QByteArray full(1025 * 1024, 'p');
    QVERIFY(GuideTestFiles::WriteFile(m_UserFolder + "/StylorGuidelog.txt", full));
    SetLogFiles(LogFiles::SetupGuide());
    SetLogClockForTesting(LogTime);
    LogMessageHandler(QtInfoMsg, QMessageLogContext(), "next");
    SetLogClockForTesting(nullptr);
    SetLogFiles(LogFiles::MainProgram());
    QCOMPARE(ReadBytes(m_UserFolder + "/StylorGuidelog.txt"), QByteArray("DateTime:2024-03-05 14:07:09 Tue Info:next\r\n"));
    QVERIFY(ReadBytes(m_UserFolder + "/StylorGuideoldlog.txt") == full);
}

void GuideWindowTest::guideLogFolderIsNotMade()
{
    QVERIFY(QDir(m_UserFolder).removeRecursively());
    SetLogFiles(LogFiles::SetupGuide());
    LogMessageHandler(QtInfoMsg, QMessageLogContext(), "dropped");
    SetLogFiles(LogFiles::MainProgram());
    QVERIFY(!QFileInfo::exists(m_UserFolder));
}

// --- the built program ------------------------------------------------------------------------

namespace {

// The built program with a home of its own (the folder the user folder is made in) and the
// simulated tablet, on the given platform.
void StartGuideProgram(QProcess& program, const QString& home, const QString& platform, const QStringList& arguments)
{
    QDir().mkpath(home + "/.config");
    GuideTestFiles::WriteFile(home + "/stroke.hex", "\n");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home);
    environment.remove("XDG_CONFIG_HOME");
    environment.insert("STYLORA_REGISTRY_DIR", home + "/registry");
    environment.insert("TMPDIR", home);
    environment.insert("STYLORA_SIMULATED_TABLET", home + "/stroke.hex");
    environment.insert("QT_QPA_PLATFORM", platform);
    if (!environment.contains("STYLORA_UI_LANGUAGE"))
        environment.insert("STYLORA_UI_LANGUAGE", QString::number(kEnglishLanguageId));
    // A thread-sanitizer build of the program runs with the options of the test programs
    // (tests/QtTsanSuppressions.cpp): Qt's own threads are not instrumented.
    const QString tsan = environment.value("TSAN_OPTIONS");
    environment.insert("TSAN_OPTIONS", tsan + (tsan.isEmpty() ? "" : ":") + "ignore_noninstrumented_modules=1:die_after_fork=0");
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(STYLORA_GUIDE_PROGRAM, arguments);
}

} // namespace

void GuideWindowTest::programWithoutMiniEndsAtOnce()
{
    const QString home = m_Home->path() + "/program-home";
    QProcess program;
    StartGuideProgram(program, home, "offscreen", {});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    // The shipped settings were copied, the simulated tablet opened; the log says so.
    QVERIFY(QFile::exists(home + "/.config/Stylora/config.xml"));
    const QByteArray log = ReadBytes(home + "/.config/Stylora/StylorGuidelog.txt");
    QVERIFY2(log.contains("pid_5201&mi_02") && log.contains(" connected"), log.constData());
    QVERIFY(log.contains("Info:language:"));
}

void GuideWindowTest::startedProgramShowsTheWelcomePage()
{
    if (!platformtest::XvfbDisplay::start())
        QSKIP(platformtest::XvfbDisplay::why().c_str());

    // The window, found by its title, once its welcome page is drawn: many colours.
    const auto colours = [](const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); y += 7)
            for (int x = 0; x < image.width(); x += 7)
                seen.insert(image.pixel(x, y));
        return int(seen.size());
    };
    QImage grab;
    bool drawn = false;
    bool running = false;
    QByteArray ended;
    // On a loaded machine the test's own X server now and then refuses a client's first
    // connection ("could not connect to display"); the program is then started once more.
    for (int attempt = 0; attempt < 2 && !running; ++attempt) {
        QProcess program;
        StartGuideProgram(program, m_Home->path() + "/program-home", "xcb", {"/mini"});
        QVERIFY(program.waitForStarted());
        drawn = QTest::qWaitFor([&] {
            grab = GuideWindowGrab::GrabWindowTitled("stylora");
            return (!grab.isNull() && colours(grab) > 16) || program.state() == QProcess::NotRunning;
        }, 60000) && program.state() == QProcess::Running;
        ended = "the program ended with " + QByteArray::number(program.exitCode());
        running = program.state() == QProcess::Running;
        program.kill();
        program.waitForFinished();
        if (!running && attempt == 0)
            qWarning("%s; starting it once more", ended.constData());
    }
    QVERIFY2(running, ended.constData());
    QVERIFY2(drawn, grab.isNull() ? "no window titled \"stylora\"" : "the window is blank");
    QCOMPARE(grab.size(), QSize(870, 600));
    SaveGrab(grab, "guide-welcome.png");
}

std::unique_ptr<QObject> NewGuideWindowTest()
{
    return std::make_unique<GuideWindowTest>();
}

#include "tst_guidewindow.moc"
