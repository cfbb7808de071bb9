#pragma once

// The pairing dialog of the wireless receiver (432 x 420). Page 0 shows the receiver's two
// connection slots as numbered choosers; page 1 lists the wired pen tablets and Key Pods that
// can be paired into the selected slot. A click on an empty slot opens the list, a click on a
// slot that holds a device opens the change dialog (RemovePairDevice), and every step is
// confirmed with PairDeviceComfirDialog.
//
// The dialog keeps no CTablet across a confirmation: it keeps tablet slots (and the device's
// key) and finds the receiver and the device in g_tablets again afterwards, so a device
// unplugged meanwhile is simply not found. Slot records of the receiver are read and
// changed under g_TabletsMutex, the lock under which its reader thread fills them. GUI thread
// only; nothing here is saved, the pairing lives in the devices.

#include "ui/dialogs/PentabletDialog.h"

#include <QList>
#include <QModelIndex>
#include <QString>

#include <memory>

class CTablet;
class NumberCombox;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class TipsToolButton;

class PairDevice : public PentabletDialog {
    Q_OBJECT

public:
    struct Form {
        QWidget* PairDeviceWidget;
        QWidget* PairDeviceTitleWidget;
        QLabel* PairDeviceTitlelabel;
        QPushButton* PairDeviceCloseBtn;
        QPushButton* PairDeviceBackBtn;
        TipsToolButton* TipsButton;
        QPushButton* UNPairDeviceBtn;
        QStackedWidget* stackedWidget;
        // page 0 "page1": the slots
        QWidget* page1;
        QLabel* UseReceiverLabel;
        NumberCombox* PairDevice1;
        NumberCombox* PairDevice2;
        QLabel* LineLabel;
        QLabel* WirelessPairingDongleLabel;
        QWidget* WirelessParingwidget;
        QLabel* WirelessPairLabel[3];
        QLabel* WirelessPairTips[3];
        // page 1 "page2": the devices to pair
        QWidget* page2;
        QLabel* PairDeviceTitle;
        QWidget* PairDeviceWidget1;
        QLabel* ConectedUseDeviceLabel;
        QListView* PairDeviceListView;
        QPushButton* PairDeviceRefreshBtn;
        QLabel* PairDevicePage2Tip1;
    };

    enum Page { SlotsPage = 0, DeviceListPage = 1 };

    explicit PairDevice(QWidget* parent);
    ~PairDevice() override;

    // Finds the first receiver among the tablet slots and shows its two pairing slots; both
    // say "Dongle not detected" without one. Returns whether a receiver was found.
    bool RefreshSlots();
    // Fills page 1's list with the devices that fit the selected slot.
    void RefreshDeviceList();
    void SetLanguageTexts();

    const Form& GetForm() const { return *ui; }
    QStandardItemModel* GetModel() const { return m_pModel; }
    int SelectedSlot() const { return m_iSelectedSlot; }

public slots:
    void onDongleConnect(bool bConnect, int TabletID);
    void OnNumberComboxClick(int num);
    void onRemovePairDevice();
    void onReplacePairDevice();
    void showClick(const QModelIndex& index);
    void on_PairDeviceBackBtn_clicked();
    void on_PairDeviceRefreshBtn_clicked();
    void on_UNPairDeviceBtn_clicked();
    void on_stackedWidget_currentChanged(int index);

private:
    NumberCombox* SlotChooser(int slot) const;
    // The receiver noted by RefreshSlots if it is still in its tablet slot; else null. Call
    // with g_TabletsMutex held.
    CTablet* NotedReceiver() const;
    // Runs a confirmation with this dialog shrunk to 0 x 0; true when it was accepted.
    bool RunShrunk(PentabletDialog& dialog);
    void BuildForm();

    std::unique_ptr<Form> ui;
    QStandardItemModel* m_pModel;
    NumberCombox* m_pSlot1;
    NumberCombox* m_pSlot2;
    QString m_strSelectedKind;
    quint8 m_bDongleFound = 0;
    int m_iSelectedSlot = 1;
    int m_iDongleIndex = -1;
    quint8 m_bListClicked = 0;
    QString m_strPenTablet;
    QString m_strKeyPod;
    QList<qint16> m_RowTablets;
    // The device key of each row's device, so that a tablet slot taken meanwhile by another
    // device is not mistaken for the row's.
    QList<QString> m_RowKeys;
};
