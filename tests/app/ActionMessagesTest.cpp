// The settings window's side of the engine's window-level messages: the next screen of pen
// tablets and pen displays (with an id that names no screen), messages for an empty slot, the
// display-switch entry, sleep time, the low-lag reply that turns the pen display, the
// precision-mode overlay (its area, its native size, Escape, a second message, a grab, and the
// area written under the mapping mutex while the action thread's reader copies it), and
// restoring every default after the confirmation.
//
// The devices are CTablets put in their slots by hand, with a fake settings store; the screen
// tables are set by each test. HOME and STYLORA_REGISTRY_DIR point into a temporary folder.

#include "app/DisplayList.h"
#include "app/window/JingXiMode.h"
#include "app/window/MainWindow.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "settings/CXmlConfig.h"
#include "ui/widgets/MenuCombox.h"
#include "engine/action/ActionCode.h"
#include "engine/action/AppListNames.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "platform/Clock.h"
#include "platform/DisplayDevices.h"
#include "platform/NativeEvent.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/functions/RadialDialog.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/RemoteWidget.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace WindowDevices;

namespace {

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
constexpr int kPenTablet = 16;
constexpr int kPenDisplay = 48;
constexpr int kRemote = 32;

// Three monitors side by side (native = logical), each taking part in display switching, as the
// window enumerates them (with a display-switch box each); record 0 as given.
void ThreeMonitors(MainWindow& window, bool desktopSwitches, int penDisplay)
{
    const QList<QRect> monitors{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080), QRect(3840, 0, 1920, 1080)};
    std::vector<platform::DisplayAdapter> adapters;
    for (const QRect& monitor : monitors) {
        platform::DisplayAdapter adapter;
        adapter.x = monitor.x();
        adapter.width = monitor.width();
        adapter.height = monitor.height();
        adapter.adapterName = "\\\\.\\DISPLAY" + std::to_string(adapters.size() + 1);
        adapter.monitorId = "MONITOR\\ABC000" + std::to_string(adapters.size() + 1) + "\\{4d36e96e}\\0000";
        adapters.push_back(adapter);
    }
    DisplayList::SetScriptedAdaptersForTesting(adapters);
    ScreenTables::SetLogicalScreens(monitors);
    window.EnumDisplays(true);
    QMutexLocker lock(&g_MappingMutex);
    g_DisplayTable[0].SwitchEnabled = desktopSwitches ? 1 : 0;
    g_DisplayTable[0].PenDisplayIndex = qint16(penDisplay);
}

TABLETXMLDATA* Data(CTablet* tablet)
{
    return tablet->GetTabletXmlData();
}

qint16 MappingId(CTablet* tablet)
{
    QMutexLocker lock(&g_MappingMutex);
    return Data(tablet)->ScreenMappingId;
}

void SetMappingId(CTablet* tablet, int id)
{
    QMutexLocker lock(&g_MappingMutex);
    Data(tablet)->ScreenMappingId = qint16(id);
}

// Answers the confirmation box from a timer: OK, Cancel, or the window's device change.
enum class Answer { Ok, Cancel, DeviceChange };

void AnswerConfirmation(MainWindow& window, Answer answer)
{
    QTimer::singleShot(0, &window, [&window, answer] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<ApplyToAllAPP*>(top);
            if (!box || !box->isVisible())
                continue;
            if (answer == Answer::Ok)
                box->GetForm().ApplyAPP_ok->click();
            else if (answer == Answer::Cancel)
                box->GetForm().ApplyAPP_cancel->click();
            else
                emit window.PenTabletChange();
            return;
        }
    });
}

// The settings store's own calls, with the radial saves counted.
class CountingStore : public SettingsStoreCalls {
public:
    int radialSaves = 0;
    int SaveRadialConfig(DEVICEXMLDATA* root) override
    {
        ++radialSaves;
        return SettingsStoreCalls::SaveRadialConfig(root);
    }
};

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two registered applications, each with a tablet section of its own: a shown name and a
// corner-light colour and level that the device's own set does not have.
struct RegisteredApp {
    QString path;
    QString name;
    qint16 color;
    qint16 colorbright;
};
const RegisteredApp kRegisteredApps[] = {
    {QStringLiteral("C:\\Apps\\krita.exe"), QStringLiteral("Krita Paint"), 3, 1},
    {QStringLiteral("/usr/bin/gimp"), QStringLiteral("GIMP"), 5, 3},
};

// The program ended: what it knew of the application list goes with it.
void ForgetApplicationList()
{
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
    AppListNames::Clear();
}

// The App element of path in config.xml's bytes, from its start tag to its end tag; empty
// when there is none.
QByteArray AppSection(const QByteArray& config, const QString& path)
{
    const qsizetype at = config.indexOf("<path>" + path.toUtf8() + "</path>");
    if (at < 0)
        return QByteArray();
    const qsizetype start = config.lastIndexOf("<App>", at);
    const qsizetype end = config.indexOf("</App>", at);
    return start < 0 || end < 0 ? QByteArray() : config.mid(start, end + 6 - start);
}

} // namespace

class ActionMessagesTest : public QObject {
    Q_OBJECT

public:
    explicit ActionMessagesTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nextScreen_data();
    void nextScreen();
    void nextScreenForEveryDevice();
    void messagesForAnEmptySlotDoNothing();
    void penDisplayToggle_data();
    void penDisplayToggle();
    void nextDisplaySwitchEntryWraps();
    void showSettingsShowsAndHidesTheWindow();
    void sleepTimeAndDisplayReplies();
    void lowLagReplyTurnsThePenDisplay_data();
    void lowLagReplyTurnsThePenDisplay();
    void precisionAreaEdges_data();
    void precisionAreaEdges();
    void precisionAreaInNativePixels();
    void precisionModeEnds_data();
    void precisionModeEnds();
    void precisionOverlayGrab();
    void deviceArrivingInPrecisionModeJoinsIt();
    void precisionAreaWrittenUnderMappingMutex();
    void resetAllToDefault_data();
    void resetAllToDefault();
    void resetAllToDefaultInConfigXml_data();
    void resetAllToDefaultInConfigXml();
    void applicationSettingsSurviveARestart();
    void radialPopUpFollowsItsDevice();
    void radialChooserChanges_data();
    void radialChooserChanges();
    void radialRestoreKeepsLocksAndSavesOnce();

private:
    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    SimulatedTablets::FakeStore m_Store;
};

void ActionMessagesTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void ActionMessagesTest::init()
{
    m_Store = SimulatedTablets::FakeStore();
    m_Store.makeRemoteRecords = true;
    SettingsStoreCalls::setForTesting(&m_Store);
    platform::DisplayDevices::clearRecordedChanges();
}

void ActionMessagesTest::cleanup()
{
    SettingsStoreCalls::setForTesting(nullptr);
    JingXiMode::SetCursorPosForTesting({});
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    platform::DisplayDevices::clearRecordedChanges();
    platform::Clock::setRecordingPauses(false);
    platform::Clock::clearRecordedPauses();
    QMutexLocker lock(&g_MappingMutex);
    std::memset(&g_DisplayTable[0], 0, sizeof g_DisplayTable[0]);
}

void ActionMessagesTest::nextScreen_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("desktopSwitches");
    QTest::addColumn<QList<int>>("monitorsSwitching"); // records 1..3
    QTest::addColumn<int>("penDisplay");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("ids"); // after each message
    QTest::addColumn<bool>("switched");  // bDisplaySwitched after the last

    const QList<int> all{1, 1, 1};
    const QList<int> none{0, 0, 0};
    QTest::newRow("pen tablet at the last monitor goes to the desktop")
        << kPenTablet << true << all << 0 << 3 << QList<int>{0} << false;
    QTest::newRow("pen tablet through every screen") << kPenTablet << true << all << 0 << 0
                                                     << QList<int>{1, 2, 3, 0} << false;
    QTest::newRow("pen tablet with an id beyond the screens") << kPenTablet << true << all << 0 << 7
                                                              << QList<int>{0} << false;
    QTest::newRow("pen display skips its own monitor, then the desktop")
        << kPenDisplay << true << all << 2 << 1 << QList<int>{3, 0} << true;
    QTest::newRow("pen display, the desktop takes no part")
        << kPenDisplay << false << all << 2 << 1 << QList<int>{3, 1} << true;
    QTest::newRow("pen display skips a monitor that takes no part")
        << kPenDisplay << false << QList<int>{1, 1, 0} << 2 << 1 << QList<int>{1} << true;
    QTest::newRow("id beyond the screens, nothing switchable: returns, id kept")
        << kPenDisplay << false << none << 2 << 7 << QList<int>{7} << false;
    QTest::newRow("id beyond the screens starts at the desktop")
        << kPenDisplay << true << all << 2 << 7 << QList<int>{0, 1} << true;
    QTest::newRow("id above ten starts at the first monitor")
        << kPenDisplay << true << all << 2 << 12 << QList<int>{1, 3} << true;
    QTest::newRow("negative id, only the desktop switchable")
        << kPenDisplay << true << none << 2 << -3 << QList<int>{0} << true;
}

void ActionMessagesTest::nextScreen()
{
    QFETCH(int, type);
    QFETCH(bool, desktopSwitches);
    QFETCH(QList<int>, monitorsSwitching);
    QFETCH(int, penDisplay);
    QFETCH(int, start);
    QFETCH(QList<int>, ids);
    QFETCH(bool, switched);

    MainWindow window;
    ThreeMonitors(window, desktopSwitches, penDisplay);
    {
        QMutexLocker lock(&g_MappingMutex);
        for (int i = 0; i < monitorsSwitching.size(); ++i)
            g_DisplayTable[i + 1].SwitchEnabled = quint8(monitorsSwitching[i]);
    }
    CTablet* tablet = PutTablet(window, 0, type);
    Arrive(tablet, type, 0x11);
    SetMappingId(tablet, start);
    for (int expected : ids) {
        emit tablet->PostActionMsg(0, ActionCode::DisplaySwitch, 0);
        Settle();
        QCOMPARE(MappingId(tablet), qint16(expected));
    }
    if (DeviceType::isPenDisplay(type))
        QCOMPARE(Data(tablet)->bDisplaySwitched, quint8(switched ? 1 : 0));
}

void ActionMessagesTest::nextScreenForEveryDevice()
{
    MainWindow window;
    ThreeMonitors(window, true, 0);
    CTablet* first = PutTablet(window, 0, kPenTablet);
    Arrive(first, kPenTablet, 0x21);
    CTablet* third = PutTablet(window, 2, kPenTablet);
    Arrive(third, kPenTablet, 0x22);
    SetMappingId(first, 1);
    SetMappingId(third, 3);
    // Data 1 from any slot, even an empty one: every device.
    window.ReceivActionMsg(1, ActionCode::DisplaySwitch, 1);
    QCOMPARE(MappingId(first), qint16(2));
    QCOMPARE(MappingId(third), qint16(0));
    // Other data: the slot's device alone.
    window.ReceivActionMsg(2, ActionCode::DisplaySwitch, 0);
    QCOMPARE(MappingId(first), qint16(2));
    QCOMPARE(MappingId(third), qint16(1));
}

void ActionMessagesTest::messagesForAnEmptySlotDoNothing()
{
    MainWindow window;
    ThreeMonitors(window, true, 0);
    CTablet* tablet = PutTablet(window, 0, kPenDisplay);
    Arrive(tablet, kPenDisplay, 0x31);
    SetMappingId(tablet, 1);
    // Slot 1 is empty; slot 2 holds a device without settings.
    CTablet* bare = PutTablet(window, 2, kPenDisplay);
    for (int slot : {1, 2, 7, -1}) {
        window.ReceivActionMsg(slot, ActionCode::DisplaySwitch, 0);
        window.ReceivActionMsg(slot, ActionCode::PenDisplayToggle, 0);
        window.ReceivActionMsg(slot, ActionCode::SleepTime, 9);
        window.ReceivActionMsg(slot, DisplayReplyMessage::LowLag, 1);
    }
    QCOMPARE(MappingId(tablet), qint16(1));
    QCOMPARE(Data(tablet)->SleepTime, qint16(0));
    QVERIFY(!bare->GetTabletXmlData());
    QVERIFY(platform::DisplayDevices::recordedChanges().empty());
}

