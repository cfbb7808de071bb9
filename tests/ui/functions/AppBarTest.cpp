// The application bar and the application rename dialog on the offscreen platform: pages and
// arrows as entries come and go, the selection by click, by index and after a deletion, the
// entries the bar refuses, the icons, and the rename dialog's limits.

#include "tests/ui/AppTestUtil.h"

#include "ui/functions/EditAppDialog.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/widgets/QTextIconButton.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>

using namespace AppTest;

namespace {

// A single plain colour lets one pixel tell whether a button shows an icon from the tests' source
// or a picture of the bar's own.
const QColor kFixedIconColour(200, 30, 30);

// The number is the entry's place in the bar counted from 1, with the catch-all entry as 1. So
// AppPath(11) is the 11th entry, at index 10 of GetAppList(), and app1.exe is not added by Fill().
QString AppPath(int n)
{
    return QStringLiteral("C:\\Apps\\app%1.exe").arg(n);
}

// A bar of count entries (the catch-all entry and count - 1 applications).
void Fill(QAppItemWidget& bar, int count)
{
    // Starts after the entries already present, so repeated calls top the bar up: Fill(bar, 10)
    // followed by Fill(bar, 11) adds app11.exe alone. A count already reached adds nothing.
    for (int n = bar.GetItemCount() + 1; n <= count; ++n)
        QVERIFY(bar.AddAppItem(AppPath(n)));
}

// The tests' icon source: none for a path with "noicon" in it, else a square of
// kFixedIconColour.
QIcon FixedIcon(const QString& path)
{
    QPixmap fixed(40, 40);
    fixed.fill(kFixedIconColour);
    return path.contains(QStringLiteral("noicon")) ? QIcon() : QIcon(fixed);
}

// Renders the icon at 40 by 40 and reads the pixel at its centre, which is enough because the
// tests' icons are filled with one colour.
QColor IconColour(const QTextIconButton* button)
{
    return button->icon().pixmap(QSize(40, 40)).toImage().pixelColor(20, 20);
}

// A shown window with the bar in it, ready for clicks and visibility checks. The bar is created
// before the window is shown, because a child added to a window that is already visible stays
// hidden until it is shown itself.
struct BarHost {
    BarHost()
    {
        window.resize(700, 100);
        bar = new QAppItemWidget(&window);
        bar->setGeometry(14, 0, 650, 78);
        window.show();
    }
    QWidget window;
    // Owned by the window as its Qt parent and deleted with it, so it must not be deleted
    // separately.
    QAppItemWidget* bar = nullptr;
};

} // namespace

// Two ways of counting meet in these tests. m_curItem, EntryButton() and the number in
// onSelectAppItem start at 1, whereas CurrentPage() and the index for SetCurrentItem() start at 0.
// A page holds ten entries, so entry 26 is index 25 and sits on page 2 under button 6.
class AppBarTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void freshBar();
    void pagesFollowTheEntries();
    void refusedEntries_data();
    void refusedEntries();
    void clickSelects();
    void setCurrentItem_data();
    void setCurrentItem();
    void deleteSelectsThePreviousEntry();
    void clearAfterTurning();
    void entriesWithoutIcon();
    void selectionLineGrab();
    void filledWhileHiddenShowsAsFilledWhileShown();

    void renameLimits();
    void notesSurplusLeavesWhereItWasTyped_data();
    void notesSurplusLeavesWhereItWasTyped();
    void renameNameTextFollowsCaption();
};

void AppBarTest::initTestCase()
{
    // The source is static and so shared by all bars. Setting it before the first test keeps the
    // icons independent of the programs installed on the machine, as the paths used here need not
    // exist.
    QAppItemWidget::SetIconSource(FixedIcon);
}

void AppBarTest::cleanupTestCase()
{
    // Takes the tests' source away again, since it would otherwise stay in force for bars made
    // later in the same process.
    QAppItemWidget::SetIconSource({});
}

