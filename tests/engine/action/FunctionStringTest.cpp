// The function strings as the settings dialogs read and build them, and as the executor
// parses what they build; the names shown for custom and unnamed functions.

#include "engine/action/FunctionString.h"
#include "settings/LanguageSnapshot.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using F = FunctionString;

// Each read form as a list of its fields, so that one table holds all four.
QStringList fieldsOf(const F::KeystrokeFunctionString& f) { return { f.name, f.keysText, f.codes }; }
// Each overload puts the name first and keeps the order in which the tables list the expected
// fields, so a change here has to be made in the rows too.
QStringList fieldsOf(const F::DialKeystrokeFunctionString& f)
{
    return { f.name, f.leftKeysText, f.rightKeysText, f.leftCodes, f.rightCodes };
}
QStringList fieldsOf(const F::RunAppFunctionString& f) { return { f.name, f.path }; }
// The codes are numbers here, not text as in the other forms, so they are joined again with plus
// signs: 3 and 5 give "3+5", and an empty list gives an empty string.
QStringList fieldsOf(const F::ModifierFunctionString& f)
{
    QStringList codes;
    for (int code : f.codes)
        codes.append(QString::number(code));
    return { f.names, codes.join(QLatin1Char('+')) };
}

// The type held by the optional picks the fieldsOf overload at compile time. A refused text stays
// an empty optional, which keeps it apart from an accepted text whose fields are empty.
template <typename Read>
std::optional<QStringList> asFields(const Read& read)
{
    if (!read)
        return std::nullopt;
    return fieldsOf(*read);
}

// The dialogs' reader of one form; nothing when it refuses the text.
std::optional<QStringList> readForm(int form, const QString& text)
{
    switch (form) {
    case F::KeystrokeType: return asFields(F::ReadKeystroke(text));
    case F::ModifierType: return asFields(F::ReadModifier(text));
    case F::DialKeystrokeType: return asFields(F::ReadDialKeystroke(text));
    case F::RunApplicationType: return asFields(F::ReadRunApplication(text));
    }
    // A form outside the four cases ends here and looks the same as a refused text.
    return std::nullopt;
}

// Turns parsed combinations back into the written notation, so the tables can state the expected
// replay as text: a colon between virtual key and scan code, a plus between keys held together, a
// comma between successive combinations. Two combinations, the first of two keys, give
// "164:56+9:15,44:84".
QString combinationsText(const QList<KeyCombination>& combinations)
{
    QStringList parts;
    for (const KeyCombination& combination : combinations) {
        QStringList keys;
        for (const KeyStroke& key : combination)
            keys.append(QStringLiteral("%1:%2").arg(key.virtualKey).arg(key.scanCode));
        parts.append(keys.join(QLatin1Char('+')));
    }
    return parts.join(QLatin1Char(','));
}

// What the executor takes from a string of one form: its type, name and what it replays.
std::optional<QStringList> executorView(int form, const QString& text)
{
    switch (form) {
    case F::KeystrokeType:
        if (const auto k = F::ParseKeystroke(text))
            return QStringList{ QString::number(k->type), k->name, combinationsText(k->combinations) };
        // A failed parse leaves the switch and reaches the empty result at the end, as an unknown
        // form does.
        break;
    case F::ModifierType:
        if (const auto m = F::ParseModifier(text)) {
            QStringList codes;
            for (qint16 code : m->codeList)
                codes.append(QString::number(code));
            return QStringList{ QString::number(m->type), m->name, codes.join(QLatin1Char('+')) };
        }
        break;
    case F::DialKeystrokeType:
        // The ring form still holds its codes as text after parsing, so each side goes through
        // ParseKeyCodes here, while a keystroke arrives with its combinations already parsed.
        // Minus comes before plus, which ties the left codes of the built string to minusCodes:
        // "219:26|221:27" means left 219:26, right 221:27.
        if (const auto r = F::ParseRingKeystroke(text))
            return QStringList{ QString::number(r->type), r->name,
                                combinationsText(F::ParseKeyCodes(r->minusCodes)) + QLatin1Char('|')
                                    + combinationsText(F::ParseKeyCodes(r->plusCodes)) };
        break;
    case F::RunApplicationType:
        if (const auto a = F::ParseRunApplication(text))
            return QStringList{ QString::number(a->type), a->name, a->path };
        break;
    }
    return std::nullopt;
}

} // namespace

class FunctionStringTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds a table by the slot's name plus "_data" and runs the slot once per row, so
    // both names of a pair must change together.
    void read_data();
    void read();
    void buildRunsInExecutor_data();
    void buildRunsInExecutor();
    void customNameKey_data();
    void customNameKey();
    void nameFromKeys_data();
    void nameFromKeys();
    void runAppName_data();
    void runAppName();

private:
    // One directory serves all rows of customNameKey, each of which writes the same file in it
    // again. It is deleted with the test object.
    QTemporaryDir m_Dir;
};

void FunctionStringTest::read_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("fields");

    // A row checks the type of each value streamed into it against its column, and the form column
    // is int, so the constants are converted to int first.
    const int K = F::KeystrokeType, M = F::ModifierType, D = F::DialKeystrokeType, R = F::RunApplicationType;
    QTest::newRow("keystroke of three fields") << K << "2|a|b" << false << QStringList();
    QTest::newRow("keystroke with an empty name") << K << "2||Ctrl+a|17:29+65:30" << true
                                                  << QStringList{ "", "Ctrl+a", "17:29+65:30" };
    QTest::newRow("keystroke without codes") << K << "2|x|a|" << true << QStringList{ "x", "a", "" };
    // The closing bar opens a fifth, empty field. The count must be exactly four, so the text is
    // refused although its first four fields are good.
    QTest::newRow("keystroke of five fields") << K << "2|x|a|65:30|" << false << QStringList();
    QTest::newRow("keystroke of another type") << K << "3|x|a|65:30" << false << QStringList();
    // "02" has the value 2 but is refused, so the type field has to match as written and not just
    // as a number.
    QTest::newRow("type not as written") << K << "02|x|a|65:30" << false << QStringList();
    QTest::newRow("empty string") << K << "" << false << QStringList();
    QTest::newRow("wheel pseudo codes, sequence") << K << "2|w|MouseWheelUp,a|4368:1,65:30" << true
                                                  << QStringList{ "w", "MouseWheelUp,a", "4368:1,65:30" };
    QTest::newRow("code without scan code") << K << "2|x|a|65" << false << QStringList();
    // An empty codes field is accepted above, but an empty piece between two commas is not: one
    // bad combination refuses the whole text.
    QTest::newRow("empty combination") << K << "2|x|a,b|65:30,,66:48" << false << QStringList();
    QTest::newRow("negative scan code") << K << "2|x|a|65:-3" << false << QStringList();
    // 65536 is one more than an unsigned 16-bit number can hold.
    QTest::newRow("scan code too large") << K << "2|x|a|65:65536" << false << QStringList();
    QTest::newRow("code with blanks") << K << "2|x|a|65: 30" << false << QStringList();
    QTest::newRow("code with three parts") << K << "2|x|a|65:30:1" << false << QStringList();

    QTest::newRow("modifier codes") << M << "3|x|2+7" << true << QStringList{ "x", "2+7" };
    QTest::newRow("modifier without codes") << M << "3|x|" << true << QStringList{ "x", "" };
    // Modifier codes are read more leniently than key codes: the piece that is no number is
    // dropped, not turned into 0, and the remaining 7 is kept.
    QTest::newRow("modifier code no number") << M << "3|x|a+7" << true << QStringList{ "x", "7" };
    QTest::newRow("modifier of two fields") << M << "3|x" << false << QStringList();
    QTest::newRow("modifier of another type") << M << "2|x|1" << false << QStringList();

    QTest::newRow("run application") << R << "6|1|Paint.Pro|D:/Tools/Paint.Pro.exe" << true
                                     << QStringList{ "Paint.Pro", "D:/Tools/Paint.Pro.exe" };
    // Build writes 1 in this field, yet a 0 is read just the same and does not show up in the
    // result.
    QTest::newRow("run application, field 1 not examined") << R << "6|0|n|p" << true << QStringList{ "n", "p" };
    QTest::newRow("run application of three fields") << R << "6|1|n" << false << QStringList();
    QTest::newRow("run application of five fields") << R << "6|1|n|p|q" << false << QStringList();

    QTest::newRow("dial keystroke of five fields") << D << "4|n|a|b|65:30" << false << QStringList();
    // The reader hands back the name with its mark as it stands; looking up a text for it is left
    // to CustomNameKey.
    QTest::newRow("dial keystroke of six fields") << D << "4|*#Brush|[|]|219:26|221:27" << true
                                                  << QStringList{ "*#Brush", "[", "]", "219:26", "221:27" };
    QTest::newRow("dial keystroke, one side empty") << D << "4|n|a||65:30|" << true
                                                    << QStringList{ "n", "a", "", "65:30", "" };
    // The left codes are good, but a bad right side refuses the whole string.
    QTest::newRow("dial keystroke with bad codes") << D << "4|n|a|b|65:30|b" << false << QStringList();
}

