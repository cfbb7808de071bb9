// The pen pages of the settings window: the seven pen-button combos (their restore-default
// entry, long function texts, a change without a set on view), the Customize pop-up with its
// pen switches and the mouse-mode speed dialog (config.xml on the real store), the device
// buttons of both pages, the pen and brush pictures, restoring a pen's defaults, offscreen
// grabs, a change after the current device went, and changes while the action thread handles
// the device's pen reports.
//
// HOME and STYLORA_REGISTRY_DIR point into a temporary folder. Most cases run on a settings
// store that records its calls (WindowDevices::NamingStore). Dialogs are answered from timers.
// With STYLORA_GRAB_DIR set, the grabs are saved there as PNG files.

#include "app/window/MainWindow.h"
#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/DisplayState.h"
#include "engine/hid/EventData.h"
#include "engine/hid/EventRing.h"
#include "records/PressBezier.h"
#include "settings/CGlobalData.h"
#include "settings/CXmlConfig.h"
#include "tests/app/WhenUp.h"
#include "tests/app/WindowDevices.h"
#include "tests/engine/devices/SimulatedTablets.h"
#include "tests/support/AppTestEnvironment.h"
#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/pen/CustomizeMenu.h"
#include "ui/pen/CustomizePenWidget.h"
#include "ui/pen/MouseModeSpeed.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/pen/PentabletWidgetForm.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/VegaSettingQSlider.h"
#include "tests/support/TestLocations.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QStackedWidget>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStringDecoder>
#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

using namespace WindowDevices;

namespace {

const QString kBuiltProgram = QString::fromStdString(stylora::test::ProgramDir());
const QString kKrita = QStringLiteral("C:\\Apps\\Krita.exe");
// The row of pageBuiltLateShowsWhatOneBuiltAtStartShows for the device's own page.
constexpr int kDevicePage = -1;

using Lock = std::lock_guard<std::recursive_mutex>;

int Calls(const NamingStore& store, const QString& what)
{
    return int(store.calls.filter(what).size());
}

TABLETXMLDATA* Data(CTablet* tablet)
{
    return tablet->GetTabletXmlData();
}

void SaveGrab(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QImage Picture(const QString& name)
{
    return QPixmap(name).toImage().convertToFormat(QImage::Format_ARGB32);
}

// What every widget of a page holds, one line a widget in the order of the tree: class, name,
// place, shown within the page, enabled, text, tool tip, style sheet, font, and a list's or
// combo's entries. Widgets of another window are left out: a combo's pop-up list, made when the
// combo is set up, is laid out whenever its queued layout request comes, which a page built at
// start and one built later meet at different times.
QStringList PageState(QWidget* page)
{
    QStringList lines;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
        if (widget->window() != page->window())
            continue;
        QString line = QStringLiteral("%1 %2 %3,%4 %5x%6 shown:%7 enabled:%8 text:%9 tip:%10 sheet:%11 font:%12")
                           .arg(QLatin1String(widget->metaObject()->className()), widget->objectName())
                           .arg(widget->x())
                           .arg(widget->y())
                           .arg(widget->width())
                           .arg(widget->height())
                           .arg(widget->isVisibleTo(page))
                           .arg(widget->isEnabled())
                           .arg(widget->property("text").toString(), widget->toolTip(), widget->styleSheet(),
                                widget->font().toString());
        // A slider's value, a box's check, a chooser's entry, an editor's text.
        for (const char* property : {"value", "checked", "currentIndex", "plainText"}) {
            if (widget->metaObject()->indexOfProperty(property) >= 0)
                line += QStringLiteral(" %1:%2").arg(QLatin1String(property), widget->property(property).toString());
        }
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            for (int i = 0; i < list->count(); ++i)
                line += QStringLiteral(" [%1 hidden:%2]").arg(list->item(i)->text()).arg(list->item(i)->isHidden());
            line += QStringLiteral(" row:%1").arg(list->currentRow());
        }
        if (auto* tabs = qobject_cast<QTabWidget*>(widget))
            line += QStringLiteral(" tab:%1").arg(tabs->currentIndex());
        if (auto* stack = qobject_cast<QStackedWidget*>(widget))
            line += QStringLiteral(" page:%1").arg(stack->currentIndex());
        lines << line;
    }
    return lines;
}

// The window grabbed with a page of the form in front.
QImage GrabWithPage(MainWindow& window, QWidget* page)
{
    window.form()->tabWidget->setCurrentWidget(page);
    QCoreApplication::processEvents();
    return window.grab().toImage();
}

// The grab with the mapping page's desktop preview blanked: it pictures whatever the screen
// held when it was taken.
QImage WithoutDesktopPreview(MainWindow& window, QImage grab)
{
    auto* preview = window.findChild<QLabel*>(QStringLiteral("lab_screen"));
    if (preview && preview->isVisible()) {
        QPainter painter(&grab);
        painter.fillRect(QRect(preview->mapTo(&window, QPoint(0, 0)), preview->size()), Qt::black);
    }
    return grab;
}

} // namespace

