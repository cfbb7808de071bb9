#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Whose account a program started in a session runs under.
enum class LaunchToken {
    ConsoleUser, // the user logged on at that session (WTSQueryUserToken); none: nothing starts
    Service      // the calling service's own account (LocalSystem), moved into that session
};

// A program started in a session; it keeps the process's handle so the starter can end it.
// Destroying it (or close()) lets the program run on.
class LaunchedProcess {
public:
    LaunchedProcess();
    ~LaunchedProcess();
    LaunchedProcess(LaunchedProcess&& other) noexcept;
    LaunchedProcess& operator=(LaunchedProcess&& other) noexcept;
    LaunchedProcess(const LaunchedProcess&) = delete;
    LaunchedProcess& operator=(const LaunchedProcess&) = delete;

    bool isValid() const;
    std::uint32_t id() const;
    // Ends the program with exitCode (the host cannot give one: SIGKILL).
    bool terminate(std::uint32_t exitCode);
    // Whether the program has ended; waits up to timeoutMs.
    bool waitForExit(std::uint32_t timeoutMs);
    void close();

    struct Impl;
    explicit LaunchedProcess(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> d;
};

// Starts a program by its absolute path (never through the search path) in a session, with
// the token of LaunchToken, that account's environment (the service's own for Service), no
// handle inheritance, normal priority and the desktop "winsta0\default".
//
// On Windows: WTSQueryUserToken or the process's own token, DuplicateTokenEx as a primary
// token, SetTokenInformation(TokenSessionId), CreateEnvironmentBlock, CreateProcessAsUserW with
// the quoted path. On the host there are no tokens or sessions: the program is started as the
// calling user, and a ConsoleUser launch fails while ConsoleUser::sid() has no user.
//
// While recording (tests, both systems) each request is noted, whether or not it started.
class SessionLauncher {
public:
    struct Launch {
        std::string program;
        LaunchToken token;
        std::uint32_t sessionId;
        bool operator==(const Launch&) const = default;
    };

    // commandLine: the arguments after the program ("" for none). Invalid result on failure,
    // with error saying why.
    static LaunchedProcess start(const std::string& program, const std::string& commandLine, LaunchToken token,
                                 std::uint32_t sessionId, std::string* error = nullptr);

    static void setRecordingForTesting(bool on);
    // Both systems: ConsoleUser launches fail as when nobody is logged on.
    static void setConsoleUserMissingForTesting(bool missing);
    static std::vector<Launch> recordedLaunches();
    static void clearRecordedLaunches();

private:
    static LaunchedProcess systemStart(const std::string& program, const std::string& commandLine, LaunchToken token,
                                       std::uint32_t sessionId, std::string& error);
};

} // namespace platform
