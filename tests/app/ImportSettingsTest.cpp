// The import of a settings file from the settings window: the checks that stop it before
// anything changes (version, operating system, no remote for an application file, the
// missing-application question), the application preselected from the file, the merge of an
// application file into the selected Key Pod, and the all-settings import, which replaces
// config.xml and loads every device's settings again while the action thread handles the
// devices' events.
//
// The window runs on the built program's shipped settings in a temporary HOME, with its real
// settings store; Key Pods are CTablets put in their slots by hand. File dialogs are answered
// beforehand, every dialog and notice from a timer.

#include "tests/ui/ExportTestUtil.h"
#include "tests/settings/LoadTestUtil.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/WindowDevices.h"

#include "app/window/MainWindow.h"
#include "ui/dialogs/DifferentKeyboard.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/dialogs/MissAppDialog.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/EventRing.h"
#include "records/RecordText.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/RemoteWidget.h"
#include "tests/support/TestLocations.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextEdit>
#include <QTextStream>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

using namespace ExportTest;

namespace {

using namespace WindowDevices;

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Answers every dialog of the import that comes up, from a timer: the import dialog with
// importDialog (which closes it, or says what stood in the way: "fault: <text>" is kept and the
// dialog rejected), every other one with its accepting button (or CANCEL for the
// missing-application question when missApp is false); keeps what came up.
class Answers : public QObject {
public:
    Answers()
    {
        connect(&m_Timer, &QTimer::timeout, this, &Answers::Answer);
        m_Timer.start(5);
    }

    bool missApp = true;
    std::function<QString(ImportUserSettings*)> importDialog = [](ImportUserSettings* d) {
        d->reject();
        return QString();
    };
    QStringList seen;

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* notice = qobject_cast<DifferentKeyboard*>(modal)) {
            seen << "different: " + notice->GetForm().DifferentKeyboardTitle->text();
            notice->accept();
        } else if (auto* question = qobject_cast<MissAppDialog*>(modal)) {
            seen << "missing app";
            missApp ? question->accept() : question->reject();
        } else if (auto* dialog = qobject_cast<ImportUserSettings*>(modal)) {
            seen << "import";
            const QString fault = importDialog(dialog);
            if (!fault.isEmpty()) {
                seen << "fault: " + fault;
                dialog->reject();
            }
        } else if (auto* success = qobject_cast<ExportSuccessMessageBox*>(modal)) {
            seen << "success: " + success->GetForm().ExportSuccessTextEdit->toPlainText();
            success->accept();
        } else if (auto* box = qobject_cast<ApplyToAllAPP*>(modal)) {
            seen << "notice: " + box->GetForm().ApplyTextEdit->toPlainText();
            box->accept();
        }
    }

    QTimer m_Timer;
};

// A Key Pod behind a CTablet in slot, its settings loaded by the window's store.
RemoteWidget* AddKeyPod(MainWindow& window, int slot, quint8 id)
{
    Arrive(PutTablet(window, slot, 32), 32, id);
    for (RemoteWidget* page : window.remoteWidgets()) {
        if (page->GetTabletIndex() == slot)
            return page;
    }
    return nullptr;
}

QListWidgetItem* ItemOf(MainWindow& window, QWidget* page)
{
    QListWidget* list = window.form()->listWidget_left;
    for (int row = 0; row < list->count(); ++row) {
        if (window.pageOfItem(list->item(row)) == page)
            return list->item(row);
    }
    return nullptr;
}

void Select(MainWindow& window, QWidget* page)
{
    window.form()->listWidget_left->setCurrentItem(ItemOf(window, page));
}

// The user's config.xml with a FileNotes whose OS is os (none when os is null), and every
// Remote section named remoteName (when given).
QByteArray AllSettingsFile(const QByteArray& config, const char* os, const QString& remoteName = QString())
{
    QDomDocument document;
    if (!document.setContent(config))
        return QByteArray();
    QDomElement top = document.documentElement();
    if (!remoteName.isEmpty()) {
        const QDomElement devices = top.firstChildElement(QStringLiteral("Config"));
        for (QDomElement device = devices.firstChildElement(); !device.isNull(); device = device.nextSiblingElement()) {
            QDomElement section = device.firstChildElement();
            if (section.tagName() == QLatin1String("Remote"))
                section.setAttribute(QStringLiteral("name"), remoteName);
        }
    }
    if (os) {
        QDomElement notes = top.appendChild(document.createElement(QStringLiteral("FileNotes"))).toElement();
        QDomElement osElement = notes.appendChild(document.createElement(QStringLiteral("OS"))).toElement();
        if (*os)
            osElement.appendChild(document.createTextNode(QString::fromLatin1(os)));
    }
    return document.toByteArray(2);
}

