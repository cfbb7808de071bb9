/*
 * Answers with the session id a test has set, else with the system's.
 */
#include "platform/ConsoleSession.h"

#include <atomic>
#include <cstdint>

namespace platform {
namespace {

// kNoOverride while the system answers.
constexpr std::uint64_t kNoSessionOverride = ~std::uint64_t{0};
// Wider than an id, so that each 32-bit value, kNoSession included, can be forced and still
// differs from the "no override" mark.
std::atomic<std::uint64_t> g_consoleSessionOverride{kNoSessionOverride};

} // namespace

std::uint32_t ConsoleSession::activeId()
{
    const std::uint64_t forced = g_consoleSessionOverride.load();
    if (forced != kNoSessionOverride)
        return static_cast<std::uint32_t>(forced);
    return systemActiveId();
}

void ConsoleSession::setActiveIdForTesting(std::optional<std::uint32_t> id)
{
    g_consoleSessionOverride.store(id ? *id : kNoSessionOverride);
}

} // namespace platform
