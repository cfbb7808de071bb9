// The look of the settings window's form: the shipped style sheet (plain ASCII, the common
// widgets' rules included, no parse warning), the shipped fonts, and offscreen grabs of the
// form and of the pen-display page at given points.
//
// With STYLORA_GRAB_DIR set, the grabs are also saved there as PNG files to look at.

#include "app/window/form/Ui_MainWindow.h"
#include "app/startup/ProgramStart.h"
#include "tests/support/LogCapture.h"
#include "ui/mapping/CursorOffset.h"
#include "ui/mapping/EditVirtualControl.h"
#include "ui/mapping/ModePreference.h"
#include "ui/mapping/ScreenCalibrate.h"
#include "ui/mapping/VegaScreenSelectArea.h"
#include "ui/mapping/VegaWorkAreaWidget.h"
#include "ui/pen/CustomizeMenu.h"
#include "ui/pen/MouseModeSpeed.h"
#include "ui/pen/PentabletWidget.h"
#include "ui/dialogs/DiagnosisFunction.h"
#include "ui/dialogs/ExportUserSettings.h"
#include "ui/dialogs/ImportUserSettings.h"
#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/DialogEnumProcess.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/functions/KeyStrokeDialog.h"
#include "ui/functions/RunApplicationDialog.h"
#include "ui/mapping/ScreenSettingDialog.h"
#include "ui/mapping/WorkareaSettingDlg.h"
#include "ui/pen/PenPressureDialog.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/RemoteKeystoreDia.h"
#include "tests/support/TestLocations.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>

namespace {

// The messages Qt writes while f runs.
QStringList MessagesOf(const std::function<void()>& f)
{
    const LogCapture log;
    f();
    return log.all();
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Save(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        image.save(folder + u'/' + name + QStringLiteral(".png"));
}

// The window's tab bar as the window names it: its tabs are then sized to nothing.
enum Variant { BareForm, NamedTabBar };

QImage GrabForm(Variant variant)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    if (variant == NamedTabBar)
        ui.tabWidget->tabBar()->setObjectName(QStringLiteral("MidtabWidgetTabBar"));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return {};
    QImage image = window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Save(image, variant == BareForm ? QStringLiteral("form") : QStringLiteral("form-named-tabbar"));
    return image;
}

// The object names that the rules of a style sheet select ("#name"), comments left out.
QSet<QString> SelectedNames(QString sheet)
{
    static const QRegularExpression comment(QStringLiteral("/\\*.*?\\*/"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression block(QStringLiteral("([^{}]*)\\{[^{}]*\\}"));
    static const QRegularExpression name(QStringLiteral("#([A-Za-z_][A-Za-z0-9_]*)"));
    sheet.remove(comment);
    QSet<QString> names;
    for (const QRegularExpressionMatch& rule : block.globalMatch(sheet)) {
        for (const QRegularExpressionMatch& selected : name.globalMatch(rule.captured(1)))
            names.insert(selected.captured(1));
    }
    return names;
}

QString Describe(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel)).arg(qAlpha(pixel));
}

} // namespace

class MainWindowLookTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void styleSheetIsAsciiWithEveryPart();
    void styleSheetLoadsWithoutParseWarning();
    void styleRulesNameFormObjects_data();
    void styleRulesNameFormObjects();
    void fontsRegisterNotoSans();
    void formGrab_data();
    void formGrab();
    void displayPageGrab_data();
    void displayPageGrab();
    void displayTabsGrab_data();
    void displayTabsGrab();
    void functionComboAndMenu();
    void mappingChoices();

private:
    QImage m_Form[2];
    QImage m_DisplayPage;
    QRect m_DisplayTabs[3];
};

void MainWindowLookTest::initTestCase()
{
    QVERIFY(ProgramStart::LoadStyleSheet(*qApp, ProgramStart::StyleSheetPath));
    ProgramStart::LoadFonts(*qApp, ProgramStart::BoldFontPath, ProgramStart::RegularFontPath);
}

