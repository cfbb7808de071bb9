// The keystroke dialog on the offscreen platform: its form, key events carrying Windows codes
// (and host codes through the Windows table), the special list, CLEAR and DELETE, loading,
// and modal runs answered from timers as an opener runs it.

#include "tests/ui/AppTestUtil.h"

#include "engine/action/FunctionString.h"
#include "ui/functions/KeyCaptureModel.h"
#include "ui/functions/KeyStrokeDialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;

namespace {

// The result the answer gives a dialog that OK did not close.
constexpr int kStayedOpen = 7;

// The frame and the inputs' widget lie at these offsets in the dialog.
const QPoint kInputsOffset(10 + 28, 10 + 80);

// One key in three forms: the Qt key, then the two native numbers an event carries. The Windows
// keys below reappear in the expected codes as virtual key, colon, scan code, so kCtrl is written
// 17:29. The host key test puts X11 keysyms and keycodes in the same two fields.
struct Key {
    int key;
    quint32 virtualKey;
    quint32 scanCode;
};
const Key kCtrl{ Qt::Key_Control, 17, 29 };
const Key kA{ Qt::Key_A, 65, 30 };
const Key kBar{ Qt::Key_Bar, 220, 43 };

// Delivers the event straight to the widget and returns when it has been handled, so the target
// needs no focus and the text can be compared on the next line. The event has no text and no
// modifiers, even for a key sent while Ctrl is down, so a combination can come only from the order
// of presses and releases.
void send(QWidget* target, QEvent::Type type, const Key& k, bool autoRepeat = false)
{
    // QKeyEvent takes the scan code before the virtual key, the reverse of the order in Key;
    // swapped, kCtrl would be captured as 29:17.
    QKeyEvent event(type, k.key, Qt::NoModifier, k.scanCode, k.virtualKey, 0, QString(), autoRepeat);
    QCoreApplication::sendEvent(target, &event);
}

// The release matters as much as the press: Ctrl clicked and then A clicked gives "Ctrl,a", while
// A clicked between the press and the release of Ctrl gives "Ctrl+a".
void click(QWidget* target, const Key& k)
{
    send(target, QEvent::KeyPress, k);
    send(target, QEvent::KeyRelease, k);
}

// A shown, active dialog whose capture box has the focus and takes the events' codes.
class ShownDialog {
public:
    ShownDialog()
    {
        // With codes taken from the event, the numbers in kCtrl, kA and kBar are used as they
        // stand, so the expected strings do not depend on the platform running the test.
        dialog.SetNativeKeyCodes(KeyStrokeDialog::NativeKeyCodes::FromEvent);
        dialog.show();
        dialog.activateWindow();
        // A failed QVERIFY only returns from the function it stands in, so the outcome is kept for
        // the tests that rely on focus to check themselves.
        active = QTest::qWaitForWindowActive(&dialog);
    }
    const KeyStrokeDialog::Form& f() const { return dialog.GetForm(); }
    QLineEdit* box() const { return f().KeyStroke_textEdit; }
    QLineEdit* name() const { return f().ShortcutNameLineEdit2; }
    // A new dialog has its focus in the name field. Focus may arrive only after events are
    // processed, so this waits for it and returns false if it does not come in time.
    bool focusBox()
    {
        box()->setFocus();
        return QTest::qWaitFor([this] { return box()->hasFocus(); });
    }
    // The complete stored string, such as "2|x|Ctrl+a|17:29+65:30". The shown name that
    // GetCustomString returns and the keys text are dropped here.
    QString result() const
    {
        QString text;
        QString keys;
        dialog.GetCustomString(text, keys);
        return text;
    }

    KeyStrokeDialog dialog{ nullptr };
    bool active = false;
};

// An input's geometry is relative to DefineKeystrokeWidget2, while a grab starts at the dialog's
// corner. The capture box at 357, 143 therefore lies at 395, 233 in the image. Valid only for
// direct children of that widget.
QRect inDialog(const QWidget* input)
{
    return input->geometry().translated(kInputsOffset);
}

} // namespace

class KeyStrokeDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void form_data();
    void form();
    void startState();
    void languageTexts();
    void capture();
    void ignoredPresses();
    void nameField();
    void specials();
    void specialsNeedTheBox();
    void clearAndDelete();
    void boxTakesOnlyTheCapture();
    void hostKeysThroughTheTable();
    void grab();
    void modalRuns_data();
    void modalRuns();
};

void KeyStrokeDialogTest::initTestCase()
{
    // Loaded once, before the first test, because grab() compares colours that come from the
    // application style.
    LoadCommonWidgetsStyle();
}

// Qt Test runs form() once for each row here. Each rectangle is relative to the widget's own
// parent, and the second and fourth rows are where kInputsOffset gets its numbers.
void KeyStrokeDialogTest::form_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QRect>("geometry");

    // The object name doubles as the row's tag, so a failure report says which widget is off.
    const auto row = [](const char* name, QRect geometry) { QTest::newRow(name) << QString(name) << geometry; };
    row("DefineKeystrokeWidget", { 10, 10, 751, 411 });
    row("KeyStrokeTitleWidget", { 0, 0, 751, 80 });
    row("DefineKeystrokelabel", { 35, 36, 500, 24 });
    row("DefineKeystrokeWidget2", { 28, 80, 697, 255 });
    row("CommonModifiersLabel", { 31, 30, 300, 14 });
    row("AddSpecialComboBox", { 31, 56, 225, 30 });
    row("ShortcutNameLabel", { 31, 118, 310, 16 });
    row("ShortcutNameLineEdit2", { 31, 143, 310, 40 });
    row("MaxCharacterslabel", { 31, 190, 468, 20 });
    row("BreakCharacterslabel", { 31, 210, 631, 20 });
    row("DefineLabel", { 357, 118, 309, 14 });
    row("KeyStroke_textEdit", { 357, 143, 310, 40 });
    row("clear_pushButton", { 500, 190, 80, 30 });
    row("delete_pushButton", { 590, 190, 80, 30 });
    row("KeyStrokeDialogCancelBtn", { 426, 353, 152, 40 });
    row("KeyStrokeDialogOKBtn", { 586, 353, 138, 40 });
}

void KeyStrokeDialogTest::form()
{
    QFETCH(QString, objectName);
    QFETCH(QRect, geometry);
    KeyStrokeDialog dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(771, 431));
    // The search goes through all levels of children by object name, so a renamed widget fails
    // here as well as a moved one.
    const QWidget* widget = dialog.findChild<QWidget*>(objectName);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
}

void KeyStrokeDialogTest::startState()
{
    ShownDialog d;
    QVERIFY(d.active);
    const KeyStrokeDialog::Form& f = d.f();
    QVERIFY(!f.KeyStrokeDialogOKBtn->isEnabled());
    QVERIFY(!f.AddSpecialComboBox->isEnabled());
    // isHidden() asks about the label's own state, whereas isVisible() would also be false when
    // just a parent is not shown.
    QVERIFY(f.BreakCharacterslabel->isHidden());
    QVERIFY(d.name()->hasFocus());
    QCOMPARE(d.name()->maxLength(), 24);
    QCOMPARE(d.box()->maxLength(), 2560);
    QCOMPARE(f.MaxCharacterslabel->text(), QString("(16 Maximum characters)"));
    QStringList items;
    for (int i = 0; i < f.AddSpecialComboBox->count(); ++i)
        items << f.AddSpecialComboBox->itemText(i);
    // The order is part of the check: the list index is the number handed to AddSpecial and
    // on_addPrintScreen, with 0 as the heading and 1 as Alt+Tab.
    QCOMPARE(items, QStringList({ "Add Special", "Alt+Tab", "Alt+Space", "Alt+Shift+Tab", "Print Screen",
                                  "Alt+Print Screen", "Windows Key", "MouseWheelUp", "MouseWheelDown" }));
    QCOMPARE(f.clear_pushButton->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.KeyStrokeDialogCancelBtn->focusPolicy(), Qt::NoFocus);
    QCOMPARE(f.KeyStrokeDialogOKBtn->focusPolicy(), Qt::StrongFocus);
    d.dialog.ShowBreakCharactersLabel(true);
    QVERIFY(!f.BreakCharacterslabel->isHidden());
}

