// The capture of keys and special entries for the keystroke dialog, without a widget: scripts
// of presses, releases, specials, CLEAR and DELETE against the keys text and codes they leave,
// and the limits that bound a capture.

#include "engine/action/FunctionString.h"
#include "ui/functions/KeyCaptureModel.h"
#include "ui/functions/WindowsKeyCodes.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Drives a KeyCaptureModel directly with Qt keys and Windows codes and compares the text, codes,
// count and pending state it is left with. Scripts name their keys, a shared table turns each name
// into the three numbers of a press, and the model under test is new for each row, so no state
// passes between rows. Loading, deletion, key names and the bounds on combinations and bytes are
// tested on the same model. The last pair of slots checks the separate table that turns a Qt key
// and a native keysym into the codes the model is fed.
struct TestKey {
    int key;
    quint32 virtualKey;
    quint32 scanCode;
};

// The keys of the scripts with their Windows codes.
const QHash<QString, TestKey>& testKeys()
{
    // Built on the first call and kept. NoCodes is a real Qt key with both codes zero, for the
    // press that must be ignored.
    static const QHash<QString, TestKey> keys{
        { "Ctrl", { Qt::Key_Control, 17, 29 } },    { "Shift", { Qt::Key_Shift, 16, 42 } },
        { "Alt", { Qt::Key_Alt, 18, 56 } },         { "Win", { Qt::Key_Meta, 91, 347 } },
        { "A", { Qt::Key_A, 65, 30 } },             { "B", { Qt::Key_B, 66, 48 } },
        { "Comma", { Qt::Key_Comma, 188, 51 } },    { "Bar", { Qt::Key_Bar, 220, 43 } },
        { "Plus", { Qt::Key_Plus, 187, 13 } },      { "F24", { Qt::Key_F24, 135, 118 } },
        { "NoCodes", { Qt::Key_A, 0, 0 } },
    };
    return keys;
}

// Runs a script: "+Key" presses, "-Key" releases, "S<n>" chooses special n, "DEL" and "CLR".
void run(KeyCaptureModel& model, const QString& script)
{
    // Empty parts are skipped, so extra blanks between steps do no harm and an empty script does
    // nothing.
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("DEL")) {
            model.DeleteLast();
        } else if (step == QLatin1String("CLR")) {
            model.Clear();
        } else if (step.startsWith(QLatin1Char('S'))) {
            // The number goes to the model unchecked, so that S0 and S9 test the model's own range
            // check.
            model.AddSpecial(step.mid(1).toInt());
        } else {
            // A failed check returns from run alone: the rest of the script is dropped and the
            // test marked failed, but the caller still goes on to its comparisons.
            QVERIFY2(testKeys().contains(step.mid(1)), qPrintable(step));
            const TestKey k = testKeys().value(step.mid(1));
            // A step that reaches this point without a plus is taken as a release, which needs the
            // Qt key alone.
            if (step.startsWith(QLatin1Char('+')))
                model.KeyPressed(k.key, k.virtualKey, k.scanCode);
            else
                model.KeyReleased(k.key);
        }
    }
}

// Sends presses without a release, so a modifier pressed this way stays held for whatever the test
// does next. The model's answer is dropped; tests that need it call KeyPressed themselves.
void press(KeyCaptureModel& model, const QString& name, int times = 1)
{
    // An unknown name would give a key of zeros here, without the check that run makes.
    const TestKey k = testKeys().value(name);
    for (int i = 0; i < times; ++i)
        model.KeyPressed(k.key, k.virtualKey, k.scanCode);
}

} // namespace

// Qt Test calls a slot ending in _data to fill the table, then runs its namesake once per row.
class KeyCaptureModelTest : public QObject {
    Q_OBJECT

private slots:
    void capture_data();
    void capture();
    void combinationLimits();
    void byteBound_data();
    void byteBound();
    void load_data();
    void load();
    void lastCombinationStart_data();
    void lastCombinationStart();
    void keyNames();
    void windowsKeyCodes_data();
    void windowsKeyCodes();
};

