// The pointer and Wintab output: the virtual HID device's reports as the driver's loopback
// receives them, the Wintab map as another process reads it, the window messages and the
// SendInput records.

#include "driver/loopback/VirtualHidLoopback.h"
#include "engine/output/CPentabletDriver.h"
#include "engine/output/PenOutData.h"
#include "engine/output/WintabLayout.h"
#include "engine/output/WintabPacket.h"
#include "engine/output/WintabSharedMemory.h"
#include "platform/Clock.h"
#include "platform/HidDeviceFile.h"
#include "platform/HidEnumerator.h"
#include "platform/InputInjector.h"
#include "platform/MouseSettings.h"
#include "platform/OsInfo.h"
#include "platform/SharedMemory.h"
#include "platform/SimulatedHidBus.h"
#include "platform/WindowSystem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <cstring>
#include <memory>
#include <vector>

using Bytes = std::vector<std::uint8_t>;
// QFETCH and addColumn pass values through QVariant, which needs each of these types registered
// before the first test function that uses them.
Q_DECLARE_METATYPE(Bytes)
Q_DECLARE_METATYPE(std::vector<Bytes>)
Q_DECLARE_METATYPE(PENOUTDATA)
Q_DECLARE_METATYPE(std::vector<platform::HidInterface>)

namespace {

// The two paths differ in their collection number: reports belong to col05, while col01 stands for
// a collection that must be left alone.
constexpr char kVendorPath[] = "\\\\?\\hid#hid&col05#1&2d595ca7&0&0004#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr char kMousePath[] = "\\\\?\\hid#hid&col01#1&2d595ca7&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
constexpr platform::WindowHandle kAppWindow = 0x1A2B;
constexpr std::uint32_t kAppProcess = 4242;
// Given as the first argument, it makes this executable act as the reading process instead of
// running the tests; see main.
constexpr char kChildArgument[] = "--read-wintab-map";

// Reads by byte offset rather than through the struct, so a change in the declared layout shows up
// as a wrong value. The copy works at any alignment.
std::uint32_t readU32(const void* base, std::size_t offset)
{
    std::uint32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(base) + offset, sizeof value);
    return value;
}

// A pen hovering at the middle of the desktop, no context flags set.
PENOUTDATA penRecord(std::uint8_t status = kPenStatusInRange)
{
    PENOUTDATA data{};
    data.status = status;
    // 22400 is half of the X extent 44800. Y counts from the top here, so 1000 becomes 29600 -
    // 1000 = 28600 in a packet.
    data.wintabX = 22400;
    data.wintabY = 1000;
    // The report coordinates are separate from the Wintab ones and go out low byte first: 0x1234
    // as 34 12 and 0x0567 as 67 05. Pressure 4095 becomes FF 0F, and tilt -5 becomes FB.
    data.reportX = 0x1234;
    data.reportY = 0x0567;
    data.pressure = 4095;
    data.tiltX = 10;
    data.tiltY = -5;
    return data;
}

// The mouse flags of the recorded SendInput records, oldest first, so that a test can compare the
// order of press and release.
std::vector<std::uint32_t> inputFlags()
{
    std::vector<std::uint32_t> flags;
    for (const platform::InputRecord& record : platform::InputInjector::recordedInputs())
        flags.push_back(record.mouse.flags);
    return flags;
}

} // namespace

// A typical test makes its system settings, calls initDriver, adds contexts to the shared map,
// sends records through SendPenData and then looks at up to four outputs: loopback reports, ring
// packets, posted messages and recorded inputs. The driver is used through static calls, so its
// state would carry over between tests; init and cleanup reset it around each test function and
// each data row.
class TestPentabletDriver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void initFillsMapAndScreenRect();
    void findsVendorCollection_data();
    void findsVendorCollection();

    void penReport_data();
    void penReport();
    void penScrollWritesOnlyWheel();
    void absoluteMouse_data();
    void absoluteMouse();
    void relativeModeThenWintab();

    void contextReceivesPacketsAndMessages();
    void anotherProcessReadsThePacket();
    void slotZeroIsNeverUsed();
    void browserPluginContext_data();
    void browserPluginContext();
    void contextWithoutSystemCursorMovesNoPointer_data();
    void contextWithoutSystemCursorMovesNoPointer();
    void ringWrapsAndCounterKeepsCounting();

    void orientation_data();
    void orientation();
    void changedMask_data();
    void changedMask();
    void packetYFromTheBottom_data();
    void packetYFromTheBottom();

    void sendMouseInput_data();
    void sendMouseInput();

private:
    void useDevices(const std::vector<platform::HidInterface>& interfaces);
    void initDriver();
    WINTABCONTEXT& addContext(int slot, std::uint32_t processId, std::uint32_t options, bool wide = false);
    std::vector<Bytes> received() { return m_Loopback->takeReceived(); }

    // The simulated vendor device forwards its writes to this object, so it has to live until that
    // device is detached.
    std::unique_ptr<vhid::VirtualHidLoopback> m_Loopback;
    std::vector<Bytes> m_RawWrites; // whole 65-byte reports as written
    platform::SharedMemory m_Reader; // this test's own view of the map
    // Points into the view held by m_Reader and is valid only as long as that view; null until
    // initDriver has run.
    WINTABMAP* m_Map = nullptr;
};

void TestPentabletDriver::initTestCase()
{
    // The public name is checked first, because the next call replaces it with one for this
    // process.
    QCOMPARE(WintabSharedMemory::MapName(), std::string("Local\\WINTAB_MAP_FILENAME"));
    // A map of this process's own: test processes of other build trees may run beside it.
    WintabSharedMemory::UseProcessMapForTesting();
}

