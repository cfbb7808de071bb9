// The dial's keystroke dialog on the offscreen platform: key capture into the two boxes with
// the shared pending modifier and the 20-combination limit, the special list and the box it
// acts on, CLEAR and DELETE, the OK rule, loading and reading the six-field string, and the
// byte bound the two boxes share.

#include "tests/ui/AppTestUtil.h"

#include "engine/action/FunctionString.h"
#include "ui/functions/KeyCaptureModel.h"
#include "ui/remote/RemoteKeystoreDia.h"
#include "ui/remote/RemoteRingWidget.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace AppTest;

namespace {

// One key as both sides of the capture need it: key is Qt's code, and the two native codes become
// the stored text, so Ctrl with 17 and 29 is written "17:29".
struct DialKey {
    int key;
    quint32 virtualKey;
    quint32 scanCode;
};
const DialKey kDialCtrl{ Qt::Key_Control, 17, 29 };
const DialKey kDialA{ Qt::Key_A, 65, 30 };
const DialKey kDialB{ Qt::Key_B, 66, 48 };
const DialKey kDialF1{ Qt::Key_F1, 112, 59 };

void sendDialKey(QWidget* target, QEvent::Type type, const DialKey& k)
{
    // QKeyEvent takes the scan code before the virtual key, the reverse of the struct's order. No
    // modifier is ever reported, so the dialog has to know a held Ctrl from its earlier press.
    QKeyEvent event(type, k.key, Qt::NoModifier, k.scanCode, k.virtualKey, 0, QString());
    QCoreApplication::sendEvent(target, &event);
}

// Key events in order: press (true) or release, and the index of the key.
using DialKeyEvents = QList<QPair<bool, int>>;

// A press with its release at once, so a modifier tapped this way does not stay pending for the
// next key.
void tapDialKey(QWidget* target, const DialKey& k)
{
    sendDialKey(target, QEvent::KeyPress, k);
    sendDialKey(target, QEvent::KeyRelease, k);
}

// A shown, active dialog that takes the events' codes.
class ShownDialDialog {
public:
    ShownDialDialog()
    {
        // Makes the dialog read the codes from the events, which is what ties the expected strings
        // to the table above. It has to come before the first key.
        dialog.SetNativeKeyCodes(RemoteKeystoreDia::NativeKeyCodes::FromEvent);
        dialog.show();
        dialog.activateWindow();
        // Only stored here: a failed QVERIFY would return from the constructor but let the test
        // run on, so the tests that need focus check this themselves.
        active = QTest::qWaitForWindowActive(&dialog);
    }
    const RemoteKeystoreDia::Form& f() const { return dialog.GetForm(); }
    QLineEdit* left() const { return f().KL_textEdit; }
    QLineEdit* right() const { return f().KR_textEdit; }
    // Focus may arrive later than the request, and only in an active window, so the result is
    // waited for and returned to be checked.
    static bool focus(QWidget* widget)
    {
        widget->setFocus();
        return QTest::qWaitFor([widget] { return widget->hasFocus(); });
    }
    // Chooses special entry index and lets the queued addition run.
    void chooseSpecial(int index)
    {
        f().AddSpecialComboBox->setCurrentIndex(index);
        // Without this pass through the event loop the entry would not have been added when the
        // caller looks.
        QCoreApplication::processEvents();
    }

    RemoteKeystoreDia dialog{ nullptr };
    bool active = false;
};

} // namespace

class RemoteKeystoreDiaTest : public QObject {
    Q_OBJECT

private slots:
    void capturesCombinations_data();
    void capturesCombinations();
    void heldModifierIsSharedByBothBoxes();
    void combinationLimitLeavesJoiningKeys();
    void specialsGoToLastFocusedBox_data();
    void specialsGoToLastFocusedBox();
    void clearAndDeleteActOnFocusedBox();
    void okNeedsBothBoxes();
    void loadsAndReadsTheString_data();
    void loadsAndReadsTheString();
    void bothBoxesShareTheStringBytes();
    void ringColourReachesThePreview();
};

