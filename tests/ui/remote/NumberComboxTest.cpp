// The numbered function chooser on the offscreen platform: its form, the lines of stored
// assignments, clicks on pairing slots, choices from the menu and its dialogs answered from
// timers, the closing of an open menu or dialog, the own enabled flag and the styles in grabs.

#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"
#include "tests/ui/remote/ChooserClicks.h"

#include "ui/remote/NumberCombox.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;
using namespace FunctionsTest;
using namespace ChooserClicks;

namespace {

// The opaque accent, for exact comparisons. Where it is blended with the background, isAccentTint
// is used instead.
const QColor kAccent(254, 191, 0);

// The texts the chooser's lines are made of.
const QByteArray kChooserTexts = "Actions.2=Keystroke\nActions.3=Modifiers\nActions.601=Run\nActions.301=Shift\n"
                                 "Actions.303=Ctrl\nActions.412=Pen Mode\nActions.512=Undo\n";

// A chooser on a shown page window placed so that the chooser's top-left is at globalTopLeft.
struct ShownChooser {
    // The default position is at the top of the screen, so a menu has no room above the chooser
    // and opens below it.
    explicit ShownChooser(const QPoint& globalTopLeft = QPoint(100, 0))
    {
        // Without a frame the page's content begins at its outer corner, so the chooser at the
        // page's origin really lies at globalTopLeft. The checks of menu positions depend on that.
        page.setWindowFlags(Qt::FramelessWindowHint);
        page.setGeometry(QRect(globalTopLeft, QSize(NumberCombox::kWidth, NumberCombox::kHeight)));
        chooser = new NumberCombox(&page);
        page.show();
        // The result is only stored, because a failed check inside a constructor would not end the
        // test that builds the object. Each test verifies it before going on.
        exposed = QTest::qWaitForWindowExposed(&page);
    }
    QWidget page;
    // Owned by the page as its child. The pointer is not cleared when a test deletes the chooser
    // early, so such a test must watch it with a QPointer.
    NumberCombox* chooser = nullptr;
    bool exposed = false;
};

// Counts exact matches only: a pixel where the colour is blended with the background is not
// counted.
int accentPixels(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++count;
    return count;
}

// A pixel of the accent's tint: the accent at some alpha over white or grey (anti-aliased
// text and the greys of the normal style have red, green and blue close together).
bool isAccentTint(const QColor& colour)
{
    // The hover tint (255, 236, 179) passes, with 255 - 179 = 76 and green above blue. The normal
    // cell's grey (213, 213, 213) fails, as its difference is 0.
    return colour.red() - colour.blue() > 40 && colour.green() > colour.blue();
}

int accentTintPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isAccentTint(image.pixelColor(x, y)))
                ++count;
    return count;
}

} // namespace

class NumberComboxTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this slot once before the first test, so the choosers of the tests are built
    // with the style already loaded.
    void initTestCase();
    void form();
    void setNumberTakesPositiveValues();
    void setActionShowsLines_data();
    void setActionShowsLines();
    void promptAndShownTexts();
    void pairingSlotReportsClicks();
    void disabledIgnoresTheMouse();
    void menuOpensBesideTheChooser_data();
    void menuOpensBesideTheChooser();
    void choices_data();
    void choices();
    void closingTheChooserClosesItsDialog();
    void styles();
};

void NumberComboxTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

