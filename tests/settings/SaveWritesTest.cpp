// What a save asks of the system: config.xml written whole in one write() into a temporary
// file beside it, one data sync and one rename over it, whatever pieces the writer put the
// file together from (the devices a save did not change are the kept text of an earlier read
// or write). The calls are counted where the C library's functions are: defined in this
// program, they take their place for the whole process.

#include "LoadTestUtil.h"

#include <QDir>
#include <QtTest>

#include <atomic>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>

using namespace LoadTest;

namespace {

std::atomic<bool> g_Counting{false};
std::string g_Folder;   // calls on files in this folder are counted
std::atomic<int> g_Writes{0};
std::atomic<int> g_Syncs{0};
std::atomic<int> g_Renames{0};

bool InFolder(const char* path)
{
    return path && std::strncmp(path, g_Folder.c_str(), g_Folder.size()) == 0;
}

bool FileInFolder(int fd)
{
    if (!g_Counting || fd <= STDERR_FILENO)
        return false;
    char path[PATH_MAX] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t size = readlink(link.c_str(), path, sizeof path - 1);
    return size > 0 && InFolder(path);
}

} // namespace

extern "C" {
ssize_t write(int fd, const void* data, size_t size)
{
    if (FileInFolder(fd))
        ++g_Writes;
    return syscall(SYS_write, fd, data, size);
}

ssize_t writev(int fd, const struct iovec* pieces, int count)
{
    if (FileInFolder(fd))
        ++g_Writes;
    return syscall(SYS_writev, fd, pieces, count);
}

int fdatasync(int fd)
{
    if (FileInFolder(fd))
        ++g_Syncs;
    return int(syscall(SYS_fdatasync, fd));
}

int fsync(int fd)
{
    if (FileInFolder(fd))
        ++g_Syncs;
    return int(syscall(SYS_fsync, fd));
}

int rename(const char* from, const char* to)
{
    if (g_Counting && InFolder(to))
        ++g_Renames;
    return int(syscall(SYS_renameat, AT_FDCWD, from, AT_FDCWD, to));
}
}

namespace {

struct Calls {
    int writes = 0;
    int syncs = 0;
    int renames = 0;
};

// The calls save made on files of folder.
template <class Save>
Calls Count(const QString& folder, Save save, bool* saved)
{
    g_Folder = QDir(folder).canonicalPath().toStdString() + '/';
    g_Writes = 0;
    g_Syncs = 0;
    g_Renames = 0;
    g_Counting = true;
    *saved = save();
    g_Counting = false;
    return Calls{g_Writes, g_Syncs, g_Renames};
}

} // namespace

class TestSaveWrites : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void oneWriteSyncAndRename_data();
    void oneWriteSyncAndRename();
};

void TestSaveWrites::init()
{
    CGlobalData::g_Applist = { kPaint, kSketch };
    g_mapAppListNotes.clear();
}

void TestSaveWrites::cleanup()
{
    CGlobalData::g_Applist.clear();
    g_mapAppListNotes.clear();
}

void TestSaveWrites::oneWriteSyncAndRename_data()
{
    QTest::addColumn<QString>("saver");
    QTest::newRow("large pen") << QStringLiteral("large pen");
    QTest::newRow("tablet keys") << QStringLiteral("tablet keys");
    QTest::newRow("remote") << QStringLiteral("remote");
    QTest::newRow("application list") << QStringLiteral("application list");
}

// The first save of a store on a file with three devices (its devices' text kept from the
// read), and a second one (kept from the first save's write).
void TestSaveWrites::oneWriteSyncAndRename()
{
    QFETCH(QString, saver);
    UserFolder folder(kShippedConfig);
    QVERIFY(folder.isValid());
    {
        // The file as a start leaves it: the applications and three devices written.
        const auto maker = folder.MakeStore();
        QCOMPARE(maker->SaveAppList(), 1);
        LoadedDevices devices;
        QVERIFY(devices.Load(*maker));
    }

    const auto store = folder.MakeStore();
    LoadedDevices devices;
    QVERIFY(devices.Load(*store));
    DEVICEXMLDATA* const tablet = devices.tablet.get();
    REMOTEXMLDATA* const remote = devices.remote->RemoteList.first();
    const QString directory = QFileInfo(folder.config).absolutePath();
    for (int round = 0; round < 2; ++round) {
        tablet->TabletData->CurrentConfig.LargePen.Tilt = round == 0 ? 1.5f : 1.25f;
        SetRecordText(remote->CurrentConfig.Set[0].Key[0].text,
                      round == 0 ? "first" : "second");
        bool saved = false;
        const Calls calls = Count(directory, [&] {
            if (saver == QLatin1String("large pen"))
                return store->SaveLargePenConfig(*tablet, 16);
            if (saver == QLatin1String("tablet keys"))
                return store->SaveTabletKeyConfig(*tablet, 16);
            if (saver == QLatin1String("remote"))
                return store->SaveRemoteConfig(*remote);
            return store->SaveAppList() == 1;
        }, &saved);
        QVERIFY(saved);
        QCOMPARE(calls.writes, 1);
        QCOMPARE(calls.syncs, 1);
        QCOMPARE(calls.renames, 1);
    }

    // What was written reads back.
    const auto fresh = NewRoot();
    QCOMPARE(folder.MakeStore()->LoadDeviceConfig(fresh.get(), LoadedDevices::Tablet()), 1);
    if (saver == QLatin1String("large pen"))
        QCOMPARE(fresh->TabletData->CurrentConfig.LargePen.Tilt, 1.25f);
}

QTEST_GUILESS_MAIN(TestSaveWrites)
#include "SaveWritesTest.moc"
