/*
 * Builds the large config.xml in one chain: Generate copies the shipped files, fills the global
 * application list and notes, then has a CXmlConfig save both and load three fresh device roots.
 * The list and notes are process-wide state that SetApplications replaces, so they stay changed
 * after Generate returns. TouchLargePen works afterwards on a loaded root.
 */
#include "LargeConfig.h"

#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"

#include <QDir>
#include <QFile>

#include <iterator>

namespace LargeConfig {
namespace {

// All three devices get the same address bytes, 0x20 to 0x25, so only the type and the key tell
// them apart. Fields not set here stay zero.
SUBDEVICE Device(int type, const char* key)
{
    SUBDEVICE device{};
    device.Type = static_cast<quint8>(type);
    SetRecordText(device.Mac, key);
    for (int i = 0; i < 6; ++i)
        device.Address[i] = static_cast<quint8>(0x20 + i);
    return device;
}

} // namespace

const SUBDEVICE& Tablet()
{
    // The key of the simulated tablet (STYLORA_SIMULATED_TABLET): a start with it finds its
    // section in the file.
    static const SUBDEVICE device = Device(16, "M0123456789ab");
    return device;
}

const SUBDEVICE& Display()
{
    static const SUBDEVICE device = Device(DeviceType::Display24, "D0A1B2C3D4E5F");
    return device;
}

const SUBDEVICE& Remote()
{
    static const SUBDEVICE device = Device(32, "R0A1B2C3D4E5F");
    return device;
}

QStringList ApplicationPaths(int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        // arg() replaces every %1 at once: i = 2 gives C:\Program Files\Drawing Vendor 2\Studio
        // 2\bin\studio2.exe. The index keeps the paths distinct, as the notes map needs for its
        // keys.
        paths << QStringLiteral("C:\\Program Files\\Drawing Vendor %1\\Studio %1\\bin\\studio%1.exe")
                     .arg(i);
    }
    return paths;
}

void SetApplications(int count)
{
    const QStringList paths = ApplicationPaths(count);
    CGlobalData::g_Applist = paths;
    g_mapAppListNotes.clear();
    for (int i = 0; i < paths.size(); ++i) {
        g_mapAppListNotes.insert(paths[i], AppListNote{ QStringLiteral("Studio %1").arg(i),
                                                        QStringLiteral("Brushes and inks"),
                                                        false });
    }
}

std::unique_ptr<DEVICEXMLDATA> Roots::NewRoot(bool withTablet)
{
    auto root = std::make_unique<DEVICEXMLDATA>();
    if (withTablet)
        SetTabletData(*root, std::make_unique<TABLETXMLDATA>());
    return root;
}

bool Roots::Load(CXmlConfig& store)
{
    // Stops at the first load that does not return 1, leaving the later roots unloaded.
    return store.LoadDeviceConfig(tablet.get(), Tablet()) == 1
        && store.LoadDeviceConfig(display.get(), Display()) == 1
        && store.LoadDeviceConfig(remote.get(), Remote()) == 1;
}

void TouchLargePen(DEVICEXMLDATA& root, int run)
{
    // Runs 0 to 49 give 0.25 to 0.74, then the values repeat; neighbouring runs always differ. The
    // root needs tablet data, so it must come from NewRoot(true).
    const float px = 0.25f + 0.01f * float(run % 50);
    TABLETXMLDATA& tablet = *root.TabletData;
    tablet.CurrentConfig.LargePen.Pen.px = px;
    if (!tablet.appConfigs.isEmpty()) {
        // Takes the applications in turn: with 3 of them, run 7 changes the one at index 1. The
        // check above also keeps the modulo from dividing by zero.
        TABLETAPPCONFIG* app = *std::next(tablet.appConfigs.cbegin(), run % tablet.appConfigs.size());
        app->LargePen.Pen.px = px;
    }
}

bool Generate(const QString& folder, int applications)
{
    const QDir dir(folder);
    const QString shipped = QStringLiteral(STYLORA_SOURCE_DIR "/resources/config/");
    const QString configFile = dir.filePath(QStringLiteral("config.xml"));
    // QFile::copy does not overwrite, so files of an earlier run have to go first.
    QFile::remove(configFile);
    QFile::remove(dir.filePath(QStringLiteral("Template.xml")));
    if (!dir.mkpath(QStringLiteral("apps"))
        || !QFile::copy(shipped + QStringLiteral("config.xml"), configFile)
        || !QFile::copy(shipped + QStringLiteral("Template.xml"), dir.filePath(QStringLiteral("Template.xml")))
        || !QFile::setPermissions(configFile, QFile::ReadOwner | QFile::WriteOwner)) {
        return false;
    }
    SetApplications(applications);
    // filePath() adds no closing slash, so the apps folder gets one here.
    CXmlConfig store(configFile, dir.filePath(QStringLiteral("Template.xml")),
                     dir.filePath(QStringLiteral("apps")) + QLatin1Char('/'));
    Roots roots;
    return store.SaveAppList() && store.SaveAppListNotes() && roots.Load(store);
}

} // namespace LargeConfig
