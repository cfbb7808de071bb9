// The displays in the settings window: the enumeration's sort, records and primary, the pen
// display recognised by its monitor id (and the low-lag reply that can now turn it), the
// monitors' EDID names from the registry, the display-switch check boxes and their flags kept
// over an enumeration, and the switching overlays: the desktop handed to the UI companion, the
// message to its window when the frame closes, the overlay's place on the pen display and the
// device's margins, the overlays' pictures and their ends.
//
// Monitors are scripted adapters (DisplayList); the host registry lies in the test's home.
// The named objects of this process live in a namespace of their own (STYLORA_OBJECT_NAMESPACE),
// shared with the second process that reads the UI companion's memory.

#include "app/DisplayList.h"
#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/DisplayState.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/MonitorEdid.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "platform/Clock.h"
#include "platform/DisplayDevices.h"
#include "platform/Registry.h"
#include "platform/SharedMemory.h"
#include "platform/WindowSystem.h"
#include "records/RecordText.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/mapping/ChangeScreenNameTips.h"
#include "ui/mapping/VegaScreenSelectArea.h"
#include "ui/mapping/VegaWorkAreaWidget.h"
#include "ui/widgets/MenuCombox.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace WindowDevices;

namespace {

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
// The first argument that makes this executable act as the second process.
// allDisplaysReachTheCompanion() passes it, and main() looks for it before it builds anything
// else.
const char* const kReadScreenAreaRole = "--read-screen-area";
// The part between the first two backslashes, ZYL0930, is the model code. What follows the second
// one is the driver key that monitorNameFromEdid() matches against the registry.
const char* const kPenMonitorId = "MONITOR\\ZYL0930\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001";
constexpr int kPenDisplay = 48;
constexpr platform::WindowHandle kCompanionWindow = 0x5150;

platform::DisplayAdapter Adapter(int x, int y, int width, int height, const std::string& monitorId = {})
{
    return ScriptedAdapter(x, y, width, height, monitorId);
}

// Builds an id of the same shape as kPenMonitorId. The instance must be a single digit to keep the
// last part at four digits: 3 gives 0003, while 10 would give 00010.
std::string MonitorId(const char* model, int instance)
{
    return std::string("MONITOR\\") + model + "\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\000" + std::to_string(instance);
}

// Returns the tablet's own record, not a copy, so writes through it take effect at once. Switch()
// and SetWorkArea() hold g_MappingMutex while they write.
TABLETXMLDATA* Data(CTablet* tablet)
{
    return tablet->GetTabletXmlData();
}

// The pen display switched to a screen.
void Switch(CTablet* tablet, int screen)
{
    QMutexLocker lock(&g_MappingMutex);
    // Screens are numbered as in the sorted display table, from 1, and not in the order the
    // adapters were scripted. 0 stands for all displays together.
    Data(tablet)->ScreenMappingId = qint16(screen);
    Data(tablet)->bDisplaySwitched = 1;
}

// The area is in the tablet's own units. The fields are 16 bits and signed, so no value may exceed
// 32767; the largest one used here is 30000.
void SetWorkArea(CTablet* tablet, QRect area)
{
    QMutexLocker lock(&g_MappingMutex);
    TABLETXMLDATA* data = Data(tablet);
    data->TX = qint16(area.x());
    data->TY = qint16(area.y());
    data->TW = qint16(area.width());
    data->TH = qint16(area.height());
}

void Save(const QImage& image, const QString& name)
{
    // Pictures are written only when this variable names a folder, so a normal run leaves no files
    // behind. The folder has to exist, as QImage::save() does not create it.
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// The check boxes of the display-switch layout, top to bottom.
QList<QCheckBox*> BoxesInLayout(MainWindow& window)
{
    QList<QCheckBox*> boxes;
    QVBoxLayout* layout = window.displaySwitchLayout();
    for (int i = 0; i < layout->count(); ++i) {
        // A spacer or nested layout has no widget. The cast then gives null and the item is
        // skipped.
        if (auto* box = qobject_cast<QCheckBox*>(layout->itemAt(i)->widget()))
            boxes.append(box);
    }
    return boxes;
}

// Builds a zero-filled block with the fixed EDID header, then writes each part over it at its
// offset, later parts last. A part must end within the given size, because replace() would
// otherwise lengthen the block.
QByteArray Edid(std::initializer_list<std::pair<int, QByteArray>> parts, int size = 128)
{
    QByteArray block(size, '\0');
    const QByteArray header = QByteArray::fromHex("00ffffffffffff00");
    block.replace(0, header.size(), header);
    for (const auto& [at, bytes] : parts)
        block.replace(at, bytes.size(), bytes);
    return block;
}

std::vector<std::uint8_t> Bytes(const QByteArray& block)
{
    return std::vector<std::uint8_t>(block.begin(), block.end());
}

// A colour read back from a premultiplied grab: each channel within 2 of the one painted.
bool Near(const QColor& got, const QColor& painted)
{
    // With alpha 179 a green of 203 is stored as 142 or 143, and converting back gives about 202
    // or 204. An exact comparison would therefore fail on a correct picture.
    return qAbs(got.red() - painted.red()) <= 2 && qAbs(got.green() - painted.green()) <= 2
        && qAbs(got.blue() - painted.blue()) <= 2 && qAbs(got.alpha() - painted.alpha()) <= 2;
}

// Lets the overlays' deferred deletes run.
void Flush()
{
    // Deferred deletes have to be sent explicitly. No event loop is running in a test function,
    // and processEvents() alone would leave these objects alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and for each row of a
// data-driven one. The display table, the scripted adapters and the window system's test state are
// global to the process, so a test that changes more of them must have cleanup() put that back
// too.
class DisplaysTest : public QObject {
    Q_OBJECT

public:
    // Keeps a reference, so the environment must outlive the test object. main() ensures that by
    // declaring it first.
    explicit DisplaysTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sortsMonitorsAndRecords_data();
    void sortsMonitorsAndRecords();
    void recognisesThePenDisplay();
    void withoutPenDisplayDisconnectsOnce();
    void longMonitorIdIsCut();
    void monitorsKnownByName();
    void toolkitScreensAreNamedMonitors();
    void monitorNameFromEdid_data();
    void monitorNameFromEdid();
    void switchFlagsCarriedOver();
    void allDisplaysReachTheCompanion();
    void workAreaOverlayPlace_data();
    void workAreaOverlayPlace();
    void overlayPictures();
    void nameTipShowsForAWhile();
    void overlaysEndCleanly();
    void turnedPenDisplayInAnySlot_data();
    void turnedPenDisplayInAnySlot();

private:
    // Scripts the adapters and builds a window on them. The pointer returned is borrowed: m_Window
    // owns the window until cleanup() or the next call.
    MainWindow* NewWindow(const std::vector<platform::DisplayAdapter>& adapters);
    CTablet* PenDisplayIn(MainWindow& window, int slot = 0);

    const AppTestEnvironment& m_Env;
    // Receives the installed copy of the program in initTestCase() and is removed from disk when
    // the test object is destroyed.
    QTemporaryDir m_Program;
    // SettingsStoreCalls is given the address of this member, so it is refilled in place for each
    // test and detached in cleanup().
    SimulatedTablets::FakeStore m_Store;
    std::unique_ptr<MainWindow> m_Window;
};

void DisplaysTest::initTestCase()
{
    // When a check fails here, Qt Test runs none of the test functions, so they need not check the
    // environment again.
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void DisplaysTest::init()
{
    // Assigning a fresh store drops whatever the previous test saved, while the address handed
    // over on the next line stays the same.
    m_Store = SimulatedTablets::FakeStore();
    SettingsStoreCalls::setForTesting(&m_Store);
    platform::DisplayDevices::clearRecordedChanges();
    platform::WindowSystem::clearForTesting();
}

void DisplaysTest::cleanup()
{
    // The window goes first, while the store and the scripted adapters it was built on are still
    // in place. Flush() then carries out the deletes it left pending, before the globals are
    // reset.
    m_Window.reset();
    Flush();
    SettingsStoreCalls::setForTesting(nullptr);
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    platform::DisplayDevices::clearRecordedChanges();
    platform::WindowSystem::clearForTesting();
    platform::Clock::setRecordingPauses(false);
    platform::Clock::clearRecordedPauses();
    QMutexLocker lock(&g_MappingMutex);
    // Switch flags survive an enumeration, as switchFlagsCarriedOver() shows. Without this a flag
    // cleared by one test would reach the next.
    std::memset(static_cast<void*>(g_DisplayTable), 0, sizeof g_DisplayTable);
}

MainWindow* DisplaysTest::NewWindow(const std::vector<platform::DisplayAdapter>& adapters)
{
    // Must come before the constructor, because the window enumerates the displays while it is
    // being built. Tests read the filled tables straight after this call.
    DisplayList::SetScriptedAdaptersForTesting(adapters);
    // The new window is complete before the assignment destroys the old one, so a second call
    // within one test would have two windows alive for a moment.
    m_Window = std::make_unique<MainWindow>();
    return m_Window.get();
}

// Puts a pen display into the given slot and lets it arrive. Its frame is then 1280 x 720, the
// same 16:9 shape as the 1920 x 1080 and 2560 x 1440 monitors, which keeps the overlay arithmetic
// simple. Tests that need another frame overwrite it afterwards.
CTablet* DisplaysTest::PenDisplayIn(MainWindow& window, int slot)
{
    CTablet* tablet = PutTablet(window, slot, kPenDisplay);
    // The last argument differs for each slot, 0x40 for slot 0 and 0x41 for slot 1.
    Arrive(tablet, kPenDisplay, quint8(0x40 + slot));
    tablet->m_DeviceAttributes.Width = 1280;
    tablet->m_DeviceAttributes.Height = 720;
    return tablet;
}

void DisplaysTest::sortsMonitorsAndRecords_data()
{
    QTest::addColumn<QList<QRect>>("monitors"); // in the system's order
    QTest::addColumn<QList<int>>("sortedXs");
    QTest::addColumn<QList<int>>("sortedYs");
    // The primary's place in the sorted list, counted from 1, or 0 when none is expected.
    QTest::addColumn<int>("primary");
    QTest::addColumn<QRect>("desktop");

    // The input order is deliberately not the sorted one. By x the monitors become -1280, 0, 1920,
    // so the one at the origin is number 2. The desktop's last pixel is 1920 + 2560 - 1 = 4479
    // across and 1439 down.
    QTest::newRow("left of the primary")
        << QList<QRect>{{1920, 0, 2560, 1440}, {0, 0, 1920, 1080}, {-1280, 0, 1280, 1024}}
        << QList<int>{-1280, 0, 1920} << QList<int>{0, 0, 0} << 2 << QRect(QPoint(-1280, 0), QPoint(4479, 1439));
    // Equal x values are ordered by y, so the monitor scripted second becomes number 1. The
    // desktop is 1080 + 1080 = 2160 high.
    QTest::newRow("same x, higher first")
        << QList<QRect>{{0, 1080, 1920, 1080}, {0, 0, 1920, 1080}} << QList<int>{0, 0} << QList<int>{0, 1080} << 1
        << QRect(0, 0, 1920, 2160);
    // The only monitor ends at 100 + 800 = 900 and 50 + 600 = 650, and the desktop reaches from
    // (0, 0) to there instead of starting at (100, 50). No monitor stands at the origin, and the
    // primary is 0.
    QTest::newRow("all right of the origin: the desktop still starts there")
        << QList<QRect>{{100, 50, 800, 600}} << QList<int>{100} << QList<int>{50} << 0 << QRect(0, 0, 900, 650);
    // Ten monitors of 100 px side by side, of which nine are kept. The desktop is 900 wide and not
    // 1000, so the tenth is left out of the union as well as the table.
    QList<QRect> ten;
    for (int i = 0; i < 10; ++i)
        ten.append(QRect(i * 100, 0, 100, 100));
    QList<int> nineXs;
    for (int i = 0; i < 9; ++i)
        nineXs.append(i * 100);
    QTest::newRow("a tenth monitor is ignored") << ten << nineXs << QList<int>(9, 0) << 1 << QRect(0, 0, 900, 100);
}

// The records follow their monitors: each monitor's model code (its name without an EDID
// block) ends beside its rectangle.
void DisplaysTest::sortsMonitorsAndRecords()
{
    QFETCH(QList<QRect>, monitors);
    QFETCH(QList<int>, sortedXs);
    QFETCH(QList<int>, sortedYs);
    QFETCH(int, primary);
    QFETCH(QRect, desktop);

    std::vector<platform::DisplayAdapter> adapters;
    for (int i = 0; i < monitors.size(); ++i) {
        const QRect& m = monitors[i];
        // The model code is made from the monitor's x, so that the name alone tells which monitor
        // a record belongs to. Adding 2000 avoids a minus sign: x = -1280 becomes M000720.
        const std::string model = QStringLiteral("M%1").arg(m.x() + 2000, 6, 10, QLatin1Char('0')).toStdString();
        adapters.push_back(Adapter(m.x(), m.y(), m.width(), m.height(),
                                   MonitorId(model.c_str(), i) + (m.y() ? "y" : "")));
    }
    NewWindow(adapters);
    // Held to the end of the function, since the checks below read the shared tables. A failing
    // check returns early, and the locker releases the mutex then too.
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_ScreenCount, sortedXs.size());
    QCOMPARE(g_PrimaryScreenIndex, primary);
    // Entry 0 is the whole desktop. The monitors start at entry 1, hence the i - 1 into the
    // expected lists below.
    QCOMPARE(g_NativeScreenRects[0], desktop);
    for (int i = 1; i <= g_ScreenCount; ++i) {
        QCOMPARE(g_NativeScreenRects[i].x(), sortedXs[i - 1]);
        QCOMPARE(g_NativeScreenRects[i].y(), sortedYs[i - 1]);
        const QString expected = QStringLiteral("M%1").arg(sortedXs[i - 1] + 2000, 6, 10, QLatin1Char('0'));
        QCOMPARE(RecordText(g_DisplayTable[i].MonitorName), expected);
        QCOMPARE(g_DisplayTable[i].ScreenWidth, qint16(g_NativeScreenRects[i].width()));
        QCOMPARE(g_DisplayTable[i].SwitchEnabled, quint8(1));
    }
    // Entries past the count must be null, so that nobody who walks the whole table meets a
    // rectangle of an earlier enumeration.
    for (int i = g_ScreenCount + 1; i < kScreenTableSize; ++i)
        QVERIFY(g_NativeScreenRects[i].isNull());
    // 0 means that no pen display was found, which is unambiguous because monitors are numbered
    // from 1.
    QCOMPARE(g_DisplayTable[0].PenDisplayIndex, qint16(0));
}

void DisplaysTest::recognisesThePenDisplay()
{
    // Kept in a variable because its adapter name is needed at the end, to check which adapter was
    // turned.
    platform::DisplayAdapter pen = Adapter(-1280, 0, 1920, 1080, kPenMonitorId);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, MonitorId("ABC1234", 1)),
                                      Adapter(1920, 0, 2560, 1440, MonitorId("DEF5678", 2)), pen});
    {
        QMutexLocker lock(&g_MappingMutex);
        // The pen display is scripted last but has the smallest x, so its index is 1. The index
        // refers to the sorted table.
        QCOMPARE(g_DisplayTable[0].PenDisplayIndex, qint16(1)); // sorted to the left
        // Record 0 describes the pen display a second time and holds its full device id, while the
        // numbered records hold a display name.
        QCOMPARE(QByteArray(g_DisplayTable[0].MonitorName), QByteArray(kPenMonitorId));
        QCOMPARE(g_DisplayTable[0].ScreenWidth, qint16(1920));
        QCOMPARE(g_DisplayTable[0].SwitchEnabled, quint8(1));
    }
    Ui::MainWindow* ui = window.form();
    QVERIFY(ui->preferences()->DisplaySwitchLabelwidget->isHidden());
    QVERIFY(ui->preferences()->comboBox_mapping_display->isHidden());
    QVERIFY(ui->preferences()->comboBox_DisplaySwitch->isEnabled());
    QCOMPARE(ui->preferences()->comboBox_mapping_display->currentText(), QStringLiteral("ZYL0930"));
    const QList<QCheckBox*> boxes = BoxesInLayout(window);
    QStringList names;
    for (QCheckBox* box : boxes)
        names << box->objectName() + u':' + QString::number(window.displaySwitchGroup()->id(box));
    // Each entry is the object name and the button id. The ids are the record numbers in sorted
    // order, with the box for all displays, id 0, last. The pen display's own box has a different
    // object name from the other monitors, which share one, so only the id identifies a box.
    QCOMPARE(names, QStringList({"DisplaySwitchCheckBox2:1", "DisplaySwitchCheckBox1:2", "DisplaySwitchCheckBox1:3",
                                 "DisplaySwitchCheckBox4:0"}));
    QCOMPARE(boxes[1]->text(), QStringLiteral("ABC1234"));
    for (QCheckBox* box : boxes)
        QVERIFY(box->isChecked());

