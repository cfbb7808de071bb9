#include "engine/action/ActionLabel.h"

#include <QDebug>

#include <mutex>

namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

ActionLabel::Sink& installedSink()
{
    static ActionLabel::Sink sink;
    return sink;
}

ActionLabel::ListSink& installedListSink()
{
    static ActionLabel::ListSink sink;
    return sink;
}

} // namespace

void ActionLabel::SetSink(Sink sink)
{
    std::lock_guard lock(sinkMutex());
    installedSink() = std::move(sink);
}

void ActionLabel::Show(const QString& text)
{
    // The sink runs under the lock: removing it waits for a call in progress, so the window
    // can delete the label right after removing the sink.
    std::lock_guard lock(sinkMutex());
    if (installedSink())
        installedSink()(text);
    else
        qInfo().noquote() << "On-screen label:" << text;
}

void ActionLabel::SetListSink(ListSink sink)
{
    std::lock_guard lock(sinkMutex());
    installedListSink() = std::move(sink);
}

void ActionLabel::ShowList(const QStringList& lines, int current)
{
    std::lock_guard lock(sinkMutex());
    if (installedListSink())
        installedListSink()(lines, current);
    else
        qInfo().noquote() << "On-screen label:" << lines.join(QLatin1String(" | ")) << "line" << current;
}
