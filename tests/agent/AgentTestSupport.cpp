#include "tests/agent/AgentTestSupport.h"

#include "agent/AgentLog.h"
#include "platform/InputInjector.h"
#include "platform/NativePaths.h"
#include "platform/WindowSystem.h"
#include "tests/platform/ChildProcess.h"

#include <chrono>
#include <cstring>
#include <future>

namespace agenttest {

InjectionArea::Names uniqueNames(const std::string& label)
{
    return {platformtest::uniqueName(label + "-area", "Global\\"), platformtest::uniqueName(label + "-mutex", "Global\\"),
            platformtest::uniqueName(label + "-event", "Global\\")};
}

AreaWriter::AreaWriter(const InjectionArea::Names& names)
    : m_Area(platform::SharedMemory::open(names.area, sizeof(platform::SHAREMAPDATA)))
    , m_Mutex(platform::NamedMutex::open(names.mutex))
    , m_Event(platform::NamedEvent::open(names.event))
{
}

bool AreaWriter::isValid() const
{
    return m_Area.isValid() && m_Mutex.isValid() && m_Event.isValid();
}

bool AreaWriter::write(const platform::SHAREMAPDATA& area)
{
    if (m_Mutex.lock(platformtest::kPatienceMs) != platform::WaitResult::Signalled)
        return false;
    std::memcpy(m_Area.data(), &area, sizeof area);
    m_Mutex.unlock();
    return m_Event.set();
}

platform::SHAREMAPDATA AreaWriter::read()
{
    platform::SHAREMAPDATA copy{};
    if (m_Mutex.lock(platformtest::kPatienceMs) == platform::WaitResult::Signalled) {
        std::memcpy(static_cast<void*>(&copy), m_Area.data(), sizeof copy);
        m_Mutex.unlock();
    }
    return copy;
}

platform::SHAREMAPDATA makeArea(std::int32_t count, std::int32_t cbSize)
{
    platform::SHAREMAPDATA area{};
    area.count = count;
    area.cbSize = cbSize;
    for (int i = 0; i < platform::kShareMapMaxInputs; ++i)
        area.inputs[i] = platform::makeKeyboardInput(std::uint16_t('A' + i), 0, 0);
    return area;
}

RunningAgent::RunningAgent(const SessionAgent::Names& names) : m_Agent(names)
{
    std::promise<SessionAgent::Start> started;
    std::future<SessionAgent::Start> result = started.get_future();
    m_Thread = std::thread([this, &started] {
        const SessionAgent::Start start = m_Agent.start();
        started.set_value(start);
        if (start == SessionAgent::Start::Running)
            m_ExitCode = m_Agent.runMessageLoop();
    });
    m_Start = result.get();
}

RunningAgent::~RunningAgent()
{
    close();
}

int RunningAgent::close()
{
    if (m_Thread.joinable()) {
        m_Agent.requestClose();
        m_Thread.join();
    }
    return m_ExitCode;
}

bool waitFor(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(platformtest::kPatienceMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

SimulatedSession::SimulatedSession()
{
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    platform::NativePaths::setSimulatedForTesting(true);
    platform::NativePaths::clearForTesting();
    platform::InputInjector::setRecordingForTesting(true);
    platform::InputInjector::clearRecordedInputs();
    AgentLog::clearForTesting();
}

SimulatedSession::~SimulatedSession()
{
    platform::WindowSystem::clearForTesting();
    platform::WindowSystem::setSimulatedForTesting(false);
    platform::NativePaths::clearForTesting();
    platform::NativePaths::setSimulatedForTesting(false);
    platform::InputInjector::clearRecordedInputs();
    platform::InputInjector::setRecordingForTesting(false);
}

} // namespace agenttest