void ActionMessagesTest::penDisplayToggle_data()
{
    QTest::addColumn<bool>("switched");
    QTest::addColumn<int>("recordSwitches"); // record of the current id
    QTest::addColumn<int>("expected");

    // Switched to a screen that no longer takes part: on to the next one.
    QTest::newRow("switched, record takes no part") << true << 0 << 3;
    // Otherwise the switching overlays are shown (or closed) and the id stays.
    QTest::newRow("switched, record takes part") << true << 1 << 1;
    QTest::newRow("not switched") << false << 0 << 1;
}

void ActionMessagesTest::penDisplayToggle()
{
    QFETCH(bool, switched);
    QFETCH(int, recordSwitches);
    QFETCH(int, expected);

    MainWindow window;
    ThreeMonitors(window, true, 2);
    CTablet* tablet = PutTablet(window, 0, kPenDisplay);
    Arrive(tablet, kPenDisplay, 0x41);
    {
        QMutexLocker lock(&g_MappingMutex);
        Data(tablet)->ScreenMappingId = 1;
        Data(tablet)->bDisplaySwitched = switched ? 1 : 0;
        g_DisplayTable[1].SwitchEnabled = quint8(recordSwitches);
    }
    emit tablet->PostActionMsg(0, ActionCode::PenDisplayToggle, 0);
    Settle();
    QCOMPARE(MappingId(tablet), qint16(expected));
}

void ActionMessagesTest::nextDisplaySwitchEntryWraps()
{
    MainWindow window;
    MenuCombox* box = window.form()->preferences()->comboBox_DisplaySwitch;
    QCOMPARE(box->count(), 4);
    QSignalSpy chosen(box, &MenuCombox::MenuComboxActiveItem);
    box->SetCurrentIndex(3);
    window.ReceivActionMsg(0, ActionCode::NextDisplaySwitch, 0);
    QCOMPARE(box->currentIndex(), 0);
    window.ReceivActionMsg(0, ActionCode::NextDisplaySwitch, 0);
    QCOMPARE(box->currentIndex(), 1);
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(chosen.at(1).at(0).toInt(), 0);
    QCOMPARE(chosen.at(2).at(0).toInt(), 1);
}

void ActionMessagesTest::showSettingsShowsAndHidesTheWindow()
{
    MainWindow window;
    QVERIFY(!window.isVisible());
    window.ReceivActionMsg(0, ActionCode::ShowSettings, 0);
    QVERIFY(window.isVisible());
    if (!QTest::qWaitForWindowActive(&window))
        QSKIP("the platform does not activate windows");
    QTRY_COMPARE(QGuiApplication::applicationState(), Qt::ApplicationActive);
    // Shown and active on the home page: the window goes to the tray.
    window.ReceivActionMsg(0, ActionCode::ShowSettings, 0);
    QVERIFY(!window.isVisible());
    QVERIFY(window.trayIcon());
}

void ActionMessagesTest::sleepTimeAndDisplayReplies()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, kPenDisplay);
    Arrive(tablet, kPenDisplay, 0x51);
    emit tablet->PostActionMsg(0, ActionCode::SleepTime, 15);
    Settle();
    QCOMPARE(Data(tablet)->SleepTime, qint16(15));

    // The replies reach their widgets without a change signal of their own.
    Ui::MainWindow* ui = window.form();
    QSignalSpy bright(ui->preferences()->VegaBrightSlider, &VegaSettingQSlider::QSliderValueChanged);
    QSignalSpy wake(ui->preferences()->PreferWakeWithPenCheckBox, &QCheckBox::toggled);
    window.ReceivActionMsg(0, DisplayReplyMessage::Brightness, 40);
    window.ReceivActionMsg(0, DisplayReplyMessage::Contrast, 60);
    window.ReceivActionMsg(0, DisplayReplyMessage::WakeWithPen, 1);
    QCOMPARE(ui->preferences()->VegaBrightSlider->GetValue(), 40);
    QCOMPARE(ui->preferences()->VegaContrastSlider->GetValue(), 60);
    QVERIFY(ui->preferences()->PreferWakeWithPenCheckBox->isChecked());
    window.ReceivActionMsg(0, DisplayReplyMessage::WakeWithPen, 0);
    QVERIFY(!ui->preferences()->PreferWakeWithPenCheckBox->isChecked());
    QCOMPARE(bright.size(), 0);
    QCOMPARE(wake.size(), 0);
}

void ActionMessagesTest::lowLagReplyTurnsThePenDisplay_data()
{
    QTest::addColumn<int>("lowLag");
    QTest::addColumn<int>("orientation"); // the device's Orientation
    QTest::addColumn<int>("rotation");    // the pen display's recorded rotation
    QTest::addColumn<QByteArray>("monitorName");
    QTest::addColumn<bool>("diagnostics");
    QTest::addColumn<int>("turnedTo"); // -1: no change asked

    for (bool diagnostics : {false, true}) {
        const char* open = diagnostics ? ", diagnostics open" : "";
        QTest::addRow("low lag on, already turned%s", open) << 1 << 0 << 2 << QByteArray("STY5201") << diagnostics << -1;
        QTest::addRow("low lag on, not turned%s", open) << 1 << 0 << 0 << QByteArray("STY5201") << diagnostics << 2;
        QTest::addRow("low lag off, upright%s", open) << 0 << 0 << 0 << QByteArray("STY5201") << diagnostics << -1;
        QTest::addRow("low lag off, rotation differs%s", open) << 0 << 1 << 3 << QByteArray("STY5201") << diagnostics << 1;
    }
    QTest::newRow("monitor id too short to match") << 1 << 0 << 0 << QByteArray("STY") << false << -1;
    QTest::newRow("no adapter drives the pen display") << 1 << 0 << 0 << QByteArray("ABC9999") << false << -1;
}