class PenPagesTest : public QObject {
    Q_OBJECT

public:
    explicit PenPagesTest(const AppTestEnvironment& env) : m_Env(env) {}

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void penButtonChange_data();
    void penButtonChange();
    void longPenButtonTextIsCut();
    void customizeSwitches_data();
    void customizeSwitches();
    void customizePopUp();
    void mouseModeSpeedIsSavedInConfigXml();
    void deviceButtons();
    void receiverPictures_data();
    void receiverPictures();
    void hoverLightsTheButton();
    void brushLevels_data();
    void brushLevels();
    void restorePen_data();
    void restorePen();
    void resetAllRestoresBothPens();
    void restoreWithoutSettings();
    void grabOfTheLargePenPage();
    void changeAfterTheCurrentDeviceWent();
    void changesWhileTheActionThreadReads();
    void pageBuiltLateShowsWhatOneBuiltAtStartShows_data();
    void pageBuiltLateShowsWhatOneBuiltAtStartShows();
    void applicationChosenWhileThePenPagesWereNotBuilt();

private:
    // The window's first device: a tablet of the given type in slot 0 with its page.
    CTablet* FirstTablet(MainWindow& window, int type, quint8 id = 0xa1);

    const AppTestEnvironment& m_Env;
    QTemporaryDir m_Program;
    NamingStore m_Store;
};

void PenPagesTest::initTestCase()
{
    QVERIFY(m_Env.isValid());
    QVERIFY(m_Program.isValid());
    QVERIFY(m_Env.installProgram(kBuiltProgram, m_Program.path()));
    ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath);
}

void PenPagesTest::init()
{
    SettingsStoreCalls::setForTesting(&m_Store);
    m_Store.calls.clear();
    g_mapAppProfiles.clear();
}

void PenPagesTest::cleanup()
{
    DropAll();
    SettingsStoreCalls::setForTesting(nullptr);
    g_mapAppProfiles.clear();
}

CTablet* PenPagesTest::FirstTablet(MainWindow& window, int type, quint8 id)
{
    CTablet* tablet = PutTablet(window, 0, type);
    Arrive(tablet, type, id);
    if (!QTest::qWaitFor([&] { return window.pentabletWidgets().size() == 1; }, 10000))
        return nullptr;
    return tablet;
}

// A change of a combo stores id, function and text in the pen's button of the set on view,
// shows it in the combo and saves that pen; the restore-default entry (10) takes them from
// the default.
void PenPagesTest::penButtonChange_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("profile");
    QTest::addColumn<bool>("withSet");
    QTest::addColumn<QStringList>("stored");   // id, Actid, text of the button afterwards
    QTest::addColumn<QString>("save");

    const QStringList untouched{"0", "0", ""};
    QTest::newRow("restore default from the profile")
        << "LargePenBottomCMB_middle" << 10 << QString() << true << true << QStringList{"5", "77", "ctrl+z"}
        << "largepen";
    QTest::newRow("restore default from the device's default set")
        << "LargePenBottomCMB_middle" << 10 << QString() << false << true << QStringList{"2", "31", "default"}
        << "largepen";
    QTest::newRow("thin pen's top button") << "ThinPenTopCMB" << 40 << "ctrl+c" << false << true
                                           << QStringList{"3", "40", "ctrl+c"} << "thinpen";
    QTest::newRow("no set on view: nothing stored, still saved")
        << "LargePenBottomCMB_bottom" << 40 << "ctrl+c" << false << false << untouched << "largepen";
}

void PenPagesTest::penButtonChange()
{
    QFETCH(QString, combo);
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(bool, profile);
    QFETCH(bool, withSet);
    QFETCH(QStringList, stored);
    QFETCH(QString, save);

    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    QVERIFY(window.currentAppConfig());
    g_mapAppProfiles.clear();   // the shipped profiles the window read
    {
        Lock lock(g_TabletsMutex);
        TABLETXMLDATA* data = Data(tablet);
        // The set on view belongs to Krita: its profile decides the default.
        SetRecordText(data->CurrentConfig.path, kKrita);
        KEYFUNDATA& def = data->DefaultConfig.LargePen.PenBtn[2].func;
        def.id = 2;
        def.Actid = 31;
        SetRecordText(def.text, "default");
    }
    if (profile) {
        auto part = std::make_shared<TABLETAPPCONFIG>();
        InitTabletAppConfig(*part);
        KEYFUNDATA& func = part->LargePen.PenBtn[2].func;
        func.id = 5;
        func.Actid = 77;
        SetRecordText(func.text, "ctrl+z");
        g_mapAppProfiles.insert(QStringLiteral("krita"), APPPROFILE{part, nullptr, nullptr});
    }
    m_Store.calls.clear();

    window.form()->pens();
    auto* box = window.findChild<KeyCombox*>(combo);
    QVERIFY(box);
    if (!withSet) {
        // The set on view is dropped the way a device change drops it.
        CTablet* other = PutTablet(window, 1, 17);
        window.SetCurrentTablet(other);
        window.SetCurrentTablet(tablet);
        QCOMPARE(window.currentAppConfig(), nullptr);
    }
    emit box->KeyComBoxChange(3, short(action), text);

    const bool large = combo.startsWith(QLatin1String("LargePen"));
    const int button = combo.endsWith(QLatin1String("middle")) ? 2 : combo.endsWith(QLatin1String("bottom")) ? 1 : 3;
    const QStringList now = [&] {
        Lock lock(g_TabletsMutex);
        const TABLETAPPCONFIG& set = Data(tablet)->CurrentConfig;
        const KEYFUNDATA& func = (large ? set.LargePen : set.ThinPen).PenBtn[button].func;
        return QStringList{QString::number(func.id), QString::number(func.Actid), RecordText(func.text)};
    }();
    QCOMPARE(now, stored);
    if (withSet) {
        QCOMPARE(box->GetAction(), short(stored[1].toInt()));
        QCOMPARE(box->GetActionText(), stored[2]);
    }
    QCOMPARE(Calls(m_Store, save), 1);
    QCOMPARE(Calls(m_Store, large ? QStringLiteral("thinpen") : QStringLiteral("largepen")), 0);
}

