// The setup guide's pages and mapping preview: the form, the texts with their English
// fallbacks, the screen table and display choices from the display enumeration, the remote
// orientation, and the preview's layout, marker, records and painting, offscreen, with
// device objects whose records the tests fill (no device is opened).

#include "app/DisplayList.h"
#include "guide/CTablet.h"
#include "guide/GuideForm.h"
#include "guide/GuidePages.h"
#include "guide/PreferencesMapping.h"
#include "guide/ScreenTable.h"
#include "guide/TabletSlots.h"
#include "platform/DisplayDevices.h"
#include "settings/LanguageSnapshot.h"
#include "settings/SettingsFolders.h"
#include "tests/support/LogCapture.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <memory>
#include <vector>

using guide::CTablet;
using guide::GuideForm;
using guide::GuidePages;
using guide::PreferencesMapping;
using guide::TABLETXMLDATA;

using Displays = std::vector<platform::DisplayAdapter>;

namespace {

// Sets only position and size; the adapter's other fields keep their defaults, so no test here may
// depend on them.
platform::DisplayAdapter MakeDisplay(int x, int y, int w, int h)
{
    platform::DisplayAdapter display;
    display.x = x;
    display.y = y;
    display.width = w;
    display.height = h;
    return display;
}

// The guide's screen table for these displays, as the mapping page fills it.
void FillScreens(const std::vector<platform::DisplayAdapter>& displays)
{
    // The window, form and pages end with this function. What stays behind is
    // guide::g_ScreenTable, which is global, and the scripted displays, which cleanup() empties. A
    // test calls this before it binds a tablet to a preview.
    DisplayList::SetScriptedAdaptersForTesting(displays);
    QMainWindow window;
    GuideForm form;
    form.SetupUi(&window);
    GuidePages pages(form, &window);
    pages.InitScreenRadioButtons();
}

// The guide's window form with its page logic.
struct GuideWindow {
    // Members are destroyed in reverse order: the page logic goes first, then the form it was
    // given, then the window that holds the widgets.
    QMainWindow window;
    GuideForm form;
    std::unique_ptr<GuidePages> pages;

    GuideWindow()
    {
        // The widgets must exist before the page logic is built on the form, so SetupUi comes
        // first.
        form.SetupUi(&window);
        pages = std::make_unique<GuidePages>(form, &window);
    }
    // Gives one text per layout item, in layout order, with "*" after the checked one, so a single
    // list comparison covers count, order, texts and selection. An item that is no radio button
    // gives "?" and so cannot pass unnoticed.
    QStringList ScreenChoices() const
    {
        QStringList texts;
        for (int i = 0; i < form.ScreenRadioLayOut->count(); ++i) {
            auto* button = qobject_cast<QRadioButton*>(form.ScreenRadioLayOut->itemAt(i)->widget());
            texts << (button ? button->text() + (button->isChecked() ? "*" : "") : QString("?"));
        }
        return texts;
    }
};

// Returns the text of the whole document, not of one block. Blocks are joined by line breaks, so
// an exact comparison also fails when a further block follows the expected text.
QString FirstBlockText(const QTextEdit* edit) { return edit->document()->toPlainText(); }

// The comparison is exact, so a block with a combined flag such as Qt::AlignCenter does not count.
// A document without text still has one block, which is why the caller also checks that the text
// isn't empty.
bool IsCentred(const QTextEdit* edit)
{
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().alignment() != Qt::AlignHCenter)
            return false;
    }
    return true;
}

// With one colour throughout, scaling the picture into the preview can't change the colour sampled
// at a screen's centre.
QPixmap Solid(const QColor& colour)
{
    QPixmap pixmap(64, 36);
    pixmap.fill(colour);
    return pixmap;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each row of its data. The
// tests share process-wide state (tablet slots, screen table, display and capture hooks, language,
// user folder), so whatever a test sets there must be undone in cleanup().
class GuidePagesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void formPagesAndObjects();
    void screenTableAndChoices_data();
    void screenTableAndChoices();
    void noDisplayBuildsNoChoice();
    void mappingKeptWithoutItsScreen_data();
    void mappingKeptWithoutItsScreen();
    void usableScreenAreas();
    void textsFromFileOrEnglish_data();
    void textsFromFileOrEnglish();
    void remoteOrientationReachesEveryRemote();

    void desktopFitsScreenLabel();
    void screenZeroMapsEveryTablet();
    void unsetMappingTakesScreenOfItsId();
    void marker_data();
    void marker();
    void unboundPreviewWritesNothing();
    void paintsCapturesAndFrame();
    void pageScreenshots();

private:
    // A connected pen tablet in the next free slot, with its tablet record.
    CTablet* AddTablet(short type = 16, quint16 width = 1030, quint16 height = 582);
    void AddRemote(CTablet* tablet, std::int16_t rotation);
    void WriteLanguage(const QByteArray& lines);

    // Made anew in init() and deleted in cleanup(); deleting it removes the folder with any
    // language file written there.
    QTemporaryDir* m_home = nullptr;
    // Owns the tablets. The entries of guide::g_tablets are plain pointers to the same objects and
    // have to be cleared before this list is.
    std::vector<std::unique_ptr<CTablet>> m_tablets;
};

