#pragma once

// Keeps a widget's own style sheet from outliving the widget.
//
// Qt's style-sheet style keeps the parsed sheet of each widget it reads one from, under the
// widget's address, and drops that entry when the widget goes only if it has styled the widget
// itself (polished it or been asked about it). A widget whose sheet styles its children (a
// chooser's frame, whose labels are measured when it is filled) and that goes without ever
// being polished (a Key Pod's page removed before it was shown, a window never shown) leaves its
// parsed sheet behind, and the next widget made at the same address with a sheet of its own is
// drawn and measured with the sheet that went: a frame without its border, labels drawn as
// boxes or sized larger.
//
// Installed on the application, the filter asks the style about each widget when it gets a
// sheet of its own, so that the style's entries for it go with it. Asking changes nothing the
// widget shows: the widget's first polish reads its rules again.

#include <QObject>

class QApplication;

class StyleSheetLifetime : public QObject {
    Q_OBJECT

public:
    // Installs the filter on the application, once: later calls change nothing.
    static void install(QApplication& app);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit StyleSheetLifetime(QObject* parent);
};