void FunctionStringTest::read()
{
    QFETCH(int, form);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QStringList, fields);
    const std::optional<QStringList> read = readForm(form, text);
    // QCOMPARE leaves the function when it fails, so the optional is dereferenced below only when
    // it holds a value.
    QCOMPARE(read.has_value(), accepted);
    if (accepted)
        QCOMPARE(*read, fields);
}

void FunctionStringTest::buildRunsInExecutor_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("built");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QStringList>("executed");

    QTest::newRow("keystroke") << int(F::KeystrokeType)
                               << F::Build(F::KeystrokeFunctionString{ "x", "Ctrl+a", "17:29+65:30" })
                               << "2|x|Ctrl+a|17:29+65:30" << QStringList{ "2", "x", "17:29+65:30" };
    QTest::newRow("keystroke sequence, empty name")
        << int(F::KeystrokeType) << F::Build(F::KeystrokeFunctionString{ "", "Alt+Tab,Print Screen", "164:56+9:15,44:84" })
        << "2||Alt+Tab,Print Screen|164:56+9:15,44:84" << QStringList{ "2", "", "164:56+9:15,44:84" };
    // The four escaped bytes are one character outside the basic plane, which QString stores as
    // two units. The scan code 285 is more than one byte can hold and must come through whole.
    QTest::newRow("keystroke, extended key and wide name")
        << int(F::KeystrokeType) << F::Build(F::KeystrokeFunctionString{ QString::fromUtf8("Kopie \xF0\x9F\x93\x8B"), "Ctrl+c", "17:285+67:46" })
        << QString::fromUtf8("2|Kopie \xF0\x9F\x93\x8B|Ctrl+c|17:285+67:46")
        << QStringList{ "2", QString::fromUtf8("Kopie \xF0\x9F\x93\x8B"), "17:285+67:46" };
    QTest::newRow("modifier") << int(F::ModifierType) << F::Build(F::ModifierFunctionString{ "Ctrl+Left Click", { 3, 5 } })
                              << "3|Ctrl+Left Click|3+5" << QStringList{ "3", "Ctrl+Left Click", "3+5" };
    QTest::newRow("dial keystroke") << int(F::DialKeystrokeType)
                                    << F::Build(F::DialKeystrokeFunctionString{ "Brush", "[", "]", "219:26", "221:27" })
                                    << "4|Brush|[|]|219:26|221:27" << QStringList{ "4", "Brush", "219:26|221:27" };
    // The struct has only name and path; the 1 after the type is added by Build.
    QTest::newRow("run application") << int(F::RunApplicationType)
                                     << F::Build(F::RunAppFunctionString{ "Paint.Pro", "D:/Tools/Paint.Pro.exe" })
                                     << "6|1|Paint.Pro|D:/Tools/Paint.Pro.exe"
                                     << QStringList{ "6", "Paint.Pro", "D:/Tools/Paint.Pro.exe" };
}

