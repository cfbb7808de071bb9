// The dialog base (drag by the top band, centring on the opener) and the three message boxes:
// their texts in every mode, with and without a language file, and their results when run
// modally (answered from a timer). The mapping page's area dialogs alone: the editors' spin
// corrections and previews, the rubber band, the desktop overlay and its conversion from
// logical to native pixels, and the pen capture's clean-up on every way out.

#include "AppTestUtil.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/PentabletDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/dialogs/WireHPMessage.h"
#include "ui/language/SupportArticles.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/ScreenTables.h"
#include "ui/mapping/QRubber.h"
#include "ui/mapping/ScreenSettingDialog.h"
#include "ui/mapping/ScreenSettingWidget.h"
#include "ui/mapping/SelectScreenArea.h"
#include "ui/mapping/WorkAreaSettingWidget.h"
#include "ui/mapping/WorkareaSettingDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRubberBand>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

#include <thread>

using namespace AppTest;

namespace {

// Sends a mouse event at a global position, as the dialog receives it.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    // Qt reports the button that caused an event, so a move carries none; the held state in the
    // next line is what tells the dialog that the left button is still down.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    // On release the button already counts as up, so it is missing from the held set although it
    // is the one that caused the event.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // Subtracting pos() gives a correct local point only for a top-level widget without a frame,
    // where the window corner and the client corner coincide. With the box at (300, 200), the
    // global point (350, 279) becomes (50, 79). The difference is taken anew for each event, so it
    // follows a box that moved in between.
    QMouseEvent event(type, QPointF(global - widget->pos()), QPointF(global), button, held, Qt::NoModifier);
    // Delivery is synchronous: the handler has run when this returns, so callers can compare the
    // position at once without spinning an event loop.
    QApplication::sendEvent(widget, &event);
}

// Shared by two tables: mode 0 without a language file, and mode 0 with the German file, which has
// no entry for this message and so must show the same words.
const QString kOverwritePressure =
    "Are you sure you want to overwrite the current pressure settings for all applications?";
// Compared character for character with the text edit's plain text, including both line feeds and
// the space after them.
const QString kImport = "The imported User Settings file will completetly overwrite the current settings for "
                        "your devices.\n\n Are you sure you want to overwrite your current User Settings?";
// A marker for the "cancel" columns, not a button text: rows that carry it take the branch that
// checks that the cancel button is invisible.
const QString kHidden = QStringLiteral("(hidden)");

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot with a "_data"
// partner once for each row that the partner adds. There is no init or cleanup slot, so each test
// builds its own dialogs; the language folder is a local object for the same reason. The screen
// tables are global, however, and a test that changes them has to leave them usable for the tests
// that follow.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void dialogIsTopLevelFramelessAndOnTop();
    void dragByTopBand_data();
    void dragByTopBand();
    void dragIgnoresJumps();
    void moveToParentCenter_data();
    void moveToParentCenter();
    void applyToAllModes_data();
    void applyToAllModes();
    void applyToAllLanguageTexts_data();
    void applyToAllLanguageTexts();
    void titleMessageBoxModes_data();
    void titleMessageBoxModes();
    void modalResults_data();
    void modalResults();
    void wiredConnectionTexts_data();
    void wiredConnectionTexts();
    void wiredConnectionDontShowAgain();

    // The mapping page's area dialogs.
    void screenEditorSpinCorrections_data();
    void screenEditorSpinCorrections();
    void storedAreasOpenClamped();
    void logicalToNative_data();
    void logicalToNative();
    void overlayPicksTwoCorners();
    void rubberDragEndsAtTheLastPixel();
    void workEditorCorrectionsAndPicture_data();
    void workEditorCorrectionsAndPicture();
    void captureEndsOnEveryWayOut_data();
    void captureEndsOnEveryWayOut();
    void screenEditorGrab();
};