void TestPentabletDriver::init()
{
    // Clears what an earlier test left in the driver before the simulated surroundings are built
    // up again.
    CPentabletDriver::ResetForTesting();
    platform::Clock::setRecordingPauses(true);
    platform::Clock::clearRecordedPauses();
    platform::MouseSettings::setButtonsSwappedForTesting(false);
    platform::OsInfo::setForTesting(platform::OsVersion{});
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    // Contexts are matched by the process that owns the foreground window, so this window's
    // process id is the one most tests give to addContext.
    platform::WindowSystem::addWindowForTesting(kAppWindow, kAppProcess, "PaintWindow");
    platform::WindowSystem::setForegroundWindowForTesting(kAppWindow);
    platform::InputInjector::setRecordingForTesting(true);
    platform::InputInjector::clearRecordedInputs();
    // Keeps real devices of the machine out of the search, so that only the interfaces listed by
    // useDevices can be found.
    platform::HidEnumerator::setSystemDevicesIncluded(false);
    platform::HidEnumerator::clearInjectedFailures();
    platform::HidDeviceFile::setSimulatedForTesting(true);
    platform::HidDeviceFile::detachAllForTesting();

    m_Loopback = std::make_unique<vhid::VirtualHidLoopback>();
    // A failed check in init makes Qt Test skip the test function, so no test runs without a
    // loopback.
    QVERIFY(m_Loopback->isOpen());
    m_RawWrites.clear();
    m_Map = nullptr;
    // Keeps a copy of the raw write for the framing checks, then passes it on. The loopback's
    // answer is returned, so the driver sees whether the device took the report.
    platform::HidDeviceFile::attachForTesting(kVendorPath, [this](const std::uint8_t* data, std::size_t size) {
        m_RawWrites.emplace_back(data, data + size);
        return m_Loopback->writeOutputReport(data, size);
    });
    // A write here would mean that the driver chose the wrong collection, so it ends the whole run
    // at once.
    platform::HidDeviceFile::attachForTesting(kMousePath, [](const std::uint8_t*, std::size_t) {
        qFatal("a report went to the mouse collection");
        return false;
    });
    // The mouse collection comes first, so every test that uses this default list also makes the
    // search step over a device that does not match.
    useDevices({{kMousePath, "HID\\HID&COL01"}, {kVendorPath, "HID\\HID&COL05"}});
}

void TestPentabletDriver::cleanup()
{
    // The pointer goes before the view it points into.
    m_Map = nullptr;
    m_Reader = platform::SharedMemory();
    CPentabletDriver::ResetForTesting();
    // Detaching comes before the loopback is destroyed below, because the attached handler calls
    // into it.
    platform::HidDeviceFile::detachAllForTesting();
    platform::SimulatedHidBus::instance().clear();
    platform::HidEnumerator::clearInjectedFailures();
    platform::HidEnumerator::setSystemDevicesIncluded(true);
    m_Loopback.reset();
    platform::OsInfo::clearForTesting();
    platform::MouseSettings::clearForTesting();
    platform::Clock::setRecordingPauses(false);
}

// Lists the interfaces on the simulated bus; a detail error makes their detail record fail.
void TestPentabletDriver::useDevices(const std::vector<platform::HidInterface>& interfaces)
{
    platform::SimulatedHidBus& bus = platform::SimulatedHidBus::instance();
    // Starts from an empty bus and without injected failures, so a test can replace the list that
    // init set up. Failures that a test wants must therefore be injected after this call.
    bus.clear();
    platform::HidEnumerator::clearInjectedFailures();
    for (const platform::HidInterface& entry : interfaces) {
        bus.add(entry.path, std::make_shared<platform::SimulatedHidDevice>(), entry.hardwareId);
        if (entry.detailError != 0)
            platform::HidEnumerator::failDetailOf(entry.path, entry.detailError);
    }
}

// Starts the driver and opens the map by name, as an outside reader would, so the tests see what
// is really shared. Settings that should be in place when the driver starts, such as the system
// version or swapped buttons, have to be made before this.
void TestPentabletDriver::initDriver()
{
    QVERIFY(CPentabletDriver::Init());
    m_Reader = platform::SharedMemory::open(WintabSharedMemory::MapName(), sizeof(WINTABMAP));
    QVERIFY(m_Reader.isValid());
    m_Map = static_cast<WINTABMAP*>(m_Reader.data());
}

// Marks a slot as an enabled context, with initDriver as a precondition. Each slot gets its own
// window handle, kAppWindow plus the slot number, so a message shows which context it was meant
// for. The serial is not touched: calling this again for the same slot changes the options but
// keeps the count.
WINTABCONTEXT& TestPentabletDriver::addContext(int slot, std::uint32_t processId, std::uint32_t options, bool wide)
{
    WINTABCONTEXT& context = m_Map->contexts[slot];
    context.inUse = 1;
    context.enabled = 1;
    context.wide = wide ? 1 : 0;
    context.window = kAppWindow + static_cast<platform::WindowHandle>(slot);
    context.processId = processId;
    auto* bytes = reinterpret_cast<std::uint8_t*>(&context);
    // The options lie at a different offset in wide and narrow contexts, so they are written by
    // offset and must agree with the wide flag set above.
    std::memcpy(bytes + (wide ? kWintabOptionsOffsetW : kWintabOptionsOffsetA), &options, sizeof options);
    return context;
}

// --- set-up ---------------------------------------------------------------------------

