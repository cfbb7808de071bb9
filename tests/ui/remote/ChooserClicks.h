#pragma once

// The pointer on a numbered function chooser, as the tests of the chooser and of the pages
// that hold choosers drive it: events sent straight to the chooser's frame.

#include "ui/remote/NumberCombox.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPointF>

namespace ChooserClicks {

inline QWidget* frameOf(const NumberCombox& chooser)
{
    return chooser.GetForm().NumberComboxWidget;
}

inline void enter(NumberCombox& chooser)
{
    const QPointF at(60, 20);
    QEnterEvent event(at, at, frameOf(chooser)->mapToGlobal(at));
    QApplication::sendEvent(frameOf(chooser), &event);
}

inline void leave(NumberCombox& chooser)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(frameOf(chooser), &event);
}

inline void sendButton(NumberCombox& chooser, QEvent::Type type)
{
    QWidget* frame = frameOf(chooser);
    const QPointF at(60, 20);
    QMouseEvent event(type, at, frame->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(frame, &event);
}

// The pointer enters the chooser and clicks it: a menu opens (and runs) in the release.
inline void click(NumberCombox& chooser)
{
    enter(chooser);
    sendButton(chooser, QEvent::MouseButtonPress);
    sendButton(chooser, QEvent::MouseButtonRelease);
}

} // namespace ChooserClicks
