// The widgets that fit or compose their text: ConTextQLabel, FixLengTextButton and
// FixLengTextLabel, AutoResizeButton, IconInTextEndLabel, and the tab widget that ignores keys.

#include "ui/widgets/AutoResizeButton.h"
#include "ui/widgets/ConTextQLabel.h"
#include "ui/widgets/FixLengTextButton.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/IconInTextEndLabel.h"
#include "ui/widgets/NoKeyFunTabWidget.h"

#include <QKeyEvent>
#include <QtTest>

namespace {

// Has to match the label's markup character for character, since the tests compare the whole
// text(). A change of the style in ConTextQLabel needs the same change here.
QString Styled(const QString& context)
{
    return "<a style='color:#6D6D6D;font-size:12px;font-weight:normal;'>" + context + "</a>";
}

// Measured in the widget's own font, so the expected widths hold whatever font the platform gives.
int Advance(const QWidget& widget, const QString& text)
{
    return QFontMetrics(widget.font()).horizontalAdvance(text);
}

const QString kShort = QStringLiteral("Pen");
// Has to stay wider than the largest room a test gives it, the 176 px of the icon label, or the
// "too long" rows would no longer be elided.
const QString kLong = QStringLiteral("A rather long device name that cannot fit in the space given");
const QChar kEllipsis(0x2026);

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt offers a key press that a child ignored to its parent, so a filter on the parent sees
        // exactly the presses the child let through.
        if (event->type() == QEvent::KeyPress)
            ++presses;
        // False lets the event go on to the widget, so that counting does not change what happens.
        return false;
    }
};

} // namespace

class TextWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void conTextLabel_data();
    void conTextLabel();
    void fixLengText_data();
    void fixLengText();
    void autoResizeButton_data();
    void autoResizeButton();
    void iconInTextEndLabel_data();
    void iconInTextEndLabel();
    void iconLinkNeedsTheIcon();
    void tabWidgetIgnoresKeys_data();
    void tabWidgetIgnoresKeys();
};

void TextWidgetsTest::conTextLabel_data()
{
    QTest::addColumn<QString>("initial");        // the label's text before the calls
    QTest::addColumn<QStringList>("first");      // SetContextText(text, context), when given
    // An empty list skips the call; otherwise the list holds exactly the two arguments, as the
    // test reads entries 0 and 1 unchecked.
    QTest::addColumn<QString>("context");        // then SetContext(context), when not null
    // Null and not merely empty means no call, so a row could still pass "" as a context.
    QTest::addColumn<QStringList>("last");       // then SetContextText(text, context), when given
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("prefix");

    // The first call stores "OS:" as the prefix. The second has no context, so its text takes the
    // context's place after the tab, without the styling, and the prefix stays.
    QTest::newRow("text and context, then text without")
        << "" << QStringList { "OS:", "Windows" } << QString() << QStringList { "Windows 11", "" }
        << "OS:\tWindows 11" << "OS:";
    QTest::newRow("text and context")
        << "" << QStringList { "OS:", "Windows" } << QString() << QStringList {}
        << "OS:\t" + Styled("Windows") << "OS:";
    // The prefix is what stands before the colon, with the colon: "Version: 1.0" gives "Version:",
    // and the old " 1.0" is dropped.
    QTest::newRow("empty text takes the label's prefix")
        << "Version: 1.0" << QStringList { "", "2.0" } << QString() << QStringList {}
        << "Version:\t" + Styled("2.0") << "Version:";
    // A text given without a context is not taken as a prefix, so GetPrefix() stays empty.
    QTest::newRow("no prefix stored: text alone")
        << "" << QStringList {} << QString() << QStringList { "Windows 11", "" } << "Windows 11" << "";
    QTest::newRow("context from the label's text")
        << "Firmware: old" << QStringList {} << "1.2" << QStringList {} << "Firmware:\t" + Styled("1.2")
        << "Firmware:";
    // Without a colon the whole text becomes the prefix and a colon is added to it.
    QTest::newRow("label without a colon")
        << "Firmware" << QStringList {} << "1.2" << QStringList {} << "Firmware:\t" + Styled("1.2")
        << "Firmware:";
    QTest::newRow("stored prefix wins over the label's text")
        << "" << QStringList { "OS:", "Windows" } << "Linux" << QStringList {} << "OS:\t" + Styled("Linux")
        << "OS:";
}