void MainWindowLookTest::styleSheetIsAsciiWithEveryPart()
{
    const QByteArray sheet = ReadAll(ProgramStart::StyleSheetPath);
    QVERIFY(!sheet.isEmpty());
    for (qsizetype i = 0; i < sheet.size(); ++i) {
        const auto c = static_cast<unsigned char>(sheet.at(i));
        const bool plain = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F);
        // The message only for a byte that fails: made for every byte of the sheet, it was
        // most of this test's time.
        if (!plain)
            QVERIFY2(plain, qPrintable(QStringLiteral("byte 0x%1 at offset %2").arg(c, 2, 16, QChar(u'0')).arg(i)));
    }
    // The rules of the window, its pen-display page and the common widgets and dialogs, each
    // whole, from their one source.
    for (const char* part : {"MainWindow.qss", "DisplayPage.qss", "CommonWidgets.qss", "Dialogs.qss"}) {
        const QByteArray text = ReadAll(QString::fromStdString(stylora::test::SourcePath("app/style/")) + QLatin1String(part));
        QVERIFY2(!text.isEmpty(), part);
        QVERIFY2(sheet.contains(text), part);
    }
}

void MainWindowLookTest::styleSheetLoadsWithoutParseWarning()
{
    const auto parseWarnings = [](const QString& sheet, bool save) {
        const QString before = qApp->styleSheet();
        const QStringList messages = MessagesOf([&] {
            qApp->setStyleSheet(sheet);
            QMainWindow window;
            Ui::MainWindow ui;
            ui.setupUi(&window);
            // Every page once, so that every widget is polished with the sheet.
            ui.tabWidget->tabBar()->setObjectName(QStringLiteral("MidtabWidgetTabBar"));
            window.show();
            for (int i = 0; i < ui.tabWidget->count(); ++i) {
                ui.tabWidget->setCurrentIndex(i);
                const QImage image = window.grab().toImage();
                if (save)
                    Save(image, QStringLiteral("page-") + ui.tabWidget->currentWidget()->objectName());
            }
            ui.tabWidget->setCurrentWidget(ui.tab_preferences);
            ui.preferences()->stackedWidget->setCurrentWidget(ui.preferences()->DisplayPage);
            for (int i = 0; i < ui.preferences()->PreferDisplayTabWidget->count(); ++i) {
                ui.preferences()->PreferDisplayTabWidget->setCurrentIndex(i);
                const QImage image = window.grab().toImage();
                if (save)
                    Save(image, QStringLiteral("display-") + ui.preferences()->PreferDisplayTabWidget->currentWidget()->objectName());
            }
        });
        qApp->setStyleSheet(before);
        return messages.filter(QStringLiteral("Could not parse"));
    };

    const QString sheet = QString::fromLatin1(ReadAll(ProgramStart::StyleSheetPath));
    QCOMPARE(parseWarnings(sheet, true), QStringList());
    // The probe sees a broken sheet.
    QCOMPARE(parseWarnings(sheet + QStringLiteral("\n#main_widget { background: red;"), false).size(), 1);
}

void MainWindowLookTest::styleRulesNameFormObjects_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("window") << QStringLiteral("MainWindow.qss");
    QTest::newRow("pen-display page") << QStringLiteral("DisplayPage.qss");
    QTest::newRow("device page") << QStringLiteral("DevicePage.qss");
    QTest::newRow("dialogs") << QStringLiteral("Dialogs.qss");
}

