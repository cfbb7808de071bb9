// The settings window's frame and life cycle on the built program's shipped files: the offscreen
// grab, close to the tray, the tray menu, the left list's separator, the drag with its
// remembered position, both failure branches of Init, the service events, the device that
// cannot be opened and the order of the shutdown.
//
// HOME and STYLORA_REGISTRY_DIR point into a temporary folder.

#include "app/DisplayList.h"
#include "app/window/MainWindow.h"
#include "app/window/TrayMenu.h"
#include "app/window/WindowPositions.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/LogMessageHandler.h"
#include "app/startup/ProgramStart.h"
#include "engine/action/DataAction.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/ServiceEvents.h"
#include "engine/devices/TabletSlots.h"
#include "engine/hid/HidApi.h"
#include "platform/DeviceNotification.h"
#include "platform/NamedEvent.h"
#include "platform/Registry.h"
#include "platform/SharedMemory.h"
#include "settings/CGlobalData.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/ui/AppTestUtil.h"
#include "tests/engine/devices/SimulatedTablets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenu>
#include <QMutexLocker>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <mutex>
#include <optional>

namespace {

// A top-level window that hides when asked to close and stays open, as the settings window.
class RefusingWindow : public QWidget {
protected:
    // Ignoring the event makes close() return false and leaves the window open though hidden. A
    // quit that first asks the windows to close takes this as a refusal.
    void closeEvent(QCloseEvent* event) override
    {
        hide();
        event->ignore();
    }
};

// Texts logged since the last init(), so a match in LogHas() comes from the test or data row now
// running.
QStringList g_Log;
QtMessageHandler g_PreviousHandler = nullptr;

// Keeps the text, then hands the message on unchanged, so installing this handler takes nothing
// away from the one that was there before.
void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_Log << message;
    if (g_PreviousHandler)
        g_PreviousHandler(type, context, message);
}

// Matches a part of one line, so callers need not know what else a message carries. A text split
// over two messages is not found.
bool LogHas(const QString& text)
{
    for (const QString& line : std::as_const(g_Log)) {
        if (line.contains(text))
            return true;
    }
    return false;
}

// Two scripted monitors side by side while it lives (before the window is made).
class TwoScreens {
public:
    // The second screen starts where the first ends, at x 1920, so the two span 4480 x 1440
    // together. Declare the object before the window: it is then destroyed after it, and the
    // window sees the script for its whole life.
    TwoScreens() { DisplayList::SetScriptedForTesting({QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)}); }
    // Runs on an early return from a failed check too, and also clears a script that the test set
    // in place of this one.
    ~TwoScreens() { DisplayList::SetScriptedForTesting({}); }
};

// Answers the next modal dialog (run from a timer): notes its texts and closes it.
void AnswerNextDialog(QStringList* texts)
{
    // The timer fires inside the event loop that the dialog itself runs, so it must be started
    // before the call that opens the dialog. When no modal window is up yet it starts itself
    // again, every 50 ms and without a limit. The list behind the pointer must live until the
    // dialog has been answered.
    QTimer::singleShot(50, [texts] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            AnswerNextDialog(texts);
            return;
        }
        // One entry for each text field: a dialog without a QTextEdit is closed but adds nothing,
        // so the caller's count stays at 0.
        for (QTextEdit* edit : modal->findChildren<QTextEdit*>())
            *texts << edit->toPlainText();
        modal->close();
    });
}

} // namespace

// QObject has to stay the first base class, because moc requires it. Each private slot is run as a
// test, apart from the _data functions, which supply rows, and the set-up and clean-up slots.
class MainWindowFrameTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit MainWindowFrameTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void grabShowsTheFrame_data();
    void grabShowsTheFrame();
    void closeHidesAndTrayExitEndsTheLoop();
    void separatorLeavesPreviousItemCurrent();
    void leftListDrawsItemsAndOnlyTheSeparatorAsALine_data();
    void leftListDrawsItemsAndOnlyTheSeparatorAsALine();
    void dragSavesPositionPerScreenAndSkipsJumps();
    void showPlacesWindowAtSavedPositionOrCentre_data();
    void showPlacesWindowAtSavedPositionOrCentre();
    void displayChangeRefillsTheScreenTables();
    void registrationFailureSkipsTheEngine();
    void hidInitFailureKeepsCompanionMemoryAndListsNoDevice();
    void serviceEventsAndOtherDriver_data();
    void serviceEventsAndOtherDriver();
    void deviceThatCannotOpenShowsNotice();
    void shutdownStopsDevicesInSlotOrderThenActionThread();