void GuidePagesTest::init()
{
    m_home = new QTemporaryDir;
    QVERIFY(m_home->isValid());
    SettingsFolders::SetUserFolder(m_home->path());
    LanguageSnapshot::Clear();
    // The table is global and would otherwise still hold the displays of the previous row. Tests
    // that expect no table rely on this reset.
    guide::g_ScreenTable = {};
}

void GuidePagesTest::cleanup()
{
    // The slots are emptied before m_tablets is cleared, because they point to objects which that
    // call destroys.
    for (CTablet*& slot : guide::g_tablets)
        slot = nullptr;
    m_tablets.clear();
    // These setters are static, so a hook or display list left in place would reach the next test.
    // The capture hook in particular may hold a test's own function.
    GuidePages::SetDisplayListForTesting({});
    PreferencesMapping::SetScreenCapture({});
    DisplayList::SetScriptedAdaptersForTesting({});
    platform::DisplayDevices::setHostList({});
    LanguageSnapshot::Clear();
    // The user folder is reset while the temporary folder still exists, so the setting doesn't
    // name a removed folder.
    SettingsFolders::SetUserFolder({});
    delete m_home;
    m_home = nullptr;
}

// Builds a tablet with one sub-device and an attached record. The returned pointer doesn't own the
// tablet; it stays valid until cleanup(), since growth of m_tablets moves the unique_ptrs and not
// the tablets themselves.
CTablet* GuidePagesTest::AddTablet(short type, quint16 width, quint16 height)
{
    auto tablet = std::make_unique<CTablet>();
    guide::SUBDEVICE device;
    // The type goes into the sub-device, the record and the attributes alike, so code reading any
    // of the three sees the same one. Here it is narrowed to eight bits, so a test type has to
    // fit: 16, 17 and 0x30 do.
    device.Type = std::uint8_t(type);
    device.Kind = 3;
    tablet->m_SubDevices.append(device);
    tablet->m_pXmlData->pTabletData = new TABLETXMLDATA;
    tablet->m_pXmlData->TabletType = type;
    tablet->m_DeviceAttributes.TabletType = type;
    tablet->m_DeviceAttributes.Width = width;
    tablet->m_DeviceAttributes.Height = height;
    tablet->m_DeviceAttributes.ModelName = "PenTablet";
    // Takes the first empty slot, and the index is the slot's distance from the start of the
    // array: the first tablet of a test gets 0, the second 1. With no slot empty, the tablet is
    // still returned but is not listed and its index is left unset here.
    for (CTablet*& slot : guide::g_tablets) {
        if (!slot) {
            slot = tablet.get();
            tablet->m_TabletIndex = int(&slot - guide::g_tablets);
            break;
        }
    }
    m_tablets.push_back(std::move(tablet));
    return m_tablets.back().get();
}

// Remotes hang on m_pXmlData itself, not on its pTabletData, so one can also be added to a tablet
// whose tablet record was freed.
void GuidePagesTest::AddRemote(CTablet* tablet, std::int16_t rotation)
{
    auto remote = std::make_unique<guide::REMOTEXMLDATA>();
    remote->bValid = 1;
    remote->Rotation = rotation;
    tablet->m_pXmlData->RemoteList.push_back(std::move(remote));
}

// Has to run before the texts are loaded, because they are taken from the snapshot filled here. A
// failed QVERIFY leaves this helper only; the calling test goes on, already marked as failed.
void GuidePagesTest::WriteLanguage(const QByteArray& lines)
{
    const QString path = m_home->filePath("Test.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[language]\n" + lines);
    // Closing writes the buffered bytes out, so Load reads the complete file.
    file.close();
    QVERIFY(LanguageSnapshot::Load(path) >= 0);
}