void MainWindowLookTest::styleRulesNameFormObjects()
{
    // A rule whose object name the form does not build (a misspelt name) styles nothing; every
    // name the window's rules select is an object of the form, the tab bar as the window names it.
    QFETCH(QString, part);
    const QSet<QString> names =
        SelectedNames(QString::fromLatin1(ReadAll(QString::fromStdString(stylora::test::SourcePath("app/style/")) + part)));
    QVERIFY(names.size() > 20);
    // The probe sees a name in a rule and none in a colour or a comment.
    QCOMPARE(SelectedNames(QStringLiteral("/* #Gone { } */ #A, QLabel#B:hover { color: #FFCB05; }")),
             QSet<QString>({QStringLiteral("A"), QStringLiteral("B")}));

    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    ui.buildAll();
    ui.tabWidget->tabBar()->setObjectName(QStringLiteral("MidtabWidgetTabBar"));
    // A device page, as the window makes one per pen device, with its widgets made.
    (new PentabletWidget(nullptr, 16, &window))->build();
    QSet<QString> built;
    for (const QObject* object : window.findChildren<QObject*>())
        built.insert(object->objectName());
    // Made at run time: the display-switch check boxes, the pen pages' device buttons, the
    // display-switch overlays, the pens' Customize pop-up with its speed dialog, the user-mode
    // dialog of the colour settings, and the calibration overlay with the cursor-offset and
    // virtual-control dialogs; the add-application dialog's icon buttons, one a running program;
    // the Customize button of a Key Pod's page, which shares the pens' customise-button rule.
    for (const char* box : {"DisplaySwitchCheckBox1", "DisplaySwitchCheckBox2", "DisplaySwitchCheckBox4",
                            "DeviceTabNormal", "DeviceTabSelected", "APPToolButton", "RemoteCustomsizeButton"})
        built.insert(QString::fromLatin1(box));
    VegaWorkAreaWidget overlay(0, nullptr);
    VegaScreenSelectArea frame(nullptr);
    CustomizeMenu customize(0, nullptr);
    MouseModeSpeed speed(nullptr);
    ModePreference userMode(nullptr);
    ScreenCalibrate calibrate(nullptr);
    CursorOffset offset(nullptr);
    EditVirtualControl virtualControl(nullptr);
    // The dialogs of Dialogs.qss, and the dial, export and import dialogs whose choices share the
    // choices' arrow.
    KeyStrokeDialog keystroke(nullptr);
    DefineModifiersDialog modifiers(nullptr);
    RunApplicationDialog runApplication(nullptr);
    PenPressureDialog pressure(nullptr);
    DialogEnumProcess addApplication(nullptr);
    DiagnosisFunction diagnosis(nullptr);
    RemoteKeystoreDia remoteKeystroke(nullptr);
    WorkareaSettingDlg workArea(nullptr);
    ScreenSettingDialog screenArea(nullptr);
    DiaClickSequenceSettings dial(nullptr);
    ExportUserSettings exportSettings(nullptr);
    ImportUserSettings importSettings(nullptr);
    for (const QWidget* top : {static_cast<QWidget*>(&overlay), static_cast<QWidget*>(&frame),
                               static_cast<QWidget*>(&customize), static_cast<QWidget*>(&speed),
                               static_cast<QWidget*>(&userMode), static_cast<QWidget*>(&calibrate),
                               static_cast<QWidget*>(&offset), static_cast<QWidget*>(&virtualControl),
                               static_cast<QWidget*>(&keystroke), static_cast<QWidget*>(&modifiers),
                               static_cast<QWidget*>(&runApplication),
                               static_cast<QWidget*>(&pressure), static_cast<QWidget*>(&addApplication),
                               static_cast<QWidget*>(&diagnosis), static_cast<QWidget*>(&remoteKeystroke),
                               static_cast<QWidget*>(&workArea), static_cast<QWidget*>(&screenArea),
                               static_cast<QWidget*>(&dial), static_cast<QWidget*>(&exportSettings),
                               static_cast<QWidget*>(&importSettings)}) {
        built.insert(top->objectName());
        for (const QObject* object : top->findChildren<QObject*>())
            built.insert(object->objectName());
    }
    QStringList unknown;
    for (const QString& name : names) {
        if (!built.contains(name))
            unknown << name;
    }
    unknown.sort();
    QVERIFY2(unknown.isEmpty(), qPrintable(QStringLiteral("no such object: ") + unknown.join(u' ')));
}

