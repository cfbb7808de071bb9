// The dial's small widgets on the offscreen platform: the summary row's swatch, texts, hover
// and click; the ring preview's colours and drawing; the mode-order strip; the ring-function
// and options menus with their entries, the ids a choice reports and their placement.

#include "tests/ui/AppTestUtil.h"

#include "ui/remote/DialClickSeqSettiOptionMenuList.h"
#include "ui/remote/RemoteDialClickSeqWidget.h"
#include "ui/remote/RemoteRingWidget.h"
#include "ui/remote/SequenceModeWidget.h"
#include "ui/remote/ZoomComboList.h"
#include "ui/widgets/FixLengTextLabel.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;

namespace {

// Sends the event with sendEvent, so the target has handled it before the helper returns and the
// next line of a test can check the result. No real pointer has to move, which keeps the tests
// independent of where the pointer is.
void sendEnter(QWidget* target)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(target, &event);
}

void sendLeave(QWidget* target)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(target, &event);
}

// Qt::NoButton is the set of buttons still held: at a release the left button is already up, so it
// is named only as the button that caused the event.
bool sendRelease(QWidget* target)
{
    QMouseEvent event(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
    return event.isAccepted();
}

// A separator becomes 0, so one comparison checks both the order of the entries and where the
// separators stand. An entry without data would also read as 0, so entries need ids other than 0
// to be told from separators.
QList<int> dialMenuIds(const QMenu* menu)
{
    QList<int> ids;
    for (const QAction* action : menu->actions())
        ids << (action->isSeparator() ? 0 : action->data().toInt());
    return ids;
}

// Separators are left out here, so an index in this list is not the same as an index in
// dialMenuIds once a separator has come before.
QStringList dialMenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    return texts;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot with the
// suffix _data first to fill the rows of the test it is named after. A renamed test therefore
// needs its data slot renamed with it.
class DialWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void rowSwatchKeepsColourText_data();
    void rowSwatchKeepsColourText();
    void rowHoverAndClick_data();
    void rowHoverAndClick();
    void rowModeName_data();
    void rowModeName();
    void ringGlowAlpha_data();
    void ringGlowAlpha();
    void ringPaintsGlowThenRing();
    void sequenceOrder_data();
    void sequenceOrder();
    void zoomMenuEntries();
    void optionMenuEntries_data();
    void optionMenuEntries();
    void menusReportTheTriggeredEntry();
    void menusKeepTheirRightEdge();
};

void DialWidgetsTest::rowSwatchKeepsColourText_data()
{
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("gradient");
    QTest::newRow("white") << "border:2px solid #FFFFFF;" << true;
    QTest::newRow("magenta") << "border:2px solid #FF00AA;" << false;
    // Only after the first character: a text that starts with it is no border colour.
    QTest::newRow("white first") << "#FFFFFF" << false;
    // No colour at all: the row keeps the one it had.
    QTest::newRow("no colour") << "border:2px solid;" << false;
}

// Sets a green text first and then the row's text, so a refused colour can be told from one that
// was taken. With "border:2px solid;" there is no '#', so the swatch and the hover signal must
// both still give the green text.
void DialWidgetsTest::rowSwatchKeepsColourText()
{
    QFETCH(QString, colour);
    QFETCH(bool, gradient);
    const QString before = QStringLiteral("border:2px solid #00FF00;");
    const bool taken = colour.contains('#');
    RemoteDialClickSeqWidget row(2);
    row.SetColor(before);
    row.SetColor(colour);
    const QString swatch = row.GetForm().RemoteSeModeLabel0->styleSheet();
    // White is drawn as a gradient with a grey stop instead of its own text, so its style sheet is
    // only searched for fragments. The other rows compare the whole sheet.
    QCOMPARE(swatch.contains("qradialgradient") && swatch.contains("rgba(195,195,195,1)"), gradient);
    if (!gradient)
        QCOMPARE(swatch, taken ? colour : before);
    QSignalSpy hover(&row, &RemoteDialClickSeqWidget::DialSeqWidgetHover);
    sendEnter(row.GetForm().RemoteSeModeWidget);
    QCOMPARE(hover.count(), 1);
    // The signal carries the colour text as it was set, even for white, where the swatch's style
    // sheet is a different text.
    QCOMPARE(hover.at(0).at(0).toString(), taken ? colour : before);
}

void DialWidgetsTest::rowHoverAndClick_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled") << true;
    QTest::newRow("disabled") << false;
}

