#pragma once

// Connects the pen data of the engine (DataAction::SentMultiData and each CTablet's
// SentMultiData) to MainWindow::ReceivMultiData only while someone looks at it: the window is
// shown, not minimised and active, or the diagnostics, the pressure or the cursor-offset dialog
// are open. Otherwise the signals have no
// receiver, so the action thread copies nothing per pen report. While connected, the records go
// through a PenDataFeed (a fixed ring read at the screen's rate), not through one queued event
// each.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

class CTablet;
class DataAction;
class MainWindow;
class PenDataFeed;

class PenDataRoute : public QObject {
    Q_OBJECT

public:
    explicit PenDataRoute(MainWindow* window);

    void SetDataAction(DataAction* action);
    void AddTablet(CTablet* tablet);
    void SetDiagnosticsOpen(bool open);
    bool IsDiagnosticsOpen() const { return m_bDiagnosticsOpen; }
    // The pressure dialog runs: its test area wants the pen data while the window is inactive.
    void SetPressureDialogOpen(bool open);
    // The cursor-offset dialog runs: its preview follows the pen while the window is inactive.
    void SetCursorOffsetOpen(bool open);
    bool IsConnected() const { return m_bConnected; }
    PenDataFeed* Feed() const { return m_pFeed; }
    // Connects or disconnects as the window's state asks.
    void Update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Connect(QObject* source);

    MainWindow* m_pWindow;
    PenDataFeed* m_pFeed;
    QPointer<DataAction> m_pAction;
    QList<QPointer<CTablet>> m_Tablets;
    QList<QMetaObject::Connection> m_Connections;
    bool m_bDiagnosticsOpen = false;
    bool m_bPressureDialogOpen = false;
    bool m_bCursorOffsetOpen = false;
    bool m_bConnected = false;
};