void DialogsTest::dialogIsTopLevelFramelessAndOnTop()
{
    QWidget opener;
    ApplyToAllAPP box(&opener);
    // The opener handed to the constructor does not become the QObject parent, so it does not own
    // the box. It still serves as the reference for centring, as moveToParentCenter checks.
    QVERIFY(!box.parent());
    QVERIFY(box.isWindow());
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(box.size(), QSize(432, 275));

    // This notice goes further than the other boxes checked here: it also asks the window system
    // not to give it the focus.
    WireHPMessage notice(&opener);
    QVERIFY(notice.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(notice.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(notice.size(), QSize(590, 357));
}

// The band that drags is 80 pixels high, y 0 to 79. The rows take both of its ends, the first
// pixel below it and a point far below.
void DialogsTest::dragByTopBand_data()
{
    QTest::addColumn<int>("pressY");
    QTest::addColumn<bool>("moves");
    QTest::newRow("y 0") << 0 << true;
    QTest::newRow("y 79") << 79 << true;
    QTest::newRow("y 80") << 80 << false;
    QTest::newRow("y 200") << 200 << false;
}

void DialogsTest::dragByTopBand()
{
    QFETCH(int, pressY);
    QFETCH(bool, moves);
    TitleMessageBox box(nullptr);
    // The box is never shown; move() sets pos() on a hidden window as well, which keeps the window
    // manager out of the numbers.
    box.move(300, 200);
    const QPoint start = box.pos() + QPoint(50, pressY);
    SendMouse(&box, QEvent::MouseButtonPress, start);
    // A step of 10 + 5 = 15 pixels, well below the limit that dragIgnoresJumps probes, so only the
    // height of the press decides whether the box moves.
    SendMouse(&box, QEvent::MouseMove, start + QPoint(10, -5));
    QCOMPARE(box.pos(), moves ? QPoint(310, 195) : QPoint(300, 200));

    // Released, the dialog no longer follows the mouse.
    SendMouse(&box, QEvent::MouseButtonRelease, start + QPoint(10, -5));
    // Taken after the release, so that the next comparison holds for the rows that moved and for
    // those that did not. Were a moved box still following, the next event would carry it by (20,
    // 10) from (310, 195) to (330, 205).
    const QPoint after = box.pos();
    SendMouse(&box, QEvent::MouseMove, start + QPoint(30, 5));
    QCOMPARE(box.pos(), after);
}

// The length of a step is the sum of its horizontal and vertical parts, not the straight line:
// (60, 41) counts as 101 although it is only about 73 pixels long. Steps up to 100 move the box,
// longer ones are dropped.
void DialogsTest::dragIgnoresJumps()
{
    ApplyToAllAPP box(nullptr);
    box.move(300, 200);
    QPoint mouse = box.pos() + QPoint(40, 20);
    SendMouse(&box, QEvent::MouseButtonPress, mouse);

    mouse += QPoint(60, 41);   // 101 pixels at once
    SendMouse(&box, QEvent::MouseMove, mouse);
    // The jump is dropped but still becomes the new reference point. If the old one were kept, the
    // following step of (3, 4) would be measured from the press, as (63, 45), and be refused as
    // well.
    QCOMPARE(box.pos(), QPoint(300, 200));

    mouse += QPoint(3, 4);     // the next small step continues from the new position
    SendMouse(&box, QEvent::MouseMove, mouse);
    QCOMPARE(box.pos(), QPoint(303, 204));

    mouse += QPoint(-60, 40);  // exactly 100 is followed
    SendMouse(&box, QEvent::MouseMove, mouse);
    // 303 - 60 = 243 and 204 + 40 = 244. The parts count by their absolute values, 60 + 40 = 100,
    // so a step to the left is limited like one to the right.
    QCOMPARE(box.pos(), QPoint(243, 244));
}

void DialogsTest::moveToParentCenter_data()
{
    QTest::addColumn<QRect>("parent");   // null: no parent
    QTest::addColumn<QPoint>("expected");

    // Without a parent there is nothing to centre on, so the box keeps the position that the test
    // gave it beforehand.
    QTest::newRow("no parent") << QRect() << QPoint(77, 66);
    // The box is 432 x 275, which gives (1016 - 432) / 2 = 292 and (755 - 275) / 2 = 240, added to
    // the parent's corner.
    QTest::newRow("larger parent") << QRect(100, 50, 1016, 755) << QPoint(100 + 292, 50 + 240);
    // Integer division toward zero: (401 - 432) / 2 is -15, (300 - 275) / 2 is 12.
    QTest::newRow("narrower parent") << QRect(200, 100, 401, 300) << QPoint(200 - 15, 100 + 12);
}

void DialogsTest::moveToParentCenter()
{
    QFETCH(QRect, parent);
    QFETCH(QPoint, expected);
    QWidget opener;
    // The default QRect stands for "no parent": the opener then stays hidden and is not passed to
    // the box.
    if (!parent.isNull()) {
        opener.setGeometry(parent);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
    }
    ApplyToAllAPP box(parent.isNull() ? nullptr : &opener);
    // A start that differs from the expected positions of the two rows with a parent, so a call
    // that did nothing would fail there; in the row without a parent it is itself the expected
    // result.
    box.move(77, 66);
    box.MoveToParentCenter();
    QCOMPARE(box.pos(), expected);
}

void DialogsTest::applyToAllModes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QRect>("textGeometry");
    QTest::addColumn<int>("alignment");

    // The geometry and the centring that modes 0 to 5 and 7 share. Mode 6 has a wider and taller
    // rectangle and left alignment for its longer text.
    const QRect message(50, 83, 331, 71);
    const int centred = int(Qt::AlignHCenter);
    QTest::newRow("0") << 0 << "" << kOverwritePressure << "Overwrite" << "Cancel" << message << centred;
    QTest::newRow("1, name") << 1 << "Pen Tablet" << "\nAre you sure to reset Pen Tablet's settings in this page?"
                             << "RESET" << "Cancel" << message << centred;
    // With an empty name the placeholder "###" stays in the text; the row before shows it
    // replaced.
    QTest::newRow("1, no name") << 1 << "" << "\nAre you sure to reset ###'s settings in this page?" << "RESET"
                                << "Cancel" << message << centred;
    // The name "x" must not turn up anywhere: mode 2 has a fixed text.
    QTest::newRow("2") << 2 << "x" << "Are you sure to reset all these Tabs's settings?" << "RESET" << "Cancel"
                       << message << centred;
    QTest::newRow("3") << 3 << "" << "Are you sure to reset all settings in every page for current Application?"
                       << "RESET" << "Cancel" << message << centred;
    // The message of mode 4 does not come from SetTipsType; the test sets it afterwards through
    // SetTipsText. It is also the one mode without a cancel button.
    QTest::newRow("4") << 4 << "" << "Saved." << "OK" << kHidden << message << centred;
    QTest::newRow("5") << 5 << "" << "Are you sure you want to remove the selected application?" << "Remove"
                       << "Cancel" << message << centred;
    QTest::newRow("6") << 6 << "" << kImport << "Import" << "Cancel" << QRect(40, 60, 351, 98) << int(Qt::AlignLeft);
    // The name is empty here, yet the text names "Pen Tablet" and slot 1. They are therefore not
    // taken from the name argument, unlike in mode 1.
    QTest::newRow("7") << 7 << "" << QString::fromUtf8("Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?")
                       << "YES" << "NO" << message << centred;
    // The numbers just outside 0 to 7 leave the form as it was built: no message, the initial
    // button texts, and a text rectangle that none of the valid modes uses.
    QTest::newRow("8 changes nothing") << 8 << "" << "" << "Overwrite" << "Cancel" << QRect(56, 103, 331, 51)
                                       << int(Qt::AlignLeft);
    QTest::newRow("-1 changes nothing") << -1 << "" << "" << "Overwrite" << "Cancel" << QRect(56, 103, 331, 51)
                                        << int(Qt::AlignLeft);
}

void DialogsTest::applyToAllModes()
{
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);
    QFETCH(QRect, textGeometry);
    QFETCH(int, alignment);

    ApplyToAllAPP box(nullptr);
    // Shown before the checks because isVisible() is false for a child of a hidden window, even
    // for a button that nobody hid.
    box.show();
    box.SetTipsType(type, name);
    if (type == ApplyToAllAPP::Notice)
        box.SetTipsText("Saved.");
    const ApplyToAllAPP::Form& form = box.GetForm();
    QCOMPARE(form.ApplyTextEdit->toPlainText(), message);
    QCOMPARE(form.ApplyTextEdit->geometry(), textGeometry);
    // The last block is looked at because the texts of modes 1 and 6 have several: the leading
    // line feed of mode 1 makes an empty first block. The mask removes vertical flags, so the
    // number can be compared with the plain horizontal value.
    QCOMPARE(int(form.ApplyTextEdit->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask),
             alignment);
    QVERIFY(form.ApplyTextEdit->isReadOnly());
    QCOMPARE(form.ApplyAPP_ok->text(), ok);
    QVERIFY(form.ApplyAPP_ok->isVisible());
    // Without a cancel button beside it, OK stands 80 pixels further left. Its middle is then at
    // 137 + 76 = 213, close to the middle of the 432 pixel wide box.
    QCOMPARE(form.ApplyAPP_ok->geometry(),
             type == ApplyToAllAPP::Notice ? QRect(137, 185, 152, 40) : QRect(217, 185, 152, 40));
    if (cancel == kHidden) {
        QVERIFY(!form.ApplyAPP_cancel->isVisible());
    } else {
        QVERIFY(form.ApplyAPP_cancel->isVisible());
        QCOMPARE(form.ApplyAPP_cancel->text(), cancel);
    }
}

