/*
 * Builds the companion window's bare layout; each part is created as a child of the window, so Qt
 * frees them with it and the form's pointers must not be used after the window is gone.
 */
#include "companion/CompanionForm.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

void CompanionForm::setupUi(QMainWindow* window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    window->resize(202, 137);
    centralwidget = new QWidget(window);
    centralwidget->setObjectName(QStringLiteral("centralwidget"));
    window->setCentralWidget(centralwidget);
    menubar = new QMenuBar(window);
    menubar->setObjectName(QStringLiteral("menubar"));
    menubar->setGeometry(QRect(0, 0, 202, 23));
    window->setMenuBar(menubar);
    statusbar = new QStatusBar(window);
    statusbar->setObjectName(QStringLiteral("statusbar"));
    window->setStatusBar(statusbar);
    window->setWindowTitle(QStringLiteral("MainWindow"));
}
