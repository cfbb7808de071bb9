// Function execution of CAction: function strings (keystroke, modifier, run application),
// the built-in functions, the functions that act on devices, express keys, pen buttons and
// radial sectors. What comes out is read as the timeline of injected input (records and the
// recorded pauses between them), the messages to the main window and the recorded launches.

#include "engine/action/ActionCode.h"
#include "engine/action/ActionFlags.h"
#include "engine/action/CAction.h"
#include "engine/action/ForegroundApp.h"
#include "engine/action/PenMapping.h"
#include "engine/devices/CTablet.h"
#include "engine/devices/DeviceAttributes.h"
#include "engine/devices/ScreenTables.h"
#include "engine/devices/TabletSlots.h"
#include "records/SettingsRecords.h"
#include "platform/Launcher.h"
#include "platform/MouseSettings.h"
#include "tests/engine/action/ActionTestSupport.h"

#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <thread>

using actiontest::ActionPlatform;
using platform::Launcher;

// Makes the launch record usable as a QVariant, which the QList<Launcher::Launch> column of
// runApplication_data needs. The macro has to stand outside any namespace and before the first use
// of the type in a table.
Q_DECLARE_METATYPE(Launcher::Launch)

namespace {

// A CAction with its platform, its settings in force (TablePC off) and its messages.
struct Executor {
    // Member order matters here. The platform is built before the CAction and destroyed after it,
    // so the action lives wholly inside the recorded environment. The config also comes before the
    // action, because the action holds a plain pointer to it.
    ActionPlatform platform;
    std::unique_ptr<TABLETAPPCONFIG> config = std::make_unique<TABLETAPPCONFIG>();
    CAction action;
    // Connected as soon as the action exists. Being the last member, the spy is destroyed before
    // the action it listens to.
    QSignalSpy messages{&action, &CAction::PostActionMsg};

    // Fills the settings before the action gets to see them. The action borrows the pointer while
    // the unique_ptr keeps ownership, so a test can change config->TablePC at any time and the
    // next call works with the new value.
    Executor()
    {
        InitTabletAppConfig(*config);
        action.m_pCurTabletAppConfig = config.get();
    }

    // The way into function strings: group, function id and text go in as they would be stored in
    // a key record. Built-in codes are mostly tested by calling ExecuteActionCode directly, which
    // bypasses the choice made by group.
    void run(int group, int actid, const QString& text, bool pressed, bool allDevices = false)
    {
        // Holds the UTF-8 bytes for the length of the call, since the action gets a bare pointer
        // into them.
        const QByteArray utf8 = text.toUtf8();
        action.ParseCustomFunction(quint16(group), qint16(actid), utf8.constData(), pressed, allDevices);
    }
    // The 2 is just a filler id: the last row of functionGroups_data shows that the keystroke
    // group ignores it.
    void keystroke(const QString& text, bool pressed) { run(FunctionGroup::Keystroke, 2, text, pressed); }

    // The pen at a desktop position, as the last pen report left it.
    void penAt(double x, double y)
    {
        // The position is kept twice, in the current report and as the last one, and both are set
        // so that they agree. On the 1920 x 1080 monitor, penAt(960, 540) gives 960 * 65535 / 1920
        // = 32767.5, which is expected as "move abs 32767,32767".
        action.m_Data.screenX = action.m_LastX = x;
        action.m_Data.screenY = action.m_LastY = y;
    }

    // Returns the messages since the previous call and empties the spy, so that a second call
    // checks just what came afterwards. Each entry holds tablet index, function code and data, in
    // that order.
    QList<QList<int>> takeMessages()
    {
        QList<QList<int>> list;
        // The const view keeps the range-for from detaching the spy's list.
        for (const QList<QVariant>& message : std::as_const(messages))
            list.append({message[0].toInt(), message[1].toInt(), message[2].toInt()});
        messages.clear();
        return list;
    }
};

// Builds the expected records for keys that share one state, without pauses: {"A2:1D", "43:2E"}
// with "down" gives "key A2:1D down", "key 43:2E down".
QStringList keysOf(const QStringList& keys, const char* state)
{
    QStringList lines;
    for (const QString& key : keys)
        lines.append(QStringLiteral("key %1 %2").arg(key, QLatin1String(state)));
    return lines;
}

using Messages = QList<QList<int>>;

} // namespace

// Qt Test runs the private slots in the order declared, and a slot whose name ends in _data fills
// the table for the slot of the same name. An Executor made inside a test body is new for each
// row, so no held key or flag passes from one row to the next.
class TestFunctionExecution : public QObject {
    Q_OBJECT

private slots:
    void keystrokeFunctions_data();
    void keystrokeFunctions();
    void middlePseudoKeyClearsTheMouseFunction();
    void modifierFunctions_data();
    void modifierFunctions();

    void keyActionCodes_data();
    void keyActionCodes();
    void mouseActionCodes_data();
    void mouseActionCodes();
    void clickLockAndSecondaryButtonFollowTheirState();
    void flagsFollowThePress_data();
    void flagsFollowThePress();
    void codesThatDoNothing_data();
    void codesThatDoNothing();
    void functionGroups_data();
    void functionGroups();

    void windowMessages_data();
    void windowMessages();
    void showSettingsMovesThePointerToThePen();
    void penDisplayToggle_data();
    void penDisplayToggle();
    void penDisplayToggleTakesTheMappingLock();
    void keptPenMappingSeesAnotherThreadsChange();
    void penMouseMode_data();
    void penMouseMode();
    void tabletPcToggle();

    void applicationPan_data();
    void applicationPan();
    void panActsForTheApplicationOfItsPress();

    void runApplication_data();
    void runApplication();

    void expressKeys_data();
    void expressKeys();
    void penButtonsRunFromTheLatchedSettings();
    void radialSector();
};

// --- keystroke and modifier strings --------------------------------------------------------

void TestFunctionExecution::keystrokeFunctions_data()
{
    // A keystroke string has four fields: 2, two texts and the codes. Codes are decimal VK:SC
    // pairs, joined by "+" for a combination held down together and by "," for a sequence typed
    // one after another. The timeline shows the same numbers in hexadecimal.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<QStringList>("expected");

    // In hexadecimal 162:29 is A2:1D (left Ctrl) and 67:46 is 43:2E (C), which is how the rows
    // below expect them.
    const QString copy = QStringLiteral("2|Copy|Ctrl+C|162:29+67:46");
    // Each key going down is followed by a 4 ms pause, the last one too.
    QTest::newRow("combination, press") << copy << true
                                        << QStringList{"key A2:1D down", "4 ms", "key 43:2E down", "4 ms"};
    // The release goes backwards and without pauses, so C comes up while Ctrl is still held.
    QTest::newRow("combination, release") << copy << false << QStringList{"key 43:2E up", "key A2:1D up"};
    // A sequence is typed completely on the press: each key is held for 4 ms and followed by 30
    // ms.
    const QString sequence = QStringLiteral("2|AB|A,B|65:30,66:48");
    QTest::newRow("sequence, press") << sequence << true
                                     << QStringList{"key 41:1E down", "4 ms", "key 41:1E up", "30 ms",
                                                    "key 42:30 down", "4 ms", "key 42:30 up", "30 ms"};
    // Nothing is held after a sequence, so the release has nothing to undo.
    QTest::newRow("sequence, release") << sequence << false << QStringList{};
    // 57373 is 0xE01D. The E0 prefix marks an extended key, so the record carries scan code 1D and
    // the ext flag; without the flag the key would pass for the left Ctrl.
    QTest::newRow("extended key, press") << QStringLiteral("2|RCtrl|Right Ctrl|163:57373") << true
                                         << QStringList{"key A3:1D down ext", "4 ms"};
    QTest::newRow("extended key, release") << QStringLiteral("2|RCtrl|Right Ctrl|163:57373") << false
                                           << QStringList{"key A3:1D up ext"};
    // "65" has no colon and "66:48:1" has two, so both are dropped while 67:46 still goes out. A
    // bad entry doesn't spoil the rest of the string.
    QTest::newRow("keys that are not VK:SC are skipped") << QStringLiteral("2|x|x|65+66:48:1+67:46") << true
                                                         << QStringList{"key 43:2E down", "4 ms"};
    // The pair has the right shape, so it is sent even though its first half isn't a number; the
    // scan code 46 (2E) is kept.
    QTest::newRow("a virtual key that is not a number is 0") << QStringLiteral("2|x|x|abc:46") << true
                                                              << QStringList{"key 00:2E down", "4 ms"};
    // 4368 is not a real key but a pseudo code for one wheel step up. It takes its place among the
    // keys and gets the same 4 ms pause.
    QTest::newRow("wheel up in a combination, press") << QStringLiteral("2|Z|Ctrl+Wheel|162:29+4368:0") << true
                                                      << QStringList{"key A2:1D down", "4 ms", "wheel +120", "4 ms"};
    // A wheel step can't be held, so the release just lifts Ctrl.
    QTest::newRow("wheel up in a combination, release") << QStringLiteral("2|Z|Ctrl+Wheel|162:29+4368:0") << false
                                                        << QStringList{"key A2:1D up"};
    // 4369 is the counterpart for one step down.
    QTest::newRow("wheel down in a combination, press") << QStringLiteral("2|Z|Ctrl+Wheel|162:29+4369:0") << true
                                                        << QStringList{"key A2:1D down", "4 ms", "wheel -120", "4 ms"};
    QTest::newRow("wheel down in a combination, release") << QStringLiteral("2|Z|Ctrl+Wheel|162:29+4369:0")
                                                          << false << QStringList{"key A2:1D up"};
    // The 4 ms hold and the 30 ms gap follow each other with no record in between, as the wheel
    // has no release, so the timeline shows them as one pause of 34 ms.
    QTest::newRow("wheel in a sequence has no release") << QStringLiteral("2|W|W,A|4368:0,65:30") << true
                                                        << QStringList{"wheel +120", "34 ms", "key 41:1E down", "4 ms",
                                                                       "key 41:1E up", "30 ms"};
    // 4371 stands for the middle button. Unlike the wheel codes it is held, so it goes down on the
    // press and up on the release.
    QTest::newRow("middle button, press") << QStringLiteral("2|M|Middle|4371:0") << true
                                          << QStringList{"middle down", "4 ms"};
    QTest::newRow("middle button, release") << QStringLiteral("2|M|Middle|4371:0") << false
                                            << QStringList{"middle up"};
    // The field count has to be exactly four. With three, the codes would be taken from the wrong
    // place, so nothing is sent.
    QTest::newRow("three fields") << QStringLiteral("2|Copy|162:29+67:46") << true << QStringList{};
    // A "|" inside the codes makes a fifth field, and the whole string is refused, not just its
    // tail.
    QTest::newRow("five fields") << QStringLiteral("2|Copy|Ctrl+C|162:29|67:46") << true << QStringList{};
    // The leading 2 is checked although the group has already said that this is a keystroke.
    QTest::newRow("first field not 2") << QStringLiteral("3|Copy|Ctrl+C|162:29+67:46") << true << QStringList{};
    QTest::newRow("empty codes") << QStringLiteral("2|Copy|Ctrl+C|") << true << QStringList{};
    QTest::newRow("empty text") << QString() << true << QStringList{};
}