void TestPentabletDriver::initFillsMapAndScreenRect()
{
    initDriver();
    CPentabletDriver::SetWintabScreenRect(-1920, -120, 2559, 1439);

    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_Map);
    // The offsets are plain numbers on purpose of the check: they are what another program reads,
    // whatever the struct says. The rectangle takes four values from 88804, followed by the X and
    // Y extents and the highest pressure.
    QCOMPARE(readU32(bytes, 88820), 44800u);
    QCOMPARE(readU32(bytes, 88824), 29600u);
    QCOMPARE(readU32(bytes, 88828), 8191u);
    // The rectangle is signed, since a screen left of or above the main one has negative
    // coordinates.
    QCOMPARE(static_cast<std::int32_t>(readU32(bytes, 88804)), -1920);
    QCOMPARE(static_cast<std::int32_t>(readU32(bytes, 88808)), -120);
    QCOMPARE(static_cast<std::int32_t>(readU32(bytes, 88812)), 2559);
    QCOMPARE(static_cast<std::int32_t>(readU32(bytes, 88816)), 1439);
    // Everything before the rectangle, including contexts, ring and packet counter, must start at
    // zero. The loop names the first offending byte.
    for (std::size_t offset = 0; offset < 88804; ++offset) {
        if (bytes[offset] != 0)
            QFAIL(qPrintable(QString("byte %1 is not zero").arg(offset)));
    }
}

void TestPentabletDriver::findsVendorCollection_data()
{
    using List = std::vector<platform::HidInterface>;
    QTest::addColumn<List>("interfaces");
    QTest::addColumn<bool>("unavailable");
    QTest::addColumn<bool>("opened");

    const platform::HidInterface mouse{kMousePath, "HID\\HID&COL01"};
    const platform::HidInterface vendor{kVendorPath, "HID\\HID&COL05"};
    // Differs from the attached vendor path, so the detail failure set for it cannot hit the
    // working entry in the same row.
    const std::string broken = "\\\\?\\hid#hid&col05#broken#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    QTest::newRow("after another collection") << List{mouse, vendor} << false << true;
    QTest::newRow("pentablet id, lower case") << List{{kVendorPath, "hid\\pentablet&col05"}} << false << true;
    // An id that merely begins with the right text is rejected, although its path could be opened.
    QTest::newRow("id is compared whole") << List{{kVendorPath, "HID\\HID&COL05&X"}} << false << false;
    // Listed without an id, the mouse path (which carries no "vid_" part) has none to read.
    QTest::newRow("unreadable id is skipped") << List{{kMousePath, ""}, vendor} << false << true;
    // No simulated device is attached at this path, so opening it fails and the search moves on to
    // the entry behind it.
    QTest::newRow("failed open goes on with the next")
        << List{{"\\\\?\\gone", "HID\\HID&COL05"}, vendor} << false << true;
    // The third value is the error that useDevices injects. Unlike a failed open, it stops the
    // search, so the working vendor entry after it is not reached.
    QTest::newRow("missing detail ends the search")
        << List{{broken, "HID\\HID&COL05", 1784}, vendor} << false << false;
    QTest::newRow("no interface list") << List{vendor} << true << false;
    QTest::newRow("no device") << List{mouse} << false << false;
}

void TestPentabletDriver::findsVendorCollection()
{
    QFETCH(std::vector<platform::HidInterface>, interfaces);
    QFETCH(bool, unavailable);
    QFETCH(bool, opened);
    useDevices(interfaces);
    // Has to follow useDevices, which clears injected failures.
    if (unavailable)
        platform::HidEnumerator::failNextList();

    // Init is called directly instead of through initDriver, because false is a valid result here.
    // The open state and the write must then agree with it: one report arrives if the device was
    // found, and none otherwise.
    QCOMPARE(CPentabletDriver::Init(), opened);
    QCOMPARE(CPentabletDriver::IsVisualHidOpen(), opened);
    QCOMPARE(CPentabletDriver::WriteVisualHidMouseReport(1, 2, 3, 4), opened);
    QCOMPARE(received().size(), std::size_t(opened ? 1 : 0));
}

// --- virtual HID reports --------------------------------------------------------------

void TestPentabletDriver::penReport_data()
{
    QTest::addColumn<PENOUTDATA>("data");
    QTest::addColumn<bool>("server");
    QTest::addColumn<std::vector<Bytes>>("reports");
    QTest::addColumn<int>("pauseMs");

    // The second byte adds up the states: 0x10 in range plus 0x01 tip gives 0x11. bTabletPC
    // selects this pen report; without it the same record becomes an absolute mouse report.
    PENOUTDATA tipDown = penRecord(kPenStatusInRange | kPenStatusTip);
    tipDown.bTabletPC = 1;
    QTest::newRow("tip down") << tipDown << false
                              << std::vector<Bytes>{{0x05, 0x11, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}} << 0;
    // Only the report id changes, from 0x05 to 0x08.
    QTest::newRow("server edition") << tipDown << true
                                    << std::vector<Bytes>{{0x08, 0x11, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}}
                                    << 0;
    // Leaving clears the status byte, but the last position, pressure and tilt are still sent.
    PENOUTDATA leaving = tipDown;
    leaving.status = kPenStatusLeaving;
    QTest::newRow("leaving") << leaving << false
                             << std::vector<Bytes>{{0x05, 0x00, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}} << 0;

    PENOUTDATA eraserSwitchHover = penRecord();
    eraserSwitchHover.bTabletPC = 1;
    eraserSwitchHover.bEraserSwitch = 1;
    // 0x18 is in range plus 0x08, without the tip.
    QTest::newRow("eraser switch, hovering: invert")
        << eraserSwitchHover << false
        << std::vector<Bytes>{{0x05, 0x18, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}} << 0;
    PENOUTDATA switched = eraserSwitchHover;
    switched.status |= kPenStatusTip;
    switched.bChangeStatus = 1;
    // A change of the switch during use takes two reports: first 0xC0, which has the in-range bit
    // 0x10 cleared, then 0x15, made of 0x10, 0x04 and the tip. The 2 ms pause is expected along
    // with them.
    QTest::newRow("eraser switch changed: out of range first")
        << switched << false
        << std::vector<Bytes>{{0x05, 0xC0, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB},
                              {0x05, 0x15, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}}
        << 2;

    PENOUTDATA eraserEnd = penRecord(kPenStatusInRange | kPenStatusEraserEnd | kPenStatusTip);
    eraserEnd.bTabletPC = 1;
    eraserEnd.bEraserEnd = 1;
    // With the eraser function off, contact by the eraser end must not draw: the tip bit is gone
    // and the pressure is forced to 0, so the pen seems to hover.
    QTest::newRow("eraser end without eraser function: no pressure")
        << eraserEnd << false
        << std::vector<Bytes>{{0x05, 0x10, 0x34, 0x12, 0x67, 0x05, 0x00, 0x00, 0x0A, 0xFB}} << 0;
    // The row above already holds its own copy, so the record can be changed and used again.
    eraserEnd.bEraserActive = 1;
    QTest::newRow("eraser end as eraser")
        << eraserEnd << false
        << std::vector<Bytes>{{0x05, 0x15, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}} << 0;

    // The pen only hovers in this record; the tip bit in 0x13 comes from the held function,
    // together with barrel 0x02 and in range 0x10.
    PENOUTDATA secondary = penRecord();
    secondary.bTabletPC = 1;
    secondary.mouseFunction = kMouseFunctionSecondaryHeld;
    QTest::newRow("secondary held: tip and barrel")
        << secondary << false
        << std::vector<Bytes>{{0x05, 0x13, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}} << 0;
    secondary.mouseFunction = kMouseFunctionSecondaryReleased;
    // The release happens in two steps, with no pause: 0x12 drops the tip while the barrel is
    // still set, then 0x10 drops the barrel.
    QTest::newRow("secondary released: barrel first")
        << secondary << false
        << std::vector<Bytes>{{0x05, 0x12, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB},
                              {0x05, 0x10, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F, 0x0A, 0xFB}}
        << 0;
}

