// The home page's banner and cells, the settings menu and renaming.
//
// The banner carousel (ImagePlay) reads a Picture folder in the test's home: its dots, its
// still and animated pictures, its buttons and the links it opens (through the desktop's URL
// handler, which a recorder takes). The window runs with its action thread; its devices are
// CTablets put in their slots by hand whose settings come from the real settings store, whose
// key saves are counted (and can be made to fail). Menus and dialogs are answered from timers.
// With STYLORA_GRAB_DIR set, the home page and the open settings menu are saved as PNG files.

#include "app/startup/ProgramGlobals.h"
#include "app/startup/ProgramStart.h"
#include "app/startup/RegistrySettings.h"
#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "engine/action/AppListNames.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/SettingsStoreCalls.h"
#include "engine/devices/TabletSlots.h"
#include "platform/ProcessList.h"
#include "platform/SimulatedHidBus.h"
#include "records/RecordText.h"
#include "records/SettingsRecords.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/support/AppTestEnvironment.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/AppTestUtil.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/dialogs/EditDeviceName.h"
#include "ui/functions/DialogEnumProcess.h"
#include "ui/functions/EditAppDialog.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/home/HomePenInfoWidget.h"
#include "ui/home/ImagePlay.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/remote/PairDevice.h"
#include "ui/remote/RemoteWidget.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/SettingMenuList.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMovie>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace WindowDevices;

// Evaluated before main runs, since it is a namespace constant. initTestCase hands it to
// installProgram as the folder to install from.
const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
// Device type numbers. For one device the same number goes to PutTablet and to Arrive, and
// onSelectpreferenceItem takes it as well.
constexpr int kPenTablet = 16;
constexpr int kPenDisplay = 48;
constexpr int kKeyPod = 32;
// Twelve hex digits, so six bytes. deleteApplication decodes it for the simulated device's
// identity and appends the same text to the key reports it builds, so the reports keep matching
// the device when this constant changes.
const char* const kPodAddress = "0000000000d1";

// A 1 x 1 GIF (one red pixel): enough for the carousel to play it as an animation.
const QByteArray kGif = QByteArray::fromHex(
    "474946383961010001008000" "00ff0000000000" "21f90400000000002c00000000010001000002024401003b");

// The settings store, whose device key saves are counted and, when asked, fail.
class KeySaveStore : public SettingsStoreCalls {
public:
    // Counts attempts, not successes: the counter goes up before the failure check, so a save made
    // to fail still counts as 1.
    int keySaves = 0;
    bool failKeySaves = false;
    // A failing save returns 0 without reaching the real store, so config.xml is left as it was.
    // Otherwise the call passes through and really writes, which lets renameDevice find the new
    // name in the file.
    int SaveTabletKeyConfig(DEVICEXMLDATA* root, int type) override
    {
        ++keySaves;
        return failKeySaves ? 0 : SettingsStoreCalls::SaveTabletKeyConfig(root, type);
    }
};

// WritePictures and cleanup delete this folder with all its contents, so UserFolder must already
// point into the test's own home when they run.
QString PictureFolder()
{
    return QDir(CGlobalData::UserFolder()).filePath(QStringLiteral("Picture"));
}

// Writes the Picture folder: "name.png" files are 814 x 201 pictures of their colour (in
// turn red, green, blue, ...), ".gif" files the small GIF, ".ini" and ".txt" files the link
// text ("other..." files a link text of their own), and "broken.png" bytes that are no
// picture.
void WritePictures(const QStringList& names, const QByteArray& links = QByteArray())
{
    // The folder is emptied first, so pictures and link files of an earlier test or data row are
    // not counted by the next carousel.
    QDir(PictureFolder()).removeRecursively();
    // A failed QVERIFY in a helper returns from the helper only. The failure is recorded, but the
    // calling test goes on with whatever files exist by then.
    QVERIFY(QDir().mkpath(PictureFolder()));
    // A file written again within the same second keeps its cache key: no stale picture.
    QPixmapCache::clear();
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    // Moves on only for a real PNG and follows the order of names as given, not their sorted
    // order. In Pngs(12) the last file has index 11, and 11 % 6 = 5 gives magenta.
    int colour = 0;
    for (const QString& name : names) {
        const QString path = QDir(PictureFolder()).filePath(name);
        QFile file(path);
        // broken.png is left out here so that it falls through to the last branch and gets bytes
        // that do not decode, under an ending that promises a picture.
        if (name.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) && name != QLatin1String("broken.png")) {
            QImage image(814, 201, QImage::Format_RGB32);
            image.fill(colours[colour++ % colours.size()]);
            QVERIFY(image.save(path, "PNG"));
            continue;
        }
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The order of these tests matters. The prefix "other" is checked before the .ini ending,
        // so other.ini gets its own link text and not the caller's links.
        if (name.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            file.write(kGif);
        else if (name.startsWith(QLatin1String("other")))
            file.write("[ClickLink]\na=https://example.org/other\n");
        else if (name.endsWith(QLatin1String(".ini")) || name.endsWith(QLatin1String(".txt")))
            file.write(links);
        else
            file.write("not a picture");
    }
}

// The numbers are padded to two digits so that name order equals number order: p02.png sorts
// before p10.png, while an unpadded p2.png would sort after p10.png.
QStringList Pngs(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Asks whether the widget was hidden explicitly. isVisible() would be false for every child of a
// window that is not on screen, and several tests never show theirs.
bool Shown(QWidget* widget)
{
    return !widget->isHidden();
}

// Looks through the eight home cells for one that is owned by the item and not hidden; a hidden
// cell does not count even if its owner matches. Returns nullptr when there is none, so callers
// check the result before using it.
HomePenInfoWidget* CellOf(MainWindow& window, QListWidgetItem* item)
{
    const Ui::MainWindow* f = window.form();
    for (HomePenInfoWidget* cell : {f->widget_home_1, f->widget_home_2, f->widget_home_3, f->widget_home_4,
                                    f->widget_home_5, f->widget_home_6, f->widget_home_7, f->widget_home_8}) {
        if (cell && cell->m_pOwner == item && !cell->isHidden())
            return cell;
    }
    return nullptr;
}

// Reads the window's cell data and not the cell widget, so a rename can be checked in the data the
// home page keeps. An item without a cell gives an empty name.
QString CellName(MainWindow& window, QListWidgetItem* item)
{
    for (const HOMECELLDATA& cell : window.homeCellList()) {
        if (cell.owner == item)
            return cell.name;
    }
    return QString();
}

// The menu's entries by id, a separator as -1.
QList<int> MenuLayout(QMenu* menu)
{
    // An entry that carries no data would read as 0, the same as an entry whose id is 0, so the
    // ids alone cannot tell these two apart.
    QList<int> layout;
    for (QAction* action : menu->actions())
        layout << (action->isSeparator() ? -1 : action->data().toInt());
    return layout;
}

// Opens the settings menu with the window's button and runs look on it once it is up; the
// menu is closed afterwards unless look closed it.
void RunSettingsMenu(MainWindow& window, const std::function<void(QMenu*)>& look)
{
    // Set from inside the timer and checked after the click, so a menu that did not open fails the
    // test instead of skipping look unnoticed.
    bool seen = false;
    // The timer is queued before the click because the click returns only after the menu has
    // closed. It fires in the menu's own event loop, while the locals it captures by reference are
    // still alive.
    QTimer::singleShot(0, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        seen = true;
        look(menu);
        // look may have closed the menu itself, as settingsMenuEntriesReachTheirSlots does before
        // it triggers an entry.
        if (menu->isVisible())
            menu->close();
    });
    // Keeps a menu that nobody closes from hanging the test. This timer can outlive the call, so
    // it captures nothing, and with the window as its context it is dropped when the window goes.
    QTimer::singleShot(5000, &window, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    window.form()->btn_setting->click();
    QVERIFY(seen);
}

// The record is shared with other threads, so it is read under the mutex and its text is returned
// as a QString. The caller needs no lock for the result. A device without a record gives an empty
// key.
QString DeviceKey(CTablet* tablet)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    return data ? RecordText(data->key) : QString();
}

// The name held in the device's record, as opposed to the text the window shows. The rename tests
// compare the two to see whether both changed or both stayed.
QString RecordName(CTablet* tablet)
{
    std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
    const TABLETXMLDATA* data = tablet->GetTabletXmlData();
    return data ? RecordText(data->name) : QString();
}

// The names of the sections (the element's children) of config.xml's element of the device key.
QStringList SavedNames(const QString& key)
{
    // Read from disk on each call, so the result shows what was really saved and not what is in
    // memory. A file that is missing or cannot be parsed gives an empty list, just like a device
    // without names.
    QFile file(g_pXmlConfig->ConfigFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QDomDocument document;
    if (!document.setContent(&file))
        return {};
    QStringList names;
    const QDomNodeList devices = document.elementsByTagName(key);
    for (int i = 0; i < devices.size(); ++i) {
        // elementsByTagName finds the key at any depth, but only the direct children of each match
        // are read. A name attribute on a deeper element is not collected, and a section without
        // that attribute is passed over.
        for (QDomElement section = devices.at(i).firstChildElement(); !section.isNull();
             section = section.nextSiblingElement()) {
            if (section.hasAttribute(QStringLiteral("name")))
                names << section.attribute(QStringLiteral("name"));
        }
    }
    return names;
}

} // namespace

// QtTest calls initTestCase once, then init and cleanup around every test function and every data
// row. Each test builds its own MainWindow, ImagePlay or dialog as a local, so that object is gone
// before cleanup resets what is shared: the device slots, the settings store, the pictures and the
// application notes.
class HomeSettingsTest : public QObject {
    Q_OBJECT

public:
    // The environment is kept by reference, so it must outlive the test object; main declares it
    // first for that.
    explicit HomeSettingsTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The banner carousel.
    void bannerPictures_data();
    void bannerPictures();
    void bannerGoesPastTheTenthDot();
    void bannerLinks_data();
    void bannerLinks();
    // The home page in the window.
    void driverVersion_data();
    void driverVersion();
    void homePageGrab();
    void cellClickAndRenameMenu();
    // The settings menu.
    void settingsMenuEntries_data();
    void settingsMenuEntries();
    void settingsMenuOpensLeftwards();
    void settingsMenuEntriesReachTheirSlots_data();
    void settingsMenuEntriesReachTheirSlots();
    // Renaming.
    void renameDialogLimits();
    void renameDevice();
    void renameDialogClosedWhenTheDeviceChanges();
    void renameThatCannotBeSaved();
    void renameRequestsByRow();
    void applicationName();

