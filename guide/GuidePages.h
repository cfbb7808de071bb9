#pragma once

// What the setup guide's window does with its pages: their texts, the display choices of the
// mapping page (with the guide's screen table) and the orientation choice of the remote page.
// The window owns the form and this object and wires the groups' signals. GUI thread only.

#include <QObject>

#include <functional>
#include <vector>

class QButtonGroup;
class QWidget;

namespace platform {
struct DisplayAdapter;
}

namespace guide {

class GuideForm;

class GuidePages : public QObject {
    Q_OBJECT

public:
    // form's objects must outlive this object; the display choices become children of
    // window (in the form's ScreenRadioLayOut).
    GuidePages(GuideForm& form, QWidget* window);

    // Run first by LoadGuideTexts (the window's application scan).
    void SetAppScanStarter(std::function<void()> startAppScan) { m_StartAppScan = std::move(startAppScan); }

    // Starts the application scan, then sets the texts of the pages from the language file,
    // each with its English text as the fallback, and centres the multi-line texts.
    void LoadGuideTexts();
    // Once per run: the guide's screen table from the display list the main program uses too
    // (DisplayList: the toolkit's screens on the host, STYLORA_SCREENS when set, the system's
    // displays on Windows), the display count (the displays listed) and the display choices
    // ("All Displays" checked, then "Display 1" to at most "Display 9"). Without a display the
    // table stays empty, no choice is made and the reason is logged.
    void InitScreenRadioButtons();
    // Puts the four orientation buttons into group with their ids (1 to 4, rotation = id - 1)
    // and connects its idToggled to on_RemoteRadioBtnToggled.
    void AddRemoteOrientationButtons(QButtonGroup* group);

    QButtonGroup* ScreenGroup() const { return m_pScreenGroup; }

    // Tests: the display list (an empty function restores DisplayList::Adapters).
    static void SetDisplayListForTesting(std::function<std::vector<platform::DisplayAdapter>()> list);

    static constexpr int kMaxDisplayChoices = 9;

public slots:
    void on_ScreenRadioBtnToggled(int num, bool flag);
    void on_RemoteRadioBtnToggled(int num, bool flag);

private:
    GuideForm& m_Form;
    QWidget* m_pWindow;
    QButtonGroup* m_pScreenGroup = nullptr;
    std::function<void()> m_StartAppScan;
    bool m_bScreensBuilt = false;
};

} // namespace guide
