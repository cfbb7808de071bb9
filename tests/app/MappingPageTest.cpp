// The mapping page and the mapping model: the aspect fit and the derived tablet-area choice,
// the orientation of the picture and the work area's frame, the display entries with the
// stored screen area checked on binding (a portion too small to show, an area off its
// monitor, an id of a monitor gone), the writes under g_MappingMutex with their saves, and the
// window's slots around the page: the display-switch function (message 402), the desktop
// change, the display-switch boxes and the pen display's monitor picker.
//
// The page alone gets its screens through ScreenTables::SetNativeScreens; the window's come
// from scripted adapters (DisplayList). Devices are CTablets put in their slots by hand
// (WindowDevices), or opened on the simulated bus where a device must go away through it.
// Named objects live in a namespace of this process (STYLORA_OBJECT_NAMESPACE).

#include "app/DisplayList.h"
#include "app/startup/ProgramStart.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/ActionCode.h"
#include "engine/action/PenMapping.h"
#include "engine/devices/DisplayTable.h"
#include "engine/devices/LastScreenMapping.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/hid/EventRing.h"
#include "platform/DisplayDevices.h"
#include "platform/HidEnumerator.h"
#include "platform/Registry.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/app/WindowTestFixture.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/mapping/MappingModel.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/ExportSuccessMessageBox.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/mapping/ScreenSettingDialog.h"
#include "ui/mapping/ScreenSettingWidget.h"
#include "ui/mapping/WorkAreaSettingWidget.h"
#include "ui/mapping/WorkareaSettingDlg.h"
#include "ui/pen/PentabletWidget.h"
#include "app/window/MyLrc.h"
#include "ui/widgets/MenuCombox.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/VegaSettingQSlider.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QMutexLocker>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <unistd.h>

using namespace WindowDevices;

namespace {

// The adapter with this id stands for the pen display's own monitor in the tests that need one.
// Adapters made without an id get a made-up one, so which monitor is the pen display's is settled
// by this string alone and not by its place in the list.
const char* const kPenMonitorId = "MONITOR\\ZYL0930\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001";
constexpr int kPenTablet = 16;
constexpr int kPenDisplay = 48;
constexpr int kTabletWidth = 1000;  // hundredths of an inch
// Many expected rectangles below rest on this 1000 x 625 size, a ratio of 1.6. A 1920 x 1080
// screen (about 1.78) is wider, so its fit loses height; a 1280 x 1024 one (1.25) is narrower, so
// its fit loses width. Changing either number means working out those rectangles again.
constexpr int kTabletHeight = 625;
const QColor kAreaOutline(255, 195, 15);
// Both greys are looked for in the drawn tablet picture: the express keys show how the picture is
// turned, and the body shows where its active area ends. They are compared with a tolerance
// through Near, since drawing and scaling may shift a channel a little.
const QColor kPictureKeys(0x76, 0x76, 0x76);
const QColor kPictureBody(0x33, 0x33, 0x33);

// An adapter with a monitor (a made-up id unless given), so that its display record is filled.
platform::DisplayAdapter Adapter(int x, int y, int width, int height, const std::string& monitorId = {},
                                 int orientation = 0)
{
    // The counter lives as long as the process, so no two adapters share a made-up id, even across
    // tests. It moves only when no id is given: the first such adapter becomes ABC1001, the next
    // ABC1002.
    static int monitors = 0;
    const std::string id = monitorId.empty() ? "MONITOR\\ABC" + std::to_string(1000 + ++monitors) + "\\{x}\\0001"
                                             : monitorId;
    return ScriptedAdapter(x, y, width, height, id, orientation);
}

// The mapping fields of a settings record in plain types, for SetMapping. A test that leaves out
// the last value gets orientation 0, as resetAllRestoresEachDevice does.
struct Mapping {
    int id = 0;
    QRect screen;
    QRect work;
    int orientation = 0;
};

// The record must not be null. All fields are written in one hold of the mapping mutex, so another
// thread that takes it sees either the old mapping or the new one. A caller that also needs
// g_TabletsMutex takes that one first, as resetAllRestoresEachDevice does; the checks there lock
// in the same order.
void SetMapping(TABLETXMLDATA* data, const Mapping& m)
{
    QMutexLocker lock(&g_MappingMutex);
    // The record keeps 16-bit signed numbers, so a value above 32767 would not survive the cast.
    // The largest used here is the 4480 of two monitors side by side.
    data->ScreenMappingId = qint16(m.id);
    data->SX = qint16(m.screen.x());
    data->SY = qint16(m.screen.y());
    data->SW = qint16(m.screen.width());
    data->SH = qint16(m.screen.height());
    data->TX = qint16(m.work.x());
    data->TY = qint16(m.work.y());
    data->TW = qint16(m.work.width());
    data->TH = qint16(m.work.height());
    data->Orientation = qint16(m.orientation);
}

// The pictures' rectangles as the shipped PenTablet template has them.
void SetPenTabletPictures(TABLETXMLDATA* data)
{
    // The index is the orientation: entry 0 is the upright picture, 1 and 3 are the quarter turns,
    // which is why those two are taller than wide. orientationTurnsFrameAndPicture_data expects
    // entries 0, 1 and 3 with these same numbers, so the two places must change together.
    const PICTUREFILEDATA pictures[4] = {{50, 100, 151, 111}, {81, 102, 80, 110}, {44, 98, 151, 111}, {82, 97, 80, 110}};
    std::memcpy(data->PictureFiles, pictures, sizeof pictures);
}

// The fake store logs its calls as text, and the anchor counts only those that begin with the
// word. The log runs on through a test, so a test clears it after its set-up or compares against
// the running total.
int PreferenceSaves(const SimulatedTablets::FakeStore& store)
{
    return int(store.calls.filter(QRegularExpression(QStringLiteral("^preference"))).size());
}

bool Near(const QColor& got, const QColor& want, int tolerance = 3)
{
    // Each channel must lie within the tolerance, limits included: with the default 3, a wanted
    // 0x76 accepts 0x73 to 0x79. The alpha channel is not looked at.
    return qAbs(got.red() - want.red()) <= tolerance && qAbs(got.green() - want.green()) <= tolerance
        && qAbs(got.blue() - want.blue()) <= tolerance;
}

// Gives the entries in their order, so one comparison checks the texts, the order and the count
// together.
QStringList ComboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

void SaveGrab(const QImage& image, const QString& name)
{
    // Pictures are written only when the variable names a folder. The result of the save is not
    // looked at, so a folder that cannot be written does not fail a test.
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// A pen tip touching down at a point of the tablet in slot, as the decoder gives it.
EVENTDATA TipDown(int slot, const QPoint& point)
{
    // Value-initialised, so the fields not named below are zero and no leftover stack bytes reach
    // the action thread.
    EVENTDATA e{};
    e.TabletIndex = slot;
    e.Flags = EventFlag::PenData | EventFlag::PenButtons;
    e.Status = 0xA1;
    e.X = quint32(point.x());
    e.Y = quint32(point.y());
    e.Pressure = 500;
    // The same bit is set as changed and as down, which makes this the moment of contact. With the
    // bit in the change mask but not in the state it would be a release.
    e.BtnChange = 1;
    e.BtnState = 1;
    return e;
}

// Answers the next modal dialog once its loop runs (a dialog the answer leaves open is
// rejected); gives up after five seconds.
void AnswerDialog(std::function<void(QDialog*)> answer)
{
    // 500 polls of 10 ms make the five seconds. The function only arms the timer and returns, so
    // it has to be called before the step that opens the dialog: that step blocks in the dialog's
    // own event loop, and the timer fires inside it.
    constexpr int kAnswerPollMs = 10;
    constexpr int kAnswerGiveUpPolls = 500;
    // On the heap because it must outlive this call; the callback disposes of it.
    auto* timer = new QTimer;
    // The counter is shared because a lambda's captured copies are const in its call operator,
    // while the pointed-to number can still be counted up.
    auto polls = std::make_shared<int>(0);
    timer->setInterval(kAnswerPollMs);
    QObject::connect(timer, &QTimer::timeout, [timer, polls, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The count goes up only while no dialog is found. The first 499 empty polls return here
        // and the 500th falls through to the clean-up below.
        if (!dialog && ++*polls < kAnswerGiveUpPolls)
            return;
        // Stopped before the answer runs, because an answer may spin the event loop itself
        // (captureThroughTheActionThread waits with QTRY) and a live timer would then answer the
        // same dialog again. The deletion is deferred since the running lambda belongs to the
        // timer's connection.
        timer->stop();
        timer->deleteLater();
        if (!dialog)
            return;
        // The answer may close the dialog and so have it destroyed. The guarded pointer is null in
        // that case, and the check after the answer does not touch a dead object.
        QPointer<QDialog> open(dialog);
        answer(dialog);
        // Without this, a dialog whose answer failed halfway or left it open would keep the test
        // blocked in the dialog's loop.
        if (open && open->isVisible())
            open->reject();
    });
    timer->start();
}

// The real settings store behind the device's saves, with the preference saves counted.
class CountingStore : public SettingsStoreCalls {
public:
    // Tests set this to zero after their set-up, so that only the saves of the step being tested
    // are counted.
    int preferenceSaves = 0;
    int SavePreferenceConfig(DEVICEXMLDATA* root, int type) override
    {
        ++preferenceSaves;
        return SettingsStoreCalls::SavePreferenceConfig(root, type);
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// every data row, so no test may rely on what an earlier one left. A slot named with _data
// supplies the rows of the slot of the same name.
class MappingPageTest : public QObject, private WindowTestFixture {
    Q_OBJECT

public:
    explicit MappingPageTest(const AppTestEnvironment& env) : WindowTestFixture(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The model and the page alone.
    void aspectFit_data();
    void aspectFit();
    void tabletAreaIndexOnBinding_data();
    void tabletAreaIndexOnBinding();
    void orientationTurnsFrameAndPicture_data();
    void orientationTurnsFrameAndPicture();
    void storedScreenAreaCheckedOnBinding_data();
    void storedScreenAreaCheckedOnBinding();
    void screenRatioFollowsTheDisplay();
    void portionDialogsAcceptedOrCancelled();
    void allDisplaysOutlineInTheGrab();
    void unboundPageWritesNothing();
    void pageWritesWhileTheActionThreadCopies();

    // The window's slots.
    void displayChoiceReachesConfigXml();
    void message402StepsTheDisplayEntry();
    void desktopChangeRefreshesTheMapping();
    void displaySwitchBoxes();
    void penDisplayMonitorPicker();
    void removedDeviceUnbindsThePage();
    void workAreaAcceptedReachesConfigXml();
    void captureThroughTheActionThread();
    void captureEndsWhenTheDeviceChanges();

    // The preference pages.
    void preferencePageFollowsTheDevice_data();
    void preferencePageFollowsTheDevice();
    void sleepTime();
    void disableButtonsReachesConfigXml_data();
    void disableButtonsReachesConfigXml();
    void restoreDisplay_data();
    void restoreDisplay();
    void restorePenTablet_data();
    void restorePenTablet();
    void resetAllRestoresEachDevice_data();
    void resetAllRestoresEachDevice();
    void resetDisplayPerTab_data();
    void resetDisplayPerTab();
    void handedness();

private:
    // A device on the simulated bus, which the window opens when it is made.
    std::shared_ptr<platform::SimulatedHidDevice> Plug(int type, const QByteArray& address);
    // The plugged device once the window has opened it and its preference page is chosen;
    // null when that did not happen.
    CTablet* OpenPlugged(MainWindow& window);
    // The caller owns the device. The tests declare it before the page, so the page, which points
    // at it, is destroyed first.
    std::unique_ptr<CTablet> PageTablet(const Mapping& mapping, int type = kPenTablet);
    // The window belongs to m_Window; the returned pointer is good until the next NewWindow call
    // or a reset. The adapters are scripted before the window is made, so that it finds them in
    // its constructor.
    MainWindow* NewWindow(const std::vector<platform::DisplayAdapter>& adapters);

    std::unique_ptr<MainWindow> m_Window;
};

void MappingPageTest::initTestCase()
{
    // A failure here makes Qt Test leave out all the tests. The host's own HID devices are kept
    // away so that a tablet plugged into the machine cannot take a slot the tests count on.
    QVERIFY(SetUpWindowTests(HostHidDevices::LeftOut));
}

void MappingPageTest::init()
{
    UseNewStore();
    // The one-monitor desktop the page-only tests start from. A test that needs two monitors sets
    // them again before it makes its page, as the entries are built from these rectangles.
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080)});
}

void MappingPageTest::cleanup()
{
    // The window goes first because its pages point at the devices dropped next. Adapters,
    // registry folder and display table follow once no window is there to read them.
    m_Window.reset();
    DropDevices();
    DisplayList::SetScriptedAdaptersForTesting({});
    // handedness() points the registry at a folder of its own, and a failing check returns from it
    // at once. Undoing it here keeps a failure there from reaching the tests after it.
    platform::Registry::setStorageDirectory({});
    // The table is global, and tests write switch flags and mode bytes into it, so it is cleared
    // between them. The lock is taken last, after the window is gone, so it does not cover the
    // window's destruction.
    QMutexLocker lock(&g_MappingMutex);
    std::memset(static_cast<void*>(g_DisplayTable), 0, sizeof g_DisplayTable);
}

std::shared_ptr<platform::SimulatedHidDevice> MappingPageTest::Plug(int type, const QByteArray& address)
{
    return PlugPen(type, address, 0x60);
}

CTablet* MappingPageTest::OpenPlugged(MainWindow& window)
{
    // Opening happens while the event loop runs and is only complete when all three hold: the
    // device is in its slot, it has its settings record, and the window lists it. Waiting for the
    // slot alone could go on with a device that has no record yet.
    if (!QTest::qWaitFor([&] { return InSlot(0) && InSlot(0)->GetTabletXmlData() && window.pentabletWidgets().size() == 1; },
                         10000))
        return nullptr;
    CTablet* tablet = InSlot(0);
    // Position 1 is the first listed device; with two devices the other one is at 2 (see
    // resetAllRestoresEachDevice).
    window.onSelectpreferenceItem(tablet->m_DeviceAttributes.TabletType, 1);
    // The choice may not have taken effect, so the window is asked what is current. Callers check
    // the result for null before they use it.
    return window.currentTablet() == tablet ? tablet : nullptr;
}

// A pen tablet of 1000 x 625 hundredths of an inch with its settings record, not in a slot.
std::unique_ptr<CTablet> MappingPageTest::PageTablet(const Mapping& mapping, int type)
{
    auto tablet = std::make_unique<CTablet>();
    tablet->m_DeviceAttributes.TabletType = qint16(type);
    // The sub-device is added before the record is asked for: a device without sub-devices has
    // none to show, as unboundPageWritesNothing checks with an empty one.
    tablet->AddSubDevice(Sub(type, 0x31));
    tablet->m_DeviceAttributes.Width = kTabletWidth;
    tablet->m_DeviceAttributes.Height = kTabletHeight;
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    if (data) {
        SetPenTabletPictures(data);
        SetMapping(data, mapping);
    }
    // Cleared last, so that calls logged while the device was put together are not counted as
    // saves made by the page.
    m_Store.calls.clear();
    return tablet;
}

MainWindow* MappingPageTest::NewWindow(const std::vector<platform::DisplayAdapter>& adapters)
{
    // This must come before the window is made, or its constructor would find the previous list of
    // monitors.
    DisplayList::SetScriptedAdaptersForTesting(adapters);
    m_Window = std::make_unique<MainWindow>();
    return m_Window.get();
}

// --- the model and the page alone -------------------------------------------------------

void MappingPageTest::aspectFit_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("tablet");
    QTest::addColumn<QRect>("fit");
    const QRect tablet(0, 0, kTabletWidth, kTabletHeight);
    // The full width is kept and the height follows: 1000 * 1080 / 1920 = 562.5, cut to 562. The
    // rest is split evenly: (625 - 562) / 2 = 31.5, cut to 31.
    QTest::newRow("wider than the tablet") << QRect(0, 0, 1920, 1080) << tablet << QRect(0, 31, 1000, 562);
    // Here the height is kept: 625 * 1080 / 1920 = 351.6, cut to 351, and x = (1000 - 351) / 2 =
    // 324. The monitor's place on the desktop, x 1920, has no effect on the fit.
    QTest::newRow("upright monitor") << QRect(1920, 0, 1080, 1920) << tablet << QRect(324, 0, 351, 625);
    // In this row and the next two the screen has a side that is zero or negative, so there is no
    // ratio to divide by; the whole tablet is the answer.
    QTest::newRow("0 x 0 portion: no aspect") << QRect(100, 100, 0, 0) << tablet << tablet;
    QTest::newRow("no height") << QRect(0, 0, 1920, 0) << tablet << tablet;
    QTest::newRow("negative width") << QRect(0, 0, -1920, 1080) << tablet << tablet;
    // The same screen on the quarter-turned tablet: 625 * 1080 / 1920 = 351 high, placed at y =
    // (1000 - 351) / 2 = 324.
    QTest::newRow("turned tablet") << QRect(0, 0, 1920, 1080) << QRect(0, 0, 625, 1000) << QRect(0, 324, 625, 351);
    QTest::newRow("tablet without size") << QRect(0, 0, 1920, 1080) << QRect() << QRect();
}

void MappingPageTest::aspectFit()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, tablet);
    QFETCH(QRect, fit);
    QCOMPARE(MappingModel::AspectFit(screen, tablet), fit);
}

