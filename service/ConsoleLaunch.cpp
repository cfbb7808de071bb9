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
    // Held across the start, so that a stop either comes first (and nothing starts) or ends
    // what was started.
    std::lock_guard lock(m_Mutex);
    if (m_Closed) {
        m_Log.WriteServiceLog("CreateProcessAsUse* **lse!", " the service is stopping");
        return false;
    }
    const platform::LaunchToken token =
        program == Program::MainProgram ? platform::LaunchToken::ConsoleUser : platform::LaunchToken::Service;
    std::string error;
    platform::LaunchedProcess started =
        platform::SessionLauncher::start(path, commandLine, token, platform::ConsoleSession::activeId(), &error);
    if (!started.isValid()) {
        m_Log.WriteServiceLog("CreateProcessAsUse* **lse!", " " + error);
        return false;
    }
    // The previous handle of that program is closed by the assignment.
    (program == Program::MainProgram ? m_MainProgram : m_Agent) = std::move(started);
    m_Last = program;
    m_HasLast = true;
    m_Log.WriteServiceLog("CreateProcessAsUser ok!");
    return true;
}

void ConsoleLaunch::open()
{
    std::lock_guard lock(m_Mutex);
    m_Closed = false;
    if (m_Unended.isValid()) {
        m_Unended.terminate(0);
        if (!m_Unended.waitForExit(kAgentEndPatienceMs))
            m_Log.WriteServiceLog("StyloraService:The agent of the last run has not ended.");
        m_Unended.close();
    }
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

bool ConsoleLaunch::endStartedPrograms()
{
    std::lock_guard lock(m_Mutex);
    m_Closed = true;
    // The last program started first, as the service always did, then the other one.
    platform::LaunchedProcess& last = m_Last == Program::MainProgram ? m_MainProgram : m_Agent;
    platform::LaunchedProcess& other = m_Last == Program::MainProgram ? m_Agent : m_MainProgram;
    for (platform::LaunchedProcess* process : {&last, &other}) {
        if (process->isValid())
            process->terminate(0);
    }
    // Gone before the stop is reported: the next start must not find the agent's
    // single-instance mark still taken.
    bool ended = true;
    for (platform::LaunchedProcess* process : {&last, &other}) {
        if (process->isValid() && !process->waitForExit(kAgentEndPatienceMs)) {
            ended = false;
            m_Log.WriteServiceLog("StyloraService:A started program has not ended.");
            if (process == &m_Agent)
                m_Unended = std::move(*process);
        }
        process->close();
    }
    m_HasLast = false;
    return ended;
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
