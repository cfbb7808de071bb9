#pragma once

// The page of one remote (Key Pod). For now a placeholder that shows the remote's name; it
// keeps the remote's record, its slot, the configuration of the selected application and the
// device replies, which the main window's flows use. The keys, dial and display settings
// come with the page itself.

#include <QString>
#include <QWidget>

class CTablet;
class QLabel;
struct REMOTEAPPCONFIG;
struct tagRemote_XMLData;
typedef tagRemote_XMLData REMOTEXMLDATA;

class RemoteWidget : public QWidget {
    Q_OBJECT

public:
    // A battery below this, while not charging, is low.
    static constexpr int kLowBattery = 20;
    // QStringAndIntSignals code of a low battery: this plus the level.
    static constexpr int kLowBatteryCode = 1000;

    RemoteWidget(REMOTEXMLDATA* remote, QWidget* parent);

    REMOTEXMLDATA* GetRemoteXmlData() const { return m_pRemote; }
    void SetRemoteXmlData(REMOTEXMLDATA* remote);
    int GetTabletIndex() const { return m_iTabletIndex; }
    void SetTabletIndex(int slot) { m_iTabletIndex = slot; }

    // Makes the remote's configuration for the application current (index 1: the remote's
    // own) and, with apply, puts it in force on the device (ring colour and key labels).
    void SetCurrentApp(QString appPath, int index, bool apply);
    REMOTEAPPCONFIG* CurrentAppConfig() const { return m_pCurConfig; }
    // The remote's record is about to be freed (g_TabletsMutex held): the record and the
    // configuration on view are dropped.
    void ForgetRecords()
    {
        m_pRemote = nullptr;
        m_pCurConfig = nullptr;
    }
    void ApplyAppConfigToRemote();
    void SetSleepTime(ushort minutes) { m_SleepTime = minutes; }
    ushort SleepTime() const { return m_SleepTime; }
    void SetOLEDBrightness(short level) { m_OLEDBrightness = level; }
    short OLEDBrightness() const { return m_OLEDBrightness; }
    // Keeps the reading; the first low reading of a low spell emits QStringAndIntSignals with
    // the level + kLowBatteryCode.
    void SetBatteryValue(int value, int charging);
    int BatteryValue() const { return m_iBattery; }
    bool BatteryCharging() const { return m_bCharging; }
    void SetDeviceDisplayName(QString name);
    QString DeviceDisplayName() const;
    // The current application's display name on the page (kept until the page shows it).
    void SetAppNameLabel(QString name) { m_strAppName = name; }
    const QString& AppNameLabel() const { return m_strAppName; }
    // Reads a remote application file into the current configuration; on success puts it in
    // force on the device and saves it. False when the file was refused.
    bool ImportRemoteAppConfig(const QString& fileName);
    // Puts the configuration on view back to the application's default profile (or the
    // remote's built-in defaults), sets the remote never to sleep, upright and bright, puts the
    // configuration in force and saves it.
    void RestoreAppDefault();
    // The default remote configuration of the current application: its ready-made profile's
    // Remote part, else for default group 2 the "otherrz" profile's; false when neither.
    bool GetDefaultAppConfig(REMOTEAPPCONFIG& out) const;

signals:
    void QStringAndIntSignals(QString text, int code, REMOTEXMLDATA* remote);

private:
    // Hands the current configuration to the slot's device (g_TabletsMutex held by the caller).
    void PutConfigInForce();

    REMOTEXMLDATA* m_pRemote = nullptr;
    REMOTEAPPCONFIG* m_pCurConfig = nullptr;
    int m_iTabletIndex = -1;
    QLabel* m_pNameLabel = nullptr;
    QString m_strAppName;
    ushort m_SleepTime = 0;
    short m_OLEDBrightness = 0;
    int m_iBattery = -1;
    bool m_bCharging = false;
    bool m_bLowBatteryNotified = false;
};