void ActionMessagesTest::lowLagReplyTurnsThePenDisplay()
{
    QFETCH(int, lowLag);
    QFETCH(int, orientation);
    QFETCH(int, rotation);
    QFETCH(QByteArray, monitorName);
    QFETCH(bool, diagnostics);
    QFETCH(int, turnedTo);

    MainWindow window;
    window.SetDiagnosticsOpen(diagnostics);
    platform::DisplayAdapter other;
    other.adapterName = "\\\\.\\DISPLAY1";
    other.monitorId = "MONITOR\\ABC1234\\{4d36e96e}\\0000";
    other.width = 2560;
    other.height = 1440;
    platform::DisplayAdapter pen;
    pen.adapterName = "\\\\.\\DISPLAY2";
    pen.monitorId = "monitor\\sty5201\\{4d36e96e}\\0001"; // matched without regard to case
    pen.x = 2560;
    pen.width = 1920;
    pen.height = 1080;
    platform::DisplayDevices::setHostList({other, pen});
    {
        QMutexLocker lock(&g_MappingMutex);
        SetRecordText(g_DisplayTable[0].MonitorName, monitorName);
        g_DisplayTable[0].DisplayOrientation = quint8(rotation);
        g_DisplayTable[0].ScreenWidth = 1920;
        g_DisplayTable[0].ScreenHeight = 1080;
    }
    CTablet* tablet = PutTablet(window, 0, kPenDisplay);
    Arrive(tablet, kPenDisplay, 0x61);
    Data(tablet)->Orientation = qint16(orientation);
    platform::Clock::setRecordingPauses(true);
    platform::Clock::clearRecordedPauses();

    // The reply as the display sends it: stored in the device, then the message.
    QByteArray report = QByteArray::fromHex("02b500050900") + char(lowLag);
    report.resize(32, '\0');
    tablet->ReceiveTabletPackets(reinterpret_cast<quint8*>(report.data()), int(report.size()));
    QCOMPARE(tablet->DisplayState().LowLag, quint8(lowLag));
    Settle();

    const std::vector<platform::DisplayModeChange> changes = platform::DisplayDevices::recordedChanges();
    if (turnedTo < 0) {
        QVERIFY(changes.empty());
        return;
    }
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].adapterName, std::string("\\\\.\\DISPLAY2"));
    QCOMPARE(changes[0].orientation, turnedTo);
    const bool landscape = turnedTo % 2 == 0;
    QCOMPARE(changes[0].width, landscape ? 1920 : 1080);
    QCOMPARE(changes[0].height, landscape ? 1080 : 1920);
    QCOMPARE(changes[0].flags, 0x40000009u);
    QVERIFY(changes[0].applied);
    const std::vector<std::uint32_t> pauses = platform::Clock::recordedPauses();
    QVERIFY(std::find(pauses.begin(), pauses.end(), 50u) != pauses.end());
}

void ActionMessagesTest::precisionAreaEdges_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<QPoint>("topLeft");

    const QRect full(0, 0, 1920, 1080);
    QTest::newRow("near the left edge") << full << QPoint(100, 540) << QPoint(0, 428);
    QTest::newRow("near the right edge") << full << QPoint(1800, 540) << QPoint(1600, 428);
    QTest::newRow("near the bottom") << full << QPoint(960, 1000) << QPoint(800, 855);
    QTest::newRow("at the top-left corner") << full << QPoint(0, 0) << QPoint(0, 0);
    QTest::newRow("just inside on both sides") << full << QPoint(161, 113) << QPoint(1, 1);
    QTest::newRow("second monitor, offsets from its corner")
        << QRect(1920, -200, 1280, 1024) << QPoint(1920 + 1200, -200 + 50) << QPoint(960, 0);
}

void ActionMessagesTest::precisionAreaEdges()
{
    QFETCH(QRect, screen);
    QFETCH(QPoint, cursor);
    QFETCH(QPoint, topLeft);
    QCOMPARE(JingXiMode::AreaTopLeft(cursor, screen), topLeft);
}

void ActionMessagesTest::precisionAreaInNativePixels()
{
    // The second monitor is shown at 150 %: 2880 native pixels for 1920 logical ones.
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2880, 1620)});
    const QRect logicalScreen(1920, 0, 1920, 1080);
    const QRect native = JingXiMode::ToNative(QRect(1920 + 100, 15, 320, 210), logicalScreen);
    QCOMPARE(native, QRect(1920 + 150, 22, 480, 315));
    // A logical screen no monitor holds keeps its coordinates.
    QCOMPARE(JingXiMode::ToNative(QRect(9000, 10, 320, 210), QRect(8000, 0, 1920, 1080)), QRect(9000, 10, 320, 210));
}

void ActionMessagesTest::precisionModeEnds_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Escape in the overlay") << true;
    QTest::newRow("a second precision-mode message") << false;
}

