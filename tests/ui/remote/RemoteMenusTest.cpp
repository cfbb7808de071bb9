// The remote page's Options and Customize menus and the rename dialog on the offscreen
// platform: the entries in order with their ids and texts, the entry a choice reports, the
// checked entries, the Customize menu's placement, and the rename dialog's limit, OK and
// CANCEL.

#include "tests/ui/AppTestUtil.h"
#include "tests/ui/remote/RemoteMenuTestUtil.h"

#include "ui/remote/RemoteCustomizeMenuList.h"
#include "ui/remote/RemoteOptionMenuList.h"
#include "ui/remote/RenameControllerDialog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;
using RemoteMenuTest::actionOf;

namespace {

// Used as the names of sets 0 to 4. The tests below build the Options menu for index 1, so its
// texts carry "Set B", and replace entry 81 + i shows the name at index i.
const std::array<QString, 5> kSetNames = { "Set A", "Set B", "Set C", "Set D", "Set E" };

// The ids of a menu's entries in menu order, a submenu's where it stands; 0 for a submenu
// without an id of its own.
QList<int> idsInMenuOrder(const QMenu* menu)
{
    // Walks the menu depth first, so the result can be compared with one flat list of expected
    // ids.
    QList<int> ids;
    for (const QAction* action : menu->actions()) {
        // A separator without data would read as id 0 and break the comparison.
        if (action->isSeparator())
            continue;
        // The action that opens a submenu adds nothing itself; the ids inside it take its place.
        // The Options menu thus reads 5, 81 to 85, 9.
        if (action->menu())
            ids << idsInMenuOrder(action->menu());
        else
            ids << action->data().toInt();
    }
    return ids;
}

// Reads the check marks through the list's own entries instead of walking the menu, so it relies
// on each entry pairing its id with the right action. The ids come in the order of Entries().
QList<int> checkedIds(const RemoteCustomizeMenuList& list)
{
    QList<int> ids;
    for (const RemoteCustomizeMenuList::REMOTECUSTOMITEM& item : list.Entries())
        if (item.action->isChecked())
            ids << item.id;
    return ids;
}

} // namespace

// Qt Test runs each private slot as a test, initTestCase once before the others, and a slot ending
// in _data supplies the rows for its namesake. Every test builds its own menus or dialogs and
// leaves none behind, so a new test may stand anywhere.
class RemoteMenusTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void optionMenuEntries_data();
    void optionMenuEntries();
    void optionMenuReportsTheTriggeredEntry();
    void customizeMenuEntries();
    void customizeMenuChecks_data();
    void customizeMenuChecks();
    void customizeMenuKeepsItsRightEdge_data();
    void customizeMenuKeepsItsRightEdge();
    void renameDialogForm_data();
    void renameDialogForm();
    void renameDialogLimitsTheName_data();
    void renameDialogLimitsTheName();
    void renameDialogRefusesAnEmptyName();
};

void RemoteMenusTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

void RemoteMenusTest::optionMenuEntries_data()
{
    QTest::addColumn<bool>("setEnabled");
    QTest::addColumn<QList<int>>("ids");
    // The rows differ in the third id alone: an enabled set offers 3 (Disable), a disabled one 4
    // (Re-enable).
    QTest::newRow("enabled set") << true << QList<int>{ 1, 2, 3, 7, 5, 81, 82, 83, 84, 85, 9, 6 };
    QTest::newRow("disabled set") << false << QList<int>{ 1, 2, 4, 7, 5, 81, 82, 83, 84, 85, 9, 6 };
}

