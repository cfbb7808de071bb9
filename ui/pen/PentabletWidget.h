#pragma once

// The settings page of one pen tablet or pen display (also one reached through the wireless
// receiver): the device's and the current application's names, the device picture, the
// functions of its three buttons, the colour and level of its corner lights, the
// application's Disable Ink switch, the battery and the restore button; for the 16-inch
// pen display, which has no buttons, notes instead.
//
// Changes go into the current application's pen-and-key set of the device and are saved
// with CTablet::SaveTabletKeyConfig; light changes are also sent to the device at once.
//
// The page keeps the key of the set it shows (the device's own current set, or the
// application's path) and finds the set again under g_TabletsMutex for every read and write:
// the action thread reads the same set under that lock, and a set may be freed while the page
// lives (an application removed, settings imported, the device gone). m_pAppConfig is the set
// last found; ForgetRecords (the record-holders hook) clears it, after which every control
// of the page is ignored until SetCurrentApp finds a set again. Nothing is held across a
// save, a device write or a dialog.
//
// The page's widgets are made the first time it is shown, or when code first needs them
// (form()): until then the page keeps what it was given (the application, the names, the
// battery) and the device's side of every change (the set on view, the light colour sent) as
// a made page does, and puts it in when it makes its widgets.
//
// Implementation: PentabletWidget.cpp (building, names, application), PentabletWidgetLight.cpp
// (corner light, device buttons, Disable Ink, restore).

#include "ui/pen/PentabletWidgetForm.h"

#include <QString>
#include <QWidget>

class CTablet;
class QButtonGroup;
class QLabel;
struct CORNERLIGHTCOLOR;
struct SUBDEVICE;
struct TABLETAPPCONFIG;
struct TABLETXMLDATA;

class PentabletWidget : public QWidget {
    Q_OBJECT

public:
    // The widths names are fitted to (AdjustLabelWithButton).
    static constexpr int kNameWidth = 740;
    static constexpr int kAppNameWidth = 720;
    static constexpr int kAppDisplayNameWidth = 711;
    // A device-button assignment with this function puts back the button's default.
    static constexpr short kRestoreDefaultAction = 10;

    PentabletWidget(CTablet* tablet, short deviceType, QWidget* parent);
    // Emits PenTabletChange first: open menus, notes and the restore question close.
    ~PentabletWidget() override;

    CTablet* GetTablet() const { return m_pTablet; }
    short GetDeviceType() const { return m_nDeviceType; }
    void SetTabletIndex(int slot) { m_iTabletIndex = slot; }
    int GetTabletIndex() const { return m_iTabletIndex; }

    // Makes the application's set current (index 1, an empty path and "Other.app": the
    // device's own current set; an application without a set leaves the page as it was),
    // shows it and, with applyToDevice, sends its corner-light colour. Shows the
    // application's name in any case.
    void SetCurrentApp(QString appPath, int index, bool applyToDevice);
    TABLETAPPCONFIG* CurrentAppConfig() const { return m_pAppConfig; }
    // The device's records are about to be freed (g_TabletsMutex held): the set on view is
    // dropped, and the controls do nothing until a set is found again.
    void ForgetRecords() { m_pAppConfig = nullptr; }
    const QString& CurrentAppPath() const { return m_strAppPath; }
    int CurrentAppIndex() const { return m_iAppIndex; }
    // The colour (0..7) of the selected colour button.
    int LightColor() const { return m_iLightColor; }

    // Sends the current set's light colour to the device (not for the 16-inch pen display).
    void SendCornerLightColor();
    // Shows the current set's Disable Ink in its check box (signals blocked).
    void UpdateDisableInkCheckBox();
    void SetBatteryValue(int percent, int charging);
    int BatteryPercent() const { return m_iBattery; }
    bool BatteryCharging() const { return m_bCharging; }
    void SetDeviceDisplayName(QString name);
    QString DeviceDisplayName() const;
    void SetAppDisplayName(QString name);
    // Fits the label to its text, at most maxWidth wide (when maxWidth is 1 or more; then as
    // high as the button), and puts the button right after it on its own line.
    void AdjustLabelWithButton(QLabel* label, QWidget* button, int maxWidth);

