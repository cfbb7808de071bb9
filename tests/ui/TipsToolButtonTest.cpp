// The help button and its note: where and when the note shows, when it goes away, which icon
// the button shows meanwhile, and the note's two kinds of text.

#include "AppTestUtil.h"

#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"

#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QtTest>

#include <utility>

using namespace AppTest;

namespace {

// Three clearly different colours stand for the three icons, so one pixel tells which file the
// button is showing.
const QColor kActive(200, 0, 0);
const QColor kInactive(0, 160, 0);
const QColor kDisabled(0, 0, 200);

// The colour at the middle of the button, where its icon lies.
QRgb IconColour(TipsToolButton& button)
{
    const QImage image = button.grab().toImage();
    // Half of the image's own size is the middle at any device pixel ratio. The icon is as large
    // as the button, so this point lies on it.
    return image.pixel(image.width() / 2, image.height() / 2);
}

} // namespace

class TipsToolButtonTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void disabledIconPath_data();
    void disabledIconPath();
    void pressShowsNoteUntilClickElsewhere();
    void noteStaysWhileHeld();
    void closedByTheWindow();
    void offsetMovesTheNote();
    void disabledIcon();
    void noteTextKinds_data();
    void noteTextKinds();
    void noteMadeLaterShowsWhatWasSet_data();
    void noteMadeLaterShowsWhatWasSet();

private:
    // Holds the icon files for the whole run and removes them when the test object is destroyed.
    QTemporaryDir m_Icons;
    QString m_ActivePath;
    QString m_InactivePath;
    QWidget* m_pWindow = nullptr;
    TipsToolButton* m_pButton = nullptr;
};

void TipsToolButtonTest::initTestCase()
{
    QVERIFY(m_Icons.isValid());
    // Gives back the path, or an empty string when saving failed, so the caller can check the
    // result in its own function: a QVERIFY in here would only leave the lambda.
    const auto write = [this](const QString& name, const QColor& colour) {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(colour);
        const QString path = m_Icons.filePath(name);
        return image.save(path) ? path : QString();
    };
    m_ActivePath = write("active.png", kActive);
    m_InactivePath = write("inactive.png", kInactive);
    QVERIFY(!m_ActivePath.isEmpty() && !m_InactivePath.isEmpty());
    // Only written and never handed to the button, which has to find it by the name it derives
    // from the inactive icon: "inactive.png" gives "inactive_disabled.png".
    QVERIFY(!write("inactive_disabled.png", kDisabled).isEmpty());
}

void TipsToolButtonTest::init()
{
    m_pWindow = new QWidget;
    m_pWindow->setGeometry(100, 120, 400, 300);
    m_pButton = new TipsToolButton(m_pWindow);
    m_pButton->setGeometry(150, 40, 24, 24);
    m_pButton->setIconSize(QSize(24, 24));
    m_pButton->SetIcons(m_ActivePath, m_InactivePath);
    m_pButton->SetTipsText("Disabling the buttons prevents accidental activation.", false);
    m_pButton->SetTipsSize(220, 88);
    m_pWindow->show();
    m_pWindow->activateWindow();
    // The note goes away when activation moves elsewhere, so each test has to start with the
    // window really active.
    QVERIFY(QTest::qWaitForWindowActive(m_pWindow));
}

void TipsToolButtonTest::cleanup()
{
    delete m_pWindow;
    m_pWindow = nullptr;
    m_pButton = nullptr;
}

void TipsToolButtonTest::disabledIconPath_data()
{
    QTest::addColumn<QString>("inactive");
    QTest::addColumn<QString>("disabled");
    QTest::newRow("resource") << ":/image/Res/Help-Info-Inactive.png" << ":/image/Res/Help-Info-Inactive_disabled.png";
    // Only the last ".png" is replaced, and only in lower case; a name that does not end in it
    // gets the whole "_disabled.png" added.
    QTest::newRow("last .png") << "a.png.png" << "a.png_disabled.png";
    QTest::newRow("no .png") << "icon" << "icon_disabled.png";
    QTest::newRow("upper case is not .png") << "icon.PNG" << "icon.PNG_disabled.png";
}

void TipsToolButtonTest::disabledIconPath()
{
    QFETCH(QString, inactive);
    QFETCH(QString, disabled);
    QCOMPARE(TipsToolButton::DisabledIconPath(inactive), disabled);
}