// Each row runs one half of a stroke on a new Executor. The release rows therefore have no press
// before them, which shows that a release is worked out from the string and not from a memory of
// the keys that went down.
void TestFunctionExecution::keystrokeFunctions()
{
    QFETCH(QString, text);
    QFETCH(bool, pressed);
    QFETCH(QStringList, expected);
    Executor e;
    e.keystroke(text, pressed);
    QCOMPARE(e.platform.timeline(), expected);
}

void TestFunctionExecution::middlePseudoKeyClearsTheMouseFunction()
{
    Executor e;
    e.keystroke(QStringLiteral("2|M|Middle|4371:0"), true);
    // Apart from injecting the button, the press records in the shared g_nMouseFunction that the
    // middle button is held, and the release has to take that back. A state left behind would
    // outlast the key.
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionMiddleHeld));
    e.keystroke(QStringLiteral("2|M|Middle|4371:0"), false);
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionNone));
    // In a sequence the middle button comes up within the press.
    e.keystroke(QStringLiteral("2|M|Middle,A|4371:0,65:30"), true);
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionNone));
}

void TestFunctionExecution::modifierFunctions_data()
{
    // Modifier strings have three fields, the last being small codes joined by "+". The rows show
    // 1 Shift, 2 Alt, 3 Ctrl, 4 Space, 5 the primary button and 7 the middle one.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("tabletPc");
    QTest::addColumn<bool>("swapped");
    QTest::addColumn<QStringList>("expected");

    const QString shiftClick = QStringLiteral("3|Shift+Click|1+5");
    // A key mixed with a button gets pauses, 1 ms after each record on the press, so that Shift is
    // down before the click arrives.
    QTest::newRow("key and button, press") << shiftClick << true << false << false
                                           << QStringList{"key A0:2A down", "1 ms", "left down", "1 ms"};
    // Reverse order with longer pauses of 10 ms: the button comes up first, so the click ends
    // while Shift still counts.
    QTest::newRow("key and button, release") << shiftClick << false << false << false
                                             << QStringList{"left up", "10 ms", "key A0:2A up", "10 ms"};
    // With keys alone there are no pauses. The order is that of the string, Ctrl (3) before Alt
    // (2), and not the order of the code numbers.
    QTest::newRow("keys only, press") << QStringLiteral("3|Ctrl+Alt|3+2") << true << false << false
                                      << QStringList{"key A2:1D down", "key A4:38 down"};
    QTest::newRow("keys only, release") << QStringLiteral("3|Ctrl+Alt|3+2") << false << false << false
                                        << QStringList{"key A4:38 up", "key A2:1D up"};
    QTest::newRow("space") << QStringLiteral("3|Space|4") << true << false << false << QStringList{"key 20:39 down"};
    // Buttons alone go without pauses too; it is the mix of both kinds that brings them in.
    QTest::newRow("buttons only, press") << QStringLiteral("3|Click+Middle|5+7") << true << false << false
                                         << QStringList{"left down", "middle down"};
    QTest::newRow("buttons only, release") << QStringLiteral("3|Click+Middle|5+7") << false << false << false
                                           << QStringList{"middle up", "left up"};
    // With swapped buttons Windows takes an injected right press as the primary click, so code 5
    // has to send the right button to keep its meaning.
    QTest::newRow("swapped buttons, press") << QStringLiteral("3|Click|5") << true << false << true
                                            << QStringList{"right down"};
    QTest::newRow("swapped buttons, release") << QStringLiteral("3|Click|5") << false << false << true
                                              << QStringList{"right up"};
    // No pen position is known in this test, so the pointer step is a relative move by 0,0. It
    // still comes before the button, with 2 ms between them.
    QTest::newRow("TablePC: the pointer first") << QStringLiteral("3|Click|5") << true << true << false
                                                << QStringList{"move 0,0", "2 ms", "left down"};
    // 0 and 10 are the nearest codes on either side of the valid range; both are skipped without
    // output.
    QTest::newRow("codes outside 1..9") << QStringLiteral("3|x|0+10") << true << false << false << QStringList{};
    QTest::newRow("two fields") << QStringLiteral("3|1+5") << true << false << false << QStringList{};
    QTest::newRow("empty codes") << QStringLiteral("3|Shift|") << true << false << false << QStringList{};
}

// Sets up the two conditions that change the output, TablePC and swapped buttons, then runs one
// press or one release.
void TestFunctionExecution::modifierFunctions()
{
    QFETCH(QString, text);
    QFETCH(bool, pressed);
    QFETCH(bool, tabletPc);
    QFETCH(bool, swapped);
    QFETCH(QStringList, expected);
    Executor e;
    e.config->TablePC = tabletPc ? 1 : 0;
    // Has to follow the construction of the Executor, whose platform starts with the buttons not
    // swapped and would override an earlier setting. Its destructor undoes this one.
    platform::MouseSettings::setButtonsSwappedForTesting(swapped);
    e.run(FunctionGroup::Modifier, 3, text, pressed);
    QCOMPARE(e.platform.timeline(), expected);
}

// --- built-in functions --------------------------------------------------------------------

