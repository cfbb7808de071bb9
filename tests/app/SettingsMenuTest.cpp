// The settings window's settings menu: its entries, the export dialog it opens (the
// one-application export offered for a selected Key Pod only, closed with the window's
// dialogs) and the reset entry's question.
//
// The window runs with its action thread; devices are CTablets put in their slots by hand,
// whose settings come from a fake store. HOME and STYLORA_REGISTRY_DIR point into a temporary
// folder. The menu and the dialogs are answered from timers.

#include "app/window/MainWindow.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "ui/widgets/SettingMenuList.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/LogCapture.h"
#include "ui/remote/NumberCombox.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

using namespace WindowDevices;

// Drives a MainWindow through its settings menu and checks the dialogs, texts and log lines that
// follow. The window's calls return only once the dialog they open is closed, so a case queues its
// answer beforehand: a WhenUp watcher or a single-shot timer runs while the dialog is up, reads
// its form and closes it. What it read comes back in locals captured by reference, compared after
// the call. The fake store is registered before a case makes its window and withdrawn after that
// window is gone.
const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());

// A Key Pod behind a CTablet in slot 0, with its page, item and record.
RemoteWidget* AddKeyPod(MainWindow& window)
{
    // The page is fetched with value, so if none was made the result is null, which the caller
    // checks.
    Arrive(PutTablet(window, 0, 32), 32, 0xd1);
    return window.remoteWidgets().value(0);
}

} // namespace

class SettingsMenuTest : public QObject {
    Q_OBJECT

public:
    explicit SettingsMenuTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuShowsItsEntriesAndOpensTheExport();
    void entriesAnswerWithTheirOwnIds();
    void exportOffersTheSelectedKeyPod();
    void windowClosesTheExportDialog();
    void resetEntryAsksFirst();
    void pairingEntryOpensThePairingDialog();

private:
    // Held by reference, so the environment must outlive the test object; main declares it first.
    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    // One store serves the whole run: makeRemoteRecords is set once in initTestCase, and init only
    // registers the pointer again.
    SimulatedTablets::FakeStore m_Store;
};

void SettingsMenuTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
    m_Store.makeRemoteRecords = true;
}

void SettingsMenuTest::init()
{
    SettingsStoreCalls::setForTesting(&m_Store);
}

void SettingsMenuTest::cleanup()
{
    SettingsStoreCalls::setForTesting(nullptr);
}

void SettingsMenuTest::menuShowsItsEntriesAndOpensTheExport()
{
    MainWindow window;
    QStringList entries;
    int separators = 0;
    // Queued before the click, since the menu runs its own event loop inside it and the timer
    // fires there. Without a popup it returns, and the empty entries fail the comparison below.
    QTimer::singleShot(0, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QCOMPARE(menu->objectName(), QStringLiteral("SettingMenu"));
        QCOMPARE(menu->minimumWidth(), 211);
        QAction* exportEntry = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                ++separators;
                continue;
            }
            entries << action->text();
            if (!exportEntry)
                exportEntry = action;
        }
        // The menu is closed before the entry is triggered, so the export dialog does not come up
        // under an open popup.
        menu->close();
        exportEntry->trigger();
    });
    // A fallback for a popup still open after five seconds, which would keep the click from
    // returning. With the window as context, the timer goes when the case ends.
    QTimer::singleShot(5000, &window, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    // Starts as the opposite of the expected value, so the last check holds only if the dialog was
    // really read.
    bool remoteOffered = true;
    WhenUp<ExportUserSettings> exportDialog([&](ExportUserSettings* dialog) {
        remoteOffered = dialog->GetForm().ExportRemoteSettingRadio->isEnabled();
        dialog->reject();
    });
    window.form()->btn_setting->click();

    // The home page is selected: the delete entry is not in the menu.
    QCOMPARE(entries, (QStringList{ "Export User Settings", "Import User Settings", "Reset All to Default",
                                    "Pair Device", "Diagnostics" }));
    QCOMPARE(separators, 3);
    QCOMPARE(exportDialog.seen, 1);
    QVERIFY(!remoteOffered);   // the home page is selected
}

// A language file may give two entries the same text: each still answers with its own id.
void SettingsMenuTest::entriesAnswerWithTheirOwnIds()
{
    SettingMenuList menu;
    QSignalSpy chosen(&menu, &SettingMenuList::MenuSelected);
    const QList<int> ids = { SettingMenuList::ExportSettings, SettingMenuList::ImportSettings, SettingMenuList::ResetAll };
    // All texts are changed before the first trigger. An id looked up by text would then be the
    // same for all three, while the spy must hold three ids in the order triggered.
    for (int id : ids)
        menu.EntryAction(id)->setText(QStringLiteral("Same"));
    for (int id : ids)
        menu.EntryAction(id)->trigger();
    QCOMPARE(chosen.size(), ids.size());
    for (int i = 0; i < ids.size(); ++i)
        QCOMPARE(chosen[i], (QVariantList{ QStringLiteral("Same"), ids[i] }));
}

