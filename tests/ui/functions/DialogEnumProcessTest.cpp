// The add-application dialog on a stand-in process list: the running applications it offers
// and how they are laid out, this program left out, a registered application reported, the
// profile the second step offers by the application's name, and the "Copy from..." choice.

#include "tests/ui/AppTestUtil.h"

#include "platform/Process.h"
#include "platform/ProcessList.h"
#include "settings/CGlobalData.h"
#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/functions/APPToolButton.h"
#include "ui/functions/DialogEnumProcess.h"
#include "ui/functions/QAppItemWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <string>
#include <vector>

namespace {

platform::ProcessEntry Running(std::uint32_t id, const char* path)
{
    platform::ProcessEntry entry;
    entry.id = id;
    entry.imagePath = path;
    const std::string text(path);
    // Cuts after the last separator of either kind. With no separator find_last_of gives npos, and
    // npos + 1 wraps to 0, so the whole text is kept; an empty path gives an empty name.
    entry.imageName = text.substr(text.find_last_of("\\/") + 1);
    return entry;
}

// Runs answer on the first modal box of type T while the caller's code shows it.
template <typename T>
void AnswerModal(std::function<void(T*)> answer)
{
    // Must be called before the code that opens the box. That code blocks, but a modal box runs
    // its own event loop, in which this timer fires every 5 ms. The timer lives on the heap
    // because it has to outlast this call.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        // The cast gives null while no modal widget is up or while one of another type is, and the
        // timer then simply tries again.
        if (auto* box = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before answering, so that a further event loop started by the answer cannot
            // run it twice. Deletion is deferred because this code runs inside the timer's own
            // signal.
            timer->stop();
            timer->deleteLater();
            answer(box);
        }
    });
    timer->start(5);
}

// Empty files of these names in the profile folder (emptied first when asked).
void WriteProfiles(const QStringList& names, bool emptyFirst)
{
    QDir profiles(DialogEnumProcess::ProfileFolder());
    if (emptyFirst) {
        // Removes plain files only and leaves subfolders alone. The folder lies in the temporary
        // user folder set by initTestCase().
        for (const QString& file : profiles.entryList(QDir::Files))
            profiles.remove(file);
    }
    for (const QString& name : names) {
        QFile file(profiles.filePath(name));
        // Opening for writing is enough to create the file, and it is closed when the QFile goes
        // out of scope. The content stays empty, so these tests depend on the file names alone.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
}

// A shown dialog without running applications, the bar holding the catch-all entry alone.
std::unique_ptr<DialogEnumProcess> ShownDialog()
{
    // An empty list means that nothing is running, which is different from the std::nullopt in
    // cleanup() that drops the test list altogether.
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    auto dialog = std::make_unique<DialogEnumProcess>(nullptr);
    dialog->SetAppList({QStringLiteral("Other.app")});
    dialog->show();
    return dialog;
}

} // namespace

// The dialog's stackedWidget has the choice of the application at index 0 and the choice of the
// profile at index 1. GetProfileSource() gives 1 for the application's own default profile, 2 when
// there is none to offer, and 3 for a copy from another entry. The user folder is shared by the
// whole run, while the process list and the file dialog's answer are reset after each test.
class DialogEnumProcessTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this after each test function and after each data row, also when one has
    // failed.
    void cleanup();

    void runningApplications();
    void everyApplicationCanBeReadAndChosen_data();
    void everyApplicationCanBeReadAndChosen();
    void ownProgramIsNotOffered();
    void registeredApplication_data();
    void registeredApplication();
    void profileChoice_data();
    void profileChoice();
    void goingBackAndChoosingAnother();
    void copyFrom();
    void browse();

private:
    // The folder and the profiles written into it are removed when the test object is destroyed.
    QTemporaryDir m_User;
    QString m_OldUserFolder;
};

