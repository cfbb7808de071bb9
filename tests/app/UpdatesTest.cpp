// The update path on a real settings window: version comparison, the service address by
// language and "Mode", the driver and firmware replies and the two buttons, "Hide Automatic
// Updates", the new-driver notice and its "Don't show again", the installer download (complete
// behind a redirect, cut, refused, redirected to http, named from the URL, aborted, timed out),
// the installer check before anything is opened, and the update programs' windows.
//
// The update service and the download server are a local HTTPS server on 127.0.0.1 (QSslServer)
// whose certificate openssl makes in the test's temporary folder; it is trusted only inside
// this process. Nothing leaves the machine. HOME and STYLORA_REGISTRY_DIR point into a
// temporary folder. With STYLORA_GRAB_DIR set, the window with its update button and the
// new-driver notice are saved there as PNG files.

#include "app/startup/ProgramGlobals.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/RegistrySettings.h"
#include "app/updates/Download.h"
#include "app/updates/DriverDownload.h"
#include "app/updates/NewDriverNeeds.h"
#include "app/updates/UpdateService.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "platform/Clock.h"
#include "platform/InstallerCheck.h"
#include "platform/Launcher.h"
#include "platform/OsInfo.h"
#include "platform/Registry.h"
#include "platform/WindowSystem.h"
#include "tests/app/WindowDevices.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace WindowDevices;

namespace {

// The built program's folder; initTestCase installs from it into the temporary folder m_Program.
const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
constexpr int kPenTablet = 16;
// 65536 bytes. The figure is even, so a held reply sends exactly 32768 of them, and the rows that
// cut a transfer at 32768 cut it in the middle.
constexpr qint64 kInstallerSize = 64 * 1024;
// Lies in the LocalMachine hive, unlike the values reached through RegistrySettings, so init() has
// to delete its "InstallType" separately.
const char* const kDriverInfoKey = "SOFTWARE\\Stylora\\DriverInfo";

// ---- the local HTTPS server ---------------------------------------------------------------

struct Route {
    // Q_DECLARE_METATYPE and QHash::value need a default-constructible type, and the constructor
    // below would otherwise suppress this one.
    Route() = default;
    // The order of the arguments matters to the tables: Route{200, {}, {}, -1, false, true} is a
    // connection dropped at once, and the same with true one place earlier is a held one.
    Route(int status_, QByteArray body_, QByteArray location_ = {}, qint64 cutAt_ = -1, bool hold_ = false,
          bool dropAtOnce_ = false)
        : status(status_), body(std::move(body_)), location(std::move(location_)), cutAt(cutAt_), hold(hold_),
          dropAtOnce(dropAtOnce_)
    {
    }
    int status = 200;
    // The whole body as announced in Content-Length, also when cutAt or hold lets only a part of
    // it out.
    QByteArray body;
    QByteArray location;      // a Location header (redirects)
    qint64 cutAt = -1;        // the connection closes after this many body bytes
    bool hold = false;        // the first half goes out, then nothing more
    bool dropAtOnce = false;  // the connection closes without an answer
};

} // namespace

// The macro specialises a template of the global namespace, so the unnamed namespace is closed
// before it and opened again after it. It lets Route be a column of the data tables.
Q_DECLARE_METATYPE(Route)

namespace {

// Looks up each request target in routes, notes it in requests and sends the planned answer,
// including broken ones. Tests fill routes before the request goes out. Its slots are connected by
// function pointer and lambda, so the class does without Q_OBJECT.
class HttpsStandIn : public QObject {
public:
    // Makes the certificate, trusts it in this process and begins to listen. Returns false when
    // openssl cannot be run or fails, when its files cannot be read, or when no port can be
    // opened.
    bool start(const QString& folder)
    {
        QProcess openssl;
        openssl.setWorkingDirectory(folder);
        // "-nodes" leaves the key without a passphrase, so it can be read back below. The
        // subjectAltName entry is needed because the client compares the certificate with the
        // address it connects to, 127.0.0.1.
        openssl.start(QStringLiteral("openssl"),
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                       "-keyout", "key.pem", "-out", "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                       "-addext", "subjectAltName=IP:127.0.0.1"});
        if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
            return false;
        const QList<QSslCertificate> certificates = QSslCertificate::fromPath(folder + "/cert.pem");
        QFile keyFile(folder + "/key.pem");
        if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly))
            return false;
        // The algorithm has to match the "ec" key requested from openssl, or the key would be
        // null.
        const QSslKey key(keyFile.readAll(), QSsl::Ec);
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(certificates.first());
        server.setPrivateKey(key);
        m_Server.setSslConfiguration(server);
        // Trusted by this process alone.
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.addCaCertificates(certificates);
        // Requests that bring no TLS configuration of their own take the default one, so this has
        // to happen before the first request of the tests.
        QSslConfiguration::setDefaultConfiguration(client);
        // This signal comes once a connection can be fetched with nextPendingConnection, which for
        // a QSslServer is after the TLS handshake; newConnection would come too early.
        connect(&m_Server, &QTcpServer::pendingConnectionAvailable, this, &HttpsStandIn::Accept);
        // Port 0 lets the system choose a free port, so parallel runs do not collide. The number
        // is known only from here on, which is why url() is useful only after start().
        return m_Server.listen(QHostAddress::LocalHost, 0);
    }

    QString url(const QString& path) const
    {
        // The path is put in last because it may hold percent escapes: in "/dl/..%2Fx.exe" a later
        // arg() would take "%2" for a place marker.
        return QStringLiteral("https://127.0.0.1:%1%2").arg(m_Server.serverPort()).arg(path);
    }

    // Keyed by the request target exactly as it arrives, with query and percent escapes. A target
    // without an entry is answered with 404.
    QHash<QString, Route> routes;
    // The targets in order of arrival, including those answered with 404 or dropped; each step of
    // a followed redirect is an entry of its own.
    QStringList requests;

private:
    void Accept()
    {
        // One call takes every waiting connection, so a later signal may find none left, which the
        // loop condition covers.
        while (m_Server.hasPendingConnections()) {
            QTcpSocket* socket = m_Server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Bytes that came in before readyRead was connected cause no further signal, so they
            // are handled here; otherwise such a request would hang.
            if (socket->bytesAvailable() > 0)
                Answer(socket);
        }
    }

