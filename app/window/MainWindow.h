#pragma once

// The settings window of the main program: one instance for the whole run, made by main, and
// the root of the program's GUI side (g_pMainWindow).
//
// The constructor builds the form and the frame (frameless, translucent, drop shadow, the left
// list), runs the configuration start-up (InitConfig), opens the pen output
// (CPentabletDriver::Init), fills the screen tables and runs Init: the service events, the
// device-notification registration, the UI companion's memory, hid_init, the action thread
// and the first device enumeration. The destructor closes every device, then stops the
// action thread, then frees the settings store.
//
// The frame: drag by the title band with the position remembered per screen in dialogpos.ini,
// placement when shown, close and minimise to the tray, the tray icon with its TrayMenu.
// Methods whose roles belong to the pages are still empty here.

#include "ui/home/HomeCellList.h"
#include "engine/action/MultiDrData.h"
#include "engine/devices/DisplayTableSwitchView.h"
#include "records/KeyRecords.h"
#include "records/PressBezier.h"
#include "platform/ScreenAreaData.h"

#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Ui {
class MainWindow;
}

class ActionThread;
class CTablet;
class CustomizeMenu;
class DataAction;
class DeviceDiscovery;
class DiagnosisFunction;
class DisplayEnumeration;
class FixLengTextButton;
class DriverDownload;
class EditAppDialog;
class JingXiMode;
class NumberCombox;
class PenDataRoute;
class PenPressureDialog;
class PentabletWidget;
class RadialDialog;
class RemoteWidget;
class Ui_MainWindow;
class VegaSettingQSlider;
class WireHPMessage;
class QButtonGroup;
class QPushButton;
class QListWidgetItem;
class QNetworkAccessManager;
class QNetworkReply;
class QSignalMapper;
class QTextEdit;
class QVBoxLayout;
class ScreenCalibrate;
class ServiceEvents;
class VegaScreenSelectArea;
class VegaWorkAreaWidget;
struct DISPLAYDATA;
struct TABLETAPPCONFIG;
struct TABLETXMLDATA;
struct tagRemote_XMLData;

namespace platform {
class SharedMemory;
struct NativeEvent;
}
class QTimer;

