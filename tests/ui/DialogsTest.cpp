// The dialog base (drag by the top band, centring on the opener) and the three message boxes:
// their texts in every mode, with and without a language file, and their results when run
// modally (answered from a timer).

#include "AppTestUtil.h"

#include "ui/dialogs/ApplyToAllAPP.h"
#include "ui/dialogs/PentabletDialog.h"
#include "ui/dialogs/TitleMessageBox.h"
#include "ui/dialogs/WireHPMessage.h"
#include "ui/language/SupportArticles.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace AppTest;

namespace {

// Sends a mouse event at a global position, as the dialog receives it.
void SendMouse(QWidget* widget, QEvent::Type type, const QPoint& global)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(global - widget->pos()), QPointF(global), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

const QString kOverwritePressure =
    "Are you sure you want to overwrite the current pressure settings for all applications?";
const QString kImport = "The imported User Settings file will completetly overwrite the current settings for "
                        "your devices.\n\n Are you sure you want to overwrite your current User Settings?";
const QString kHidden = QStringLiteral("(hidden)");

} // namespace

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
};

void DialogsTest::dialogIsTopLevelFramelessAndOnTop()
{
    QWidget opener;
    ApplyToAllAPP box(&opener);
    QVERIFY(!box.parent());
    QVERIFY(box.isWindow());
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(box.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(box.size(), QSize(432, 275));

    WireHPMessage notice(&opener);
    QVERIFY(notice.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    QVERIFY(notice.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(notice.size(), QSize(590, 357));
}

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
    box.move(300, 200);
    const QPoint start = box.pos() + QPoint(50, pressY);
    SendMouse(&box, QEvent::MouseButtonPress, start);
    SendMouse(&box, QEvent::MouseMove, start + QPoint(10, -5));
    QCOMPARE(box.pos(), moves ? QPoint(310, 195) : QPoint(300, 200));

    // Released, the dialog no longer follows the mouse.
    SendMouse(&box, QEvent::MouseButtonRelease, start + QPoint(10, -5));
    const QPoint after = box.pos();
    SendMouse(&box, QEvent::MouseMove, start + QPoint(30, 5));
    QCOMPARE(box.pos(), after);
}

void DialogsTest::dragIgnoresJumps()
{
    ApplyToAllAPP box(nullptr);
    box.move(300, 200);
    QPoint mouse = box.pos() + QPoint(40, 20);
    SendMouse(&box, QEvent::MouseButtonPress, mouse);

    mouse += QPoint(60, 41);   // 101 pixels at once
    SendMouse(&box, QEvent::MouseMove, mouse);
    QCOMPARE(box.pos(), QPoint(300, 200));

    mouse += QPoint(3, 4);     // the next small step continues from the new position
    SendMouse(&box, QEvent::MouseMove, mouse);
    QCOMPARE(box.pos(), QPoint(303, 204));

    mouse += QPoint(-60, 40);  // exactly 100 is followed
    SendMouse(&box, QEvent::MouseMove, mouse);
    QCOMPARE(box.pos(), QPoint(243, 244));
}

void DialogsTest::moveToParentCenter_data()
{
    QTest::addColumn<QRect>("parent");   // null: no parent
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("no parent") << QRect() << QPoint(77, 66);
    QTest::newRow("larger parent") << QRect(100, 50, 1016, 755) << QPoint(100 + 292, 50 + 240);
    // Integer division toward zero: (401 - 432) / 2 is -15, (300 - 275) / 2 is 12.
    QTest::newRow("narrower parent") << QRect(200, 100, 401, 300) << QPoint(200 - 15, 100 + 12);
}

void DialogsTest::moveToParentCenter()
{
    QFETCH(QRect, parent);
    QFETCH(QPoint, expected);
    QWidget opener;
    if (!parent.isNull()) {
        opener.setGeometry(parent);
        opener.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opener));
    }
    ApplyToAllAPP box(parent.isNull() ? nullptr : &opener);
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

    const QRect message(50, 83, 331, 71);
    const int centred = int(Qt::AlignHCenter);
    QTest::newRow("0") << 0 << "" << kOverwritePressure << "Overwrite" << "Cancel" << message << centred;
    QTest::newRow("1, name") << 1 << "Pen Tablet" << "\nAre you sure to reset Pen Tablet's settings in this page?"
                             << "RESET" << "Cancel" << message << centred;
    QTest::newRow("1, no name") << 1 << "" << "\nAre you sure to reset ###'s settings in this page?" << "RESET"
                                << "Cancel" << message << centred;
    QTest::newRow("2") << 2 << "x" << "Are you sure to reset all these Tabs's settings?" << "RESET" << "Cancel"
                       << message << centred;
    QTest::newRow("3") << 3 << "" << "Are you sure to reset all settings in every page for current Application?"
                       << "RESET" << "Cancel" << message << centred;
    QTest::newRow("4") << 4 << "" << "Saved." << "OK" << kHidden << message << centred;
    QTest::newRow("5") << 5 << "" << "Are you sure you want to remove the selected application?" << "Remove"
                       << "Cancel" << message << centred;
    QTest::newRow("6") << 6 << "" << kImport << "Import" << "Cancel" << QRect(40, 60, 351, 98) << int(Qt::AlignLeft);
    QTest::newRow("7") << 7 << "" << QString::fromUtf8("Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?")
                       << "YES" << "NO" << message << centred;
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
    box.show();
    box.SetTipsType(type, name);
    if (type == ApplyToAllAPP::Notice)
        box.SetTipsText("Saved.");
    const ApplyToAllAPP::Form& form = box.GetForm();
    QCOMPARE(form.ApplyTextEdit->toPlainText(), message);
    QCOMPARE(form.ApplyTextEdit->geometry(), textGeometry);
    QCOMPARE(int(form.ApplyTextEdit->document()->lastBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask),
             alignment);
    QVERIFY(form.ApplyTextEdit->isReadOnly());
    QCOMPARE(form.ApplyAPP_ok->text(), ok);
    QVERIFY(form.ApplyAPP_ok->isVisible());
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
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("ok");
    QTest::addColumn<QString>("cancel");

    const QByteArray german = "Common.cancel=Abbrechen\nCommon.Reset=ZUR\xC3\x9C" "CKSETZEN\n"
                              "Common.ResetTips1=### zur\xC3\xBC" "cksetzen?\nPenPresDialog.OverWrite=\xC3\x9C" "berschreiben\n"
                              "Common.Remove=Entfernen\n";
    QTest::newRow("0") << german << 0 << kOverwritePressure << QString::fromUtf8("\xC3\x9C" "berschreiben") << "Abbrechen";
    QTest::newRow("1") << german << 1 << QString::fromUtf8("Pen Tablet zur\xC3\xBC" "cksetzen?")
                       << QString::fromUtf8("ZUR\xC3\x9C" "CKSETZEN") << "Abbrechen";
    QTest::newRow("7") << german << 7 << QString::fromUtf8("Are you sure you want to remove \u201cPen Tablet\u201d form connection slot 1?")
                       << "Entfernen" << "Abbrechen";

    // A file without "Common.cancel": the form's "Cancel" stays, mode 7 says "NO".
    const QByteArray noCancel = "Common.ok=Weiter\nCommon.cancel=\n";
    for (int type : { 0, 1, 2, 3, 5, 6 })
        QTest::addRow("no cancel text, %d", type) << noCancel << type << QString() << QString() << "Cancel";
    QTest::newRow("no cancel text, 7") << noCancel << 7 << QString() << "YES" << "NO";
    QTest::newRow("no cancel text, 4") << noCancel << 4 << QString() << "Weiter" << kHidden;
}