void MappingPageTest::tabletAreaIndexOnBinding_data()
{
    QTest::addColumn<QRect>("work");
    QTest::addColumn<int>("index");
    QTest::newRow("full tablet") << QRect(0, 0, 1000, 625) << int(MappingModel::FullTablet);
    QTest::newRow("aspect fit") << QRect(0, 31, 1000, 562) << int(MappingModel::ScreenRatio);
    // One unit lower than the fit of 562. The comparison is exact, so a work area that nearly has
    // the screen's ratio still counts as a portion chosen by the user.
    QTest::newRow("anything else") << QRect(0, 31, 1000, 561) << int(MappingModel::DefinePortion);
}

// Binding derives the tablet-area entry and saves nothing.
void MappingPageTest::tabletAreaIndexOnBinding()
{
    QFETCH(QRect, work);
    QFETCH(int, index);
    // Id 1 is the entry of the only monitor, since entry 0 stands for all displays. The stored
    // screen area is valid, so a save seen at the end could only come from the derived tablet
    // area.
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), work, 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    QCOMPARE(page.tabletCombo()->currentIndex(), index);
    QCOMPARE(page.tabletAreaIndex(), index);
    // The entry texts are compared letter by letter, and their order is that of the model's
    // values: FullTablet 0, DefinePortion 1, ScreenRatio 2. The index checks above rely on that
    // match.
    QCOMPARE(ComboTexts(page.tabletCombo()), (QStringList{"Full Tablet Area", "Define Portion", "Screen Ration"}));
    // The work area on the picture of the full tablet (50, 100, 151, 111).
    QCOMPARE(page.workAreaPreview(), MappingModel::WorkAreaPreview(work, QRect(0, 0, 1000, 625), QRect(50, 100, 151, 111)));
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

void MappingPageTest::orientationTurnsFrameAndPicture_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("picture");
    // These points lie outside the active rectangle, on the side where the keys should be: for 0,
    // x 35 is left of 50; for 1, y 90 is above 102; for 3, y 216 is below 97 + 110 = 207. A
    // picture turned the wrong way would show the body there or nothing.
    QTest::addColumn<QPoint>("keyAt"); // the picture's express keys, in page pixels
    QTest::newRow("0") << 0 << 0 << QRect(0, 0, 1000, 625) << QRect(50, 100, 151, 111) << QPoint(35, 119);
    // A quarter turn clockwise: the keys on the left come to the top.
    QTest::newRow("1") << 1 << 1 << QRect(0, 0, 625, 1000) << QRect(81, 102, 80, 110) << QPoint(147, 90);
    QTest::newRow("3") << 3 << 3 << QRect(0, 0, 625, 1000) << QRect(82, 97, 80, 110) << QPoint(96, 216);
    // A stored orientation outside the known range must not index past the four picture
    // rectangles. The page then shows everything as for 0, and the two rows try one value above
    // the range and one below it.
    QTest::newRow("7 draws as 0") << 7 << 0 << QRect(0, 0, 1000, 625) << QRect(50, 100, 151, 111) << QPoint(35, 119);
    QTest::newRow("-1 draws as 0") << -1 << 0 << QRect(0, 0, 1000, 625) << QRect(50, 100, 151, 111) << QPoint(35, 119);
}

