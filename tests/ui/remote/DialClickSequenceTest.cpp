// The dial click-sequence dialog on the offscreen platform: showing a mode from a
// configuration (tab styles, colour, brightness, sensitivity and function lines, values from
// files out of range), the ring-function choices with the keystroke dialog answered from a
// timer, the options menu, rename and reset, the order written by OK, the ring preview in a
// grab, and the caller's record left byte for byte as it was by Cancel and by the page going
// away.

#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"

#include "records/RecordText.h"
#include "records/RingColors.h"
#include "ui/remote/DialClickSeqSettiOptionMenuList.h"
#include "ui/remote/DiaClickSequenceSettings.h"
#include "ui/remote/RemoteKeystoreDia.h"
#include "ui/remote/RemoteRingWidget.h"
#include "ui/remote/RenameControllerDialog.h"
#include "ui/remote/SequenceModeWidget.h"
#include "ui/remote/ZoomComboList.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QAction>
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QtTest>

#include <cstring>
#include <memory>

using namespace AppTest;
using FunctionsTest::Answerer;

namespace {

using Dialog = DiaClickSequenceSettings;

// The keys RemoteRing.1 to .6 carry the same numbers as the entries of the function menu, so
// functionChoice can look up an entry's text from its id. The three-digit keys pair up: for
// function n, n02 is the text of the upper line and n01 that of the lower, so scroll shows "Scroll
// Up" above "Scroll Down". A mode without a name of its own takes its number in the last entry,
// giving "Mode 3" for index 2.
const QByteArray kDialLanguage = "RemoteRing.1=Scroll\nRemoteRing.2=Zoom\nRemoteRing.3=Rotate\n"
                                 "RemoteRing.4=Keystroke...\nRemoteRing.5=Disable\nRemoteRing.6=Reset to Default\n"
                                 "RemoteRing.101=Scroll Down\nRemoteRing.102=Scroll Up\n"
                                 "RemoteRing.201=Zoom In\nRemoteRing.202=Zoom Out\n"
                                 "RemoteRing.301=Rotate Right\nRemoteRing.302=Rotate Left\n"
                                 "ClickSeqSetDial.Mode%d=Mode %d\n";
// Six fields parted by bars: the 4 that is also the function id of a keystroke mode, the name, the
// two key texts to display, and the two code lists. The "five fields" row in functionLines_data
// shows that a string with one field fewer is not used as a pair.
const QString kNamedPair = QStringLiteral("4|Brush|Ctrl+A|Ctrl+B|17:29+65:30|17:29+66:48");

// One mode in plain ints, so that a table row can hold values outside the ranges the dialog
// offers. The aggregate order matters: plainConfig fills it by position. An order of 0 stands for
// "not set", as in the rows of okWritesTheOrder_data.
struct DialMode {
    int enable = 1;
    int id = 2;
    int color = 0;
    int level = 3;
    int speed = 3;
    int order = 0;
    QString text;
    QString name;
};

// Narrows each int to the width of its record field and writes only the fields named here; the
// rest of the ring record keeps what it had. Callers therefore start from an initialised or zeroed
// record, which matters where whole records are compared with memcmp.
void setMode(REMOTERINGDATA& ring, const DialMode& mode)
{
    ring.enable = uint8_t(mode.enable);
    ring.id = int16_t(mode.id);
    ring.color = int16_t(mode.color);
    ring.colorbright = int16_t(mode.level);
    ring.speed = int16_t(mode.speed);
    ring.orderid = int16_t(mode.order);
    SetRecordText(ring.text, mode.text);
    SetRecordText(ring.name, mode.name);
}

// A configuration of four modes on the heap (the record is large).
std::unique_ptr<REMOTEAPPCONFIG> dialConfig(const std::array<DialMode, 4>& modes)
{
    auto config = std::make_unique<REMOTEAPPCONFIG>();
    // Initialise first and write the modes afterwards, so that what the test asked for is what
    // remains in the record.
    InitRemoteAppConfig(*config);
    for (int i = 0; i < 4; ++i)
        setMode(config->R[i], modes[size_t(i)]);
    config->wid = 1;
    return config;
}

// The modes are zoom, scroll, rotate and disable, in that order. Colours run 0, 1, 2, 3 and levels
// 3, 2, 1, 0, and the speeds differ too, so a test that sees the wrong mode's values fails.
// Several expectations rest on these numbers: mode i having colour i, and mode 1 being zoom at
// level 3.
std::unique_ptr<REMOTEAPPCONFIG> plainConfig()
{
    return dialConfig({ DialMode{ 1, 2, 0, 3, 3, 1, {}, {} }, DialMode{ 1, 1, 1, 2, 2, 2, {}, {} },
                        DialMode{ 1, 3, 2, 1, 4, 3, {}, {} }, DialMode{ 1, 5, 3, 0, 5, 4, {}, {} } });
}

// Compares the whole record rather than field by field, so bytes left behind the end of a
// shortened text count as a difference as well.
bool sameBytes(const REMOTEAPPCONFIG& a, const REMOTEAPPCONFIG& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Reads the four labels from top to bottom: upper text, upper keys, lower text, lower keys. The
// label names do not follow the content: for the zoom function ZoomInlabel is expected to hold
// "Zoom Out" and ZoomOutlabel "Zoom In".
QStringList pairLines(const Dialog& dialog)
{
    const Dialog::Form& f = dialog.GetForm();
    return { f.ZoomInlabel->GetFullText(), f.ZoomInlabel2->GetFullText(), f.ZoomOutlabel->GetFullText(),
             f.ZoomOutlabel2->GetFullText() };
}

// Separators are skipped because their empty data converts to 0 and would match an id of 0.
// disableAndEnable relies on this: it looks for id 0 to get a null result and so choose nothing.
QAction* dialMenuAction(const QMenu* menu, int id)
{
    for (QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    return nullptr;
}

// Keeps the order of the menu, so a comparison with the result checks the position of each entry
// as well as its presence.
QList<int> dialMenuChoiceIds(const QMenu* menu)
{
    QList<int> ids;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            ids << action->data().toInt();
    return ids;
}

// A dial keystroke string whose two key texts take keysBytes bytes each.
QString longPair(int keysBytes)
{
    // QString::arg puts the text in for both %1 markers. With 1400 this gives 7 + 1400 + 1 + 1400
    // + 24 = 2832 characters, one byte each because they are plain ASCII.
    const QString keys(keysBytes, QLatin1Char('K'));
    return QStringLiteral("4|Long|%1|%1|17:29+65:30|17:29+66:48").arg(keys);
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase once before the others, and
// calls a slot ending in _data to fill the table for its namesake, which then runs once for each
// row. A new test must be declared here to be run. Q_OBJECT in a source file is also why the moc
// output is included at the end.
class DialClickSequenceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void setDataShowsTheMode_data();
    void setDataShowsTheMode();
    void colourOutsideTheButtonsIsKeptAsShown();
    void functionLines_data();
    void functionLines();
    void functionChoice_data();
    void functionChoice();
    void functionBoxOpensTheMenu();
    void keystrokeDialog_data();
    void keystrokeDialog();
    void disableAndEnable();
    void renameMode_data();
    void renameMode();
    void resetAllModes();
    void okWritesTheOrder_data();
    void okWritesTheOrder();
    void rejectedLeavesTheCallerUntouched_data();
    void rejectedLeavesTheCallerUntouched();
    void ringPreviewGrab_data();
    void ringPreviewGrab();
};

void DialClickSequenceTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

void DialClickSequenceTest::form()
{
    // No language text is loaded in this test, so the title and the function name checked below
    // are those the dialog shows without one.
    Dialog dialog(nullptr);
    const Dialog::Form& f = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(771, 560));
    // Arrays count from 0 and object names from 1, so index 2 is button 3. Its left edge at 244 is
    // two tab widths of 122.
    QCOMPARE(f.ModeBtn[2]->objectName(), QStringLiteral("ClickSeqSetDialMode3Btn"));
    QCOMPARE(f.ModeBtn[2]->geometry(), QRect(244, 0, 122, 61));
    QCOMPARE(f.ColorBtn[7]->objectName(), QStringLiteral("ClickSeqSetDialCLRB8"));
    QCOMPARE(f.ColorBtn[1]->text(), QStringLiteral("#FF00AA"));
    // Before data arrives the fifth colour button is the checked one; showing a mode moves the
    // check to that mode's colour.
    QVERIFY(f.ColorBtn[4]->isChecked());
    QVERIFY(f.ModeDragWidget->isHidden());
    QVERIFY(f.ClickSeqSetDialModeLabel->isHidden());
    QCOMPARE(f.DialSensitivitySlider->minimum(), 1);
    QCOMPARE(f.DialSensitivitySlider->maximum(), 5);
    // A right-to-left layout puts the minimum of a horizontal slider at its right end.
    QCOMPARE(f.DialSensitivitySlider->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(f.PenTabletHorizontalSlider->maximum(), 3);
    // The box holds a single entry because its text only reports the current function. The choices
    // come from a menu opened by a press on the box, see functionBoxOpensTheMenu.
    QCOMPARE(f.ZoomComboBox->count(), 1);
    QCOMPARE(f.ZoomComboBox->currentText(), QStringLiteral("Zoom"));
    QCOMPARE(f.ClickSeqSetDialTitleLabel->text(), QStringLiteral("Dial Click Sequence Settings"));
    QVERIFY(!dialog.GetRemoteAppConfig());
    // No configuration: nothing to edit, and the choices have nothing to change.
    dialog.SetData(nullptr, nullptr, 1);
    QVERIFY(!dialog.GetRemoteAppConfig());
    // These four calls go without a check after them: with a null record, getting through them
    // without a crash is the result wanted. Each would otherwise write to the current mode or open
    // a dialog for it.
    dialog.MenuSelectedAction(QStringLiteral("Zoom"), ZoomComboList::ZoomId);
    dialog.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::RenameId);
    f.PenTabletHorizontalSlider->setValue(1);
    f.ColorBtn[2]->click();

    // The wheel picture by device type; another type keeps it.
    dialog.SetWheelPicture(33);
    QVERIFY(f.ClickSeqSetDialWheelWidget->styleSheet().contains(":/image/Res/RotaryTable21.png"));
    // 40 is not a type with a picture of its own, so the one set for 33 must still be in the style
    // sheet.
    dialog.SetWheelPicture(40);
    QVERIFY(f.ClickSeqSetDialWheelWidget->styleSheet().contains(":/image/Res/RotaryTable21.png"));
    dialog.SetWheelPicture(32);
    QVERIFY(f.ClickSeqSetDialWheelWidget->styleSheet().contains(":/image/Res/RotaryTable.png)"));
    // A style sheet that names an absent resource raises no error, so the two pictures are loaded
    // here to prove that they are in the resources.
    QVERIFY(!QPixmap(":/image/Res/RotaryTable.png").isNull());
    QVERIFY(!QPixmap(":/image/Res/RotaryTable21.png").isNull());
}

void DialClickSequenceTest::setDataShowsTheMode_data()
{
    QTest::addColumn<int>("modeNumber");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("checked");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("function");
    // Mode numbers given to SetData count from 1 and the current index from 0, so mode 3 is index
    // 2. From plainConfig that mode has colour 2, level 1, speed 4 and function 3, which is
    // rotate.
    QTest::newRow("mode 3") << 3 << 2 << 2 << 1 << 4 << "Rotate";
    QTest::newRow("mode 1") << 1 << 0 << 0 << 3 << 3 << "Zoom";
    QTest::newRow("mode 4, disabled") << 4 << 3 << 3 << 0 << 5 << "Disable";
    // A mode number outside 1-4 keeps the first mode and draws no tab selected.
    QTest::newRow("mode 0") << 0 << 0 << 0 << 3 << 3 << "Zoom";
}

void DialClickSequenceTest::setDataShowsTheMode()
{
    QFETCH(int, modeNumber);
    QFETCH(int, current);
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    // Only the enable flag of mode 4 is cleared and only mode 2 gets a name, so the tabs must show
    // both looks and both kinds of text side by side.
    config->R[3].enable = 0;
    SetRecordText(config->R[1].name, "Brush");
    const auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = *config;
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, modeNumber);
    const Dialog::Form& f = dialog.GetForm();

    QCOMPARE(dialog.CurrentMode(), current);
    // Mode i has colour i in plainConfig, so the button at the current index is the one that
    // should be checked; -1 matches no row and makes the comparison fail.
    QTEST(int(f.ColorBtn[size_t(current)]->isChecked() ? current : -1), "checked");
    QTEST(f.PenTabletHorizontalSlider->value(), "level");
    QTEST(f.DialSensitivitySlider->value(), "speed");
    QTEST(f.ZoomComboBox->currentText(), "function");
    QCOMPARE(f.ModeBtn[0]->GetFullText(), QStringLiteral("Mode 1"));
    QCOMPARE(f.ModeBtn[1]->GetFullText(), QStringLiteral("Brush"));
    for (int i = 0; i < 4; ++i) {
        const bool enabled = i != 3;
        // For mode number 0 the current index is still 0, yet no tab may look selected. The second
        // half of the condition makes all four expect an unselected style in that row.
        const bool selected = i == current && modeNumber >= 1 && modeNumber <= 4;
        const QString style = selected ? (enabled ? Dialog::kTabSelectedEnabledStyle : Dialog::kTabSelectedDisabledStyle)
                                       : (enabled ? Dialog::kTabUnselectedEnabledStyle
                                                  : Dialog::kTabUnselectedDisabledStyle);
        QCOMPARE(f.ModeBtn[size_t(i)]->styleSheet(), style);
        // Only a disabled tab carries an icon, so having none must equal being enabled.
        QCOMPARE(f.ModeBtn[size_t(i)]->icon().isNull(), enabled);
    }
    // Only the working copy was ever written.
    QVERIFY(sameBytes(*config, *before));
    QVERIFY(dialog.GetRemoteAppConfig() != config.get());
}

void DialClickSequenceTest::colourOutsideTheButtonsIsKeptAsShown()
{
    // A colour and a level from an edited file: the button shown is the colour kept, and a
    // level outside the slider keeps its value and the preview's colour.
    auto config = plainConfig();
    // Mode 1 uses colour 7 because that is what the 9 of mode 2 is brought down to. Going from
    // mode 1 to mode 2 then finds the right button already checked. The -1 of mode 3 is brought up
    // to 0.
    config->R[0].color = 7;
    config->R[1].color = 9;
    config->R[1].colorbright = 7;
    config->R[2].color = -1;
    Dialog dialog(nullptr);
    const Dialog::Form& f = dialog.GetForm();
    // The first round starts on mode 1, whose button is already number 7, so no toggle signal
    // helps to store the colour. The second starts on mode 3, where button 0 is checked, and the
    // switch toggles. The record must hold 7 either way.
    for (const int keptBefore : { 0, 1 }) {
        // Shown after a mode whose button was the same (no toggle) and after another one.
        dialog.SetData(config.get(), nullptr, keptBefore ? 3 : 1);
        const QColor preview = f.ClickSeqSetDialRingWidget->RingColor();
        dialog.SelectMode(1);
        QVERIFY(f.ColorBtn[7]->isChecked());
        QCOMPARE(dialog.GetRemoteAppConfig()->R[1].color, int16_t(7));
        // In the second round the slider moves from 1 to 3 when this mode is shown. The record
        // must still hold 7, so a slider change caused by showing a mode must not be written back
        // as if the user had made it.
        QCOMPARE(dialog.GetRemoteAppConfig()->R[1].colorbright, int16_t(7));
        // QSlider bounds a value to its range, so a level of 7 appears as the maximum of 3.
        QCOMPARE(f.PenTabletHorizontalSlider->value(), 3);
        // The preview was taken before the switch. A level outside 0-3 leaves the ring in the
        // colour of the mode shown before.
        QCOMPARE(f.ClickSeqSetDialRingWidget->RingColor(), preview);
        dialog.SelectMode(2);
        QVERIFY(f.ColorBtn[0]->isChecked());
        QCOMPARE(dialog.GetRemoteAppConfig()->R[2].color, int16_t(0));
    }
    QCOMPARE(config->R[1].color, int16_t(9));
    QCOMPARE(config->R[2].color, int16_t(-1));
}

void DialClickSequenceTest::functionLines_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("box");
    QTest::newRow("scroll") << 1 << QString() << QStringList{ "Scroll Up", "", "Scroll Down", "" } << "Scroll";
    QTest::newRow("zoom") << 2 << QString() << QStringList{ "Zoom Out", "Ctrl -", "Zoom In", "Ctrl +" } << "Zoom";
    QTest::newRow("rotate") << 3 << QString()
                            << QStringList{ "Rotate Left", "alt+F14", "Rotate Right", "alt+F13" } << "Rotate";
    QTest::newRow("named pair") << 4 << kNamedPair << QStringList{ "Brush", "Ctrl+A", "Brush", "Ctrl+B" }
                                << "Keystroke...";
    // Without a name the key text itself fills the upper place, cut to "Ctrl+Shift+Alt+", 15 of
    // its 18 characters, while the line below has it whole. "Ctrl+B" is short enough to appear in
    // full in both.
    QTest::newRow("pair without a name")
        << 4 << QStringLiteral("4||Ctrl+Shift+Alt+F12|Ctrl+B|17:29+16:42+18:56+123:88|17:29+66:48")
        << QStringList{ "Ctrl+Shift+Alt+", "Ctrl+Shift+Alt+F12", "Ctrl+B", "Ctrl+B" } << "Keystroke...";
    // A keystroke string that can't be split into six fields falls back to the function's own name
    // on both sides with empty key lines, although its name and key texts are readable.
    QTest::newRow("five fields") << 4 << QStringLiteral("4|Brush|Ctrl+A|Ctrl+B|17:29+65:30")
                                 << QStringList{ "Keystroke...", "", "Keystroke...", "" } << "Keystroke...";
    QTest::newRow("disable") << 5 << QString() << QStringList{ "Disable", "", "Disable", "" } << "Disable";
    // A function id no menu offers keeps the lines and the box of the mode shown before.
    QTest::newRow("id 7") << 7 << QString() << QStringList{ "Zoom Out", "Ctrl -", "Zoom In", "Ctrl +" } << "Zoom";
}