// In codes, each key is "virtual key:scan code"; a plus joins the keys of one combination and a
// comma parts combinations, just as in the text. "Ctrl+a,b" thus goes with "17:29+65:30,66:48" and
// counts 2.
void KeyCaptureModelTest::capture_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("keysText");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("pending");

    QTest::newRow("Ctrl held, A") << "+Ctrl +A -A -Ctrl" << "Ctrl+a" << "17:29+65:30" << 1 << false;
    // Released with nothing joined to it, Ctrl becomes a combination of its own: the open plus
    // goes and A starts the second one.
    QTest::newRow("Ctrl alone, then A") << "+Ctrl -Ctrl +A" << "Ctrl,a" << "17:29,65:30" << 2 << false;
    // The text shows the held modifier by its trailing plus, but the codes carry none.
    QTest::newRow("Ctrl still held") << "+Ctrl" << "Ctrl+" << "17:29" << 1 << true;
    QTest::newRow("Ctrl Shift A, then B") << "+Ctrl +Shift +A -A -Shift -Ctrl +B" << "Ctrl+Shift+a,b"
                                          << "17:29+16:42+65:30,66:48" << 2 << false;
    // A press that comes again while the key is down, as auto-repeat sends it, is added once more
    // and still belongs to the same combination.
    QTest::newRow("modifier repeats") << "+Ctrl +Ctrl +Ctrl +A" << "Ctrl+Ctrl+Ctrl+a"
                                      << "17:29+17:29+17:29+65:30" << 1 << false;
    // The A already ended the combination, so the late release of Ctrl changes nothing.
    QTest::newRow("released after its key") << "+Ctrl +A -Ctrl" << "Ctrl+a" << "17:29+65:30" << 1 << false;
    QTest::newRow("bar shows as backslash") << "+Bar" << "\\" << "220:43" << 1 << false;
    QTest::newRow("press without codes") << "+NoCodes" << "" << "" << 0 << false;
    QTest::newRow("Win held, B") << "+Win +B" << "Win+b" << "91:347+66:48" << 1 << false;

    QTest::newRow("specials") << "S1 S4" << "Alt+Tab,Print Screen" << "164:56+9:15,44:84" << 2 << false;
    // Special 1 alone is a combination of two keys; after a held Ctrl it makes one of three.
    QTest::newRow("special joins held Ctrl") << "+Ctrl S1" << "Ctrl+Alt+Tab" << "17:29+164:56+9:15" << 1 << false;
    QTest::newRow("same special twice") << "S6 S6" << "Win,Win" << "91:91,91:91" << 2 << false;
    QTest::newRow("wheel specials") << "S7 S8" << "MouseWheelUp,MouseWheelDown" << "4368:1,4369:1" << 2 << false;
    // Specials run from 1 to 8; the numbers just outside are refused and leave no trace.
    QTest::newRow("special out of range") << "S0 S9" << "" << "" << 0 << false;

    QTest::newRow("DELETE after specials") << "S1 S4 DEL" << "Alt+Tab" << "164:56+9:15" << 1 << false;
    QTest::newRow("DELETE Ctrl+a,Alt+Tab") << "+Ctrl +A -A -Ctrl S1 DEL" << "Ctrl+a" << "17:29+65:30" << 1 << false;
    QTest::newRow("DELETE one combination") << "+Ctrl +A DEL" << "" << "" << 0 << false;
    QTest::newRow("DELETE on nothing") << "DEL" << "" << "" << 0 << false;
    // The text before DELETE is "a,,": the first comma parts, the second is the key. Cutting at
    // the last comma would leave "a," and no longer match the codes.
    QTest::newRow("DELETE the comma key") << "+A +Comma DEL" << "a" << "65:30" << 1 << false;
    QTest::newRow("DELETE after Ctrl+comma") << "+Ctrl +Comma -Comma -Ctrl +B DEL" << "Ctrl+," << "17:29+188:51"
                                             << 1 << false;
    QTest::newRow("DELETE after Ctrl+plus") << "+Ctrl +Plus -Plus -Ctrl +A DEL" << "Ctrl++" << "17:29+187:13"
                                            << 1 << false;
    // DELETE ends the held modifier's combination: the next key does not join the one before.
    QTest::newRow("DELETE while Ctrl held") << "+A +Ctrl DEL +B" << "a,b" << "65:30,66:48" << 2 << false;

    QTest::newRow("CLEAR") << "+Ctrl +A S1 CLR" << "" << "" << 0 << false;
    // CLEAR empties text and codes, but the key is still down, so the modifier stays pending.
    QTest::newRow("CLEAR keeps Ctrl pending") << "+Ctrl CLR" << "" << "" << 0 << true;
    // A held modifier whose codes were cleared has nothing to join: the key starts one.
    QTest::newRow("key after CLEAR while Ctrl held") << "+Ctrl CLR +A DEL +B" << "b" << "66:48" << 1 << false;
    QTest::newRow("special after CLEAR while Ctrl held") << "+Ctrl CLR S4" << "Print Screen" << "44:84" << 1 << false;
}