class MainWindow;
// The one settings window; set by Init.
extern MainWindow* g_pMainWindow;
// Whether the window's key buffer holds a key set copied from a remote page.
extern bool g_bRemoteKeysCopied;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // The UI companion's memory: "Local\SUI_QT_SHAREDMEMERYDATA", 16 bytes.
    static constexpr const char* ScreenAreaMappingName = platform::kScreenAreaName;
    static constexpr int ScreenAreaMappingSize = sizeof(platform::SCREENAREADATA);
    static constexpr int SavedPositionCount = 10;
    // The screen tables are refilled this long after the displays changed.
    static constexpr int DisplayChangeDelayMs = 1500;

    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The second stage of construction: 1 when it ran to its end, 0 when the
    // device-notification registration or hid_init failed.
    int Init();

    // Makes the tray icon once per run and shows it; later calls do nothing.
    void CreateTrayIcon();
    QSystemTrayIcon* trayIcon() const { return m_pTrayIcon; }

    // The configuration start-up, run once by the constructor before any page is filled and
    // before any device is opened: the language name, the user folder brought up to date
    // with the shipped settings files (StartupConfig::RefreshUserFolder), the on-screen
    // action label (g_pLrc), name_config.ini (g_pNameConfigSettings), the language file
    // (g_pLanguageSettings and the language texts), the settings store (g_pXmlConfig), and
    // the label's connection to OnShowLabel. It loads no device.
    void InitConfig();
    // The configuration version of a settings file (StartupConfig::GetXMLFileVersion).
    QString GetXMLFileVersion(QString fileName);
    // Whether fileName has the shipped config.xml's configuration version; m_strConfigVersion
    // gets the shipped one (StartupConfig::GetConfigXMLFileVersion).
    bool GetConfigXMLFileVersion(QString fileName);
    // Copies a folder's content into another (StartupConfig::CopyDirectory).
    bool CopyDirectory(QString fromFolder, QString toFolder, bool overwrite);
    // Reads the application list and its notes from config.xml (under g_TabletsMutex) and
    // publishes the names to the engine's threads (AppListNames). Run before any device's
    // settings are loaded: a device keeps its settings for registered applications only, and
    // its next save drops the sections of the others.
    void LoadApplicationList();

    // Opens the service's events, sets "Global\DravikDriver_Open" and returns whether the
    // other vendor's driver is installed.
    bool OpenWintabSwitchEvents();
    // The key pod alone was installed (HKLM "SOFTWARE\Stylora\DriverInfo" "InstallType").
    bool IsRemoteOnlyInstall();
    // Builds the left navigation list. Run again, it empties the list first, and the home
    // cells with it.
    void InitLeftList();
    // The pen-display page's device name and, for a pen display, its banner: the name of
    // m_pCurTablet's settings record; nothing without a current device.
    void ShowPenDisplayBanner();
    // Places a help button after its label.
    void PlaceTipsButton(QWidget* label, QWidget* tipsButton, int maxWidth);
    // Puts the language texts onto the form, once, while the window is built
    // (MainWindowLanguageTexts.cpp): the texts with a built-in English text whatever the file
    // holds, the form's own texts only where the file holds one; then the orientation entries,
    // the colour list, the help buttons after their labels and the widgets hidden until used.
    void SetLanguageTexts();
    // A page of the form built when first shown or needed (Ui_MainWindow::Page): the texts,
    // connections and states the window gave it at start are put in, in the same order, as if
    // it had been built with the window (MainWindowLazyPages.cpp).
    void OnFormPageBuilt(int page);
    // A display orientation was chosen in comboBox_DisplaySwitch.
    void on_DisplaySwitchIndexChanged(int index);

    // --- the mapping page's side of the window (MainWindowMapping.cpp) ---
    // The preference pages' set-up, once, by the constructor: the colour modes' "applied"
    // marks hidden, the display-switch note hidden, the monitor picker's menu placed and
    // wired to on_mapping_display_IndexChanged.
    void InitPreferenceUI();
    // The monitor picker chose entry index: record 0 of g_DisplayTable (the pen display) takes
    // monitor index + 1 with its orientation, size and mode, and takes part in switching. An
    // entry that names no monitor changes nothing.
    void on_mapping_display_IndexChanged(int index);
    // Opens every connected device once (DeviceDiscovery). Always 0.
    int EnmuTabeltDevice();

    const QString& LanguageName() const { return m_strLanguageName; }
    const QString& AppsPath() const { return m_strAppsPath; }
    const QString& ConfigVersion() const { return m_strConfigVersion; }
    bool WacomDriverInstalled() const { return m_bWacomDriverInstalled; }
    bool VisualHidOpen() const { return m_bVisualHidOpen; }
    bool MenuDropAlignment() const { return m_bMenuDropAlignment; }
    DataAction* dataAction() const { return m_pDataAction; }
    bool IsActionThreadRunning() const;
    bool HasScreenAreaMapping() const;
    const QPoint& SavedWindowPos(int screen) const { return m_SavedWindowPos[screen]; }
    QListWidgetItem* homeItem() const { return m_pHomeItem; }
    QListWidgetItem* separatorItem() const { return m_pSeparatorItem; }
    QListWidgetItem* preferencesItem() const { return m_pPreferencesItem; }
    Ui::MainWindow* form() const { return ui; }

    // --- device pages (MainWindowDevices.cpp) ---
    // Connects a new CTablet's connect signals (queued) and its pen data route.
    void WatchTablet(CTablet* tablet);
    // Adds the page, left-list item, tab and home cell of a pen device.
    void InsertTabletWidgetUI(int slot, short deviceType);
    // Adds the page, left-list item, tab and home cell of a remote.
    void InsertRemoteWidgetUI(tagRemote_XMLData* remote, bool select, int slot);
    // Shows (connected) or hides the pen items, their cells and the spacer.
    void UpdateDeviceListItems(bool connected, short deviceType);
    // A pen device's battery reading: its page and cell, and the low-battery balloon.
    void UpdateTabletBatteryDisplay(int percent, int charging, int slot);
    // The low-battery balloon, when the tray icon exists and the window is hidden.
    void ShowLowBatteryMessage(QString title, int percent);
    HOMECELLDATA MakeHomeCellData(int deviceType, QListWidgetItem* owner, QString name, int penKind, QString model);
    void UpdateHomeCells();
    int RemoveCellByItem(QListWidgetItem* owner);
    void UpdateHomeCellBattery(QListWidgetItem* owner, bool charging, int percent);
    void UpdateHomeCellName(QListWidgetItem* owner, QString name);
    // Refreshes the preference page of m_pCurTablet from its record (MainWindowPreferences.cpp),
    // then brings the first pen display's work area and switching overlays up to date. The
    // page's widgets are refreshed only once it is built (ShowPreferencePage).
    void UpdatePreferencePage();
    void ShowPreferencePage();
    // Disable Buttons as the record holds it; a change is stored and saved as a click's, the
    // page built or not.
    void ShowTabletKeysDisabled(bool disabled);
    // Recalibrate's enabled state, kept while the preferences page is not built.
    void SetRecalibrateEnabled(bool enabled);
    // --- switching between applications (MainWindowAppSwitch.cpp) ---
    // Sends the device side of the application's settings to every device: the corner light of
    // each pen tablet, of each pen tablet behind a receiver and of a 24-inch pen display (off
    // while the device is turned with its keys switched off), and each Key Pod's ring colour,
    // dial sensitivity and key labels, 1 ms apart, with that configuration put in force. A
    // device without its settings, or a Key Pod whose own configuration's id is 100 or more,
    // gets nothing; the others still do.
    void ApplyAppConfig(QString appPath);
    // Shows the bar's selected application on the remote pages (true; their devices get it
    // while the window is in front) or on the pen pages (false).
    void UpdateUIForCurrentApp(bool forKeyPods);
    // Whether the settings window is the desktop's foreground window.
    bool IsForegroundWindow() const;
    // The shown name of the application chosen in the bar.
    const QString& currentAppDisplayName() const { return m_curAppDisplayName; }
    // The diagnostics dialog opened or closed: it wants the pen data while open.
    void SetDiagnosticsOpen(bool open);

    CTablet* currentTablet() const { return m_pCurTablet; }
    const QList<PentabletWidget*>& pentabletWidgets() const { return m_PentabletWidgetList; }
    const QList<RemoteWidget*>& remoteWidgets() const { return m_RemoteWidgetList; }
    const QList<HOMECELLDATA>& homeCellList() const { return m_HomeCellList.list(); }
    QListWidgetItem* largePenItem() const { return m_pLargePenItem; }
    QListWidgetItem* thinPenItem() const { return m_pThinPenItem; }
    QWidget* pageOfItem(QListWidgetItem* item) const { return m_ListItemPageMap.value(item); }
    QListWidgetItem* itemOfPage(QWidget* page) const { return m_ListItemPageMap.key(page); }
    const PenDataRoute* penDataRoute() const { return m_pPenDataRoute; }

signals:
    void HideDialog();
    void VegaDisConnect();
    void PenTabletChange();
    void CheckShowChangeDriver();
    void DongleConnect(bool bConnect, int TabletID);
    void PenMovePos();
    void CurAppChange();