void DialClickSequenceTest::functionLines()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    config->R[1].id = int16_t(id);
    SetRecordText(config->R[1].text, text);
    Dialog dialog(nullptr);
    // Mode 1, which is zoom, is shown first so that the labels and the box hold known text before
    // the mode under test is selected. The "id 7" row depends on this: it expects exactly what
    // mode 1 left there.
    dialog.SetData(config.get(), nullptr, 1);
    dialog.SelectMode(1);
    QTEST(pairLines(dialog), "lines");
    QTEST(dialog.GetForm().ZoomComboBox->currentText(), "box");
}

void DialClickSequenceTest::functionChoice_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("defaultId");   // -1: no default modes
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // Choosing a plain function from the menu empties the mode's text, whatever pair it held
    // before. Only the id then decides what the lines show.
    QTest::newRow("zoom") << int(ZoomComboList::ZoomId) << 1 << 2 << QString()
                          << QStringList{ "Zoom Out", "Ctrl -", "Zoom In", "Ctrl +" };
    QTest::newRow("disable") << int(ZoomComboList::DisableId) << 1 << 5 << QString()
                             << QStringList{ "Disable", "", "Disable", "" };
    // A default that is itself a keystroke brings its text along with its id, so the mode's old
    // pair is replaced.
    QTest::newRow("reset to a keystroke") << int(ZoomComboList::ResetId) << 4 << 4 << kNamedPair
                                          << QStringList{ "Brush", "Ctrl+A", "Brush", "Ctrl+B" };
    // A reset to a function other than a keystroke changes the id only. The default's text is set
    // in this row too, so the old pair in the result shows that it was not copied over.
    QTest::newRow("reset to zoom") << int(ZoomComboList::ResetId) << 2 << 2
                                   << QStringLiteral("4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32")
                                   << QStringList{ "Zoom Out", "Ctrl -", "Zoom In", "Ctrl +" };
    // With no defaults to go back to, a reset gives scroll, id 1, and again leaves the old pair in
    // the text field.
    QTest::newRow("reset without defaults") << int(ZoomComboList::ResetId) << -1 << 1
                                            << QStringLiteral("4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32")
                                            << QStringList{ "Scroll Up", "", "Scroll Down", "" };
}

