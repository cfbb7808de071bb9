#pragma once

// What the service's tests share: a temporary program folder and system folder, the platform's
// stand-ins set and put back (local time, event log, launch record, process list, console
// session, console user), names of this process alone, Wintab libraries of a given version and
// the log read back as lines.

#include "platform/FileVersionInfo.h"
#include "service/CPentabletDriver_ServerModule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace servicetest {

class ServiceFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The module's set-up: the temporary folders and this process's own event names.
    CPentabletDriver_ServerModule::Setup setup() const;

    // "WinTab32.dll" with suffix in the system folder with that version; nullopt writes a file
    // without a version.
    void writeLibrary(const std::string& suffix, std::optional<platform::FileVersion> version) const;
    std::optional<platform::FileVersion> libraryVersion(const std::string& suffix = "") const;
    std::string libraryPath(const std::string& suffix = "") const;

    // The log's lines without their time stamp and closing " \r\n"; the raw bytes in raw.
    std::vector<std::string> logLines(std::string* raw = nullptr) const;
    // Only the lines that begin with prefix.
    std::vector<std::string> logLinesStartingWith(const std::string& prefix) const;
    // Waits until the log holds line (the worker writes it on its thread).
    bool waitForLogLine(const std::string& line) const;

    // A program that sleeps until it is ended, copied into the program folder as name.
    void installSleeper(const std::string& name) const;

    std::filesystem::path m_Folder;
    std::filesystem::path m_SystemFolder;
};

std::string utf8Of(const std::filesystem::path& path);

// The Wintab libraries' versions the tests use: this system's (1.5), an older one of this
// system's, the other vendor's. The cross build has real libraries of these three.
inline constexpr platform::FileVersion kOwn15{1, 5, 2, 7};
inline constexpr platform::FileVersion kOwn14{1, 4, 0, 0};
inline constexpr platform::FileVersion kOther{7, 1, 0, 0};

// A library file at target with one of those versions; nullopt writes a file without a version.
void writeLibraryFile(const std::filesystem::path& target, std::optional<platform::FileVersion> version);

} // namespace servicetest
