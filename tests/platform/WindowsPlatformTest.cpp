// Windows only: the security of named objects, registry data written by other programs,
// command lines, and the OS facts. Built and run in the cross build (under Wine).

#include "platform/DeviceNotification.h"
#include "platform/FileVersionInfo.h"
#include "platform/InstallerCheck.h"
#include "platform/Launcher.h"
#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/OsInfo.h"
#include "platform/Registry.h"
#include "platform/SharedMemory.h"
#include "platform/SystemHidDevice.h"
#include "platform/UserAccount.h"
#include "platform/UserProfile.h"
#include "platform/WindowSystem.h"
#include "platform/win/CommandLine.h"
#include "platform/win/WinText.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/RegistryTestSupport.h"
#include "tests/platform/WindowsDacl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace platform;
using platformtest::exitCodeOf;
using platformtest::kPatienceMs;
using platformtest::startChild;
using platformtest::uniqueName;
using namespace platformtest::dacl;

namespace {

// The creating test and the child that opens the block both use this size. It is even, so
// reversing swaps 48 whole pairs.
constexpr std::size_t kAreaSize = 96;
// The exact mask that administrators are expected to hold: the right to set the event and the
// right to wait on it, with nothing to change its security.
constexpr DWORD kSignalAndWait = EVENT_MODIFY_STATE | SYNCHRONIZE;

std::wstring wide(const std::string& text)
{
    return std::wstring(text.begin(), text.end()); // the names here are ASCII
}

// ---- child roles ----------------------------------------------------------------------

// Opens the named event the way the main program does (modify-state access only) and
// sets it. Exit code 3: the event could not be opened.
STYLORA_CHILD_ROLE(setWithModifyState)
{
    HANDLE event = OpenEventW(EVENT_MODIFY_STATE, FALSE, wide(arguments.at(0)).c_str());
    if (!event)
        return 3;
    // A failure to set gets its own exit code, 2, so that a test can tell it from an open that was
    // refused.
    const bool set = SetEvent(event);
    CloseHandle(event);
    return set ? 0 : 2;
}

// Opens the named event through the platform layer and sets it. Exit code 3: not opened.
STYLORA_CHILD_ROLE(openEventAndSet)
{
    NamedEvent event = NamedEvent::open(arguments.at(0));
    if (!event.isValid())
        return 3;
    return event.set() ? 0 : 2;
}

// Opens the shared block and reverses its bytes.
STYLORA_CHILD_ROLE(reverseSharedBytes)
{
    SharedMemory area = SharedMemory::open(arguments.at(0), kAreaSize);
    if (!area.isValid())
        return 3;
    auto* bytes = static_cast<std::uint8_t*>(area.data());
    // Swaps from the outside in: byte 0 with byte 95, down to byte 47 with byte 48. The reversed
    // result proves both directions, since the child must have seen the parent's bytes to write
    // it.
    for (std::size_t i = 0; i < kAreaSize / 2; ++i)
        std::swap(bytes[i], bytes[kAreaSize - 1 - i]);
    return 0;
}

} // namespace

// ---- security of named objects --------------------------------------------------------

struct SecuredKind {
    const char* label;
    // What GENERIC_ALL maps to for this kind of object. The system may report either form, and
    // grantsAll() takes both.
    ACCESS_MASK allAccess;
    // Creates the object with the given security; returns a READ_CONTROL handle to it and
    // keeps the object alive through keep.
    HANDLE (*createAndOpen)(const std::string& name, ObjectSecurity security, std::vector<std::shared_ptr<void>>& keep);
};

