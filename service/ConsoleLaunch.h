#pragma once

// Starts the session agent and the main program in the console session, and keeps their
// process handles so that the service can end them.
//
// The main program runs under the console user's own token, never under the service's
// LocalSystem account (a program with file dialogs and run-application functions on the
// user's desktop must not hand out LocalSystem); with no user logged on it is not started. The
// session agent keeps the service's LocalSystem token, moved into the console session, so that
// its input reaches elevated windows. Both are started by absolute path.
//
// Every member is safe to call from any thread: start-up, the worker and the control handler
// all use it.

#include "platform/SessionLauncher.h"
#include "service/ServiceLog.h"

#include <mutex>
#include <string>

class ConsoleLaunch {
public:
    enum class Program { SessionAgent, MainProgram };

    explicit ConsoleLaunch(const ServiceLog& log);
    ~ConsoleLaunch(); // lets the programs run on

    // Starts path in the console session; logs "CreateProcessAsUser ok!" or
    // "CreateProcessAsUse* **lse!" (with the reason). The new handle replaces (and closes) the
    // previous one of that program and becomes the last started program. After
    // endStartedPrograms nothing is started until open() (a stop's programs stay ended).
    bool LaunchInConsoleSession(const std::string& path, const std::string& commandLine, Program program);

    // The start: programs may be started again. An agent still running from before (a stop that
    // could not end it) is ended first, so that the new one does not meet it.
    void open();

    // Ends the running agent (when this service started one) and starts path again, in the
    // console session as it is now.
    bool restartAgent(const std::string& path);

    // The stop: ends the last program started with exit code 0, then the other one when it is
    // still running (a program the service started does not outlive it), waits for both to be
    // gone and clears them; starts nothing more until open(). False (and logged) when one has
    // not ended in time.
    bool endStartedPrograms();

    std::uint32_t agentId() const;
    std::uint32_t lastProcessId() const;

private:
    const ServiceLog& m_Log;
    mutable std::mutex m_Mutex;
    platform::LaunchedProcess m_Agent;
    platform::LaunchedProcess m_MainProgram;
    Program m_Last = Program::SessionAgent;
    bool m_HasLast = false; // g_hLastProcess is set
    bool m_Closed = false;  // stopped: nothing is started
    platform::LaunchedProcess m_Unended; // an agent that did not end at a stop
};
