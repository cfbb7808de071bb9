// The function combo on the offscreen platform: the lines of stored assignments, the menu's
// placement, choices answered from timers (menus and dialogs), HideDialog, the menu gate of
// setEnabled and the three styles in grabs.

#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"

#include "ui/dialogs/SettingsFileDialog.h"
#include "ui/functions/DefineModifiersDialog.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/KeyStrokeDialog.h"
#include "ui/functions/RunApplicationDialog.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;
using namespace FunctionsTest;

namespace {

// A combo on a shown page window placed so that the combo's top-left is at globalTopLeft.
struct ShownCombo {
    // The page has no window frame, so its geometry is also that of its contents and the combo, at
    // the page's origin, lands exactly on globalTopLeft. The members are built before this body
    // runs, so showing the page shows the combo too.
    explicit ShownCombo(const QPoint& globalTopLeft = QPoint(100, 0))
    {
        page.setWindowFlags(Qt::FramelessWindowHint);
        page.setGeometry(QRect(globalTopLeft, QSize(KeyCombox::kWidth, KeyCombox::kHeight)));
        page.show();
        // Kept as a flag for the test to verify, since a check failing in here would not end the
        // test.
        exposed = QTest::qWaitForWindowExposed(&page);
    }
    // Must stay declared before combo: the combo needs its parent when built, and is destroyed
    // first, which takes it off the page's list of children before the page deletes what is left
    // there.
    QWidget page;
    KeyCombox combo{ &page };
    bool exposed = false;
};

// The pointer enters the frame and clicks it: the combo's menu opens (and runs) in the
// release.
void clickFrame(KeyCombox& combo)
{
    // The events are sent, not posted, so each is handled before the next line. As the menu runs
    // inside the release, this function returns only once the menu has closed; a test must set up
    // its Answerer before calling it.
    QWidget* frame = combo.Frame();
    const QPointF at(20, 20);
    QEnterEvent enter(at, at, frame->mapToGlobal(at));
    QApplication::sendEvent(frame, &enter);
    QMouseEvent press(QEvent::MouseButtonPress, at, frame->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(frame, &press);
    // On release the left button is the one that changed and no longer counts among those held,
    // hence NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, frame->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(frame, &release);
}

} // namespace

// The slots run in the order declared here, with initTestCase once before the rest.
class KeyComboxTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void setActionShowsLines();
    void menuPlacement_data();
    void menuPlacement();
    void choices_data();
    void choices();
    void menuShowsTheTypeAndTheCurrentFunction();
    void hideDialogClosesTheMenu();
    void disabledOpensNothing();
    void styles();
};

void KeyComboxTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

void KeyComboxTest::form()
{
    // The page is never shown: sizes, names and positions must be right from construction alone.
    QWidget page;
    KeyCombox combo(&page);
    QCOMPARE(combo.size(), QSize(181, 53));
    QCOMPARE(combo.Frame()->objectName(), QStringLiteral("KeyComboxWidget"));
    QCOMPARE(combo.Frame()->geometry(), QRect(0, 0, 181, 53));
    QCOMPARE(combo.FirstLabel()->objectName(), QStringLiteral("KeyComboxlabel1"));
    // 13 pixels stay free on both sides: 13 + 155 + 13 = 181. The second line starts where this
    // one ends, at 10 + 17 = 27.
    QCOMPARE(combo.FirstLabel()->geometry(), QRect(13, 10, 155, 17));
    QCOMPARE(combo.SecondLabel()->objectName(), QStringLiteral("KeyComboxlabel2"));
    QCOMPARE(combo.SecondLabel()->geometry(), QRect(13, 27, 155, 14));
    QVERIFY(combo.hasMouseTracking());
    QVERIFY(!combo.IsMenuOpen());
}