// GoogleTest finds this function through the parameter's type and prints the label in its
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const SecuredKind& kind, std::ostream* out)
{
    *out << kind.label;
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in the
// struct. The event has to stay first: the administrators' test below takes entry 0 and compares
// it with event rights.
const SecuredKind kSecuredKinds[] = {
    {"Event", EVENT_ALL_ACCESS,
     [](const std::string& name, ObjectSecurity security, std::vector<std::shared_ptr<void>>& keep) {
         // A named object lives as long as some handle to it is open, so the owner goes into keep
         // before the second handle is asked for. shared_ptr<void> remembers how to destroy the
         // real type, which lets one vector hold all three kinds.
         auto object = std::make_shared<NamedEvent>(NamedEvent::create(name, NamedEvent::Reset::Auto, false, security));
         keep.push_back(object);
         // READ_CONTROL is enough to read the security and is granted to the owner even when the
         // list does not name them. If the object was not created, the null handle makes
         // readDacl() report an error.
         return object->isValid() ? OpenEventW(READ_CONTROL, FALSE, wide(name).c_str()) : HANDLE(nullptr);
     }},
    {"Mutex", MUTEX_ALL_ACCESS,
     [](const std::string& name, ObjectSecurity security, std::vector<std::shared_ptr<void>>& keep) {
         auto object = std::make_shared<NamedMutex>(NamedMutex::create(name, false, security));
         keep.push_back(object);
         return object->isValid() ? OpenMutexW(READ_CONTROL, FALSE, wide(name).c_str()) : HANDLE(nullptr);
     }},
    {"SharedMemory", SECTION_ALL_ACCESS,
     [](const std::string& name, ObjectSecurity security, std::vector<std::shared_ptr<void>>& keep) {
         auto object = std::make_shared<SharedMemory>(SharedMemory::create(name, kAreaSize, security));
         keep.push_back(object);
         return object->isValid() ? OpenFileMappingW(READ_CONTROL, FALSE, wide(name).c_str()) : HANDLE(nullptr);
     }},
};

class NamedObjectSecurity : public testing::TestWithParam<SecuredKind> {};

TEST_P(NamedObjectSecurity, InteractiveUserAndSystemAreTheOnlyEntries)
{
    // Declared ahead of the call and alive to the end of the test: readDacl() closes the handle it
    // is given, and the object stays up through this vector.
    std::vector<std::shared_ptr<void>> keep;
    const Dacl dacl = readDacl(GetParam().createAndOpen(uniqueName("secured", "Global\\"),
                                                        ObjectSecurity::InteractiveUserAndSystem, keep));
    ASSERT_TRUE(dacl.read) << dacl.error;
    EXPECT_TRUE(dacl.isProtected) << "no entries inherited from elsewhere";
    // The count and the order are both part of the check. A deny entry would also be counted, with
    // WinNullSid as its account, and so could not slip by.
    ASSERT_EQ(dacl.entries.size(), 2u);
    EXPECT_EQ(dacl.entries[0].who, WinInteractiveSid);
    EXPECT_EQ(dacl.entries[1].who, WinLocalSystemSid);
    for (const Ace& ace : dacl.entries)
        EXPECT_TRUE(grantsAll(ace.mask, GetParam().allAccess)) << std::hex << ace.mask;
}

// The label becomes the last part of the test's name, so it must be unique within the list and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NamedObjectSecurity, testing::ValuesIn(kSecuredKinds),
                         [](const testing::TestParamInfo<SecuredKind>& info) { return std::string(info.param.label); });

TEST(NamedObjectSecurityEvents, AdministratorsMayOnlySignalTheSystemEvent)
{
    std::vector<std::shared_ptr<void>> keep;
    const std::string name = uniqueName("runas", "Global\\");
    const Dacl dacl = readDacl(kSecuredKinds[0].createAndOpen(name, ObjectSecurity::AdminsAndSystemSignalOnly, keep));
    ASSERT_TRUE(dacl.read) << dacl.error;
    EXPECT_TRUE(dacl.isProtected);
    ASSERT_EQ(dacl.entries.size(), 2u);
    EXPECT_EQ(dacl.entries[0].who, WinLocalSystemSid);
    EXPECT_TRUE(grantsAll(dacl.entries[0].mask, EVENT_ALL_ACCESS)) << std::hex << dacl.entries[0].mask;
    EXPECT_EQ(dacl.entries[1].who, WinBuiltinAdministratorsSid);
    // Compared as a whole and not bit by bit, so one more right, such as changing the list, would
    // fail here.
    EXPECT_EQ(dacl.entries[1].mask, kSignalAndWait);

    // Whoever this test runs as, it is not LocalSystem: full access is refused.
    HANDLE full = OpenEventW(EVENT_ALL_ACCESS, FALSE, wide(name).c_str());
    EXPECT_EQ(full, nullptr);
    // There is a handle only if the expectation above has failed; it is closed so that the failure
    // does not keep the event open.
    if (full)
        CloseHandle(full);
}

// How the waiting side's event is made, and whether a normal process may then signal it.
struct SignalCase {
    const char* label;
    // The name of a STYLORA_CHILD_ROLE above; the child gets the event's name as its first
    // argument.
    const char* childRole;
    // nullptr: created by the platform layer with ObjectSecurity::InteractiveUserAndSystem.
    const wchar_t* rawSddl;
    // Also decides what the waiter must see: with 0 the event has to be signalled, with any other
    // code it has to be still unset.
    int childExitCode;
};

void PrintTo(const SignalCase& c, std::ostream* out)
{
    *out << c.label;
}

class SignalFromOtherProcess : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalFromOtherProcess, WakesTheWaiterWhenTheDescriptorAllowsIt)
{
    const SignalCase& c = GetParam();
    const std::string name = uniqueName("signal", "Global\\");
    // One of two owners is used. With the platform's own security it is platformEvent and waitOn
    // stays null; with a given descriptor it is rawEvent. The wait further down picks its side by
    // waitOn.
    NamedEvent platformEvent;
    HANDLE waitOn = nullptr;
    HANDLE rawEvent = nullptr;
    if (!c.rawSddl) {
        platformEvent = NamedEvent::create(name, NamedEvent::Reset::Auto, false, ObjectSecurity::InteractiveUserAndSystem);
        ASSERT_TRUE(platformEvent.isValid()) << platformEvent.errorText();
    } else {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.rawSddl, SDDL_REVISION_1, &descriptor,
                                                                          nullptr));
        // The system copies the descriptor into the new event, so it can be freed right after the
        // call. The handle returned by the creation has full access whatever the list says, which
        // is why this process can wait on an event that grants it nothing.
        SECURITY_ATTRIBUTES attributes{sizeof(attributes), descriptor, FALSE};
        rawEvent = CreateEventW(&attributes, FALSE, FALSE, wide(name).c_str());
        LocalFree(descriptor);
        ASSERT_NE(rawEvent, nullptr) << GetLastError();
        waitOn = rawEvent;
    }

    Process child = startChild(c.childRole, {name});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    EXPECT_EQ(exitCodeOf(child), c.childExitCode);
    // The child's exit code is in, so its signal has either been given or will not come. A timeout
    // of 0 is therefore enough, and the refused case costs no waiting time.
    const bool woken = waitOn ? WaitForSingleObject(waitOn, 0) == WAIT_OBJECT_0
                              : platformEvent.wait(0) == WaitResult::Signalled;
    EXPECT_EQ(woken, c.childExitCode == 0);
    if (rawEvent)
        CloseHandle(rawEvent);
}

