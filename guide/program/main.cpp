// The setup guide: started with "/mini", it shows the wizard that introduces the connected
// devices, writes their first settings and starts the main program.

#include "guide/GuideStart.h"
#include "guide/MainWindow.h"
#include "simulation/SimulatedDevices.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    guide::GuideStart::PrepareProcess(app);

    // The host's simulated devices, as the main program plugs them in.
    std::unique_ptr<SimulatedDevices> devices = SimulatedDevices::FromEnvironment();

    guide::MainWindow window;
    guide::GuideStart::LoadFonts(app, guide::GuideStart::RegularFontPath, guide::GuideStart::BoldFontPath);
    return guide::GuideStart::Run(app, window, app.arguments());
}