void KeyCaptureModelTest::capture()
{
    QFETCH(QString, script);
    KeyCaptureModel model(KeyCaptureModel::KeystrokeParameters());
    // Each row gets a new model, so a modifier left held by one script can't reach the next.
    run(model, script);
    QTEST(model.KeysText(), "keysText");
    QTEST(model.Codes(), "codes");
    QTEST(model.CombinationCount(), "count");
    QTEST(model.ModifierPending(), "pending");
}

// Keys start at most 255 combinations, specials only below 20; a key that joins a held
// modifier, or a special that does, is taken at the limit.
void KeyCaptureModelTest::combinationLimits()
{
    KeyCaptureModel model(KeyCaptureModel::KeystrokeParameters());
    QSignalSpy changed(&model, &KeyCaptureModel::changed);
    // 19 combinations leave room for one special: it makes the 20th, and the next special is
    // refused.
    press(model, "A", 19);
    QVERIFY(model.AddSpecial(1));
    QCOMPARE(model.CombinationCount(), 20);
    QVERIFY(!model.AddSpecial(4));
    QVERIFY(!model.KeysText().endsWith("Print Screen"));
    // Ctrl, being a key, may start the 21st combination. The special then joins it, so the count
    // stays at 21 although it is past the limit for specials.
    press(model, "Ctrl");
    QVERIFY(model.AddSpecial(4));
    QCOMPARE(model.CombinationCount(), 21);
    QVERIFY(model.Codes().endsWith(",17:29+44:84"));

    // The special used up the held Ctrl, so each A starts a combination again: 21 + 233 = 254.
    press(model, "A", 233);
    QCOMPARE(model.CombinationCount(), 254);
    press(model, "Ctrl");
    QCOMPARE(model.CombinationCount(), 255);
    // Taken at the full count, to show that the joining key is signalled once and the two refused
    // presses not at all.
    const int emitted = int(changed.size());
    QVERIFY(model.KeyPressed(Qt::Key_B, 66, 48));
    QVERIFY(model.Codes().endsWith(",17:29+66:48"));
    QCOMPARE(changed.size(), emitted + 1);
    const QString codes = model.Codes();
    QVERIFY(!model.KeyPressed(Qt::Key_B, 66, 48));
    // With no modifier pending, even a modifier would need a 256th combination and is refused.
    QVERIFY(!model.KeyPressed(Qt::Key_Control, 17, 29));
    QCOMPARE(model.Codes(), codes);
    QCOMPARE(model.CombinationCount(), 255);
    QCOMPARE(changed.size(), emitted + 1);
}

void KeyCaptureModelTest::byteBound_data()
{
    QTest::addColumn<QString>("key");
    // Repeated presses of a held Ctrl lengthen one combination, so the limit on combinations can't
    // stop them and the bound on bytes must. F24 starts a combination with each press and has long
    // codes.
    QTest::newRow("one long combination of a held modifier") << "Ctrl";
    QTest::newRow("many combinations") << "F24";
}

// Whatever is pressed, the keystroke string with the longest name stays within a KEYFUNDATA.
void KeyCaptureModelTest::byteBound()
{
    QFETCH(QString, key);
    KeyCaptureModel model(KeyCaptureModel::KeystrokeParameters());
    // Far more presses than fit. One Ctrl adds at most "Ctrl+" and "17:29+", 11 characters, and
    // one F24 "f24," and "135:118,", 12, hence the margin of 20 below.
    press(model, key, 1000);
    // Fewer than 255 combinations means that the limit on their number was not what ended the
    // capture.
    QVERIFY(model.CombinationCount() < 255);
    QVERIFY(model.CaptureBytes() <= KeyCaptureModel::KeystrokeCaptureBytes());
    // Within one key of the bound: the capture was stopped by it, not before.
    QVERIFY(model.CaptureBytes() > KeyCaptureModel::KeystrokeCaptureBytes() - 20);
    const QString before = model.Codes();
    press(model, "F24");
    // In the Ctrl row there is a single combination with its modifier held, so the limit of 20
    // can't be the reason for this refusal; the bytes are.
    QVERIFY(!model.AddSpecial(3));
    QCOMPARE(model.Codes(), before);
    // Each character added takes four bytes in UTF-8, the most a code point can need, which makes
    // this name the worst case in bytes.
    QString longestName;
    for (int i = 0; i < FunctionString::MaxNameLength; ++i)
        longestName += QString::fromUtf8("\xF0\x9F\x93\x8B");
    // Measures the finished string, separators included, rather than trusting the model's own byte
    // count.
    const QString text = FunctionString::Build(
        FunctionString::KeystrokeFunctionString{ longestName, model.KeysText(), model.Codes() });
    QVERIFY(text.toUtf8().size() <= FunctionString::MaxTextBytes);
    // Staying within the size is not enough: the string must also read back.
    QVERIFY(FunctionString::ParseKeystroke(text).has_value());
}