void DialClickSequenceTest::functionChoice()
{
    QFETCH(int, choice);
    QFETCH(int, defaultId);
    LanguageFolder language;
    language.Load(kDialLanguage);
    // The mode had a keystroke pair of its own.
    auto config = plainConfig();
    config->R[2].id = 4;
    SetRecordText(config->R[2].text, "4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32");
    std::array<REMOTERINGDATA, 4> defaults{};
    defaults[2].id = int16_t(defaultId);
    // Filled in for every row, whatever the default id, so that a copy made when none is wanted
    // would show in the text.
    SetRecordText(defaults[2].text, kNamedPair);
    Dialog dialog(nullptr);
    // A negative default id passes null in place of the defaults; the array is then not used at
    // all.
    dialog.SetData(config.get(), defaultId < 0 ? nullptr : defaults.data(), 3);
    // The entry's text as the menu reports it.
    dialog.MenuSelectedAction(LanguageText(QStringLiteral("RemoteRing.%1").arg(choice), QString()), choice);
    const REMOTERINGDATA& mode = dialog.GetRemoteAppConfig()->R[2];
    QTEST(int(mode.id), "id");
    QTEST(RecordText(mode.text), "text");
    if (RecordText(mode.text).isEmpty()) {
        // Every byte of the field, not only the first.
        const char zeros[sizeof mode.text] = {};
        // An empty reading proves only that the first byte is zero. Comparing the full field
        // catches a clear that left the rest of the old pair behind it.
        QVERIFY(std::memcmp(mode.text, zeros, sizeof zeros) == 0);
    }
    QTEST(pairLines(dialog), "lines");
}