void DialogsTest::applyToAllLanguageTexts_data()
{
    // The content of a language file as raw UTF-8 bytes, one "key=text" on each line.
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    // The literals are split after the escapes because a hex escape takes in every hex digit that
    // follows. In "\x9C" "CKSETZEN" the C would otherwise become part of the number; the same goes
    // for the c and the b further on.
    const QByteArray german = "Common.cancel=Abbrechen\nCommon.Reset=ZUR\xC3\x9C" "CKSETZEN\n"
                              "Common.ResetTips1=### zur\xC3\xBC" "cksetzen?\nPenPresDialog.OverWrite=\xC3\x9C" "berschreiben\n"
                              "Common.Remove=Entfernen\n";
    // The file has texts for both buttons but none for the message, so one dialog mixes translated
    // and built-in texts.
    QTest::newRow("0") << german << 0 << kOverwritePressure << QString::fromUtf8("\xC3\x9C" "berschreiben") << "Abbrechen";
    // The translated text has the "###" placeholder too, and the name goes in there just as in the
    // English one.
    QTest::newRow("1") << german << 1 << QString::fromUtf8("Pen Tablet zur\xC3\xBC" "cksetzen?")
                       << QString::fromUtf8("ZUR\xC3\x9C" "CKSETZEN") << "Abbrechen";
    // With a language file loaded the buttons of mode 7 read "Common.Remove" and "Common.cancel",
    // not the "YES" and "NO" that applyToAllModes expects without one.
    QTest::newRow("7") << german << 7 << QString::fromUtf8("Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?")
                       << "Entfernen" << "Abbrechen";

    // A file without "Common.cancel": the key table's "Cancel", in mode 7 too, whose OK the
    // file lacks as well (its built-in "YES" and "NO" show without a language file).
    const QByteArray noCancel = "Common.ok=Weiter\nCommon.cancel=\n";
    // The two null strings tell the test to skip the message and the OK text, which leaves the
    // cancel button as the point of these rows. Modes 4 and 7 have rows of their own because their
    // OK text is checked as well.
    for (int type : { 0, 1, 2, 3, 5, 6 })
        QTest::addRow("no cancel text, %d", type) << noCancel << type << QString() << QString() << "Cancel";
    QTest::newRow("no cancel text, 7") << noCancel << 7 << QString() << "Remove" << "Cancel";
    // Mode 4 takes its OK text from "Common.ok", and its cancel button stays hidden whatever the
    // file says.
    QTest::newRow("no cancel text, 4") << noCancel << 4 << QString() << "Weiter" << kHidden;
}

void DialogsTest::applyToAllLanguageTexts()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    // The file has to be loaded before the box is built and given its mode, so that the texts are
    // looked up in it. Declared first, the folder also outlives the box.
    LanguageFolder folder;
    folder.Load(lines);
    ApplyToAllAPP box(nullptr);
    box.show();
    box.SetTipsType(type, "Pen Tablet");
    const ApplyToAllAPP::Form& form = box.GetForm();
    // isNull() and not isEmpty(): a null string means "not checked", while an empty one would be a
    // real expectation.
    if (!message.isNull())
        QCOMPARE(form.ApplyTextEdit->toPlainText(), message);
    if (!ok.isNull())
        QCOMPARE(form.ApplyAPP_ok->text(), ok);
    if (cancel == kHidden) {
        QVERIFY(!form.ApplyAPP_cancel->isVisible());
    } else {
        QVERIFY(form.ApplyAPP_cancel->isVisible());
        QCOMPARE(form.ApplyAPP_cancel->text(), cancel);
    }
}

void DialogsTest::titleMessageBoxModes_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    // The columns go by button, not by meaning: in mode 1 it is the "_ok" button that reads
    // "CANCEL", while the "_cancel" button reads "Go Back".
    QTest::newRow("1") << QByteArray() << 1 << "App Already Added"
                       << "This application has already been added to your app bar." << "CANCEL" << "Go Back";
    QTest::newRow("2") << QByteArray() << 2 << "Overwrite Settings"
                       << "Are you sure you want to import and overwrite your current settings? This action cannot be undone."
                       << "IMPORT" << "Go Back";
    // 0 and 3 lie on either side of the two valid modes and leave the title and the text empty and
    // the buttons with their initial texts.
    QTest::newRow("0 changes nothing") << QByteArray() << 0 << "" << "" << "Overwrite" << "Cancel";
    QTest::newRow("3 changes nothing") << QByteArray() << 3 << "" << "" << "Overwrite" << "Cancel";
    QTest::newRow("2, language file")
        << QByteArray("Common.OverWriteSetTitle=Einstellungen \xC3\xBC" "berschreiben\n"
                      "Common.OverWriteSetting=Sicher?\nCommon.Import=IMPORTIEREN\nCommon.GoBack=Zur\xC3\xBC" "ck\n")
        << 2 << QString::fromUtf8("Einstellungen \xC3\xBC" "berschreiben") << "Sicher?" << "IMPORTIEREN"
        << QString::fromUtf8("Zur\xC3\xBC" "ck");
}

void DialogsTest::titleMessageBoxModes()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, type);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    LanguageFolder folder;
    // Rows without lines load nothing at all and so cover the built-in texts.
    if (!lines.isEmpty())
        folder.Load(lines);
    TitleMessageBox box(nullptr);
    box.show();
    // The name is passed although no row expects it anywhere: neither mode has a placeholder for
    // it.
    box.SetTipsType(type, "ignored");
    const TitleMessageBox::Form& form = box.GetForm();
    QCOMPARE(form.TitleMessageBoxTitle->text(), title);
    QCOMPARE(form.TitleMessageBoxText->text(), text);
    QCOMPARE(form.TitleMessageBox_ok->text(), ok);
    QCOMPARE(form.TitleMessageBox_cancel->text(), cancel);
    QVERIFY(form.TitleMessageBox_cancel->isVisible());
    QVERIFY(form.TitleMessageBoxText->wordWrap());
}

// One table serves three dialog classes. The buttons are found by object name, so renaming one in
// a form breaks its row here.
void DialogsTest::modalResults_data()
{
    QTest::addColumn<int>("box");       // 0 ApplyToAllAPP, 1 TitleMessageBox, 2 WireHPMessage
    QTest::addColumn<QString>("answer"); // the object name of the button clicked; empty: Escape
    QTest::addColumn<int>("result");

    QTest::newRow("apply: ok") << 0 << "ApplyAPP_ok" << int(QDialog::Accepted);
    QTest::newRow("apply: cancel") << 0 << "ApplyAPP_cancel" << int(QDialog::Rejected);
    QTest::newRow("apply: escape") << 0 << "" << int(QDialog::Rejected);
    QTest::newRow("title: ok") << 1 << "TitleMessageBox_ok" << int(QDialog::Accepted);
    QTest::newRow("title: go back") << 1 << "TitleMessageBox_cancel" << int(QDialog::Rejected);
    QTest::newRow("wired: ok") << 2 << "MissAppContinuePushButton" << int(QDialog::Accepted);
    QTest::newRow("wired: escape") << 2 << "" << int(QDialog::Rejected);
}