void RemoteMenusTest::optionMenuEntries()
{
    QFETCH(bool, setEnabled);
    QFETCH(QList<int>, ids);
    // The loaded texts must end with this object: the next test expects the English "Copy" for the
    // same entry.
    LanguageFolder language;
    // Entry 1 alone gets a translation, so the check of its text shows the set's name being added
    // to a loaded text, while the other entries show their English.
    language.Load("RemoteOptionMenu.1=Kopieren\n");
    RemoteOptionMenuList list(1, kSetNames);
    list.ShowEnableAction(setEnabled);
    QMenu* menu = list.Menu();
    QCOMPARE(menu->objectName(), QStringLiteral("RemoteOptionMenu"));
    QCOMPARE(menu->minimumWidth(), 290);
    // The submenu shares the menu's object name, so a style rule for that name matches both.
    QCOMPARE(list.ReplaceMenu()->objectName(), QStringLiteral("RemoteOptionMenu"));
    QCOMPARE(idsInMenuOrder(menu), ids);
    // Twelve in both rows: the entry for the other enabled state is not counted, nor is the action
    // that opens the submenu.
    QCOMPARE(list.Entries().size(), ids.size());
    QCOMPARE(actionOf(menu, 1)->text(), QStringLiteral("Kopieren \"Set B\""));
    QCOMPARE(actionOf(menu, 2)->text(), QStringLiteral("Paste configuration"));
    QCOMPARE(actionOf(menu, 7)->text(), QStringLiteral("Rename \"Set B\""));
    QCOMPARE(actionOf(menu, 5)->text(), QStringLiteral("Reset \"Set B\""));
    QCOMPARE(actionOf(menu, setEnabled ? 3 : 4)->text(),
             setEnabled ? QStringLiteral("Disable \"Set B\"") : QStringLiteral("Re-enable \"Set B\""));
    QCOMPARE(actionOf(menu, 9)->text(), QStringLiteral("Reset All Sets to Defaults"));
    QCOMPARE(actionOf(menu, 6)->text(), QStringLiteral("View All Sets"));
    QCOMPARE(list.ReplaceMenu()->title(), QStringLiteral("Replace ALL Sets with Configuration From"));
    for (int set = 0; set < 5; ++set)
        QCOMPARE(actionOf(list.ReplaceMenu(), 81 + set)->text(), kSetNames[size_t(set)]);
    // Covers the top level, including the action that opens the submenu, but not the entries
    // inside it.
    for (const QAction* action : menu->actions())
        QVERIFY(!action->isCheckable());
}

// Two sets of the same name: each replace entry reports its own set.
void RemoteMenusTest::optionMenuReportsTheTriggeredEntry()
{
    // Sets 0 and 1 share their text, so an entry looked up by its text would report the same id
    // for both.
    const std::array<QString, 5> names = { "X", "X", "Set C", "Set D", "Set E" };
    RemoteOptionMenuList list(1, names);
    list.ShowEnableAction(true);
    QSignalSpy selected(&list, &RemoteOptionMenuList::MenuSelected);
    const QList<QAction*> replace = list.ReplaceMenu()->actions();
    // Triggered by position, set 1 before set 0, so the reports must read 82, then 81.
    replace.at(1)->trigger();
    replace.at(0)->trigger();
    actionOf(list.Menu(), 1)->trigger();
    QCOMPARE(selected.size(), 3);
    // The first argument is the text as the menu shows it, with the set's name in the Copy entry;
    // the second is the id.
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("X"));
    QCOMPARE(selected.at(0).at(1).toInt(), 82);
    QCOMPARE(selected.at(1).at(1).toInt(), 81);
    QCOMPARE(selected.at(2).at(0).toString(), QStringLiteral("Copy \"X\""));
    QCOMPARE(selected.at(2).at(1).toInt(), 1);

    // An action that is no entry reports nothing.
    QAction stranger(QStringLiteral("X"));
    // It has the text of two entries, so matching by text would raise the count to 4.
    list.OnActionKeyStoke(&stranger);
    QCOMPARE(selected.size(), 3);
}

void RemoteMenusTest::customizeMenuEntries()
{
    RemoteCustomizeMenuList list;
    QMenu* menu = list.Menu();
    QCOMPARE(menu->objectName(), QStringLiteral("RemoteCustomizeMenu"));
    QCOMPARE(menu->minimumWidth(), 231);
    QCOMPARE(idsInMenuOrder(menu),
             QList<int>({ 101, 102, 103, 104, 2, 301, 302, 303, 304, 305, 501, 502, 503, 504, 4 }));
    QStringList titles;
    for (const QAction* action : menu->actions()) {
        if (action->menu()) {
            titles << action->menu()->title();
            QCOMPARE(action->menu()->objectName(), QStringLiteral("RemoteCustomizeMenu"));
            // Each entry stands between separators.
            const QList<QAction*> inner = action->menu()->actions();
            // Entries stand at the even indexes and separators at the odd ones: four entries have
            // separators at 1, 3 and 5. The id comparison above skips separators and would not
            // notice one lacking.
            for (qsizetype i = 1; i < inner.size(); i += 2)
                QVERIFY(inner.at(i)->isSeparator());
        }
    }
    QCOMPARE(titles, QStringList({ "Rotate Remote Orientation", "Sleep Timer", "Screen Brightness" }));
    QCOMPARE(actionOf(menu, 102)->text(), QStringLiteral("90°"));
    QCOMPARE(actionOf(menu, 2)->text(), QStringLiteral("Rename Controller ..."));
    QCOMPARE(actionOf(menu, 302)->text(), QStringLiteral("60 mins"));
    QCOMPARE(actionOf(menu, 305)->text(), QStringLiteral("Never"));
    QCOMPARE(actionOf(menu, 501)->text(), QStringLiteral("Off"));
    QCOMPARE(actionOf(menu, 4)->text(), QStringLiteral("Copy Device Setting From..."));
    // Parallel to Entries(). Inside a submenu the group is the id's hundreds digit (302 gives 3);
    // a top-level entry's group is its own id (2 and 4).
    const QList<short> groups = { 1, 1, 1, 1, 2, 3, 3, 3, 3, 3, 5, 5, 5, 5, 4 };
    // A failed QCOMPARE leaves the test, so the loop below cannot index past the entries.
    QCOMPARE(list.Entries().size(), groups.size());
    for (qsizetype i = 0; i < groups.size(); ++i) {
        QCOMPARE(list.Entries().at(i).group, groups.at(i));
        QVERIFY(list.Entries().at(i).action->isCheckable());
    }

    QSignalSpy selected(&list, &RemoteCustomizeMenuList::MenuSelected);
    actionOf(menu, 503)->trigger();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("Medium"));
    QCOMPARE(selected.at(0).at(1).toInt(), 503);
}

