#pragma once

// The dial click-sequence dialog of one Key Pod configuration: four mode tabs, and for the
// mode on view its ring function (with the key texts of each dial direction), ring colour and
// brightness with a preview of the ring, and the dial's sensitivity. The options menu renames,
// disables, enables or resets the modes.
//
// The dialog edits a working copy of the whole configuration, made by SetData; the caller's
// record is never touched. After Accepted the caller copies GetRemoteAppConfig() back, saves
// it and sends what the device needs. The default modes are copied too, so nothing of the
// caller's records is kept across the dialog's event loop.
//
// Values from files are shown safely: a colour above 7 is shown and kept as 7, a negative
// one as 0; a brightness outside 0-3 leaves the preview as it was. A function string that
// would not fit its field is refused with a log line, and a name is cut on a character
// boundary.

#include "records/RemoteRecords.h"
#include "ui/dialogs/PentabletDialog.h"

#include <array>
#include <memory>

class FixLengTextButton;
class FixLengTextLabel;
class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class RemoteRingWidget;
class SequenceModeWidget;

class DiaClickSequenceSettings : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kModeCount = RemoteRingCount;
    static constexpr int kColorCount = 8;
    static constexpr int kLevelCount = 4;
    // The ring preview's alpha per brightness level.
    static constexpr int kAlphaPerLevel = 56;
    // The device type codes that have a wheel picture.
    static constexpr char kWheelType = 32;
    static constexpr char kWheelType21 = 33;
    // Where the menus open, from the dialog's top-left corner.
    static constexpr QPoint kFunctionMenuOffset{ 476, 243 };
    static constexpr QPoint kOptionMenuOffset{ 498, 110 };

    struct Form {
        QWidget* ClickSequenceSetDialWidget;
        QWidget* ClickSeqSetDialTitleWidget;
        QLabel* ClickSeqSetDialTitleLabel;
        QWidget* ClickSeqSetDiaBtnlWidget;
        std::array<FixLengTextButton*, kModeCount> ModeBtn; // ClickSeqSetDialMode1Btn ...
        FixLengTextButton* CustomTabButtonOption;
        QPushButton* ClickSeqSetDialCancelBtn;
        QPushButton* ClickSeqSetDialOKBtn;
        QWidget* ClickSeqSetDialModeWidget;
        SequenceModeWidget* ModeDragWidget;
        QLabel* ClickSeqSetDialModeLabel;
        QLabel* DialSensitivityLabel;
        QSlider* DialSensitivitySlider;
        QLabel* DialSensitivitySliderSlowlabel;
        QLabel* DialSensitivitySliderFastlabel;
        QLabel* ClickSeqSetDialColLabel;
        std::array<QRadioButton*, kColorCount> ColorBtn; // ClickSeqSetDialCLRB1 ...
        QSlider* PenTabletHorizontalSlider;
        QLabel* PenTabletOFFtLabel;
        QLabel* PenTabletDimLabel;
        QLabel* PenTabletTangotLabel;
        QLabel* PenTabletBrightLabel;
        QWidget* ClickSeqSetDialWheelWidget;
        RemoteRingWidget* ClickSeqSetDialRingWidget;
        QComboBox* ZoomComboBox;
        QWidget* ZoomInWidget;
        FixLengTextLabel* ZoomInlabel;
        FixLengTextLabel* ZoomInlabel2;
        QWidget* ZoomOutWidget;
        FixLengTextLabel* ZoomOutlabel;
        FixLengTextLabel* ZoomOutlabel2;
    };

    // The style sheets of the mode tabs.
    static const QString kTabEnabledStyle;
    static const QString kTabDisabledStyle;
    static const QString kTabSelectedEnabledStyle;
    static const QString kTabUnselectedEnabledStyle;
    static const QString kTabSelectedDisabledStyle;
    static const QString kTabUnselectedDisabledStyle;

    explicit DiaClickSequenceSettings(QWidget* parent);
    ~DiaClickSequenceSettings() override;

    // The wheel picture of device type 32 or 33; other types change nothing.
    void SetWheelPicture(char deviceType);
    // Copies configuration and the four default modes (may be null: no defaults) and shows
    // mode modeNumber (1-4). A null configuration changes nothing.
    void SetData(const REMOTEAPPCONFIG* configuration, const REMOTERINGDATA* defaultModes, int modeNumber);
    // The working copy; null before the first SetData.
    REMOTEAPPCONFIG* GetRemoteAppConfig() const { return m_pConfig.get(); }

    // Draws tab index (0-3) as enabled or disabled; the mode record is not touched.
    void SetModeTabEnabled(int index, bool enabled);
    bool IsModeTabEnabled(int index) const;
    // Makes mode index (0-3) current and shows it; another index draws every tab unselected.
    void SelectMode(int index);
    int CurrentMode() const { return m_iCurrentMode; }
    // The colour text of button index ("#FF00AA"); empty for another index.
    static QString ColorText(int index);
    const Form& GetForm() const { return *ui; }

signals:
    void DeleteWidget();

public slots:
    // Closes every menu and dialog this dialog opened, then the dialog itself (Rejected).
    void on_RemoteWidgetDelete();
    void on_ClickSeqSetDialMode1Btn_clicked();
    void on_ClickSeqSetDialMode2Btn_clicked();
    void on_ClickSeqSetDialMode3Btn_clicked();
    void on_ClickSeqSetDialMode4Btn_clicked();
    void on_ClickSeqSetDialOKBtn_clicked();
    void on_CustomTabButtonOption_clicked();
    void on_PenTabletHorizontalSlider_valueChanged(int value);
    void on_DialSensitivitySlider_valueChanged(int value);
    void on_WheelColorRadioBtnToggled(int num, bool flag);
    // A choice of the ring-function menu, for the mode on view.
    void MenuSelectedAction(QString str, int iActionID);
    // A choice of the options menu, for the mode on view.
    void OptionMenuSelectedAction(QString str, int iActionID);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    void SetLanguageTexts();
    void SetModeTabText(int index, const QString& name);
    REMOTERINGDATA* CurrentRing() const;
    void ShowCurrentMode();
    void ShowRingFunction(const QString& name, int id);
    void SetFunctionBoxText(const QString& name);
    void UpdateRingPreview(int color, int level);
    void OpenFunctionMenu();
    void DefineKeystroke(const QString& str);
    void ResetModeToDefault();
    void ResetAllModes();
    void RenameCurrentMode();

    std::unique_ptr<Form> ui;
    std::unique_ptr<REMOTEAPPCONFIG> m_pConfig;
    // A copy of the caller's default modes; null without defaults.
    std::unique_ptr<std::array<REMOTERINGDATA, kModeCount>> m_pDefaults;
    int m_iCurrentMode = 0;
    std::array<bool, kModeCount> m_TabEnabled{ true, true, true, true };
    bool m_bFunctionBoxHovered = false;
    QButtonGroup* m_pColorGroup;
};