    // Collects the request until its header is complete, then sends one answer. Each connection
    // serves a single request, as the "Connection: close" header says.
    void Answer(QTcpSocket* socket)
    {
        QByteArray& buffer = m_Buffers[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        // The blank line that ends the header has not arrived; the bytes stay in m_Buffers until
        // the next readyRead.
        if (end < 0)
            return;
        const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
        // This destroys the array that buffer refers to, so the request line is copied out first
        // and buffer must not be used below.
        m_Buffers.remove(socket);
        // For "GET /dl/setup.exe HTTP/1.1" this is "/dl/setup.exe"; value() gives an empty target
        // instead of failing on a malformed line.
        const QString target = requestLine.value(1);
        requests << target;
        Route route = routes.value(target, Route{404, "no such file"});
        // Tested after the target was noted, so a dropped request still shows up in requests.
        if (route.dropAtOnce) {
            socket->disconnectFromHost();
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " X\r\n";
        // Announces the full size even when less will follow; the difference is how the client can
        // tell a cut transfer from a complete one.
        head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
        if (!route.location.isEmpty())
            head += "Location: " + route.location + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (route.hold) {
            socket->write(route.body.left(route.body.size() / 2));
            // Returns without closing: the client has half the body and keeps waiting, so the
            // transfer stays open until the client gives up.
            return;
        }
        socket->write(route.cutAt >= 0 ? route.body.left(route.cutAt) : route.body);
        // Closes only after the bytes written above have gone out, so a cutAt of 32768 delivers
        // exactly that many body bytes.
        socket->disconnectFromHost();
    }

    QSslServer m_Server;
    // The part of a request received so far, per connection; the entry goes as soon as the header
    // is complete.
    QHash<QTcpSocket*, QByteArray> m_Buffers;
};

// ---- dialogs answered from a timer ---------------------------------------------------------

// Hands every top-level dialog that becomes visible to answer, once, while it lives.
class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(std::function<void(QWidget*)> answer) : m_Answer(std::move(answer))
    {
        // Polling also works while a modal dialog blocks the test function, because its nested
        // event loop keeps timers running.
        m_Timer.setInterval(10);
        connect(&m_Timer, &QTimer::timeout, this, &DialogWatcher::Look);
        m_Timer.start();
    }

private:
    void Look()
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // The dynamic property stays with the dialog object, so a dialog that is hidden and
            // shown again is not handed out a second time.
            if (!top->isVisible() || !top->inherits("QDialog") || top->property("answered").toBool())
                continue;
            // Set before the call: the answer may run an event loop of its own, in which this
            // timer fires again and would find the same dialog.
            top->setProperty("answered", true);
            m_Answer(top);
            // An answer can close or delete other windows, which would leave stale pointers in the
            // list being walked. Further dialogs are found on the next tick, with a fresh list.
            return;
        }
    }

    std::function<void(QWidget*)> m_Answer;
    QTimer m_Timer;
};

// Collects the message of every notice box into notices, its OK button pressed.
std::function<void(QWidget*)> TakeNotices(QStringList& notices)
{
    // Holds a reference to the list, so callers declare the list before the watcher and it is
    // destroyed after it.
    return [&notices](QWidget* dialog) {
        auto* box = qobject_cast<ApplyToAllAPP*>(dialog);
        // Other dialogs, such as the download dialog itself, are left open.
        if (!box)
            return;
        notices << box->GetForm().ApplyTextEdit->toPlainText();
        box->GetForm().ApplyAPP_ok->click();
    };
}

QStringList UpdateLines(const LogCapture& log)
{
    return log.lines().filter(QStringLiteral("Update check"));
}

// Lies below HOME, which the test environment directs into a temporary folder. The closing slash
// lets callers append a file name directly.
QString DownloadsFolder()
{
    return QDir::homePath() + QStringLiteral("/Downloads/");
}