// In the descriptors, D:P starts a protected list, A is an allow entry, GA is full access, SY is
// LocalSystem and IU the interactive user. 0x2 is EVENT_MODIFY_STATE without the right to wait, so
// that case passes only if NamedEvent::open() is content with a handle that can do no more than
// signal.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, SignalFromOtherProcess,
    testing::Values(
        // The main program opens the agent's and the service's events for modify-state.
        SignalCase{"InteractiveUserModifyState", "setWithModifyState", nullptr, 0},
        SignalCase{"InteractiveUserThroughPlatform", "openEventAndSet", nullptr, 0},
        // The service's events grant the interactive user the right to signal and no more.
        SignalCase{"SignalOnlyGrantThroughPlatform", "openEventAndSet", L"D:P(A;;GA;;;SY)(A;;0x2;;;IU)", 0},
        // Shows that the descriptor is enforced: nothing for the interactive user.
        SignalCase{"SystemOnlyIsRefused", "openEventAndSet", L"D:P(A;;GA;;;SY)", 3}),
    [](const testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.label); });

TEST(SharedMemoryAcrossProcesses, GlobalBlockWithInteractiveUserSecurityIsShared)
{
    // Names under "Global\" are shared by all sessions. Creating a file mapping there from a
    // session other than 0 takes the privilege to create global objects, so the account that runs
    // this test needs it.
    const std::string name = uniqueName("map", "Global\\");
    SharedMemory area = SharedMemory::create(name, kAreaSize, ObjectSecurity::InteractiveUserAndSystem);
    ASSERT_TRUE(area.isValid()) << area.errorText();
    ASSERT_EQ(area.size(), kAreaSize);
    auto* bytes = static_cast<std::uint8_t*>(area.data());
    // Fills the block with 1 to 96, all different and none zero, so that a fresh zeroed block or a
    // missed swap would show. After the child's reversal byte i holds 96 - i: byte 0 is 96 and
    // byte 95 is 1.
    for (std::size_t i = 0; i < kAreaSize; ++i)
        bytes[i] = static_cast<std::uint8_t>(i + 1);

    Process child = startChild("reverseSharedBytes", {name});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    ASSERT_EQ(exitCodeOf(child), 0);
    for (std::size_t i = 0; i < kAreaSize; ++i)
        ASSERT_EQ(bytes[i], kAreaSize - i) << "byte " << i;
}

// ---- registry values written by other programs ------------------------------------------

struct RawValueCase {
    const char* label;
    DWORD type;
    std::vector<std::uint8_t> bytes;
    // What readString() must return. The text below is compared only when this is Ok.
    RegStatus stringStatus;
    std::string text;
    RegStatus dwordStatus;
};

// The extra zeros are counted in bytes, not characters. "ab" with 6 gives 4 + 6 = 10 bytes, which
// is the text and three terminators; 0 leaves the text without a terminator, and 2 is the usual
// single one.
std::vector<std::uint8_t> utf16Bytes(const std::wstring& text, std::size_t extraZeroBytes)
{
    std::vector<std::uint8_t> bytes(text.size() * sizeof(wchar_t) + extraZeroBytes, 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(wchar_t));
    return bytes;
}

void PrintTo(const RawValueCase& c, std::ostream* out)
{
    *out << c.label;
}

class RawRegistryValue : public testing::TestWithParam<RawValueCase> {};

TEST_P(RawRegistryValue, IsReadSafely)
{
    const RawValueCase& c = GetParam();
    // Owns the key that the raw calls below create, and deletes it at the end, also when an
    // assertion leaves the test early.
    platformtest::RegistrySandbox sandbox;
    HKEY key = nullptr;
    // The value is stored with the system's own calls, since they take any type with any number of
    // bytes, and those odd combinations are the point of the test.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(sandbox.key()).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The result is kept and checked after the key is closed, so a failed write does not leave the
    // handle open. The size is passed exactly as given, because the system stores a string with or
    // without its terminator.
    const LSTATUS written = RegSetValueExW(key, L"value", 0, c.type, c.bytes.empty() ? nullptr : c.bytes.data(),
                                           static_cast<DWORD>(c.bytes.size()));
    RegCloseKey(key);
    ASSERT_EQ(written, ERROR_SUCCESS);

    std::string text = "unchanged";
    EXPECT_EQ(Registry::readString(RegHive::CurrentUser, sandbox.key(), "value", text), c.stringStatus);
    // On failure the caller's text must be left as it was; on success it must be replaced, even by
    // an empty string, as the EmptyString case shows.
    EXPECT_EQ(text, c.stringStatus == RegStatus::Ok ? c.text : std::string("unchanged"));
    std::uint32_t number = 77;
    // Each case expects WrongType here, since none is a REG_DWORD of four bytes: ShortDword has
    // the type but three bytes, Binary has four bytes but another type.
    EXPECT_EQ(Registry::readDword(RegHive::CurrentUser, sandbox.key(), "value", number), c.dwordStatus);
}