private:
    // What a new window shows, seen at grabShowsTheFrame's first row: its rows probe pixels of
    // one picture, which every new window draws alike, and a window per row was most of that
    // function's time.
    struct FrameLook {
        // Plain values rather than a pointer to the window, which is gone by the time the later
        // rows are checked.
        QSize size;
        bool frameless = false;
        bool translucent = false;
        QString title;
        bool exposed = false;
        QImage image;
        // False when the list has no item at the probed point; the two fields below then keep
        // their defaults.
        bool hasFirst = false; // the left list's top item
        QString firstItem;
        bool firstIsCurrent = false;
    };
    // Empty until the first row fills it. The fixture object lives for the whole run, so the later
    // rows find it filled.
    std::optional<FrameLook> m_FrameLook;
};

void MainWindowFrameTest::initTestCase()
{
    // A failure here returns before the message handler is replaced, and QtTest then runs none of
    // the tests. Messages from the set-up itself are not collected.
    QVERIFY(SetUpWindowTests(HostHidDevices::Enumerated));
    g_PreviousHandler = qInstallMessageHandler(Collect);
}

void MainWindowFrameTest::init()
{
    g_Log.clear();
}

// Runs after each data row, even one that ended early at a failed check. The switches that make
// start-up fail are therefore reset here and not at the end of the tests that set them.
void MainWindowFrameTest::cleanup()
{
    platform::DeviceNotification::setFailureForTesting(false);
    shid::setInitFailureForTesting(false);
    UnplugBusDevices();
    // Window positions are stored in this file. Left in place, a position saved by the drag test
    // would decide where a later test's window appears.
    QFile::remove(LastScreenMapping::filePath());
}

void MainWindowFrameTest::grabShowsTheFrame_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour"); // invalid: fully transparent
    const QColor dark(51, 51, 51);
    QTest::newRow("margin, top left corner") << QPoint(0, 0) << QColor();
    // The last pixel of the 1016 x 755 picture, as coordinates start at 0.
    QTest::newRow("margin, bottom right corner") << QPoint(1015, 754) << QColor();
    QTest::newRow("margin, top right corner") << QPoint(1015, 0) << QColor();
    QTest::newRow("margin, bottom left corner") << QPoint(0, 754) << QColor();
    QTest::newRow("title band") << QPoint(500, 30) << dark;
    QTest::newRow("title band left") << QPoint(15, 15) << dark;
}

void MainWindowFrameTest::grabShowsTheFrame()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    // Nothing is checked inside this block. A failed check would return before m_FrameLook is set,
    // and the next row would build a window again; this way a bad look is stored once and reported
    // by each row.
    if (!m_FrameLook) {
        FrameLook look;
        MainWindow window;
        look.size = window.size();
        look.frameless = window.windowFlags().testFlag(Qt::FramelessWindowHint);
        look.translucent = window.testAttribute(Qt::WA_TranslucentBackground);
        look.title = window.windowTitle();
        window.show();
        look.exposed = QTest::qWaitForWindowExposed(&window);
        look.image = window.grab().toImage();
        // "Home" heads the left list.
        QListWidget* list = window.form()->listWidget_left;
        // The point is in viewport coordinates, and y 10 lies within the first entry as long as
        // that is more than 10 pixels high. itemAt() gives null where there is no item.
        if (QListWidgetItem* first = list->itemAt(QPoint(40, 10))) {
            look.hasFirst = true;
            look.firstItem = first->text();
            look.firstIsCurrent = list->currentItem() == first;
        }
        m_FrameLook = look;
    }
    const FrameLook& look = *m_FrameLook;
    QCOMPARE(look.size, QSize(1016, 755));
    QVERIFY(look.frameless);
    QVERIFY(look.translucent);
    QCOMPARE(look.title, QStringLiteral("Stylora"));
    QVERIFY(look.exposed);
    const QImage& image = look.image;
    QCOMPARE(image.size(), QSize(1016, 755));
    const QRgb pixel = image.pixel(at);
    if (colour.isValid())
        QCOMPARE(QColor::fromRgba(pixel), colour);
    else
        QCOMPARE(qAlpha(pixel), 0);
    // The drop shadow darkens the margin beside the form.
    const QRgb shadow = image.pixel(1007, 377);
    // Alpha 0 would mean no shadow at this point and 255 an opaque form reaching into the margin.
    // The point is 8 pixels in from the right edge, at half the height.
    QVERIFY2(qAlpha(shadow) > 0 && qAlpha(shadow) < 255, qPrintable(QString::number(qAlpha(shadow))));

    QVERIFY(look.hasFirst);
    QCOMPARE(look.firstItem, QStringLiteral("Home"));
    QVERIFY(look.firstIsCurrent);
}