void TestFunctionExecution::keyActionCodes_data()
{
    // The keys are listed as hexadecimal VK:SC in the order they go down. Several codes share one
    // shortcut, such as 210 and 505 for Ctrl+plus or 508 and 609 for Win+D, and each has its own
    // row so that a change to one can't slip past.
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("keys");

    // These are the left-hand keys: A2 left Ctrl, A4 left Alt, A0 left Shift and 5B left Win.
    const QString ctrl = QStringLiteral("A2:1D"), alt = QStringLiteral("A4:38"), shift = QStringLiteral("A0:2A"),
                  win = QStringLiteral("5B:5B");
    QTest::newRow("8 Alt") << 8 << QStringList{alt};
    QTest::newRow("210 Ctrl+plus") << 210 << QStringList{ctrl, "6B:4E"};
    QTest::newRow("211 Ctrl+minus") << 211 << QStringList{ctrl, "6D:4A"};
    QTest::newRow("301 Shift") << 301 << QStringList{shift};
    QTest::newRow("302 Alt") << 302 << QStringList{alt};
    QTest::newRow("303 Ctrl") << 303 << QStringList{ctrl};
    QTest::newRow("304 Space") << 304 << QStringList{"20:39"};
    QTest::newRow("501 back") << 501 << QStringList{alt, "25:4B"};
    QTest::newRow("502 forward") << 502 << QStringList{alt, "27:4D"};
    QTest::newRow("505 zoom in") << 505 << QStringList{ctrl, "6B:4E"};
    QTest::newRow("506 zoom out") << 506 << QStringList{ctrl, "6D:4A"};
    // The one row whose release sends more than its keys; keyActionCodes adds the rest.
    QTest::newRow("507 switch window") << 507 << QStringList{ctrl, alt, "09:0F"};
    QTest::newRow("508 desktop") << 508 << QStringList{win, "44:20"};
    QTest::newRow("509 Win") << 509 << QStringList{win};
    QTest::newRow("510 next desktop") << 510 << QStringList{ctrl, win, "27:4D"};
    QTest::newRow("511 previous desktop") << 511 << QStringList{ctrl, win, "25:4B"};
    QTest::newRow("512 snap right") << 512 << QStringList{win, "27:4D"};
    QTest::newRow("513 snap left") << 513 << QStringList{win, "25:4B"};
    QTest::newRow("515 undo") << 515 << QStringList{ctrl, "5A:2C"};
    QTest::newRow("516 redo") << 516 << QStringList{ctrl, "59:15"};
    QTest::newRow("602 search") << 602 << QStringList{win, "53:1F"};
    QTest::newRow("603 action centre") << 603 << QStringList{win, "41:1E"};
    QTest::newRow("604 widgets") << 604 << QStringList{win, "57:11"};
    QTest::newRow("605 explorer") << 605 << QStringList{win, "45:12"};
    QTest::newRow("609 desktop") << 609 << QStringList{win, "44:20"};
}

void TestFunctionExecution::keyActionCodes()
{
    QFETCH(int, code);
    QFETCH(QStringList, keys);
    Executor e;
    // The keys go in the order listed on the press and on the release alike, without pauses.
    e.action.ExecuteActionCode(code, true, false, 0);
    QCOMPARE(e.platform.timeline(), keysOf(keys, "down"));
    // Forgets the press, so that the second comparison sees the release alone.
    e.platform.restartTimeline();
    e.action.ExecuteActionCode(code, false, false, 0);
    QStringList released = keysOf(keys, "up");
    // Ctrl+Alt+Tab leaves the window switcher open after the keys are up. The release therefore
    // ends with a tap on Enter (0D:1C) to pick the selected window.
    if (code == ActionCode::SwitchWindow)
        released << QStringLiteral("key 0D:1C down") << QStringLiteral("key 0D:1C up");
    QCOMPARE(e.platform.timeline(), released);
    // These codes work by injected keys alone and tell the main window nothing.
    QVERIFY(e.messages.isEmpty());
}

void TestFunctionExecution::mouseActionCodes_data()
{
    // penKnown decides whether a pen position is set beforehand. The last two columns hold what
    // the press and the release inject, each seen by itself.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("tabletPc");
    QTest::addColumn<bool>("penKnown");
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QStringList>("released");

    QTest::newRow("101 primary") << 101 << false << false << QStringList{"left down"} << QStringList{"left up"};
    // The centre of the 1920 x 1080 monitor is 32767,32767 on the 0 to 65535 scale of absolute
    // moves. The move belongs to the press; the release is the button alone.
    QTest::newRow("101 primary, TablePC, pen at the centre")
        << 101 << true << true << QStringList{"move abs 32767,32767", "2 ms", "left down"} << QStringList{"left up"};
    // Without a known position the move is relative and zero, so the click lands where the pointer
    // already is.
    QTest::newRow("101 primary, TablePC, pen not seen") << 101 << true << false
                                                        << QStringList{"move 0,0", "2 ms", "left down"}
                                                        << QStringList{"left up"};
    QTest::newRow("103 middle") << 103 << false << false << QStringList{"middle down"} << QStringList{"middle up"};
    // Both clicks happen within the press, 5 ms apart, and the release adds nothing. Holding the
    // key doesn't hold the button.
    QTest::newRow("104 double click") << 104 << false << false
                                      << QStringList{"left down", "left up", "5 ms", "left down", "left up"}
                                      << QStringList{};
    // 110 and 111 scroll on the release, whereas 503 and 504 below scroll the same amount on the
    // press.
    QTest::newRow("110 wheel up") << 110 << false << false << QStringList{} << QStringList{"wheel +120"};
    QTest::newRow("111 wheel down") << 111 << false << false << QStringList{} << QStringList{"wheel -120"};
    QTest::newRow("503 scroll up") << 503 << false << false << QStringList{"wheel +120"} << QStringList{};
    QTest::newRow("504 scroll down") << 504 << false << false << QStringList{"wheel -120"} << QStringList{};
    QTest::newRow("305 primary") << 305 << false << false << QStringList{"left down"} << QStringList{"left up"};
    QTest::newRow("307 middle") << 307 << false << false << QStringList{"middle down"} << QStringList{"middle up"};
    // Pen scroll injects nothing by itself. What it does change is a flag, which
    // flagsFollowThePress checks.
    QTest::newRow("308 pen scroll") << 308 << false << false << QStringList{} << QStringList{};
    // TablePC moves the pointer for this code too, although no button follows.
    QTest::newRow("308 pen scroll, TablePC: the move alone") << 308 << true << true
                                                             << QStringList{"move abs 32767,32767", "2 ms"}
                                                             << QStringList{};
}

void TestFunctionExecution::mouseActionCodes()
{
    QFETCH(int, code);
    QFETCH(bool, tabletPc);
    QFETCH(bool, penKnown);
    QFETCH(QStringList, pressed);
    QFETCH(QStringList, released);
    Executor e;
    e.config->TablePC = tabletPc ? 1 : 0;
    // Left out for the other rows, so that they run as if no pen had reported yet.
    if (penKnown)
        e.penAt(960, 540);
    e.action.ExecuteActionCode(code, true, false, 0);
    QCOMPARE(e.platform.timeline(), pressed);
    e.platform.restartTimeline();
    e.action.ExecuteActionCode(code, false, false, 0);
    QCOMPARE(e.platform.timeline(), released);
}

void TestFunctionExecution::clickLockAndSecondaryButtonFollowTheirState()
{
    Executor e;
    // Click lock: each release toggles the held primary button.
    for (int code : {ActionCode::ClickLock, ActionCode::ModifierClickLock}) {
        // The press of a click lock does nothing; the work is in the release. The first release
        // sends "left down" and sets g_bClickLock to 1, the second sends "left up" and clears it.
        e.action.ExecuteActionCode(code, true, false, 0);
        e.action.ExecuteActionCode(code, false, false, 0);
        QCOMPARE(int(g_bClickLock), 1);
        e.action.ExecuteActionCode(code, true, false, 0);
        e.action.ExecuteActionCode(code, false, false, 0);
        QCOMPARE(int(g_bClickLock), 0);
        // Two complete strokes give just one down and one up, which proves that neither press
        // injected anything. Lock and timeline are then back at their start for the second code.
        QCOMPARE(e.platform.timeline(), (QStringList{"left down", "left up"}));
        e.platform.restartTimeline();
    }

    // Secondary button with the pen away: SendInput carries press and release.
    e.action.ExecuteActionCode(ActionCode::SecondaryButton, true, false, 0);
    // The secondary button can reach the system in two ways: injected by SendInput, or carried by
    // the pen report, which learns of it from g_nMouseFunction. This state is set in both cases.
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionSecondaryHeld));
    // Remembers that the press went out through SendInput, so that the release takes the same way.
    // If the two were split, the button would stay down.
    QCOMPARE(int(g_bSecondaryDownSent), 1);
    e.action.ExecuteActionCode(ActionCode::SecondaryButton, false, false, 0);
    // The state after a release is its own value and not kMouseFunctionNone, unlike the middle
    // button, which goes straight back to none.
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionSecondaryReleased));
    QCOMPARE(int(g_bSecondaryDownSent), 0);
    QCOMPARE(e.platform.timeline(), (QStringList{"right down", "right up"}));

    // With the pen in range and TablePC on, the pen report carries both.
    e.platform.restartTimeline();
    // Both conditions are needed for the pen report to take over: pen in range and TablePC on. The
    // empty timeline at the end shows that nothing was injected as well, which would click twice.
    g_bPenInRange = 1;
    e.config->TablePC = 1;
    e.action.ExecuteActionCode(ActionCode::SecondaryButton, true, false, 0);
    QCOMPARE(int(g_nMouseFunction), int(kMouseFunctionSecondaryHeld));
    e.action.ExecuteActionCode(ActionCode::SecondaryButton, false, false, 0);
    QCOMPARE(int(g_bSecondaryDownSent), 0);
    QCOMPARE(e.platform.timeline(), QStringList{});

    // TablePC off: only the pointer moves to the pen.
    e.config->TablePC = 0;
    // A known position makes the move absolute. The pen is still in range here, so the button
    // itself isn't injected, and just the pointer step shows in the timeline.
    e.penAt(960, 540);
    e.action.ExecuteActionCode(ActionCode::SecondaryButton, true, false, 0);
    QCOMPARE(e.platform.timeline(), (QStringList{"move abs 32767,32767", "2 ms"}));
}