void RemoteMenusTest::customizeMenuChecks_data()
{
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<QList<int>>("checked");
    QTest::newRow("never") << QList<int>{ 305 } << QList<int>{ 305 };
    // No entry has this id, so the row also shows that a new menu starts with nothing checked.
    QTest::newRow("no such id") << QList<int>{ 999 } << QList<int>{};
    // The two ids are of different groups, sleep and brightness; checking the second must leave
    // the first checked.
    QTest::newRow("sleep and brightness") << QList<int>{ 302, 504 } << QList<int>{ 302, 504 };
}

void RemoteMenusTest::customizeMenuChecks()
{
    QFETCH(QList<int>, set);
    RemoteCustomizeMenuList list;
    for (int id : set)
        list.SetChecked(id);
    QTEST(checkedIds(list), "checked");
}

void RemoteMenusTest::customizeMenuKeepsItsRightEdge_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("design width") << 231;
    QTest::newRow("wider") << 300;
}

void RemoteMenusTest::customizeMenuKeepsItsRightEdge()
{
    QFETCH(int, width);
    RemoteCustomizeMenuList list;
    QMenu* menu = list.Menu();
    // The width has to be set before the menu opens, since the place expected below depends on it.
    menu->setFixedWidth(width);
    const QPoint at(400, 100);
    menu->popup(at);
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QCOMPARE(menu->geometry().top(), at.y());
    // The requested x is the left edge only at the design width of 231. The right edge stays at
    // 400 + 231 = 631, so a menu 300 wide starts at 331.
    QCOMPARE(menu->geometry().left() + menu->width(), at.x() + 231);
    // The width in the name keeps the two rows from overwriting each other's picture.
    SaveGrab(menu->grab().toImage(), QStringLiteral("remote_customize_menu_%1").arg(width));
    menu->close();
}

void RemoteMenusTest::renameDialogForm_data()
{
    QTest::addColumn<bool>("shortName");
    QTest::addColumn<QString>("title");
    QTest::newRow("set or dial mode") << true << "Rename Set";
    QTest::newRow("remote") << false << "Rename Remote";
}