// Checks a fresh chooser against the fixed layout and start values, before any setter has run.
void NumberComboxTest::form()
{
    QWidget page;
    NumberCombox chooser(&page);
    const NumberCombox::Form& f = chooser.GetForm();
    QCOMPARE(chooser.size(), QSize(181, 53));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Form"));
    QVERIFY(chooser.hasMouseTracking());
    QCOMPARE(f.NumberComboxWidget->objectName(), QStringLiteral("NumberComboxWidget"));
    QCOMPARE(f.NumberComboxWidget->geometry(), QRect(0, 0, 181, 53));
    QVERIFY(!f.NumberComboxWidget->autoFillBackground());
    struct Row {
        QLabel* label;
        const char* name;
        QRect geometry;
        bool bold;
        Qt::Alignment alignment;
    };
    // One row for each label, with its expected name, box, weight and alignment. The last box
    // overlaps the two above it, which works because the prompt label and the two line labels are
    // not shown together.
    const Row rows[] = {
        { f.NCMBLabel0, "NCMBLabel0", { 2, 2, 27, 49 }, false, Qt::AlignCenter },
        { f.NCMBLabel1, "NCMBLabel1", { 41, 3, 136, 24 }, true, Qt::AlignLeft | Qt::AlignBottom },
        { f.NCMBLabel2, "NCMBLabel2", { 41, 28, 136, 22 }, false, Qt::AlignLeft | Qt::AlignTop },
        { f.NCMBLabel3, "NCMBLabel3", { 41, 10, 136, 37 }, true, Qt::AlignLeft | Qt::AlignTop },
    };
    for (const Row& row : rows) {
        QCOMPARE(row.label->objectName(), QString::fromLatin1(row.name));
        QCOMPARE(row.label->parentWidget(), f.NumberComboxWidget);
        QCOMPARE(row.label->geometry(), row.geometry);
        QCOMPARE(row.label->font().pointSize(), 12);
        // Compares the two truth values, so a label that should not be bold fails when it is.
        QCOMPARE(row.label->font().weight() == QFont::Bold, row.bold);
        QCOMPARE(row.label->alignment(), row.alignment);
    }
    QVERIFY(f.NCMBLabel3->wordWrap());
    // The page is not shown, so isVisible would be false for every label. isHidden tells the state
    // of the label itself.
    QVERIFY(f.NCMBLabel3->isHidden());
    QCOMPARE(f.NCMBLabel0->text(), QStringLiteral("1"));
    QVERIFY(f.NCMBLabel1->text().isEmpty());
    // The label shows "1" from the form while the number is still 0. The digit on display
    // therefore does not prove that a number was set.
    QCOMPARE(chooser.GetNumber(), 0);
    QCOMPARE(chooser.GetMenuType(), 4);
    QCOMPARE(chooser.GetAction(), 0);
    QVERIFY(chooser.IsChooserEnabled());
    QVERIFY(chooser.IsShowBreakCharacter());
    QVERIFY(!chooser.IsMenuOpen());
}

// Zero and negative numbers are ignored, both on a fresh chooser and after a valid number: 5
// followed by 0 leaves 5 in the label and in GetNumber.
void NumberComboxTest::setNumberTakesPositiveValues()
{
    QWidget page;
    NumberCombox chooser(&page);
    for (int ignored : { 0, -3 }) {
        chooser.SetNumber(ignored);
        QCOMPARE(chooser.GetForm().NCMBLabel0->text(), QStringLiteral("1"));
        QCOMPARE(chooser.GetNumber(), 0);
    }
    chooser.SetNumber(5);
    chooser.SetNumber(0);
    QCOMPARE(chooser.GetForm().NCMBLabel0->text(), QStringLiteral("5"));
    QCOMPARE(chooser.GetNumber(), 5);
}