void TestFunctionExecution::flagsFollowThePress_data()
{
    // These codes act by a flag that is 1 while the key is held. The foreground path matters for
    // 514 and 517, which choose their behaviour by application.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("foreground");

    QTest::newRow("7 eraser switch") << 7 << QString();
    QTest::newRow("403 pressure hold") << 403 << QString();
    QTest::newRow("308 pen scroll") << 308 << QString();
    // For an application without a rule of its own, 514 falls back to the same flag as 308, while
    // 517 falls back to drag-scroll.
    QTest::newRow("514 other application: pen scroll") << 514 << QStringLiteral("C:/Apps/notes.exe");
    QTest::newRow("517 lightroom: drag-scroll")
        << 517 << QStringLiteral("C:/Program Files/Adobe/Adobe Lightroom/lightroom.exe");
    QTest::newRow("517 other application: drag-scroll") << 517 << QStringLiteral("C:/Apps/notes.exe");
}

void TestFunctionExecution::flagsFollowThePress()
{
    QFETCH(int, code);
    QFETCH(QString, foreground);
    Executor e;
    // Set after the Executor, whose platform starts with no foreground application, and before the
    // press, which looks at it.
    ForegroundApp::set(foreground);
    // Picks the flag that belongs to the code; 308 and 514 share the default branch. The explicit
    // int return type lets flags of differing types come back through one lambda.
    auto flag = [code]() -> int {
        switch (code) {
        case 7: return m_bEraser;
        case 403: return g_bPressureHold;
        case 517: return g_bDragScroll;
        default: return g_bPenScroll;
        }
    };
    e.action.ExecuteActionCode(code, true, false, 0);
    QCOMPARE(flag(), 1);
    e.action.ExecuteActionCode(code, false, false, 0);
    QCOMPARE(flag(), 0);
    // The eraser switch leaves a second mark that outlives the release: m_bChangeStatus is still 1
    // when the key is up again.
    if (code == 7)
        QCOMPARE(int(m_bChangeStatus), 1);
    // Covers press and release together, since the timeline was not restarted in between.
    QCOMPARE(e.platform.timeline(), QStringList{});
}

void TestFunctionExecution::codesThatDoNothing_data()
{
    QTest::addColumn<int>("code");
    // Numbers that no built-in function answers to: neighbours of used codes such as 300, 500 and
    // 518, gaps such as 601 and 607, and 0, a large and a negative number.
    for (int code : {0, 1, 106, 300, 310, 410, 411, 500, 518, 601, 607, 999, -5})
        QTest::addRow("%d", code) << code;
}

void TestFunctionExecution::codesThatDoNothing()
{
    QFETCH(int, code);
    Executor e;
    // Press and release are both tried, with the all-devices option on.
    for (bool pressed : {true, false})
        e.action.ExecuteActionCode(code, pressed, true, 0);
    QCOMPARE(e.platform.timeline(), QStringList{});
    QVERIFY(e.messages.isEmpty());
    // Input, messages and launches are the three ways out that the fixture records, so all of them
    // are checked before a code counts as doing nothing.
    QVERIFY(Launcher::recordedLaunches().empty());
}

void TestFunctionExecution::functionGroups_data()
{
    // The group decides how the rest is read: 2 runs the text, while the groups in the first loop
    // and group 6 run the function id.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("actid");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // The id 515 is undo, so these two records show that the id was used. The text is left empty
    // for these groups.
    const QStringList undo{"key A2:1D down", "key 5A:2C down"};
    for (int group : {1, 4, 5, 7, 9})
        QTest::addRow("group %d runs its function", group) << group << 515 << QString() << undo;
    QTest::newRow("group 6 runs a built-in function") << 6 << 515 << QString() << undo;
    // These rows carry a valid id and a valid text, either of which would give output. An empty
    // timeline can thus come from the group alone.
    for (int group : {0, 8, 10, 300})
        QTest::addRow("group %d does nothing", group) << group << 515 << QStringLiteral("2|Copy|Ctrl+C|162:29+67:46")
                                                      << QStringList{};
    // Id and text disagree on purpose: the id would give Ctrl+Z, but Ctrl+C comes out, with the 4
    // ms pauses of a keystroke string.
    QTest::newRow("group 2 ignores its function id") << 2 << 515 << QStringLiteral("2|Copy|Ctrl+C|162:29+67:46")
                                                     << QStringList{"key A2:1D down", "4 ms", "key 43:2E down", "4 ms"};
}

void TestFunctionExecution::functionGroups()
{
    QFETCH(int, group);
    QFETCH(int, actid);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Executor e;
    e.run(group, actid, text, true);
    QCOMPARE(e.platform.timeline(), expected);
}

// --- window messages and device functions --------------------------------------------------

void TestFunctionExecution::windowMessages_data()
{
    // These functions are carried out by the main window; the action just posts a message. The
    // data column is its third number.
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("allDevices");
    QTest::addColumn<int>("data");

    QTest::newRow("401 precision mode") << 401 << false << 0;
    QTest::newRow("402 display switch") << 402 << false << 0;
    // The same code as the row above; here the third number tells the window that all devices are
    // meant.
    QTest::newRow("402 display switch, all devices") << 402 << true << 1;
    QTest::newRow("404 settings window") << 404 << false << 1;
    QTest::newRow("405 pressure page") << 405 << false << 1;
    QTest::newRow("406 radial menu") << 406 << false << 0;
    QTest::newRow("412 next display switch") << 412 << false << 0;
}

void TestFunctionExecution::windowMessages()
{
    QFETCH(int, code);
    QFETCH(bool, allDevices);
    QFETCH(int, data);
    Executor e;
    // An index other than 0 proves that the message carries the action's own tablet. Slot 3 holds
    // no CTablet, so posting doesn't depend on one.
    e.action.m_TabletIndex = 3;
    e.action.ExecuteActionCode(code, true, allDevices, 0);
    QCOMPARE(e.takeMessages(), (Messages{{3, code, data}}));
    e.action.ExecuteActionCode(code, false, allDevices, 0);
    // takeMessages has emptied the spy, so this sees the release alone. A message here would
    // switch things a second time for one key stroke.
    QCOMPARE(e.takeMessages(), Messages{});
    QCOMPARE(e.platform.timeline(), QStringList{});
}

void TestFunctionExecution::showSettingsMovesThePointerToThePen()
{
    // From a pen button's press with TablePC on, the pointer goes to the pen first.
    Executor e;
    e.config->TablePC = 1;
    // A nonzero button state marks the call as coming from a pen button.
    e.action.m_Data.buttonState = 1;
    e.action.m_Data.screenX = 480;
    e.action.m_Data.screenY = 270;
    e.action.ExecuteActionCode(ActionCode::ShowSettings, true, false, 0);
    // A quarter of the screen: 480 * 65535 / 1920 = 16383.75, cut to 16383, and 270 of 1080 gives
    // the same. The position comes from m_Data, as the last position was not set here.
    QCOMPARE(e.platform.timeline(), (QStringList{"move abs 16383,16383", "2 ms"}));
    QCOMPARE(e.takeMessages(), (Messages{{0, 404, 1}}));

    // From an express key (no pen button) nothing moves.
    e.platform.restartTimeline();
    // TablePC stays on, so the button state is the one thing that keeps the pointer still this
    // time.
    e.action.m_Data.buttonState = 0;
    e.action.ExecuteActionCode(ActionCode::PressurePage, true, false, 0);
    QCOMPARE(e.platform.timeline(), QStringList{});
    QCOMPARE(e.takeMessages(), (Messages{{0, 405, 1}}));
}

