// The function menus: the menu built for every menu type (top level, submenus, entries in
// order), the mark of the current function, the entry a choice reports (also where texts are
// missing or equal), and the combo's two lines for stored assignments.

#include "tests/ui/AppTestUtil.h"
#include "tests/ui/functions/FunctionsTestUtil.h"

#include "ui/functions/FunctionMenuLayout.h"
#include "ui/functions/KeyComboxLabels.h"
#include "ui/functions/KeyMenuListView.h"
#include "ui/language/LanguageText.h"
#include "resources/language/LanguageKeyTable.h"
#include "tests/support/TestLocations.h"

#include <QAction>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

using namespace AppTest;
using namespace FunctionsTest;

namespace {

// The top level as "[1] 2 3 [4] [5] [6] 7 9 | 10": submenus by group, entries by id, "|" the
// separator.
QString topLevelOf(const KeyMenuListView& view)
{
    QStringList items;
    for (QAction* action : view.Menu()->actions()) {
        if (action->isSeparator()) {
            items.append("|");
        } else if (QMenu* submenu = action->menu()) {
            // A submenu is recognised by its pointer, not its title, which may be empty. One that
            // belongs to none of the four groups adds nothing, so the comparison fails on the
            // missing item.
            for (short group : { 1, 4, 5, 6 })
                if (view.Submenu(group) == submenu)
                    items.append(QStringLiteral("[%1]").arg(group));
        } else {
            // Entries are matched by action for the same reason; an action without an entry also
            // leaves a gap in the string.
            for (const KeyMenuListView::KEYMENUITEM& item : view.Entries())
                if (item.action == action)
                    items.append(QString::number(item.actionID));
        }
    }
    return items.join(' ');
}

// A submenu's entries as "501 502 ..."; "-" when the menu has no such submenu.
QString submenuOf(const KeyMenuListView& view, short group)
{
    QMenu* submenu = view.Submenu(group);
    // "-" keeps a missing submenu apart from one that exists without entries, which gives "". The
    // pairing slot row has both cases.
    if (!submenu)
        return "-";
    QStringList ids;
    // The walk follows the order on screen. An entry is listed only if its action, its menu and
    // its group all agree, so a wrong link shows up as a missing id.
    for (QAction* action : submenu->actions())
        for (const KeyMenuListView::KEYMENUITEM& item : view.Entries())
            if (item.action == action && item.menu == submenu && item.MenuID == group)
                ids.append(QString::number(item.actionID));
    return ids.join(' ');
}

} // namespace

// Most slots take their rows from a "_data" partner, and the menu tests build a new view for each
// row, so no check mark or text carries over from one row to the next.
class FunctionMenuTest : public QObject {
    Q_OBJECT

private slots:
    void menus_data();
    void menus();
    void checkedAction_data();
    void checkedAction();
    void choiceReportsTheTriggeredEntry_data();
    void choiceReportsTheTriggeredEntry();
    void texts();
    void labels_data();
    void labels();
    void germanMenusNameEveryEntry_data();
    void germanMenusNameEveryEntry();
    void keyPodFunctionsHaveDisplayLabels();
};