void TestPentabletDriver::penReport()
{
    QFETCH(PENOUTDATA, data);
    QFETCH(bool, server);
    QFETCH(std::vector<Bytes>, reports);
    QFETCH(int, pauseMs);
    platform::OsVersion version;
    version.server = server;
    // Set before the driver starts, so that it sees the edition from its first call on.
    platform::OsInfo::setForTesting(version);
    initDriver();

    CPentabletDriver::SendPenData(data);

    QCOMPARE(received(), reports);
    // A pause of 0 in the row means that no pause may be recorded, not a recorded pause of zero.
    const std::vector<std::uint32_t> expectedPauses =
        pauseMs == 0 ? std::vector<std::uint32_t>{} : std::vector<std::uint32_t>{std::uint32_t(pauseMs)};
    QCOMPARE(platform::Clock::recordedPauses(), expectedPauses);
    // Every write is one whole report 0x40 with the payload length in byte 1.
    QCOMPARE(m_RawWrites.size(), reports.size());
    for (const Bytes& raw : m_RawWrites) {
        QCOMPARE(raw.size(), std::size_t(65));
        QCOMPARE(raw[0], std::uint8_t(0x40));
        QCOMPARE(raw[1], std::uint8_t(10));
    }
    // No context was added, so the pen report is the only output: no packet is counted and nothing
    // goes through SendInput.
    QCOMPARE(m_Map->packetCounter, 0u);
    QVERIFY(platform::InputInjector::recordedInputs().empty());
}

void TestPentabletDriver::penScrollWritesOnlyWheel()
{
    initDriver();
    // This context would accept packets and messages, which is the point: scrolling must keep them
    // from it.
    addContext(3, kAppProcess, CXO_SYSTEM | CXO_MESSAGES);
    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    data.bPenScroll = 1;
    data.bTabletPC = 1;
    data.relY = -3;

    CPentabletDriver::SendPenData(data);

    // The last byte is the wheel, -3 as 0xFD. The button byte stays 0 although the tip is down,
    // and the movement bytes stay 0 as well.
    QCOMPARE(received(), (std::vector<Bytes>{{0x04, 0x00, 0x00, 0x00, 0xFD}}));
    QCOMPARE(m_Map->packetCounter, 0u);
    QVERIFY(platform::WindowSystem::postedMessages().empty());
}

void TestPentabletDriver::absoluteMouse_data()
{
    QTest::addColumn<PENOUTDATA>("data");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<std::vector<Bytes>>("reports");

    // bTabletPC is left at 0, which leads to report 0x09: a button byte, position and pressure,
    // but no tilt.
    PENOUTDATA press = penRecord(kPenStatusInRange | kPenStatusTip);
    press.buttonChange = 1;
    press.buttonState = 1;
    QTest::newRow("tip press") << press << false
                               << std::vector<Bytes>{{0x09, 0x01, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F}};
    // With swapped buttons the driver sends the other button for the tip, 0x02 instead of 0x01.
    QTest::newRow("tip press, swapped: button 2")
        << press << true << std::vector<Bytes>{{0x09, 0x02, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F}};
    PENOUTDATA secondary = penRecord();
    secondary.mouseFunction = kMouseFunctionSecondaryHeld;
    // The same swap from the other side: the secondary function, otherwise button 2, goes out as
    // button 1.
    QTest::newRow("secondary function, swapped: button 1")
        << secondary << true << std::vector<Bytes>{{0x09, 0x01, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F}};
    PENOUTDATA eraser = press;
    eraser.status |= kPenStatusEraserEnd;
    eraser.bEraserEnd = 1;
    // A tip change at the eraser end must not click, so both reports have an empty button byte.
    QTest::newRow("eraser end tip change: two reports, no button")
        << eraser << false
        << std::vector<Bytes>{{0x09, 0x00, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F},
                              {0x09, 0x00, 0x34, 0x12, 0x67, 0x05, 0xFF, 0x0F}};
}

void TestPentabletDriver::absoluteMouse()
{
    QFETCH(PENOUTDATA, data);
    QFETCH(bool, swapped);
    QFETCH(std::vector<Bytes>, reports);
    platform::MouseSettings::setButtonsSwappedForTesting(swapped);
    initDriver();

    CPentabletDriver::SendPenData(data);

    QCOMPARE(received(), reports);
}

