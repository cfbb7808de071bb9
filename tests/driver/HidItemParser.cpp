/*
 * Walks a HID report descriptor item by item and records its fields and application collections,
 * stopping at the first error with what it has gathered so far. Global items change a state that
 * persists and can be pushed and popped, local items gather in a state that is wiped after a main
 * item, and an Input, Output or Feature item copies both into a new field. Report lengths are
 * computed afterwards from the recorded fields.
 */
#include "HidItemParser.h"

namespace vhidtest {

namespace {

enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2 };

struct GlobalState {
    uint32_t usagePage = 0;
    int32_t logicalMinimum = 0;
    int32_t logicalMaximum = 0;
    int32_t physicalMinimum = 0;
    int32_t physicalMaximum = 0;
    int32_t unitExponent = 0;
    uint32_t unit = 0;
    uint32_t reportSize = 0;
    uint8_t reportId = 0;
    uint32_t reportCount = 0;
};

struct LocalState {
    std::vector<uint32_t> usages;
    uint32_t usageMinimum = 0;
    bool haveMinimum = false;
};

// The sign bit depends on the item's data size: 0xFF in one byte is -1, but 0x00FF in two bytes is
// 255. An item without data has value 0 and stays 0.
int32_t signExtend(uint32_t value, size_t size)
{
    switch (size) {
    case 1: return static_cast<int8_t>(value);
    case 2: return static_cast<int16_t>(value);
    default: return static_cast<int32_t>(value);
    }
}

// A usage with a 4-byte item carries its own page in the upper 16 bits.
uint32_t fullUsage(uint32_t value, size_t size, uint32_t page)
{
    // With page 0x0D, a one-byte usage 0x30 becomes 0x000D0030. The page is the one in force when
    // the usage item is read, so a later Usage Page item does not change usages already gathered.
    return size == 4 ? value : (page << 16) | value;
}

class Parser {
public:
    Parser(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    HidParseResult run()
    {
        size_t at = 0;
        while (at < m_length && m_result.error.empty())
            at = item(at);
        // An unclosed collection is reported only when the walk reached the end cleanly; an
        // earlier error is kept.
        if (m_result.error.empty() && !m_open.empty())
            m_result.error = "collection not closed";
        m_result.ok = m_result.error.empty();
        return m_result;
    }

private:
    size_t item(size_t at)
    {
        const uint8_t prefix = m_data[at];
        if (prefix == 0xFE) { // long item: size, tag, data
            // The first test guarantees that the size byte can be read and that the second
            // subtraction cannot wrap. A long item with 5 data bytes takes 3 + 5 = 8 bytes in all.
            if (m_length - at < 3 || m_length - at - 3 < m_data[at + 1]) {
                m_result.error = "long item runs past the end";
                return m_length;
            }
            ++m_result.longItems;
            return at + 3 + m_data[at + 1];
        }
        // The two low bits encode 0, 1, 2 or 4 data bytes; the code 3 means 4.
        const size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        // Comparing with the bytes left, rather than adding to the offset, cannot overflow,
        // because the caller ensures that at is below m_length.
        if (m_length - at - 1 < size) {
            m_result.error = "item runs past the end";
            return m_length;
        }
        // Item data is little-endian: the bytes 34 12 give 0x1234.
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i)
            value |= static_cast<uint32_t>(m_data[at + 1 + i]) << (8 * i);
        // Type 3 matches none of the branches below, so such an item is stepped over together with
        // its data.
        const auto type = static_cast<uint8_t>((prefix >> 2) & 3);
        const auto tag = static_cast<uint8_t>(prefix >> 4);
        if (type == Main)
            mainItem(tag, value, at);
        else if (type == Global)
            globalItem(tag, value, size);
        else if (type == Local)
            localItem(tag, value, size);
        return at + 1 + size;
    }

    void mainItem(uint8_t tag, uint32_t value, size_t at)
    {
        switch (tag) {
        case 0x8: field(HidReportKind::Input, value); break;
        case 0x9: field(HidReportKind::Output, value); break;
        case 0xB: field(HidReportKind::Feature, value); break;
        case 0xA: openCollection(value); break;
        case 0xC: closeCollection(at); break;
        default: m_result.error = "unknown main item"; break;
        }
        // Local items apply to the next main item only. Opening a collection clears them too, so
        // the collection's own usage does not leak into its first field.
        m_local = LocalState{};
    }

    void field(HidReportKind kind, uint32_t flags)
    {
        HidField f;
        f.kind = kind;
        f.reportId = m_global.reportId;
        f.flags = flags;
        f.usagePage = m_global.usagePage;
        f.usages = m_local.usages;
        f.logicalMinimum = m_global.logicalMinimum;
        f.logicalMaximum = m_global.logicalMaximum;
        f.physicalMinimum = m_global.physicalMinimum;
        f.physicalMaximum = m_global.physicalMaximum;
        f.unitExponent = m_global.unitExponent;
        f.unit = m_global.unit;
        f.reportSize = m_global.reportSize;
        f.reportCount = m_global.reportCount;
        m_result.fields.push_back(f);
        // Each report id is listed once per application, in order of first use. A field declared
        // before any report id item is listed under id 0.
        if (m_application != nullptr) {
            auto& ids = m_application->reportIds;
            bool known = false;
            for (uint8_t id : ids)
                known = known || id == f.reportId;
            if (!known)
                ids.push_back(f.reportId);
        }
    }