void MainWindowFrameTest::closeHidesAndTrayExitEndsTheLoop()
{
    MainWindow window;
    window.OnShowDriver(true);
    QVERIFY(window.isVisible());
    window.close();
    QVERIFY(!window.isVisible());
    QSystemTrayIcon* tray = window.trayIcon();
    QVERIFY(tray);
    // A second call has to keep the existing icon. The pointer comparison shows that it was not
    // replaced, the count of children that no other was added beside it.
    window.CreateTrayIcon();
    QCOMPARE(window.trayIcon(), tray);
    QCOMPARE(window.findChildren<QSystemTrayIcon*>().size(), 1);

    auto* menu = qobject_cast<TrayMenu*>(tray->contextMenu());
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("TrayMenu"));
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Show"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Exit"));
    QSignalSpy quit(menu, &TrayMenu::quitAction);
    // The window was hidden by close() above, so being visible afterwards is the work of this
    // entry alone.
    menu->showEntry()->trigger();
    QVERIFY(window.isVisible());
    // A second window that, like the settings window, hides and refuses to close: a quit that
    // asks the windows to close first gives up, whichever of the two it asks first. Exit ends
    // the loop all the same.
    RefusingWindow other;
    other.show();
    // Delayed with a zero timer because leaving the event loop only has an effect once it runs:
    // triggered before exec(), Exit would be lost and the loop would not end.
    QTimer::singleShot(0, menu->exitEntry(), [&] {
        menu->exitEntry()->trigger();
        // A quit that asked the windows to close hid one of them and went on: end the loop
        // with another code than Exit's.
        if (!window.isVisible() || !other.isVisible())
            QCoreApplication::exit(1);
    });
    // The code tells the two ways out apart: 0 comes from Exit, while a later exit(1) in the timer
    // replaces it if either window was hidden on the way.
    QCOMPARE(qApp->exec(), 0);
    QCOMPARE(quit.count(), 1);
}

// The checks follow each change without a turn of the event loop, so the window must switch the
// page, and go back from the separator, before setCurrentItem() returns.
void MainWindowFrameTest::separatorLeavesPreviousItemCurrent()
{
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    window.preferencesItem()->setHidden(false);
    list->setCurrentItem(window.preferencesItem());
    // Page 2 belongs to the preferences item and page 0 to Home; the list row is not the page
    // number to rely on here.
    QCOMPARE(window.form()->stacked_top->currentIndex(), 2);
    list->setCurrentItem(window.separatorItem());
    QCOMPARE(list->currentItem(), window.preferencesItem());
    list->setCurrentItem(window.homeItem());
    QCOMPARE(window.form()->stacked_top->currentIndex(), 0);
}

void MainWindowFrameTest::leftListDrawsItemsAndOnlyTheSeparatorAsALine_data()
{
    QTest::addColumn<bool>("devices");
    QTest::newRow("no device: the list is disabled") << false;
    QTest::newRow("devices listed") << true;
}

