// The menu combo box: which items its menu shows, what choosing one emits, where the menu
// opens, and the entries outside the item list. Every menu is answered from a timer.

#include "AppTestUtil.h"

#include "ui/widgets/MenuComboBoxList.h"
#include "ui/widgets/MenuCombox.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace AppTest;

namespace {

// Runs answer on the menu that a press on the combo opens, once the menu runs; a menu left
// open is closed after five seconds.
void PressAndAnswerMenu(MenuCombox& combo, const std::function<void(QMenu*)>& answer)
{
    // Set only by the timer's answer. The timers are started before the click because the click
    // returns only after the menu has closed, so the answer has to run from the menu's own event
    // loop.
    bool answered = false;
    QTimer::singleShot(0, &combo, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed check in here leaves only the lambda. The flag then stays false, and the check
        // after the click ends the helper too.
        QVERIFY(menu);
        answered = true;
        answer(menu);
    });
    // With the combo as context, the timer is dropped when cleanup() deletes the combo, so it
    // cannot close a popup of a later test.
    QTimer::singleShot(5000, &combo, [] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    QTest::mouseClick(&combo, Qt::LeftButton);
    QVERIFY(answered);
    QVERIFY(!QApplication::activePopupWidget());
}

QStringList ActionTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    return texts;
}

// Counts from 0, so each text carries its own index: NumberedItems(3) gives "Item 0", "Item 1" and
// "Item 2".
QStringList NumberedItems(int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items << QStringLiteral("Item %1").arg(i);
    return items;
}

} // namespace

// Each test function and each data row gets its own window and combo from init(), so items,
// offsets and signals do not carry over from one to the next.
class MenuComboxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuShowsFirstTenNonEmptyItems();
    void menuPosition_data();
    void menuPosition();
    void setCurrentIndex_data();
    void setCurrentIndex();
    void customTextsStayOutOfTheMenu();
    void listEntriesBeyondTwentyIgnored();
    void listSelectionReportsFirstEntryOfText();

private:
    QWidget* m_pWindow = nullptr;
    MenuCombox* m_pCombo = nullptr;
};

void MenuComboxTest::init()
{
    m_pWindow = new QWidget;
    m_pWindow->setGeometry(250, 100, 500, 300);
    m_pCombo = new MenuCombox(m_pWindow);
    m_pCombo->setGeometry(20, 30, 300, 30);
    m_pWindow->show();
    // The menu's position is compared in global coordinates, so the window has to be on the screen
    // before a test maps the combo's corner.
    QVERIFY(QTest::qWaitForWindowExposed(m_pWindow));
}

void MenuComboxTest::cleanup()
{
    // The combo is a child of the window and goes with it. This runs after a failed test as well.
    delete m_pWindow;
    m_pWindow = nullptr;
    m_pCombo = nullptr;
}

// The limit of ten counts places in the item list, not entries shown. Of the 12 items, indexes 0
// to 9 are considered and the empty one at 3 is left out, so nine entries show and "Item 10" does
// not move up to fill the gap.
void MenuComboxTest::menuShowsFirstTenNonEmptyItems()
{
    QStringList items = NumberedItems(12);
    items[3].clear();
    for (const QString& item : items)
        m_pCombo->AddItem(item);
    // Done before the spies exist, because SetCurrentIndex() emits MenuComboxActiveItem itself and
    // would spoil the counts below.
    m_pCombo->SetCurrentIndex(2);
    QSignalSpy active(m_pCombo, &MenuCombox::MenuComboxActiveItem);
    QSignalSpy activated(m_pCombo, &QComboBox::activated);

    QStringList shown;
    QString checked;
    PressAndAnswerMenu(*m_pCombo, [&](QMenu* menu) {
        shown = ActionTexts(menu);
        for (QAction* action : menu->actions()) {
            if (action->isChecked())
                checked = action->text();
        }
        // The fourth entry is "Item 4", as the empty item 3 has no entry. The signals must
        // therefore carry the combo's index 4 and not the menu's position 3. value() gives null
        // when the menu is too short.
        QAction* fourth = menu->actions().value(3);
        QVERIFY(fourth);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(fourth).center());
    });

    QCOMPARE(shown, (QStringList { "Item 0", "Item 1", "Item 2", "Item 4", "Item 5", "Item 6", "Item 7",
                                   "Item 8", "Item 9" }));
    QCOMPARE(checked, QString("Item 2"));
    QCOMPARE(active.size(), 1);
    QCOMPARE(active.first().at(0).toInt(), 4);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().at(0).toInt(), 4);
    QCOMPARE(m_pCombo->currentText(), QString("Item 4"));
}

void MenuComboxTest::menuPosition_data()
{
    QTest::addColumn<int>("comboWidth");
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<int>("menuWidth");
    // Counted from the menu's left edge to the combo's, so a menu that starts further right gives
    // a negative number: the offset of 12 is expected as -12.
    QTest::addColumn<int>("leftOfCombo");

    QTest::newRow("300 px: opens 100 px to the left") << 300 << QPoint() << 300 << 100;
    QTest::newRow("150 px: at least 200 px, at the left edge") << 150 << QPoint() << 200 << 0;
    QTest::newRow("200 px: at the left edge") << 200 << QPoint() << 200 << 0;
    QTest::newRow("offset") << 150 << QPoint(12, 5) << 200 << -12;
}