// A function text longer than the record's field is stored cut on a character boundary and
// terminated, and the cut is logged.
void PenPagesTest::longPenButtonTextIsCut()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    const QString text = QString(1500, QChar(0x00E9));   // 3000 bytes
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Pen 0 button 0: .*3000 bytes was cut to 2558 bytes"));
    emit window.form()->pens()->LargePenBottomCMB_eraser->KeyComBoxChange(7, 40, text);
    const QByteArray stored = [&] {
        Lock lock(g_TabletsMutex);
        return QByteArray(Data(tablet)->CurrentConfig.LargePen.PenBtn[0].func.text, FunctionTextSize);
    }();
    QCOMPARE(stored.indexOf('\0'), 2558);
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString back = decoder(stored.left(2558));
    QVERIFY(!decoder.hasError());
    QCOMPARE(window.form()->pens()->LargePenBottomCMB_eraser->GetActionText(), back);
}

// The switches of the Customize pop-up: each change stored for its pen, and the preferences
// saved once; mouse mode on only through the speed dialog.
void PenPagesTest::customizeSwitches_data()
{
    QTest::addColumn<int>("pen");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("check");
    QTest::addColumn<int>("answer");        // speed dialog: 0 rejected, else the speed accepted
    QTest::addColumn<int>("storedSpeed");   // the record's speed before
    QTest::addColumn<QList<int>>("state");  // tilt off, buttons off, relative, speed afterwards
    QTest::addColumn<int>("shownSpeed");    // the dialog's slider when it came up (0: none)
    QTest::addColumn<int>("saves");

    QTest::newRow("pen tilt off") << 0 << 1 << false << 0 << 5 << QList<int>{1, 0, 0, 5} << 0 << 1;
    QTest::newRow("pen tilt on") << 0 << 1 << true << 0 << 5 << QList<int>{0, 0, 0, 5} << 0 << 1;
    QTest::newRow("thin pen's buttons off") << 1 << 2 << false << 0 << 5 << QList<int>{0, 1, 0, 5} << 0 << 1;
    QTest::newRow("mouse mode on at 7") << 0 << 3 << true << 7 << 5 << QList<int>{0, 0, 1, 7} << 5 << 1;
    QTest::newRow("mouse mode off keeps the speed") << 0 << 3 << false << 0 << 7 << QList<int>{0, 0, 0, 7} << 0 << 1;
    QTest::newRow("speed dialog declined") << 0 << 3 << true << 0 << 5 << QList<int>{0, 0, 0, 5} << 5 << 0;
    QTest::newRow("stored speed above 9 shows 9") << 1 << 3 << true << 9 << 40 << QList<int>{0, 0, 1, 9} << 9 << 1;
    QTest::newRow("stored speed below 1 shows 1") << 0 << 3 << true << 0 << -3 << QList<int>{0, 0, 0, -3} << 1 << 0;
}

void PenPagesTest::customizeSwitches()
{
    QFETCH(int, pen);
    QFETCH(int, item);
    QFETCH(bool, check);
    QFETCH(int, answer);
    QFETCH(int, storedSpeed);
    QFETCH(QList<int>, state);
    QFETCH(int, shownSpeed);
    QFETCH(int, saves);

    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        TABLETXMLDATA* data = Data(tablet);
        const quint8 tiltOff = item == 1 && check ? 1 : 0;
        (pen == 0 ? data->LargePen_DisablePenTilt : data->ThinPen_DisablePenTilt) = tiltOff;
        (pen == 0 ? data->LargePen_RelativeCoords : data->ThinPen_RelativeCoords) = item == 3 && !check ? 1 : 0;
        (pen == 0 ? data->LargePen_RelativeCoordsSpeed : data->ThinPen_RelativeCoordsSpeed) = qint16(storedSpeed);
    }
    m_Store.calls.clear();
    QPushButton* open = pen == 0 ? window.form()->pens()->LPenCustomMenuBtn : window.form()->pens()->TPenCustomMenuBtn;
    open->click();
    CustomizeMenu* menu = window.customizeMenu(pen);
    QVERIFY(menu);
    QCOMPARE(menu->Item(item)->IsChecked(), !check);

    int shown = 0;
    WhenUp<MouseModeSpeed> speed([&](MouseModeSpeed* dialog) {
        shown = dialog->GetMouseSpeed();
        if (answer > 0) {
            dialog->Slider()->setValue(answer);
            dialog->OkButton()->click();
        } else {
            dialog->reject();
        }
    });
    menu->Item(item)->CheckBox()->setChecked(check);
    QCOMPARE(shown, shownSpeed);

    const QList<int> now = [&] {
        Lock lock(g_TabletsMutex);
        const TABLETXMLDATA* d = Data(tablet);
        return pen == 0 ? QList<int>{d->LargePen_DisablePenTilt, d->LargePen_DisablePenButtons,
                                     d->LargePen_RelativeCoords, d->LargePen_RelativeCoordsSpeed}
                        : QList<int>{d->ThinPen_DisablePenTilt, d->ThinPen_DisablePenButtons,
                                     d->ThinPen_RelativeCoords, d->ThinPen_RelativeCoordsSpeed};
    }();
    QCOMPARE(now, state);
    QCOMPARE(Calls(m_Store, QStringLiteral("preference")), saves);
    // The box shows what is stored, also after a declined speed.
    QCOMPARE(menu->Item(item)->IsChecked(), item == 3 ? state[2] == 1 : check);
}