// A plus joins keys of one combination and a comma starts the next, in the text and in the codes
// alike. The count is the number of combinations, not of keys.
void RemoteKeystoreDiaTest::capturesCombinations_data()
{
    QTest::addColumn<DialKeyEvents>("events"); // press or release, index into keys
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("count");
    // Keys: 0 Ctrl, 1 A, 2 B.
    QTest::newRow("held Ctrl+A") << DialKeyEvents{ { true, 0 }, { true, 1 }, { false, 1 }, { false, 0 } }
                                 << "Ctrl+A" << "17:29+65:30" << 1;
    // Releasing Ctrl before another key makes it a combination of its own, so A starts a second
    // one.
    QTest::newRow("Ctrl alone, then A")
        << DialKeyEvents{ { true, 0 }, { false, 0 }, { true, 1 }, { false, 1 } } << "Ctrl,A"
        << "17:29,65:30" << 2;
    QTest::newRow("A then B") << DialKeyEvents{ { true, 1 }, { false, 1 }, { true, 2 }, { false, 2 } }
                              << "A,B" << "65:30,66:48" << 2;
    // No key is released. A uses up the pending Ctrl, so B is not joined to it and begins a new
    // combination.
    QTest::newRow("Ctrl+A+B held") << DialKeyEvents{ { true, 0 }, { true, 1 }, { true, 2 } } << "Ctrl+A,B"
                                   << "17:29+65:30,66:48" << 2;
}

void RemoteKeystoreDiaTest::capturesCombinations()
{
    QFETCH(DialKeyEvents, events);
    const DialKey keys[] = { kDialCtrl, kDialA, kDialB };
    ShownDialDialog shown;
    QVERIFY(shown.active);
    QVERIFY(ShownDialDialog::focus(shown.left()));
    for (const auto& [press, index] : events)
        sendDialKey(shown.left(), press ? QEvent::KeyPress : QEvent::KeyRelease, keys[index]);
    QTEST(shown.left()->text(), "text");
    QTEST(shown.dialog.LeftCapture()->Codes(), "codes");
    QTEST(shown.dialog.LeftCapture()->CombinationCount(), "count");
    // Typing into the left box must leave the right one empty, although the two share the pending
    // modifier.
    QVERIFY(shown.right()->text().isEmpty());
}

void RemoteKeystoreDiaTest::heldModifierIsSharedByBothBoxes()
{
    ShownDialDialog shown;
    QVERIFY(shown.active);
    // Gives the right box a finished combination, so that the joining key below has something to
    // be appended to.
    tapDialKey(shown.right(), kDialB);
    sendDialKey(shown.left(), QEvent::KeyPress, kDialCtrl);
    QVERIFY(shown.dialog.ModifierPending());
    // The key that follows joins the held modifier, in the other box as well.
    sendDialKey(shown.right(), QEvent::KeyPress, kDialA);
    // The left box already wrote the plus, so the right box's text gets none between B and A. Its
    // codes do get one, and the count stays at 1.
    QCOMPARE(shown.right()->text(), QStringLiteral("BA"));
    QCOMPARE(shown.dialog.RightCapture()->Codes(), QStringLiteral("66:48+65:30"));
    QCOMPARE(shown.dialog.RightCapture()->CombinationCount(), 1);
    QVERIFY(!shown.dialog.ModifierPending());
    // The release then finds nothing pending: the left box keeps its "+".
    sendDialKey(shown.left(), QEvent::KeyRelease, kDialCtrl);
    // A release with its modifier still pending would have closed the combination; here A has used
    // it up.
    QCOMPARE(shown.left()->text(), QStringLiteral("Ctrl+"));
}

