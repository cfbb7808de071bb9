#pragma once

// What the agent's tests share: the writer's side of the shared area (as CAction hands input
// over: under the mutex, then the event), and a simulated desktop and drive table that each test
// sets up and forgets again.

#include "agent/InjectionArea.h"
#include "agent/SessionAgent.h"
#include "platform/InputRecord.h"
#include "platform/NamedEvent.h"
#include "platform/NamedMutex.h"
#include "platform/ShareMapData.h"
#include "platform/SharedMemory.h"

#include <functional>
#include <string>
#include <thread>

namespace agenttest {

// Names of this process alone ("Global\" ones, as the agent's are).
InjectionArea::Names uniqueNames(const std::string& label);

class AreaWriter {
public:
    explicit AreaWriter(const InjectionArea::Names& names);
    bool isValid() const;

    // Writes the whole area under the mutex and sets the event.
    bool write(const platform::SHAREMAPDATA& area);
    platform::SHAREMAPDATA read();
    platform::NamedMutex& mutex() { return m_Mutex; }

private:
    platform::SharedMemory m_Area;
    platform::NamedMutex m_Mutex;
    platform::NamedEvent m_Event;
};

// count records (key presses of 'A' + i) of size bytes each.
platform::SHAREMAPDATA makeArea(std::int32_t count, std::int32_t cbSize = 40);

// The agent on a thread of its own, as its process's main thread would run it (start-up, then
// the message loop); closed and joined at the latest when destroyed.
class RunningAgent {
public:
    explicit RunningAgent(const SessionAgent::Names& names);
    ~RunningAgent();
    RunningAgent(const RunningAgent&) = delete;
    RunningAgent& operator=(const RunningAgent&) = delete;

    SessionAgent::Start start() const { return m_Start; }
    SessionAgent& agent() { return m_Agent; }
    // Closes the listen window and waits for the loop's end; its exit code.
    int close();

private:
    SessionAgent m_Agent;
    SessionAgent::Start m_Start = SessionAgent::Start::NoWindow;
    std::thread m_Thread;
    int m_ExitCode = -1;
};

// Polls until done() or the patience is over.
bool waitFor(const std::function<bool()>& done);

// Switches the simulated desktop and drive table on, and forgets them afterwards; records input.
class SimulatedSession {
public:
    SimulatedSession();
    ~SimulatedSession();
    SimulatedSession(const SimulatedSession&) = delete;
    SimulatedSession& operator=(const SimulatedSession&) = delete;
};

} // namespace agenttest
