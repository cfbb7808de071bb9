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
#include "platform/DisplayDevices.h"
#include "platform/HidEnumerator.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/mapping/MappingModel.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/widgets/MenuCombox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QListWidget>
#include <QMutexLocker>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>
#include <unistd.h>

using namespace WindowDevices;

namespace {

const QString kBuiltProgram = QStringLiteral(STYLORA_PROGRAM_DIR);
const char* const kPenMonitorId = "MONITOR\\ZYL0930\\{4d36e96e-e325-11ce-bfc1-08002be10318}\\0001";
constexpr int kPenTablet = 16;
constexpr int kPenDisplay = 48;
constexpr int kTabletWidth = 1000;  // hundredths of an inch
constexpr int kTabletHeight = 625;
const QColor kAreaOutline(255, 195, 15);
const QColor kPictureKeys(0x76, 0x76, 0x76);
const QColor kPictureBody(0x33, 0x33, 0x33);

// An adapter with a monitor (a made-up id unless given), so that its display record is filled.
platform::DisplayAdapter Adapter(int x, int y, int width, int height, const std::string& monitorId = {},
                                 int orientation = 0)
{
    static int monitors = 0;
    const std::string id = monitorId.empty() ? "MONITOR\\ABC" + std::to_string(1000 + ++monitors) + "\\{x}\\0001"
                                             : monitorId;
    return ScriptedAdapter(x, y, width, height, id, orientation);
}

struct Mapping {
    int id = 0;
    QRect screen;
    QRect work;
    int orientation = 0;
};

void SetMapping(TABLETXMLDATA* data, const Mapping& m)
{
    QMutexLocker lock(&g_MappingMutex);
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
    const PICTUREFILEDATA pictures[4] = {{50, 100, 151, 111}, {81, 102, 80, 110}, {44, 98, 151, 111}, {82, 97, 80, 110}};
    std::memcpy(data->PictureFiles, pictures, sizeof pictures);
}

int PreferenceSaves(const SimulatedTablets::FakeStore& store)
{
    return int(store.calls.filter(QRegularExpression(QStringLiteral("^preference"))).size());
}

bool Near(const QColor& got, const QColor& want, int tolerance = 3)
{
    return qAbs(got.red() - want.red()) <= tolerance && qAbs(got.green() - want.green()) <= tolerance
        && qAbs(got.blue() - want.blue()) <= tolerance;
}

QStringList ComboTexts(const QComboBox* combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// The real settings store behind the device's saves, with the preference saves counted.
class CountingStore : public SettingsStoreCalls {
public:
    int preferenceSaves = 0;
    int SavePreferenceConfig(DEVICEXMLDATA* root, int type) override
    {
        ++preferenceSaves;
        return SettingsStoreCalls::SavePreferenceConfig(root, type);
    }
};

} // namespace

class MappingPageTest : public QObject {
    Q_OBJECT

public:
    explicit MappingPageTest(const AppTestEnvironment& env) : m_Env(env) {}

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
    void portionDialogsCancelledChangeNothing();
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

private:
    std::unique_ptr<CTablet> PageTablet(const Mapping& mapping, int type = kPenTablet);
    MainWindow* NewWindow(const std::vector<platform::DisplayAdapter>& adapters);

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    NamingStore m_Store;
    std::unique_ptr<MainWindow> m_Window;
    std::vector<std::string> m_BusPaths;
};

void MappingPageTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
    platform::HidEnumerator::setSystemDevicesIncluded(false);
}

void MappingPageTest::init()
{
    m_Store = NamingStore();
    SettingsStoreCalls::setForTesting(&m_Store);
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080)});
}

void MappingPageTest::cleanup()
{
    m_Window.reset();
    DropAll();
    for (const std::string& path : m_BusPaths)
        platform::SimulatedHidBus::instance().remove(path);
    m_BusPaths.clear();
    SettingsStoreCalls::setForTesting(nullptr);
    DisplayList::SetScriptedAdaptersForTesting({});
    QMutexLocker lock(&g_MappingMutex);
    std::memset(static_cast<void*>(g_DisplayTable), 0, sizeof g_DisplayTable);
}

// A pen tablet of 1000 x 625 hundredths of an inch with its settings record, not in a slot.
std::unique_ptr<CTablet> MappingPageTest::PageTablet(const Mapping& mapping, int type)
{
    auto tablet = std::make_unique<CTablet>();
    tablet->m_DeviceAttributes.TabletType = qint16(type);
    tablet->AddSubDevice(Sub(type, 0x31));
    tablet->m_DeviceAttributes.Width = kTabletWidth;
    tablet->m_DeviceAttributes.Height = kTabletHeight;
    TABLETXMLDATA* data = tablet->GetTabletXmlData();
    if (data) {
        SetPenTabletPictures(data);
        SetMapping(data, mapping);
    }
    m_Store.calls.clear();
    return tablet;
}