void DialClickSequenceTest::functionBoxOpensTheMenu()
{
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QComboBox* box = dialog.GetForm().ZoomComboBox;

    // A press without the pointer over the box opens nothing.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The dialog takes the press, so sendEvent returns true, but opens no menu because it has not
    // seen the pointer enter the box. The unchanged id 2 confirms that nothing was chosen.
    QVERIFY(QCoreApplication::sendEvent(box, &press));
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].id, int16_t(2));

    Answerer answerer;
    QList<int> offered;
    // Set before the press, because opening the menu blocks until it is closed. The action is
    // triggered first and the menu closed afterwards; the offered ids are copied out while the
    // menu still exists.
    answerer.onMenu = [&offered](QMenu* menu) {
        offered = dialMenuChoiceIds(menu);
        dialMenuAction(menu, ZoomComboList::RotateId)->trigger();
        menu->close();
    };
    // The enter event is sent by hand, since no real pointer moves over the box in the test. It
    // must come before the press for the menu to open.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(box, &enter);
    QCoreApplication::sendEvent(box, &press);
    QCOMPARE(answerer.menusSeen, 1);
    QCOMPARE(offered, (QList<int>{ 2, 1, 3, 4, 5, 6 }));
    // The menu is placed relative to the dialog's top left corner in global coordinates, not
    // relative to the box or the pointer.
    QCOMPARE(answerer.menuGeometry.topLeft(), dialog.mapToGlobal(QPoint(0, 0)) + Dialog::kFunctionMenuOffset);
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].id, int16_t(3));
    QCOMPARE(box->currentText(), QStringLiteral("Rotate"));
}