void AppBarTest::freshBar()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    QCOMPARE(bar.GetItemCount(), 1);
    QCOMPARE(bar.GetAppList(), QStringList{QStringLiteral("Other.app")});
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    QCOMPARE(bar.m_curItem, 1);
    QTextIconButton* first = bar.EntryButton(1);
    QCOMPARE(first->objectName(), QStringLiteral("toolButton_1"));
    QCOMPARE(first->geometry(), QRect(30, 20, 40, 40));
    // The buttons are not evenly spaced: the tests place buttons 1, 3, 6 and 10 at x 30, 140, 320
    // and 560. Positions are therefore written out rather than calculated from the button number.
    QCOMPARE(bar.EntryButton(10)->geometry(), QRect(560, 20, 40, 40));
    QVERIFY(first->isVisible());
    QCOMPARE(first->toolTip(), QStringLiteral("Other"));
    const QImage web = QPixmap(QStringLiteral(":/image/Res/app_web.png")).scaled(40, 40).toImage();
    // Without this check a picture missing from the resources could leave two empty images to be
    // compared. The conversion below matters too, as the trip through an icon may change the pixel
    // format.
    QVERIFY(!web.isNull());
    QCOMPARE(first->icon().pixmap(QSize(40, 40)).toImage().convertToFormat(web.format()), web);
    for (int n = 2; n <= 10; ++n)
        QVERIFY(!bar.EntryButton(n)->isVisible());
    QVERIFY(!bar.PreviousButton()->isVisible());
    QVERIFY(!bar.NextButton()->isVisible());
    QVERIFY(bar.SelectionLine()->isVisible());
    QCOMPARE(bar.SelectionLine()->geometry(), QRect(29, 70, 43, 6));
}

void AppBarTest::pagesFollowTheEntries()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    // Stays attached through all the filling and page turning below; the count of 0 at the end
    // shows that neither of them reports a selection.
    QSignalSpy selected(&bar, &QAppItemWidget::onSelectAppItem);
    Fill(bar, 10);
    QCOMPARE(bar.CurrentPage(), 0);
    QVERIFY(bar.EntryButton(10)->isVisible());
    QCOMPARE(bar.EntryButton(10)->toolTip(), AppPath(10));
    QCOMPARE(IconColour(bar.EntryButton(10)), kFixedIconColour);
    QVERIFY(!bar.NextButton()->isVisible());

    // The 11th entry on the first page: the page stays, the next arrow appears.
    Fill(bar, 11);
    QCOMPARE(bar.CurrentPage(), 0);
    QVERIFY(bar.NextButton()->isVisible());
    QVERIFY(!bar.PreviousButton()->isVisible());

    QTest::mouseClick(bar.NextButton(), Qt::LeftButton);
    QCOMPARE(bar.CurrentPage(), 1);
    // The ten buttons are reused for each page: button b on page p stands for entry p * 10 + b,
    // here 1 * 10 + 1 = 11.
    QCOMPARE(bar.EntryButton(1)->toolTip(), AppPath(11));
    QVERIFY(!bar.EntryButton(2)->isVisible());
    QVERIFY(bar.PreviousButton()->isVisible());
    QVERIFY(!bar.NextButton()->isVisible());
    // The selected entry is still number 1 on the first page, so no button on this page may be
    // underlined.
    QVERIFY(!bar.SelectionLine()->isVisible());

    // The 21st entry while the second page shows turns to the third.
    Fill(bar, 20);
    QCOMPARE(bar.CurrentPage(), 1);
    Fill(bar, 21);
    QCOMPARE(bar.CurrentPage(), 2);
    QCOMPARE(bar.EntryButton(1)->toolTip(), AppPath(21));
    QVERIFY(!bar.NextButton()->isVisible());
    QVERIFY(bar.PreviousButton()->isVisible());

    // Back to the first page: the catch-all entry keeps its own picture and tooltip, and the
    // selection never moved.
    QTest::mouseClick(bar.PreviousButton(), Qt::LeftButton);
    QTest::mouseClick(bar.PreviousButton(), Qt::LeftButton);
    QCOMPARE(bar.CurrentPage(), 0);
    QCOMPARE(bar.EntryButton(1)->toolTip(), QStringLiteral("Other"));
    // Turning back fills button 1 anew. Its colour must differ from the tests' icon, which shows
    // that the catch-all entry does not take its picture from the icon source.
    QVERIFY(IconColour(bar.EntryButton(1)) != kFixedIconColour);
    QVERIFY(bar.SelectionLine()->isVisible());
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    QCOMPARE(selected.count(), 0);
}

