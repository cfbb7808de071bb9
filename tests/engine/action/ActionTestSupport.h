#pragma once

// What the function-execution and input-injection tests share: one fixture that sets every
// platform seam a CAction touches and restores it, and the injected input as a readable
// timeline.

#include "platform/InputRecord.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {
class SimulatedHidDevice;
}
class CTablet;
struct TABLETXMLDATA;

namespace actiontest {

// The platform of one test, set up by the constructor and undone by the destructor:
// pauses and injected input are recorded (a recorded pause moves the tick count), launches
// are recorded, the registry lives in a temporary folder (no DriverVerionID), the session
// agent's objects carry this process's names, buttons are not swapped, no application is
// in the foreground, one 1920 x 1080 monitor, and the shared action flags are clear. Empty
// tablet slots on entry; any CTablet a test puts in a slot is deleted on exit, and so is any
// simulated device attached to one.
class ActionPlatform {
public:
    ActionPlatform();
    ~ActionPlatform();
    ActionPlatform(const ActionPlatform&) = delete;
    ActionPlatform& operator=(const ActionPlatform&) = delete;

    // Writes "DriverVerionID" (HKLM "SOFTWARE\Stylora\DriverInfo", 64-bit view) as text.
    void setDriverVersionText(const QString& text);
    // Puts an unopened CTablet of the device type into a slot, with tablet settings and one
    // linked sub-device when withSettings. Returns its settings (null without).
    TABLETXMLDATA* addTablet(int slot, int type, bool withSettings = true);
    CTablet* tabletAt(int slot) const;
    // Gives the CTablet of a slot an open interface to a simulated device (no reader
    // thread), so that its commands are written there; the device is returned.
    std::shared_ptr<platform::SimulatedHidDevice> attachDevice(int slot);

    // Starts the timeline anew: what was injected so far and the pauses are forgotten.
    void restartTimeline();
    // Everything injected by SendInput since the last restart, one entry per record, with the
    // time between them as "<n> ms" entries (also after the last record, up to now).
    QStringList timeline() const;
    // The records of the timeline alone, without the pauses.
    QStringList records() const;

private:
    QTemporaryDir m_RegistryFolder;
    std::uint64_t m_Start = 0;
    std::vector<std::string> m_DevicePaths;
};

// "key A2:1D down", "key A3:1D up ext", "left down", "wheel +120", "move abs 32767,16383" ...
QString describe(const platform::InputRecord& record);

} // namespace actiontest