// Home is drawn as the current item whether or not the list is enabled; the separator is a
// white rule inside its margins.
void MainWindowFrameTest::leftListDrawsItemsAndOnlyTheSeparatorAsALine()
{
    QFETCH(bool, devices);
    MainWindow window;
    QListWidget* list = window.form()->listWidget_left;
    if (devices) {
        // As the device list shows them.
        window.separatorItem()->setHidden(false);
        window.preferencesItem()->setHidden(false);
        list->setEnabled(true);
    }
    // In the row without devices nothing was changed above, so this checks the state the window
    // itself starts in.
    QCOMPARE(list->isEnabled(), devices);
    QCOMPARE(list->currentItem(), window.homeItem());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The viewport is grabbed, not the list, because visualItemRect() gives viewport coordinates;
    // the rectangles below can then address the picture directly. RGB32 drops the alpha channel,
    // so only the colours are compared.
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Saved before the first pixel check, so a failing run still leaves its picture; the two rows
    // use different names and do not overwrite each other.
    AppTest::SaveGrab(image, devices ? QStringLiteral("left-list") : QStringLiteral("left-list-no-device"));
    const QColor white(255, 255, 255);
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };

    const QRect home = list->visualItemRect(window.homeItem());
    QCOMPARE(home.height(), 35);
    const int middle = home.center().y();
    QCOMPARE(at(1, middle), QColor(0xFE, 0xBF, 0x00));   // the current item's bar
    QCOMPARE(at(12, middle), QColor(67, 67, 67));
    // Probed 12 pixels in from both ends, so the highlight has to reach across the row and not
    // just sit behind the text.
    QCOMPARE(at(home.width() - 12, middle), QColor(67, 67, 67));
    // The lowest pixel row of an ordinary item must not carry the white line that belongs to the
    // separator.
    QVERIFY(at(home.center().x(), home.bottom()) != white);
    if (!devices)
        return;

    const QRect preferences = list->visualItemRect(window.preferencesItem());
    QCOMPARE(preferences.height(), 35);
    // Not the current item, so it shows the dark 51 grey and not the 67 grey of the highlight.
    QCOMPARE(at(12, preferences.center().y()), QColor(51, 51, 51));
    const QRect separator = list->visualItemRect(window.separatorItem());
    // The rule is measured from the bottom edge: for an item whose bottom() is 100 it is expected
    // at y 84.
    const int rule = separator.bottom() - 16;
    QCOMPARE(at(separator.center().x(), rule), white);
    // Not white near the left end, so the rule stops short of the edge; the check on the top pixel
    // row then shows that the item is not simply filled white.
    QVERIFY(at(12, rule) != white);
    QVERIFY(at(separator.center().x(), separator.top()) != white);
}

void MainWindowFrameTest::dragSavesPositionPerScreenAndSkipsJumps()
{
    TwoScreens screens;
    MainWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A press below the title band does not arm the drag.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 300));
    // The pointer moves by only 20 pixels, a step that would be small enough in the title band, so
    // it is the place of the press that keeps the window still.
    QTest::mouseMove(&window, QPoint(320, 300));
    QCOMPARE(window.pos(), QPoint(100, 100));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(320, 300));

    // In the title band: small steps move the window, a jump does not.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseMove(&window, QPoint(360, 40)); // 80: moves
    // The pointer went from (300, 20) to (360, 40), so the window follows by 60 and 20: from (100,
    // 100) to (160, 120).
    QCOMPARE(window.pos(), QPoint(160, 120));
    const QPoint before = window.pos();
    // The window moved under the pointer, so the target is worked out from its new place. It comes
    // to (461, 40) in the window, which is 161 across and 20 down from the point of the press,
    // against 60 and 20 for the step that was followed.
    QTest::mouseMove(&window, window.mapFromGlobal(window.mapToGlobal(QPoint(360, 40)) + QPoint(101, 0)));
    QCOMPARE(window.pos(), before);
    // Moved by code while the button is still down; the release that follows saves the position
    // for the screen the window is on by then. Screen 2 covers x 1920 to 4479, so 2200 lies on it.
    window.move(2200, 200); // onto screen 2
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 20));

    QCOMPARE(window.SavedWindowPos(2), QPoint(2200, 200));
    // Opened separately from the window, to see that the position reached the file and is not just
    // held in memory.
    QSettings ini(LastScreenMapping::filePath(), QSettings::IniFormat);
    QCOMPARE(ini.value("/position/Screen2.x").toInt(), 2200);
    QCOMPARE(ini.value("/position/Screen2.y").toInt(), 200);
    // The first release, on screen 1, saved that screen's position too.
    QCOMPARE(ini.value("/position/Screen1.x", -1).toInt(), 100);

    // A drop outside every screen saves nothing.
    window.move(-3000, -3000);
    // The release does the saving, so a press and release on the spot are enough to try it.
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(300, 20));
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(300, 20));
    QCOMPARE(window.SavedWindowPos(2), QPoint(2200, 200));
}

