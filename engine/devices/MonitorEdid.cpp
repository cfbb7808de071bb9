/*
 * Finds a monitor's EDID block in the registry and fills a display record from it. Read drives the
 * rest: it splits the device id into model code and driver key, searches the model's instances for
 * that driver, checks the block's header and takes the product name out of it. No state is kept
 * between calls.
 */
#include "engine/devices/MonitorEdid.h"

#include "engine/devices/DisplayTable.h"
#include "platform/Registry.h"
#include "records/RecordText.h"

#include <QDebug>

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
constexpr std::size_t kNameScanStart = 8;
constexpr std::uint8_t kNameTag = 0xFC;
constexpr std::uint8_t kLineFeed = 0x0A;

// Folds the letters A to Z only, so the result does not depend on the locale.
bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

bool MonitorEdid::SplitDeviceId(std::string_view deviceId, std::string& model, std::string& driverKey)
{
    const std::size_t first = deviceId.find('\\');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = deviceId.find('\\', first + 1);
    if (second == std::string_view::npos)
        return false;
    // In "MONITOR\ZYL0930\{...}\0001" the backslashes are at 7 and 15, so the model is the 7
    // characters from 8 on. The driver key is all that follows the second one, its own backslash
    // included.
    model.assign(deviceId.substr(first + 1, std::min(second - first - 1, kModelLength)));
    driverKey.assign(deviceId.substr(second + 1));
    return true;
}

bool MonitorEdid::HasHeader(const std::vector<std::uint8_t>& block)
{
    return block.size() >= sizeof kHeader && std::equal(std::begin(kHeader), std::end(kHeader), block.begin());
}

std::string MonitorEdid::ProductName(const std::vector<std::uint8_t>& block)
{
    std::size_t start = 0;
    // k is the pair's second byte, so the first pair tested is bytes 8 and 9. The loop runs on
    // after a match, which lets a later pair win.
    for (std::size_t k = kNameScanStart + 1; k < block.size(); ++k) {
        if (block[k - 1] == kNameTag && block[k] == 0x00)
            start = k + 1;
    }
    // A pair in the last two bytes has no text after it and counts as no name.
    if (start == 0 || start >= block.size())
        return {};
    const std::size_t end = std::min(block.size(), start + kNameLength);
    std::size_t stop = start;
    // With start 95 and a line feed at 98 the name is 3 bytes; without one it ends before byte 108
    // or at the block's end.
    while (stop < end && block[stop] != kLineFeed)
        ++stop;
    return std::string(reinterpret_cast<const char*>(block.data() + start), stop - start);
}

bool MonitorEdid::ReadBlock(const std::string& model, const std::string& driverKey, std::vector<std::uint8_t>& block)
{
    using platform::RegHive;
    using platform::RegStatus;
    using platform::RegView;
    const std::string modelKey = kDisplayEnumKey + model;
    std::vector<std::string> instances;
    const RegStatus listed = platform::Registry::enumSubkeyNames(RegHive::LocalMachine, modelKey, instances,
                                                                 RegView::Force64);
    if (listed != RegStatus::Ok) {
        qDebug("RegOpenKeyEx %s failed: %d", modelKey.c_str(), int(listed));
        return false;
    }
    // Monitors of the same model share this key; the driver value tells them apart.
    for (const std::string& instance : instances) {
        const std::string instanceKey = modelKey + "\\" + instance;
        std::string driver;
        if (platform::Registry::readString(RegHive::LocalMachine, instanceKey, "Driver", driver, RegView::Force64)
                != RegStatus::Ok
            || !SameText(driver, driverKey))
            continue;
        std::vector<std::uint8_t> bytes;
        // A matching instance without a readable block does not end the search.
        if (platform::Registry::readBinary(RegHive::LocalMachine, instanceKey + "\\Device Parameters", "EDID", bytes,
                                           kBlockSize, RegView::Force64)
            != RegStatus::Ok)
            continue;
        block = std::move(bytes);
        return true;
    }
    return false;
}

int MonitorEdid::Read(std::string_view deviceId, DISPLAYDATA* record)
{
    std::string model;
    std::string driverKey;
    if (!record || !SplitDeviceId(deviceId, model, driverKey))
        return 0;
    // Set before the block is looked for, so the record has a name even when 0 is returned.
    SetRecordText(record->MonitorName, sizeof record->MonitorName, model.data(), qsizetype(model.size()));
    std::vector<std::uint8_t> block;
    if (!ReadBlock(model, driverKey, block) || !HasHeader(block))
        return 0;
    // Cleared first, so a block of 128 bytes leaves zeros in the other 128 and nothing of an
    // earlier one.
    std::memset(record->Edid, 0, sizeof record->Edid);
    std::memcpy(record->Edid, block.data(), std::min(block.size(), sizeof record->Edid));
    const std::string name = ProductName(block);
    if (!name.empty())
        SetRecordText(record->MonitorName, sizeof record->MonitorName, name.data(), qsizetype(name.size()));
    return 1;
}
