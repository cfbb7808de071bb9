// Switching between applications in the settings window: what a pen tablet, a receiver and a
// Key Pod on the simulated HID bus get when the foreground application changes (through the
// system's copy-data message, as the session agent sends it) or when the application bar
// chooses another entry, the window's first activation, and the names and default settings
// the window gives applications. Reports are compared as bytes; the pauses between a Key
// Pod's commands are the clock's recorded pauses.
//
// Runs in the device page's test program (its main runs this class after its own).

#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "platform/Clock.h"
#include "platform/NativeEvent.h"
#include "platform/SimulatedHidBus.h"
#include "platform/WindowSystem.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "tests/app/WindowDevices.h"
#include "simulation/SimulatedReceiver.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"
#include "tests/support/TestLocations.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace WindowDevices;
using platform::SimulatedHidDevice;
using SimulatedTablets::report;

namespace {

const QString kSwitchKrita = QStringLiteral("C:\\Apps\\Krita.exe");
const QString kSwitchNotepad = QStringLiteral("C:\\Apps\\Notepad.exe");
const QString kSwitchViewer = QStringLiteral("C:\\Apps\\Viewer.exe");
const QByteArray kSwitchTabletAddress = QByteArray::fromHex("0000000000a1");
const QByteArray kSwitchPairedAddress = QByteArray::fromHex("0102030405a2");
const QByteArray kSwitchPodAddress = QByteArray::fromHex("0000000000a3");
// The Key Pod's own mode in force (colour 1, level 3, speed 3) and its mode for Krita.
const QString kPodOwnRing = report("02b401010000ff00a0", "0000000000a3");
const QString kPodOwnSpeed = report("02b404010103", "0000000000a3");
const QString kPodKritaRing = report("02b401010000001cfe", "0000000000a3");
const QString kPodKritaSpeed = report("02b404010105", "0000000000a3");

using SwitchLock = std::lock_guard<std::recursive_mutex>;

// The foreground report as the system hands it to the window.
void DeliverForeground(MainWindow& window, const QString& path)
{
    const QByteArray bytes = path.toLocal8Bit() + '\0';
    window.HandleNativeEvent(platform::NativeEvent::copyData(0, bytes.constData(), size_t(bytes.size())));
    // The switch runs from the event loop.
    QCoreApplication::processEvents();
}

// The corner-light reports of a device.
QStringList CornerLights(const SimulatedHidDevice& device)
{
    return SimulatedTablets::writtenHex(device).filter(QRegularExpression(QStringLiteral("^02b40101")));
}

} // namespace

class AppSwitchingTest : public QObject {
    Q_OBJECT

public:
    explicit AppSwitchingTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void foregroundSwitchSendsTheApplicationsSettings_data();
    void foregroundSwitchSendsTheApplicationsSettings();
    void passGoesOnPastADeviceWithoutSettings();
    void coloursOutsideTheTables();
    void settingsWindowInFrontCountsTheBarsSelection();
    void barSelection();
    void firstActivationSendsTheSelectedApplication();
    void defaultNamesAndSettings_data();
    void defaultNamesAndSettings();

private:
    // A device on the bus that the next window opens.
    std::shared_ptr<SimulatedHidDevice> Plug(quint16 product, int type, const QByteArray& address);
    // The pen tablet and the Key Pod of the cases on the bus.
    void PlugTabletAndPod();
    // Forgets what the pen tablet, the Key Pod and the clock recorded.
    void ClearReports();
    // The pen tablet and Key Pod the window opened, with Krita the one registered application
    // and the records the cases use: the tablet's current set colour 4 level 2 and its Krita set colour 1 level 3; the Key Pod's
    // own mode colour 1 level 3 speed 3 and its Krita mode colour 2 level 3 speed 5.
    bool OpenTabletAndPod(MainWindow& window);
    // The Key Pod's reports since the last clear, checked as one switch: ring, 1 ms, speed,
    // 1 ms, ring again and the eight key labels, each label after a pause of 1 ms.
    void VerifyPodSwitch(const QString& ring, const QString& speed);

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    NamingStore m_Store;
    std::vector<std::string> m_BusPaths;
    std::shared_ptr<SimulatedHidDevice> m_Tablet;
    std::shared_ptr<SimulatedHidDevice> m_Pod;
    PentabletWidget* m_pTabletPage = nullptr;
    RemoteWidget* m_pPodPage = nullptr;
    QStringList m_SavedAppList;
    // The GUI thread's pauses: the reports the Key Pod had by then, and the length.
    using PauseMark = std::pair<int, std::uint32_t>;
    std::shared_ptr<std::vector<PauseMark>> m_PodReportsAtPause = std::make_shared<std::vector<PauseMark>>();
};

void AppSwitchingTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(QString::fromStdString(stylora::test::ProgramDir()), m_Program.path()));
}

void AppSwitchingTest::init()
{
    SettingsStoreCalls::setForTesting(&m_Store);
    m_Store.orientation = 0;
    g_mapAppProfiles.clear();
    {
        SwitchLock lock(g_TabletsMutex);
        m_SavedAppList = CGlobalData::g_Applist;
    }
    ForegroundApp::set(QString());
    g_bForegroundOutsideList = false;
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::Clock::setRecordingPauses(true);
    platform::Clock::clearRecordedPauses();
}

void AppSwitchingTest::cleanup()
{
    platform::Clock::setPauseHookForTesting({});
    platform::Clock::setRecordingPauses(false);
    platform::WindowSystem::setForegroundWindowForTesting(0);
    platform::WindowSystem::clearForTesting();
    platform::WindowSystem::setSimulatedForTesting(false);
    DropAll();
    for (const std::string& path : m_BusPaths)
        platform::SimulatedHidBus::instance().remove(path);
    m_BusPaths.clear();
    m_Tablet.reset();
    m_Pod.reset();
    m_pTabletPage = nullptr;
    m_pPodPage = nullptr;
    SettingsStoreCalls::setForTesting(nullptr);
    g_mapAppProfiles.clear();
    SwitchLock lock(g_TabletsMutex);
    CGlobalData::g_Applist = m_SavedAppList;
}

std::shared_ptr<SimulatedHidDevice> AppSwitchingTest::Plug(quint16 product, int type, const QByteArray& address)
{
    SimulatedTablets::Identity identity;
    identity.type = quint8(type);
    identity.address = address;
    const QString path = SimulatedTablets::interfacePath(product, 2, 0x70 + int(m_BusPaths.size()));
    m_BusPaths.push_back(path.toStdString());
    return SimulatedTablets::addDevice(path, identity);
}

void AppSwitchingTest::PlugTabletAndPod()
{
    m_Tablet = Plug(0x5201, 16, kSwitchTabletAddress);
    m_Pod = Plug(0x5202, 32, kSwitchPodAddress);
}

void AppSwitchingTest::ClearReports()
{
    m_Tablet->clearWrittenReports();
    m_Pod->clearWrittenReports();
    m_PodReportsAtPause->clear();
    platform::Clock::clearRecordedPauses();
}

