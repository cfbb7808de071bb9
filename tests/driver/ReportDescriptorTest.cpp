// The built-in report descriptor, read back with a HID item parser.

#include "HidItemParser.h"

#include "driver/ReportDescriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vhidtest;

namespace {

// The descriptor is parsed on the first call and the result is shared by the tests after that. The
// reference stays valid until the program ends, so the tests may keep pointers to its fields.
const HidParseResult& descriptor()
{
    static const HidParseResult parsed =
        parseHidDescriptor(vhid::kReportDescriptor.data(), vhid::kReportDescriptor.size());
    return parsed;
}

// A field's first usage as page << 16 | id.
uint32_t usageOf(const HidField* field)
{
    // Zero stands for a field without usages. It equals none of the usages expected below, so such
    // a field fails the comparison instead of reading past an empty vector.
    return field->usages.empty() ? 0 : field->usages.front();
}

} // namespace

TEST(HidItemParser, SkipsLongItemsAndRejectsTruncatedOnes)
{
    // The long item lies inside an open collection. Finding one application and no error shows
    // that the parser skipped exactly the item's length and picked up the closing item after it.
    const std::vector<uint8_t> withLongItem = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xFE, 0x02, 0x10,
                                               0xAA, 0xBB, 0xC0};
    const HidParseResult parsed = parseHidDescriptor(withLongItem.data(), withLongItem.size());
    EXPECT_TRUE(parsed.ok) << parsed.error;
    EXPECT_EQ(parsed.longItems, 1u);
    EXPECT_EQ(parsed.applications.size(), 1u);

    // The last item announces four data bytes, but the array ends after two.
    const std::vector<uint8_t> truncated = {0x05, 0x01, 0x27, 0xFF, 0x7F};
    EXPECT_FALSE(parseHidDescriptor(truncated.data(), truncated.size()).ok);
    // One collection is opened and two are closed, so the second closing item has nothing to
    // match.
    const std::vector<uint8_t> unbalanced = {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0, 0xC0};
    EXPECT_FALSE(parseHidDescriptor(unbalanced.data(), unbalanced.size()).ok);
}

// The byte offsets used further down rest on this size: the last collection ends at byte 408, the
// final index of 409 bytes. A change in length means going over those offsets as well.
TEST(ReportDescriptor, IsOneWellFormedDescriptorOf409Bytes)
{
    EXPECT_EQ(vhid::kReportDescriptor.size(), 409u);
    ASSERT_TRUE(descriptor().ok) << descriptor().error;
    EXPECT_EQ(descriptor().longItems, 0u);
}

// Expected values for one top-level collection. firstByte and lastByte are offsets into the whole
// descriptor and both are inclusive, so 0 to 61 is 62 bytes.
struct ApplicationRow {
    uint32_t usagePage;
    uint32_t usage;
    uint8_t reportId;
    size_t firstByte;
    size_t lastByte;
};

// The parameter pairs a row with its position, because the collections are looked up by their
// order in the descriptor and not by usage; two of them share usage 0x01/0x02.
class ApplicationCollections : public testing::TestWithParam<std::pair<size_t, ApplicationRow>> {};

TEST_P(ApplicationCollections, DeclareTheirUsageReportAndPlace)
{
    const auto& [index, row] = GetParam();
    // The count must hold before the index is used, so a descriptor with fewer collections stops
    // here.
    ASSERT_EQ(descriptor().applications.size(), 5u);
    const HidApplicationCollection& app = descriptor().applications[index];
    EXPECT_EQ(app.usagePage, row.usagePage);
    EXPECT_EQ(app.usage, row.usage);
    // Comparing the whole vector also fails if a collection declares a second report ID.
    EXPECT_EQ(app.reportIds, std::vector<uint8_t>{row.reportId});
    EXPECT_EQ(app.firstByte, row.firstByte);
    EXPECT_EQ(app.lastByte, row.lastByte);
}

// The ranges join without gaps, each starting one byte after the previous end (61 then 62, 125
// then 126), so the five collections cover the descriptor completely.
INSTANTIATE_TEST_SUITE_P(ReportDescriptor, ApplicationCollections,
                         testing::Values(std::pair<size_t, ApplicationRow>{0, {0x01, 0x02, 9, 0, 61}},
                                         std::pair<size_t, ApplicationRow>{1, {0x01, 0x02, 4, 62, 125}},
                                         std::pair<size_t, ApplicationRow>{2, {0x0D, 0x01, 5, 126, 252}},
                                         std::pair<size_t, ApplicationRow>{3, {0x0D, 0x02, 8, 253, 379}},
                                         std::pair<size_t, ApplicationRow>{4, {0xFF00, 0x01, 0x40, 380, 408}}));

struct LengthRow {
    uint8_t reportId;
    size_t input;
    size_t output;
};

// Lengths are in bytes, with 0 where the report has no such direction. For report 5 the fields
// take 5 + 3 + 3 * 16 + 2 * 8 = 72 bits, or 9 bytes, and the ID byte makes 10.
class ReportLengths : public testing::TestWithParam<LengthRow> {};

TEST_P(ReportLengths, CountTheReportIdByte)
{
    const LengthRow row = GetParam();
    EXPECT_EQ(descriptor().reportLength(HidReportKind::Input, row.reportId), row.input);
    EXPECT_EQ(descriptor().reportLength(HidReportKind::Output, row.reportId), row.output);
    EXPECT_EQ(descriptor().reportLength(HidReportKind::Feature, row.reportId), 0u);
}