    void applicationBarFill_data();
    void applicationBarFill();
    void deleteApplication();
    void addApplication();
    void applicationOnEveryPenDevice();

private:
    // A device of type in slot, arrived, with its page.
    PentabletWidget* AddPenDevice(MainWindow& window, int slot, int type, quint8 id);

    const AppTestEnvironment& m_Env;
    // Filled once by initTestCase and removed from disk together with the test object, so the
    // tests share one installed copy of the program.
    QTemporaryDir m_Program;
    // Installed by address in init and taken out again in cleanup, so the store in use does not
    // point at this member after the last test.
    KeySaveStore m_Store;
};

// QtTest runs no test function when a check fails here, so the tests can count on a valid
// environment and an installed program.
void HomeSettingsTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
    // No driver query from the version tests.
    RegistrySettings(g_strDriverRegPath).setValue(QStringLiteral("notcheckupdate"), true);
}

// Runs before each data row too. Since the counter starts at zero and saves succeed, tests can
// compare keySaves with absolute numbers and need to switch on only the failure they want.
void HomeSettingsTest::init()
{
    m_Store.keySaves = 0;
    m_Store.failKeySaves = false;
    SettingsStoreCalls::setForTesting(&m_Store);
}

// Runs after a failed test as well, so nothing set by one test reaches the next. The version
// value, for example, would otherwise replace the fallback that the first row of driverVersion
// expects.
void HomeSettingsTest::cleanup()
{
    DropAll();
    SettingsStoreCalls::setForTesting(nullptr);
    QDir(PictureFolder()).removeRecursively();
    RegistrySettings(g_strDriverRegPath).remove(QStringLiteral("version"));
    g_mapAppListNotes.clear();
    AppListNames::Clear();
}

// Puts a tablet of the type in the slot, lets it arrive with the id and then finds its page by
// comparing tablet pointers. Returns nullptr when the window made no page for it, which callers
// turn into a failure.
PentabletWidget* HomeSettingsTest::AddPenDevice(MainWindow& window, int slot, int type, quint8 id)
{
    CTablet* tablet = PutTablet(window, slot, type);
    Arrive(tablet, type, id);
    for (PentabletWidget* page : window.pentabletWidgets()) {
        if (page->GetTablet() == tablet)
            return page;
    }
    return nullptr;
}

// --- the banner carousel --------------------------------------------------------------------

void HomeSettingsTest::bannerPictures_data()
{
    // The rows are in name order wherever a value belongs to one picture, while files lists them
    // in the order they are written. Dots are 10 px wide and 18 px apart (387, 405, 423), which
    // leaves gaps of 8 px.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QList<int>>("dotXs");
    QTest::addColumn<QList<bool>>("animated");   // per picture, in name order
    QTest::addColumn<bool>("warns");

    // The files are written in reverse order to show that the carousel sorts them. By name, a.gif
    // animates, b.GIF stays still and c.Gif animates, so the spelling of the ending decides.
    QTest::newRow("three pictures, two endings animate")
        << QStringList{"c.Gif", "b.GIF", "a.gif"} << QList<int>{387, 405, 423} << QList<bool>{true, false, true}
        << false;
    QTest::newRow("two pictures") << QStringList{"B.png", "a.png"} << QList<int>{395, 413}
                                  << QList<bool>{false, false} << false;
    // The link file is not counted as a picture, so one remains. A single picture is still
    // counted, but it gets no dots and the built-in banner is shown instead.
    QTest::newRow("one picture and a link file: the built-in banner")
        << QStringList{"a.png", "links.ini"} << QList<int>{} << QList<bool>{false} << false;
    // The broken file costs one warning and is not counted. That again leaves one picture, so this
    // row ends with the built-in banner too.
    QTest::newRow("a file that is no picture is skipped")
        << QStringList{"a.png", "broken.png"} << QList<int>{} << QList<bool>{false} << true;
    QTest::newRow("empty folder") << QStringList{} << QList<int>{} << QList<bool>{} << false;
}

void HomeSettingsTest::bannerPictures()
{
    QFETCH(QStringList, files);
    QFETCH(QList<int>, dotXs);
    QFETCH(QList<bool>, animated);
    QFETCH(bool, warns);

    // Only the row with links.ini writes this text. It gives picture a a link, so that row shows
    // that a press on the built-in banner opens nothing although a link exists.
    WritePictures(files, "[ClickLink]\na=https://example.org/a\n");
    AppTest::OpenedUrls opened;
    // Started before the carousel is built, because the warning about a broken picture comes while
    // its constructor reads the folder.
    LogCapture log;
    ImagePlay play(nullptr);
    const ImagePlay::Form& f = play.GetForm();
    QCOMPARE(play.PictureCount(), int(animated.size()));
    QCOMPARE(log.warnings().size() == 1, warns);
    QCOMPARE(play.Dots().size(), dotXs.size());
    for (int i = 0; i < dotXs.size(); ++i)
        QCOMPARE(play.Dots()[i]->geometry(), QRect(dotXs[i], 172, 10, 10));

    // A row without dots is a row with fewer than two pictures. It is checked in full here and
    // returns, since the walk below needs dots to look at.
    if (dotXs.isEmpty()) {
        // The built-in banner, no buttons, and a press opens nothing.
        QCOMPARE(f.label_scroll->pixmap().toImage(), QPixmap(ImagePlay::kBuiltInBanner).toImage());
        QVERIFY(!Shown(f.ImagePlayNextBtn));
        QVERIFY(!Shown(f.ImagePlayPreViewBtn));
        QTest::mousePress(f.label_scroll, Qt::LeftButton);
        QVERIFY(opened.urls.isEmpty());
        return;
    }
    // Walks forward one picture at a time; index 0 is shown without a click. With three pictures
    // the buttons are: next only at 0, both at 1, previous only at 2.
    for (int i = 0; i < animated.size(); ++i) {
        if (i > 0)
            f.ImagePlayNextBtn->click();
        QCOMPARE(play.CurrentIndex(), i);
        QVERIFY(play.Dots()[i]->isChecked());
        // A still picture must leave no movie behind. In the GIF row the step from a.gif to b.GIF
        // checks that the first movie is gone, and the step to c.Gif that a new one runs.
        QCOMPARE(play.Movie() != nullptr, bool(animated[i]));
        if (play.Movie())
            QCOMPARE(play.Movie()->state(), QMovie::Running);
        QCOMPARE(Shown(f.ImagePlayPreViewBtn), i != 0);
        QCOMPARE(Shown(f.ImagePlayNextBtn), i != animated.size() - 1);
    }
    // Back by a dot.
    play.Dots().first()->click();
    QCOMPARE(play.CurrentIndex(), 0);
    QVERIFY(!Shown(f.ImagePlayPreViewBtn));
}

// Twelve pictures but at most kMaxDots dots: the next button must go on past the last dot, and the
// dots must not claim a picture they do not stand for.
void HomeSettingsTest::bannerGoesPastTheTenthDot()
{
    WritePictures(Pngs(12));
    ImagePlay play(nullptr);
    const ImagePlay::Form& f = play.GetForm();
    QCOMPARE(play.PictureCount(), 12);
    QCOMPARE(play.Dots().size(), ImagePlay::kMaxDots);
    // All dots share this group, and a dot's id in it is the index of its picture, which is why
    // checkedId can be compared with i.
    QButtonGroup* group = play.Dots().first()->group();
    for (int i = 1; i < 12; ++i) {
        f.ImagePlayNextBtn->click();
        QCOMPARE(play.CurrentIndex(), i);
        // Up to index 9 the picture's own dot is checked. At 10 and 11 no dot may be checked, so
        // the tenth one must not stay on.
        if (i < ImagePlay::kMaxDots)
            QCOMPARE(group->checkedId(), i);
        else
            QCOMPARE(group->checkedButton(), nullptr);
    }
    // The twelfth picture (the colours go round six) is shown.
    QCOMPARE(QColor(f.label_scroll->pixmap().toImage().pixel(0, 0)), QColor(Qt::magenta));
    // click() also works on a hidden button, so hiding it is not enough: the next click proves
    // that the index itself is held at 11.
    QVERIFY(!Shown(f.ImagePlayNextBtn));
    f.ImagePlayNextBtn->click();   // at the last picture: stays
    QCOMPARE(play.CurrentIndex(), 11);
    // Back to the tenth picture: its dot is checked again.
    f.ImagePlayPreViewBtn->click();
    f.ImagePlayPreViewBtn->click();
    QCOMPARE(play.CurrentIndex(), 9);
    QCOMPARE(group->checkedId(), 9);
}

void HomeSettingsTest::bannerLinks_data()
{
    // The three columns go together: a row expects an opened address, a warning that names the
    // refused one, or neither when the picture has no link.
    QTest::addColumn<int>("picture");   // a, b, c, d in name order
    QTest::addColumn<QString>("opened");  // empty: nothing
    QTest::addColumn<QString>("warning"); // a warning that names the refused address

    QTest::newRow("a web address") << 0 << "https://example.org/x" << QString();
    QTest::newRow("a program's path") << 1 << QString() << "C:/Tools/run.exe";
    QTest::newRow("a local file") << 2 << QString() << "file:///bin/sh";
    QTest::newRow("no link for the picture") << 3 << QString() << QString();
}

