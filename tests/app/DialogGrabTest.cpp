// The look of the message boxes and of a help note, from offscreen grabs with the application
// style sheet's rules: the frame's colour, the transparent margin that holds the soft shadow,
// and the buttons at the positions of their forms (children of the frame, which lies 10 px in).

#include "AppTestUtil.h"

#include "app/dialogs/ApplyToAllAPP.h"
#include "app/dialogs/TitleMessageBox.h"
#include "app/widgets/TipsToolButton.h"
#include "app/widgets/TipsWidget.h"

#include <QtTest>

using namespace AppTest;

namespace {

// Test rows carry these values as int, and pixels() casts them back before it calls Grab() and
// Matches().
enum Kind { Apply3, Apply4, Title2, Note };

// What a probed pixel must be.
enum Expect { Transparent, Shadow, White, Band, Separator, Yellow, Grey, NoteBorder };

// Added to each row's point to turn frame coordinates into image coordinates, so (-10, -10) reads
// pixel (0, 0) of the grab.
const QPoint kFrame(10, 10);

// Builds the chosen window afresh on each call and returns its picture as a QImage, which stays
// valid after the local widgets are destroyed. No widget state passes from one row to the next.
QImage Grab(Kind kind)
{
    if (kind == Apply3 || kind == Apply4) {
        ApplyToAllAPP box(nullptr);
        box.SetTipsType(kind == Apply3 ? ApplyToAllAPP::ResetApplication : ApplyToAllAPP::Notice, QString());
        if (kind == Apply4)
            box.SetTipsText("Saved.");
        box.show();
        return box.grab().toImage();
    }
    if (kind == Title2) {
        TitleMessageBox box(nullptr);
        box.SetTipsType(TitleMessageBox::OverwriteSettings, QString());
        box.show();
        return box.grab().toImage();
    }
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    // Allocated on the heap because the parent window deletes its children. A second owner would
    // delete the button twice.
    auto* button = new TipsToolButton(&window);
    button->setGeometry(40, 40, 24, 24);
    button->SetTipsText("Disabling the buttons on the tablet prevents accidental activation.", false);
    button->SetTipsSize(220, 88);
    window.show();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    TipsWidget* note = button->GetTipsWidget();
    // A note that did not open yields a null image of size 0 x 0, so the size comparison in
    // pixels() fails before a pixel is read.
    return note->isVisible() ? note->grab().toImage() : QImage();
}

// Compares exact ARGB values, except for Shadow, where the alpha varies with the distance from the
// frame. There any partly transparent pure black counts.
bool Matches(QRgb pixel, Expect expect)
{
    switch (expect) {
    case Transparent:
        return qAlpha(pixel) == 0;
    case Shadow:
        return qAlpha(pixel) > 0 && qAlpha(pixel) < 255 && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0;
    case White:
        return pixel == qRgba(255, 255, 255, 255);
    case Band:
        return pixel == qRgba(51, 51, 51, 255);
    case Separator:
    case NoteBorder:
        return pixel == qRgba(207, 207, 207, 255);
    case Yellow:
        return pixel == qRgba(255, 203, 5, 255);
    case Grey:
        return pixel == qRgba(0xF2, 0xF2, 0xF2, 255);
    }
    // Reached only by a value outside the enumeration, which then fails its row.
    return false;
}

} // namespace

class DialogGrabTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void pixels_data();
    void pixels();
};

void DialogGrabTest::initTestCase()
{
    LoadCommonWidgetsStyle();
}