void MainWindowFrameTest::showPlacesWindowAtSavedPositionOrCentre_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QPoint>("expected");
    // Screen 1 is 1920 x 1080 at (0, 0); the window is 1016 x 755.
    QTest::newRow("nothing saved: centred") << QPoint(0, 0) << QPoint(959 - 508, 539 - 377);
    // Fits because 200 + 1016 = 1216 stays within 1920 and 100 + 755 = 855 within 1080.
    QTest::newRow("saved and fits") << QPoint(200, 100) << QPoint(200, 100);
    // Does not fit because 1000 + 1016 = 2016 passes the right edge at 1920. The centred corner is
    // (451, 162): QRect::center() gives (959, 539) for this screen, less half the window, 508 and
    // 377, both rounded down.
    QTest::newRow("saved but does not fit: centred") << QPoint(1000, 100) << QPoint(959 - 508, 539 - 377);
}

void MainWindowFrameTest::showPlacesWindowAtSavedPositionOrCentre()
{
    QFETCH(QPoint, saved);
    QFETCH(QPoint, expected);
    // Indexed by screen number counted from 1, so screen 1 is entry 1. The entries start as (0,
    // 0), which stands for nothing saved.
    QPoint positions[WindowPositions::TableSize];
    positions[1] = saved;
    // Must come before the window is made, since the window reads the file in its constructor.
    QVERIFY(WindowPositions::Save(positions, 2));
    TwoScreens screens;
    MainWindow window; // reads the positions back
    QCOMPARE(window.SavedWindowPos(1), saved);
    // Puts the window on the second screen first, so a show that left it where it was could not
    // pass.
    window.move(3000, 50);
    window.OnShowDriver(true); // the first show: the primary monitor
    QCOMPARE(window.pos(), expected);
}

void MainWindowFrameTest::displayChangeRefillsTheScreenTables()
{
    TwoScreens screens;
    MainWindow window;
    {
        // The lock lasts only for this block. It must not still be held when the display change is
        // handled and the tables are filled again.
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_ScreenCount, 2);
        // Entry 0 is the rectangle around all screens: 1920 + 2560 = 4480 wide and as high as the
        // taller one, 1440. The single screens follow from entry 1.
        QCOMPARE(g_NativeScreenRects[0], QRect(0, 0, 4480, 1440));
    }
    DisplayList::SetScriptedForTesting({QRect(0, 0, 1280, 1024)});
    window.OnDisplayChangeNotified();
    {
        QMutexLocker lock(&g_MappingMutex);
        QVERIFY(g_LogicalScreenRects[1].isNull()); // emptied until the refill
        // Still the old count although one screen is scripted by now: the call only empties the
        // rectangles, and the count follows with the refill.
        QCOMPARE(g_ScreenCount, 2);
    }
    // The refill comes some time after the call, so this keeps the event loop running until entry
    // 1 holds the new screen, for at most 5 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(g_LogicalScreenRects[1] == QRect(0, 0, 1280, 1024), 5000);
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_ScreenCount, 1);
    QCOMPARE(g_NativeScreenRects[0], QRect(0, 0, 1280, 1024));
    QVERIFY(LogHas(QStringLiteral("Function nativeEvent WM_DISPLAYCHANGE")));
}

void MainWindowFrameTest::registrationFailureSkipsTheEngine()
{
    // Set before the window is made, because its constructor does the registering. The number is
    // returned as the error and has to turn up in the log line below.
    platform::DeviceNotification::setFailureForTesting(true, 1066);
    MainWindow window;
    QVERIFY(LogHas(QStringLiteral("Function  RegisterDeviceNotification Error: 1066")));
    QVERIFY(LogHas(QStringLiteral("Init Failed")));
    QVERIFY(!window.IsActionThreadRunning());
    QVERIFY(!window.dataAction());
    // This branch ends before the shared memory is made, unlike a failure of the HID layer, which
    // leaves it in place.
    QVERIFY(!window.HasScreenAreaMapping());
    // The window and its tray still work.
    window.OnShowDriver(true);
    QVERIFY(window.isVisible());
    window.close();
    QVERIFY(window.trayIcon());
    QVERIFY(!window.isVisible());
}