// The frame, the picture rectangle and the picture follow the orientation; the shipped
// rectangle of each orientation covers the picture's active area.
void MappingPageTest::orientationTurnsFrameAndPicture()
{
    QFETCH(int, stored);
    QFETCH(int, shown);
    QFETCH(QRect, frame);
    QFETCH(QRect, picture);
    QFETCH(QPoint, keyAt);
    // The work area is set to the whole frame, so in either orientation the entry must be the full
    // tablet and the preview must equal the picture rectangle.
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), frame, stored});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    QCOMPARE(page.orientation(), shown);
    QCOMPARE(page.picturePath(), QStringLiteral(":/image/Res/PenTablet_mapping.png"));
    QCOMPARE(page.tabletRect(), frame);
    QCOMPARE(page.pictureRect(), picture);
    QCOMPARE(page.tabletCombo()->currentIndex(), int(MappingModel::FullTablet));
    QCOMPARE(page.workAreaPreview(), picture);
    QVERIFY(!page.tabletPixmap().isNull());
    // The same picture file serves all orientations, and the page turns it. Even values leave it
    // wider than high, odd ones make it higher than wide.
    QCOMPARE(page.tabletPixmap().width() > page.tabletPixmap().height(), shown % 2 == 0);

    const QImage grab = page.grab().toImage();
    SaveGrab(grab, QStringLiteral("mapping-orientation-%1").arg(stored));
    QVERIFY2(Near(grab.pixelColor(keyAt), kPictureKeys, 12), qPrintable(grab.pixelColor(keyAt).name()));
    // Just inside the active area's corners: the area's colour (under the work area's veil),
    // not the body's; just outside: the body.
    const QRect inner = picture.adjusted(3, 3, -3, -3);
    for (const QPoint& p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        QVERIFY2(!Near(grab.pixelColor(p), kPictureBody, 4), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
    // Four pixels outside, on the body: for the same rectangle the two points are (46, 96) and
    // (204, 214). Together with the inner corners they pin the shipped rectangle to the drawn area
    // to within a few pixels.
    const QRect outer = picture.adjusted(-4, -4, 4, 4);
    for (const QPoint& p : {outer.topLeft(), outer.bottomRight()})
        QVERIFY2(Near(grab.pixelColor(p), kPictureBody, 4), qPrintable(grab.pixelColor(p).name()));
}

void MappingPageTest::storedScreenAreaCheckedOnBinding_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QRect>("area");   // the record's screen area afterwards
    QTest::addColumn<int>("saves");
    const QRect monitor(0, 0, 1920, 1080);
    // One 1920 x 1080 monitor: its preview is 480 x 270, a quarter.
    QTest::newRow("portion 49 wide") << 2 << QRect(100, 100, 196, 400) << 0 << monitor << 1;
    // 200 / 4 and 200 / 4 give a preview of 50 x 50, which still counts as too small, while the
    // next row's 50 x 51 stays. So a width of 50 is enough but a height of 50 is not; the row
    // before fails on its width of 196 / 4 = 49.
    QTest::newRow("portion 50 high") << 2 << QRect(100, 100, 200, 200) << 0 << monitor << 1;
    QTest::newRow("portion 50 x 51 stays") << 2 << QRect(100, 100, 200, 204) << 2 << QRect(100, 100, 200, 204) << 0;
    // 1800 + 400 = 2200 reaches past the monitor's right edge at 1920. The id is valid, so the
    // entry stays and the area becomes the whole monitor.
    QTest::newRow("area off its monitor") << 1 << QRect(1800, 0, 400, 300) << 1 << monitor << 0;
    QTest::newRow("0 x 0 area") << 1 << QRect(0, 0, 0, 0) << 1 << monitor << 0;
    QTest::newRow("no height") << 1 << QRect(10, 10, 400, 0) << 1 << monitor << 0;
    QTest::newRow("the monitor itself") << 1 << monitor << 1 << monitor << 0;
    // With one monitor, id 2 is the portion entry. An area equal to the whole desktop is shown as
    // all displays instead, and the area itself needs no change.
    QTest::newRow("the desktop, under another id") << 2 << monitor << 0 << monitor << 0;
    // One monitor gives the entries 0 to 2, so id 3 points past them, as it would after a second
    // monitor was unplugged. Binding falls back to all displays, and so it does for the negative
    // id.
    QTest::newRow("id of a monitor gone") << 3 << QRect(1920, 0, 2560, 1440) << 0 << monitor << 0;
    QTest::newRow("negative id") << -4 << QRect(1920, 0, 2560, 1440) << 0 << monitor << 0;
}

// Binding checks the stored screen area: only a portion too small to show is saved (as all
// displays); anything else is put right in memory and saved with the next change.
void MappingPageTest::storedScreenAreaCheckedOnBinding()
{
    QFETCH(int, id);
    QFETCH(QRect, stored);
    QFETCH(int, entry);
    QFETCH(QRect, area);
    QFETCH(int, saves);
    auto tablet = PageTablet({id, stored, QRect(0, 0, 1000, 625), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    // The list is built as all displays, one entry per monitor, then the portion, so the portion's
    // index is the number of monitors plus one.
    QCOMPARE(ComboTexts(page.screenCombo()), (QStringList{"All Displays", "Display1(0,0,1920,1080)", "Portion"}));
    QCOMPARE(page.screenCombo()->currentIndex(), entry);
    QCOMPARE(page.displayIndex(), entry);
    // The record is read back as well as the page, since a page that only displayed the right area
    // would leave the wrong one in use by whoever reads the record.
    const MappingModel::Fields fields = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(fields.screenMappingId, entry);
    QCOMPARE(fields.screenArea, area);
    QCOMPARE(page.screenArea(), area);
    QCOMPARE(PreferenceSaves(m_Store), saves);
}

// With "Screen Ration" shown, another display's aspect gives another work area, saved.
void MappingPageTest::screenRatioFollowsTheDisplay()
{
    // Two monitors of different ratios, so that a change of display must change the fitted work
    // area.
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 31, 1000, 562), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    QCOMPARE(page.tabletCombo()->currentIndex(), int(MappingModel::ScreenRatio));

    page.screenCombo()->setCurrentIndex(2);
    // QComboBox emits activated only when a user picks an entry, not on setCurrentIndex, so the
    // test sets the index and then emits the signal itself. The other tests do the same.
    emit page.screenCombo()->activated(2);
    const MappingModel::Fields fields = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(fields.screenMappingId, 2);
    QCOMPARE(fields.screenArea, QRect(1920, 0, 1280, 1024));
    // The 5:4 monitor keeps the full height: 625 * 1280 / 1024 = 781.25, cut to 781, and x = (1000
    // - 781) / 2 = 109.5, cut to 109.
    QCOMPARE(fields.workArea, QRect(109, 0, 781, 625));
    // The work area is scaled onto the picture with integer division: 109 * 151 / 1000 = 16, so x
    // is 66, and 781 * 151 / 1000 = 117 wide. The height is the whole 111 of the picture.
    QCOMPARE(page.workAreaPreview(), QRect(50 + 109 * 151 / 1000, 100, 781 * 151 / 1000, 111));
    QCOMPARE(PreferenceSaves(m_Store), 2); // the screen area, then the work area

    // Back to the full tablet, then another display: the work area stays.
    page.tabletCombo()->setCurrentIndex(MappingModel::FullTablet);
    emit page.tabletCombo()->activated(MappingModel::FullTablet);
    emit page.screenCombo()->activated(1);
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).workArea, QRect(0, 0, 1000, 625));
    // Two more than before: one for the tablet area and one for the display. With the full tablet
    // chosen the display does not touch the work area, so the second save of the ratio case does
    // not occur.
    QCOMPARE(PreferenceSaves(m_Store), 4);

    // The reset: all displays and the full tablet.
    page.ResetMapping();
    QCOMPARE(page.screenCombo()->currentIndex(), 0);
    // The desktop is the rectangle around both monitors: 1920 + 1280 = 3200 wide and as high as
    // the taller one, 1080.
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(0, 0, 3200, 1080));
}