void MenuComboxTest::menuPosition()
{
    QFETCH(int, comboWidth);
    QFETCH(QPoint, offset);
    QFETCH(int, menuWidth);
    QFETCH(int, leftOfCombo);

    for (const QString& item : NumberedItems(3))
        m_pCombo->AddItem(item);
    m_pCombo->resize(comboWidth, 30);
    m_pCombo->SetMenuOffset(offset.x(), offset.y());

    QRect menuGeometry;
    PressAndAnswerMenu(*m_pCombo, [&](QMenu* menu) {
        // Read while the menu is still open; the pointer is not used after the answer.
        menuGeometry = menu->geometry();
        menu->close();
    });

    const QPoint comboTopLeft = m_pCombo->mapToGlobal(QPoint(0, 0));
    QCOMPARE(menuGeometry.width(), menuWidth);
    QCOMPARE(comboTopLeft.x() - menuGeometry.x(), leftOfCombo);
    // The menu hangs from the combo's lower edge, moved by the vertical offset: with 5 it starts
    // 30 + 5 = 35 px below the combo's top.
    QCOMPARE(menuGeometry.y(), comboTopLeft.y() + m_pCombo->height() + offset.y());
}

void MenuComboxTest::setCurrentIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QList<int>>("emitted");

    // With four items the valid indexes are 0 to 3. The values just outside, -1 and 4, must leave
    // the first item current and emit nothing.
    QTest::newRow("-1") << -1 << "Item 0" << QList<int> {};
    QTest::newRow("item count") << 4 << "Item 0" << QList<int> {};
    QTest::newRow("last") << 3 << "Item 3" << QList<int> { 3 };
}

void MenuComboxTest::setCurrentIndex()
{
    QFETCH(int, index);
    QFETCH(QString, current);
    QFETCH(QList<int>, emitted);

    for (const QString& item : NumberedItems(4))
        m_pCombo->AddItem(item);
    QSignalSpy active(m_pCombo, &MenuCombox::MenuComboxActiveItem);
    QSignalSpy activated(m_pCombo, &QComboBox::activated);
    m_pCombo->SetCurrentIndex(index);
    QCOMPARE(m_pCombo->currentText(), current);
    QList<int> got;
    for (const QList<QVariant>& args : active)
        got << args.at(0).toInt();
    QCOMPARE(got, emitted);
    // A change made by code emits only MenuComboxActiveItem. Choosing from the menu emits
    // activated as well, as the menu test above expects.
    QCOMPARE(activated.size(), 0);
}

// A custom text is added to the combo and becomes current, yet it is neither offered in the menu
// nor announced by a signal, not even by currentIndexChanged.
void MenuComboxTest::customTextsStayOutOfTheMenu()
{
    for (const QString& item : NumberedItems(3))
        m_pCombo->AddItem(item);
    QSignalSpy active(m_pCombo, &MenuCombox::MenuComboxActiveItem);
    QSignalSpy changed(m_pCombo, &QComboBox::currentIndexChanged);

    m_pCombo->SetCustomText("Custom 1");
    m_pCombo->SetCustomText("Custom 2");
    // Three items and two custom texts: the second custom text does not replace the first.
    QCOMPARE(m_pCombo->count(), 5);
    QCOMPARE(m_pCombo->currentText(), QString("Custom 2"));
    QCOMPARE(active.size(), 0);
    QCOMPARE(changed.size(), 0);

    QStringList shown;
    PressAndAnswerMenu(*m_pCombo, [&](QMenu* menu) {
        shown = ActionTexts(menu);
        menu->close();
    });
    QCOMPARE(shown, NumberedItems(3));
    QCOMPARE(active.size(), 0);

    // Clearing removes the custom texts along with the items, hence a count of 0 and not 2.
    m_pCombo->ClearItems();
    QCOMPARE(m_pCombo->count(), 0);
    QVERIFY(m_pCombo->GetItemList().isEmpty());
}

void MenuComboxTest::listEntriesBeyondTwentyIgnored()
{
    MenuComboBoxList list;
    LogCapture log;
    // An empty text makes no entry, uses up no place and logs nothing: all of "Entry 0" to "Entry
    // 19" still fit, and the log holds only the two lines for entries 20 and 21.
    list.CreateActionToMenu(7, QString());
    QCOMPARE(list.GetMenu()->actions().size(), 0);
    for (short i = 0; i < 22; ++i)
        list.CreateActionToMenu(i, QStringLiteral("Entry %1").arg(i));
    QCOMPARE(list.GetMenu()->actions().size(), MenuComboBoxList::kMaxEntries);
    QCOMPARE(list.GetMenu()->actions().last()->text(), QString("Entry 19"));
    QCOMPARE(log.lines().size(), 2);
    QVERIFY(log.lines().first().contains("Entry 20"));
}

// The number reported is looked up by the entry's text, so entries with equal texts cannot be told
// apart: triggering the second "Same", added with 8, reports the 3 of the first.
void MenuComboxTest::listSelectionReportsFirstEntryOfText()
{
    MenuComboBoxList list;
    list.CreateActionToMenu(3, "Same");
    list.CreateActionToMenu(8, "Same");
    QSignalSpy selected(&list, &MenuComboBoxList::MenuSelected);
    list.GetMenu()->actions().last()->trigger();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().at(0).toString(), QString("Same"));
    QCOMPARE(selected.first().at(1).toInt(), 3);
}

QTEST_MAIN(MenuComboxTest)
#include "MenuComboxTest.moc"