void SettingsMenuTest::exportOffersTheSelectedKeyPod()
{
    MainWindow window;
    RemoteWidget* page = AddKeyPod(window);
    QVERIFY(page);
    QListWidget* list = window.form()->listWidget_left;
    QListWidgetItem* item = nullptr;
    for (int row = 0; row < list->count(); ++row) {
        if (window.pageOfItem(list->item(row)) == page)
            item = list->item(row);
    }
    QVERIFY(item);
    QCOMPARE(window.SelectedRemotePage(), nullptr);

    list->setCurrentItem(item);
    QCOMPARE(window.SelectedRemotePage(), page);
    bool remoteOffered = false;
    // A combo box without a selection also reports -1, so only a real choice of the first entry
    // gives 0.
    int choice = -1;
    WhenUp<ExportUserSettings> exportDialog([&](ExportUserSettings* dialog) {
        remoteOffered = dialog->GetForm().ExportRemoteSettingRadio->isEnabled();
        choice = dialog->GetForm().ExportSettingAPPCombox->currentIndex();
        dialog->reject();
    });
    window.SettingMenuSelectedAction(QStringLiteral("Export User Settings"), SettingMenuList::ExportSettings);
    QCOMPARE(exportDialog.seen, 1);
    QVERIFY(remoteOffered);
    QCOMPARE(choice, 0);   // the application bar's catch-all entry is "Other"

    // remoteOffered is still true from the first dialog, so the last check needs the second dialog
    // to have written false.
    list->setCurrentItem(window.preferencesItem());
    WhenUp<ExportUserSettings> again([&](ExportUserSettings* dialog) {
        remoteOffered = dialog->GetForm().ExportRemoteSettingRadio->isEnabled();
        dialog->reject();
    });
    window.SettingMenuSelectedAction(QStringLiteral("Export User Settings"), SettingMenuList::ExportSettings);
    QCOMPARE(again.seen, 1);
    QVERIFY(!remoteOffered);
}

void SettingsMenuTest::windowClosesTheExportDialog()
{
    MainWindow window;
    // The watcher does not close the dialog itself; the window's signal has to end it, ahead of
    // the fallback timer.
    WhenUp<ExportUserSettings> exportDialog([&](ExportUserSettings*) { emit window.HideDialog(); });
    QTimer::singleShot(5000, &window, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.SettingMenuSelectedAction(QStringLiteral("Export User Settings"), SettingMenuList::ExportSettings);
    QCOMPARE(exportDialog.seen, 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void SettingsMenuTest::resetEntryAsksFirst()
{
    MainWindow window;
    LogCapture log;
    // The question comes up; declined, nothing is restored.
    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_cancel->click(); });
    window.SettingMenuSelectedAction(QStringLiteral("Reset All to Default"), SettingMenuList::ResetAll);
    QCOMPARE(question.seen, 1);
    QVERIFY(!QApplication::activeModalWidget());
    // The log line repeats the text and id it was given, so this call must leave "nothing -- 9",
    // as the one above leaves 3 for ResetAll.
    window.SettingMenuSelectedAction(QStringLiteral("nothing"), 9);
    const QStringList all = log.all();
    QVERIFY2(all.contains(QStringLiteral("SettingMenuList: Reset All to Default -- 3")), qPrintable(all.join('\n')));
    QVERIFY(all.contains(QStringLiteral("SettingMenuList: nothing -- 9")));
}

int main(int argc, char** argv)
{
    // Built before QApplication so that the application already starts in the temporary
    // surroundings, and destroyed after it and the test object.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    SettingsMenuTest test(env);
    return QTest::qExec(&test, argc, argv);
}


// Entry 4 runs the pairing dialog centred on the window; a receiver that arrives meanwhile
// (the window's DongleConnect) shows its slots.
void SettingsMenuTest::pairingEntryOpensThePairingDialog()
{
    MainWindow window;
    window.show();
    QString before;
    QString after;
    QPoint centreOffset;
    WhenUp<PairDevice> pairing([&](PairDevice* dialog) {
        const NumberCombox::Form& slot1 = dialog->GetForm().PairDevice1->GetForm();
        before = slot1.NCMBLabel3->text();
        // The slot is filled before the signal, which passes only a flag and the slot number.
        PutTablet(window, 1, DeviceType::Receiver);
        emit window.DongleConnect(true, 1);
        // Read straight after the emit, so the text must change within the signal call and not in
        // a later event.
        after = slot1.NCMBLabel3->text();
        centreOffset = dialog->frameGeometry().center() - window.frameGeometry().center();
        dialog->close();
    });
    QTimer::singleShot(5000, &window, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.SettingMenuSelectedAction(QStringLiteral("Pair Device"), SettingMenuList::PairDevice);
    // Slot 1 is emptied before the checks, because a failed one returns at once and would leave
    // the tablet there.
    DropTablet(1);
    QCOMPARE(pairing.seen, 1);
    QCOMPARE(before, QString("Dongle not detected"));
    QCOMPARE(after, QString("Empty"));
    // Centres are whole pixels, so halving odd sizes can shift them: an offset of (1, 1) has
    // length 2 and passes, (2, 1) has 3 and fails.
    QVERIFY2(centreOffset.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(centreOffset.x()).arg(centreOffset.y())));
    QVERIFY(!QApplication::activeModalWidget());
}

#include "SettingsMenuTest.moc"