// Runs the same pointer sequence on an enabled and a disabled row. Disabling changes the look and
// silences the hover signal, but the row still tracks the pointer and still reports a click.
void DialWidgetsTest::rowHoverAndClick()
{
    QFETCH(bool, enabled);
    QWidget page;
    auto* row = new RemoteDialClickSeqWidget(1, &page);
    row->SetModeNumber(3);
    row->SetColor("border:2px solid #FF00AA;");
    row->SetModeEnabled(enabled);
    // isVisible is true only when the parents are shown too, so the page has to be up before the
    // two swatch labels are compared.
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const RemoteDialClickSeqWidget::Form& f = row->GetForm();
    QCOMPARE(f.RemoteSeModeLabel0->isVisible(), enabled);
    QCOMPARE(f.RemoteSeModeLabel01->isVisible(), !enabled);
    QCOMPARE(f.RemoteSeModeLabel1->styleSheet(), enabled ? "color:rgba(0,0,0,1);" : "color:rgba(0,0,0,0.3);");
    QCOMPARE(f.RemoteSeModeLabel2->styleSheet(),
             enabled ? "color:rgba(102,102,102,1);" : "color:rgba(102,102,102,0.8);");
    QCOMPARE(f.RemoteSeModeWidget->styleSheet(),
             enabled ? "background: rgba(255,255,255,1);" : "background: rgba(255,255,255,0.8);");

    QSignalSpy hover(row, &RemoteDialClickSeqWidget::DialSeqWidgetHover);
    QSignalSpy leave(row, &RemoteDialClickSeqWidget::DialSeqWidgetLeave);
    QSignalSpy press(row, &RemoteDialClickSeqWidget::DialSeqWidgetMousePress);
    // A release without a hover before it is no click (the leave ends one that showing the
    // page under the pointer may have started).
    sendLeave(f.RemoteSeModeWidget);
    sendRelease(f.RemoteSeModeWidget);
    QCOMPARE(press.count(), 0);
    sendEnter(f.RemoteSeModeWidget);
    // Only the signal depends on the enabled state: the hovered flag and the frame colour checked
    // next apply to both rows.
    QCOMPARE(hover.count(), enabled ? 1 : 0);
    QVERIFY(row->Hovered());
    QVERIFY(row->styleSheet().contains("rgba(254, 191, 0, 0.3)"));
    sendRelease(f.RemoteSeModeWidget);
    QCOMPARE(press.count(), 1);
    // The click reports the number given to SetModeNumber, 3, and not the 1 passed to the
    // constructor.
    QCOMPARE(press.at(0).at(0).toInt(), 3);
    sendLeave(f.RemoteSeModeWidget);
    // One leave comes from the event sent before the first release and one from the line above.
    // Both are reported, although no hover preceded the first one here.
    QCOMPARE(leave.count(), 2);
    QVERIFY(!row->Hovered());
    QCOMPARE(row->styleSheet(), "QWidget#RemoteSeModeWidget2{border: 0px;};");
    // The leave has ended the hover, so this release adds no click and the count stays at 1.
    sendRelease(f.RemoteSeModeWidget);
    QCOMPARE(press.count(), 1);
}

void DialWidgetsTest::rowModeName_data()
{
    QTest::addColumn<QByteArray>("languageLines");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("own name") << QByteArray("ClickSeqSetDial.Mode%d=Modus %d\n") << "Brush" << "Brush";
    QTest::newRow("no language text") << QByteArray() << "" << "Mode 3";
    QTest::newRow("language text") << QByteArray("ClickSeqSetDial.Mode%d=Modus %d\n") << "" << "Modus 3";
}

// A name of the mode's own wins over the language text. With an empty name the %d of the text is
// filled with the row's number: 3 gives "Modus 3", or "Mode 3" when the language has no such line.
void DialWidgetsTest::rowModeName()
{
    QFETCH(QByteArray, languageLines);
    QFETCH(QString, name);
    LanguageFolder language;
    language.Load(languageLines);
    RemoteDialClickSeqWidget row(3);
    row.SetModeName(name);
    row.SetFunctionText("Zoom");
    QTEST(row.GetForm().RemoteSeModeLabel1->GetFullText(), "shown");
    QCOMPARE(row.GetForm().RemoteSeModeLabel2->GetFullText(), QStringLiteral("Zoom"));
}

// The expected glow is a fifth of the ring's alpha, rounded down: 168 / 5 = 33.6 gives 33 and 56 /
// 5 = 11.2 gives 11.
void DialWidgetsTest::ringGlowAlpha_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("glow");
    QTest::newRow("level 3") << 168 << 33;
    QTest::newRow("level 1") << 56 << 11;
    QTest::newRow("level 0") << 0 << 0;
}