void AppBarTest::refusedEntries_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("path");
    QTest::newRow("empty") << 3 << QString();
    // Paths are compared without regard to case, so this is the second entry that Fill() has
    // already added as app2.exe.
    QTest::newRow("case variant") << 3 << QStringLiteral("c:\\APPS\\App2.EXE");
    QTest::newRow("catch-all in another case") << 1 << QStringLiteral("other.APP");
    // Thirty entries, three full pages, are the most the bar takes. The path itself is new, so
    // only the count can be the reason for refusing it.
    QTest::newRow("31st") << 30 << QStringLiteral("C:\\Apps\\late.exe");
}

void AppBarTest::refusedEntries()
{
    QFETCH(int, count);
    QFETCH(QString, path);
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    Fill(bar, count);
    const QStringList before = bar.GetAppList();
    QVERIFY(!bar.AddAppItem(path));
    QCOMPARE(bar.GetAppList(), before);
}

void AppBarTest::clickSelects()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    Fill(bar, 12);
    QSignalSpy selected(&bar, &QAppItemWidget::onSelectAppItem);
    QTest::mouseClick(bar.NextButton(), Qt::LeftButton);
    QTest::mouseClick(bar.EntryButton(1), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), AppPath(11));
    // Button 1 on the second page reports 10 + 1 = 11, the number within the whole bar and not the
    // one on the page.
    QCOMPARE(selected.at(0).at(1).toInt(), 11);
    QCOMPARE(bar.m_curItem, 11);
    QCOMPARE(bar.GetCurItemName(), AppPath(11));
    QVERIFY(bar.SelectionLine()->isVisible());
    QCOMPARE(bar.SelectionLine()->x(), 29);

    // The selected entry again: nothing.
    QTest::mouseClick(bar.EntryButton(1), Qt::LeftButton);
    QCOMPARE(selected.count(), 1);

    // Turning pages keeps the selection; the line shows only with it.
    QTest::mouseClick(bar.PreviousButton(), Qt::LeftButton);
    QVERIFY(!bar.SelectionLine()->isVisible());
    QTest::mouseClick(bar.EntryButton(3), Qt::LeftButton);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(selected.at(1).at(1).toInt(), 3);
    // The line starts one pixel left of the button it marks: button 3 is at x 140, so the line is
    // at 139.
    QCOMPARE(bar.SelectionLine()->x(), 139);
}

void AppBarTest::setCurrentItem_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("lineX");
    QTest::newRow("catch-all") << 0 << 1 << 0 << 29;
    // Index 25 is entry 26; 25 / 10 gives page 2, and 26 - 20 gives button 6, whose x of 320 puts
    // the line at 319.
    QTest::newRow("page 3, button 6") << 25 << 26 << 2 << 319;
    // The bar holds 27 entries, so 26 is the last valid index. An index out of range on either
    // side selects the catch-all entry instead of leaving the selection as it was.
    QTest::newRow("past the end") << 27 << 1 << 0 << 29;
    QTest::newRow("negative") << -1 << 1 << 0 << 29;
}