bool AppSwitchingTest::OpenTabletAndPod(MainWindow& window)
{
    const bool opened = QTest::qWaitFor(
        [&] {
            for (PentabletWidget* page : window.pentabletWidgets()) {
                if (page->GetTablet() && page->GetTablet()->m_DeviceAttributes.TabletType == 16)
                    m_pTabletPage = page;
            }
            return m_pTabletPage && window.remoteWidgets().size() == 1;
        },
        10000);
    if (!opened)
        return false;
    // The arrivals' last query (display brightness, after the state query's pause) is out
    // before the cases count reports.
    const auto askedBrightness = [](const SimulatedHidDevice& device) {
        const QStringList written = SimulatedTablets::writtenHex(device);
        return std::any_of(written.begin(), written.end(),
                           [](const QString& report) { return report.startsWith(QLatin1String("02b10a00")); });
    };
    if (!QTest::qWaitFor([&] { return askedBrightness(*m_Tablet) && askedBrightness(*m_Pod); }, 10000))
        return false;
    m_pPodPage = window.remoteWidgets().first();
    // Krita is the one registered application (the window read the list of its config.xml).
    {
        SwitchLock lock(g_TabletsMutex);
        CGlobalData::g_Applist = QStringList{kSwitchKrita};
    }
    window.UpdateAppListUI();
    SwitchLock lock(g_TabletsMutex);
    TABLETXMLDATA* tablet = m_pTabletPage->GetTablet()->GetTabletXmlData();
    REMOTEXMLDATA* pod = m_pPodPage->GetRemoteXmlData();
    if (!tablet || !pod)
        return false;
    tablet->CurrentConfig.color = 4;
    tablet->CurrentConfig.colorbright = 2;
    auto krita = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*krita);
    SetRecordText(krita->path, kSwitchKrita);
    krita->color = 1;
    krita->colorbright = 3;
    AddAppConfig(*tablet, std::move(krita));

    pod->CurrentConfig.wid = 1;
    pod->CurrentConfig.R[0].color = 1;
    pod->CurrentConfig.R[0].colorbright = 3;
    pod->CurrentConfig.R[0].speed = 3;
    auto podKrita = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*podKrita);
    SetRecordText(podKrita->path, kSwitchKrita);
    podKrita->wid = 2;
    podKrita->R[1].color = 2;
    podKrita->R[1].colorbright = 3;
    podKrita->R[1].speed = 5;
    AddAppConfig(*pod, std::move(podKrita));
    return true;
}

void AppSwitchingTest::VerifyPodSwitch(const QString& ring, const QString& speed)
{
    const QStringList written = SimulatedTablets::writtenHex(*m_Pod);
    QVERIFY2(written.size() >= 11, qPrintable(written.join('\n')));
    QCOMPARE(written.mid(0, 3), (QStringList{ring, speed, ring}));
    const QStringList labels = written.mid(3);
    for (const QString& label : labels) {
        QVERIFY2(label.startsWith(QLatin1String("02b100")), qPrintable(label));
        QCOMPARE(label.mid(20, 12), QString::fromLatin1(kSwitchPodAddress.toHex()));
    }
    // Each of the eight keys' first packet names its key.
    QStringList keys;
    for (const QString& label : labels) {
        if (!keys.contains(label.mid(6, 2)))
            keys << label.mid(6, 2);
    }
    QCOMPARE(keys, (QStringList{"01", "02", "03", "04", "05", "06", "07", "08"}));
    // A pause of 1 ms after the ring colour and after the speed, then before each label.
    QCOMPARE(int(m_PodReportsAtPause->size()), 10);
    QCOMPARE(m_PodReportsAtPause->at(0), PauseMark(1, 1));
    QCOMPARE(m_PodReportsAtPause->at(1), PauseMark(2, 1));
    QCOMPARE(m_PodReportsAtPause->at(2), PauseMark(3, 1));
    for (const PauseMark& mark : *m_PodReportsAtPause)
        QCOMPARE(mark.second, 1u);
}

void AppSwitchingTest::foregroundSwitchSendsTheApplicationsSettings_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("rotateDisableKey");
    QTest::addColumn<int>("podOwnId");
    QTest::addColumn<QString>("kritaLight");
    QTest::addColumn<QString>("otherLight");

    QTest::newRow("upright") << 0 << 1 << 0 << report("02b401010000ff0042") << report("02b401010000145603");
    QTest::newRow("turned, keys on") << 1 << 0 << 0 << report("02b401010000ff0042")
                                     << report("02b401010000145603");
    QTest::newRow("turned with its keys off: light off")
        << 1 << 1 << 0 << report("02b401010000000000") << report("02b401010000000000");
    QTest::newRow("Key Pod with an own id of 100") << 0 << 0 << 100 << report("02b401010000ff0042")
                                                   << report("02b401010000145603");
}

