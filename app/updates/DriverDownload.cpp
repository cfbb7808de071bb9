/*
 * Shows the download dialog and takes it from waiting for an address to opening the installer.
 * StartWaiting runs the timer, handleTimeout either gives up or hands the address to Download, and
 * Download's signals then lead to ondownloadFinished or ondownloadRefused. Each way out stops the
 * timer before the dialog closes. The program is told to exit only after the installer was opened;
 * after a failure or a refusal it keeps running.
 */
#include "app/updates/DriverDownload.h"

#include "app/updates/Download.h"
#include "app/updates/UpdateService.h"
#include "platform/InstallerCheck.h"
#include "platform/Launcher.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/language/LanguageText.h"
#include "ui/widgets/FormBuilder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <string>

namespace {

const QSize kDriverDownloadSize(420, 258);

} // namespace

// Builds the widgets at fixed positions, then connects the timer and the download, and sets the
// language texts last, when every widget they go to exists. Nothing is polled or fetched until
// StartWaiting is called.
DriverDownload::DriverDownload(QWidget* parent)
    : PentabletDialog(parent)
    , m_pForm(std::make_unique<Form>())
    , m_pDownload(std::make_unique<Download>())
    , m_ProgramExit([](int code) { QCoreApplication::exit(code); })
{
    Form& f = *m_pForm;
    setObjectName(QStringLiteral("DriverDownload"));
    resize(kDriverDownloadSize);
    setWindowTitle(QStringLiteral("Dialog"));

    // The frame leaves a margin of 10 on each side of the dialog: 10 + 400 + 10 = 420 wide and 10
    // + 238 + 10 = 258 high. A change of one size needs the other changed too.
    f.ApplyToAllAPPwidget = FormBuilder::Place<QWidget>(this, "ApplyToAllAPPwidget", {10, 10, 400, 238});
    QWidget* frame = f.ApplyToAllAPPwidget;
    f.TitleMessageBoxTitle = FormBuilder::PlaceLabel(frame, "TitleMessageBoxTitle", {35, 20, 300, 27},
                                                     QStringLiteral("Driver Download"));
    f.NewDriverNeedsTips1 = FormBuilder::PlaceLabel(frame, "NewDriverNeedsTips1", {35, 57, 331, 40},
                                                    QStringLiteral("The new driver will download automatically."),
                                                    Qt::AlignLeft | Qt::AlignTop);
    f.NewDriverNeedsTips1->setWordWrap(true);
    f.DriverDownloadLabel = FormBuilder::PlaceLabel(frame, "DriverDownloadLabel", {35, 107, 300, 18},
                                                    QStringLiteral("DOWNLOADING \u2026"));
    f.DriverDownloadProgress = FormBuilder::Place<QProgressBar>(frame, "DriverDownloadProgress", {35, 128, 330, 40});
    f.DriverDownloadProgress->setRange(0, 100);
    f.DriverDownloadProgress->setValue(0);
    f.DriverDownloadProgress->setTextVisible(false);
    f.Diagnosis_closebtn = FormBuilder::PlaceButton(frame, "Diagnosis_closebtn", {215, 190, 150, 38},
                                                    QStringLiteral("Close"));
    connect(f.Diagnosis_closebtn, &QPushButton::clicked, this, &DriverDownload::on_Diagnosis_closebtn_clicked);

    SetShadowEffect(frame);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &DriverDownload::handleTimeout);
    connect(m_pDownload.get(), &Download::downloadFinished, this, &DriverDownload::ondownloadFinished);
    connect(m_pDownload.get(), &Download::updateUIProgress, this, &DriverDownload::onupdateUIProgress);
    connect(m_pDownload.get(), &Download::downloadRefused, this, &DriverDownload::ondownloadRefused);
    // Only the vendor's signed .exe or .msi gets its name in the Downloads folder and is opened.
    m_pDownload->SetFileCheck([](const QString& path, const QString& finalName, QString& reason) {
        const UpdateService::Publisher publisher = UpdateService::InstallerPublisher();
        std::string why;
        const bool trusted = platform::InstallerCheck::isTrusted(
            QDir::toNativeSeparators(path).toStdString(), finalName.toStdString(),
            {publisher.subject.toStdString(), publisher.thumbprint.toStdString()}, why);
        reason = QString::fromStdString(why);
        return trusted;
    });
    SetTexts();
}

// Defined here because the header only forward-declares Download, and unique_ptr needs the
// complete type to delete it.
DriverDownload::~DriverDownload() = default;