void GuidePagesTest::formPagesAndObjects()
{
    GuideWindow w;
    QCOMPARE(w.window.size(), QSize(870, 600));
    QStringList pages;
    for (int i = 0; i < w.form.stackedWidget->count(); ++i)
        pages << w.form.stackedWidget->widget(i)->objectName();
    // page_4 stands before page_3, so a stack index is not the number in a page's name: index 4 is
    // page_4, but index 5 is page_3.
    QCOMPARE(pages, QStringList({"mainpage", "page_0", "page_1", "page_2", "page_4", "page_3", "page_5", "page_6"}));
    QCOMPARE(w.form.main_widget->geometry(), QRect(10, 10, 850, 580));
    // The bottom bar ends exactly at the main widget's lower edge: 544 + 36 = 580.
    QCOMPARE(w.form.widget_bottom->geometry(), QRect(0, 544, 850, 36));
    QCOMPARE(w.form.widget_mapping->geometry(), QRect(20, 30, 810, 311));
    QCOMPARE(w.form.widget_mapping->parentWidget(), w.form.page_4);
    QVERIFY(w.form.Tab3radioButton1->isChecked());
    QVERIFY(w.form.RegistercheckBox->isChecked());
    // Named objects, for the window's slots connected by name.
    for (const char* name : {"PreviousButton", "SkipButton", "NextButton", "FinishButton", "COMPLETE",
                             "GuidSetupBtn", "ManualSetupBtn", "DeviceConnectLabel", "Tab0TipsLabel"})
        QVERIFY2(w.window.findChild<QWidget*>(name), name);
    // The pictures of the pages are in the program's resources.
    QVERIFY(!w.form.labelMain->pixmap().isNull());
    QVERIFY(!w.form.label_Tab1->pixmap().isNull());
    QVERIFY(!w.form.PreviousButton->icon().isNull());
    for (int i = 0; i <= 5; ++i)
        QVERIFY(!QPixmap(QString(":/image/Res/deviceconnect_%1.png").arg(i)).isNull());
    QVERIFY(QFile::exists(":/Qss/stylesheet.qss"));

    // The preview's labels, bottom to top.
    const auto* group = w.form.widget_mapping->findChild<QWidget*>("groupBox_mapping");
    QVERIFY(group);
    QStringList order;
    for (QObject* child : group->children())
        order << child->objectName();
    // Sibling widgets are painted in the order of the child list, so a changed order would let a
    // lower label cover the marker or the screens.
    QCOMPARE(order, QStringList({"label_bg", "label_bgtablet", "label_tabletarea", "lab_screen"}));
}

void GuidePagesTest::screenTableAndChoices_data()
{
    QTest::addColumn<std::vector<platform::DisplayAdapter>>("displays");
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QStringList>("choices");

    // QRect built from two points includes both corners. The right corner is x + width, so this
    // desktop runs from -1280 to 1920 and is 3201 wide, one more than the displays together.
    QTest::newRow("display on the left") << Displays{MakeDisplay(0, 0, 1920, 1080), MakeDisplay(-1280, 0, 1280, 1024)}
                                         << QRect(QPoint(-1280, 0), QPoint(1920, 1080))
                                         << QStringList{"All Displays*", "Display 1", "Display 2"};
    QTest::newRow("one display") << Displays{MakeDisplay(0, 0, 1920, 1080)} << QRect(QPoint(0, 0), QPoint(1920, 1080))
                                 << QStringList{"All Displays*", "Display 1"};
    // The desktop is the union of both displays: top -768 from the second, bottom 600 from the
    // first, and right edge 100 + 1024 = 1124.
    QTest::newRow("display above") << Displays{MakeDisplay(0, 0, 800, 600), MakeDisplay(100, -768, 1024, 768)}
                                   << QRect(QPoint(0, -768), QPoint(1124, 600))
                                   << QStringList{"All Displays*", "Display 1", "Display 2"};
    std::vector<platform::DisplayAdapter> eleven;
    QStringList nine{"All Displays*"};
    for (int i = 0; i < 11; ++i)
        eleven.push_back(MakeDisplay(i * 100, 0, 100, 50));
    for (int i = 1; i <= 9; ++i)
        nine << QString("Display %1").arg(i);
    // Only nine displays are kept. The ninth starts at 800 and ends at 900, which is the desktop's
    // right edge; the tenth and eleventh add neither width nor a choice.
    QTest::newRow("eleven displays") << eleven << QRect(QPoint(0, 0), QPoint(900, 50)) << nine;
}