// Krita comes to the front, then an application without settings of its own, then another
// one: the devices get Krita's settings, then their own catch-all settings, then nothing.
void AppSwitchingTest::foregroundSwitchSendsTheApplicationsSettings()
{
    QFETCH(int, orientation);
    QFETCH(int, rotateDisableKey);
    QFETCH(int, podOwnId);
    QFETCH(QString, kritaLight);
    QFETCH(QString, otherLight);

    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    {
        SwitchLock lock(g_TabletsMutex);
        TABLETXMLDATA* tablet = m_pTabletPage->GetTablet()->GetTabletXmlData();
        tablet->Orientation = qint16(orientation);
        tablet->RotateDisableKey = qint16(rotateDisableKey);
        m_pPodPage->GetRemoteXmlData()->CurrentConfig.id = qint16(podOwnId);
    }
    auto podReports = m_PodReportsAtPause;
    SimulatedHidDevice* pod = m_Pod.get();
    QThread* gui = QThread::currentThread();
    platform::Clock::setPauseHookForTesting([podReports, pod, gui](std::uint32_t ms) {
        if (QThread::currentThread() == gui)
            podReports->emplace_back(int(pod->writtenReports().size()), ms);
    });
    const bool podGets = podOwnId < 100;

    ClearReports();
    DeliverForeground(window, kSwitchKrita);
    QCOMPARE(ForegroundApp::current(), kSwitchKrita);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{kritaLight});
    if (podGets)
        VerifyPodSwitch(kPodKritaRing, kPodKritaSpeed);
    else
        QVERIFY(SimulatedTablets::writtenHex(*m_Pod).isEmpty());

    ClearReports();
    DeliverForeground(window, kSwitchNotepad);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{otherLight});
    if (podGets) {
        VerifyPodSwitch(kPodOwnRing, kPodOwnSpeed);
        // The Key Pod works with its own configuration from now on.
        SwitchLock lock(g_TabletsMutex);
        QCOMPARE(InSlot(m_pPodPage->GetTabletIndex())->m_pCurRemoteAppConfig.load(),
                 &m_pPodPage->GetRemoteXmlData()->CurrentConfig);
    } else {
        QVERIFY(SimulatedTablets::writtenHex(*m_Pod).isEmpty());
    }

    ClearReports();
    DeliverForeground(window, kSwitchViewer);
    QCOMPARE(ForegroundApp::current(), kSwitchViewer);
    QVERIFY(SimulatedTablets::writtenHex(*m_Tablet).isEmpty());
    QVERIFY(SimulatedTablets::writtenHex(*m_Pod).isEmpty());
}

// A receiver whose settings went (its page still listed) is passed over: the pen tablet after
// it and the Key Pod still get the application's settings.
void AppSwitchingTest::passGoesOnPastADeviceWithoutSettings()
{
    auto receiver = Plug(0x520B, DeviceType::Receiver, QByteArray::fromHex("0000000000a0"));
    SimulatedReceiver pairing;
    pairing.setSlot(1, 16, kSwitchPairedAddress);
    pairing.attach(*receiver);
    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    PentabletWidget* receiverPage = nullptr;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (PentabletWidget* page : window.pentabletWidgets()) {
                if (page->GetTablet() && page->GetTablet()->m_DeviceAttributes.TabletType == DeviceType::Receiver)
                    receiverPage = page;
            }
            return receiverPage != nullptr;
        },
        10000));
    // The receiver's page comes before the pen tablet's.
    QVERIFY(window.pentabletWidgets().indexOf(receiverPage) < window.pentabletWidgets().indexOf(m_pTabletPage));
    {
        SwitchLock lock(g_TabletsMutex);
        receiverPage->GetTablet()->FreeTabletRecord();
    }
    receiver->clearWrittenReports();
    ClearReports();

    LogCapture log;
    window.ApplyAppConfig(kSwitchNotepad);
    QVERIFY(CornerLights(*receiver).isEmpty());
    QCOMPARE(log.warnings().filter(QStringLiteral("no settings")).size(), 1);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{report("02b401010000145603")});
    QCOMPARE(SimulatedTablets::writtenHex(*m_Pod).mid(0, 2), (QStringList{kPodOwnRing, kPodOwnSpeed}));
}