// A stored keystroke has its fields divided by '|': the function id, the name, the keys and the
// key codes. The rows cover how these become two lines, and what is shown when the string cannot
// be read.
void NumberComboxTest::setActionShowsLines_data()
{
    QTest::addColumn<bool>("keepBreak");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");   // "prev": the lines stay as they were
    QTest::addColumn<QString>("detail");

    // Only the first '$' of the name becomes a blank when break characters are not kept, as the
    // third row shows: "a$b$c" turns into "a b$c".
    QTest::newRow("$ as a blank") << false << 2 << "2|a$b c|k|1:1" << "a b c" << "k";
    QTest::newRow("$ kept") << true << 2 << "2|a$b c|k|1:1" << "a$b c" << "k";
    QTest::newRow("second $ stays") << false << 2 << "2|a$b$c|k|1:1" << "a b$c" << "k";
    // An empty name is replaced by the keys, cut to 15 characters: the 20 letters end at "o" on
    // the first line and stay whole on the second.
    QTest::newRow("keys as the name") << true << 2 << "2||abcdefghijklmnopqrst|1:1" << "abcdefghijklmno"
                                      << "abcdefghijklmnopqrst";
    // With the codes field absent the string does not count as a keystroke, so the name "x" is
    // dropped and the function's language text stands alone.
    QTest::newRow("keystroke that does not read") << true << 2 << "2|x|Ctrl+c" << "Keystroke" << "";
    QTest::newRow("keystroke without a string") << true << 2 << "" << "Keystroke" << "";
    // Codes 1 and 3 are turned into the language texts Actions.301 and Actions.303, joined by '+'.
    // The name field "x" is not used.
    QTest::newRow("modifier codes on both lines") << true << 3 << "3|x|1+3" << "Shift+Ctrl" << "Shift+Ctrl";
    QTest::newRow("modifier with two fields") << true << 3 << "3|x" << "Modifiers" << "";
    QTest::newRow("modifier without codes") << true << 3 << "3|x|" << "Modifiers" << "";
    // The second line is the file name without its last suffix, so only ".exe" goes and the
    // earlier dot stays. The next row shows that a path with backslashes gives no second line.
    QTest::newRow("program with two dots") << true << 601 << "6|1|X|D:/T/a.b.exe" << "Run" << "a.b";
    QTest::newRow("program with backslashes") << true << 601 << "6|1|X|D:\\T\\a.exe" << "Run" << "";
    QTest::newRow("other function") << true << 512 << "" << "Undo" << "";
    // The loaded texts have no entry for 999, so there is nothing to show and both lines keep what
    // they had.
    QTest::newRow("no language text") << true << 999 << "" << "prev" << "prev";
}

void NumberComboxTest::setActionShowsLines()
{
    QFETCH(bool, keepBreak);
    QFETCH(int, action);
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, detail);
    LanguageFolder language;
    language.Load(kChooserTexts);
    QWidget page;
    NumberCombox chooser(&page);
    chooser.SetShowBreakCharacter(keepBreak);
    // Gives both lines known texts first. Without them a row where the lines stay could not be
    // told from one where they were cleared.
    chooser.SetLabelText(QStringLiteral("Previous"), QStringLiteral("Previous detail"));
    QSignalSpy change(&chooser, &NumberCombox::NumberComboxChange);

    chooser.SetAction(action, text);
    if (name == QLatin1String("prev")) {
        name = QStringLiteral("Previous");
        detail = QStringLiteral("Previous detail");
    }
    QCOMPARE(chooser.GetForm().NCMBLabel1->GetFullText(), name);
    QCOMPARE(chooser.GetForm().NCMBLabel2->GetFullText(), detail);
    // The id and the string are stored even in the rows where they lead to no readable line, so
    // the lines on display are no measure of what the chooser holds.
    QCOMPARE(chooser.GetAction(), action);
    QCOMPARE(chooser.GetFunctionText(), text); // kept as given
    // Setting an action from code sends no change signal. An owner can load stored assignments
    // without getting them back as if the user had chosen them.
    QCOMPARE(change.size(), 0);
}