void AppBarTest::setCurrentItem()
{
    QFETCH(int, index);
    QFETCH(int, item);
    QFETCH(int, page);
    QFETCH(int, lineX);
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    Fill(bar, 27);
    QSignalSpy selected(&bar, &QAppItemWidget::onSelectAppItem);
    bar.SetCurrentItem(index);
    QCOMPARE(bar.m_curItem, item);
    QCOMPARE(bar.GetCurItemName(), bar.GetAppList().at(item - 1));
    QCOMPARE(bar.CurrentPage(), page);
    QCOMPARE(bar.SelectionLine()->x(), lineX);
    QVERIFY(bar.SelectionLine()->isVisible());
    // Unlike a click, a selection made by index is not reported, so a caller that sets it gets no
    // signal back.
    QCOMPARE(selected.count(), 0);
}

void AppBarTest::deleteSelectsThePreviousEntry()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    Fill(bar, 11);
    QSignalSpy selected(&bar, &QAppItemWidget::onSelectAppItem);
    // The catch-all entry cannot be deleted.
    bar.DeleteCurItem();
    QCOMPARE(bar.GetItemCount(), 11);
    QCOMPARE(selected.count(), 0);

    // Index 10 is the 11th entry, the only one on the second page. Deleting it empties that page,
    // so the bar has to turn back as well as move the selection.
    bar.SetCurrentItem(10);
    QCOMPARE(bar.CurrentPage(), 1);
    bar.DeleteCurItem();
    QCOMPARE(bar.GetItemCount(), 10);
    QVERIFY(!bar.GetAppList().contains(AppPath(11)));
    // A deletion does report the new selection, once, with the path and number of the entry before
    // the deleted one.
    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), AppPath(10));
    QCOMPARE(selected.at(0).at(1).toInt(), 10);
    QCOMPARE(bar.m_curItem, 10);
    QCOMPARE(bar.CurrentPage(), 0);
    QVERIFY(!bar.NextButton()->isVisible());
    QVERIFY(!bar.PreviousButton()->isVisible());
    QCOMPARE(bar.SelectionLine()->x(), 559);

    // The last entry of the first page: only its button goes.
    bar.DeleteCurItem();
    QCOMPARE(bar.m_curItem, 9);
    QVERIFY(!bar.EntryButton(10)->isVisible());
    QVERIFY(bar.EntryButton(9)->isVisible());
}

void AppBarTest::clearAfterTurning()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    Fill(bar, 25);
    // Index 22 is on the third page, so clearing has to reset the page and the arrows as well as
    // the selection.
    bar.SetCurrentItem(22);
    QSignalSpy selected(&bar, &QAppItemWidget::onSelectAppItem);
    bar.ClearAppItems();
    QCOMPARE(bar.GetItemCount(), 1);
    QCOMPARE(bar.CurrentPage(), 0);
    QCOMPARE(bar.m_curItem, 1);
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    QVERIFY(!bar.NextButton()->isVisible());
    QVERIFY(!bar.PreviousButton()->isVisible());
    QVERIFY(!bar.EntryButton(2)->isVisible());
    // Falling back to the catch-all entry through ClearAppItems() is silent, in contrast to
    // DeleteCurItem().
    QCOMPARE(selected.count(), 0);
}

void AppBarTest::entriesWithoutIcon()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    const QString path = QStringLiteral("C:\\Apps\\noicon.exe");
    QVERIFY(bar.AddAppItem(path));
    // An entry whose icon source returns an empty icon is still accepted and gets this picture,
    // with its path as the tooltip as usual.
    const QImage noIcon = QPixmap(QStringLiteral(":/image/Res/noico.png")).toImage();
    QVERIFY(!noIcon.isNull());
    const QImage shown = bar.EntryButton(2)->icon().pixmap(QSize(40, 40)).toImage();
    QCOMPARE(shown.convertToFormat(noIcon.format()), noIcon);
    QCOMPARE(bar.EntryButton(2)->toolTip(), path);
}