void ActionMessagesTest::precisionModeEnds()
{
    QFETCH(bool, byEscape);

    MainWindow window;
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)});
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)});
    JingXiMode::SetCursorPosForTesting([] { return QPoint(1920 + 1000, 700); });
    CTablet* first = PutTablet(window, 0, kPenTablet);
    Arrive(first, kPenTablet, 0x71);
    CTablet* third = PutTablet(window, 2, kPenDisplay);
    Arrive(third, kPenDisplay, 0x72);
    QCOMPARE(window.currentTablet(), first);

    emit first->PostActionMsg(0, ActionCode::PrecisionMode, 0);
    Settle();
    JingXiMode* overlay = window.jingXiMode();
    QVERIFY(overlay);
    QCOMPARE(overlay->objectName(), QStringLiteral("JingXiMode"));
    // The monitor under the cursor is covered.
    QCOMPARE(overlay->screen(), QRect(1920, 0, 2560, 1440));
    QCOMPARE(overlay->geometry(), QRect(1920, 0, 2560, 1440));
    QVERIFY(overlay->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(Data(first)->bJingXiMode, qint16(1));
    QCOMPARE(Data(third)->bJingXiMode, qint16(1));
    // Its first paint reports the area, which the current device takes.
    QSignalSpy reported(overlay, &JingXiMode::GetModeRect);
    overlay->repaint();
    QVERIFY(!reported.isEmpty());
    const QRect area(1920 + 840, 588 + 15, 320, 210);
    QCOMPARE(overlay->area(), area);
    const qint16* rect = Data(first)->JingXiRect;
    QCOMPARE(QRect(rect[0], rect[1], rect[2], rect[3]), area);
    // A device connected while the mode is on works in the area too.
    CTablet* late = PutTablet(window, 1, kPenTablet);
    Arrive(late, kPenTablet, 0x73);
    QCOMPARE(window.pentabletWidgets().size(), 3);
    QCOMPARE(Data(late)->bJingXiMode, qint16(1));

    // Other keys leave the mode on.
    QTest::keyClick(overlay, Qt::Key_A);
    QCOMPARE(window.jingXiMode(), overlay);
    QPointer<JingXiMode> guard(overlay);
    if (byEscape)
        QTest::keyClick(overlay, Qt::Key_Escape);
    else
        window.ReceivActionMsg(0, ActionCode::PrecisionMode, 0);
    QVERIFY(!window.jingXiMode());
    QCOMPARE(Data(first)->bJingXiMode, qint16(0));
    QCOMPARE(Data(third)->bJingXiMode, qint16(0));
    QCOMPARE(Data(late)->bJingXiMode, qint16(0));
    QTRY_VERIFY(guard.isNull());
}

void ActionMessagesTest::precisionOverlayGrab()
{
    MainWindow window;
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080)});
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1920, 1080)});
    JingXiMode::SetCursorPosForTesting([] { return QPoint(960, 540); });
    window.ReceivActionMsg(0, ActionCode::PrecisionMode, 0);
    JingXiMode* overlay = window.jingXiMode();
    QVERIFY(overlay);
    const QImage image = overlay->grab().toImage();
    QCOMPARE(image.size(), QSize(1920, 1080));
    // The area: 800..1119 across, 428..652 down; its field from 443.
    const auto veiled = [&image](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.alpha() == 125 && c.red() == 0 && c.green() == 0 && c.blue() == 0;
    };
    for (const QPoint& p : {QPoint(10, 10), QPoint(1900, 1070), QPoint(795, 540), QPoint(1125, 540),
                            QPoint(960, 427), QPoint(960, 660), QPoint(1100, 435)})
        QVERIFY2(veiled(p.x(), p.y()), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    for (const QPoint& p : {QPoint(960, 540), QPoint(805, 450), QPoint(1112, 645)})
        QVERIFY2(image.pixelColor(p).alpha() == 0, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // The frame round the field is drawn.
    QVERIFY(image.pixelColor(800, 540).alpha() > 0);
    window.CloseJingxiMode();
}

void ActionMessagesTest::deviceArrivingInPrecisionModeJoinsIt()
{
    MainWindow window;
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080)});
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1920, 1080)});
    JingXiMode::SetCursorPosForTesting([] { return QPoint(100, 100); });
    window.ReceivActionMsg(0, ActionCode::PrecisionMode, 0);
    QVERIFY(window.jingXiMode());
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x75);
    QCOMPARE(window.currentTablet(), tablet);
    QCOMPARE(Data(tablet)->bJingXiMode, qint16(1));
    // The overlay paints again and the new device takes the area.
    const qint16* rect = Data(tablet)->JingXiRect;
    QTRY_COMPARE(QRect(rect[0], rect[1], rect[2], rect[3]), QRect(0, 15, 320, 210));
    window.CloseJingxiMode();
    QCOMPARE(Data(tablet)->bJingXiMode, qint16(0));
}

// The action thread copies the precision area under the mapping mutex while the window writes
// it: under the thread sanitizer an unguarded write shows as a race.
void ActionMessagesTest::precisionAreaWrittenUnderMappingMutex()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x81);
    TABLETXMLDATA* data = Data(tablet);
    {
        QMutexLocker lock(&g_MappingMutex);
        data->bJingXiMode = 1;
    }
    std::atomic<bool> stop{false};
    std::atomic<int> seen{0};
    std::thread reader([&] {
        while (!stop.load()) {
            QMutexLocker lock(&g_MappingMutex);
            if (data->JingXiRect[2] == 480 && data->JingXiRect[3] == 315)
                seen.store(1);
        }
    });
    for (int i = 0; i < 200; ++i)
        window.GetBERect(QRect(i, i, i % 2 ? 480 : 320, i % 2 ? 315 : 210));
    QTRY_COMPARE(seen.load(), 1);
    stop = true;
    reader.join();
    QCOMPARE(data->JingXiRect[0], qint16(199));
}

void ActionMessagesTest::resetAllToDefault_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("withCurrentDevice");
    QTest::addColumn<bool>("restored");

    QTest::newRow("accepted") << int(Answer::Ok) << true << true;
    QTest::newRow("declined") << int(Answer::Cancel) << true << false;
    QTest::newRow("closed by a device change") << int(Answer::DeviceChange) << true << false;
    QTest::newRow("accepted without a current device") << int(Answer::Ok) << false << true;
}

