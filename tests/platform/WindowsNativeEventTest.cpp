// Windows only: the translation of the main window's system messages into NativeEvent, with a
// hidden (message-only) window to which a second process sends WM_COPYDATA. Built and run in the cross build
// (under Wine).

#include "platform/NativeEvent.h"
#include "platform/WindowSystem.h"
#include "tests/platform/ChildProcess.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <dbt.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace platform;
using platformtest::exitCodeOf;
using platformtest::kPatienceMs;
using platformtest::startChild;

namespace {

const wchar_t* const kWindowClass = L"StyloraNativeEventTest";
constexpr ULONG_PTR kForegroundId = 0;
const char kForegroundPath[] = "C:\\Tools\\paint.exe";
const char kUnterminated[] = "ABCDEFGH";
constexpr DWORD kUnterminatedSize = 5;

std::vector<NativeEvent> g_Received;

LRESULT CALLBACK testWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const MSG msg{window, message, wParam, lParam, 0, {0, 0}};
    NativeEvent event;
    if (NativeEventTranslation::translate("windows_generic_MSG", &msg, event))
        g_Received.push_back(event);
    if (message == WM_COPYDATA)
        return TRUE;
    return DefWindowProcW(window, message, wParam, lParam);
}

// Sends the window given as a number two WM_COPYDATA messages: a path with its zero byte, and
// kUnterminatedSize bytes of a text that has no zero among them.
STYLORA_CHILD_ROLE(sendCopyData)
{
    const auto window = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(arguments.at(0))));
    COPYDATASTRUCT path{kForegroundId, DWORD(sizeof kForegroundPath), const_cast<char*>(kForegroundPath)};
    if (!SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&path)))
        return 2;
    char unterminated[sizeof kUnterminated];
    std::memcpy(unterminated, kUnterminated, sizeof unterminated);
    COPYDATASTRUCT cut{7, kUnterminatedSize, unterminated};
    if (!SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cut)))
        return 3;
    return 0;
}

std::vector<std::uint8_t> bytesOf(const char* text, std::size_t size)
{
    return std::vector<std::uint8_t>(text, text + size);
}

// A device-interface broadcast with room for the name only as far as the size says.
struct InterfaceBroadcast {
    std::vector<std::uint8_t> storage;
    DEV_BROADCAST_DEVICEINTERFACE_W* broadcast() { return reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(storage.data()); }
};

InterfaceBroadcast makeBroadcast(const GUID& interfaceClass, const std::wstring& name, std::size_t sizeUnits)
{
    InterfaceBroadcast b;
    b.storage.assign(sizeof(DEV_BROADCAST_DEVICEINTERFACE_W) + (name.size() + 1) * sizeof(wchar_t), 0);
    DEV_BROADCAST_DEVICEINTERFACE_W* broadcast = b.broadcast();
    broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    broadcast->dbcc_classguid = interfaceClass;
    std::memcpy(broadcast->dbcc_name, name.c_str(), (name.size() + 1) * sizeof(wchar_t));
    broadcast->dbcc_size = DWORD(offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + sizeUnits * sizeof(wchar_t));
    return b;
}

bool translateMessage(UINT message, WPARAM wParam, LPARAM lParam, NativeEvent& event)
{
    const MSG msg{nullptr, message, wParam, lParam, 0, {0, 0}};
    return NativeEventTranslation::translate("windows_generic_MSG", &msg, event);
}

const GUID kHid = {0x4D1E55B2, 0xF16F, 0x11CF, {0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}};
const GUID kMonitor = {0xE6F07B5F, 0xEE97, 0x4A90, {0xB0, 0x76, 0x33, 0xF5, 0x7B, 0xF4, 0xEA, 0xA7}};

