#pragma once

// One switch of a Customize pop-up (240 x 46): a label and a check box without text. Its
// number (SetActionNum) rides on every change it reports. The remote pages use it too.

#include <QWidget>

class FixLengTextLabel;
class QCheckBox;

class CustomizePenWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 46;

    explicit CustomizePenWidget(QWidget* parent);

    void SetActionNum(int number) { nActionNum = number; }
    int ActionNum() const { return nActionNum; }
    // Sets the check box without reporting a change.
    void SetChecked(bool checked);
    bool IsChecked() const;
    // The label's text, elided when it does not fit.
    void SetItemText(const QString& text);
    FixLengTextLabel* Label() const { return m_pLabel; }
    QCheckBox* CheckBox() const { return m_pCheckBox; }

signals:
    // bChecked is the check state: 0 off, 2 on.
    void CustomizePenCheckBoxChange(int nActionNum, int bChecked);

public slots:
    void on_CustomizePenCheckBox_stateChanged(int arg1);

private:
    int nActionNum = 0;
    FixLengTextLabel* m_pLabel;
    QCheckBox* m_pCheckBox;
};
