// The language key table is the one source of the shipped English.ini: every key the
// program's code looks up is in it, the generated English.ini holds exactly its texts, and
// the other shipped language files use only its keys. name_config.ini names every model.

#include "LanguageKeyScanner.h"
#include "ui/language/SupportArticles.h"
#include "engine/action/ActionCode.h"
#include "engine/devices/DeviceModelTable.h"
#include "resources/language/LanguageKeyTable.h"

#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QRegularExpression>
#include <QSettings>
#include <QtTest>

namespace {

// Both the code scan and the checks of shipped files start from this source folder, set at build
// time, so the tests read the tree itself and not an installed copy.
const QString kRoot = QStringLiteral(STYLORA_SOURCE_DIR);
const QString kGroup = QStringLiteral("language");
// Every folder that holds the program's code, built or to come.
const QStringList kCodeFolders = { "records", "settings", "engine", "app", "ui", "service",
                                   "agent", "companion", "guide" };

// Maps each key to its English text. A repeated key replaces the earlier row, so the hash is then
// smaller than the table; tableRowsAreWhole relies on that to find duplicates.
QHash<QString, QString> tableTexts()
{
    QHash<QString, QString> texts;
    for (const LanguageKeyText& row : LanguageKeyTable())
        texts.insert(QString::fromUtf8(row.key), QString::fromUtf8(row.english));
    return texts;
}

QString where(const LanguageKeyScanner::Key& key)
{
    return QStringLiteral("%1:%2: \"%3\"").arg(key.file).arg(key.line).arg(key.key);
}

} // namespace

// Qt Test runs the private slots in the order declared. findsKeys checks the scanner on small
// samples before everyKeyTheCodeLooksUpIsInTheTable relies on it for the whole tree. The slots
// share no state: those that need the table build their own copy through tableTexts.
class LanguageKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void findsKeys_data();
    void findsKeys();
    void everyKeyTheCodeLooksUpIsInTheTable();
    void tableRowsAreWhole();
    void englishIniHoldsTheTable();
    void otherLanguagesUseTableKeys();
    void customNamesOfShippedSettingsAreInTheTable();
    void nameConfigNamesEveryModel();
};

// Each row gives a piece of source, the whole keys expected from it and the stems expected from
// it, both in the order they appear.
void LanguageKeysTest::findsKeys_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("families");   // the stems

    QTest::newRow("call") << "LanguageText(QStringLiteral(\"Common.ok\"), QStringLiteral(\"OK\"));"
                          << QStringList{ "Common.ok" } << QStringList{};
    // The two texts between the keys are literals too, but have no dot and so fail the key form.
    QTest::newRow("table row") << "{ \"Common.ResetTips1\", \"Are you sure?\", \"Common.Reset\", \"RESET\" },"
                               << QStringList{ "Common.ResetTips1", "Common.Reset" } << QStringList{};
    QTest::newRow("line comment") << "// \"Common.ok\"\nx(\"Pen.LabelPen\");"
                                  << QStringList{ "Pen.LabelPen" } << QStringList{};
    QTest::newRow("block comment") << "/* \"Common.ok\"\n \"Common.cancel\" */ \"Pen.LabelErase\""
                                   << QStringList{ "Pen.LabelErase" } << QStringList{};
    QTest::newRow("family stem") << "languageValue(\"Actions_break.\" + QString::number(id));"
                                 << QStringList{} << QStringList{ "Actions_break." };
    QTest::newRow("placeholder") << "QString(\"ClickSeqSetDial.Mode%d\")"
                                 << QStringList{} << QStringList{ "ClickSeqSetDial.Mode" };
    QTest::newRow("stem joined by +")
        << "languageValue(QStringLiteral(\"RemoteWidget.Set\") + letter);"
        << QStringList{} << QStringList{ "RemoteWidget.Set" };
    QTest::newRow("+ after a call is no join") << "f(LanguageText(\"Common.ok\")) + x"
                                               << QStringList{ "Common.ok" } << QStringList{};
    QTest::newRow("file names") << "\"English.ini\" \"Other.app\" \"a.exe\" \"log.txt\""
                                << QStringList{} << QStringList{};
    // Both literals contain a dot: the first is refused for its small first letter, the second for
    // its blanks.
    QTest::newRow("log text") << "qInfo(\"m_DeviceAttributes.Width\"); x(\"Not a key.\");"
                              << QStringList{} << QStringList{};
    // If the quote inside '"' opened a string, the scan would lose step and miss "Common.ok". The
    // '\'' at the end checks that an escaped apostrophe does not close the literal early.
    QTest::newRow("character literal") << "c == '\"' ? \"Common.ok\" : '\\''"
                                       << QStringList{ "Common.ok" } << QStringList{};
    // The escaped quotes keep the first literal in one piece, say "Common.ok", which is no key
    // because of its blank and quotes. Ending it at the first inner quote would break up the text
    // wrongly.
    QTest::newRow("escaped quote") << "\"say \\\"Common.ok\\\"\", \"Common.cancel\""
                                   << QStringList{ "Common.cancel" } << QStringList{};
    // Taken alone, "Common." would be reported as a stem; an empty families list shows that the
    // pieces were joined before the form was judged.
    QTest::newRow("adjacent literals join") << "\"Common.\"\n  \"ok\"" << QStringList{ "Common.ok" }
                                            << QStringList{};
}