void HomeSettingsTest::bannerLinks()
{
    QFETCH(int, picture);
    QFETCH(QString, opened);
    QFETCH(QString, warning);

    // Both link files have an entry for a: links.txt says /x and other.ini says /other. The first
    // row expects /x, so the entry from links.txt must be the one in use.
    WritePictures({"a.png", "b.png", "c.png", "d.png", "links.txt", "other.ini"},
                  "[ClickLink]\na=https://example.org/x\nb=C:/Tools/run.exe\nc=file:///bin/sh\n");
    AppTest::OpenedUrls urls;
    ImagePlay play(nullptr);
    QCOMPARE(play.PictureCount(), 4);
    play.Dots()[picture]->click();
    QCOMPARE(play.CurrentIndex(), picture);
    // Started only now, after the carousel is built and the picture chosen, so the count below
    // covers the press alone.
    LogCapture log;
    QTest::mousePress(play.GetForm().label_scroll, Qt::LeftButton);
    // The whole list is compared, so a press must open exactly one address or, for a refused or
    // absent link, none.
    QCOMPARE(urls.urls, opened.isEmpty() ? QList<QUrl>{} : QList<QUrl>{QUrl(opened)});
    const QStringList warnings = log.warnings();
    QCOMPARE(warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(warnings.first().contains(warning), qPrintable(warnings.first()));
}

// --- the home page in the window ------------------------------------------------------------

void HomeSettingsTest::driverVersion_data()
{
    // The first row expects 1.3.4 with nothing stored, so that is the version shown as a fallback;
    // the second expects the stored text unchanged.
    QTest::addColumn<QString>("stored");   // empty: no value
    QTest::addColumn<QString>("shown");
    QTest::newRow("no value") << QString() << "1.3.4";
    QTest::newRow("1.3.6") << "1.3.6" << "1.3.6";
}

void HomeSettingsTest::driverVersion()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // Must be stored before the window is made, because the label is checked straight after
    // construction. cleanup removes the value again.
    if (!stored.isEmpty())
        RegistrySettings(g_strDriverRegPath).setValue(QStringLiteral("version"), stored);
    MainWindow window;
    QCOMPARE(window.form()->lab_version->text(), shown);
    QCOMPARE(window.form()->stacked_top->currentIndex(), 0);
}

void HomeSettingsTest::homePageGrab()
{
    // Colours go by position in this list, so a.png is red. It is also first by name and therefore
    // the picture shown when the page is grabbed.
    WritePictures({"a.png", "b.png", "c.png"});
    MainWindow window;
    window.show();
    QWidget* home = window.form()->tab_home;
    const QImage grab = home->grab().toImage();
    AppTest::SaveGrab(grab, QStringLiteral("homesettings-banner"));
    QCOMPARE(QColor(grab.pixel(407, 100)), QColor(Qt::red));
    // With three pictures the dots start at x 387 and 405 and at y 172. Adding 5 gives 392, 410
    // and 177, the middle of the first two dots. The first is checked and must look different from
    // the second.
    QVERIFY(grab.pixel(392, 177) != grab.pixel(410, 177));

    // Two devices on the home page, then the open settings menu.
    QVERIFY(AddPenDevice(window, 0, kPenDisplay, 0x51));
    Arrive(PutTablet(window, 1, kKeyPod), kKeyPod, 0xd1);
    window.UpdateHomeCells();
    AppTest::SaveGrab(window.grab().toImage(), QStringLiteral("homesettings-home-two-devices"));
    QVERIFY(!window.form()->widget_home_1->isHidden());
    // The menu can be grabbed only while it is open, so the picture is saved inside the callback.
    RunSettingsMenu(window, [](QMenu* menu) {
        AppTest::SaveGrab(menu->grab().toImage(), QStringLiteral("homesettings-settings-menu"));
    });
}

// A release inside a cell's picture selects its item and page; the cell's menu entry asks to
// rename the cell's item.
void HomeSettingsTest::cellClickAndRenameMenu()
{
    // The cell is checked from both sides: a click on its picture must change the row and the
    // page, and its menu entry must ask for a rename of exactly this item.
    MainWindow window;
    window.show();
    PentabletWidget* page = AddPenDevice(window, 0, kPenDisplay, 0x51);
    QVERIFY(page);
    QListWidgetItem* item = window.itemOfPage(page);
    HomePenInfoWidget* cell = CellOf(window, item);
    QVERIFY(cell);
    QVERIFY(Shown(cell->renameButton()));

    // The release is sent to the label directly. The point (150, 130) lies inside the picture's
    // rectangle, while (153, 139) further down lies just outside and must change nothing.
    QTest::mouseRelease(cell->pictureLabel(), Qt::LeftButton, {}, QPoint(150, 130));
    QCOMPARE(window.form()->listWidget_left->currentItem(), item);
    QCOMPARE(window.form()->tabWidget->currentWidget(), page);
    // Outside the picture's rectangle (the label's own press area ends at its edge).
    window.form()->listWidget_left->setCurrentItem(window.homeItem());
    QTest::mouseRelease(cell->pictureLabel(), Qt::LeftButton, {}, QPoint(153, 139));
    QCOMPARE(window.form()->listWidget_left->currentItem(), window.homeItem());

    // Records which items the cell asks to rename. The list is compared as a whole at the end, so
    // a second request or a wrong item would show.
    QList<QListWidgetItem*> renames;
    connect(cell, &HomePenInfoWidget::ItemRenameClicked, this, [&](QListWidgetItem* asked) { renames << asked; });
    QString menuName;
    QStringList entries;
    // Queued before the button is clicked, so that it runs while the cell's menu is open.
    QTimer::singleShot(0, &window, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // The names are copied while the menu is open. Its entry is triggered through the action
        // itself, which works after the menu has been closed and needs no mouse position.
        menuName = menu->objectName();
        for (QAction* action : menu->actions())
            entries << action->text();
        menu->close();
        menu->actions().first()->trigger();
    });
    // Must exist before the click, since the rename dialog appears later from the event loop. It
    // is rejected, so the device keeps its name.
    WhenUp<EditDeviceName> dialog([](EditDeviceName* d) { d->reject(); });
    cell->renameButton()->click();
    QCOMPARE(menuName, QStringLiteral("HomeCustomizeMenu"));
    QCOMPARE(entries, QStringList{"Edit Device Name"});
    // After the menu's loop: the request, then the device's rename dialog.
    QTRY_COMPARE(dialog.seen, 1);
    QCOMPARE(renames, QList<QListWidgetItem*>{item});
}

// --- the settings menu ----------------------------------------------------------------------

void HomeSettingsTest::settingsMenuEntries_data()
{
    // An appIndex of 1 is the catch-all application and 2 the first registered one: the window
    // counts the bar's entries from 1.
    QTest::addColumn<QString>("current");   // "home", "preferences" or "device"
    QTest::addColumn<int>("appIndex");
    QTest::addColumn<QList<int>>("layout");
    QTest::addColumn<bool>("deleteEnabled");

    // Ids in menu order with -1 for a separator. The short layout lacks the delete entry together
    // with the separator after it, so the menu does not begin with a separator.
    const QList<int> all{0, -1, 1, 2, -1, 3, -1, 4, -1, 5};
    const QList<int> noDelete{1, 2, -1, 3, -1, 4, -1, 5};
    QTest::newRow("device page, an application") << "device" << 2 << all << true;
    // On a device page the delete entry is still present for the catch-all application, but
    // disabled. On the other pages it is absent, and deleteEnabled is false there only because the
    // flag in the test keeps its first value.
    QTest::newRow("device page, the catch-all application") << "device" << 1 << all << false;
    QTest::newRow("home page") << "home" << 2 << noDelete << false;
    QTest::newRow("preferences page") << "preferences" << 2 << noDelete << false;
}

void HomeSettingsTest::settingsMenuEntries()
{
    QFETCH(QString, current);
    QFETCH(int, appIndex);
    QFETCH(QList<int>, layout);
    QFETCH(bool, deleteEnabled);

    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenTablet, 0x11);
    QVERIFY(page);
    window.SetCurrentAppForTesting(QStringLiteral("C:\\Apps\\krita.exe"), appIndex, QStringLiteral("krita"));
    // Choosing the row in the left list is what decides the menu's layout; the application set
    // above stays the same for all three kinds of page.
    QListWidgetItem* item = current == "home" ? window.homeItem()
        : current == "preferences"           ? window.preferencesItem()
                                             : window.itemOfPage(page);
    window.form()->listWidget_left->setCurrentItem(item);
    QList<int> shown;
    bool enabled = false;
    QStringList texts;
    // The darkest grey of the text of the delete entry and of the entry below it, as drawn.
    int deleteText = 255;
    int exportText = 255;
    RunSettingsMenu(window, [&](QMenu* menu) {
        shown = MenuLayout(menu);
        const QImage drawn = menu->grab().toImage();
        // The entry's rectangle is cut to the grabbed picture so that pixel() is not asked for
        // points outside it. bottom() and right() are the last row and column inside a QRect,
        // hence the <= in both loops.
        const auto darkest = [&](QAction* action) {
            const QRect rect = menu->actionGeometry(action) & drawn.rect();
            int least = 255;
            for (int y = rect.top(); y <= rect.bottom(); ++y) {
                for (int x = rect.left(); x <= rect.right(); ++x)
                    least = std::min(least, qGray(drawn.pixel(x, y)));
            }
            return least;
        };
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            if (action->data().toInt() == SettingMenuList::DeleteApp) {
                enabled = action->isEnabled();
                deleteText = darkest(action);
            }
            // The export entry is measured as a reference: it is enabled in every layout, so it
            // shows how dark normal text is drawn here.
            if (action->data().toInt() == SettingMenuList::ExportSettings)
                exportText = darkest(action);
            texts << action->text();
        }
    });
    QCOMPARE(shown, layout);
    QCOMPARE(enabled, deleteEnabled);
    if (layout.first() == SettingMenuList::DeleteApp) {
        QCOMPARE(texts.first(), QStringLiteral("Delete Selected Application"));
        // A disabled entry is drawn light grey, an enabled one dark.
        QVERIFY2(exportText < 100, qPrintable(QString::number(exportText)));
        // Enabled text must be darker than 100 and disabled text lighter than 150. The gap between
        // the limits means a half-grey entry satisfies neither.
        if (deleteEnabled)
            QVERIFY2(deleteText < 100, qPrintable(QString::number(deleteText)));
        else
            QVERIFY2(deleteText > 150, qPrintable(QString::number(deleteText)));
    }
    // Checked for every layout: the diagnostics entry closes the menu with or without the delete
    // entry at the top.
    QCOMPARE(texts.last(), QStringLiteral("Diagnostics"));
}