// The pop-up's items and place, and that it goes when it stops being the active window; the
// pop-up does nothing for a device without settings.
void PenPagesTest::customizePopUp()
{
    MainWindow window;
    window.show();
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    window.form()->pens()->LPenCustomMenuBtn->click();
    CustomizeMenu* menu = window.customizeMenu(0);
    QVERIFY(menu);
    QCOMPARE(menu->size(), QSize(260, 155));
    QCOMPARE(menu->pos(), window.mapToGlobal(QPoint(0, 0)) + QPoint(724, 175));
    QStringList texts;
    for (int n = 1; n <= CustomizeMenu::kItemCount; ++n)
        texts << menu->Item(n)->Label()->GetFullText();
    QCOMPARE(texts, (QStringList{"Pen Tilt", "Pen Buttons", "Mouse Mode", "Click & Tap"}));
    QVERIFY(menu->Item(3)->isVisibleTo(menu));
    QVERIFY(!menu->Item(4)->isVisibleTo(menu));
    QVERIFY(menu->isVisible());
    SaveGrab(menu->grab().toImage(), QStringLiteral("penpages-customize"));
    QEvent deactivated(QEvent::ActivationChange);
    QApplication::sendEvent(menu, &deactivated);
    if (!menu->isActiveWindow())
        QVERIFY(!menu->isVisible());
    QVERIFY(!window.customizeMenu(1));

    // Without the device's settings nothing opens.
    menu->hide();
    {
        Lock lock(g_TabletsMutex);
        tablet->FreeTabletRecord();
    }
    window.form()->pens()->LPenCustomMenuBtn->click();
    window.form()->pens()->TPenCustomMenuBtn->click();
    QVERIFY(!menu->isVisible());
    QVERIFY(!window.customizeMenu(1));
}

// Mouse mode switched on at speed 7 reaches config.xml through the real store.
void PenPagesTest::mouseModeSpeedIsSavedInConfigXml()
{
    SettingsStoreCalls::setForTesting(nullptr);
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16, 0xe1);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        Data(tablet)->LargePen_RelativeCoords = 0;
    }
    window.form()->pens()->LPenCustomMenuBtn->click();
    WhenUp<MouseModeSpeed> speed([](MouseModeSpeed* dialog) {
        SaveGrab(dialog->grab().toImage(), QStringLiteral("penpages-mousemode-speed"));
        dialog->Slider()->setValue(7);
        dialog->OkButton()->click();
    });
    window.customizeMenu(0)->Item(3)->CheckBox()->setChecked(true);
    QCOMPARE(speed.seen, 1);

    QFile file(g_pXmlConfig->ConfigFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    QVERIFY2(xml.contains(R"(<LargePen_RelativeCoords Speed="7">1</LargePen_RelativeCoords>)"), xml.constData());
}

// One device: no device buttons; two: a button per device and page, half the row wide each,
// the current device's selected; a device without settings keeps its index but has no button.
void PenPagesTest::deviceButtons()
{
    MainWindow window;
    CTablet* first = FirstTablet(window, 16, 0xa1);
    QVERIFY(first);
    QVERIFY(!window.form()->pens()->LargePenTabwidget->isVisibleTo(window.form()->tab_largepen));
    QVERIFY(!window.form()->pens()->ThinPenTabwidget->isVisibleTo(window.form()->tab_thinpen));

    CTablet* second = PutTablet(window, 1, 21);
    Arrive(second, 21, 0xa2);
    QTRY_COMPARE(window.pentabletWidgets().size(), 2);
    QVERIFY(window.form()->pens()->LargePenTabwidget->isVisibleTo(window.form()->tab_largepen));
    QVERIFY(window.form()->pens()->ThinPenTabwidget->isVisibleTo(window.form()->tab_thinpen));
    const int half = window.form()->pens()->LargePenTabwidget->width() / 2;
    QStringList names;
    for (int i = 0; i < MainWindow::kPenTabButtonCount; ++i) {
        for (FixLengTextButton* button : {window.largePenTabButton(i), window.thinPenTabButton(i)}) {
            if (!button)
                continue;
            QCOMPARE(button->maximumWidth(), half);
            names << button->objectName() + QLatin1Char(' ') + button->GetFullText();
        }
    }
    QCOMPARE(names, (QStringList{"DeviceTabSelected Tablet a1", "DeviceTabSelected Tablet a1",
                                 "DeviceTabNormal Tablet a2", "DeviceTabNormal Tablet a2"}));

    // The second device's button makes it current, on both pages.
    window.thinPenTabButton(1)->click();
    QCOMPARE(window.currentTablet(), second);
    QCOMPARE(window.largePenTabButton(1)->objectName(), QStringLiteral("DeviceTabSelected"));
    QCOMPARE(window.largePenTabButton(0)->objectName(), QStringLiteral("DeviceTabNormal"));
    QCOMPARE(window.penDeviceType(), 21);

    // The first device loses its settings: no button at index 0, the second keeps index 1.
    {
        Lock lock(g_TabletsMutex);
        first->FreeTabletRecord();
    }
    window.UpdatePenTabletTabs();
    QVERIFY(!window.largePenTabButton(0));
    QVERIFY(!window.thinPenTabButton(0));
    QVERIFY(window.largePenTabButton(1));
    window.SetCurrentTablet(first);
    window.largePenTabButton(1)->click();
    QCOMPARE(window.currentTablet(), second);
}

// A receiver shows the pens of its first pen tablet; without one the pictures stay.
void PenPagesTest::receiverPictures_data()
{
    QTest::addColumn<int>("linked");
    QTest::addColumn<QString>("large");
    QTest::addColumn<QString>("thin");
    QTest::newRow("pen tablet 17 behind it")
        << 17 << "image: url(:/image/Res/lpen.png)" << "image: url(:/image/Res/tpen.png)";
    QTest::newRow("only a remote behind it")
        << 32 << "image: url(:/image/Res/lpen15.png)" << "image: url(:/image/Res/tpen15.png)";
}

