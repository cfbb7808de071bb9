// The settings window's side of the Key Pod pages: the pages' unique names, copy and paste of
// a key set through the window's buffer, the dispatch of the pages' requests, renaming a
// remote and copying all settings of one remote into another; a page's dialog open while
// another Key Pod comes or goes.
//
// Most remotes are CTablets put in their slots by hand (no interface opened) with a store that
// names their records; the copy of settings runs between two simulated Key Pods opened by the
// window, whose written reports are the commands and whose reader threads handle dial reports
// fed while the records are replaced ("threaded"). Dialogs are answered from timers.

#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/TrayBalloon.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/CAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceCommand.h"
#include "engine/devices/TabletSlots.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestClassesMain.h"
#include "tests/ui/functions/FunctionsTestUtil.h"
#include "tests/ui/remote/ChooserClicks.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/remote/CopyDeviceSettings.h"
#include "ui/remote/RemoteCustomizeMenuList.h"
#include "ui/remote/RemoteOptionMenuList.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

using namespace WindowDevices;
using RemotePagesLock = std::lock_guard<std::recursive_mutex>;

const QString kKritaPath = QStringLiteral("C:\\Apps\\Krita.exe");
const QString kPaintPath = QStringLiteral("C:\\Apps\\paint.exe");

// The naming store, with the names of chosen remotes (by the last byte of their address)
// given by the test.
class RemoteNamesStore : public NamingStore {
public:
    QMap<int, QString> names;
    int LoadDeviceConfig(DEVICEXMLDATA* root, const SUBDEVICE& device) override
    {
        const int result = NamingStore::LoadDeviceConfig(root, device);
        const int id = device.Address[5];
        if (DeviceType::isRemote(device.Type) && !root->RemoteList.isEmpty() && names.contains(id))
            SetRecordText(root->RemoteList.last()->name, names.value(id));
        return result;
    }
};

REMOTEXMLDATA* RecordOf(const RemoteWidget* page)
{
    RemotePagesLock lock(g_TabletsMutex);
    return page->GetRemoteXmlData();
}

void Select(MainWindow& window, RemoteWidget* page)
{
    QListWidgetItem* item = window.itemOfPage(page);
    QVERIFY(item);
    window.form()->listWidget_left->setCurrentItem(item);
}

// A per-application configuration of the remote whose keys of every set carry marker.
REMOTEAPPCONFIG* AddMarkedApp(REMOTEXMLDATA* remote, const QString& path, short marker)
{
    RemotePagesLock lock(g_TabletsMutex);
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    *config = remote->CurrentConfig;
    SetRecordText(config->path, path);
    config->next = nullptr;
    for (REMOTESETDATA& set : config->Set)
        set.Key[0].Actid = marker;
    REMOTEAPPCONFIG* added = config.get();
    AddAppConfig(*remote, std::move(config));
    return added;
}

// Renames through the page's request, answering the rename dialog with text (or CANCEL).
void RenameThroughDialog(MainWindow& window, RemoteWidget* page, const QString& text, bool accept = true)
{
    WhenUp<RenameControllerDialog> answer([&](RenameControllerDialog* dialog) {
        if (!accept) {
            dialog->GetForm().RenameControllerCancelBtn->click();
            return;
        }
        dialog->GetForm().RenameControllerlineEdit->setText(text);
        dialog->GetForm().RenameControllerOKBtn->click();
    });
    window.onRemoteQStringAndIntSignal(page->DeviceDisplayName(), 100 + page->GetTabletIndex(), RecordOf(page));
    QCOMPARE(answer.seen, 1);
}

} // namespace

