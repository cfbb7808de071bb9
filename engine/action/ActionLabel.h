#pragma once

// The engine's way to the on-screen action label. The label is a widget of the window, which
// the engine does not link: the window installs a sink (the label's SendAction) at start-up
// and removes it before the label goes. Until a sink is installed, and in programs without a
// window, the texts are logged instead.

#include <QString>
#include <QStringList>

#include <functional>

class ActionLabel {
public:
    // Receives a text to show; called from any thread (the label's SendAction queues it to
    // the GUI thread).
    using Sink = std::function<void(const QString& text)>;

    // Installs the sink (null removes it). A call of Show that runs at the same time finishes
    // before SetSink returns, so the old sink is not called afterwards.
    static void SetSink(Sink sink);
    // Hands text to the sink, or logs it (info) when there is none. Any thread.
    static void Show(const QString& text);

    // Receives a list of lines to show with one of them marked (the dial's modes with the
    // one in force); called from any thread.
    using ListSink = std::function<void(const QStringList& lines, int current)>;
    // Installs the list sink (null removes it), as SetSink.
    static void SetListSink(ListSink sink);
    // Hands the lines to the list sink, or logs them (info) when there is none. Any thread.
    static void ShowList(const QStringList& lines, int current);
};