void DialogsTest::applyToAllLanguageTexts()
{
    QFETCH(QByteArray, lines);
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, ok);
    QFETCH(QString, cancel);

    LanguageFolder folder;
    folder.Load(lines);
    ApplyToAllAPP box(nullptr);
    box.show();
    box.SetTipsType(type, "Pen Tablet");
    const ApplyToAllAPP::Form& form = box.GetForm();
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

    QTest::newRow("1") << QByteArray() << 1 << "App Already Added"
                       << "This application has already been added to your app bar." << "CANCEL" << "Go Back";
    QTest::newRow("2") << QByteArray() << 2 << "Overwrite Settings"
                       << "Are you sure you want to import and overwrite your current settings? This action cannot be undone."
                       << "IMPORT" << "Go Back";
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
    folder.Load(lines);
    TitleMessageBox box(nullptr);
    box.show();
    box.SetTipsType(type, "ignored");
    const TitleMessageBox::Form& form = box.GetForm();
    QCOMPARE(form.TitleMessageBoxTitle->text(), title);
    QCOMPARE(form.TitleMessageBoxText->text(), text);
    QCOMPARE(form.TitleMessageBox_ok->text(), ok);
    QCOMPARE(form.TitleMessageBox_cancel->text(), cancel);
    QVERIFY(form.TitleMessageBox_cancel->isVisible());
    QVERIFY(form.TitleMessageBoxText->wordWrap());
}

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
    QDialog* d = dialog.get();
    const int got = RunModal(*d, [d, answer] {
        if (answer.isEmpty()) {
            QTest::keyClick(d, Qt::Key_Escape);
            return;
        }
        auto* button = d->findChild<QPushButton*>(answer);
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

    const QString anchor = "<a style='color:darkblue;'  href=\"" + SupportArticles::kWiredConnection
        + "\">Learn more</a>";
    QTest::newRow("no language file")
        << QByteArray() << "Action Needed" << "Change to wired connection." << QString::fromUtf8("Don\u2019t show this again")
        << "OK"
        << "<font>Remove wireless dongle and switch to wired connection via the USB cable that came with your device. "
           "This is necessary for certain remote working environments." + anchor + "</font>";
    QTest::newRow("texts without NewDriverNeeds.Tips3")
        << QByteArray("WiredConnection.Title=Aktion\nWiredConnection.Tips2=Kabel.\nWiredConnection.Tips1=Nie wieder\n"
                      "Common.ok=Gut\nWiredConnection.Tips3=Bitte Kabel nutzen.\n")
        << "Aktion" << "Kabel." << "Nie wieder" << "Gut" << "Bitte Kabel nutzen.";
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
    QVERIFY(!form.WiredConnectionTips3->openExternalLinks());
    QVERIFY(!message.m_bDontShowAgain);
}

void DialogsTest::wiredConnectionDontShowAgain()
{
    WireHPMessage message(nullptr);
    const int result = RunModal(message, [&message] {
        QCheckBox* box = message.GetForm().WiredConnectionTips1;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        QTest::mouseClick(message.GetForm().MissAppContinuePushButton, Qt::LeftButton);
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(message.m_bDontShowAgain);
}

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
