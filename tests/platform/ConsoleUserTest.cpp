// The console user's SID and the check that keeps anything but a SID out of an access list.

#include "platform/ConsoleUser.h"

#include <gtest/gtest.h>

using platform::ConsoleUser;

namespace {

struct SidCase {
    const char* text;
    bool wellFormed;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing case by its text instead
// of the bytes of the struct.
void PrintTo(const SidCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

// Limits are tested from both sides: 4294967295 is 2^32 - 1, 281474976710655 is 2^48 - 1, and 15
// sub-authorities pass where 16 fail. A correct beginning is not enough, as the entries with a
// trailing blank or further text show.
const SidCase kSidCases[] = {
    {"S-1-5-18", true},
    {"S-1-5-21-1-2-3-1001", true},
    {"S-1-22-1-1000", true},
    {"S-1-5-21-4294967295", true},
    {"S-1-281474976710655-1", true},
    {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15", true},
    {"", false},
    {"S-1-5", false},                 // no sub-authority
    {"S-1-5-", false},
    {"S-1-5-21--1", false},
    {"S-2-5-18", false},
    {"s-1-5-18", false},
    {"S-1-5-21-4294967296", false},   // a sub-authority of 33 bits
    {"S-1-281474976710656-1", false}, // an authority of 49 bits
    {"S-1-5-1-2-3-4-5-6-7-8-9-10-11-12-13-14-15-16", false},
    {"S-1-5-21-1)(A;;GA;;;WD", false},
    {"S-1-5-21-1 ", false},
    {"WD", false},
    {"SY", false},
};

class SidText : public testing::TestWithParam<SidCase> {};

TEST_P(SidText, OnlyDigitsInSidFormAreWellFormed)
{
    EXPECT_EQ(ConsoleUser::isWellFormedSid(GetParam().text), GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(Texts, SidText, testing::ValuesIn(kSidCases));

TEST(ConsoleUserSid, IsWellFormedAndMayBeSetForTesting)
{
    const std::string system = ConsoleUser::sid();
    // A system may give no SID for a console user, so the form is checked only when there is one.
    if (!system.empty()) {
        EXPECT_TRUE(ConsoleUser::isWellFormedSid(system)) << system;
    }
    // An override with an empty string acts as having no SID, which must come with a reason;
    // std::nullopt below removes the override altogether.
    ConsoleUser::setSidForTesting(std::string());
    std::string why;
    EXPECT_EQ(ConsoleUser::sid(&why), "");
    EXPECT_FALSE(why.empty());
    ConsoleUser::setSidForTesting("S-1-5-21-1-2-3-1001");
    EXPECT_EQ(ConsoleUser::sid(), "S-1-5-21-1-2-3-1001");
    ConsoleUser::setSidForTesting(std::nullopt);
    EXPECT_EQ(ConsoleUser::sid(), system);
}

} // namespace