void RemoteKeystoreDiaTest::combinationLimitLeavesJoiningKeys()
{
    ShownDialDialog shown;
    // Each tap of A is a complete combination, so the loop fills the left box exactly.
    for (int i = 0; i < RemoteKeystoreDia::kMaxCombinations; ++i)
        tapDialKey(shown.left(), kDialA);
    // The number is written out so that a change of the constant is noticed here.
    QCOMPARE(shown.dialog.LeftCapture()->CombinationCount(), 20);
    const QString full = shown.left()->text();
    const QString fullCodes = shown.dialog.LeftCapture()->Codes();
    // This would be the 21st combination: neither the text nor the codes may change.
    tapDialKey(shown.left(), kDialB);
    QCOMPARE(shown.left()->text(), full);
    QCOMPARE(shown.dialog.LeftCapture()->Codes(), fullCodes);
    // The right box counts on its own.
    tapDialKey(shown.right(), kDialB);
    QCOMPARE(shown.right()->text(), QStringLiteral("B"));

    // A key joining a held modifier is no new combination.
    ShownDialDialog held;
    // Stops at 19, so the Ctrl that follows opens the 20th and last combination and B still joins
    // it.
    for (int i = 0; i < RemoteKeystoreDia::kMaxCombinations - 1; ++i)
        tapDialKey(held.left(), kDialA);
    sendDialKey(held.left(), QEvent::KeyPress, kDialCtrl);
    sendDialKey(held.left(), QEvent::KeyPress, kDialB);
    QCOMPARE(held.dialog.LeftCapture()->CombinationCount(), 20);
    QVERIFY(held.left()->text().endsWith(",Ctrl+B"));
    // A refused modifier must not become pending either, or the next key would join a Ctrl that
    // was never written.
    sendDialKey(held.left(), QEvent::KeyPress, kDialCtrl);
    QVERIFY(!held.dialog.ModifierPending());
    QVERIFY(held.left()->text().endsWith(",Ctrl+B"));
}

// Index 0 is left out: it is where the list rests, and choosing an entry returns to it. The text
// written need not be the entry's name, as "Win" for Windows Key shows.
void RemoteKeystoreDiaTest::specialsGoToLastFocusedBox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("codes");
    QTest::newRow("Alt+Tab") << 1 << "Alt+Tab" << "164:56+9:15";
    QTest::newRow("Middle Click") << 6 << "Middle Click" << "4371:4371";
    QTest::newRow("Windows Key") << 7 << "Win" << "91:91";
    QTest::newRow("MouseWheelDown") << 9 << "MouseWheelDown" << "4369:1";
}

void RemoteKeystoreDiaTest::specialsGoToLastFocusedBox()
{
    QFETCH(int, index);
    ShownDialDialog shown;
    QVERIFY(shown.active);
    QCOMPARE(shown.f().AddSpecialComboBox->count(), 10);
    // This makes the right box the last one focused, which is what the dialog has to remember once
    // the list takes the focus.
    QVERIFY(ShownDialDialog::focus(shown.right()));
    QVERIFY(shown.f().AddSpecialComboBox->isEnabled());
    // The list takes the focus while it is used; the entry still goes to the right box.
    QVERIFY(ShownDialDialog::focus(shown.f().AddSpecialComboBox));
    shown.chooseSpecial(index);
    QTEST(shown.right()->text(), "text");
    QTEST(shown.dialog.RightCapture()->Codes(), "codes");
    QVERIFY(shown.left()->text().isEmpty());
    // The list has to go back to its first entry, since choosing the entry it already shows would
    // not change the index. The box regains the focus for further typing.
    QCOMPARE(shown.f().AddSpecialComboBox->currentIndex(), 0);
    QVERIFY(shown.right()->hasFocus());

    // With the name field focused the list is disabled, and an entry reaching the dialog
    // anyway adds nothing.
    QVERIFY(ShownDialDialog::focus(shown.f().ShortcutNameLineEdit));
    QVERIFY(!shown.f().AddSpecialComboBox->isEnabled());
    // Goes past the disabled list and straight to the signal. The addition is queued, so events
    // are processed before the count is checked.
    emit shown.dialog.addPrintScreen(index);
    QCoreApplication::processEvents();
    // Still the one combination from before.
    QCOMPARE(shown.dialog.RightCapture()->CombinationCount(), 1);
    QVERIFY(shown.left()->text().isEmpty());
}