void GuidePagesTest::screenTableAndChoices()
{
    QFETCH(std::vector<platform::DisplayAdapter>, displays);
    QFETCH(QRect, desktop);
    QFETCH(QStringList, choices);

    DisplayList::SetScriptedAdaptersForTesting(displays);
    GuideWindow w;
    w.pages->InitScreenRadioButtons();
    // The second call must change nothing; choices added twice would show in the list compared
    // below.
    w.pages->InitScreenRadioButtons(); // once per run

    QCOMPARE(guide::g_ScreenTable.Rects[0], desktop);
    // Entry 0 is the whole desktop, so display i is found at i + 1, up to the limit of nine
    // displays.
    const size_t kept = std::min<size_t>(displays.size(), 9);
    for (size_t i = 0; i < kept; ++i) {
        const auto& d = displays[i];
        QCOMPARE(guide::g_ScreenTable.Rects[i + 1], QRect(d.x, d.y, d.width, d.height));
    }
    QCOMPARE(w.ScreenChoices(), choices);
    QCOMPARE(w.pages->ScreenGroup()->checkedId(), 0);
    QCOMPARE(w.form.ScreenRadioLayOut->itemAt(0)->widget()->parentWidget(), w.form.horizontalLayoutWidget);
}

// Without a display there is no screen table: no choice, no desktop of one pixel at 0, 0.
void GuidePagesTest::noDisplayBuildsNoChoice()
{
    // No displays are requested through the list hook, since an empty scripted list is the value
    // cleanup() uses as its reset.
    GuidePages::SetDisplayListForTesting([] { return std::vector<platform::DisplayAdapter>(); });
    // Has to exist before the pages run, in order to catch their message.
    LogCapture log;
    GuideWindow w;
    w.pages->InitScreenRadioButtons();
    QCOMPARE(w.form.ScreenRadioLayOut->count(), 0);
    QCOMPARE(guide::g_ScreenTable.DisplayCount, 0);
    // isNull() asks for a width and height of 0. A rectangle from corner 0, 0 to corner 0, 0 would
    // be one pixel in size and fail here.
    for (const QRect& rect : guide::g_ScreenTable.Rects)
        QVERIFY(rect.isNull());
    QCOMPARE(log.info().filter("No display is listed").size(), 1);
    CTablet* tablet = AddTablet();
    w.form.widget_mapping->SetTablet(tablet);
    QVERIFY(w.form.widget_mapping->PreviewRect(0).isNull());
    QVERIFY(w.form.widget_mapping->PreviewRect(1).isNull());
    QVERIFY(w.form.widget_mapping->SelectionFrame().isEmpty());
    w.form.widget_mapping->grab(); // paints without a crash
}

void GuidePagesTest::mappingKeptWithoutItsScreen_data()
{
    QTest::addColumn<Displays>("displays");
    QTest::addColumn<int>("id");
    QTest::addColumn<QRect>("area");

    QTest::newRow("no screen table, unset mapping") << Displays{} << 0 << QRect(0, 0, 0, 0);
    QTest::newRow("no screen table, the user's monitor") << Displays{} << 2 << QRect(1920, 0, 1920, 1080);
    // Two displays fill entries 0 to 2, so id 3 has no screen and its area must stay.
    QTest::newRow("the user's monitor is not connected")
        << Displays{MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1280, 1024)} << 3
        << QRect(3200, 0, 1920, 1080);
}

// A tablet's screen mapping is only ever set to a real screen's area: where the table has no
// screen for it, the record keeps its mapping (and FINISH writes it back as it was).
void GuidePagesTest::mappingKeptWithoutItsScreen()
{
    QFETCH(Displays, displays);
    QFETCH(int, id);
    QFETCH(QRect, area);
    if (displays.empty())
        GuidePages::SetDisplayListForTesting([] { return std::vector<platform::DisplayAdapter>(); });
    else
        DisplayList::SetScriptedAdaptersForTesting(displays);
    GuideWindow w;
    w.pages->InitScreenRadioButtons();
    CTablet* tablet = AddTablet();
    // A reference into the tablet's own record, so the comparisons below see whatever the preview
    // writes.
    TABLETXMLDATA& d = *tablet->GetTabletXmlData();
    d.ScreenMappingId = std::int16_t(id);
    d.SX = std::int16_t(area.x());
    d.SY = std::int16_t(area.y());
    d.SW = std::int16_t(area.width());
    d.SH = std::int16_t(area.height());

    w.form.widget_mapping->SetTablet(tablet);
    QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), area);
    // Only for the rows without displays: with a filled table, choice 0 would write the desktop's
    // area into the record, as screenZeroMapsEveryTablet shows.
    if (displays.empty()) {
        // What the device case does when the preview is bound: the checked choice, all displays.
        w.form.widget_mapping->SetScreenIndex(0);
        QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), area);
        QCOMPARE(d.ScreenMappingId, std::int16_t(id));
    }
}