// Every built string is what the executor runs, and the dialogs read back what they built.
void FunctionStringTest::buildRunsInExecutor()
{
    QFETCH(int, form);
    QFETCH(QString, built);
    QFETCH(QString, expectedText);
    QFETCH(QStringList, executed);
    QCOMPARE(built, expectedText);
    const std::optional<QStringList> view = executorView(form, built);
    QVERIFY2(view.has_value(), qPrintable(built));
    QCOMPARE(*view, executed);
    const std::optional<QStringList> read = readForm(form, built);
    QVERIFY(read.has_value());
    // The name is the first field in fieldsOf but the second in executorView, where the type
    // precedes it.
    QCOMPARE(read->first(), executed.at(1));
    QVERIFY(F::FitsFunctionText(built));
}

void FunctionStringTest::customNameKey_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("plain name") << "Copy" << "Copy";
    QTest::newRow("key with a text") << "*#Copy" << "Copy it";
    QTest::newRow("mark inside the name") << "a*#b" << "a and b";
    // An entry with an empty text counts like a missing one: the name itself is shown, not a
    // blank.
    QTest::newRow("key with an empty text") << "*#Empty" << "*#Empty";
    QTest::newRow("key without a text") << "*#Unknown" << "*#Unknown";
    QTest::newRow("empty name") << "" << "";
}

void FunctionStringTest::customNameKey()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QVERIFY(m_Dir.isValid());
    const QString file = m_Dir.filePath(QStringLiteral("English.ini"));
    {
        // The inner block ends the life of the QSettings object, whose destructor writes pending
        // changes to disk, so the file is complete before Load reads it.
        QSettings language(file, QSettings::IniFormat);
        language.beginGroup(QStringLiteral("language"));
        language.setValue(QStringLiteral("Custom.*#Copy"), QStringLiteral("Copy it"));
        language.setValue(QStringLiteral("Custom.a*#b"), QStringLiteral("a and b"));
        language.setValue(QStringLiteral("Custom.*#Empty"), QString());
        // Has no "Custom." prefix, so the "plain name" row would show this text if the lookup left
        // the prefix out.
        language.setValue(QStringLiteral("Copy"), QStringLiteral("not a custom key"));
    }
    LanguageSnapshot::Load(file);
    QCOMPARE(F::CustomNameKey(name), shown);
    // CustomNameKey takes the loaded texts from shared state, not from an argument, so they are
    // dropped again once the row has been compared.
    LanguageSnapshot::Clear();
}

void FunctionStringTest::nameFromKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("name");

    // The limit is 15 characters and the cut is a plain one: the 16th, "c", goes and the comma
    // before it stays at the end.
    QTest::newRow("16 characters") << "Ctrl+Shift+a,b,c" << "Ctrl+Shift+a,b,";
    QTest::newRow("15 characters") << "Ctrl+Shift+a,bc" << "Ctrl+Shift+a,bc";
    QTest::newRow("short") << "Win" << "Win";
    QTest::newRow("empty") << "" << "";
}

void FunctionStringTest::nameFromKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, name);
    QCOMPARE(F::NameFromKeys(keys), name);
}

void FunctionStringTest::runAppName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("last dot only") << "D:/Tools/Paint.Pro.exe" << "Paint.Pro";
    QTest::newRow("no extension") << "D:/Tools/paint" << "paint";
    // Only a dot after the last slash can start an extension. Cutting at the last dot of the whole
    // path would leave "/opt/v1" here.
    QTest::newRow("dot in a folder") << "/opt/v1.2/paint" << "paint";
    QTest::newRow("no folder") << "notepad.exe" << "notepad";
    // The only dot is the first character of the file name, so nothing is left in front of it and
    // the name is empty.
    QTest::newRow("hidden file") << "/home/u/.profile" << "";
    QTest::newRow("folder only") << "D:/Tools/" << "";
}

void FunctionStringTest::runAppName()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(F::RunAppName(path), name);
}

// Creates a QCoreApplication and no GUI application, so the test runs without a display. The moc
// file has to be included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(FunctionStringTest)
#include "FunctionStringTest.moc"