void DialogsTest::modalResults()
{
    QFETCH(int, box);
    QFETCH(QString, answer);
    QFETCH(int, result);

    std::unique_ptr<QDialog> dialog;
    if (box == 0) {
        // Kept as the concrete type until the mode is set, because QDialog has no SetTipsType;
        // after that the unique_ptr owns the box.
        auto* apply = new ApplyToAllAPP(nullptr);
        apply->SetTipsType(ApplyToAllAPP::ResetApplication, QString());
        dialog.reset(apply);
    } else if (box == 1) {
        auto* title = new TitleMessageBox(nullptr);
        title->SetTipsType(TitleMessageBox::OverwriteSettings, QString());
        dialog.reset(title);
    } else {
        dialog.reset(new WireHPMessage(nullptr));
    }
    // A plain pointer for the lambda, since a unique_ptr cannot be copied into it. It stays valid
    // because "dialog" lives until the end of the test, after the modal run.
    QDialog* d = dialog.get();
    // The answer has to be handed over beforehand: the call returns only when the dialog has
    // ended, so the click or key must come from within its event loop.
    const int got = RunModal(*d, [d, answer] {
        if (answer.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        auto* button = d->findChild<QPushButton*>(answer);
        // A failure here leaves only the lambda, not the test slot. It is recorded all the same,
        // and it keeps the click below from using a null pointer.
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(got, result);
}

void DialogsTest::wiredConnectionTexts_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("tips2");
    QTest::addColumn<QString>("checkBox");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("notice");

    // Built from the same constant as the dialog's link, so a changed article address needs no
    // change here. The two spaces before "href" are part of the exact comparison.
    const QString anchor = "<a style='color:darkblue;'  href=\"" + SupportArticles::kWiredConnection
        + "\">Learn more</a>";
    // Load is called for this row too, with empty content, whereas titleMessageBoxModes skips the
    // call; the built-in texts are expected either way.
    QTest::newRow("no language file")
        << QByteArray() << "Action Needed" << "Change to wired connection." << QString::fromUtf8("Don\u2019t show this again")
        << "OK"
        << "<font>Remove wireless dongle and switch to wired connection via the USB cable that came with your device. "
           "This is necessary for certain remote working environments." + anchor + "</font>";
    // A notice without square brackets is shown as it stands and gets no link.
    QTest::newRow("texts without NewDriverNeeds.Tips3")
        << QByteArray("WiredConnection.Title=Aktion\nWiredConnection.Tips2=Kabel.\nWiredConnection.Tips1=Nie wieder\n"
                      "Common.ok=Gut\nWiredConnection.Tips3=Bitte Kabel nutzen.\n")
        << "Aktion" << "Kabel." << "Nie wieder" << "Gut" << "Bitte Kabel nutzen.";
    // Two rules in one row. When both keys are there, the check box takes "NewDriverNeeds.Tips3"
    // over "WiredConnection.Tips1", and the words in square brackets become the link, so "Kabel
    // [hier]" turns into "Kabel " followed by an anchor around "hier". The three texts that the
    // file lacks fall back one by one.
    QTest::newRow("NewDriverNeeds.Tips3 wins on the check box")
        << QByteArray("WiredConnection.Tips1=Nie wieder\nNewDriverNeeds.Tips3=Nicht mehr zeigen\n"
                      "WiredConnection.Tips3=Kabel [hier]\n")
        << "Action Needed" << "Change to wired connection." << "Nicht mehr zeigen" << "OK"
        << "Kabel <a style='color:darkblue;'  href=\"" + SupportArticles::kWiredConnection + "\">hier</a>";
}

void DialogsTest::wiredConnectionTexts()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, title);
    QFETCH(QString, tips2);
    QFETCH(QString, checkBox);
    QFETCH(QString, ok);
    QFETCH(QString, notice);

    LanguageFolder folder;
    folder.Load(lines);
    WireHPMessage message(nullptr);
    const WireHPMessage::Form& form = message.GetForm();
    QCOMPARE(form.WiredConnectionTitle->text(), title);
    QCOMPARE(form.WiredConnectionTips2->text(), tips2);
    QCOMPARE(form.WiredConnectionTips1->text(), checkBox);
    QCOMPARE(form.MissAppContinuePushButton->text(), ok);
    QCOMPARE(form.WiredConnectionTips3->text(), notice);
    // With this property off, QLabel does not open a clicked link itself but emits linkActivated,
    // which leaves the opening to the program.
    QVERIFY(!form.WiredConnectionTips3->openExternalLinks());
    // The flag has to start out false; wiredConnectionDontShowAgain covers how it becomes true.
    QVERIFY(!message.m_bDontShowAgain);
}