void DialClickSequenceTest::keystrokeDialog_data()
{
    QTest::addColumn<QString>("answer");   // the pair the keystroke dialog is given; empty: cancel
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    const QString old = QStringLiteral("4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32");
    // The expected alpha is the level times 56, so level 2 gives 112 and level 3 gives 168. It is
    // the alpha of the ring inside the keystroke dialog, which takes its colour from the mode.
    QTest::newRow("accepted") << kNamedPair << 2 << 112 << kNamedPair
                              << QStringList{ "Brush", "Ctrl+A", "Brush", "Ctrl+B" };
    QTest::newRow("without a name")
        << QStringLiteral("4||Ctrl+Shift+Alt+F12|Ctrl+B|17:29+16:42+18:56+123:88|17:29+66:48") << 3 << 168
        << QStringLiteral("4||Ctrl+Shift+Alt+F12|Ctrl+B|17:29+16:42+18:56+123:88|17:29+66:48")
        << QStringList{ "Ctrl+Shift+Alt+", "Ctrl+Shift+Alt+F12", "Ctrl+B", "Ctrl+B" };
    QTest::newRow("cancelled") << QString() << 1 << 56 << old << QStringList{ "Old", "Ctrl+C", "Old", "Ctrl+D" };
    // A level from a file outside 0-3 shows the ring unlit.
    QTest::newRow("level 6") << QString() << 6 << 0 << old << QStringList{ "Old", "Ctrl+C", "Old", "Ctrl+D" };
    // A pair that would outgrow the mode's text field is refused; the old one stays.
    QTest::newRow("too long") << longPair(1400) << 3 << 168 << old
                              << QStringList{ "Old", "Ctrl+C", "Old", "Ctrl+D" };
}