// "Portion" and "Define Portion" run the area dialogs: cancelled, the combo boxes go back and
// nothing is written; accepted, the dialog's rectangle is written with one preference save.
void MappingPageTest::portionDialogsAcceptedOrCancelled()
{
    // The order matters: the cancelled dialogs are run first, while the record still holds the
    // starting values that "before" is compared with.
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1000, 625), 0});
    QWidget parent;
    parent.resize(900, 500);
    // The page belongs to the parent widget and is deleted with it. The parent is declared after
    // the device, so both are gone before the device is.
    auto* page = new PreferencesMapping(&parent);
    page->SetTablet(tablet.get(), false);
    const MappingModel::Fields before = MappingModel::Read(*tablet->GetTabletXmlData());

    // Two ways of cancelling are tried, the Escape key here and the cancel button for the work
    // area below. Each answer is armed before the signal that opens its dialog, because that
    // signal returns only once the dialog is closed.
    AnswerDialog([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    page->screenCombo()->setCurrentIndex(2);
    emit page->screenCombo()->activated(2);
    AnswerDialog([](QDialog* dialog) { QTest::mouseClick(dialog->findChild<QPushButton*>("btn_cancel"), Qt::LeftButton); });
    page->tabletCombo()->setCurrentIndex(1);
    emit page->tabletCombo()->activated(1);
    // Both combo boxes had been moved to the dialog entries, so finding 1 and 0 shows that the
    // page put the former entries back.
    QCOMPARE(page->screenCombo()->currentIndex(), 1);
    QCOMPARE(page->tabletCombo()->currentIndex(), 0);
    MappingModel::Fields after = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(after.screenArea, before.screenArea);
    QCOMPARE(after.workArea, before.workArea);
    QCOMPARE(after.screenMappingId, before.screenMappingId);
    QCOMPARE(PreferenceSaves(m_Store), 0);
    // An index beyond the entries does nothing.
    page->SetScreenIndex(3);
    // With one monitor the entries are 0 to 2, so 3 and -1 are the first values outside on either
    // side. Neither may open a dialog, which nothing here would answer.
    page->SetScreenIndex(-1);
    QCOMPARE(PreferenceSaves(m_Store), 0);

    // Accepted: the screen area typed into the dialog.
    QRect given;
    // A failing QVERIFY returns only from this lambda, not from the test. AnswerDialog then
    // rejects the dialog, and the comparisons after it fail in turn.
    AnswerDialog([&given](QDialog* dialog) {
        auto* screen = qobject_cast<ScreenSettingDialog*>(dialog);
        QVERIFY(screen);
        // Taken before the new values are typed, to show that the dialog starts from the area in
        // use, here the whole monitor.
        given = screen->GetScreenRect();
        screen->editor()->spinBoxes().SetValues(QRect(100, 200, 800, 600));
        QTest::mouseClick(screen->okButton(), Qt::LeftButton);
    });
    page->screenCombo()->setCurrentIndex(2);
    emit page->screenCombo()->activated(2);
    QCOMPARE(given, QRect(0, 0, 1920, 1080));
    after = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(after.screenArea, QRect(100, 200, 800, 600));
    QCOMPARE(after.screenMappingId, 2);
    QCOMPARE(page->displayIndex(), 2);
    QCOMPARE(PreferenceSaves(m_Store), 1);

    // Accepted: the work area.
    AnswerDialog([](QDialog* dialog) {
        auto* work = qobject_cast<WorkareaSettingDlg*>(dialog);
        QVERIFY(work);
        QCOMPARE(work->GetWorkRect(), QRect(0, 0, 1000, 625));
        work->editor()->spinBoxes().SetValues(QRect(100, 50, 500, 300));
        QTest::mouseClick(work->okButton(), Qt::LeftButton);
    });
    page->tabletCombo()->setCurrentIndex(1);
    emit page->tabletCombo()->activated(1);
    after = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(after.workArea, QRect(100, 50, 500, 300));
    QCOMPARE(page->tabletAreaIndex(), int(MappingModel::DefinePortion));
    // In numbers this is (65, 108, 75, 53): 100 * 151 / 1000 = 15 and 50 * 111 / 625 = 8 are added
    // to the picture's corner, then 500 * 151 / 1000 = 75 and 300 * 111 / 625 = 53. Each division
    // is cut, not rounded.
    QCOMPARE(page->workAreaPreview(), QRect(50 + 100 * 151 / 1000, 100 + 50 * 111 / 625, 500 * 151 / 1000, 300 * 111 / 625));
    QCOMPARE(PreferenceSaves(m_Store), 2);
}

void MappingPageTest::allDisplaysOutlineInTheGrab()
{
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    emit page.screenCombo()->activated(0);
    QCOMPARE(page.previewRect(0), QRect(290, 20, 480, 270));
    // The preview is the monitor at a quarter of its size, and the outline's rectangle lies one
    // pixel inside it on every side: 290 + 1, 20 + 1, 480 - 2, 270 - 2.
    QCOMPARE(page.screenAreaPreview(), QRect(291, 21, 478, 268));
    const QImage grab = page.grab().toImage();
    SaveGrab(grab, QStringLiteral("mapping-all-displays"));
    // The point is on the outline's left edge, x 291, half-way down: 20 + 270 / 2 = 155. The
    // second point, four pixels to the right, must be clear of the line, so the outline is neither
    // missing nor a filled area.
    QVERIFY2(Near(grab.pixelColor(291, 155), kAreaOutline, 4), qPrintable(grab.pixelColor(291, 155).name()));
    // Inside: the veil over the monitor's preview, not the outline.
    QVERIFY(!Near(grab.pixelColor(295, 155), kAreaOutline, 40));
    QCOMPARE(PreferenceSaves(m_Store), 1);
}

// An unbound page (its device's records freed) keeps showing, writes nothing and saves nothing.
void MappingPageTest::unboundPageWritesNothing()
{
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    // A null device unbinds the page. The device itself stays alive in this test, so that its
    // record can be compared afterwards; in the window the records are freed at this point.
    page.SetTablet(nullptr, false);
    QVERIFY(!page.GetTablet());
    emit page.screenCombo()->activated(0);
    emit page.tabletCombo()->activated(MappingModel::ScreenRatio);
    // A direct call, besides the signals above, so that the page's public setters are covered as
    // well as its combo boxes.
    page.SetScreenArea(QRect(1, 2, 3, 4));
    page.ResetMapping();
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(0, 0, 1920, 1080));
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).workArea, QRect(0, 0, 1000, 625));
    QCOMPARE(PreferenceSaves(m_Store), 0);
    (void)page.grab();

    // A device without sub-devices leaves the page as it was.
    CTablet empty;
    // The page was already unbound, so it must stay so: a device that has no record to offer is
    // not taken.
    page.SetTablet(&empty, false);
    QVERIFY(!page.GetTablet());
}

// The action thread copies the mapping fields (PenMapping) while the page writes them.
void MappingPageTest::pageWritesWhileTheActionThreadCopies()
{
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 31, 1000, 562), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    // Taken once on this thread. The record stays where it is for the whole test because nothing
    // frees or replaces it while the reader runs.
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    // A copy, so that the reader touches nothing of the device but its settings record, which is
    // the one thing meant to be shared here.
    const DEVICEATTRIBUTES device = tablet->m_DeviceAttributes;
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    // The reader copies without a pause until it is told to stop, so its copies fall between and
    // beside the page's writes. It only counts them, as a torn copy or a data race is something
    // for a thread checker to report.
    std::thread reader([&] {
        PenMapping mapping;
        while (!stop.load()) {
            mapping.update(*data, device, 0.0f, 0.0f);
            copies.fetch_add(1);
        }
    });
    for (int i = 0; i < 60; ++i) {
        // The values run 0, 1, 2, which are all displays and the two monitors. Entry 3 would be
        // the portion, whose dialog would block the loop.
        page.SetScreenIndex(i % 3);
        // At i = 0, 14, 28 and so on the full tablet is chosen, at 7, 21 and so on the screen's
        // ratio. While the ratio is chosen a change of display writes the work area too, so both
        // groups of fields are written during the copying.
        if (i % 7 == 0)
            emit page.tabletCombo()->activated(i % 2 == 0 ? MappingModel::FullTablet : MappingModel::ScreenRatio);
    }
    // The loop may end before the new thread has run at all. Waiting for one copy makes sure that
    // the reader did its work at least once.
    while (copies.load() == 0)
        std::this_thread::yield();
    stop = true;
    // Joined before any check that could return early: leaving the function with a running
    // std::thread would end the program.
    reader.join();
    // The last step is i = 59, and 59 % 3 = 2, the second monitor.
    QCOMPARE(MappingModel::Read(*data).screenMappingId, 59 % 3);
}

// --- the window's slots ------------------------------------------------------------------

// Choosing a monitor writes its rectangle and id, saved once into config.xml.
void MappingPageTest::displayChoiceReachesConfigXml()
{
    CountingStore store;
    SettingsStoreCalls::setForTesting(&store);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x51);
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    QVERIFY(data);
    QCOMPARE(window.currentTablet(), tablet);
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(ComboTexts(page->screenCombo()), (QStringList{"All Displays", "Display1(0,0,1920,1080)",
                                                          "Display2(1920,0,2560,1440)", "Portion"}));
    // Binding and arrival may save on their own, so the count starts at the point just before the
    // choice.
    store.preferenceSaves = 0;

    page->screenCombo()->setCurrentIndex(2);
    emit page->screenCombo()->activated(2);
    {
        // The scope gives the mutex back before the rest of the test, which goes on to run window
        // code that may want it.
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(data->SX, qint16(1920));
        QCOMPARE(data->SY, qint16(0));
        QCOMPARE(data->SW, qint16(2560));
        QCOMPARE(data->SH, qint16(1440));
        QCOMPARE(data->ScreenMappingId, qint16(2));
    }
    // The id and the four numbers of the rectangle are written as one change, so there is one save
    // and not one per field.
    QCOMPARE(store.preferenceSaves, 1);

    QFile file(g_pXmlConfig->ConfigFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomNodeList mappings = document.elementsByTagName(QStringLiteral("ScreenMapping"));
    QCOMPARE(mappings.size(), 1);
    const QDomElement mapping = mappings.at(0).toElement();
    QCOMPARE(mapping.attribute(QStringLiteral("id")), QStringLiteral("2"));
    QStringList values;
    for (const char* tag : {"SX", "SY", "SW", "SH"})
        values << mapping.firstChildElement(QLatin1String(tag)).text();
    QCOMPARE(values, (QStringList{"1920", "0", "2560", "1440"}));

    // The preferences page shown: its picture under a real display (xvfb-run) for a look.
    window.show();
    window.onClickListItem(window.preferencesItem());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    SaveGrab(window.grab().toImage(), QStringLiteral("mapping-preferences-page"));
}

// Message 402 on the current pen tablet: the next display entry, applied and saved.
void MappingPageTest::message402StepsTheDisplayEntry()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x52);
    // Entry 0 with the rectangle around both monitors, 1920 + 2560 = 4480 by 1440. The page is
    // bound after this, so that it starts from these values.
    SetMapping(tablet->GetTabletXmlData(), {0, QRect(0, 0, 4480, 1440), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->screenCombo()->currentIndex(), 0);
    m_Store.calls.clear();

    // Two monitors give the entries 0 to 3. The step goes from the last monitor back to all
    // displays and leaves out the portion, which would open a dialog in the middle of the user's
    // work.
    const QList<int> expected = {1, 2, 0};
    for (int next : expected) {
        window.ReceivActionMsg(0, ActionCode::DisplaySwitch, 0);
        QCOMPARE(page->screenCombo()->currentIndex(), next);
        QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, page->screenRect(next));
    }
    QCOMPARE(PreferenceSaves(m_Store), 3);

    // A page bound to another device is left alone: the record it shows is not this one's.
    CTablet* other = PutTablet(window, 1, kPenTablet);
    Arrive(other, kPenTablet, 0x53);
    page->SetTablet(other, false);
    m_Store.calls.clear();
    // The message still names slot 0 while the page now shows the device in slot 1, so neither the
    // combo box nor a save may follow from it.
    window.ReceivActionMsg(0, ActionCode::DisplaySwitch, 0);
    QCOMPARE(page->screenCombo()->currentIndex(), 0);
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

// A desktop change: a pen tablet's remembered mapping for the new count of monitors; a pen
// display's orientation from its monitor, half a turn more with low lag.
void MappingPageTest::desktopChangeRefreshesTheMapping()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x54);
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->screenCombo()->count(), 3);
    const QString key = RecordText(tablet->GetTabletXmlData()->key);
    // Mappings are remembered per device key and number of monitors. This one is written under 2
    // while there is one monitor, so it can only come into use after the change below; its last
    // value is the display entry.
    QVERIFY(LastScreenMapping::write(key, 2, {1920, 0, 2560, 1440, 2}));

    DisplayList::SetScriptedAdaptersForTesting({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    // Scripted adapters send no signal of their own, so the test calls the slot that a real change
    // would reach.
    window.onDeskScreenChanged(0);
    QCOMPARE(page->screenCombo()->count(), 4);
    QCOMPARE(page->screenCombo()->currentIndex(), 2);
    // The remembered rectangle replaces the one in use, and the combo box follows it to entry 2.
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(1920, 0, 2560, 1440));

    // The pen display on a monitor turned a quarter.
    m_Window.reset();
    // The devices are dropped only after their window is gone, as in cleanup(). The second half
    // then starts with free slots and a new list of monitors.
    DropAll();
    MainWindow& second = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 1080, 1920, kPenMonitorId, 1)});
    CTablet* display = PutTablet(second, 0, kPenDisplay);
    Arrive(display, kPenDisplay, 0x55);
    QCOMPARE(second.currentTablet(), display);
    second.onDeskScreenChanged(0);
    QCOMPARE(MappingModel::Read(*display->GetTabletXmlData()).orientation, 1);
    QByteArray lowLag = QByteArray::fromHex("02b50005090001");
    // The packet is filled with zeros to a full report of 32 bytes, so that the decoder does not
    // read past the bytes given above.
    lowLag.resize(32, '\0');
    display->ReceiveTabletPackets(reinterpret_cast<quint8*>(lowLag.data()), int(lowLag.size()));
    QCOMPARE(display->DisplayState().LowLag, quint8(1));
    second.onDeskScreenChanged(0);
    // The monitor's quarter turn, 1, plus the half turn, 2, gives 3.
    QCOMPARE(MappingModel::Read(*display->GetTabletXmlData()).orientation, 3);
}