void FunctionMenuTest::menus_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("penDisplay");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("group1");
    QTest::addColumn<QString>("group4");
    QTest::addColumn<QString>("group5");
    QTest::addColumn<QString>("group6");
    // Counts the entries with an id, without submenus and separator. For the full menu that is 5 +
    // 9 + 17 + 6 in the submenus and 2, 3, 7, 9 and 10 at the top: 42.
    QTest::addColumn<int>("count");

    const QString clicks = "101 102 103 104 105";
    const QString top = "[1] 2 3 [4] [5] [6] 7 9 | 10";
    const QString clicksLast = "2 3 [4] [5] [6] [1] 7 9 | 10";
    const QString nav = "501 502 517 503 504 505 506 514 507 508 509 510 511 512 513";
    const QString programs = "601 602 603 604 605 606";
    const QString pen = "401 402 403 404 405 407 408 412";
    const QString penWith409 = "401 402 409 403 404 405 407 408 412";
    QTest::newRow("0 full") << 0 << false << top << clicks << penWith409 << nav + " 515 516" << programs << 42;
    // The full menu holds 409 with or without the flag, so both rows expect the same lists.
    QTest::newRow("0 flag changes nothing") << 0 << true << top << clicks << penWith409 << nav + " 515 516"
                                            << programs << 42;
    QTest::newRow("1 large pen") << 1 << false << top << clicks << pen << nav << programs << 39;
    // Here the flag adds 409 after 402 and nothing else, which takes the count from 39 to 40.
    QTest::newRow("1 large pen, pen display") << 1 << true << top << clicks << penWith409 << nav << programs << 40;
    QTest::newRow("2 thin pen") << 2 << false << top << clicks << pen << nav << programs << 39;
    // On this type the click submenu moves behind the other three, and its pen group lacks 408 and
    // 412.
    QTest::newRow("3 tablet key") << 3 << false << clicksLast << clicks << "401 402 403 404 405 407" << nav
                                  << programs << 37;
    QTest::newRow("4 key pod") << 4 << false << top << clicks << penWith409 << nav << programs << 40;
    // The eraser gains 515 and 516 but loses 517 and 606.
    QTest::newRow("5 eraser") << 5 << false << top << clicks << pen
                              << "501 502 503 504 505 506 514 507 508 509 510 511 512 513 515 516"
                              << "601 602 603 604 605" << 39;
    QTest::newRow("5 eraser, pen display") << 5 << true << top << clicks << penWith409
                                           << "501 502 503 504 505 506 514 507 508 509 510 511 512 513 515 516"
                                           << "601 602 603 604 605" << 40;
    // A sector has no click submenu at all, hence "-", and 514 comes last instead of after 506.
    QTest::newRow("6 radial sector") << 6 << false << "2 3 [4] [5] [6] 7 9 | 10" << "-"
                                     << "401 402 403 404 405 407 412"
                                     << "501 502 503 504 505 506 507 508 509 510 511 512 513 514" << programs << 32;
    // Group 5 is expected as a submenu without entries, "", while groups 1 and 4 are missing. The
    // count is 5 at the top and 5 in group 6.
    QTest::newRow("7 pairing slot") << 7 << false << "2 3 [5] [6] 7 9 | 10" << "-" << "-" << ""
                                    << "601 602 603 604 605" << 10;
    QTest::newRow("8 pen display key") << 8 << false << clicksLast << clicks << "401 402 409 403 404 405 407 412"
                                       << nav << programs << 39;
}

void FunctionMenuTest::menus()
{
    QFETCH(int, type);
    QFETCH(bool, penDisplay);
    QFETCH(int, count);
    KeyMenuListView view(nullptr);
    // The flag is set first because InitMenu() builds the entries that depend on it.
    view.SetPenDisplay(penDisplay);
    view.InitMenu(type);
    QCOMPARE(view.GetMenuType(), type);
    QTEST(topLevelOf(view), "top");
    QTEST(submenuOf(view, 1), "group1");
    QTEST(submenuOf(view, 4), "group4");
    QTEST(submenuOf(view, 5), "group5");
    QTEST(submenuOf(view, 6), "group6");
    QCOMPARE(view.Entries().size(), count);
    // Every type and flag combination in the rows must stay within the limit the layout declares.
    QVERIFY(count <= FunctionMenuLayout::MaxEntries);

    // The keystroke entry is the default one; every entry is checkable; the layout agrees.
    QCOMPARE(view.Entries().at(view.DefaultIndex()).actionID, short(2));
    const QList<FunctionMenuLayout::Entry> entries = FunctionMenuLayout(type, penDisplay).Entries();
    // The sizes are compared before the loop, which indexes both lists with the same i.
    QCOMPARE(entries.size(), count);
    for (int i = 0; i < count; ++i) {
        const KeyMenuListView::KEYMENUITEM& item = view.Entries().at(i);
        QVERIFY(item.action->isCheckable());
        QCOMPARE(item.actionID, entries.at(i).id);
        QCOMPARE(item.MenuID, entries.at(i).group);
        // An id below 100 is its own group, so 9 gives 9; a larger one has its group in the
        // hundreds, so 503 / 100 gives 5.
        QCOMPARE(item.MenuID, item.actionID < 100 ? item.actionID : short(item.actionID / 100));
    }
    QCOMPARE(view.Menu()->objectName(), QStringLiteral("KeyMenu"));
    QCOMPARE(view.Menu()->minimumWidth(), 234);
    // Submenu() gives null for a group the type lacks, such as 1 on a radial sector, and those are
    // passed over.
    for (short group : { 1, 4, 5, 6 })
        if (QMenu* submenu = view.Submenu(group))
            QCOMPARE(submenu->objectName(), QStringLiteral("KeyMenu"));
}

