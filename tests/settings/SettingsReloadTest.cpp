// A reload hands its records over under the installed SettingsReloadGuard: readers are told
// to drop their cached pointers while the lock is held and before anything is replaced, and
// a thread that reads through such a pointer never meets a freed record.

#include "LoadTestUtil.h"

#include "settings/SettingsReloadGuard.h"

#include <QThread>
#include <QtTest>

#include <atomic>
#include <functional>
#include <mutex>

using namespace LoadTest;

namespace {

// Stands for the engine's guard: a recursive lock over the records and one cached pointer.
// (A standard mutex: ThreadSanitizer follows it, while Qt's locks live in the uninstrumented
// Qt library.)
class TestGuard : public SettingsReloadGuard {
public:
    void LockRecords() override
    {
        mutex.lock();
        ++depth;
        ++locks;
    }
    void UnlockRecords() override
    {
        --depth;
        mutex.unlock();
    }
    void ForgetRecords() override
    {
        ++forgets;
        depthAtForget = depth;
        cached = nullptr;
        if (onForget)
            onForget();
    }

    std::recursive_mutex mutex;
    int depth = 0;
    int locks = 0;
    int forgets = 0;
    int depthAtForget = 0;
    const TABLETAPPCONFIG* cached = nullptr;   // guarded by mutex
    std::function<void()> onForget;
};

} // namespace

class TestSettingsReload : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void recordsForgottenBeforeReplaced();
    void readerNeverMeetsFreedRecord();

private:
    TestGuard* m_guard = nullptr;
};

void TestSettingsReload::init()
{
    CGlobalData::g_Applist = { kPaint, kSketch };
    m_guard = new TestGuard;
    SettingsReloadGuard::Install(m_guard);
}

void TestSettingsReload::cleanup()
{
    SettingsReloadGuard::Install(nullptr);
    delete m_guard;
    m_guard = nullptr;
    CGlobalData::g_Applist.clear();
}

void TestSettingsReload::recordsForgottenBeforeReplaced()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);
    QCOMPARE(m_guard->forgets, 2);   // once per load

    const TABLETAPPCONFIG* oldPaint = FindAppConfig(*root->TabletData, kPaint);
    const REMOTEXMLDATA* oldRemote = root->RemoteList.first();
    const TABLETAPPCONFIG* seenPaint = nullptr;
    const REMOTEXMLDATA* seenRemote = nullptr;
    m_guard->onForget = [&] {
        seenPaint = FindAppConfig(*root->TabletData, kPaint);
        seenRemote = root->RemoteList.isEmpty() ? nullptr : root->RemoteList.first();
    };
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    QCOMPARE(seenPaint, oldPaint);   // told before the set was replaced ...
    QVERIFY(FindAppConfig(*root->TabletData, kPaint) != oldPaint);   // ... then replaced
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(32, "M222222222222")), 1);
    QCOMPARE(seenRemote, oldRemote);
    QCOMPARE(root->RemoteList.size(), 1);
    QVERIFY(root->RemoteList.first() != oldRemote);

    QCOMPARE(m_guard->forgets, 4);
    QVERIFY(m_guard->depthAtForget > 0);   // with the records locked
    QCOMPARE(m_guard->depth, 0);
    QVERIFY(m_guard->locks >= 4);
}

// The action thread's pattern: under the lock, choose the record once and read through the
// cached pointer until told to forget it.
void TestSettingsReload::readerNeverMeetsFreedRecord()
{
    UserFolder folder(LoadFixture(QStringLiteral("devices.xml")));
    QVERIFY(folder.isValid());
    const auto store = folder.MakeStore();
    const auto root = NewRoot();
    QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);

    std::atomic<bool> stop{ false };
    std::atomic<int> reads{ 0 };
    std::atomic<int> wrongColor{ 0 };
    QThread* reader = QThread::create([&] {
        while (!stop.load()) {
            std::lock_guard<std::recursive_mutex> lock(m_guard->mutex);
            if (!m_guard->cached)
                m_guard->cached = FindAppConfig(*root->TabletData, kPaint);
            if (m_guard->cached && m_guard->cached->color != 5)
                ++wrongColor;
            if (root->TabletData->CurrentConfig.K[0].func.text[0] != '3')
                ++wrongColor;
            ++reads;
        }
    });
    reader->start();
    while (reads.load() == 0)
        QThread::yieldCurrentThread();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(store->LoadDeviceConfig(root.get(), Device(16, "M111111111111")), 1);
    stop = true;
    reader->wait();
    delete reader;

    QCOMPARE(wrongColor.load(), 0);
    QCOMPARE(m_guard->forgets, 7);
}

QTEST_GUILESS_MAIN(TestSettingsReload)

#include "SettingsReloadTest.moc"