// A menu wider than 211 px moves left by its excess.
void HomeSettingsTest::settingsMenuOpensLeftwards()
{
    SettingMenuList list;
    QMenu* menu = list.GetMenu();
    // The width is fixed before the menu opens so that the move can use it: 300 - 211 = 89, so a
    // menu opened at x 400 must stand at 311.
    menu->setFixedWidth(300);
    menu->popup(QPoint(400, 100));
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->x(), 400 - 89);
    menu->close();
}

void HomeSettingsTest::settingsMenuEntriesReachTheirSlots_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    // The cast is needed because the column is declared as int, and QtTest wants the type of the
    // data to match its column exactly.
    QTest::newRow("delete the selected application") << int(SettingMenuList::DeleteApp) << "Delete Selected Application";
    QTest::newRow("pair a device") << int(SettingMenuList::PairDevice) << "Pair Device";
    QTest::newRow("diagnostics") << int(SettingMenuList::Diagnostics) << "Diagnostics";
}

void HomeSettingsTest::settingsMenuEntriesReachTheirSlots()
{
    QFETCH(int, id);
    QFETCH(QString, text);

    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenTablet, 0x12);
    QVERIFY(page);
    window.SetCurrentAppForTesting(QStringLiteral("C:\\Apps\\krita.exe"), 2, QStringLiteral("krita"));
    window.form()->listWidget_left->setCurrentItem(window.itemOfPage(page));
    // Both watchers stand ready in every row and close whatever they catch. The counts further
    // down then show that the right dialog opened and that the other one did not.
    WhenUp<PairDevice> pairing([](PairDevice* dialog) { dialog->close(); });
    WhenUp<DiagnosisFunction> diagnosis([](DiagnosisFunction* dialog) { dialog->reject(); });
    LogCapture log;
    RunSettingsMenu(window, [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == id) {
                // The menu is closed before the entry is triggered, so a dialog that the slot
                // opens does not run on top of an open popup. The return ends the search at the
                // one matching entry.
                menu->close();
                action->trigger();
                return;
            }
        }
    });
    // The log line carries both the text and the id, so it proves that this entry arrived. For the
    // delete row it is the main proof, since both dialog counts stay 0 there.
    QVERIFY2(log.all().contains(QStringLiteral("SettingMenuList: %1 -- %2").arg(text).arg(id)),
             qPrintable(log.all().join('\n')));
    QCOMPARE(pairing.seen, id == SettingMenuList::PairDevice ? 1 : 0);
    QCOMPARE(diagnosis.seen, id == SettingMenuList::Diagnostics ? 1 : 0);
    QVERIFY(!QApplication::activeModalWidget());
}

// --- renaming -------------------------------------------------------------------------------

void HomeSettingsTest::renameDialogLimits()
{
    EditDeviceName dialog(nullptr);
    const EditNameNotesForm& f = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(540, 472));
    QCOMPARE(f.edit_app_label_title->text(), QStringLiteral("Edit Device Name"));
    // The present name stands 10 px after its caption.
    QCOMPARE(f.edit_app_label_name_text->x(), f.edit_app_label_name->geometry().right() + 1 + 10);

    dialog.SetNameNotes(QStringLiteral("Studio"), QStringLiteral("desk"));
    QCOMPARE(f.edit_app_label_name_text->text(), QStringLiteral("Studio"));
    // Forty characters fill the name field. With the cursor at the end, the typed X would be the
    // 41st and must be dropped.
    f.edit_app_lineEdit_display->setText(QString(40, QLatin1Char('N')));
    f.edit_app_lineEdit_display->setFocus();
    f.edit_app_lineEdit_display->end(false);
    QTest::keyClick(f.edit_app_lineEdit_display, Qt::Key_X);
    QCOMPARE(dialog.GetDisplayName(), QString(40, QLatin1Char('N')));
    f.edit_app_textEdit_notes->clear();
    // Inserted in one piece, ten characters over the limit, so the cut to 60 must also work for
    // text that does not come key by key.
    f.edit_app_textEdit_notes->textCursor().insertText(QString(70, QLatin1Char('n')));
    QCOMPARE(dialog.GetNotes(), QString(60, QLatin1Char('n')));

    // OK with an empty name: still open, the focus in the name field.
    bool stillOpen = false;
    QWidget* focused = nullptr;
    const int result = AppTest::RunModal(dialog, [&] {
        f.edit_app_lineEdit_display->clear();
        // The focus is first moved away to the notes, so that finding it in the name field
        // afterwards can only come from the refused OK.
        f.edit_app_textEdit_notes->setFocus();
        f.edit_app_pushButton_ok->click();
        stillOpen = dialog.isVisible();
        focused = dialog.focusWidget();
        // With a name filled in, the second OK is accepted. That also ends the modal loop.
        f.edit_app_lineEdit_display->setText(QStringLiteral("x"));
        f.edit_app_pushButton_ok->click();
    });
    QVERIFY(stillOpen);
    QCOMPARE(focused, f.edit_app_lineEdit_display);
    QCOMPARE(result, int(QDialog::Accepted));
}

// One rename must reach the row, its tooltip, the home cell, the page, the preferences, the pen
// pages, the record and config.xml, and all of that with a single save.
void HomeSettingsTest::renameDevice()
{
    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenDisplay, 0x51);
    QVERIFY(page);
    QVERIFY(AddPenDevice(window, 1, kPenTablet, 0x13));
    CTablet* tablet = page->GetTablet();
    // The device that arrived first stays current when a second one comes, so slot 0 is the device
    // renamed below.
    QCOMPARE(window.currentTablet(), tablet);
    QListWidgetItem* item = window.itemOfPage(page);
    const QString before = RecordName(tablet);
    QCOMPARE(item->text(), before);

    QString shownName;
    // Fills in and accepts the dialog from inside its modal loop. It must be set up before the
    // call that opens the dialog, because that call blocks until the dialog closes.
    WhenUp<EditDeviceName> rename([&](EditDeviceName* dialog) {
        const EditNameNotesForm& f = dialog->GetForm();
        shownName = f.edit_app_label_name_text->text();
        f.edit_app_lineEdit_display->setText(QStringLiteral("Studio Display"));
        f.edit_app_textEdit_notes->setPlainText(QStringLiteral("left desk"));
        AppTest::SaveGrab(dialog->grab().toImage(), QStringLiteral("homesettings-rename-dialog"));
        f.edit_app_pushButton_ok->click();
    });
    window.onPushButtonEditDisplayNameClicked(0);
    QCOMPARE(rename.seen, 1);
    QCOMPARE(shownName, before);

    const QString name = QStringLiteral("Studio Display");
    QCOMPARE(item->text(), name);
    QCOMPARE(item->toolTip(), name);
    QCOMPARE(CellName(window, item), name);
    QCOMPARE(page->DeviceDisplayName(), name);
    QCOMPARE(window.form()->preferences()->DisplayNameLabel->text(), name);
    // The pen pages, built now, name the device on their device buttons.
    window.form()->pens();
    // The pen pages did not exist when the name changed. They must take it from the device when
    // they are built, not from an update they could not have received.
    QCOMPARE(window.largePenTabButton(0)->GetFullText(), name);
    QCOMPARE(window.thinPenTabButton(0)->GetFullText(), name);
    QCOMPARE(RecordName(tablet), name);
    QCOMPARE(m_Store.keySaves, 1);
    // Reads the file again, so the name must really have been written and not just counted as
    // saved.
    QVERIFY2(SavedNames(DeviceKey(tablet)).contains(name), qPrintable(SavedNames(DeviceKey(tablet)).join(',')));
}

// The device changed (or went) while the dialog was open: it closes, or is accepted for a
// slot that no longer holds the device, and nothing is written.
void HomeSettingsTest::renameDialogClosedWhenTheDeviceChanges()
{
    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenDisplay, 0x52);
    QVERIFY(page);
    const QString before = RecordName(page->GetTablet());
    // The callback only types a name and reports a device change; it presses no button. The dialog
    // has to close by itself, and the typed name must be lost.
    WhenUp<EditDeviceName> rename([&](EditDeviceName* dialog) {
        dialog->GetForm().edit_app_lineEdit_display->setText(QStringLiteral("Gone"));
        emit window.PenTabletChange();
    });
    // If the dialog stays open, this ends the modal loop after five seconds so that the test
    // cannot hang. It captures nothing, since it may fire after the dialog is long gone.
    QTimer::singleShot(5000, &window, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    window.onPushButtonEditDisplayNameClicked(0);
    QCOMPARE(rename.seen, 1);
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(RecordName(page->GetTablet()), before);
    QCOMPARE(window.itemOfPage(page)->text(), before);
    QCOMPARE(m_Store.keySaves, 0);

    // The slot emptied while the dialog was open, without a word to the window: accepted,
    // still nothing is written.
    CTablet* tablet = page->GetTablet();
    LogCapture log;
    // This time the slot is emptied directly and no signal is sent, so the dialog stays open and
    // its OK is accepted. The check for the missing device has to happen after that, before
    // anything is written.
    WhenUp<EditDeviceName> emptied([&](EditDeviceName* dialog) {
        TabletSlots::store(0, nullptr);
        dialog->GetForm().edit_app_lineEdit_display->setText(QStringLiteral("Gone"));
        dialog->GetForm().edit_app_pushButton_ok->click();
    });
    window.onPushButtonEditDisplayNameClicked(0);
    // The tablet goes back into its slot before the checks, so a failing check cannot leave the
    // slot empty for what runs afterwards.
    TabletSlots::store(0, tablet);
    QCOMPARE(emptied.seen, 1);
    QCOMPARE(RecordName(tablet), before);
    QCOMPARE(window.itemOfPage(page)->text(), before);
    QCOMPARE(m_Store.keySaves, 0);
    // The log line shows that the rename reached the point of storing and stopped there, which the
    // unchanged names alone would not show.
    QVERIFY(!log.info().filter(QStringLiteral("nothing stored")).isEmpty());
}