void ActionMessagesTest::resetAllToDefault()
{
    QFETCH(int, answer);
    QFETCH(bool, withCurrentDevice);
    QFETCH(bool, restored);

    MainWindow window;
    CTablet* pod = PutTablet(window, 1, kRemote);
    Arrive(pod, kRemote, 0x92);
    CTablet* tablet = nullptr;
    if (withCurrentDevice) {
        tablet = PutTablet(window, 0, kPenTablet);
        Arrive(tablet, kPenTablet, 0x91);
        QCOMPARE(window.currentTablet(), tablet);
        DEVICEXMLDATA* root = tablet->m_pXmlData;
        for (int k = 0; k < 8; ++k) {
            root->RadialDefault.Item[k].func.id = 1;
            root->RadialDefault.Item[k].func.Actid = qint16(500 + k);
            SetRecordText(root->RadialDefault.Item[k].func.text, QStringLiteral("default %1").arg(k));
            root->RadialCurrent.Set[0].Item[k].func.Actid = qint16(100 + k);
            root->RadialCurrent.Set[1].Item[k].func.Actid = qint16(200 + k);
        }
        Data(tablet)->DefaultConfig.color = 2;
        Data(tablet)->CurrentConfig.color = 5;
    }
    REMOTEXMLDATA* remote = pod->m_pXmlData->RemoteList.value(0);
    QVERIFY(remote);
    remote->CurrentConfig.curID = 3;
    m_Store.calls.clear();

    AnswerConfirmation(window, Answer(answer));
    window.ResetAllToDefault();

    const int radialSaves = m_Store.calls.filter(QStringLiteral("radial")).size();
    if (!restored) {
        QVERIFY2(m_Store.calls.isEmpty(), qPrintable(m_Store.calls.join(", ")));
        QCOMPARE(remote->CurrentConfig.curID, qint16(3));
        QCOMPARE(tablet->m_pXmlData->RadialCurrent.Set[0].Item[0].func.Actid, qint16(100));
        QCOMPARE(Data(tablet)->CurrentConfig.color, qint16(5));
        return;
    }
    QCOMPARE(remote->CurrentConfig.curID, qint16(0));
    QCOMPARE(m_Store.calls.filter(QStringLiteral("remoteapp")).size(), 1);
    if (!withCurrentDevice) {
        QCOMPARE(radialSaves, 0);
        return;
    }
    QCOMPARE(Data(tablet)->CurrentConfig.color, qint16(2));
    QCOMPARE(radialSaves, 1); // one save for the eight sectors
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
    const NumberCombox* combos[8] = {window.form()->radial()->RadialCMB1, window.form()->radial()->RadialCMB2, window.form()->radial()->RadialCMB3,
                                     window.form()->radial()->RadialCMB4, window.form()->radial()->RadialCMB5, window.form()->radial()->RadialCMB6,
                                     window.form()->radial()->RadialCMB7, window.form()->radial()->RadialCMB8};
    for (int k = 0; k < 8; ++k) {
        const KEYFUNDATA& func = tablet->m_pXmlData->RadialCurrent.Set[0].Item[k].func;
        QCOMPARE(func.id, qint16(1));
        QCOMPARE(func.Actid, qint16(500 + k));
        QCOMPARE(RecordText(func.text), QStringLiteral("default %1").arg(k));
        QCOMPARE(tablet->m_pXmlData->RadialCurrent.Set[1].Item[k].func.Actid, qint16(200 + k));
        QCOMPARE(combos[k]->GetAction(), 500 + k);
        QCOMPARE(combos[k]->GetFunctionText(), QStringLiteral("default %1").arg(k));
    }
}

void ActionMessagesTest::resetAllToDefaultInConfigXml_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted") << true;
    QTest::newRow("declined") << false;
}

// With the settings store itself: declined, config.xml stays byte for byte; accepted, the
// radial menu is saved once and config.xml holds the restored sectors.
void ActionMessagesTest::resetAllToDefaultInConfigXml()
{
    QFETCH(bool, accept);
    CountingStore store;
    SettingsStoreCalls::setForTesting(&store);

    MainWindow window;
    QVERIFY(store.hasStore());
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0xa1);
    QVERIFY(Data(tablet));
    DEVICEXMLDATA* root = tablet->m_pXmlData;
    for (int k = 0; k < 8; ++k) {
        root->RadialDefault.Item[k].func.id = 1;
        root->RadialDefault.Item[k].func.Actid = qint16(ActionCode::Undo);
    }
    const QString configFile = g_pXmlConfig->ConfigFile();
    const QByteArray before = ReadAll(configFile);
    QVERIFY(!before.isEmpty());

    AnswerConfirmation(window, accept ? Answer::Ok : Answer::Cancel);
    window.ResetAllToDefault();

    const QByteArray after = ReadAll(configFile);
    if (!accept) {
        QCOMPARE(store.radialSaves, 0);
        QVERIFY(after == before);
        return;
    }
    QCOMPARE(store.radialSaves, 1);
    QVERIFY(after != before);
    // Read back: the first set's sectors are the defaults.
    DEVICEXMLDATA reloaded;
    SetTabletData(reloaded, std::make_unique<TABLETXMLDATA>());
    QVERIFY(g_pXmlConfig->LoadDeviceConfig(&reloaded, tablet->m_SubDevices.first()) != 0);
    QVERIFY(reloaded.bRadialLoaded);
    for (int k = 0; k < 8; ++k)
        QCOMPARE(reloaded.RadialCurrent.Set[0].Item[k].func.Actid, qint16(ActionCode::Undo));
}