// StringOfOddLength holds one whole character and half of another: 'a', 0, 'b' reads as "a", and
// the loose byte is dropped. The expandable string comes back with its percent signs, so a caller
// that wants the real folder has to expand it. A REG_MULTI_SZ is refused even when it holds a
// single string.
INSTANTIATE_TEST_SUITE_P(
    Values, RawRegistryValue,
    testing::Values(
        RawValueCase{"StringWithoutTerminator", REG_SZ, utf16Bytes(L"1.2.3", 0), RegStatus::Ok, "1.2.3",
                     RegStatus::WrongType},
        RawValueCase{"StringWithSeveralTerminators", REG_SZ, utf16Bytes(L"ab", 6), RegStatus::Ok, "ab",
                     RegStatus::WrongType},
        RawValueCase{"StringOfOddLength", REG_SZ, {'a', 0, 'b'}, RegStatus::Ok, "a", RegStatus::WrongType},
        RawValueCase{"EmptyString", REG_SZ, {}, RegStatus::Ok, "", RegStatus::WrongType},
        RawValueCase{"ExpandableStringKeptAsStored", REG_EXPAND_SZ, utf16Bytes(L"%ProgramFiles%\\Stylora", 2),
                     RegStatus::Ok, "%ProgramFiles%\\Stylora", RegStatus::WrongType},
        RawValueCase{"MultiString", REG_MULTI_SZ, utf16Bytes(L"a", 4), RegStatus::WrongType, "",
                     RegStatus::WrongType},
        RawValueCase{"ShortDword", REG_DWORD, {1, 2, 3}, RegStatus::WrongType, "", RegStatus::WrongType},
        RawValueCase{"Qword", REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, RegStatus::WrongType, "", RegStatus::WrongType},
        RawValueCase{"Binary", REG_BINARY, {1, 0, 0, 0}, RegStatus::WrongType, "", RegStatus::WrongType}),
    [](const testing::TestParamInfo<RawValueCase>& info) { return std::string(info.param.label); });

// A binary value (the compatibility store keeps its data so) longer than the data buffer
// ends the enumeration at its index.
TEST(RegistryEnumeration, BinaryDataOverTheBufferEndsTheList)
{
    platformtest::RegistrySandbox sandbox;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, wide(sandbox.key()).c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                              &key, nullptr),
              ERROR_SUCCESS);
    // The sizes lie on both sides of the data limit of 256 passed below. The first value fits and
    // is listed; the second is one byte over and stops the enumeration, so the third is missing
    // although it would fit. The expected list relies on the values being enumerated in the order
    // they were written.
    const std::vector<BYTE> fits(256, 1);
    const std::vector<BYTE> over(257, 1);
    RegSetValueExW(key, L"C:\\A\\a.exe", 0, REG_BINARY, fits.data(), static_cast<DWORD>(fits.size()));
    RegSetValueExW(key, L"C:\\B\\b.exe", 0, REG_BINARY, over.data(), static_cast<DWORD>(over.size()));
    RegSetValueExW(key, L"C:\\C\\c.exe", 0, REG_BINARY, fits.data(), static_cast<DWORD>(fits.size()));
    RegCloseKey(key);

    Registry::NameList list;
    // Stopping early still returns Ok; endedEarly is what tells a caller that the list may be
    // incomplete.
    ASSERT_EQ(Registry::enumValueNames(RegHive::CurrentUser, sandbox.key(), 256, 256, list), RegStatus::Ok);
    EXPECT_EQ(list.names, std::vector<std::string>{"C:\\A\\a.exe"});
    EXPECT_TRUE(list.endedEarly);
}

// The process token's user is the account whose key HKEY_CURRENT_USER opens.
TEST(UserAccountTest, TokenSidNamesTheCurrentUsersKeyUnderUsers)
{
    std::string sid;
    ASSERT_TRUE(UserAccount::currentSid(sid));
    PSID parsed = nullptr;
    // Only the fact that the text parses as a SID matters. The parsed copy is allocated by the
    // system and is given back with LocalFree at once.
    ASSERT_TRUE(ConvertStringSidToSidW(WinText::toWide(sid).c_str(), &parsed)) << sid;
    LocalFree(parsed);

    platformtest::RegistrySandbox sandbox;
    // The same value is written by one way and read by the other. With the SID of another account
    // the path under HKEY_USERS would lead to a different key, and the value would not be found
    // there.
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, sandbox.key(), "seen", "through HKCU"), RegStatus::Ok);
    std::string text;
    EXPECT_EQ(Registry::readString(RegHive::Users, sid + "\\" + sandbox.key(), "seen", text), RegStatus::Ok) << sid;
    EXPECT_EQ(text, "through HKCU");
}