void MainWindowFrameTest::hidInitFailureKeepsCompanionMemoryAndListsNoDevice()
{
    const QString path = SimulatedTablets::interfacePath(0x5201, 2, 0x41);
    // A device is present on purpose: the empty lists below are then due to the failed start-up
    // and not to an empty bus.
    SimulatedTablets::addDevice(path, SimulatedTablets::Identity());
    m_BusPaths.push_back(path.toStdString());
    shid::setInitFailureForTesting(true);
    MainWindow window;
    QVERIFY(LogHas(QStringLiteral("Init Failed")));
    QVERIFY(window.HasScreenAreaMapping());
    // Opened by name as a second view, the way another process would reach it. This works only
    // while the window keeps the memory alive, and its 16 bytes must still be zero.
    platform::SharedMemory view = platform::SharedMemory::open(MainWindow::ScreenAreaMappingName, 16);
    QVERIFY(view.isValid());
    QCOMPARE(QByteArray(static_cast<const char*>(view.data()), 16), QByteArray(16, '\0'));
    QVERIFY(!window.IsActionThreadRunning());
    QVERIFY(g_mapTabletNames.isEmpty());
    // The slots are read under this mutex. It is held to the end of the function, and so released
    // before the window, declared earlier, is destroyed.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    for (int slot = 0; slot < kTabletSlotCount; ++slot)
        QVERIFY(!TabletSlots::at(slot));
}

void MainWindowFrameTest::serviceEventsAndOtherDriver_data()
{
    QTest::addColumn<QString>("displayVersion"); // null: no value
    QTest::addColumn<bool>("installed");
    // A null string, not an empty one, is the mark for writing no value at all.
    QTest::newRow("no other driver") << QString() << false;
    QTest::newRow("other driver installed") << QStringLiteral("6.4.2-1") << true;
    // A value of 128 characters counts as no driver found, the same as a missing one.
    QTest::newRow("value longer than the buffer") << QString(128, QLatin1Char('9')) << false;
}

void MainWindowFrameTest::serviceEventsAndOtherDriver()
{
    QFETCH(QString, displayVersion);
    QFETCH(bool, installed);
    using platform::NamedEvent;
    // Both events exist before the window does, so it has something to signal. With automatic
    // reset a wait that succeeds also clears the event.
    NamedEvent open = NamedEvent::create(ServiceEvents::DriverOpenName, NamedEvent::Reset::Auto);
    NamedEvent connect = NamedEvent::create(ServiceEvents::DravikConnectName, NamedEvent::Reset::Auto);
    QVERIFY(open.isValid());
    if (!displayVersion.isNull())
        QCOMPARE(platform::Registry::writeString(platform::RegHive::LocalMachine, ServiceEvents::OtherDriverKey,
                                                 "DisplayVersion", displayVersion.toStdString(),
                                                 platform::RegView::Force64),
                 platform::RegStatus::Ok);
    {
        // The block ends the window's life before the events are looked at, so signals from its
        // shutdown are covered as well as those from its start.
        MainWindow window;
        QCOMPARE(window.WacomDriverInstalled(), installed);
    }
    // The key would otherwise stay in the registry folder shared by the run, and windows made by
    // later tests would find another driver.
    platform::Registry::deleteKey(platform::RegHive::LocalMachine, ServiceEvents::OtherDriverKey,
                                  platform::RegView::Force64);
    // Set exactly once; the device event is left alone.
    QCOMPARE(open.wait(0), platform::WaitResult::Signalled);
    // The wait before this one took the signal, so a second signal would be needed for this one to
    // succeed.
    QCOMPARE(open.wait(0), platform::WaitResult::TimedOut);
    QCOMPARE(connect.wait(0), platform::WaitResult::TimedOut);
}

void MainWindowFrameTest::deviceThatCannotOpenShowsNotice()
{
    const QString path = SimulatedTablets::interfacePath(0x5201, 2, 0x42);
    auto device = SimulatedTablets::addDevice(path, SimulatedTablets::Identity());
    m_BusPaths.push_back(path.toStdString());
    // More failures than one, so opening the device again does not succeed after the first
    // refusal.
    device->failNextOpens(10);
    QStringList texts;
    // Started before the window, because its constructor may already be waiting in the dialog, and
    // nothing after it would run until that is closed.
    AnswerNextDialog(&texts);
    MainWindow window;
    QTRY_COMPARE(texts.size(), 1);
    QVERIFY2(texts.first().contains(QLatin1String("root permissions")), qPrintable(texts.first()));
}