// A language text replaces a form text only when it is not empty.
void KeyStrokeDialogTest::languageTexts()
{
    LanguageFolder language;
    // Each line is a case of its own: a replaced title, a key with an empty value that must leave
    // "Keystroke Keys", a list entry, and a text with a UTF-8 letter. CLEAR has no line at all and
    // keeps its form text.
    language.Load("KeystrokeDialog.Title=Tastenkombination\nKeystrokeDialog.Define=\nSetting.item1=Sonder\n"
                  "Common.Delete=L\xC3\x96SCHEN\n");
    // Built after the language is loaded, since the texts are compared without any later call that
    // would refresh them.
    KeyStrokeDialog dialog(nullptr);
    const KeyStrokeDialog::Form& f = dialog.GetForm();
    QCOMPARE(f.DefineKeystrokelabel->text(), QString("Tastenkombination"));
    QCOMPARE(f.DefineLabel->text(), QString("Keystroke Keys"));
    QCOMPARE(f.AddSpecialComboBox->itemText(0), QString("Sonder"));
    QCOMPARE(f.delete_pushButton->text(), QString::fromUtf8("L\xC3\x96SCHEN"));
    QCOMPARE(f.clear_pushButton->text(), QString("CLEAR"));
}

void KeyStrokeDialogTest::capture()
{
    {
        ShownDialog d;
        QTest::keyClicks(d.name(), "x");
        // A repeat of a held key counts as a further key. The plus at the end of "Ctrl+Ctrl+"
        // shows that the combination is still open.
        send(d.box(), QEvent::KeyPress, kCtrl);
        send(d.box(), QEvent::KeyPress, kCtrl, true);
        QCOMPARE(d.box()->text(), QString("Ctrl+Ctrl+"));
        // Clearing must also forget the Ctrl presses that were never released; otherwise the next
        // sequence would not come out as a plain "Ctrl+a".
        d.dialog.buttonNumslot(KeyStrokeDialog::kClearId);
        send(d.box(), QEvent::KeyPress, kCtrl);
        click(d.box(), kA);
        send(d.box(), QEvent::KeyRelease, kCtrl);
        QCOMPARE(d.box()->text(), QString("Ctrl+a"));
        QVERIFY(d.f().KeyStrokeDialogOKBtn->isEnabled());
        QString text;
        QString keys;
        QCOMPARE(d.dialog.GetCustomString(text, keys), QString("x"));
        // The stored form has four fields divided by bars: the type 2, the name, the keys text and
        // the codes. Text and codes use the same separators, a plus within a combination and a
        // comma between two.
        QCOMPARE(text, QString("2|x|Ctrl+a|17:29+65:30"));
        QCOMPARE(keys, QString("Ctrl+a"));
    }
    {
        ShownDialog d;
        // Each key is released before the next is pressed, so three separate strokes result. The
        // last is sent as Qt::Key_Bar and still has to appear as a backslash.
        click(d.box(), kCtrl);
        click(d.box(), kA);
        click(d.box(), kBar);
        QCOMPARE(d.box()->text(), QString("Ctrl,a,\\"));
        QCOMPARE(d.dialog.CaptureModel()->Codes(), QString("17:29,65:30,220:43"));
        // Without a name OK stays disabled, and the name shown is the keys text.
        QVERIFY(!d.f().KeyStrokeDialogOKBtn->isEnabled());
        QString text;
        QString keys;
        QCOMPARE(d.dialog.GetCustomString(text, keys), QString("Ctrl,a,\\"));
    }
}