void TestFunctionExecution::penDisplayToggle_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("devices");  // device type per slot, "-" empty, "n" without settings
    QTest::addColumn<int>("ownSlot");
    QTest::addColumn<bool>("allDevices");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<Messages>("messages");
    QTest::addColumn<int>("toggledSlot"); // -1: none

    // The rows pair two effects that don't always go together: the message, and the change of
    // bDisplaySwitched in the tablet's settings. In these rows 48 and 50 are pen displays and 16
    // is not.
    QTest::newRow("409 own pen display") << 409 << "48" << 0 << false << true << Messages{{0, 409, 0}} << 0;
    QTest::newRow("409 own pen tablet: message only") << 409 << "16" << 0 << false << true << Messages{{0, 409, 0}}
                                                      << -1;
    // addTablet returns null for such a device. The message must still go out although there is no
    // setting to change.
    QTest::newRow("409 own pen display without settings") << 409 << "48n" << 0 << false << true
                                                          << Messages{{0, 409, 0}} << -1;
    // With its own tablet as the target the message is posted even when the slot is empty.
    QTest::newRow("409 own slot empty") << 409 << "16" << 2 << false << true << Messages{{2, 409, 0}} << -1;
    // The search ends at the first pen display, type 50 in slot 1, and leaves the one in slot 2
    // alone. The message names the slot found, not the action's own.
    QTest::newRow("409 all devices: the first pen display") << 409 << "16 50 48" << 0 << true << true
                                                            << Messages{{1, 409, 1}} << 1;
    // Here the message depends on the search: without a pen display there is none, unlike the rows
    // for the own tablet.
    QTest::newRow("409 all devices: no pen display") << 409 << "16 16" << 0 << true << true << Messages{} << -1;
    // An empty slot is stepped over and doesn't end the search.
    QTest::newRow("409 all devices: the first pen display behind an empty slot")
        << 409 << "16 - 48" << 0 << true << true << Messages{{2, 409, 1}} << 2;
    QTest::newRow("409 release") << 409 << "48" << 0 << false << false << Messages{} << -1;
    // 412 chooses its target in the same way but leaves bDisplaySwitched alone, hence -1 in its
    // rows.
    QTest::newRow("412 own") << 412 << "48" << 0 << false << true << Messages{{0, 412, 0}} << -1;
    QTest::newRow("412 all devices: the first pen display") << 412 << "16 48" << 0 << true << true
                                                            << Messages{{1, 412, 1}} << -1;
    QTest::newRow("412 all devices: no pen display") << 412 << "16" << 0 << true << true << Messages{} << -1;
}

void TestFunctionExecution::penDisplayToggle()
{
    QFETCH(int, code);
    QFETCH(QString, devices);
    QFETCH(int, ownSlot);
    QFETCH(bool, allDevices);
    QFETCH(bool, pressed);
    QFETCH(Messages, messages);
    QFETCH(int, toggledSlot);
    Executor e;
    // Runs parallel to the slots. A null entry stands for an empty slot or a device without
    // settings, and the final loop skips both.
    QList<TABLETXMLDATA*> settings;
    const QStringList types = devices.split(QLatin1Char(' '));
    for (int slot = 0; slot < types.size(); ++slot) {
        QString type = types[slot];
        if (type == QLatin1String("-")) {
            settings.append(nullptr);
            continue;
        }
        // The trailing "n" has to be noted and taken off before the number is read: "48n" becomes
        // type 48 without settings.
        const bool withSettings = !type.endsWith(QLatin1Char('n'));
        type.remove(QLatin1Char('n'));
        settings.append(e.platform.addTablet(slot, type.toInt(), withSettings));
    }
    e.action.m_TabletIndex = ownSlot;
    // The tablets have to be in their slots and the own index set before this call, which looks
    // its target up there.
    e.action.ExecuteActionCode(code, pressed, allDevices, 0);
    QCOMPARE(e.takeMessages(), messages);
    for (int slot = 0; slot < settings.size(); ++slot) {
        // The flag is 0 in new settings, so one toggle makes it 1. Checking all the slots also
        // catches a toggle that hits the wrong tablet or more than one.
        if (settings[slot])
            QCOMPARE(int(settings[slot]->bDisplaySwitched), slot == toggledSlot ? 1 : 0);
    }
}

void TestFunctionExecution::penDisplayToggleTakesTheMappingLock()
{
    // The GUI thread changes bDisplaySwitched under g_MappingMutex and the pen's mapping reads
    // it under the same lock; the toggle on a device thread takes it too (the thread
    // sanitizer reports a race otherwise).
    Executor e;
    // Has to be a pen display, since the toggle leaves the settings of other devices as they are.
    // The settings belong to the slot's tablet and outlive the thread, which is joined before the
    // Executor goes.
    TABLETXMLDATA* t = e.platform.addTablet(0, DeviceType::Display24);
    constexpr int kRounds = 200;
    std::thread gui([t] {
        for (int i = 0; i < kRounds; ++i) {
            // Taken anew in each round, so that the two threads can alternate. The toggle reads
            // the flag and writes it back, and both steps need to be under one lock.
            QMutexLocker lock(&g_MappingMutex);
            t->bDisplaySwitched = t->bDisplaySwitched ? 0 : 1;
        }
    });
    // Runs on the test's thread, which plays the device thread here and takes no lock itself: that
    // is left to the function under test.
    for (int i = 0; i < kRounds; ++i)
        e.action.ToggleDisplayTablet(true, false);
    // After the join no other thread touches the flag, so it can be read without the lock.
    gui.join();
    // 200 toggles from each side make 400, which brings the flag back to 0. A single lost one
    // would leave it at 1.
    QCOMPARE(int(t->bDisplaySwitched), 0); // an even number of toggles, none lost
    QCOMPARE(e.messages.size(), kRounds);
}

void TestFunctionExecution::keptPenMappingSeesAnotherThreadsChange()
{
    // The pen's mapping is kept, and the mapping lock not taken, while nothing changed under
    // it; the GUI thread's changes under the lock still reach the next report (and the
    // thread sanitizer sees no race between them).
    {
        QMutexLocker lock(&g_MappingMutex);
        g_NativeScreenRects[0] = g_NativeScreenRects[1] = QRect(0, 0, 1920, 1080);
        g_LogicalScreenRects[0] = g_LogicalScreenRects[1] = QRect(0, 0, 1920, 1080);
        g_ScreenCount = 1;
        g_PrimaryScreenIndex = 1;
    }
    // A tablet of 52324 x 29600 device units. The settings below start with an area of 1030 x 582,
    // equal to Width and Height, so the whole surface is in use at first.
    DEVICEATTRIBUTES a{};
    a.TabletType = 16;
    a.MaxX = 52324;
    a.MaxY = 29600;
    a.LPI = 5080;
    a.Width = 1030;
    a.Height = 582;
    a.MaxPressure = 8191;
    auto t = std::make_unique<TABLETXMLDATA>();
    t->TW = 1030;
    t->TH = 582;
    t->ScreenMappingId = 1;
    t->SW = 1920;
    t->SH = 1080;
    t->fKX = t->fKY = t->fXLC = t->fYLC = 1.0f;
    // Maps one and the same pen report every time. Results can then differ only through the
    // settings, or through a mapping that was kept too long.
    auto map = [&a, &t](CAction& action) {
        EVENTDATA e{};
        e.Flags = EventFlag::PenData;
        e.Status = 0xA0;
        e.X = 20000;
        e.Y = 10000;
        action.MapPenCoordinates(&e, &a, t.get());
        return QPointF(action.m_Data.screenX, action.m_Data.screenY);
    };
    CAction action;
    action.SelectTabletAppConfig(t.get());
    // The loop writes 1030 on even rounds and 515 on odd ones. The last round is 499, which is
    // odd, so the area ends at 515; an odd number of rounds would end at the full width.
    constexpr int kRounds = 500; // the last round sets the half-wide area
    // Tells the mapping loop that the last change is in place. It is atomic because it is read
    // without the mapping lock.
    std::atomic<bool> done{false};
    std::thread gui([&t, &done] {
        for (int i = 0; i < kRounds; ++i) {
            // Held for one change at a time, so that reports can be mapped between the changes.
            QMutexLocker lock(&g_MappingMutex);
            t->TW = qint16(i % 2 == 0 ? 1030 : 515);
        }
        done.store(true);
    });
    int reports = 0;
    // The second condition guarantees at least one report even if the other thread finishes first,
    // so this action has a mapping of its own before the comparison.
    while (!done.load() || reports == 0) {
        map(action);
        ++reports;
    }
    gui.join();
    // A CAction that has mapped nothing yet has to work its mapping out from the settings as they
    // now are, which makes it the reference for the long-used one.
    CAction fresh;
    fresh.SelectTabletAppConfig(t.get());
    QCOMPARE(int(t->TW), 515);
    // Had the first action held on to the full-width mapping, its x would be about half of the
    // reference.
    QCOMPARE(map(action), map(fresh));
    // Guards against both results being wrong in the same way. Half the area is 26162 units, so x
    // is near 20000 / 26162 * 1920 = 1468, while the full width would give 20000 / 52324 * 1920 =
    // 734. The limit of 1000 lies between the two.
    QVERIFY(map(fresh).x() > 1000); // the half-wide area: 20000 of 26162 device units across
}

void TestFunctionExecution::penMouseMode_data()
{
    QTest::addColumn<bool>("allDevices");
    QTest::addColumn<bool>("fromPenButton");
    QTest::addColumn<int>("penId");
    QTest::addColumn<QStringList>("expected"); // large and thin pen's relative mode per slot

    // Each entry shows one slot, the large pen's mode first and the thin pen's second. Pen id 1 is
    // the thin pen, hence "01", and the empty entry is the empty slot.
    QTest::newRow("pen button: its pen only") << false << true << 1 << QStringList{"01", "00", "", "00"};
    QTest::newRow("pen button, large pen") << false << true << 0 << QStringList{"10", "00", "", "00"};
    // An express key belongs to no pen, so the pen id is ignored and both pens change.
    QTest::newRow("express key: both pens") << false << false << 1 << QStringList{"11", "00", "", "00"};
    // With all devices the origin no longer matters: even from a pen button both pens of each
    // tablet change.
    QTest::newRow("all devices, behind an empty slot too") << true << true << 1 << QStringList{"11", "11", "", "11"};
}

