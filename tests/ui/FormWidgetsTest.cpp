// The widgets the settings window's form places for the pages that build them: each is made
// with its parent only, and the function combos, the radial choosers and the application bar
// keep what they are given.

#include "ui/home/HomePenInfoWidget.h"
#include "ui/home/ImagePlay.h"
#include "ui/functions/KeyCombox.h"
#include "ui/functions/QAppItemWidget.h"
#include "ui/mapping/PreferencesMapping.h"
#include "ui/mapping/VegaUISelectAreaWidget.h"
#include "ui/pen/QPrefenceItemWidget.h"
#include "ui/remote/NumberCombox.h"
#include "ui/widgets/FixLengTextLabel.h"
#include "ui/widgets/FormBuilder.h"
#include "ui/widgets/NinePatchShadow.h"
#include "ui/widgets/ResourcePicture.h"

#include <QDirIterator>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Factory = std::function<QWidget*(QWidget*)>;

// A form's owner whose slots name the objects they are for; each slot notes its call.
class SlotOwner : public QObject {
    Q_OBJECT

public:
    QStringList calls;

public slots:
    void on_save_clicked() { calls << QStringLiteral("save"); }
    // "a" comes first and has no signal "b_clicked": the slot is "a_b"'s.
    void on_a_b_clicked() { calls << QStringLiteral("a_b"); }
    // Fewer arguments than the signal valueChanged(int).
    void on_spin_valueChanged() { calls << QStringLiteral("spin"); }
    // Two objects of this name: only the first one in the form's order.
    void on_twin_clicked() { calls << QStringLiteral("twin"); }
    void on_form_objectNameChanged(const QString& name) { calls << QStringLiteral("form ") + name; }
    // No object of this name in the form.
    void on_elsewhere_clicked() { calls << QStringLiteral("elsewhere"); }
    void not_a_form_slot() { calls << QStringLiteral("other"); }
};
Q_DECLARE_METATYPE(Factory)

class FormWidgetsTest : public QObject {
    Q_OBJECT

private slots:
    void madeWithParentOnly_data();
    void madeWithParentOnly();
    void keyComboKeepsAssignment();
    void keyComboReportsHover();
    void numberComboKeepsPositiveNumbers_data();
    void numberComboKeepsPositiveNumbers();
    void applicationBarSelectsCatchAll();
    void connectSlotsByNameConnectsTheFirstObjectOfTheName();
    void fixedLengthLabelFitsInItsStyleSheetsFont();
    void ninePatchShadowIsTheEffectsShadow_data();
    void ninePatchShadowIsTheEffectsShadow();
    void resourcePicturesAreQPixmapsPictures();
    void resourcePictureOfOtherFiles_data();
    void resourcePictureOfOtherFiles();
};

void FormWidgetsTest::madeWithParentOnly_data()
{
    QTest::addColumn<Factory>("make");
    QTest::newRow("KeyCombox") << Factory([](QWidget* p) { return new KeyCombox(p); });
    QTest::newRow("QAppItemWidget") << Factory([](QWidget* p) { return new QAppItemWidget(p); });
    QTest::newRow("NumberCombox") << Factory([](QWidget* p) { return new NumberCombox(p); });
    QTest::newRow("ImagePlay") << Factory([](QWidget* p) { return new ImagePlay(p); });
    QTest::newRow("HomePenInfoWidget") << Factory([](QWidget* p) { return new HomePenInfoWidget(p); });
    QTest::newRow("QPrefenceItemWidget") << Factory([](QWidget* p) { return new QPrefenceItemWidget(p); });
    QTest::newRow("PreferencesMapping") << Factory([](QWidget* p) { return new PreferencesMapping(p); });
    QTest::newRow("VegaUISelectAreaWidget") << Factory([](QWidget* p) { return new VegaUISelectAreaWidget(p); });
}

void FormWidgetsTest::madeWithParentOnly()
{
    QFETCH(Factory, make);
    QWidget parent;
    QWidget* widget = make(&parent);
    QCOMPARE(widget->parentWidget(), &parent);
    // The class name is the one the style sheet and the form's table use.
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(widget->isEnabled());
}

void FormWidgetsTest::keyComboKeepsAssignment()
{
    QWidget parent;
    KeyCombox combo(&parent);
    QVERIFY(combo.IsMenuEnabled());
    combo.SetMenuType(KeyCombox::PenEraserMenu);
    combo.SetAction(301, "Ctrl+Z");
    combo.SetPenDisplay(true);
    QCOMPARE(combo.GetMenuType(), 5);
    QCOMPARE(combo.GetAction(), short(301));
    QCOMPARE(combo.GetActionText(), QStringLiteral("Ctrl+Z"));
    QVERIFY(combo.IsPenDisplay());
    combo.SetAction(0, nullptr);
    QCOMPARE(combo.GetActionText(), QString());

    // The combo's own flag, not the widget's enabled state.
    combo.setEnabled(false);
    QVERIFY(!combo.IsMenuEnabled());
    QVERIFY(combo.isEnabled());
}