class RemotePagesTest : public QObject {
    Q_OBJECT

public:
    explicit RemotePagesTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pagesGetUniqueNames_data();
    void pagesGetUniqueNames();
    void copyAndPasteKeySets();
    void requestsByCode_data();
    void requestsByCode();
    void renameRemote_data();
    void renameRemote();
    void renameRefusedWithoutAFreeName();
    void copySettingsFromAnotherRemote();
    void copySettingsWhileTheDialTurns();
    void pageDialogsWhileKeyPodsComeAndGo();

private:
    // Remotes in slots 0, 1, ... with the given names (an empty list entry: the store's own).
    QList<RemoteWidget*> AddRemotes(MainWindow& window, const QStringList& names);
    // Two simulated Key Pods on the bus for the next window: the source (address ...f1,
    // "Pod f1") and the target (...f2).
    void PlugTwoKeyPods();
    // Their pages, once the window opened both and their start commands are out (the written
    // reports are then emptied), prepared by PrepareCopy; false without both.
    bool ReadyForCopy(MainWindow& window, RemoteWidget** source, RemoteWidget** target);
    // The source with rotation 2, a key 1 of its own, Krita's and paint's configurations and a
    // sleep time of 60 minutes; the target with paint's configuration in force and on view.
    void PrepareCopy(MainWindow& window, RemoteWidget* source, RemoteWidget* target);

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    RemoteNamesStore m_Store;
    QList<TrayBalloon::Shown> m_Balloons;
    std::vector<std::string> m_BusPaths;
    std::shared_ptr<platform::SimulatedHidDevice> m_Source;
    std::shared_ptr<platform::SimulatedHidDevice> m_Target;
};

void RemotePagesTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(QString::fromStdString(stylora::test::ProgramDir()), m_Program.path()));
    // Once a program: the device pages' test may have loaded it before.
    if (qApp->styleSheet().isEmpty())
        ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void RemotePagesTest::init()
{
    m_Store.names.clear();
    m_Store.calls.clear();
    SettingsStoreCalls::setForTesting(&m_Store);
    m_Balloons.clear();
    TrayBalloon::SetRecorderForTesting(&m_Balloons);
    g_bRemoteKeysCopied = false;
}

void RemotePagesTest::cleanup()
{
    TrayBalloon::SetRecorderForTesting(nullptr);
    SettingsStoreCalls::setForTesting(nullptr);
    m_Source.reset();
    m_Target.reset();
    for (const std::string& path : m_BusPaths)
        platform::SimulatedHidBus::instance().remove(path);
    m_BusPaths.clear();
}

QList<RemoteWidget*> RemotePagesTest::AddRemotes(MainWindow& window, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        const quint8 id = quint8(0xd1 + i);
        if (!names[i].isNull())
            m_Store.names.insert(id, names[i]);
        Arrive(PutTablet(window, i, 32), 32, id);
    }
    return window.remoteWidgets();
}

void RemotePagesTest::PlugTwoKeyPods()
{
    for (quint8 id : { quint8(0xf1), quint8(0xf2) }) {
        const QString path = SimulatedTablets::interfacePath(0x5202, 2, id);
        SimulatedTablets::Identity identity;
        identity.type = 32;
        identity.address = QByteArray::fromHex("0000000000") + QByteArray(1, char(id));
        (id == 0xf1 ? m_Source : m_Target) = SimulatedTablets::addDevice(path, identity);
        m_BusPaths.push_back(path.toStdString());
    }
}

bool RemotePagesTest::ReadyForCopy(MainWindow& window, RemoteWidget** source, RemoteWidget** target)
{
    *source = *target = nullptr;
    for (int i = 0; i < 1000 && window.remoteWidgets().size() < 2; ++i)
        QTest::qWait(10);
    for (RemoteWidget* page : window.remoteWidgets()) {
        const QString name = page->DeviceDisplayName();
        if (name == QStringLiteral("Pod f1"))
            *source = page;
        else if (name == QStringLiteral("Pod f2"))
            *target = page;
    }
    if (!*source || !*target)
        return false;
    // The start commands and queries are out before the test writes anything.
    const quint8 address[6] = { 0, 0, 0, 0, 0, 0xf2 };
    const QString query = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(
        DeviceCommand::displayBrightnessQuery(address).data()), 32).toHex());
    for (int i = 0; i < 500 && !SimulatedTablets::writtenHex(*m_Target).contains(query); ++i)
        QTest::qWait(10);
    QTest::qWait(100);
    m_Source->clearWrittenReports();
    m_Target->clearWrittenReports();
    PrepareCopy(window, *source, *target);
    return !QTest::currentTestFailed();
}

void RemotePagesTest::pagesGetUniqueNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("same name three times")
        << QStringList{ "My Key Pod", "My Key Pod", "My Key Pod" }
        << QStringList{ "My Key Pod", "My Key Pod#", "My Key Pod##" };
    QTest::newRow("empty name") << QStringList{ "" } << QStringList{ "My Key Pod" };
    QTest::newRow("empty name beside a \"My Key Pod\"")
        << QStringList{ "My Key Pod", "" } << QStringList{ "My Key Pod", "My Key Pod#" };
}