void TestFunctionExecution::penMouseMode()
{
    QFETCH(bool, allDevices);
    QFETCH(bool, fromPenButton);
    QFETCH(int, penId);
    QFETCH(QStringList, expected);
    Executor e;
    // The null in third place stands for slot 2, which is left empty on purpose, to show that the
    // loop over the devices goes on behind it.
    TABLETXMLDATA* tablets[] = {e.platform.addTablet(0, 16), e.platform.addTablet(1, 16), nullptr,
                                e.platform.addTablet(3, 16)};
    e.action.m_bFromPenButton = fromPenButton ? 1 : 0;
    e.action.curPenID = penId;
    e.action.ExecuteActionCode(ActionCode::PenMouseMode, true, allDevices, 0);
    // If the release acted as well, it would switch the modes straight back and the expected "1"
    // digits would read "0".
    e.action.ExecuteActionCode(ActionCode::PenMouseMode, false, allDevices, 0); // the release does nothing
    QStringList modes;
    for (TABLETXMLDATA* t : tablets)
        modes.append(t ? QStringLiteral("%1%2").arg(int(t->LargePen_RelativeCoords)).arg(int(t->ThinPen_RelativeCoords))
                       : QString());
    QCOMPARE(modes, expected);
    // Unlike the display toggle, this change is made without telling the main window.
    QVERIFY(e.messages.isEmpty());
}

void TestFunctionExecution::tabletPcToggle()
{
    Executor e;
    TABLETXMLDATA* first = e.platform.addTablet(0, 16);
    TABLETXMLDATA* second = e.platform.addTablet(1, 48);
    TABLETXMLDATA* behindEmptySlot = e.platform.addTablet(3, 16); // slot 2 is empty
    auto krita = std::make_unique<TABLETAPPCONFIG>();
    SetRecordText(krita->path, "C:/Apps/krita.exe");
    // Keeps the address before ownership moves into the tablet's settings, as the unique_ptr is
    // empty after the next line.
    TABLETAPPCONFIG* kritaSet = krita.get();
    AddAppConfig(*first, std::move(krita));
    e.action.curPenID = 1;

    // Own device: the settings in force.
    e.action.ExecuteActionCode(ActionCode::TabletPcToggle, true, false, 0);
    // The value stays at 1 after this call, so the release doesn't toggle it back, and the single
    // message comes from the press.
    e.action.ExecuteActionCode(ActionCode::TabletPcToggle, false, false, 0);
    QCOMPARE(int(e.config->TablePC), 1);
    QCOMPARE(e.takeMessages(), (Messages{{0, 408, 1}}));

    // All devices: each current set.
    e.action.ExecuteActionCode(ActionCode::TabletPcToggle, true, true, 0);
    // The first tablet has a set for Krita as well, but without a remote set the function goes to
    // the current set of each device and leaves the application's set at 0, as checked below.
    QCOMPARE(int(first->CurrentConfig.TablePC), 1);
    QCOMPARE(int(second->CurrentConfig.TablePC), 1);
    QCOMPARE(int(behindEmptySlot->CurrentConfig.TablePC), 1);
    QCOMPARE(int(kritaSet->TablePC), 0);

    // All devices from a remote set of an application: that application's set where a device
    // has one.
    auto remoteSet = std::make_unique<REMOTEAPPCONFIG>();
    // The path is what ties the remote set to an application; the first tablet has a set with the
    // same path, the other two have none.
    SetRecordText(remoteSet->path, "C:/Apps/krita.exe");
    e.action.m_pCurRemoteAppConfig = remoteSet.get();
    e.action.ExecuteActionCode(ActionCode::TabletPcToggle, true, true, 0);
    QCOMPARE(int(kritaSet->TablePC), 1);
    // Already 1 from the step before, so a second toggle would show as 0. The same holds for the
    // two tablets below.
    QCOMPARE(int(first->CurrentConfig.TablePC), 1);
    QCOMPARE(int(second->CurrentConfig.TablePC), 1);
    QCOMPARE(int(behindEmptySlot->CurrentConfig.TablePC), 1); // no set of its own: nothing
    // One message for each of the two presses, however many tablets were changed.
    QCOMPARE(e.takeMessages(), (Messages{{0, 408, 1}, {0, 408, 1}}));
    // The remote set is a local of this test and is destroyed before the Executor, so the action's
    // borrowed pointer is dropped first.
    e.action.m_pCurRemoteAppConfig = nullptr;
}

// --- application-dependent functions -------------------------------------------------------

void TestFunctionExecution::applicationPan_data()
{
    // The application is recognised by its path and gets its own shortcut for moving the view: a
    // key held together with a mouse button.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("foreground");
    QTest::addColumn<QStringList>("pressed");
    QTest::addColumn<QStringList>("released");

    // Space with the primary button. On the release the key comes up before the button, in the
    // same order as on the press.
    QTest::newRow("517 Krita: hand tool") << 517 << QStringLiteral("C:/Program Files/Krita (x64)/bin/krita.exe")
                                          << QStringList{"key 20:39 down", "left down"}
                                          << QStringList{"key 20:39 up", "left up"};
    QTest::newRow("517 Photoshop: hand tool") << 517 << QStringLiteral("C:/Program Files/Adobe/Photoshop/Photoshop.exe")
                                              << QStringList{"key 20:39 down", "left down"}
                                              << QStringList{"key 20:39 up", "left up"};
    QTest::newRow("517 CLIP STUDIO") << 517 << QStringLiteral("C:/Program Files/CELSYS/CLIP STUDIO 1.5/CLIPStudioPaint.exe")
                                     << QStringList{"key 20:39 down", "left down"}
                                     << QStringList{"key 20:39 up", "left up"};
    QTest::newRow("517 ZBrush") << 517 << QStringLiteral("C:/Program Files/Maxon ZBrush 2024/ZBrush.exe")
                                << QStringList{"key A4:38 down", "right down"} << QStringList{"key A4:38 up", "right up"};
    QTest::newRow("517 Rhino") << 517 << QStringLiteral("C:/Program Files/Rhino 8/System/Rhino.exe")
                               << QStringList{"key A0:2A down", "right down"} << QStringList{"key A0:2A up", "right up"};
    QTest::newRow("517 Blender") << 517 << QStringLiteral("C:/Program Files/Blender Foundation/blender.exe")
                                 << QStringList{"key A0:2A down", "middle down"}
                                 << QStringList{"key A0:2A up", "middle up"};
    QTest::newRow("517 Maya") << 517 << QStringLiteral("C:/Program Files/Autodesk/Maya2024/bin/maya.exe")
                              << QStringList{"key A4:38 down", "middle down"} << QStringList{"key A4:38 up", "middle up"};
    // The same name as in the first row but without a folder before it: a match at position 0 is
    // not taken as Krita, so no key or button goes out.
    QTest::newRow("517 a name at the very start does not count") << 517 << QStringLiteral("krita.exe") << QStringList{}
                                                                 << QStringList{};
    // For 514 the same application needs no key: the right button alone does it.
    QTest::newRow("514 ZBrush") << 514 << QStringLiteral("C:/Program Files/Maxon ZBrush 2024/ZBrush.exe")
                                << QStringList{"right down"} << QStringList{"right up"};
    // The pair for this application has 3 ms after the key, on the press and on the release; the
    // rows for 517 have no such pause.
    QTest::newRow("514 Fusion 360") << 514 << QStringLiteral("C:/Users/me/AppData/Local/Autodesk/Fusion360.exe")
                                    << QStringList{"key A0:2A down", "3 ms", "middle down"}
                                    << QStringList{"key A0:2A up", "3 ms", "middle up"};
}

void TestFunctionExecution::applicationPan()
{
    QFETCH(int, code);
    QFETCH(QString, foreground);
    QFETCH(QStringList, pressed);
    QFETCH(QStringList, released);
    Executor e;
    // Set after the Executor, which starts without a foreground application. It stays the same for
    // both halves here; panActsForTheApplicationOfItsPress covers a change in between.
    ForegroundApp::set(foreground);
    e.action.ExecuteActionCode(code, true, false, 0);
    QCOMPARE(e.platform.timeline(), pressed);
    e.platform.restartTimeline();
    e.action.ExecuteActionCode(code, false, false, 0);
    QCOMPARE(e.platform.timeline(), released);
}