void DialogEnumProcessTest::initTestCase()
{
    QVERIFY(m_User.isValid());
    m_OldUserFolder = CGlobalData::UserFolder();
    // Moves the profile folder away from the user's real one. This has to come before the mkpath()
    // below and before WriteProfiles(), which deletes the files it finds there.
    CGlobalData::SetUserFolder(m_User.path());
    QVERIFY(QDir().mkpath(DialogEnumProcess::ProfileFolder()));
    QPixmap fixed(43, 43);
    fixed.fill(Qt::darkGreen);
    // The pixmap is captured by value because the source stays in use long after this function has
    // returned.
    QAppItemWidget::SetIconSource([fixed](const QString&) { return QIcon(fixed); });
}

void DialogEnumProcessTest::cleanupTestCase()
{
    QAppItemWidget::SetIconSource({});
    // The folder is a global setting, so the value saved at the start is put back for whatever
    // runs next in the process.
    CGlobalData::SetUserFolder(m_OldUserFolder);
}

void DialogEnumProcessTest::cleanup()
{
    platform::ProcessList::setForTesting(std::nullopt);
    // An answer may hold references to a test's local variables, as the one in browse() does, so
    // it must not outlive that test.
    SettingsFileDialog::SetAnswerForTesting({});
}

void DialogEnumProcessTest::runningApplications()
{
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{
        Running(10, "C:\\A\\paint.exe"), Running(11, "C:\\B\\paint.exe"), Running(12, "C:\\Apps\\b.exe"),
        Running(13, "C:\\Apps\\c.exe"), Running(14, "C:\\Apps\\d.exe"), Running(15, "C:\\Apps\\e.exe"),
        Running(16, "C:\\Apps\\f.exe"), Running(17, "C:\\Apps\\g.exe"), Running(18, "C:\\Apps\\h.exe"),
        Running(19, "C:\\Apps\\a.exe"), Running(20, ""), Running(21, "C:\\Program Files\\Stylora\\Stylora.exe")});
    DialogEnumProcess dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(800, 533));
    const QList<APPToolButton*>& buttons = dialog.AppButtons();
    // Twelve processes give nine buttons: the second paint.exe is merged with the first, and the
    // entry without a path and Stylora.exe are left out.
    QCOMPARE(buttons.size(), 9);
    QStringList names;
    for (const APPToolButton* button : buttons)
        names.append(button->text());
    // Sorted by name, not by process order: a.exe comes last among the lettered programs in the
    // list and first here. The captions are in capitals without the extension.
    QCOMPARE(names, QStringList({"A", "B", "C", "D", "E", "F", "G", "H", "PAINT"}));
    // Of the two programs with the same name the first in the list is kept, and its path is given
    // with forward slashes.
    QCOMPARE(buttons.last()->GetPath(), QStringLiteral("C:/A/paint.exe"));
    QCOMPARE(buttons.last()->toolTip(), QStringLiteral("C:/A/paint.exe"));
    QCOMPARE(buttons.first()->size(), QSize(83, 68));

    auto* grid = qobject_cast<QGridLayout*>(dialog.GetForm().scrollAreaWidgetContents->layout());
    QVERIFY(grid);
    QCOMPARE(grid->rowCount(), 2);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttons.at(6)), &row, &column, &rowSpan, &columnSpan);
    // Seven buttons make a row, so index 6 is the last one in row 0, and index 8 falls in row 1 at
    // column 8 - 7 = 1.
    QCOMPARE(QPoint(column, row), QPoint(6, 0));
    grid->getItemPosition(grid->indexOf(buttons.at(8)), &row, &column, &rowSpan, &columnSpan);
    QCOMPARE(QPoint(column, row), QPoint(1, 1));

    // A click chooses the application's path.
    QVERIFY(!dialog.GetForm().app_pushButton_ok->isEnabled());
    buttons.at(2)->click();
    QCOMPARE(dialog.GetAppPath(), QStringLiteral("C:/Apps/c.exe"));
    QVERIFY(dialog.GetForm().app_pushButton_ok->isEnabled());
}

void DialogEnumProcessTest::everyApplicationCanBeReadAndChosen_data()
{
    // With seven buttons to a row, 21 make three rows, 28 make four, and 60 make nine, the last of
    // them with four buttons.
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("three rows fit") << 21 << false;
    QTest::newRow("four rows scroll") << 28 << true;
    QTest::newRow("nine rows scroll") << 60 << true;
}