// ---- window lookup and synchronous messages ---------------------------------------------

std::vector<UINT>& receivedMessages()
{
    // A window procedure is a plain callback with no place for a test's data, so the list sits in
    // a static that the procedure and the test both reach. It outlives a test and has to be
    // cleared before use.
    static std::vector<UINT> messages;
    return messages;
}

LRESULT CALLBACK recordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Leaves out what the system sends while a window is made or destroyed, so that the test can
    // compare the whole list with the one message it sent.
    if (message >= WM_USER)
        receivedMessages().push_back(message);
    return DefWindowProcW(window, message, wParam, lParam);
}

// A window of this thread: FindWindowW finds it by class and title and a synchronous message
// reaches its procedure at once.
TEST(WindowLookup, FindsTheWindowByClassAndTitleAndSendsToIt)
{
    const wchar_t* className = L"StyloraPlatformTestWindow";
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = recordingWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = className;
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    // The process id in the title keeps two test runs on one desktop from finding each other's
    // window.
    const std::wstring title = wide("StyloraUIService-" + std::to_string(GetCurrentProcessId()));
    HWND window = CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    const std::string utf8Title = "StyloraUIService-" + std::to_string(GetCurrentProcessId());
    const WindowHandle found = WindowSystem::findWindow("StyloraPlatformTestWindow", utf8Title);
    EXPECT_EQ(found, static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)));
    // One letter more must find nothing: the title has to match as a whole, not by its beginning.
    EXPECT_EQ(WindowSystem::findWindow("StyloraPlatformTestWindow", utf8Title + "x"), 0u);
    receivedMessages().clear();
    // The window belongs to the calling thread, so the system calls its procedure directly and no
    // message loop is needed. For a window of another thread the last argument would limit the
    // wait.
    EXPECT_TRUE(WindowSystem::sendMessageTimeout(found, WM_USER + 501, 0, 0, 1000));
    EXPECT_EQ(receivedMessages(), (std::vector<UINT>{WM_USER + 501}));
    DestroyWindow(window);
    // The old handle is used on purpose: a send to a window that no longer exists must report
    // failure to its caller.
    EXPECT_FALSE(WindowSystem::sendMessageTimeout(found, WM_USER + 501, 0, 0, 1000)) << "the window is gone";
    // A class can be unregistered only after its last window is destroyed, so this has to follow
    // DestroyWindow.
    UnregisterClassW(className, windowClass.hInstance);
}

// The monitors' EDID blocks sit in the 64-bit view of HKEY_LOCAL_MACHINE.
TEST(MonitorRegistry, EdidBlockUnderTheDisplayEnumKeyIsRead)
{
    // The key must lie under the system's own display branch, so this test uses no sandbox; the
    // process id makes the model name its own. Writing here takes administrator rights. Each call
    // passes Force64, since a call with another view could look in a different place.
    const std::string model = "SYSTEM\\CurrentControlSet\\Enum\\DISPLAY\\ZT" + std::to_string(GetCurrentProcessId());
    const std::vector<std::uint8_t> edid = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x12};
    ASSERT_EQ(Registry::writeString(RegHive::LocalMachine, model + "\\1&2", "Driver", "{4d36e96e}\\0001",
                                    RegView::Force64),
              RegStatus::Ok);
    ASSERT_EQ(Registry::writeBinary(RegHive::LocalMachine, model + "\\1&2\\Device Parameters", "EDID", edid,
                                    RegView::Force64),
              RegStatus::Ok);
    std::vector<std::string> names;
    EXPECT_EQ(Registry::enumSubkeyNames(RegHive::LocalMachine, model, names, RegView::Force64), RegStatus::Ok);
    EXPECT_EQ(names, (std::vector<std::string>{"1&2"}));
    std::vector<std::uint8_t> read;
    // The block has nine bytes and the limit is 8. The read succeeds with the first eight, so a
    // long value is cut and not refused; the closing 0x12 is what goes missing.
    EXPECT_EQ(Registry::readBinary(RegHive::LocalMachine, model + "\\1&2\\Device Parameters", "EDID", read, 8,
                                   RegView::Force64),
              RegStatus::Ok);
    EXPECT_EQ(read, std::vector<std::uint8_t>(edid.begin(), edid.begin() + 8));
    // The limit does not excuse a wrong type: a string is refused by readBinary() even though its
    // bytes could be copied.
    EXPECT_EQ(Registry::readBinary(RegHive::LocalMachine, model + "\\1&2", "Driver", read, 8, RegView::Force64),
              RegStatus::WrongType);
    // The model key still has its device key and that one's parameters below it, so deleteKey()
    // must take the whole tree.
    EXPECT_EQ(Registry::deleteKey(RegHive::LocalMachine, model, RegView::Force64), RegStatus::Ok);
}

// ---- command lines ----------------------------------------------------------------------

