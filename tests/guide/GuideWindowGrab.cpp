/*
 * Opens its own connection to the X server, searches the children and grandchildren of the root
 * window for a title, and copies that window's pixels into a 32-bit picture. FindTitled walks the
 * window tree and compares what TextProperty reads, and Channel scales each colour of a pixel to
 * 0..255. If the display, the window or its image cannot be had, the picture stays null.
 */
#include "tests/guide/GuideWindowGrab.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace GuideWindowGrab {

namespace {

QByteArray TextProperty(Display* display, Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    // The length of 1024 counts 32-bit units, so at most 4096 bytes of a title are read and a
    // longer one never matches.
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) != Success || !data)
        return {};
    // Only format 8 holds bytes; for wider items count is not a byte length, so the text is left
    // empty.
    const QByteArray text(reinterpret_cast<const char*>(data), format == 8 ? int(count) : 0);
    XFree(data);
    return text;
}

Window FindTitled(Display* display, Window parent, const QByteArray& title, int depth)
{
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        if (TextProperty(display, children[i], "_NET_WM_NAME") == title
            || TextProperty(display, children[i], "WM_NAME") == title)
            found = children[i];
        else if (depth > 0)
            found = FindTitled(display, children[i], title, depth - 1);
    }
    if (children)
        XFree(children);
    return found;
}

int Channel(unsigned long pixel, unsigned long mask)
{
    if (!mask)
        return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    // For mask 0xf800 the shift is 11 and the mask becomes 31, so a channel value of 16 gives 16 *
    // 255 / 31 = 131, and 31 gives 255.
    return int(((pixel >> shift) & mask) * 255 / mask);
}

} // namespace

QImage GrabWindowTitled(const QByteArray& title)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return {};
    QImage picture;
    // Depth 1 is needed because a window manager may put the program's window inside a frame
    // window of its own.
    const Window window = FindTitled(display, DefaultRootWindow(display), title, 1);
    XWindowAttributes attributes{};
    if (window && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        if (XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                      AllPlanes, ZPixmap)) {
            picture = QImage(attributes.width, attributes.height, QImage::Format_RGB32);
            for (int y = 0; y < attributes.height; ++y) {
                for (int x = 0; x < attributes.width; ++x) {
                    const unsigned long pixel = XGetPixel(image, x, y);
                    picture.setPixel(x, y, qRgb(Channel(pixel, image->red_mask), Channel(pixel, image->green_mask),
                                                Channel(pixel, image->blue_mask)));
                }
            }
            XDestroyImage(image);
        }
    }
    XCloseDisplay(display);
    return picture;
}

} // namespace GuideWindowGrab
