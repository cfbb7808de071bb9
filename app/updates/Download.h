#pragma once

// The download of the driver installer into the user's Downloads folder.
//
// The installer is fetched over https only, redirects included (a hop to a less safe address
// ends the download), and written as it arrives into a part file of a new name of its own
// ("<name>.XXXXXX.part", made exclusively, so that no file of the user's is touched). Only a
// complete download that the file check accepts gets a final name: the reply ended without
// error, with a 2xx status, and every byte it announced was written. The final name is
// "<name>", or the first free one of "<base> (1).<ext>", "<base> (2).<ext>" ... when the user
// keeps a file of that name: the download never replaces one. Anything else (a cut
// connection, an error status, a part file that cannot be written) removes the part file and
// reports an empty path; a refused file is removed and reported by downloadRefused. An aborted
// download removes its part file and reports nothing.

#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryFile;

class Download : public QObject {
    Q_OBJECT

public:
    static const QString kDefaultFileName; // "Driver_Update.exe"
    // Decides whether a complete download at path may become finalName; sets reason when not.
    using FileCheck = std::function<bool(const QString& path, const QString& finalName, QString& reason)>;

    Download();
    ~Download() override;

    // The file name becomes the plain base name of name (PlainFileName).
    void SetFileName(QString name);
    QString FileName() const { return m_strFileName; }
    // The Downloads folder under the home folder, ending in "/".
    QString DownloadFolder() const { return m_DownloadFolder.path() + QLatin1Char('/'); }
    // The check a complete download must pass before it gets its final name (none: every
    // complete download does).
    void SetFileCheck(FileCheck check) { m_Check = std::move(check); }
    // The part file of the running download; empty when none runs.
    QString PartPath() const;
    // The name a file of fileName gets in folder: fileName when free, else the first free
    // "<base> (n)<.ext>" (n from 1); empty when none of the first kMaxNameTries is free.
    static QString FreeFileName(const QDir& folder, const QString& fileName);
    static constexpr int kMaxNameTries = 1000;

    // With a download running: it is aborted, its part file removed, and nothing reported.
    // A download that has ended is left as it is.
    void Abort();
    bool IsRunning() const;

    // What remains of a name when it must name a file directly in the Downloads folder: the
    // part after its last "/" or "\", without trailing dots and spaces; Driver_Update.exe when
    // that is empty, "." or "..", or holds a character Windows refuses in file names.
    static QString PlainFileName(const QString& name);
    // "Time remaining: ..." for a download of total bytes that received received bytes in
    // elapsedMs; empty while no speed can be told.
    static QString TimeText(qint64 received, qint64 total, quint32 elapsedMs);

public slots:
    // Starts a download of url into the file name set before (a running one is dropped).
    // A url that is not https is refused: reported as a failed download.
    void startDownload(QUrl url);
    // Progress of the current reply: percent and time text to updateUIProgress.
    void updateProgress(qlonglong received, qlonglong total);
    // The current reply ended: the part file becomes the file, or goes.
    void finished();

signals:
    // The downloaded file's full path; empty when the download failed.
    void downloadFinished(QString filepath);
    // The file check refused the complete download (it has been removed); why.
    void downloadRefused(QString reason);
    void updateUIProgress(int nreceive, QString downtime);

private:
    // Gives the checked part file its final name; the full path, empty on failure.
    QString MoveToFreeName(QString& failure);
    // Appends what the current reply holds to the part file; a failed write aborts it.
    void WriteAvailable();
    void DropReply();
    void Fail(const QString& reason);

    quint32 m_StartTime = 0;
    QDir m_DownloadFolder;
    QString m_strFileName = kDefaultFileName;
    bool m_bAborted = false;
    bool m_bWriteFailed = false;
    qint64 m_Written = 0;
    std::unique_ptr<QTemporaryFile> m_pPartFile; // removed with it unless renamed
    FileCheck m_Check;
    QPointer<QNetworkReply> m_pReply;
    QNetworkAccessManager* m_pManager = nullptr;
};
