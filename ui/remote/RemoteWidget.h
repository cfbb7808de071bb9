#pragma once

// The settings page of one connected Key Pod: for the application on view, the remote's five
// key sets (tabs "Set A" to "Set E") with the functions of keys 1 to 8 of the set on view, the
// four dial modes of the click sequence, the remote's and the application's names, the battery
// and a picture of the remote in its orientation.
//
// Every change is written into the remote's records at once and saved. The device thread
// reads the same records while keys are pressed: every change of a key, a set, a whole
// configuration or the configuration in force is made holding g_TabletsMutex. Device commands
// go to the remote's slot in g_tablets and are skipped while the slot holds no device (the
// change is still saved). The display of the remote is only written while the configuration
// on view is the one in force on the device.
//
// The page keeps its remote's record until ForgetRecords (called, with g_TabletsMutex held,
// by the owner's record hook right before the records are freed). A dialog or menu runs an
// event loop in which the view may move on (the window puts another application, or set A,
// on view when a Key Pod connects) and configurations may go: a key's new function, a set's
// new name and the resets go to the configuration and set they were asked for, found again
// by the remote's key and the configuration's application path, and are dropped with a log
// line when that configuration is gone. The dial dialog's and the all-sets view's edits are
// dropped when their configuration is no longer on view.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class AutoResizeButton;
class BatteryWidget;
class CTablet;
class EditAppDialog;
class FixLengTextButton;
class FixLengTextLabel;
class KeyMenuListView;
class NumberCombox;
class QLabel;
class QPushButton;
class RemoteDialClickSeqWidget;
class RemoteKeyAllSetsView;
struct REMOTEAPPCONFIG;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class RemoteWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 815;
    static constexpr int kHeight = 611;
    static constexpr int kSetCount = 5;
    static constexpr int kKeyCount = 8;
    static constexpr int kRingCount = 4;
    static constexpr int kRotationCount = 4;
    // A battery below this, while not charging, is low.
    static constexpr int kLowBattery = 20;
    // QStringAndIntSignals code of a low battery: this plus the level.
    static constexpr int kLowBatteryCode = 1000;
    // OnNumberComboxChange's function id that asks for the key's default.
    static constexpr short kDefaultAction = 10;
    // The brightness codes of the Customize menu (501 off ... 504 bright).
    static constexpr int kDarkCode = 501;
    static constexpr int kBrightCode = 504;
    // QStringAndIntSignals codes: rename the remote, copy from another remote (plus the slot),
    // the application's display name changed.
    static constexpr int kRenameRemoteCode = 100;
    static constexpr int kCopySettingsCode = 200;
    static constexpr int kAppNameCode = 999;
    // Where the Options and Customize menus open, from the page's top-left corner.
    static constexpr QPoint kOptionMenuOffset{ 498, 345 };
    static constexpr QPoint kCustomizeMenuOffset{ 553, 51 };

    struct Form {
        QWidget* RemoteBackGroundWidget;
        QWidget* CustomTabButtonWidget;
        std::array<FixLengTextButton*, kSetCount> CustomTabButton;   // CustomTabButtonA ... E
        FixLengTextButton* CustomTabButtonOption;
        QWidget* RemoteCmbWidget;
        QPushButton* RemoteCustomsizeButton;
        QWidget* RemoteBatteryWidget;
        QLabel* RemoteBatteryLabel;
        BatteryWidget* RemoteBattery;
        QLabel* RemoteAPPNameLabel;
        FixLengTextLabel* RemoteNameLabel;
        QLabel* RemoteSequenceLabel;
        std::array<QWidget*, kRotationCount> RemoteHorDeviceView;   // by rotation
        std::array<QLabel*, kRotationCount> RemoteHorDeviceCircle;  // the dial ring, by rotation
        std::array<QLabel*, kRotationCount> KeyMarker;               // Highlight0 ... Highlight3
        std::array<QLabel*, kRotationCount> SetKeyMarker;            // Highlight00 ... Highlight03
        AutoResizeButton* RemoteRestoreBtn;
        QPushButton* SortPushButton;
        QWidget* SortPushWidget;
        std::array<QPushButton*, kRingCount> SortPushUp;     // SortPushUp1 ... 4
        std::array<QPushButton*, kRingCount> SortPushDown;   // SortPushDown1 ... 4
        QPushButton* pushButton_editApp_remote;
    };

    // The texts of a key as the page and the remote's display show them.
    struct KeyDisplayTexts {
        QString name;
        QString detail;
        int action = 0;
    };

    // The swatch styles of the eight ring colours (index: REMOTERINGDATA color) and the
    // ring picture's style without a glow.
    static const std::array<QString, 8> kColorStyles;
    static const QString kNeutralStyle;

    RemoteWidget(REMOTEXMLDATA* remote, QWidget* parent);
    ~RemoteWidget() override;

    REMOTEXMLDATA* GetRemoteXmlData() const { return m_pRemoteXmlData; }
    void SetRemoteXmlData(REMOTEXMLDATA* remote);
    int GetTabletIndex() const { return m_iTabletIndex; }
    void SetTabletIndex(int slot) { m_iTabletIndex = slot; }

    // Puts the application's configuration on view (index 1: the remote's own) with set A (the
    // set on view stays when the configuration on view does), shows the application's name
    // and, with apply, puts the configuration in force on the device and sends its ring
    // colour, dial sensitivity and key labels.
    void SetCurrentApp(QString appPath, int index, bool apply);
    REMOTEAPPCONFIG* CurrentAppConfig() const { return m_pRemoteAppConfig; }
    // The remote's record is about to be freed (g_TabletsMutex held): the record and the
    // configuration on view are dropped.
    void ForgetRecords()
    {
        m_pRemoteXmlData = nullptr;
        m_pRemoteAppConfig = nullptr;
    }
    // SetCurrentApp's device part for the configuration on view.
    void ApplyAppConfigToRemote();
    void UpdateRemoteName();
    void SetAppNameLabel(QString text);
    // The pictures of the record's rotation, and the rotation sent to the remote.
    void UpdateOrientation();
    void UpdateOrientationPictures();
    // Where a newly listed application's configuration comes from: the configuration of
    // copyFrom (the remote's own when copyFrom has none), with ownConfig the remote's own
    // configuration, else the Remote part of the application's ready-made profile (read by the
    // caller; null when there is none) or, without a profile, the remote's default set.
    struct NewAppSource {
        const REMOTEAPPCONFIG* profile = nullptr;
        bool ownConfig = false;
        QString copyFrom;
    };
    // The remote's configuration of a newly listed application, listed under its path and
    // added to config.xml; nothing when the remote has one for the path already. And its
    // removal.
    void AddRemoteApp(const char* appPath, const NewAppSource& from);
    void DeleteRemoteApp(const char* appPath);

    // RESET REMOTE without the question: the configuration on view back to the application's
    // default profile (or the remote's built-in defaults), set A in force, never sleep,
    // upright, bright; saved and the display rewritten.
    void RestoreAppDefault();
    // The default remote configuration of the application on view: its ready-made profile's
    // Remote part, else for default group 2 the "otherrz" profile's; false when neither.
    bool GetDefaultAppConfig(REMOTEAPPCONFIG& out) const;
    // Rewrites the remote's display (ring colour, application, set and key lines) while the
    // configuration on view is in force and the slot holds a device.
    void RefreshRemoteDisplay();

    // The sleep time the remote reported, in minutes (0: never); the Customize menu's sleep
    // choices also set it.
    void SetSleepTime(ushort minutes) { m_SleepTime = minutes; }
    ushort SleepTime() const { return m_SleepTime; }
    // The display brightness level 0-3 the remote reported; another level changes nothing.
    void SetOLEDBrightness(short level);
    short OLEDBrightness() const { return m_OLEDBrightness; }
    // The Customize menu's brightness code (kDarkCode + level).
    int GetOLEDBrightnessCode() const { return m_iOLEDBrightnessCode; }
    // Takes a brightness code (kDarkCode ... kBrightCode) and sends its level to the remote;
    // another code changes nothing.
    void ApplyOLEDBrightness(int code);
    // Asks for another remote to copy the settings from; on acceptance emits
    // QStringAndIntSignals (its name, kCopySettingsCode + slot, record).
    void RunCopyDeviceSettings();
    // Shows the reading; the first low reading of a low spell emits QStringAndIntSignals with
    // the level + kLowBatteryCode.
    void SetBatteryValue(int value, int charging);
    int BatteryValue() const { return m_iBattery; }
    bool BatteryCharging() const { return m_bCharging; }
    // The remote's name as the page shows it (RemoteNameLabel's full text).
    void SetDeviceDisplayName(QString name);
    QString DeviceDisplayName() const;
    // Reads a remote application file into the configuration on view; on success puts it in
    // force on the device and saves it. False when the file was refused.
    bool ImportRemoteAppConfig(const QString& fileName);

    // The views of the page.
    void UpdateSetTabs();
    void SetCurrentSet(int set);
    void UpdateNumberComboxes();
    void UpdateRingWidgets();
    // Texts of key (0-7) of set (0-4) of the configuration on view; empty for others.
    KeyDisplayTexts GetKeyDisplayTexts(int set, int key) const;

    int CurrentSet() const { return m_iCurSet; }
    bool IsSetEnabled(int set) const;
    int CurrentAppIndex() const { return m_iCurAppIndex; }
    const QString& CurrentAppPath() const { return m_strCurAppPath; }
    // Chooser of key 1-8 / the dial-mode row of sequence position 1-4; null for others.
    NumberCombox* Chooser(int number) const;
    RemoteDialClickSeqWidget* RingWidget(int position) const;
    RemoteKeyAllSetsView* AllSetsView() const { return m_pAllSetsView; }
    const Form& GetForm() const { return *ui; }