QString Serialized(const QDomElement& element)
{
    QString text;
    QTextStream stream(&text);
    element.save(stream, 1);
    return text;
}

QByteArray ApplicationFile(const QString& trueName, const QString& rename = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<RemoteExportApp><CurrentSet/><FileNotes>"
                          "<OS>Win</OS><AppRename>%2</AppRename><AppTureName>%1</AppTureName><Notes/></FileNotes>"
                          "</RemoteExportApp>\n")
        .arg(trueName, rename)
        .toUtf8();
}

// A click as the user can give it: with the mouse, on a button shown on the dialog's current
// page and enabled. Empty when it was given, else what stood in the way.
QString UserClick(QAbstractButton* button)
{
    if (!button->isVisible())
        return button->objectName() + QStringLiteral(" is not shown");
    if (!button->isEnabled())
        return button->objectName() + QStringLiteral(" is disabled");
    // A check box takes clicks on its box and text only.
    const QPoint at = qobject_cast<QCheckBox*>(button) ? QPoint(8, button->height() / 2) : button->rect().center();
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    return QString();
}

// The import dialog walked as a user who imports: IMPORT on the header page, then on the
// backup question either "Continue without backup" and CONTINUE, or (with backupDialogs)
// CONTINUE and BACKUP on the backup page, whose save dialog is answered with backupFile.
// Empty when the dialog ended accepted, else the step the user could not take.
QString ImportAsTheUser(ImportUserSettings* d, FileDialogs* backupDialogs = nullptr,
                        const QString& backupFile = QString())
{
    const ImportUserSettings::Form& f = d->GetForm();
    const auto onPage = [&f](int page) {
        return f.stackedWidget->currentIndex() == page ? QString() : QStringLiteral("not on page %1").arg(page);
    };
    std::vector<std::function<QString()>> steps = {
        [&] { return onPage(0); },
        [&] { return UserClick(f.ImportUseDialogImportBtn); },
        [&] { return onPage(1); },
    };
    if (!backupDialogs) {
        steps.push_back([&] { return UserClick(f.ImportBackupCheckBox); });
        steps.push_back([&] { return UserClick(f.ImportBackupDialogContinueBtn); });
    } else {
        steps.push_back([&] { return UserClick(f.ImportBackupDialogContinueBtn); });
        steps.push_back([&] { return onPage(2); });
        steps.push_back([&] {
            backupDialogs->answer = backupFile;
            return UserClick(f.ImportUseDialogBackupBtn);
        });
    }
    steps.push_back([&] { return d->result() == QDialog::Accepted ? QString() : QStringLiteral("not accepted"); });
    for (const auto& step : steps) {
        const QString fault = step();
        if (!fault.isEmpty())
            return fault;
    }
    return QString();
}

QString ImportWithoutBackup(ImportUserSettings* d)
{
    return ImportAsTheUser(d);
}

} // namespace

class ImportSettingsTest : public QObject {
    Q_OBJECT

public:
    explicit ImportSettingsTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void checksStopBeforeAnything_data();
    void checksStopBeforeAnything();
    void applicationOfTheFile_data();
    void applicationOfTheFile();
    void applicationFileMergesIntoTheSelectedKeyPod();
    void fileGoneBeforeTheImportShowsTheFailure_data();
    void fileGoneBeforeTheImportShowsTheFailure();
    void allSettingsReplaceConfigAndReloadEveryDevice_data();
    void allSettingsReplaceConfigAndReloadEveryDevice();

private:
    QString UserConfig() const { return g_pXmlConfig->ConfigFile(); }

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    std::unique_ptr<QTemporaryDir> m_Dir;
};

void ImportSettingsTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void ImportSettingsTest::init()
{
    m_Dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_Dir->isValid());
}

void ImportSettingsTest::cleanup()
{
    m_Dir.reset();
}

void ImportSettingsTest::checksStopBeforeAnything_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");   // "version", "not xml", "os:<text>", "app"
    QTest::addColumn<QStringList>("seen");
    const QString version = QStringLiteral("different: Driver Version Incompatibility");
    const QString system = QStringLiteral("different: Operating System Incompatibility");
    QTest::newRow("another configuration version") << "a.pcfg" << "version" << QStringList{ version };
    QTest::newRow("not XML") << "a.pcfg" << "not xml" << QStringList{ version };
    QTest::newRow("OS Mac") << "a.pcfg" << "os:Mac" << QStringList{ system };
    QTest::newRow("OS win") << "a.pcfg" << "os:win" << QStringList{ system };
    QTest::newRow("OS empty") << "a.pcfg" << "os:" << QStringList{ "import" };
    QTest::newRow("OS Win") << "a.pcfg" << "os:Win" << QStringList{ "import" };
    QTest::newRow("no FileNotes") << "a.pcfg" << "plain" << QStringList{ "import" };
    QTest::newRow("PCFG is an application file: no remote")
        << "x.PCFG" << "app" << QStringList{ "notice: Import Error,Please connect remote device and select it!" };
    QTest::newRow("file dialog cancelled") << "" << "plain" << QStringList{};
}