// The grid's buttons keep their size however many applications run: they never overlap, and
// the grid scrolls to every one of them.
void DialogEnumProcessTest::everyApplicationCanBeReadAndChosen()
{
    QFETCH(int, count);
    QFETCH(bool, scrolls);
    std::vector<platform::ProcessEntry> running;
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i)
        paths.push_back("C:\\Apps\\app" + std::to_string(100 + i) + ".exe");
    for (int i = 0; i < count; ++i)
        running.push_back(Running(std::uint32_t(100 + i), paths[size_t(i)].c_str()));
    platform::ProcessList::setForTesting(running);
    DialogEnumProcess dialog(nullptr);
    dialog.show();
    // Scroll bars and button positions are settled only once the window is laid out, so the checks
    // below wait for it to appear.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QList<APPToolButton*>& buttons = dialog.AppButtons();
    QCOMPARE(buttons.size(), count);
    QScrollArea* area = dialog.GetForm().scrollArea;
    QCOMPARE(area->verticalScrollBar()->isVisible(), scrolls);
    QVERIFY(!area->horizontalScrollBar()->isVisible());
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        APPToolButton* button = buttons.at(i);
        QCOMPARE(button->size(), QSize(83, 68));
        if (i > 0) {
            const QRect previous = buttons.at(i - 1)->geometry();
            QVERIFY2(!previous.intersects(button->geometry()), qPrintable(button->text()));
        }
        // Scrolls just far enough to bring the button in, with no margin around it. The check that
        // follows asks for the whole button inside the viewport, so a partly hidden one fails.
        area->ensureWidgetVisible(button, 0, 0);
        const QRect inView(button->mapTo(area->viewport(), QPoint(0, 0)), button->size());
        QVERIFY2(area->viewport()->rect().contains(inView), qPrintable(button->text()));
    }
}

void DialogEnumProcessTest::ownProgramIsNotOffered()
{
    // The path is asked of the running process, so the test holds whatever the test program is
    // called and wherever it lies.
    const std::string own = platform::Process::currentExecutablePath();
    QVERIFY(!own.empty());
    platform::ProcessList::setForTesting(
        std::vector<platform::ProcessEntry>{Running(5, own.c_str()), Running(6, "C:\\Apps\\krita.exe")});
    DialogEnumProcess dialog(nullptr);
    QCOMPARE(dialog.AppButtons().size(), 1);
    QCOMPARE(dialog.AppButtons().first()->text(), QStringLiteral("KRITA"));
    const DialogEnumProcess::Form& f = dialog.GetForm();
    // Puts the path in directly, as no button offers it, to show that the dialog also refuses it
    // when it arrives another way.
    f.app_label_path->setPlainText(QString::fromStdString(own));
    QVERIFY(!f.app_pushButton_ok->isEnabled());
    // The slot is called directly because a click on a disabled button does nothing. It has to
    // refuse by itself and stay on the first step.
    dialog.on_app_pushButton_ok_clicked();
    QCOMPARE(f.stackedWidget->currentIndex(), 0);
}

void DialogEnumProcessTest::registeredApplication_data()
{
    QTest::addColumn<bool>("goBack");
    QTest::newRow("CANCEL") << false;
    QTest::newRow("Go Back") << true;
}