void PenPagesTest::receiverPictures()
{
    QFETCH(int, linked);
    QFETCH(QString, large);
    QFETCH(QString, thin);
    MainWindow window;
    window.SetPenPictures(21);
    CTablet* receiver = PutTablet(window, 0, DeviceType::Receiver);
    {
        Lock lock(g_TabletsMutex);
        receiver->m_SubDevices.append(Sub(linked, 0xb1));
    }
    window.SetCurrentTablet(receiver);
    window.UpdatePenTabletTabs();
    QCOMPARE(window.form()->pens()->label_large_pen_icon->styleSheet(), large);
    QCOMPARE(window.form()->pens()->label_thin_pen_icon->styleSheet(), thin);
}

void PenPagesTest::hoverLightsTheButton()
{
    MainWindow window;
    QVERIFY(FirstTablet(window, 21));
    QCOMPARE(window.penDeviceType(), 21);
    QLabel* large = window.form()->pens()->label_large_pen_icon;
    emit window.form()->pens()->LargePenBottomCMB_bottom->HighLignSignal(true);
    QCOMPARE(large->styleSheet(), QStringLiteral("image:url(:/image/Res/lpen_bottom15.png);"));
    emit window.form()->pens()->LargePenBottomCMB_bottom->HighLignSignal(false);
    QCOMPARE(large->styleSheet(), QStringLiteral("image:url(:/image/Res/lpen15.png);"));
    emit window.form()->pens()->ThinPenTopCMB->HighLignSignal(true);
    QCOMPARE(window.form()->pens()->label_thin_pen_icon->styleSheet(), QStringLiteral("image:url(:/image/Res/tpen_up15.png);"));
    // A type without pictures of its own: the plain pens.
    window.SetPenPictures(99);
    emit window.form()->pens()->LargePenBottomCMB_eraser->HighLignSignal(true);
    QCOMPARE(large->styleSheet(), QStringLiteral("image:url(:/image/Res/lpen_eraser.png);"));
}

// The level of the set's tip curve places the slider and picks the brush.
void PenPagesTest::brushLevels_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("picture");
    QTest::newRow("softest") << -3 << ":/image/Res/Brush_1.png";
    QTest::newRow("middle") << 0 << ":/image/Res/Brush_4.png";
    QTest::newRow("firmest") << 3 << ":/image/Res/Brush_7.png";
}

void PenPagesTest::brushLevels()
{
    QFETCH(int, level);
    QFETCH(QString, picture);
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        Data(tablet)->CurrentConfig.LargePen.Pen = *PressurePreset(level);
        Data(tablet)->CurrentConfig.ThinPen.Pen = *PressurePreset(-level);
    }
    m_Store.calls.clear();
    window.UpdatePenPage();
    QCOMPARE(window.form()->pens()->horizontalSlider_large->value(), level);
    QCOMPARE(window.form()->pens()->horizontalSlider_thin->value(), -level);
    QLabel* brush = window.form()->pens()->label_brushLargePen;
    QCOMPARE(brush->size(), QSize(175, 175));
    QVERIFY(brush->hasScaledContents());
    QCOMPARE(brush->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), Picture(picture));
    // Showing saves nothing.
    QVERIFY(m_Store.calls.isEmpty());
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
}

// The restore buttons ask first; confirmed, the pen's curves, tilt and buttons take the
// default's, with one save of that pen.
void PenPagesTest::restorePen_data()
{
    QTest::addColumn<int>("pen");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("large pen, confirmed") << 0 << true;
    QTest::newRow("large pen, declined") << 0 << false;
    QTest::newRow("thin pen, confirmed") << 1 << true;
}

void PenPagesTest::restorePen()
{
    QFETCH(int, pen);
    QFETCH(bool, confirmed);
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        TABLETXMLDATA* data = Data(tablet);
        for (PENXMLDATA* def : {&data->DefaultConfig.LargePen, &data->DefaultConfig.ThinPen}) {
            def->Pen = *PressurePreset(2);
            def->Erase = *PressurePreset(-1);
            def->Tilt = 1.5f;
            for (int b = 0; b < 5; ++b)
                def->PenBtn[b].func.Actid = short(20 + b);
        }
        PENXMLDATA& mine = pen == 0 ? data->CurrentConfig.LargePen : data->CurrentConfig.ThinPen;
        mine.Pen = *PressurePreset(-3);
        mine.Tilt = 2.0f;
        mine.PenBtn[4].func.Actid = 99;
    }
    window.UpdatePenPage();
    m_Store.calls.clear();

    WhenUp<ApplyToAllAPP> question([&](ApplyToAllAPP* box) {
        QVERIFY(box->GetForm().ApplyTextEdit->toPlainText().contains(pen == 0 ? "3-Button Pen" : "Thin Pen"));
        (confirmed ? box->GetForm().ApplyAPP_ok : box->GetForm().ApplyAPP_cancel)->click();
    });
    (pen == 0 ? window.form()->pens()->LPENRestoreBtn : window.form()->pens()->TPENRestoreBtn)->click();
    QCOMPARE(question.seen, 1);

    Lock lock(g_TabletsMutex);
    const TABLETXMLDATA* data = Data(tablet);
    const PENXMLDATA& now = pen == 0 ? data->CurrentConfig.LargePen : data->CurrentConfig.ThinPen;
    const PENXMLDATA& def = pen == 0 ? data->DefaultConfig.LargePen : data->DefaultConfig.ThinPen;
    QCOMPARE(std::memcmp(&now, &def, sizeof now) == 0, confirmed);
    QCOMPARE(Calls(m_Store, pen == 0 ? QStringLiteral("largepen") : QStringLiteral("thinpen")), confirmed ? 1 : 0);
    QCOMPARE(m_Store.calls.size(), confirmed ? 1 : 0);
    QSlider* slider = pen == 0 ? window.form()->pens()->horizontalSlider_large : window.form()->pens()->horizontalSlider_thin;
    if (pen == 0 || confirmed)
        QCOMPARE(slider->value(), confirmed ? 2 : -3);
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
}

