#pragma once

// The dialog that downloads the full driver's installer, opens it and ends the program so that
// the installer can replace it.
//
// StartWaiting polls every 100 ms for the installer address that the driver reply supplies;
// the 51st empty poll of a wait shows "Time out!" and closes the dialog. Once the address is
// there the download runs (Download) with its progress on the bar. The downloaded file gets its
// name and is opened only when platform::InstallerCheck accepts it (an .exe or .msi signed by
// the vendor's publisher, UpdateService::InstallerPublisher), and only then does the program
// exit (code 0). The close button stops the wait or aborts the download.

#include "ui/dialogs/PentabletDialog.h"

#include <functional>
#include <memory>

class Download;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class DriverDownload : public PentabletDialog {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 100;
    // Empty polls that pass before the next one times out.
    static constexpr int kEmptyPollLimit = 50;

    struct Form {
        QWidget* ApplyToAllAPPwidget;
        QLabel* TitleMessageBoxTitle;
        QLabel* NewDriverNeedsTips1;
        QLabel* DriverDownloadLabel;
        QProgressBar* DriverDownloadProgress;
        QPushButton* Diagnosis_closebtn;
    };

    // parent: the window to centre on.
    explicit DriverDownload(QWidget* parent);
    ~DriverDownload() override;

    // Starts polling for the installer address; the count of empty polls starts afresh.
    void StartWaiting();
    // The installer's https address (the driver reply checked it).
    void SetInstallerUrl(const QString& url) { m_strInstallerUrl = url; }
    QString InstallerUrl() const { return m_strInstallerUrl; }

    const Form& GetForm() const { return *m_pForm; }
    Download* download() const { return m_pDownload.get(); }
    QTimer* pollTimer() const { return m_pTimer; }
    int PollCount() const { return m_PollCount; }
    // What ends the program once the installer is open (QCoreApplication::exit by default).
    void SetProgramExitForTesting(std::function<void(int)> exit);

public slots:
    void handleTimeout();
    void on_Diagnosis_closebtn_clicked();
    void ondownloadFinished(QString filepath);
    // The installer check refused the download (it is removed, and the reason logged).
    void ondownloadRefused(QString reason);
    void onupdateUIProgress(int nper, QString timestr);

private:
    void SetTexts();
    // A one-button notice (the dialog base's message box), run modally.
    void ShowNotice(const QString& text, const QString& button);

    std::unique_ptr<Form> m_pForm;
    std::unique_ptr<Download> m_pDownload;
    QTimer* m_pTimer = nullptr;
    QString m_strInstallerUrl;
    int m_PollCount = 0;
    std::function<void(int)> m_ProgramExit;
};