INSTANTIATE_TEST_SUITE_P(ReportDescriptor, ReportLengths,
                         testing::Values(LengthRow{9, 8, 0}, LengthRow{4, 5, 0}, LengthRow{5, 10, 0},
                                         LengthRow{8, 10, 0}, LengthRow{0x40, 65, 65}));

// Both offsets and the length come from the collection table: 126 to 252 and 253 to 379 are 127
// bytes each. The differing bytes are the usage at offset 3 and the report ID at offset 7, so an
// edit to one collection has to be repeated in the other.
TEST(ReportDescriptor, PenCollectionRepeatsTheDigitizerWithTwoBytesChanged)
{
    const auto* digitizer = vhid::kReportDescriptor.data() + 126;
    const auto* pen = vhid::kReportDescriptor.data() + 253;
    std::vector<size_t> differences;
    for (size_t i = 0; i < 127; ++i) {
        if (digitizer[i] != pen[i])
            differences.push_back(i);
    }
    EXPECT_EQ(differences, (std::vector<size_t>{3, 7}));
    EXPECT_EQ(pen[3], 0x02);
    EXPECT_EQ(pen[7], 0x08);
}

// Report 5 and report 8 field by field: state bits, X, Y, pressure, tilts. The
// unit and physical range set before X stay in force for the later fields.
class DigitizerFields : public testing::TestWithParam<uint8_t> {};

TEST_P(DigitizerFields, CarryStateCoordinatesPressureAndTilt)
{
    const auto fields = descriptor().fieldsOf(HidReportKind::Input, GetParam());
    // Indexes 0 to 6 are read below, so a different field count must end the test here.
    ASSERT_EQ(fields.size(), 7u);

    EXPECT_EQ(fields[0]->usages, (std::vector<uint32_t>{0xD0042, 0xD0044, 0xD0045, 0xD003C, 0xD0032}));
    // Size times count is compared, so five fields of one bit and one of five bits are equally
    // acceptable.
    EXPECT_EQ(fields[0]->reportSize * fields[0]->reportCount, 5u);
    EXPECT_EQ(fields[1]->flags & 1u, 1u); // three constant padding bits
    EXPECT_EQ(fields[1]->reportSize * fields[1]->reportCount, 3u);

    const uint32_t expectedUsages[] = {0x10030, 0x10031, 0xD0030, 0xD003D, 0xD003E};
    const uint32_t expectedSizes[] = {16, 16, 16, 8, 8};
    const int32_t expectedMinimum[] = {0, 0, 0, -127, -127};
    const int32_t expectedMaximum[] = {32767, 32767, 8191, 127, 127};
    for (size_t i = 0; i < 5; ++i) {
        // Fields 0 and 1 are the state bits and padding, so entry i of the arrays describes field
        // i + 2; entry 0 is X in field 2.
        const HidField* field = fields[i + 2];
        SCOPED_TRACE(i);
        EXPECT_EQ(usageOf(field), expectedUsages[i]);
        EXPECT_EQ(field->reportSize, expectedSizes[i]);
        EXPECT_EQ(field->reportCount, 1u);
        EXPECT_EQ(field->logicalMinimum, expectedMinimum[i]);
        EXPECT_EQ(field->logicalMaximum, expectedMaximum[i]);
        EXPECT_EQ(field->unit, 0x13u);
        EXPECT_EQ(field->unitExponent, -3);
        EXPECT_EQ(field->physicalMaximum, 32767);
    }
}

INSTANTIATE_TEST_SUITE_P(ReportDescriptor, DigitizerFields, testing::Values(uint8_t{5}, uint8_t{8}));

// The absolute report 9 has three buttons and coordinates up to 32767, the relative report 4 five
// buttons and signed steps. X and Y share one field in both, so its usages list holds two entries,
// while pressure and wheel have a field of their own.
TEST(ReportDescriptor, MouseReportsDeclareButtonsAndAxes)
{
    const auto absolute = descriptor().fieldsOf(HidReportKind::Input, 9);
    ASSERT_EQ(absolute.size(), 4u);
    EXPECT_EQ(absolute[0]->usages, (std::vector<uint32_t>{0x90001, 0x90002, 0x90003}));
    EXPECT_EQ(absolute[2]->usages, (std::vector<uint32_t>{0x10030, 0x10031}));
    EXPECT_EQ(absolute[2]->logicalMaximum, 32767);
    EXPECT_EQ(absolute[2]->flags & 4u, 0u); // absolute
    EXPECT_EQ(usageOf(absolute[3]), 0xD0030u);
    EXPECT_EQ(absolute[3]->logicalMaximum, 8191);

    const auto relative = descriptor().fieldsOf(HidReportKind::Input, 4);
    ASSERT_EQ(relative.size(), 4u);
    EXPECT_EQ(relative[0]->usages.size(), 5u);
    EXPECT_EQ(relative[2]->usages, (std::vector<uint32_t>{0x10030, 0x10031}));
    EXPECT_EQ(relative[2]->logicalMinimum, -127);
    EXPECT_EQ(relative[2]->flags & 4u, 4u); // relative
    EXPECT_EQ(usageOf(relative[3]), 0x10038u);
    EXPECT_EQ(relative[3]->flags & 4u, 4u);
}