// Follows the chooser from a stored assignment to a prompt and back to its two lines.
void NumberComboxTest::promptAndShownTexts()
{
    QWidget page;
    NumberCombox chooser(&page);
    const NumberCombox::Form& f = chooser.GetForm();
    chooser.SetAction(2, QStringLiteral("2|Copy|Ctrl+C|17:29+67:46"));
    chooser.SetPromptText(QStringLiteral("Press the pairing key"));
    QVERIFY(!f.NCMBLabel3->isHidden());
    QCOMPARE(f.NCMBLabel3->text(), QStringLiteral("Press the pairing key"));
    QVERIFY(f.NCMBLabel1->isHidden());
    // The prompt does more than hide the two lines: it also empties them, so they need new texts
    // before they are shown again.
    QVERIFY(f.NCMBLabel1->GetFullText().isEmpty());
    QVERIFY(f.NCMBLabel2->GetFullText().isEmpty());
    // A prompt of two lines gets the height they need (the form's box cut the second); a short
    // one stays in the form's box.
    QVERIFY(f.NCMBLabel3->heightForWidth(136) > 37);
    QVERIFY(f.NCMBLabel3->height() >= f.NCMBLabel3->heightForWidth(136));
    // The taller box of the long prompt must not remain: a short text brings back the height of
    // 37.
    chooser.SetPromptText(QStringLiteral("Empty"));
    QCOMPARE(f.NCMBLabel3->geometry(), QRect(41, 10, 136, 37));

    // Texts of the owner's own: the lines come back, the function string stays.
    chooser.SetShowBreakCharacter(false);
    // SetShowText replaces the id but not the function string. Afterwards GetAction gives 515
    // while GetFunctionText still gives the keystroke set earlier, so the two need not belong
    // together.
    chooser.SetShowText(QStringLiteral("Zoom$In"), QStringLiteral("Ctrl++"), 515);
    QVERIFY(f.NCMBLabel3->isHidden());
    QVERIFY(!f.NCMBLabel1->isHidden());
    QCOMPARE(f.NCMBLabel1->GetFullText(), QStringLiteral("Zoom In"));
    QCOMPARE(f.NCMBLabel2->GetFullText(), QStringLiteral("Ctrl++"));
    QCOMPARE(chooser.GetAction(), 515);
    QCOMPARE(chooser.GetFunctionText(), QStringLiteral("2|Copy|Ctrl+C|17:29+67:46"));
    // An empty name changes nothing.
    chooser.SetShowText(QString(), QStringLiteral("x"), 516);
    // The name decides whether the call counts, so the new detail "x" is dropped with the empty
    // name.
    QCOMPARE(f.NCMBLabel2->GetFullText(), QStringLiteral("Ctrl++"));
}

// A pairing slot answers a full click with a signal instead of a menu. The press and the release
// are sent one by one to show which of them reports.
void NumberComboxTest::pairingSlotReportsClicks()
{
    ShownChooser shown;
    QVERIFY(shown.exposed);
    NumberCombox& chooser = *shown.chooser;
    chooser.SetNumber(2);
    chooser.SetMenuType(NumberCombox::PairingMenuType);
    QSignalSpy change(&chooser, &NumberCombox::NumberComboxChange);
    // Counts the menus that appear, so the test can show that none did.
    Answerer answerer;

    // A release while the pointer is not over the chooser, a press without a release: nothing.
    sendButton(chooser, QEvent::MouseButtonPress);
    sendButton(chooser, QEvent::MouseButtonRelease);
    enter(chooser);
    sendButton(chooser, QEvent::MouseButtonPress);
    // Gives queued events and timers time to run, so that a late signal would be noticed before
    // the count is checked.
    QTest::qWait(30);
    QCOMPARE(change.size(), 0);

    // Completes the press sent above while the pointer is over the chooser, which makes the click.
    // The signal arrives during the release itself, without a wait.
    sendButton(chooser, QEvent::MouseButtonRelease);
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.at(0).at(0).toInt(), 2);
    // Group and id are both 0, as no function was chosen. The receiver recognises the slot by the
    // text in the last argument and by the number in the first.
    QCOMPARE(change.at(0).at(1).value<short>(), short(0));
    QCOMPARE(change.at(0).at(2).value<short>(), short(0));
    QCOMPARE(change.at(0).at(3).toString(), QStringLiteral("PAIRDEVICEMENU"));
    QTest::qWait(30);
    QCOMPARE(answerer.menusSeen, 0);
    QVERIFY(!chooser.IsMenuOpen());
}