// Colours and levels outside the tables, as an import or a hand-edited config.xml may leave
// them: the corner light takes the page's fallback, the ring goes dark, the records keep
// their values.
void AppSwitchingTest::coloursOutsideTheTables()
{
    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    {
        SwitchLock lock(g_TabletsMutex);
        TABLETAPPCONFIG& set = m_pTabletPage->GetTablet()->GetTabletXmlData()->CurrentConfig;
        set.color = 9;
        set.colorbright = 7;
        REMOTERINGDATA& mode = m_pPodPage->GetRemoteXmlData()->CurrentConfig.R[0];
        mode.color = 12;
        mode.colorbright = -1;
    }
    ClearReports();
    window.ApplyAppConfig(kSwitchNotepad);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{report("02b401010000964d2f")});
    QCOMPARE(SimulatedTablets::writtenHex(*m_Pod).value(0), report("02b401010000000000", "0000000000a3"));
    SwitchLock lock(g_TabletsMutex);
    QCOMPARE(int(m_pTabletPage->GetTablet()->GetTabletXmlData()->CurrentConfig.color), 9);
    QCOMPARE(int(m_pPodPage->GetRemoteXmlData()->CurrentConfig.R[0].color), 12);
}

// With the settings window in front, a foreground report stands for the bar's selection.
void AppSwitchingTest::settingsWindowInFrontCountsTheBarsSelection()
{
    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    QAppItemWidget* bar = window.form()->widget_apps;
    bar->SetCurrentItem(1);
    QCOMPARE(bar->GetCurItemName(), kSwitchKrita);
    g_bForegroundOutsideList = true;
    platform::WindowSystem::setForegroundWindowForTesting(platform::WindowHandle(window.winId()));
    ClearReports();

    DeliverForeground(window, kSwitchNotepad);
    QCOMPARE(ForegroundApp::current(), kSwitchKrita);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{report("02b401010000ff0042")});
    QCOMPARE(SimulatedTablets::writtenHex(*m_Pod).mid(0, 2), (QStringList{kPodKritaRing, kPodKritaSpeed}));
}

// The bar's choice: the edit buttons, the pages' application and index, and the devices when
// the window is in front.
void AppSwitchingTest::barSelection()
{
    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    const Ui::MainWindow* f = window.form();
    QCOMPARE(window.currentTablet(), m_pTabletPage->GetTablet());
    ClearReports();

    window.onSelectAppItem(QStringLiteral("Other.app"), 1);
    QVERIFY(f->pens()->pushButton_editApp_LargePen->isHidden());
    QVERIFY(f->pens()->pushButton_editApp_ThinPen->isHidden());
    QCOMPARE(window.currentAppDisplayName(), QStringLiteral("OTHER"));
    QCOMPARE(f->pens()->LargePenAPPNameLabel->text(), QStringLiteral("OTHER"));

    // The twenty-first entry of the bar; the window is not in front: nothing is sent.
    const QString entry21 = QStringLiteral("C:\\Apps\\Tool20.exe");
    window.onSelectAppItem(entry21, 21);
    QVERIFY(!f->pens()->pushButton_editApp_LargePen->isHidden());
    QVERIFY(!f->pens()->pushButton_editApp_ThinPen->isHidden());
    QCOMPARE(m_pTabletPage->CurrentAppIndex(), 21);
    QCOMPARE(m_pPodPage->CurrentAppIndex(), 21);
    QCOMPARE(f->pens()->ThinPenAPPNameLabel->text(), QStringLiteral("TOOL20"));
    QVERIFY(SimulatedTablets::writtenHex(*m_Tablet).isEmpty());
    QVERIFY(SimulatedTablets::writtenHex(*m_Pod).isEmpty());

    // In front: Krita's settings go out at once.
    platform::WindowSystem::setForegroundWindowForTesting(platform::WindowHandle(window.winId()));
    window.onSelectAppItem(kSwitchKrita, 2);
    QCOMPARE(CornerLights(*m_Tablet), QStringList{report("02b401010000ff0042")});
    QCOMPARE(SimulatedTablets::writtenHex(*m_Pod).mid(0, 2), (QStringList{kPodKritaRing, kPodKritaSpeed}));
    QCOMPARE(f->pens()->LargePenAPPNameLabel->text(), QStringLiteral("KRITA"));
}

