#pragma once

class QMainWindow;
class QMenuBar;
class QStatusBar;
class QWidget;

// The companion window's form: a central widget, a menu bar and a status bar.
class CompanionForm {
public:
    void setupUi(QMainWindow* window);

    QWidget* centralwidget = nullptr;
    QMenuBar* menubar = nullptr;
    QStatusBar* statusbar = nullptr;
};