void RemoteKeystoreDiaTest::clearAndDeleteActOnFocusedBox()
{
    ShownDialDialog shown;
    QVERIFY(shown.active);
    tapDialKey(shown.left(), kDialA);
    tapDialKey(shown.left(), kDialB);
    tapDialKey(shown.right(), kDialF1);
    QVERIFY(ShownDialDialog::focus(shown.f().ShortcutNameLineEdit));
    // Neither button has a box to act on while the name field has the focus. click() does not move
    // the focus, so the state set above holds.
    shown.f().clear_pushButton->click();
    shown.f().delete_pushButton->click();
    QCOMPARE(shown.left()->text(), QStringLiteral("A,B"));
    QCOMPARE(shown.right()->text(), shown.dialog.RightCapture()->KeysText());
    QCOMPARE(shown.dialog.RightCapture()->CombinationCount(), 1);

    QVERIFY(ShownDialDialog::focus(shown.left()));
    // Delete takes off the whole last combination together with its comma, in the text and in the
    // codes.
    shown.f().delete_pushButton->click();
    QCOMPARE(shown.left()->text(), QStringLiteral("A"));
    QCOMPARE(shown.dialog.LeftCapture()->Codes(), QStringLiteral("65:30"));
    // Removing the last one that is left empties text, codes and count together.
    shown.f().delete_pushButton->click();
    QVERIFY(shown.left()->text().isEmpty());
    QVERIFY(shown.dialog.LeftCapture()->Codes().isEmpty());
    QCOMPARE(shown.dialog.LeftCapture()->CombinationCount(), 0);
    QVERIFY(!shown.right()->text().isEmpty());

    QVERIFY(ShownDialDialog::focus(shown.right()));
    // Clear empties the focused box at once, where Delete goes back one combination at a time.
    shown.f().clear_pushButton->click();
    QVERIFY(shown.right()->text().isEmpty());
    QCOMPARE(shown.dialog.RightCapture()->CombinationCount(), 0);
}

void RemoteKeystoreDiaTest::okNeedsBothBoxes()
{
    RemoteKeystoreDia dialog(nullptr);
    dialog.SetNativeKeyCodes(RemoteKeystoreDia::NativeKeyCodes::FromEvent);
    const RemoteKeystoreDia::Form& f = dialog.GetForm();
    // Results are gathered inside the steps and checked afterwards: a failed QVERIFY in there
    // would leave just the lambda and the dialog would stay open.
    bool stayedOpen = false;
    bool rightFocused = false;
    const int result = RunModal(dialog, [&] {
        tapDialKey(f.KL_textEdit, kDialA);
        // With the right box empty OK must neither accept nor close, but move the focus to the box
        // that still needs keys.
        f.RemoteKeystoreDiaOKBtn->click();
        stayedOpen = dialog.isVisible();
        rightFocused = QTest::qWaitFor([&] { return f.KR_textEdit->hasFocus(); });
        tapDialKey(f.KR_textEdit, kDialB);
        f.RemoteKeystoreDiaOKBtn->click();
    });
    QVERIFY(stayedOpen);
    QVERIFY(rightFocused);
    QCOMPARE(result, int(QDialog::Accepted));
    QString name;
    // The keys come back twice, as the return value and through the argument.
    QCOMPARE(dialog.GetLeftKeys(name), QStringLiteral("A"));
    QCOMPARE(name, QStringLiteral("A"));
    QCOMPARE(dialog.GetRightKeys(name), QStringLiteral("B"));
    // The fields are the type 4, the name, the left and right keys, then the left and right codes.
    // The name may stay empty; its field is kept.
    QCOMPARE(dialog.GetCustomString(), QStringLiteral("4||A|B|65:30|66:48"));
}

void RemoteKeystoreDiaTest::loadsAndReadsTheString_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<int>("leftCount");
    QTest::newRow("six fields") << "4|Pan|Ctrl+A,B|C|17:29+65:30,66:48|67:46" << "Pan" << "Ctrl+A,B" << "C" << 2;
    // A stored name of this form is a key into the language's Custom texts, so the field shows
    // "Step back" and not the key.
    QTest::newRow("language name") << "4|*#Undo|Ctrl+Z|Ctrl+Y|17:29+90:44|17:29+89:21" << "Step back" << "Ctrl+Z"
                                   << "Ctrl+Y" << 1;
    // This row and the next have one field too few and one too many. Such a string is refused
    // whole, with no part of it loaded.
    QTest::newRow("five fields") << "4|Pan|A|B|65:30" << "" << "" << "" << 0;
    QTest::newRow("seven fields") << "4|Pan|A|B|65:30|66:48|x" << "" << "" << "" << 0;
    // Six fields are not enough: the type has to be 4.
    QTest::newRow("keystroke type") << "2|Pan|A|B|65:30|66:48" << "" << "" << "" << 0;
    QTest::newRow("empty") << "" << "" << "" << "" << 0;
}

