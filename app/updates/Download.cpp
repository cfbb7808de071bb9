/*
 * Fetches one file at a time over https into a part file and gives it a final name once it is
 * complete and accepted. startDownload opens the part file and sends the request; the reply's
 * signals then drive WriteAvailable, updateProgress and finished. A reply that is not dropped ends
 * in finished, which judges the result, runs the file check and calls MoveToFreeName or Fail.
 * m_pReply marks the current reply, and two flags tell finished why it was aborted, so they are
 * set before abort() is called. SetFileName belongs before startDownload, which builds the part
 * file's name from it.
 */
#include "app/updates/Download.h"

#include "app/startup/ProgramGlobals.h"
#include "app/updates/UpdateService.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <cmath>

namespace {

// Characters Windows refuses in a file name (besides the separators).
const QString kRefusedFileNameCharacters = QStringLiteral("<>:\"|?*");
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kHoursAbove = 7200.0;
constexpr double kMinutesAbove = 60.0;

// The clock is cut to 32 bits and wraps about every 49.7 days. Unsigned subtraction still gives
// the right elapsed time across one wrap: start 4294967000 and now 500 give 796 ms.
quint32 NowMs()
{
    return quint32(QDateTime::currentMSecsSinceEpoch());
}

} // namespace

const QString Download::kDefaultFileName = QStringLiteral("Driver_Update.exe");

Download::Download()
    : m_DownloadFolder(QDir::homePath() + QStringLiteral("/Downloads/"))
    , m_pManager(new QNetworkAccessManager)
{
}

// The reply is dropped before its manager is deleted, so that no signal of it reaches a
// half-destroyed object.
Download::~Download()
{
    DropReply();
    delete m_pManager;
}

void Download::SetFileName(QString name)
{
    m_strFileName = PlainFileName(name);
}

// Backslashes become slashes first, so one cut at the last slash handles both kinds of path:
// "C:\tmp\setup.exe. " gives "setup.exe". The names "." and ".." lose all their dots, end up empty
// and give the default name, as does a path ending in a slash.
QString Download::PlainFileName(const QString& name)
{
    QString plain = name;
    plain.replace(QLatin1Char('\\'), QLatin1Char('/'));
    plain = plain.section(QLatin1Char('/'), -1);
    while (!plain.isEmpty() && (plain.endsWith(QLatin1Char('.')) || plain.endsWith(QLatin1Char(' '))))
        plain.chop(1);
    if (plain.isEmpty())
        return kDefaultFileName;
    // A bad character replaces the whole name rather than being cut out; control characters below
    // 0x20 count as bad too.
    for (const QChar c : plain) {
        if (c.unicode() < 0x20 || kRefusedFileNameCharacters.contains(c))
            return kDefaultFileName;
    }
    return plain;
}

QString Download::PartPath() const
{
    return m_pPartFile ? m_pPartFile->fileName() : QString();
}

// The number goes before the last extension: "setup.exe" becomes "setup (1).exe", and "a.tar.gz"
// becomes "a.tar (1).gz". The result is free only at the moment of the test, which is why
// MoveToFreeName tries again.
QString Download::FreeFileName(const QDir& folder, const QString& fileName)
{
    if (!QFileInfo::exists(folder.filePath(fileName)))
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts no extension, so ".profile" becomes ".profile (1)".
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString extension = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 1; n <= kMaxNameTries; ++n) {
        // The three texts go in with a single arg() call, so a "%2" inside the file name is kept
        // as it is and not taken for a placeholder.
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base, QString::number(n), extension);
        if (!QFileInfo::exists(folder.filePath(candidate)))
            return candidate;
    }
    return QString();
}

bool Download::IsRunning() const
{
    return m_pReply && !m_pReply->isFinished();
}