// Presses without native codes (QTest's) are not captured, and never reach the box.
void KeyStrokeDialogTest::ignoredPresses()
{
    ShownDialog d;
    QVERIFY(d.focusBox());
    // A plain line edit would insert these letters, so an empty box shows that the dialog consumes
    // the events as well as leaving them out of the capture.
    QTest::keyClicks(d.box(), "abc");
    QTest::keyClick(d.box(), Qt::Key_Control);
    QCOMPARE(d.box()->text(), QString());
    QCOMPARE(d.dialog.CaptureModel()->Codes(), QString());
}

void KeyStrokeDialogTest::nameField()
{
    ShownDialog d;
    // The bar divides the fields of the stored string, so one inside a name would shift the keys
    // and codes behind it. It is dropped and the letters around it stay.
    QTest::keyClicks(d.name(), "a|b");
    QCOMPARE(d.name()->text(), QString("ab"));
    d.name()->clear();
    // Of the 26 letters typed, y and z go beyond the 24 allowed and are lost.
    QTest::keyClicks(d.name(), "abcdefghijklmnopqrstuvwxyz");
    QCOMPARE(d.name()->text(), QString("abcdefghijklmnopqrstuvwx"));
    // Codes and a name of 24 characters make a complete string.
    click(d.box(), kA);
    QVERIFY(d.f().KeyStrokeDialogOKBtn->isEnabled());
    // The captured key is still there, so the missing name alone must disable OK.
    d.name()->clear();
    QVERIFY(!d.f().KeyStrokeDialogOKBtn->isEnabled());
}

void KeyStrokeDialogTest::specials()
{
    ShownDialog d;
    QVERIFY(d.active);
    QVERIFY(d.focusBox());
    QComboBox* list = d.f().AddSpecialComboBox;
    QVERIFY(list->isEnabled());
    QSignalSpy chosen(&d.dialog, &KeyStrokeDialog::addPrintScreen);
    // The choice snaps back to the heading at index 0. Without that, picking the same entry twice
    // would not change the index and the second choice would go unnoticed, as the two Print Screen
    // picks below would show.
    list->setCurrentIndex(1);
    QCOMPARE(list->currentIndex(), 0);
    // Delivered queued: nothing yet.
    QCOMPARE(d.box()->text(), QString());
    QTRY_COMPARE(d.box()->text(), QString("Alt+Tab"));
    list->setCurrentIndex(4);
    QTRY_COMPARE(d.box()->text(), QString("Alt+Tab,Print Screen"));
    // A special is a stroke of its own once nothing is held: its keys are joined by a plus, here
    // 164:56+9:15, and a comma parts it from the next one.
    QCOMPARE(d.dialog.CaptureModel()->Codes(), QString("164:56+9:15,44:84"));
    list->setCurrentIndex(4);
    QTRY_COMPARE(d.box()->text(), QString("Alt+Tab,Print Screen,Print Screen"));
    // Three picks, three signals: the jumps back to index 0 must not count as choices.
    QCOMPARE(chosen.size(), 3);
    QCOMPARE(list->currentIndex(), 0);
    QTRY_VERIFY(d.box()->hasFocus());

    // DELETE takes away the last whole stroke. Two clicks remove both Print Screens and leave
    // Alt+Tab with both its keys.
    d.f().delete_pushButton->click();
    d.f().delete_pushButton->click();
    QCOMPARE(d.box()->text(), QString("Alt+Tab"));
    QCOMPARE(d.dialog.CaptureModel()->Codes(), QString("164:56+9:15"));

    d.f().clear_pushButton->click();
    // Ctrl is not released here, so the special joins the open combination with a plus instead of
    // starting a new stroke after a comma.
    send(d.box(), QEvent::KeyPress, kCtrl);
    list->setCurrentIndex(1);
    QTRY_COMPARE(d.box()->text(), QString("Ctrl+Alt+Tab"));
    QCOMPARE(d.dialog.CaptureModel()->Codes(), QString("17:29+164:56+9:15"));
}