void FunctionMenuTest::checkedAction_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("checkedId");
    QTest::addColumn<int>("iconGroup"); // 0: no submenu has the icon

    // The pen button menu does not offer 406, so the mark falls back to the keystroke entry, 2.
    QTest::newRow("radial menu id on a pen button") << 1 << 406 << 2 << 0;
    QTest::newRow("middle click") << 1 << 103 << 103 << 1;
    QTest::newRow("none") << 0 << 0 << 2 << 0;
    // A top-level entry is marked by itself; no submenu holds it, so none gets the icon.
    QTest::newRow("top-level entry") << 0 << 9 << 9 << 0;
    // The same id 515 is marked on the full menu but falls back to 2 in the next row, because type
    // 1 does not offer it.
    QTest::newRow("undo on the full menu") << 0 << 515 << 515 << 5;
    QTest::newRow("undo on a pen button") << 1 << 515 << 2 << 0;
    QTest::newRow("search on a sector") << 6 << 602 << 602 << 6;
}

void FunctionMenuTest::checkedAction()
{
    QFETCH(int, type);
    QFETCH(int, id);
    QFETCH(int, checkedId);
    QFETCH(int, iconGroup);
    KeyMenuListView view(nullptr);
    view.InitMenu(type);
    view.SetCheckedAction(short(id));
    // All checked entries are collected, so a second mark left on another entry, such as the
    // default, fails the comparison too.
    QStringList checked;
    for (const KeyMenuListView::KEYMENUITEM& item : view.Entries())
        if (item.action->isChecked())
            checked.append(QString::number(item.actionID));
    QCOMPARE(checked, QStringList{ QString::number(checkedId) });
    // Checks both directions: the submenu holding the marked entry has an icon and the others have
    // none. With 0 no group matches, so all must be without.
    for (short group : { 1, 4, 5, 6 })
        if (QMenu* submenu = view.Submenu(group))
            QCOMPARE(!submenu->icon().isNull(), group == iconGroup);
    if (iconGroup != 0) {
        // A QIcon made from a file name is not null even when the file cannot be loaded, so the
        // picture is rendered to prove that it exists.
        const QImage icon = view.Submenu(short(iconGroup))->icon().pixmap(16, 16).toImage();
        QVERIFY2(!icon.isNull(), "the check icon is a picture of the resources");
    }
}