void MainWindowLookTest::fontsRegisterNotoSans()
{
    QCOMPARE(QApplication::font().family(), QStringLiteral("Noto Sans"));
    for (const QString& path : {ProgramStart::BoldFontPath, ProgramStart::RegularFontPath}) {
        const int id = QFontDatabase::addApplicationFont(path);
        QVERIFY2(id >= 0, qPrintable(path));
        QCOMPARE(QFontDatabase::applicationFontFamilies(id), QStringList{QStringLiteral("Noto Sans")});
        QFontDatabase::removeApplicationFont(id);
    }
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Noto Sans"));
    QVERIFY2(styles.contains(QStringLiteral("Bold")), qPrintable(styles.join(u',')));
    QVERIFY2(styles.contains(QStringLiteral("Regular")), qPrintable(styles.join(u',')));

    // The fonts' licence ships beside them, in the resources and beside the program.
    QVERIFY(ReadAll(QStringLiteral(":/Font/Font/NotoSans-LICENSE.txt")).contains("SIL Open Font License"));
    QVERIFY(ReadAll(QString::fromStdString(stylora::test::ProgramDir() + "/NotoSans-LICENSE.txt")).contains("SIL Open Font License"));
}

void MainWindowLookTest::formGrab_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");

    const QColor dark(51, 51, 51);
    const QColor white(255, 255, 255);
    const QColor pane(0xEA, 0xEA, 0xEA);
    for (int variant : {BareForm, NamedTabBar}) {
        const char* tag = variant == BareForm ? "bare" : "named tab bar";
        // The title band, left of its buttons and between them.
        QTest::addRow("%s: title band left", tag) << variant << QPoint(15, 15) << dark;
        QTest::addRow("%s: title band middle", tag) << variant << QPoint(500, 30) << dark;
        QTest::addRow("%s: title band between buttons", tag) << variant << QPoint(920, 20) << dark;
        // The left column above the logo, beside the list and at its foot.
        QTest::addRow("%s: left column top", tag) << variant << QPoint(15, 55) << dark;
        QTest::addRow("%s: left column list", tag) << variant << QPoint(100, 400) << dark;
        QTest::addRow("%s: left column foot", tag) << variant << QPoint(185, 730) << dark;
        // The top bar.
        QTest::addRow("%s: top bar left", tag) << variant << QPoint(200, 50) << white;
        QTest::addRow("%s: top bar middle", tag) << variant << QPoint(600, 110) << white;
        QTest::addRow("%s: top bar right", tag) << variant << QPoint(1000, 115) << white;
        // The middle pane.
        QTest::addRow("%s: pane middle", tag) << variant << QPoint(700, 700) << pane;
        // (below the mapping panel, which the bare form shows above it with its own background)
        QTest::addRow("%s: pane right", tag) << variant << QPoint(1000, 580) << pane;
        QTest::addRow("%s: pane foot", tag) << variant << QPoint(250, 730) << pane;
    }
    // Without tab titles the pane reaches up to the top bar.
    QTest::newRow("named tab bar: pane top") << int(NamedTabBar) << QPoint(600, 125) << pane;
    // The margin that holds the window's shadow is outside main_widget.
    QTest::newRow("bare: main_widget's right edge") << int(BareForm) << QPoint(1005, 300) << pane;
}

void MainWindowLookTest::formGrab()
{
    QFETCH(int, variant);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);

    QImage& image = m_Form[variant];
    if (image.isNull())
        image = GrabForm(Variant(variant));
    QCOMPARE(image.size(), QSize(1016, 755));
    const QRgb pixel = image.pixel(at);
    QVERIFY2(pixel == colour.rgba(), qPrintable(Describe(pixel)));
}

void MainWindowLookTest::displayPageGrab_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("equal");

    const QColor line(0xFE, 0xBF, 0x00);
    const QColor white(255, 255, 255);
    const QColor rule(0xD8, 0xD8, 0xD9);
    // The tab row: (32, 103) in the page, three tabs of 250 with 36 px for the title. The
    // selected tab (tab 0) has a 4 px line under its whole width; the others a transparent
    // border. The pane's rule runs under the row.
    constexpr int kLineTop = 103 + 36;
    constexpr int kRuleY = kLineTop + 4;
    QTest::newRow("line under tab 0, left") << QPoint(32, kLineTop) << line << true;
    QTest::newRow("line under tab 0, middle") << QPoint(32 + 125, kLineTop + 2) << line << true;
    QTest::newRow("line under tab 0, right") << QPoint(32 + 249, kLineTop + 3) << line << true;
    QTest::newRow("line ends with tab 0") << QPoint(32 + 250, kLineTop) << white << true;
    QTest::newRow("no line under tab 1") << QPoint(32 + 375, kLineTop + 2) << white << true;
    QTest::newRow("no line under tab 2") << QPoint(32 + 625, kLineTop + 2) << white << true;
    QTest::newRow("above the line") << QPoint(32 + 125, kLineTop - 1) << white << true;
    QTest::newRow("pane rule under tab 0") << QPoint(32 + 125, kRuleY) << rule << true;
    QTest::newRow("pane rule under tab 2") << QPoint(32 + 625, kRuleY) << rule << true;
    // The white body under the tabs.
    QTest::newRow("body") << QPoint(700, 590) << white << true;
    QTest::newRow("body is not the line") << QPoint(700, 590) << line << false;
}

