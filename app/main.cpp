// The main program: the driver engine and its settings window with the tray icon.

#include "app/HostDevices.h"
#include "app/window/MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"

int main(int argc, char** argv)
{
    SingleApplication app(ProgramStart::InstanceId, argc, argv);
    if (app.isRunning()) {
        // A later start only brings the running window forward; it writes no log line.
        app.sendMessage(ProgramStart::ShowMessage, ProgramStart::ShowMessageTimeoutMs);
        return 0;
    }
    ProgramStart::PrepareProcess(app);

    // Before the window: its constructor opens the pen output and enumerates the devices.
    HostDevices hostDevices(HostDevices::Options::FromEnvironment());
    MainWindow window;
    ProgramStart::ShowMainWindow(app, window, app.arguments());
    return app.exec();
}