void DialWidgetsTest::ringGlowAlpha()
{
    QFETCH(int, alpha);
    RemoteRingWidget ring;
    ring.resize(144, 144);
    ring.SetColor(QColor(0, 170, 255, alpha));
    QTEST(ring.GlowColor().alpha(), "glow");
    // QColor::rgb() gives an opaque value whatever the alpha, so this compares only red, green and
    // blue. The alpha is checked separately above.
    QCOMPARE(ring.GlowColor().rgb(), QColor(0, 170, 255).rgb());
    QCOMPARE(ring.RingColor().alpha(), alpha);
    // The diameter stays 4 below the widget's side of 144, which leaves 2 pixels free on each
    // side.
    QCOMPARE(ring.Diameter(), 140);
}

void DialWidgetsTest::ringPaintsGlowThenRing()
{
    QWidget back;
    back.setStyleSheet("background: white;");
    back.resize(144, 144);
    auto* ring = new RemoteRingWidget(&back);
    ring->setGeometry(0, 0, 144, 144);
    back.show();
    QVERIFY(QTest::qWaitForWindowExposed(&back));
    const QImage before = ring->grab().toImage();
    // Before a colour the ring has no size: nothing shows.
    QCOMPARE(before.pixelColor(141, 72), before.pixelColor(0, 0));
    // The ring is 140 wide in a widget of 144, so it spans about x 2 to 142, and the pixel at x
    // 141, half way down, lies on its right edge. The pixel at (72, 72) is the centre, which has
    // to stay unpainted.
    ring->SetColor(QColor(255, 0, 0, 168));
    // Grabs the parent and not the ring, so that the translucent colour is blended over the white
    // background.
    const QImage image = back.grab().toImage();
    SaveGrab(image, "dial-ring");
    const QColor edge = image.pixelColor(141, 72);
    // Red at alpha 168 over white keeps red at 255 and brings green down to 255 - 168 = 87, a
    // difference of 168. The limit of 100 leaves room for a softened edge.
    QVERIFY2(edge.red() - edge.green() > 100, qPrintable(edge.name()));
    QCOMPARE(image.pixelColor(72, 72), image.pixelColor(0, 0));
}

// In the rows with a repeated or out-of-range place the expected result is the order 2, 1, 4, 3
// that the test sets beforehand, since a bad order is refused as a whole.
void DialWidgetsTest::sequenceOrder_data()
{
    QTest::addColumn<QList<unsigned>>("order");
    QTest::addColumn<QList<int>>("after");
    const QList<int> swapped{ 2, 1, 4, 3 };
    QTest::newRow("permutation") << QList<unsigned>{ 2, 1, 4, 3 } << swapped;
    QTest::newRow("repeated place") << QList<unsigned>{ 1, 1, 3, 4 } << swapped;
    QTest::newRow("place 0") << QList<unsigned>{ 0, 1, 2, 3 } << swapped;
    QTest::newRow("place 5") << QList<unsigned>{ 5, 1, 2, 3 } << swapped;
    QTest::newRow("reversed") << QList<unsigned>{ 4, 3, 2, 1 } << QList<int>{ 4, 3, 2, 1 };
}

void DialWidgetsTest::sequenceOrder()
{
    QFETCH(QList<unsigned>, order);
    QFETCH(QList<int>, after);
    SequenceModeWidget strip;
    QCOMPARE(strip.size(), QSize(253, 121));
    // Argument i is the place of mode i, counted from 1. Mode 0 goes to place 2 at x 72 and mode 1
    // to place 1 at x 32, so neighbouring places are 40 pixels apart.
    QVERIFY(strip.SetOrder(2, 1, 4, 3));
    QCOMPARE(strip.ModeLabel(0)->pos(), QPoint(72, 49));
    QCOMPARE(strip.ModeLabel(1)->pos(), QPoint(32, 49));
    strip.SetOrder(order[0], order[1], order[2], order[3]);
    QList<int> places;
    for (int i = 0; i < SequenceModeWidget::kModeCount; ++i)
        places << strip.GetOrder(i);
    QCOMPARE(places, after);
    // Reordering moves the labels and leaves their texts alone: label i shows i + 1 wherever it
    // stands.
    for (int i = 0; i < SequenceModeWidget::kModeCount; ++i)
        QCOMPARE(strip.ModeLabel(i)->text(), QString::number(i + 1));
}

void DialWidgetsTest::zoomMenuEntries()
{
    ZoomComboList list;
    QCOMPARE(list.Menu()->objectName(), QStringLiteral("ZoomComboListMenu"));
    QCOMPARE(list.Menu()->minimumWidth(), 232);
    // The ids do not follow the order of display: Zoom comes first with id 2 and Scroll second
    // with id 1. The 0 marks the separator before the reset entry, which the text list below
    // leaves out.
    QCOMPARE(dialMenuIds(list.Menu()), (QList<int>{ 2, 1, 3, 4, 5, 0, 6 }));
    QCOMPARE(dialMenuTexts(list.Menu()),
             (QStringList{ "Zoom", "Scroll", "Rotate", "Keystroke...", "Disable", "Reset to Default" }));
}

