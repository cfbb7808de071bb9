// The language texts' rule: LanguageText with the key table's English for what the language
// file lacks and the built-in English without a file, the keep-form variant, the link
// convention and the lookup that the settings store and the engine read through.

#include "AppTestUtil.h"

#include "ui/language/LanguageText.h"
#include "engine/devices/IniSettingsFiles.h"
#include "settings/SettingsLanguage.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace AppTest;

namespace {

// Handed to LanguageLinkText() as the default address. The tests compare it as text and never open
// it.
const QString kDefaultAddress = QStringLiteral("https://support.example.com/articles/test");

// Spells out the link markup that LanguageLinkText() must produce. The comparison is exact, so the
// two spaces before href and the single quotes around the style belong to the expected text.
QString Anchor(const QString& address, const QString& text)
{
    return QStringLiteral("<a style='color:darkblue;'  href=\"") + address + QStringLiteral("\">") + text
        + QStringLiteral("</a>");
}

} // namespace

// The tests write language files into a LanguageFolder, load them and compare what the lookups
// return. The loaded texts are shared by the whole process: LanguageText(), SettingsLanguage and
// IniSettingsFiles read the same ones, which is why each test sets up its own state before it
// compares. Load() takes bare lines, while files made with Write() bring their own [language]
// header and are read by LoadLanguageTexts().
class LanguageTextTest : public QObject {
    Q_OBJECT

private slots:
    void fallsBackToEnglish_data();
    void fallsBackToEnglish();
    void noLanguageFileLoaded();
    void keepFormVariant_data();
    void keepFormVariant();
    void lackingTextsTakeTheKeyTablesEnglish_data();
    void lackingTextsTakeTheKeyTablesEnglish();
    void linkText_data();
    void linkText();
    void storeAndEngineReadTheSameTexts();
    void languageFileChoice_data();
    void languageFileChoice();
};

void LanguageTextTest::fallsBackToEnglish_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("expected");

    QTest::newRow("value") << QByteArray("Tray.show=Anzeigen\n") << "Anzeigen";
    QTest::newRow("missing key") << QByteArray("Tray.exit=Beenden\n") << "Show";
    QTest::newRow("empty value") << QByteArray("Tray.show=\n") << "Show";
    // Without quotes the comma makes the value a list, which counts as lacking, so the result is
    // "Show" and not "Show, now". The next row has the quotes and keeps the comma.
    QTest::newRow("unquoted comma reads as a list") << QByteArray("Tray.show=Show, now\n") << "Show";
    QTest::newRow("quoted comma") << QByteArray("Tray.show=\"Show, now\"\n") << "Show, now";
    QTest::newRow("outside the section")
        << QByteArray("[other]\nTray.show=Elsewhere\n") << "Show";
    // The quotes also keep the space at the end of the value. The expected text is made from the
    // same bytes with fromUtf8(), so a file read in another encoding would not match.
    QTest::newRow("utf-8 and rich text kept as written")
        << QByteArray("Tray.show=\"<font>Zeigen \xE2\x80\x93 \xC3\xA4</font> \"\n")
        << QString::fromUtf8("<font>Zeigen \xE2\x80\x93 \xC3\xA4</font> ");
}

void LanguageTextTest::fallsBackToEnglish()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, expected);
    LanguageFolder folder;
    folder.Load(lines);
    QCOMPARE(LanguageText("Tray.show", "Show"), expected);
}

void LanguageTextTest::noLanguageFileLoaded()
{
    // Drops what an earlier test may have loaded, so that the first comparison really runs without
    // a file.
    LanguageSnapshot::Clear();
    QCOMPARE(LanguageText("Tray.show", "Show"), QString("Show"));
    // The folder exists but holds neither the language's file nor English.ini.
    LanguageFolder folder;
    LoadLanguageTexts(folder.Path(), "German");
    QCOMPARE(LanguageText("Tray.show", "Show"), QString("Show"));
    // This lookup takes no built-in English, so without a file it gives an empty text. The key
    // table's English is not used either; it fills gaps only when a file is loaded.
    QCOMPARE(SettingsLanguage::Text("Tray.show"), QString());
}