// The special list acts on the capture box only: with the name field focused last it is
// disabled, and a choice reaching it adds nothing.
void KeyStrokeDialogTest::specialsNeedTheBox()
{
    ShownDialog d;
    QVERIFY(d.focusBox());
    d.name()->setFocus();
    QTRY_VERIFY(!d.f().AddSpecialComboBox->isEnabled());
    // Calls the slot directly, past the disabled list and the queued delivery, to show that the
    // slot itself refuses. Being a plain call, it is finished when the box is checked.
    d.dialog.on_addPrintScreen(1);
    QCOMPARE(d.box()->text(), QString());
}

void KeyStrokeDialogTest::clearAndDelete()
{
    ShownDialog d;
    QTest::keyClicks(d.name(), "x");
    send(d.box(), QEvent::KeyPress, kCtrl);
    click(d.box(), kA);
    send(d.box(), QEvent::KeyRelease, kCtrl);
    // Adds Alt+Tab through the model, which needs neither the list nor focus in the box; the box
    // must follow the model's change.
    d.dialog.CaptureModel()->AddSpecial(1);
    QCOMPARE(d.box()->text(), QString("Ctrl+a,Alt+Tab"));
    d.f().delete_pushButton->click();
    QCOMPARE(d.result(), QString("2|x|Ctrl+a|17:29+65:30"));
    // Removes Ctrl+a as one stroke, not just the a. The name stays, so a single new key is enough
    // to enable OK again.
    d.f().delete_pushButton->click();
    QCOMPARE(d.box()->text(), QString());
    QVERIFY(!d.f().KeyStrokeDialogOKBtn->isEnabled());
    click(d.box(), kA);
    QVERIFY(d.f().KeyStrokeDialogOKBtn->isEnabled());
    d.f().clear_pushButton->click();
    // CLEAR empties the keys and the codes but leaves the type and the name, hence the two bars at
    // the end.
    QCOMPARE(d.result(), QString("2|x||"));
    QVERIFY(!d.f().KeyStrokeDialogOKBtn->isEnabled());
}

// Text that does not come from the capture (a paste, a drop) does not stay, and the window's
// shortcuts and default keys do not take the box's keys.
void KeyStrokeDialogTest::boxTakesOnlyTheCapture()
{
    ShownDialog d;
    QVERIFY(d.active);
    click(d.box(), kA);
    // insert() changes the text without any key event. The box has to be back at the captured "a"
    // by the time the call returns.
    d.box()->insert(QStringLiteral("pasted"));
    QCOMPARE(d.box()->text(), QString("a"));

    QVERIFY(d.focusBox());
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+F5")), &d.dialog);
    QSignalSpy activated(&shortcut, &QShortcut::activated);
    // QTest's key events pass through shortcut handling, which send() skips, so this can show
    // whether the box claims the key first. Unclaimed, Ctrl+F5 would activate the shortcut, and
    // Escape would close a QDialog.
    QTest::keyClick(d.box(), Qt::Key_F5, Qt::ControlModifier);
    QTest::keyClick(d.box(), Qt::Key_Escape);
    QTest::keyClick(d.box(), Qt::Key_Return);
    QCOMPARE(activated.size(), 0);
    QVERIFY(d.dialog.isVisible());
    QCOMPARE(d.box()->text(), QString("a"));
}