void DialWidgetsTest::optionMenuEntries_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("enabled") << true
                             << QStringList{ "Rename \"A\"", "Disable \"A\"", "Reset All Sets to Defaults" };
    QTest::newRow("disabled") << false
                              << QStringList{ "Rename \"A\"", "Enable \"A\"", "Reset All Sets to Defaults" };
}

void DialWidgetsTest::optionMenuEntries()
{
    QFETCH(bool, enabled);
    DialClickSeqSettiOptionMenuList list("A");
    QCOMPARE(list.Menu()->objectName(), QStringLiteral("RemoteCustomizeMenu"));
    QCOMPARE(list.Menu()->minimumWidth(), 231);
    QCOMPARE(dialMenuIds(list.Menu()), (QList<int>{ 11, 3, 0, 5, 0, 10 }));
    list.SetEnabledState(enabled);
    QTEST(dialMenuTexts(list.Menu()), "texts");
    QCOMPARE(list.Entries().size(), 3);
}

void DialWidgetsTest::menusReportTheTriggeredEntry()
{
    LanguageFolder language;
    // A language whose texts of two entries are the same.
    language.Load("RemoteRing.1=Drehen\nRemoteRing.3=Drehen\nRemoteOptionMenu.11=Umbenennen\n");
    ZoomComboList zoom;
    QSignalSpy zoomChoice(&zoom, &ZoomComboList::MenuSelected);
    // Picks the entry by its id, because the loaded language gives two entries the text "Drehen"
    // and a search by text could trigger the wrong one.
    for (QAction* action : zoom.Menu()->actions()) {
        if (action->data().toInt() == ZoomComboList::RotateId)
            action->trigger();
    }
    QCOMPARE(zoomChoice.count(), 1);
    QCOMPARE(zoomChoice.at(0).at(0).toString(), QStringLiteral("Drehen"));
    QCOMPARE(zoomChoice.at(0).at(1).toInt(), int(ZoomComboList::RotateId));

    // A mode named like an entry's text: each entry still reports its own id.
    DialClickSeqSettiOptionMenuList options("A");
    // Takes the text of the first entry for a new one with id 12. Both are triggered below, the
    // new one first, and only the id in the signal's second argument tells them apart.
    options.CreateActionToMenu(12, options.Entries().at(0).action->text());
    // An empty text takes the language text of the family's key.
    options.CreateActionToMenu(11, QString());
    QCOMPARE(options.Entries().last().action->text(), QStringLiteral("Umbenennen"));
    QSignalSpy optionChoice(&options, &DialClickSeqSettiOptionMenuList::MenuSelected);
    options.Entries().at(4).action->trigger();
    options.Entries().at(0).action->trigger();
    QCOMPARE(optionChoice.count(), 2);
    QCOMPARE(optionChoice.at(0).at(1).toInt(), 12);
    QCOMPARE(optionChoice.at(1).at(1).toInt(), int(DialClickSeqSettiOptionMenuList::RenameId));
}

void DialWidgetsTest::menusKeepTheirRightEdge()
{
    // A long mode name or a language's longer texts widen the menu.
    DialClickSeqSettiOptionMenuList wide("A");
    // With a width of 300 instead of the minimum, the menu has to move left by the difference to
    // keep its right edge where a menu of minimum width would have it.
    wide.Menu()->setFixedWidth(300);
    wide.Menu()->popup(QPoint(400, 100));
    QVERIFY(QTest::qWaitForWindowExposed(wide.Menu()));
    // QRect::right() is left + width - 1, so 1 is added to get the edge itself.
    QCOMPARE(wide.Menu()->geometry().right() + 1, 400 + DialClickSeqSettiOptionMenuList::kMenuMinimumWidth);
    QCOMPARE(wide.Menu()->y(), 100);
    wide.Menu()->close();

    // A menu at its minimum width needs no shift and opens exactly at the point asked for.
    ZoomComboList narrow;
    narrow.Menu()->popup(QPoint(300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(narrow.Menu()));
    QCOMPARE(narrow.Menu()->pos(), QPoint(300, 200));
    narrow.Menu()->close();
}

// Returns the test as a QObject owned by the caller, which can run it without knowing the class
// declared in this source file.
std::unique_ptr<QObject> NewDialWidgetsTest()
{
    return std::make_unique<DialWidgetsTest>();
}

#include "DialWidgetsTest.moc"