void DialClickSequenceTest::keystrokeDialog()
{
    QFETCH(QString, answer);
    QFETCH(int, level);
    auto config = plainConfig();
    config->R[1].id = 4;
    // Starts disabled so that the test can tell whether an accepted keystroke switches the mode
    // on, and whether a cancelled or refused one leaves it off.
    config->R[1].enable = 0;
    config->R[1].color = 1;
    config->R[1].colorbright = int16_t(level);
    SetRecordText(config->R[1].text, "4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32");
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, 2);

    Answerer answerer;
    QColor ring;
    QString loaded;
    // Runs while MenuSelectedAction is still blocked in the nested dialog, so whatever is to be
    // checked about that dialog is copied into locals here. A dialog of another type is ended at
    // once, which lets the test fail on its values instead of hanging.
    answerer.onDialog = [&](QDialog* opened) {
        auto* keystroke = qobject_cast<RemoteKeystoreDia*>(opened);
        if (!keystroke) {
            opened->done(-1);
            return;
        }
        ring = keystroke->GetForm().ClickSeqSetDialRingWidget->RingColor();
        loaded = keystroke->GetCustomString();
        if (answer.isEmpty()) {
            keystroke->reject();
            return;
        }
        // The pair is put in as the user would have built it and confirmed with the real OK
        // button, so the path back into the mode is the one used in practice.
        keystroke->SetCustomString(answer);
        keystroke->GetForm().RemoteKeystoreDiaOKBtn->click();
    };
    LogCapture log;
    dialog.MenuSelectedAction(QStringLiteral("Keystroke..."), ZoomComboList::KeystrokeId);
    QCOMPARE(answerer.dialogsSeen, 1);
    QCOMPARE(loaded, QStringLiteral("4|Old|Ctrl+C|Ctrl+D|17:29+67:46|17:29+68:32"));
    QCOMPARE(ring.rgb(), QColor("#FF00AA").rgb());
    QTEST(ring.alpha(), "alpha");

    const REMOTERINGDATA& mode = dialog.GetRemoteAppConfig()->R[1];
    QTEST(RecordText(mode.text), "text");
    QTEST(pairLines(dialog), "lines");
    QCOMPARE(int(mode.id), 4);
    // True only where the mode now holds the answer. In the cancelled rows the answer is empty and
    // the text is the old pair; in the "too long" row the old pair stays as well, so all of these
    // expect the mode to remain disabled.
    const bool taken = RecordText(mode.text) == answer;
    // A mode given a keystroke takes part in the cycle: the tab and the record agree.
    QCOMPARE(int(mode.enable), taken ? 1 : 0);
    QCOMPARE(dialog.IsModeTabEnabled(1), taken);
    // The refusal of a pair that is too long must leave one warning in the log, and the other rows
    // must leave none with this text.
    QCOMPARE(log.warnings().filter("more than its field holds").size(),
             QString(QTest::currentDataTag()) == QLatin1String("too long") ? 1 : 0);
}

void DialClickSequenceTest::disableAndEnable()
{
    auto config = plainConfig();
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, 2);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const Dialog::Form& f = dialog.GetForm();

    Answerer answerer;
    QList<int> offered;
    // Captured by reference, so changing it below changes what the next opening of the menu picks.
    int choose = DialClickSeqSettiOptionMenuList::DisableId;
    answerer.onMenu = [&](QMenu* menu) {
        offered = dialMenuChoiceIds(menu);
        if (QAction* action = dialMenuAction(menu, choose))
            action->trigger();
        menu->close();
    };
    f.CustomTabButtonOption->click();
    // These ids belong to the options menu and are separate from those of the function menu, where
    // 3 is rotate and 5 is disable. Here 3 gives way to 5 in the same place once the mode is
    // disabled.
    QCOMPARE(offered, (QList<int>{ 11, 3, 10 }));
    QCOMPARE(answerer.menuGeometry.topLeft(), dialog.mapToGlobal(QPoint(0, 0)) + Dialog::kOptionMenuOffset);
    QCOMPARE(dialog.GetRemoteAppConfig()->R[1].enable, uint8_t(0));
    QVERIFY(!f.ModeBtn[1]->icon().isNull());
    QCOMPARE(f.ModeBtn[1]->iconSize(), QSize(20, 20));
    // Switching a mode off from the menu gives the tab another style than showing an already
    // disabled mode does; compare kTabSelectedDisabledStyle in setDataShowsTheMode.
    QCOMPARE(f.ModeBtn[1]->styleSheet(), Dialog::kTabDisabledStyle);

    // The menu now offers Enable, and choosing nothing changes nothing.
    choose = 0;
    f.CustomTabButtonOption->click();
    QCOMPARE(offered, (QList<int>{ 11, 5, 10 }));
    f.ClickSeqSetDialOKBtn->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.GetRemoteAppConfig()->R[1].enable, uint8_t(0));
    // Even OK does not write to the caller's record. The change is in the dialog's copy, and the
    // caller has to fetch it through GetRemoteAppConfig after the dialog is accepted.
    QCOMPARE(config->R[1].enable, uint8_t(1));

    dialog.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::EnableId);
    QCOMPARE(dialog.GetRemoteAppConfig()->R[1].enable, uint8_t(1));
    QVERIFY(f.ModeBtn[1]->icon().isNull());
    QCOMPARE(f.ModeBtn[1]->styleSheet(), Dialog::kTabEnabledStyle);
}

void DialClickSequenceTest::renameMode_data()
{
    QTest::addColumn<QString>("typed");   // empty: cancelled
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("name");
    // Letters outside ASCII must survive the way into the record's text field and back out again.
    QTest::newRow("renamed") << QStringLiteral("Größe ✓") << QStringLiteral("Größe ✓") << QStringLiteral("Größe ✓");
    // "Painting" is 8 characters and the space makes 9, so 12 leaves "bru" of the next word. The
    // tab and the record must agree on the cut name.
    QTest::newRow("cut to 12 characters") << QStringLiteral("Painting brush mode") << QStringLiteral("Painting bru")
                                          << QStringLiteral("Painting bru");
    // The generated "Mode 3" is display text only: cancelling must not store it, so the name in
    // the record stays empty.
    QTest::newRow("cancelled") << QString() << QStringLiteral("Mode 3") << QString();
}

