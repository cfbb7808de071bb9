#pragma once

// The setup guide's window: a frameless 870 x 600 wizard. Its construction does all of the
// guide's start-up work (the settings check, the language file, the application scan, the
// device scan); then main shows it, closes it or takes the skip path (LaunchMainProgram).
//
// Which pages the wizard offers follows the device case (UpdateDeviceCase): one flag per page
// after the welcome page and one page dot per enabled page in the bottom bar; checking dot k
// shows the k-th enabled page. FINISH saves the devices' settings and the application list,
// starts the main program (beside the guide, or where the build puts it) and closes the window.
//
//   MainWindow.cpp        construction, configuration and language, device objects, drag
//   MainWindowPages.cpp   the device case, the page dots and the navigation
//   MainWindowFinish.cpp  the application scan, FINISH and the skip path
//
// GUI thread, except ReceiveAppListResult (the scan thread).

#include "guide/GuideRecords.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <array>
#include <atomic>
#include <memory>

class QButtonGroup;
class QRadioButton;
class QSettings;

namespace guide {

class CSoftInfo;
class CTablet;
class DeviceDiscovery;
class GuideForm;
class GuidePages;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The device cases (m_iDeviceCase).
    enum DeviceCase {
        NoDevice = 0,
        PenDevicesOnly = 1,
        PenDevicesAndOneRemote = 2,
        PenDevicesAndRemotes = 3,
        RemotesOnly = 4,
        OneRemoteOnly = 5,
    };
    // The wizard pages after the welcome page, in page order; stacked widget index = page + 1.
    enum Page {
        DevicesPage = 0,
        TabletButtonsPage,
        PenPressurePage,
        MappingPage,
        RemoteOrientationPage,
        ApplicationsPage,
        ThankYouPage,
        PageCount
    };
    static constexpr int kWelcomeIndex = 0;
    static constexpr int kMaxPageDots = 10;
    static constexpr int kPageDotSpacing = 25;
    static constexpr int kPageDotSize = 10;
    static constexpr int kPageDotY = 13;
    // A press above this y (window coordinates) drags the window.
    static constexpr int kDragBandHeight = 50;
    // Before the main program is started.
    static constexpr int kMainProgramPauseMs = 100;
    // The main program's file name: "Stylora" with the platform's suffix for programs
    // ("Stylora.exe" on Windows).
    static const QString MainProgramName;
    // Where the build puts the main program, from the guide's folder ("../app").
    static const QString MainProgramBuildFolder;
    // The main program to start: beside the guide where the two are installed together, else
    // in the build's folder of the main program; the one beside the guide when neither is a
    // file (its start then fails with a log line).
    static QString MainProgramPath();
    // The maker's product-registration page.
    static const char* const RegistrationAddress;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The configuration check and copy, the language file and the first device picture.
    void InitConfigAndLanguage();
    // Evaluates which devices are connected, sets the page flags and dots; true when at
    // least one device is connected.
    bool UpdateDeviceCase();
    // Replaces the page dots by count new ones (at most ten; none for 0 or less).
    void CreatePageDots(int count);
    // Starts the installed-application scan unless one runs.
    void StartAppScan();
    // The skip path: writes the application list and starts the main program.
    void LaunchMainProgram();

    // The state main and tests look at.
    bool SkipFlag() const { return m_bSkip; }
    int DeviceCaseValue() const { return m_iDeviceCase; }
    bool PageEnabled(Page page) const { return m_bPageEnabled[page]; }
    GuideForm& Form() const { return *ui; }
    QButtonGroup* PageDotGroup() const { return m_pPageDotGroup; }
    QButtonGroup* RemoteOrientationGroup() const { return m_pRemoteGroup; }
    DeviceDiscovery& Devices() const { return *m_pDiscovery; }
    CSoftInfo* AppScan() const { return m_pSoftInfo.get(); }
    bool AppScanRunning() const { return m_bScanRunning.load(); }

    // The scan's result (connected directly: runs on the scan thread).
    void ReceiveAppListResult(bool result);
    // Dot num was checked (flag true) or unchecked.
    void on_RadioBtnToggled(int num, bool flag);

public slots:
    void onPenTabletDeviceConnect(int index, short type);
    void onRemoteDeviceConnect(int index, short type, guide::REMOTEXMLDATA* remote);

private slots:
    // Connected by object name.
    void on_GuidSetupBtn_clicked();
    void on_ManualSetupBtn_clicked();
    void on_NextButton_clicked();
    void on_PreviousButton_clicked();
    void on_COMPLETE_clicked();
    void on_SkipButton_clicked();
    void on_FinishButton_clicked();
    void on_stackedWidget_currentChanged(int arg1);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The device picture of the current case, centred.
    void ShowDevicePicture();
    // The device set changed: evaluate the case again.
    void ReevaluateDeviceCase();
    // The store of a new device object gets the default remote name and the screen count.
    void PrepareDeviceObject(CTablet& tablet) const;
    // Waits for a scan that has not finished.
    void WaitForAppScan();
    // The application list through a device object without a device; false when not saved.
    bool SaveAppListWithoutDevice();
    // Starts the main program (MainProgramPath), without arguments; a failure is logged.
    void StartMainProgram(bool logAtInfo);
    // The stacked widget index of the num-th enabled page, or -1.
    int IndexOfEnabledPage(int num) const;
    void SetPageFlags(int deviceCase);
    void RemovePageDots();
    // Without a device, "Scan for devices" stands in Next's place on the devices page, alone.
    void ShowScanInNextsPlace();

    std::unique_ptr<GuideForm> ui;
    GuidePages* m_pPages = nullptr;
    DeviceDiscovery* m_pDiscovery = nullptr;
    std::unique_ptr<QSettings> m_pLanguageSettings;

    int m_iDeviceCase = NoDevice;
    std::array<bool, PageCount> m_bPageEnabled{};
    bool m_bCaseValid = false;
    QRadioButton* m_pPageDots[kMaxPageDots] = {};
    QButtonGroup* m_pPageDotGroup = nullptr;
    QButtonGroup* m_pRemoteGroup = nullptr;

    // Set when a pen display was found at start-up: main takes the skip path.
    bool m_bSkip = false;
    std::unique_ptr<CSoftInfo> m_pSoftInfo;
    // True while a scan was started and has not reported failure (written by the scan thread).
    std::atomic<bool> m_bScanRunning{false};
    bool m_bRegistrationOpened = false;

    bool m_bDragging = false;
    QPoint m_LastGlobalPos;
};

} // namespace guide