void MainWindowFrameTest::shutdownStopsDevicesInSlotOrderThenActionThread()
{
    const QString first = SimulatedTablets::interfacePath(0x5201, 2, 0x51);
    const QString second = SimulatedTablets::interfacePath(0x5201, 2, 0x52);
    const QString third = SimulatedTablets::interfacePath(0x5201, 2, 0x53);
    SimulatedTablets::Identity one, two, three;
    one.address = QByteArray::fromHex("0000000000a1");
    two.address = QByteArray::fromHex("0000000000a2");
    three.address = QByteArray::fromHex("0000000000a3");
    auto a = SimulatedTablets::addDevice(first, one);
    auto b = SimulatedTablets::addDevice(second, two);
    auto c = SimulatedTablets::addDevice(third, three);
    m_BusPaths = {first.toStdString(), second.toStdString(), third.toStdString()};
    // Filled by the reply handlers, which can be called from other threads, hence the mutex. Both
    // are declared outside the block so that they outlive the window whose shutdown writes to
    // them.
    QStringList order;
    std::mutex orderMutex;
    {
        auto window = std::make_unique<MainWindow>();
        QVERIFY(window->IsActionThreadRunning());
        CTablet* middle = nullptr;
        // -1 stands for not found, so a missing device fails the comparisons below.
        int slotA = -1, slotC = -1;
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            for (int slot = 0; slot < kTabletSlotCount; ++slot) {
                CTablet* tablet = TabletSlots::at(slot);
                if (!tablet)
                    continue;
                // Sorts the filled slots: number 1 is the middle one, the first other is slotA and
                // the last other slotC. With slots 0, 1 and 2 filled this gives 0 and 2; a fourth
                // device in slot 3 would make slotC 3 and fail the check.
                if (slot == 1)
                    middle = tablet;
                else if (slotA < 0)
                    slotA = slot;
                else
                    slotC = slot;
            }
        }
        QCOMPARE(slotA, 0);
        QCOMPARE(slotC, 2);
        QVERIFY(middle);
        // Slot 1 goes: devices remain in slots 0 and 2.
        TabletSlots::store(1, nullptr);
        // The tablet leaves the slot table and the name list before it is deleted, so neither
        // still leads to a freed object during the shutdown.
        TabletSlots::takeName(middle);
        delete middle;
        // Set only now, so what was written to the device while the window started is not in the
        // list. The first three bytes are noted as hex behind the device's letter, and the empty
        // result means that no reply is sent.
        a->setReplyHandler([&order, &orderMutex](const std::vector<std::uint8_t>& bytes) {
            std::lock_guard<std::mutex> lock(orderMutex);
            order << QString("a ") + QByteArray(reinterpret_cast<const char*>(bytes.data()), 3).toHex();
            return std::vector<std::vector<std::uint8_t>>();
        });
        c->setReplyHandler([&order, &orderMutex](const std::vector<std::uint8_t>& bytes) {
            std::lock_guard<std::mutex> lock(orderMutex);
            order << QString("c ") + QByteArray(reinterpret_cast<const char*>(bytes.data()), 3).toHex();
            return std::vector<std::vector<std::uint8_t>>();
        });
        // A QPointer turns null when its object is destroyed, so it can be checked after the
        // window is gone.
        QPointer<DataAction> action = window->dataAction();
        // The whole shutdown runs inside this call; the window is held by a pointer so that it can
        // be destroyed here, with the variables of this block still in reach.
        window.reset();
        QVERIFY(action.isNull()); // the thread deleted it on its way out
    }
    // Both stop commands, in slot order.
    QStringList stops;
    for (const QString& write : std::as_const(order)) {
        // The shutdown may write other things too, so only the stop commands are picked out. Their
        // order among themselves is kept.
        if (write.endsWith(QLatin1String("02b002")))
            stops << write;
    }
    QCOMPARE(stops, QStringList({"a 02b002", "c 02b002"}));
}

int main(int argc, char** argv)
{
    // Made before the application and destroyed after it, as locals go in reverse order, so the
    // test environment is in place for as long as Qt is in use.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    MainWindowFrameTest test(env);
    // The number of failed tests becomes the exit code, so 0 means that all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "MainWindowFrameTest.moc"