    // Record 0 filled: the low-lag reply of a pen display at orientation 0 now turns it.
    CTablet* tablet = PenDisplayIn(window);
    Data(tablet)->Orientation = 0;
    // cleanup() switches this off again and clears the record, so the setting does not reach other
    // tests.
    platform::Clock::setRecordingPauses(true);
    QByteArray report = QByteArray::fromHex("02b50005090001");
    // The seven bytes that matter are padded with zeros to a report of 32 bytes.
    report.resize(32, '\0');
    tablet->ReceiveTabletPackets(reinterpret_cast<quint8*>(report.data()), int(report.size()));
    Settle();
    const std::vector<platform::DisplayModeChange> changes = platform::DisplayDevices::recordedChanges();
    // Exactly one change is expected, on the pen display's adapter, taking it from orientation 0
    // to 2. A change on one of the other two adapters would show in the name comparison.
    QCOMPARE(changes.size(), std::size_t(1));
    QCOMPARE(changes[0].adapterName, pen.adapterName);
    QCOMPARE(changes[0].orientation, 2);
}

void DisplaysTest::withoutPenDisplayDisconnectsOnce()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, MonitorId("ABC1234", 1)), Adapter(1920, 0, 800, 600)});
    // Connected after the window is built, so a signal sent during construction is not counted.
    // The single one expected comes from the call below.
    QSignalSpy gone(&window, &MainWindow::VegaDisConnect);
    window.EnumDisplays(false);
    QCOMPARE(gone.count(), 1);
    Ui::MainWindow* ui = window.form();
    // The exact opposite of the state checked in recognisesThePenDisplay(): the label and the
    // monitor picker show, and the switching box is disabled.
    QVERIFY(!ui->preferences()->DisplaySwitchLabelwidget->isHidden());
    QVERIFY(!ui->preferences()->comboBox_mapping_display->isHidden());
    QVERIFY(!ui->preferences()->comboBox_DisplaySwitch->isEnabled());
    // The adapter without a monitor has a screen but an empty record.
    QCOMPARE(ui->preferences()->comboBox_mapping_display->GetItemList(), QStringList({"ABC1234", ""}));
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_ScreenCount, 2);
    // The second adapter counts as a screen, but with no monitor behind it its switch flag stays
    // off.
    QCOMPARE(g_DisplayTable[2].SwitchEnabled, quint8(0));
}