void TestFunctionExecution::panActsForTheApplicationOfItsPress()
{
    Executor e;
    ForegroundApp::set(QStringLiteral("C:/Program Files/Krita (x64)/bin/krita.exe"));
    // Two functions that depend on the application are held at the same time, so each needs to
    // remember for itself what its press chose.
    e.action.ExecuteActionCode(ActionCode::AppSpecific, true, false, 0);
    e.action.ExecuteActionCode(ActionCode::Tumble, true, false, 0);
    // Another application comes to the front while the key is held.
    ForegroundApp::set(QStringLiteral("C:/Program Files/Adobe/Adobe Lightroom/lightroom.exe"));
    e.platform.restartTimeline();
    e.action.ExecuteActionCode(ActionCode::AppSpecific, false, false, 0);
    e.action.ExecuteActionCode(ActionCode::Tumble, false, false, 0);
    // The release undoes what was pressed for Krita. Had it gone by the application now in front,
    // Space and the primary button would have stayed down.
    QCOMPARE(e.platform.timeline(), (QStringList{"key 20:39 up", "left up"}));
    // Both flags have to end at 0: neither the second application's behaviour may start on a
    // release, nor a flag raised by a press stay behind.
    QCOMPARE(int(g_bDragScroll), 0);
    QCOMPARE(int(g_bPenScroll), 0);
}

// --- run application -----------------------------------------------------------------------

void TestFunctionExecution::runApplication_data()
{
    // The string has four fields, the last being the path. The name's ending decides the rest:
    // ".exe" is started as a program, ".app" is passed over, and other names go to the system's
    // handler as a file URL.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<Launcher::Launch>>("launches");

    using Kind = Launcher::Kind;
    // The third value is the working folder, cut from the path with its closing slash.
    QTest::newRow("program: started in its folder")
        << QStringLiteral("6|1|Notes|C:/Tools/notes.exe")
        << QList<Launcher::Launch>{{Kind::DetachedProgram, "C:/Tools/notes.exe", "C:/Tools/"}};
    // Without a slash in the path there is no folder to start in, so it stays empty.
    QTest::newRow("program without a folder") << QStringLiteral("6|1|Notes|notes.exe")
                                              << QList<Launcher::Launch>{{Kind::DetachedProgram, "notes.exe", ""}};
    // A handler launch carries a URL and no folder. The drive letter needs the third slash in
    // front of it.
    QTest::newRow("document: opened by its handler")
        << QStringLiteral("6|1|Doc|C:/a/b.txt") << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///C:/a/b.txt", {}}};
    // Spaces are percent-encoded in the folder's name as well as in the file's.
    QTest::newRow("document with spaces") << QStringLiteral("6|1|Doc|C:/My Files/b c.txt")
                                          << QList<Launcher::Launch>{
                                                 {Kind::DefaultHandler, "file:///C:/My%20Files/b%20c.txt", {}}};
    QTest::newRow("macOS application: nothing") << QStringLiteral("6|1|Paint|/Applications/Paint.app")
                                                << QList<Launcher::Launch>{};
    QTest::newRow("three fields: nothing") << QStringLiteral("6|Notes|C:/Tools/notes.exe") << QList<Launcher::Launch>{};
    QTest::newRow("empty path: nothing") << QStringLiteral("6|1|Notes|") << QList<Launcher::Launch>{};
    // The ending is compared exactly, so the upper-case name is handed to the system's handler and
    // not started directly.
    QTest::newRow("case matters: .EXE is a document")
        << QStringLiteral("6|1|Notes|C:/Tools/NOTES.EXE")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///C:/Tools/NOTES.EXE", {}}};
    // The name is the file's, whatever URL syntax it holds.
    QTest::newRow("document with #: the whole name")
        << QStringLiteral("6|1|Doc|C:/Docs/C# notes.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///C:/Docs/C%23%20notes.txt", {}}};
    // Without encoding the percent sign, "%41" would be read as the letter A and a file named
    // "100A done.txt" would be looked for. As %2541 it comes back unchanged.
    QTest::newRow("document with %: not an escape")
        << QStringLiteral("6|1|Doc|C:/Docs/100%41 done.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///C:/Docs/100%2541%20done.txt", {}}};
    // An unescaped "?" would end the path at "why" and turn the rest into a query.
    QTest::newRow("document with ?: not a query")
        << QStringLiteral("6|1|Doc|C:/Docs/why?.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///C:/Docs/why%3F.txt", {}}};
    // The path brings its own leading slash, so the URL again has three and not four.
    QTest::newRow("absolute path without a drive")
        << QStringLiteral("6|1|Doc|/home/ana/plan.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///home/ana/plan.txt", {}}};
    // Only the name's ending tells a program.
    QTest::newRow(".app in a folder's name: a document")
        << QStringLiteral("6|1|Plan|D:/My.apps/plan.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///D:/My.apps/plan.txt", {}}};
    // A search for ".exe" anywhere in the path would start this text file as a program.
    QTest::newRow(".exe in a folder's name: a document")
        << QStringLiteral("6|1|Plan|D:/old.exe.d/plan.txt")
        << QList<Launcher::Launch>{{Kind::DefaultHandler, "file:///D:/old.exe.d/plan.txt", {}}};
    // The reverse case: the folder's ending must not keep the program inside it from starting.
    QTest::newRow("program in a folder named .app")
        << QStringLiteral("6|1|Paint|D:/Paint.app/paint.exe")
        << QList<Launcher::Launch>{{Kind::DetachedProgram, "D:/Paint.app/paint.exe", "D:/Paint.app/"}};
}

void TestFunctionExecution::runApplication()
{
    QFETCH(QString, text);
    QFETCH(QList<Launcher::Launch>, launches);
    Executor e;
    e.run(FunctionGroup::Application, ActionCode::RunApplication, text, true);
    e.run(FunctionGroup::Application, ActionCode::RunApplication, text, false); // the release starts nothing
    const std::vector<Launcher::Launch> recorded = Launcher::recordedLaunches();
    // The recorder hands out a std::vector while the table column is a QList, so the launches are
    // copied into the column's type for the comparison.
    QCOMPARE(QList<Launcher::Launch>(recorded.begin(), recorded.end()), launches);
    QCOMPARE(e.platform.timeline(), QStringList{});
}

// --- express keys, pen buttons, radial sectors ---------------------------------------------

void TestFunctionExecution::expressKeys_data()
{
    // The rows give the reports as the device would send them, with the full set of held keys each
    // time. Expected names count records from 0, so key 3 appears as K2.
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("keyCount");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("keysOff");
    QTest::addColumn<bool>("rotateLocks");
    // Keys held after each report, "+"-joined; "!" switches the express keys off.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("expected");

    // Key 3 goes down and everything is released: two reports.
    const QStringList pressRelease{"3", ""};
    QTest::newRow("upright") << 0 << 8 << 16 << false << false << pressRelease << QStringList{"K2 down", "K2 up"};
    // With 8 keys the mirrored number is 8 + 1 - 3 = 6, and key 6 is record 5, hence K5.
    QTest::newRow("turned 180 degrees: the row is mirrored") << 2 << 8 << 16 << false << false << pressRelease
                                                             << QStringList{"K5 down", "K5 up"};
    QTest::newRow("turned 270 degrees: mirrored") << 3 << 8 << 16 << false << false << pressRelease
                                                  << QStringList{"K5 down", "K5 up"};
    QTest::newRow("turned 90 degrees: not mirrored") << 1 << 8 << 16 << false << false << pressRelease
                                                     << QStringList{"K2 down", "K2 up"};
    // With 30 keys, key 3 becomes 30 + 1 - 3 = 28. No record carries that number, so nothing runs.
    QTest::newRow("mirrored outside the records") << 2 << 30 << 16 << false << false << pressRelease << QStringList{};
    // Key 12 has no record. It must not fall back on the record that matched last and run K2 a
    // second time.
    QTest::newRow("a key without a record after a matched one") << 0 << 8 << 16 << false << false
                                                                << QStringList{"3", "", "12", ""}
                                                                << QStringList{"K2 down", "K2 up"};
    // K2 appears once down and once up, although key 12 comes and goes while key 3 is held.
    QTest::newRow("a key without a record while a matched one is held") << 0 << 8 << 16 << false << false
                                                                        << QStringList{"3", "3+12", "3", ""}
                                                                        << QStringList{"K2 down", "K2 up"};
    // Every key that changed runs, in key order, the releases before the presses.
    QTest::newRow("two keys pressed and released in one report each") << 0 << 8 << 16 << false << false
                                                                       << QStringList{"3+5", ""}
                                                                       << QStringList{"K2 down", "K4 down", "K2 up",
                                                                                      "K4 up"};
    // Key 5 went down first, yet K2 is released before K4: the order within one report is that of
    // the key numbers, not of the presses.
    QTest::newRow("two keys released in one report") << 0 << 8 << 16 << false << false
                                                     << QStringList{"5", "3+5", ""}
                                                     << QStringList{"K4 down", "K2 down", "K2 up", "K4 up"};
    // The second report holds a release and a press at once. K2 comes up before K4 goes down, so
    // the two functions never overlap.
    QTest::newRow("one key released while another goes down") << 0 << 8 << 16 << false << false
                                                               << QStringList{"3", "5", ""}
                                                               << QStringList{"K2 down", "K2 up", "K4 down", "K4 up"};
    // Switching off blocks new presses, but a release owed from before still runs; otherwise the
    // injected key would stay down.
    QTest::newRow("express keys switched off while one is held: it is still released")
        << 0 << 8 << 16 << false << false << QStringList{"3", "!", ""} << QStringList{"K2 down", "K2 up"};
    QTest::newRow("express keys off") << 0 << 8 << 16 << true << false << pressRelease << QStringList{};
    // The lock needs three things together: the setting, a turned device and a pen display. The
    // two rows below take away one of them each.
    QTest::newRow("turned pen display with keys locked") << 2 << 8 << 48 << false << true << pressRelease
                                                         << QStringList{};
    QTest::newRow("upright pen display with the lock") << 0 << 8 << 48 << false << true << pressRelease
                                                        << QStringList{"K2 down", "K2 up"};
    QTest::newRow("the lock is for pen displays") << 2 << 8 << 16 << false << true << pressRelease
                                                  << QStringList{"K5 down", "K5 up"};
}