void DialClickSequenceTest::renameMode()
{
    QFETCH(QString, typed);
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, 3);
    Answerer answerer;
    QString shownName;
    int limit = 0;
    answerer.onDialog = [&](QDialog* opened) {
        auto* rename = qobject_cast<RenameControllerDialog*>(opened);
        if (!rename) {
            opened->done(-1);
            return;
        }
        // The rename dialog opens with the text of the tab, here the generated one, although the
        // record's name is empty.
        shownName = rename->GetName();
        limit = rename->NameLimit();
        if (typed.isEmpty()) {
            rename->GetForm().RenameControllerCancelBtn->click();
            return;
        }
        rename->GetForm().RenameControllerlineEdit->setText(typed);
        rename->GetForm().RenameControllerOKBtn->click();
    };
    dialog.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::RenameId);
    QCOMPARE(answerer.dialogsSeen, 1);
    QCOMPARE(shownName, QStringLiteral("Mode 3"));
    QCOMPARE(limit, 12);
    QTEST(dialog.GetForm().ModeBtn[2]->GetFullText(), "tab");
    QTEST(RecordText(dialog.GetRemoteAppConfig()->R[2].name), "name");
}

void DialClickSequenceTest::resetAllModes()
{
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    std::array<REMOTERINGDATA, 4> defaults{};
    // Values chosen to differ from plainConfig in most places: colour 5, level 2, speed 1, and
    // orders 4, 3, 2, 1. The third mode is disabled and only the first has a name, which gives the
    // tabs something to redraw.
    for (int i = 0; i < 4; ++i)
        setMode(defaults[size_t(i)], DialMode{ i == 2 ? 0 : 1, 1 + i, 5, 2, 1, 4 - i, QString(),
                                               i == 0 ? QStringLiteral("First") : QString() });
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), defaults.data(), 3);
    // The defaults are the dialog's own copy: the caller's may go while it runs.
    std::array<REMOTERINGDATA, 4> expected = defaults;
    // Wiping the caller's array after SetData proves the copy: a dialog that kept only the pointer
    // would now reset its modes to zeros, and the comparison with the saved values would fail.
    defaults.fill(REMOTERINGDATA{});
    dialog.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::ResetAllSetsId);
    const Dialog::Form& f = dialog.GetForm();
    // The reset takes over each record whole, so order, enable flag and name are replaced along
    // with the function and the colour.
    for (int i = 0; i < 4; ++i)
        QVERIFY(std::memcmp(&dialog.GetRemoteAppConfig()->R[i], &expected[size_t(i)], sizeof(REMOTERINGDATA)) == 0);
    QCOMPARE(f.ModeBtn[0]->GetFullText(), QStringLiteral("First"));
    QCOMPARE(f.ModeBtn[1]->GetFullText(), QStringLiteral("Mode 2"));
    QVERIFY(!dialog.IsModeTabEnabled(2));
    QCOMPARE(f.ModeBtn[2]->styleSheet(), Dialog::kTabSelectedDisabledStyle);
    // The reset keeps the mode that was being edited and shows its new values, hence the checks on
    // button 5 and on rotate, which is id 3 for index 2.
    QCOMPARE(dialog.CurrentMode(), 2);
    QVERIFY(f.ColorBtn[5]->isChecked());
    QCOMPARE(f.ZoomComboBox->currentText(), QStringLiteral("Rotate"));

    // Without defaults nothing changes.
    Dialog bare(nullptr);
    bare.SetData(config.get(), nullptr, 1);
    bare.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::ResetAllSetsId);
    QVERIFY(sameBytes(*bare.GetRemoteAppConfig(), *config));
}

void DialClickSequenceTest::okWritesTheOrder_data()
{
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<QList<int>>("stored");
    // An order is kept only when it is a permutation of 1 to 4; otherwise all four are renumbered
    // 1, 2, 3, 4. The "repeated" row shows this: 1, 1, 2, 3 is not repaired one by one but
    // replaced.
    QTest::newRow("not set") << QList<int>{ 0, 0, 0, 0 } << QList<int>{ 1, 2, 3, 4 };
    QTest::newRow("permutation") << QList<int>{ 2, 1, 4, 3 } << QList<int>{ 2, 1, 4, 3 };
    QTest::newRow("repeated") << QList<int>{ 1, 1, 2, 3 } << QList<int>{ 1, 2, 3, 4 };
    QTest::newRow("negative") << QList<int>{ -1, 2, 3, 4 } << QList<int>{ 1, 2, 3, 4 };
}

void DialClickSequenceTest::okWritesTheOrder()
{
    QFETCH(QList<int>, order);
    auto config = plainConfig();
    Dialog dialog(nullptr);
    // A dialog shown before with another order starts from the new data's.
    auto earlier = plainConfig();
    // Gives 4, 3, 2, 1, a valid order. If it survived the second SetData, the "not set" row would
    // store it instead of 1, 2, 3, 4.
    for (int i = 0; i < 4; ++i)
        earlier->R[i].orderid = int16_t(4 - i);
    dialog.SetData(earlier.get(), nullptr, 1);
    for (int i = 0; i < 4; ++i)
        config->R[i].orderid = int16_t(order[i]);
    dialog.SetData(config.get(), nullptr, 1);
    const int result = RunModal(dialog, [&dialog] { dialog.GetForm().ClickSeqSetDialOKBtn->click(); });
    QCOMPARE(result, int(QDialog::Accepted));
    QList<int> stored;
    for (int i = 0; i < 4; ++i)
        stored << dialog.GetRemoteAppConfig()->R[i].orderid;
    QTEST(stored, "stored");
}