void KeyComboxTest::setActionShowsLines()
{
    LanguageFolder language;
    // Gives the menu entries known names, so the expected lines don't depend on an installed
    // language. The number in each key is the function's id.
    language.Load("Actions.2=Keystroke\nActions.601=Run\nActions.101=Left\n");
    QWidget page;
    KeyCombox combo(&page);
    // The name field is empty, so the first line falls back to the 16 letters of the keys text and
    // cuts them to 15, while the second line shows all 16.
    combo.SetAction(2, "2||abcdefghijklmnop|1:1");
    QCOMPARE(combo.FirstLabel()->GetFullText(), QStringLiteral("abcdefghijklmno"));
    QCOMPARE(combo.SecondLabel()->GetFullText(), QStringLiteral("abcdefghijklmnop"));
    QCOMPARE(combo.GetAction(), short(2));
    QCOMPARE(combo.GetActionText(), QStringLiteral("2||abcdefghijklmnop|1:1"));

    // The first line is the menu name. The second comes from the path, not from the stored name
    // "X", and loses only the last suffix: "Paint.Pro.exe" gives "Paint.Pro".
    combo.SetAction(601, "6|1|X|D:/Tools/Paint.Pro.exe");
    QCOMPARE(combo.FirstLabel()->GetFullText(), QStringLiteral("Run"));
    QCOMPARE(combo.SecondLabel()->GetFullText(), QStringLiteral("Paint.Pro"));

    // No menu names the radial menu: the first line stays, the second empties.
    combo.SetAction(406, "");
    QCOMPARE(combo.FirstLabel()->GetFullText(), QStringLiteral("Run"));
    QCOMPARE(combo.SecondLabel()->GetFullText(), QString());
    QCOMPARE(combo.GetAction(), short(406));

    // A keystroke string that does not read shows the menu name alone and is kept.
    combo.SetAction(2, "2|x|Ctrl+c");
    QCOMPARE(combo.FirstLabel()->GetFullText(), QStringLiteral("Keystroke"));
    QCOMPARE(combo.SecondLabel()->GetFullText(), QString());
    QCOMPARE(combo.GetActionText(), QStringLiteral("2|x|Ctrl+c"));

    // A null text is accepted and reads back as an empty string.
    combo.SetAction(101, nullptr);
    QCOMPARE(combo.FirstLabel()->GetFullText(), QStringLiteral("Left"));
    QCOMPARE(combo.GetActionText(), QString());
}

void KeyComboxTest::menuPlacement_data()
{
    QTest::addColumn<int>("comboY");
    QTest::addColumn<bool>("below");
    // At 0 there is no room above the combo, so the menu must open below it; at 500 it fits above.
    QTest::newRow("top of the screen") << 0 << true;
    QTest::newRow("lower than the menu is high") << 500 << false;
}

void KeyComboxTest::menuPlacement()
{
    QFETCH(int, comboY);
    QFETCH(bool, below);
    ShownCombo shown(QPoint(100, comboY));
    QVERIFY(shown.exposed);
    KeyCombox& combo = shown.combo;
    // Makes sure the window really went where it was asked to, since the positions expected below
    // are reckoned from comboY.
    QCOMPARE(combo.mapToGlobal(QPoint(0, 0)).y(), comboY);
    combo.SetMenuType(KeyCombox::RadialSectorMenu);
    int menuHeight = 0;
    bool highlighted = false;
    Answerer answerer;
    // Runs while the menu is open, the only time its height and the combo's open state can be
    // read. It must close the menu, or clickFrame would not return.
    answerer.onMenu = [&](QMenu* menu) {
        menuHeight = menu->sizeHint().height();
        highlighted = combo.IsMenuOpen();
        menu->close();
    };
    QSignalSpy spy(&combo, &KeyCombox::KeyComBoxChange);
    clickFrame(combo);
    QCOMPARE(answerer.menusSeen, 1);
    QVERIFY(highlighted);
    QVERIFY(!combo.IsMenuOpen());
    QVERIFY(menuHeight > 0);
    // Below, the menu's top touches the combo's lower edge, 0 + 53; above, its lower edge touches
    // the combo's top, 500 less the menu's height.
    QCOMPARE(answerer.menuGeometry.top(), below ? comboY + 53 : comboY - menuHeight);
    QCOMPARE(answerer.menuGeometry.left(), 100);
    // The exact turning point: a combo whose y equals the menu's height still gets the menu below;
    // one pixel lower it goes above, at y = 1.
    QCOMPARE(KeyCombox::MenuPosition(QPoint(7, menuHeight), 53, menuHeight), QPoint(7, menuHeight + 53));
    QCOMPARE(KeyCombox::MenuPosition(QPoint(7, menuHeight + 1), 53, menuHeight), QPoint(7, 1));
    // A closed menu chose nothing.
    QTest::qWait(20);
    // A choice is delivered queued, so without the wait above this check could pass before a wrong
    // signal had arrived.
    QCOMPARE(spy.size(), 0);
}

