/*
 * Starts programs, opens targets and shows the on-screen keyboard, or only notes these requests
 * while recording. Each launch first goes to recorded(), and the system is called only when that
 * returns false. The recording flag and the stored launches share one mutex, which is not held
 * during the system call.
 */
#include "platform/Launcher.h"

#include "platform/SystemLauncher.h"

#include <mutex>

namespace platform {
namespace {

struct LaunchRecorder {
    std::mutex mutex;
    bool recording = false;
    std::vector<Launcher::Launch> launches;
};

LaunchRecorder& launchRecorder()
{
    static LaunchRecorder r;
    return r;
}

// Records the launch when recording; false when the system is to do it.
bool recorded(Launcher::Kind kind, const std::string& target, const std::string& workingFolder)
{
    LaunchRecorder& r = launchRecorder();
    std::lock_guard lock(r.mutex);
    // Flag and list are handled under one lock, so a launch cannot slip in after recording was
    // switched off.
    if (!r.recording)
        return false;
    r.launches.push_back(Launcher::Launch{kind, target, workingFolder});
    return true;
}

} // namespace

LaunchResult Launcher::startDetached(const std::string& program, const std::string& workingFolder)
{
    // Checked before recording, so a refused request leaves no entry and tests see the same
    // failure as real use.
    if (program.empty())
        return LaunchResult{false, "no program to start"};
    if (recorded(Kind::DetachedProgram, program, workingFolder))
        return LaunchResult{true, {}};
    return SystemLauncher::startDetached(program, workingFolder);
}

LaunchResult Launcher::openWithDefaultHandler(const std::string& target)
{
    if (target.empty())
        return LaunchResult{false, "nothing to open"};
    if (recorded(Kind::DefaultHandler, target, {}))
        return LaunchResult{true, {}};
    return SystemLauncher::openWithDefaultHandler(target);
}

LaunchResult Launcher::openOnScreenKeyboard()
{
    // There is no target to refuse here; the entry has only its kind, with both strings empty.
    if (recorded(Kind::OnScreenKeyboard, {}, {}))
        return LaunchResult{true, {}};
    return SystemLauncher::openOnScreenKeyboard();
}

void Launcher::setRecordingForTesting(bool on)
{
    LaunchRecorder& r = launchRecorder();
    std::lock_guard lock(r.mutex);
    r.recording = on;
}

bool Launcher::isRecording()
{
    LaunchRecorder& r = launchRecorder();
    std::lock_guard lock(r.mutex);
    return r.recording;
}

std::vector<Launcher::Launch> Launcher::recordedLaunches()
{
    LaunchRecorder& r = launchRecorder();
    std::lock_guard lock(r.mutex);
    return r.launches;
}

void Launcher::clearRecordedLaunches()
{
    LaunchRecorder& r = launchRecorder();
    std::lock_guard lock(r.mutex);
    // Recording stays as it was, so a test can clear between steps and go on collecting.
    r.launches.clear();
}

} // namespace platform
