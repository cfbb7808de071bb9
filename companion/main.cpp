// StyloraUIService: the UI companion.

#include "companion/MainWindow.h"

#include <QApplication>

// The inner block destroys the window, then the application, before the exit code is returned.
int main(int argc, char* argv[])
{
    int result;
    {
        QApplication application(argc, argv);
        MainWindow window;
        window.show();
        result = application.exec();
    }
    return result;
}
