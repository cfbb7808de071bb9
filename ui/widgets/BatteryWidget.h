#pragma once

// The battery gauge of a wireless device: the charge as a number, a bar inside a battery
// picture (green from 30 %, red below) and a charging mark.

#include <QWidget>

#include <memory>

class QLabel;
class QProgressBar;

class BatteryWidget : public QWidget {
    Q_OBJECT

public:
    struct Form {
        QProgressBar* BatteryProgressBar;
        QLabel* LabelBatteryShow;
        QLabel* ChargingLabel;
    };

    // The bar's style from this level up is green, below it red.
    static constexpr int kLowLevel = 30;
    // charging takes this value while the device charges.
    static constexpr int kCharging = 1;

    explicit BatteryWidget(QWidget* parent = nullptr);
    ~BatteryWidget() override;

    // percent is clamped to 0..100 for the level; the text carries a percent sign for 0 to 99
    // only. The charging mark shows exactly when charging is kCharging.
    void SetBatteryValue(int percent, int charging);
    // Empties the text, level 0, not charging; the bar keeps its value and style.
    void Clear();

    int GetLevel() const { return m_iLevel; }
    bool IsCharging() const { return m_bCharging; }
    const Form& GetForm() const { return *m_pForm; }

    // The bar's value for a level: 0 for 0, else level x 0.66 + 34 (the battery's inner width).
    static int BarValue(int level);

private:
    std::unique_ptr<Form> m_pForm;
    int m_iLevel = 0;
    bool m_bCharging = false;
};
