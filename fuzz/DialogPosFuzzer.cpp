// Fuzz target: dialogpos.ini, the screen mappings remembered per device and monitor count,
// read when a pen tablet is added to its connection (CTablet::AddSubDevice, with a settings
// store stand-in that loads a record of zeros), then the pen mapping computed from what was
// read, then the mapping saved and read back.
//
// The screens are two monitors of 1920 x 1080, so the keys read are "2DeskScreen*" of the
// group "M0123456789ab"; the monitor count and the group are in the seeds, not in the input.
//
// What must hold: nothing crashes and no arithmetic overflows (AddressSanitizer,
// UndefinedBehaviorSanitizer) whatever numbers the file holds; the mapping id read names a
// screen in use or the portion after the last monitor with its area; a saved mapping reads
// back as saved.

#include "engine/action/PenMapping.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/ScreenTables.h"
#include "fuzz/FuzzCheck.h"
#include "tests/engine/devices/SimulatedTablets.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace {

constexpr int kMonitors = 2;
constexpr char kDeviceKey[] = "M0123456789ab";

struct Target {
    QTemporaryDir dir;
    SimulatedTablets::FakeStore store;
};

Target* g_target = nullptr;

void setMonitors()
{
    QMutexLocker lock(&g_MappingMutex);
    for (QRect& rect : g_NativeScreenRects)
        rect = QRect();
    g_ScreenCount = kMonitors;
    g_NativeScreenRects[0] = QRect(0, 0, 1920 * kMonitors, 1080);
    for (int i = 1; i <= kMonitors; ++i)
        g_NativeScreenRects[i] = QRect(1920 * (i - 1), 0, 1920, 1080);
    for (int i = 0; i < kScreenTableSize; ++i)
        g_LogicalScreenRects[i] = g_NativeScreenRects[i];
}

SUBDEVICE tabletDevice()
{
    SUBDEVICE device{};
    device.bLinked = 1;
    device.Type = 16;
    device.Kind = 3;
    std::strncpy(device.Mac, kDeviceKey, sizeof device.Mac - 1);
    return device;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    QuietQtLog();
    new QCoreApplication(*argc, *argv);
    g_target = new Target;
    FUZZ_CHECK(g_target->dir.isValid(), "a temporary folder");
    LastScreenMapping::setFilePathForTesting(g_target->dir.filePath(QStringLiteral("dialogpos.ini")));
    SettingsStoreCalls::setForTesting(&g_target->store);
    setMonitors();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(LastScreenMapping::filePath());
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "dialogpos.ini written");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    CTablet tablet;
    tablet.m_DeviceAttributes.MaxX = 52324;
    tablet.m_DeviceAttributes.MaxY = 29600;
    tablet.m_DeviceAttributes.LPI = 5080;
    tablet.m_DeviceAttributes.Width = 1030;
    tablet.m_DeviceAttributes.Height = 582;
    tablet.AddSubDevice(tabletDevice());
    TABLETXMLDATA* t = tablet.GetTabletXmlData();
    FUZZ_CHECK(t, "a tablet record");
    {
        QMutexLocker lock(&g_MappingMutex);
        const bool hasArea = t->SW != 0 || t->SH != 0;
        FUZZ_CHECK(ScreenTables::isMappingId(t->ScreenMappingId, g_ScreenCount, hasArea),
                   "the mapping id names a screen in use or the portion with its area");
    }

    PenMapping mapping;
    mapping.update(*t, tablet.m_DeviceAttributes, 0, 0);

    tablet.SaveLastScreenMapping();
    const ScreenMappingValues saved = LastScreenMapping::read(QString::fromLatin1(kDeviceKey), kMonitors);
    FUZZ_CHECK(saved.x == t->SX && saved.y == t->SY && saved.width == t->SW && saved.height == t->SH
                   && saved.mappingId == t->ScreenMappingId,
               "a saved mapping reads back as saved");
    return 0;
}