void RemoteMenusTest::renameDialogForm()
{
    QFETCH(bool, shortName);
    QFETCH(QString, title);
    {
        // Without language texts the form's English stays.
        RenameControllerDialog dialog(nullptr, shortName);
        // This dialog is built and gone before the language loads. Both rows expect the same texts
        // here, as the short form's own title comes from the language.
        const RenameControllerDialog::Form& f = dialog.GetForm();
        // The frame leaves 10 pixels on every side: 643 - 20 = 623 and 262 - 20 = 242. The OK
        // button ends where the field does, at 454 + 138 = 30 + 562 = 592.
        QCOMPARE(dialog.size(), QSize(643, 262));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Dialog"));
        QCOMPARE(f.RenameControllerwidget->geometry(), QRect(10, 10, 623, 242));
        QCOMPARE(f.ReControllerTitlewidget->geometry(), QRect(0, 0, 623, 71));
        QCOMPARE(f.RenameDiaTitlelabel->geometry(), QRect(30, 33, 580, 31));
        QCOMPARE(f.RenameControllerLabelName->geometry(), QRect(30, 71, 300, 22));
        QCOMPARE(f.RenameControllerLabelName->alignment(), Qt::AlignLeft | Qt::AlignBottom);
        QCOMPARE(f.RenameControllerlineEdit->geometry(), QRect(30, 101, 562, 40));
        QCOMPARE(f.RenameControllerCancelBtn->geometry(), QRect(300, 171, 138, 40));
        QCOMPARE(f.RenameControllerOKBtn->geometry(), QRect(454, 171, 138, 40));
        QCOMPARE(f.RenameDiaTitlelabel->text(), QStringLiteral("Remame Controller"));
        QCOMPARE(f.RenameControllerLabelName->text(), QStringLiteral("Name"));
        QCOMPARE(f.RenameControllerCancelBtn->text(), QStringLiteral("CANCEL"));
        QCOMPARE(f.RenameControllerOKBtn->text(), QStringLiteral("OK"));
        QVERIFY(f.RenameControllerwidget->graphicsEffect());
        SaveGrab(dialog.grab().toImage(), shortName ? "rename_short" : "rename_long");
    }
    LanguageFolder language;
    // Both titles are loaded, so each row shows which one shortName picks. OK has no text here and
    // keeps its English.
    language.Load("RenameDia.Title2=Rename Set\nRenameDia.Title=Rename Remote\nRenameDia.Name=Neuer Name\n"
                  "Common.cancel=Abbrechen\n");
    RenameControllerDialog dialog(nullptr, shortName);
    QCOMPARE(dialog.GetForm().RenameDiaTitlelabel->text(), title);
    QCOMPARE(dialog.GetForm().RenameControllerLabelName->text(), QStringLiteral("Neuer Name"));
    QCOMPARE(dialog.GetForm().RenameControllerCancelBtn->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(dialog.GetForm().RenameControllerOKBtn->text(), QStringLiteral("OK"));
}

void RemoteMenusTest::renameDialogLimitsTheName_data()
{
    QTest::addColumn<bool>("shortName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // 26 letters and 4 digits, longer than both limits, 12 and 20.
    const QString thirty = "abcdefghijklmnopqrstuvwxyz0123";
    QTest::newRow("30 into a set name") << true << thirty << thirty.left(12);
    QTest::newRow("30 into the remote's name") << false << thirty << thirty.left(20);
    QTest::newRow("fits") << true << "Brushes" << "Brushes";
    // A character of two UTF-16 units at the limit is left out whole.
    QTest::newRow("surrogate pair at the limit") << true << QString("abcdefghijk") + QString::fromUtf8("\xF0\x9F\x8E\xA8")
                                                 << "abcdefghijk";
}

void RemoteMenusTest::renameDialogLimitsTheName()
{
    QFETCH(bool, shortName);
    QFETCH(QString, typed);
    RenameControllerDialog dialog(nullptr, shortName);
    QLineEdit* field = dialog.GetForm().RenameControllerlineEdit;
    QCOMPARE(field->maxLength(), shortName ? 12 : 20);
    // Pasted into the empty field, and set as the present name.
    field->insert(typed);
    QTEST(dialog.GetName(), "kept");
    // Must replace the text already there: if it were added, "Brushes" would read back as
    // "BrushesBrushes".
    dialog.SetName(typed);
    QTEST(dialog.GetName(), "kept");
    // A longer limit on the field (as a style or a later form might set) still gives way to
    // the name's.
    field->setMaxLength(100);
    // At 100 the field's own limit no longer cuts the 30 characters, so the cut to 12 or 20 has to
    // come from the dialog.
    field->setText(typed);
    QTEST(dialog.GetName(), "kept");
}

void RemoteMenusTest::renameDialogRefusesAnEmptyName()
{
    // Declared before the dialogs it owns, so they are destroyed first; otherwise the owner would
    // delete objects that live on the stack.
    QWidget owner;
    owner.resize(800, 600);
    RenameControllerDialog dialog(&owner, true);
    const RenameControllerDialog::Form& f = dialog.GetForm();
    // Noted during the modal run and checked after it, because a failing QVERIFY inside the lambda
    // would return from the lambda only.
    bool stayedOpen = false;
    bool focusInField = false;
    const int result = RunModal(dialog, [&] {
        // With the focus on OK first, finding it in the field afterwards shows that the refusal
        // moved it there.
        f.RenameControllerOKBtn->setFocus();
        f.RenameControllerOKBtn->click();
        stayedOpen = dialog.isVisible();
        focusInField = dialog.focusWidget() == f.RenameControllerlineEdit;
        // With a name in the field the same button must accept and end the modal run.
        f.RenameControllerlineEdit->setText(QStringLiteral("Inking"));
        f.RenameControllerOKBtn->click();
    });
    QVERIFY(stayedOpen);
    QVERIFY(focusInField);
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(dialog.GetName(), QStringLiteral("Inking"));

    RenameControllerDialog cancelled(&owner, false);
    // A valid name is set, so the rejection comes from the button and not from an empty field.
    cancelled.SetName(QStringLiteral("Key Pod"));
    QCOMPARE(RunModal(cancelled, [&] { cancelled.GetForm().RenameControllerCancelBtn->click(); }),
             int(QDialog::Rejected));
}

// The class exists in this source file alone; the test program's main reaches it through this
// function.
std::unique_ptr<QObject> NewRemoteMenusTest()
{
    return std::make_unique<RemoteMenusTest>();
}

#include "RemoteMenusTest.moc"