// Nothing is imported: config.xml stays byte for byte.
void ImportSettingsTest::checksStopBeforeAnything()
{
    QFETCH(QString, name);
    QFETCH(QString, content);
    QFETCH(QStringList, seen);

    MainWindow window;
    const QByteArray config = ReadAll(UserConfig());
    QVERIFY(!config.isEmpty());
    QByteArray bytes;
    if (content == "version")
        bytes = AllSettingsFile(config, "Win").replace("<Config version=\"", "<Config version=\"9");
    else if (content == "not xml")
        bytes = "this is not XML";
    else if (content.startsWith("os:"))
        bytes = AllSettingsFile(config, content.mid(3).toLatin1().constData());
    else if (content == "plain")
        bytes = config;
    else
        bytes = ApplicationFile(QStringLiteral("Other"));
    const QString file = name.isEmpty() ? QString() : m_Dir->filePath(name);
    if (!file.isEmpty())
        QVERIFY(WriteAll(file, bytes));

    FileDialogs dialogs;
    dialogs.answer = file;
    Answers answers;
    window.SettingMenuSelectedAction(QStringLiteral("Import User Settings"), 2);
    QCOMPARE(answers.seen, seen);
    QCOMPARE(ReadAll(UserConfig()), config);
    QCOMPARE(dialogs.requests.size(), 1);
    QCOMPARE(dialogs.requests[0].kind, SettingsFileDialog::Kind::Open);
    QCOMPARE(dialogs.requests[0].filter, QStringLiteral("Files(*.pcfg)"));   // no remote selected
    QCOMPARE(dialogs.requests[0].caption, QStringLiteral("Please choose config file"));
    // No desktop folder in the new home: the dialog starts at home.
    QCOMPARE(dialogs.requests[0].path, m_Env.home());
}

void ImportSettingsTest::applicationOfTheFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("missApp");        // the answer to the missing-application question
    QTest::addColumn<QStringList>("seen");
    QTest::addColumn<int>("selected");        // the import dialog's choice
    QTest::addColumn<bool>("importEnabled");

    const QStringList dialog = { "import" };
    const QStringList missing = { "missing app", "import" };
    QTest::newRow("Other") << ApplicationFile("Other") << true << dialog << 0 << true;
    QTest::newRow("Other.exe") << ApplicationFile("Other.exe") << true << dialog << 0 << true;
    QTest::newRow("a name containing Other is an application")
        << ApplicationFile("MyOtherTool.exe") << true << missing << -1 << false;
    QTest::newRow("first entry of the file name") << ApplicationFile("notes.exe") << true << dialog << 2 << true;
    QTest::newRow("a shown name with a colon") << ApplicationFile("notes.exe", "Notes: daily") << true << dialog << 2
                                               << true;
    QTest::newRow("file name in another case") << ApplicationFile("NOTES.EXE") << true << dialog << 2 << true;
    QTest::newRow("file name of a path with /") << ApplicationFile("krita.bin") << true << dialog << 4 << true;
    QTest::newRow("the end of another file name is not it")
        << ApplicationFile("tepad.exe") << true << missing << -1 << false;
    QTest::newRow("unknown: CANCEL") << ApplicationFile("paint.exe") << false << QStringList{ "missing app" } << -2
                                     << false;
    QTest::newRow("unknown: CONTINUE") << ApplicationFile("paint.exe") << true
                                       << QStringList{ "missing app", "import" } << -1 << false;
    QTest::newRow("without FileNotes") << QByteArray("<RemoteExportApp><CurrentSet/></RemoteExportApp>") << true
                                       << dialog << -1 << false;
    QTest::newRow("not XML") << QByteArray("garbage") << true << dialog << -1 << false;
}