// A device id longer than the record's name field is cut and terminated there.
void DisplaysTest::longMonitorIdIsCut()
{
    // The part before the letters is 16 characters long and the whole id 216. The first 127
    // characters that must survive are thus the prefix and 111 times k.
    const std::string id = "MONITOR\\ZYL0730\\" + std::string(200, 'k');
    NewWindow({Adapter(0, 0, 1920, 1080, id)});
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_DisplayTable[0].PenDisplayIndex, qint16(1));
    const char* name = g_DisplayTable[0].MonitorName;
    // The bounded length keeps the check inside the field. Without a terminator it would give the
    // full size of the field, one more than expected.
    QCOMPARE(qstrnlen(name, sizeof g_DisplayTable[0].MonitorName), sizeof g_DisplayTable[0].MonitorName - 1);
    QCOMPARE(QByteArray(name), QByteArray::fromStdString(id.substr(0, 127)));
    // The numbered record is not affected by the cut, as it holds only the model code from the
    // middle of the id.
    QCOMPARE(RecordText(g_DisplayTable[1].MonitorName), QStringLiteral("ZYL0730"));
}

// Monitors the system knows by a name and no device id (the host's screens) are monitors all
// the same: named in the switching boxes and the monitor picker, and switched to. A screen with
// neither stays nameless and out of the switching, as an adapter without a monitor does.
void DisplaysTest::monitorsKnownByName()
{
    platform::DisplayAdapter named = Adapter(0, 0, 1920, 1080);
    named.monitorName = "DELL U2415";
    platform::DisplayAdapter output = Adapter(1920, 0, 2560, 1440);
    output.monitorName = "HDMI-2";
    // The third adapter has neither name nor id, and x = -1280 sorts it first. It becomes record
    // 1, and the two named ones become records 2 and 3.
    MainWindow& window = *NewWindow({named, output, Adapter(-1280, 0, 1280, 1024)});
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_ScreenCount, 3);
        QCOMPARE(g_DisplayTable[0].PenDisplayIndex, qint16(0));
        QCOMPARE(RecordText(g_DisplayTable[1].MonitorName), QString());
        QCOMPARE(g_DisplayTable[1].SwitchEnabled, quint8(0));
        QCOMPARE(RecordText(g_DisplayTable[2].MonitorName), QStringLiteral("DELL U2415"));
        QCOMPARE(RecordText(g_DisplayTable[3].MonitorName), QStringLiteral("HDMI-2"));
        QCOMPARE(g_DisplayTable[3].ScreenWidth, qint16(2560));
        QCOMPARE(g_DisplayTable[3].ScreenHeight, qint16(1440));
        QCOMPARE(g_DisplayTable[2].SwitchEnabled, quint8(1));
        QCOMPARE(g_DisplayTable[3].SwitchEnabled, quint8(1));
    }
    Ui::MainWindow* ui = window.form();
    // The nameless screen keeps an empty entry, so that an entry's position still corresponds to
    // its record.
    QCOMPARE(ui->preferences()->comboBox_mapping_display->GetItemList(),
             QStringList({QString(), QStringLiteral("DELL U2415"), QStringLiteral("HDMI-2")}));
    QStringList texts;
    for (QCheckBox* box : BoxesInLayout(window))
        texts << box->text();
    // Only the three monitor boxes are compared. The last box in the layout is the one for all
    // displays.
    QCOMPARE(texts.mid(0, 3), QStringList({QString(), QStringLiteral("DELL U2415"), QStringLiteral("HDMI-2")}));
}