// Gives the same bytes on every call, so a test can compare a download with a fresh copy. i * 7
// alone would repeat every 256 bytes; i / 251 shifts the blocks against each other: byte 0 is 0
// and byte 256 is 1793, which is stored as 1. Lost or displaced data therefore shows.
QByteArray Installer()
{
    QByteArray bytes(kInstallerSize, Qt::Uninitialized);
    for (qint64 i = 0; i < kInstallerSize; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// initTestCase makes this the expected publisher, and SignedBy() reports it as the signer found,
// so by default the two agree.
const platform::InstallerPublisher kTestPublisher{"Stylora Test Publisher", "00112233445566778899AABBCCDDEEFF00112233"};

// A signature check that finds every file validly signed by signer (the vendor's by default);
// the paths it was asked about go to checked.
platform::InstallerCheck::Check SignedBy(platform::InstallerPublisher signer = kTestPublisher,
                                         std::string* checked = nullptr)
{
    // The signer is copied into the check, but checked is only pointed to: the caller's string has
    // to live as long as the check can still be called.
    return [signer, checked](const std::string& path, platform::InstallerPublisher& found, std::string&) {
        if (checked)
            *checked = path;
        found = signer;
        return true;
    };
}

QStringList DownloadedFiles()
{
    // Sorted by name, so expected lists have to be sorted too. It lists the regular files in the
    // folder, so a part file left behind would show up as well.
    return QDir(DownloadsFolder()).entryList(QDir::Files, QDir::Name);
}

QByteArray DriverReply(const QString& version, const QString& url)
{
    // The two-argument arg() fills both places in one pass, so percent signs in the address are
    // not mistaken for markers.
    return QStringLiteral(R"({"code":200,"message":"ok","data":{"latest-version":"%1","download-url":"%2"}})")
        .arg(version, url)
        .toUtf8();
}

// Does nothing without STYLORA_GRAB_DIR, so the grabs cost no files in an ordinary run.
void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

// Each test builds a fresh MainWindow or dialog and sets registry values and routes before the
// query that needs them. The HTTPS server and the temporary folders last for the whole run, so
// init() and cleanup() reset what the tests share.
class UpdatesTest : public QObject {
    Q_OBJECT

public:
    // Keeps a reference only; the environment must outlive the test object, which main() ensures
    // by creating it first.
    explicit UpdatesTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void compareVersion_data();
    void compareVersion();
    void timeRemaining_data();
    void timeRemaining();
    void serviceAddress_data();
    void serviceAddress();
    void driverQueryAtStart_data();
    void driverQueryAtStart();
    void driverReply_data();
    void driverReply();
    void firmwareReply_data();
    void firmwareReply();
    void hideAutomaticUpdates();
    void newDriverNoticeOffersDontShowAgain();
    void newDriverNoticeInstallThenClose();
    void completeInstallerBehindARedirect();
    void failedDownload_data();
    void failedDownload();
    void refusedInstallerIsNotOpened_data();
    void refusedInstallerIsNotOpened();
    void usersFileIsKept_data();
    void usersFileIsKept();
    void freeFileNameNextToTheUsersFile_data();
    void freeFileNameNextToTheUsersFile();
    void fileNameFromTheUrl_data();
    void fileNameFromTheUrl();
    void emptyPollsTimeOut();
    void downloadAfterAnAbortCompletes();
    void updatePrograms_data();
    void updatePrograms();
    void downloadDialogGrab();

private:
    // The window's download dialog with the exits counted and the opener recording.
    DriverDownload* PrepareDownload(MainWindow& window);

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    QTemporaryDir m_Certificates;
    HttpsStandIn m_Server;
    // The exit codes the download dialog asked for. An empty list means that the program would
    // have gone on running.
    QList<int> m_Exits;
};

// The order counts: the server must listen before url() can name its port, and the addresses must
// be in place before a test makes a window ask for updates. A failure here makes QTest skip the
// tests.
void UpdatesTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
    QVERIFY(m_Certificates.isValid());
    QVERIFY2(m_Server.start(m_Certificates.path()), "openssl or the local HTTPS server failed");

    // The test hook takes https service addresses only.
    UpdateService::Addresses plain{m_Server.url("/prod/api/"), m_Server.url("/test/api/"), m_Server.url("/cn/api/"),
                                   QStringLiteral("http://127.0.0.1:1/cntest/api/")};
    // One http address among the four is enough to refuse the whole set.
    QVERIFY(!UpdateService::SetAddressesForTesting(plain));
    // This one is https, but its path does not end in "api/", and the set is refused again.
    plain.testChinese = m_Server.url("/cntest/");
    QVERIFY(!UpdateService::SetAddressesForTesting(plain));
    // Neither refused set left anything behind: the built-in test address is still in force.
    QCOMPARE(UpdateService::BaseAddress("English", "Test"), UpdateService::kTestAddress);
    QVERIFY(UpdateService::kProductionAddress.startsWith("https://") && UpdateService::kProductionAddress.endsWith("api/"));
    // The four addresses are production, test, Chinese production and Chinese test; their
    // different paths let serviceAddress() see which one was chosen.
    QVERIFY(UpdateService::SetAddressesForTesting({m_Server.url("/prod/api/"), m_Server.url("/test/api/"),
                                                   m_Server.url("/cn/api/"), m_Server.url("/cntest/api/")}));
    // Placeholders accept nobody: no certificate has an all-zero thumbprint.
    QCOMPARE(UpdateService::InstallerPublisher().thumbprint, QString(40, QLatin1Char('0')));
    UpdateService::SetPublisherForTesting({QString::fromStdString(kTestPublisher.subject),
                                           QString::fromStdString(kTestPublisher.thumbprint)});
}

// Runs before each data row. The registry, the Downloads folder and the server outlive a row, so a
// leftover value, file or route would change the next result.
void UpdatesTest::init()
{
    m_Server.routes.clear();
    m_Server.requests.clear();
    m_Exits.clear();
    RegistrySettings driverKey(g_strDriverRegPath);
    // "version" makes a new window ask for updates at once and "notcheckupdate" keeps it from
    // asking, so either one left over would change the number of requests.
    for (const char* value : {"Mode", "notcheckupdate", "ShowChangeDriver", "version"})
        driverKey.remove(QLatin1String(value));
    platform::Registry::deleteValue(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType");
    QDir(DownloadsFolder()).removeRecursively();
    // Launches are recorded for the tests to inspect; the downloaded bytes are no real program.
    platform::Launcher::setRecordingForTesting(true);
    platform::Launcher::clearRecordedLaunches();
}

// Runs after failed rows too, so a simulation switched on by one test cannot reach the next. The
// test's own windows are already destroyed by then, as they are locals of the test function.
void UpdatesTest::cleanup()
{
    platform::InstallerCheck::setForTesting({});
    platform::OsInfo::clearForTesting();
    platform::Clock::setRecordingPauses(false);
    platform::Clock::clearRecordedPauses();
    platform::WindowSystem::clearForTesting();
    platform::WindowSystem::setSimulatedForTesting(false);
    DropAll();
}

// To be called before a download can complete, since success ends in a program exit; with the hook
// the code lands in m_Exits and the test goes on. The dialog belongs to the window, so the pointer
// is good only while the window lives.
DriverDownload* UpdatesTest::PrepareDownload(MainWindow& window)
{
    DriverDownload* dialog = window.driverDownload();
    dialog->SetProgramExitForTesting([this](int code) { m_Exits << code; });
    return dialog;
}

void UpdatesTest::compareVersion_data()
{
    QTest::addColumn<QString>("newVersion");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("newer");
    // The parts are compared as numbers: 10 is above 9, although "1.3.10" sorts before "1.3.9" as
    // text.
    QTest::newRow("1.3.10 > 1.3.9") << "1.3.10" << "1.3.9" << true;
    QTest::newRow("1.3.9 < 1.3.10") << "1.3.9" << "1.3.10" << false;
    QTest::newRow("1.3.4-2 > 1.3.4-1") << "1.3.4-2" << "1.3.4-1" << true;
    // Where the common parts are equal, a further part makes the version newer, after a hyphen as
    // well as after a dot.
    QTest::newRow("1.3.4-1 > 1.3.4") << "1.3.4-1" << "1.3.4" << true;
    QTest::newRow("1.3.4.1 > 1.3.4") << "1.3.4.1" << "1.3.4" << true;
    QTest::newRow("2.0 > 1.9.9") << "2.0" << "1.9.9" << true;
    QTest::newRow("1.3.5-1 > 1.3.4-9") << "1.3.5-1" << "1.3.4-9" << true;
    QTest::newRow("1.3.5 not > 1.3.4-1") << "1.3.5" << "1.3.4-1" << false;
    QTest::newRow("1.3.4-9 not > 1.3.5-1") << "1.3.4-9" << "1.3.5-1" << false;
    QTest::newRow("1.3 not > 1.3.0") << "1.3" << "1.3.0" << false;
    QTest::newRow("equal") << "1.3.4" << "1.3.4" << false;
}

void UpdatesTest::compareVersion()
{
    QFETCH(QString, newVersion);
    QFETCH(QString, current);
    QFETCH(bool, newer);
    QCOMPARE(MainWindow::CompareVersion(newVersion, current), newer);
}

void UpdatesTest::timeRemaining_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<QString>("text");
    // No speed can be worked out from zero elapsed time, so the text stays empty and nothing is
    // divided by zero.
    QTest::newRow("no time yet") << qint64(5000) << qint64(10000) << 0 << QString();
    // 999 bytes in 1000 ms are 0 whole bytes per millisecond, which again gives no estimate.
    QTest::newRow("below a byte per millisecond") << qint64(999) << qint64(10000) << 1000 << QString();
    // 1000000 bytes in 1000 ms are 1000 per millisecond; the 9000000 bytes left take 9000 ms.
    QTest::newRow("9 seconds") << qint64(1000000) << qint64(10000000) << 1000 << "Time remaining: 9 seconds";
    // 400000 bytes left at 1000 per millisecond take 400 ms, which is shown as a full second and
    // not as 0.
    QTest::newRow("1 second") << qint64(1000000) << qint64(1400000) << 1000 << "Time remaining: 1 second";
    // At one byte per millisecond 90000 bytes take 90 s, or 1.5 minutes, shown as 2. The next row
    // has 70 s left, which is shown as 1 minute, so minutes go to the nearest number.
    QTest::newRow("90 s are 2 minutes") << qint64(1000) << qint64(91000) << 1000 << "Time remaining: 2 minutes";
    QTest::newRow("1 minute") << qint64(1000) << qint64(71000) << 1000 << "Time remaining: 1 minute";
    QTest::newRow("3 hours") << qint64(1000) << qint64(10801000) << 1000 << "Time remaining: about 3 hours";
}

void UpdatesTest::timeRemaining()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(int, elapsedMs);
    QFETCH(QString, text);
    QCOMPARE(Download::TimeText(received, total, quint32(elapsedMs)), text);
}