// The press alone opens the note, and the release neither closes it nor counts as a click. Only
// the loss of activation closes it.
void TipsToolButtonTest::pressShowsNoteUntilClickElsewhere()
{
    TipsWidget* note = m_pButton->GetTipsWidget();
    QCOMPARE(IconColour(*m_pButton), kInactive.rgb());
    QVERIFY(!note->isVisible());

    QSignalSpy clicked(m_pButton, &QToolButton::clicked);
    QTest::mousePress(m_pButton, Qt::LeftButton);
    QVERIFY(note->isVisible());
    // Without SetTipsOffset() the note's corner lies 6 px left of the button's and 16 px below it.
    QCOMPARE(note->pos(), m_pButton->mapToGlobal(QPoint(0, 0)) + QPoint(-6, 16));
    QCOMPARE(IconColour(*m_pButton), kActive.rgb());
    // The note must hold the activation first, otherwise there would be nothing for the other
    // window to take from it.
    QVERIFY(QTest::qWaitForWindowActive(note));

    QTest::mouseRelease(m_pButton, Qt::LeftButton);
    QVERIFY(note->isVisible());
    QCOMPARE(clicked.size(), 0);

    // Another window takes the activation: the note goes and the icon rests.
    QWidget elsewhere;
    // Clear of the window, which ends at x = 500, and so of the button and its note.
    elsewhere.setGeometry(600, 400, 100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    // The window system reports the change of activation later, so this has to be polled for.
    QTRY_VERIFY(!note->isVisible());
    QCOMPARE(IconColour(*m_pButton), kInactive.rgb());
}

// While the mouse button is down, both ways of closing the note must do nothing. After the release
// the same call closes it, which shows that the held button was what kept it open.
void TipsToolButtonTest::noteStaysWhileHeld()
{
    TipsWidget* note = m_pButton->GetTipsWidget();
    QTest::mousePress(m_pButton, Qt::LeftButton);
    m_pButton->setButtonStatus(false);
    m_pButton->OnHideDialog();
    QVERIFY(note->isVisible());
    QTest::mouseRelease(m_pButton, Qt::LeftButton);
    m_pButton->setButtonStatus(false);
    QVERIFY(!note->isVisible());
}

void TipsToolButtonTest::closedByTheWindow()
{
    TipsWidget* note = m_pButton->GetTipsWidget();
    // Opens the note without a mouse press, so no button is held and OnHideDialog() works at once.
    m_pButton->setButtonStatus(true);
    QVERIFY(note->isVisible());
    QCOMPARE(IconColour(*m_pButton), kActive.rgb());
    m_pButton->OnHideDialog();
    QVERIFY(!note->isVisible());
    QCOMPARE(IconColour(*m_pButton), kInactive.rgb());
}

void TipsToolButtonTest::offsetMovesTheNote()
{
    m_pButton->SetTipsOffset(22, -10);
    m_pButton->setButtonStatus(true);
    // The offset given replaces the default of (-6, 16) and is not added to it.
    QCOMPARE(m_pButton->GetTipsWidget()->pos(), m_pButton->mapToGlobal(QPoint(0, 0)) + QPoint(22, -10));
}

// Closing the note normally puts the inactive icon back, as closedByTheWindow() shows. On a
// disabled button that must not happen, and enabling it brings the inactive icon without a further
// call.
void TipsToolButtonTest::disabledIcon()
{
    m_pButton->setEnabled(false);
    QCOMPARE(IconColour(*m_pButton), kDisabled.rgb());
    // A note closed while the button is disabled leaves the disabled icon.
    m_pButton->OnHideDialog();
    QCOMPARE(IconColour(*m_pButton), kDisabled.rgb());
    m_pButton->setEnabled(true);
    QCOMPARE(IconColour(*m_pButton), kInactive.rgb());
}

void TipsToolButtonTest::noteTextKinds_data()
{
    QTest::addColumn<bool>("isLink");
    QTest::newRow("plain") << false;
    QTest::newRow("link") << true;
}

void TipsToolButtonTest::noteTextKinds()
{
    QFETCH(bool, isLink);
    const QString text = QStringLiteral("Read <a href=\"https://support.example.com/\">more</a>");
    m_pButton->SetTipsText(text, isLink);
    m_pButton->SetTipsSize(220, 156);
    // The note has to be open for the isVisible() checks below, since children of a hidden window
    // count as not visible.
    m_pButton->setButtonStatus(true);

    TipsWidget* note = m_pButton->GetTipsWidget();
    auto* edit = note->findChild<QTextEdit*>("TipsWidgetTextEdit");
    // A QLabel in spite of its object name. The names are what the test finds the parts by, so
    // renaming them in TipsWidget breaks the lookup.
    auto* label = note->findChild<QLabel*>("TipsWidgetTextEdit1");
    auto* frame = note->findChild<QWidget*>("TipsWidget1");
    QVERIFY(edit && label && frame);
    QCOMPARE(label->isVisible(), isLink);
    // The note holds both widgets all the time and shows just one of them, by the kind of text.
    QCOMPARE(edit->isVisible(), !isLink);
    if (isLink)
        QCOMPARE(label->text(), text);
    else
        QVERIFY(edit->isReadOnly());
    // The size set is the frame's, 220 x 156. The note is 10 px larger on each side, giving 240 x
    // 176, and the texts are 10 px smaller on each side, giving 200 x 136. The hidden one is sized
    // as well.
    QCOMPARE(note->size(), QSize(240, 176));
    QCOMPARE(frame->size(), QSize(220, 156));
    QCOMPARE(edit->size(), QSize(200, 136));
    QCOMPARE(label->size(), QSize(200, 136));
}

using TipsCall = std::pair<QString, bool>; // text, isLink; an empty text sets the size

void TipsToolButtonTest::noteMadeLaterShowsWhatWasSet_data()
{
    QTest::addColumn<QList<TipsCall>>("calls");
    // The empty text marks a call of SetTipsSize(180, 96), so no row can test an empty tips text.
    const TipsCall size{QString(), false};
    const TipsCall plainA{QStringLiteral("first plain"), false};
    const TipsCall plainB{QStringLiteral("second plain"), false};
    const TipsCall link{QStringLiteral("<a href=\"https://support.example.com/\">link</a>"), true};
    QTest::newRow("nothing set") << QList<TipsCall>{};
    QTest::newRow("size only") << QList<TipsCall>{size};
    QTest::newRow("plain, then size") << QList<TipsCall>{plainA, size};
    QTest::newRow("size, then link") << QList<TipsCall>{size, link};
    QTest::newRow("plain replaced") << QList<TipsCall>{plainA, plainB};
    // The rows that change the kind of text check that a note made afterwards shows the same
    // widget as one that went through each change.
    QTest::newRow("plain, then link") << QList<TipsCall>{plainA, link};
    QTest::newRow("link, then plain") << QList<TipsCall>{link, plainA, size};
    QTest::newRow("plain, link, plain") << QList<TipsCall>{plainA, link, plainB};
}

// The note is made when first asked for: what was set before shows as on a note made at once.
void TipsToolButtonTest::noteMadeLaterShowsWhatWasSet()
{
    QFETCH(QList<TipsCall>, calls);
    // Both lie on the stack with the window as parent. They are gone before cleanup() deletes the
    // window, so it does not delete them again.
    TipsToolButton early(m_pWindow);
    TipsToolButton late(m_pWindow);
    // This note exists before the calls and takes each one as it comes. The other is first asked
    // for after the last call and must be brought to the same state from what its button kept.
    early.GetTipsWidget();
    for (TipsToolButton* button : {&early, &late}) {
        for (const TipsCall& call : calls) {
            if (call.first.isEmpty())
                button->SetTipsSize(180, 96);
            else
                button->SetTipsText(call.first, call.second);
        }
    }
    const TipsWidget* made[2] = {early.GetTipsWidget(), late.GetTipsWidget()};
    const auto* earlyEdit = made[0]->findChild<QTextEdit*>("TipsWidgetTextEdit");
    const auto* lateEdit = made[1]->findChild<QTextEdit*>("TipsWidgetTextEdit");
    const auto* earlyLabel = made[0]->findChild<QLabel*>("TipsWidgetTextEdit1");
    const auto* lateLabel = made[1]->findChild<QLabel*>("TipsWidgetTextEdit1");
    QVERIFY(earlyEdit && lateEdit && earlyLabel && lateLabel);
    QCOMPARE(lateEdit->toHtml(), earlyEdit->toHtml());
    // Neither note is ever opened, so isVisible() would be false on both sides and compare
    // nothing.
    QCOMPARE(lateEdit->isHidden(), earlyEdit->isHidden());
    QCOMPARE(lateLabel->text(), earlyLabel->text());
    QCOMPARE(lateLabel->isHidden(), earlyLabel->isHidden());
    QCOMPARE(made[1]->size(), made[0]->size());
    QCOMPARE(lateEdit->size(), earlyEdit->size());
    // Compares the heights both notes work out for the same argument, which could differ even
    // where the present sizes agree.
    QCOMPARE(made[1]->FittedHeight(200), made[0]->FittedHeight(200));
}

QTEST_MAIN(TipsToolButtonTest)
#include "TipsToolButtonTest.moc"