void FunctionMenuTest::choiceReportsTheTriggeredEntry_data()
{
    QTest::addColumn<QByteArray>("language"); // "" loads no language file
    QTest::addColumn<int>("group");
    // Counted from 0 and including submenus and separators, as it indexes the menu's actions
    // directly.
    QTest::addColumn<int>("position");        // in the submenu (or the top level for 0)
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");

    // Position 4 in 501 502 517 503 504 is 504. All texts are empty here, so the entry cannot be
    // found by its text.
    QTest::newRow("empty texts, fifth of Actions.5") << QByteArray() << 5 << 4 << "" << 504;
    QTest::newRow("empty texts, last of Actions.6") << QByteArray() << 6 << 5 << "" << 606;
    // Both entries read "Click"; a search by text would stop at 101 instead of the triggered 102.
    QTest::newRow("equal texts, second") << QByteArray("Actions.101=Click\nActions.102=Click\n") << 1 << 1 << "Click"
                                         << 102;
    QTest::newRow("text of its own") << QByteArray("Actions.503=Up\n") << 5 << 3 << "Up" << 503;
    // The top level is [1] 2 3 [4] [5] [6] 7 9, so position 7 is the entry 9.
    QTest::newRow("top level, no function") << QByteArray() << 0 << 7 << "" << 9;
}

void FunctionMenuTest::choiceReportsTheTriggeredEntry()
{
    QFETCH(QByteArray, language);
    QFETCH(int, group);
    QFETCH(int, position);
    QFETCH(int, id);
    LanguageFolder folder;
    // Without a load the texts stay empty, which is what the rows with an empty language need.
    if (!language.isEmpty())
        folder.Load(language);
    KeyMenuListView view(nullptr);
    view.InitMenu(0);
    QSignalSpy spy(&view, &KeyMenuListView::MenuSelected);
    QMenu* menu = group == 0 ? view.Menu() : view.Submenu(short(group));
    QVERIFY(menu);
    // trigger() takes the path of a user's choice through the action's signal, so the view's
    // connection is tested along with the lookup.
    menu->actions().at(position)->trigger();
    QCOMPARE(spy.size(), 1);
    QTEST(spy.at(0).at(0).toString(), "text");
    // The second argument is the group. A top-level entry is its own group, so 9 is reported as
    // group 9 and id 9.
    QCOMPARE(spy.at(0).at(1).value<short>(), short(group == 0 ? id : group));
    QCOMPARE(spy.at(0).at(2).value<short>(), short(id));

    // An action that is no entry of this menu reports nothing.
    QAction stranger(QStringLiteral("Click"));
    // Its text equals that of two entries in the "equal texts" row, so a lookup by text would
    // wrongly report one of them.
    view.OnActionKeyStoke(&stranger);
    // Data of 0 must not turn the foreign action into an entry either, for instance the first one.
    stranger.setData(0);
    view.OnActionKeyStoke(&stranger);
    QCOMPARE(spy.size(), 1);
}

void FunctionMenuTest::texts()
{
    {
        // Without a language file only the mouse-click submenu has a title.
        KeyMenuListView view(nullptr);
        view.InitMenu(3);
        QCOMPARE(view.Submenu(1)->title(), QStringLiteral("Mouse Clicks"));
        QCOMPARE(view.Submenu(5)->title(), QString());
        // The entry is in this menu, but with no language file its text is empty; only the title
        // above has a built-in one.
        QCOMPARE(view.GetActionText(103), QString());
        QCOMPARE(FunctionMenuLayout::ActionName(103), QString());
    }
    LanguageFolder folder;
    folder.Load("Actions.1=Clicks\nActions.5=Navigation\nActions.103=Middle\nActions.406=Radial\n");
    KeyMenuListView view(nullptr);
    view.InitMenu(1);
    QCOMPARE(view.Submenu(1)->title(), QStringLiteral("Clicks"));
    QCOMPARE(view.Submenu(5)->title(), QStringLiteral("Navigation"));
    QCOMPARE(view.GetActionText(103), QStringLiteral("Middle"));
    // 515 has no line in the file and is not in the menu of type 1, so the result is empty and not
    // an error.
    QCOMPARE(view.GetActionText(515), QString());
    QCOMPARE(FunctionMenuLayout::ActionName(103), QStringLiteral("Middle"));
    // No menu offers the radial menu: it has no name here.
    QCOMPARE(FunctionMenuLayout::ActionName(406), QString());
}