void AppBarTest::selectionLineGrab()
{
    BarHost host;
    QAppItemWidget& bar = *host.bar;
    LoadCommonWidgetsStyle();
    Fill(bar, 4);
    // Index 2 is entry 3. Its line covers x 139 to 181 and y 70 to 75, so the point (160, 72) read
    // below lies inside it, while (50, 72) is where the line would be for button 1.
    bar.SetCurrentItem(2);
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    const QImage image = bar.grab().toImage();
    SaveGrab(image, QStringLiteral("appbar"));
    // Under button 3 (x 140) the line, under button 1 none.
    QCOMPARE(image.pixelColor(160, 72), QColor(0xFF, 0xCB, 0x05));
    QVERIFY(image.pixelColor(50, 72) != QColor(0xFF, 0xCB, 0x05));
    QCOMPARE(image.pixelColor(100, 40), kFixedIconColour);
}

// A bar filled, turned and selected in while hidden (the window starts on another page) makes
// no button and asks for no icon; shown, it looks as a bar that went through the same while
// shown, and turns its pages as that one does.
void AppBarTest::filledWhileHiddenShowsAsFilledWhileShown()
{
    LoadCommonWidgetsStyle();
    int iconsAsked = 0;
    QAppItemWidget::SetIconSource([&iconsAsked](const QString& path) {
        ++iconsAsked;
        return FixedIcon(path);
    });
    // The counting source refers to this function's count: the fixed one again however it ends.
    const auto restore = qScopeGuard([] { QAppItemWidget::SetIconSource(FixedIcon); });
    // Both bars run through exactly these steps. There are 15 entries after the addition; index 12
    // selects entry 13, app13.exe, and deleting it moves the selection to entry 12, which leaves
    // the second page showing.
    const auto goThrough = [](QAppItemWidget& bar) {
        Fill(bar, 14);
        bar.AddAppItem(QStringLiteral("C:\\Apps\\noicon.exe"));
        bar.SetCurrentItem(12);
        bar.DeleteCurItem();
    };
    BarHost shown;
    goThrough(*shown.bar);
    QWidget hiddenWindow;
    hiddenWindow.resize(700, 100);
    auto* hidden = new QAppItemWidget(&hiddenWindow);
    hidden->setGeometry(14, 0, 650, 78);
    // Taken after the shown bar has asked for its icons, so any increase from here on could only
    // come from the hidden one.
    const int askedBefore = iconsAsked;
    goThrough(*hidden);
    QVERIFY(!hidden->IsBuilt());
    QVERIFY(hidden->findChildren<QWidget*>().isEmpty());
    QCOMPARE(iconsAsked, askedBefore);
    QCOMPARE(hidden->GetAppList(), shown.bar->GetAppList());
    QCOMPARE(hidden->GetCurItemName(), AppPath(12));
    QCOMPARE(hidden->CurrentPage(), 1);

    hiddenWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown.window));
    QVERIFY(QTest::qWaitForWindowExposed(&hiddenWindow));
    QVERIFY(hidden->IsBuilt());
    const QImage expected = shown.bar->grab().toImage();
    QCOMPARE(hidden->grab().toImage(), expected);
    QVERIFY(hidden->PreviousButton()->isVisible());
    // Both bars turn back to the first page and are compared again, which shows that the arrows
    // made on showing work and that the other page is filled alike.
    QTest::mouseClick(hidden->PreviousButton(), Qt::LeftButton);
    QTest::mouseClick(shown.bar->PreviousButton(), Qt::LeftButton);
    QCOMPARE(hidden->grab().toImage(), shown.bar->grab().toImage());
}

