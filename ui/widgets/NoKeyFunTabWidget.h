#pragma once

// A tab widget that ignores the keyboard: key presses neither switch its pages nor reach its
// parent. Its pages are chosen by code only.

#include <QTabWidget>

class NoKeyFunTabWidget : public QTabWidget {
    Q_OBJECT

public:
    explicit NoKeyFunTabWidget(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