TEST(CommandLineTest, SystemParserGivesBackEveryArgument)
{
    const std::wstring program = L"C:\\Program Files\\Stylora\\Stylora.exe";
    // Backslashes are plain text to the parser unless a quote follows, which is what most of these
    // cases turn on. The argument a\"b has to be written as a\\\"b. In "trailing space\" the last
    // backslash must be doubled, or it would escape the closing quote and swallow the next
    // argument. The empty argument needs a pair of quotes to exist at all.
    const std::vector<std::wstring> arguments = {
        L"plain", L"", L"two words", L"tab\there", L"new\nline", L"\"", L"\"\"", L"a\"b", L"\\", L"\\\\",
        L"trailing\\", L"trailing space\\", L"a\\\"b", L"a\\\\\"b", L"\\\\server\\share", L"C:\\path with\\",
        L"Gr\u00f6\u00dfe \u677f"};
    // The parser treats the program's name differently from the rest: a quoted name ends at the
    // next quote and backslashes escape nothing. The space in this path makes the quotes
    // necessary.
    const std::wstring line = CommandLine::build(program, arguments);

    int count = 0;
    LPWSTR* parsed = CommandLineToArgvW(line.c_str(), &count);
    ASSERT_NE(parsed, nullptr);
    // The array and its strings are one block, so the texts are copied out before the single
    // LocalFree.
    std::vector<std::wstring> got(parsed, parsed + count);
    LocalFree(parsed);
    // One more than the arguments, for the program in front. It is an assertion because the loop
    // below indexes by the expected count.
    ASSERT_EQ(got.size(), arguments.size() + 1) << std::string(line.begin(), line.end());
    EXPECT_TRUE(got[0] == program);
    for (std::size_t i = 0; i < arguments.size(); ++i)
        EXPECT_TRUE(got[i + 1] == arguments[i]) << "argument " << i;
}

// ---- HID device I/O ---------------------------------------------------------------------

// A message pipe stands in for a HID interface (the device side is the pipe's server end):
// it has the same overlapped reads and writes, only no HID capabilities, so the output
// report length is the one given at open.
class HidDeviceOverPipe : public testing::Test {
protected:
    static constexpr std::size_t kOutputLength = 8;

    void SetUp() override
    {
        const std::string path = "\\\\.\\pipe\\" + uniqueName("hid", "");
        // Message mode keeps each write together as one report; in byte mode two reports could run
        // into one. The server end is opened without overlapped I/O, so the helpers below can use
        // simple blocking calls. There is one instance, and the device's open connects to it.
        m_Server = CreateNamedPipeW(wide(path).c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE,
                                    1, 4096, 4096, 0, nullptr);
        ASSERT_NE(m_Server, INVALID_HANDLE_VALUE) << GetLastError();
        device = SystemHidDevice::open(path, kOutputLength);
        ASSERT_TRUE(device);
        EXPECT_EQ(device->outputReportLength(), kOutputLength);
    }

    void TearDown() override
    {
        device.reset();
        // A test may have unplugged the device already; the handle value left by unplug() makes
        // this second call do nothing.
        unplug();
    }

    bool deviceSends(const std::vector<std::uint8_t>& report)
    {
        DWORD written = 0;
        return WriteFile(m_Server, report.data(), static_cast<DWORD>(report.size()), &written, nullptr)
            && written == report.size();
    }

    std::vector<std::uint8_t> deviceReceives()
    {
        std::vector<std::uint8_t> report(64);
        DWORD read = 0;
        // Blocks until the device side has written, so it is called after a write. 64 bytes leave
        // ample room for a report of kOutputLength; a longer message would make the read fail and
        // give an empty result.
        if (!ReadFile(m_Server, report.data(), static_cast<DWORD>(report.size()), &read, nullptr))
            return {};
        report.resize(read);
        return report;
    }

    void unplug()
    {
        if (m_Server != INVALID_HANDLE_VALUE)
            CloseHandle(m_Server);
        m_Server = INVALID_HANDLE_VALUE;
    }

    std::shared_ptr<HidDevice> device;

private:
    HANDLE m_Server = INVALID_HANDLE_VALUE;
};

TEST_F(HidDeviceOverPipe, ReportArrivingAfterTimedOutReadIsNotLost)
{
    std::uint8_t buffer[16] = {};
    // A timeout is no error and gives 0, where a failure gives -1. Both reads end with nothing,
    // and the report sent afterwards must still reach the next read whole, whatever the earlier
    // ones left pending.
    EXPECT_EQ(device->read(buffer, sizeof buffer, 30), 0);
    EXPECT_EQ(device->read(buffer, sizeof buffer, 0), 0);
    ASSERT_TRUE(deviceSends({0x08, 0x01, 0x02}));
    ASSERT_EQ(device->read(buffer, sizeof buffer, kPatienceMs), 3);
    EXPECT_EQ(buffer[0], 0x08);
    EXPECT_EQ(buffer[2], 0x02);

    ASSERT_TRUE(deviceSends({0x09, 0x07, 0x06, 0x05}));
    ASSERT_EQ(device->read(buffer, 2, kPatienceMs), 2) << "a short buffer gets the report's first bytes";
    EXPECT_EQ(buffer[1], 0x07);
}

TEST_F(HidDeviceOverPipe, ShortOutputReportIsPaddedToTheReportLength)
{
    const std::uint8_t report[] = {0x02, 0xB1, 0x05};
    // The return value is the 3 bytes the caller passed, while 8 go out on the wire. Callers
    // compare the result with their own size and need not know about the padding.
    EXPECT_EQ(device->write(report, sizeof report, kPatienceMs), 3);
    EXPECT_EQ(deviceReceives(), (std::vector<std::uint8_t>{0x02, 0xB1, 0x05, 0, 0, 0, 0, 0}));
}

