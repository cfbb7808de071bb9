#pragma once

// A small reader of HID report descriptors, written from the HID 1.11 item
// rules, for checking what a descriptor declares.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vhidtest {

enum class HidReportKind { Input, Output, Feature };

// One field declared by an Input, Output or Feature item.
struct HidField {
    HidReportKind kind = HidReportKind::Input;
    uint8_t reportId = 0;
    uint32_t flags = 0; // the main item's data: bit 0 constant, bit 1 variable, bit 2 relative
    uint32_t usagePage = 0;
    std::vector<uint32_t> usages; // local usages (a range is expanded)
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;
    int32_t unitExponent = 0;
    uint32_t unit = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
};

struct HidApplicationCollection {
    uint32_t usagePage = 0;
    uint32_t usage = 0;
    size_t firstByte = 0; // first byte of its items (after the previous application's end)
    size_t lastByte = 0;  // offset of its End Collection item
    std::vector<uint8_t> reportIds;
};

struct HidParseResult {
    bool ok = false;
    std::string error;
    std::vector<HidApplicationCollection> applications;
    std::vector<HidField> fields;
    size_t longItems = 0;

    // Report length in bytes, report id byte included; 0 when the report is not declared.
    size_t reportLength(HidReportKind kind, uint8_t reportId) const;
    std::vector<const HidField*> fieldsOf(HidReportKind kind, uint8_t reportId) const;
};

HidParseResult parseHidDescriptor(const uint8_t* data, size_t length);

} // namespace vhidtest