void FormWidgetsTest::keyComboReportsHover()
{
    QWidget parent;
    KeyCombox combo(&parent);
    QSignalSpy spy(&combo, &KeyCombox::HighLignSignal);
    // The pointer's passage over the combo is seen on its frame.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(combo.Frame(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(combo.Frame(), &leave);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0).at(0).toBool(), true);
    QCOMPARE(spy.at(1).at(0).toBool(), false);
}

void FormWidgetsTest::numberComboKeepsPositiveNumbers_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("kept");
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("8") << 8 << 8;
    QTest::newRow("0 ignored") << 0 << 3;
    QTest::newRow("-1 ignored") << -1 << 3;
}

void FormWidgetsTest::numberComboKeepsPositiveNumbers()
{
    QFETCH(int, number);
    QFETCH(int, kept);
    QWidget parent;
    NumberCombox combo(&parent);
    combo.SetNumber(3);
    combo.SetNumber(number);
    QCOMPARE(combo.GetNumber(), kept);

    combo.SetMenuType(NumberCombox::RadialMenuType);
    combo.SetAction(12, QStringLiteral("Undo"));
    QCOMPARE(combo.GetMenuType(), 6);
    QCOMPARE(combo.GetAction(), 12);
    QCOMPARE(combo.GetFunctionText(), QStringLiteral("Undo"));
    combo.setEnabled(false);
    QVERIFY(!combo.IsChooserEnabled());
    QVERIFY(combo.isEnabled());
}

void FormWidgetsTest::applicationBarSelectsCatchAll()
{
    QWidget parent;
    QAppItemWidget bar(&parent);
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    bar.SetCurrentItem(5); // no such entry
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    bar.SetCurrentItem(-1);
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
    bar.ClearAppItems();
    QCOMPARE(bar.GetCurItemName(), QStringLiteral("Other.app"));
}