MainWindow* MappingPageTest::NewWindow(const std::vector<platform::DisplayAdapter>& adapters)
{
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
    QTest::newRow("wider than the tablet") << QRect(0, 0, 1920, 1080) << tablet << QRect(0, 31, 1000, 562);
    QTest::newRow("upright monitor") << QRect(1920, 0, 1080, 1920) << tablet << QRect(324, 0, 351, 625);
    QTest::newRow("0 x 0 portion: no aspect") << QRect(100, 100, 0, 0) << tablet << tablet;
    QTest::newRow("no height") << QRect(0, 0, 1920, 0) << tablet << tablet;
    QTest::newRow("negative width") << QRect(0, 0, -1920, 1080) << tablet << tablet;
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
    QTest::newRow("anything else") << QRect(0, 31, 1000, 561) << int(MappingModel::DefinePortion);
}

// Binding derives the tablet-area entry and saves nothing.
void MappingPageTest::tabletAreaIndexOnBinding()
{
    QFETCH(QRect, work);
    QFETCH(int, index);
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), work, 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    QCOMPARE(page.tabletCombo()->currentIndex(), index);
    QCOMPARE(page.tabletAreaIndex(), index);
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
    QTest::addColumn<QPoint>("keyAt"); // the picture's express keys, in page pixels
    QTest::newRow("0") << 0 << 0 << QRect(0, 0, 1000, 625) << QRect(50, 100, 151, 111) << QPoint(35, 119);
    // A quarter turn clockwise: the keys on the left come to the top.
    QTest::newRow("1") << 1 << 1 << QRect(0, 0, 625, 1000) << QRect(81, 102, 80, 110) << QPoint(147, 90);
    QTest::newRow("3") << 3 << 3 << QRect(0, 0, 625, 1000) << QRect(82, 97, 80, 110) << QPoint(96, 216);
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
    QCOMPARE(page.tabletPixmap().width() > page.tabletPixmap().height(), shown % 2 == 0);

    const QImage grab = page.grab().toImage();
    SaveGrab(grab, QStringLiteral("mapping-orientation-%1").arg(stored));
    QVERIFY2(Near(grab.pixelColor(keyAt), kPictureKeys, 12), qPrintable(grab.pixelColor(keyAt).name()));
    // Just inside the active area's corners: the area's colour (under the work area's veil),
    // not the body's; just outside: the body.
    const QRect inner = picture.adjusted(3, 3, -3, -3);
    for (const QPoint& p : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        QVERIFY2(!Near(grab.pixelColor(p), kPictureBody, 4), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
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
    QTest::newRow("portion 50 high") << 2 << QRect(100, 100, 200, 200) << 0 << monitor << 1;
    QTest::newRow("portion 50 x 51 stays") << 2 << QRect(100, 100, 200, 204) << 2 << QRect(100, 100, 200, 204) << 0;
    QTest::newRow("area off its monitor") << 1 << QRect(1800, 0, 400, 300) << 1 << monitor << 0;
    QTest::newRow("0 x 0 area") << 1 << QRect(0, 0, 0, 0) << 1 << monitor << 0;
    QTest::newRow("no height") << 1 << QRect(10, 10, 400, 0) << 1 << monitor << 0;
    QTest::newRow("the monitor itself") << 1 << monitor << 1 << monitor << 0;
    QTest::newRow("the desktop, under another id") << 2 << monitor << 0 << monitor << 0;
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
    QCOMPARE(ComboTexts(page.screenCombo()), (QStringList{"All Displays", "Display1(0,0,1920,1080)", "Portion"}));
    QCOMPARE(page.screenCombo()->currentIndex(), entry);
    QCOMPARE(page.displayIndex(), entry);
    const MappingModel::Fields fields = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(fields.screenMappingId, entry);
    QCOMPARE(fields.screenArea, area);
    QCOMPARE(page.screenArea(), area);
    QCOMPARE(PreferenceSaves(m_Store), saves);
}

// With "Screen Ration" shown, another display's aspect gives another work area, saved.
void MappingPageTest::screenRatioFollowsTheDisplay()
{
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)});
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 31, 1000, 562), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    QCOMPARE(page.tabletCombo()->currentIndex(), int(MappingModel::ScreenRatio));

    page.screenCombo()->setCurrentIndex(2);
    emit page.screenCombo()->activated(2);
    const MappingModel::Fields fields = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(fields.screenMappingId, 2);
    QCOMPARE(fields.screenArea, QRect(1920, 0, 1280, 1024));
    QCOMPARE(fields.workArea, QRect(109, 0, 781, 625));
    QCOMPARE(page.workAreaPreview(), QRect(50 + 109 * 151 / 1000, 100, 781 * 151 / 1000, 111));
    QCOMPARE(PreferenceSaves(m_Store), 2); // the screen area, then the work area

    // Back to the full tablet, then another display: the work area stays.
    page.tabletCombo()->setCurrentIndex(MappingModel::FullTablet);
    emit page.tabletCombo()->activated(MappingModel::FullTablet);
    emit page.screenCombo()->activated(1);
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).workArea, QRect(0, 0, 1000, 625));
    QCOMPARE(PreferenceSaves(m_Store), 4);

    // The reset: all displays and the full tablet.
    page.ResetMapping();
    QCOMPARE(page.screenCombo()->currentIndex(), 0);
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(0, 0, 3200, 1080));
}