signals:
    // Closes every menu and dialog the page opened.
    void DeleteWidget();
    // A request to the main window: 100 rename, 200 + slot copy from the named remote, 999
    // the application's display name changed, 1000 + level low battery.
    void QStringAndIntSignals(QString text, int code, REMOTEXMLDATA* remote);
    // Copy or paste of set curTab of the configuration on view of the page's remote record.
    void CopyAndPasteFun(bool isCopy, int curTab, REMOTEXMLDATA* remote);

public slots:
    // The Options and Customize menus' actions; they come with the page's menus.
    void OptionMenuSelectedAction(QString text, int code);
    void RemoteCustomizeMenuSelectedAction(QString text, int code);
    void SetToolButtonEnable(int num, bool isenable);
    void onRemoteButtonLabelHighLight(int num, bool isHighlight);
    void OnNumberComboxChange(int num, short id, short iActionID, QString strCustomString);
    void on_CustomTabButtonA_pressed();
    void on_CustomTabButtonB_clicked();
    void on_CustomTabButtonC_clicked();
    void on_CustomTabButtonD_clicked();
    void on_CustomTabButtonE_clicked();
    void onDialSeqWidgetHover(QString color);
    void onDialSeqWidgetLeave();
    void onDialSeqWidgetMousePress(int mode);
    void on_CustomTabButtonOption_clicked();
    void on_RemoteCustomsizeButton_clicked();
    void on_RemoteRestoreBtn_clicked();
    void on_SortPushButton_clicked();
    void on_SortPushDown1_clicked();
    void on_SortPushUp2_clicked();
    void on_SortPushDown2_clicked();
    void on_SortPushDown3_clicked();
    void on_SortPushUp3_clicked();
    void on_SortPushUp4_clicked();
    void onEditApplicationNameNotes(QString name, QString notes);
    void onEditApplicationButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A configuration of the remote and a set of it, kept across an event loop by what finds
    // them again: the remote's key and the configuration's application path.
    struct ConfigTarget {
        QString remoteKey;
        bool ownConfig = true;   // the remote's CurrentConfig, else the path's configuration
        QString appPath;
        int set = 0;
        // The configuration as log lines name it.
        QString Named() const { return ownConfig ? QStringLiteral("of the remote") : appPath; }
    };

    void BuildForm();
    void SetLanguageTexts();
    // The configuration and set on view (lock held; record and configuration present).
    ConfigTarget TargetOnView() const;
    // The target's configuration, null when the record or the configuration went (lock held).
    REMOTEAPPCONFIG* FindTarget(const ConfigTarget& target) const;
    // A chooser's menu opens: its choice is for this key of the configuration and set on view.
    void RememberKeyTarget(int number);
    // Chooser num shows key num of the set on view (lock held).
    void ShowKeyOnView(int num);
    // The slot's device, or null (call with g_TabletsMutex held).
    CTablet* Device() const;
    // The configuration the device uses: its current one, else the record's own (lock held).
    REMOTEAPPCONFIG* ConfigInForce(CTablet* tablet) const;
    bool OnViewIsInForce(CTablet* tablet) const;
    // Makes the configuration on view the one in force (lock held; nothing without device).
    void PutConfigInForce(CTablet* tablet);
    // Ring colour of the current dial mode, 1 ms, sensitivity (lock held).
    void SendRingColorAndSpeed(CTablet* tablet);
    // Saves the configuration on view, or config (lock held).
    void SaveConfig();
    void SaveConfig(REMOTEAPPCONFIG* config);
    // The default configuration of an application (see GetDefaultAppConfig); lock held.
    bool DefaultConfigFor(const QString& appPath, REMOTEAPPCONFIG& out) const;
    // Key num's label, when set of config is the set in force on the remote (lock held).
    void SendKeyLabel(const REMOTEAPPCONFIG& config, int set, int num);
    // The display after a change of config's sets: rewritten whole when config is on view,
    // its ring colour and key labels when it is in force without being on view (lock held).
    void RewriteDisplayOf(REMOTEAPPCONFIG& config);
    // RESET REMOTE of the target's configuration (lock held).
    void RestoreDefaults(const ConfigTarget& target);
    // The record's rotation, 0 when it is outside 0-3 (the record then holds 0).
    int CheckedRotation();
    // Swaps the dial-mode positions n and other; false when either is missing.
    bool SwapRingOrder(int n, int other);
    void MoveRingModeDown(int n);
    void MoveRingModeUp(int n);
    // The Options menu's actions on the set on view (lock held by the callers below).
    void SetSetEnabled(bool enable);
    void ResetCurrentSet();
    void ViewAllSets();
    void RenameCurrentSet();
    void ResetAllSets();
    void ReplaceAllSets(int source);
    // After a change of sets: the tabs, the set on view, the save, and the display rewrite
    // when the set in force is setInForce (-1: whatever set is in force).
    void SaveAndRefreshSets(int setInForce);
    // Copies a whole configuration over another, keeping the target's application path (its
    // key among the remote's configurations) and its place in the chain of configurations.
    static void ReplaceRemoteConfig(REMOTEAPPCONFIG& target, const REMOTEAPPCONFIG& source);
    // The Customize menu's device choices.
    void SetRotation(int rotation);
    void ChooseSleepTime(ushort minutes);
    // The dialog of the application's display name, made on first use.
    EditAppDialog* m_pEditAppDialog = nullptr;

    std::unique_ptr<Form> ui;
    REMOTEXMLDATA* m_pRemoteXmlData = nullptr;
    REMOTEAPPCONFIG* m_pRemoteAppConfig = nullptr;
    int m_iTabletIndex = -1;
    int m_iCurSet = 0;
    std::array<bool, kSetCount> m_bSetEnabled{};
    std::array<NumberCombox*, kKeyCount> m_NumberCombox{};
    // Per key: what its chooser's open menu (and the dialog after it) was opened for.
    std::array<std::optional<ConfigTarget>, kKeyCount> m_KeyTargets{};
    std::array<RemoteDialClickSeqWidget*, kRingCount> m_RingWidgets{};
    RemoteKeyAllSetsView* m_pAllSetsView = nullptr;
    // The function menu of the keys, for the names of built-in functions.
    KeyMenuListView* m_pKeyMenu = nullptr;
    int m_iOLEDBrightnessCode = kBrightCode;
    bool m_bLowBatteryNotified = false;
    QString m_strCurAppPath;
    int m_iCurAppIndex = 1;
    ushort m_SleepTime = 0;
    short m_OLEDBrightness = 0;
    int m_iBattery = -1;
    bool m_bCharging = false;
};