// The pen display's own box stays ticked; another box sets its record's flag, saved for a
// pen display.
void MappingPageTest::displaySwitchBoxes()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080, kPenMonitorId), Adapter(1920, 0, 2560, 1440)});
    CTablet* display = PutTablet(window, 0, kPenDisplay);
    Arrive(display, kPenDisplay, 0x56);
    m_Store.calls.clear();
    QButtonGroup* group = window.displaySwitchGroup();
    // The id of a button is the index of its record in g_DisplayTable, which is what the checks
    // below rely on: button 1 goes with record 1, button 2 with record 2.
    QAbstractButton* own = group->button(1);
    QCOMPARE(own->objectName(), QStringLiteral("DisplaySwitchCheckBox2"));
    own->click();
    // A click would normally clear a ticked box, so finding it ticked shows that the window put it
    // back. The flag stays 1 and nothing is saved.
    QVERIFY(own->isChecked());
    QCOMPARE(PreferenceSaves(m_Store), 0);
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_DisplayTable[1].SwitchEnabled, quint8(1));
    }

    QAbstractButton* other = group->button(2);
    other->click();
    QVERIFY(!other->isChecked());
    {
        QMutexLocker lock(&g_MappingMutex);
        // The flag follows the box both ways: cleared by the first click, set again by the second,
        // with one save for each.
        QCOMPARE(g_DisplayTable[2].SwitchEnabled, quint8(0));
    }
    QCOMPARE(PreferenceSaves(m_Store), 1);
    other->click();
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_DisplayTable[2].SwitchEnabled, quint8(1));
    }
    QCOMPARE(PreferenceSaves(m_Store), 2);

    // With a pen tablet current nothing is saved.
    m_Window.reset();
    DropAll();
    MainWindow& second = *NewWindow({Adapter(0, 0, 1920, 1080, kPenMonitorId), Adapter(1920, 0, 2560, 1440)});
    CTablet* tablet = PutTablet(second, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x57);
    m_Store.calls.clear();
    second.displaySwitchGroup()->button(0)->click();
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(g_DisplayTable[0].SwitchEnabled, quint8(0));
    }
    // The flag in the table has changed all the same, as checked above; only the save depends on
    // the current device being a pen display.
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

void MappingPageTest::penDisplayMonitorPicker()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 1080, 1920, {}, 1),
                                     Adapter(3000, 0, 1280, 1024)});
    Ui::MainWindow* ui = window.form();
    QVERIFY(ui->preferences()->RgbAppliedBtnDis1->isHidden() && ui->preferences()->RgbAppliedBtnDis1->isEnabled());
    QVERIFY(ui->preferences()->RgbAppliedBtnDis11->isHidden() && ui->preferences()->RgbAppliedBtnDis11->isEnabled());
    QVERIFY(ui->preferences()->DisplaySwitchLabelText->isHidden());
    // A pattern that no real mode would have, as long as the field in the record. Finding it in
    // record 0 later shows that the whole block was copied from record 2.
    QByteArray mode(sizeof(DISPLAYDATA::DevMode), '\x5a');
    {
        QMutexLocker lock(&g_MappingMutex);
        std::memcpy(g_DisplayTable[2].DevMode, mode.constData(), size_t(mode.size()));
        // Cleared beforehand, so that the 1 found afterwards must have been set by the picker.
        g_DisplayTable[0].SwitchEnabled = 0;
    }
    // The picker counts the monitors from 0 and the table from 1, with record 0 for the pen
    // display, so entry 1 means record 2.
    emit ui->preferences()->comboBox_mapping_display->MenuComboxActiveItem(1);
    {
        QMutexLocker lock(&g_MappingMutex);
        const DISPLAYDATA& pen = g_DisplayTable[0];
        QCOMPARE(pen.PenDisplayIndex, qint16(2));
        QCOMPARE(pen.DisplayOrientation, g_DisplayTable[2].DisplayOrientation);
        // The chosen monitor is the turned one, so this fixed value shows that the comparison
        // above did not merely match two zeros.
        QCOMPARE(pen.DisplayOrientation, quint8(1));
        QCOMPARE(pen.ScreenWidth, g_DisplayTable[2].ScreenWidth);
        QCOMPARE(pen.ScreenHeight, g_DisplayTable[2].ScreenHeight);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(pen.DevMode), int(sizeof pen.DevMode)), mode);
        QCOMPARE(pen.SwitchEnabled, quint8(1));
    }
    // An entry that names no monitor changes nothing.
    window.on_mapping_display_IndexChanged(3);
    // Three monitors make 0 to 2 the valid entries; 3 and -1 lie just outside. The index kept in
    // record 0 must still be the one picked before.
    window.on_mapping_display_IndexChanged(-1);
    QMutexLocker lock(&g_MappingMutex);
    QCOMPARE(g_DisplayTable[0].PenDisplayIndex, qint16(2));
}

// The page's device goes away through the bus: the page is unbound in the hold that frees the
// records, and a later choice writes and saves nothing (AddressSanitizer watches the rest).
void MappingPageTest::removedDeviceUnbindsThePage()
{
    const QString path = SimulatedTablets::interfacePath(0x5201, 2, 0x48);
    SimulatedTablets::Identity identity;
    identity.type = kPenTablet;
    identity.address = QByteArray::fromHex("0000000000") + char(0x48);
    m_BusPaths.push_back(path.toStdString());
    // The device is on the bus before the window is made, so the window opens it by its normal way
    // in. Only a device opened like this can later go away through the bus.
    SimulatedTablets::addDevice(path, identity);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    QTRY_VERIFY(InSlot(0) && InSlot(0)->GetTabletXmlData());
    CTablet* tablet = InSlot(0);
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->GetTablet(), tablet);

    platform::SimulatedHidBus::instance().remove(path.toStdString());
    m_BusPaths.clear();
    QTRY_VERIFY(!InSlot(0));
    // Checked without waiting. The slot has just been seen empty, so a page still bound here would
    // be pointing at freed records.
    QVERIFY(!page->GetTablet());
    QVERIFY(!page->GetTabletXmlData());
    m_Store.calls.clear();
    // The combo boxes keep their entries after the unbinding, so a user could still pick one; the
    // page has to notice that it has no record.
    emit page->screenCombo()->activated(2);
    emit page->tabletCombo()->activated(MappingModel::ScreenRatio);
    page->repaint();
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

// --- the area dialogs from the window --------------------------------------------------------

// A work area accepted in the dialog reaches config.xml with one preference save.
void MappingPageTest::workAreaAcceptedReachesConfigXml()
{
    CountingStore store;
    SettingsStoreCalls::setForTesting(&store);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x52);
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    QVERIFY(page->GetTabletXmlData());
    store.preferenceSaves = 0;
    const QRect full = page->tabletRect();
    // A centred half of whatever size the device reports, so the values are valid and differ from
    // the full area without fixed numbers.
    const QRect wanted(full.width() / 4, full.height() / 4, full.width() / 2, full.height() / 2);
    AnswerDialog([wanted](QDialog* dialog) {
        auto* work = qobject_cast<WorkareaSettingDlg*>(dialog);
        QVERIFY(work);
        work->editor()->spinBoxes().SetValues(wanted);
        QTest::mouseClick(work->okButton(), Qt::LeftButton);
    });
    page->tabletCombo()->setCurrentIndex(1);
    emit page->tabletCombo()->activated(1);
    QCOMPARE(store.preferenceSaves, 1);

    QFile file(g_pXmlConfig->ConfigFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    // The device's preference element holds it (the default settings keep theirs).
    const QStringList expected{QString::number(wanted.x()), QString::number(wanted.y()),
                               QString::number(wanted.width()), QString::number(wanted.height())};
    // The tag may occur in several places of the file, so each occurrence is taken through its
    // parent and the four values are compared as a group.
    const QDomNodeList xs = document.elementsByTagName(QStringLiteral("TX"));
    int holding = 0;
    for (int i = 0; i < xs.size(); ++i) {
        const QDomElement parent = xs.at(i).parentNode().toElement();
        QStringList values;
        for (const char* tag : {"TX", "TY", "TW", "TH"})
            values << parent.firstChildElement(QLatin1String(tag)).text();
        holding += values == expected ? 1 : 0;
    }
    // Exactly one: none would mean that the area was not saved, and two that it also went into
    // settings that are not this device's.
    QCOMPARE(holding, 1);
}

// Two tip-downs fed to the tablet reach the open dialog through the action thread; the label
// shows the first help text while the capture waits.
void MappingPageTest::captureThroughTheActionThread()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x53);
    {
        // The action thread finds the pen's device by the tablet's key.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const SUBDEVICE sub = Sub(kPenTablet, 0x53);
        // The copy is limited to the shorter of the two fields, so it can neither read past the
        // one nor write past the other. It is done under the devices' mutex, as the action thread
        // looks at the same key.
        std::memcpy(tablet->m_DeviceAttributes.Mac, sub.Mac, qMin(sizeof sub.Mac, sizeof tablet->m_DeviceAttributes.Mac));
    }
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    // SetAreaOk comes from the action thread: its copies are taken on this thread (queued).
    QList<QRect> done;
    // The context object lives on this thread, so the queued lambda runs here and "done" needs no
    // lock. It is declared after the list and so destroyed before it, which cuts the connection
    // while the list still exists.
    QObject receiver;
    connect(tablet, &CTablet::SetAreaOk, &receiver,
            [&done](short x, short y, short width, short height) { done.append(QRect(x, y, width, height)); },
            Qt::QueuedConnection);
    QString labelText;
    QRect captured;
    bool visibleAfterCapture = false;
    AnswerDialog([&](QDialog* dialog) {
        auto* work = qobject_cast<WorkareaSettingDlg*>(dialog);
        QVERIFY(work);
        QTest::mouseClick(work->editor()->setAreaButton(), Qt::LeftButton);
        // Read straight after the click and before any tap, while the first corner is still being
        // waited for.
        labelText = g_pLrc ? g_pLrc->text() : QString();
        // Two tip-downs as the decoder hands them to the action thread.
        for (const QPoint& corner : {QPoint(1000, 2000), QPoint(5000, 6000)})
            EventRing::instance().push(TipDown(0, corner));
        // This wait also runs the event loop, without which the queued signal would not be
        // delivered to the receiver or the dialog.
        QTRY_COMPARE(done.count(), 1);
        QTRY_VERIFY(!work->capturing());
        captured = work->GetWorkRect();
        // Noted before the cancel click: the end of a capture only fills in the rectangle and
        // leaves the dialog open for the user to accept or cancel.
        visibleAfterCapture = work->isVisible();
        QTest::mouseClick(work->cancelButton(), Qt::LeftButton);
    });
    page->tabletCombo()->setCurrentIndex(1);
    emit page->tabletCombo()->activated(1);
    QCOMPARE(labelText, QStringLiteral("Tap the upper-left corner of the work area on your tablet with the pen."));
    QCOMPARE(done.count(), 1);
    // The rectangle shown in the dialog is compared with the one the device announced, so the test
    // does not depend on how pen points are turned into tablet units.
    QCOMPARE(captured, done.at(0));
    QVERIFY(captured.width() > 1 && captured.height() > 1);
    QVERIFY(visibleAfterCapture);
    QCOMPARE(tablet->m_bSetAreaMode.load(), CTablet::SetAreaOff);
    QVERIFY(!g_pLrc->isVisible());
}