// Without a scripted list the toolkit's screens are the host's monitors, each named by the
// model of its monitor, else by its output.
void DisplaysTest::toolkitScreensAreNamedMonitors()
{
    // qgetenv() gives a null array for a variable that is not set, which isNull() tells apart from
    // one set to nothing. The variable is put back before the first check, because a failing check
    // would leave the function with it still removed.
    const QByteArray scripted = qgetenv("STYLORA_SCREENS");
    qunsetenv("STYLORA_SCREENS");
    DisplayList::SetScriptedForTesting({});
    const std::vector<platform::DisplayAdapter> adapters = DisplayList::Adapters();
    if (!scripted.isNull())
        qputenv("STYLORA_SCREENS", scripted);
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(adapters.size(), std::size_t(screens.size()));
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        const QScreen* screen = screens.at(qsizetype(i));
        const QString model = screen->model().trimmed();
        QCOMPARE(QString::fromStdString(adapters[i].monitorName), model.isEmpty() ? screen->name().trimmed() : model);
        // With no device id these screens take the path that monitorsKnownByName() tests.
        QVERIFY(adapters[i].monitorId.empty());
    }
}

void DisplaysTest::monitorNameFromEdid_data()
{
    QTest::addColumn<QString>("driver");     // the instance's "Driver"
    QTest::addColumn<QByteArray>("edid");    // empty: no value
    // 1 when the matching instance has a block with a good header, even if the block holds no
    // name. 0 when no such block is found, and the name is then the model code.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("name");

    // Written in upper case while kPenMonitorId has lower case, so each matching row also depends
    // on the comparison ignoring case.
    const QString driver = QStringLiteral("{4D36E96E-E325-11CE-BFC1-08002BE10318}\\0001");
    // The descriptor's five lead bytes fill offsets 72 to 76, and the text runs from 77 to the
    // line feed. PD-24 is shorter than ZYL0930, so if it were written over the model code without
    // its own terminator, the result would read PD-2430.
    QTest::newRow("name descriptor, shorter than the model code")
        << driver << Edid({{72, QByteArray::fromHex("000000fc00") + "PD-24\n  "}}) << 1 << QStringLiteral("PD-24");
    // Sixteen letters follow and no line feed, so the name stops at the descriptor's limit of 13,
    // with the letter M.
    QTest::newRow("no line feed: 13 bytes")
        << driver << Edid({{72, QByteArray::fromHex("000000fc00") + "ABCDEFGHIJKLMNOP"}}) << 1
        << QStringLiteral("ABCDEFGHIJKLM");
    // Names stand at offsets 54 and 90, and the later one wins.
    QTest::newRow("a later descriptor moves the start")
        << driver << Edid({{54, QByteArray::fromHex("fc00") + "First\n"}, {90, QByteArray::fromHex("fc00") + "Second\n"}})
        << 1 << QStringLiteral("Second");
    QByteArray badHeader = Edid({{72, QByteArray::fromHex("000000fc00") + "PD-24\n"}});
    // Edid() writes a valid header, so the header is spoilt afterwards. The block still holds a
    // readable name, which shows that the header alone rejects it.
    badHeader[0] = 0x01;
    QTest::newRow("first byte 01 keeps the model code") << driver << badHeader << 0 << QStringLiteral("ZYL0930");
    QTest::newRow("another driver is skipped")
        << QStringLiteral("{4d36e96e-e325-11ce-bfc1-08002be10318}\\0002")
        << Edid({{72, QByteArray::fromHex("000000fc00") + "PD-24\n"}}) << 0 << QStringLiteral("ZYL0930");
    QTest::newRow("no EDID value") << driver << QByteArray() << 0 << QStringLiteral("ZYL0930");
    // The text starts at 92 and its eighth letter is byte 99, the last of the block. There is no
    // line feed, so the reading has to stop at the end of the data, before the 13 characters are
    // reached.
    QTest::newRow("100 bytes, name at the end")
        << driver << Edid({{90, QByteArray::fromHex("fc00") + "12345678"}}, 100) << 1 << QStringLiteral("12345678");
    // The block is accepted, so the result is 1, but the name falls back to the model code.
    QTest::newRow("no name descriptor") << driver << Edid({}) << 1 << QStringLiteral("ZYL0930");
}