void UpdatesTest::serviceAddress_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("firmwareFirst");
    QTest::addColumn<QString>("request");

    const int english = 1033;
    const int chinese = 2052;
    const QString driver = QStringLiteral("getLatestDriver?system_sign=Windows&language=");
    // Only the exact spelling "Test" selects the test service; any other spelling such as "test"
    // stays with production.
    QTest::newRow("test (lower case) is production") << english << "test" << false
                                                     << "/prod/api/" + driver + "English";
    QTest::newRow("Test") << english << "Test" << false << "/test/api/" + driver + "English";
    QTest::newRow("Chinese, production") << chinese << "" << false << "/cn/api/" + driver + "ChineseSimplified";
    QTest::newRow("Chinese, Test") << chinese << "Test" << false << "/cntest/api/" + driver + "ChineseSimplified";
    // The project sign comes from the device: it cannot add a query item.
    QTest::newRow("firmware before any driver query")
        << english << "Test" << true << "/test/api/getLatestFirmware?project_sign=PT%26x%3D1";
}

void UpdatesTest::serviceAddress()
{
    QFETCH(int, languageId);
    QFETCH(QString, mode);
    QFETCH(bool, firmwareFirst);
    QFETCH(QString, request);

    // Language and "Mode" are set before the window exists, so they hold for whatever it reads at
    // its start or at the query.
    platform::OsInfo::setUiLanguageIdForTesting(platform::LanguageId(languageId));
    RegistrySettings(g_strDriverRegPath).setValue("Mode", mode);
    MainWindow window;
    // The address is worked out by the first query, so the firmware query must be able to do it
    // without a driver query before it.
    QVERIFY(window.ServiceUrl().isEmpty());
    if (firmwareFirst)
        QCOMPARE(window.CheckFirmwareUpdate("PT&x=1", "PenTablet (1)"), 1);
    else
        QCOMPARE(window.CheckLatestDriver(), 1);
    // Comparing the whole list also proves that the window sent nothing by itself: no "version" is
    // stored, so there is no query at the start.
    QTRY_COMPARE(m_Server.requests, QStringList{request});
}

void UpdatesTest::driverQueryAtStart_data()
{
    QTest::addColumn<QString>("version"); // empty: none
    QTest::addColumn<bool>("notCheckUpdate");
    QTest::addColumn<bool>("queried");
    QTest::newRow("no version") << "" << false << false;
    // The driver version equals that of the program, so there is nothing to ask about.
    QTest::newRow("the program's own version") << "1.3.4" << false << false;
    QTest::newRow("another version") << "1.3.3" << false << true;
    QTest::newRow("another version, notcheckupdate") << "1.3.3" << true << false;
}

void UpdatesTest::driverQueryAtStart()
{
    QFETCH(QString, version);
    QFETCH(bool, notCheckUpdate);
    QFETCH(bool, queried);

    RegistrySettings driverKey(g_strDriverRegPath);
    if (!version.isEmpty())
        driverKey.setValue("version", version);
    // Both values are stored before the window is created, because the query under test belongs to
    // its start.
    driverKey.setValue("notcheckupdate", notCheckUpdate);
    m_Server.routes.insert("/prod/api/getLatestDriver?system_sign=Windows&language=English",
                           Route{200, DriverReply("1.3.5", m_Server.url("/dl/setup.exe"))});
    MainWindow window;
    if (queried) {
        // isHidden() is the button's own state. isVisible() would be false here in any case, since
        // the window itself is not shown.
        QTRY_VERIFY(!window.form()->btn_update->isHidden());
        QCOMPARE(m_Server.requests.size(), 1);
    } else {
        // Nothing can be waited for when no request is expected, so the event loop gets 100 ms in
        // which a stray one would arrive.
        QTest::qWait(100);
        QVERIFY(m_Server.requests.isEmpty());
        // An explicit query goes out whatever the stored version is; only "notcheckupdate" holds
        // it back, with the result 0.
        QCOMPARE(window.CheckLatestDriver(), notCheckUpdate ? 0 : 1);
    }
}

void UpdatesTest::driverReply_data()
{
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");
    QTest::addColumn<bool>("installerUrlTaken");
    QTest::addColumn<int>("logLines");

    // Nothing fetches this address; the rows only check whether the dialog took it.
    const QString url = QStringLiteral("https://127.0.0.1:1/dl/setup.exe");
    QTest::newRow("1.3.5 over 1.3.4 shows") << Route{200, DriverReply("1.3.5", url)} << false << true << true << 0;
    // The program itself is 1.3.4, so the same version hides a button that was showing. The
    // installer address is taken all the same.
    QTest::newRow("1.3.4 over 1.3.4 hides") << Route{200, DriverReply("1.3.4", url)} << true << false << true << 0;
    // The HTTP status is fine but the code inside the reply is not: the button stays as it was,
    // the address is not taken and one line is logged.
    QTest::newRow("code 500 changes nothing")
        << Route{200, R"({"code":500,"data":{"latest-version":"1.3.5","download-url":"https://x/y"}})"} << true
        << true << false << 1;
    QTest::newRow("a body that is not JSON") << Route{200, "<html>busy</html>"} << false << false << false << 1;
    QTest::newRow("no download-url") << Route{200, R"({"code":200,"data":{"latest-version":"1.3.5"}})"} << false
                                     << false << false << 1;
    QTest::newRow("a version that is not dotted numbers") << Route{200, DriverReply("1.3.5b", url)} << false << false
                                                          << false << 1;
    // The body would be valid, so this row shows that the HTTP status is looked at as well.
    QTest::newRow("HTTP status 500") << Route{500, DriverReply("1.3.5", url)} << true << true << false << 1;
    QTest::newRow("a cut connection") << Route{200, {}, {}, -1, false, true} << true << true << false << 1;
    // The version still counts and shows the button; only the address is dropped, with one log
    // line.
    QTest::newRow("an http installer address is ignored")
        << Route{200, DriverReply("1.3.5", "http://127.0.0.1:1/dl/setup.exe")} << false << true << false << 1;
}

void UpdatesTest::driverReply()
{
    QFETCH(Route, route);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);
    QFETCH(bool, installerUrlTaken);
    QFETCH(int, logLines);

    m_Server.routes.insert("/prod/api/getLatestDriver?system_sign=Windows&language=English", route);
    MainWindow window;
    QPushButton* button = window.form()->btn_update;
    // Set after the window was built, so a reply that should change nothing is tested against a
    // button that is showing.
    button->setVisible(shownBefore);
    LogCapture log;
    QCOMPARE(window.CheckLatestDriver(), 1);
    // A connection closed without an answer may be tried once more by Qt's HTTP client itself.
    if (route.dropAtOnce)
        QTRY_VERIFY(!m_Server.requests.isEmpty());
    else
        QTRY_COMPARE(m_Server.requests.size(), 1);
    // Some event has to mark the end of the reply. Rows with a log line wait for it, as their
    // button may not change; in the other rows the button does change.
    if (logLines > 0)
        QTRY_COMPARE(UpdateLines(log).size(), logLines);
    else
        QTRY_COMPARE(button->isHidden(), !shownAfter);
    // Leaves time for a second log line or a late change of the button, which the exact
    // comparisons below would catch.
    QTest::qWait(20);
    QCOMPARE(button->isHidden(), !shownAfter);
    QCOMPARE(UpdateLines(log).size(), logLines);
    QCOMPARE(window.driverDownload()->InstallerUrl().isEmpty(), !installerUrlTaken);
}

