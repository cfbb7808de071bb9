// The language name of the user's Windows UI language, and of a Linux session's locale.

#include "app/startup/SystemLanguageName.h"
#include "platform/OsInfo.h"
#include "platform/SystemInfo.h"

#include <QTest>

#include <iterator>

// Two table-driven tests of the language names. nameOfLanguage injects a Windows language
// identifier and asks GetSystemLanguageName, while nameOfLocale goes through the real environment
// query and LanguageNameOf.
class SystemLanguageNameTest : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this after each data row, so an injected identifier cannot reach the next row or
    // nameOfLocale.
    void cleanup() { platform::OsInfo::clearForTesting(); }
    void nameOfLanguage_data();
    void nameOfLanguage();
    void nameOfLocale_data();
    void nameOfLocale();
};

void SystemLanguageNameTest::nameOfLanguage_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<QString>("name");

    QTest::newRow("Chinese (PRC)") << 2052 << "ChineseSimplified";
    QTest::newRow("Chinese (Taiwan)") << 1028 << "ChineseTraditional";
    QTest::newRow("Chinese (Macao)") << 5124 << "ChineseTraditional";
    QTest::newRow("Chinese (Singapore), listed as traditional") << 4100 << "ChineseTraditional";
    QTest::newRow("English (US)") << 1033 << "English";
    QTest::newRow("English (UK), by the fallback") << 2057 << "English";
    QTest::newRow("English (Philippines)") << 13321 << "English";
    QTest::newRow("Dutch") << 1043 << "English";
    QTest::newRow("German") << 1031 << "German";
    // A Windows language identifier is the sublanguage times 1024 plus the primary language.
    // German is primary 7, so 5127 is 5 * 1024 + 7, and the next sublanguage, 6151, already falls
    // back to English.
    QTest::newRow("German (Liechtenstein), the last") << 5127 << "German";
    QTest::newRow("past German's range") << 6151 << "English";
    QTest::newRow("French (Monaco), the last") << 6156 << "French";
    QTest::newRow("past French's range") << 7180 << "English";
    QTest::newRow("Japanese") << 1041 << "Japanese";
    QTest::newRow("Korean") << 1042 << "Korean";
    QTest::newRow("Russian") << 1049 << "Russian";
    QTest::newRow("Spanish (traditional sort)") << 1034 << "Spanish";
    QTest::newRow("Spanish (modern sort)") << 3082 << "Spanish";
    // Spanish is primary language 10: 20490 is 20 * 1024 + 10, and one sublanguage further, 21514,
    // gives English.
    QTest::newRow("Spanish (Puerto Rico), the last") << 20490 << "Spanish";
    QTest::newRow("past Spanish's range") << 21514 << "English";
    QTest::newRow("Italian (Switzerland)") << 2064 << "Italian";
    QTest::newRow("Thai") << 1054 << "Thai";
    QTest::newRow("Portuguese (Brazil)") << 1046 << "Portuguese";
    QTest::newRow("Portuguese (Portugal)") << 2070 << "Portuguese";
    QTest::newRow("Vietnamese") << 1066 << "Vietnamese";
    QTest::newRow("Polish") << 1045 << "Polish";
    QTest::newRow("neutral") << 0 << "English";
    // The largest value of 16 bits still has to yield a name and not an empty text.
    QTest::newRow("largest identifier") << 65535 << "English";
}

void SystemLanguageNameTest::nameOfLanguage()
{
    QFETCH(int, languageId);
    QFETCH(QString, name);
    // The table holds plain int because QFETCH demands the exact column type; the cast to the
    // platform's type happens here.
    platform::OsInfo::setUiLanguageIdForTesting(static_cast<platform::LanguageId>(languageId));
    QCOMPARE(QString::fromLatin1(GetSystemLanguageName()), name);
}

void SystemLanguageNameTest::nameOfLocale_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("name");

    QTest::newRow("German (Austria)") << QByteArray("de_AT.UTF-8") << "German";
    QTest::newRow("French (Canada)") << QByteArray("fr_CA.UTF-8") << "French";
    QTest::newRow("Spanish (Argentina)") << QByteArray("es_AR.UTF-8") << "Spanish";
    QTest::newRow("Chinese (PRC)") << QByteArray("zh_CN.UTF-8") << "ChineseSimplified";
    QTest::newRow("Chinese (Taiwan)") << QByteArray("zh_TW.UTF-8") << "ChineseTraditional";
    QTest::newRow("Chinese (Singapore), listed as traditional") << QByteArray("zh_SG.UTF-8") << "ChineseTraditional";
    QTest::newRow("Portuguese (Brazil)") << QByteArray("pt_BR.UTF-8") << "Portuguese";
    QTest::newRow("Polish") << QByteArray("pl_PL.UTF-8") << "Polish";
    QTest::newRow("English (UK)") << QByteArray("en_GB.UTF-8") << "English";
    QTest::newRow("Dutch") << QByteArray("nl_NL.UTF-8") << "English";
    QTest::newRow("C") << QByteArray("C.UTF-8") << "English";
}

// Without STYLORA_UI_LANGUAGE, the language of LANG (the other locale variables unset).
void SystemLanguageNameTest::nameOfLocale()
{
    QFETCH(QByteArray, lang);
    QFETCH(QString, name);
    const QByteArray variables[] = {"STYLORA_UI_LANGUAGE", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QByteArray kept[std::size(variables)];
    for (size_t i = 0; i < std::size(variables); ++i) {
        // qgetenv gives a null array for a variable that is not set, which is how the restoring
        // loop tells "unset" from "set but empty".
        kept[i] = qgetenv(variables[i].constData());
        qunsetenv(variables[i].constData());
    }
    // With the other four variables gone, LANG is the one source left that this test controls.
    qputenv("LANG", lang);
    // The result is kept and compared only at the end: a failing QCOMPARE returns at once and
    // would skip the restoring loop, leaving the changed environment to later rows.
    const QString shown = QString::fromLatin1(LanguageNameOf(platform::SystemInfo::queryUiLanguageId()));
    for (size_t i = 0; i < std::size(variables); ++i) {
        if (kept[i].isNull())
            qunsetenv(variables[i].constData());
        else
            qputenv(variables[i].constData(), kept[i]);
    }
    QCOMPARE(shown, name);
}

// Nothing here needs a window, so a QCoreApplication is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(SystemLanguageNameTest)
#include "SystemLanguageNameTest.moc"