void LanguageKeysTest::findsKeys()
{
    QFETCH(QString, source);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, families);

    QStringList foundKeys;
    QStringList foundFamilies;
    // One pass sorts the results into two lists, so a whole key wrongly taken for a stem fails
    // both comparisons.
    for (const LanguageKeyScanner::Key& key : LanguageKeyScanner::keysIn(source, QString()))
        (key.family ? foundFamilies : foundKeys) << key.key;
    QCOMPARE(foundKeys, keys);
    QCOMPARE(foundFamilies, families);
}

void LanguageKeysTest::everyKeyTheCodeLooksUpIsInTheTable()
{
    const QHash<QString, QString> table = tableTexts();
    const QList<LanguageKeyScanner::Key> keys = LanguageKeyScanner::scanFolders(kRoot, kCodeFolders);
    // With a wrong source folder the scan finds nothing and the loop below would pass without
    // checking a key.
    QVERIFY(!keys.isEmpty());
    for (const LanguageKeyScanner::Key& key : keys) {
        if (!key.family) {
            QVERIFY2(table.contains(key.key), qPrintable(where(key) + " is not in the table"));
            continue;
        }
        // The "Custom." keys are the custom function names of the shipped settings files
        // (customNamesOfShippedSettingsAreInTheTable); other families need their members.
        if (key.key == QLatin1String("Custom."))
            continue;
        // A member must be longer than the stem: for "RemoteWidget.Set" a key "RemoteWidget.Set"
        // alone does not count, since the code appends something to it.
        const bool hasMembers = std::any_of(table.keyBegin(), table.keyEnd(),
            [&](const QString& k) { return k.startsWith(key.key) && k.size() > key.key.size(); });
        QVERIFY2(hasMembers, qPrintable(where(key) + " has no keys in the table"));
    }

    // A modifier function's codes 1 to 9 are named by "Actions." + 300 + code.
    for (int code = ActionCode::ModifierShift; code <= ActionCode::ModifierClickLock; ++code)
        QVERIFY2(table.contains("Actions." + QString::number(code)), qPrintable(QString::number(code)));
}

void LanguageKeysTest::tableRowsAreWhole()
{
    const QHash<QString, QString> table = tableTexts();
    // Three rows with one key repeated give a hash of two, and the sizes differ. The row loop
    // below then works in both directions: an empty text needs noBuiltInText, and a row with
    // noBuiltInText must have an empty text.
    QCOMPARE(table.size(), qsizetype(LanguageKeyTable().size()));   // no key twice
    // Every row has its English text, except the rows of keys that have none by design.
    for (const LanguageKeyText& row : LanguageKeyTable())
        QVERIFY2(QString::fromUtf8(row.english).isEmpty() == row.noBuiltInText, row.key);
    // A help note's link address in the file is the built-in one.
    QCOMPARE(table.value("WiredConnection.Tips3_lnk"), SupportArticles::kWiredConnection);
    // Two tips point to the same article, so a change of that address has to reach both rows.
    QCOMPARE(table.value("Preference.DisplaySwitchTips6_lnk"), SupportArticles::kMirroredDisplayCursor);
    QCOMPARE(table.value("Preference.DisplaySwitchTips7_lnk"), SupportArticles::kMirroredDisplayCursor);
    QCOMPARE(table.value("PenTablet.PenDisplayBassoTips3_lnk"), SupportArticles::kPcoipDisabledSettings);
    QCOMPARE(table.value("PenTablet.PenDisplayBassoTips2_lnk"), SupportArticles::kBassoCustomSettings);
}

