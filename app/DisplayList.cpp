/*
 * Supplies the monitors in two forms, as adapters and as plain rectangles. Both take the first
 * source that has any: the test's adapters, the test's rectangles, STYLORA_SCREENS, then the real
 * screens. Adapters also passes the list it found to platform::DisplayDevices, which
 * LogicalScreens does not. The test lists are static and stay in force until replaced by empty
 * ones.
 */
#include "app/DisplayList.h"

#include "platform/DisplayDevices.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace {

QList<QRect> s_Scripted;
std::vector<platform::DisplayAdapter> s_ScriptedAdapters;

// The scripted list, when there is one, with the monitors' device ids (empty where the
// entry gives none); a malformed variable is logged and ignored.
bool Scripted(QList<QRect>* monitors, QStringList* monitorIds = nullptr)
{
    // Cleared first because the test lists below return without filling in ids.
    if (monitorIds)
        monitorIds->clear();
    if (!s_ScriptedAdapters.empty()) {
        monitors->clear();
        for (const platform::DisplayAdapter& adapter : s_ScriptedAdapters)
            monitors->append(QRect(adapter.x, adapter.y, adapter.width, adapter.height));
        return true;
    }
    if (!s_Scripted.isEmpty()) {
        *monitors = s_Scripted;
        return true;
    }
    // Read on each call, so a changed value counts from the next call, and a malformed one is
    // logged each time.
    const QString text = qEnvironmentVariable("STYLORA_SCREENS");
    if (text.isEmpty())
        return false;
    if (DisplayList::Parse(text, monitors, monitorIds))
        return true;
    qInfo("STYLORA_SCREENS \"%s\" is not a list of WxH+X+Y[:MONITORID]: the system's screens are used",
          qPrintable(text));
    return false;
}

} // namespace

bool DisplayList::Parse(const QString& text, QList<QRect>* monitors, QStringList* monitorIds)
{
    // Both offsets need a sign: "1920x1080-1920+0" becomes a rectangle at (-1920, 0) of 1920 by
    // 1080, while "1920x1080" alone does not match.
    static const QRegularExpression entry(
        QStringLiteral("^\\s*(\\d+)x(\\d+)([+-]\\d+)([+-]\\d+)\\s*(?::\\s*([^\\s:]+)\\s*)?$"));
    QList<QRect> result;
    QStringList ids;
    if (monitorIds)
        monitorIds->clear();
    // Empty parts are kept by the split, so a trailing comma makes the whole text malformed.
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = entry.match(part);
        if (!match.hasMatch()) {
            // LogicalScreens appends the real screens to this same list after a failure, so no
            // earlier entries may remain in it.
            monitors->clear();
            return false;
        }
        const QRect rect(match.captured(3).toInt(), match.captured(4).toInt(), match.captured(1).toInt(),
                         match.captured(2).toInt());
        // Catches a width or height of 0, including one too large for an int, for which toInt
        // gives 0.
        if (rect.isEmpty()) {
            monitors->clear();
            return false;
        }
        result.append(rect);
        // An entry without an id adds an empty string, which keeps ids and rectangles at the same
        // index.
        ids.append(match.captured(5));
    }
    *monitors = result;
    if (monitorIds)
        *monitorIds = ids;
    return true;
}

void DisplayList::SetScriptedForTesting(const QList<QRect>& monitors)
{
    s_Scripted = monitors;
}

void DisplayList::SetScriptedAdaptersForTesting(const std::vector<platform::DisplayAdapter>& adapters)
{
    s_ScriptedAdapters = adapters;
}

std::vector<platform::DisplayAdapter> DisplayList::Adapters()
{
    if (!s_ScriptedAdapters.empty()) {
        platform::DisplayDevices::setHostList(s_ScriptedAdapters);
        return s_ScriptedAdapters;
    }
    QList<QRect> monitors;
    QStringList monitorIds;
    if (Scripted(&monitors, &monitorIds)) {
        // Adapters at orientation 0 with an empty mode record, with the monitor ids given.
        std::vector<platform::DisplayAdapter> adapters;
        for (int i = 0; i < monitors.size(); ++i) {
            platform::DisplayAdapter adapter;
            adapter.x = monitors[i].x();
            adapter.y = monitors[i].y();
            adapter.width = monitors[i].width();
            adapter.height = monitors[i].height();
            // The monitor at the desktop's origin is the primary one; a list with none there has
            // no primary.
            adapter.primary = monitors[i].topLeft() == QPoint(0, 0);
            adapter.adapterName = "\\\\.\\DISPLAY" + std::to_string(i + 1);
            // value gives an empty string beyond the end, as for a test's rectangles, which come
            // without ids.
            adapter.monitorId = monitorIds.value(i).toStdString();
            adapters.push_back(std::move(adapter));
        }
        platform::DisplayDevices::setHostList(adapters);
        return adapters;
    }
    // The toolkit's screens are the host's display list; Windows lists its own adapters.
    std::vector<platform::DisplayAdapter> toolkitScreens;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* screen : screens) {
        const QRect logical = screen->geometry();
        const qreal ratio = screen->devicePixelRatio();
        platform::DisplayAdapter adapter;
        adapter.x = logical.x();
        adapter.y = logical.y();
        // Only the size is scaled to pixels: 1536 by 864 at ratio 1.25 gives 1920 by 1080. The
        // origin is passed on as the toolkit reports it.
        adapter.width = qRound(logical.width() * ratio);
        adapter.height = qRound(logical.height() * ratio);
        adapter.primary = screen == QGuiApplication::primaryScreen();
        adapter.adapterName = screen->name().toStdString();
        // The monitor's model, else the output's name (a platform that names neither leaves
        // the screen a monitor without a name).
        const QString model = screen->model().trimmed();
        adapter.monitorName = (model.isEmpty() ? screen->name().trimmed() : model).toStdString();
        toolkitScreens.push_back(std::move(adapter));
    }
    platform::DisplayDevices::setHostList(std::move(toolkitScreens));
    return platform::DisplayDevices::list();
}

QList<QRect> DisplayList::LogicalScreens()
{
    QList<QRect> monitors;
    if (Scripted(&monitors))
        return monitors;
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Sizes stay unscaled here, so on a scaled screen they are smaller than those from Adapters;
    // scripted monitors are the same in both.
    for (QScreen* screen : screens)
        monitors.append(screen->geometry());
    return monitors;
}