// Until the area dialogs come, "Portion" and "Define Portion" are cancelled: the combo boxes
// go back and nothing is written.
void MappingPageTest::portionDialogsCancelledChangeNothing()
{
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    const MappingModel::Fields before = MappingModel::Read(*tablet->GetTabletXmlData());
    page.screenCombo()->setCurrentIndex(2);
    emit page.screenCombo()->activated(2);
    page.tabletCombo()->setCurrentIndex(1);
    emit page.tabletCombo()->activated(1);
    QCOMPARE(page.screenCombo()->currentIndex(), 1);
    QCOMPARE(page.tabletCombo()->currentIndex(), 0);
    const MappingModel::Fields after = MappingModel::Read(*tablet->GetTabletXmlData());
    QCOMPARE(after.screenArea, before.screenArea);
    QCOMPARE(after.workArea, before.workArea);
    QCOMPARE(after.screenMappingId, before.screenMappingId);
    QCOMPARE(PreferenceSaves(m_Store), 0);
    // An index beyond the entries does nothing.
    page.SetScreenIndex(3);
    page.SetScreenIndex(-1);
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

void MappingPageTest::allDisplaysOutlineInTheGrab()
{
    auto tablet = PageTablet({1, QRect(0, 0, 1920, 1080), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping page(nullptr);
    page.SetTablet(tablet.get(), false);
    emit page.screenCombo()->activated(0);
    QCOMPARE(page.previewRect(0), QRect(290, 20, 480, 270));
    QCOMPARE(page.screenAreaPreview(), QRect(291, 21, 478, 268));
    const QImage grab = page.grab().toImage();
    SaveGrab(grab, QStringLiteral("mapping-all-displays"));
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
    page.SetTablet(nullptr, false);
    QVERIFY(!page.GetTablet());
    emit page.screenCombo()->activated(0);
    emit page.tabletCombo()->activated(MappingModel::ScreenRatio);
    page.SetScreenArea(QRect(1, 2, 3, 4));
    page.ResetMapping();
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(0, 0, 1920, 1080));
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).workArea, QRect(0, 0, 1000, 625));
    QCOMPARE(PreferenceSaves(m_Store), 0);
    (void)page.grab();

    // A device without sub-devices leaves the page as it was.
    CTablet empty;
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
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    const DEVICEATTRIBUTES device = tablet->m_DeviceAttributes;
    std::atomic<bool> stop{false};
    std::atomic<int> copies{0};
    std::thread reader([&] {
        PenMapping mapping;
        while (!stop.load()) {
            mapping.update(*data, device, 0.0f, 0.0f);
            copies.fetch_add(1);
        }
    });
    for (int i = 0; i < 60; ++i) {
        page.SetScreenIndex(i % 3);
        if (i % 7 == 0)
            emit page.tabletCombo()->activated(i % 2 == 0 ? MappingModel::FullTablet : MappingModel::ScreenRatio);
    }
    while (copies.load() == 0)
        std::this_thread::yield();
    stop = true;
    reader.join();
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
    PreferencesMapping* page = window.form()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(ComboTexts(page->screenCombo()), (QStringList{"All Displays", "Display1(0,0,1920,1080)",
                                                          "Display2(1920,0,2560,1440)", "Portion"}));
    store.preferenceSaves = 0;

    page->screenCombo()->setCurrentIndex(2);
    emit page->screenCombo()->activated(2);
    {
        QMutexLocker lock(&g_MappingMutex);
        QCOMPARE(data->SX, qint16(1920));
        QCOMPARE(data->SY, qint16(0));
        QCOMPARE(data->SW, qint16(2560));
        QCOMPARE(data->SH, qint16(1440));
        QCOMPARE(data->ScreenMappingId, qint16(2));
    }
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
    SetMapping(tablet->GetTabletXmlData(), {0, QRect(0, 0, 4480, 1440), QRect(0, 0, 1000, 625), 0});
    PreferencesMapping* page = window.form()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->screenCombo()->currentIndex(), 0);
    m_Store.calls.clear();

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
    PreferencesMapping* page = window.form()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->screenCombo()->count(), 3);
    const QString key = RecordText(tablet->GetTabletXmlData()->key);
    QVERIFY(LastScreenMapping::write(key, 2, {1920, 0, 2560, 1440, 2}));

    DisplayList::SetScriptedAdaptersForTesting({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    window.onDeskScreenChanged(0);
    QCOMPARE(page->screenCombo()->count(), 4);
    QCOMPARE(page->screenCombo()->currentIndex(), 2);
    QCOMPARE(MappingModel::Read(*tablet->GetTabletXmlData()).screenArea, QRect(1920, 0, 2560, 1440));

    // The pen display on a monitor turned a quarter.
    m_Window.reset();
    DropAll();
    MainWindow& second = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 1080, 1920, kPenMonitorId, 1)});
    CTablet* display = PutTablet(second, 0, kPenDisplay);
    Arrive(display, kPenDisplay, 0x55);
    QCOMPARE(second.currentTablet(), display);
    second.onDeskScreenChanged(0);
    QCOMPARE(MappingModel::Read(*display->GetTabletXmlData()).orientation, 1);
    QByteArray lowLag = QByteArray::fromHex("02b50005090001");
    lowLag.resize(32, '\0');
    display->ReceiveTabletPackets(reinterpret_cast<quint8*>(lowLag.data()), int(lowLag.size()));
    QCOMPARE(display->DisplayState().LowLag, quint8(1));
    second.onDeskScreenChanged(0);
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
    QAbstractButton* own = group->button(1);
    QCOMPARE(own->objectName(), QStringLiteral("DisplaySwitchCheckBox2"));
    own->click();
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
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