void TestPentabletDriver::relativeModeThenWintab()
{
    initDriver();
    addContext(3, kAppProcess, CXO_SYSTEM | CXO_MESSAGES);
    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    // bTabletPC is set too, so this also shows that relative mode takes precedence: a 0x04 report
    // goes out and no 0x05 one.
    data.bRelative = 1;
    data.bTabletPC = 1;
    data.buttonChange = 1;
    data.buttonState = 1;
    data.relX = 5;
    data.relY = -2;

    CPentabletDriver::SendPenData(data);

    // The relative report alone moves the pointer; the context still gets its packet.
    QCOMPARE(received(), (std::vector<Bytes>{{0x04, 0x01, 0x05, 0xFE, 0x00}}));
    QCOMPARE(m_Map->packetCounter, 1u);
}

// --- Wintab ---------------------------------------------------------------------------

void TestPentabletDriver::contextReceivesPacketsAndMessages()
{
    initDriver();
    // CXO_MESSAGES asks for the proximity and packet messages, CXO_CSRMESSAGES for the cursor
    // change. CXO_SYSTEM is left out, which is why no pointer output is expected further down.
    WINTABCONTEXT& context = addContext(3, kAppProcess, CXO_MESSAGES | CXO_CSRMESSAGES);
    // Starting at 7 instead of 0 tells the context's serial apart from the packet number in the
    // messages: the first packet has serial 7 but is announced as number 0.
    context.serial = 7;
    const platform::WindowHandle window = context.window;
    platform::Clock::setTickCount64ForTesting(123456);

    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    CPentabletDriver::SendPenData(data);

    using platform::PostedMessage;
    // Order matters: the context learns that the pen entered, then which cursor it is, then of the
    // packet. WT_PACKET carries the packet number and the context slot. The low half of the last
    // proximity value is 1 on entering and 0 on leaving.
    QCOMPARE(platform::WindowSystem::postedMessages(),
             (std::vector<PostedMessage>{{window, WT_PROXIMITY, 3, 0x00010001},
                                         {window, WT_CSRCHANGE, 0, 3},
                                         {window, WT_PACKET, 0, 3}}));
    QCOMPARE(m_Map->packetCounter, 1u);
    QCOMPARE(m_Map->ring[0].written, std::uint16_t(1));
    const WINTABPACKET& packet = m_Map->ring[0].packet;
    QCOMPARE(packet.serial, 7u);
    QCOMPARE(context.serial, 8u);
    QCOMPARE(packet.x, 22400u);
    QCOMPARE(packet.y, 29600u - 1000u);
    QCOMPARE(packet.buttons, 1u);
    QCOMPARE(packet.cursor, 1u);
    QCOMPARE(packet.normalPressure, 4095u);
    QCOMPARE(packet.time, 123456u);
    // Tilt 10, -5 as tenths of a degree: 63.6 degrees round and 78.8 up, the same pair as in the
    // orientation table.
    QCOMPARE(packet.azimuth, 636u);
    QCOMPARE(packet.altitude, 788u);

    // Later packets only announce themselves; leaving announces the proximity change.
    platform::WindowSystem::clearPostedMessages();
    CPentabletDriver::SendPenData(data);
    CPentabletDriver::SendPenData(penRecord(kPenStatusLeaving));
    // The leaving record still writes packet 2 and announces it, and only then reports the
    // proximity change.
    QCOMPARE(platform::WindowSystem::postedMessages(),
             (std::vector<PostedMessage>{{window, WT_PACKET, 1, 3},
                                         {window, WT_PACKET, 2, 3},
                                         {window, WT_PROXIMITY, 3, 0x00010000}}));
    QCOMPARE(m_Map->ring[1].packet.serial, 8u);
    QCOMPARE(m_Map->ring[2].packet.serial, 9u);
    // Without the system-cursor option the pointer stays where it is.
    QVERIFY(received().empty());
    QVERIFY(platform::InputInjector::recordedInputs().empty());

    // Coming back to the context from a window without one announces proximity again.
    CPentabletDriver::SendPenData(data);
    // Process 1 owns no context, so the record sent to this window adds no packet. That is why the
    // next one after returning has number 4: numbers 0 to 2 came before and 3 was sent just above.
    platform::WindowSystem::addWindowForTesting(0x777, 1, "Other");
    platform::WindowSystem::setForegroundWindowForTesting(0x777);
    CPentabletDriver::SendPenData(data);
    platform::WindowSystem::setForegroundWindowForTesting(kAppWindow);
    platform::WindowSystem::clearPostedMessages();
    CPentabletDriver::SendPenData(data);
    QCOMPARE(platform::WindowSystem::postedMessages(),
             (std::vector<PostedMessage>{{window, WT_PROXIMITY, 3, 0x00010001},
                                         {window, WT_CSRCHANGE, 4, 3},
                                         {window, WT_PACKET, 4, 3}}));
}

void TestPentabletDriver::anotherProcessReadsThePacket()
{
    initDriver();
    // The wide layout also covers the second options offset: if the driver read the options from
    // the narrow one, the packet message below would be missing.
    addContext(4, kAppProcess, CXO_MESSAGES, /*wide=*/true);
    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    data.wintabX = 31337;
    CPentabletDriver::SendPenData(data);
    QCOMPARE(platform::WindowSystem::postedMessages().back().message, WT_PACKET);

    QProcess child;
    // Runs this same executable with the special argument and passes the map's name, because the
    // child cannot work out a name made for this process.
    child.start(QCoreApplication::applicationFilePath(),
                {kChildArgument, QString::fromStdString(WintabSharedMemory::MapName())});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    // In order: the packet counter, the written flag, x, y as 29600 - 1000, and the pressure.
    QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()).trimmed(), QString("1 1 31337 28600 4095"));
}