void NumberComboxTest::disabledIgnoresTheMouse()
{
    ShownChooser shown;
    QVERIFY(shown.exposed);
    NumberCombox& chooser = *shown.chooser;
    // Called on the chooser's own type, this sets its own flag and leaves the widget enabled for
    // Qt, as the next line checks. QWidget::setEnabled is not virtual, so a call through a QWidget
    // pointer would disable the widget itself.
    chooser.setEnabled(false);
    QVERIFY(chooser.isEnabled());
    QSignalSpy light(&chooser, &NumberCombox::HighLignSignal);
    QSignalSpy change(&chooser, &NumberCombox::NumberComboxChange);
    Answerer answerer;
    // Both types are tried because their clicks end differently, one in a menu and the other in a
    // signal. The flag has to stop both, and the highlight as well.
    for (int type : { NumberCombox::KeyPodMenuType, NumberCombox::PairingMenuType }) {
        chooser.SetMenuType(type);
        click(chooser);
        leave(chooser);
    }
    QTest::qWait(30);
    QCOMPARE(answerer.menusSeen, 0);
    QCOMPARE(light.size(), 0);
    QCOMPARE(change.size(), 0);

    // Enabled again, a click on a pairing slot reports.
    chooser.setEnabled(true);
    // The loop has left the chooser as a pairing slot, so one click gives one signal and no menu
    // has to be answered.
    click(chooser);
    QCOMPARE(change.size(), 1);
}

// At y 0 there is no room above the chooser, so the menu goes below it. At y 500 it fits above and
// opens there.
void NumberComboxTest::menuOpensBesideTheChooser_data()
{
    QTest::addColumn<int>("chooserY");
    QTest::addColumn<bool>("below");
    QTest::newRow("top of the screen") << 0 << true;
    QTest::newRow("lower than the menu is high") << 500 << false;
}

// The menu is built for the chooser's type, marks its function and opens at its left edge;
// the highlight lasts while it is open.
void NumberComboxTest::menuOpensBesideTheChooser()
{
    QFETCH(int, chooserY);
    QFETCH(bool, below);
    ShownChooser shown(QPoint(100, chooserY));
    QVERIFY(shown.exposed);
    NumberCombox& chooser = *shown.chooser;
    chooser.SetNumber(3);
    chooser.SetMenuType(NumberCombox::RadialMenuType);
    chooser.SetAction(512, QString());
    QSignalSpy light(&chooser, &NumberCombox::HighLignSignal);
    QSignalSpy change(&chooser, &NumberCombox::NumberComboxChange);
    int menuHeight = 0;
    int type = -1;
    bool checked = false;
    bool openWhileShown = false;
    Answerer answerer;
    // Runs while the menu is open, so the values that exist only then are copied into locals and
    // compared after the click has returned.
    answerer.onMenu = [&](QMenu* menu) {
        menuHeight = menu->sizeHint().height();
        KeyMenuListView* view = MenuView(menu);
        type = view->GetMenuType();
        QAction* current = EntryAction(view, 512);
        // EntryAction may give null when the menu has no such entry. The result is then false and
        // the check below fails without a crash.
        checked = current && current->isChecked();
        openWhileShown = chooser.IsMenuOpen();
        // The chooser must keep its highlight here, because its menu is still open. The leave
        // therefore adds no state to the list compared below.
        leave(chooser); // the pointer moves into the menu
        menu->close();
    };
    click(chooser);
    QCOMPARE(answerer.menusSeen, 1);
    QCOMPARE(type, 6);
    QVERIFY(checked);
    QVERIFY(openWhileShown);
    QVERIFY(!chooser.IsMenuOpen());
    QCOMPARE(answerer.menuGeometry.left(), 100);
    // Below, the menu starts at the chooser's lower edge, 0 + 53. Above, it starts at 500 minus
    // its own height, so its bottom touches the chooser's top.
    QCOMPARE(answerer.menuGeometry.top(), below ? chooserY + 53 : chooserY - menuHeight);
    // Hover, highlight, (the leave keeps it), normal once the menu hides.
    QList<bool> states;
    for (const QList<QVariant>& signal : light) {
        QCOMPARE(signal.at(0).toInt(), 3);
        states << signal.at(1).toBool();
    }
    QCOMPARE(states, QList<bool>({ true, true, false }));
    // A choice is reported by a queued call, so the test waits before it concludes that closing
    // the menu without one reported nothing.
    QTest::qWait(20);
    QCOMPARE(change.size(), 0);
}