void MainWindowLookTest::displayPageGrab()
{
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QFETCH(bool, equal);

    if (m_DisplayPage.isNull()) {
        QMainWindow window;
        Ui::MainWindow ui;
        ui.setupUi(&window);
        ui.preferences()->stackedWidget->setCurrentWidget(ui.preferences()->DisplayPage);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        m_DisplayPage = ui.preferences()->DisplayPage->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        Save(m_DisplayPage, QStringLiteral("display-page"));
        QTabBar* tabs = ui.preferences()->PreferDisplayTabWidget->tabBar();
        QCOMPARE(tabs->count(), 3);
        for (int i = 0; i < 3; ++i)
            m_DisplayTabs[i] = tabs->tabRect(i).translated(tabs->mapTo(ui.preferences()->DisplayPage, QPoint(0, 0)));
    }
    QCOMPARE(m_DisplayPage.size(), QSize(814, 614));
    // Three tabs side by side, 250 wide and 36 high, each with its title drawn.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(m_DisplayTabs[i].topLeft(), QPoint(32 + 250 * i, 103));
        QCOMPARE(m_DisplayTabs[i].width(), 250);
        QVERIFY(m_DisplayTabs[i].height() >= 36);
        const QRect title(m_DisplayTabs[i].topLeft(), QSize(250, 36));
        int dark = 0;
        for (int y = title.top(); y <= title.bottom(); ++y) {
            for (int x = title.left(); x <= title.right(); ++x)
                dark += qGray(m_DisplayPage.pixel(x, y)) < 160;
        }
        QVERIFY2(dark > 20, qPrintable(QStringLiteral("tab %1 shows no title").arg(i)));
    }
    const QRgb pixel = m_DisplayPage.pixel(at);
    QVERIFY2((pixel == colour.rgba()) == equal, qPrintable(Describe(pixel)));
}

void MainWindowLookTest::displayTabsGrab_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");

    const QColor panel(0xF2, 0xF2, 0xF2);
    const QColor dark(59, 59, 60);
    const QColor yellow(0xFF, 0xCB, 0x05);
    const QColor rule(0xD8, 0xD8, 0xD9);
    const QColor white(255, 255, 255);
    // Points in the named widget, clear of its children and its rounded corners.
    QTest::newRow("quick actions: white body") << 0 << "tab1" << QPoint(400, 300) << white;
    QTest::newRow("colours: detail panel") << 1 << "PreferDisColRGBWidget1" << QPoint(5, 70) << panel;
    QTest::newRow("colours: APPLIED button face") << 1 << "RgbAppliedBtnDis1" << QPoint(8, 8) << dark;
    QTest::newRow("colours: APPLIED button border") << 1 << "RgbAppliedBtnDis1" << QPoint(1, 20) << yellow;
    QTest::newRow("colours: list's right rule") << 1 << "PreferColorListView" << QPoint(258, 150) << rule;
    QTest::newRow("colours: list is transparent") << 1 << "PreferColorListView" << QPoint(100, 150) << white;
    QTest::newRow("controls: grey panel") << 2 << "DisplayCtrolsWidget" << QPoint(272, 290) << panel;
    QTest::newRow("controls: beside the panel") << 2 << "tab3" << QPoint(548, 200) << white;
}