    // Puts the three device buttons (not on the 16-inch pen display), the light colour and
    // level and Disable Ink of the current set back to the defaults and saves once; nothing
    // is sent to the device.
    void RestoreDefaults();
    // The current application's ready-made profile part (pen-display part for pen displays),
    // else the device's default set; false when neither exists.
    bool GetDefaultAppConfig(TABLETAPPCONFIG& out) const;

    // The page's widgets, made now when they were not yet.
    const PentabletWidgetForm& form() const;
    bool isBuilt() const { return m_bBuilt; }
    // Makes the page's widgets and puts in what the page was given so far; once.
    void build();

signals:
    void RenameApp();
    void RenamePenTablet(int slot);
    void PenTabletChange();

public slots:
    void on_DisableInkCheckBox_stateChanged(int state);
    void on_PenDisplayHorizontalSlider_valueChanged(int level);
    void on_PenDisplayRestoreBtn_clicked();
    void on_pushButton_editApp_Display_clicked();
    void on_pushButton_editDisplayName_clicked();
    void on_PenTableColorRadioBtnToggled(int id, bool on);
    void OnTabletKey1ComBoxChange(short id, short iAction, QString strCustom);
    void OnTabletKey2ComBoxChange(short id, short iAction, QString strCustom);
    void OnTabletKey3ComBoxChange(short id, short iAction, QString strCustom);
    void onTableButton1LabelHighLight(bool on);
    void onTableButton2LabelHighLight(bool on);
    void onTableButton3LabelHighLight(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    // What a light change needs of the device, read under g_TabletsMutex.
    struct LightTarget;

    void InitLanguageUI();
    void InitDevicePage();
    void ConnectForm();
    // What the page was given before its widgets were made, put in them.
    void ShowKept();
    void ShowAppName();
    // Shows the current set (found again under the lock) with the save lock set; with
    // applyToDevice also sends its light colour.
    void LoadAppSettings(bool applyToDevice);
    // Call with g_TabletsMutex held: the set on view, found again by its key; null when the
    // page forgot its set, the device left its slot or lost its record, or the
    // application's set is gone.
    TABLETAPPCONFIG* HeldConfig() const;
    // Call with g_TabletsMutex held: whether the page's device is still in a slot.
    bool TabletInSlot() const;
    bool ReadLightTarget(LightTarget& target) const;
    void SendLight(const CORNERLIGHTCOLOR& rgb, const SUBDEVICE* target);
    void ShowLightColor(int color, int level);
    void ShowFrameColor();
    void ChangeKey(int key, short id, short iAction, const QString& strCustom);
    void HighlightKey(int key, bool on);
    void Save();

    PentabletWidgetForm ui{};
    CTablet* m_pTablet;
    short m_nDeviceType;
    int m_iTabletIndex = -1;
    QString m_strAppPath;
    int m_iAppIndex = -1;
    // The set on view and its key: the device's own current set, or the set of m_strSetPath.
    mutable TABLETAPPCONFIG* m_pAppConfig = nullptr;
    bool m_bOwnSet = true;
    QString m_strSetPath;
    int m_iLightColor = 0;
    QButtonGroup* m_pColorGroup = nullptr;
    QString m_strModelName;
    int m_iBattery = -1;
    bool m_bCharging = false;
    int m_iChargingState = 0;
    bool m_bBatteryGiven = false;
    bool m_bBuilt = false;
    // The device's record as it was when the page was made.
    bool m_bHasRecord = false;
    bool m_bNoDeviceStrings = false;
    // The device's name on the page (given, else the record's), the application's name (given
    // by SetAppDisplayName, else made from the application's path).
    QString m_strDeviceName;
    bool m_bDeviceNameGiven = false;
    QString m_strAppDisplayName;
    bool m_bAppDisplayNameGiven = false;
    bool m_bAppGiven = false;
};