// The areas the guide may write: none without a table, none smaller than every display.
void GuidePagesTest::usableScreenAreas()
{
    QVERIFY(!guide::IsUsableScreenArea(QRect(0, 0, 1920, 1080)));   // no table
    FillScreens({MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1280, 1024)});
    QVERIFY(guide::IsUsableScreenArea(guide::g_ScreenTable.Rects[0]));
    QVERIFY(guide::IsUsableScreenArea(QRect(1920, 0, 1280, 1024)));
    QVERIFY(!guide::IsUsableScreenArea(QRect(0, 0, 1, 1)));
    // A height of 1000 is less than both 1080 and 1024, so this area is smaller than either
    // display although it is 1920 wide.
    QVERIFY(!guide::IsUsableScreenArea(QRect(0, 0, 1920, 1000)));
    QVERIFY(!guide::IsUsableScreenArea(QRect()));
}

void GuidePagesTest::textsFromFileOrEnglish_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("buttonsText");
    QTest::addColumn<QString>("welcome");

    // The two parts are joined without a blank between them, hence "functions.These".
    const QString english = "Tablet buttons provide shortcuts to three important tablet functions."
                            "These may be customized in the Rigel control panel.";
    const QString welcome = QString::fromUtf8("Welcome! Let’s setup your Pen Tablet in just a few easy steps.");
    QTest::newRow("no file") << QByteArray() << english << welcome;
    QTest::newRow("first part alone") << QByteArray("Guide.Tab1Tips1=Erster Teil.\nGuide.Welcome=Willkommen\n")
                                      << "Erster Teil." << "Willkommen";
    QTest::newRow("both parts") << QByteArray("Guide.Tab1Tips1=Eins.\nGuide.Tab1Tips2=Zwei.\n")
                                << "Eins.Zwei." << welcome;
    // The English text appears only when both parts are missing. One part from the file stands
    // alone and isn't filled up with English for the other.
    QTest::newRow("second part alone") << QByteArray("Guide.Tab1Tips2=Zwei.\n") << "Zwei." << welcome;
}

void GuidePagesTest::textsFromFileOrEnglish()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, buttonsText);
    QFETCH(QString, welcome);
    // Without a file the snapshot stays as init() cleared it, which is the case for the English
    // texts.
    if (!file.isEmpty())
        WriteLanguage(file);

    GuideWindow w;
    int scans = 0;
    // LoadGuideTexts starts the scan itself, so the counter has to be in place before the call.
    // Exactly one start is expected.
    w.pages->SetAppScanStarter([&scans] { ++scans; });
    w.pages->LoadGuideTexts();
    QCOMPARE(scans, 1);

    const GuideForm& f = w.form;
    QCOMPARE(FirstBlockText(f.Tab1TextTips1), buttonsText);
    QCOMPARE(FirstBlockText(f.label_welcome), welcome);
    // Tab1extTips1 and Tab1TextTips1 are two different widgets whose names differ by one letter.
    for (const QTextEdit* text : {f.label_welcome, f.Tab1extTips1, f.Tab1TextTips1, f.Tab2TextTips1, f.Tab3TextTips1,
                                  f.Tab4TextTips1, f.Tab5TextTips1, f.Tab6TextTips1})
        QVERIFY2(IsCentred(text) && !FirstBlockText(text).isEmpty(), qPrintable(text->objectName()));
    // None of the rows' files holds an entry for the texts from here on, so their English wording
    // is expected in every row.
    QCOMPARE(f.SkipButton->text(), QString("Scan for devices"));
    QCOMPARE(f.COMPLETE->text(), QString("Scan for devices"));
    QCOMPARE(f.PenLabel3->text(), QString("Heavy"));
    QCOMPARE(f.Tab3radioButton3->text(), QString("Dial Left"));
    QCOMPARE(f.Thankyoulabel->text(), QString("THANK YOU!"));
    // The blank at the end belongs to the expected text.
    QCOMPARE(f.Tab2TextTips->text(), QString("Pen Tip Pressure Customization "));
    QCOMPARE(FirstBlockText(f.Tab1extTips1),
             QString::fromUtf8("If you have other Stylora\u2122 devices, please connect them now and select the "
                               "Scan for devices button before proceeding."));
}

void GuidePagesTest::remoteOrientationReachesEveryRemote()
{
    // The starting rotations 0, 1 and 3 all differ from the 2 expected after the click, so a
    // remote that was passed over is noticed.
    CTablet* wired = AddTablet();
    AddRemote(wired, 0);
    CTablet* receiver = AddTablet(0);
    receiver->FreeTabletRecord(); // a receiver keeps no tablet record
    AddRemote(receiver, 1);
    AddRemote(receiver, 3);

    GuideWindow w;
    QButtonGroup group;
    w.pages->AddRemoteOrientationButtons(&group);
    QCOMPARE(group.id(w.form.Tab3radioButton4), 4);

    // The rotation is one less than the button's number: button 3 gives rotation 2 and the picture
    // label_Tab3_2.
    w.form.Tab3radioButton3->click(); // "Dial Left"
    for (CTablet* tablet : {wired, receiver})
        for (const auto& remote : tablet->m_pXmlData->RemoteList)
            QCOMPARE(remote->Rotation, std::int16_t(2));
    const QImage shown = w.form.label_Tab3->pixmap().toImage();
    QCOMPARE(shown, QPixmap(":/image/Res/label_Tab3_2.png").toImage());
    // Makes sure that pictures 0 and 2 really differ; otherwise the comparison above would also
    // hold if the picture had never changed.
    QVERIFY(shown != QPixmap(":/image/Res/label_Tab3_0.png").toImage());
}