void FunctionMenuTest::labels_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");

    // The stored name is empty, so the first line shows the keys cut to 15 characters: "p", the
    // sixteenth, is missing there and kept in the second line.
    QTest::newRow("keystroke, 16 keys characters") << 2 << "2||abcdefghijklmnop|1:1" << "abcdefghijklmno"
                                                   << "abcdefghijklmnop";
    QTest::newRow("keystroke, 15 keys characters") << 2 << "2||abcdefghijklmno|1:1" << "abcdefghijklmno"
                                                   << "abcdefghijklmno";
    QTest::newRow("keystroke with a name") << 2 << "2|Copy|Ctrl+c|17:29+67:46" << "Copy" << "Ctrl+c";
    // The whole name "*#Copy" is looked up as "Custom.*#Copy"; the next row has no such text and
    // shows the raw name.
    QTest::newRow("keystroke with a language name") << 2 << "2|*#Copy|Ctrl+c|17:29+67:46" << "Copy it" << "Ctrl+c";
    QTest::newRow("keystroke, unknown language name") << 2 << "2|*#Paste|Ctrl+v|17:29+86:47" << "*#Paste"
                                                      << "Ctrl+v";
    // A keystroke needs four fields; otherwise the first line falls back to the menu's text and
    // the second stays empty.
    QTest::newRow("keystroke, three fields") << 2 << "2|x|Ctrl+c" << "Menu" << "";
    // Each code has to be a pair such as 17:29; plain numbers make the whole string unusable, even
    // its valid name.
    QTest::newRow("keystroke, codes not VK:SC") << 2 << "2|x|Ctrl+c|17+67" << "Menu" << "";
    QTest::newRow("keystroke, empty") << 2 << "" << "Menu" << "";
    // The stored names are ignored: codes 1 and 3 are read as Actions.301 and Actions.303.
    QTest::newRow("modifiers") << 3 << "3|whatever|1+3" << "Shift+Ctrl" << "Shift+Ctrl";
    // Code 9 (Click Lock), which the file lacks: the key table's English.
    QTest::newRow("modifiers, a code the file lacks") << 3 << "3|x|9+5" << "Click Lock+Left Click"
                                                       << "Click Lock+Left Click";
    // A code without a text is left out together with its plus sign; if none has a text, as in the
    // next row, the fallback is used.
    QTest::newRow("modifiers, a code without a text") << 3 << "3|x|12+5" << "Left Click" << "Left Click";
    QTest::newRow("modifiers, no text at all") << 3 << "3|x|12" << "Menu" << "";
    QTest::newRow("modifiers, no codes") << 3 << "3|x|" << "Menu" << "";
    QTest::newRow("modifiers, four fields") << 3 << "3|x|1|2" << "Menu" << "";
    // The second line is the file name without folder and last extension; the stored "X" is not
    // used.
    QTest::newRow("program") << 601 << "6|1|X|D:/Tools/Paint.Pro.exe" << "Menu" << "Paint.Pro";
    QTest::newRow("program without extension") << 601 << "6|1|X|/usr/bin/gimp" << "Menu" << "gimp";
    // Without a slash in the path no program name is found, so the second line stays empty.
    QTest::newRow("program without a folder") << 601 << "6|1|X|notepad.exe" << "Menu" << "";
    QTest::newRow("program, three fields") << 601 << "6|1|D:/Tools/Paint.exe" << "Menu" << "";
    // For an id such as 101 the string is not read, although it is a well-formed keystroke.
    QTest::newRow("other function with a string") << 101 << "2|x|y|1:1" << "Menu" << "";
}

void FunctionMenuTest::labels()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    LanguageFolder folder;
    folder.Load("Custom.*#Copy=Copy it\nActions.301=Shift\nActions.303=Ctrl\nActions.305=Left Click\n");
    // "Menu" stands for the entry's own menu text, the first line whenever the string yields
    // nothing better.
    const KeyComboxLabels::Lines lines = KeyComboxLabels::ForAssignment(short(id), text, QStringLiteral("Menu"));
    QTEST(lines.first, "first");
    QTEST(lines.second, "second");
}

