#pragma once

// The page of one pen tablet or pen display. For now a placeholder that shows the device's
// name; it keeps the device, its slot, the configuration of the selected application and the
// battery reading, which the main window's flows use. The express keys, corner light and
// Disable Ink come with the page itself.

#include <QString>
#include <QWidget>

class CTablet;
class QLabel;
struct TABLETAPPCONFIG;

class PentabletWidget : public QWidget {
    Q_OBJECT

public:
    // The width the device name is elided to.
    static constexpr int kNameWidth = 740;

    PentabletWidget(CTablet* tablet, short deviceType, QWidget* parent);

    CTablet* GetTablet() const { return m_pTablet; }
    short GetDeviceType() const { return m_DeviceType; }
    void SetTabletIndex(int slot) { m_iTabletIndex = slot; }
    int GetTabletIndex() const { return m_iTabletIndex; }

    // Makes the application's configuration current (index 1: the device's own current set;
    // an application without a record leaves the current one) and, with applyToDevice, sends
    // the corner-light colour.
    void SetCurrentApp(QString appPath, int index, bool applyToDevice);
    TABLETAPPCONFIG* CurrentAppConfig() const { return m_pCurConfig; }
    // The device's records are about to be freed (g_TabletsMutex held): the configuration on
    // view is dropped.
    void ForgetRecords() { m_pCurConfig = nullptr; }
    const QString& CurrentAppPath() const { return m_strCurApp; }
    void SendCornerLightColor();
    void UpdateDisableInkCheckBox();
    void SetBatteryValue(int percent, int charging);
    int BatteryPercent() const { return m_iBattery; }
    bool BatteryCharging() const { return m_bCharging; }
    void SetDeviceDisplayName(QString name);
    QString DeviceDisplayName() const;
    // Puts the first three express keys (not on a 16-inch pen display), the corner-light colour
    // and level and Disable Ink of the current application back to the defaults and saves once.
    void RestoreDefaults();
    // The current application's ready-made profile part (pen-display part for pen displays),
    // else the device's default set; false when neither exists.
    bool GetDefaultAppConfig(TABLETAPPCONFIG& out) const;

signals:
    void RenameApp();
    void RenamePenTablet(int slot);

private:
    CTablet* m_pTablet;
    short m_DeviceType;
    int m_iTabletIndex = -1;
    QLabel* m_pNameLabel = nullptr;
    TABLETAPPCONFIG* m_pCurConfig = nullptr;
    QString m_strCurApp;
    int m_iBattery = -1;
    bool m_bCharging = false;
};