void DialClickSequenceTest::rejectedLeavesTheCallerUntouched_data()
{
    QTest::addColumn<bool>("pageGoes");
    QTest::newRow("cancel") << false;
    QTest::newRow("page goes while the keystroke dialog runs") << true;
}

void DialClickSequenceTest::rejectedLeavesTheCallerUntouched()
{
    QFETCH(bool, pageGoes);
    auto config = plainConfig();
    const auto before = std::make_unique<REMOTEAPPCONFIG>();
    *before = *config;
    Dialog dialog(nullptr);
    dialog.SetData(config.get(), nullptr, 1);
    const Dialog::Form& f = dialog.GetForm();
    // A QPointer turns null when its object is destroyed, so it can be read after the modal run to
    // see whether the keystroke dialog is gone.
    QPointer<QDialog> nested;
    const int result = RunModal(dialog, [&] {
        // One change through each kind of control, so that the comparison with the saved record
        // covers colour, level, speed, function and the enable flag together.
        f.ColorBtn[6]->click();
        f.PenTabletHorizontalSlider->setValue(1);
        f.DialSensitivitySlider->setValue(5);
        dialog.MenuSelectedAction(QStringLiteral("Scroll"), ZoomComboList::ScrollId);
        dialog.OptionMenuSelectedAction(QString(), DialClickSeqSettiOptionMenuList::DisableId);
        if (!pageGoes) {
            f.ClickSeqSetDialCancelBtn->click();
            return;
        }
        // The page goes while the keystroke dialog is open: both end.
        QTimer::singleShot(50, &dialog, [&] {
            nested = qobject_cast<RemoteKeystoreDia*>(QApplication::activeModalWidget());
            dialog.on_RemoteWidgetDelete();
        });
        dialog.MenuSelectedAction(QStringLiteral("Keystroke..."), ZoomComboList::KeystrokeId);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(bool(nested), false);
    if (pageGoes)
        QVERIFY(!dialog.isVisible());
    // The working copy has the changes; the caller's record is as it was.
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].color, int16_t(6));
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].speed, int16_t(5));
    QVERIFY(sameBytes(*config, *before));
}

void DialClickSequenceTest::ringPreviewGrab_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("level");
    QTest::newRow("second colour, bright") << 1 << 3;
    QTest::newRow("fifth colour, bright") << 4 << 3;
    QTest::newRow("third colour, dim") << 2 << 1;
}

void DialClickSequenceTest::ringPreviewGrab()
{
    QFETCH(int, button);
    QFETCH(int, level);
    LanguageFolder language;
    language.Load(kDialLanguage);
    auto config = plainConfig();
    Dialog dialog(nullptr);
    dialog.SetWheelPicture(32);
    dialog.SetData(config.get(), nullptr, 1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const Dialog::Form& f = dialog.GetForm();
    // Both controls write to the current mode at once, without waiting for OK, which the two
    // comparisons that follow confirm before the picture is judged.
    f.ColorBtn[size_t(button)]->click();
    f.PenTabletHorizontalSlider->setValue(level);
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].color, int16_t(button));
    QCOMPARE(dialog.GetRemoteAppConfig()->R[0].colorbright, int16_t(level));

    const QImage image = dialog.grab().toImage();
    SaveGrab(image, QStringLiteral("dial-click-sequence-%1-%2").arg(button).arg(level));
    // The right edge of the ring, in the dialog.
    const QPoint ringOrigin = f.ClickSeqSetDialRingWidget->mapTo(&dialog, QPoint(0, 0));
    // The ring's position is mapped to the dialog because the grab covers the whole dialog, and
    // the offset then counts from the ring widget's corner.
    const QColor pixel = image.pixelColor(ringOrigin + QPoint(141, 72));
    // At full brightness the ring shows the colour the device's ring takes; at a lower level
    // the button's colour shows through less over the wheel.
    const RINGCOLOR device = RingColors::entry(button, level);
    const QColor expected = level == 3 ? QColor(device.r, device.g, device.b) : QColor(Dialog::ColorText(button));
    // Only the hue is compared, with a margin of 8 degrees, since the ring is drawn half
    // transparent over the wheel and its brightness and saturation depend on what lies below.
    QVERIFY2(std::abs(pixel.hsvHue() - expected.hsvHue()) <= 8,
             qPrintable(pixel.name() + " against " + expected.name()));
    // A grey pixel has no usable hue, so a minimum saturation makes sure that the ring's colour
    // was really drawn at this point.
    QVERIFY2(pixel.hsvSaturation() > 120, qPrintable(pixel.name()));
    // Level 3 gives 168 and level 1 gives 56, the same scale as in the keystroke dialog's ring.
    QCOMPARE(f.ClickSeqSetDialRingWidget->RingColor().alpha(), level * 56);
}

// The class is defined in this source file, so other sources can get hold of the test only through
// this function and only as a QObject. The caller owns the result.
std::unique_ptr<QObject> NewDialClickSequenceTest()
{
    return std::make_unique<DialClickSequenceTest>();
}

#include "DialClickSequenceTest.moc"