// Each row starts from a stored assignment, picks an entry and answers the dialog that follows, if
// there is one. A group of -1 means that the assignment and its lines must stay as they were.
void NumberComboxTest::choices_data()
{
    QTest::addColumn<int>("menuType");
    QTest::addColumn<int>("storedId");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<QString>("answer"); // "ok", "cancel", "hide", or the modifier or program
    QTest::addColumn<int>("group");      // -1: nothing is reported
    QTest::addColumn<QString>("reported");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("detail");

    const QString copy = "2|Copy$It|Ctrl+C|17:29+67:46";
    QTest::newRow("keystroke cancelled") << 4 << 512 << "" << 2 << "cancel" << -1 << "" << "Undo" << "";
    // Here the chooser closes the dialog itself, and that has to count as a cancel. The '$' of the
    // stored name appears as a blank because this menu type does not keep break characters.
    QTest::newRow("keystroke closed by DeleteDialog") << 4 << 2 << copy << 2 << "hide" << -1 << "" << "Copy It"
                                                      << "Ctrl+C";
    // Accepting the reopened dialog without an edit gives back exactly the stored string,
    // including the '$' that the line shows as a blank. The group for id 2 is 2 itself.
    QTest::newRow("keystroke reopened, key pod") << 4 << 2 << copy << 2 << "ok" << 2 << copy << "Copy It"
                                                 << "Ctrl+C";
    QTest::newRow("keystroke reopened, radial") << 6 << 2 << copy << 2 << "ok" << 2 << copy << "Copy$It"
                                                << "Ctrl+C";
    // Pen mode has no dialog and no string of its own, so the old keystroke string must go.
    // Otherwise it would stay attached to id 412.
    QTest::newRow("pen mode clears the string") << 4 << 2 << copy << 412 << "" << 4 << "" << "Pen Mode" << "";
    QTest::newRow("modifiers chosen") << 4 << 512 << "" << 3 << "shift" << 3 << "3|Shift|1" << "Modifiers"
                                      << "Shift";
    // The reported string holds the name and the full path. The name drops only the last suffix,
    // so "Paint.Pro.exe" becomes "Paint.Pro".
    QTest::newRow("program chosen") << 6 << 512 << "" << 601 << "D:/Tools/Paint.Pro.exe" << 6
                                    << "6|1|Paint.Pro|D:/Tools/Paint.Pro.exe" << "Run" << "Paint.Pro";
    QTest::newRow("program cancelled") << 6 << 601 << "6|1|P|D:/p.exe" << 601 << "cancel" << -1 << "" << "Run"
                                       << "p";
}

