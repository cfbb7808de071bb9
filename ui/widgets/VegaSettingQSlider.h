#pragma once

// A labelled slider with a value box, tick labels, minus and plus buttons and an optional
// help button, used for the pen display's brightness, contrast and colour values.
//
// QSliderValueChanged carries the new value: once per value step while the user drags or
// presses minus or plus, once more when a drag ends, and once per edit of the value box.
// SetValue(value, false) sets slider and box silently.

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class TipsToolButton;

class VegaSettingQSlider : public QWidget {
    Q_OBJECT

public:
    // The children, by the object names the style sheet and the slots use.
    struct Form {
        QLabel* PreferLabel1;
        QLineEdit* PreferBrightValue;
        TipsToolButton* PreferTipsButton1;
        QSlider* PreferBrightSlider;
        QLabel* PreferBrightValue1;
        QLabel* PreferBrightValue2;
        QLabel* PreferBrightValue3;
        QLabel* PreferBrightValue4;
        QPushButton* PreferBrightSub;
        QPushButton* PreferBrightAdd;
    };

    explicit VegaSettingQSlider(QWidget* parent = nullptr);
    ~VegaSettingQSlider() override;

    int GetValue() const;
    int GetTipsButtonX() const;
    // Shows or hides the "25" and "75" tick labels.
    void SetMidTicksVisible(bool visible);
    // The slider's maximum, the value box's upper limit and the maximum tick label.
    void SetMaximum(int max);
    // The title, at most 160 px wide; the help button follows it.
    void SetTitle(const QString& title);
    // Outside the slider's range: nothing. notify false: slider and box set, nothing emitted;
    // true: the slider is set and its change emits as a user's change does.
    void SetValue(int value, bool notify);
    void SetTipsButtonVisible(bool visible);
    // Shows the help button with a plain note of the given size.
    void SetTips(const QString& text, int width, int height);

    const Form& GetForm() const { return *m_pForm; }

signals:
    void QSliderValueChanged(int index);

private slots:
    void on_PreferBrightSlider_valueChanged(int value);
    void on_PreferBrightSub_clicked();
    void on_PreferBrightAdd_clicked();
    void on_PreferBrightSlider_sliderReleased();
    void on_PreferBrightValue_textEdited(const QString& arg1);

private:
    void Step(int delta);

    std::unique_ptr<Form> m_pForm;
};