// A message-only window of the test's class: never shown, and it needs no display (Wine
// without one refuses any other window). Null when it could not be made.
HWND messageWindow(DWORD extendedStyle, const wchar_t* title)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = testWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return nullptr;
    return CreateWindowExW(extendedStyle, kWindowClass, title, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace

TEST(WindowsNativeEvent, CopyDataFromAnotherProcessKeepsToItsDeclaredSize)
{
    HWND window = messageWindow(0, L"Stylora");
    ASSERT_NE(window, nullptr) << GetLastError();
    ASSERT_FALSE(IsWindowVisible(window));
    g_Received.clear();

    Process child = startChild("sendCopyData", {std::to_string(reinterpret_cast<std::uintptr_t>(window))});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    // The sent messages are delivered while this thread looks at its queue.
    const ULONGLONG until = GetTickCount64() + kPatienceMs;
    std::size_t copies = 0;
    while (copies < 2 && GetTickCount64() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        copies = 0;
        for (const NativeEvent& event : g_Received)
            copies += event.kind == NativeEvent::Kind::CopyData ? 1 : 0;
        Sleep(5);
    }
    EXPECT_EQ(exitCodeOf(child), 0);
    DestroyWindow(window);

    std::vector<NativeEvent> copyData;
    for (const NativeEvent& event : g_Received)
        if (event.kind == NativeEvent::Kind::CopyData)
            copyData.push_back(event);
    ASSERT_EQ(copyData.size(), 2u);
    EXPECT_EQ(copyData[0].copyDataId, kForegroundId);
    EXPECT_EQ(copyData[0].bytes, bytesOf(kForegroundPath, sizeof kForegroundPath));
    EXPECT_EQ(copyData[0].copyDataText(), kForegroundPath);
    EXPECT_EQ(copyData[1].copyDataId, 7u);
    EXPECT_EQ(copyData[1].bytes, bytesOf(kUnterminated, kUnterminatedSize));
    EXPECT_EQ(copyData[1].copyDataText(), "ABCDE");
}

// The radial menu's pop-up: the extended style that keeps it from taking the focus is set on
// the window itself and reads back; the other extended bits stay.
TEST(WindowsNativeEvent, NoActivateStyleIsSetOnTheWindow)
{
    HWND window = messageWindow(WS_EX_TOOLWINDOW, L"Radial");
    ASSERT_NE(window, nullptr) << GetLastError();
    const platform::WindowHandle handle = reinterpret_cast<std::uintptr_t>(window);
    ASSERT_FALSE(platform::WindowSystem::isSimulated());
    EXPECT_FALSE(platform::WindowSystem::hasNoActivateStyle(handle));
    EXPECT_TRUE(platform::WindowSystem::addNoActivateStyle(handle));
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
    EXPECT_NE(style & WS_EX_NOACTIVATE, 0);
    EXPECT_NE(style & WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(platform::WindowSystem::hasNoActivateStyle(handle));
    DestroyWindow(window);
    EXPECT_FALSE(platform::WindowSystem::addNoActivateStyle(0));
}

TEST(WindowsNativeEvent, DeviceBroadcastsGiveClassAndPathWithinTheirSize)
{
    const std::wstring path = L"\\\\?\\HID#VID_3B9E&PID_5202&MI_02#7&1&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    NativeEvent event;
    InterfaceBroadcast arrival = makeBroadcast(kHid, path, path.size() + 1);
    ASSERT_TRUE(translateMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(arrival.broadcast()), event));
    EXPECT_EQ(event.kind, NativeEvent::Kind::DeviceArrival);
    EXPECT_EQ(event.interfaceClass, kHidInterfaceClass);
    EXPECT_EQ(event.path, std::string(path.begin(), path.end()));

    // A size that leaves out the end of the name: the name stops there.
    InterfaceBroadcast cut = makeBroadcast(kMonitor, path, 10);
    ASSERT_TRUE(translateMessage(WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, reinterpret_cast<LPARAM>(cut.broadcast()), event));
    EXPECT_EQ(event.kind, NativeEvent::Kind::DeviceRemoval);
    EXPECT_EQ(event.interfaceClass, "{E6F07B5F-EE97-4A90-B076-33F57BF4EAA7}");
    EXPECT_EQ(event.path, std::string(path.begin(), path.begin() + 10));

    // Other broadcasts and device-change codes are not ours.
    DEV_BROADCAST_HDR volume{sizeof(DEV_BROADCAST_HDR), DBT_DEVTYP_VOLUME, 0};
    EXPECT_FALSE(translateMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, reinterpret_cast<LPARAM>(&volume), event));
    EXPECT_FALSE(translateMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0, event));
    EXPECT_FALSE(translateMessage(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0, event));
}

TEST(WindowsNativeEvent, DisplayPowerAndOtherMessages)
{
    NativeEvent event;
    ASSERT_TRUE(translateMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1920, 1080), event));
    EXPECT_EQ(event.kind, NativeEvent::Kind::DisplayChange);
    ASSERT_TRUE(translateMessage(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, event));
    EXPECT_EQ(event.kind, NativeEvent::Kind::PowerBroadcast);
    EXPECT_EQ(event.powerCode, kPowerResumeAutomatic);
    ASSERT_TRUE(translateMessage(WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0, event));
    EXPECT_EQ(event.powerCode, kPowerQuerySuspend);
    COPYDATASTRUCT empty{0, 0, nullptr};
    ASSERT_TRUE(translateMessage(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&empty), event));
    EXPECT_TRUE(event.bytes.empty());
    EXPECT_EQ(event.copyDataText(), "");
    EXPECT_FALSE(translateMessage(WM_PAINT, 0, 0, event));

    const MSG msg{nullptr, WM_DISPLAYCHANGE, 0, 0, 0, {0, 0}};
    EXPECT_FALSE(NativeEventTranslation::translate("xcb_generic_event_t", &msg, event));
    EXPECT_FALSE(NativeEventTranslation::translate("windows_generic_MSG", nullptr, event));
}