void TextWidgetsTest::conTextLabel()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, first);
    QFETCH(QString, context);
    QFETCH(QStringList, last);
    QFETCH(QString, shown);
    QFETCH(QString, prefix);

    ConTextQLabel label;
    label.setText(initial);
    if (!first.isEmpty())
        label.SetContextText(first[0], first[1]);
    if (!context.isNull())
        label.SetContext(context);
    // The order of the three calls matters, as each works on the prefix and text that the one
    // before it left.
    if (!last.isEmpty())
        label.SetContextText(last[0], last[1]);
    QCOMPARE(label.text(), shown);
    QCOMPARE(label.GetPrefix(), prefix);
}

void TextWidgetsTest::fixLengText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    QTest::newRow("fits") << kShort << false;
    QTest::newRow("too long") << kLong << true;
}

void TextWidgetsTest::fixLengText()
{
    QFETCH(QString, text);
    QFETCH(bool, elided);

    FixLengTextButton button;
    button.resize(120, 30);
    // The button's text gets the width less the icon, 120 - 16 = 104 px, while the label of the
    // same size may use all 120.
    button.setIconSize(QSize(16, 16));
    FixLengTextLabel label;
    label.resize(120, 30);
    button.SetFixLengText(text);
    label.SetFixLengText(text);

    QCOMPARE(button.GetFullText(), text);
    QCOMPARE(label.GetFullText(), text);
    // The button has its full text as tooltip even when nothing is cut; the label sets none, even
    // when its text is elided.
    QCOMPARE(button.toolTip(), text);
    QCOMPARE(label.toolTip(), QString());
    if (!elided) {
        QCOMPARE(button.text(), text);
        QCOMPARE(label.text(), text);
        return;
    }
    QVERIFY(button.text().endsWith(kEllipsis));
    QVERIFY(label.text().endsWith(kEllipsis));
    QVERIFY(Advance(button, button.text()) <= 120 - 16);
    QVERIFY(Advance(label, label.text()) <= 120);
    // The button leaves room for its icon: its text is shorter than the label's.
    QVERIFY(button.text().size() < label.text().size());

    // Fitted once: a wider widget keeps the elided text until the next call.
    const QString before = label.text();
    label.resize(2000, 30);
    QCOMPARE(label.text(), before);
    // The call fits the full text it is given, not the shortened one on display, so the whole text
    // comes back once there is room.
    label.SetFixLengText(text);
    QCOMPARE(label.text(), text);
}

void TextWidgetsTest::autoResizeButton_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<float>("ratio");
    QTest::addColumn<bool>("defaults");

    // This row skips SetResizeParam(), so its two numbers must equal the values the button starts
    // with.
    QTest::newRow("defaults: 1.1 and 60") << 60 << 1.1f << true;
    QTest::newRow("advance alone") << 0 << 1.0f << false;
    QTest::newRow("double and 10") << 10 << 2.0f << false;
}

void TextWidgetsTest::autoResizeButton()
{
    QFETCH(int, extra);
    QFETCH(float, ratio);
    QFETCH(bool, defaults);

    AutoResizeButton button;
    // Far narrower than the text, so the width checked below can only come from
    // SetAutoResizeText(). The height must stay as it is here.
    button.resize(10, 23);
    if (!defaults)
        button.SetResizeParam(extra, ratio);
    const QString text = QStringLiteral("RESTORE DEFAULTS");
    button.SetAutoResizeText(text);
    QCOMPARE(button.text(), text);
    QCOMPARE(button.height(), 23);
    // The width is ratio * advance + extra, cut to a whole number: an advance of 130 px with ratio
    // 2 and extra 10 gives 270. It is worked out in float here because double could land on the
    // other side of a whole number.
    QCOMPARE(button.width(), int(ratio * float(Advance(button, text)) + float(extra)));
    // Checks the plain case against the bare advance, without going through the formula above.
    if (ratio == 1.0f && extra == 0)
        QCOMPARE(button.width(), Advance(button, text));
}