// The child's side: prints the counter and the first packet's flag, x, y and pressure of the
// map of that name.
static int readWintabMapInChild(const char* mapName)
{
    platform::SharedMemory memory = platform::SharedMemory::open(mapName, sizeof(WINTABMAP));
    // Exit code 2 tells the parent that the map could not be opened, apart from a crash or wrong
    // values.
    if (!memory.isValid())
        return 2;
    const void* map = memory.data();
    // Byte offset of the ring's first slot. The packet starts 4 bytes into the slot, behind the
    // written flag, with x at 28, y at 32 and pressure at 36, so x is read at 20800 + 4 + 28 =
    // 20832.
    const std::size_t slot = 20800;
    std::uint16_t written;
    std::memcpy(&written, static_cast<const std::uint8_t*>(map) + slot, sizeof written);
    std::printf("%u %u %u %u %u\n", readU32(map, 88800), unsigned(written), readU32(map, slot + 4 + 28),
                readU32(map, slot + 4 + 32), readU32(map, slot + 4 + 36));
    return 0;
}

void TestPentabletDriver::slotZeroIsNeverUsed()
{
    initDriver();
    addContext(0, kAppProcess, CXO_SYSTEM | CXO_MESSAGES);
    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    data.bTabletPC = 1;

    CPentabletDriver::SendPenData(data);

    // The match in slot 0 gets no packet, no serial and no message, and the record takes the
    // ordinary pen path instead.
    QCOMPARE(m_Map->packetCounter, 0u);
    QCOMPARE(m_Map->contexts[0].serial, 0u);
    QVERIFY(platform::WindowSystem::postedMessages().empty());
    QCOMPARE(received().size(), std::size_t(1)); // the pen report, as without a context

    // A match in slot 0 still counts as a match: coming from it to a real context does not
    // announce proximity again.
    addContext(3, kAppProcess + 1, CXO_MESSAGES);
    platform::WindowSystem::addWindowForTesting(0x900, kAppProcess + 1, "Other");
    platform::WindowSystem::setForegroundWindowForTesting(0x900);
    CPentabletDriver::SendPenData(data); // entry into slot 3
    platform::WindowSystem::setForegroundWindowForTesting(kAppWindow);
    CPentabletDriver::SendPenData(data); // slot 0
    platform::WindowSystem::setForegroundWindowForTesting(0x900);
    // Cleared just before the last record, so the messages of the first entry into slot 3 do not
    // count.
    platform::WindowSystem::clearPostedMessages();
    CPentabletDriver::SendPenData(data);
    // Only the packet message, with number 1: the entry into slot 3 wrote packet 0 and the record
    // for slot 0 wrote none.
    QCOMPARE(platform::WindowSystem::postedMessages(),
             (std::vector<platform::PostedMessage>{{m_Map->contexts[3].window, WT_PACKET, 1, 3}}));
}

void TestPentabletDriver::browserPluginContext_data()
{
    QTest::addColumn<bool>("pluginReadable");
    QTest::addColumn<QString>("windowClass");
    QTest::addColumn<int>("slot");

    // Slot 2 belongs to the plugin process and slot 5 to the browser in the foreground. With this
    // window class both qualify, and the lower slot gets the packet.
    QTest::newRow("plugin in a lower slot wins") << true << "Chrome_WidgetWin_1" << 2;
    QTest::newRow("other window class: foreground process") << true << "Chrome_WidgetWin_2" << 5;
    // Without a readable process there is no name to recognise the plugin by, so the foreground
    // process decides.
    QTest::newRow("plugin cannot be opened") << false << "Chrome_WidgetWin_1" << 5;
}

void TestPentabletDriver::browserPluginContext()
{
    QFETCH(bool, pluginReadable);
    QFETCH(QString, windowClass);
    QFETCH(int, slot);
    constexpr std::uint32_t pluginProcess = 777;
    const platform::WindowHandle browser = 0x5000;
    platform::WindowSystem::addWindowForTesting(browser, kAppProcess, windowClass.toStdString());
    platform::WindowSystem::setForegroundWindowForTesting(browser);
    // Leaving the process out of the simulated list is what makes it impossible to open.
    if (pluginReadable)
        platform::WindowSystem::addProcessForTesting(pluginProcess, "C:\\Program Files\\Plugin\\StylusPressurePlugin.exe");
    platform::WindowSystem::addProcessForTesting(kAppProcess, "C:\\Browser\\browser.exe");
    initDriver();
    // A context whose process id is 0, in the lowest usable slot. It must not be picked in any of
    // the rows.
    addContext(1, 0, CXO_MESSAGES);
    addContext(2, pluginProcess, CXO_MESSAGES);
    addContext(5, kAppProcess, CXO_MESSAGES);

    CPentabletDriver::SendPenData(penRecord());

    // The new context began at serial 0, so 1 means that exactly one packet went to the expected
    // slot.
    QCOMPARE(m_Map->contexts[slot].serial, 1u);
    QCOMPARE(platform::WindowSystem::postedMessages().back(),
             (platform::PostedMessage{m_Map->contexts[slot].window, WT_PACKET, 0, slot}));
}

void TestPentabletDriver::contextWithoutSystemCursorMovesNoPointer_data()
{
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<std::uint32_t>("down");
    QTest::addColumn<std::uint32_t>("up");
    // The secondary function is a right click, or a left click when the buttons are swapped.
    QTest::newRow("normal") << false << std::uint32_t(platform::MouseEventRightDown)
                            << std::uint32_t(platform::MouseEventRightUp);
    QTest::newRow("swapped") << true << std::uint32_t(platform::MouseEventLeftDown)
                             << std::uint32_t(platform::MouseEventLeftUp);
}