void KeyComboxTest::choices_data()
{
    QTest::addColumn<int>("storedId");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("answer"); // what the dialog gets: "ok", "cancel", "hide", or its input
    QTest::addColumn<bool>("dialogOpens");
    // The group reported with the id: 101 goes with 1 and 601 with 6, while 2, 3 and 10 stand for
    // themselves.
    QTest::addColumn<int>("group");      // -1: nothing is reported
    QTest::addColumn<QString>("reported");

    const QString copy = "2|Copy|Ctrl+c|17:29+67:46";
    QTest::newRow("keystroke cancelled") << 101 << "" << 2 << "cancel" << true << -1 << "";
    // OK without a change still reports, and the string comes back as it was stored.
    QTest::newRow("keystroke reopened with the stored string") << 2 << copy << 2 << "ok" << true << 2 << copy;
    QTest::newRow("keystroke closed by HideDialog") << 2 << copy << 2 << "hide" << true << -1 << "";
    // A function without a dialog is reported at once, with an empty text: the string of the
    // former function must not stick to the new one.
    QTest::newRow("left click after a keystroke") << 2 << copy << 101 << "" << false << 1 << "";
    QTest::newRow("default after a program") << 601 << "6|1|P|D:/p.exe" << 10 << "" << false << 10 << "";
    // The stored 2 and 7 are loaded and Shift adds 1, giving "1+2+7". The name is built anew from
    // the choices, so the stored "x" is gone.
    QTest::newRow("modifiers loaded and changed") << 3 << "3|x|2+7" << 3 << "shift" << true << 3
                                                  << "3|shift+Option+Middle Click|1+2+7";
    QTest::newRow("modifiers cancelled") << 101 << "" << 3 << "cancel" << true << -1 << "";
    QTest::newRow("program chosen") << 101 << "" << 601 << "D:/Tools/Paint.Pro.exe" << true << 6
                                    << "6|1|Paint.Pro|D:/Tools/Paint.Pro.exe";
    // The empty answer cancels the file chooser only; OK then reports the program that was loaded.
    QTest::newRow("program loaded, chooser cancelled") << 601 << "6|1|P|D:/p.exe" << 601 << "" << true << 6
                                                       << "6|1|P|D:/p.exe";
    QTest::newRow("program closed by HideDialog") << 601 << "6|1|P|D:/p.exe" << 601 << "hide" << true << -1 << "";
}