void LanguageKeysTest::englishIniHoldsTheTable()
{
    QSettings file(QStringLiteral(STYLORA_GENERATED_ENGLISH_INI), QSettings::IniFormat);
    QCOMPARE(file.status(), QSettings::NoError);
    // The exact list refuses a second section as well as a missing one.
    QCOMPARE(file.childGroups(), QStringList{ kGroup });
    // From here on keys are read without the "language/" prefix, in the form the table uses.
    file.beginGroup(kGroup);

    const QHash<QString, QString> table = tableTexts();
    // Equal counts together with the loop over the table prove equal key sets: an extra key in the
    // file breaks the count, and a missing one reads as an invalid value whose type is not
    // QString.
    QCOMPARE(file.allKeys().size(), table.size());
    for (auto it = table.begin(); it != table.end(); ++it) {
        const QVariant value = file.value(it.key());
        // A text must read back as one text: an unquoted comma would make it a list.
        QCOMPARE(value.typeId(), int(QMetaType::QString));
        QCOMPARE(value.toString(), it.value());
    }
}

void LanguageKeysTest::otherLanguagesUseTableKeys()
{
    const QHash<QString, QString> table = tableTexts();
    const QDir folder(kRoot + "/resources/config/language");
    const QStringList files = folder.entryList({ "*.ini" }, QDir::Files);
    // A missing folder gives an empty list, which would otherwise pass the loop unchecked.
    QVERIFY(!files.isEmpty());
    QVERIFY2(!files.contains("English.ini"), "English.ini is written from the key table");
    for (const QString& name : files) {
        QSettings file(folder.filePath(name), QSettings::IniFormat);
        QCOMPARE(file.childGroups(), QStringList{ kGroup });
        file.beginGroup(kGroup);
        QVERIFY(!file.allKeys().isEmpty());
        // The check runs from the file to the table, so a translation may leave keys out, but may
        // not bring in unknown ones.
        for (const QString& key : file.allKeys()) {
            const QString where = name + ": " + key;
            QVERIFY2(table.contains(key), qPrintable(where + " is not in the table"));
            // QSettings reads an unquoted value such as Yes, No as a list of two strings, so the
            // type check catches a text whose comma was not quoted.
            QVERIFY2(file.value(key).typeId() == QMetaType::QString
                         && !file.value(key).toString().isEmpty(),
                     qPrintable(where + " is not one text"));
        }
    }
}

// A function name with "*#" in a shipped settings file is shown by its "Custom." key.
void LanguageKeysTest::customNamesOfShippedSettingsAreInTheTable()
{
    // The name runs from "*#" up to a "|", "<" or double quote. From *#Undo|1 it takes "*#Undo",
    // and the key looked up is "Custom.*#Undo", with the mark kept.
    static const QRegularExpression customName(QStringLiteral("\\*#[^|<\"]*"));
    const QHash<QString, QString> table = tableTexts();
    for (const char* folder : { "resources/config", "resources/apps" }) {
        QDirIterator it(kRoot + '/' + QLatin1String(folder), { "*.xml" }, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            // Unlike scanFolders, which skips an unreadable file, this fails the test.
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = customName.globalMatch(text); match.hasNext();) {
                const QString key = "Custom." + match.next().captured();
                QVERIFY2(table.contains(key), qPrintable(file.fileName() + ": " + key));
            }
        }
    }
}

void LanguageKeysTest::nameConfigNamesEveryModel()
{
    QSettings names(kRoot + "/resources/config/name_config.ini", QSettings::IniFormat);
    // Covers access and format errors. QSettings does not count a missing file as an error; that
    // shows up below as empty names.
    QCOMPARE(names.status(), QSettings::NoError);
    for (const DEVICEMODEL& row : DeviceModelTable) {
        // Four upper-case hex digits, padded with zeros: a ProductId of 0x5A gives
        // "Common/PID_005A". QSettings reads the part before the slash as the section, so this is
        // PID_005A under [Common].
        const QString key = QString::asprintf("Common/PID_%04X", row.ProductId);
        // An absent key reads as an invalid value, whose string is empty, so missing and blank
        // names fail alike.
        QVERIFY2(!names.value(key).toString().isEmpty(), qPrintable(key));
    }
}

// Runs with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(LanguageKeysTest)
#include "LanguageKeysTest.moc"