void GuidePagesTest::desktopFitsScreenLabel()
{
    // The desktop entry takes its right and bottom edges inclusive: 1062 x 602 for this
    // display, twice the screen label.
    FillScreens({MakeDisplay(0, 0, 1061, 601)});
    QCOMPARE(guide::g_ScreenTable.Rects[0].size(), QSize(1062, 602));
    CTablet* tablet = AddTablet();
    PreferencesMapping preview;
    preview.SetTablet(tablet);
    // 1062 / 531 and 602 / 301 both give 2, so the desktop fills the label exactly.
    QCOMPARE(preview.Scale(), 2.0);
    QCOMPARE(preview.PreviewRect(0), QRect(260, 10, 531, 301));
    // The display's own size of 1061 x 601 halves to 530.5 x 300.5 and is cut to whole pixels, one
    // less each way than the desktop.
    QCOMPARE(preview.PreviewRect(1), QRect(260, 10, 530, 300));
    preview.SetScreenIndex(0);
    // The frame lies one pixel inside the preview of the chosen entry on each side: 531 - 2 = 529
    // and 301 - 2 = 299.
    QCOMPARE(preview.SelectionFrame(), QRect(261, 11, 529, 299));

    // A narrow desktop is centred across.
    FillScreens({MakeDisplay(0, 0, 601, 601)});
    preview.SetTablet(tablet);
    // The desktop is 602 x 602 here, so the height sets the scale of 2 and the width becomes 301.
    // The spare 230 pixels are split evenly, which puts the left edge at 375.
    QCOMPARE(preview.PreviewRect(0), QRect(260 + (531 - 301) / 2, 10, 301, 301));
}

void GuidePagesTest::screenZeroMapsEveryTablet()
{
    FillScreens({MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1280, 1024)});
    CTablet* first = AddTablet();
    CTablet* second = AddTablet(17);
    CTablet* display = AddTablet(0x30); // a pen display's record gets the area, not the id
    first->GetTabletXmlData()->ScreenMappingId = 1;
    second->GetTabletXmlData()->ScreenMappingId = 2;
    display->GetTabletXmlData()->ScreenMappingId = 5;

    GuideWindow w;
    // Only the first tablet is bound to the preview; the choice must still reach the other two.
    w.form.widget_mapping->SetTablet(first);
    // A button group reports the button that loses its check as well as the one that gains it, so
    // the handler must act on true alone.
    w.pages->on_ScreenRadioBtnToggled(0, false); // an untoggled choice changes nothing
    QCOMPARE(first->GetTabletXmlData()->ScreenMappingId, std::int16_t(1));
    w.pages->on_ScreenRadioBtnToggled(0, true);

    const QRect desktop = guide::g_ScreenTable.Rects[0];
    for (CTablet* tablet : {first, second, display}) {
        const TABLETXMLDATA& d = *tablet->GetTabletXmlData();
        QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), desktop);
    }
    QCOMPARE(first->GetTabletXmlData()->ScreenMappingId, std::int16_t(0));
    QCOMPARE(second->GetTabletXmlData()->ScreenMappingId, std::int16_t(0));
    QCOMPARE(display->GetTabletXmlData()->ScreenMappingId, std::int16_t(5));
    QCOMPARE(w.form.widget_mapping->SelectionFrame(), w.form.widget_mapping->PreviewRect(0).adjusted(1, 1, -1, -1));
}