TEST_F(HidDeviceOverPipe, WriteGoesOutWhileAReadWaits)
{
    std::vector<std::uint8_t> answer(16);
    // Neither a timeout (0) nor a failure (-1), so a read that did not set its result can be told
    // apart.
    int answered = -2;
    std::thread reader([&] { answered = device->read(answer.data(), answer.size(), static_cast<int>(kPatienceMs)); });
    const std::uint8_t request[kOutputLength] = {0x02, 0x01};
    // The report that ends the read is sent only after this write has come through. If a waiting
    // read held up writes, both would sit there until their timeouts and the expectations would
    // fail.
    EXPECT_EQ(device->write(request, sizeof request, kPatienceMs), static_cast<int>(kOutputLength));
    EXPECT_EQ(deviceReceives().size(), kOutputLength);
    EXPECT_TRUE(deviceSends({0x10, 0x20}));
    reader.join();
    ASSERT_EQ(answered, 2);
    EXPECT_EQ(answer[1], 0x20);
}

TEST_F(HidDeviceOverPipe, RemovedDeviceFailsReadsAndWrites)
{
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(device->read(buffer, sizeof buffer, 10), 0) << "a read is pending when the device goes";
    unplug();
    // The loss has to reach the read that was already under way, and the second read shows that
    // the failure stays. Both get the long timeout, but a lost device should end them early.
    EXPECT_EQ(device->read(buffer, sizeof buffer, kPatienceMs), -1);
    EXPECT_FALSE(device->lastError().empty());
    EXPECT_EQ(device->read(buffer, sizeof buffer, kPatienceMs), -1);
    const std::uint8_t report[kOutputLength] = {0x02};
    EXPECT_EQ(device->write(report, sizeof report, kPatienceMs), -1);
    std::wstring text;
    EXPECT_FALSE(device->string(HidDevice::StringKind::Product, text));
}

TEST(HidDeviceOpen, MissingPathGivesNoDevice)
{
    // A failed open gives an empty pointer, so callers have just that to test.
    EXPECT_FALSE(SystemHidDevice::open("\\\\?\\hid#vid_0000&pid_0000#0#{4d1e55b2-f16f-11cf-88cb-001111000030}", 65));
}

// ---- OS facts ---------------------------------------------------------------------------

TEST(OsInfoTest, EditionAgreesWithTheSystemsProductTypeCheck)
{
    // Starts afresh, so that facts left in OsInfo by an earlier test of this process do not decide
    // the result.
    OsInfo::clearForTesting();
    const OsVersion version = OsInfo::current();
    OSVERSIONINFOEXW wanted{};
    wanted.dwOSVersionInfoSize = sizeof(wanted);
    wanted.wProductType = VER_NT_WORKSTATION;
    // Only the product type is compared, not the version numbers. Windows has three types:
    // workstation, domain controller and server. Whatever is not a workstation counts as a server,
    // so a domain controller does too.
    const DWORDLONG condition = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
    const bool workstation = VerifyVersionInfoW(&wanted, VER_PRODUCT_TYPE, condition);
    EXPECT_EQ(version.server, !workstation);
    EXPECT_GE(version.major, 6u);
    EXPECT_GT(version.build, 0u);
}

TEST(OsInfoTest, UiLanguageIsTheUsersDefaultUiLanguage)
{
    OsInfo::clearForTesting();
    EXPECT_EQ(OsInfo::uiLanguageId(), GetUserDefaultUILanguage());
    EXPECT_NE(OsInfo::uiLanguageId(), 0);
}

TEST(OsInfoTest, SixtyFourBitSystemIsTheNativeProcessorsWord)
{
    SYSTEM_INFO info{};
    // Unlike GetSystemInfo, this names the real processor even to a 32-bit program running on a
    // 64-bit system.
    GetNativeSystemInfo(&info);
    const bool wide64 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64
                        || info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64;
    EXPECT_EQ(OsInfo::is64BitSystem(), wide64);
    EXPECT_TRUE(OsInfo::is64BitSystem()) << "the tests run as a 64-bit program";
}

// The system folder and the FileVersion string of a system library; a missing file fails at
// the size of its version information. A 64-bit program never runs under WOW64.
TEST(FileVersionInfoWin, SystemLibraryHasAFileVersionAndAMissingFileHasNone)
{
    const std::optional<std::string> system = FileVersionInfo::systemDirectory();
    ASSERT_TRUE(system.has_value());
    ASSERT_FALSE(system->empty());
    // Callers add a backslash and the file's name, as the next lines do, so the folder must come
    // without one at its end.
    EXPECT_NE(system->back(), '\\');
    const FileVersionText kernel = FileVersionInfo::fileVersion(*system + "\\kernel32.dll");
    EXPECT_TRUE(kernel.ok()) << int(kernel.failure);
    EXPECT_FALSE(kernel.version.empty());
    // A std::string can carry a zero byte unnoticed. The search shows that the terminator stored
    // with the version text was not taken along.
    EXPECT_EQ(kernel.version.find('\0'), std::string::npos);
    EXPECT_EQ(FileVersionInfo::fileVersion(*system + "\\stylora-no-such-library.dll").failure,
              FileVersionFailure::InfoSize);
    EXPECT_FALSE(FileVersionInfo::isWow64());
}