// A save that fails: the window shows the new name and the log says it was not saved.
void HomeSettingsTest::renameThatCannotBeSaved()
{
    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenTablet, 0x14);
    QVERIFY(page);
    const QString key = DeviceKey(page->GetTablet());
    // Switched on only after the device has arrived, so the rename's save is the one that fails.
    m_Store.failKeySaves = true;
    LogCapture log;
    WhenUp<EditDeviceName> rename([](EditDeviceName* dialog) {
        dialog->GetForm().edit_app_lineEdit_display->setText(QStringLiteral("Unsaved"));
        dialog->GetForm().edit_app_pushButton_ok->click();
    });
    window.onPushButtonEditDisplayNameClicked(0);
    QCOMPARE(rename.seen, 1);
    // The failed attempt is counted once, so the window neither skipped the save nor tried it
    // again.
    QCOMPARE(m_Store.keySaves, 1);
    QCOMPARE(window.itemOfPage(page)->text(), QStringLiteral("Unsaved"));
    QVERIFY(!SavedNames(key).contains(QStringLiteral("Unsaved")));
    QCOMPARE(log.warnings().size(), 1);
    QVERIFY(log.warnings().first().contains(QStringLiteral("not saved")));
}

// Requests by row: the pens do nothing, a Key Pod goes to the remote rename, a device to its
// rename dialog; an item without a page does nothing.
void HomeSettingsTest::renameRequestsByRow()
{
    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenDisplay, 0x53);
    QVERIFY(page);
    Arrive(PutTablet(window, 1, kKeyPod), kKeyPod, 0xd1);
    QCOMPARE(window.remoteWidgets().size(), 1);
    QListWidgetItem* keyPod = window.itemOfPage(window.remoteWidgets().first());
    QVERIFY(keyPod);

    // This one watcher serves the whole test: its count must still be 0 after the rows that have
    // no rename, and then go to 1 for the pen display at the end. That last step shows it was
    // really watching.
    WhenUp<EditDeviceName> rename([](EditDeviceName* dialog) { dialog->reject(); });
    window.onHomeItemClickedRenameButton(window.largePenItem());
    window.onHomeItemClickedRenameButton(window.thinPenItem());
    window.onHomeItemClickedRenameButton(window.homeItem());
    window.onHomeItemClickedRenameButton(nullptr);
    Settle();
    QCOMPARE(rename.seen, 0);
    {
        QString offered;
        WhenUp<RenameControllerDialog> remoteRename([&](RenameControllerDialog* dialog) {
            offered = dialog->GetName();
            dialog->reject();
        });
        window.onHomeItemClickedRenameButton(keyPod);
        QCOMPARE(remoteRename.seen, 1);
        // The remote dialog starts with the Key Pod's present row text, so accepting it unchanged
        // would keep the name.
        QCOMPARE(offered, keyPod->text());
    }
    window.onHomeItemClickedRenameButton(window.itemOfPage(page));
    QCOMPARE(rename.seen, 1);
}

// The name of an application can be edited from three places, used in turn here: the large pen
// page, the thin pen page and the device page. They share one dialog.
void HomeSettingsTest::applicationName()
{
    MainWindow window;
    PentabletWidget* page = AddPenDevice(window, 0, kPenTablet, 0x15);
    QVERIFY(page);
    // The catch-all application: nothing.
    window.SetCurrentAppForTesting(QStringLiteral("Other.app"), 1, QStringLiteral("Other"));
    // With the catch-all application the button must not even create the dialog, which is why a
    // null pointer is expected and not just a hidden dialog.
    window.form()->pens()->pushButton_editApp_LargePen->click();
    QCOMPARE(window.editAppDialog(), nullptr);

    const QString notesApp = QStringLiteral("C:\\Apps\\notes.exe");
    // Stored beforehand so that the dialog opens with a known name and notes. An application that
    // has an entry like this ends with flag 1 after the edit, one without ends with 0.
    AppListNote stored;
    stored.name = QStringLiteral("Notes");
    stored.notes = QStringLiteral("daily");
    g_mapAppListNotes.insert(notesApp, stored);
    window.SetCurrentAppForTesting(notesApp, 2, QStringLiteral("notes"));
    QString label, name, notes;
    WhenUp<EditAppDialog> edit([&](EditAppDialog* dialog) {
        const EditNameNotesForm& f = dialog->GetForm();
        label = f.edit_app_label_name_text->text();
        name = f.edit_app_lineEdit_display->text();
        notes = f.edit_app_textEdit_notes->toPlainText();
        f.edit_app_lineEdit_display->setText(QStringLiteral("My Notes"));
        f.edit_app_textEdit_notes->setPlainText(QStringLiteral("work"));
        f.edit_app_pushButton_ok->click();
    });
    LogCapture log;
    window.form()->pens()->pushButton_editApp_ThinPen->click();
    QCOMPARE(edit.seen, 1);
    // The label shows the name in capitals while the edit field holds it as stored. For the
    // application without notes further down, both say paint.
    QCOMPARE(label, QStringLiteral("NOTES"));
    QCOMPARE(name, QStringLiteral("Notes"));
    QCOMPARE(notes, QStringLiteral("daily"));
    QCOMPARE(g_mapAppListNotes.value(notesApp).name, QStringLiteral("My Notes"));
    QCOMPARE(g_mapAppListNotes.value(notesApp).notes, QStringLiteral("work"));
    QCOMPARE(g_mapAppListNotes.value(notesApp).flag, 1u);
    QCOMPARE(AppListNames::Name(notesApp), QStringLiteral("My Notes"));
    // The save is counted through its log line: one accepted dialog must write the file once.
    QCOMPARE(log.all().filter(QStringLiteral("APPS Num:")).size(), 1);   // one save
    QFile config(g_pXmlConfig->ConfigFile());
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(config.readAll().contains("My Notes"));
    // The name everywhere, the edit buttons behind it.
    const Ui::MainWindow* f = window.form();
    QCOMPARE(f->pens()->LargePenAPPNameLabel->text(), QStringLiteral("My Notes"));
    QCOMPARE(f->pens()->ThinPenAPPNameLabel->text(), QStringLiteral("My Notes"));
    // The edit button stands 35 px behind the text, but the text counts for no more than the
    // label's width. A text of 60 px in a wider label puts the button at x 95; a text wider than
    // the label puts it 35 px after the label's width.
    const int textWidth = QFontMetrics(f->pens()->LargePenAPPNameLabel->font()).boundingRect(QStringLiteral("My Notes")).width();
    const QPoint place(std::min(textWidth, f->pens()->LargePenAPPNameLabel->width()) + 35, 26);
    QCOMPARE(f->pens()->pushButton_editApp_LargePen->pos(), place);
    QCOMPARE(f->pens()->pushButton_editApp_ThinPen->pos(), place);

    // A path without notes: the dialog shows the application's name, and the entry is new
    // with flag 0. The dialog is the same one, made once.
    EditAppDialog* first = window.editAppDialog();
    const QString paintApp = QStringLiteral("C:\\Apps\\paint.exe");
    window.SetCurrentAppForTesting(paintApp, 3, QStringLiteral("paint"));
    WhenUp<EditAppDialog> again([&](EditAppDialog* dialog) {
        const EditNameNotesForm& form = dialog->GetForm();
        label = form.edit_app_label_name_text->text();
        name = form.edit_app_lineEdit_display->text();
        form.edit_app_pushButton_ok->click();
    });
    emit page->RenameApp();
    QCOMPARE(again.seen, 1);
    // Same pointer as before, so values left from the first application would still be in the
    // fields if the dialog did not load them afresh.
    QCOMPARE(window.editAppDialog(), first);
    QCOMPARE(label, QStringLiteral("paint"));
    QCOMPARE(name, QStringLiteral("paint"));
    QVERIFY(g_mapAppListNotes.contains(paintApp));
    QCOMPARE(g_mapAppListNotes.value(paintApp).flag, 0u);
}

// --- the application bar -------------------------------------------------------------------

namespace {

// Numbers run from 1, and a count of 0 gives an empty list. applicationBarFill relies on that for
// its row without registered applications.
QStringList AppPaths(int count)
{
    QStringList paths;
    for (int n = 1; n <= count; ++n)
        paths.append(QStringLiteral("C:\\Apps\\bar%1.exe").arg(n));
    return paths;
}

// The registered applications of a test, the old list back (and saved) when it ends.
struct AppListSwap {
    explicit AppListSwap(const QStringList& paths)
        : old(CGlobalData::g_Applist)
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        CGlobalData::g_Applist = paths;
    }
    // Runs on an early return too. The list is put back under the mutex, and the inner block
    // releases it before the file is written. The tests declare the swap after their window, so
    // the window still exists while the old list returns.
    ~AppListSwap()
    {
        {
            std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
            CGlobalData::g_Applist = old;
        }
        if (g_pXmlConfig)
            g_pXmlConfig->SaveAppList();
    }
    QStringList old;
};

} // namespace

void HomeSettingsTest::applicationBarFill_data()
{
    // The bar holds the catch-all entry plus at most 29 applications, 30 entries in all. So 28
    // gives 29 entries with room for one more, 29 fills the bar, and 31 is cut to the same 30.
    QTest::addColumn<int>("registered");
    QTest::addColumn<int>("entries");
    QTest::addColumn<bool>("addEnabled");
    QTest::newRow("none") << 0 << 1 << true;
    QTest::newRow("28") << 28 << 29 << true;
    QTest::newRow("29") << 29 << 30 << false;
    QTest::newRow("31") << 31 << 30 << false;
}

