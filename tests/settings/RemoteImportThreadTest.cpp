// An import into a remote's live configuration while its device thread reads it: the reader,
// which takes the records lock as the device thread does, only ever meets the whole
// configuration before or the whole configuration after an import, never a mix.

#include "LoadTestUtil.h"

#include "settings/SettingsReloadGuard.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace LoadTest;
using namespace SettingsTest;

namespace {

// Stands for the engine's guard. (A standard mutex: ThreadSanitizer follows it, while Qt's
// locks live in the uninstrumented Qt library.)
class TestGuard : public SettingsReloadGuard {
public:
    void LockRecords() override { mutex.lock(); }
    void UnlockRecords() override { mutex.unlock(); }
    void ForgetRecords() override {}

    std::recursive_mutex mutex;
};

// An import file whose five sets and four dial modes all carry tag.
QByteArray FileOf(const QString& tag)
{
    QString sets;
    for (int s = 0; s < 5; ++s) {
        sets += QStringLiteral("<Set id=\"%1\" enable=\"1\" name=\"%2\">").arg(s).arg(tag);
        for (int k = 0; k < 20; ++k)
            sets += QStringLiteral("<Key id=\"2\" Actid=\"2\">%1 %2</Key>").arg(tag).arg(k);
        sets += QStringLiteral("</Set>");
    }
    QString rings;
    for (int i = 0; i < 4; ++i) {
        rings += QStringLiteral("<RingMode id=\"4\" color=\"1\" orderid=\"%1\" name=\"%2\">%2"
                                "</RingMode>")
                     .arg(i)
                     .arg(tag);
    }
    return QStringLiteral("<RemoteExportApp><App><K>%1</K><R wid=\"2\">%2</R></App>"
                          "</RemoteExportApp>")
        .arg(sets, rings)
        .toUtf8();
}

} // namespace

class TestRemoteImportThread : public QObject {
    Q_OBJECT

private slots:
    void readerSeesWholeConfigurations();
};

void TestRemoteImportThread::readerSeesWholeConfigurations()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString files[2] = { dir.filePath(QStringLiteral("a.rmxml")),
                               dir.filePath(QStringLiteral("b.rmxml")) };
    QVERIFY(WriteBytes(files[0], FileOf(QStringLiteral("alpha"))));
    QVERIFY(WriteBytes(files[1], FileOf(QStringLiteral("beta"))));
    CXmlConfig store(dir.filePath(QStringLiteral("config.xml")), QString(), QString());

    // The two whole configurations the imports alternate between.
    auto live = std::make_unique<REMOTEAPPCONFIG>();
    InitRemoteAppConfig(*live);
    std::unique_ptr<REMOTEAPPCONFIG> whole[2];
    for (int i = 0; i < 2; ++i) {
        QVERIFY(store.ImportRemoteAppFile(*live, files[i]));
        whole[i] = std::make_unique<REMOTEAPPCONFIG>();
        *whole[i] = *live;
    }
    QVERIFY(!SameBytes(*whole[0], *whole[1]));

    TestGuard guard;
    SettingsReloadGuard::Install(&guard);
    std::atomic<bool> stop{ false };
    std::atomic<int> reads{ 0 };
    std::atomic<int> mixed{ 0 };
    std::thread reader([&] {
        while (!stop.load()) {
            std::lock_guard lock(guard.mutex);
            if (!SameBytes(*live, *whole[0]) && !SameBytes(*live, *whole[1]))
                ++mixed;
            ++reads;
        }
    });
    constexpr int kImports = 40;
    bool imported = true;
    for (int n = 0; n < kImports || reads.load() < 2; ++n)
        imported &= store.ImportRemoteAppFile(*live, files[n % 2]);
    stop = true;
    reader.join();
    SettingsReloadGuard::Install(nullptr);

    QVERIFY(imported);
    QCOMPARE(mixed.load(), 0);
}

QTEST_GUILESS_MAIN(TestRemoteImportThread)

#include "RemoteImportThreadTest.moc"