void DialogsTest::wiredConnectionDontShowAgain()
{
    WireHPMessage message(nullptr);
    const int result = RunModal(message, [&message] {
        QCheckBox* box = message.GetForm().WiredConnectionTips1;
        // A QCheckBox reacts on its indicator and label, not over its whole width, so a click in
        // the middle of a wide box could miss. Eight pixels from the left edge hits the indicator.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        // This must come second: OK ends the modal run, and the box has to be ticked by then.
        QTest::mouseClick(message.GetForm().MissAppContinuePushButton, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The flag is read after the run, from the object that the test still holds, just as a caller
    // of the dialog can do.
    QVERIFY(message.m_bDontShowAgain);
}

// --- the mapping page's area dialogs -------------------------------------------------------

namespace {

// The screen and the work area editor draw their outlines in this one colour; screenEditorGrab
// looks for it in the rendered pixels.
const QColor kAreaDialogOutline(255, 195, 15);
const QString kTabletPicture = QStringLiteral(":/image/Res/PenTablet_mapping.png");
const QString kLargeDisplayPicture = QStringLiteral(":/image/Res/DisplayTabletAlto_mapping.png");
// In hundredths of an inch, so the tablet measures 10 x 6.25 inches. The work area's spin boxes
// use the same unit.
const QRect kAreaTablet(0, 0, 1000, 625);
// The tablet's active area in pixels of the preview, before the editor moves it to where it draws
// the picture.
const QRect kAreaTabletPicture(50, 100, 151, 111);

// A screen table: [0] the union of the monitors with the origin, [1..] the monitors.
struct AreaScreens {
    // Entries beyond the monitors stay null rectangles. Entry 0 is taken by the union, so a list
    // can hold at most kScreenEntries - 1 monitors.
    QRect rects[MappingModel::kScreenEntries];
    int count = 0;
    explicit AreaScreens(const QList<QRect>& monitors)
    {
        count = int(monitors.size());
        for (int i = 0; i < count; ++i)
            rects[i + 1] = monitors[i];
        // Has to come after the loop, because the union is formed from the monitors stored there.
        // Monitors at x -1920 and 0, each 1920 x 1080, give (-1920, 0, 3840, 1080).
        rects[0] = ScreenTables::unionWithOrigin(rects, count);
    }
};

// The counterpart of SendMouse for child widgets: it starts from the local point and lets the
// widget map it to the screen, which works at any depth of nesting.
void SendToWidget(QWidget* widget, QEvent::Type type, const QPoint& local)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(widget->mapToGlobal(local)), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A single move straight to the end point, then the release at the same place. Both may lie
// outside the widget, as they do for a real drag while the widget holds the mouse.
void Drag(QWidget* widget, const QPoint& from, const QPoint& to)
{
    SendToWidget(widget, QEvent::MouseButtonPress, from);
    SendToWidget(widget, QEvent::MouseMove, to);
    SendToWidget(widget, QEvent::MouseButtonRelease, to);
}

// Each channel is compared separately and alpha is left out. With a tolerance of 4, a wanted green
// of 195 accepts 191 to 199.
bool NearColour(const QColor& got, const QColor& want, int tolerance)
{
    return qAbs(got.red() - want.red()) <= tolerance && qAbs(got.green() - want.green()) <= tolerance
        && qAbs(got.blue() - want.blue()) <= tolerance;
}

// Writes pictures for viewing only when the environment variable names a folder; a normal run
// leaves no files. The result of save() is not part of the test.
void SaveDialogGrab(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("STYLORA_GRAB_DIR");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

// Turns the "box" column of the data tables into a spin box. The index must be 0 to 3, in the
// order x, y, width, height.
QSpinBox* AreaSpin(const AreaSpinBoxes& spins, int box)
{
    QSpinBox* const boxes[] = {spins.x, spins.y, spins.width, spins.height};
    return boxes[box];
}

} // namespace

void DialogsTest::screenEditorSpinCorrections_data()
{
    // A corrected box pulls another one along, and which one depends on what was changed: a larger
    // size moves the start back, while a moved start cuts the size. That is why the expected value
    // is a whole rectangle and not one number.
    QTest::addColumn<QRect>("start");
    QTest::addColumn<int>("box"); // 0 SX, 1 SY, 2 SW, 3 SH
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("expected");

    // The desktop (-1920, 0, 3840, 1080): a monitor left of the primary one.
    QTest::newRow("SW 3840 moves SX to the left edge") << QRect(0, 0, 1920, 1080) << 2 << 3840
                                                        << QRect(-1920, 0, 3840, 1080);
    // From x 0 there are 1920 pixels left up to the right edge, so the width of 3840 is cut to
    // 1920.
    QTest::newRow("SX 0 cuts the full width") << QRect(-1920, 0, 3840, 1080) << 0 << 0 << QRect(0, 0, 1920, 1080);
    // 960 + 1920 = 2880 lies past the right edge at 1920, which leaves 1920 - 960 = 960 for the
    // width.
    QTest::newRow("SX past the right cuts SW") << QRect(0, 0, 1920, 1080) << 0 << 960 << QRect(960, 0, 960, 1080);
    QTest::newRow("SY past the bottom cuts SH") << QRect(0, 0, 1920, 1080) << 1 << 540 << QRect(0, 540, 1920, 540);
    // 540 + 1080 = 1620 would overrun the bottom at 1080. Here the size was changed, so it is kept
    // and the start goes back to 1080 - 1080 = 0.
    QTest::newRow("SH past the bottom moves SY") << QRect(0, 540, 1920, 540) << 3 << 1080 << QRect(0, 0, 1920, 1080);
    // The area still ends at x 0, inside the desktop, so nothing but SX may change.
    QTest::newRow("SX within the desktop") << QRect(0, 0, 1920, 1080) << 0 << -1920 << QRect(-1920, 0, 1920, 1080);
}

void DialogsTest::screenEditorSpinCorrections()
{
    QFETCH(QRect, start);
    QFETCH(int, box);
    QFETCH(int, value);
    QFETCH(QRect, expected);
    const AreaScreens screens({QRect(-1920, 0, 1920, 1080), QRect(0, 0, 1920, 1080)});
    // Checks the helper's union first, since the ranges and corrections below all rest on it.
    QCOMPARE(screens.rects[0], QRect(-1920, 0, 3840, 1080));
    ScreenSettingDialog dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(618, 484));
    dialog.SetScreenInfo(screens.rects, screens.count, start);
    ScreenSettingWidget* editor = dialog.editor();
    const AreaSpinBoxes& spins = editor->spinBoxes();
    // QPoint merely pairs minimum and maximum for one comparison. The start may go up to the
    // desktop's far edge itself, 1920, while the sizes run from 1 to the full desktop.
    QCOMPARE(QPoint(spins.x->minimum(), spins.x->maximum()), QPoint(-1920, 1920));
    QCOMPARE(QPoint(spins.y->minimum(), spins.y->maximum()), QPoint(0, 1080));
    QCOMPARE(QPoint(spins.width->minimum(), spins.width->maximum()), QPoint(1, 3840));
    QCOMPARE(QPoint(spins.height->minimum(), spins.height->maximum()), QPoint(1, 1080));
    // A start that fits has to survive the opening unchanged; otherwise the correction below would
    // be measured from a different rectangle.
    QCOMPARE(dialog.GetScreenRect(), start);

    // setValue emits valueChanged like an entry by the user, and the corrections are complete when
    // it returns.
    AreaSpin(spins, box)->setValue(value);
    QCOMPARE(dialog.GetScreenRect(), expected);
    // The preview follows the spin boxes: SX 0 starts at the primary monitor's preview.
    const QRect p0 = editor->previewRect(0);
    // expected.x() + 1920 is the distance from the desktop's left edge, scaled from 3840 desktop
    // pixels to the width of the preview. It multiplies before it divides, so integer rounding
    // happens once.
    QCOMPARE(editor->screenAreaPreview().left(), p0.left() + p0.width() * (expected.x() + 1920) / 3840);
    QCOMPARE(editor->screenAreaPreview().width(), p0.width() * expected.width() / 3840);
    // Entry 2 is the monitor at x 0, because the one on the left comes first in this table. An
    // area starting at 0 must line up with it exactly, without a pixel lost to rounding.
    if (expected.x() == 0)
        QCOMPARE(editor->screenAreaPreview().left(), editor->previewRect(2).left());
}

// A stored area outside the desktop or the tablet opens clamped into the spin ranges.
void DialogsTest::storedAreasOpenClamped()
{
    const AreaScreens screens({QRect(0, 0, 1920, 1080)});
    ScreenSettingWidget screen(nullptr);
    // Each value is clamped to its own range: 5000 to 1920, -10 to 0, 9000 to 1920, while 5 stays.
    // The start and the width are not reconciled on opening, so the result begins at the desktop's
    // right edge and still has the full width.
    screen.SetScreenInfo(screens.rects, screens.count, QRect(5000, -10, 9000, 5));
    QCOMPARE(screen.GetScreenRect(), QRect(1920, 0, 1920, 5));

    WorkAreaSettingWidget work(nullptr);
    // -5 becomes 0, 700 becomes 625 and 2000 becomes 1000. The height of 0 rises to 1, since the
    // size boxes start at 1.
    work.SetWorkAreaInfo(kAreaTablet, QRect(-5, 700, 2000, 0), kAreaTabletPicture, kTabletPicture, 0);
    QCOMPARE(work.GetWorkRect(), QRect(0, 625, 1000, 1));

    // An editor given no desktop divides by nothing.
    ScreenSettingWidget empty(nullptr);
    const QRect none[MappingModel::kScreenEntries] = {};
    empty.SetScreenInfo(none, 0, QRect(0, 0, 10, 10));
    // Called directly, as if the rubber had reported a drag, because this is one of the paths that
    // scale by the size of the desktop.
    empty.on_ScreenRubberRectChange(QRect(0, 0, 5, 5), QRect(0, 0, 5, 5));
    empty.spinBoxes().x->setValue(1);
    // Neither the drag nor the changed spin box may produce a preview, since there is no scale to
    // draw it with.
    QCOMPARE(empty.screenAreaPreview(), QRect());
}

void DialogsTest::logicalToNative_data()
{
    QTest::addColumn<QList<QRect>>("logical");
    QTest::addColumn<QList<QRect>>("native");
    QTest::addColumn<QRect>("picked");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QRect>("expected");

    const QList<QRect> one{QRect(0, 0, 1920, 1080)};
    // The pick covers the pixels 100 to 299, which makes it 200 wide. The result is 201: the point
    // just past the pick, 300, becomes the last pixel, and 300 - 100 + 1 = 201. The height goes
    // the same way, 200 - 100 + 1 = 101.
    QTest::newRow("one monitor at 100 %") << one << one << QRect(QPoint(100, 100), QPoint(299, 199)) << true
                                          << QRect(100, 100, 201, 101);
    // The scale is 1920 / 1280 = 1.5. The corners 100 and 300 become 150 and 450, and 450 - 150 +
    // 1 = 301; vertically 150 and 300 give 151.
    QTest::newRow("one monitor at 150 %") << QList<QRect>{QRect(0, 0, 1280, 720)} << one
                                          << QRect(100, 100, 200, 100) << true << QRect(150, 150, 301, 151);
    const QList<QRect> two{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)};
    // The two corners lie on different monitors, x 1800 on the first and 2100 on the second, and
    // still have to give one connected area.
    QTest::newRow("across two monitors") << two << two << QRect(1800, 100, 300, 200) << true
                                         << QRect(1800, 100, 301, 201);
    // A null logical rectangle has no size to scale by, so the conversion has to refuse instead of
    // dividing by it.
    QTest::newRow("the logical table being refilled") << QList<QRect>{QRect()} << one << QRect(100, 100, 200, 100)
                                                      << false << QRect();
    const QList<QRect> uneven{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 720)};
    // x 2000 falls into the second monitor's columns, but that one ends at y 720, so a corner near
    // y 900 lies on no monitor. The whole pick is then refused, although its first corner is
    // valid.
    QTest::newRow("a corner below the lower monitor") << uneven << uneven
                                                      << QRect(QPoint(100, 100), QPoint(2000, 900)) << false
                                                      << QRect();
}

void DialogsTest::logicalToNative()
{
    QFETCH(QList<QRect>, logical);
    QFETCH(QList<QRect>, native);
    QFETCH(QRect, picked);
    QFETCH(bool, ok);
    QFETCH(QRect, expected);
    const AreaScreens l(logical);
    const AreaScreens n(native);
    QRect result;
    // Both tables must describe the same monitors in the same order, since a single count is
    // passed for the two.
    QCOMPARE(ScreenSettingWidget::LogicalToNative(picked, l.rects, n.rects, n.count, &result), ok);
    // After a refusal the result is not looked at; the rows that expect false carry just a null
    // rectangle.
    if (ok)
        QCOMPARE(result, expected);
}

// The editor's button opens the grey overlay over the desktop; two presses pick the area, Escape
// picks nothing, and with the logical table emptied (a display change) the spin boxes stay.
void DialogsTest::overlayPicksTwoCorners()
{
    // The overlay works with the global tables, not with the one given to SetScreenInfo, so both
    // are set here. Equal tables mean a scale of 100 %.
    ScreenTables::SetNativeScreens({QRect(0, 0, 1920, 1080)});
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1920, 1080)});
    const AreaScreens screens({QRect(0, 0, 1920, 1080)});
    ScreenSettingWidget editor(nullptr);
    editor.SetScreenInfo(screens.rects, screens.count, QRect(0, 0, 960, 540));

    // Clicks the real button and returns the new overlay, or null if none came up. The check is
    // left to the caller because QVERIFY returns without a value and so cannot stand in a lambda
    // that returns a pointer. With the overlay moved to (0, 0), local positions equal logical
    // desktop positions.
    const auto open = [&editor]() -> SelectScreenArea* {
        QTest::mouseClick(editor.selectButton(), Qt::LeftButton);
        SelectScreenArea* overlay = editor.overlay();
        if (overlay)
            overlay->move(0, 0);
        return overlay;
    };
    SelectScreenArea* overlay = open();
    QVERIFY(overlay);
    QVERIFY(overlay->isVisible());
    QCOMPARE(overlay->size(), QSize(1920, 1080));
    QVERIFY(qAbs(overlay->windowOpacity() - SelectScreenArea::kOpacity) < 0.01);
    QVERIFY(overlay->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(overlay->windowModality(), Qt::ApplicationModal);
    // Each overlay is a new object, so each needs its own spy, set up before the first press.
    QSignalSpy picked(overlay, &SelectScreenArea::SetScreenRect);
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(100, 100));
    // The first press fixes a corner and emits nothing yet; the second one completes the pick.
    QVERIFY(!overlay->waitingForFirstCorner());
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(299, 199));
    QCOMPARE(picked.count(), 1);
    // The signal carries logical pixels with both corners included: 299 - 100 + 1 = 200 wide and
    // 100 high.
    QCOMPARE(picked.at(0).at(0).toRect(), QRect(100, 100, 200, 100));
    // The spin boxes show the rectangle after LogicalToNative, hence 201 x 101, as in the first
    // row of logicalToNative.
    QCOMPARE(editor.GetScreenRect(), QRect(100, 100, 201, 101));
    // The overlay goes away through the event loop, so its end is waited for instead of being
    // expected at once.
    QTRY_VERIFY(!editor.overlay());

    // Escape after one press: nothing.
    overlay = open();
    QVERIFY(overlay);
    QSignalSpy escaped(overlay, &SelectScreenArea::SetScreenRect);
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(500, 500));
    QTest::keyClick(overlay, Qt::Key_Escape);
    QTRY_VERIFY(!editor.overlay());
    QCOMPARE(escaped.count(), 0);
    // The press before Escape must leave no trace: the spin boxes still hold the previous pick.
    QCOMPARE(editor.GetScreenRect(), QRect(100, 100, 201, 101));

    // The logical table emptied by a display change: the picked corners have no size to scale by.
    ScreenTables::SetLogicalScreens({});
    // Makes sure that the first monitor's entry really is null now; otherwise the next pick would
    // not test the refusal.
    QCOMPARE(g_LogicalScreenRects[1], QRect());
    overlay = open();
    QVERIFY(overlay);
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(10, 10));
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(20, 20));
    // The overlay still opens and takes both presses, but the conversion fails and the last good
    // area stays.
    QCOMPARE(editor.GetScreenRect(), QRect(100, 100, 201, 101));

    // At 150 %, the logical picks are scaled onto the native desktop.
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1280, 720)});
    overlay = open();
    QVERIFY(overlay);
    // This time the lower right corner comes first. The result has to match the order used above:
    // 100 x 1.5 = 150, and 300 x 1.5 = 450 gives the width 301.
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(299, 199));
    SendToWidget(overlay, QEvent::MouseButtonPress, QPoint(100, 100));
    QCOMPARE(editor.GetScreenRect(), QRect(150, 150, 301, 151));
    QTRY_VERIFY(!editor.overlay());
    // The tables are global, so the scale goes back to 100 % for whatever runs afterwards.
    ScreenTables::SetLogicalScreens({QRect(0, 0, 1920, 1080)});

    // An editor that goes (its dialog closed by a device change) takes its overlay along.
    QPointer<SelectScreenArea> left;
    {
        ScreenSettingWidget gone(nullptr);
        gone.SetScreenInfo(screens.rects, screens.count, QRect(0, 0, 960, 540));
        QTest::mouseClick(gone.selectButton(), Qt::LeftButton);
        // A QPointer turns null when its object is destroyed, which makes the overlay's end
        // visible after the editor is gone.
        left = gone.overlay();
        QVERIFY(left);
    }
    // Waits because the overlay may be deleted through the event loop and not in the editor's
    // destructor itself.
    QTRY_VERIFY(!left);
}