// applied is the return value: true when the widget got a text, from the file or the key table,
// and false when it kept the one from its form.
void LanguageTextTest::keepFormVariant_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("applied");

    QTest::newRow("value") << QByteArray("Common.ok=Weiter\n") << "Common.ok" << "Weiter" << true;
    // What the file lacks, the key table's English gives ("Common.ok" is "OK" there).
    QTest::newRow("empty value: the key table's") << QByteArray("Common.ok=\n") << "Common.ok" << "OK" << true;
    QTest::newRow("missing key: the key table's") << QByteArray("Common.no=Nein\n") << "Common.ok" << "OK" << true;
    QTest::newRow("list: the key table's") << QByteArray("Common.ok=a,b\n") << "Common.ok" << "OK" << true;
    QTest::newRow("a key without English keeps the form")
        << QByteArray("Common.ok=Weiter\n") << "Test.Unlisted" << "Form" << false;
    QTest::newRow("no language file keeps the form") << QByteArray() << "Common.ok" << "Form" << false;
}

void LanguageTextTest::keepFormVariant()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QFETCH(bool, applied);
    LanguageFolder folder;
    // The row with empty lines loads nothing. It holds only if no texts of an earlier row are
    // still loaded, as the key table would then give "OK" in place of "Form".
    if (!lines.isEmpty())
        folder.Load(lines);
    QLabel label("Form");
    QPushButton button("Form");
    // Labels and buttons are set through the same call and must behave alike, so every row checks
    // both.
    QCOMPARE(LanguageTextKeepForm(&label, key), applied);
    QCOMPARE(LanguageTextKeepForm(&button, key), applied);
    QCOMPARE(label.text(), expected);
    QCOMPARE(button.text(), expected);
}

void LanguageTextTest::lackingTextsTakeTheKeyTablesEnglish_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QString>("expected");

    // The function menus' names have no built-in English: without the key table's they were
    // blank in every language whose file lacks them.
    QTest::newRow("a function's name") << "Actions.101" << "" << "Left Click";
    QTest::newRow("a submenu's name") << "Actions.5" << "" << "Navigation";
    // The built-in text differs from the key table's in case alone, "CANCEL" against "Cancel",
    // which shows which of the two wins.
    QTest::newRow("the key table's before the built-in") << "Common.cancel" << "CANCEL" << "Cancel";
    QTest::newRow("the file's own") << "Common.ok" << "" << "Weiter";
    QTest::newRow("a key the table does not hold") << "Test.Unlisted" << "built-in" << "built-in";
}

// A German file lacks most keys: each then shows what English.ini (written from the key
// table) shows, in the window, the store and the engine alike.
void LanguageTextTest::lackingTextsTakeTheKeyTablesEnglish()
{
    QFETCH(QString, key);
    QFETCH(QString, builtIn);
    QFETCH(QString, expected);
    LanguageFolder folder;
    // Common.cancel is present but empty and must count as lacking, like a key that is not there.
    // The folder has no English file, so the English expected here can come only from the key
    // table or the built-in text.
    folder.Write("German", "[language]\nCommon.ok=Weiter\nCommon.cancel=\n");
    LoadLanguageTexts(folder.Path(), "German");
    QCOMPARE(LanguageText(key, builtIn), expected);
    // The store's and the engine's lookups take no built-in text. They can be compared only in
    // rows where that is empty and the result has to come from the file or the key table.
    if (builtIn.isEmpty()) {
        QCOMPARE(SettingsLanguage::Text(key), expected);
        QCOMPARE(IniSettingsFiles::languageValue(key), expected);
    }
}