void UpdatesTest::firmwareReply_data()
{
    QTest::addColumn<QString>("firmware");
    QTest::addColumn<Route>("route");
    QTest::addColumn<bool>("notCheckUpdate");
    QTest::addColumn<bool>("shownBefore");
    QTest::addColumn<bool>("shownAfter");

    auto reply = [](const char* latest) {
        // The firmware reply spells its key "latest_version" with an underscore, where the driver
        // reply has "latest-version". The address is empty here and the button appears all the
        // same.
        return Route{200, QStringLiteral(R"({"code":200,"data":{"latest_version":"%1","download-url":""}})")
                              .arg(QLatin1String(latest))
                              .toUtf8()};
    };
    // The current firmware number is the one in parentheses, 12 in "PenTablet (12)".
    QTest::newRow("13 over 12 shows") << "PenTablet (12)" << reply("13") << false << false << true;
    QTest::newRow("12 over 12 hides") << "PenTablet (12)" << reply("12") << false << true << false;
    QTest::newRow("no parentheses count as 0") << "PenTablet" << reply("1") << false << false << true;
    // The firmware query still goes out under "notcheckupdate" and returns 1, unlike the driver
    // query; the setting only decides what happens to the button.
    QTest::newRow("notcheckupdate hides it") << "PenTablet (12)" << reply("13") << true << true << false;
    // Differs from the driver query, where a failed transfer leaves the button as it was.
    QTest::newRow("a transport error hides it") << "PenTablet (12)" << Route{404, "gone"} << false << true << false;
    QTest::newRow("code 500 changes nothing")
        << "PenTablet (12)" << Route{200, R"({"code":500,"data":{"latest_version":"13"}})"} << false << true << true;
    QTest::newRow("a latest version that is no number changes nothing")
        << "PenTablet (12)" << reply("13a") << false << true << true;
}

void UpdatesTest::firmwareReply()
{
    QFETCH(QString, firmware);
    QFETCH(Route, route);
    QFETCH(bool, notCheckUpdate);
    QFETCH(bool, shownBefore);
    QFETCH(bool, shownAfter);

    m_Server.routes.insert("/prod/api/getLatestFirmware?project_sign=PT01", route);
    RegistrySettings(g_strDriverRegPath).setValue("notcheckupdate", notCheckUpdate);
    MainWindow window;
    QPushButton* button = window.form()->btn_firmwareupdate;
    button->setVisible(shownBefore);
    LogCapture log;
    QCOMPARE(window.CheckFirmwareUpdate("PT01", firmware), 1);
    QTRY_COMPARE(m_Server.requests.size(), 1);
    // In rows that leave the button alone the log line is the only sign that the reply was
    // handled; without waiting for it the check could pass before the reply came.
    if (shownBefore == shownAfter)
        QTRY_COMPARE(UpdateLines(log).size(), 1);
    else
        QTRY_COMPARE(button->isHidden(), !shownAfter);
    QTest::qWait(20);
    QCOMPARE(button->isHidden(), !shownAfter);
}

void UpdatesTest::hideAutomaticUpdates()
{
    RegistrySettings driverKey(g_strDriverRegPath);
    driverKey.setValue("version", "1.3.3");
    m_Server.routes.insert("/prod/api/getLatestDriver?system_sign=Windows&language=English",
                           Route{200, DriverReply("1.3.5", m_Server.url("/dl/setup.exe"))});
    // The stored 1.3.3 differs from the program's 1.3.4, so the window sends its first query by
    // itself.
    MainWindow window;
    QPushButton* update = window.form()->btn_update;
    QPushButton* firmware = window.form()->btn_firmwareupdate;
    QTRY_VERIFY(!update->isHidden());
    firmware->show();

    // Ticking the option hides both buttons at once and stores the choice, which is what makes the
    // following query return 0.
    window.onCheckUpdateDriver(true);
    QVERIFY(update->isHidden());
    QVERIFY(firmware->isHidden());
    QCOMPARE(driverKey.value("notcheckupdate").toBool(), true);
    QCOMPARE(window.CheckLatestDriver(), 0);

    window.onCheckUpdateDriver(false);
    QCOMPARE(driverKey.value("notcheckupdate").toBool(), false);
    // Unticking asks the service again without a further call, and the reply brings the button
    // back.
    QTRY_VERIFY(!update->isHidden());
    // One request from the start and one from the untick; the query that returned 0 sent none.
    QCOMPARE(m_Server.requests.size(), 2);
}