void AppBarTest::renameLimits()
{
    EditAppDialog dialog(nullptr);
    const EditNameNotesForm& form = dialog.GetForm();
    QCOMPARE(dialog.size(), QSize(540, 472));
    const QString name26 = QString(26, QLatin1Char('n'));
    form.edit_app_lineEdit_display->setText(name26);
    // The display name is cut to 25 characters even when set from code; the notes below are cut
    // from 161 to 160 in the same way.
    QCOMPARE(form.edit_app_lineEdit_display->text(), name26.left(25));
    dialog.SetAppInfo(QStringLiteral("KRITA"), QStringLiteral("Krita"), QString(161, QLatin1Char('x')));
    QCOMPARE(form.edit_app_label_name_text->text(), QStringLiteral("KRITA"));
    QCOMPARE(form.edit_app_textEdit_notes->toPlainText().size(), 160);

    QSignalSpy edited(&dialog, &EditAppDialog::EditApplicationNameNotes);
    form.edit_app_lineEdit_display->setText(QStringLiteral("Paint"));
    form.edit_app_textEdit_notes->setPlainText(QStringLiteral("brushes"));
    // The click is handed over as a function because it has to happen while the modal dialog is
    // running; the result is the one the dialog closed with.
    const int result = RunModal(dialog, [&] { QTest::mouseClick(form.edit_app_pushButton_ok, Qt::LeftButton); });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.at(0).at(0).toString(), QStringLiteral("Paint"));
    QCOMPARE(edited.at(0).at(1).toString(), QStringLiteral("brushes"));
}

void AppBarTest::notesSurplusLeavesWhereItWasTyped_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor");
    const QString full = QString(80, QLatin1Char('a')) + QString(80, QLatin1Char('b'));
    // The two halves use different letters so that the place of the cut can be seen. Cutting at
    // the end would keep the X and lose the last b; instead the X itself goes and the cursor stays
    // at 80.
    QTest::newRow("161st in the middle") << full << 80 << QStringLiteral("X") << full << 80;
    QTest::newRow("161st at the end") << full << 160 << QStringLiteral("X") << full << 160;
    const QString short158 = full.left(158);
    // 158 + 5 is three too many, so the last three pasted characters go: "12" stays at position 10
    // and the cursor ends at 10 + 2 = 12.
    QTest::newRow("paste of five at 10") << short158 << 10 << QStringLiteral("12345")
                                         << short158.left(10) + QStringLiteral("12") + short158.mid(10) << 12;
    // A character outside the basic plane counts once and is never split.
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    const QString withEmoji = QString(159, QLatin1Char('c'));
    // The d fills the 160th place, so the emoji is one character too many. It takes two UTF-16
    // units in a QString, and both must go, leaving the cursor at 160.
    QTest::newRow("pair typed last") << withEmoji << 159 << QStringLiteral("d") + emoji
                                     << withEmoji + QStringLiteral("d") << 160;
}

void AppBarTest::notesSurplusLeavesWhereItWasTyped()
{
    QFETCH(QString, before);
    QFETCH(int, position);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(int, cursor);
    EditAppDialog dialog(nullptr);
    QTextEdit* notes = dialog.GetForm().edit_app_textEdit_notes;
    notes->setPlainText(before);
    QTextCursor at = notes->textCursor();
    at.setPosition(position);
    // textCursor() returns a copy, so moving it has no effect on the editor until it is set back.
    notes->setTextCursor(at);
    notes->textCursor().insertText(typed);
    QCOMPARE(notes->toPlainText(), after);
    QCOMPARE(notes->textCursor().position(), cursor);
}

void AppBarTest::renameNameTextFollowsCaption()
{
    EditAppDialog dialog(nullptr);
    const EditNameNotesForm& form = dialog.GetForm();
    QFont font = form.edit_app_label_title->font();
    font.setPixelSize(15);
    const int width = QFontMetrics(font).horizontalAdvance(form.edit_app_label_name->text());
    // The name starts where the caption ends: 25 plus the caption's width at 15 pixels, with that
    // width capped at 451. It is measured here because the width depends on the font in use.
    QCOMPARE(form.edit_app_label_name_text->x(), 25 + qMin(width, 451));
    QCOMPARE(form.edit_app_label_name_text->y(), 13);
}

// Hands the test object out as a plain QObject owned by the caller, so the class itself need not
// be declared outside this source.
std::unique_ptr<QObject> NewAppBarTest()
{
    return std::make_unique<AppBarTest>();
}

#include "AppBarTest.moc"