void TestPentabletDriver::contextWithoutSystemCursorMovesNoPointer()
{
    QFETCH(bool, swapped);
    QFETCH(std::uint32_t, down);
    QFETCH(std::uint32_t, up);
    platform::MouseSettings::setButtonsSwappedForTesting(swapped);
    initDriver();
    addContext(3, kAppProcess, CXO_MESSAGES);
    PENOUTDATA data = penRecord(kPenStatusInRange | kPenStatusTip);
    // The first record carries a tip press, yet no input is expected for it: only the secondary
    // function is injected for such a context.
    data.buttonChange = 1;
    data.buttonState = 1;

    CPentabletDriver::SendPenData(data);
    data.buttonChange = 0;
    data.mouseFunction = kMouseFunctionSecondaryHeld;
    CPentabletDriver::SendPenData(data);
    CPentabletDriver::SendPenData(data); // held: the press goes out once
    data.mouseFunction = kMouseFunctionSecondaryReleased;
    CPentabletDriver::SendPenData(data);

    QVERIFY(received().empty());
    // Four records give just two inputs, one press and one release, while each of the four still
    // becomes a packet.
    QCOMPARE(inputFlags(), (std::vector<std::uint32_t>{down, up}));
    QCOMPARE(m_Map->packetCounter, 4u);

    // With the system-cursor option the absolute-mouse report moves the pointer.
    addContext(3, kAppProcess, CXO_MESSAGES | CXO_SYSTEM);
    // The slot now has the system-cursor option, and with the secondary function cleared the
    // record yields just the pointer report.
    data.mouseFunction = kMouseFunctionNone;
    CPentabletDriver::SendPenData(data);
    QCOMPARE(received().size(), std::size_t(1));
}

void TestPentabletDriver::ringWrapsAndCounterKeepsCounting()
{
    initDriver();
    // Options 0 turn off the messages but not the packets.
    addContext(3, kAppProcess, 0);
    PENOUTDATA data = penRecord();
    for (int i = 0; i < 1000; ++i)
        CPentabletDriver::SendPenData(data);
    // After 1000 packets, numbered 0 to 999, the first slot still holds the first one.
    QCOMPARE(m_Map->ring[0].packet.serial, 0u);
    data.wintabX = 99;
    // Packet number 1000 goes to slot 1000 mod 1000 = 0 and overwrites the oldest one, while
    // counter and serial go on past the ring size.
    CPentabletDriver::SendPenData(data);
    QCOMPARE(m_Map->packetCounter, 1001u);
    QCOMPARE(m_Map->ring[0].packet.serial, 1000u);
    QCOMPARE(m_Map->ring[0].packet.x, 99u);

    // The counter wraps at 2^32, and its packet lies in slot n mod 1000.
    m_Map->packetCounter = 0xFFFFFFFFu;
    CPentabletDriver::SendPenData(data);
    QCOMPARE(m_Map->packetCounter, 0u);
    // 4294967295 mod 1000 is 295, so the packet lands in slot 295 even though the counter itself
    // has wrapped to 0. The context's serial is separate and goes on from 1000 to 1001.
    QCOMPARE(m_Map->ring[0xFFFFFFFFu % 1000].packet.serial, 1001u);
}

// --- packet fields --------------------------------------------------------------------

void TestPentabletDriver::orientation_data()
{
    QTest::addColumn<int>("tiltX");
    QTest::addColumn<int>("tiltY");
    QTest::addColumn<std::uint32_t>("azimuth");
    QTest::addColumn<std::uint32_t>("altitude");
    // Values of the formula with both results truncated, not rounded.
    QTest::newRow("upright") << 0 << 0 << 0u << 900u;
    // This row and the next three fix the directions, in tenths of a degree: negative Y is 0,
    // positive X is 900, positive Y is 1800 and negative X is 2700. Altitude falls from 900 by the
    // tilt, so 10 degrees leave 800.
    QTest::newRow("0, 10") << 0 << 10 << 1800u << 800u;
    QTest::newRow("0, -20") << 0 << -20 << 0u << 700u;
    QTest::newRow("-10, 0") << -10 << 0 << 2700u << 800u;
    QTest::newRow("45, 0") << 45 << 0 << 900u << 450u;
    // The azimuth follows the tangents of the tilts: tan 10 / tan 5 is about 2.02, which is 63.6
    // degrees. The plain ratio 10 / 5 would give 634.
    QTest::newRow("10, -5") << 10 << -5 << 636u << 788u;
    QTest::newRow("-30, 45 (2099.99 truncated)") << -30 << 45 << 2099u << 408u;
    // Both tilts act together: the altitude is 22.2 degrees and not the 30 that a single tilt of
    // 60 would leave.
    QTest::newRow("60, 60") << 60 << 60 << 1350u << 222u;
    QTest::newRow("-60, -60") << -60 << -60 << 3150u << 222u;
    // Tilts beyond the pen's 60 degrees, worked out rather than looked up.
    QTest::newRow("61, 0") << 61 << 0 << 900u << 290u;
    QTest::newRow("-100, 30") << -100 << 30 << 2758u << 99u;
    QTest::newRow("127, -128") << 127 << -128 << 460u << 284u;
}

void TestPentabletDriver::orientation()
{
    QFETCH(int, tiltX);
    QFETCH(int, tiltY);
    QFETCH(std::uint32_t, azimuth);
    QFETCH(std::uint32_t, altitude);
    // The table uses int for easy reading; its values stay within -128 to 127, so the casts change
    // nothing.
    const auto result = WintabPacket::OrientationFromTilt(static_cast<std::int8_t>(tiltX), static_cast<std::int8_t>(tiltY));
    QCOMPARE(result.azimuth, azimuth);
    QCOMPARE(result.altitude, altitude);
}