void HomeSettingsTest::applicationBarFill()
{
    QFETCH(int, registered);
    QFETCH(int, entries);
    QFETCH(bool, addEnabled);
    MainWindow window;
    QAppItemWidget* bar = window.form()->widget_apps;
    // A leftover entry, also made the current one, shows that the refill replaces the bar's
    // contents and its selection instead of adding to them.
    bar->AddAppItem(QStringLiteral("C:\\Apps\\stale.exe"));
    bar->SetCurrentItem(1);
    AppListSwap swap(AppPaths(registered));
    window.UpdateAppListUI();
    QCOMPARE(bar->GetItemCount(), entries);
    // mid(1) skips the catch-all entry. With 31 registered, the first 29 must be shown in their
    // order.
    QCOMPARE(bar->GetAppList().mid(1), AppPaths(entries - 1));
    QCOMPARE(bar->GetCurItemName(), QStringLiteral("Other.app"));
    // SetCurrentItem counts from 0 and m_curItem from 1, so 1 here is the catch-all entry, not the
    // first application.
    QCOMPARE(bar->m_curItem, 1);
    QCOMPARE(bar->CurrentPage(), 0);
    QCOMPARE(window.form()->btn_addapp->isEnabled(), addEnabled);
}

// Deleting the selected application: asked first (cancel keeps everything), then the path
// leaves the list, the notes, config.xml and both devices' records, while a Key Pod on the
// bus sends key reports that its device thread and the action thread handle with the
// application's configuration in force.
void HomeSettingsTest::deleteApplication()
{
    // The simulated device goes on the bus before the window is made, so the window finds it by
    // itself; this Key Pod is not put into a slot by hand like the devices of the other tests.
    const QString busPath = SimulatedTablets::interfacePath(0x5202, 2, 0x67);
    SimulatedTablets::Identity identity;
    identity.type = kKeyPod;
    identity.address = QByteArray::fromHex(kPodAddress);
    const std::shared_ptr<platform::SimulatedHidDevice> device = SimulatedTablets::addDevice(busPath, identity);
    // Guards run in reverse order of declaration. The window is declared later, so it is gone
    // before the foreground application is cleared and the device leaves the bus.
    const auto unplug = qScopeGuard([&] { platform::SimulatedHidBus::instance().remove(busPath.toStdString()); });
    const QString path = QStringLiteral("C:\\Apps\\delete me.exe");
    // The doomed application is in front from the start, so that its configuration is the one in
    // force while keys arrive.
    ForegroundApp::set(path);
    const auto noForeground = qScopeGuard([] { ForegroundApp::set(QString()); });

    MainWindow window;
    // The device is found by another thread, so its page appears some time after the window is
    // made; up to ten seconds are allowed.
    QTRY_COMPARE_WITH_TIMEOUT(window.remoteWidgets().size(), 1, 10000);
    CTablet* pod = InSlot(window.remoteWidgets().first()->GetTabletIndex());
    QVERIFY(pod);
    // The window chose the Key Pod's slot itself, so the pen tablet goes into the last one to stay
    // out of its way.
    QVERIFY(AddPenDevice(window, kTabletSlotCount - 1, kPenTablet, 0x15));
    // The checks below need the pen tablet as the current device. If the Key Pod took that place
    // by arriving first, choosing the large pen's row gives it up.
    if (window.currentTablet() == pod)
        window.form()->listWidget_left->setCurrentItem(window.largePenItem());
    CTablet* tablet = window.currentTablet();
    QVERIFY(tablet && tablet != pod);

    // The path to delete stands in the middle, so the test can see that the entries on both sides
    // stay and keep their order.
    const QStringList kept = {QStringLiteral("C:\\Apps\\first.exe"), path, QStringLiteral("C:\\Apps\\last.exe")};
    AppListSwap swap(kept);
    AppListNote note;
    note.name = QStringLiteral("Doomed");
    g_mapAppListNotes.insert(path, note);
    QVERIFY(g_pXmlConfig->SaveAppList());
    QVERIFY(g_pXmlConfig->SaveAppListNotes());
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->m_pXmlData->TabletData;
        QVERIFY(data);
        // A copy of the current configuration under the application's path. Moving it into
        // AddAppConfig hands over its ownership, so penSet is empty afterwards.
        auto penSet = std::make_unique<TABLETAPPCONFIG>();
        *penSet = data->CurrentConfig;
        SetRecordText(penSet->path, path.toUtf8());
        AddAppConfig(*data, std::move(penSet));
        QCOMPARE(pod->m_pXmlData->RemoteList.size(), 1);
        REMOTEXMLDATA* remote = pod->m_pXmlData->RemoteList.first();
        auto podSet = std::make_unique<REMOTEAPPCONFIG>();
        *podSet = remote->CurrentConfig;
        SetRecordText(podSet->path, path.toUtf8());
        // The plain pointer is taken before the move empties podSet. It marks the record as the
        // one in force and names it again for the store call.
        REMOTEAPPCONFIG* podRecord = podSet.get();
        pod->m_pCurRemoteAppConfig = podRecord;
        AddAppConfig(*remote, std::move(podSet));
        CAction::ForgetSettingsRecords();
        QVERIFY(SettingsStoreCalls::current().AddRemoteAppConfig(remote, podRecord));
    }
    QVERIFY(tablet->SaveTabletConfig());
    {
        // In the list, the notes, the pen tablet's sets and the Key Pod's configurations.
        QFile config(g_pXmlConfig->ConfigFile());
        QVERIFY(config.open(QIODevice::ReadOnly));
        QCOMPARE(config.readAll().count(path.toUtf8()), 4);
    }
    window.UpdateAppListUI();
    QAppItemWidget* bar = window.form()->widget_apps;
    // Three applications and the catch-all entry. Index 2, counted from 0, is therefore the second
    // application, the one to delete.
    QCOMPARE(bar->GetItemCount(), 4);
    bar->SetCurrentItem(2);
    QCOMPARE(bar->GetCurItemName(), path);

    // Keys 1 and 9 (the set key) down and up, over and over, until the deletion is done.
    const auto keyReport = [](const char* keys) {
        // Written as hex text: 4 digits, then 10 for the keys, 10 zeros and the 12 of the address,
        // 36 in all or 18 bytes. A keys text of another length would shift the address.
        return SimulatedTablets::bytes(QByteArray("02f0") + keys + "0000000000" + kPodAddress);
    };
    const std::vector<std::uint8_t> presses[] = {keyReport("0100000000"), keyReport("0000000000"),
                                                 keyReport("0001000000"), keyReport("0000000000")};
    // Atomic because the test thread sets it while the feeder reads it in its loop.
    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        while (!stop) {
            // Keeps the queue short. With at most 7 reports waiting, four more are added, so the
            // feeder leaves no more than 11 and the device thread is always near the newest one.
            if (device->queuedInputReports() < 8) {
                for (const std::vector<std::uint8_t>& report : presses)
                    device->queueInputReport(report);
            }
            std::this_thread::yield();
        }
    });
    // Can be called twice: after the first join the thread is no longer joinable, so the guard's
    // later call does nothing.
    const auto stopFeeding = [&] {
        stop = true;
        if (feeder.joinable())
            feeder.join();
    };
    // A failed check returns from the test at once. Destroying a std::thread that is still
    // joinable ends the whole program, so this guard, declared after the thread, joins it first.
    const auto stopFeederOnFailure = qScopeGuard(stopFeeding);
    // The device thread answers the set key with the set's name on the display.
    const auto setLinesSince = [&device](qsizetype first) {
        // Only the lines written after the given mark are looked at, so answers from an earlier
        // phase do not count.
        const QStringList written = SimulatedTablets::writtenHex(*device).mid(first);
        return written.filter(QRegularExpression(QStringLiteral("^02b106"))).size();
    };
    const qsizetype writtenBefore = SimulatedTablets::writtenHex(*device).size();
    // The deletion must not start before the threads really handle keys. The first answer to the
    // set key shows that they do.
    QTRY_VERIFY_WITH_TIMEOUT(setLinesSince(writtenBefore) > 0, 10000);

    // First the refusal: the question is asked, and neither the bar nor the registered list may
    // change.
    WhenUp<ApplyToAllAPP> cancel([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_cancel->click(); });
    window.OnDeleteApp();
    QCOMPARE(cancel.seen, 1);
    QCOMPARE(bar->GetItemCount(), 4);
    QCOMPARE(CGlobalData::g_Applist, kept);

    QString question;
    WhenUp<ApplyToAllAPP> confirm([&](ApplyToAllAPP* box) {
        question = box->GetForm().ApplyAPP_ok->text();
        box->GetForm().ApplyAPP_ok->click();
    });
    window.OnDeleteApp();
    QCOMPARE(confirm.seen, 1);
    QCOMPARE(question, QStringLiteral("Remove"));
    QCOMPARE(bar->GetAppList(), QStringList({QStringLiteral("Other.app"), kept.first(), kept.last()}));
    // The selection moves to the entry before the deleted one. Index 2 was deleted, so index 1 is
    // current, which m_curItem, counting from 1, gives as 2.
    QCOMPARE(bar->GetCurItemName(), kept.first());
    QCOMPARE(bar->m_curItem, 2);
    QVERIFY(window.form()->btn_addapp->isEnabled());
    QCOMPARE(CGlobalData::g_Applist, QStringList({kept.first(), kept.last()}));
    QVERIFY(!g_mapAppListNotes.contains(path));
    {
        // The feeder is still running here, so the records are read under the mutex like
        // everywhere else.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        QCOMPARE(FindAppConfig(*tablet->m_pXmlData->TabletData, path), nullptr);
        QCOMPARE(FindAppConfig(*pod->m_pXmlData->RemoteList.first(), path), nullptr);
        // The Key Pod falls back to its own configuration.
        const REMOTEAPPCONFIG* inForce = pod->m_pCurRemoteAppConfig;
        QCOMPARE(inForce, &pod->m_pXmlData->RemoteList.first()->CurrentConfig);
    }
    // A new mark taken after the deletion. Only answers written from now on count, so the device
    // thread must still be working with the application's configuration gone.
    const qsizetype writtenAfter = SimulatedTablets::writtenHex(*device).size();
    QTRY_VERIFY_WITH_TIMEOUT(setLinesSince(writtenAfter) > 0, 10000);
    stopFeeding();
    QFile config(g_pXmlConfig->ConfigFile());
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray bytes = config.readAll();
    // The path occurred four times before. Now the list, the notes and both devices' parts must
    // all be free of it, while the last application is still there.
    QVERIFY(!bytes.contains(path.toUtf8()));
    QVERIFY(!bytes.contains("Doomed"));
    QVERIFY(bytes.contains(kept.last().toUtf8()));

    // The catch-all entry cannot be deleted: no question.
    bar->SetCurrentItem(0);
    // Rejects a question that should not come, so that a wrong one would fail the count and not
    // block the test.
    WhenUp<ApplyToAllAPP> none([](ApplyToAllAPP* box) { box->reject(); });
    window.OnDeleteApp();
    // Gives the event loop a moment, so a question opened with a delay would also be counted.
    QTest::qWait(20);
    QCOMPARE(none.seen, 0);
}

