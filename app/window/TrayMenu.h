#pragma once

#include <QMenu>

// The tray icon's menu: Show, then Exit. Each entry's choice is relayed as a signal.
class TrayMenu : public QMenu {
    Q_OBJECT

public:
    explicit TrayMenu(QWidget* parent);

    QAction* showEntry() const { return m_pShow; }
    QAction* exitEntry() const { return m_pExit; }

signals:
    void showAction();
    void quitAction();

private:
    QAction* m_pShow = nullptr;
    QAction* m_pExit = nullptr;
};