// Failures found here are reported through Fail before this method returns, so a listener of
// downloadFinished can run inside the call. A running download is dropped even when the new url is
// then refused.
void Download::startDownload(QUrl url)
{
    DropReply();
    m_bAborted = false;
    m_bWriteFailed = false;
    m_Written = 0;
    if (!UpdateService::IsSecureUrl(url)) {
        Fail(QStringLiteral("%1 is not an https address").arg(url.toDisplayString()));
        return;
    }
    if (!m_DownloadFolder.mkpath(QStringLiteral("."))) {
        Fail(QStringLiteral("cannot make %1").arg(m_DownloadFolder.path()));
        return;
    }
    // A new file of its own: whatever the user keeps in the folder stays as it is.
    m_pPartFile = std::make_unique<QTemporaryFile>(
        m_DownloadFolder.filePath(m_strFileName + QStringLiteral(".XXXXXX") + g_strPartSuffix));
    // The part file is opened before the request is sent, so a folder that cannot be written to
    // costs no network traffic.
    if (!m_pPartFile->open()) {
        Fail(QStringLiteral("cannot write in %1: %2").arg(m_DownloadFolder.path(), m_pPartFile->errorString()));
        return;
    }

    QNetworkRequest request(url);
    // Redirects are followed to https addresses only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_StartTime = NowMs();
    m_pReply = m_pManager->get(request);
    connect(m_pReply, &QNetworkReply::readyRead, this, &Download::WriteAvailable);
    connect(m_pReply, &QNetworkReply::downloadProgress, this, &Download::updateProgress);
    connect(m_pReply, &QNetworkReply::finished, this, &Download::finished);
}

void Download::updateProgress(qlonglong received, qlonglong total)
{
    // The total is -1 when the server announces no length; the bar then stays where it is, and a
    // zero total never becomes a divisor.
    if (total < 1)
        return;
    const int percent = int(received * 100 / total);
    emit updateUIProgress(percent, TimeText(received, total, NowMs() - m_StartTime));
}

// Works in whole bytes per millisecond. With 5,000,000 of 20,000,000 bytes after 10,000 ms the
// speed is 500, the 15,000,000 bytes left need 30,000 ms, and the text says 30 seconds. A speed
// below one byte per millisecond rounds down to 0 and gives no text.
QString Download::TimeText(qint64 received, qint64 total, quint32 elapsedMs)
{
    if (elapsedMs == 0)
        return QString();
    const qint64 speed = received / qint64(elapsedMs); // bytes per millisecond
    if (speed <= 0)
        return QString();
    const double remaining = double((total - received) / speed) / 1000.0; // seconds
    QString phrase;
    // The limits themselves belong to the smaller unit: 7200 s reads "120 minutes" and 60 s reads
    // "60 seconds". Halves round up, so 90 s is "2 minutes".
    if (remaining > kHoursAbove) {
        phrase = tr("about %1 hours").arg(int(remaining / kSecondsPerHour + 0.5));
    } else if (remaining > kMinutesAbove) {
        const int minutes = int(remaining / kSecondsPerMinute + 0.5);
        phrase = minutes == 1 ? tr("1 minute") : tr("%1 minutes").arg(minutes);
    } else {
        const int seconds = int(remaining + 0.5);
        phrase = seconds <= 1 ? tr("1 second") : tr("%1 seconds").arg(seconds);
    }
    return tr("Time remaining") + QStringLiteral(": ") + phrase;
}

void Download::WriteAvailable()
{
    if (!m_pReply || m_bWriteFailed)
        return;
    const QByteArray bytes = m_pReply->readAll();
    if (bytes.isEmpty())
        return;
    // The flush hands Qt's buffer to the system, so that a write error shows up here and not after
    // the bytes were counted.
    if (!m_pPartFile || m_pPartFile->write(bytes) != bytes.size() || !m_pPartFile->flush()) {
        // Without its bytes the file is no installer: the download ends here.
        m_bWriteFailed = true;
        qInfo("Download: cannot write %s: %s", qUtf8Printable(PartPath()),
              qUtf8Printable(m_pPartFile ? m_pPartFile->errorString() : QStringLiteral("no part file")));
        m_pReply->abort();
        return;
    }
    m_Written += bytes.size();
}