public slots:
    // Places the window (the remembered position on the screen, else centred) and shows it
    // normal, raised and active.
    void OnShowDriver(bool bFirstOpenDriver = false);
    // Shows a text in the on-screen action label, hidden again after 1200 ms.
    void OnShowLabel(QString smg);
    // Shows a list in the on-screen action label with line index marked (the remote's dial
    // modes), hidden again after 1200 ms.
    void OnShowRinglrc(QStringList* list, int index);
    // A later start's message: show the window (the text is not looked at).
    void openImage(QString);
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void onClickListItem(QListWidgetItem* item);
    // The displays changed: the logical table is emptied and On_DisplayChange runs after
    // DisplayChangeDelayMs (displayChangeTimer, restarted by each notification).
    void OnDisplayChangeNotified();
    // Refills the logical table from the toolkit, enumerates the displays again
    // (onDeskScreenChanged) and brings the first pen display's overlays up to date.
    void On_DisplayChange();

    // The device list chose a device: classValue is its type, pageIndex its page (from 1).
    void onSelectpreferenceItem(int classValue, int pageIndex);
    // The pen display's quick brightness and contrast, sent to the current device (0..100).
    void on_VegaBrightQSliderValueChanged(int value);
    void on_VegaContrastQSliderValueChanged(int value);
    void onCurAppChange();
    void RgbAppliedBtnMessage(int id);
    void ReceivMultiData(CTablet* tablet, MULTIDRDATA data, bool isEraserData, int curPenID, QString mac);
    void ReceivActionMsg(int tabletId, int msgId, int msgData);
    void ReceiveRemoteOtherData(tagRemote_XMLData* remote, short type, int value, int charging);
    // The bar chose an application: the pages show its settings (the catch-all entry, index 1,
    // without the edit buttons), the engine uses it while the window is in front, and then the
    // devices get its settings at once.
    void onSelectAppItem(QString path, int index);
    // The profile family of a well-known application ("Corel Painter" gives "Painter"); any
    // other path is returned as it is.
    QString GetDefaultAppName(QString appPath);
    // Saves every setting of the current device; nothing without one.
    void OnUpdateApp();
    void OnAddApplication();
    void SettingMenuSelectedAction(QString text, int id);
    // A device could not be opened: the notice box with "Common.tips1".
    void OnOpenDeviceFailed();
    void onPenTabletDeviceConnect(int slot, short deviceType);
    void onRemoteDeviceConnect(int slot, short deviceType, tagRemote_XMLData* remote);
    void onTurnHomeClickedWidget(QListWidgetItem* item);
    void onPushButtonEditDisplayNameClicked(int slot);
    // A remote page's request (MainWindowRemotes.cpp): 100-199 rename, 200-299 copy the named
    // remote's settings, 999 the application's display name, above 1000 low battery.
    void onRemoteQStringAndIntSignal(QString text, int code, tagRemote_XMLData* remote);
    // A remote page's copy (all 20 keys of set curTab into the window's buffer, for any
    // remote) or paste (the buffer's keys up to the first without a function), on the page
    // whose record remote is (nothing when no page with a device has it); saved.
    void onRemoteCopyAndPasteFun(bool isCopy, int curTab, tagRemote_XMLData* remote);

    // --- settings menu and the export of settings (MainWindowSettingsMenu.cpp) ---
public slots:
    // Settings-menu entry 1: the "Export User Settings" dialog, with the one-application
    // export offered for the Key Pod whose page is selected.
    void onExportConfiguration();
    // Settings-menu entry 2: the import of a settings file (MainWindowImport.cpp). A .pcfg
    // replaces config.xml whole and every device's settings are loaded again; any other file
    // is one application's Key Pod settings, merged into the selected Key Pod.
    void onImportConfiguration();

public:
    // The Key Pod page shown for the left list's current item; null for any other page.
    RemoteWidget* SelectedRemotePage() const;
    // The Key Pod page whose record remote is, while a device in the slots holds the record;
    // else null. remote is compared, never read.
    RemoteWidget* RemotePageOfRecord(const tagRemote_XMLData* remote) const;
    // An OK-only notice with text, closed with the window's dialogs.
    void ShowNotice(const QString& text);

    // --- the settings menu's other entries and renaming (MainWindowSettingsMenu.cpp,
    // MainWindowRenaming.cpp) ---
public:
    // The pen pages' two edit buttons behind the application name: at (w + 35, 26), w the
    // width of LargePenAPPNameLabel's text in its font, at most the label's width.
    void MoveEditAppButton();
    // The current application's name on every Key Pod page, device page and both pen pages.
    void SetCurAppDisplayName(QString name);
    // Renames a Key Pod through its own rename dialog (at most 20 characters); a name another
    // remote has gets "#" appended (at most 10, else the rename is refused); the whole
    // remote is saved (MainWindowRemotes.cpp).
    void RenameRemoteDevice(QString name, int slot, tagRemote_XMLData* remote);
    // The settings of the remote named sourceName replace those of the page whose record
    // remote is (its own and per-application configurations, sleep time, orientation,
    // brightness), sent to it and saved; its name stays. A source gone meanwhile is told in a
    // notice, a page gone is logged; either copies nothing.
    void CopyRemoteSettings(QString sourceName, int slot, tagRemote_XMLData* remote);
    // Settings-menu entry 0: after a confirmation, removes the selected application from the
    // bar, the application list and config.xml, with its records of the current device and of
    // every remote page (MainWindowAppBar.cpp).
    void OnDeleteApp();
    // Fills the application bar with the catch-all entry and the registered applications and
    // selects the catch-all entry (MainWindowAppBar.cpp).
    void UpdateAppListUI();
    // Settings-menu entry 5: the diagnostics dialog, run modally (MainWindowDiagnosis.cpp).
    // While it runs, m_pDiagnosis gets the live data, device changes and low-lag replies.
    void ShowDiagnosis();
    // The Wintab library's file version in the system folder: text gets the version ("32:" B
    // "  64:" A under WOW64), or the failure's text with the result false.
    bool TestWintableDll(QString& text);
    // The open diagnostics dialog, or null.
    DiagnosisFunction* diagnosis() const;
    // The application rename dialog, once the edit button was used; else null.
    EditAppDialog* editAppDialog() const { return m_pEditAppDialog; }
    // Tests: the application chosen in the application bar (index 1 the catch-all entry), as
    // choosing it in the bar sets it.
    void SetCurrentAppForTesting(const QString& path, int index, const QString& name)
    {
        m_curAppPath = path;
        m_curAppIndex = index;
        m_curAppDisplayName = name;
    }

public slots:
    // A home cell's rename request: a device page's device through EditDeviceName, a Key Pod
    // through RenameRemoteDevice; the pen entries have no name of their own.
    void onHomeItemClickedRenameButton(QListWidgetItem* item);
    // The edit buttons beside the application name (pen pages, device pages' RenameApp): the
    // application rename dialog; nothing for the catch-all entry.
    void onEditApplicationButtonClicked();
    // The dialog's result: shown everywhere, kept in g_mapAppListNotes and saved.
    void onEditApplicationNameNotes(QString name, QString notes);

private:
    EditAppDialog* m_pEditAppDialog = nullptr;
    // The diagnostics dialog's device list follows a device arrival or removal.
    void RefreshDiagnosisDevices();
    QPointer<DiagnosisFunction> m_pDiagnosis;

private:
    // The settings of every occupied slot loaded again from config.xml, the pages handed their
    // new records (MainWindowImport.cpp).
    void ReloadAllDeviceSettings();
    // Remote records dropped by a reload that a page may still show; freed with the window.
    std::vector<std::unique_ptr<tagRemote_XMLData>> m_RetiredRemoteRecords;