void RemoteKeystoreDiaTest::loadsAndReadsTheString()
{
    QFETCH(QString, stored);
    LanguageFolder language;
    // Loaded before the string is set, because the name is translated when it is put into the
    // field.
    language.Load("Custom.*#Undo=Step back\n");
    ShownDialDialog shown;
    shown.dialog.SetCustomString(stored);
    QTEST(shown.f().ShortcutNameLineEdit->text(), "name");
    QTEST(shown.left()->text(), "left");
    QTEST(shown.right()->text(), "right");
    QTEST(shown.dialog.LeftCapture()->CombinationCount(), "leftCount");

    // Filled further, the result keeps six fields.
    tapDialKey(shown.left(), kDialF1);
    tapDialKey(shown.right(), kDialF1);
    const QString result = shown.dialog.GetCustomString();
    QVERIFY(result.startsWith("4|"));
    QCOMPARE(FunctionString::SplitFields(result).size(), 6);
    QVERIFY(FunctionString::ReadDialKeystroke(result).has_value());
    // The right box's codes are the last field, so the string has to end with the F1 just added
    // there.
    QVERIFY(result.endsWith("112:59"));
}

void RemoteKeystoreDiaTest::bothBoxesShareTheStringBytes()
{
    ShownDialDialog shown;
    // Takes up 72 bytes of the shared string, so the keys get less room than the plain limit
    // suggests.
    shown.f().ShortcutNameLineEdit->setText(QString(24, QChar(0x4E2D))); // 3 bytes each
    // A held modifier does not count combinations: only the byte bound stops the codes.
    sendDialKey(shown.left(), QEvent::KeyPress, kDialCtrl);
    // The presses alternate between Ctrl and A without a release, so a modifier keeps being there
    // to join.
    for (int i = 0; i < 600; ++i)
        sendDialKey(shown.left(), QEvent::KeyPress, i % 2 ? kDialA : kDialCtrl);
    sendDialKey(shown.right(), QEvent::KeyPress, kDialCtrl);
    for (int i = 0; i < 600; ++i)
        sendDialKey(shown.right(), QEvent::KeyPress, i % 2 ? kDialB : kDialCtrl);
    const QString result = shown.dialog.GetCustomString();
    QVERIFY(result.toUtf8().size() <= FunctionString::MaxTextBytes);
    // Reading the string back shows that keys were refused as a whole; a string simply cut at the
    // limit could lose fields or half a code.
    QVERIFY(FunctionString::ReadDialKeystroke(result).has_value());
    // The left box was filled first and must not have used up the room for the right one.
    QVERIFY(shown.dialog.RightCapture()->CombinationCount() >= 1);
    // A key more is refused and leaves both boxes as they were.
    const QString left = shown.left()->text();
    const QString rightCodes = shown.dialog.RightCapture()->Codes();
    sendDialKey(shown.right(), QEvent::KeyPress, kDialF1);
    // The special list is another way in and has to respect the same byte limit as the keyboard.
    shown.chooseSpecial(RemoteKeystoreDia::kMiddleClickIndex);
    QCOMPARE(shown.dialog.RightCapture()->Codes(), rightCodes);
    QCOMPARE(shown.left()->text(), left);
    // The longest name still fits with what was captured.
    shown.f().ShortcutNameLineEdit->setText(QString::fromUtf8("\U0001F600").repeated(24));
    QVERIFY(shown.dialog.GetCustomString().toUtf8().size() <= FunctionString::MaxTextBytes);
}

void RemoteKeystoreDiaTest::ringColourReachesThePreview()
{
    RemoteKeystoreDia dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(620, 460));
    dialog.SetRingColor(QColor(0, 255, 0, 112));
    const RemoteRingWidget* ring = dialog.GetForm().ClickSeqSetDialRingWidget;
    QCOMPARE(ring->RingColor(), QColor(0, 255, 0, 112));
    // The glow's alpha is derived from the ring's: 112 gives 22. The colour above is
    // semi-transparent so that this can be seen.
    QCOMPARE(ring->GlowColor().alpha(), 22);
    QCOMPARE(ring->geometry(), QRect(27, 23, 144, 144));
}

// The caller owns the test object and sees it just as a QObject.
std::unique_ptr<QObject> NewRemoteKeystoreDiaTest()
{
    return std::make_unique<RemoteKeystoreDiaTest>();
}

#include "RemoteKeystoreDiaTest.moc"