void DialogEnumProcessTest::registeredApplication()
{
    QFETCH(bool, goBack);
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    DialogEnumProcess dialog(nullptr);
    dialog.SetAppList({QStringLiteral("Other.app"), QStringLiteral("C:\\Apps\\krita.exe")});
    const DialogEnumProcess::Form& f = dialog.GetForm();
    dialog.show();
    // Written with forward slashes while the registered entry has backslashes: the two must still
    // count as the same application.
    f.app_label_path->setPlainText(QStringLiteral("C:/Apps/krita.exe"));
    QString title;
    // Set up before the click below, which returns only after the box has been answered. In this
    // box the cancel button stands for Go Back and keeps the dialog open, while the ok button
    // closes the whole dialog as rejected.
    AnswerModal<TitleMessageBox>([&](TitleMessageBox* box) {
        title = box->GetForm().TitleMessageBoxTitle->text();
        (goBack ? box->GetForm().TitleMessageBox_cancel : box->GetForm().TitleMessageBox_ok)->click();
    });
    f.app_pushButton_ok->click();
    QCOMPARE(title, QStringLiteral("App Already Added"));
    QCOMPARE(dialog.isVisible(), goBack);
    QCOMPARE(f.stackedWidget->currentIndex(), 0);
    if (!goBack)
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void DialogEnumProcessTest::profileChoice_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("profileFile");   // written before Next; empty: none
    QTest::addColumn<QString>("defaultText");   // empty: the default option is hidden
    QTest::addColumn<bool>("defaultEnabled");
    QTest::addColumn<int>("source");
    // The version and the x64 are dropped from the file name, so "Painter 2023 x64" finds
    // Painter.xml.
    QTest::newRow("Painter version") << QStringLiteral("C:\\Apps\\Painter 2023 x64.exe") << QStringLiteral("Painter.xml")
                                     << QStringLiteral("Painter Application Default") << true << 1;
    // Only the last extension is removed, so the name is Paint.Pro. The next row has just
    // Paint.xml, which must not be taken for it, and the default option stays hidden.
    QTest::newRow("two dots") << QStringLiteral("C:\\T\\Paint.Pro.exe") << QStringLiteral("Paint.Pro.xml")
                              << QStringLiteral("Paint.Pro Application Default") << true << 1;
    QTest::newRow("first-dot name is not it") << QStringLiteral("C:\\T\\Paint.Pro.exe") << QStringLiteral("Paint.xml")
                                              << QString() << true << 2;
    QTest::newRow("no profile") << QStringLiteral("C:\\Apps\\unknown.exe") << QString() << QString() << true << 2;
    // A path without an extension still shows a default option, but a disabled one, and the source
    // is 2 as with no profile at all.
    QTest::newRow("no extension") << QStringLiteral("C:\\Apps\\tool") << QString()
                                  << QStringLiteral("Stylora Application Default") << false << 2;
}

void DialogEnumProcessTest::profileChoice()
{
    QFETCH(QString, path);
    QFETCH(QString, profileFile);
    QFETCH(QString, defaultText);
    QFETCH(bool, defaultEnabled);
    QFETCH(int, source);
    // Emptying the folder first keeps the profile of an earlier row from being offered in this
    // one.
    WriteProfiles(profileFile.isEmpty() ? QStringList() : QStringList{profileFile}, true);
    const auto shown = ShownDialog();
    DialogEnumProcess& dialog = *shown;
    const DialogEnumProcess::Form& f = dialog.GetForm();
    f.app_label_path->setPlainText(path);
    f.app_pushButton_ok->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 1);
    // The dialog comes from ShownDialog() because visibility can be checked only on a shown
    // window. An empty expected text stands for a hidden option, whose caption is not compared.
    QCOMPARE(f.ApplicationDefaultradioBtn->isVisible(), !defaultText.isEmpty());
    if (!defaultText.isEmpty())
        QCOMPARE(f.ApplicationDefaultradioBtn->text(), defaultText);
    QCOMPARE(f.ApplicationDefaultradioBtn->isEnabled(), defaultEnabled);
    QCOMPARE(dialog.GetProfileSource(nullptr), source);
}