void MappingPageTest::penDisplayMonitorPicker()
{
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 1080, 1920, {}, 1),
                                     Adapter(3000, 0, 1280, 1024)});
    Ui::MainWindow* ui = window.form();
    QVERIFY(ui->RgbAppliedBtnDis1->isHidden() && ui->RgbAppliedBtnDis1->isEnabled());
    QVERIFY(ui->RgbAppliedBtnDis11->isHidden() && ui->RgbAppliedBtnDis11->isEnabled());
    QVERIFY(ui->DisplaySwitchLabelText->isHidden());
    QByteArray mode(sizeof(DISPLAYDATA::DevMode), '\x5a');
    {
        QMutexLocker lock(&g_MappingMutex);
        std::memcpy(g_DisplayTable[2].DevMode, mode.constData(), size_t(mode.size()));
        g_DisplayTable[0].SwitchEnabled = 0;
    }
    emit ui->comboBox_mapping_display->MenuComboxActiveItem(1);
    {
        QMutexLocker lock(&g_MappingMutex);
        const DISPLAYDATA& pen = g_DisplayTable[0];
        QCOMPARE(pen.PenDisplayIndex, qint16(2));
        QCOMPARE(pen.DisplayOrientation, g_DisplayTable[2].DisplayOrientation);
        QCOMPARE(pen.DisplayOrientation, quint8(1));
        QCOMPARE(pen.ScreenWidth, g_DisplayTable[2].ScreenWidth);
        QCOMPARE(pen.ScreenHeight, g_DisplayTable[2].ScreenHeight);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(pen.DevMode), int(sizeof pen.DevMode)), mode);
        QCOMPARE(pen.SwitchEnabled, quint8(1));
    }
    // An entry that names no monitor changes nothing.
    window.on_mapping_display_IndexChanged(3);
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
    SimulatedTablets::addDevice(path, identity);
    MainWindow& window = *NewWindow({Adapter(0, 0, 1920, 1080), Adapter(1920, 0, 2560, 1440)});
    QTRY_VERIFY(InSlot(0) && InSlot(0)->GetTabletXmlData());
    CTablet* tablet = InSlot(0);
    PreferencesMapping* page = window.form()->widget_mapping;
    page->SetTablet(tablet, false);
    QCOMPARE(page->GetTablet(), tablet);

    platform::SimulatedHidBus::instance().remove(path.toStdString());
    m_BusPaths.clear();
    QTRY_VERIFY(!InSlot(0));
    QVERIFY(!page->GetTablet());
    QVERIFY(!page->GetTabletXmlData());
    m_Store.calls.clear();
    emit page->screenCombo()->activated(2);
    emit page->tabletCombo()->activated(MappingModel::ScreenRatio);
    page->repaint();
    QCOMPARE(PreferenceSaves(m_Store), 0);
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("STYLORA_OBJECT_NAMESPACE"))
        qputenv("STYLORA_OBJECT_NAMESPACE", "mappingpage-test-" + QByteArray::number(qint64(getpid())));
    AppTestEnvironment env;
    QApplication app(argc, argv);
    MappingPageTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "MappingPageTest.moc"
