// Help links open only web addresses. A link address from the language file ("_lnk" keys),
// from an IconInTextEndLabel's caller or in the wired-connection notice that names a local
// file or program, or that does not parse strictly, opens nothing and leaves one log line.

#include "AppTestUtil.h"

#include "ui/dialogs/WireHPMessage.h"
#include "ui/language/LanguageText.h"
#include "ui/language/SupportArticles.h"
#include "ui/widgets/ExternalLink.h"
#include "ui/widgets/IconInTextEndLabel.h"
#include "ui/widgets/TipsToolButton.h"
#include "ui/widgets/TipsWidget.h"

#include <QLabel>
#include <QtTest>

using namespace AppTest;

namespace {

// The address in a text's first anchor.
QString Href(const QString& text)
{
    // Captures what stands between the double quotes of the first href; a text without an anchor
    // gives an empty string, which then fails the caller's comparison.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    return href.match(text).captured(1);
}

// Clicks the link of a label that shows one short line of text "x" followed by its link.
void ClickLinkAfterOneLetter(QLabel* label)
{
    const QFontMetrics metrics(label->font());
    // The x is the width of "xli", so in "xlink" the point falls past the second letter of the
    // link, clear of the plain "x". Half a line height down keeps it on the first line, so the
    // text has to begin near the label's top left corner.
    const QPoint onLink(metrics.horizontalAdvance(QStringLiteral("xli")), metrics.height() / 2);
    QTest::mouseClick(label, Qt::LeftButton, {}, onLink);
}

} // namespace

// Tries the rule by four routes: a direct call of ExternalLink::Open, a click in a help note, a
// click on an icon, and the linkActivated signal of the connection notice. Each test creates
// OpenedUrls and LogCapture just before the trigger, so their counts cover that one attempt and
// not the building of the widgets.
class ExternalLinkTest : public QObject {
    Q_OBJECT

private slots:
    void onlyWebAddressesOpen_data();
    void onlyWebAddressesOpen();
    void languageLinkInHelpNote_data();
    void languageLinkInHelpNote();
    void iconLabelLink_data();
    void iconLabelLink();
    void wiredConnectionNoticeLink_data();
    void wiredConnectionNoticeLink();
};

// Shared by the direct call and the icon label, so a row added here has to hold for both. The
// empty row differs between them in its log count only, which iconLabelLink allows for.
static void AddAddressRows()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << "https://support.example.com/articles/a?b=1#c" << true;
    QTest::newRow("http") << "http://support.example.com/x" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://support.example.com/x" << true;
    QTest::newRow("local program") << "file:///usr/bin/xterm" << false;
    QTest::newRow("bare program name") << "calc.exe" << false;
    // A drive letter with its colon has the shape of a URL scheme, so this row differs from a bare
    // program name.
    QTest::newRow("windows path") << "C:\\Windows\\System32\\calc.exe" << false;
    QTest::newRow("network share") << "\\\\server\\share\\setup.exe" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("other scheme") << "ftp://files.example.com/x" << false;
    // The scheme is an accepted one, but nothing stands between the second and third slash, so a
    // check of the scheme alone would let this through.
    QTest::newRow("no host") << "https:///usr/bin/xterm" << false;
    // QUrl's tolerant mode would turn the blank into %20 and accept the address; only strict
    // parsing refuses it.
    QTest::newRow("blank inside") << "https://support.example.com/a b" << false;
    QTest::newRow("leading blank") << " https://support.example.com/" << false;
    QTest::newRow("line break") << "https://support.example.com/\nforged log line" << false;
    QTest::newRow("empty") << "" << false;
}

void ExternalLinkTest::onlyWebAddressesOpen_data()
{
    AddAddressRows();
}

void ExternalLinkTest::onlyWebAddressesOpen()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    OpenedUrls opened;
    LogCapture log;
    QCOMPARE(ExternalLink::Open(address), opens);
    QCOMPARE(opened.urls.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(opened.urls.first(), QUrl(address, QUrl::StrictMode));
    QCOMPARE(log.lines().size(), opens ? 0 : 1);
    // For the "line break" row the refused address itself holds a line feed; written raw, it would
    // make one refusal look like two log entries.
    if (!opens)
        QVERIFY(!log.lines().first().contains('\n'));
}