void DialogEnumProcessTest::goingBackAndChoosingAnother()
{
    WriteProfiles({QStringLiteral("krita.xml"), QStringLiteral("gimp.xml")}, false);
    const auto shown = ShownDialog();
    DialogEnumProcess& dialog = *shown;
    const DialogEnumProcess::Form& f = dialog.GetForm();
    f.app_label_path->setPlainText(QStringLiteral("C:\\Apps\\tool"));
    f.app_pushButton_ok->click();
    // The later steps depend on this state: the option disabled for "tool" has to be enabled again
    // for krita.exe, and its caption has to change once more for gimp.exe.
    QVERIFY(!f.ApplicationDefaultradioBtn->isEnabled());
    f.app_pushButton_cancel_2->click();
    QCOMPARE(f.stackedWidget->currentIndex(), 0);
    f.app_label_path->setPlainText(QStringLiteral("C:\\Apps\\krita.exe"));
    f.app_pushButton_ok->click();
    QCOMPARE(f.ApplicationDefaultradioBtn->text(), QStringLiteral("krita Application Default"));
    QVERIFY(f.ApplicationDefaultradioBtn->isEnabled());
    f.app_pushButton_cancel_2->click();
    f.app_label_path->setPlainText(QStringLiteral("C:\\Apps\\gimp.exe"));
    f.app_pushButton_ok->click();
    QCOMPARE(f.ApplicationDefaultradioBtn->text(), QStringLiteral("gimp Application Default"));
    QCOMPARE(dialog.GetProfileSource(nullptr), 1);
}

void DialogEnumProcessTest::copyFrom()
{
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    DialogEnumProcess dialog(nullptr);
    dialog.show();
    const DialogEnumProcess::Form& f = dialog.GetForm();
    // Widgets on a page that the stack is not showing count as hidden, so the second page has to
    // be current before the visibility checks.
    f.stackedWidget->setCurrentIndex(1);
    // With the catch-all entry alone there is nothing to copy from, so both the option and the
    // list are hidden.
    dialog.SetAppList({QStringLiteral("Other.app")});
    QVERIFY(!f.ApplicationCopyFromRadioBtn->isVisible());
    QVERIFY(!f.AppcomboBox->isVisible());

    const QStringList entries = {QStringLiteral("Other.app"), QStringLiteral("C:\\Apps\\krita.exe"),
                                 QStringLiteral("C:\\Apps\\Paint.Pro.exe")};
    dialog.SetAppList(entries);
    QVERIFY(f.ApplicationCopyFromRadioBtn->isVisible());
    // The catch-all entry is left out of the box, so item i stands for entries.at(i + 1): item 1
    // is Paint.Pro.exe at index 2.
    QCOMPARE(f.AppcomboBox->count(), 2);
    QCOMPARE(f.AppcomboBox->itemText(1), QStringLiteral("Paint.Pro"));
    QCOMPARE(f.AppcomboBox->itemData(1, Qt::ToolTipRole).toString(), entries.at(2));
    // Another option is checked first, so that the check below can only come from the activation.
    f.ApplicationOtherRadioBtn->setChecked(true);
    // Called directly, since QComboBox emits activated only for a choice made by the user, not for
    // an index set from code.
    dialog.on_AppcomboBox_activated(1);
    QVERIFY(f.ApplicationCopyFromRadioBtn->isChecked());
    QString from;
    QCOMPARE(dialog.GetProfileSource(&from), 3);
    QCOMPARE(from, entries.at(2));
}

void DialogEnumProcessTest::browse()
{
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    QList<SettingsFileDialog::Request> asked;
    // Takes the place of the user's answer in the file dialog and records each request, so that
    // the filter and caption can be checked as well as the path that comes back.
    SettingsFileDialog::SetAnswerForTesting([&](const SettingsFileDialog::Request& request) {
        asked.append(request);
        return QStringLiteral("D:/Tools/sketch.exe");
    });
    DialogEnumProcess dialog(nullptr);
    dialog.GetForm().app_pushButton_scan->click();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().filter, QStringLiteral("apps(*.exe)"));
    QCOMPARE(asked.first().caption, dialog.GetForm().app_label_title->text());
    QCOMPARE(dialog.GetAppPath(), QStringLiteral("D:/Tools/sketch.exe"));
    QVERIFY(dialog.GetForm().app_pushButton_ok->isEnabled());
}

// The returned pointer owns the test object, and with it the temporary folder, which goes when the
// caller lets go of the object.
std::unique_ptr<QObject> NewDialogEnumProcessTest()
{
    return std::make_unique<DialogEnumProcessTest>();
}

#include "DialogEnumProcessTest.moc"