private slots:
    // Connected by name to the form's widgets.
    void on_MinipushButton_clicked();
    void on_ClosedpushButton_clicked();
    void on_btn_setting_clicked();
    void on_listWidget_left_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillLogicScreens();
    void WatchDisplayChanges();
    void CreateScreenAreaMapping();
    void StartActionThread();
    void OnTabletCreated(CTablet* tablet);

    Ui::MainWindow* ui = nullptr;

    // The device whose pages are shown; changed only through SetCurrentTablet.
    CTablet* m_pCurTablet = nullptr;
    KEYFUNDATA m_CopyKeyBuffer[20];
    QMap<QListWidgetItem*, QWidget*> m_ListItemPageMap;
    QString m_strExeName;
    QSystemTrayIcon* m_pTrayIcon = nullptr;
    bool m_bTrayCreated = false;
    DataAction* m_pDataAction = nullptr;
    ActionThread* m_pDataActionThread = nullptr;
    DeviceDiscovery* m_pDeviceDiscovery = nullptr;
    std::unique_ptr<ServiceEvents> m_pServiceEvents;
    int m_curAppIndex = 1;
    QString m_curAppPath;
    QString m_curAppDisplayName;
    // The pages built late (MainWindowLazyPages.cpp): their part of the start, and the state
    // kept for them while they are not built.
    void InitPenPages();
    void InitRadialPage();
    void InitPreferencesPage();
    void SetPenPagesTexts();
    void SetRadialPageTexts();
    void SetPreferencesTexts();
    // The displays' part of the preferences page (EnumDisplays), from the last enumeration.
    void ShowDisplaysOnPage();
    // Whether the pen pages' edit buttons are shown (the application chosen is not the
    // catch-all entry).
    bool m_bEditAppButtonsShown = false;
    // Refreshes of the pen pages from the current device and application skipped while they
    // were not built, made when they are: the pen pictures (their suffix),
    // the combos and brush levels, the device buttons, the application's name.
    struct PenPagesPending {
        std::optional<QString> pictures;
        bool keys = false;
        bool deviceTabs = false;
        bool appName = false;
    } m_PenPagesPending;
    // What the preferences page shows, kept while it is not built and put in when it is: the
    // page of the stack, Disable Buttons as the device's arrival set it, Recalibrate's state,
    // the pen display's replies (brightness, contrast, wake with pen, the colour mode applied)
    // and whether the refresh from the current device is due.
    struct PreferencesShown {
        bool refreshPending = false;
        std::optional<bool> displayPage;
        bool tabletKeysDisabled = false;
        std::optional<bool> recalibrateEnabled;
        std::optional<int> brightness;
        std::optional<int> contrast;
        std::optional<bool> wakeWithPen;
        std::optional<int> appliedColorRow;
        std::optional<QString> calibration1Note;
        std::optional<QString> calibration2Note;
        std::optional<int> colorListRow;
    } m_PreferencesShown;
    void ShowPendingPenPages();
    void ShowPendingPreferences();
    // A level the pen display reported, on its slider (signals blocked) or kept for it.
    void ShowDisplayLevel(std::optional<int>& kept, VegaSettingQSlider* Ui_MainWindow::*slider, int level);
    // The date a calibration was applied, in its note or kept for it.
    void ShowCalibrationNote(std::optional<QString>& kept, QTextEdit* Ui_MainWindow::*edit, const QString& note);
    // The last enumeration's monitor names (display 1 first) and pen display (0: none).
    QStringList m_MonitorNames;
    int m_PenDisplayIndex = 0;
    // One combo box per sector of the radial menu.
    static constexpr int kRadialComboCount = 8;
    NumberCombox* m_RadialCombos[kRadialComboCount] = {};
    QListWidgetItem* m_pHomeItem = nullptr;
    QListWidgetItem* m_pLargePenItem = nullptr;
    QListWidgetItem* m_pThinPenItem = nullptr;
    QListWidgetItem* m_pSeparatorItem = nullptr;
    QListWidgetItem* m_pPreferencesItem = nullptr;
    bool m_bPenDataPage = false;
    QPoint m_SavedWindowPos[SavedPositionCount];
    bool m_bRemoteOnlyInstall = false;
    int m_DriverVerionID = 0;
    bool m_bVisualHidOpen = false;
    bool m_bWacomDriverInstalled = false;
    bool m_bMenuDropAlignment = false;
    std::unique_ptr<platform::SharedMemory> m_hScreenAreaMapping;
    void* m_pScreenAreaView = nullptr;
    bool m_bNotCheckUpdate = false;
    bool m_bNotShowWiredConMessage = false;
    QString m_strLanguageName;    // user-interface language file base name ("English")
    QString m_strAppsPath;        // the user's profile folder, ending in "/apps/"
    QString m_strConfigVersion;   // the shipped config.xml's configuration version
    QString m_strDriverVersion;
    QButtonGroup* m_pDisplaySwitchGroup = nullptr;
    QButtonGroup* m_pColorModeGroup = nullptr;
    QSignalMapper* m_pPenTabMapper = nullptr;
    QVBoxLayout* m_pDisplaySwitchLayout = nullptr;
    bool m_bPenDeviceAdded = false;
    int m_curColorTab = 0;
    // The settings store's view of the display table's switching flags.
    DisplayTableSwitchView m_DisplaySwitchView;

    // Device pages (MainWindowDevices.cpp).
    // The home page at start: the eight cells stored, hidden and connected, the top stack's
    // first page, and the driver version ("version" of the driver key, else the program's
    // own) in m_strDriverVersion and lab_version.
    void InitHomePage();
    // The remote page showing the record of this device key, or null.
    RemoteWidget* RemotePageOfKey(const QByteArray& key) const;
    QList<PentabletWidget*> m_PentabletWidgetList;
    QList<RemoteWidget*> m_RemoteWidgetList;
    RemoteWidget* m_pCurRemoteWidget = nullptr;
    HomeCellList m_HomeCellList;
    WireHPMessage* m_pWireHPMessage = nullptr;
    PenDataRoute* m_pPenDataRoute = nullptr;
    bool m_bFollowPenDevice = false;
    bool m_bLowBatteryShown = false;
    bool m_bStartupUpdateNotice = true;
    int m_curPenTabIndex = -1;

    // Switching between applications (MainWindowAppSwitch.cpp).
    void ApplyCornerLight(CTablet* tablet, const QString& appPath);
    void ApplyRemoteAppConfig(RemoteWidget* page, const QString& appPath);
    bool CurrentTabletHasRecord() const;
    // The name on both pen pages, with their edit buttons placed behind it.
    void ShowCurrentAppName(QString name);
    // The window's first activation sends the selected application's settings.
    bool m_bWindowActivated = false;

    // Drag by the title band.
    bool m_bDragging = false;
    QPoint m_DragPos;