// A user's per-application settings over a restart: config.xml holds two registered
// applications with a tablet section each. The started window reads the list before the
// device is loaded, so the engine uses each application's settings while it is in the
// foreground; "Reset All to Default" and a pen page's save write the device's section again,
// and after the next start both sections are where they were, byte for byte.
void ActionMessagesTest::applicationSettingsSurviveARestart()
{
    SettingsStoreCalls::setForTesting(nullptr);
    QString configFile;
    // The first run registers the applications and gives each its settings.
    {
        MainWindow window;
        CTablet* tablet = PutTablet(window, 0, kPenTablet);
        Arrive(tablet, kPenTablet, 0xb1);
        QVERIFY(Data(tablet));
        configFile = g_pXmlConfig->ConfigFile();
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            for (const RegisteredApp& app : kRegisteredApps) {
                CGlobalData::g_Applist.append(app.path);
                g_mapAppListNotes.insert(app.path, AppListNote{app.name, QString()});
                auto config = std::make_unique<TABLETAPPCONFIG>();
                *config = Data(tablet)->CurrentConfig;
                SetRecordText(config->path, app.path);
                config->color = app.color;
                config->colorbright = app.colorbright;
                AddAppConfig(*Data(tablet), std::move(config));
            }
        }
        QCOMPARE(g_pXmlConfig->SaveAppList(), 1);
        QCOMPARE(g_pXmlConfig->SaveAppListNotes(), 1);
        QCOMPARE(tablet->SaveTabletConfig(), 1);
    }
    ForgetApplicationList();
    const QByteArray before = ReadAll(configFile);
    QList<QByteArray> sections;
    for (const RegisteredApp& app : kRegisteredApps) {
        sections << AppSection(before, app.path);
        QVERIFY2(!sections.last().isEmpty(), qPrintable(app.path));
    }
    const bool firstBeforeSecond = before.indexOf(sections[0]) < before.indexOf(sections[1]);

    // The next start: the engine chooses each application's settings, and both saves keep
    // them.
    {
        MainWindow window;
        CTablet* tablet = PutTablet(window, 0, kPenTablet);
        Arrive(tablet, kPenTablet, 0xb1);
        QVERIFY(Data(tablet));
        CAction action;
        for (const RegisteredApp& app : kRegisteredApps) {
            QCOMPARE(AppListNames::Name(app.path), app.name);
            ForegroundApp::set(app.path);
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            action.SelectTabletAppConfig(Data(tablet));
            QVERIFY(action.m_pCurTabletAppConfig);
            QCOMPARE(RecordText(action.m_pCurTabletAppConfig->path), app.path);
            QCOMPARE(action.m_pCurTabletAppConfig->color, app.color);
            QCOMPARE(action.m_pCurTabletAppConfig->colorbright, app.colorbright);
        }
        ForegroundApp::set(QStringLiteral("C:\\Windows\\notepad.exe"));
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            action.SelectTabletAppConfig(Data(tablet));
            QCOMPARE(action.m_pCurTabletAppConfig, &Data(tablet)->CurrentConfig);
        }
        ForegroundApp::set(QString());

        AnswerConfirmation(window, Answer::Ok);
        window.ResetAllToDefault();
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            Data(tablet)->CurrentConfig.LargePen.Tilt = 1.5f;
        }
        QCOMPARE(tablet->SaveLargePenConfig(), 1);
        QVERIFY(ReadAll(configFile) != before);
    }
    ForgetApplicationList();

    // And the start after that finds both sections unchanged.
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0xb1);
    QVERIFY(Data(tablet));
    const QByteArray after = ReadAll(configFile);
    for (qsizetype i = 0; i < sections.size(); ++i)
        QCOMPARE(AppSection(after, kRegisteredApps[i].path), sections[i]);
    QCOMPARE(after.indexOf(sections[0]) < after.indexOf(sections[1]), firstBeforeSecond);
    QCOMPARE(CGlobalData::g_Applist, (QStringList{kRegisteredApps[0].path, kRegisteredApps[1].path}));
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    QCOMPARE(Data(tablet)->appConfigs.size(), 2);
}