void KeyCaptureModelTest::load_data()
{
    QTest::addColumn<QString>("keysText");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("afterDelete");

    QTest::newRow("two combinations") << "Ctrl+c,v" << "17:29+67:46,86:47" << 2 << "Ctrl+c";
    // The count follows the codes, not the text: "a" without codes counts 0, yet DELETE still
    // empties the text.
    QTest::newRow("no codes") << "a" << "" << 0 << "";
    QTest::newRow("comma key last") << "a,Ctrl+," << "65:30,17:29+188:51" << 2 << "a";
}

void KeyCaptureModelTest::load()
{
    QFETCH(QString, keysText);
    QFETCH(QString, codes);
    KeyCaptureModel model(KeyCaptureModel::KeystrokeParameters());
    // A modifier is held before the load, so that the test can show Load dropping it.
    press(model, "Ctrl");
    // Made after the press, so the one signal expected is Load's, for text and codes together.
    QSignalSpy changed(&model, &KeyCaptureModel::changed);
    model.Load(keysText, codes);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.KeysText(), keysText);
    QCOMPARE(model.Codes(), codes);
    QTEST(model.CombinationCount(), "count");
    QVERIFY(!model.ModifierPending());
    // Deletion has to work on loaded text as it does on captured keys.
    model.DeleteLast();
    QTEST(model.KeysText(), "afterDelete");
}

void KeyCaptureModelTest::lastCombinationStart_data()
{
    QTest::addColumn<QString>("keysText");
    QTest::addColumn<int>("start");

    QTest::newRow("one") << "Ctrl+a" << 0;
    // Positions count from 0: "Ctrl+a" fills 0 to 5, the comma is at 6, and the last combination
    // starts at 7.
    QTest::newRow("two") << "Ctrl+a,Alt+Tab" << 7;
    QTest::newRow("released modifier") << "Ctrl,a" << 5;
    QTest::newRow("comma key alone") << "a,," << 2;
    // The comma at 0 is the key and the one at 1 the separator, so "a" starts at 2.
    QTest::newRow("comma key first") << ",,a" << 2;
    // After a plus a key must follow, so the comma at 5 is that key and the one at 6 parts the
    // combinations.
    QTest::newRow("comma key after modifier") << "Ctrl+,,b" << 7;
    // The plus at 4 joins and the plus at 5 is the key, which leaves the comma at 6 as separator.
    QTest::newRow("plus key after modifier") << "Ctrl++,b" << 7;
    QTest::newRow("held modifier") << "a,Shift+" << 2;
    QTest::newRow("empty") << "" << 0;
}

void KeyCaptureModelTest::lastCombinationStart()
{
    QFETCH(QString, keysText);
    QTEST(int(KeyCaptureModel::LastCombinationStart(keysText)), "start");
}

void KeyCaptureModelTest::keyNames()
{
    KeyCaptureModel lower(KeyCaptureModel::KeystrokeParameters());
    QCOMPARE(lower.KeyName(Qt::Key_A, 65), QString("a"));
    QCOMPARE(lower.KeyName(Qt::Key_Bar, 220), QString("\\"));
    QCOMPARE(lower.KeyName(Qt::Key_F5, 116), QString("f5"));
    // A key without a name falls back to its virtual key number, in the same letter case as the
    // other names.
    QCOMPARE(lower.KeyName(Qt::Key_unknown, 255), QString("vk255"));
    KeyCaptureModel::Parameters native = KeyCaptureModel::KeystrokeParameters();
    // Without lower-casing, the same lookups give "A" and "VK7".
    native.lowerCaseNames = false;
    KeyCaptureModel asIs(native);
    QCOMPARE(asIs.KeyName(Qt::Key_A, 65), QString("A"));
    QCOMPARE(asIs.KeyName(0, 7), QString("VK7"));
}