// Adding applications through the dialog: each source gives the pen tablet's new set and the
// Key Pod's new configuration, the list and config.xml take the path, and the 29th application
// disables the add button.
void HomeSettingsTest::addApplication()
{
    // An empty process list makes the dialog independent of the programs running on the machine;
    // the guard takes the setting back.
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    const auto noProcesses = qScopeGuard([] { platform::ProcessList::setForTesting(std::nullopt); });
    MainWindow window;
    PentabletWidget* tabletPage = AddPenDevice(window, 0, kPenTablet, 0x15);
    QVERIFY(tabletPage);
    Arrive(PutTablet(window, 1, kKeyPod), kKeyPod, 0xd1);
    CTablet* tablet = window.currentTablet();
    CTablet* pod = InSlot(1);
    QVERIFY(tablet && pod);
    // Registered but without a record on either device. It becomes the source of the copy further
    // down, where the fallback to the catch-all records is checked.
    const QString withoutRecord = QStringLiteral("C:\\Apps\\norecord.exe");
    AppListSwap swap({withoutRecord});
    TABLETXMLDATA* data = nullptr;
    REMOTEXMLDATA* remote = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        data = tablet->m_pXmlData->TabletData;
        QVERIFY(data);
        // Two different marks, 5 and 2, so that a new set shows which of the two configurations it
        // was copied from.
        data->CurrentConfig.color = 5;
        data->DefaultConfig.color = 2;
        QCOMPARE(pod->m_pXmlData->RemoteList.size(), 1);
        remote = pod->m_pXmlData->RemoteList.first();
        remote->CurrentConfig.curID = 3;
        // Key n gets 300 + n, so each default key can be recognised where it lands: key 7 must
        // come out as 307 with the text "eighth".
        for (int key = 0; key < 20; ++key)
            remote->DefaultK[key].func.Actid = qint16(300 + key);
        SetRecordText(remote->DefaultK[7].func.text, "eighth");
        remote->DefaultR[1].speed = 7;
        remote->DefaultWid = 2;
    }
    window.UpdateAppListUI();

    const QString profileFolder = DialogEnumProcess::ProfileFolder();
    QVERIFY(QDir().mkpath(profileFolder));
    // The file belongs to Paint.Pro.exe. A name cut at the first dot would look for Paint.xml and
    // miss it.
    const QString profileFile = profileFolder + QStringLiteral("Paint.Pro.xml");
    {
        QFile profile(profileFile);
        QVERIFY(profile.open(QIODevice::WriteOnly));
        // Key id 2 is read back below as K[0], with the action 7 and the element's text as the
        // key's text.
        profile.write("<AppProfile><Tablet><CurrentSet><K><Key id=\"2\" Actid=\"7\">profile key</Key></K>"
                      "</CurrentSet></Tablet></AppProfile>");
    }
    const auto removeProfile = qScopeGuard([profileFile] { QFile::remove(profileFile); });
    // A profile with a Remote part, whose file is read, not the profiles loaded at start.
    const QString remoteProfileFile = profileFolder + QStringLiteral("Keys.xml");
    {
        QFile profile(remoteProfileFile);
        QVERIFY(profile.open(QIODevice::WriteOnly));
        // In the result, Set id 1 keeps its number, while Key id 5 is the set's first key, Key[0],
        // with the action 516. Set 0 is left out on purpose.
        profile.write("<AppProfile><Tablet><CurrentSet/></Tablet><Remote><CurrentSet><K>"
                      "<Set id=\"1\" enable=\"1\" name=\"Layers\"><Key id=\"5\" Actid=\"516\"/></Set></K>"
                      "<R wid=\"3\"/></CurrentSet></Remote></AppProfile>");
    }
    // The profile already loaded under this name has an empty Remote part. The action 516 is only
    // in the file, so finding it proves that the file was read.
    g_mapAppProfiles.insert(QStringLiteral("keys"), APPPROFILE{nullptr, nullptr, std::make_shared<REMOTEAPPCONFIG>()});
    const auto removeRemoteProfile = qScopeGuard([remoteProfileFile] {
        QFile::remove(remoteProfileFile);
        g_mapAppProfiles.remove(QStringLiteral("keys"));
    });

    // Chooses path and source in the dialog the add button opens, and adds.
    auto add = [&](const QString& path, int source) {
        // The dialog has two steps: the first OK takes the path, then the source is chosen, and
        // the second OK adds. ApplicationDefault matches neither branch, so it relies on the
        // choice the dialog opens with.
        WhenUp<DialogEnumProcess> answer([&](DialogEnumProcess* dialog) {
            const DialogEnumProcess::Form& f = dialog->GetForm();
            f.app_label_path->setPlainText(path);
            f.app_pushButton_ok->click();
            if (source == DialogEnumProcess::AllOtherSoftware)
                f.ApplicationOtherRadioBtn->setChecked(true);
            else if (source == DialogEnumProcess::CopyFrom)
                dialog->on_AppcomboBox_activated(0);
            f.app_pushButton_ok_2->click();
        });
        window.form()->btn_addapp->click();
        QCOMPARE(answer.seen, 1);
    };
    auto tabletSet = [&](const QString& path) {
        // The lock covers the search only. The pointer leads into the device's record and stays
        // usable because this test deletes no application. nullptr means there is no set for the
        // path.
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        return FindAppConfig(*data, path);
    };
    auto podSet = [&](const QString& path) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        return FindAppConfig(*remote, path);
    };

    // Written in the system's own separators, backslashes on Windows and slashes elsewhere, since
    // the stored path is compared character by character.
    const QString catchAll = QDir::toNativeSeparators(QStringLiteral("C:/Apps/two.exe"));
    add(catchAll, DialogEnumProcess::AllOtherSoftware);
    QCOMPARE(CGlobalData::g_Applist, QStringList({withoutRecord, catchAll}));
    QCOMPARE(window.form()->widget_apps->GetAppList().last(), catchAll);
    // Adding does not select the new application: the catch-all entry, number 1, stays current.
    QCOMPARE(window.form()->widget_apps->m_curItem, 1);
    QVERIFY(tabletSet(catchAll));
    // The value 5 comes from CurrentConfig; a copy of DefaultConfig would give 2.
    QCOMPARE(tabletSet(catchAll)->color, qint16(5));
    QCOMPARE(RecordText(tabletSet(catchAll)->path), catchAll);
    QVERIFY(podSet(catchAll));
    QCOMPARE(podSet(catchAll)->curID, qint16(3));
    {
        QFile config(g_pXmlConfig->ConfigFile());
        QVERIFY(config.open(QIODevice::ReadOnly));
        // At least three places: the list, the pen tablet's set and the Key Pod's configuration.
        QVERIFY(config.readAll().count(catchAll.toUtf8()) >= 3);
    }

    // Copied from an application without records: the catch-all records, not zeros.
    const QString copied = QDir::toNativeSeparators(QStringLiteral("C:/Apps/three.exe"));
    // Entry 0 of the dialog's list is norecord.exe. It has nothing to copy, so the marks 5 and 3
    // of the catch-all records must appear instead.
    add(copied, DialogEnumProcess::CopyFrom);
    QVERIFY(tabletSet(copied));
    QCOMPARE(tabletSet(copied)->color, qint16(5));
    QCOMPARE(tabletSet(copied)->LargePen.Tilt, data->CurrentConfig.LargePen.Tilt);
    QVERIFY(podSet(copied));
    QCOMPARE(podSet(copied)->curID, qint16(3));

    // The ready-made profile, read under the name cut before the last dot.
    const QString profiled = QDir::toNativeSeparators(QStringLiteral("C:/T/Paint.Pro.exe"));
    add(profiled, DialogEnumProcess::ApplicationDefault);
    QVERIFY(tabletSet(profiled));
    QCOMPARE(tabletSet(profiled)->K[0].func.Actid, qint16(7));
    QCOMPARE(RecordText(tabletSet(profiled)->K[0].func.text), QStringLiteral("profile key"));
    // Its profile has no Remote part: the Key Pod's configuration comes from its default set.
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const REMOTEAPPCONFIG* fromDefaults = FindAppConfig(*remote, profiled);
        QVERIFY(fromDefaults);
        // Every set gets the same default keys, but only set 0 is enabled. The element behind the
        // last key is not a default key and stays 0. Twenty defaults were filled above, so
        // RemoteKeyCount must not exceed that.
        for (int set = 0; set < RemoteSetCount; ++set) {
            for (int key = 0; key < RemoteKeyCount; ++key)
                QCOMPARE(fromDefaults->Set[set].Key[key].Actid, qint16(300 + key));
            QCOMPARE(fromDefaults->Set[set].Key[RemoteKeyCount].Actid, qint16(0));
            QCOMPARE(RecordText(fromDefaults->Set[set].Key[7].text), QStringLiteral("eighth"));
            QCOMPARE(fromDefaults->Set[set].enable, quint8(set == 0 ? 1 : 0));
            QCOMPARE(RecordText(fromDefaults->Set[set].name), QString());
        }
        QCOMPARE(fromDefaults->R[1].speed, qint16(7));
        QCOMPARE(fromDefaults->wid, qint16(2));
        // The catch-all configuration has curID 3. The 0 here shows that the new one was built
        // from the defaults and not copied from it.
        QCOMPARE(fromDefaults->curID, qint16(0));
        QCOMPARE(RecordText(fromDefaults->path), profiled);
    }
    // A profile with a Remote part: the Key Pod's configuration is that part, read from the file.
    const QString keys = QDir::toNativeSeparators(QStringLiteral("C:/T/Keys.exe"));
    add(keys, DialogEnumProcess::ApplicationDefault);
    {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        const REMOTEAPPCONFIG* fromProfile = FindAppConfig(*remote, keys);
        QVERIFY(fromProfile);
        QCOMPARE(fromProfile->Set[1].Key[0].Actid, qint16(516));
        QCOMPARE(fromProfile->Set[1].enable, quint8(1));
        QCOMPARE(RecordText(fromProfile->Set[1].name), QStringLiteral("Layers"));
        // Set 0 is not in the profile and stays 0. It does not get the default action 300, so the
        // profile's part is taken alone and not merged with the defaults.
        QCOMPARE(fromProfile->Set[0].Key[0].Actid, qint16(0));
        QCOMPARE(fromProfile->wid, qint16(3));
        QCOMPARE(RecordText(fromProfile->path), keys);
    }

    // A path longer than a record's path field is refused: nothing is written.
    const QStringList before = CGlobalData::g_Applist;
    LogCapture refusal;
    // 3 + 2560 + 4 = 2567 characters. The dialog itself accepts the path; the refusal shows in the
    // log, and the list and the bar stay as they were.
    add(QStringLiteral("C:\\") + QString(2560, QLatin1Char('p')) + QStringLiteral(".exe"),
        DialogEnumProcess::AllOtherSoftware);
    QCOMPARE(CGlobalData::g_Applist, before);
    QCOMPARE(window.form()->widget_apps->GetItemCount(), before.size() + 1);
    QCOMPARE(refusal.all().filter(QStringLiteral("path is too long")).size(), 1);

    // Up to the 29th application: then the add button is off.
    for (int n = CGlobalData::g_Applist.size() + 1; n <= 28; ++n) {
        // Five applications are registered by now, so n runs from 6 to 28. These fillers go into
        // the bar and the list by hand, without the dialog, and the bar and the list must grow
        // together.
        window.form()->widget_apps->AddAppItem(QStringLiteral("C:\\Filler\\f%1.exe").arg(n));
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        CGlobalData::g_Applist.append(QStringLiteral("C:\\Filler\\f%1.exe").arg(n));
    }
    QVERIFY(window.form()->btn_addapp->isEnabled());
    // The 29th is added through the dialog again, because the button's state is updated on that
    // path. The bar then has 30 entries with the catch-all one.
    add(QDir::toNativeSeparators(QStringLiteral("C:/Apps/last.exe")), DialogEnumProcess::AllOtherSoftware);
    QCOMPARE(CGlobalData::g_Applist.size(), 29);
    QCOMPARE(window.form()->widget_apps->GetItemCount(), 30);
    QVERIFY(!window.form()->btn_addapp->isEnabled());

    // The bar as the window draws it on the tablet's page: the line under the selected entry
    // (button 3) only.
    QAppItemWidget* bar = window.form()->widget_apps;
    bar->SetCurrentItem(2);
    window.form()->listWidget_left->setCurrentItem(window.itemOfPage(tabletPage));
    window.show();
    // The window must really be on screen before isVisible() and the colours of the bar mean
    // anything.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(bar->isVisible());
    const QImage image = bar->grab().toImage();
    AppTest::SaveGrab(image, QStringLiteral("window-appbar"));
    const QColor line(0xFF, 0xCB, 0x05);
    // x 160 lies under the selected third entry and x 50 well to its left, where the line's colour
    // must not appear.
    QCOMPARE(image.pixelColor(160, 72), line);
    QVERIFY(image.pixelColor(50, 72) != line);
}