void TestPentabletDriver::changedMask_data()
{
    QTest::addColumn<PENOUTDATA>("second");
    QTest::addColumn<std::uint32_t>("mask");
    const PENOUTDATA first = penRecord();
    PENOUTDATA x = first;
    x.wintabX += 1;
    // 0x0014 appears in each row, for time and serial number, which Wintab marks as 0x0004 and
    // 0x0010. The moved X adds 0x0080.
    QTest::newRow("x only") << x << 0x0094u;
    PENOUTDATA same = first;
    same.reportX += 7; // not a Wintab field
    QTest::newRow("nothing") << same << 0x0014u;
    PENOUTDATA y = first;
    y.wintabY += 1;
    y.pressure = 1;
    // 0x0100 for Y and 0x0400 for pressure, added to 0x0014.
    QTest::newRow("y and pressure") << y << 0x0514u;
    PENOUTDATA eraser = first;
    eraser.bEraserSwitch = 1;
    // The eraser is another cursor (0x0020) and also shows in the status (0x0002), while the
    // position bits stay clear.
    QTest::newRow("eraser: status and cursor") << eraser << 0x0036u;
    PENOUTDATA tilt = first;
    tilt.tiltY = 5;
    QTest::newRow("tilt") << tilt << 0x1014u;
}

void TestPentabletDriver::changedMask()
{
    QFETCH(PENOUTDATA, second);
    QFETCH(std::uint32_t, mask);
    initDriver();
    addContext(3, kAppProcess, 0);

    // The first packet only sets the values to compare with; the mask under test is that of the
    // second packet, in ring slot 1.
    CPentabletDriver::SendPenData(penRecord());
    CPentabletDriver::SendPenData(second);

    QCOMPARE(m_Map->ring[1].packet.changed, mask);
}

void TestPentabletDriver::packetYFromTheBottom_data()
{
    QTest::addColumn<std::uint32_t>("wintabY");
    QTest::addColumn<std::uint32_t>("y");
    // Wintab counts Y upwards, so the packet value is the extent 29600 minus the input. Unsigned
    // arithmetic would turn 29600 - 29874 into 4294967022, which is why the last row expects 0.
    QTest::newRow("top") << 0u << 29600u;
    QTest::newRow("inside") << 1000u << 28600u;
    QTest::newRow("bottom") << 29600u << 0u;
    // A cursor offset can push the position below the desktop: the bottom, not a wrap.
    QTest::newRow("below the desktop") << 29874u << 0u;
}

void TestPentabletDriver::packetYFromTheBottom()
{
    QFETCH(std::uint32_t, wintabY);
    QFETCH(std::uint32_t, y);
    PENOUTDATA data = penRecord();
    data.wintabY = wintabY;
    // Build is called directly, so this check needs neither the driver nor a context.
    QCOMPARE(WintabPacket::Build(data, kWintabExtentY, 0).y, y);
}

// --- SendInput ------------------------------------------------------------------------

void TestPentabletDriver::sendMouseInput_data()
{
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<std::uint32_t>("flags");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("sent");
    using namespace platform;
    // Action 2 moves, 1 presses and 0 releases. Positions are scaled to 0-65535 and truncated: 960
    // * 65535 / 1920 = 32767.5 becomes 32767.
    QTest::newRow("move") << 2 << 960 << 1920 << false << std::uint32_t(MouseEventMove | MouseEventAbsolute) << 32767 << 1;
    QTest::newRow("press") << 1 << 1 << 3 << false << std::uint32_t(MouseEventLeftDown | MouseEventAbsolute) << 21845 << 1;
    QTest::newRow("release, swapped") << 0 << 0 << 3 << true << std::uint32_t(MouseEventRightUp | MouseEventAbsolute) << 0 << 1;
    // An unknown action still sends one record with its position, but with no flags.
    QTest::newRow("other action: no flags") << 7 << 5 << 10 << false << 0u << 32767 << 1;
    // 40000 * 65535 is 2621400000, more than a signed 32-bit integer holds, so the product needs a
    // wider type. Divided by 40960 it gives 63999.
    QTest::newRow("wide desktop does not overflow") << 2 << 40000 << 40960 << false
                                                    << std::uint32_t(MouseEventMove | MouseEventAbsolute) << 63999 << 1;
    // A width of 0 would mean dividing by zero, so nothing is sent and the result is 0.
    QTest::newRow("zero width sends nothing") << 2 << 5 << 0 << false << 0u << 0 << 0;
}

void TestPentabletDriver::sendMouseInput()
{
    QFETCH(int, action);
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(bool, swapped);
    QFETCH(std::uint32_t, flags);
    QFETCH(int, dx);
    QFETCH(int, sent);

    // Y is the same in all rows, 540 of 1080, which explains the fixed dy of 32767 at the end.
    QCOMPARE(CPentabletDriver::SendMouseInput(action, x, 540, width, 1080, swapped), sent);

    const auto inputs = platform::InputInjector::recordedInputs();
    QCOMPARE(int(inputs.size()), sent);
    // With nothing sent there is no first record to look at.
    if (sent == 0)
        return;
    QCOMPARE(inputs[0].type, std::uint32_t(platform::InputTypeMouse));
    QCOMPARE(inputs[0].mouse.flags, flags);
    QCOMPARE(inputs[0].mouse.dx, dx);
    QCOMPARE(inputs[0].mouse.dy, 32767);
}

int main(int argc, char** argv)
{
    // Comes before any test set-up, so the child prints nothing but its one line of numbers, which
    // the parent compares as a whole. This branch is the reason for a hand-written main.
    if (argc == 3 && std::strcmp(argv[1], kChildArgument) == 0)
        return readWintabMapInChild(argv[2]);
    // Must exist before the tests run, since one of them asks it for the path of this executable
    // to start the child.
    QCoreApplication app(argc, argv);
    TestPentabletDriver test;
    return QTest::qExec(&test, argc, argv);
}

#include "PentabletDriverTest.moc"
