#pragma once

// The picture of a program's top-level window on the X display named by DISPLAY, found by
// its title, for the tests that start the guide on a virtual display. Xlib stays in the source.

#include <QByteArray>
#include <QImage>

namespace GuideWindowGrab {

// The pixels of the viewable top-level window titled title; a null image while there is none
// (or no display).
QImage GrabWindowTitled(const QByteArray& title);

} // namespace GuideWindowGrab