// On a platform whose native codes are not Windows's, keys get the codes of the Windows table.
void KeyStrokeDialogTest::hostKeysThroughTheTable()
{
    KeyStrokeDialog dialog(nullptr);
    dialog.SetNativeKeyCodes(KeyStrokeDialog::NativeKeyCodes::FromWindowsTable);
    QLineEdit* box = dialog.GetForm().KeyStroke_textEdit;
    // X11 keysyms and keycodes: Control_R, then a, then a key outside the table.
    send(box, QEvent::KeyPress, Key{ Qt::Key_Control, 0xffe4, 105 });
    // No release is sent in this test, yet the expected text has a comma after the a: the keys
    // must split into two combinations without one.
    send(box, QEvent::KeyPress, Key{ Qt::Key_A, 0x61, 38 });
    // A key the table does not know must leave no trace, neither in the text nor as an empty entry
    // in the codes.
    send(box, QEvent::KeyPress, Key{ Qt::Key_VolumeUp, 0x1008ff13, 123 });
    send(box, QEvent::KeyPress, Key{ Qt::Key_Super_L, 0xffeb, 133 });
    send(box, QEvent::KeyPress, Key{ Qt::Key_Left, 0xff51, 113 });
    // The arrow's name is built from Qt's own key naming, which depends on the platform, so it is
    // computed here and not written out.
    QCOMPARE(box->text(), QString("Ctrl+a,Win+%1").arg(QKeySequence(Qt::Key_Left).toString(QKeySequence::NativeText).toLower()));
    // Control_R gives 17:285 where kCtrl has 17:29: the same virtual key with a different scan
    // code.
    QCOMPARE(dialog.CaptureModel()->Codes(), QString("17:285+65:30,91:347+37:331"));
}

// The capture box draws its text, and the special list looks disabled while the name field
// is the input in use.
void KeyStrokeDialogTest::grab()
{
    ShownDialog d;
    QVERIFY(d.active);
    const QRect boxRect = inDialog(d.box());
    const QRect listRect = inDialog(d.f().AddSpecialComboBox);
    // Taken while the name field still has the focus, so this one image serves both as the empty
    // box and as the disabled list.
    const QImage empty = d.dialog.grab().toImage();
    const QImage disabledList = empty.copy(listRect);

    send(d.box(), QEvent::KeyPress, kCtrl);
    click(d.box(), kA);
    QVERIFY(d.focusBox());
    const QImage captured = d.dialog.grab().toImage();
    SaveGrab(captured, "keystrokedialog-ctrl-a");
    SaveGrab(empty, "keystrokedialog-empty");

    // The box's background: its right end, which the short text does not reach.
    const QPoint backgroundAt(boxRect.right() - 8, boxRect.center().y());
    // Counts the pixels in the box's left part that differ from the background. The background is
    // read from the same image, so a change of the box's colour between the two grabs does not
    // count as text.
    const auto otherPixels = [&](const QImage& image) {
        const QRgb background = image.pixel(backgroundAt);
        int count = 0;
        for (int x = boxRect.left() + 4; x < boxRect.left() + 80; ++x) {
            for (int y = boxRect.top() + 4; y < boxRect.bottom() - 4; ++y)
                count += image.pixel(x, y) != background;
        }
        return count;
    };
    QCOMPARE(otherPixels(empty) < 20, true);
    QVERIFY2(otherPixels(captured) > 40, qPrintable(QString::number(otherPixels(captured))));

    QVERIFY(d.f().AddSpecialComboBox->isEnabled());
    QVERIFY(captured.copy(listRect) != disabledList);

    // OK is yellow only while it is enabled (no name yet here). Its left end, clear of the text.
    const QColor yellow(255, 203, 5);
    // OK sits in the outer frame at 10, 10 and not in the inputs' widget, so inDialog() does not
    // apply. The point is 586 + 10 + 12 across and 353 + 10 + 20 down, that is 608, 383.
    const QPoint okAt = d.f().KeyStrokeDialogOKBtn->geometry().translated(10, 10).topLeft() + QPoint(12, 20);
    QVERIFY(!d.f().KeyStrokeDialogOKBtn->isEnabled());
    QVERIFY(QColor(captured.pixel(okAt)) != yellow);
    // The keys are already captured, so this single letter completes the string and must turn the
    // button yellow.
    QTest::keyClicks(d.name(), "x");
    const QImage named = d.dialog.grab().toImage();
    QCOMPARE(QColor(named.pixel(okAt)), yellow);
}