void PenPagesTest::resetAllRestoresBothPens()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        TABLETXMLDATA* data = Data(tablet);
        data->DefaultConfig.LargePen.PenBtn[1].func.Actid = 21;
        data->DefaultConfig.ThinPen.PenBtn[2].func.Actid = 22;
        data->CurrentConfig.LargePen.PenBtn[1].func.Actid = 51;
        data->CurrentConfig.ThinPen.PenBtn[2].func.Actid = 52;
    }
    m_Store.calls.clear();
    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    window.ResetAllToDefault();
    QCOMPARE(question.seen, 1);
    {
        Lock lock(g_TabletsMutex);
        QCOMPARE(int(Data(tablet)->CurrentConfig.LargePen.PenBtn[1].func.Actid), 21);
        QCOMPARE(int(Data(tablet)->CurrentConfig.ThinPen.PenBtn[2].func.Actid), 22);
    }
    QCOMPARE(Calls(m_Store, QStringLiteral("largepen")), 1);
    QCOMPARE(Calls(m_Store, QStringLiteral("thinpen")), 1);
    QCOMPARE(window.form()->pens()->LargePenBottomCMB_bottom->GetAction(), short(21));
}

// A device without settings: restoring changes and saves nothing, and its later saves work.
void PenPagesTest::restoreWithoutSettings()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    {
        Lock lock(g_TabletsMutex);
        tablet->FreeTabletRecord();
    }
    m_Store.calls.clear();
    WhenUp<ApplyToAllAPP> question([](ApplyToAllAPP* box) { box->GetForm().ApplyAPP_ok->click(); });
    window.form()->pens()->LPENRestoreBtn->click();
    QCOMPARE(question.seen, 1);
    QVERIFY(m_Store.calls.isEmpty());
    QCOMPARE(tablet->m_bSaveLock, quint8(0));
    window.form()->pens()->LPENSaveBtn->click();
    window.form()->pens()->TPENSaveBtn->click();
    QCOMPARE(m_Store.calls.size(), 2);
}

// The large-pen page of a type-21 tablet drawn offscreen: the pen picture is there. With two
// devices the grab shows their buttons.
void PenPagesTest::grabOfTheLargePenPage()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 21);
    QVERIFY(tablet);
    CTablet* second = PutTablet(window, 1, 16);
    Arrive(second, 16, 0xa2);
    QTRY_COMPARE(window.pentabletWidgets().size(), 2);
    window.onSelectLPenTabWidget(0);
    window.show();
    window.onClickListItem(window.largePenItem());
    QTRY_COMPARE(window.form()->tabWidget->currentWidget(), window.form()->tab_largepen);
    const QImage grab = window.grab().toImage();
    SaveGrab(grab, QStringLiteral("penpages-largepen-two-devices"));
    QLabel* icon = window.form()->pens()->label_large_pen_icon;
    const QPoint centre = icon->mapTo(&window, icon->rect().center());
    const QPoint beside = icon->mapTo(&window, QPoint(-30, icon->height() / 2));
    QVERIFY2(grab.pixel(centre) != grab.pixel(beside),
             qPrintable(QStringLiteral("%1 at the pen's centre").arg(grab.pixel(centre), 0, 16)));
}

// The current device goes through a removal; a later change on the pages writes and saves
// nothing.
void PenPagesTest::changeAfterTheCurrentDeviceWent()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16);
    QVERIFY(tablet);
    QVERIFY(window.currentAppConfig());
    {
        // The device's records are freed as on removal; the slot empties afterwards.
        Lock lock(g_TabletsMutex);
        tablet->FreeTabletRecord();
    }
    QCOMPARE(window.currentAppConfig(), nullptr);
    DropTablet(0);
    m_Store.calls.clear();
    emit window.form()->pens()->LargePenBottomCMB_top->KeyComBoxChange(3, 40, QStringLiteral("x"));
    emit window.form()->pens()->ThinPenEraserCMB->KeyComBoxChange(3, 10, QString());
    window.onPenCustomizeSelect(0, CustomizeMenu::PenTilt, CustomizeMenu::kOff);
    window.form()->pens()->LPENSaveBtn->click();
    window.form()->pens()->LPenCustomMenuBtn->click();
    window.UpdatePenPage();
    QVERIFY(m_Store.calls.isEmpty());
    QVERIFY(!window.customizeMenu(0));
}

