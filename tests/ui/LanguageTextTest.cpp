// The language texts' rule: LanguageText with its English fallback, the keep-form variant,
// the link convention and the lookup that the settings store and the engine read through.

#include "AppTestUtil.h"

#include "ui/language/LanguageText.h"
#include "engine/devices/IniSettingsFiles.h"
#include "settings/SettingsLanguage.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace AppTest;

namespace {

const QString kDefaultAddress = QStringLiteral("https://support.example.com/articles/test");

QString Anchor(const QString& address, const QString& text)
{
    return QStringLiteral("<a style='color:darkblue;'  href=\"") + address + QStringLiteral("\">") + text
        + QStringLiteral("</a>");
}

} // namespace

class LanguageTextTest : public QObject {
    Q_OBJECT

private slots:
    void fallsBackToEnglish_data();
    void fallsBackToEnglish();
    void noLanguageFileLoaded();
    void keepFormVariant_data();
    void keepFormVariant();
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
    QTest::newRow("unquoted comma reads as a list") << QByteArray("Tray.show=Show, now\n") << "Show";
    QTest::newRow("quoted comma") << QByteArray("Tray.show=\"Show, now\"\n") << "Show, now";
    QTest::newRow("outside the section")
        << QByteArray("[other]\nTray.show=Elsewhere\n") << "Show";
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
    LanguageSnapshot::Clear();
    QCOMPARE(LanguageText("Tray.show", "Show"), QString("Show"));
    // The folder exists but holds neither the language's file nor English.ini.
    LanguageFolder folder;
    LoadLanguageTexts(folder.Path(), "German");
    QCOMPARE(LanguageText("Tray.show", "Show"), QString("Show"));
    QCOMPARE(SettingsLanguage::Text("Tray.show"), QString());
}

void LanguageTextTest::keepFormVariant_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("applied");

    QTest::newRow("value") << QByteArray("Common.ok=Weiter\n") << "Weiter" << true;
    QTest::newRow("empty value keeps the form") << QByteArray("Common.ok=\n") << "OK" << false;
    QTest::newRow("missing key keeps the form") << QByteArray("Common.no=Nein\n") << "OK" << false;
    QTest::newRow("list keeps the form") << QByteArray("Common.ok=a,b\n") << "OK" << false;
}

void LanguageTextTest::keepFormVariant()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, expected);
    QFETCH(bool, applied);
    LanguageFolder folder;
    folder.Load(lines);
    QLabel label("OK");
    QPushButton button("OK");
    QCOMPARE(LanguageTextKeepForm(&label, "Common.ok"), applied);
    QCOMPARE(LanguageTextKeepForm(&button, "Common.ok"), applied);
    QCOMPARE(label.text(), expected);
    QCOMPARE(button.text(), expected);
}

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
    folder.Load(lines);
    const LanguageLink link = LanguageLinkText(text, "Tips.Note_lnk", kDefaultAddress);
    QCOMPARE(link.text, expected);
    QCOMPARE(link.isLink, isLink);
}

void LanguageTextTest::storeAndEngineReadTheSameTexts()
{
    LanguageFolder folder;
    folder.Write("English", "[language]\nPen.LabelPen=Pen (en)\n");
    folder.Write("German", "[language]\nPen.LabelPen=Stift\nCustom.*#Brush=Pinsel\nEmpty.Key=\n");
    LoadLanguageTexts(folder.Path(), "German");

    QCOMPARE(SettingsLanguage::Text("Pen.LabelPen"), QString("Stift"));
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

QTEST_MAIN(LanguageTextTest)
#include "LanguageTextTest.moc"