// The block of the instance whose driver key matches (ignoring case), read from the registry.
void DisplaysTest::monitorNameFromEdid()
{
    QFETCH(QString, driver);
    QFETCH(QByteArray, edid);
    QFETCH(int, result);
    QFETCH(QString, name);

    using platform::RegHive;
    using platform::Registry;
    using platform::RegStatus;
    using platform::RegView;
    const std::string model = "SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\ZYL0930";
    // Clears what the previous row wrote; otherwise the row without an EDID value would find the
    // last block again. A key that does not exist yet is fine, so only Failed counts as an error.
    QCOMPARE(Registry::deleteKey(RegHive::LocalMachine, model, RegView::Force64) == RegStatus::Failed, false);
    // An instance of another monitor of the same model comes first.
    QCOMPARE(Registry::writeString(RegHive::LocalMachine, model + "\\1&aa", "Driver",
                                   "{4d36e96e-e325-11ce-bfc1-08002be10318}\\0009", RegView::Force64),
             RegStatus::Ok);
    // This block is valid and names another monitor. Taking the first instance without comparing
    // the driver would give the name Other.
    QCOMPARE(Registry::writeBinary(RegHive::LocalMachine, model + "\\1&aa\\Device Parameters", "EDID",
                                   Bytes(Edid({{72, QByteArray::fromHex("000000fc00") + "Other\n"}})), RegView::Force64),
             RegStatus::Ok);
    QCOMPARE(Registry::writeString(RegHive::LocalMachine, model + "\\5&bb", "Driver", driver.toStdString(),
                                   RegView::Force64),
             RegStatus::Ok);
    // The row with an empty block writes no value at all, which is not the same as a value of
    // length zero.
    if (!edid.isEmpty()) {
        QCOMPARE(Registry::writeBinary(RegHive::LocalMachine, model + "\\5&bb\\Device Parameters", "EDID", Bytes(edid),
                                       RegView::Force64),
                 RegStatus::Ok);
    }
    DISPLAYDATA record{};
    // Fills the field with letters and no terminator, so the name compares equal only if Read()
    // ends the string itself.
    std::memset(record.MonitorName, 'x', sizeof record.MonitorName);
    QCOMPARE(MonitorEdid::Read(kPenMonitorId, &record), result);
    QCOMPARE(QByteArray(record.MonitorName), name.toUtf8());
    // The raw block is kept in the record too. Only as many bytes as were written are compared,
    // 100 in the short row.
    if (result == 1)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(record.Edid), int(edid.size())), edid);
    // An id without two backslashes leaves the record alone.
    DISPLAYDATA untouched{};
    QCOMPARE(MonitorEdid::Read("MONITOR\\ZYL0930", &untouched), 0);
    QCOMPARE(untouched.MonitorName[0], '\0');
}

void DisplaysTest::switchFlagsCarriedOver()
{
    std::vector<platform::DisplayAdapter> adapters = {Adapter(0, 0, 1920, 1080, MonitorId("AAA0001", 1)),
                                                      Adapter(1920, 0, 1920, 1080, MonitorId("BBB0002", 2)),
                                                      Adapter(3840, 0, 1920, 1080, MonitorId("CCC0003", 3))};
    MainWindow& window = *NewWindow(adapters);
    {
        QMutexLocker lock(&g_MappingMutex);
        // Switches off the third monitor directly in the table, as the state that the next
        // enumeration has to keep.
        g_DisplayTable[3].SwitchEnabled = 0;
    }
    // Placed to the right of the others, so the first three keep their numbers and record 3 is
    // still the same monitor.
    adapters.push_back(Adapter(5760, 0, 1280, 1024, MonitorId("DDD0004", 4)));
    DisplayList::SetScriptedAdaptersForTesting(adapters);
    // Restoring the state of the boxes must not look like somebody clicking them, so no toggle may
    // be reported during the enumeration.
    QSignalSpy toggled(window.displaySwitchGroup(), &QButtonGroup::idToggled);
    window.EnumDisplays(false);
    QCOMPARE(toggled.count(), 0);
    QButtonGroup* group = window.displaySwitchGroup();
    // Four monitors and the box for all displays.
    QCOMPARE(group->buttons().size(), 5);
    QVERIFY(!group->button(3)->isChecked());
    // A monitor that was not there before starts switched on.
    QVERIFY(group->button(4)->isChecked());
    QVERIFY(group->button(0)->isChecked());
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_DisplayTable[3].SwitchEnabled, quint8(0));
        QCOMPARE(g_DisplayTable[4].SwitchEnabled, quint8(1));
    }
    // With true the kept flags are dropped and each box is checked again, including number 3. With
    // false, as above, they are carried over.
    window.EnumDisplays(true);
    for (int i = 0; i <= 4; ++i)
        QVERIFY2(group->button(i)->isChecked(), qPrintable(QString::number(i)));
}