// With two pen tablets an added application gets a record on each, so that on the device that
// was not current when it was added, the pen pages and the device page edit that record and
// neither the catch-all record nor the application shown before. Deleting the application
// frees its record on each device: added again, it starts afresh.
void HomeSettingsTest::applicationOnEveryPenDevice()
{
    platform::ProcessList::setForTesting(std::vector<platform::ProcessEntry>{});
    const auto noProcesses = qScopeGuard([] { platform::ProcessList::setForTesting(std::nullopt); });
    const QString gimp = QStringLiteral("C:\\Apps\\gimp.exe");
    const QString krita = QStringLiteral("C:\\Apps\\krita.exe");
    MainWindow window;
    PentabletWidget* pageA = AddPenDevice(window, 0, kPenTablet, 0x16);
    PentabletWidget* pageB = AddPenDevice(window, 1, kPenTablet, 0x17);
    QVERIFY(pageA && pageB);
    CTablet* a = pageA->GetTablet();
    CTablet* b = pageB->GetTablet();
    // The first device stays current, so krita is added while the second one is in the background.
    // That is the case this test is about.
    QCOMPARE(window.currentTablet(), a);
    AppListSwap swap({gimp});
    for (CTablet* tablet : {a, b}) {
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        auto set = std::make_unique<TABLETAPPCONFIG>();
        *set = data->CurrentConfig;
        // Makes gimp's set recognisable on both devices, so an edit or a copy that ends in the
        // wrong record shows up.
        set->K[0].func.Actid = 7;
        SetRecordText(set->path, gimp.toUtf8());
        CAction::ForgetSettingsRecords();
        AddAppConfig(*data, std::move(set));
    }
    window.UpdateAppListUI();
    QAppItemWidget* bar = window.form()->widget_apps;
    // The bar counts from 0, the window's slot from 1: choose(2) selects the third entry and
    // passes 3. The slot is called directly, with the name the bar now shows.
    const auto choose = [&](int index) {
        bar->SetCurrentItem(index);
        window.onSelectAppItem(bar->GetCurItemName(), index + 1);
    };
    const auto add = [&] {
        WhenUp<DialogEnumProcess> answer([&](DialogEnumProcess* dialog) {
            const DialogEnumProcess::Form& f = dialog->GetForm();
            f.app_label_path->setPlainText(krita);
            f.app_pushButton_ok->click();
            f.ApplicationOtherRadioBtn->setChecked(true);
            f.app_pushButton_ok_2->click();
        });
        window.form()->btn_addapp->click();
        QCOMPARE(answer.seen, 1);
    };
    // The middle button of the large pen and express key 1 of a device's set of path
    // (empty: the catch-all set); "none" when the device has no set of path.
    const auto keys = [](CTablet* tablet, const QString& path) {
        // Joins the two actions into one text, so a single comparison covers the pen button and
        // the express key, as in "102 103".
        std::lock_guard<std::recursive_mutex> lock(g_TabletsMutex);
        TABLETXMLDATA* data = tablet->GetTabletXmlData();
        const TABLETAPPCONFIG* set = path.isEmpty() ? &data->CurrentConfig : FindAppConfig(*data, path);
        if (!set)
            return QStringLiteral("none");
        return QStringLiteral("%1 %2").arg(set->LargePen.PenBtn[2].func.Actid).arg(set->K[0].func.Actid);
    };

    choose(1); // gimp on view while krita is added
    add();
    // Taken after the addition and before the edits, so the comparisons below show whether the
    // edits touched either of these records.
    const QString catchAllB = keys(b, QString());
    const QString gimpB = keys(b, gimp);
    // The new set equals the catch-all one on each device, even though gimp was the application on
    // view when krita was added.
    QCOMPARE(keys(a, krita), keys(a, QString()));
    QCOMPARE(keys(b, krita), catchAllB);
    {
        // The list and each device's section.
        QFile config(g_pXmlConfig->ConfigFile());
        QVERIFY(config.open(QIODevice::ReadOnly));
        const qsizetype written = config.readAll().count(krita.toUtf8());
        QVERIFY2(written >= 3, qPrintable(QString::number(written)));
    }

    // The second device on the pen pages, krita chosen: a pen button and an express key.
    window.onSelectpreferenceItem(kPenTablet, 2);
    // The second argument above counts the devices of this type from 1, so 2 makes the second pen
    // tablet current.
    QCOMPARE(window.currentTablet(), b);
    choose(2);
    QCOMPARE(bar->GetCurItemName(), krita);
    // Builds the pen pages. The combo box looked up next belongs to them, so findChild needs them
    // to exist.
    window.form()->pens();
    auto* middle = window.findChild<KeyCombox*>(QStringLiteral("LargePenBottomCMB_middle"));
    QVERIFY(middle);
    // Stands in for a choice in the combo box. The different actions, 102 for the pen button and
    // 103 for the express key, tell the two routes apart.
    emit middle->KeyComBoxChange(1, 102, QString());
    pageB->OnTabletKey1ComBoxChange(1, 103, QString());
    // Exactly one record may change: krita on the second device. Its catch-all and gimp sets and
    // the first device's krita set keep their values.
    QCOMPARE(keys(b, krita), QStringLiteral("102 103"));
    QCOMPARE(keys(b, QString()), catchAllB);
    QCOMPARE(keys(b, gimp), gimpB);
    QCOMPARE(keys(a, krita), keys(a, QString()));

    // Deleted on both devices; added again, the second device's record is new.
    WhenUp<ApplyToAllAPP> confirm([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    // krita is still the selected entry, so it is the one removed, and both devices must lose
    // their set of it.
    window.OnDeleteApp();
    QCOMPARE(confirm.seen, 1);
    QCOMPARE(keys(a, krita), QStringLiteral("none"));
    QCOMPARE(keys(b, krita), QStringLiteral("none"));
    add();
    // A record kept from before would still say 102 103. The catch-all values show that a fresh
    // one was made.
    QCOMPARE(keys(b, krita), catchAllB);
}

// Written out because QTEST_MAIN builds its test object without arguments, while this one needs
// the environment. Locals go in reverse order, so the environment exists before the application
// and outlives both it and the test that refers to it.
int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    HomeSettingsTest test(env);
    return QTest::qExec(&test, argc, argv);
}

#include "HomeSettingsTest.moc"