void KeyStrokeDialogTest::modalRuns_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<bool>("okEnabled");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("afterwards"); // the opener's string after the run

    const QString copy = "2|*#Copy|Ctrl+c|17:29+67:46";
    // The stored name is a language key. The dialog shows its text, and accepting stores that
    // shown text in place of the key.
    QTest::newRow("custom name shown and stored") << copy << "ok" << "Copy it" << true << int(QDialog::Accepted)
                                                  << "2|Copy it|Ctrl+c|17:29+67:46";
    // This row and the next two hold strings the dialog cannot load: a field missing, codes
    // without colons, a type other than 2. The name stays empty, OK stays disabled and the
    // opener's string is left alone.
    QTest::newRow("three fields") << "2|x|Ctrl+c" << "ok" << "" << false << kStayedOpen << "2|x|Ctrl+c";
    QTest::newRow("codes not VK:SC") << "2|x|Ctrl+c|17+67" << "ok" << "" << false << kStayedOpen
                                     << "2|x|Ctrl+c|17+67";
    QTest::newRow("another type") << "3|x|2+7" << "ok" << "" << false << kStayedOpen << "3|x|2+7";
    // The keys are well formed, so only the empty name keeps OK disabled.
    QTest::newRow("codes but no name") << "2||Ctrl+c|17:29+67:46" << "ok" << "" << false << kStayedOpen
                                       << "2||Ctrl+c|17:29+67:46";
    QTest::newRow("cancel after changes") << copy << "cancel" << "Copy it" << true << int(QDialog::Rejected) << copy;
    QTest::newRow("closed by the opener") << copy << "close" << "Copy it" << true << int(QDialog::Rejected) << copy;
}

// As an opener runs the dialog: loaded, run modally, read only when accepted.
void KeyStrokeDialogTest::modalRuns()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(bool, okEnabled);
    LanguageFolder language;
    // Loaded before SetCustomString, which is when the stored name *#Copy is turned into the name
    // shown.
    language.Load("Custom.*#Copy=Copy it\n");
    KeyStrokeDialog dialog(nullptr);
    dialog.SetNativeKeyCodes(KeyStrokeDialog::NativeKeyCodes::FromEvent);
    dialog.SetCustomString(stored);
    QTEST(dialog.GetForm().ShortcutNameLineEdit2->text(), "shownName");
    QCOMPARE(dialog.GetForm().KeyStrokeDialogOKBtn->isEnabled(), okEnabled);

    QString opener = stored;
    // RunModal blocks until the dialog closes; the lambda is the answer given while it is open, so
    // each branch has to end the run.
    const int result = RunModal(dialog, [&] {
        if (answer == "cancel") {
            // Captures one more key first, so that a cancelled run really has a change to throw
            // away.
            send(dialog.GetForm().KeyStroke_textEdit, QEvent::KeyPress, kA);
            dialog.GetForm().KeyStrokeDialogCancelBtn->click();
        } else if (answer == "close") {
            dialog.CloseMenu();
        } else {
            dialog.GetForm().KeyStrokeDialogOKBtn->click();
            // click() does nothing on a disabled button, so the slot is also called directly to
            // show that it checks the string itself. Where the click has already accepted, this
            // second call must not change the result.
            dialog.on_KeyStrokeDialogOKBtn_clicked();
            // Still open means OK was refused. Ending the run with 7 keeps the test from hanging
            // and cannot be confused with Accepted (1) or Rejected (0).
            if (dialog.isVisible())
                dialog.done(kStayedOpen);
        }
    });
    QTEST(result, "result");
    if (result == QDialog::Accepted) {
        QString keys;
        dialog.GetCustomString(opener, keys);
    }
    QTEST(opener, "afterwards");
    // Checked for each row, including the strings that were never rewritten.
    QVERIFY(FunctionString::FitsFunctionText(opener));
}

// The test class is declared only in this file, so callers get it as a plain QObject, which they
// then own.
std::unique_ptr<QObject> NewKeyStrokeDialogTest()
{
    return std::make_unique<KeyStrokeDialogTest>();
}

#include "KeyStrokeDialogTest.moc"
