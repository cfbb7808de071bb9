#pragma once

// The UI companion's window (StyloraUIService): frameless, translucent, of no size, so nothing
// is seen. At its construction it reads the screen rectangle the main program publishes
// (platform/ScreenAreaData.h) once and writes it as one debug message; without the block it
// runs without it. The main program finds the window by its title.

#include "companion/CompanionForm.h"
#include "platform/ScreenAreaData.h"
#include "platform/SharedMemory.h"

#include <QMainWindow>

#include <memory>
#include <string>

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    static constexpr const char* Title = "StyloraUIService";

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The rectangle read at the start; nullptr when there was none.
    const platform::SCREENAREADATA* screenArea() const { return m_pScreenArea; }

    // The block's name: platform::kScreenAreaName, or a test's own.
    static std::string ScreenAreaName();
    static void UseScreenAreaNameForTesting(const std::string& name);

private:
    CompanionForm* m_pForm;
    std::unique_ptr<platform::SharedMemory> m_hScreenArea; // mapped while the window lives
    const platform::SCREENAREADATA* m_pScreenArea = nullptr;
    QWidget* m_pWidget = nullptr; // never set
};