// A drag that leaves the rubber ends at its last pixel; a click without movement emits nothing.
void DialogsTest::rubberDragEndsAtTheLastPixel()
{
    QWidget parent;
    parent.resize(200, 100);
    QRubber rubber(&parent);
    rubber.setGeometry(10, 20, 100, 50);
    parent.show();
    // Before the first drag the band covers the whole rubber, in the rubber's own coordinates.
    QCOMPARE(rubber.band()->geometry(), QRect(0, 0, 100, 50));
    QSignalSpy changed(&rubber, &QRubber::RubberRectChange);
    Drag(&rubber, QPoint(10, 10), QPoint(500, 500));
    QCOMPARE(changed.count(), 1);
    // The end (500, 500) is held at the last pixel of the 100 x 50 rubber, (99, 49), which gives
    // 99 - 10 + 1 = 90 by 49 - 10 + 1 = 40. The first argument is in the parent's coordinates,
    // moved by the rubber's corner (10, 20); the second is in the rubber's own.
    QCOMPARE(changed.at(0).at(0).toRect(), QRect(20, 30, 90, 40));
    QCOMPARE(changed.at(0).at(1).toRect(), QRect(10, 10, 90, 40));
    QVERIFY(rubber.band()->isHidden());
    // Backwards past the top-left.
    Drag(&rubber, QPoint(50, 20), QPoint(-30, -5));
    QCOMPARE(changed.count(), 2);
    // The end (-30, -5) is held at (0, 0) and the corners are put in order. Both end pixels count,
    // so 0 to 50 makes 51 and 0 to 20 makes 21.
    QCOMPARE(changed.at(1).at(1).toRect(), QRect(0, 0, 51, 21));
    SendToWidget(&rubber, QEvent::MouseButtonPress, QPoint(30, 30));
    SendToWidget(&rubber, QEvent::MouseButtonRelease, QPoint(30, 30));
    QCOMPARE(changed.count(), 2);

    // On the screen editor the drag sets the spin boxes in desktop pixels.
    const AreaScreens screens({QRect(0, 0, 1920, 1080)});
    ScreenSettingWidget editor(nullptr);
    editor.SetScreenInfo(screens.rects, screens.count, QRect(0, 0, 1920, 1080));
    // The rubber covers the desktop's preview exactly. 480 x 270 for 1920 x 1080 means that one
    // preview pixel stands for four desktop pixels.
    QCOMPARE(editor.rubber()->geometry(), QRect(60, 40, 480, 270));
    Drag(editor.rubber(), QPoint(0, 0), QPoint(239, 134));
    // Dragging from 0 to 239 covers 240 pixels, and 240 x 4 = 960; likewise 135 x 4 = 540.
    QCOMPARE(editor.GetScreenRect(), QRect(0, 0, 960, 540));
    QCOMPARE(editor.screenAreaPreview(), QRect(60, 40, 240, 135));

    // On the work editor in hundredths of an inch.
    WorkAreaSettingWidget work(nullptr);
    work.SetWorkAreaInfo(kAreaTablet, kAreaTablet, kAreaTabletPicture, kTabletPicture, 0);
    Drag(work.rubber(), QPoint(15, 11), QPoint(600, 600));
    // The end is held at (150, 110), so the drag covers 136 x 100 pixels. Scaled to the tablet
    // with integer division, this makes (99, 61, 900, 563).
    QCOMPARE(work.GetWorkRect(), QRect(15 * 1000 / 151, 11 * 625 / 111, 136 * 1000 / 151, 100 * 625 / 111));
}