void ImportSettingsTest::applicationOfTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, missApp);
    QFETCH(QStringList, seen);
    QFETCH(int, selected);
    QFETCH(bool, importEnabled);

    MainWindow window;
    RemoteWidget* pod = AddKeyPod(window, 0, 0xd1);
    QVERIFY(pod);
    Select(window, pod);
    CGlobalData::g_Applist = { QStringLiteral("C:\\Tools\\notepad.exe"), QStringLiteral("D:\\a\\notes.exe"),
                               QStringLiteral("E:\\b\\notes.exe"), QStringLiteral("/opt/apps/krita.bin") };
    const QByteArray config = ReadAll(UserConfig());
    const QString path = m_Dir->filePath(QStringLiteral("app.rmcfg"));
    QVERIFY(WriteAll(path, file));
    FileDialogs dialogs;
    dialogs.answer = path;
    Answers answers;
    answers.missApp = missApp;
    int choice = -2;
    bool enabled = false;
    answers.importDialog = [&](ImportUserSettings* d) {
        choice = d->GetForm().ImportSettingAPPCombox->currentIndex();
        enabled = d->GetForm().ImportUseDialogImportBtn->isEnabled();
        d->reject();
        return QString();
    };
    window.SettingMenuSelectedAction(QStringLiteral("Import User Settings"), 2);
    CGlobalData::g_Applist.clear();

    QCOMPARE(answers.seen, seen);
    QCOMPARE(choice, selected);
    QCOMPARE(enabled, importEnabled);
    QCOMPARE(dialogs.requests.value(0).filter, QStringLiteral("Files(*.pcfg *.rmcfg)"));
    QCOMPARE(ReadAll(UserConfig()), config);
}

// The file's configuration goes into the selected Key Pod's current application and is saved.
void ImportSettingsTest::applicationFileMergesIntoTheSelectedKeyPod()
{
    MainWindow window;
    RemoteWidget* pod = AddKeyPod(window, 0, 0xd1);
    QVERIFY(pod);
    Select(window, pod);
    const QString path = m_Dir->filePath(QStringLiteral("app.rmcfg"));
    QVERIFY(WriteAll(path, "<?xml version=\"1.0\"?><RemoteExportApp><CurrentSet><K><Set id=\"1\" enable=\"1\" "
                           "name=\"Imported\"/></K></CurrentSet><FileNotes><OS>Win</OS><AppRename/>"
                           "<AppTureName>Other</AppTureName><Notes/></FileNotes></RemoteExportApp>"));
    FileDialogs dialogs;
    dialogs.answer = path;
    Answers answers;
    answers.importDialog = ImportWithoutBackup;
    window.SettingMenuSelectedAction(QStringLiteral("Import User Settings"), 2);
    QCOMPARE(answers.seen, (QStringList{ "import", "success: Import successful." }));
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(RecordText(pod->GetRemoteXmlData()->CurrentConfig.Set[1].name), QStringLiteral("Imported"));
    }
    QVERIFY(ReadAll(UserConfig()).contains("name=\"Imported\""));
}

void ImportSettingsTest::fileGoneBeforeTheImportShowsTheFailure_data()
{
    QTest::addColumn<bool>("allSettings");
    QTest::newRow("application file") << false;
    QTest::newRow("all-settings file") << true;
}

// The chosen file cannot be read any more once the dialog is answered: the user is told, and
// config.xml and the Key Pod's settings stay as they were.
void ImportSettingsTest::fileGoneBeforeTheImportShowsTheFailure()
{
    QFETCH(bool, allSettings);

    MainWindow window;
    RemoteWidget* pod = AddKeyPod(window, 0, 0xd1);
    QVERIFY(pod);
    Select(window, pod);
    const QByteArray config = ReadAll(UserConfig());
    const QString path = m_Dir->filePath(allSettings ? QStringLiteral("all.pcfg") : QStringLiteral("app.rmcfg"));
    QVERIFY(WriteAll(path, allSettings ? AllSettingsFile(config, "Win", QStringLiteral("Studio"))
                                       : ApplicationFile(QStringLiteral("Other"))));
    FileDialogs dialogs;
    dialogs.answer = path;
    Answers answers;
    answers.importDialog = [&](ImportUserSettings* d) {
        return QFile::remove(path) ? ImportWithoutBackup(d) : QStringLiteral("cannot remove the file");
    };
    window.SettingMenuSelectedAction(QStringLiteral("Import User Settings"), 2);
    QCOMPARE(answers.seen, (QStringList{ "import", "notice: Import failed." }));
    QCOMPARE(ReadAll(UserConfig()), config);
}

void ImportSettingsTest::allSettingsReplaceConfigAndReloadEveryDevice_data()
{
    QTest::addColumn<bool>("backup");
    QTest::addColumn<QString>("name");   // of every Key Pod in the chosen file
    QTest::newRow("continue without backup") << false << "Studio";
    QTest::newRow("backup first") << true << "Atelier";
}