void RemotePagesTest::pagesGetUniqueNames()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, listed);
    MainWindow window;
    const QList<RemoteWidget*> pages = AddRemotes(window, names);
    QCOMPARE(pages.size(), listed.size());
    for (int i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i]->DeviceDisplayName(), listed[i]);
        QCOMPARE(window.itemOfPage(pages[i])->text(), listed[i]);
        // The name is written into the record.
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(RecordText(pages[i]->GetRemoteXmlData()->name), listed[i]);
    }
}

void RemotePagesTest::copyAndPasteKeySets()
{
    MainWindow window;
    const QList<RemoteWidget*> pages = AddRemotes(window, { "First", "Second" });
    QCOMPARE(pages.size(), 2);
    REMOTEXMLDATA* first = RecordOf(pages[0]);
    REMOTEXMLDATA* second = RecordOf(pages[1]);
    {
        RemotePagesLock lock(g_TabletsMutex);
        for (int k = 0; k < 20; ++k) {
            first->CurrentConfig.Set[0].Key[k].Actid = qint16(k == 3 ? 0 : 100 + k);
            SetRecordText(first->CurrentConfig.Set[0].Key[k].text, QStringLiteral("f%1").arg(k));
            second->CurrentConfig.Set[1].Key[k].Actid = qint16(200 + k);
        }
    }

    // Paste before any copy: the set is saved unchanged.
    Select(window, pages[1]);
    m_Store.calls.clear();
    window.onRemoteCopyAndPasteFun(false, 1, second);
    QCOMPARE(m_Store.calls.filter(QStringLiteral("remoteapp")).size(), 1);
    {
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(second->CurrentConfig.Set[1].Key[0].Actid, qint16(200));
    }

    // Copy on the first remote, paste on the second (through their pages' Options menus):
    // keys 1-3, up to the key without function. No CAction keeps a key from before the paste.
    Select(window, pages[0]);
    pages[0]->SetCurrentSet(0);
    pages[0]->OptionMenuSelectedAction(QString(), RemoteOptionMenuList::CopyId);
    QVERIFY(g_bRemoteKeysCopied);
    Select(window, pages[1]);
    CAction action;
    {
        RemotePagesLock lock(g_TabletsMutex);
        action.m_pCurRemoteAppConfig = &second->CurrentConfig;
        action.m_pKeyRemoteAppConfig = &second->CurrentConfig;
        action.m_RemoteConfigs.insert(RecordText(second->key), &second->CurrentConfig);
    }
    pages[1]->SetCurrentSet(1);
    pages[1]->OptionMenuSelectedAction(QString(), RemoteOptionMenuList::PasteId);
    QCOMPARE(pages[1]->CurrentSet(), 1);
    {
        RemotePagesLock lock(g_TabletsMutex);
        QVERIFY(!action.m_pCurRemoteAppConfig);
        QVERIFY(!action.m_pKeyRemoteAppConfig);
        QVERIFY(action.m_RemoteConfigs.isEmpty());
    }
    {
        RemotePagesLock lock(g_TabletsMutex);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(second->CurrentConfig.Set[1].Key[k].Actid, qint16(100 + k));
            QCOMPARE(RecordText(second->CurrentConfig.Set[1].Key[k].text), QStringLiteral("f%1").arg(k));
        }
        for (int k = 3; k < 20; ++k)
            QCOMPARE(second->CurrentConfig.Set[1].Key[k].Actid, qint16(200 + k));
        // The source set is as it was.
        QCOMPARE(first->CurrentConfig.Set[0].Key[4].Actid, qint16(104));
    }
    // The copy stays for further pastes; a set outside A-E, or a record no page has, does
    // nothing.
    window.onRemoteCopyAndPasteFun(false, 2, second);
    m_Store.calls.clear();
    window.onRemoteCopyAndPasteFun(false, 5, second);
    window.onRemoteCopyAndPasteFun(false, 1, nullptr);
    QVERIFY(m_Store.calls.isEmpty());
    RemotePagesLock lock(g_TabletsMutex);
    QCOMPARE(second->CurrentConfig.Set[2].Key[0].Actid, qint16(100));
}

void RemotePagesTest::requestsByCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("balloons");
    QTest::addColumn<QString>("appName");

    QTest::newRow("1000: level 0, no notice") << 1000 << 0 << QString();
    QTest::newRow("1019: a notice") << 1019 << 1 << QString();
    QTest::newRow("999: the application's name everywhere") << 999 << 0 << QStringLiteral("Sketching");
    QTest::newRow("300: nothing") << 300 << 0 << QString();
}