void FunctionMenuTest::germanMenusNameEveryEntry_data()
{
    QTest::addColumn<int>("type");
    // Makes a row for each type from the first to the last constant, so a type added between them
    // is covered without a change here.
    for (int type = FunctionMenuLayout::FullMenu; type <= FunctionMenuLayout::PenDisplayKeyMenu; ++type)
        QTest::addRow("type %d", type) << type;
}

// The shipped German.ini names few functions: every entry and submenu of every menu still
// has its name, the key table's English where the file has none (the menus were blank).
void FunctionMenuTest::germanMenusNameEveryEntry()
{
    QFETCH(int, type);
    QFile german(QString::fromStdString(stylora::test::SourcePath("resources/config/language/German.ini")));
    QVERIFY(german.open(QIODevice::ReadOnly));
    LanguageFolder folder;
    folder.Write("German", german.readAll());
    LoadLanguageTexts(folder.Path(), "German");
    // Proves that the German file was really read: the default is empty, so the word can only come
    // from the loaded texts. Otherwise the checks below would say nothing about this file.
    QCOMPARE(LanguageText("Common.cancel", QString()), QStringLiteral("Abbrechen"));

    KeyMenuListView view(nullptr);
    view.InitMenu(type);
    QStringList blank;
    for (const KeyMenuListView::KEYMENUITEM& item : view.Entries()) {
        // A text of spaces counts as blank too. The ids are gathered first, so one failure lists
        // every nameless entry.
        if (item.action->text().trimmed().isEmpty())
            blank << QString::number(item.actionID);
    }
    // Entries() holds no submenus, so their titles are checked through the actions that open them.
    for (QAction* action : view.Menu()->actions()) {
        if (action->menu() && action->text().trimmed().isEmpty())
            blank << QStringLiteral("submenu");
    }
    QVERIFY2(blank.isEmpty(), qPrintable(blank.join(u' ')));
    QCOMPARE(view.GetActionText(FunctionMenuLayout::KeystrokeId), QStringLiteral("Keystroke..."));
}

// A Key Pod key reads on the remote's display as on its page: every built-in function the Key
// Pod's menu offers has a short display label ("Actions_break." + id) among the shipped texts.
// A keystroke, modifier or program key is labelled from its function string, a disabled key
// shows nothing, and Default is no function.
void FunctionMenuTest::keyPodFunctionsHaveDisplayLabels()
{
    // Built from the shipped key table itself, so no language file is loaded and the result does
    // not depend on one.
    QHash<QString, QString> texts;
    for (const LanguageKeyText& row : LanguageKeyTable())
        texts.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
    QStringList unlabelled;
    for (const FunctionMenuLayout::Entry& entry :
         FunctionMenuLayout(FunctionMenuLayout::KeyPodKeyMenu, false).Entries()) {
        // Run application is exempt by its id and not by its group, so the other entries of that
        // group still need a label.
        if (entry.group == FunctionMenuLayout::KeystrokeGroup || entry.group == FunctionMenuLayout::ModifierGroup
            || entry.group == FunctionMenuLayout::NoFunctionGroup || entry.group == FunctionMenuLayout::DefaultGroup
            || entry.id == FunctionMenuLayout::RunApplicationId)
            continue;
        // value() gives an empty string for an unknown key, so a missing label and an empty one
        // are reported alike.
        if (texts.value(QStringLiteral("Actions_break.%1").arg(entry.id)).isEmpty())
            unlabelled << QString::number(entry.id);
    }
    QVERIFY2(unlabelled.isEmpty(), qPrintable(unlabelled.join(u' ')));
}

std::unique_ptr<QObject> NewFunctionMenuTest()
{
    return std::make_unique<FunctionMenuTest>();
}

#include "FunctionMenuTest.moc"