public slots:
    // A display-switch check box was toggled: the monitor's record takes part in switching or
    // not (saved for a pen display); the pen display's own box stays ticked.
    void onDisplaySwitchCheckBoxLayoutslot(int id, bool checked);

    // --- hot plug, resume, service events and the foreground application
    // (MainWindowNativeEvent.cpp, MainWindowHotplug.cpp) ---
public:
    // Translates the system's messages (platform::NativeEventTranslation) and hands them to
    // HandleNativeEvent. Always false: the message also goes its default way.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // One notification: device arrival and removal, display change, power, copy data (the
    // session agent's foreground application).
    void HandleNativeEvent(const platform::NativeEvent& event);
    // A device interface arrived: the service events, and one of this system's devices opened
    // in the first free slot.
    void OnDeviceArrival(const QString& interfaceClass, const QString& path);
    // A device interface went: every slot opened at that path is emptied.
    void OnDeviceRemoval(const QString& interfaceClass, const QString& path);
    // The foreground application's path as the session agent sends it (8-bit text in the
    // local code page, already cut at its first zero byte).
    void OnForegroundAppReport(const QByteArray& text);
    // Closes every device and enumerates again (resume from sleep).
    void ReloadDevices();
    // The CustomName under which the device is listed in g_mapTabletNames (empty when none);
    // the entry is taken out.
    QString DeviceNameOfTablet(CTablet* tablet);
    // Group 1: every device's remotes without a group get group 1 (result 0). Group 2: only
    // with a 16-inch pen display in a slot, group 2 (result 1 when any remote got it). Other
    // groups: 0.
    int ChangeRemoteDefaultGroup(int group);
    // Runs On_DisplayChange DisplayChangeDelayMs after the last display change.
    QTimer* displayChangeTimer() const { return m_pDisplayChangeTimer; }

public slots:
    // A device, or a device behind a receiver, went away: its page goes, or is handed over to
    // another connection that still reaches the device.
    void onDeviceDisconnect(int TabletIndex, int type, QString mac);

private:
    // Empties a slot: the devices behind it are disconnected and their records freed under
    // g_TabletsMutex, then the CTablet is deleted outside it.
    void RemoveTabletObject(int slot);
    void DisconnectPenDevice(int slot, CTablet* lost, int type, const QString& mac);
    void DisconnectRemote(int slot, CTablet* lost, const QString& mac);
    // The simulated bus's arrivals and removals, and the device pages' record pointers.
    void WatchHotplug();
    void UnwatchHotplug();
    QTimer* m_pDisplayChangeTimer = nullptr;
    // --- action messages, precision mode and restoring every default -------------------------
    // (MainWindowActions.cpp, MainWindowReset.cpp)
public:
    // Maps the device to the next screen: a pen tablet through the desktop and the monitors, a
    // pen display through the monitors that take part in display switching. Nothing for a
    // device without settings.
    void ChangeMappingScreen(CTablet* tablet);
    // Turns the pen display by 180 degrees from its recorded rotation (record 0 of
    // g_DisplayTable), on the adapter whose first monitor is the pen display.
    void RotatePenDisplay();

private:
    // The pen display's adapter: the first one whose first monitor's id, upper case, contains
    // record 0's MonitorName (a name shorter than 4 characters matches none), with the sides of
    // record 0's mode. Empty adapterName when none is found.
    struct PenDisplayMode {
        std::string adapterName;
        int orientation = 0;
        int longSide = 0;
        int shortSide = 0;
    };
    static PenDisplayMode FindPenDisplayAdapter();
    // Turns the adapter to orientation (the sides swapped for 1 and 3) and lets the change
    // settle; false, logged, when the system refused the mode.
    static bool ChangePenDisplayOrientation(const PenDisplayMode& mode, int orientation);

public:
    // --- the radial menu (MainWindowRadial.cpp) ---
    // Message 406: the pop-up (made once, kept for the run) with the current device's sectors,
    // centred on the cursor. Nothing without a current device.
    void ShowRadialDialog();
    // The current device's first radial set takes the default sectors (lock bytes kept), saved
    // once; the choosers and an open pop-up show them.
    void RestoreRadialDefaults();
    // The eight choosers show the current device's first radial set.
    void ShowRadialSectors();
    // The radial pop-up, once action 406 made it; else null.
    RadialDialog* radialDialog() const { return m_pRadialDialog; }
public slots:
    // Chooser number changed: sector number - 1 of the current set takes the function (action
    // 10: the default set's), saved; too long a function string is refused.
    void OnRadialNumberComboxChange(int number, short functionId, short actionId, QString functionText);
    // The pop-up's settings button: nothing to show.
    void onShowRadialPage();
private slots:
    void on_RadialPicRestoreBtn_clicked();
    void on_RadialPicSaveBtn_clicked();
private:
    // The records of tablet are about to be freed (record-holders hook, g_TabletsMutex held):
    // a pop-up showing them closes and forgets them.
    void ForgetRadialRecords(CTablet* tablet);
    RadialDialog* m_pRadialDialog = nullptr;
public:
    // The settings menu's "restore every default": asks first (ApplyToAllAPP), then restores
    // the remote pages, the pen pages and the current device's radial menu, each saved.
    void ResetAllToDefault();
    // The open precision-mode overlay, or null.
    JingXiMode* jingXiMode() const { return m_pJingXiMode; }

public slots:
    // Stores the precision area (native pixels) in the devices in precision mode.
    void GetBERect(QRect rect);
    // Ends precision mode: the overlay goes and every device leaves the mode.
    void CloseJingxiMode();