// Runs one choice from the click to the signal, with the menu and the dialog answered by callbacks
// while the test waits.
void NumberComboxTest::choices()
{
    QFETCH(int, menuType);
    QFETCH(int, storedId);
    QFETCH(QString, stored);
    QFETCH(int, chosen);
    QFETCH(QString, answer);
    QFETCH(int, group);
    LanguageFolder language;
    language.Load(kChooserTexts);
    ShownChooser shown;
    QVERIFY(shown.exposed);
    NumberCombox& chooser = *shown.chooser;
    chooser.SetNumber(7);
    chooser.SetMenuType(menuType);
    chooser.SetShowBreakCharacter(menuType == NumberCombox::RadialMenuType);
    chooser.SetAction(storedId, stored);
    // Has to exist before the click, since the program dialog is answered while the test waits
    // further down.
    const ProgramChooserAnswer programPath(answer);

    Answerer answerer;
    answerer.onMenu = [&](QMenu* menu) { ChooseEntry(menu, short(chosen)); };
    bool breakLabelShown = false;
    QRect dialogGeometry;
    answerer.onDialog = [&](QDialog* dialog) {
        dialogGeometry = dialog->geometry();
        // The cast gives null for the other dialogs, so breakLabelShown stays false for them. It
        // is only compared in rows where an accepted keystroke dialog sets it.
        if (auto* keystroke = qobject_cast<KeyStrokeDialog*>(dialog))
            breakLabelShown = !keystroke->GetForm().BreakCharacterslabel->isHidden();
        // Ends the dialog from the chooser's side, while the other answers go through the dialog's
        // own controls.
        if (answer == "hide")
            chooser.OnHideDialog();
        else
            AnswerFunctionDialog(dialog, answer);
    };
    QSignalSpy change(&chooser, &NumberCombox::NumberComboxChange);
    click(chooser);
    QCOMPARE(answerer.menusSeen, 1);
    // The choice travels queued: its dialog runs after the menu is gone.
    QTest::qWait(50);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Only keystroke, modifiers and program ask for more in a dialog. Pen mode is complete with
    // the entry, so a dialog there would be an error.
    QCOMPARE(answerer.dialogsSeen, chosen == 2 || chosen == 3 || chosen == 601 ? 1 : 0);
    if (answerer.dialogsSeen == 1) {
        const QRect page = shown.page.geometry();
        // The dialog is centred on the page horizontally. Its vertical position is not compared.
        QCOMPARE(dialogGeometry.center().x(), page.center().x());
    }
    if (chosen == 2 && answer == "ok")
        QCOMPARE(breakLabelShown, menuType == NumberCombox::KeyPodMenuType);
    QTEST(chooser.GetForm().NCMBLabel1->GetFullText(), "name");
    QTEST(chooser.GetForm().NCMBLabel2->GetFullText(), "detail");
    // The two lines were compared before this branch, so a cancelled row has also shown that its
    // display did not change.
    if (group < 0) {
        QCOMPARE(change.size(), 0);
        QCOMPARE(chooser.GetAction(), storedId);
        QCOMPARE(chooser.GetFunctionText(), stored);
        return;
    }
    QCOMPARE(change.size(), 1);
    QCOMPARE(change.at(0).at(0).toInt(), 7);
    QCOMPARE(change.at(0).at(1).value<short>(), short(group));
    QCOMPARE(change.at(0).at(2).value<short>(), short(chosen));
    QTEST(change.at(0).at(3).toString(), "reported");
    QCOMPARE(chooser.GetAction(), chosen);
    // What the chooser stores must be the very string it reported, or its owner and its own next
    // dialog would start from different assignments.
    QTEST(chooser.GetFunctionText(), "reported");
}