void RemotePagesTest::requestsByCode()
{
    QFETCH(int, code);
    QFETCH(int, balloons);
    QFETCH(QString, appName);
    MainWindow window;
    window.CreateTrayIcon();
    const QList<RemoteWidget*> pages = AddRemotes(window, { "Pod" });
    const QString before = window.form()->pens()->LargePenAPPNameLabel->text();
    window.onRemoteQStringAndIntSignal(QStringLiteral("Sketching"), code, RecordOf(pages[0]));
    QCOMPARE(m_Balloons.size(), balloons);
    if (balloons)
        QCOMPARE(m_Balloons[0].text.endsWith(QStringLiteral(":19%")), true);
    QCOMPARE(window.form()->pens()->LargePenAPPNameLabel->text(), appName.isEmpty() ? before : appName);
}

void RemotePagesTest::renameRemote_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("a name of its own") << "Studio" << "Studio";
    QTest::newRow("another remote's name gets \"#\"") << "Other" << "Other#";
    QTest::newRow("two taken: \"##\"") << "Taken" << "Taken##";
    QTest::newRow("its own name stays") << "Mine" << "Mine";
    // 20 characters of three bytes: the field keeps 55 bytes, 18 whole characters.
    QTest::newRow("cut at a character boundary") << QString(20, QChar(0x8A9E)) << QString(18, QChar(0x8A9E));
}

void RemotePagesTest::renameRemote()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    MainWindow window;
    const QList<RemoteWidget*> pages = AddRemotes(window, { "Other", "Taken", "Taken#", "Mine" });
    RemoteWidget* page = pages[3];
    m_Store.calls.clear();
    RenameThroughDialog(window, page, typed);
    {
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(RecordText(page->GetRemoteXmlData()->name), stored);
    }
    QCOMPARE(page->DeviceDisplayName(), stored);
    QListWidgetItem* item = window.itemOfPage(page);
    QCOMPARE(item->text(), stored);
    QCOMPARE(item->toolTip(), stored);
    QCOMPARE(window.form()->tabWidget->tabText(window.form()->tabWidget->indexOf(page)), stored);
    bool cellNamed = false;
    for (const HOMECELLDATA& cell : window.homeCellList())
        cellNamed = cellNamed || (cell.owner == item && cell.name == stored);
    QVERIFY(cellNamed);
    // The whole remote is saved.
    QCOMPARE(m_Store.calls.filter(QRegularExpression(QStringLiteral("^remote "))).size(), 1);

    // CANCEL changes nothing.
    m_Store.calls.clear();
    RenameThroughDialog(window, page, QString(), false);
    QCOMPARE(page->DeviceDisplayName(), stored);
    QVERIFY(m_Store.calls.isEmpty());
}

void RemotePagesTest::renameRefusedWithoutAFreeName()
{
    QStringList names{ "Busy" };
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("Busy") + QString(i, QLatin1Char('#'));
    MainWindow window;
    // The slots hold five devices: the names beyond them are given to records of slot 0.
    const QList<RemoteWidget*> pages = AddRemotes(window, names.mid(0, 4) << QStringLiteral("Mine"));
    QCOMPARE(pages.size(), 5);
    {
        RemotePagesLock lock(g_TabletsMutex);
        CTablet* tablet = TabletSlots::at(0);
        for (const QString& name : names.mid(4)) {
            auto remote = std::make_unique<REMOTEXMLDATA>();
            SetRecordText(remote->name, name);
            SetRecordText(remote->key, QStringLiteral("M0000000000") + QString::number(name.size()));
            AddRemote(*tablet->m_pXmlData, std::move(remote));
        }
    }
    for (int i = 4; i < names.size(); ++i) {
        REMOTEXMLDATA* record = nullptr;
        {
            RemotePagesLock lock(g_TabletsMutex);
            record = TabletSlots::at(0)->m_pXmlData->RemoteList[i - 3];
        }
        window.InsertRemoteWidgetUI(record, false, 0);
    }
    QCOMPARE(window.remoteWidgets().size(), names.size() + 1);
    RemoteWidget* mine = pages[4];
    LogCapture log;
    m_Store.calls.clear();
    RenameThroughDialog(window, mine, QStringLiteral("Busy"));
    QCOMPARE(mine->DeviceDisplayName(), QStringLiteral("Mine"));
    QVERIFY(m_Store.calls.isEmpty());
    QVERIFY2(log.warnings().join('\n').contains(QStringLiteral("no free name")), qPrintable(log.all().join('\n')));
}

