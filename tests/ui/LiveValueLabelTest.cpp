// LiveValueLabel, the diagnostics' live values: painted by itself, it looks as a QLabel with the
// same text, font, style sheet and state looks, over the picture of what lies under it.

#include "AppTestUtil.h"

#include "ui/widgets/CachedBackdrop.h"
#include "ui/widgets/LiveValueLabel.h"

#include <QFontDatabase>
#include <QLabel>
#include <QtTest>

#include <memory>

namespace {

// The diagnostics' rules for their values, over a background of the group.
const QString kSheet = QStringLiteral(
    "#Group { background: #DDE3EC; }"
    "#Group QLabel { font-size: 13px; color: rgba(59,59,60,1); }"
    "#Group QLabel:disabled { color: rgba(180,180,180,1); }");

const QString kNumberCharacters = QStringLiteral("0123456789.-+");

// Texts that hold every ordered pair of the characters of a number, at most 24 characters each:
// what shaping could place otherwise than side by side (kerning, ligatures) is between two of
// them.
QStringList EveryPairOfNumberCharacters()
{
    QStringList texts;
    QString text;
    for (const QChar first : kNumberCharacters) {
        for (const QChar second : kNumberCharacters) {
            if (text.size() + 2 > 24) {
                texts << text;
                text.clear();
            }
            text += first;
            text += second;
        }
    }
    texts << text;
    return texts;
}

// A group with the style sheet holding one label at the diagnostics' value place, grabbed.
template <typename Label>
struct Shown {
    std::unique_ptr<QWidget> group = std::make_unique<QWidget>();
    Label* label = new Label(group.get());

    Shown()
    {
        group->setObjectName(QStringLiteral("Group"));
        group->setAttribute(Qt::WA_StyledBackground);
        group->setStyleSheet(kSheet);
        group->resize(400, 40);
        label->setGeometry(20, 10, 360, 20);
    }
    QImage Grab() { return group->grab().toImage(); }
};

// Where two grabs differ first, for the failure's message; empty when they are the same.
QByteArray FirstDifference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size() || shown.format() != expected.format())
        return "size or format";
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            if (shown.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("at (%1, %2): %3 instead of %4")
                    .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16).toUtf8();
        }
    }
    return {};
}

} // namespace

class LiveValueLabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void looksAsQLabel_data();
    void looksAsQLabel();
    void paintsWhatLiesUnderItOnce();
};

void LiveValueLabelTest::initTestCase()
{
    // The window's font, as the program registers it.
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/Font/Font/NotoSans-Regular.ttf"));
    QVERIFY(id >= 0);
    QApplication::setFont(QFont(QFontDatabase::applicationFontFamilies(id).value(0)));
}

void LiveValueLabelTest::looksAsQLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("numbers");   // ShowNumbersOnly()
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<bool>("paintsItself");

    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    const QStringList pairs = EveryPairOfNumberCharacters();
    for (int i = 0; i < pairs.size(); ++i)
        QTest::addRow("number characters %d", i) << pairs[i] << true << true << left << true;
    QTest::newRow("position") << "1234.50" << true << true << left << true;
    QTest::newRow("dial") << "+3" << true << true << left << true;
    QTest::newRow("negative tilt, disabled") << "-57" << true << false << left << true;
    QTest::newRow("right aligned") << "8191" << true << true << int(Qt::AlignRight | Qt::AlignVCenter) << true;
    QTest::newRow("proximity") << "Out" << false << true << left << true;
    QTest::newRow("pen status, translated") << QString::fromUtf8("Radiergummi Stift") << false << true << left << true;
    QTest::newRow("right-to-left text") << QString::fromUtf8("\u0642\u0644\u0645") << false << true << left << true;
    QTest::newRow("disabled text") << "In" << false << false << left << true;
    QTest::newRow("rich text: QLabel's") << "<b>5</b>" << false << true << left << false;
    QTest::newRow("empty") << "" << true << true << left << false;
}

void LiveValueLabelTest::looksAsQLabel()
{
    QFETCH(QString, text);
    QFETCH(bool, numbers);
    QFETCH(bool, enabled);
    QFETCH(int, alignment);
    QFETCH(bool, paintsItself);

    Shown<QLabel> plain;
    Shown<LiveValueLabel> live;
    if (numbers)
        live.label->ShowNumbersOnly();
    for (QLabel* label : {plain.label, static_cast<QLabel*>(live.label)}) {
        label->setAlignment(Qt::Alignment(alignment));
        label->setText(text);
        label->setEnabled(enabled);
    }
    const QImage expected = plain.Grab();
    const QImage shown = live.Grab();
    QCOMPARE(live.label->paintsTextItself(), paintsItself);
    // The style sheet's font reached both, the strategy kept beside it.
    QCOMPARE(live.label->font().pixelSize(), 13);
    QCOMPARE(live.label->font().family(), plain.label->font().family());
    QCOMPARE(bool(live.label->font().styleStrategy() & QFont::PreferNoShaping), numbers);
    AppTest::SaveGrab(shown, QStringLiteral("live-value-") + QTest::currentDataTag());
    const QByteArray difference = FirstDifference(shown, expected);
    QVERIFY2(difference.isEmpty(), difference.constData());
}

// A repaint of the value paints neither its group nor the picture of what lies under it again;
// a change of the group's look makes the picture again.
void LiveValueLabelTest::paintsWhatLiesUnderItOnce()
{
    Shown<LiveValueLabel> live;
    live.label->ShowNumbersOnly();
    live.label->setText(QStringLiteral("12.00"));
    live.group->show();
    QVERIFY(QTest::qWaitForWindowExposed(live.group.get()));
    auto* backdrop = live.label->findChild<CachedBackdrop*>();
    QVERIFY(backdrop);
    QVERIFY(live.label->testAttribute(Qt::WA_OpaquePaintEvent));
    live.group->repaint();
    const int made = backdrop->madeCount();
    QCOMPARE(made, 1);

    AppTest::PaintCounter group(live.group.get());
    for (int i = 0; i < 5; ++i) {
        live.label->setText(QString::number(13 + i) + QStringLiteral(".00"));
        live.label->repaint();
    }
    QCOMPARE(group.count, 0);
    QCOMPARE(backdrop->madeCount(), made);
    const QImage cached = live.Grab();

    live.group->setStyleSheet(kSheet + QStringLiteral("#Group { background: #E0E8D0; }"));
    live.group->repaint();
    QCOMPARE(backdrop->madeCount(), made + 1);

    // Without the picture the label is painted over its group, as a label that is not opaque.
    live.group->setStyleSheet(kSheet);
    delete backdrop;
    live.label->setAttribute(Qt::WA_OpaquePaintEvent, false);
    const QByteArray difference = FirstDifference(live.Grab(), cached);
    QVERIFY2(difference.isEmpty(), difference.constData());
}

QTEST_MAIN(LiveValueLabelTest)
#include "LiveValueLabelTest.moc"