    void openCollection(uint32_t type)
    {
        // Only an outermost collection of type 1 starts an application; others are merely pushed
        // so that the matching end items can be counted.
        if (m_open.empty() && type == 1) { // application
            HidApplicationCollection app;
            const uint32_t usage = m_local.usages.empty() ? 0 : m_local.usages.front();
            app.usagePage = usage >> 16;
            app.usage = usage & 0xFFFF;
            app.firstByte = m_applicationStart;
            m_result.applications.push_back(app);
            // This pointer into the vector stays valid while it is used: another application can
            // be added only once m_open is empty, and closeCollection has cleared the pointer by
            // then.
            m_application = &m_result.applications.back();
        }
        m_open.push_back(type);
    }

    void closeCollection(size_t at)
    {
        if (m_open.empty()) {
            m_result.error = "end collection without collection";
            return;
        }
        m_open.pop_back();
        // Only the end of the outermost collection finishes the application. The next one starts
        // at the following byte, so global items placed between two applications belong to the
        // later one.
        if (m_open.empty() && m_application != nullptr) {
            m_application->lastByte = at;
            m_application = nullptr;
            m_applicationStart = at + 1;
        }
    }

    void globalItem(uint8_t tag, uint32_t value, size_t size)
    {
        switch (tag) {
        case 0x0: m_global.usagePage = value; break;
        case 0x1: m_global.logicalMinimum = signExtend(value, size); break;
        case 0x2: m_global.logicalMaximum = signExtend(value, size); break;
        case 0x3: m_global.physicalMinimum = signExtend(value, size); break;
        case 0x4: m_global.physicalMaximum = signExtend(value, size); break;
        // The exponent is a signed 4-bit number: 0xE has bit 3 set and gives 14 - 16 = -2, while
        // 0x3 stays 3.
        case 0x5: m_global.unitExponent = (value & 0x8) ? static_cast<int32_t>(value & 0xF) - 16
                                                        : static_cast<int32_t>(value & 0xF); break;
        case 0x6: m_global.unit = value; break;
        case 0x7: m_global.reportSize = value; break;
        case 0x8:
            if (value == 0 || value > 0xFF)
                m_result.error = "bad report id";
            m_global.reportId = static_cast<uint8_t>(value);
            break;
        case 0x9: m_global.reportCount = value; break;
        // Push saves a copy and leaves the current state in force; pop replaces the whole state,
        // report id included.
        case 0xA: m_stack.push_back(m_global); break;
        case 0xB:
            if (m_stack.empty()) {
                m_result.error = "pop without push";
                break;
            }
            m_global = m_stack.back();
            m_stack.pop_back();
            break;
        default: m_result.error = "unknown global item"; break;
        }
    }

    void localItem(uint8_t tag, uint32_t value, size_t size)
    {
        switch (tag) {
        case 0x0: m_local.usages.push_back(fullUsage(value, size, m_global.usagePage)); break;
        case 0x1:
            m_local.usageMinimum = fullUsage(value, size, m_global.usagePage);
            m_local.haveMinimum = true;
            break;
        case 0x2: {
            const uint32_t maximum = fullUsage(value, size, m_global.usagePage);
            // The minimum has to come before the maximum. On page 9, minimum 1 and maximum 3
            // expand to 0x00090001, 0x00090002 and 0x00090003.
            if (!m_local.haveMinimum || maximum < m_local.usageMinimum || maximum - m_local.usageMinimum > 0xFFFF) {
                m_result.error = "bad usage range";
                break;
            }
            for (uint32_t u = m_local.usageMinimum; u <= maximum; ++u)
                m_local.usages.push_back(u);
            break;
        }
        default: break; // designators, strings, delimiters: not needed here
        }
    }

    const uint8_t* m_data;
    size_t m_length;
    HidParseResult m_result;
    GlobalState m_global;
    std::vector<GlobalState> m_stack;
    LocalState m_local;
    std::vector<uint32_t> m_open;
    // Null outside an application collection, in which case fields are recorded without being
    // assigned to an application.
    HidApplicationCollection* m_application = nullptr;
    size_t m_applicationStart = 0;
};

} // namespace

// Sums the bits of all matching fields before rounding up, since fields may share a byte. Three
// 1-bit fields, 5 bits of padding and two 16-bit fields make 40 bits, so 5 bytes, or 6 with a
// nonzero report id.
size_t HidParseResult::reportLength(HidReportKind kind, uint8_t reportId) const
{
    size_t bits = 0;
    bool declared = false;
    for (const HidField& f : fields) {
        if (f.kind == kind && f.reportId == reportId) {
            bits += static_cast<size_t>(f.reportSize) * f.reportCount;
            declared = true;
        }
    }
    if (!declared)
        return 0;
    return (bits + 7) / 8 + (reportId != 0 ? 1 : 0);
}

// The pointers refer to elements of fields, so they hold only while this result lives and its
// fields are not changed.
std::vector<const HidField*> HidParseResult::fieldsOf(HidReportKind kind, uint8_t reportId) const
{
    std::vector<const HidField*> found;
    for (const HidField& f : fields) {
        if (f.kind == kind && f.reportId == reportId)
            found.push_back(&f);
    }
    return found;
}

HidParseResult parseHidDescriptor(const uint8_t* data, size_t length)
{
    return Parser(data, length).run();
}

} // namespace vhidtest