void GuidePagesTest::unsetMappingTakesScreenOfItsId()
{
    FillScreens({MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1280, 1024)});
    CTablet* tablet = AddTablet();
    TABLETXMLDATA& d = *tablet->GetTabletXmlData();
    // Only the id is set and the area keeps its initial values; binding then fills the area from
    // entry 2 of the table.
    d.ScreenMappingId = 2;
    PreferencesMapping preview;
    preview.SetTablet(tablet);
    QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), QRect(1920, 0, 1280, 1024));
    const QRect frame = preview.SelectionFrame();
    const QRect screen2 = preview.PreviewRect(2);
    // One pixel of difference is allowed on the edges compared, which is the size of the frame's
    // inset.
    QVERIFY2(qAbs(frame.left() - screen2.left()) <= 1 && qAbs(frame.right() - screen2.right()) <= 1
                 && qAbs(frame.bottom() - screen2.bottom()) <= 1,
             qPrintable(QString("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));

    // A mapped area wider and higher than its screen is cut to the screen.
    d.ScreenMappingId = 1;
    d.SX = 0;
    d.SY = 0;
    d.SW = 3000;
    d.SH = 500;
    preview.SetTablet(tablet);
    // The width of 3000 is cut to 1920, while the height of 500 fits within 1080 and stays.
    QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), QRect(0, 0, 1920, 500));
    QCOMPARE(preview.ScreenArea(), QRect(0, 0, 1920, 500));

    // An id outside the table leaves the values alone.
    d.ScreenMappingId = 12;
    // The area is emptied again so that it counts as unset. With an id inside the table, binding
    // would now fill it in, as at the start of this test.
    d.SW = 0;
    d.SH = 0;
    preview.SetTablet(tablet);
    QCOMPARE(QRect(d.SX, d.SY, d.SW, d.SH), QRect(0, 0, 0, 0));
}

void GuidePagesTest::marker_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("extent");
    QTest::addColumn<QRect>("marker");
    QTest::addColumn<bool>("upright");   // the turned picture is higher than wide

    QTest::newRow("unturned") << 0 << 1030 << 582 << QRect(0, 0, 1030, 582) << QRect(10, 20, 100, 60) << false;
    // The attributes give the size as turned, 582 x 1030, while the extent is expected unturned,
    // with the sides exchanged.
    QTest::newRow("quarter turn") << 1 << 582 << 1030 << QRect(0, 0, 1030, 582) << QRect(30, 40, 50, 30) << true;
    QTest::newRow("half turn") << 2 << 1030 << 582 << QRect(0, 0, 1030, 582) << QRect(50, 60, 25, 15) << false;
    // An orientation that has no turn of its own, 9 here and -1 below, falls back to the unturned
    // extent and to Pictures[0].
    QTest::newRow("outside the turns") << 9 << 1030 << 582 << QRect(0, 0, 1030, 582) << QRect(10, 20, 100, 60) << false;
    QTest::newRow("negative") << -1 << 1030 << 582 << QRect(0, 0, 1030, 582) << QRect(10, 20, 100, 60) << false;
    // The marker's size is a share of the extent, so an extent with no width has to give an empty
    // marker.
    QTest::newRow("zero extent") << 0 << 0 << 582 << QRect(0, 0, 0, 582) << QRect() << false;
}

void GuidePagesTest::marker()
{
    QFETCH(int, orientation);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRect, extent);
    QFETCH(QRect, marker);
    QFETCH(bool, upright);

    FillScreens({MakeDisplay(0, 0, 1920, 1080)});
    CTablet* tablet = AddTablet(16, quint16(width), quint16(height));
    TABLETXMLDATA& d = *tablet->GetTabletXmlData();
    d.Orientation = std::int16_t(orientation);
    // The entries are x, y, width and height within the device picture. The mapped area of 515 x
    // 291 is half of 1030 x 582 from the origin, so the marker keeps the entry's corner and takes
    // half its size: 200 x 120 becomes 100 x 60.
    d.Pictures[0] = {10, 20, 200, 120};
    d.Pictures[1] = {30, 40, 100, 60};
    d.Pictures[2] = {50, 60, 50, 30};
    // No row expects a marker from this entry, so an index that wrongly lands on it fails the
    // comparison.
    d.Pictures[5] = {1, 1, 1, 1};
    d.TX = 0;
    d.TY = 0;
    d.TW = 515;
    d.TH = 291;

    PreferencesMapping preview;
    preview.SetTablet(tablet);
    QCOMPARE(preview.DeviceExtent(), extent);
    QCOMPARE(preview.MarkerRect(), marker);
    const QPixmap& picture = preview.DevicePicture();
    QVERIFY(!picture.isNull());
    QVERIFY(picture.width() <= 230 && picture.height() <= 160);
    // Together with the line above: the picture fits the 230 x 160 box and touches it on at least
    // one side, so it is scaled as large as the box allows.
    QVERIFY(picture.width() == 230 || picture.height() == 160);
    QCOMPARE(picture.height() > picture.width(), upright);
    // Runs the painting for each row too, including the one with the empty marker.
    preview.grab();
}