void RemotePagesTest::PrepareCopy(MainWindow& window, RemoteWidget* source, RemoteWidget* target)
{
    REMOTEXMLDATA* from = RecordOf(source);
    REMOTEXMLDATA* to = RecordOf(target);
    {
        RemotePagesLock lock(g_TabletsMutex);
        from->rotation = 2;
        to->rotation = 0;
        from->CurrentConfig.Set[0].Key[0].Actid = 77;
    }
    AddMarkedApp(from, kKritaPath, 11);
    AddMarkedApp(from, kPaintPath, 12);
    REMOTEAPPCONFIG* paint = AddMarkedApp(to, kPaintPath, 21);
    {
        RemotePagesLock lock(g_TabletsMutex);
        TabletSlots::at(target->GetTabletIndex())->m_pCurRemoteAppConfig = paint;
    }
    // The pages follow the bar's selection.
    QAppItemWidget* bar = window.form()->widget_apps;
    QVERIFY(bar->AddAppItem(kPaintPath));
    bar->SetCurrentItem(bar->GetItemCount() - 1);
    window.SetCurrentAppForTesting(kPaintPath, bar->GetItemCount(), QStringLiteral("paint"));
    window.UpdateUIForCurrentApp(true);
    QCOMPARE(target->CurrentAppConfig(), paint);
    window.ReceiveRemoteOtherData(from, 1, 60, 0);
    QCOMPARE(source->SleepTime(), ushort(60));
    Select(window, target);
}

void RemotePagesTest::copySettingsFromAnotherRemote()
{
    PlugTwoKeyPods();
    MainWindow window;
    RemoteWidget* source = nullptr;
    RemoteWidget* target = nullptr;
    QVERIFY(ReadyForCopy(window, &source, &target));
    REMOTEXMLDATA* to = RecordOf(target);
    m_Store.calls.clear();

    window.onRemoteQStringAndIntSignal(QStringLiteral("Pod f1"), 200 + target->GetTabletIndex(), to);

    {
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(RecordText(to->name), QStringLiteral("Pod f2"));
        QCOMPARE(to->CurrentConfig.Set[0].Key[0].Actid, qint16(77));
        QCOMPARE(to->appConfigs.size(), 2);
        REMOTEAPPCONFIG* paint = FindAppConfig(*to, kPaintPath);
        QVERIFY(paint);
        QCOMPARE(paint->Set[0].Key[0].Actid, qint16(12));
        QCOMPARE(FindAppConfig(*to, kKritaPath)->Set[2].Key[0].Actid, qint16(11));
        // The device and the page use the new configurations.
        QCOMPARE(TabletSlots::at(target->GetTabletIndex())->m_pCurRemoteAppConfig.load(), paint);
        QCOMPARE(target->CurrentAppConfig(), paint);
        QCOMPARE(to->rotation, qint16(2));
    }
    QCOMPARE(target->SleepTime(), ushort(60));
    for (int r = 0; r < RemoteWidget::kRotationCount; ++r)
        QCOMPARE(target->GetForm().RemoteHorDeviceView[size_t(r)]->isHidden(), r != 2);
    // The target is told its orientation (rotation + 1) and sleep time; the source, whose page
    // only shows the current application again (its own orientation re-sent), no sleep time.
    QTest::qWait(100);
    const QStringList written = SimulatedTablets::writtenHex(*m_Target);
    const auto sent = [&](const QString& prefix) {
        for (const QString& report : written) {
            if (report.startsWith(prefix) && report.mid(20, 12) == QStringLiteral("0000000000f2"))
                return true;
        }
        return false;
    };
    QVERIFY2(sent(QStringLiteral("02b103")), qPrintable(written.join('\n')));
    QVERIFY2(sent(QStringLiteral("02b408013c")), qPrintable(written.join('\n')));
    QVERIFY(SimulatedTablets::writtenHex(*m_Source).filter(QRegularExpression(QStringLiteral("^02b408"))).isEmpty());
    QCOMPARE(m_Store.calls.filter(QRegularExpression(QStringLiteral("^remote "))).size(), 1);

    // From a name no page has: nothing, and a notice says so. For a record no page has, or
    // onto itself: nothing.
    m_Store.calls.clear();
    {
        WhenUp<ApplyToAllAPP> notice([](ApplyToAllAPP* box) { box->accept(); });
        window.CopyRemoteSettings(QStringLiteral("Nobody"), target->GetTabletIndex(), to);
        QCOMPARE(notice.seen, 1);
    }
    window.CopyRemoteSettings(QStringLiteral("Pod f1"), target->GetTabletIndex(), nullptr);
    window.CopyRemoteSettings(QStringLiteral("Pod f1"), source->GetTabletIndex(), RecordOf(source));
    QVERIFY(m_Store.calls.isEmpty());
}