void UpdatesTest::newDriverNoticeOffersDontShowAgain()
{
    // Stored before the window is created, as in the other test of this notice; init() deletes it
    // again.
    QCOMPARE(platform::Registry::writeString(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType", "keypod"),
             platform::RegStatus::Ok);
    MainWindow window;
    QList<bool> checkBoxShown;
    int storedAfterTick = 0;
    DialogWatcher watcher([&](QWidget* dialog) {
        auto* notice = qobject_cast<NewDriverNeeds*>(dialog);
        if (!notice)
            return;
        // A failure returns from the lambda only. The test is still marked as failed, but the
        // notice stays unanswered.
        QCOMPARE(notice->size(), QSize(590, 275));
        if (checkBoxShown.isEmpty())
            SaveGrab(notice->grab().toImage(), "updates-new-driver-notice");
        checkBoxShown << notice->GetForm().NewDriverNeedsCheckBox->isVisible();
        // Read back right after the click and before the notice is cancelled, so the tick itself
        // must store the value, whichever button closes the notice.
        if (checkBoxShown.size() == 4) {
            notice->GetForm().NewDriverNeedsCheckBox->click();
            storedAfterTick = RegistrySettings(g_strDriverRegPath).value("ShowChangeDriver").toInt();
        }
        notice->GetForm().TitleMessageBox_cancel->click();
    });
    // Each pen tablet that arrives brings the notice; the fourth offers "Don't show again".
    for (int slot = 0; slot < 4; ++slot) {
        Arrive(PutTablet(window, slot, kPenTablet), kPenTablet, quint8(0x50 + slot));
        // Each notice has to be answered before the next tablet arrives, so that the count tells
        // which notice is the fourth.
        QTRY_COMPARE(checkBoxShown.size(), slot + 1);
    }
    QCOMPARE(checkBoxShown, (QList<bool>{false, false, false, true}));
    QCOMPARE(storedAfterTick, 2);
    // "ShowChangeDriver" 2: no notice any more.
    Arrive(PutTablet(window, 4, kPenTablet), kPenTablet, 0x54);
    // No notice can be waited for, so the watcher gets 100 ms, several of its ticks, in which it
    // would find one.
    QTest::qWait(100);
    QCOMPARE(checkBoxShown.size(), 4);
}

void UpdatesTest::newDriverNoticeInstallThenClose()
{
    QCOMPARE(platform::Registry::writeString(platform::RegHive::LocalMachine, kDriverInfoKey, "InstallType", "keypod"),
             platform::RegStatus::Ok);
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    bool waiting = false;
    int notices = 0;
    DialogWatcher watcher([&](QWidget* dialog) {
        if (auto* notice = qobject_cast<NewDriverNeeds*>(dialog)) {
            ++notices;
            // OK leads to the download dialog, which the watcher then meets as the next visible
            // dialog.
            notice->GetForm().TitleMessageBox_ok->click();
        } else if (dialog == download) {
            // Noted before the dialog is closed: with no installer address yet, it must be polling
            // for one at this moment. Closing has to stop that timer.
            waiting = download->pollTimer()->isActive();
            download->GetForm().Diagnosis_closebtn->click();
        }
    });
    Arrive(PutTablet(window, 0, kPenTablet), kPenTablet, 0x61);
    QTRY_VERIFY(waiting);
    QTRY_VERIFY(!download->isVisible());
    QCOMPARE(notices, 1);
    QVERIFY(!download->pollTimer()->isActive());
    // An address that arrives afterwards starts nothing.
    download->SetInstallerUrl(m_Server.url("/dl/setup.exe"));
    // Time enough for a poll still running to pick up the new address and send a request.
    QTest::qWait(250);
    QVERIFY(!m_Server.requests.contains("/dl/setup.exe"));
    QVERIFY(m_Exits.isEmpty());
}

void UpdatesTest::completeInstallerBehindARedirect()
{
    const QByteArray installer = Installer();
    // The file has to be named after the first address, "setup.exe", and not after the redirect's
    // target, "blob".
    m_Server.routes.insert("/dl/setup.exe", Route{302, "moved", m_Server.url("/mirror/blob").toUtf8()});
    m_Server.routes.insert("/mirror/blob", Route{200, installer});
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    std::string checked;
    platform::InstallerCheck::setForTesting(SignedBy(kTestPublisher, &checked));
    download->SetInstallerUrl(m_Server.url("/dl/setup.exe"));
    download->show();
    download->StartWaiting();
    // The exit is the last step of the path, so the file and the recorded launch can be examined
    // without further waiting.
    QTRY_COMPARE(m_Exits, QList<int>{0});

    const QString target = DownloadsFolder() + "setup.exe";
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), installer);
    // The part file became setup.exe; no second file is left beside it.
    QCOMPARE(DownloadedFiles(), QStringList{"setup.exe"});
    QCOMPARE(m_Server.requests, (QStringList{"/dl/setup.exe", "/mirror/blob"}));
    const std::string native = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()).toStdString();
    // Checked under its part name, before it got its own.
    const QFileInfo checkedFile(QString::fromStdString(checked));
    QCOMPARE(checkedFile.absolutePath(), QFileInfo(target).absolutePath());
    QVERIFY2(checkedFile.fileName().startsWith("setup.exe.") && checkedFile.fileName().endsWith(g_strPartSuffix),
             checked.c_str());
    const auto launches = platform::Launcher::recordedLaunches();
    QCOMPARE(launches.size(), size_t(1));
    QCOMPARE(launches[0].kind, platform::Launcher::Kind::DefaultHandler);
    // The path is absolute and in native form, so what is opened does not depend on the working
    // directory.
    QCOMPARE(launches[0].target, native);
    QCOMPARE(download->GetForm().DriverDownloadProgress->value(), 100);
    QVERIFY(!download->isVisible());
    // Closing after the end (Abort on a finished reply) ends nothing more.
    download->on_Diagnosis_closebtn_clicked();
    QCOMPARE(m_Exits, QList<int>{0});
}

void UpdatesTest::failedDownload_data()
{
    QTest::addColumn<Route>("route");
    // All 65536 bytes in spite of the name; the cutAt of the row below is what halves them.
    QByteArray half = Installer();
    QTest::newRow("Content-Length 65536 cut at 32768") << Route{200, half, {}, 32768};
    QTest::newRow("status 404") << Route{404, "not here"};
    // The target is not https and must not be followed, even from an https server.
    QTest::newRow("a redirect to http") << Route{302, "moved", "http://127.0.0.1:1/mirror/blob"};
    // Status 200 with a Content-Length of 0 matches what was announced, yet an empty file counts
    // as a failure.
    QTest::newRow("an empty file") << Route{200, {}};
}

void UpdatesTest::failedDownload()
{
    QFETCH(Route, route);
    m_Server.routes.insert("/dl/setup.exe", route);
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    // The check would accept any file, so the failure has to come from the download itself.
    platform::InstallerCheck::setForTesting(SignedBy());
    QStringList notices;
    DialogWatcher watcher(TakeNotices(notices));
    download->SetInstallerUrl(m_Server.url("/dl/setup.exe"));
    download->show();
    download->StartWaiting();
    // The four causes end in the same single notice. After it nothing is on disk, nothing was
    // opened and the program keeps running.
    QTRY_COMPARE(notices, QStringList{"Cannot find downloaded update!"});
    QTRY_VERIFY(!download->isVisible());
    QVERIFY(QDir(DownloadsFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(platform::Launcher::recordedLaunches().empty());
    QVERIFY(m_Exits.isEmpty());
}

void UpdatesTest::refusedInstallerIsNotOpened_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("signer");
    QTest::addColumn<QString>("reason");
    QTest::newRow("signed by another publisher") << "/dl/setup.exe" << "Somebody Else Ltd" << "not by the vendor";
    // Here the publisher is right and the file type alone leads to the refusal.
    QTest::newRow("a script the vendor signed") << "/dl/setup.ps1" << QString::fromStdString(kTestPublisher.subject)
                                                 << "no .exe or .msi installer";
}

void UpdatesTest::refusedInstallerIsNotOpened()
{
    QFETCH(QString, path);
    QFETCH(QString, signer);
    QFETCH(QString, reason);
    m_Server.routes.insert(path, Route{200, Installer()});
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    // The thumbprint is the expected one in both rows, so in the first row a wrong subject name
    // must be enough to refuse the file.
    platform::InstallerCheck::setForTesting(SignedBy({signer.toStdString(), kTestPublisher.thumbprint}));
    QStringList notices;
    DialogWatcher watcher(TakeNotices(notices));
    LogCapture log;
    download->SetInstallerUrl(m_Server.url(path));
    download->StartWaiting();
    QTRY_COMPARE(notices.size(), 1);
    QCOMPARE(notices[0], QStringLiteral("The downloaded update could not be verified and was not opened."));
    // It never got a name in the Downloads folder.
    QVERIFY(DownloadedFiles().isEmpty());
    QVERIFY(platform::Launcher::recordedLaunches().empty());
    QVERIFY(m_Exits.isEmpty());
    // The notice is worded the same in both rows; only the log tells which rule refused the file.
    QCOMPARE(log.lines().filter(reason).size(), 1);
}

void UpdatesTest::usersFileIsKept_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<Route>("route");
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<QString>("downloaded"); // empty: the download fails
    const QStringList setup{"setup.exe"};
    // Port 1 of this machine refuses the connection, so the test server and the default Route are
    // not involved.
    QTest::newRow("an unreachable server") << "https://127.0.0.1:1/dl/setup.exe" << Route{} << setup << QString();
    QTest::newRow("a download cut short") << "" << Route{200, Installer(), {}, 32768} << setup << QString();
    QTest::newRow("a complete download") << "" << Route{200, Installer()} << setup << "setup (1).exe";
    // The number goes up until a name is free: (1) is taken, so the download becomes "setup
    // (2).exe".
    QTest::newRow("setup (1).exe kept too") << "" << Route{200, Installer()}
                                            << QStringList{"setup (1).exe", "setup.exe"} << "setup (2).exe";
}