void MainWindowLookTest::displayTabsGrab()
{
    QFETCH(int, tab);
    QFETCH(QString, widget);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);

    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    ui.preferences()->stackedWidget->setCurrentWidget(ui.preferences()->DisplayPage);
    ui.preferences()->PreferDisplayTabWidget->setCurrentIndex(tab);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = ui.preferences()->DisplayPage->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const auto* target = ui.preferences()->DisplayPage->findChild<QWidget*>(widget);
    QVERIFY(target);
    QVERIFY(target->isVisible());
    const QPoint point = target->mapTo(ui.preferences()->DisplayPage, at);
    const QRgb pixel = image.pixel(point);
    QVERIFY2(pixel == colour.rgba(), qPrintable(Describe(pixel)));
}

void MainWindowLookTest::functionComboAndMenu()
{
    // The combo beside a pen button: the function's name in bold over its keys in grey, each
    // within its line.
    KeyCombox combo(nullptr);
    combo.SetAction(2, "2|Copy|Ctrl+C|1:1");
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    auto* name = combo.findChild<QLabel*>(QStringLiteral("KeyComboxlabel1"));
    auto* keys = combo.findChild<QLabel*>(QStringLiteral("KeyComboxlabel2"));
    QVERIFY(name && keys);
    QCOMPARE(name->text(), QStringLiteral("Copy"));
    QCOMPARE(keys->text(), QStringLiteral("Ctrl+C"));
    QVERIFY(name->font().bold());
    QCOMPARE(name->font().pixelSize(), 14);
    QVERIFY(!keys->font().bold());
    QCOMPARE(keys->font().pixelSize(), 12);
    QVERIFY(QFontMetrics(keys->font()).height() <= keys->height() + 3);
    const QColor grey = keys->palette().color(QPalette::WindowText);
    QVERIFY2(grey.red() > 80 && grey.red() < 160, qPrintable(grey.name()));
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(Qt::black));

    // Its menu marks the current function, and nothing stands beside the other entries.
    KeyMenuListView view(nullptr);
    view.InitMenu(KeyCombox::LargePenMenu);
    QMenu* menu = view.Menu();
    const auto inMenu = std::find_if(view.Entries().cbegin(), view.Entries().cend(),
                                     [menu](const KeyMenuListView::KEYMENUITEM& entry) { return entry.menu == menu; });
    QVERIFY(inMenu != view.Entries().cend());
    view.SetCheckedAction(inMenu->actionID);
    menu->ensurePolished();
    menu->adjustSize();
    const QImage image = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    Save(image, QStringLiteral("function-menu"));
    const QRgb background = image.pixel(3, image.height() / 2);
    int checked = 0;
    int unchecked = 0;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu())
            continue;
        // Left of the entry's text: where a check mark or a box would be drawn.
        const QRect row = menu->actionGeometry(action);
        int ink = 0;
        for (int y = row.top() + 2; y < row.bottom() - 1; ++y)
            for (int x = row.left() + 2; x < row.left() + 26; ++x)
                ink += image.pixel(x, y) != background;
        if (action->isChecked()) {
            QVERIFY2(ink > 0, qPrintable(QStringLiteral("entry %1 unmarked").arg(menu->actions().indexOf(action))));
            ++checked;
        } else {
            QVERIFY2(ink == 0, qPrintable(QStringLiteral("entry %1: %2 points beside it")
                                              .arg(menu->actions().indexOf(action))
                                              .arg(ink)));
            ++unchecked;
        }
    }
    QCOMPARE(checked, 1);
    QVERIFY(unchecked > 2);
}

void MainWindowLookTest::mappingChoices()
{
    // The mapping panel's two choices look as the dialogs' do: 13 px text, and their lists show
    // the current entry in light grey, not in the style's highlight.
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    ui.buildAll();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    for (const char* name : {"comb_tablet", "comb_screen"}) {
        auto* combo = window.findChild<QComboBox*>(QString::fromLatin1(name));
        QVERIFY2(combo, name);
        combo->ensurePolished();
        QCOMPARE(combo->font().pixelSize(), 13);
        combo->view()->ensurePolished();
        QCOMPARE(combo->view()->palette().color(QPalette::Highlight), QColor(242, 242, 242));
        QCOMPARE(combo->view()->font().pixelSize(), 13);
    }
}

QTEST_MAIN(MainWindowLookTest)
#include "MainWindowLookTest.moc"