// The device changes (PenTabletChange) during a capture after its first tap: the dialog
// closes as cancelled, the mode is off, the label hidden, and the next capture starts at its
// first tap.
void MappingPageTest::captureEndsWhenTheDeviceChanges()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = PutTablet(window, 0, kPenTablet);
    Arrive(tablet, kPenTablet, 0x54);
    PreferencesMapping* page = window.form()->preferences()->widget_mapping;
    page->SetTablet(tablet, false);
    const QRect before = MappingModel::Read(*page->GetTabletXmlData()).workArea;
    bool labelShown = false;
    AnswerDialog([&](QDialog* dialog) {
        auto* work = qobject_cast<WorkareaSettingDlg*>(dialog);
        QVERIFY(work);
        QTest::mouseClick(work->editor()->setAreaButton(), Qt::LeftButton);
        labelShown = g_pLrc && g_pLrc->isVisible();
        // The state after the first tap is set by hand, so that the change arrives between the two
        // corners without needing the action thread.
        tablet->m_bSetAreaMode.store(CTablet::SetAreaCornerTaken);
        emit window.PenTabletChange();
    });
    page->tabletCombo()->setCurrentIndex(1);
    emit page->tabletCombo()->activated(1);
    QVERIFY(labelShown);
    // If the mode stayed at the taken corner, the first tap of the next capture would be read as
    // its second.
    QCOMPARE(tablet->m_bSetAreaMode.load(), CTablet::SetAreaOff);
    QVERIFY(!g_pLrc->isVisible());
    QCOMPARE(page->tabletCombo()->currentIndex(), 0);
    QCOMPARE(MappingModel::Read(*page->GetTabletXmlData()).workArea, before);

    // HideDialog (a device removed) closes the screen-area dialog likewise.
    bool opened = false;
    AnswerDialog([&](QDialog* dialog) {
        // Only the kind of dialog is noted here. The check comes after the dialog has closed,
        // where a failure ends the test itself and not just this lambda.
        opened = qobject_cast<ScreenSettingDialog*>(dialog) != nullptr;
        emit window.HideDialog();
    });
    // The portion is the last entry, however many monitors there are.
    const int portion = page->screenCombo()->count() - 1;
    page->screenCombo()->setCurrentIndex(portion);
    emit page->screenCombo()->activated(portion);
    QVERIFY(opened);
    QVERIFY(page->screenCombo()->currentIndex() != portion);
}

// --- the preference pages ------------------------------------------------------------------

namespace {

// Kept as hex text, the form the report helper is given. Where the device is plugged in, the text
// is turned into the six bytes.
const QByteArray kPrefAddress = QByteArrayLiteral("a0a1a2a3a4a5");

// Keeps only the reports that begin with these two bytes, in the order they were sent. The
// sleep-time reports begin with 02b4 and so do not disturb the comparisons made for a pen display.
QStringList DisplayReports(const platform::SimulatedHidDevice& device)
{
    return SimulatedTablets::writtenHex(device).filter(QRegularExpression(QStringLiteral("^02b5")));
}

QString ReadMenuAlignment()
{
    // Any status but success gives the bracketed text, which equals neither "0" nor "1", so a
    // missing value fails a comparison and shows up in its message.
    std::string value;
    if (platform::Registry::readString(platform::RegHive::CurrentUser,
                                       "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "MenuDropAlignment",
                                       value, platform::RegView::Force64)
        != platform::RegStatus::Ok)
        return QStringLiteral("(none)");
    return QString::fromStdString(value);
}

// The text of the first element of a tag in a device's section of the store's config.xml.
QString ConfigXmlText(CTablet* tablet, const QString& tag)
{
    // The section's name is made from the record's key and the device type, which are read under
    // the devices' mutex. The lock is given back before the file is opened, so no other thread
    // waits on the disk.
    QString section;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        section = CXmlConfig::DeviceElementTag(RecordText(tablet->GetTabletXmlData()->key),
                                               tablet->m_DeviceAttributes.TabletType);
    }
    QFile file(g_pXmlConfig->ConfigFile());
    QDomDocument document;
    if (!file.open(QIODevice::ReadOnly) || !document.setContent(&file))
        return QStringLiteral("(unreadable)");
    const QDomNodeList sections = document.elementsByTagName(section);
    if (sections.isEmpty())
        return QStringLiteral("(no section %1)").arg(section);
    // The search is limited to the device's own section, so the same tag in another device's
    // settings is not picked up. The first match is taken if there are several.
    const QDomNodeList nodes = sections.at(0).toElement().elementsByTagName(tag);
    return nodes.isEmpty() ? QStringLiteral("(none)") : nodes.at(0).toElement().text();
}

} // namespace

void MappingPageTest::preferencePageFollowsTheDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("noStrings");
    QTest::newRow("pen tablet") << 16 << false;
    QTest::newRow("receiver") << int(DeviceType::Receiver) << false;
    QTest::newRow("type 48") << 48 << false;
    QTest::newRow("type 50") << 50 << false;
    QTest::newRow("type 48 without descriptor strings") << 48 << true;
    QTest::newRow("type 50 without descriptor strings") << 50 << true;
}

// The stack page, the rows shown per display type, the separator's place (also in the grab),
// the name's style and the controls switched off without descriptor strings; a page index
// beyond the pages changes only the stack page.
void MappingPageTest::preferencePageFollowsTheDevice()
{
    QFETCH(int, type);
    QFETCH(bool, noStrings);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    Ui::MainWindow* f = window.form();
    CTablet* tablet = PutTablet(window, 0, type);
    // Set before the device arrives, because the window decides on arrival and on choosing the
    // page which controls to switch off.
    tablet->m_bNoDescriptor = noStrings ? 1 : 0;
    // A receiver is only the carrier: what arrives through it is a pen tablet, so its sub-device
    // has that type.
    Arrive(tablet, type == DeviceType::Receiver ? kPenTablet : type, 0x61);
    QVERIFY(tablet->GetTabletXmlData());
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet->GetTabletXmlData()->RotateDisableKey = 1;
        // Stored before the page is chosen, as choosing it fills the controls from the record. The
        // value 2 must also tick the pen tablet's box, although that box itself stores 1 (see
        // disableButtonsReachesConfigXml_data).
        tablet->GetTabletXmlData()->DisableQuickKey = 2;
    }
    window.onSelectpreferenceItem(type, 1);
    QCOMPARE(window.currentTablet(), tablet);
    const bool display = DeviceType::isPenDisplay(type);
    QCOMPARE(f->preferences()->stackedWidget->currentWidget(), display ? f->preferences()->DisplayPage : f->preferences()->TabletPage);
    if (!display) {
        QCOMPARE(f->preferences()->widget_mapping->GetTablet(), tablet);
        QVERIFY(f->preferences()->DisableTabletBtn->isChecked());
        SaveGrab(f->preferences()->TabletPage->grab().toImage(), QStringLiteral("preference-tablet-%1").arg(type));
    } else {
        const bool type50 = type == DeviceType::Display16;
        QCOMPARE(f->preferences()->PrereferDisplayDisableBtnWidget->isHidden(), type50);
        // On type 50 the row is hidden and its box stays unticked, even though the record holds 2.
        QCOMPARE(f->preferences()->PreferDisBtnCheckBox->isChecked(), !type50);
        QCOMPARE(f->preferences()->PreferWakeWithPenLabelWidget->isHidden(), type50);
        QCOMPARE(f->preferences()->DisplaySwitchWidget->isHidden(), type50);
        QCOMPARE(f->preferences()->PreferColorListView->isRowHidden(3), type50);
        QVERIFY(f->preferences()->DisplaySwitchControl->isChecked());
        // The separator sits 25 pixels higher on type 50 (205 instead of 230), matching the colour
        // list, which has one row hidden there.
        const QRect line = type50 ? QRect(125, 205, 120, 1) : QRect(125, 230, 120, 1);
        QCOMPARE(f->preferences()->PreferDispColLine->geometry(), line);
        QCOMPARE(f->preferences()->DisplayNameLabel->text(), QStringLiteral("Tablet 61"));
        QCOMPARE(f->preferences()->DisplayNameLabel->styleSheet(),
                 QStringLiteral("font-size: 26px;color: %1;font-weight: bold;").arg(type50 ? "#000000" : "#f2f2f2"));
        QVERIFY(f->preferences()->VegaDeviceSettingPicture->styleSheet().contains(
            type50 ? "VegaDeviceSettingPicture_RZ.png" : "VegaDeviceSettingPicture.png"));
        // The casts give all entries the same pointer type, which the braced list needs. Each
        // control must be off exactly when the descriptor strings are missing.
        for (QWidget* control : {static_cast<QWidget*>(f->preferences()->VegaBrightSlider), static_cast<QWidget*>(f->preferences()->VegaContrastSlider),
                                 f->preferences()->PreferWakeWithPenLabelWidget, f->preferences()->Tab2MainWidget, f->preferences()->DisplayCtrolsWidget})
            QCOMPARE(control->isEnabled(), !noStrings);
        // These tips appear in place of the working controls, so they are shown only without
        // strings; the brightness slider's own tip below is the other way round.
        for (QWidget* tips : {f->preferences()->PreferTipsButton4, f->preferences()->PreferTipsButton5, f->preferences()->PreferTipsButton6})
            QCOMPARE(tips->isHidden(), !noStrings);
        QCOMPARE(f->preferences()->VegaBrightSlider->GetForm().PreferTipsButton1->isHidden(), noStrings);

        // The separator is on this tab, and a grab draws only the tab that is current.
        f->preferences()->PreferDisplayTabWidget->setCurrentIndex(1);
        const QImage grab = f->preferences()->DisplayPage->grab().toImage();
        SaveGrab(grab, QStringLiteral("preference-display-%1%2").arg(type).arg(noStrings ? "-nostrings" : ""));
        // The point is turned into the page's coordinates because the grab covers the whole page.
        // It lies on the line, ten pixels along, and is compared with the one four pixels above;
        // equal colours would mean that something covers the line.
        const QPoint onLine = f->preferences()->PreferDispColLine->mapTo(f->preferences()->DisplayPage, QPoint(10, 0));
        const QPoint above = onLine - QPoint(0, 4);
        QVERIFY2(grab.pixelColor(onLine) != grab.pixelColor(above),
                 qPrintable(grab.pixelColor(onLine).name() + " at the line, " + grab.pixelColor(above).name() + " above"));
    }

    // A page that does not exist: the stack page follows the type, the device stays.
    window.onSelectpreferenceItem(display ? kPenTablet : kPenDisplay, 7);
    // The type alone chooses the stack page, here the other kind's, while the current device
    // changes only for a position that exists.
    QCOMPARE(f->preferences()->stackedWidget->currentWidget(), display ? f->preferences()->TabletPage : f->preferences()->DisplayPage);
    QCOMPARE(window.currentTablet(), tablet);
    window.onSelectpreferenceItem(type, 0);
    QCOMPARE(window.currentTablet(), tablet);
}