void TestFunctionExecution::expressKeys()
{
    QFETCH(int, orientation);
    QFETCH(int, keyCount);
    QFETCH(int, type);
    QFETCH(bool, keysOff);
    QFETCH(bool, rotateLocks);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, expected);

    Executor e;
    auto root = std::make_unique<DEVICEXMLDATA>();
    SetTabletData(*root, std::make_unique<TABLETXMLDATA>());
    // The settings are owned by root from here on; the reference is good as long as root is.
    TABLETXMLDATA& t = *root->TabletData;
    t.Orientation = qint16(orientation);
    t.DeviceKeyNum = qint16(keyCount);
    t.DisableQuickKey = keysOff ? 1 : 0;
    t.RotateDisableKey = rotateLocks ? 1 : 0;
    // Keys 1..8 are records 0..7; record i presses the key 'A' + i (scan code i + 1).
    for (int i = 0; i < 20; ++i) {
        EXPRESSKEYDATA& key = t.CurrentConfig.K[i];
        // Records 8 to 19 get the number 0, which no key has. Keys above 8 therefore have no
        // record, which the rows with key 12 rely on.
        key.Motid = qint16(i < 8 ? i + 1 : 0);
        key.func.id = FunctionGroup::Keystroke;
        // Record 2 becomes "2|K2|K2|67:3" and shows up as "key 43:03 down", so each record can be
        // told from the key it sends.
        SetRecordText(key.func.text, QStringLiteral("2|K%1|K%1|%2:%3").arg(i).arg(0x41 + i).arg(i + 1));
    }
    SUBDEVICE sub{};
    sub.Type = quint8(type);
    DEVICEATTRIBUTES attributes{};
    attributes.TabletType = qint16(type);

    // The keys held after the previous report. It lives outside the loop because a change is found
    // by comparing two reports.
    quint8 held[EventKeyCount] = {};
    for (const QString& report : reports) {
        if (report == QLatin1String("!")) { // the user switches the express keys off
            // Changes the setting without sending a report, so the held keys stay as they were for
            // the next one.
            t.DisableQuickKey = 1;
            continue;
        }
        EVENTDATA event{};
        event.Flags = EventFlag::KeyStates;
        // Has to happen before the array is cleared and filled again, or the event would show no
        // difference between before and now.
        std::memcpy(event.PrevKeys, held, sizeof held);
        std::memset(held, 0, sizeof held);
        // Skipping empty parts makes "" a report with no keys held. An empty part would otherwise
        // be read as key 0 and index the array at -1.
        for (const QString& key : report.split(QLatin1Char('+'), Qt::SkipEmptyParts))
            held[key.toInt() - 1] = 1;
        std::memcpy(event.Keys, held, sizeof held);
        MULTIDRDATA out{};
        bool skip = false;
        // Runs before DoDataAction on the same event and fills in skip, which the next call takes
        // as its input.
        e.action.PrepareActionData(&out, &event, &attributes, root.get(), &sub, &skip);
        e.action.DoDataAction(&event, root.get(), &sub, skip);
    }
    QStringList ran;
    // Taken without the pauses, since the order of the keys is what matters here.
    for (const QString& record : e.platform.records()) {
        const QStringList parts = record.split(QLatin1Char(' ')); // "key 43:03 down"
        // Turns a record back into a record number: "43" is 0x43, minus 0x41 gives 2, so "key
        // 43:03 down" reads "K2 down".
        ran.append(QStringLiteral("K%1 %2").arg(parts[1].section(QLatin1Char(':'), 0, 0).toInt(nullptr, 16) - 0x41).arg(parts[2]));
    }
    QCOMPARE(ran, expected);
}

void TestFunctionExecution::penButtonsRunFromTheLatchedSettings()
{
    Executor e;
    auto root = std::make_unique<DEVICEXMLDATA>();
    SetTabletData(*root, std::make_unique<TABLETXMLDATA>());
    TABLETXMLDATA& t = *root->TabletData;
    // Two sets give the same button different shortcuts, Ctrl+C here and Ctrl+V in the other, so
    // the output tells which set was used.
    SetRecordText(t.CurrentConfig.LargePen.PenBtn[1].func.text, "2|Copy|Ctrl+C|162:29+67:46");
    t.CurrentConfig.LargePen.PenBtn[1].func.id = FunctionGroup::Keystroke;
    auto other = std::make_unique<TABLETAPPCONFIG>();
    InitTabletAppConfig(*other);
    SetRecordText(other->LargePen.PenBtn[1].func.text, "2|Paste|Ctrl+V|162:29+86:47");
    other->LargePen.PenBtn[1].func.id = FunctionGroup::Keystroke;

    auto button = [&](quint8 state) {
        EVENTDATA event{};
        event.Flags = EventFlag::PenButtons;
        // The change mask 0x02 goes with PenBtn[1], and the state is 1 for the press and 0 for the
        // release. Both are handed over through m_Data; the event carries just the flag that says
        // pen buttons are present.
        e.action.m_Data.buttonChange = 0x02;
        e.action.m_Data.buttonState = state;
        e.action.DoPenBtnAction(&event, &t, false);
    };
    e.action.m_pCurTabletAppConfig = &t.CurrentConfig;
    button(1);
    // The settings in force change while the button is held: its release still runs Ctrl+C.
    e.action.m_pCurTabletAppConfig = other.get();
    button(0);
    // A release run from the new settings would read "key 56:2F up", and C would stay down.
    QCOMPARE(e.platform.timeline(), (QStringList{"key A2:1D down", "4 ms", "key 43:2E down", "4 ms", "key 43:2E up",
                                                 "key A2:1D up"}));
    // Marks the action as started by a pen button; functions such as the pen's mouse mode use this
    // to choose between one pen and both.
    QCOMPARE(int(e.action.m_bFromPenButton), 1);

    // Pen buttons switched off: nothing.
    e.platform.restartTimeline();
    // The switch is separate for each pen; this is the one for the large pen, whose button the
    // test uses.
    t.LargePen_DisablePenButtons = 1;
    button(1);
    button(0);
    QCOMPARE(e.platform.timeline(), QStringList{});
}

void TestFunctionExecution::radialSector()
{
    Executor e;
    KEYFUNDATA sector{};
    sector.id = FunctionGroup::Keystroke;
    sector.Actid = 2;
    SetRecordText(sector.text, "2|Copy|Ctrl+C|162:29+67:46");
    // A sector has no held state, so one call runs the press and the release. The timeline shows
    // both halves, with the release straight after the last 4 ms.
    e.action.DoRadialMenuAction(&sector);
    QCOMPARE(e.platform.timeline(), (QStringList{"key A2:1D down", "4 ms", "key 43:2E down", "4 ms", "key 43:2E up",
                                                 "key A2:1D up"}));

    KEYFUNDATA keyboard{};
    keyboard.id = FunctionGroup::Application;
    keyboard.Actid = ActionCode::OnScreenKeyboard;
    // Press and release both run here too, yet one launch is recorded, so the keyboard is opened
    // by one half of the stroke alone.
    e.action.DoRadialMenuAction(&keyboard);
    QCOMPARE(Launcher::recordedLaunches(),
             (std::vector<Launcher::Launch>{{Launcher::Kind::OnScreenKeyboard, {}, {}}}));
    // A null sector is accepted and ignored; the check is that the call returns.
    e.action.DoRadialMenuAction(nullptr);
}

// Supplies a main with a QCoreApplication and no GUI, as no window is needed. The moc include that
// follows is required because a class with Q_OBJECT is defined in this source file itself.
QTEST_GUILESS_MAIN(TestFunctionExecution)
#include "FunctionExecutionTest.moc"