// The user chooses an all-settings file in a fresh home (no registered application) and
// walks the import dialog: config.xml becomes the chosen file (after a backup of the old one,
// when asked for); every device's settings are read again from it while the action thread
// handles status replies of both Key Pods: the pages show the new records (two with one stored
// name read "<name>#"), and nothing touches a dropped record.
void ImportSettingsTest::allSettingsReplaceConfigAndReloadEveryDevice()
{
    QFETCH(bool, backup);
    QFETCH(QString, name);

    MainWindow window;
    QVERIFY(CGlobalData::g_Applist.isEmpty());
    QVERIFY(window.IsActionThreadRunning());
    RemoteWidget* first = AddKeyPod(window, 0, 0xd1);
    RemoteWidget* second = AddKeyPod(window, 1, 0xd2);
    QVERIFY(first && second);
    // And a pen tablet, whose page shows a record of its settings.
    CTablet* tablet = PutTablet(window, 2, 16);
    Arrive(tablet, 16, 0xa1);
    QCOMPARE(window.pentabletWidgets().size(), 1);
    PentabletWidget* penPage = window.pentabletWidgets().first();
    QVERIFY(penPage->CurrentAppConfig());
    const REMOTEXMLDATA* before[2] = { first->GetRemoteXmlData(), second->GetRemoteXmlData() };
    const QByteArray old = ReadAll(UserConfig());
    const QByteArray chosen = AllSettingsFile(old, "Win", name);
    QVERIFY(!old.contains("name=\"" + name.toUtf8() + "\""));
    QVERIFY(!chosen.isEmpty());
    const QString path = m_Dir->filePath(QStringLiteral("all.pcfg"));
    QVERIFY(WriteAll(path, chosen));

    // Battery replies of both remotes, all the while.
    std::atomic<bool> stop { false };
    std::thread feeder([&] {
        EVENTDATA record {};
        record.Flags = EventFlag::StatusReply;
        record.StatusKind = StatusKind::Battery;
        record.StatusValue = 80;
        while (!stop.load()) {
            for (int slot = 0; slot < 2; ++slot) {
                record.TabletIndex = slot;
                EventRing::instance().push(record);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });

    FileDialogs dialogs;
    dialogs.answer = path;
    Answers answers;
    const QString backupFile = m_Dir->filePath(QStringLiteral("backup.pcfg"));
    answers.importDialog = [&](ImportUserSettings* d) {
        return backup ? ImportAsTheUser(d, &dialogs, backupFile) : ImportWithoutBackup(d);
    };
    window.SettingMenuSelectedAction(QStringLiteral("Import User Settings"), 2);
    QTest::qWait(50);
    stop = true;
    feeder.join();
    Settle();

    QCOMPARE(answers.seen, (QStringList{ "import", "success: Import successful." }));
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(penPage->CurrentAppConfig(), &tablet->GetTabletXmlData()->CurrentConfig);
    }
    QCOMPARE(ReadAll(UserConfig()), chosen);
    QCOMPARE(dialogs.requests.size(), backup ? 2 : 1);
    if (backup) {
        // The old settings, with the backup's header after them.
        QDomDocument before, copy;
        QVERIFY(before.setContent(old));
        QVERIFY(copy.setContent(ReadAll(backupFile)));
        // The same tree: the order of an element's attributes is the writer's and means nothing.
        const QString config = QStringLiteral("Config");
        const QDomElement copied = copy.documentElement().firstChildElement(config);
        const QDomElement original = before.documentElement().firstChildElement(config);
        QVERIFY2(LoadTest::SameTree(copied, original),
                 qPrintable(Serialized(copied) + QStringLiteral("\n--- against ---\n") + Serialized(original)));
        QCOMPARE(copy.documentElement().lastChildElement().tagName(), QStringLiteral("FileNotes"));
    }
    for (RemoteWidget* page : { first, second }) {
        const REMOTEXMLDATA* record = page->GetRemoteXmlData();
        QVERIFY(record != before[0] && record != before[1]);
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            QCOMPARE(RecordText(record->name), name);
            CTablet* tablet = TabletSlots::at(page->GetTabletIndex());
            QVERIFY(tablet && tablet->m_pXmlData->RemoteList.contains(const_cast<REMOTEXMLDATA*>(record)));
        }
        QCOMPARE(page->DeviceDisplayName(), name + "#");
        QCOMPARE(ItemOf(window, page)->text(), name + "#");
    }
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    ImportSettingsTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "ImportSettingsTest.moc"