void GuidePagesTest::unboundPreviewWritesNothing()
{
    FillScreens({MakeDisplay(0, 0, 1920, 1080)});
    CTablet* tablet = AddTablet();
    TABLETXMLDATA& d = *tablet->GetTabletXmlData();
    // No screen choice used in this test is 7, so any write to the record shows. It also lies
    // outside the one-display table, so binding the tablet below leaves the record alone.
    d.ScreenMappingId = 7;

    PreferencesMapping preview;
    preview.SetScreenIndex(1); // nothing bound
    QCOMPARE(d.ScreenMappingId, std::int16_t(7));

    CTablet empty; // no sub-device: nothing is bound
    preview.SetTablet(&empty);
    QCOMPARE(preview.Tablet(), nullptr);

    preview.SetTablet(tablet);
    QCOMPARE(preview.TabletData(), &d);
    preview.SetTablet(nullptr);
    QCOMPARE(preview.TabletData(), nullptr);
    // The tablet was bound just before and then released; a choice made now must not reach its
    // record.
    preview.SetScreenIndex(1);
    preview.SetScreenIndex(42); // outside the table
    QCOMPARE(d.ScreenMappingId, std::int16_t(7));
}

void GuidePagesTest::paintsCapturesAndFrame()
{
    FillScreens({MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1920, 1080)});
    const QList<QColor> colours{Qt::red, Qt::blue};
    // The capture index counts from 0, so preview screen 1 gets colours.at(0). The colours are
    // captured by value because the hook stays set until cleanup(), after this function's locals
    // are gone.
    PreferencesMapping::SetScreenCapture([colours](int index) {
        return index < colours.size() ? Solid(colours.at(index)) : QPixmap();
    });
    CTablet* tablet = AddTablet();
    PreferencesMapping preview;
    preview.SetTablet(tablet);
    preview.SetScreenIndex(1);

    // grab() renders the widget without showing it, so the test works offscreen.
    const QImage image = preview.grab().toImage();
    for (int i = 1; i <= 2; ++i) {
        const QRect rect = preview.PreviewRect(i);
        QVERIFY(!rect.isEmpty());
        QCOMPARE(image.pixelColor(rect.center()), colours.at(i - 1));
    }
    // The frame's yellow on the inset line of screen 1.
    const QRect frame = preview.SelectionFrame();
    QCOMPARE(frame, preview.PreviewRect(1).adjusted(1, 1, -1, -1));
    // Taken halfway down the left edge, on the frame line itself. The limits on the channels leave
    // room for the exact shade of yellow.
    const QColor edge = image.pixelColor(frame.left(), frame.center().y());
    QVERIFY2(edge.red() > 200 && edge.green() > 150 && edge.blue() < 100, qPrintable(edge.name()));
    // The tablet picture in the tablet label's box.
    QVERIFY(image.pixelColor(PreferencesMapping::kTabletLabelRect.center()) != image.pixelColor(5, 5));
}

void GuidePagesTest::pageScreenshots()
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    // Writes pictures for a person to look at and compares nothing, so it runs only when a target
    // folder is given.
    if (folder.isEmpty())
        QSKIP("STYLORA_GRAB_DIR not set");
    FillScreens({MakeDisplay(0, 0, 1920, 1080), MakeDisplay(1920, 0, 1280, 1024)});
    PreferencesMapping::SetScreenCapture([](int index) { return Solid(index ? QColor(60, 90, 140) : QColor(90, 140, 60)); });
    CTablet* tablet = AddTablet();
    tablet->GetTabletXmlData()->Pictures[0] = {20, 20, 190, 120};
    tablet->GetTabletXmlData()->TW = 515;
    tablet->GetTabletXmlData()->TH = 291;

    GuideWindow w;
    QFile sheet(":/Qss/stylesheet.qss");
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    w.window.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    w.pages->LoadGuideTexts();
    w.pages->InitScreenRadioButtons();
    // The tablet is bound first, because a screen choice writes nothing while no tablet is bound.
    w.form.widget_mapping->SetTablet(tablet);
    w.form.widget_mapping->SetScreenIndex(0);
    QButtonGroup group;
    w.pages->AddRemoteOrientationButtons(&group);
    w.pages->on_RemoteRadioBtnToggled(1, true);
    w.window.show();
    QDir().mkpath(folder);
    for (int i = 0; i < w.form.stackedWidget->count(); ++i) {
        w.form.stackedWidget->setCurrentIndex(i);
        // The name holds both index and page name, since they don't run in step: for example
        // guide_5_page_3.png.
        w.window.grab().save(QString("%1/guide_%2_%3.png").arg(folder).arg(i).arg(w.form.stackedWidget->currentWidget()->objectName()));
    }
}

// The test class is declared in this source file, so its generated moc code has to be included at
// the end.
QTEST_MAIN(GuidePagesTest)
#include "tst_guidepages.moc"