private:
    // Connects a device's window-level messages (queued) to ReceivActionMsg.
    void WatchTabletActions(CTablet* tablet);
    // Message 401: opens the overlay on the monitor under the cursor, or closes it.
    void ToggleJingXiMode();
    // While precision mode is on: the device joins it and the overlay reports its area again.
    void JoinJingXiMode(CTablet* tablet);
    // Messages 404 and 405: hide the window when it is active on the item's page, else show
    // the window and, when there is a device (hasDevice), the item's page.
    void ShowOrHideForItem(QListWidgetItem* item, bool hasDevice);
    // Message 590: the pen display turns when its low-lag mode and rotation disagree.
    void OnLowLagReply(int slot, int value);
    // Shows a colour mode as the applied one (MainWindowColorModes.cpp); with sendToDevice it
    // is sent to the device first (a user mode id 10 or 11: the values its record keeps) and a
    // notice tells the user.
    void ApplyColorMode(CTablet* tablet, int mode, bool sendToDevice);
    // The display's low-lag reply for the open diagnostics dialog.
    void SetLogLagModeChecked(bool checked, int slot);
    // The display-switch function's step on the mapping page, when it shows this device.
    void SetMappingScreenIndex(int screenIndex);

    JingXiMode* m_pJingXiMode = nullptr;

    // --- the preference pages (MainWindowPreferences.cpp) ------------------------------------
public:
    // A pen tablet's or the receiver's reported sleep time on the slider (signals blocked):
    // the step at or below it (minutes / 30, positions 1-4), position 5 ("Never") for less
    // than one step and for more than four.
    void UpdatePentabletSleepTimeForUI(int minutes);
    static int SleepSliderPosition(int minutes);
    // The preference defaults of each of the device's sub-devices, written into and sent to
    // that device and saved (the page's controls follow when it is the device shown); nothing
    // for a device that is not in a slot.
    void RestorePreferenceDefaults(CTablet* tablet);
    // Writes the system's menu alignment ("MenuDropAlignment" under HKEY_CURRENT_USER's key of
    // the Windows NT "Windows" settings, REG_SZ, 64-bit view, not broadcast) and keeps
    // m_bMenuDropAlignment in step; false, logged, and nothing changed when the write failed.
    bool SetMenuDropAlignment(QString value);
    // The Pantone row of the colour list, its sub-tab and its logo for the device type: the
    // P3-D65 colour space on type 50, Pantone on type 48.
    void UpdateColorModeTexts(int deviceType);
    // Later roles (still empty).
    void UpdateVirtualControlArea();

private slots:
    void on_PreferenceRestoreBtn_clicked();
    void on_ResetDisplay_clicked();
    void on_DisableTabletBtn_stateChanged(int state);
    void on_PreferDisBtnCheckBox_stateChanged(int state);
    void on_SleepTimeSlider_valueChanged(int value);
    void on_PreferDisBtnVirtualControl_stateChanged(int state);
    void on_PreferWakeWithPenCheckBox_stateChanged(int state);
    void on_PreferDisBtnCuriffset_stateChanged(int state);

    // --- the colour modes (MainWindowColorModes.cpp) ---
public:
    // The list row + 1 of the colour mode last shown as applied; 0 before any.
    int currentColorTab() const { return m_curColorTab; }

public slots:
    // A change in the user-mode dialog, previewed on the current device.
    void onShowCustomRGBChange(int item, int value);

private slots:
    void on_PreferColorListView_currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    // "Set User Mode Preferences": the dialog previews every change, then commits or cancels.
    void on_RgbAppliedCustBtn11_clicked();
    void on_RgbLabelCustomtextEdit11_textChanged();

private:
    void ShowColorModeNotice(int colorModeId);
    void ShowAppliedColorMode(int colorModeId);
    // The APPLIED marker of a colour-list row; null for the gap and outside the list.
    QPushButton* AppliedColorMarker(int row) const;

private:
    // Call with g_TabletsMutex held: the record of m_pCurTablet while it is in its slot.
    TABLETXMLDATA* HeldPreferenceRecord() const;
    // The confirmation box of RESTORE and Reset Display, closed by PenTabletChange and, when
    // asked, by HideDialog.
    bool AskPreferenceReset(bool closeOnRemoval);
    // The panel's preset area (TabletPannelId) and the work area recomputed from it.
    void SetPreferencePanel(CTablet* tablet, qint16 panelId);
    void ClearRotateDisableKey(CTablet* tablet);
    // One apply command (p1 = 1) to the device, while a slot holds it with its record.
    void SendPreferenceDisplayCommand(CTablet* tablet, quint8 p2, quint8 p3, qint8 p5);
    bool m_bMappingHideConnected = false;

    // --- calibration, cursor offset and display controls (MainWindowCalibration.cpp) -----------
    // Each acts on the device it was started for while a slot still holds it (the calibration
    // overlay runs alongside the window, the dialogs modally); the calibration and offset
    // fields are written under g_MappingMutex, which the action thread copies them under.
public:
    // The calibration overlay, once Recalibrate made it; else null.
    ScreenCalibrate* screenCalibrate() const { return m_pScreenCalibrate; }

public slots:
    // Stores one emission of the calibration overlay into the device it calibrates, and saves.
    void GetScreenCalibrate(float fkx, float fky, float fxlc, float fylc);

private slots:
    void on_RecalibrateBtn_clicked();
    void on_DisplayControlLabel3_clicked();
    void on_DisplaySwitchControl_stateChanged(int state);
    void on_DisplaySwitchBtn_clicked();

private:
    ScreenCalibrate* m_pScreenCalibrate = nullptr;
    // The device the running calibration is for.
    QPointer<CTablet> m_pCalibrationTablet;

    // --- pen pages (MainWindowPenPages.cpp, MainWindowPenTabs.cpp) ---------------------------
    // The pen pages edit the current application's set of the current device (m_pCurAppConfig,
    // found by UpdatePenPage) and the pen switches of the device's record. Every write happens
    // under g_TabletsMutex, which the action thread reads them under; the lock is never held
    // across a save or a dialog. m_pCurAppConfig is checked against the device's records before
    // each use and dropped when the device changes or its records are freed.
