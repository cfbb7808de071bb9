#pragma once

// The pressure dialog: the tip and eraser curves of one pen (large or thin) with their test
// areas, and the pen's tilt sensitivity. Every change is signalled at once so that the
// opener writes it into the record in force; the opener keeps the values it opened with and
// puts them back unless the dialog ends with OK.

#include "records/PressBezier.h"
#include "ui/dialogs/PentabletDialog.h"

#include <memory>

class AutoResizeButton;
class CPenDrawWidget;
class QGraphicsScene;
class QLabel;
class QPressAdjustWedget;
class QPushButton;
class QSlider;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

class PenPressureDialog : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kLargePen = 0;
    static constexpr int kThinPen = 1;

    struct Form;

    explicit PenPressureDialog(QWidget* parent);
    ~PenPressureDialog() override;

    // The level -3..3 of a curve (the pen pages place their level sliders with it too).
    static int GetPressLevel(float p0, float px, float py);
    // The dialog picture of a level; Pressure1 for a level outside -3..3.
    static QString LevelPicture(int level);
    // The tilt slider's position 1..5 of a tilt sensitivity, and back.
    static int TiltPosition(float tilt);
    static float TiltOfPosition(int position);

    void SetApplyButtonVisible(bool visible);
    void SetPenCurve(int level, float p0, float px, float py, float p2);
    void SetEraserCurve(float p0, float px, float py, float p2);
    void SetTilt(float tilt);
    void SetTitle(QString text, int penId);
    int GetPenCurve(PRESSBEZIER* out);
    void ShowPenLevel(int level);

    int penId() const { return m_nPenID; }
    bool isEraserTab() const { return m_bEraserTab; }
    CPenDrawWidget* currentDrawWidget() const { return m_pCurDrawWidget; }
    const Form& form() const { return *m_pForm; }

signals:
    void PenPressureChange(PRESSBEZIER pts);
    void EraserPressureChange(PRESSBEZIER pts);
    void PenPressureApply(PRESSBEZIER pts);
    void PenTiltChange(float tilt);
    void HideDialog();

public slots:
    void onCloseDialog();
    void onPageStartBtnClicked();
    void on_PenPressDTabWidget_currentChanged(int index);
    void on_PressSensitivityChange(PRESSBEZIER pts);
    void on_PressSensitivityChange2(PRESSBEZIER pts);
    void on_horizontalSlider_pen_valueChanged(int value);
    void on_horizontalSlider_eraser_valueChanged(int value);
    void on_ApplySettingpushButton_clicked();
    void on_SleepTimeSlider_valueChanged(int value);

private:
    void BuildForm();
    void SetLanguageTexts();
    void SetHelpShown(bool shown);

    std::unique_ptr<Form> m_pForm;
    int m_nPenID = kLargePen;
    CPenDrawWidget* m_pCurDrawWidget = nullptr;
    bool m_bEraserTab = false;
    bool m_bShowApply = false;
};

struct PenPressureDialog::Form {
    QWidget* PenPressureWidget;
    QWidget* PenPressDTitleWidget;
    QLabel* PenPressDTitleLabel;
    QTabWidget* PenPressDTabWidget;
    QWidget* tab;
    QWidget* tab_2;
    QWidget* tab_3;
    QPressAdjustWedget* widget_pressadjust;
    QTextEdit* PenPressuresTipsText1;
    QTextEdit* PenPressuresTipsText2;
    QLabel* label_pen_light;
    QLabel* label_pen_light_3;
    QSlider* horizontalSlider_pen;
    QLabel* label_pen_light_2;
    QLabel* label_pentip_pressure;
    QLabel* label_pen_strong;
    QLabel* label_medium_pressure;
    QLabel* label_pressure_icon;
    CPenDrawWidget* widget_pen_tip;
    QPressAdjustWedget* widget_pressadjust2;
    QLabel* PenPressurelabel;
    QLabel* PenPressurelabel_2;
    QLabel* PenPressurelabel_3;
    QSlider* horizontalSlider_eraser;
    QLabel* label_eraser_soft;
    QLabel* label_eraser_firm;
    CPenDrawWidget* widget_eraser;
    QLabel* PenTiltSenLabel;
    QSlider* SleepTimeSlider;
    QLabel* PenTiltNormalLabel;
    QLabel* PenTiltHighLabel;
    QLabel* PenTiltTipsLabel;
    QTextEdit* PenPressuresTipsText3;
    QToolButton* PentoolButton;
    AutoResizeButton* ApplySettingpushButton;
    QWidget* PenPressDialogBtnWidget;
    QPushButton* PenPressDCancelBtn;
    QPushButton* PenPressDOKBtn;
};