void DialogsTest::workEditorCorrectionsAndPicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<int>("box"); // 0 TX, 1 TY, 2 TW, 3 TH
    QTest::addColumn<int>("value");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<QRect>("pictureGeometry");
    QTest::addColumn<QRect>("areaRect");

    // The usual picture lies at (160, 80). The active area passed in is shifted by 140 to (190,
    // 100, 151, 111), so that it falls onto the picture.
    const QRect small(160, 80, 205, 149);
    const QRect smallArea = kAreaTabletPicture.translated(140, 0);
    // 300 + 800 = 1100 overruns the width of 1000, so TX goes back to 200, the same rule as in the
    // screen editor.
    QTest::newRow("TW 800 with TX 300") << kTabletPicture << QRect(300, 0, 500, 625) << 2 << 800
                                        << QRect(200, 0, 800, 625) << small << smallArea;
    QTest::newRow("TH 625 with TY 100") << kTabletPicture << QRect(0, 100, 1000, 400) << 3 << 625
                                        << QRect(0, 0, 1000, 625) << small << smallArea;
    // 300 + 1000 runs past the right edge, and since the start was changed, TW is cut to 700.
    QTest::newRow("TX past the right cuts TW") << kTabletPicture << kAreaTablet << 0 << 300
                                               << QRect(300, 0, 700, 625) << small << smallArea;
    QTest::newRow("TY past the bottom cuts TH") << kTabletPicture << kAreaTablet << 1 << 25
                                                << QRect(0, 25, 1000, 600) << small << smallArea;
    // This picture brings its own geometry and area, although the test passes the same area
    // rectangle as for the others. A TW of 500 from 0 fits, so nothing is corrected.
    QTest::newRow("the large pen display") << kLargeDisplayPicture << kAreaTablet << 2 << 500
                                           << QRect(0, 0, 500, 625) << QRect(57, 2, 427, 269)
                                           << QRect(93, 37, 356, 203);
}