// The target's reader thread handles dial reports with the configuration in force while the
// copies replace and free the target's configurations.
void RemotePagesTest::copySettingsWhileTheDialTurns()
{
    PlugTwoKeyPods();
    MainWindow window;
    RemoteWidget* source = nullptr;
    RemoteWidget* target = nullptr;
    QVERIFY(ReadyForCopy(window, &source, &target));
    {
        // Every dial mode scrolls, so that each report reads the configuration in force.
        RemotePagesLock lock(g_TabletsMutex);
        for (REMOTEXMLDATA* record : { RecordOf(source), RecordOf(target) }) {
            for (REMOTEAPPCONFIG* config = record->appHead; config; config = config->next) {
                config->wid = 1;
                config->R[0].id = 1;
            }
        }
    }
    QByteArray dial(32, '\0');
    dial[0] = 0x02;
    dial[1] = char(0xF0);
    dial[7] = 0x01;
    dial.replace(12, 6, QByteArray::fromHex("0000000000f2"));
    const std::vector<std::uint8_t> report(dial.cbegin(), dial.cend());
    std::atomic<bool> turning{ true };
    std::thread feeder([&] {
        while (turning) {
            if (m_Target->queuedInputReports() < 4)
                m_Target->queueInputReport(report);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int i = 0; i < 20; ++i) {
        window.CopyRemoteSettings(QStringLiteral("Pod f1"), target->GetTabletIndex(), RecordOf(target));
        QTest::qWait(5);
    }
    turning = false;
    feeder.join();
    QTRY_COMPARE_WITH_TIMEOUT(m_Target->queuedInputReports(), std::size_t(0), 10000);
    // The reports choose the configuration of the foreground application: one of the target's
    // present records.
    RemotePagesLock lock(g_TabletsMutex);
    REMOTEXMLDATA* to = RecordOf(target);
    REMOTEAPPCONFIG* inForce = TabletSlots::at(target->GetTabletIndex())->m_pCurRemoteAppConfig.load();
    QVERIFY(!inForce || inForce == &to->CurrentConfig || to->appConfigs.values().contains(inForce));
}

// Key Pods A, B, C and D; a dialog of A's page is open while another Key Pod comes or goes.
// 1. Set C on view, key 3's keystroke dialog open, Key Pod E connects (the window then puts the
//    application on view on every page again): the keystroke goes to key 3 of set C, set A
//    keeps its key 3, set C stays on view.
// 2. A takes B's settings in Copy Device Settings while C is unplugged (the window goes back to
//    Home): A gets them.
// 3. With the window on Home, D's set A is copied and pasted into A's set B: A gets it.
// 4. A asks for D's settings while D is unplugged: a notice names D, and A keeps what it has.
void RemotePagesTest::pageDialogsWhileKeyPodsComeAndGo()
{
    MainWindow window;
    const QList<RemoteWidget*> pages = AddRemotes(window, { "A", "B", "C", "D" });
    QCOMPARE(pages.size(), 4);
    RemoteWidget* a = pages[0];
    RemoteWidget* d = pages[3];
    REMOTEXMLDATA* recordA = RecordOf(a);
    QByteArray keyOfSetA;
    {
        RemotePagesLock lock(g_TabletsMutex);
        const KEYFUNDATA& key = recordA->CurrentConfig.Set[0].Key[2];
        keyOfSetA = QByteArray(reinterpret_cast<const char*>(&key), sizeof key);
        RecordOf(pages[1])->CurrentConfig.Set[0].Key[0].Actid = 77;
        for (KEYFUNDATA& function : RecordOf(d)->CurrentConfig.Set[0].Key)
            function.Actid = 88;
    }
    Select(window, a);

    a->SetCurrentSet(2);
    {
        FunctionsTest::Answerer answerer;
        answerer.onMenu = [](QMenu* menu) { FunctionsTest::ChooseEntry(menu, 2); };
        answerer.onDialog = [&](QDialog* dialog) {
            Arrive(PutTablet(window, 4, 32), 32, 0xd5);
            auto* keystroke = qobject_cast<KeyStrokeDialog*>(dialog);
            QVERIFY(keystroke);
            keystroke->SetCustomString(QStringLiteral("2|Brush$Size|B|66:48"));
            keystroke->GetForm().KeyStrokeDialogOKBtn->click();
        };
        ChooserClicks::click(*a->Chooser(3));
        QTRY_COMPARE(answerer.dialogsSeen, 1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }
    QCOMPARE(window.remoteWidgets().size(), 5);
    {
        RemotePagesLock lock(g_TabletsMutex);
        const KEYFUNDATA& asked = recordA->CurrentConfig.Set[2].Key[2];
        QVERIFY2(RecordText(asked.text).startsWith(QStringLiteral("2|Brush$Size|")), asked.text);
        const KEYFUNDATA& setA = recordA->CurrentConfig.Set[0].Key[2];
        QVERIFY(QByteArray(reinterpret_cast<const char*>(&setA), sizeof setA) == keyOfSetA);
    }
    QCOMPARE(a->CurrentSet(), 2);

    const auto copyInto = [&](const QString& name, int unplugged, quint8 id) {
        WhenUp<CopyDeviceSettings> answer([&](CopyDeviceSettings* dialog) {
            InSlot(unplugged)->RemoveSubDevice(Sub(32, id));
            const CopyDeviceSettings::Form& f = dialog->GetForm();
            const QModelIndex row = f.listView->model()->index(int(dialog->ListedNames().indexOf(name)), 0);
            f.listView->setCurrentIndex(row);
            emit f.listView->clicked(row);
            f.CopyDeviceSettingsOKBtn->click();
            f.CopyDeviceSettingsOverwriteBtn->click();
        });
        a->RemoteCustomizeMenuSelectedAction(QString(), RemoteCustomizeMenuList::CopyFromDeviceId);
        return answer.seen;
    };
    QCOMPARE(copyInto(QStringLiteral("B"), 2, 0xd3), 1);
    QCOMPARE(window.remoteWidgets().size(), 4);
    QCOMPARE(window.form()->listWidget_left->currentItem(), window.homeItem());
    {
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(recordA->CurrentConfig.Set[0].Key[0].Actid, qint16(77));
    }

    d->SetCurrentSet(0);
    d->OptionMenuSelectedAction(QString(), RemoteOptionMenuList::CopyId);
    a->SetCurrentSet(1);
    a->OptionMenuSelectedAction(QString(), RemoteOptionMenuList::PasteId);
    {
        RemotePagesLock lock(g_TabletsMutex);
        QCOMPARE(recordA->CurrentConfig.Set[1].Key[7].Actid, qint16(88));
    }

    QString told;
    WhenUp<ApplyToAllAPP> notice([&](ApplyToAllAPP* box) {
        told = box->GetForm().ApplyTextEdit->toPlainText();
        box->accept();
    });
    m_Store.calls.clear();
    QCOMPARE(copyInto(QStringLiteral("D"), 3, 0xd4), 1);
    QCOMPARE(notice.seen, 1);
    QVERIFY2(told.startsWith(QStringLiteral("D is no longer connected")), qPrintable(told));
    QVERIFY(m_Store.calls.isEmpty());
    RemotePagesLock lock(g_TabletsMutex);
    QCOMPARE(recordA->CurrentConfig.Set[0].Key[0].Actid, qint16(77));
    QCOMPARE(recordA->CurrentConfig.Set[1].Key[7].Actid, qint16(88));
}

int RunRemotePagesTest(const AppTestEnvironment& env, int argc, char** argv)
{
    RemotePagesTest test(env);
    QList<QByteArray> arguments = TestClasses::ArgumentsFor(test, argc, argv);
    if (arguments.isEmpty())
        return 0;
    QList<char*> pointers;
    for (QByteArray& argument : arguments)
        pointers.append(argument.data());
    return QTest::qExec(&test, int(pointers.size()), pointers.data());
}

#include "RemotePagesTest.moc"
