#pragma once

#include <string>
#include <vector>

namespace platform {

// Outcome of a launch: whether the program was started or the handler was asked, and why
// not (for the log).
struct LaunchResult {
    bool ok = false;
    std::string error;
};

// Starts programs and opens documents for the user, fire and forget: nothing waits for what
// was started and no handle to it is kept.
//
// On Windows: CreateProcessW, ShellExecuteW. On the host: a real detached start, and xdg-open
// (started the same way) for documents when it is installed. While recording (tests) each
// call is only recorded and reported as done.
class Launcher {
public:
    enum class Kind { DetachedProgram, DefaultHandler, OnScreenKeyboard };
    struct Launch {
        Kind kind;
        std::string target;        // program path, document or URL; empty for the keyboard
        std::string workingFolder; // DetachedProgram only
        bool operator==(const Launch&) const = default;
    };

    // Starts the program at path (no search) without arguments, with workingFolder as its
    // current folder (empty: this process's).
    static LaunchResult startDetached(const std::string& program, const std::string& workingFolder);
    // Opens a file or URL with the desktop's default handler.
    static LaunchResult openWithDefaultHandler(const std::string& target);
    // Opens the on-screen keyboard: "osk.exe" with the verb "open", with the file-system
    // redirection of 32-bit processes switched off around the call where the system has it.
    static LaunchResult openOnScreenKeyboard();

    static void setRecordingForTesting(bool on);
    static bool isRecording();
    static std::vector<Launch> recordedLaunches();
    static void clearRecordedLaunches();
};

} // namespace platform
