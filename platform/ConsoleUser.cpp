/*
 * Gives the console user's SID as text, from a test override when one is set, else from the
 * system, and checks the form of such texts. An override holding an empty text stands for "no
 * console user", while nullopt hands the question back to the system.
 */
#include "platform/ConsoleUser.h"

#include <cstdint>
#include <mutex>

namespace platform {
namespace {

struct Override {
    std::mutex mutex;
    std::optional<std::string> sid;
};

Override& override()
{
    static Override instance;
    return instance;
}

// Reads one decimal number (at most 15 digits) below limit from text at position;
// false when there is none or it is too large.
bool readNumber(std::string_view text, std::size_t& position, std::uint64_t limit)
{
    const std::size_t start = position;
    std::uint64_t value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + std::uint64_t(text[position] - '0');
        ++position;
        // Tested after each digit, so value is below limit before the next multiplication and
        // can't overflow with the limits used here. With the limit 4294967296 that very number
        // fails at its last digit, and 4294967295 passes.
        if (position - start > 15 || value >= limit)
            return false;
    }
    return position > start;
}

} // namespace

std::string ConsoleUser::sid(std::string* error)
{
    {
        Override& o = override();
        std::lock_guard lock(o.mutex);
        if (o.sid) {
            if (o.sid->empty() && error)
                *error = "no console user (set for testing)";
            return *o.sid;
        }
    }
    std::string why;
    std::string text = systemSid(why);
    if (text.empty() && error)
        *error = why;
    return text;
}

bool ConsoleUser::isWellFormedSid(std::string_view text)
{
    constexpr std::uint64_t kAuthorityLimit = std::uint64_t(1) << 48;
    constexpr std::uint64_t kSubAuthorityLimit = std::uint64_t(1) << 32;
    constexpr int kMaxSubAuthorities = 15;
    if (!text.starts_with("S-1-"))
        return false;
    std::size_t position = 4;
    if (!readNumber(text, position, kAuthorityLimit))
        return false;
    int subAuthorities = 0;
    while (position < text.size()) {
        if (text[position] != '-' || ++subAuthorities > kMaxSubAuthorities)
            return false;
        ++position;
        if (!readNumber(text, position, kSubAuthorityLimit))
            return false;
    }
    // "S-1-5-18" passes with authority 5 and one sub-authority; "S-1-5" fails here for having
    // none, and "S-1-5-" fails earlier, as no digit follows the dash.
    return subAuthorities >= 1;
}

void ConsoleUser::setSidForTesting(std::optional<std::string> text)
{
    Override& o = override();
    std::lock_guard lock(o.mutex);
    o.sid = std::move(text);
}

} // namespace platform
