#pragma once

// The user-mode dialog of the pen display's colour settings ("Set User Mode Preferences"):
// the colour kind (RGB gains or a colour temperature), the gains, brightness, contrast, gamma
// and the user's notes. Every change is announced at once by SetCustomRgb (the item codes of
// ColorModeCommands::Item) so that the opener previews it on the display; the opener commits
// or cancels the preview when the modal run ends.
//
// The kind starts as the stored one (SetKind); choosing it in the kind combo counts as a
// choice (IsModeChosen). The first change fills empty notes with the date note, once. The
// dialog can shrink to its controls alone, to sit beside a colorimeter's windows.

#include "ui/dialogs/PentabletDialog.h"

#include <QString>

#include <memory>

class MenuCombox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRegularExpressionValidator;
class QSlider;
class QTextEdit;
class TipsToolButton;
class VegaSettingQSlider;

class ModePreference : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kWidth = 770;
    static constexpr int kHeight = 503;
    // The kind combo's entries.
    static constexpr int kRgbEntry = 0;
    static constexpr int kTemperatureEntry = 1;

    struct Form {
        QWidget* PentabletDialogWidget;
        QWidget* MaxWidget;
        QLabel* PLabelTitle;
        TipsToolButton* TipsButton;
        QLabel* PLabel21;
        QTextEdit* PLabelTextEdit;
        QPushButton* btn_cancel_gray;
        QPushButton* btn_ok_black;
        QPushButton* ModePreferenceMax;
        QPushButton* ModePreferenceMin;
        QWidget* PentabletDialogWidget2;
        VegaSettingQSlider* VegaBrightSlider;
        VegaSettingQSlider* VegaContrastSlider;
        QLabel* PLabel4;
        QSlider* PSlider3;
        QLabel* PSlider3Ticks[4];
        QLineEdit* PValue4;
        QLabel* PLabel3;
        MenuCombox* EditRGBCMB;
        QGroupBox* RGBgroupBox;
        VegaSettingQSlider* VegaREDSlider;
        VegaSettingQSlider* VegaGreenSlider;
        VegaSettingQSlider* VegaBlueSlider;
        QGroupBox* ColorgroupBox;
        QLabel* PLabel10;
        MenuCombox* EditVirtualControlCMB;
    };

    // parent: the settings window, to centre on.
    explicit ModePreference(QWidget* parent);
    ~ModePreference() override;

    // The stored values, shown without announcing them; out-of-range values are brought into
    // the controls' ranges.
    void SetValues(qint16 R, qint16 G, qint16 B, qint16 brightness, qint16 contrast, float gamma);
    // The notes (without announcing them) and the colour-temperature index 1..6.
    void SetNotes(QString notes, qint16 temperatureIndex);
    // The stored kind (the record's ColorSetMode: 1 RGB, anything else temperature); it is
    // what GetValues returns until the kind combo is used.
    void SetKind(int storedKind);
    // The values shown, gamma from the gamma slider; returns the kind (1 RGB, 0 temperature).
    int GetValues(qint16& R, qint16& G, qint16& B, qint16& brightness, qint16& contrast, float& gamma) const;
    // The notes' plain text and the colour-temperature index 1..6.
    void GetNotes(QString& notes, qint16& temperatureIndex) const;
    // Whether the kind combo was used in this run.
    bool IsModeChosen() const { return m_bModeChosen; }

    const Form& GetForm() const { return *ui; }

signals:
    void SetCustomRgb(int Item, int Value);

public slots:
    void on_IndexChanged(int index);
    void on_ColorTemperatureIndexChanged(int index);
    void on_VegaRedQSliderValueChanged(int value);
    void on_VegaGreenQSliderValueChanged(int value);
    void on_VegaBlueQSliderValueChanged(int value);
    void on_VegaBrightQSliderValueChanged(int value);
    void on_VegaContrastQSliderValueChanged(int value);
    void on_PSlider3_valueChanged(int value);
    void on_PValue4_textEdited(const QString& text);
    void on_PLabelTextEdit_textChanged();
    void on_ModePreferenceMin_clicked();
    void on_ModePreferenceMax_clicked();

private:
    void BuildForm();
    void SetTexts();
    void Connect();
    // Every change ends here: OK is enabled, and empty notes get the date note once.
    void MarkChanged();
    // Announces one change (SetCustomRgb) and marks it.
    void Announce(int item, int value);
    void EmitGains();
    void ShowGammaText(int tenths);

    std::unique_ptr<Form> ui;
    QRegularExpressionValidator* m_pGammaValidator = nullptr;
    int m_nKind = 0;
    bool m_bNoteAdded = false;
    bool m_bModeChosen = false;
};
