// The installed-application scan on its thread: the signal on the scan thread, then the
// finished flag, and the guide's application list as the flag's reader sees it.

#include "guide/CSoftInfo.h"
#include "guide/GuideAppList.h"
#include "platform/Registry.h"
#include "platform/UserAccount.h"
#include "platform/WindowsFiles.h"
#include "tests/guide/GuideTestFiles.h"
#include "tests/support/LogCapture.h"

#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>

using guide::CSoftInfo;
using guide::g_Applist;
using platform::Registry;

class SoftInfoTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void withoutCandidatesTheSignalCarriesFalseBeforeTheFlag();
    void foundApplicationsAreListedOnceTheFlagIsSet();

private:
    struct SignalSeen {
        std::atomic<int> count{0};
        std::atomic<bool> result{true};
        std::atomic<bool> flagAtSignal{true};
        std::atomic<QThread*> thread{nullptr};
    };
    static void watch(CSoftInfo& scan, SignalSeen& seen);

    QTemporaryDir* m_home = nullptr;
    QByteArray m_oldHome;
    QByteArray m_oldConfigHome;
};

void SoftInfoTest::init()
{
    m_home = new QTemporaryDir;
    QVERIFY(m_home->isValid());
    m_oldHome = qgetenv("HOME");
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", QFile::encodeName(m_home->path()));
    qunsetenv("XDG_CONFIG_HOME");
    Registry::setStorageDirectory(QFile::encodeName(m_home->filePath("registry")).toStdString());
    platform::WindowsFiles::setDrivesFolder(QFile::encodeName(m_home->filePath("drives")).toStdString());
    GuideTestFiles::UseDesktopEntriesOf(m_home->path());
    g_Applist = {"stale"};
}

void SoftInfoTest::cleanup()
{
    Registry::setStorageDirectory({});
    platform::WindowsFiles::setDrivesFolder({});
    qputenv("HOME", m_oldHome);
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    if (m_oldConfigHome.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
    delete m_home;
    m_home = nullptr;
    g_Applist.clear();
}

// The guide's slot is connected directly: it runs on the scan thread and only stores.
void SoftInfoTest::watch(CSoftInfo& scan, SignalSeen& seen)
{
    connect(
        &scan, &CSoftInfo::GetAppListResult, &scan,
        [&scan, &seen](bool result) {
            seen.result = result;
            seen.flagAtSignal = scan.IsScanFinished();
            seen.thread = QThread::currentThread();
            ++seen.count;
        },
        Qt::DirectConnection);
}

void SoftInfoTest::withoutCandidatesTheSignalCarriesFalseBeforeTheFlag()
{
    LogCapture log;
    CSoftInfo scan;
    SignalSeen seen;
    watch(scan, seen);
    QVERIFY(!scan.IsScanFinished());
    scan.start();
    QVERIFY(scan.wait(30000));

    QCOMPARE(seen.count.load(), 1);
    QCOMPARE(seen.result.load(), false);
    QCOMPARE(seen.thread.load(), static_cast<QThread*>(&scan));
    QVERIFY2(!seen.flagAtSignal, "the flag is the very last step of run");
    QVERIFY(scan.IsScanFinished());
    QVERIFY(g_Applist.empty());
    QVERIFY(log.info().contains("Error :m_AppPathList.size()==0"));
    // The host's desktop lists its programs: the registry is not read.
    QVERIFY(log.info().contains("=======================GetInstalledPrograms====================="));
}

void SoftInfoTest::foundApplicationsAreListedOnceTheFlagIsSet()
{
    // The default scan reads the profiles of the user folder's "apps".
    const QString krita = GuideTestFiles::InstallKrita(m_home->path());
    QVERIFY(!krita.isEmpty());
    const std::string exe = krita.toStdString();

    LogCapture log;
    CSoftInfo scan;
    SignalSeen seen;
    watch(scan, seen);
    scan.start();
    // The guide reads the list once it sees the flag, without waiting for the thread.
    QTRY_VERIFY_WITH_TIMEOUT(scan.IsScanFinished(), 30000);
    QVERIFY(g_Applist == std::vector<std::string>{exe});
    QCOMPARE(seen.count.load(), 1);
    QCOMPARE(seen.result.load(), true);
    QCOMPARE(log.info().filter(QString::fromStdString("Add to list: " + exe)).size(), 1);
    QVERIFY(scan.wait(30000));
}

QTEST_GUILESS_MAIN(SoftInfoTest)
#include "tst_softinfo.moc"