// The server names the file: a "%" in the name stays as it is in the free name.
void UpdatesTest::freeFileNameNextToTheUsersFile_data()
{
    QTest::addColumn<QStringList>("userFiles");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("free");
    QTest::newRow("free") << QStringList{} << "setup.exe" << "setup.exe";
    QTest::newRow("taken") << QStringList{"setup.exe"} << "setup.exe" << "setup (1).exe";
    // Without an extension the number goes to the end of the name.
    QTest::newRow("no extension") << QStringList{"setup"} << "setup" << "setup (1)";
    // A name built by chained arg() calls would have its own "%1" and "%2" replaced; both must
    // come out unchanged.
    QTest::newRow("percent signs") << QStringList{"Driver%1%2.exe"} << "Driver%1%2.exe" << "Driver%1%2 (1).exe";
}

void UpdatesTest::freeFileNameNextToTheUsersFile()
{
    QFETCH(QStringList, userFiles);
    QFETCH(QString, name);
    QFETCH(QString, free);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString& file : userFiles) {
        QFile made(folder.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    QCOMPARE(Download::FreeFileName(QDir(folder.path()), name), free);
}

void UpdatesTest::usersFileIsKept()
{
    QFETCH(QString, url);
    QFETCH(Route, route);
    QFETCH(QStringList, userFiles);
    QFETCH(QString, downloaded);
    // The user keeps files of the installer's name in Downloads.
    QVERIFY(QDir().mkpath(DownloadsFolder()));
    for (const QString& name : userFiles) {
        QFile file(DownloadsFolder() + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file holds its own name, so the last loop notices a file that was overwritten as
        // well as two that were swapped.
        file.write("the user's own " + name.toUtf8());
    }
    m_Server.routes.insert("/dl/setup.exe", route);
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    platform::InstallerCheck::setForTesting(SignedBy());
    QStringList notices;
    DialogWatcher watcher(TakeNotices(notices));
    download->SetInstallerUrl(url.isEmpty() ? m_Server.url("/dl/setup.exe") : url);
    download->show();
    download->StartWaiting();
    if (downloaded.isEmpty()) {
        QTRY_COMPARE(notices, QStringList{"Cannot find downloaded update!"});
        // A failed download leaves exactly the user's files: no part file and no numbered one.
        QCOMPARE(DownloadedFiles(), userFiles);
    } else {
        QTRY_COMPARE(m_Exits, QList<int>{0});
        QStringList all = userFiles + QStringList{downloaded};
        // DownloadedFiles() sorts by name, and the new name need not come last.
        all.sort();
        QCOMPARE(DownloadedFiles(), all);
        QFile file(DownloadsFolder() + downloaded);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), Installer());
        const auto launches = platform::Launcher::recordedLaunches();
        QCOMPARE(launches.size(), size_t(1));
        QCOMPARE(QString::fromStdString(launches[0].target),
                 QDir::toNativeSeparators(QFileInfo(DownloadsFolder() + downloaded).absoluteFilePath()));
    }
    for (const QString& name : userFiles) {
        QFile file(DownloadsFolder() + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        QCOMPARE(file.readAll(), "the user's own " + name.toUtf8());
    }
}

void UpdatesTest::fileNameFromTheUrl_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("the last segment") << "/dl/v2/setup.exe" << "setup.exe";
    // An address without a file name gets the fixed name "Driver_Update.exe".
    QTest::newRow("ending in /") << "/dl/" << "Driver_Update.exe";
    // The escaped slash is no separator in the address but becomes one when decoded. The name
    // therefore has to be cut after decoding as well, or the file would land one folder above
    // Downloads.
    QTest::newRow("a segment decoding to ../x.exe") << "/dl/..%2Fx.exe" << "x.exe";
    QTest::newRow("a backslash") << "/dl/..%5C..%5Cx.exe" << "x.exe";
    QTest::newRow("..") << "/dl/.." << "Driver_Update.exe";
    // Decodes to "C:x.exe", which Windows would read as a path on drive C; the fixed name is used
    // instead.
    QTest::newRow("a drive letter") << "/dl/C%3Ax.exe" << "Driver_Update.exe";
    QTest::newRow("a query is no part of the name") << "/dl/setup.exe?v=2" << "setup.exe";
}

void UpdatesTest::fileNameFromTheUrl()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    DriverDownload dialog(nullptr);
    DriverDownload* download = &dialog;
    download->SetInstallerUrl(m_Server.url(path));
    download->StartWaiting();
    download->pollTimer()->stop();
    // A poll made by hand starts the download within this call. The name can then be checked
    // before the event loop delivers any reply, so the routes need no entry and no exit hook is
    // set.
    download->handleTimeout();
    QCOMPARE(download->download()->FileName(), fileName);
    const QString target = QFileInfo(download->download()->DownloadFolder() + fileName).absolutePath();
    // The joined path must lie directly in Downloads. absolutePath() has no closing slash, so one
    // is added for the comparison.
    QCOMPARE(target + '/', QFileInfo(DownloadsFolder()).absoluteFilePath());
    download->download()->Abort();
    QVERIFY(DownloadedFiles().isEmpty());
}

void UpdatesTest::emptyPollsTimeOut()
{
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    QStringList notices;
    DialogWatcher watcher(TakeNotices(notices));
    // Each wait counts afresh: the second times out as well.
    for (int wait = 0; wait < 2; ++wait) {
        download->show();
        download->StartWaiting();
        // The timer is stopped so that the test alone decides how many polls take place.
        download->pollTimer()->stop();
        for (int poll = 0; poll < DriverDownload::kEmptyPollLimit; ++poll)
            download->handleTimeout();
        QCoreApplication::processEvents();
        // Exactly kEmptyPollLimit polls without an address are still tolerated; the one after them
        // gives up.
        QVERIFY(download->isVisible());
        QCOMPARE(notices.size(), wait);
        download->handleTimeout();
        // Compared without waiting: the notice box has to run its own event loop inside
        // handleTimeout(), where the watcher presses OK, before that call returns.
        QCOMPARE(notices.size(), wait + 1);
        QCOMPARE(notices.last(), QStringLiteral("Time out!"));
        QVERIFY(!download->isVisible());
        QVERIFY(!download->pollTimer()->isActive());
    }
    QVERIFY(m_Server.requests.isEmpty());
    QVERIFY(m_Exits.isEmpty());
}

