/*
 * Plays the receiving side of an injection for the tests. The constructor creates the shared area,
 * mutex and event. After that everything passes through takePending(), called either by the
 * clock's pause hook or by the loop thread. It waits for the event, copies the area under the
 * named mutex, zeroes count and appends the copy to m_Taken. Tests read that list through taken()
 * or takenRecords(), which lock m_TakenMutex.
 */
#include "tests/engine/action/StandInAgent.h"

#include "platform/SessionAgentNames.h"
#include "platform/Clock.h"
#include "tests/engine/action/ActionTestSupport.h"

#include <cstring>

namespace actiontest {

namespace {

constexpr std::uint32_t kThreadWaitMs = 20; // the thread looks at its stop flag this often

} // namespace

StandInAgent::StandInAgent(Behaviour behaviour)
    : m_Behaviour(behaviour)
    , m_Area(platform::SharedMemory::create(platform::SessionAgentNames::AreaName(), sizeof(platform::SHAREMAPDATA)))
    , m_Mutex(platform::NamedMutex::create(platform::SessionAgentNames::MutexName()))
    , m_Event(platform::NamedEvent::create(platform::SessionAgentNames::EventName(), platform::NamedEvent::Reset::Auto))
{
    if (m_Area.isValid())
        std::memset(m_Area.data(), 0, sizeof(platform::SHAREMAPDATA));
}

StandInAgent::~StandInAgent()
{
    // Both the thread and the hook's lambda hold this, so the thread is joined and the hook
    // removed before the members go away.
    stop();
    platform::Clock::setPauseHookForTesting(nullptr);
}

bool StandInAgent::isValid() const
{
    return m_Area.isValid() && m_Mutex.isValid() && m_Event.isValid();
}

void StandInAgent::installPauseHook()
{
    platform::Clock::setPauseHookForTesting([this](std::uint32_t) { takePending(); });
}

void StandInAgent::start()
{
    m_Stop = false;
    m_Thread = std::thread([this] {
        while (!m_Stop)
            takePending(kThreadWaitMs);
    });
}

void StandInAgent::stop()
{
    if (!m_Thread.joinable())
        return;
    m_Stop = true;
    m_Thread.join();
}

void StandInAgent::takePending(std::uint32_t timeoutMs)
{
    if (m_Behaviour == Behaviour::NeverCopies)
        return;
    if (!m_bWoken && m_Event.wait(timeoutMs) != platform::WaitResult::Signalled)
        return;
    // The wait has already consumed the auto-reset event, so m_bWoken remembers it. The first call
    // returns here, and the next skips the wait and copies.
    if (m_Behaviour == Behaviour::TakesLate && !m_bWoken) {
        m_bWoken = true;
        return;
    }
    m_bWoken = false;
    if (m_Mutex.lock(platform::kWaitForever) != platform::WaitResult::Signalled)
        return;
    Taken taken;
    std::memcpy(taken.area.data(), m_Area.data(), taken.area.size());
    auto* area = static_cast<platform::SHAREMAPDATA*>(m_Area.data());
    area->count = 0;
    m_Mutex.unlock();

    platform::SHAREMAPDATA copy;
    std::memcpy(static_cast<void*>(&copy), taken.area.data(), sizeof copy);
    // A count of 0 or above kShareMapMaxInputs leaves records empty, so inputs is not read past
    // its end. The raw area is still kept in m_Taken.
    if (copy.count >= 1 && copy.count <= platform::kShareMapMaxInputs)
        taken.records.assign(copy.inputs, copy.inputs + copy.count);
    std::lock_guard lock(m_TakenMutex);
    m_Taken.push_back(std::move(taken));
}

std::vector<StandInAgent::Taken> StandInAgent::taken() const
{
    std::lock_guard lock(m_TakenMutex);
    return m_Taken;
}

QStringList StandInAgent::takenRecords() const
{
    QStringList lines;
    for (const Taken& taken : this->taken()) {
        for (const platform::InputRecord& record : taken.records)
            lines.append(describe(record));
    }
    return lines;
}

platform::SHAREMAPDATA StandInAgent::area()
{
    platform::SHAREMAPDATA copy;
    m_Mutex.lock();
    std::memcpy(static_cast<void*>(&copy), m_Area.data(), sizeof copy);
    m_Mutex.unlock();
    return copy;
}

} // namespace actiontest
