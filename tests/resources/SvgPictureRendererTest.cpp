// The SVG renderer: what it accepts as a source, what it refuses and why, and the picture it
// draws (size, colours, double resolution, stable PNG bytes).

#include "resources/render/SvgPictureRenderer.h"

#include <QtTest>

namespace {

// The namespace is set here, so a refused row built with this helper fails for its body or view
// box, not for its root element.
QByteArray svgDocument(const QByteArray& viewBox, const QByteArray& body)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" + viewBox + "\">" + body
         + "</svg>";
}

// Left half yellow, right half dark, on a 20 x 10 view box.
const QByteArray kTwoHalves = svgDocument(
    "0 0 20 10", "<rect width=\"10\" height=\"10\" fill=\"#FFCB05\"/>"
                 "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#333333\"/>");

} // namespace

// The tests feed small SVG texts, and once a missing path, to the renderer and check the picture
// or the error text that comes back. The _data slots fill the tables that the tests of the same
// name read row by row.
class SvgPictureRendererTest : public QObject
{
    Q_OBJECT

private slots:
    void refusesSources_data();
    void refusesSources();
    void drawsTheViewBoxOntoThePicture_data();
    void drawsTheViewBoxOntoThePicture();
    void namesAMissingFile();
    void encodesTheSameBytesEveryTime_data();
    void encodesTheSameBytesEveryTime();
};

void SvgPictureRendererTest::refusesSources_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("reason");

    const QSize size(20, 10);
    // The length of 16 is given because the bytes hold zeros, at which a plain C string would end.
    QTest::newRow("PNG bytes") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << size
                               << "is not SVG";
    QTest::newRow("plain text") << QByteArray("a drawing of a pen") << size << "is not SVG";
    QTest::newRow("empty file") << QByteArray() << size << "is not SVG";
    QTest::newRow("other XML document") << QByteArray("<html><body/></html>") << size
                                        << "is not SVG: its root element is <html>";
    // The element's name is right but no namespace is declared, and the name alone is not enough.
    QTest::newRow("svg outside the SVG namespace")
        << QByteArray("<svg viewBox=\"0 0 20 10\"><rect width=\"1\" height=\"1\"/></svg>") << size
        << "is not SVG: its root element is <svg>, not <svg> in the SVG namespace";
    // Removing 8 bytes takes "</svg>" and the "/>" of the second rectangle, so the XML breaks off
    // inside a tag.
    QTest::newRow("cut short") << kTwoHalves.left(kTwoHalves.size() - 8) << size << "is not SVG";
    QTest::newRow("text element")
        << svgDocument("0 0 20 10", "<text x=\"1\" y=\"9\">S</text>") << size
        << "holds a <text> element";
    QTest::newRow("linked image")
        << svgDocument("0 0 20 10", "<image href=\"pen.png\" width=\"20\" height=\"10\"/>") << size
        << "holds a <image> element";
    // This reason and the two that follow stop after the colon, as the test compares just the
    // start of the message.
    QTest::newRow("undefined paint")
        << svgDocument("0 0 20 10", "<rect width=\"4\" height=\"4\" fill=\"url(#none)\"/>") << size
        << "is not a clean SVG source: ";
    QTest::newRow("broken path data")
        << svgDocument("0 0 20 10", "<path d=\"M0,0 L5\"/>") << size
        << "is not a clean SVG source: ";
    QTest::newRow("use of an undefined element")
        << svgDocument("0 0 20 10", "<use href=\"#none\"/>") << size
        << "is not a clean SVG source: ";
    // A 1:1 view box cannot fill a 2:1 picture without distortion or margins.
    QTest::newRow("square view box for a wide picture")
        << svgDocument("0 0 10 10", "<rect width=\"10\" height=\"10\"/>") << size
        << "has a view box of 10 x 10, which does not have the shape of a 20x10 picture";
    QTest::newRow("wide view box for a tall picture") << kTwoHalves << QSize(10, 20)
        << "has a view box of 20 x 10, which does not have the shape of a 10x20 picture";
}

void SvgPictureRendererTest::refusesSources()
{
    QFETCH(QByteArray, svg);
    QFETCH(QSize, size);
    QFETCH(QString, reason);

    QString error;
    const QImage picture = SvgPictureRenderer::render(svg, size, &error);
    QVERIFY(picture.isNull());
    QVERIFY2(error.startsWith(reason), qPrintable(error));
}