// The sleep slider sends the minutes to the device's address and stores them; a reported time
// is only shown, at the step at or below it.
void MappingPageTest::sleepTime()
{
    auto device = Plug(kPenTablet, QByteArray::fromHex(kPrefAddress));
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = OpenPlugged(window);
    QVERIFY(tablet);
    QSlider* slider = window.form()->preferences()->SleepTimeSlider;
    // Takes the devices' mutex for each reading, since the record is shared with the threads that
    // serve the device.
    const auto stored = [&] {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        return int(tablet->GetTabletXmlData()->SleepTime);
    };
    device->clearWrittenReports();
    // Each step is 30 minutes, so position 2 is 60, the 3c at the end of the command. Position 5
    // is "Never" and is sent and stored as 0.
    slider->setValue(2);
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b408013c", kPrefAddress)});
    QCOMPARE(stored(), 60);
    device->clearWrittenReports();
    slider->setValue(5);
    QCOMPARE(SimulatedTablets::writtenHex(*device), QStringList{SimulatedTablets::report("02b4080100", kPrefAddress)});
    QCOMPARE(stored(), 0);

    device->clearWrittenReports();
    // The step at or below the time (minutes / 30); below one step, or beyond four, "Never".
    const QList<std::pair<int, int>> reported = {{0, 5},   {20, 5},  {90, 3},  {45, 1},  {100, 3}, {59, 1},
                                                 {149, 4}, {150, 5}, {255, 5}, {-30, 5}, {30, 1},  {120, 4}};
    // Some of the pairs worked out: 100 / 30 gives 3, 149 / 30 gives 4, 150 / 30 gives 5 and is
    // beyond the last step, and 20 / 30 gives 0. The last two both end at position 5.
    for (const auto& [minutes, position] : reported) {
        window.UpdatePentabletSleepTimeForUI(minutes);
        QVERIFY2(slider->value() == position, qPrintable(QString::number(minutes)));
    }
    // A reported time must not go out again or change the record. If moving the slider here
    // counted as a choice, the 45 minutes a device reports would be sent back to it as 30.
    QVERIFY(SimulatedTablets::writtenHex(*device).isEmpty());
    QCOMPARE(stored(), 0);
}

void MappingPageTest::disableButtonsReachesConfigXml_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("stored");
    // The same record field holds a different number for each kind of device, 1 for a pen tablet
    // and 2 for a pen display.
    QTest::newRow("pen tablet") << kPenTablet << "1";
    QTest::newRow("pen display") << kPenDisplay << "2";
}

void MappingPageTest::disableButtonsReachesConfigXml()
{
    QFETCH(int, type);
    QFETCH(QString, stored);
    CountingStore store;
    SettingsStoreCalls::setForTesting(&store);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    CTablet* tablet = PutTablet(window, 0, type);
    Arrive(tablet, type, 0x62);
    window.onSelectpreferenceItem(type, 1);
    QCheckBox* box = type == kPenTablet ? window.form()->preferences()->DisableTabletBtn : window.form()->preferences()->PreferDisBtnCheckBox;
    {
        // The box is cleared with its signals off, so that nothing is saved yet. The scope ends
        // before the box is ticked, or the change being tested would be silent as well.
        const QSignalBlocker blocker(box);
        box->setChecked(false);
    }
    store.preferenceSaves = 0;
    box->setChecked(true);
    QCOMPARE(store.preferenceSaves, 1);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(QString::number(tablet->GetTabletXmlData()->DisableQuickKey), stored);
    }
    QCOMPARE(ConfigXmlText(tablet, QStringLiteral("DisableQuickKey")), stored);
}

void MappingPageTest::restoreDisplay_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("panel");
    // The second number is the preset area a restore must choose, which differs between the two
    // types. The test first sets 0, which is neither of them.
    QTest::newRow("type 48") << 48 << 1;
    QTest::newRow("type 50") << 50 << 2;
}

// RESTORE on a pen display: contrast, brightness and the reset command go out first, every
// monitor takes part in switching again, the panel's preset area and the rotation lock reset.
void MappingPageTest::restoreDisplay()
{
    QFETCH(int, type);
    QFETCH(int, panel);
    auto device = Plug(type, QByteArray::fromHex(kPrefAddress));
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440, kPenMonitorId),
                                     Adapter(4480, 0, 1920, 1080)});
    CTablet* tablet = OpenPlugged(window);
    QVERIFY(tablet);
    Ui::MainWindow* f = window.form();
    f->preferences()->VegaBrightSlider->SetValue(40, false);
    f->preferences()->VegaContrastSlider->SetValue(60, false);
    // The boxes are cleared so that finding them all ticked afterwards is the work of the restore.
    for (QAbstractButton* box : window.displaySwitchGroup()->buttons())
        box->setChecked(false);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        data->DisableQuickKey = 2;
        data->RotateDisableKey = 1;
        data->TabletPannelId = 0;
    }
    f->preferences()->DisplaySwitchControl->setChecked(true);
    device->clearWrittenReports();
    m_Store.calls.clear();
    // A null device must be ignored: no report goes out, and the reports checked next come from
    // the second call alone.
    window.RestorePreferenceDefaults(nullptr); // no device: nothing
    QVERIFY(DisplayReports(*device).isEmpty());
    // The settings menu's reset of every default restores a pen display through this call.
    window.RestorePreferenceDefaults(tablet);
    const QStringList reports = DisplayReports(*device);
    QVERIFY2(reports.size() >= 3, qPrintable(reports.join(' ')));
    // The values are 0x32 = 50 for contrast and 0x4b = 75 for brightness, not the 60 and 40 set on
    // the sliders. Only the first three reports are compared, as others may follow.
    QCOMPARE(reports.mid(0, 3), (QStringList{SimulatedTablets::report("02b5010400003200"),
                                             SimulatedTablets::report("02b5010300004b00"),
                                             SimulatedTablets::report("02b5010700000000")}));
    for (QAbstractButton* box : window.displaySwitchGroup()->buttons())
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(!f->preferences()->DisplaySwitchControl->isChecked());
    QVERIFY(!f->preferences()->PreferDisBtnCheckBox->isChecked());
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const TABLETXMLDATA* data = tablet->GetTabletXmlData();
        QCOMPARE(int(data->DisableQuickKey), 0);
        QCOMPARE(int(data->RotateDisableKey), 0);
        // The preset area is read under the mapping mutex, taken after the devices' mutex, the
        // same order as in the other checks that need both.
        QMutexLocker mapping(&g_MappingMutex);
        QCOMPARE(int(data->TabletPannelId), panel);
    }
    QVERIFY(PreferenceSaves(m_Store) >= 1);
}

void MappingPageTest::restorePenTablet_data()
{
    QTest::addColumn<bool>("resetAll");
    QTest::newRow("RESTORE") << false;
    QTest::newRow("Reset All to Default") << true;
}

// RESTORE on a pen tablet: all displays on the full tablet, buttons on, sleep off sent to the
// device's address, one preference save.
void MappingPageTest::restorePenTablet()
{
    QFETCH(bool, resetAll);
    auto device = Plug(kPenTablet, QByteArray::fromHex(kPrefAddress));
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    CTablet* tablet = OpenPlugged(window);
    QVERIFY(tablet);
    Ui::MainWindow* f = window.form();
    PreferencesMapping* page = f->preferences()->widget_mapping;
    // Every setting is moved away from its default first, so that a restore which skips one of
    // them shows. Reports and logged calls from these steps are cleared before the restore.
    page->screenCombo()->setCurrentIndex(2);
    emit page->screenCombo()->activated(2);
    page->tabletCombo()->setCurrentIndex(MappingModel::ScreenRatio);
    emit page->tabletCombo()->activated(MappingModel::ScreenRatio);
    f->preferences()->DisableTabletBtn->setChecked(true);
    f->preferences()->SleepTimeSlider->setValue(2);
    device->clearWrittenReports();
    m_Store.calls.clear();

    // Armed before the click, because the question is modal and the call that opens it does not
    // return until it is answered.
    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    if (resetAll)
        window.ResetAllToDefault();
    else
        f->preferences()->PreferenceRestoreBtn->click();
    QCOMPARE(question.seen, 1);
    QCOMPARE(page->screenCombo()->currentText(), QStringLiteral("All Displays"));
    QCOMPARE(page->tabletCombo()->currentIndex(), int(MappingModel::FullTablet));
    QVERIFY(!f->preferences()->DisableTabletBtn->isChecked());
    QCOMPARE(f->preferences()->SleepTimeSlider->value(), 5);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(int(tablet->GetTabletXmlData()->DisableQuickKey), 0);
        QCOMPARE(int(tablet->GetTabletXmlData()->SleepTime), 0);
    }
    // Only looked for among the reports, as the restore may send others to a pen tablet as well.
    const QString sleepOff = SimulatedTablets::report("02b4080100", kPrefAddress);
    QVERIFY(SimulatedTablets::writtenHex(*device).contains(sleepOff));
    // Mapping, buttons and sleep time are all reset, yet the settings are saved once at the end
    // and not once per item.
    QCOMPARE(PreferenceSaves(m_Store), 1);
}

