#pragma once

// The session agent (Stylora_Tablet): started by the service in the console session, it injects
// the input the main program hands over (InjectionArea) and reports the foreground process to
// the main window (ForegroundReport). It keeps the service's LocalSystem account, which lets its
// input reach elevated programs, so it does nothing else and checks all it is handed; its
// objects admit LocalSystem and the console user only.
//
// Start-up: the single-instance mark (a second agent in the session returns at once), the console
// user (without one nothing is created and the agent ends with exit code 1), the area with its
// mutex and event, the injection thread, the WinEvent hook, the hidden listen window; then the
// message loop until the listen window is closed.

#include "agent/ForegroundReport.h"
#include "agent/InjectionArea.h"
#include "platform/ListenWindow.h"
#include "platform/NamedMutex.h"
#include "platform/WinEventHook.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class SessionAgent {
public:
    struct Names {
        std::string instanceMutex;
        InjectionArea::Names shared;

        // The names of platform::SessionAgentNames (a test's own while it uses them).
        static Names current();
    };

    enum class Start { Running, AlreadyRunning, NoConsoleUser, NoWindow };

    static constexpr char kListenWindowClass[] = "STYLORA_TABLET_HIDE_LISTEN_WINDOW";
    static constexpr char kListenWindowTitle[] = "ZYLListen";
    static constexpr int kExitNoConsoleUser = 1;

    explicit SessionAgent(Names names = Names::current());
    ~SessionAgent(); // ends the injection thread
    SessionAgent(const SessionAgent&) = delete;
    SessionAgent& operator=(const SessionAgent&) = delete;

    // Start-up up to the listen window, on the thread that then runs the message loop (the
    // hook's callbacks come through that loop).
    Start start();
    int runMessageLoop();
    // Both; the process's exit code: 0, or kExitNoConsoleUser.
    int run();

    // Closes the listen window from any thread (WM_CLOSE): the loop ends.
    void requestClose();

    bool isInjecting() const { return m_Thread.joinable(); }
    unsigned injectionCount() const { return m_Area.injectionCount(); }
    const platform::ListenWindow& listenWindow() const { return m_Window; }

    // The injection thread's body; returns 1 when it stops.
    int InputInjectionThread();
    // The hook's callback; only the event code is looked at.
    static void OnForegroundStateChange(std::uint32_t event);
    // The listen window's close: the injection thread stops.
    void ListenWindowProc();

private:
    void stopInjection();

    Names m_Names;
    platform::NamedMutex m_Instance;
    InjectionArea m_Area;
    ForegroundReport m_Foreground;
    platform::WinEventHook m_Hook;
    platform::ListenWindow m_Window;
    std::atomic<bool> m_Stop{false};
    std::thread m_Thread;

    static std::atomic<SessionAgent*> s_HookTarget;
};