void DisplaysTest::allDisplaysReachTheCompanion()
{
    MainWindow& window = *NewWindow({Adapter(-1280, 0, 1280, 1024, MonitorId("AAA0001", 1)),
                                      Adapter(0, 0, 1920, 1080, kPenMonitorId),
                                      Adapter(1920, 0, 2560, 1440, MonitorId("CCC0003", 3))});
    QVERIFY(window.HasScreenAreaMapping());
    CTablet* tablet = PenDisplayIn(window);
    // The work area and the target have to be set before the overlays are asked for, because both
    // decide what is shown.
    SetWorkArea(tablet, QRect(0, 0, 1280, 720));
    Switch(tablet, 0);
    window.ShowScreenSelectArea(tablet);
    QVERIFY(window.screenSelectArea());
    QVERIFY(window.screenSelectArea()->isHidden()); // only the name tip for all displays
    QVERIFY(window.workAreaWidget());
    QVERIFY(window.workAreaWidget()->allDisplays());
    // Recalibration is blocked while the overlays are open. The check after CloseVegaWidgets()
    // makes sure it comes back.
    QVERIFY(!window.form()->preferences()->RecalibrateBtn->isEnabled());

    // The same executable runs as a separate process, so the memory is really opened by name from
    // outside. It inherits the object namespace from this process's environment, and the window
    // must stay alive until it has finished.
    QProcess reader;
    reader.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kReadScreenAreaRole)});
    QVERIFY(reader.waitForFinished(20000));
    QCOMPARE(reader.exitCode(), 0);
    // Four 32-bit numbers, least significant byte first: x = -1280, y = 0, width 0x1680 = 5760 and
    // height 0x05a0 = 1440. The width is the sum of the three monitors, 1280 + 1920 + 2560.
    QCOMPARE(reader.readAllStandardOutput().trimmed(), QByteArray("00fbffff0000000080160000a0050000"));

    // Closing the frame tells the companion's window, when there is one.
    window.CloseVegaWidgets();
    // No companion window has been registered yet, so closing sends nothing and still has to
    // finish its own work.
    QVERIFY(platform::WindowSystem::sentMessages().empty());
    QVERIFY(window.form()->preferences()->RecalibrateBtn->isEnabled());
    platform::WindowSystem::addWindowForTesting(kCompanionWindow, 77, platform::kQtWindowClassName);
    platform::WindowSystem::setWindowTitleForTesting(kCompanionWindow, "StyloraUIService");
    window.ShowScreenSelectArea(tablet);
    window.CloseVegaWidgets();
    // One message for the one close since the window was registered.
    const std::vector<platform::PostedMessage> expected = {{kCompanionWindow, 0x5F5, 0, 0}};
    QCOMPARE(platform::WindowSystem::sentMessages(), expected);

    // A companion that never answers is waited for 1000 ms, and that is logged.
    platform::WindowSystem::setWindowHungForTesting(kCompanionWindow, true);
    platform::Clock::setRecordingPauses(true);
    window.ShowScreenSelectArea(tablet);
    // Has to be announced before the close that logs it. The test also fails if the message does
    // not appear.
    QTest::ignoreMessage(QtInfoMsg, "The UI companion did not take WM_CLOSE_SELECTAREA within 1000 ms");
    window.CloseVegaWidgets();
    // A single wait of 1000 ms, not a series of shorter ones. The earlier close, with a companion
    // that answered, was made before the recording began.
    QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>{1000});
    // The message to the hung window is recorded as well, next to the one from the earlier close.
    QCOMPARE(platform::WindowSystem::sentMessages().size(), std::size_t(2));
    // The overlays are deleted through the event queue, so the window's pointers are checked only
    // after the queue has run.
    Flush();
    QVERIFY(!window.screenSelectArea());
    QVERIFY(!window.workAreaWidget());
}

void DisplaysTest::workAreaOverlayPlace_data()
{
    QTest::addColumn<QSize>("target");
    QTest::addColumn<int>("tabletWidth");
    QTest::addColumn<bool>("logicalKnown");
    QTest::addColumn<QRect>("overlay"); // empty: none
    QTest::addColumn<QPointF>("margins");

    // The work area starts a quarter in and covers half of each side, which on the pen display is
    // (2560, 360, 1280, 720). The overlay adds 5 px at the left, right and bottom and 77 px at the
    // top, giving (2555, 283, 1290, 802).
    QTest::newRow("same aspect") << QSize(1920, 1080) << 1280 << true << QRect(2555, 283, 1290, 802) << QPointF(0, 0);
    // A 16:10 target needs only 720 x 1.6 = 1152 of the 1280 px in width. The 128 px left over are
    // split, so the overlay moves 64 px right to 2619 and is 1152 + 10 = 1162 wide. The margin is
    // 64 / 1280 = 0.05.
    QTest::newRow("taller target") << QSize(1920, 1200) << 1280 << true << QRect(2619, 283, 1162, 802)
                                   << QPointF(0.05, 0);
    // With no usable frame there is no overlay, and the margins keep the 0.25 set before the call.
    QTest::newRow("no tablet frame") << QSize(1920, 1080) << 0 << true << QRect() << QPointF(0.25, 0.25);
    QTest::newRow("logical table emptied") << QSize(1920, 1080) << 1280 << false << QRect() << QPointF(0.25, 0.25);
}