void MappingPageTest::resetAllRestoresEachDevice_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("two pen tablets") << kPenTablet;
    QTest::newRow("two pen displays") << kPenDisplay;
}

// Reset All to Default with two devices, the first shown: each device's defaults are written
// into its own record and sent to it once (the mapping and sleep time of a pen tablet, the
// contrast, brightness, preset area and rotation lock of a pen display), and the mapping page
// shows the first device again.
void MappingPageTest::resetAllRestoresEachDevice()
{
    QFETCH(int, type);
    const QByteArray addresses[] = {kPrefAddress, QByteArrayLiteral("b0b1b2b3b4b5")};
    const std::shared_ptr<platform::SimulatedHidDevice> devices[] = {Plug(type, QByteArray::fromHex(addresses[0])),
                                                                     Plug(type, QByteArray::fromHex(addresses[1]))};
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    // Both devices have to be open, with records, and listed. Starting with one of them would
    // leave the other out of the reset.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return InSlot(0) && InSlot(0)->GetTabletXmlData() && InSlot(1) && InSlot(1)->GetTabletXmlData()
                && window.pentabletWidgets().size() == 2;
        },
        10000));
    CTablet* tablets[2] = {};
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < 2; ++i) {
            // The two devices may take the slots in either order, so they are matched by their
            // path. After this, tablets[i], devices[i] and addresses[i] all mean the same device.
            if (InSlot(slot)->m_strFullDevicePath == QString::fromStdString(m_BusPaths[i]))
                tablets[i] = InSlot(slot);
        }
    }
    QVERIFY(tablets[0] && tablets[1]);
    // The window's list has an order of its own as well, so the position of the first device, 1 or
    // 2, is looked up.
    window.onSelectpreferenceItem(type, window.pentabletWidgets().first()->GetTablet() == tablets[0] ? 1 : 2);
    QCOMPARE(window.currentTablet(), tablets[0]);
    Ui::MainWindow* f = window.form();
    f->preferences()->VegaBrightSlider->SetValue(40, false);
    f->preferences()->VegaContrastSlider->SetValue(60, false);
    {
        // Moved silently, so that the 2 is neither sent nor stored; it serves to show later
        // whether the reset touched the slider.
        const QSignalBlocker blocker(f->preferences()->SleepTimeSlider);
        f->preferences()->SleepTimeSlider->setValue(2);
    }
    for (CTablet* tablet : tablets) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        // This locks the mapping mutex while the devices' mutex is held. The orientation is left
        // out and so becomes 0.
        SetMapping(data, {2, QRect(1920, 0, 2560, 1440), QRect(10, 10, 200, 100)});
        data->DisableQuickKey = 1;
        data->SleepTime = 60;
        data->RotateDisableKey = 1;
        data->TabletPannelId = 0;
    }
    for (const auto& device : devices)
        device->clearWrittenReports();

    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    window.ResetAllToDefault();
    // One question covers both devices; a second one would mean that the user is asked per device.
    QCOMPARE(question.seen, 1);
    // Each device's record, then what each device was sent.
    for (CTablet* tablet : tablets) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const TABLETXMLDATA* data = tablet->GetTabletXmlData();
        // Locked inside the loop, after the devices' mutex, and released with it at the end of
        // each turn.
        QMutexLocker mapping(&g_MappingMutex);
        QCOMPARE(int(data->DisableQuickKey), 0);
        if (type == kPenTablet) {
            QCOMPARE(int(data->ScreenMappingId), 0);
            QCOMPARE(QRect(data->TX, data->TY, data->TW, data->TH),
                     QRect(0, 0, tablet->m_DeviceAttributes.Width, tablet->m_DeviceAttributes.Height));
            QCOMPARE(int(data->SleepTime), 0);
        } else {
            QCOMPARE(int(data->TabletPannelId), 1);
            QCOMPARE(int(data->RotateDisableKey), 0);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const QStringList written = type == kPenTablet ? SimulatedTablets::writtenHex(*devices[i]) : DisplayReports(*devices[i]);
        const QStringList once = type == kPenTablet
            ? QStringList{SimulatedTablets::report("02b4080100", addresses[i])}
            : QStringList{SimulatedTablets::report("02b5010400003200"), SimulatedTablets::report("02b5010300004b00"),
                          SimulatedTablets::report("02b5010700000000")};
        // The count must be one for each report: zero would mean a device was passed over, two
        // that it was reset twice, for instance once on its own and once as the current device.
        for (const QString& report : once)
            QVERIFY2(written.count(report) == 1, qPrintable(QString::number(i) + ": " + written.join(' ')));
    }
    if (type == kPenTablet)
        QCOMPARE(f->preferences()->widget_mapping->GetTablet(), tablets[0]);
    // The slider shows a pen tablet's setting, so the reset of pen displays leaves it at 2. The
    // contrast slider below is the opposite case: 50 after a pen display's reset, untouched at 60
    // otherwise.
    QCOMPARE(f->preferences()->SleepTimeSlider->value(), type == kPenTablet ? 5 : 2);
    QCOMPARE(f->preferences()->VegaContrastSlider->GetValue(), type == kPenDisplay ? 50 : 60);
}

void MappingPageTest::resetDisplayPerTab_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Quick Actions") << 0;
    QTest::newRow("Color Settings") << 1;
    QTest::newRow("Display Controls") << 2;
}

void MappingPageTest::resetDisplayPerTab()
{
    QFETCH(int, tab);
    auto device = Plug(kPenDisplay, QByteArray::fromHex(kPrefAddress));
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440, kPenMonitorId)});
    CTablet* tablet = OpenPlugged(window);
    QVERIFY(tablet);
    Ui::MainWindow* f = window.form();
    {
        // The blockers last to the end of the block, so both boxes are cleared without sending or
        // writing anything.
        const QSignalBlocker wake(f->preferences()->PreferWakeWithPenCheckBox);
        f->preferences()->PreferWakeWithPenCheckBox->setChecked(false);
        const QSignalBlocker hand(f->preferences()->PreferDisBtnVirtualControl);
        f->preferences()->PreferDisBtnVirtualControl->setChecked(false);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        tablet->GetTabletXmlData()->TabletPannelId = 0;
    }
    // The button resets only what belongs to the current tab, so this choice decides which of the
    // cases below applies.
    f->preferences()->PreferDisplayTabWidget->setCurrentIndex(tab);
    device->clearWrittenReports();
    m_Store.calls.clear();
    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    // Only the colour tab shows this notice. It is armed for every tab, so that one appearing
    // where it should not is counted and closed instead of blocking the test.
    WhenUp<ExportSuccessMessageBox> notice([](ExportSuccessMessageBox* box) { box->accept(); });
    f->preferences()->ResetDisplay->click();
    QCOMPARE(question.seen, 1);
    // Adobe RGB is applied after the reset, with its notice.
    QCOMPARE(notice.seen, tab == 1 ? 1 : 0);
    const QStringList reports = DisplayReports(*device);
    // Taken after the click and held to the end of the test, since the record is read in several
    // of the cases. The reports were collected before it.
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    switch (tab) {
    case 0:
        QVERIFY2(reports.contains(SimulatedTablets::report("02b5010502000100")), qPrintable(reports.join(' ')));
        QVERIFY(f->preferences()->PreferWakeWithPenCheckBox->isChecked());
        QCOMPARE(PreferenceSaves(m_Store), 1);
        break;
    case 1:
        // The whole list is compared, so the order counts: the reset command first, then the
        // colour choice. Sent the other way round, the reset could undo the choice.
        QCOMPARE(reports, (QStringList{SimulatedTablets::report("02b5010700000000"),
                                       SimulatedTablets::report("02b5010101000100")}));
        QCOMPARE(f->preferences()->PreferColorListView->currentRow(), 0);
        QCOMPARE(PreferenceSaves(m_Store), 0);
        break;
    // The braces give the lock below a scope of its own; without them a label added after this
    // case could not be jumped to past its initialisation.
    case 2: {
        QVERIFY(f->preferences()->PreferDisBtnVirtualControl->isChecked());
        QCOMPARE(ReadMenuAlignment(), QStringLiteral("0"));
        QVERIFY(!window.MenuDropAlignment());
        QMutexLocker mapping(&g_MappingMutex);
        QCOMPARE(int(data->TabletPannelId), 1);
        break;
    }
    }
}

// The handedness toggle writes the system's menu alignment; a failed write changes nothing.
void MappingPageTest::handedness()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080)});
    QCheckBox* toggle = window.form()->preferences()->PreferDisBtnVirtualControl;
    // Cleared first so that the next line is a real change: setting a box to the state it already
    // has emits no signal, and nothing would be written.
    toggle->setChecked(false);
    toggle->setChecked(true);
    QCOMPARE(ReadMenuAlignment(), QStringLiteral("0"));
    QVERIFY(!window.MenuDropAlignment());
    toggle->setChecked(false);
    // The stored value is the reverse of the box: ticked gives "0", cleared gives "1". The
    // window's own flag follows the stored value.
    QCOMPARE(ReadMenuAlignment(), QStringLiteral("1"));
    QVERIFY(window.MenuDropAlignment());

    // A registry folder that cannot be made (a file is in its place).
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("registry")));
    // Opening for writing creates the empty file. With a plain file at that path, no folder of
    // that name can be made, so the write below has to fail.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::Registry::setStorageDirectory(dir.filePath(QStringLiteral("registry")).toStdString());
    // Besides keeping the expected message out of the log, this makes the test fail if the message
    // never comes.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("MenuDropAlignment.*failed, error")));
    toggle->setChecked(true);
    // The box goes back and the window's flag stays, so what is shown still agrees with what is
    // stored.
    QVERIFY(!toggle->isChecked());
    QVERIFY(window.MenuDropAlignment());
    // The first folder is put back before the reading, which then shows that the earlier value is
    // unchanged.
    platform::Registry::setStorageDirectory({});
    QCOMPARE(ReadMenuAlignment(), QStringLiteral("1"));
}

int main(int argc, char** argv)
{
    // The namespace must be set before the environment below is made. The process id keeps runs
    // side by side from sharing named objects, and a value set from outside is respected, so a
    // caller can choose its own.
    if (qEnvironmentVariableIsEmpty("STYLORA_OBJECT_NAMESPACE"))
        qputenv("STYLORA_OBJECT_NAMESPACE", "mappingpage-test-" + QByteArray::number(qint64(getpid())));
    // Declared first and so destroyed last, after the test and the application object, both of
    // which may still use what it set up.
    AppTestEnvironment env;
    QApplication app(argc, argv);
    MappingPageTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "MappingPageTest.moc"
