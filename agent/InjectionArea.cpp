#include "agent/InjectionArea.h"

#include "agent/AgentLog.h"
#include "platform/InputInjector.h"

#include <cstring>

namespace {

void logFailure(const char* what, const std::string& name, const std::string& error)
{
    AgentLog::write(std::string("cannot create the ") + what + " \"" + name + "\": " + error);
}

} // namespace

InjectionArea::InjectionArea(InjectionArea&& other) noexcept
    : m_Area(std::move(other.m_Area))
    , m_Mutex(std::move(other.m_Mutex))
    , m_Event(std::move(other.m_Event))
    , m_bBadLogged(other.m_bBadLogged)
    , m_bRefusedExisting(other.m_bRefusedExisting)
    , m_Injections(other.m_Injections.load())
{
}

InjectionArea& InjectionArea::operator=(InjectionArea&& other) noexcept
{
    m_Area = std::move(other.m_Area);
    m_Mutex = std::move(other.m_Mutex);
    m_Event = std::move(other.m_Event);
    m_bBadLogged = other.m_bBadLogged;
    m_bRefusedExisting = other.m_bRefusedExisting;
    m_Injections = other.m_Injections.load();
    return *this;
}

// An object of that name that existed before the agent asked for it is used only when it is
// what the agent itself makes for this user: owned by the agent's account (LocalSystem) and
// admitting LocalSystem and the console user alone. Anything else was made for another user
// (whose programs keep it alive across a user switch) or by somebody who took the name first;
// its input must not reach this user's desktop. False (and logged) when refused.
template <typename Object>
bool acceptExisting(Object& object, const char* what, const std::string& userSid)
{
    if (!object.isValid() || !object.alreadyExisted())
        return true;
    std::string why;
    if (object.hasSystemAndUserSecurity(userSid, why))
        return true;
    AgentLog::write(std::string("refused the existing ") + what + " \"" + object.name() + "\": " + why
                    + "; no input is injected");
    object = Object();
    return false;
}

InjectionArea InjectionArea::create(const Names& names, const std::string& userSid)
{
    using platform::ObjectSecurity;
    InjectionArea result;
    result.m_Area = platform::SharedMemory::create(names.area, sizeof(platform::SHAREMAPDATA),
                                                   ObjectSecurity::SystemAndUser, userSid);
    if (!result.m_Area.isValid())
        logFailure("area", names.area, result.m_Area.errorText());
    result.m_Mutex = platform::NamedMutex::create(names.mutex, false, ObjectSecurity::SystemAndUser, userSid);
    if (!result.m_Mutex.isValid())
        logFailure("mutex", names.mutex, result.m_Mutex.errorText());
    result.m_Event = platform::NamedEvent::create(names.event, platform::NamedEvent::Reset::Auto, false,
                                                  ObjectSecurity::SystemAndUser, userSid);
    if (!result.m_Event.isValid())
        logFailure("event", names.event, result.m_Event.errorText());

    bool accepted = acceptExisting(result.m_Area, "area", userSid);
    accepted = acceptExisting(result.m_Mutex, "mutex", userSid) && accepted;
    accepted = acceptExisting(result.m_Event, "event", userSid) && accepted;
    if (!accepted) {
        // One foreign object is enough: whoever holds it could feed or watch the others.
        result.m_Area = platform::SharedMemory();
        result.m_Mutex = platform::NamedMutex();
        result.m_Event = platform::NamedEvent();
        result.m_bRefusedExisting = true;
        return result;
    }
    if (result.m_Area.isValid())
        std::memset(result.m_Area.data(), 0, sizeof(platform::SHAREMAPDATA));
    return result;
}

bool InjectionArea::isComplete() const
{
    return m_Area.isValid() && m_Mutex.isValid() && m_Event.isValid();
}

bool InjectionArea::areaAlreadyExisted() const
{
    return m_Area.alreadyExisted();
}

bool InjectionArea::refusedExisting() const
{
    return m_bRefusedExisting;
}

InjectionArea::Content InjectionArea::check(const platform::SHAREMAPDATA& copy)
{
    if (copy.count == 0)
        return Content::Nothing;
    if (copy.count < 1 || copy.count > platform::kShareMapMaxInputs
        || copy.cbSize != std::int32_t(sizeof(platform::InputRecord)))
        return Content::Bad;
    for (std::int32_t i = 0; i < copy.count; ++i) {
        const std::uint32_t type = copy.inputs[i].type;
        if (type != platform::InputTypeMouse && type != platform::InputTypeKeyboard)
            return Content::Bad;
    }
    return Content::Injection;
}

platform::WaitResult InjectionArea::waitForWrite(std::uint32_t waitMs)
{
    return isComplete() ? m_Event.wait(waitMs) : platform::WaitResult::Failed;
}

InjectionArea::Step InjectionArea::takeOne(std::uint32_t waitMs)
{
    if (waitForWrite(waitMs) != platform::WaitResult::Signalled)
        return Step::NotWoken;
    return take();
}

InjectionArea::Step InjectionArea::take()
{
    if (!isComplete())
        return Step::NotWoken;
    // The writer holds the mutex only to write one or two records: a mutex still held after a
    // second is a hung writer, and the area is never read without it.
    if (m_Mutex.lock(kMutexWaitMs) != platform::WaitResult::Signalled)
        return Step::MutexTimedOut;
    platform::SHAREMAPDATA copy;
    std::memcpy(static_cast<void*>(&copy), m_Area.data(), sizeof copy);
    static_cast<platform::SHAREMAPDATA*>(m_Area.data())->count = 0;
    m_Mutex.unlock();

    switch (check(copy)) {
    case Content::Nothing:
        return Step::Empty;
    case Content::Bad:
        // Logged once: a writer that keeps handing over bad areas does not fill the log.
        if (!m_bBadLogged) {
            m_bBadLogged = true;
            AgentLog::write("refused an injection of count " + std::to_string(copy.count) + ", record size "
                            + std::to_string(copy.cbSize) + ", types " + std::to_string(copy.inputs[0].type) + "/"
                            + std::to_string(copy.inputs[1].type) + "; later ones are not logged");
        }
        return Step::Refused;
    case Content::Injection:
        break;
    }
    platform::InputInjector::sendInput(std::uint32_t(copy.count), copy.inputs, copy.cbSize);
    ++m_Injections;
    return Step::Injected;
}

void InjectionArea::wake()
{
    m_Event.set();
}