// The last "[" and the last "]" decide. A link is formed when "[" is not at index 0 and "]" comes
// after it; otherwise the text stays as it is, brackets included. In "a [one] b [two" the last "["
// is at 10 and the last "]" at 6, so there is no link.
void LanguageTextTest::linkText_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("isLink");

    QTest::newRow("word in brackets, no link value")
        << QByteArray() << "see [here] now" << "see " + Anchor(kDefaultAddress, "here") + " now" << true;
    QTest::newRow("link value")
        << QByteArray("Tips.Note_lnk=https://help.example.org/a?b=1\n") << "see [here] now"
        << "see " + Anchor("https://help.example.org/a?b=1", "here") + " now" << true;
    // As with other texts, the comma makes the value a list, so the address counts as lacking and
    // the default is used.
    QTest::newRow("link value with a list reads the default")
        << QByteArray("Tips.Note_lnk=https://a.example.org/x,y\n") << "see [here] now"
        << "see " + Anchor(kDefaultAddress, "here") + " now" << true;
    QTest::newRow("'[' at index 0") << QByteArray() << "[here] now" << "[here] now" << false;
    QTest::newRow("']' at index 0 only") << QByteArray() << "]see [here" << "]see [here" << false;
    QTest::newRow("two pairs: the last forms the link")
        << QByteArray() << "a [one] b [two] c" << "a [one] b " + Anchor(kDefaultAddress, "two") + " c" << true;
    QTest::newRow("']' before '['") << QByteArray() << "see ]here[ now" << "see ]here[ now" << false;
    QTest::newRow("no brackets") << QByteArray() << "plain text" << "plain text" << false;
    QTest::newRow("last ']' before last '['")
        << QByteArray() << "a [one] b [two" << "a [one] b [two" << false;
    // The address must reach the link as written: %2F and %20 are neither decoded nor encoded a
    // second time.
    QTest::newRow("encoded characters in the address stay")
        << QByteArray("Tips.Note_lnk=https://help.example.org/a%2Fb%20c\n") << "x[go]"
        << "x" + Anchor("https://help.example.org/a%2Fb%20c", "go") << true;
    QTest::newRow("marker inside rich text")
        << QByteArray() << "<font>Learn [more].</font>" << "<font>Learn " + Anchor(kDefaultAddress, "more") + ".</font>"
        << true;
}

void LanguageTextTest::linkText()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, isLink);
    LanguageFolder folder;
    // Rows with empty lines load a file without the link key, which leads to the default address.
    folder.Load(lines);
    const LanguageLink link = LanguageLinkText(text, "Tips.Note_lnk", kDefaultAddress);
    QCOMPARE(link.text, expected);
    QCOMPARE(link.isLink, isLink);
}

void LanguageTextTest::storeAndEngineReadTheSameTexts()
{
    LanguageFolder folder;
    folder.Write("English", "[language]\nPen.LabelPen=Pen (en)\n");
    // One key holds "*" and "#", which must be found exactly as written by the engine's lookup and
    // by LanguageText().
    folder.Write("German", "[language]\nPen.LabelPen=Stift\nCustom.*#Brush=Pinsel\nEmpty.Key=\n");
    LoadLanguageTexts(folder.Path(), "German");

    QCOMPARE(SettingsLanguage::Text("Pen.LabelPen"), QString("Stift"));
    // An empty value counts as lacking here too, so the caller's fallback is returned and not an
    // empty text.
    QCOMPARE(SettingsLanguage::TextOr("Empty.Key", "fallback"), QString("fallback"));
    QCOMPARE(IniSettingsFiles::languageValue("Pen.LabelPen"), QString("Stift"));
    QCOMPARE(IniSettingsFiles::languageValue("Custom.*#Brush"), QString("Pinsel"));
    QCOMPARE(LanguageText("Custom.*#Brush", "Brush"), QString("Pinsel"));
    QCOMPARE(IniSettingsFiles::languageValue("Missing.Key"), QString());
}

void LanguageTextTest::languageFileChoice_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the language's file") << QStringList { "English", "German" } << "German";
    QTest::newRow("English.ini in its place") << QStringList { "English", "French" } << "English";
    QTest::newRow("neither") << QStringList { "French" } << "";
}

// Every file holds its own name as the text, so the result tells which file was read. German is
// asked for in all rows, and the built-in text is empty, so "" means that neither German nor
// English was found.
void LanguageTextTest::languageFileChoice()
{
    QFETCH(QStringList, files);
    QFETCH(QString, expected);
    LanguageFolder folder;
    for (const QString& name : files)
        folder.Write(name, "[language]\nMainWindow.Home=" + name.toUtf8() + "\n");
    LoadLanguageTexts(folder.Path(), "German");
    QCOMPARE(LanguageText("MainWindow.Home", ""), expected);
}

// Creates the application object before the tests run; the label and the button in
// keepFormVariant() cannot be made without one.
QTEST_MAIN(LanguageTextTest)
#include "LanguageTextTest.moc"
