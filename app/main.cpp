// The main program: the driver engine and its settings window with the tray icon.

#include "app/HostDevices.h"
#include "app/window/MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/SingleApplication.h"
#include "app/startup/UserFolderSetup.h"

#include <QDialog>

#include <memory>

int main(int argc, char** argv)
{
    ProgramStart::HoldEndRequests();
    SingleApplication app(ProgramStart::InstanceId, argc, argv);
    if (app.isRunning()) {
        // A later start only brings the running window forward; it writes no log line.
        app.sendMessage(ProgramStart::ShowMessage, ProgramStart::ShowMessageTimeoutMs);
        return 0;
    }
    // Outlives the window: a temporary user folder goes with it.
    UserFolderSetup userFolder;
    ProgramStart::PrepareProcess(app, userFolder);

    // Before the window: its constructor opens the pen output and enumerates the devices.
    HostDevices hostDevices(HostDevices::Options::FromEnvironment());
    MainWindow window;
    ProgramStart::ShowMainWindow(app, window, app.arguments());
    const std::unique_ptr<QDialog> notice = ProgramStart::ShowUserFolderNotice(window, userFolder);
    return app.exec();
}