// The work area (320, 180, 640, 360) of a 1280 x 720 pen display at (1920, 0, 2560, 1440),
// switched to the monitor at the origin.
void DisplaysTest::workAreaOverlayPlace()
{
    QFETCH(QSize, target);
    QFETCH(int, tabletWidth);
    QFETCH(bool, logicalKnown);
    QFETCH(QRect, overlay);
    QFETCH(QPointF, margins);

    MainWindow& window = *NewWindow({Adapter(0, 0, target.width(), target.height(), MonitorId("AAA0001", 1)),
                                      Adapter(1920, 0, 2560, 1440, kPenMonitorId)});
    CTablet* tablet = PenDisplayIn(window);
    tablet->m_DeviceAttributes.Width = quint16(tabletWidth);
    SetWorkArea(tablet, QRect(320, 180, 640, 360));
    // A value that none of the computed results has, so that margins left alone can be told from
    // margins set to 0.
    tablet->SetScreenRatioMargins(0.25f, 0.25f);
    // Has to follow NewWindow(), so that the table is emptied after the enumeration made while the
    // window is built.
    if (!logicalKnown)
        ScreenTables::SetLogicalScreens({});
    Switch(tablet, 1);
    window.ShowVegaWorkAreaWidget(tablet);
    VegaWorkAreaWidget* widget = window.workAreaWidget();
    QCOMPARE(tablet->m_fMarginX.load(), float(margins.x()));
    QCOMPARE(tablet->m_fMarginY.load(), float(margins.y()));
    // The rows without an overlay end here, because the checks below would use a null widget.
    if (overlay.isEmpty()) {
        QVERIFY(!widget);
        return;
    }
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), overlay);
    QVERIFY(!widget->allDisplays());
    // The id is the slot that PenDisplayIn() filled, 0 by default.
    QCOMPARE(widget->tabletId(), 0);
    // The tip names the monitor switched to, not the pen display it is shown on.
    QCOMPARE(widget->tips()->label()->text(), QStringLiteral("AAA0001"));
}

void DisplaysTest::overlayPictures()
{
    VegaScreenSelectArea frame(nullptr);
    // The widget lives on the stack. If closing it also deleted it, it would be destroyed twice.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    frame.resize(400, 300);
    const QImage frameImage = frame.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Save(frameImage, QStringLiteral("screen-select-area"));
    // This point is 2 px in from the left edge, on the frame's border of translucent yellow. The
    // centre, checked next, must be completely clear so that the desktop shows through.
    QVERIFY2(Near(frameImage.pixelColor(2, 150), QColor(255, 203, 5, 179)),
             qPrintable(frameImage.pixelColor(2, 150).name(QColor::HexArgb)));
    QCOMPARE(frameImage.pixelColor(200, 150).alpha(), 0);

    // The 3 is the tablet's id, which comes back as the first value of each button signal below.
    VegaWorkAreaWidget overlay(3, nullptr);
    overlay.setAttribute(Qt::WA_DeleteOnClose, false);
    overlay.SetArea(QRect(100, 100, 640, 360), QStringLiteral("Monitor A"), 100, 100);
    // The same surround as in workAreaOverlayPlace(): 640 + 5 + 5 = 650 wide and 360 + 77 + 5 =
    // 442 high.
    QCOMPARE(overlay.size(), QSize(650, 442));
    const QImage overlayImage = overlay.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Save(overlayImage, QStringLiteral("work-area-widget"));
    // The area itself begins at (5, 77) inside the widget, so this point is 10 px into it on both
    // axes.
    QVERIFY2(Near(overlayImage.pixelColor(15, 87), QColor(255, 203, 5, 179)),
             qPrintable(overlayImage.pixelColor(15, 87).name(QColor::HexArgb)));
    QSignalSpy buttons(&overlay, &VegaWorkAreaWidget::ButtonSignal);
    overlay.switchButton()->click();
    overlay.closeButton()->click();
    QCOMPARE(buttons.count(), 2);
    // The second value tells the buttons apart: 1 for switching and 2 for closing.
    QCOMPARE(buttons[0], QVariantList({3, 1}));
    QCOMPARE(buttons[1], QVariantList({3, 2}));
    // A long name shrinks the fonts, never below 6.
    overlay.SetArea(QRect(0, 0, 200, 150), QString(60, QLatin1Char('W')), 0, 0);
    // Sixty wide letters cannot fit into 200 px, so the size must end exactly at the lower limit.
    QCOMPARE(overlay.nameFontSize(), VegaWorkAreaWidget::kMinFontSize);
    QVERIFY(overlay.switchButton()->font().pixelSize() >= VegaWorkAreaWidget::kMinFontSize);
    // Stops the tips' timers and lets the tips delete themselves, instead of leaving them to run
    // on into the window part of this test.
    overlay.tips()->CloseTip();
    frame.tips()->CloseTip();

    // The display page with its check boxes.
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, MonitorId("AAA0001", 1)),
                                      Adapter(1920, 0, 2560, 1440, kPenMonitorId)});
    Ui::MainWindow* ui = window.form();
    ui->tabWidget->setCurrentWidget(ui->tab_preferences);
    ui->preferences()->stackedWidget->setCurrentWidget(ui->preferences()->DisplayPage);
    // Finds the tab that contains the scroll area by its ancestry, so the test does not depend on
    // the order of the tabs.
    for (int i = 0; i < ui->preferences()->PreferDisplayTabWidget->count(); ++i) {
        if (ui->preferences()->PreferDisplayTabWidget->widget(i)->isAncestorOf(ui->preferences()->scrollAreaWidgetArea))
            ui->preferences()->PreferDisplayTabWidget->setCurrentIndex(i);
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    Save(window.grab().toImage(), QStringLiteral("display-page-switch-boxes"));
    // isVisible() is true only when each parent is shown too, which is why the right pages were
    // selected above. Button 2 belongs to the pen display, the second monitor by x.
    QVERIFY(window.displaySwitchGroup()->button(2)->isVisible());
}

// The tip shows for 3000 ms from each ShowName; an empty name shows nothing.
void DisplaysTest::nameTipShowsForAWhile()
{
    QWidget owner;
    // Allocated on the heap because the tip deletes itself when it is closed.
    auto* tip = new ChangeScreenNameTips(&owner);
    tip->ShowName(QString(), 10, 20);
    QVERIFY(tip->isHidden());
    QVERIFY(!tip->timer()->isActive());
    tip->ShowName(QStringLiteral("AAA0001"), 10, 20);
    QVERIFY(tip->isVisible());
    QCOMPARE(tip->pos(), QPoint(10, 20));
    QCOMPARE(tip->label()->text(), QStringLiteral("AAA0001"));
    QVERIFY(tip->timer()->isActive());
    QCOMPARE(tip->timer()->interval(), 3000);
    // Calls the timer's handler directly, which spares the test the wait of three seconds.
    tip->handleTimeout();
    QVERIFY(tip->isHidden());
    QVERIFY(!tip->timer()->isActive());
    // A QPointer becomes null when its object is deleted, which is how the last line can check a
    // deletion without touching freed memory.
    QPointer<ChangeScreenNameTips> closed = tip;
    tip->ShowName(QStringLiteral("BBB0002"), 0, 0);
    tip->CloseTip();
    QVERIFY(!tip->timer()->isActive());
    Flush();
    QVERIFY(!closed); // it deletes itself when closed
}