void Download::finished()
{
    QNetworkReply* reply = m_pReply;
    if (!reply || sender() != reply)
        return; // a reply dropped before it ended
    // Takes what is still buffered in the reply before the part file is closed and its size
    // judged.
    if (reply->error() == QNetworkReply::NoError)
        WriteAvailable();
    if (m_pPartFile)
        m_pPartFile->close();
    // Cleared before any signal goes out, so a listener finds IsRunning() false and may start a
    // new download. The local pointer stays usable below, since deleteLater waits for the event
    // loop.
    m_pReply = nullptr;
    reply->deleteLater();

    if (m_bAborted) {
        m_pPartFile.reset();
        qInfo("Download aborted");
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    QString failure;
    // The write failure is tested first: its abort also sets an error on the reply, which would
    // otherwise hide the real cause. A reply without a status reads as 0 and fails, and without an
    // announced length the last test still catches an empty file.
    if (m_bWriteFailed)
        failure = QStringLiteral("the file could not be written");
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    else if (status < 200 || status > 299)
        failure = QStringLiteral("status %1").arg(status);
    else if (announced.isValid() && announced.toLongLong() != m_Written)
        failure = QStringLiteral("%1 of %2 bytes arrived").arg(m_Written).arg(announced.toLongLong());
    else if (m_Written == 0)
        failure = QStringLiteral("the file is empty");
    if (!failure.isEmpty()) {
        Fail(failure);
        return;
    }
    QString refusal;
    // The check reads the closed part file under its temporary name, so the intended final name is
    // passed along with it.
    if (m_Check && !m_Check(PartPath(), m_strFileName, refusal)) {
        m_pPartFile.reset();
        qInfo("Download of %s refused: %s", qUtf8Printable(m_strFileName), qUtf8Printable(refusal));
        emit downloadRefused(refusal);
        return;
    }
    const QString path = MoveToFreeName(failure);
    if (path.isEmpty()) {
        Fail(failure);
        return;
    }
    emit downloadFinished(path);
}

QString Download::MoveToFreeName(QString& failure)
{
    // A name found free may be taken before the move: the move never replaces a file
    // (QFile::rename refuses an existing target), so the next free name is tried then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const QString name = FreeFileName(m_DownloadFolder, m_strFileName);
        if (name.isEmpty())
            break;
        const QString target = m_DownloadFolder.filePath(name);
        // Once renamed the file is the user's download: it must not go with the object.
        m_pPartFile->setAutoRemove(false);
        if (m_pPartFile->rename(target)) {
            m_pPartFile.reset();
            return QFileInfo(target).absoluteFilePath();
        }
        // Auto-removal is turned on again after a failed rename, so that Fail deletes the part
        // file when no further attempt succeeds.
        m_pPartFile->setAutoRemove(true);
    }
    failure = QStringLiteral("no free name for %1 in %2").arg(m_strFileName, m_DownloadFolder.path());
    return QString();
}

void Download::Abort()
{
    if (!IsRunning())
        return;
    // Set before abort(), so that finished() removes the part file quietly instead of reporting a
    // failure.
    m_bAborted = true;
    m_pReply->abort(); // finished() follows at once
}

// The signals are disconnected before abort(), so finished() does not run for this reply and
// nothing is reported. Without a reply only the part file is released.
void Download::DropReply()
{
    if (m_pReply) {
        QNetworkReply* reply = m_pReply;
        m_pReply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    m_pPartFile.reset(); // removes the part file
}

// The part file is gone before the signal is sent, so a listener that starts the next download
// does not lose its new part file to this call.
void Download::Fail(const QString& reason)
{
    m_pPartFile.reset(); // removes the part file
    qInfo("Download of %s failed: %s", qUtf8Printable(m_strFileName), qUtf8Printable(reason));
    emit downloadFinished(QString());
}