void DialogsTest::workEditorCorrectionsAndPicture()
{
    QFETCH(QString, picture);
    QFETCH(QRect, start);
    QFETCH(int, box);
    QFETCH(int, value);
    QFETCH(QRect, expected);
    QFETCH(QRect, pictureGeometry);
    QFETCH(QRect, areaRect);
    WorkareaSettingDlg dialog(nullptr);
    QCOMPARE(dialog.size(), QSize(611, 492));
    // The device may be null: the spin boxes, the picture and the preview work without a tablet,
    // and this test starts no capture.
    dialog.SetWorkAreaInfo(nullptr, kAreaTablet, start, kAreaTabletPicture, picture, 0);
    WorkAreaSettingWidget* editor = dialog.editor();
    QCOMPARE(editor->pictureGeometry(), pictureGeometry);
    QCOMPARE(editor->areaRect(), areaRect);
    // The rubber has to lie exactly on the active area, because its drags are scaled by that
    // rectangle.
    QCOMPARE(editor->rubber()->geometry(), areaRect);
    const AreaSpinBoxes& spins = editor->spinBoxes();
    QCOMPARE(QPoint(spins.x->minimum(), spins.x->maximum()), QPoint(0, 1000));
    QCOMPARE(QPoint(spins.height->minimum(), spins.height->maximum()), QPoint(1, 625));
    AreaSpin(spins, box)->setValue(value);
    QCOMPARE(dialog.GetWorkRect(), expected);
    // The expected preview comes from the model's own function. This checks that the editor passes
    // the current values and the right rectangles, not the formula itself.
    QCOMPARE(editor->workAreaPreview(), MappingModel::WorkAreaPreview(expected, kAreaTablet, areaRect));
}

// The pen capture: SetAreaOk from another thread fills the spin boxes and the dialog stays
// open; every way out ends a capture in progress (its first tap taken) with the mode off, the
// label hidden and the device's signal no longer reaching the dialog.
void DialogsTest::captureEndsOnEveryWayOut_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("ok") << "ok" << int(QDialog::Accepted);
    QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
    QTest::newRow("escape") << "escape" << int(QDialog::Rejected);
    QTest::newRow("closed by PenTabletChange") << "close" << int(QDialog::Rejected);
}

void DialogsTest::captureEndsOnEveryWayOut()
{
    QFETCH(QString, way);
    QFETCH(int, result);
    LanguageFolder language;
    language.Load("PreferMapping.TabeltHelpInfo1=Tap the upper-left corner\n");
    // Declared before the dialog and therefore destroyed after it, so the dialog's pointer to the
    // device stays valid throughout.
    CTablet tablet;
    WorkareaSettingDlg dialog(nullptr);
    dialog.SetWorkAreaInfo(&tablet, kAreaTablet, kAreaTablet, kAreaTabletPicture, kTabletPicture, 0);
    QSignalSpy shown(&dialog, &WorkareaSettingDlg::ShowHelpText);
    QSignalSpy hidden(&dialog, &WorkareaSettingDlg::HideHelpText);
    // Set once the second capture is under way. A failed check in the lambda leaves only the
    // lambda, so this flag shows afterwards whether the way out was really reached from a running
    // capture.
    bool answered = false;
    const int got = RunModal(dialog, [&] {
        QPushButton* setArea = dialog.editor()->setAreaButton();
        QTest::mouseClick(setArea, Qt::LeftButton);
        // The mode is an atomic because the device side uses it from another thread; load() and
        // store() go through the same field as the dialog does.
        QCOMPARE(tablet.m_bSetAreaMode.load(), CTablet::SetAreaOn);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toString(), QString("Tap the upper-left corner"));
        // Emitted from a thread other than the dialog's, so an automatic connection queues the
        // call. join() guarantees that the signal was sent, not that it was handled, hence the
        // waiting comparison below.
        std::thread([&tablet] { emit tablet.SetAreaOk(10, 20, 300, 200); }).join();
        QTRY_COMPARE(dialog.GetWorkRect(), QRect(10, 20, 300, 200));
        QVERIFY(dialog.isVisible());
        // The delivered area ends the capture by itself, so a new one needs another click on the
        // button.
        QVERIFY(!dialog.capturing());

        // A second capture, left after its first tap.
        QTest::mouseClick(setArea, Qt::LeftButton);
        QVERIFY(dialog.capturing());
        // Puts the device into the state after the first tap. The ways out have to reset this
        // value as well, not just SetAreaOn.
        tablet.m_bSetAreaMode.store(CTablet::SetAreaCornerTaken);
        answered = true;
        if (way == "ok")
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        else if (way == "cancel")
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        else if (way == "escape")
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.close();
    });
    QVERIFY(answered);
    QCOMPARE(got, result);
    QCOMPARE(tablet.m_bSetAreaMode.load(), CTablet::SetAreaOff);
    QVERIFY(!dialog.capturing());
    // One signal in total, counted over both captures and the way out.
    QCOMPARE(hidden.count(), 1);
    // A late answer from the device after the dialog has ended. A connection still in place would
    // queue it, and processEvents would then deliver it, so the unchanged rectangle shows that it
    // was cut.
    std::thread([&tablet] { emit tablet.SetAreaOk(1, 2, 3, 4); }).join();
    QCoreApplication::processEvents();
    QCOMPARE(dialog.GetWorkRect(), QRect(10, 20, 300, 200));
}

// One 1920 x 1080 monitor with the area (0, 0, 960, 540): the outline's left edge at (60, 107).
void DialogsTest::screenEditorGrab()
{
    const AreaScreens screens({QRect(0, 0, 1920, 1080)});
    ScreenSettingDialog dialog(nullptr);
    dialog.SetScreenInfo(screens.rects, screens.count, QRect(0, 0, 960, 540));
    // The preview is a quarter of the desktop: 960 / 4 = 240 and 540 / 4 = 135, starting at the
    // corner (60, 40) of the monitor's preview.
    QCOMPARE(dialog.editor()->screenAreaPreview(), QRect(60, 40, 240, 135));
    // grab() renders the widget into a pixmap without showing it. The positions below are pixels
    // of that image, so they match widget coordinates at a device pixel ratio of 1.
    const QImage grab = dialog.editor()->grab().toImage();
    // x 60 is the left edge and y 40 + 135 / 2 = 107 about half its height, away from the corners.
    // On a failure the colour found is printed.
    QVERIFY2(NearColour(grab.pixelColor(60, 107), kAreaDialogOutline, 4), qPrintable(grab.pixelColor(60, 107).name()));
    // A point inside the area, which spans x 60 to 299. The wide tolerance of 40 makes the check
    // stricter here: not even a similar colour may fill the area, only its outline may have it.
    QVERIFY(!NearColour(grab.pixelColor(150, 107), kAreaDialogOutline, 40));
    SaveDialogGrab(&dialog, QStringLiteral("screen-area-dialog"));

    WorkareaSettingDlg work(nullptr);
    work.SetWorkAreaInfo(nullptr, kAreaTablet, QRect(200, 100, 500, 300), kAreaTabletPicture, kTabletPicture, 0);
    const QRect preview = work.editor()->workAreaPreview();
    const QImage workGrab = work.editor()->grab().toImage();
    // The same test for the work area, with the point taken from the preview itself: its left edge
    // at half height.
    QVERIFY(NearColour(workGrab.pixelColor(preview.left(), preview.center().y()), kAreaDialogOutline, 4));
    SaveDialogGrab(&work, QStringLiteral("work-area-dialog"));
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