void DialogGrabTest::pixels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");   // in frame coordinates, as the forms give them
    QTest::addColumn<int>("expect");

    // The size of the whole window: a frame of 412 x 255 plus 10 px on each side. The frame's last
    // column is therefore 411, and y = 258 already lies in the margin below it.
    const QSize apply(432, 275);
    for (int kind : { Apply3, Apply4 }) {
        const char* name = kind == Apply3 ? "apply 3" : "apply 4";
        // addRow() formats the row name like printf, which lets one loop name the rows of both
        // kinds. newRow() takes its text as it is.
        QTest::addRow("%s: margin corner", name) << kind << apply << QPoint(-10, -10) << int(Transparent);
        QTest::addRow("%s: soft shadow left", name) << kind << apply << QPoint(-5, 127) << int(Shadow);
        QTest::addRow("%s: soft shadow below", name) << kind << apply << QPoint(200, 258) << int(Shadow);
        QTest::addRow("%s: frame", name) << kind << apply << QPoint(20, 60) << int(White);
        QTest::addRow("%s: frame's right edge", name) << kind << apply << QPoint(411, 127) << int(White);
        QTest::addRow("%s: title band", name) << kind << apply << QPoint(200, 20) << int(Band);
        QTest::addRow("%s: separator", name) << kind << apply << QPoint(190, 161) << int(Separator);
    }
    // Mode 3: Cancel at (50, 186), RESET at (217, 185), both 152 x 40.
    QTest::newRow("apply 3: ok left edge") << int(Apply3) << apply << QPoint(217, 205) << int(Yellow);
    // The edge rows come in pairs, one pixel on the button and one just outside it, so a shift of
    // a single pixel in either direction fails.
    QTest::newRow("apply 3: left of ok") << int(Apply3) << apply << QPoint(216, 205) << int(White);
    // The last column of the button is 217 + 152 - 1 = 368.
    QTest::newRow("apply 3: ok right edge") << int(Apply3) << apply << QPoint(368, 205) << int(Yellow);
    QTest::newRow("apply 3: right of ok") << int(Apply3) << apply << QPoint(369, 205) << int(White);
    QTest::newRow("apply 3: ok top edge") << int(Apply3) << apply << QPoint(290, 185) << int(Yellow);
    QTest::newRow("apply 3: above ok") << int(Apply3) << apply << QPoint(290, 184) << int(White);
    QTest::newRow("apply 3: cancel left edge") << int(Apply3) << apply << QPoint(50, 206) << int(Grey);
    QTest::newRow("apply 3: left of cancel") << int(Apply3) << apply << QPoint(49, 206) << int(White);
    QTest::newRow("apply 3: cancel top edge") << int(Apply3) << apply << QPoint(120, 186) << int(Grey);
    // Cancel begins one pixel lower than the yellow button beside it, so row 185 is still white
    // here while it is yellow at x = 290.
    QTest::newRow("apply 3: above cancel") << int(Apply3) << apply << QPoint(120, 185) << int(White);
    // Mode 4: one OK at (137, 185), no Cancel.
    QTest::newRow("apply 4: ok left edge") << int(Apply4) << apply << QPoint(137, 205) << int(Yellow);
    QTest::newRow("apply 4: left of ok") << int(Apply4) << apply << QPoint(136, 205) << int(White);
    QTest::newRow("apply 4: ok right edge") << int(Apply4) << apply << QPoint(288, 205) << int(Yellow);
    // This point lies inside the area that Cancel covers in mode 3, x 50 to 201 and y 186 to 225,
    // so a Cancel left visible would show up as grey.
    QTest::newRow("apply 4: no cancel") << int(Apply4) << apply << QPoint(60, 206) << int(White);

    // The frame is 400 px wide here, which puts x = 405 in the right margin.
    const QSize title(420, 275);
    QTest::newRow("title 2: margin corner") << int(Title2) << title << QPoint(-10, -10) << int(Transparent);
    QTest::newRow("title 2: soft shadow right") << int(Title2) << title << QPoint(405, 127) << int(Shadow);
    QTest::newRow("title 2: frame") << int(Title2) << title << QPoint(10, 170) << int(White);
    QTest::newRow("title 2: separator") << int(Title2) << title << QPoint(190, 161) << int(Separator);
    // IMPORT at (205, 180), Go Back at (43, 180), both 152 x 40.
    QTest::newRow("title 2: ok left edge") << int(Title2) << title << QPoint(205, 200) << int(Yellow);
    QTest::newRow("title 2: left of ok") << int(Title2) << title << QPoint(204, 200) << int(White);
    // The last row of the button is 180 + 40 - 1 = 219.
    QTest::newRow("title 2: ok bottom edge") << int(Title2) << title << QPoint(280, 219) << int(Yellow);
    QTest::newRow("title 2: below ok") << int(Title2) << title << QPoint(280, 220) << int(White);
    QTest::newRow("title 2: cancel right edge") << int(Title2) << title << QPoint(194, 200) << int(Grey);
    QTest::newRow("title 2: right of cancel") << int(Title2) << title << QPoint(195, 200) << int(White);
    QTest::newRow("title 2: cancel left edge") << int(Title2) << title << QPoint(43, 200) << int(Grey);

    // A note of 220 x 88: its frame at (10, 10) in a window of 240 x 108, a 1 px border.
    const QSize note(240, 108);
    QTest::newRow("note: margin corner") << int(Note) << note << QPoint(-10, -10) << int(Transparent);
    // The note's margin has no shadow: the same offset of -5 that must be Shadow for the message
    // boxes must be fully transparent here.
    QTest::newRow("note: margin left") << int(Note) << note << QPoint(-5, 40) << int(Transparent);
    QTest::newRow("note: margin right") << int(Note) << note << QPoint(225, 40) << int(Transparent);
    QTest::newRow("note: border left") << int(Note) << note << QPoint(0, 40) << int(NoteBorder);
    QTest::newRow("note: border right") << int(Note) << note << QPoint(219, 40) << int(NoteBorder);
    QTest::newRow("note: border bottom") << int(Note) << note << QPoint(110, 87) << int(NoteBorder);
    QTest::newRow("note: frame") << int(Note) << note << QPoint(4, 40) << int(White);
}

void DialogGrabTest::pixels()
{
    QFETCH(int, kind);
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(int, expect);

    const QImage image = Grab(Kind(kind));
    // Comes before the pixel is read: a failed comparison leaves the function, so image.pixel() is
    // not asked for a point outside a null or smaller image.
    QCOMPARE(image.size(), size);
    const QRgb pixel = image.pixel(kFrame + point);
    // The message gives image coordinates, 10 more than the row's on both axes, and the pixel as
    // eight hex digits in the order alpha, red, green, blue. Opaque button yellow would read
    // #ffffcb05.
    if (!Matches(pixel, Expect(expect)))
        QFAIL(qPrintable(QStringLiteral("pixel at %1,%2 is #%3")
                             .arg((kFrame + point).x())
                             .arg((kFrame + point).y())
                             .arg(pixel, 8, 16, QChar('0'))));
}

QTEST_MAIN(DialogGrabTest)
#include "DialogGrabTest.moc"