void TextWidgetsTest::iconInTextEndLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("elided");
    QTest::newRow("fits") << kShort << false;
    QTest::newRow("too long") << kLong << true;
}

void TextWidgetsTest::iconInTextEndLabel()
{
    QFETCH(QString, text);
    QFETCH(bool, elided);

    IconInTextEndLabel label;
    label.resize(200, 31);
    label.SetIconText(text);
    QCOMPARE(label.GetFullText(), text);
    QLabel* icon = label.GetIconLabel();
    QVERIFY(icon);
    // An elided text counts with its full room, 200 - 24 = 176 px, and not with the slightly
    // smaller advance of what is shown.
    const int textWidth = elided ? 200 - 24 : Advance(label, text);
    // The icon lies 60 px after the text's width and is centred with whole-number division: (31 -
    // 24) / 2 gives 3. The odd height is there to pin that rounding down.
    QCOMPARE(icon->geometry(), QRect(textWidth + 60, (31 - 24) / 2, 24, 24));
    // The label is never shown, so isVisible() would be false in any case; isHidden() tells
    // whether the icon itself was hidden.
    QVERIFY(!icon->isHidden());
    if (elided) {
        QVERIFY(label.text().endsWith(kEllipsis));
        QVERIFY(Advance(label, label.text()) <= 200 - 24);
    } else {
        QCOMPARE(label.text(), text);
    }

    // A second text reuses the icon.
    label.SetIconText(kShort);
    QCOMPARE(label.GetIconLabel(), icon);
    // The same pointer alone would not rule out a second, stray icon among the children.
    QCOMPARE(label.findChildren<QLabel*>().size(), 1);
}

// A link set while there is no icon is not kept for later: SetIconText() then makes an icon with
// an empty style sheet, and only a repeated SetLinkUrl() gives it the picture.
void TextWidgetsTest::iconLinkNeedsTheIcon()
{
    IconInTextEndLabel label;
    label.resize(200, 30);
    label.SetLinkUrl("https://support.example.com/x");   // before the icon: no effect
    label.SetIconText(kShort);
    QCOMPARE(label.GetIconLabel()->styleSheet(), QString());

    label.SetLinkUrl("https://support.example.com/x");
    QCOMPARE(label.GetIconLabel()->styleSheet(), QString("image:url(:/image/Res/iconmonstr-help-3.png);"));
}

void TextWidgetsTest::tabWidgetIgnoresKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("ctrl+tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
    QTest::newRow("ctrl+shift+backtab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TextWidgetsTest::tabWidgetIgnoresKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    // Declared before the tab widgets so that it is destroyed after them. The other way round, the
    // parent would try to delete children that live on the stack.
    QWidget parent;
    KeyCounter counter;
    parent.installEventFilter(&counter);
    QTabWidget plain(&parent);
    NoKeyFunTabWidget tabs(&parent);
    for (QTabWidget* widget : { static_cast<QTabWidget*>(&plain), static_cast<QTabWidget*>(&tabs) }) {
        for (int i = 0; i < 3; ++i)
            widget->addTab(new QWidget, QStringLiteral("Tab %1").arg(i));
        // The middle one of three pages, so that a step in either direction shows as a change.
        widget->setCurrentIndex(1);
    }

    // The key does switch a plain tab widget's page...
    QTest::keyClick(&plain, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Without this the test would pass for a key that does nothing on any tab widget.
    QVERIFY(plain.currentIndex() != 1);
    // ...but not this one's, and it does not reach the parent either.
    counter.presses = 0;
    QTest::keyClick(&tabs, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(tabs.currentIndex(), 1);
    // The widget has to take the key and not just ignore it, or Qt would pass the press on to the
    // parent.
    QCOMPARE(counter.presses, 0);
}

QTEST_MAIN(TextWidgetsTest)
#include "TextWidgetsTest.moc"