// Pen-page changes while the action thread handles the device's pen reports (ThreadSanitizer
// watches the records both sides touch).
void PenPagesTest::changesWhileTheActionThreadReads()
{
    MainWindow window;
    CTablet* tablet = FirstTablet(window, 16, 0xa1);
    QVERIFY(tablet);
    QVERIFY(window.IsActionThreadRunning());

    std::atomic<bool> stop{false};
    std::thread feeder([&] {
        EVENTDATA record{};
        record.TabletIndex = 0;
        record.Flags = EventFlag::PenData | EventFlag::PenButtons;
        std::memcpy(record.Mac, "M0000000000a1", 14);
        quint32 step = 0;
        while (!stop.load()) {
            ++step;
            record.X = 1000 + step % 5000;
            record.Y = 1000 + step % 3000;
            record.Pressure = step % 2 ? 2000 : 0;
            record.Status = step % 2 ? 0xA1 : 0xA0;
            EventRing::instance().push(record);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    });
    for (int round = 0; round < 30; ++round) {
        emit window.form()->pens()->LargePenBottomCMB_bottom->KeyComBoxChange(1, short(round % 3), QStringLiteral("x"));
        window.onPenCustomizeSelect(round % 2, CustomizeMenu::PenButtons, round % 3 ? CustomizeMenu::kOn : 0);
        window.onPenCustomizeSelect(0, CustomizeMenu::MouseModeWithSpeed, 1 + round % 9);
        window.onPenCustomizeSelect(0, CustomizeMenu::MouseMode, 0);
        window.RestoreLargePenDefaults(tablet);
        QCoreApplication::processEvents();
    }
    stop = true;
    feeder.join();
    Settle();
    QVERIFY(Calls(m_Store, QStringLiteral("preference")) >= 90);
}

int main(int argc, char** argv)
{
    AppTestEnvironment env;
    QApplication app(argc, argv);
    PenPagesTest test(env);
    return QTest::qExec(&test, argc, argv);
}

// The pages not shown at start are built when first shown. One built then shows what one
// built with the window (before it was shown) shows: the same grab and the same state of every
// widget, its hidden tabs included; with a pen tablet, the radial page built after the device
// came shows the device's sectors. A device's arrival (and a pen display's replies to the
// window's questions) builds no page: each shows the device when first shown as one built
// before the device came does, and what the arrival stores and saves is the same. The device's
// own page is not made at its arrival either: made when first shown, after the device's battery
// and an application chosen in the bar, it shows what one made at the arrival shows.
void PenPagesTest::pageBuiltLateShowsWhatOneBuiltAtStartShows_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("replies");
    const int pens = int(Ui_MainWindow::Page::Pens);
    const int preferences = int(Ui_MainWindow::Page::Preferences);
    QTest::newRow("pen pages") << pens << 0 << false;
    QTest::newRow("radial page") << int(Ui_MainWindow::Page::Radial) << 0 << false;
    QTest::newRow("preferences page") << preferences << 0 << false;
    QTest::newRow("radial page, pen tablet") << int(Ui_MainWindow::Page::Radial) << 16 << false;
    QTest::newRow("pen pages, pen tablet") << pens << 16 << false;
    QTest::newRow("preferences page, pen tablet") << preferences << 16 << false;
    QTest::newRow("preferences page, pen tablet, sleep time, buttons disabled") << preferences << 16 << true;
    QTest::newRow("pen pages, pen display") << pens << int(DeviceType::Display24) << false;
    QTest::newRow("preferences page, pen display") << preferences << int(DeviceType::Display24) << false;
    QTest::newRow("preferences page, pen display, replies") << preferences << int(DeviceType::Display24) << true;
    QTest::newRow("preferences page, pen display 16, replies") << preferences << int(DeviceType::Display16) << true;
    QTest::newRow("device page, pen tablet") << kDevicePage << 16 << false;
    QTest::newRow("device page, pen tablet, battery, application") << kDevicePage << 16 << true;
    QTest::newRow("device page, pen display") << kDevicePage << int(DeviceType::Display24) << false;
    QTest::newRow("device page, pen display, replies, application") << kDevicePage << int(DeviceType::Display24)
                                                                     << true;
    QTest::newRow("device page, pen display 16, replies, application")
        << kDevicePage << int(DeviceType::Display16) << true;
}