void ExternalLinkTest::languageLinkInHelpNote_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opens");

    QTest::newRow("https") << "https://support.example.com/articles/a?b=1" << true;
    QTest::newRow("local program") << "file:///usr/bin/xterm" << false;
    QTest::newRow("bare program name") << "calc.exe" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
}

void ExternalLinkTest::languageLinkInHelpNote()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    LanguageFolder folder;
    // The text and its address are separate keys. The folder is loaded first because the lookups
    // below read from it.
    folder.Load("Tips.Note=x[link]\nTips.Note_lnk=\"" + address.toUtf8() + "\"\n");

    // The built-in article is passed along with the key, yet the refused rows expect nothing to
    // open: a bad address from the file is not replaced by the built-in one.
    const LanguageLink link = LanguageLinkText(LanguageText("Tips.Note", ""), "Tips.Note_lnk",
                                               SupportArticles::kMirroredDisplayCursor);
    QVERIFY(link.isLink);
    TipsToolButton button;
    button.SetTipsText(link.text, link.isLink);
    auto* label = button.GetTipsWidget()->findChild<QLabel*>("TipsWidgetTextEdit1");
    QVERIFY(label);
    label->show();

    OpenedUrls opened;
    LogCapture log;
    ClickLinkAfterOneLetter(label);
    QCOMPARE(opened.urls.size(), opens ? 1 : 0);
    QCOMPARE(log.lines().size(), opens ? 0 : 1);
}

void ExternalLinkTest::iconLabelLink_data()
{
    AddAddressRows();
}

void ExternalLinkTest::iconLabelLink()
{
    QFETCH(QString, address);
    QFETCH(bool, opens);
    IconInTextEndLabel label;
    label.resize(300, 30);
    label.SetIconText("Pen Tablet");
    label.SetLinkUrl(address);

    OpenedUrls opened;
    LogCapture log;
    QTest::mouseClick(label.GetIconLabel(), Qt::LeftButton);
    // An empty link leaves the icon inert: nothing opened, nothing logged.
    const bool inert = address.isEmpty();
    QCOMPARE(opened.urls.size(), opens ? 1 : 0);
    // The condition groups as (opens || inert) ? 0 : 1, so the empty address expects 0 lines and
    // "calc.exe" expects 1.
    QCOMPARE(log.lines().size(), opens || inert ? 0 : 1);
}

void ExternalLinkTest::wiredConnectionNoticeLink_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QString>("expectedHref");
    QTest::addColumn<bool>("opens");

    // With no lines in the language file, the notice has to carry the built-in address.
    QTest::newRow("built-in address") << QByteArray() << SupportArticles::kWiredConnection << true;
    QTest::newRow("address from the file")
        << QByteArray("WiredConnection.Tips3_lnk=https://help.example.org/wired\n")
        << "https://help.example.org/wired" << true;
    QTest::newRow("local program from the file")
        << QByteArray("WiredConnection.Tips3_lnk=file:///usr/bin/xterm\n") << "file:///usr/bin/xterm" << false;
}

void ExternalLinkTest::wiredConnectionNoticeLink()
{
    QFETCH(QByteArray, lines);
    QFETCH(QString, expectedHref);
    QFETCH(bool, opens);
    LanguageFolder folder;
    folder.Load(lines);
    WireHPMessage message(nullptr);
    QLabel* notice = message.GetForm().WiredConnectionTips3;
    QCOMPARE(Href(notice->text()), expectedHref);
    // With openExternalLinks on, QLabel would open the address itself and not emit linkActivated,
    // bypassing the check.
    QVERIFY(!notice->openExternalLinks());

    OpenedUrls opened;
    LogCapture log;
    // Emitting the signal with the label's own href stands for a click, without depending on where
    // the link is laid out.
    emit notice->linkActivated(Href(notice->text()));
    QCOMPARE(opened.urls.size(), opens ? 1 : 0);
    QCOMPARE(log.lines().size(), opens ? 0 : 1);
}

QTEST_MAIN(ExternalLinkTest)
#include "ExternalLinkTest.moc"