// A chooser that goes while its menu or dialog is open closes it and reports nothing.
void NumberComboxTest::closingTheChooserClosesItsDialog()
{
    // The first pass deletes the chooser while its menu is open, the second while the keystroke
    // dialog is open.
    for (const bool inDialog : { false, true }) {
        ShownChooser shown;
        QVERIFY(shown.exposed);
        // Becomes null when the chooser is deleted. The check after the wait relies on this, as
        // the plain pointer in shown would dangle.
        QPointer<NumberCombox> chooser = shown.chooser;
        QSignalSpy deleteDialog(chooser.data(), &NumberCombox::DeleteDialog);
        // The dialog may be destroyed together with the chooser or only hidden. A QPointer allows
        // both to be accepted below.
        QPointer<QWidget> open;
        bool menuClosed = false;
        Answerer answerer;
        answerer.onMenu = [&](QMenu* menu) {
            if (inDialog) {
                // In the second pass the menu is only used to get to the dialog. The deletion is
                // left to onDialog.
                ChooseEntry(menu, 2);
                return;
            }
            // The chooser goes while the click that opened the menu is still running, so code that
            // resumes after the menu must not use its members.
            delete chooser.data();
            menuClosed = !menu->isVisible();
        };
        answerer.onDialog = [&](QDialog* dialog) {
            open = dialog;
            delete chooser.data();
        };
        click(*chooser);
        QTest::qWait(50);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QVERIFY(chooser.isNull());
        // The spy keeps its records after the sender is gone, so the single signal sent on the way
        // out can still be counted.
        QCOMPARE(deleteDialog.size(), 1);
        if (inDialog) {
            QCOMPARE(answerer.dialogsSeen, 1);
            QVERIFY(open.isNull() || !open->isVisible());
        } else {
            QVERIFY(menuClosed);
        }
    }
}

// Grabs the chooser in each state in turn and compares chosen pixels, so the result does not
// depend on the text of the style sheet.
void NumberComboxTest::styles()
{
    QWidget page;
    page.resize(NumberCombox::kWidth, NumberCombox::kHeight);
    NumberCombox chooser(&page);
    chooser.SetNumber(1);
    chooser.SetLabelText(QStringLiteral("Undo"), QString());
    const QImage normal = chooser.grab().toImage();
    chooser.SetHoverLight(true);
    const QImage hovered = chooser.grab().toImage();
    chooser.SetHighLight(true);
    const QImage highlighted = chooser.grab().toImage();
    // Must undo the highlight and the hover set before it. The last comparison in this group needs
    // the image to equal the first one pixel for pixel.
    chooser.MenuClose();
    const QImage normalAgain = chooser.grab().toImage();
    SaveGrab(normal, "numbercombox_normal");
    SaveGrab(hovered, "numbercombox_hovered");
    SaveGrab(highlighted, "numbercombox_highlighted");

    // On the number cell (beside its digit) and on the frame's border.
    const QPoint cell(5, 10);
    const QPoint border(90, 1);
    QCOMPARE(accentTintPixels(normal), 0);
    QVERIFY(accentTintPixels(hovered) > 0);
    // The hovered look is made of blended colours only. An opaque accent pixel would mean that the
    // highlight had been drawn instead.
    QCOMPARE(accentPixels(hovered, kAccent), 0);
    // The accent at 0.3 over the frame's white.
    QCOMPARE(hovered.pixelColor(cell), QColor(255, 236, 179));
    QVERIFY(isAccentTint(hovered.pixelColor(border)));
    QCOMPARE(highlighted.pixelColor(cell), kAccent);
    QCOMPARE(highlighted.pixelColor(border), kAccent);
    QCOMPARE(normal.pixelColor(cell), QColor(213, 213, 213));
    QCOMPARE(normalAgain, normal);

    // With the flag false the pointer leaves no accent.
    ShownChooser shown;
    QVERIFY(shown.exposed);
    shown.chooser->setEnabled(false);
    // Goes through the pointer event and not SetHoverLight, because the flag has to hold back the
    // hover that the pointer would start.
    enter(*shown.chooser);
    const QImage disabledHovered = shown.chooser->grab().toImage();
    QCOMPARE(accentTintPixels(disabledHovered), 0);
}

// Passes ownership to the caller as a plain QObject, which is all Qt Test needs to find and run
// the slots.
std::unique_ptr<QObject> NewNumberComboxTest()
{
    return std::make_unique<NumberComboxTest>();
}

#include "NumberComboxTest.moc"