public:
    // The only way m_pCurTablet changes: the pen pages' set is dropped with it (UpdatePenPage
    // finds the new one).
    void SetCurrentTablet(CTablet* tablet);
    // Refreshes both pen pages from the current device and application: the seven functions
    // (save lock held), the level sliders and brushes, and the pen-display entry of the menus.
    // The widgets are refreshed only once the pages are built (ShowPenPageKeys).
    void UpdatePenPage();
    void ShowPenPageKeys();
    // Puts the pen's default (the application's ready-made profile, else the device's default
    // set) back into the application's set of the device, whole, and saves the pen once.
    void RestoreLargePenDefaults(CTablet* tablet);
    void RestoreThinPenDefaults(CTablet* tablet);
    // Rebuilds the device buttons of both pen pages (at most five, shown with two devices or
    // more) and the pen pictures of the current device.
    void UpdatePenTabletTabs();
    void ShowPenTabletTabs();
    // The two pen pictures of a device type; a type without pictures of its own changes nothing.
    void SetPenPictures(short deviceType);
    void ShowPenPictures(const QString& suffix);
    // One pen picture (pen 0 "lpen", 1 "tpen") with the button at position (0 eraser, 1 middle,
    // 2 bottom, 3 top) lit, or plain, of the device type in force.
    void SetPenButtonPicture(QWidget* label, bool highlight, int penId, int position);
    // The level slider (signals blocked) and brush picture (Brush_1..7) of a pen page.
    void SetLargePenBrushLevel(int level);
    void SetThinPenBrushLevel(int level);
    // The set the device keeps for the application, else its current set; null without a
    // device or its record. Call with g_TabletsMutex held while the result is used.
    TABLETAPPCONFIG* GetTabletAppConfig(QString appName, CTablet* tablet);
    // The default set of the application whose path starts a TABLETAPPCONFIG: its ready-made
    // profile's pen-tablet part (whatever the device), else the device's default set.
    bool GetDefaultAppConfig(TABLETAPPCONFIG* out, const char* appPath, CTablet* tablet);

    TABLETAPPCONFIG* currentAppConfig() const { return m_pCurAppConfig; }
    int penDeviceType() const { return m_nPenDeviceType; }
    static constexpr int kPenTabButtonCount = 5;
    FixLengTextButton* largePenTabButton(int i) const { return m_LargePenTabButtons[i]; }
    FixLengTextButton* thinPenTabButton(int i) const { return m_ThinPenTabButtons[i]; }
    CustomizeMenu* customizeMenu(int penId) const
    {
        return penId == 0 ? m_pLargePenCustomizeMenu : m_pThinPenCustomizeMenu;
    }

public slots:
    void OnLargePenKeyEraserComBoxChange(short id, short iAction, QString strCustom);
    void OnLargePenKey2ComBoxChange(short id, short iAction, QString strCustom);
    void OnLargePenKey1ComBoxChange(short id, short iAction, QString strCustom);
    void OnLargePenKey3ComBoxChange(short id, short iAction, QString strCustom);
    void OnThinPenKeyEraserComBoxChange(short id, short iAction, QString strCustom);
    void OnThinPenKey2ComBoxChange(short id, short iAction, QString strCustom);
    void OnThinPenKey1ComBoxChange(short id, short iAction, QString strCustom);
    void onLargePenEraserLabelHighLight(bool isHighLight);
    void onLargePenTopLabelHighLight(bool isHighLight);
    void onLargePenMidLabelHighLight(bool isHighLight);
    void onLargePenBottomLabelHighLight(bool isHighLight);
    void onThinPenEraserLabelHighLight(bool isHighLight);
    void onThinPenTopLabelHighLight(bool isHighLight);
    void onThinPenBottomLabelHighLight(bool isHighLight);
    // A Customize switch: 1 tilt, 2 buttons, 3 mouse mode off, 4 tip click, 302 mouse mode on
    // at the speed Value; then the preferences are saved.
    void onPenCustomizeSelect(int PenID, int actionID, int Value);
    // A device button of the pen pages: that device becomes current.
    void onSelectLPenTabWidget(int index);

private slots:
    void on_LPENRestoreBtn_clicked();
    void on_TPENRestoreBtn_clicked();
    void on_LPENSaveBtn_clicked();
    void on_TPENSaveBtn_clicked();
    void on_LPenCustomMenuBtn_clicked();
    void on_TPenCustomMenuBtn_clicked();

private:
    // One row of the pen combos' table.
    struct PenComboRow;
    static const PenComboRow& PenCombo(int row);
    void InitPenKeyCombox();
    void ChangePenButton(int row, short id, short iAction, const QString& strCustom);
    void HighlightPenButton(int row, bool on);
    void RestorePenDefaults(CTablet* tablet, int penId);
    void AskPenRestore(int penId);
    void OpenPenCustomizeMenu(int penId);
    void SavePen(int penId);
    // Call with g_TabletsMutex held: m_pCurTablet when it is still in a slot.
    CTablet* HeldCurrentTablet() const;
    // Call with g_TabletsMutex held: m_pCurAppConfig when it is still one of the current
    // device's sets, else null.
    TABLETAPPCONFIG* HeldPenConfig() const;

    TABLETAPPCONFIG* m_pCurAppConfig = nullptr;
    int m_nPenDeviceType = 0;
    FixLengTextButton* m_LargePenTabButtons[kPenTabButtonCount] = {};
    FixLengTextButton* m_ThinPenTabButtons[kPenTabButtonCount] = {};
    CustomizeMenu* m_pLargePenCustomizeMenu = nullptr;
    CustomizeMenu* m_pThinPenCustomizeMenu = nullptr;

    // --- updates (MainWindowUpdates.cpp) --------------------------------------------------------
public:
    // The driver query to the update service: 0 at once with "notcheckupdate" set, else the
    // base address is chosen (m_strServiceUrl) and the query sent; 1.
    int CheckLatestDriver();
    // The program's own driver version: no driver query is made for it.
    static constexpr const char* kOwnDriverVersion = "1.3.4";
    // The firmware query for a device's project sign; currentVersion is its firmware text,
    // whose number between "(" and ")" the reply is compared with. Always 1.
    int CheckFirmwareUpdate(QString projectSign, QString currentVersion);
    // Whether newVersion is newer than currentVersion: dotted numbers compared part by part,
    // the third part's "-" pieces first by their count, then one by one; with all compared
    // parts equal the version with more parts is newer.
    static bool CompareVersion(QString newVersion, QString currentVersion);
    // The update service's base address of this run (empty until a query chose it).
    const QString& ServiceUrl() const { return m_strServiceUrl; }
    DriverDownload* driverDownload() const { return m_pDriverDownload; }
    // The window restores a running update program's window for this long at most.
    static constexpr std::uint32_t kUpdaterRestoreTimeoutMs = 2000;
    // Looks for a started update program's window, kUpdaterLookPauseMs apart.
    static constexpr int kUpdaterWindowLooks = 60;
    static constexpr std::uint32_t kUpdaterLookPauseMs = 10;

    // The replies of the two queries (plain methods: the form connects "on_" slots by name).
    void on_GetDriverFinished(QNetworkReply* reply);
    void on_CheckFirmwareUpdateFinished(QNetworkReply* reply);