void SvgPictureRendererTest::drawsTheViewBoxOntoThePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("scale");

    QTest::newRow("view box size") << QSize(20, 10) << 1;
    QTest::newRow("double resolution") << QSize(40, 20) << 2;
    // 201 x 100 is a ratio of 2.01 against the view box's 2, which the renderer accepts; scale 10
    // is then close enough for picking pixels.
    QTest::newRow("within the shape tolerance") << QSize(201, 100) << 10;
}

void SvgPictureRendererTest::drawsTheViewBoxOntoThePicture()
{
    QFETCH(QSize, size);
    QFETCH(int, scale);

    QString error;
    const QImage picture = SvgPictureRenderer::render(kTwoHalves, size, &error);
    QVERIFY2(!picture.isNull(), qPrintable(error));
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    // Points are given in view box units and scaled: at scale 2, (2, 5) becomes pixel (4, 10),
    // well inside the yellow half, and (17, 5) becomes (34, 10) in the dark one.
    QCOMPARE(picture.pixel(2 * scale, 5 * scale), qRgb(255, 203, 5));
    QCOMPARE(picture.pixel(17 * scale, 5 * scale), qRgb(51, 51, 51));

    // What the source leaves out stays transparent.
    const QImage dot = SvgPictureRenderer::render(
        svgDocument("0 0 20 10", "<circle cx=\"10\" cy=\"5\" r=\"2\" fill=\"#333333\"/>"), size, &error);
    QVERIFY2(!dot.isNull(), qPrintable(error));
    // The circle of radius 2 around (10, 5) does not reach the corner, while its centre is fully
    // dark.
    QCOMPARE(qAlpha(dot.pixel(0, 0)), 0);
    QCOMPARE(dot.pixel(10 * scale, 5 * scale), qRgb(51, 51, 51));
}

void SvgPictureRendererTest::namesAMissingFile()
{
    QString error;
    const QImage picture = SvgPictureRenderer::renderFile("/nonexistent/tray.svg", {32, 32}, &error);
    QVERIFY(picture.isNull());
    // The text is compared whole, path included, so a change of wording in the renderer has to be
    // made here too.
    QCOMPARE(error, QStringLiteral("has no source: \"/nonexistent/tray.svg\" does not exist"));
}

void SvgPictureRendererTest::encodesTheSameBytesEveryTime_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QSize>("size");

    QTest::newRow("opaque halves") << kTwoHalves << QSize(40, 20);
    // Edges drawn smooth and a see-through fill: the alpha comes back as it was drawn.
    QTest::newRow("see-through circle")
        << svgDocument("0 0 10 10", "<circle cx=\"5\" cy=\"5\" r=\"4.3\" fill=\"#FFCB05\" "
                                    "fill-opacity=\"0.4\" stroke=\"#333333\"/>")
        << QSize(23, 23);
}

void SvgPictureRendererTest::encodesTheSameBytesEveryTime()
{
    QFETCH(QByteArray, svg);
    QFETCH(QSize, size);
    QString error;
    const QImage first = SvgPictureRenderer::render(svg, size, &error);
    // Two separate renderings are encoded, so a difference in drawing as well as in encoding would
    // show in the bytes.
    const QImage second = SvgPictureRenderer::render(svg, size, &error);
    QVERIFY2(!first.isNull(), qPrintable(error));
    const QByteArray bytes = SvgPictureRenderer::encodePng(first);
    QVERIFY(bytes.startsWith("\x89PNG"));
    QCOMPARE(SvgPictureRenderer::encodePng(second), bytes);

    QImage decoded;
    QVERIFY(decoded.loadFromData(bytes, "png"));
    // The PNG reader may choose another pixel format, so the picture is converted before the
    // comparison with the ARGB32 original.
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32), first);
    // Picture equality does not cover the resolution, so it is checked on its own.
    QCOMPARE(decoded.dotsPerMeterX(), first.dotsPerMeterX());
    QCOMPARE(decoded.dotsPerMeterY(), first.dotsPerMeterY());
}

QTEST_GUILESS_MAIN(SvgPictureRendererTest)
#include "SvgPictureRendererTest.moc"
