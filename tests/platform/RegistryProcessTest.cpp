// Registry values seen by other processes, and writers in several processes at once.

#include "platform/Registry.h"
#include "tests/platform/ChildProcess.h"
#include "tests/platform/RegistryTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using namespace platform;
using platformtest::exitCodeOf;
using platformtest::startChild;

namespace {

constexpr int kWritesPerWriter = 40;

// Command lines are not UTF-8 on every system: text for a child travels as hex digits.
std::string toHex(const std::string& text)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type matters: a byte such as 0xC3 would be negative in a signed char and index
    // before the table.
    for (unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

// Inverse of toHex and limited to its lower-case digits: "c3" gives 12 * 16 + 3 = 195, the byte
// 0xC3. A last digit without a partner is ignored, and empty input gives empty text.
std::string fromHex(const std::string& hex)
{
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string text;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        text += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
    return text;
}

// Each writer has its own names, as in "childA-0" to "childA-39", so no write is meant to replace
// another.
std::string writerValueName(const std::string& writer, int i)
{
    return writer + "-" + std::to_string(i);
}

} // namespace

// Arguments: storage folder, key, value name, expected text in hex, expected number.
STYLORA_CHILD_ROLE(readRegistry)
{
    // Must come before the first access, so that this process works on the folder the parent
    // passed.
    Registry::setStorageDirectory(arguments.at(0));
    std::string text;
    std::uint32_t number = 0;
    // Each failure has its own exit code from 2 to 6, so the parent's failed check tells which
    // step went wrong.
    if (Registry::readString(RegHive::CurrentUser, arguments.at(1), arguments.at(2), text) != RegStatus::Ok)
        return 2;
    if (text != fromHex(arguments.at(3)))
        return 3;
    if (Registry::readDword(RegHive::CurrentUser, arguments.at(1), "Mode", number) != RegStatus::Ok)
        return 4;
    if (std::to_string(number) != arguments.at(4))
        return 5;
    if (Registry::readString(RegHive::CurrentUser, arguments.at(1), "absent", text) != RegStatus::NoValue)
        return 6;
    return 0;
}

// Arguments: storage folder, key, writer name. Writes kWritesPerWriter values.
STYLORA_CHILD_ROLE(writeRegistry)
{
    Registry::setStorageDirectory(arguments.at(0));
    for (int i = 0; i < kWritesPerWriter; ++i) {
        if (Registry::writeDword(RegHive::CurrentUser, arguments.at(1), writerValueName(arguments.at(2), i),
                                 static_cast<std::uint32_t>(i))
            != RegStatus::Ok)
            return 2;
    }
    return 0;
}

TEST(RegistryAcrossProcesses, ValueWrittenHereIsReadByNewProcess)
{
    platformtest::RegistrySandbox sandbox;
    const std::string text = "v 3.2 \"quoted\" \xC3\xA9";
    ASSERT_EQ(Registry::writeString(RegHive::CurrentUser, sandbox.key(), "version", text), RegStatus::Ok);
    // 4000000000 lies above 2147483647, so a signed conversion on the way would show.
    ASSERT_EQ(Registry::writeDword(RegHive::CurrentUser, sandbox.key(), "Mode", 4000000000u), RegStatus::Ok);

    Process child = startChild("readRegistry", {sandbox.directory(), sandbox.key(), "version", toHex(text), "4000000000"});
    ASSERT_TRUE(child.isValid()) << child.errorText();
    EXPECT_EQ(exitCodeOf(child), 0);
}

TEST(RegistryAcrossProcesses, ConcurrentWritersLoseNothing)
{
    // Four writers share one key: two processes and two threads, 40 values each, 160 in total. A
    // writer that saved an outdated copy of the key would erase values of the others.
    platformtest::RegistrySandbox sandbox;
    std::vector<Process> children;
    for (const char* writer : {"childA", "childB"})
        children.push_back(startChild("writeRegistry", {sandbox.directory(), sandbox.key(), writer}));
    std::vector<std::thread> threads;
    for (const char* writer : {"threadA", "threadB"}) {
        // writer is captured by value because the loop variable may change before the thread reads
        // it; sandbox can be a reference as the threads are joined in this test.
        threads.emplace_back([&sandbox, writer] {
            for (int i = 0; i < kWritesPerWriter; ++i)
                Registry::writeDword(RegHive::CurrentUser, sandbox.key(), writerValueName(writer, i),
                                     static_cast<std::uint32_t>(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (Process& child : children)
        EXPECT_EQ(exitCodeOf(child), 0);

    for (const char* writer : {"childA", "childB", "threadA", "threadB"}) {
        for (int i = 0; i < kWritesPerWriter; ++i) {
            // No writer stores 9999, so an untouched result cannot pass. This loop also reveals a
            // failed write in a thread, whose status is dropped there.
            std::uint32_t number = 9999;
            ASSERT_EQ(Registry::readDword(RegHive::CurrentUser, sandbox.key(), writerValueName(writer, i), number),
                      RegStatus::Ok)
                << writerValueName(writer, i);
            EXPECT_EQ(number, static_cast<std::uint32_t>(i));
        }
    }
}