public slots:
    // "Hide Automatic Updates" of the diagnostics dialog: kept as "notcheckupdate"; checked
    // hides both update buttons, unchecked queries the driver again (not for version 1.3.4).
    void onCheckUpdateDriver(bool bCheck);
    // The new-driver notice for a program installed for the Key Pod alone, once a pen device
    // was added; "ShowChangeDriver" 2 keeps it away.
    void OnCheckShowChangeDriver();

private slots:
    void on_btn_update_clicked();
    void on_btn_firmwareupdate_clicked();

private:
    // The base address by the language and "Mode", kept in m_strServiceUrl.
    void ChooseServiceUrl();
    QNetworkAccessManager* UpdateNetwork();
    // Brings the update program's window back, or starts the program from the program's
    // folder and restores its window once it appears.
    void RestoreOrStartUpdater(const QString& program, const char* windowTitle);

    QString m_strServiceUrl;
    QString m_strFirmwareVersion;
    DriverDownload* m_pDriverDownload = nullptr;
    QNetworkAccessManager* m_pUpdateNetwork = nullptr;
    int m_NewDriverCancelCount = 0;
    bool m_bNewDriverNoticeOpen = false;

    // --- the pressure dialog and the level sliders (MainWindowPressure.cpp) ---------------------
    // While the dialog runs, each change is written at once (under g_TabletsMutex) into the set
    // it was opened on, so the engine and the test area use it; OK saves the pen, anything else
    // puts back the curves and tilt it opened with. A set whose device went is left alone.
public:
    PenPressureDialog* pressureDialog() const { return m_pPenPressureDialog; }

public slots:
    void on_LargePenPressureChange(PRESSBEZIER pts);
    void on_LargePEraserPressureChange(PRESSBEZIER pts);
    void on_LargePenPressureApply(PRESSBEZIER pts);
    void on_LargePenTiltChange(float tilt);
    void on_ThinPenPressureChange(PRESSBEZIER pts);
    void on_ThinPEraserPressureChange(PRESSBEZIER pts);
    void on_ThinPenPressureApply(PRESSBEZIER pts);
    void on_ThinPenTiltChange(float tilt);

private slots:
    void on_LargePenPresspushButton_clicked();
    void on_ThinPenPresspushButton_clicked();
    void on_horizontalSlider_large_valueChanged(int level);
    void on_horizontalSlider_thin_valueChanged(int level);

private:
    // Which part of the pen a change of the dialog writes.
    enum class PressurePart { Tip, Eraser, Tilt };
    void RunPressureDialog(int penId);
    // Writes a change of the running dialog into the set it was opened on, when still held.
    void WritePressure(int penId, PressurePart part, const PRESSBEZIER& curve, float tilt);
    void ApplyPressureToAllApps(int penId, const PRESSBEZIER& curve);
    void SetPenPageLevel(int penId, int level);
    void ApplyPenPageLevel(int penId, int level);
    // Pen data for the running dialog's test area: the dialog's pen, its tip or eraser end as
    // its tab shows.
    void ShowPressureData(const MULTIDRDATA& data, bool isEraserData, int curPenID);
    // Call with g_TabletsMutex held: the set the running dialog was opened on, when held.
    TABLETAPPCONFIG* HeldPressureConfig() const;
    // Call with g_TabletsMutex held: config when it is one of the sets of tablet and tablet is
    // still in a slot, else null.
    static TABLETAPPCONFIG* HeldAppConfig(CTablet* tablet, TABLETAPPCONFIG* config);

    PenPressureDialog* m_pPenPressureDialog = nullptr;
    // The device and set the running dialog was opened on.
    CTablet* m_pPressureTablet = nullptr;
    TABLETAPPCONFIG* m_pPressureConfig = nullptr;

    // --- displays and display switching (MainWindowDisplays.cpp, MainWindowDisplaySwitch.cpp)
public:
    // Rebuilds the screen tables, the display records (with the pen display's record 0), the
    // monitor picker and the display-switch check boxes from the display list; hands the
    // desktop to the Wintab output and reads the remembered window positions again. With
    // resetSwitchFlags every monitor takes part in display switching afterwards, else the
    // exclusions of the previous enumeration are kept. VegaDisConnect when no pen display
    // was recognised.
    void EnumDisplays(bool resetSwitchFlags);
    // The monitor's name and EDID block from the registry (MonitorEdid::Read).
    int ReadMonitorEdid(const wchar_t* deviceId, DISPLAYDATA* record);
    // Check box i shows record i's SwitchEnabled, signals blocked.
    void UpdateDisplaySwitchCheckBoxes();
    // The switching overlays for a pen display whose pen drives another monitor; closes them
    // when it does not (any more).
    void ShowScreenSelectArea(CTablet* tablet);
    // The overlay on the pen display over the part of it that drives the target monitor, and
    // the device's margins for that monitor's aspect.
    void ShowVegaWorkAreaWidget(CTablet* tablet);
    void CloseVegaWidgets();
    VegaScreenSelectArea* screenSelectArea() const;
    VegaWorkAreaWidget* workAreaWidget() const;
    QButtonGroup* displaySwitchGroup() const { return m_pDisplaySwitchGroup; }
    QVBoxLayout* displaySwitchLayout() const { return m_pDisplaySwitchLayout; }

public slots:
    // The overlay's buttons: 1 switches the pen on, 2 ends the switching.
    void onVegaWorkAreaWidgetButtonAction(int TabletID, int action);
    // The displays changed: enumerated again (switching flags kept); a pen tablet's or the
    // receiver's remembered mapping for the new desktop shown on the mapping page, a pen
    // display's orientation following its monitor's; then the current application's settings
    // applied again.
    void onDeskScreenChanged(int n);

private:
    void RebuildDisplaySwitchCheckBoxes(const DisplayEnumeration& displays);
    // The desktop union into the UI companion's memory, when it exists.
    void WriteScreenAreaData();
    // Closes an overlay that deletes itself when closed; the pointer is cleared first.
    void DropScreenSelectArea();
    void DropWorkAreaWidget();
    QPointer<VegaScreenSelectArea> m_pScreenSelectArea;
    QPointer<VegaWorkAreaWidget> m_pWorkAreaWidget;
};
