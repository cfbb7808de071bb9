/*
 * Opens and closes the connections that carry pen records to the window. The setters and the event
 * filter record a change and call Update, which compares the wanted state with m_bConnected and
 * connects or disconnects on a difference. Sources are remembered through QPointer even while
 * disconnected, so each opening can go through them again. A record passes from a source's signal
 * through Push into the feed, whose sink calls the window.
 */
#include "app/window/PenDataRoute.h"

#include "app/window/MainWindow.h"
#include "engine/action/DataAction.h"
#include "engine/action/PenDataFeed.h"
#include "engine/devices/CTablet.h"

#include <QEvent>
#include <QScreen>

PenDataRoute::PenDataRoute(MainWindow* window)
    : QObject(window), m_pWindow(window), m_pFeed(new PenDataFeed(this))
{
    m_pFeed->SetSink([window](const PenDataRecord& r) {
        window->ReceivMultiData(r.tablet, r.data, r.isEraserData, r.curPenID, QString());
    });
    window->installEventFilter(this);
}

void PenDataRoute::SetDataAction(DataAction* action)
{
    m_pAction = action;
    // All connections are dropped below, the tablets' too. Without this reset Update would see no
    // change and leave them unconnected.
    m_bConnected = false;
    for (const QMetaObject::Connection& c : std::as_const(m_Connections))
        QObject::disconnect(c);
    m_Connections.clear();
    Update();
}

void PenDataRoute::AddTablet(CTablet* tablet)
{
    m_Tablets.removeAll(QPointer<CTablet>());
    m_Tablets.append(tablet);
    // Update would return early here, as the state has not changed, so the new tablet is connected
    // directly.
    if (m_bConnected)
        Connect(tablet);
}

void PenDataRoute::SetDiagnosticsOpen(bool open)
{
    m_bDiagnosticsOpen = open;
    Update();
}

void PenDataRoute::SetPressureDialogOpen(bool open)
{
    m_bPressureDialogOpen = open;
    Update();
}

void PenDataRoute::SetCursorOffsetOpen(bool open)
{
    m_bCursorOffsetOpen = open;
    Update();
}

// Direct connections: the feed copies the record on the sending thread.
void PenDataRoute::Connect(QObject* source)
{
    // The lambda runs on the sending thread, so it captures the feed alone and touches nothing
    // else of this object.
    PenDataFeed* feed = m_pFeed;
    const auto push = [feed](CTablet* tablet, const MULTIDRDATA& data, bool isEraserData, int curPenID,
                             const QString&) { feed->Push(tablet, data, isEraserData, curPenID); };
    if (auto* action = qobject_cast<DataAction*>(source))
        m_Connections << connect(action, &DataAction::SentMultiData, feed, push, Qt::DirectConnection);
    else if (auto* tablet = qobject_cast<CTablet*>(source))
        m_Connections << connect(tablet, &CTablet::SentMultiData, feed, push, Qt::DirectConnection);
}

void PenDataRoute::Update()
{
    // isVisible() stays true for a minimised window, hence the separate test.
    const bool looked = m_bDiagnosticsOpen || m_bPressureDialogOpen || m_bCursorOffsetOpen
        || (m_pWindow->isVisible() && !m_pWindow->isMinimized() && m_pWindow->isActiveWindow());
    if (looked == m_bConnected)
        return;
    m_bConnected = looked;
    if (looked) {
        // 60 Hz gives 17 ms and 144 Hz gives 7 ms. A rate below 1 is passed over, and the feed
        // keeps its interval.
        if (const QScreen* screen = m_pWindow->screen(); screen && screen->refreshRate() >= 1.0)
            m_pFeed->SetFrameInterval(qRound(1000.0 / screen->refreshRate()));
        if (m_pAction)
            Connect(m_pAction);
        for (const QPointer<CTablet>& tablet : std::as_const(m_Tablets)) {
            if (tablet)
                Connect(tablet);
        }
        return;
    }
    for (const QMetaObject::Connection& c : std::as_const(m_Connections))
        QObject::disconnect(c);
    m_Connections.clear();
}

bool PenDataRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pWindow) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::WindowStateChange:
            Update();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