void PenPagesTest::pageBuiltLateShowsWhatOneBuiltAtStartShows()
{
    QFETCH(int, page);
    QFETCH(int, deviceType);
    QFETCH(bool, replies);
    const auto which = Ui_MainWindow::Page(page);
    // What the arrival stored and saved, with the page built first (0) and not (1).
    QStringList writes[2];
    int arm = 0;
    // What a device tells the window after its arrival: a pen tablet its sleep time, a pen
    // display its brightness, contrast, wake with pen and the colour mode in force.
    auto arrive = [&](MainWindow& window) {
        if (!deviceType)
            return true;
        if (!FirstTablet(window, deviceType))
            return false;
        if (page == kDevicePage && arm == 0)
            window.pentabletWidgets().first()->build();
        if (replies && page == kDevicePage) {
            window.ReceivActionMsg(0, ActionCode::BatteryLevel, 55);
            window.onSelectAppItem(QStringLiteral("C:/Program Files/Krita/krita.exe"), 2);
        }
        if (replies && DeviceType::isPenDisplay(deviceType)) {
            window.ReceivActionMsg(0, DisplayReplyMessage::Brightness, 41);
            window.ReceivActionMsg(0, DisplayReplyMessage::Contrast, 63);
            window.ReceivActionMsg(0, DisplayReplyMessage::WakeWithPen, 2);
            window.ReceivActionMsg(0, DisplayReplyMessage::ColorMode, 3);
        } else if (replies) {
            window.ReceivActionMsg(0, ActionCode::SleepTime, 60);
            // Disable Buttons stored as 2 (as a pen display stores it), then the refresh a
            // choice in the device list makes: stored again as the switch's 1, and saved.
            {
                Lock lock(g_TabletsMutex);
                Data(InSlot(0))->DisableQuickKey = 2;
            }
            m_Store.calls.clear();
            window.UpdatePreferencePage();
            Settle();
            Lock lock(g_TabletsMutex);
            writes[arm] << m_Store.calls << QString::number(Data(InSlot(0))->DisableQuickKey);
        }
        return true;
    };
    auto container = [which, page](MainWindow& window) -> QWidget* {
        if (page == kDevicePage)
            return window.pentabletWidgets().first();
        Ui::MainWindow* f = window.form();
        return which == Ui_MainWindow::Page::Pens     ? static_cast<QWidget*>(f->tab_largepen)
               : which == Ui_MainWindow::Page::Radial ? static_cast<QWidget*>(f->tab_RadialMenu)
                                                      : static_cast<QWidget*>(f->tab_preferences);
    };
    QImage early;
    QStringList earlyState;
    {
        MainWindow window;
        if (page != kDevicePage) {
            window.form()->built(which);
            QVERIFY(window.form()->isBuilt(which));
        }
        QVERIFY(arrive(window));
        window.show();
        early = WithoutDesktopPreview(window, GrabWithPage(window, container(window)));
        earlyState = PageState(container(window));
    }
    DropAll();
    arm = 1;
    QImage late;
    QStringList lateState;
    {
        MainWindow window;
        QVERIFY(arrive(window));
        window.show();
        QCoreApplication::processEvents();
        for (auto unbuilt : {Ui_MainWindow::Page::Pens, Ui_MainWindow::Page::Radial, Ui_MainWindow::Page::Preferences})
            QVERIFY2(!window.form()->isBuilt(unbuilt), qPrintable(QStringLiteral("page %1").arg(int(unbuilt))));
        if (deviceType) {
            QCOMPARE(window.pentabletWidgets().size(), 1);
            QVERIFY(!window.pentabletWidgets().first()->isBuilt());
            // The tab of the page not made is named at once.
            QCOMPARE(window.form()->tabWidget->tabText(1), window.pentabletWidgets().first()->DeviceDisplayName());
        }
        late = WithoutDesktopPreview(window, GrabWithPage(window, container(window)));
        if (page == kDevicePage) {
            PentabletWidget* device = window.pentabletWidgets().first();
            QVERIFY(device->isBuilt());
            QVERIFY(!device->form().DisplayAPPNameLabel->text().isEmpty());
            if (replies) {
                QCOMPARE(device->form().DisplayAPPNameLabel->text(), QStringLiteral("KRITA"));
                if (!DeviceType::isPenDisplay(deviceType))
                    QCOMPARE(device->BatteryPercent(), 55);
            }
        } else {
            QVERIFY(window.form()->isBuilt(which));
        }
        lateState = PageState(container(window));
        // What the start gives each page.
        Ui::MainWindow* f = window.form();
        switch (page == kDevicePage ? Ui_MainWindow::Page(-1) : which) {
        default:
            break;
        case Ui_MainWindow::Page::Pens:
            QVERIFY(!f->pushButton_editApp_LargePen->isVisibleTo(f->tab_largepen));
            QCOMPARE(f->LargePenBottomCMB_top->GetMenuType(), int(KeyCombox::LargePenMenu));
            break;
        case Ui_MainWindow::Page::Radial:
            QCOMPARE(f->RMCustomTabButtonA->toolTip(), window.homeItem()->text());
            QVERIFY(!f->RMCustomTabButtonB->isVisibleTo(f->tab_RadialMenu));
            break;
        case Ui_MainWindow::Page::Preferences:
            QCOMPARE(f->PreferColorListView->count(), 11);
            QCOMPARE(f->scrollAreaWidgetContents->layout(), window.displaySwitchLayout());
            QVERIFY(!f->DisplaySwitchLabelText->isVisibleTo(f->tab_preferences));
            // The replies that came before the page was built.
            if (replies && DeviceType::isPenDisplay(deviceType)) {
                QCOMPARE(f->VegaBrightSlider->GetValue(), 41);
                QCOMPARE(f->VegaContrastSlider->GetValue(), 63);
                QVERIFY(!f->PreferWakeWithPenCheckBox->isChecked());
            } else if (replies) {
                QCOMPARE(f->SleepTimeSlider->value(), 2);
            }
            break;
        }
    }
    SaveGrab(late, QStringLiteral("lazy-page-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    SaveGrab(early, QStringLiteral("lazy-early-%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')));
    QCOMPARE(lateState, earlyState);
    QVERIFY(late == early);
    QCOMPARE(writes[1], writes[0]);
    if (replies && !DeviceType::isPenDisplay(deviceType))
        QCOMPARE(writes[1].last(), QStringLiteral("1"));
}

// An application chosen in the bar while the pen pages were not built: once built, they show
// its edit buttons as pages built at start do, and hide them again for the catch-all entry.
void PenPagesTest::applicationChosenWhileThePenPagesWereNotBuilt()
{
    const QString krita = QStringLiteral("C:/Program Files/Krita/krita.exe");
    for (const bool builtFirst : {true, false}) {
        MainWindow window;
        if (builtFirst)
            window.form()->pens();
        window.show();
        window.onSelectAppItem(krita, 2);
        QCOMPARE(window.form()->isBuilt(Ui_MainWindow::Page::Pens), builtFirst);
        Ui_MainWindow* f = window.form()->pens();
        QVERIFY2(f->pushButton_editApp_LargePen->isVisibleTo(f->tab_largepen), builtFirst ? "built first" : "built late");
        QVERIFY(f->pushButton_editApp_ThinPen->isVisibleTo(f->tab_thinpen));
        window.onSelectAppItem(QAppItemWidget::OtherAppName, 1);
        QVERIFY(!f->pushButton_editApp_LargePen->isVisibleTo(f->tab_largepen));
        QVERIFY(!f->pushButton_editApp_ThinPen->isVisibleTo(f->tab_thinpen));
    }
}

#include "PenPagesTest.moc"
