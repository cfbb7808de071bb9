#pragma once

// The diagnostics dialog: system, driver and configuration versions, the virtual HID device's
// and the Wintab library's test results, a chosen device's identity (product id text, IC
// version, paired devices, the pen display's model and connection), live pen, key and dial
// data of every device, "Hide Automatic Updates" and, for pen displays with new enough
// firmware, "Low Lag Mode".
//
// The dialog keeps the tablet slot it shows, never a device pointer: every use finds the
// device in its slot again under g_TabletsMutex, so a device removed while the dialog is open
// is never touched. GUI thread only.
//
// The live rows follow the records at most once a frame: a record (266 a second from a pen)
// only updates what the rows are to show and marks the rows that change for repainting; the
// texts are set as the window starts its next paint, for the last record of the frame.

#include "engine/action/MultiDrData.h"
#include "records/SubDevice.h"
#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TipsToolButton;

class DiagnosisFunction : public PentabletDialog {
    Q_OBJECT

public:
    // Pen displays from this firmware (the version text read as a decimal number) know Low Lag
    // Mode.
    static constexpr qint64 kLowLagFirmware = 20240509;

    struct Form {
        QWidget* widget_Diagnosis;
        QWidget* DiagnosisFunctionTitlewidget;
        QLabel* labelDiagnosisFunctionTitle;
        QGroupBox* Diagnosis_groupBox1;
        QLabel* labeldiagnosis_DTestName;
        QLabel* labeldiagnosis_ProductName;
        QComboBox* DiagnosisDevicecomboBox;
        QLabel* labeldiagnosis_DeviceName;
        QLabel* diagnosis_Pid;
        QLabel* labeldiagnosis_KeyBoard;
        QLabel* diagnosis_KeyBoard_2;
        QLabel* labeldiagnosis_ICVersion;
        QLabel* diagnosis_ICVersion;
        QLabel* labeldiagnosis_ConnectedDUT;
        QLabel* diagnosis_ConnectDut1;
        QLabel* diagnosis_ConnectDut2;
        QLabel* labeldiagnosis_currentX;
        QLabel* diagnosis_currentX;
        QLabel* labeldiagnosis_currentY;
        QLabel* diagnosis_currentY;
        QLabel* labeldiagnosis_currentZ;
        QLabel* diagnosis_currentZ;
        QLabel* labeldiagnosis_currentXTilt;
        QLabel* diagnosis_currentXTilt;
        QLabel* labeldiagnosis_currentYTilt;
        QLabel* diagnosis_currentYTilt;
        QLabel* labeldiagnosis_curPen;
        QLabel* diagnosis_curPen;
        QLabel* labeldiagnosis_curPenBTN;
        QLabel* diagnosis_curPenBTN;
        QLabel* labeldiagnosis_EraserDir;
        QLabel* diagnosis_curEraserMode;
        QLabel* labeldiagnosis_curBTNCode;
        QLabel* diagnosis_curBTNCode;
        QLabel* labeldiagnosis_Wheel;
        QLabel* diagnosis_curRingCode;
        QGroupBox* Diagnosis_groupbox2;
        QLabel* labeldiagnosis_systemVersion;
        QLabel* diagnosis_systemVersion;
        QLabel* labeldiagnosis_DriverVerion;
        QLabel* diagnosis_DriverVerion;
        QLabel* labeldiagnosis_XmlVerion;
        QLabel* diagnosis_XmlVerion;
        QLabel* labeldiagnosis_WintableTest;
        QLabel* diagnosis_WintableTest;
        QLabel* labellabel_Driverinstall;
        QLabel* label_Driverinstall;
        QGroupBox* Diagnosis_groupbox2_2;
        QLabel* DisplayModeNoLabel;
        QLabel* diagnosisDisplayModeNoLabel;
        QLabel* DisplayContext;
        QLabel* diagnosis_DisplayContext;
        QLabel* DisplayPoweron;
        QLabel* diagnosis_DisplayPoweron;
        QCheckBox* AutomaticUpdateCheckBox;
        QWidget* LogLagModeWidget;
        QCheckBox* LogLagMode;
        TipsToolButton* PreferTipsButton1;
        QPushButton* Diagnosis_closebtn;
    };

    explicit DiagnosisFunction(QWidget* parent);
    ~DiagnosisFunction() override;

    const Form& GetForm() const { return *m_pForm; }

    void InitLanguageUI();
    // Refills the device combo with the product strings of the occupied slots, each once; the
    // choice is kept when its product is still there.
    void UpdateDeviceList();
    // One record of live data, of whatever device sent it: the rows show it from the window's
    // next paint on.
    void ShowPenData(MULTIDRDATA data);
    // Sets the live rows' texts for the records taken so far (done before every paint).
    void ShowPendingData();
    // The display's reported low-lag state, when slot is the one shown (signals blocked).
    void SetLogLagModeChecked(bool checked, int slot);
    // The driver-install row is shown unless "KP" appears after the text's first character.
    void SetVersionTexts(const QString& driverVersion, const QString& configVersion);
    void SetSystemVersionText(const QString& text);
    void SetWintabTestText(const QString& text);
    void SetDriverInstallResult(bool passed);
    void SetAutoUpdateChecked(bool checked);

    // The tablet slot whose device the combo shows.
    int tabletIndex() const { return m_curTabletIndex; }
    int dialCounter() const { return m_iRingCount; }

    // The firmware version text of a pen display read as a decimal number: 0 for a text that
    // is not one or does not fit into 64 bits.
    static qint64 FirmwareNumber(const QString& versionText);

signals:
    void CheckUpdateDriver(bool bCheck);

public slots:
    void on_AutomaticUpdateCheckBox_toggled(bool checked);
    void on_DiagnosisDevicecomboBox_currentTextChanged(const QString& text);
    void on_LogLagMode_stateChanged(int state);

protected:
    bool event(QEvent* event) override;

private:
    // What the live rows show.
    struct LiveRows {
        bool pen = false;       // the last record held pen data
        bool penIn = false;
        double x = 0;
        double y = 0;
        int pressure = 0;
        int tiltX = 0;
        int tiltY = 0;
        bool eraser = false;
        int penButtons = -1;    // the pen buttons' sum; -1: the row is empty
        bool dial = false;      // the last record was a dial step (m_iRingCount)
        int ring = 0;
        int keys = -1;          // the keys' sum; -1: no key yet
    };
    enum LiveRow { RowPen, RowX, RowY, RowPressure, RowTiltX, RowTiltY, RowPenButtons, RowEraser, RowDial, RowKeys };
    static constexpr int kLiveRows = RowKeys + 1;

    void BuildForm();
    void ClearDeviceRows();
    // The receiver's two pairing slots on the paired-device lines.
    void ShowPairedDevices(const SUBDEVICE* pairingSlots);
    QLabel* LiveLabel(int row) const;
    // Whether a row is to change from what it shows, and its new text.
    bool LiveRowChanged(int row) const;
    QString LiveRowText(int row) const;
    void SetPenCaptionsEnabled(bool enabled);

    std::unique_ptr<Form> m_pForm;
    int m_iRingCount = 0;
    int m_iPenButtonSum = 0;
    int m_iKeySum = 0;
    LiveRows m_Live;        // of the records taken
    LiveRows m_Shown;       // what the labels show
    unsigned m_nRowsMarked = 0;  // the rows marked for the next paint, a bit each
    QString m_strPass;
    QString m_strFail;
    QString m_strPen;
    QString m_strInvert;
    QString m_strPenTablet;
    QString m_strKeyPod;
    int m_curTabletIndex = 0;
};