void KeyComboxTest::choices()
{
    QFETCH(int, storedId);
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QString, answer);
    QFETCH(int, group);
    ShownCombo shown;
    QVERIFY(shown.exposed);
    KeyCombox& combo = shown.combo;
    combo.SetMenuType(KeyCombox::LargePenMenu);
    combo.SetAction(short(storedId), stored.toUtf8().constData());
    // Has to outlive the dialog, as its destructor takes the answer away again. Words such as "ok"
    // or "hide" hold no slash and count as a cancelled chooser.
    const ProgramChooserAnswer programPath(answer);

    Answerer answerer;
    answerer.onMenu = [&](QMenu* menu) { ChooseEntry(menu, short(chosen)); };
    QRect dialogGeometry;
    answerer.onDialog = [&](QDialog* dialog) {
        // Read before answering, while the dialog is still open.
        dialogGeometry = dialog->geometry();
        // Calls the combo from within the dialog's own event loop, as a hide request arriving
        // while the dialog is open would.
        if (answer == "hide")
            combo.OnHideDialog();
        else
            AnswerFunctionDialog(dialog, answer);
    };
    QSignalSpy spy(&combo, &KeyCombox::KeyComBoxChange);
    clickFrame(combo);
    QCOMPARE(answerer.menusSeen, 1);
    // The choice travels queued: its dialog runs after the menu is gone.
    QTest::qWait(50);
    // Keeps the event loop going until the dialog has ended, so that a slow one is not judged too
    // early.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Compares with the dialogOpens column, so a dialog that fails to open and one that opens
    // needlessly both fail.
    QTEST(answerer.dialogsSeen == 1, "dialogOpens");
    if (answerer.dialogsSeen == 1) {
        // Centred on the combo's parent.
        const QRect page = shown.page.geometry();
        // A dialog larger than the page gets a negative offset: with a width of 401 over a page at
        // x = 100 and 181 wide, x is 100 + (181 - 401) / 2 = -10.
        QCOMPARE(dialogGeometry.topLeft(), QPoint(page.x() + (page.width() - dialogGeometry.width()) / 2,
                                                  page.y() + (page.height() - dialogGeometry.height()) / 2));
    }
    // Cancelled or hidden, a dialog must leave no signal and keep both the stored id and its text.
    if (group < 0) {
        QCOMPARE(spy.size(), 0);
        QCOMPARE(combo.GetAction(), short(storedId));
        QCOMPARE(combo.GetActionText(), stored);
        return;
    }
    // Exactly one signal per choice, carrying group, id and text in that order.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).value<short>(), short(group));
    QCOMPARE(spy.at(0).at(1).value<short>(), short(chosen));
    QTEST(spy.at(0).at(2).toString(), "reported");
    QCOMPARE(combo.GetAction(), short(chosen));
}

// The menu is built for the combo's type and pen-display flag and marks its function.
void KeyComboxTest::menuShowsTheTypeAndTheCurrentFunction()
{
    ShownCombo shown;
    QVERIFY(shown.exposed);
    shown.combo.SetMenuType(KeyCombox::ThinPenMenu);
    shown.combo.SetPenDisplay(true);
    shown.combo.SetAction(409, "");
    // Starts at a value that fails the check below, in case no menu opens.
    int type = -1;
    bool has409 = false;
    bool checked409 = false;
    Answerer answerer;
    answerer.onMenu = [&](QMenu* menu) {
        KeyMenuListView* view = MenuView(menu);
        type = view->GetMenuType();
        QAction* action = EntryAction(view, 409);
        has409 = action;
        // The null test comes first, so a missing entry fails the checks instead of crashing.
        checked409 = action && action->isChecked();
        menu->close();
    };
    clickFrame(shown.combo);
    QCOMPARE(type, 2);
    QVERIFY(has409);
    QVERIFY(checked409);
}

void KeyComboxTest::hideDialogClosesTheMenu()
{
    ShownCombo shown;
    QVERIFY(shown.exposed);
    QSignalSpy change(&shown.combo, &KeyCombox::KeyComBoxChange);
    QSignalSpy hide(&shown.combo, &KeyCombox::HideDialog);
    Answerer answerer;
    // Starts as true, so the test also fails if the menu never opens.
    bool stillOpen = true;
    answerer.onMenu = [&](QMenu* menu) {
        shown.combo.OnHideDialog();
        // Read straight after the call: the menu must be gone when OnHideDialog returns, not at
        // some later event.
        stillOpen = menu->isVisible();
    };
    clickFrame(shown.combo);
    QCOMPARE(answerer.menusSeen, 1);
    QVERIFY(!stillOpen);
    // The combo also passes the request on, once, through its own signal.
    QCOMPARE(hide.size(), 1);
    QTest::qWait(20);
    QCOMPARE(change.size(), 0);
    QVERIFY(!shown.combo.IsMenuOpen());
}

