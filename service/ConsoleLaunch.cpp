#include "service/ConsoleLaunch.h"

#include "platform/ConsoleSession.h"

namespace {

// How long a terminated agent may take to go before its successor starts: a new agent in the
// same session would otherwise find the old one's single-instance mark and end at once.
constexpr std::uint32_t kAgentEndPatienceMs = 2000;

} // namespace

ConsoleLaunch::ConsoleLaunch(const ServiceLog& log) : m_Log(log) {}

ConsoleLaunch::~ConsoleLaunch() = default;

bool ConsoleLaunch::LaunchInConsoleSession(const std::string& path, const std::string& commandLine, Program program)
{
    const platform::LaunchToken token =
        program == Program::MainProgram ? platform::LaunchToken::ConsoleUser : platform::LaunchToken::Service;
    std::string error;
    platform::LaunchedProcess started =
        platform::SessionLauncher::start(path, commandLine, token, platform::ConsoleSession::activeId(), &error);
    if (!started.isValid()) {
        m_Log.WriteServiceLog("CreateProcessAsUse* **lse!", " " + error);
        return false;
    }
    {
        std::lock_guard lock(m_Mutex);
        // The previous handle of that program is closed by the assignment.
        (program == Program::MainProgram ? m_MainProgram : m_Agent) = std::move(started);
        m_Last = program;
        m_HasLast = true;
    }
    m_Log.WriteServiceLog("CreateProcessAsUser ok!");
    return true;
}

bool ConsoleLaunch::restartAgent(const std::string& path)
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_Agent.isValid()) {
            m_Agent.terminate(0);
            m_Agent.waitForExit(kAgentEndPatienceMs);
            m_Agent.close();
        }
    }
    return LaunchInConsoleSession(path, {}, Program::SessionAgent);
}

void ConsoleLaunch::endStartedPrograms()
{
    std::lock_guard lock(m_Mutex);
    // The last program started first, as the service always did, then the other one.
    platform::LaunchedProcess& last = m_Last == Program::MainProgram ? m_MainProgram : m_Agent;
    platform::LaunchedProcess& other = m_Last == Program::MainProgram ? m_Agent : m_MainProgram;
    for (platform::LaunchedProcess* process : {&last, &other}) {
        if (process->isValid())
            process->terminate(0);
        process->close();
    }
    m_HasLast = false;
}

std::uint32_t ConsoleLaunch::agentId() const
{
    std::lock_guard lock(m_Mutex);
    return m_Agent.id();
}

std::uint32_t ConsoleLaunch::lastProcessId() const
{
    std::lock_guard lock(m_Mutex);
    if (!m_HasLast)
        return 0;
    return (m_Last == Program::MainProgram ? m_MainProgram : m_Agent).id();
}
