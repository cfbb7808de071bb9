/*
 * Sets up a controlled platform for action tests and turns what the code under test sends into
 * readable text. Constructing ActionPlatform redirects the registry, switches input, launches and
 * pauses to recording, and resets the shared flags, screens and tablet slots; destroying it undoes
 * the redirections. A test then adds a tablet to a slot, may attach a simulated device to it, runs
 * an action and compares timeline() or records() with expected lines. Because this state is global
 * to the process, two such objects must not be alive at the same time.
 */
#include "tests/engine/action/ActionTestSupport.h"

#include "engine/action/ActionFlags.h"
#include "engine/action/ForegroundApp.h"
#include "platform/SessionAgentNames.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/HidApi.h"
#include "records/SettingsRecords.h"
#include "platform/Clock.h"
#include "platform/InputInjector.h"
#include "platform/Launcher.h"
#include "platform/MouseSettings.h"
#include "platform/Registry.h"
#include "platform/SimulatedHidBus.h"
#include "platform/SimulatedHidDevice.h"

#include <QMutexLocker>
#include <QTest>

#include <cstring>

namespace actiontest {

namespace {

constexpr char kDriverInfoKey[] = "SOFTWARE\\Stylora\\DriverInfo";

// Entry 0 is the whole desktop and entry 1 the monitor, so with a single monitor both hold the
// same rectangle. The tables are emptied first so that no screen from an earlier test remains.
void setOneMonitor()
{
    QMutexLocker lock(&g_MappingMutex);
    for (int i = 0; i < kScreenTableSize; ++i)
        g_NativeScreenRects[i] = g_LogicalScreenRects[i] = QRect();
    g_NativeScreenRects[0] = g_NativeScreenRects[1] = QRect(0, 0, 1920, 1080);
    g_LogicalScreenRects[0] = g_LogicalScreenRects[1] = QRect(0, 0, 1920, 1080);
    g_ScreenCount = 1;
    g_PrimaryScreenIndex = 1;
}

// The slot is emptied under the lock and the tablet deleted after the lock is released. Other code
// that looks up the slot then finds null instead of a dying object, and the destructor does not
// run with g_TabletsMutex held.
void clearSlots()
{
    for (int slot = 0; slot < kTabletSlotCount; ++slot) {
        CTablet* tablet = nullptr;
        {
            std::lock_guard lock(g_TabletsMutex);
            tablet = TabletSlots::at(slot);
            TabletSlots::store(slot, nullptr);
        }
        delete tablet;
    }
}

// Wheel amounts travel as unsigned data but mean signed steps: 120 becomes "+120", 0xFFFFFF88
// becomes "-120", and 0 stays "0" without a sign.
QString signedValue(std::uint32_t data)
{
    const qint32 value = qint32(data);
    return (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value);
}

} // namespace

ActionPlatform::ActionPlatform()
{
    platform::Registry::setStorageDirectory(m_RegistryFolder.path().toStdString());
    platform::SessionAgentNames::UseProcessNamesForTesting();
    platform::Clock::setRecordingPauses(true);
    platform::InputInjector::setRecordingForTesting(true);
    platform::Launcher::setRecordingForTesting(true);
    platform::Launcher::clearRecordedLaunches();
    platform::MouseSettings::setButtonsSwappedForTesting(false);
    ForegroundApp::set(QString());
    ClearSharedActionFlags();
    g_bSecondaryDownSent = 0;
    setOneMonitor();
    clearSlots();
    // This comes last so that the start tick is taken after the set-up, and the first gap in a
    // timeline counts from here.
    restartTimeline();
}

ActionPlatform::~ActionPlatform()
{
    // Tablets go before their devices, because a tablet may hold a handle opened from a path that
    // is removed from the bus next.
    clearSlots();
    for (const std::string& path : m_DevicePaths)
        platform::SimulatedHidBus::instance().remove(path);
    // A test may have installed a pause hook that refers to its own locals, so it must not outlive
    // the test.
    platform::Clock::setPauseHookForTesting(nullptr);
    platform::Clock::clearRecordedPauses();
    platform::Clock::setRecordingPauses(false);
    platform::InputInjector::clearRecordedInputs();
    platform::InputInjector::setRecordingForTesting(false);
    platform::Launcher::clearRecordedLaunches();
    platform::Launcher::setRecordingForTesting(false);
    platform::MouseSettings::clearForTesting();
    ForegroundApp::set(QString());
    ClearSharedActionFlags();
    platform::Registry::setStorageDirectory({});
}

void ActionPlatform::setDriverVersionText(const QString& text)
{
    const platform::RegStatus status = platform::Registry::writeString(
        platform::RegHive::LocalMachine, kDriverInfoKey, "DriverVerionID", text.toStdString(), platform::RegView::Force64);
    // QVERIFY returns from this helper only. The failure is recorded, but the calling test carries
    // on.
    QVERIFY(status == platform::RegStatus::Ok);
}

// The tablet ends up in the slot and is deleted by clearSlots(). The returned settings belong to
// the tablet, so the pointer must not be deleted or used after that; it is null when withSettings
// is false.
TABLETXMLDATA* ActionPlatform::addTablet(int slot, int type, bool withSettings)
{
    auto* tablet = new CTablet;
    tablet->m_DeviceAttributes.TabletType = qint16(type);
    tablet->m_TabletIndex = slot;
    TABLETXMLDATA* settings = nullptr;
    if (withSettings) {
        SUBDEVICE sub{};
        sub.Type = quint8(type);
        sub.bLinked = 1;
        // The text takes 13 characters and a terminator, so Mac needs room for at least 14.
        std::strcpy(sub.Mac, "M0123456789ab");
        tablet->m_SubDevices.append(sub);
        auto t = std::make_unique<TABLETXMLDATA>();
        // The raw pointer is taken before the move, since t is empty afterwards.
        settings = t.get();
        SetTabletData(*tablet->m_pXmlData, std::move(t));
    }
    // The tablet is published only once it is filled in, so another thread cannot find it half
    // built.
    std::lock_guard lock(g_TabletsMutex);
    TabletSlots::store(slot, tablet);
    return settings;
}

// The lock covers the lookup only; the caller relies on the tablet staying in its slot while using
// the pointer.
CTablet* ActionPlatform::tabletAt(int slot) const
{
    std::lock_guard lock(g_TabletsMutex);
    return TabletSlots::at(slot);
}

// Needs a tablet in the slot and returns null otherwise. The returned device is shared with the
// bus, so the test can inspect it while the tablet uses the handle.
std::shared_ptr<platform::SimulatedHidDevice> ActionPlatform::attachDevice(int slot)
{
    CTablet* tablet = tabletAt(slot);
    if (!tablet)
        return nullptr;
    // The number of paths so far keeps names distinct: if the first two attachments are both for
    // slot 0, they get the endings 0-0 and 0-1.
    const std::string path = "actiontest-device-" + std::to_string(slot) + "-" + std::to_string(m_DevicePaths.size());
    auto device = std::make_shared<platform::SimulatedHidDevice>(32);
    // The device has to be on the bus before its path is opened.
    platform::SimulatedHidBus::instance().add(path, device);
    m_DevicePaths.push_back(path);
    shid::hid_device* handle = shid::hid_open_path(path.c_str());
    QMutexLocker lock(&tablet->m_WriteMutex);
    tablet->m_pDevice = handle;
    return device;
}

void ActionPlatform::restartTimeline()
{
    platform::InputInjector::clearRecordedInputs();
    platform::Clock::clearRecordedPauses();
    m_Start = platform::Clock::tickCount64();
}

// Lists inputs with the waits between them. With a start at 1000, inputs at 1000 and 1050 and the
// clock now at 1080, the result is input, "50 ms", input, "30 ms". Inputs on the same tick get no
// gap line.
QStringList ActionPlatform::timeline() const
{
    QStringList lines;
    std::uint64_t last = m_Start;
    auto addGap = [&](std::uint64_t tick) {
        if (tick > last)
            lines.append(QStringLiteral("%1 ms").arg(tick - last));
        last = tick;
    };
    for (const platform::RecordedInput& input : platform::InputInjector::recordedTimeline()) {
        addGap(input.tickCount);
        lines.append(describe(input.record));
    }
    // A pause after the last input has no record to reveal it, so the current tick closes the
    // list.
    addGap(platform::Clock::tickCount64());
    return lines;
}

QStringList ActionPlatform::records() const
{
    QStringList lines;
    for (const platform::RecordedInput& input : platform::InputInjector::recordedTimeline())
        lines.append(describe(input.record));
    return lines;
}

// The text is what tests compare against, so its wording and order are fixed. A key reads "key
// 41:1E down", with " ext" added for extended keys. A record that is not a keyboard one is read as
// mouse input.
QString describe(const platform::InputRecord& record)
{
    using namespace platform;
    if (record.type == InputTypeKeyboard) {
        const KeyboardInputRecord& k = record.keyboard;
        return QString::asprintf("key %02X:%02X %s%s", unsigned(k.virtualKey), unsigned(k.scanCode),
                                 (k.flags & KeyEventKeyUp) ? "up" : "down",
                                 (k.flags & KeyEventExtendedKey) ? " ext" : "");
    }
    const MouseInputRecord& m = record.mouse;
    QStringList parts;
    if (m.flags & MouseEventMove) {
        parts.append(QStringLiteral("move %1%2,%3")
                         .arg((m.flags & MouseEventAbsolute) ? QStringLiteral("abs ") : QString())
                         .arg(m.dx)
                         .arg(m.dy));
    }
    const struct {
        std::uint32_t flag;
        const char* name;
    } buttons[] = {{MouseEventLeftDown, "left down"},     {MouseEventLeftUp, "left up"},
                   {MouseEventRightDown, "right down"},   {MouseEventRightUp, "right up"},
                   {MouseEventMiddleDown, "middle down"}, {MouseEventMiddleUp, "middle up"}};
    // One mouse record can combine several flags. The parts follow the order of this table and not
    // the order of events, as in "move abs 100,200 left down".
    for (const auto& button : buttons) {
        if (m.flags & button.flag)
            parts.append(QLatin1String(button.name));
    }
    if (m.flags & MouseEventWheel)
        parts.append(QStringLiteral("wheel ") + signedValue(m.mouseData));
    if (m.flags & MouseEventHWheel)
        parts.append(QStringLiteral("hwheel ") + signedValue(m.mouseData));
    return parts.join(QLatin1Char(' '));
}

} // namespace actiontest