QTEST_MAIN(FormWidgetsTest)
namespace {

// An opaque widget in a translucent parent, shadowed either way, rendered.
QImage ShadowedPicture(const QSize& parentSize, const QRect& rect, bool ninePatch)
{
    QWidget parent;
    parent.setAttribute(Qt::WA_TranslucentBackground);
    parent.resize(parentSize);
    QWidget shadowed(&parent);
    shadowed.setGeometry(rect);
    shadowed.setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(40, 120, 200));
    shadowed.setPalette(palette);
    if (ninePatch) {
        new NinePatchShadow(&shadowed, 14, Qt::black);
    } else {
        auto* effect = new QGraphicsDropShadowEffect(&shadowed);
        effect->setOffset(0, 0);
        effect->setColor(Qt::black);
        effect->setBlurRadius(14);
        shadowed.setGraphicsEffect(effect);
    }
    QImage picture(parentSize, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    parent.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace

// Each slot "on_<object>_<signal>" is connected once, to the first object of the form (the root
// first, then its children in order) whose name and signal it holds; names with underscores,
// a slot with fewer arguments than its signal, a name held twice, a slot with no object.
void FormWidgetsTest::connectSlotsByNameConnectsTheFirstObjectOfTheName()
{
    QWidget form;
    form.setObjectName(QStringLiteral("form"));
    auto button = [&form](const char* name, QWidget* parent = nullptr) {
        auto* b = new QPushButton(parent ? parent : &form);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    QPushButton* save = button("save");
    QPushButton* a = button("a");
    QPushButton* ab = button("a_b");
    auto* inner = new QWidget(&form);
    QPushButton* firstTwin = button("twin", inner);
    QPushButton* secondTwin = button("twin");
    auto* spin = new QSpinBox(&form);
    spin->setObjectName(QStringLiteral("spin"));
    auto* unnamed = new QPushButton(&form);

    SlotOwner owner;
    FormBuilder::ConnectSlotsByName(&owner, &form);
    for (QPushButton* b : {save, a, ab, firstTwin, secondTwin, unnamed})
        b->click();
    spin->setValue(3);
    form.setObjectName(QStringLiteral("form2"));
    QCOMPARE(owner.calls, (QStringList{QStringLiteral("save"), QStringLiteral("a_b"), QStringLiteral("twin"),
                                       QStringLiteral("spin"), QStringLiteral("form form2")}));

    // A part built later is connected on its own: what was connected before is not again.
    owner.calls.clear();
    auto* later = new QWidget(&form);
    QPushButton* elsewhere = button("elsewhere", later);
    FormBuilder::ConnectSlotsByName(&owner, later);
    elsewhere->click();
    save->click();
    QCOMPARE(owner.calls, (QStringList{QStringLiteral("elsewhere"), QStringLiteral("save")}));
}

// A label given its text before its window is first shown (a device that arrives while the
// program starts in the tray) fits the text in the font its style sheet gives it, not in the
// font it has before the style sheet reaches it.
void FormWidgetsTest::fixedLengthLabelFitsInItsStyleSheetsFont()
{
    // The application's style sheet, as the program sets it: a hidden widget gets it when shown.
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("#name { font-size: 30px; }"));
    const auto restore = qScopeGuard([&before] { qApp->setStyleSheet(before); });
    QWidget parent;
    auto* label = new FixLengTextLabel(&parent);
    label->setObjectName(QStringLiteral("name"));
    const QString text = QStringLiteral("Pen Tablet");
    QFont small = label->font();
    small.setPixelSize(30);
    const int width = QFontMetrics(small).horizontalAdvance(text) * 2 / 3;
    QVERIFY(QFontMetrics(label->font()).horizontalAdvance(text) < width); // fits before the sheet
    label->resize(width, 40);
    // A device that arrives while the window was never shown (a start in the tray).
    label->SetFixLengText(text);
    parent.show();
    QCOMPARE(label->font().pixelSize(), 30);
    QVERIFY2(label->text() != text && label->text().endsWith(QChar(0x2026)), qPrintable(label->text()));
    QCOMPARE(label->GetFullText(), text);
}

// The shadow painted from the tile is the effect's, pixel for pixel: the window's size, even and
// odd sizes, margins that differ, a rectangle smaller than the tile, another blur colour.
void FormWidgetsTest::ninePatchShadowIsTheEffectsShadow_data()
{
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("settings window") << QSize(1016, 755) << QRect(10, 10, 996, 727);
    QTest::newRow("even") << QSize(400, 300) << QRect(10, 10, 380, 280);
    QTest::newRow("odd, margins apart") << QSize(401, 333) << QRect(12, 9, 377, 311);
    QTest::newRow("smaller than the tile") << QSize(120, 90) << QRect(10, 10, 100, 70);
    QTest::newRow("wide and low") << QSize(900, 60) << QRect(10, 10, 880, 40);
}

void FormWidgetsTest::ninePatchShadowIsTheEffectsShadow()
{
    QFETCH(QSize, parentSize);
    QFETCH(QRect, rect);
    const QImage effect = ShadowedPicture(parentSize, rect, false);
    const QImage ninePatch = ShadowedPicture(parentSize, rect, true);
    // The shadow is there at all: beside the middle of the right side.
    QVERIFY(qAlpha(effect.pixel(rect.right() + 3, rect.center().y())) > 0);
    QCOMPARE(ninePatch.size(), effect.size());
    int differing = 0;
    for (int y = 0; y < effect.height(); ++y) {
        for (int x = 0; x < effect.width(); ++x)
            differing += ninePatch.pixel(x, y) != effect.pixel(x, y);
    }
    QCOMPARE(differing, 0);
}

namespace {

// Whether two pixmaps are the same picture: size, format, density and every pixel.
bool SamePicture(const QPixmap& a, const QPixmap& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const QImage x = a.toImage();
    const QImage y = b.toImage();
    return x.format() == y.format() && x.devicePixelRatio() == y.devicePixelRatio() && x == y;
}

} // namespace

// Every picture of the program reads to the pixmap QPixmap(path) makes of it, the first time
// and again from the cache.
void FormWidgetsTest::resourcePicturesAreQPixmapsPictures()
{
    int pictures = 0;
    QDirIterator it(QStringLiteral(":/image/Res"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QPixmapCache::clear();
        const QPixmap expected(path);
        QVERIFY2(!expected.isNull(), qPrintable(path));
        QVERIFY2(SamePicture(ResourcePicture::Load(path), expected), qPrintable(path));
        QVERIFY2(SamePicture(ResourcePicture::Load(path), expected), qPrintable(path));
        ++pictures;
    }
    QVERIFY(pictures > 100);
}

// A file that is no PNG (whatever its name says), a damaged or empty one and a missing one
// give what QPixmap(path) gives.
void FormWidgetsTest::resourcePictureOfOtherFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format"); // written by QImage::save; empty: the bytes below
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::newRow("JPEG named .png") << "photo.png" << QByteArray("JPG") << QByteArray() << true;
    QTest::newRow("BMP") << "picture.bmp" << QByteArray("BMP") << QByteArray() << true;
    QTest::newRow("PNG cut short") << "cut.png" << QByteArray() << QByteArray("\x89PNG\r\n\x1a\n\0\0") << false;
    QTest::newRow("empty") << "empty.png" << QByteArray() << QByteArray("") << false;
    QTest::newRow("missing") << "missing.png" << QByteArray() << QByteArray() << false;
}

void FormWidgetsTest::resourcePictureOfOtherFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(name);
    if (!format.isEmpty()) {
        QImage image(24, 16, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        QVERIFY(image.save(path, format.constData()));
    } else if (!bytes.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    const QPixmap picture = ResourcePicture::Load(path);
    QCOMPARE(!picture.isNull(), readable);
    QVERIFY(SamePicture(picture, QPixmap(path)));
}

#include "FormWidgetsTest.moc"