// Escape on the frame, then closing both, then a new switch: nothing is closed or deleted
// twice.
void DisplaysTest::overlaysEndCleanly()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, MonitorId("AAA0001", 1)),
                                      Adapter(1920, 0, 2560, 1440, kPenMonitorId)});
    CTablet* tablet = PenDisplayIn(window);
    SetWorkArea(tablet, QRect(320, 180, 640, 360));
    Switch(tablet, 1);
    window.ShowScreenSelectArea(tablet);
    QPointer<VegaScreenSelectArea> frame = window.screenSelectArea();
    QVERIFY(frame && frame->isVisible());
    // The frame covers the whole monitor that was switched to, not the pen display.
    QCOMPARE(frame->geometry(), QRect(0, 0, 1920, 1080));
    QTest::keyClick(frame.data(), Qt::Key_Escape);
    Flush();
    QVERIFY(!frame);
    QVERIFY(!window.screenSelectArea());
    // The frame is already gone at this point, so this call must cope with one overlay missing and
    // close the other.
    window.CloseVegaWidgets();
    Flush();
    QVERIFY(!window.workAreaWidget());
    // A new switch, then the overlay's close button: the switching ends.
    window.ShowScreenSelectArea(tablet);
    QVERIFY(window.screenSelectArea() && window.workAreaWidget());
    // Ends the switching through the overlay's own button. Both overlays go, and the tablet's
    // switched flag is cleared with them.
    window.workAreaWidget()->closeButton()->click();
    Flush();
    QVERIFY(!window.screenSelectArea());
    QVERIFY(!window.workAreaWidget());
    QCOMPARE(Data(tablet)->bDisplaySwitched, quint8(0));
    // The pen display going away closes what a new switch opened.
    Switch(tablet, 1);
    // The flag had to be set again first, because the close button cleared it.
    window.ShowScreenSelectArea(tablet);
    // Sent by hand in place of an enumeration that finds no pen display.
    emit window.VegaDisConnect();
    Flush();
    QVERIFY(!window.screenSelectArea());
    QVERIFY(!window.workAreaWidget());
    // Switched back to the pen display itself: the flag is cleared and nothing shows.
    Switch(tablet, 2);
    window.ShowScreenSelectArea(tablet);
    // Monitor 2, at x = 1920, is the pen display itself, so there is no other screen to switch to
    // and the request is withdrawn.
    QCOMPARE(Data(tablet)->bDisplaySwitched, quint8(0));
    QVERIFY(!window.screenSelectArea());
}

// The second process: prints the UI companion's memory in hex.
int ReadScreenArea()
{
    // Opens the memory under the name and size the window uses. This works only while the first
    // process keeps it alive and both use the same object namespace.
    platform::SharedMemory view = platform::SharedMemory::open(MainWindow::ScreenAreaMappingName,
                                                               MainWindow::ScreenAreaMappingSize);
    // Gives an exit code other than 0, so that the parent's check fails on the code before it
    // looks at the output.
    if (!view.isValid())
        return 2;
    const QByteArray bytes(static_cast<const char*>(view.data()), MainWindow::ScreenAreaMappingSize);
    std::printf("%s\n", bytes.toHex().constData());
    return 0;
}

// The pen display's monitor turned a quarter: the display's preset area (half the panel)
// turns with it, in whichever slot the display is. The slots before it may be empty: a device
// that goes leaves its slot empty and those after it keep theirs.
void DisplaysTest::turnedPenDisplayInAnySlot_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<bool>("displayChange"); // else the preference page's refresh
    QTest::newRow("slot 0, display change") << 0 << true;
    QTest::newRow("slot 1 behind an empty slot, display change") << 1 << true;
    QTest::newRow("slot 1 behind an empty slot, preference page") << 1 << false;
}

void DisplaysTest::turnedPenDisplayInAnySlot()
{
    QFETCH(int, slot);
    QFETCH(bool, displayChange);
    // The pen display is scripted as 1080 x 1920 with orientation 1, as a monitor already turned,
    // while the tablet's own record still says 0. That difference is what the refresh has to
    // notice.
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, MonitorId("ABC1234", 1)),
                                     ScriptedAdapter(1920, 0, 1080, 1920, kPenMonitorId, 1)});
    CTablet* tablet = PenDisplayIn(window, slot);
    {
        // Both locks are taken in the order tablets first, mapping second, and are released at the
        // end of this block, before SetWorkArea() locks the mapping mutex itself.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet->m_DeviceAttributes.Width = 60000;
        tablet->m_DeviceAttributes.Height = 34000;
        Data(tablet)->TabletPannelId = 1;
        QMutexLocker mapping(&g_MappingMutex);
        Data(tablet)->Orientation = 0;
    }
    // Half of the 60000 x 34000 panel, centred: it starts at a quarter, (15000, 8500), and
    // measures 30000 x 17000.
    SetWorkArea(tablet, QRect(15000, 8500, 30000, 17000));
    window.SetCurrentTablet(tablet);
    // Two separate ways into the same update. Both have to find the tablet in its slot, even with
    // slot 0 empty.
    if (displayChange)
        window.On_DisplayChange();
    else
        window.UpdatePreferencePage();
    QMutexLocker mapping(&g_MappingMutex);
    const TABLETXMLDATA* data = Data(tablet);
    QCOMPARE(int(data->Orientation), 1);
    // The axes have changed places. As the area is centred, it keeps equal distances to opposite
    // edges: 34000 - 8500 - 17000 is 8500 again.
    QCOMPARE(QRect(data->TX, data->TY, data->TW, data->TH), QRect(8500, 15000, 17000, 30000));
}

int main(int argc, char** argv)
{
    // Tested before the environment and the application are created, since the reader needs
    // neither of them.
    if (argc > 1 && std::strcmp(argv[1], kReadScreenAreaRole) == 0)
        return ReadScreenArea();
    // Named objects of this run apart from other checkouts' tests; the reader inherits it.
    if (qEnvironmentVariableIsEmpty("STYLORA_OBJECT_NAMESPACE"))
        qputenv("STYLORA_OBJECT_NAMESPACE", "displays-test-" + QByteArray::number(qint64(getpid())));
    // The order of these three matters. They are destroyed in reverse, so the test goes first,
    // then the application, and the environment that the test refers to goes last.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    DisplaysTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "DisplaysTest.moc"