TEST(UserProfileTest, UserFolderIsInTheRoamingFolderOfTheProfileAndNothingIsMadeOrMoved)
{
    wchar_t profile[MAX_PATH] = {};
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    const std::string home = WinText::toUtf8(profile);
    EXPECT_TRUE(UserProfile::ensureParentFolder(home));
    // The rest is added with "/" to the folder as given, so "C:\Users\me" becomes
    // "C:\Users\me/AppData/Roaming/Stylora". Windows accepts both separators, but a comparison of
    // texts must expect the mix.
    EXPECT_EQ(UserProfile::userFolder(home), home + "/AppData/Roaming/Stylora");
    // The empty list means that nothing was moved, which holds for a profile that has no folders
    // from former versions.
    EXPECT_TRUE(UserProfile::moveFormerFolders(home).empty());

    // A folder without a profile's roaming folder stays as it is.
    wchar_t temp[MAX_PATH] = {};
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring bare = std::wstring(temp) + L"stylora-bare-profile";
    // A folder left by an interrupted run serves as well, so the result does not matter here.
    CreateDirectoryW(bare.c_str(), nullptr);
    EXPECT_FALSE(UserProfile::ensureParentFolder(WinText::toUtf8(bare)));
    // Refusing is not enough: the failed call must not have begun to build the missing folders
    // either.
    EXPECT_EQ(GetFileAttributesW((bare + L"\\AppData").c_str()), INVALID_FILE_ATTRIBUTES);
    RemoveDirectoryW(bare.c_str());
}

// ---- installers checked before they are opened -------------------------------------------

// The test program itself is a PE file that nobody signed: WinVerifyTrust finds no signature
// (under Wine as on Windows) and the check refuses it, naming the reason. A script or a
// document is refused for its kind before any signature is looked at.
TEST(InstallerCheckWin, UnsignedProgramAndOtherKindsAreRefused)
{
    const InstallerPublisher vendor{"Stylora Example Ltd", "00112233445566778899AABBCCDDEEFF00112233"};
    wchar_t self[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::string reason;
    EXPECT_FALSE(InstallerCheck::isTrusted(WinText::toUtf8(self), "setup.exe", vendor, reason));
    EXPECT_NE(reason.find("not signed"), std::string::npos) << reason;

    // A file that cannot be read is refused with a reason of its own and is not reported as
    // unsigned.
    EXPECT_FALSE(InstallerCheck::isTrusted("C:\\stylora-no-such-folder\\setup.exe", "setup.exe", vendor, reason));
    EXPECT_NE(reason.find("cannot read"), std::string::npos) << reason;

    // The file on disk is the same program as above and only the name differs, so the changed
    // reason must come from the name. "setup.exe.lnk" shows that the last extension decides, and
    // "setup" that a name without one is refused.
    for (const char* name : {"setup.ps1", "setup.exe.lnk", "setup.bat", "setup"}) {
        EXPECT_FALSE(InstallerCheck::isTrusted(WinText::toUtf8(self), name, vendor, reason)) << name;
        EXPECT_NE(reason.find("no .exe or .msi installer"), std::string::npos) << reason;
    }
}

// ---- documents opened by the shell --------------------------------------------------------

TEST(LauncherShell, DocumentThatDoesNotExistIsNotOpened)
{
    // With recording off the request goes to the real shell. The missing file keeps any program
    // from being started by the test.
    Launcher::setRecordingForTesting(false);
    const LaunchResult result = Launcher::openWithDefaultHandler("C:\\stylora-no-such-folder\\no-such-file.txt");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("no-such-file.txt"), std::string::npos) << result.error;
}

// A hidden (message-only) window registers for both interface classes; a window that does not
// exist is refused with the system's error code.
TEST(DeviceNotificationWin, HiddenWindowRegistersBothClasses)
{
    // STATIC is a class of the system, so no class has to be registered. A message-only window is
    // enough, as the registration needs a handle and nothing on the screen.
    HWND window = CreateWindowExW(0, L"STATIC", L"StyloraNotificationTest", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    const WindowHandle handle = static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
    // A value that success must overwrite: the 0 expected below shows that the code is set on
    // success too, not just on failure.
    std::uint32_t error = 99;
    EXPECT_TRUE(DeviceNotification::registerWindow(handle, DeviceInterfaceClass::Monitor, &error));
    EXPECT_EQ(error, 0u);
    EXPECT_TRUE(DeviceNotification::registerWindow(handle, DeviceInterfaceClass::Hid, &error));
    DestroyWindow(window);
    // Now the other way round: it starts at 0, so a later nonzero value can come only from the
    // failed call. The handle is that of the destroyed window.
    error = 0;
    EXPECT_FALSE(DeviceNotification::registerWindow(handle, DeviceInterfaceClass::Hid, &error));
    EXPECT_NE(error, 0u);
}
