#pragma once

// The dial dialog's mode-order strip: four numbered labels whose places (1 to 4, left to
// right) give the order of the dial modes. The dialog keeps it hidden; the order changes only
// through SetOrder.

#include <QWidget>

#include <array>

class QLabel;

class SequenceModeWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kModeCount = 4;

    explicit SequenceModeWidget(QWidget* parent = nullptr);

    // The places of label 1 to label 4. Taken only when they are 1 to 4 each and all
    // different; otherwise nothing moves.
    bool SetOrder(unsigned first, unsigned second, unsigned third, unsigned fourth);
    // The place of label index (0 to 3) as its position shows it; 0 for another index.
    int GetOrder(int index) const;

    QLabel* ModeLabel(int index) const;

private:
    std::array<QLabel*, kModeCount> m_Labels{};
};