void KeyCaptureModelTest::windowsKeyCodes_data()
{
    QTest::addColumn<int>("key");
    // The native keysym tells apart keys for which Qt has one value, such as left and right Ctrl.
    QTest::addColumn<quint32>("keysym");
    QTest::addColumn<QString>("codes"); // "key VK:SC", empty when none

    const auto row = [](const char* name, int key, quint32 keysym, const QString& codes) {
        QTest::newRow(name) << key << keysym << codes;
    };
    row("A", Qt::Key_A, 0x61, QString("%1 65:30").arg(Qt::Key_A));
    row("Z", Qt::Key_Z, 0x7a, QString("%1 90:44").arg(Qt::Key_Z));
    row("1", Qt::Key_1, 0x31, QString("%1 49:2").arg(Qt::Key_1));
    row("0", Qt::Key_0, 0x30, QString("%1 48:11").arg(Qt::Key_0));
    // The shifted character must give the codes of the key that types it, so "!" has the 49:2 of
    // "1" while the Qt key stays as it came.
    row("! is Shift+1", Qt::Key_Exclam, 0x21, QString("%1 49:2").arg(Qt::Key_Exclam));
    row("F1", Qt::Key_F1, 0xffbe, QString("%1 112:59").arg(Qt::Key_F1));
    row("F12", Qt::Key_F12, 0xffc9, QString("%1 123:88").arg(Qt::Key_F12));
    row("F24", Qt::Key_F24, 0xffd5, QString("%1 135:118").arg(Qt::Key_F24));
    row("left Ctrl", Qt::Key_Control, 0xffe3, QString("%1 17:29").arg(Qt::Key_Control));
    // An extended key has 256 added to its scan code: 29 + 256 = 285.
    row("right Ctrl, extended", Qt::Key_Control, 0xffe4, QString("%1 17:285").arg(Qt::Key_Control));
    row("left Shift", Qt::Key_Shift, 0xffe1, QString("%1 16:42").arg(Qt::Key_Shift));
    row("right Shift", Qt::Key_Shift, 0xffe2, QString("%1 16:54").arg(Qt::Key_Shift));
    row("right Alt", Qt::Key_Alt, 0xffea, QString("%1 18:312").arg(Qt::Key_Alt));
    // The returned key differs from the one passed in: Super becomes Meta, which is why the
    // expected text also holds the key.
    row("left Windows key as Meta", Qt::Key_Super_L, 0xffeb, QString("%1 91:347").arg(Qt::Key_Meta));
    row("right Windows key as Meta", Qt::Key_Super_R, 0xffec, QString("%1 92:348").arg(Qt::Key_Meta));
    row("Left arrow", Qt::Key_Left, 0xff51, QString("%1 37:331").arg(Qt::Key_Left));
    row("Delete", Qt::Key_Delete, 0xffff, QString("%1 46:339").arg(Qt::Key_Delete));
    row("bar", Qt::Key_Bar, 0x7c, QString("%1 220:43").arg(Qt::Key_Bar));
    row("comma", Qt::Key_Comma, 0x2c, QString("%1 188:51").arg(Qt::Key_Comma));
    row("not in the table", Qt::Key_VolumeUp, 0x1008ff13, QString());
}

void KeyCaptureModelTest::windowsKeyCodes()
{
    QFETCH(int, key);
    QFETCH(quint32, keysym);
    QFETCH(QString, codes);
    const std::optional<WindowsKey> windows = WindowsKeyCodes::FromQtKey(key, keysym);
    // Compared first, so that a key missing from the table fails here and the optional is read
    // only when it has a value.
    QCOMPARE(windows.has_value(), !codes.isEmpty());
    if (windows)
        QCOMPARE(QString("%1 %2:%3").arg(windows->key).arg(windows->virtualKey).arg(windows->scanCode), codes);
}

// Has a main of its own and is not in the class list of the shared function test executable.
QTEST_MAIN(KeyCaptureModelTest)
#include "KeyCaptureModelTest.moc"