void KeyComboxTest::disabledOpensNothing()
{
    ShownCombo shown;
    QVERIFY(shown.exposed);
    shown.combo.setEnabled(false);
    // The combo's setEnabled only shuts the menu gate. The widget itself stays enabled and goes on
    // receiving mouse events, which the hover signals below rely on.
    QVERIFY(shown.combo.isEnabled());
    QSignalSpy light(&shown.combo, &KeyCombox::HighLignSignal);
    Answerer answerer;
    clickFrame(shown.combo);
    QTest::qWait(30);
    QCOMPARE(answerer.menusSeen, 0);
    // The one signal comes from the pointer entering; the refused click adds none.
    QCOMPARE(light.size(), 1);
    QCOMPARE(light.at(0).at(0).toBool(), true);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(shown.combo.Frame(), &leave);
    QCOMPARE(light.size(), 2);
    QCOMPARE(light.at(1).at(0).toBool(), false);

    // Enabled again, the same click opens the menu.
    shown.combo.setEnabled(true);
    clickFrame(shown.combo);
    // Without an onMenu the Answerer closes the menu itself, so this click returns as well.
    QCOMPARE(answerer.menusSeen, 1);
}

void KeyComboxTest::styles()
{
    QWidget page;
    page.resize(KeyCombox::kWidth, KeyCombox::kHeight);
    KeyCombox combo(&page);
    // Connected before the first style call, so that the count at the end covers all four.
    QSignalSpy light(&combo, &KeyCombox::HighLignSignal);
    // On the frame's border, in the middle of its left edge.
    const QPoint border(1, 26);
    combo.SetHoverLight(false);
    // grab paints the widget into a pixmap, so the page need not be shown.
    const QImage normal = combo.grab().toImage();
    combo.SetHoverLight(true);
    const QImage hovered = combo.grab().toImage();
    combo.SetHighLight(true);
    const QImage highlighted = combo.grab().toImage();
    combo.SetWidgetHightLightFalse();
    const QImage normalAgain = combo.grab().toImage();
    // The pictures are saved before the comparisons, so they are there to look at when one of
    // those fails.
    SaveGrab(normal, "keycombox_normal");
    SaveGrab(hovered, "keycombox_hovered");
    SaveGrab(highlighted, "keycombox_highlighted");

    const QColor n = normal.pixelColor(border);
    const QColor h = hovered.pixelColor(border);
    const QColor o = highlighted.pixelColor(border);
    // All three pairs are compared: two styles that look alike fail, and the message gives the
    // three colours.
    QVERIFY2(n != h && h != o && n != o, qPrintable(n.name() + h.name() + o.name()));
    QCOMPARE(o, QColor(254, 191, 0));
    // Switching the highlight off must also clear the hover set before it, back to the first look.
    QCOMPARE(normalAgain.pixelColor(border), n);
    // Inside the frame, all three are white.
    QCOMPARE(highlighted.pixelColor(QPoint(90, 46)), QColor(Qt::white));
    // Each of the four calls signals once, with the state it leaves: off, hover, highlight, off.
    QCOMPARE(light.size(), 4);
    QCOMPARE(light.at(0).at(0).toBool(), false);
    QCOMPARE(light.at(1).at(0).toBool(), true);
    QCOMPARE(light.at(2).at(0).toBool(), true);
    QCOMPARE(light.at(3).at(0).toBool(), false);
}

// Lets the main source create the test through QObject without seeing the class; the caller owns
// the result.
std::unique_ptr<QObject> NewKeyComboxTest()
{
    return std::make_unique<KeyComboxTest>();
}

#include "KeyComboxTest.moc"