void UpdatesTest::downloadAfterAnAbortCompletes()
{
    const QByteArray installer = Installer();
    // The fifth argument is hold: half the installer goes out and the connection stays open.
    m_Server.routes.insert("/slow/setup.exe", Route{200, installer, {}, -1, true});
    m_Server.routes.insert("/dl/setup.exe", Route{200, installer});
    MainWindow window;
    DriverDownload* download = PrepareDownload(window);
    platform::InstallerCheck::setForTesting(SignedBy());
    // Counts the ends reported by the one Download object that both attempts share.
    QSignalSpy ends(download->download(), &Download::downloadFinished);

    download->SetInstallerUrl(m_Server.url("/slow/setup.exe"));
    download->show();
    download->StartWaiting();
    // Half of it arrived and was written, then the server holds on.
    QTRY_COMPARE(QFileInfo(download->download()->PartPath()).size(), kInstallerSize / 2);
    QVERIFY(download->download()->IsRunning());
    // Closing aborts the running transfer. The part file must go, and the abort must not be
    // reported as a finished download.
    download->GetForm().Diagnosis_closebtn->click();
    QVERIFY(!download->isVisible());
    QVERIFY(DownloadedFiles().isEmpty());
    QCOMPARE(ends.size(), 0);

    // The same dialog is used again, so nothing of the aborted attempt may remain in it.
    download->SetInstallerUrl(m_Server.url("/dl/setup.exe"));
    download->show();
    download->StartWaiting();
    QTRY_COMPARE(m_Exits, QList<int>{0});
    QCOMPARE(ends.size(), 1);
    QFile file(DownloadsFolder() + "setup.exe");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The full size also shows that the new download did not continue the 32768 bytes of the
    // aborted one.
    QCOMPARE(file.size(), kInstallerSize);
}

void UpdatesTest::updatePrograms_data()
{
    QTest::addColumn<bool>("firmware");
    QTest::addColumn<bool>("running");
    QTest::newRow("SuiteUpdater running") << false << true;
    QTest::newRow("SuiteUpdater started") << false << false;
    QTest::newRow("Device Flasher running") << true << true;
    QTest::newRow("Device Flasher started") << true << false;
}

void UpdatesTest::updatePrograms()
{
    QFETCH(bool, firmware);
    QFETCH(bool, running);
    MainWindow window;
    // From here on the window calls see only the windows the test adds, and pauses are recorded
    // instead of slept.
    platform::WindowSystem::setSimulatedForTesting(true);
    platform::WindowSystem::clearForTesting();
    platform::Clock::setRecordingPauses(true);
    platform::Clock::clearRecordedPauses();
    const platform::WindowHandle updater = 0x5150;
    // A window of the right title and another class is not the update program.
    platform::WindowSystem::addWindowForTesting(0x5151, 77, "Qt680QWindowOwnDC");
    platform::WindowSystem::setWindowTitleForTesting(0x5151, firmware ? "Device Flasher" : "SuiteUpdater");
    if (running) {
        platform::WindowSystem::addWindowForTesting(updater, 78, platform::kQtWindowClassName);
        platform::WindowSystem::setWindowTitleForTesting(updater, firmware ? "Device Flasher" : "SuiteUpdater");
    }
    QPushButton* button = firmware ? window.form()->btn_firmwareupdate : window.form()->btn_update;
    button->show();
    button->click();

    const auto launches = platform::Launcher::recordedLaunches();
    const auto sent = platform::WindowSystem::sentMessages();
    if (running) {
        QVERIFY(launches.empty());
        // The single message goes to the window that has both the title and the class; the other
        // one, 0x5151, gets none.
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0], (platform::PostedMessage{updater, 0x0112, 0xF120, 0}));
        QVERIFY(platform::Clock::recordedPauses().empty());
    } else {
        const QString program = QCoreApplication::applicationDirPath()
            + (firmware ? QStringLiteral("/DeviceFlasher.exe") : QStringLiteral("/SuiteUpdater.exe"));
        QCOMPARE(launches.size(), size_t(1));
        QCOMPARE(launches[0].kind, platform::Launcher::Kind::DetachedProgram);
        // The program is looked for beside the running one and started by its absolute path, not
        // through the search path.
        QCOMPARE(QString::fromStdString(launches[0].target), QDir::toNativeSeparators(program));
        QVERIFY(QDir::isAbsolutePath(QString::fromStdString(launches[0].target)));
        QVERIFY(sent.empty());
        // Sixty pauses of 10 each, 600 in all, while no matching window exists in the simulation.
        // The parentheses matter: braces would make a vector of the two values 60 and 10.
        QCOMPARE(platform::Clock::recordedPauses(), std::vector<std::uint32_t>(60, 10));
    }
}

void UpdatesTest::downloadDialogGrab()
{
    RegistrySettings(g_strDriverRegPath).setValue("version", "1.3.3");
    m_Server.routes.insert("/prod/api/getLatestDriver?system_sign=Windows&language=English",
                           Route{200, DriverReply("1.3.5", m_Server.url("/dl/setup.exe"))});
    MainWindow window;
    window.show();
    // isVisible() is the right question here, because this window, unlike those of the other
    // tests, is shown.
    QTRY_VERIFY(window.form()->btn_update->isVisible());
    SaveGrab(window.grab().toImage(), "updates-window-update-button");

    DriverDownload* download = PrepareDownload(window);
    QCOMPARE(download->size(), QSize(420, 258));
    // Sets the bar to half directly, without a transfer, so the picture does not depend on timing.
    download->onupdateUIProgress(50, QString());
    download->show();
    QVERIFY(QTest::qWaitForWindowExposed(download));
    const QImage image = download->grab().toImage();
    SaveGrab(image, "updates-download-half");
    QProgressBar* bar = download->GetForm().DriverDownloadProgress;
    const QRect area(bar->mapTo(download, QPoint(0, 0)), bar->size());
    const int y = area.center().y();
    // At 50 percent the fill ends in the middle of the bar, so a quarter of the width lies within
    // it and three quarters lies beyond it.
    const QColor fill = image.pixelColor(area.left() + area.width() / 4, y);
    const QColor empty = image.pixelColor(area.left() + area.width() * 3 / 4, y);
    QCOMPARE(fill.name(), QStringLiteral("#ffcb05"));
    QCOMPARE(empty.name(), QStringLiteral("#e6e6e6"));
    download->close();
}

// Written out because the test object needs the environment as an argument, which QTEST_MAIN
// cannot pass.
int main(int argc, char** argv)
{
    // Created before QApplication and destroyed after it, so the application and its settings see
    // the redirected folders for their whole life.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    UpdatesTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "UpdatesTest.moc"
