#pragma once

// A stand-in for the session agent's injection side: it creates the shared area, its mutex
// and its auto-reset event under the names a CAction opens (SessionAgentNames), and takes
// what a CAction hands over as the agent does: woken by the event, it copies the area under
// the mutex and sets count back to 0.
//
// It runs either inside the recorded pauses of the writing thread (installPauseHook: each
// recorded pause is a moment in which the agent gets to run, deterministic) or on a thread of
// its own with real time (start/stop).

#include "platform/InputRecord.h"
#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/ShareMapData.h"
#include "platform/SharedMemory.h"

#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace actiontest {

class StandInAgent {
public:
    // Copies: takes an injection as soon as it runs after the event. TakesLate: only the time
    // after that (an agent busy for a moment). NeverCopies: a hung agent.
    enum class Behaviour { Copies, TakesLate, NeverCopies };

    struct Taken {
        std::array<std::uint8_t, sizeof(platform::SHAREMAPDATA)> area; // the whole area as copied
        std::vector<platform::InputRecord> records;                    // count records of it
    };

    explicit StandInAgent(Behaviour behaviour = Behaviour::Copies);
    ~StandInAgent();
    StandInAgent(const StandInAgent&) = delete;
    StandInAgent& operator=(const StandInAgent&) = delete;

    bool isValid() const;

    // Lets the agent run during every recorded pause of the clock.
    void installPauseHook();
    // Runs the agent on a thread of its own until stop().
    void start();
    void stop();

    // Takes the pending injection when the event is set (waits at most timeoutMs for it).
    void takePending(std::uint32_t timeoutMs = 0);

    std::vector<Taken> taken() const;
    // The records taken, described (actiontest::describe), in order.
    QStringList takenRecords() const;
    // The area as it is now.
    platform::SHAREMAPDATA area();

    platform::NamedMutex& mutex() { return m_Mutex; }

private:
    Behaviour m_Behaviour;
    platform::SharedMemory m_Area;
    platform::NamedMutex m_Mutex;
    platform::NamedEvent m_Event;
    mutable std::mutex m_TakenMutex;
    std::vector<Taken> m_Taken;
    bool m_bWoken = false; // TakesLate: woken, takes the next time
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;
};

} // namespace actiontest