void DriverDownload::SetTexts()
{
    Form& f = *m_pForm;
    LanguageTextKeepForm(f.TitleMessageBoxTitle, QStringLiteral("DriverDownload.Title"));
    LanguageTextKeepForm(f.NewDriverNeedsTips1, QStringLiteral("DriverDownload.Tips1"));
    LanguageTextKeepForm(f.DriverDownloadLabel, QStringLiteral("DriverDownload.Download"));
    LanguageTextKeepForm(f.Diagnosis_closebtn, QStringLiteral("Common.Close"));
}

void DriverDownload::SetProgramExitForTesting(std::function<void(int)> exit)
{
    m_ProgramExit = std::move(exit);
}

// An address set earlier is kept, so with one present the first tick starts the download. Calling
// this during a wait restarts both the timer and the count.
void DriverDownload::StartWaiting()
{
    m_PollCount = 0;
    m_pForm->DriverDownloadProgress->setValue(0);
    m_pTimer->start(kPollIntervalMs);
}

void DriverDownload::handleTimeout()
{
    if (m_strInstallerUrl.isEmpty()) {
        // Empty polls at counts 0 to 49 raise the count and wait on; the next one finds 50 and
        // gives up, about 51 x 100 ms = 5.1 s after the start.
        if (m_PollCount != kEmptyPollLimit) {
            ++m_PollCount;
            return;
        }
        // Stopped before the notice, whose modal loop would otherwise let the timer go on ticking
        // behind it.
        m_pTimer->stop();
        ++m_PollCount;
        qInfo("Driver download: no installer address arrived");
        ShowNotice(LanguageText(QStringLiteral("DriverDownload.Timeout"), QStringLiteral("Time out!")),
                   LanguageText(QStringLiteral("Common.ok"), QStringLiteral("OK")));
        close();
        return;
    }
    // One address starts one download: a further tick would drop the running one and begin again.
    m_pTimer->stop();
    const QUrl url(m_strInstallerUrl);
    // The decoded path is used so that "/files/My%20Driver.exe" is saved as "My Driver.exe";
    // SetFileName cuts the folders off. The name must be set first, as startDownload puts it into
    // the part file's name.
    m_pDownload->SetFileName(url.path(QUrl::FullyDecoded));
    m_pDownload->startDownload(url);
}

// Covers both phases: stopping an idle timer and aborting when no download runs do nothing. An
// aborted download sends no signal, so no failure notice appears on the way out.
void DriverDownload::on_Diagnosis_closebtn_clicked()
{
    m_pTimer->stop();
    m_pDownload->Abort();
    reject();
}

// The bar takes the percentage, while the remaining time goes to the debug log and is not shown in
// the dialog.
void DriverDownload::onupdateUIProgress(int nper, QString timestr)
{
    m_pForm->DriverDownloadProgress->setValue(nper);
    qDebug() << timestr;
}

// An empty path stands for every failure Download reports through this signal, from a refused
// address to a cut connection, so the notice is the same for all; the exact reason is in the log.
void DriverDownload::ondownloadFinished(QString filepath)
{
    if (filepath.isEmpty()) {
        ShowNotice(tr("Cannot find downloaded update!"), tr("Close"));
        close();
        return;
    }
    // The file passed the installer check before it got this name (Download::SetFileCheck).
    const std::string path = QDir::toNativeSeparators(filepath).toStdString();
    const platform::LaunchResult opened = platform::Launcher::openWithDefaultHandler(path);
    close();
    // When the installer cannot be opened the program stays alive, and the file remains in the
    // Downloads folder for the user to start by hand.
    if (!opened.ok) {
        qInfo("Driver download: cannot open %s: %s", path.c_str(), opened.error.c_str());
        return;
    }
    m_ProgramExit(0);
}

void DriverDownload::ondownloadRefused(QString /*reason: logged by Download*/)
{
    ShowNotice(tr("The downloaded update could not be verified and was not opened."), tr("Close"));
    close();
}

// Blocks until the user closes the box, so the callers' close() comes after the text was read.
// Events are still handled meanwhile.
void DriverDownload::ShowNotice(const QString& text, const QString& button)
{
    ApplyToAllAPP box(this);
    box.SetTipsType(ApplyToAllAPP::Notice, QString());
    box.SetTipsText(text);
    box.GetForm().ApplyAPP_ok->setText(button);
    box.exec();
}
