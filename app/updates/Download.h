#pragma once

// The download of the driver installer into the user's Downloads folder.
//
// The installer is fetched over https only, redirects included (a hop to a less safe address
// ends the download), and written into "<name>.part" as it arrives. Only a complete download
// becomes "<name>": the reply ended without error, with a 2xx status, and every byte it
// announced was written. Anything else (a cut connection, an error status, a part file that
// cannot be written) removes the part file and reports an empty path. An aborted download
// removes its part file and reports nothing.

#include <QDir>
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

class Download : public QObject {
    Q_OBJECT

public:
    static const QString kDefaultFileName; // "Driver_Update.exe"

    Download();
    ~Download() override;

    // The file name becomes the plain base name of name (PlainFileName).
    void SetFileName(QString name);
    QString FileName() const { return m_strFileName; }
    // The Downloads folder under the home folder, ending in "/".
    QString DownloadFolder() const { return m_DownloadFolder.path() + QLatin1Char('/'); }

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
    void updateUIProgress(int nreceive, QString downtime);

private:
    QString TargetPath() const;
    QString PartPath() const;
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
    QFile m_PartFile;
    QPointer<QNetworkReply> m_pReply;
    QNetworkAccessManager* m_pManager = nullptr;
};
