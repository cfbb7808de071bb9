#pragma once

// The engine's way to the on-screen action label. The label is a widget of the window, which
// the engine does not link: the window installs a sink (the label's SendAction) at start-up
// and removes it before the label goes. Until a sink is installed, and in programs without a
// window, the texts are logged instead.

#include <QString>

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
};