// The first activation of the window sends the selected application's settings; later ones
// do not.
void AppSwitchingTest::firstActivationSendsTheSelectedApplication()
{
    PlugTabletAndPod();
    MainWindow window;
    QVERIFY(OpenTabletAndPod(window));
    window.form()->widget_apps->SetCurrentItem(1);
    ClearReports();

    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    QCOMPARE(SimulatedTablets::writtenHex(*m_Tablet), QStringList{report("02b401010000ff0042")});
    QCOMPARE(SimulatedTablets::writtenHex(*m_Pod).mid(0, 2), (QStringList{kPodKritaRing, kPodKritaSpeed}));

    ClearReports();
    QEvent again(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &again);
    QVERIFY(SimulatedTablets::writtenHex(*m_Tablet).isEmpty());
    QVERIFY(SimulatedTablets::writtenHex(*m_Pod).isEmpty());
}

void AppSwitchingTest::defaultNamesAndSettings_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("defaultColor"); // -1: the device's default set

    QTest::newRow("both painters: the first row") << QStringLiteral("C:\\Corel Painter\\Substance Painter.exe")
                                                   << QStringLiteral("Painter") << -1;
    QTest::newRow("Substance Painter") << QStringLiteral("C:\\Adobe\\Substance Painter\\paint.exe")
                                       << QStringLiteral("Substance Painter") << -1;
    QTest::newRow("CLIP STUDIO") << QStringLiteral("C:\\CLIP STUDIO\\CLIPStudioPaint.exe")
                                 << QStringLiteral("CLIPStudioPaint") << -1;
    QTest::newRow("case counts") << QStringLiteral("C:\\photoshop.exe") << QStringLiteral("C:\\photoshop.exe") << -1;
    QTest::newRow("unknown path") << QStringLiteral("C:\\Apps\\NoProfile.exe")
                                  << QStringLiteral("C:\\Apps\\NoProfile.exe") << -1;
    QTest::newRow("Painter version: the painter profile")
        << QStringLiteral("D:\\Tools\\Painter 2023 x64.exe") << QStringLiteral("D:\\Tools\\Painter 2023 x64.exe") << 6;
}

void AppSwitchingTest::defaultNamesAndSettings()
{
    QFETCH(QString, path);
    QFETCH(QString, family);
    QFETCH(int, defaultColor);

    m_Tablet = Plug(0x5201, 16, kSwitchTabletAddress);
    MainWindow window;
    auto profile = std::make_shared<TABLETAPPCONFIG>();
    InitTabletAppConfig(*profile);
    profile->color = 6;
    APPPROFILE painter;
    painter.tablet = profile;
    g_mapAppProfiles.insert(QStringLiteral("painter"), painter);
    QCOMPARE(window.GetDefaultAppName(path), family);

    QVERIFY(QTest::qWaitFor([&] { return window.pentabletWidgets().size() == 1; }, 10000));
    CTablet* tablet = window.pentabletWidgets().first()->GetTablet();
    {
        SwitchLock lock(g_TabletsMutex);
        tablet->GetTabletXmlData()->DefaultConfig.color = 3;
    }
    TABLETAPPCONFIG out;
    InitTabletAppConfig(out);
    const QByteArray bytes = path.toUtf8();
    QVERIFY(window.GetDefaultAppConfig(&out, bytes.constData(), tablet));
    QCOMPARE(int(out.color), defaultColor < 0 ? 3 : defaultColor);

    // A device without its settings: nothing filled.
    {
        SwitchLock lock(g_TabletsMutex);
        tablet->FreeTabletRecord();
    }
    out.color = 7;
    QCOMPARE(window.GetDefaultAppConfig(&out, bytes.constData(), tablet), defaultColor >= 0);
    QCOMPARE(int(out.color), defaultColor < 0 ? 7 : defaultColor);
}

int RunAppSwitchingTest(const AppTestEnvironment& env, int argc, char** argv)
{
    AppSwitchingTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "AppSwitchingTest.moc"