// Action 406: nothing without a current device; with one, the pop-up (one for the run, a
// window of its own that does not take the focus) centred on the cursor each time, also after
// a drag. Unplugging the device closes it and drops its records; a later 406 opens nothing.
void ActionMessagesTest::radialPopUpFollowsItsDevice()
{
    MainWindow window;
    window.ReceivActionMsg(0, ActionCode::RadialMenu, 0);
    QVERIFY(!window.radialDialog());

    const QString path = QStringLiteral("\\\\?\\hid#vid_3b9e&pid_0061#radial");
    CTablet* tablet = PutTablet(window, 0, kPenTablet, path);
    Arrive(tablet, kPenTablet, 0xc1);
    QCOMPARE(window.currentTablet(), tablet);
    DEVICEXMLDATA* root = tablet->m_pXmlData;
    SetRecordText(root->RadialCurrent.Set[0].Item[0].func.text, QStringLiteral("2|Sector one|A|65:30"));
    root->RadialCurrent.Set[0].Item[0].func.Actid = qint16(FunctionGroup::Keystroke);

    RadialDialog::SetCursorPosForTesting(QPoint(500, 500));
    window.ReceivActionMsg(0, ActionCode::RadialMenu, 0);
    RadialDialog* popUp = window.radialDialog();
    QVERIFY(popUp);
    QVERIFY(popUp->isVisible());
    QVERIFY(popUp->isWindow());
    QVERIFY(!popUp->parentWidget());
    QVERIFY(popUp->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(popUp->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(popUp->RadialData(), root);
    QCOMPARE(popUp->geometry().center(), QPoint(500, 500) - QPoint(1, 1)); // integer halves
    QCOMPARE(popUp->GetForm().Item[0]->GetFullText(), QStringLiteral("Sector one"));

    // Dragged away and closed, the next 406 brings the same pop-up back at the cursor.
    popUp->move(10, 10);
    popUp->close();
    RadialDialog::SetCursorPosForTesting(QPoint(800, 300));
    window.ReceivActionMsg(0, ActionCode::RadialMenu, 0);
    QCOMPARE(window.radialDialog(), popUp);
    QVERIFY(popUp->isVisible());
    QCOMPARE(popUp->pos(), QPoint(800 - 200, 300 - 236));

    window.OnDeviceRemoval(QString::fromLatin1(platform::kHidInterfaceClass.data(),
                                               qsizetype(platform::kHidInterfaceClass.size())),
                           path);
    QVERIFY(!InSlot(0));
    QVERIFY(!window.currentTablet());
    QVERIFY(!popUp->isVisible());
    QVERIFY(!popUp->RadialData());
    window.ReceivActionMsg(0, ActionCode::RadialMenu, 0);
    QVERIFY(!popUp->isVisible());
    RadialDialog::SetCursorPosForTesting(std::nullopt);
}

void ActionMessagesTest::radialChooserChanges_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("actionId");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changed");
    QTest::newRow("a built-in function") << 1 << int(ActionCode::Undo) << QString() << true;
    QTest::newRow("a keystroke") << 8 << int(FunctionGroup::Keystroke) << QStringLiteral("2|Paste|Ctrl+V|162:29+86:47")
                                 << true;
    QTest::newRow("the restore entry on chooser 3") << 3 << 10 << QStringLiteral("ignored") << true;
    QTest::newRow("a function string that does not fit")
        << 2 << int(FunctionGroup::Keystroke) << QStringLiteral("2|Long|A|") + QString(2560, QLatin1Char('1')) << false;
    QTest::newRow("no such chooser") << 9 << int(ActionCode::Undo) << QString() << false;
}

// A chooser's change: the sector of the current set takes the function (the restore entry:
// the default set's), config.xml is written once and the open pop-up shows the new caption;
// a refused change writes nothing and keeps the old function.
void ActionMessagesTest::radialChooserChanges()
{
    QFETCH(int, number);
    QFETCH(int, actionId);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    CountingStore store;
    SettingsStoreCalls::setForTesting(&store);

    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0xd1);
    DEVICEXMLDATA* root = tablet->m_pXmlData;
    for (int k = 0; k < 8; ++k) {
        root->RadialDefault.Item[k].func.id = 1;
        root->RadialDefault.Item[k].func.Actid = qint16(500 + k);
        SetRecordText(root->RadialDefault.Item[k].func.text, QStringLiteral("default %1").arg(k));
        root->RadialCurrent.Set[0].Item[k].func.id = 1;
        root->RadialCurrent.Set[0].Item[k].func.Actid = qint16(ActionCode::RadialMenu);
    }
    window.ShowRadialSectors();
    window.ReceivActionMsg(0, ActionCode::RadialMenu, 0);
    QVERIFY(window.radialDialog());
    const QString configFile = g_pXmlConfig->ConfigFile();
    const QByteArray before = ReadAll(configFile);

    window.OnRadialNumberComboxChange(number, 1, short(actionId), text);

    if (!changed) {
        QCOMPARE(store.radialSaves, 0);
        QVERIFY(ReadAll(configFile) == before);
        for (int k = 0; k < 8; ++k)
            QCOMPARE(root->RadialCurrent.Set[0].Item[k].func.Actid, qint16(ActionCode::RadialMenu));
        return;
    }
    const KEYFUNDATA& func = root->RadialCurrent.Set[0].Item[number - 1].func;
    const bool restored = actionId == 10;
    QCOMPARE(func.Actid, qint16(restored ? 500 + number - 1 : actionId));
    QCOMPARE(RecordText(func.text), restored ? QStringLiteral("default %1").arg(number - 1) : text);
    QCOMPARE(store.radialSaves, 1);
    QVERIFY(ReadAll(configFile) != before);
    const NumberCombox* combos[8] = {window.form()->radial()->RadialCMB1, window.form()->radial()->RadialCMB2, window.form()->radial()->RadialCMB3,
                                     window.form()->radial()->RadialCMB4, window.form()->radial()->RadialCMB5, window.form()->radial()->RadialCMB6,
                                     window.form()->radial()->RadialCMB7, window.form()->radial()->RadialCMB8};
    QCOMPARE(combos[number - 1]->GetAction(), int(func.Actid));
    QCOMPARE(window.radialDialog()->GetForm().Item[size_t(number - 1)]->GetFullText(),
             RadialDialog::GetItemCaption(func));
    // Read back from config.xml.
    DEVICEXMLDATA reloaded;
    SetTabletData(reloaded, std::make_unique<TABLETXMLDATA>());
    QVERIFY(g_pXmlConfig->LoadDeviceConfig(&reloaded, tablet->m_SubDevices.first()) != 0);
    QCOMPARE(reloaded.RadialCurrent.Set[0].Item[number - 1].func.Actid, func.Actid);
    QCOMPARE(RecordText(reloaded.RadialCurrent.Set[0].Item[number - 1].func.text), RecordText(func.text));
}

// The tab's restore: after the confirmation the eight sectors take the defaults, the lock bytes
// stay, config.xml is written once and the choosers show the defaults.
void ActionMessagesTest::radialRestoreKeepsLocksAndSavesOnce()
{
    MainWindow window;
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0xd2);
    DEVICEXMLDATA* root = tablet->m_pXmlData;
    for (int k = 0; k < 8; ++k) {
        root->RadialDefault.Item[k].func.Actid = qint16(ActionCode::Undo);
        root->RadialDefault.Item[k].lock = 0;
        root->RadialCurrent.Set[0].Item[k].lock = quint8(k % 2);
    }
    root->RadialCurrent.Set[0].lock = 1;
    m_Store.calls.clear();
    AnswerConfirmation(window, Answer::Ok);
    QMetaObject::invokeMethod(window.form()->radial()->RadialPicRestoreBtn, "click");
    QCOMPARE(m_Store.calls.filter(QStringLiteral("radial")).size(), 1);
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
    QCOMPARE(root->RadialCurrent.Set[0].lock, quint8(1));
    for (int k = 0; k < 8; ++k) {
        QCOMPARE(root->RadialCurrent.Set[0].Item[k].func.Actid, qint16(ActionCode::Undo));
        QCOMPARE(root->RadialCurrent.Set[0].Item[k].lock, quint8(k % 2));
    }
    QCOMPARE(window.form()->radial()->RadialCMB5->GetAction(), int(ActionCode::Undo));

    // Declined: nothing is written.
    m_Store.calls.clear();
    root->RadialCurrent.Set[0].Item[0].func.Actid = 1;
    AnswerConfirmation(window, Answer::Cancel);
    QMetaObject::invokeMethod(window.form()->radial()->RadialPicRestoreBtn, "click");
    QVERIFY(m_Store.calls.isEmpty());
    QCOMPARE(root->RadialCurrent.Set[0].Item[0].func.Actid, qint16(1));
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    ActionMessagesTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "ActionMessagesTest.moc"
