// The rendered pictures as the program sees them: every manifest name loads from the
// resources at its size, the key pictures have the palette's colours where they should,
// and a second rendering of the same sources gives the same bytes.

#include "PicturesProbe.h"
#include "resources/render/PictureManifest.h"

#include <QtTest>

namespace {

const QRgb kTransparent = qRgba(0, 0, 0, 0);
const QRgb kYellow = qRgb(255, 203, 5);
const QRgb kDark = qRgb(51, 51, 51);
const QRgb kGrey = qRgb(102, 102, 102);
const QRgb kLight = qRgb(242, 242, 242);

// Runs the renderer on the program's manifest into a folder; returns its output.
QString renderInto(const QString& folder, bool* ok)
{
    QProcess renderer;
    renderer.setProcessChannelMode(QProcess::MergedChannels);
    renderer.start(STYLORA_SVGRENDER, {"--manifest", STYLORA_PICTURE_MANIFEST, "--output", folder,
                                       "--qrc", folder + "/pictures.qrc"});
    *ok = renderer.waitForFinished(120000) && renderer.exitStatus() == QProcess::NormalExit
       && renderer.exitCode() == 0;
    return QString::fromUtf8(renderer.readAll());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PictureResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyNameLoadsAtItsSize_data();
    void everyNameLoadsAtItsSize();
    void keyPicturesUseThePalette_data();
    void keyPicturesUseThePalette();
    void renderingIsReproducible();

private:
    PictureManifest m_manifest;
};

void PictureResourcesTest::initTestCase()
{
    m_manifest = PictureManifest::fromFile(STYLORA_PICTURE_MANIFEST);
    QVERIFY2(m_manifest.isValid(), qPrintable(m_manifest.errors().join('\n')));
    QVERIFY(!m_manifest.entries().isEmpty());
}

void PictureResourcesTest::everyNameLoadsAtItsSize_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    const PictureManifest manifest = PictureManifest::fromFile(STYLORA_PICTURE_MANIFEST);
    for (const PictureEntry& entry : manifest.entries())
        QTest::newRow(qPrintable(entry.name)) << entry.name << entry.size;
}

void PictureResourcesTest::everyNameLoadsAtItsSize()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage picture(name);
    QVERIFY2(!picture.isNull(), qPrintable(name + " does not load"));
    QCOMPARE(picture.size(), size);
    QVERIFY(picture.hasAlphaChannel());
}

void PictureResourcesTest::keyPicturesUseThePalette_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");

    // The tray icon: a yellow disc with a dark pen across it, corners left clear.
    QTest::newRow("tray disc") << picturesProbeName() << QPoint(16, 4) << kYellow;
    QTest::newRow("tray disc left") << picturesProbeName() << QPoint(4, 16) << kYellow;
    QTest::newRow("tray pen") << picturesProbeName() << QPoint(16, 16) << kDark;
    QTest::newRow("tray corner") << picturesProbeName() << QPoint(0, 0) << kTransparent;
    QTest::newRow("tray far corner") << picturesProbeName() << QPoint(31, 31) << kTransparent;
    // The title bar's close button: a light cross on the dark bar, dark on yellow when hovered.
    QTest::newRow("close cross") << ":/image/Res/dialogclose.png" << QPoint(21, 17) << kLight;
    QTest::newRow("close arm") << ":/image/Res/dialogclose.png" << QPoint(17, 13) << kLight;
    QTest::newRow("close clear") << ":/image/Res/dialogclose.png" << QPoint(21, 6) << kTransparent;
    QTest::newRow("hovered close ground") << ":/image/Res/dialogclose2.png" << QPoint(3, 3) << kYellow;
    QTest::newRow("hovered close cross") << ":/image/Res/dialogclose2.png" << QPoint(21, 17) << kDark;
    // The battery: a grey outline whose inside stays clear for the gauge's level.
    QTest::newRow("battery left edge") << ":/image/Res/battery.png" << QPoint(0, 7) << kGrey;
    QTest::newRow("battery top edge") << ":/image/Res/battery.png" << QPoint(10, 0) << kGrey;
    QTest::newRow("battery right edge") << ":/image/Res/battery.png" << QPoint(20, 7) << kGrey;
    QTest::newRow("battery inside") << ":/image/Res/battery.png" << QPoint(10, 7) << kTransparent;
    QTest::newRow("battery level's corner") << ":/image/Res/battery.png" << QPoint(2, 2) << kTransparent;
    QTest::newRow("battery terminal") << ":/image/Res/battery.png" << QPoint(22, 7) << kGrey;
    QTest::newRow("battery beside terminal") << ":/image/Res/battery.png" << QPoint(22, 1) << kTransparent;
}

void PictureResourcesTest::keyPicturesUseThePalette()
{
    QFETCH(QString, name);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);

    const QImage picture = QImage(name).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!picture.isNull(), qPrintable(name));
    const QRgb actual = picture.pixel(point);
    if (qAlpha(colour) == 0) {
        QCOMPARE(qAlpha(actual), 0);
        return;
    }
    // Points lie inside flat shapes: the colour is exact, the pixel fully opaque.
    QCOMPARE(QColor::fromRgba(actual), QColor::fromRgba(colour));
}

void PictureResourcesTest::renderingIsReproducible()
{
    // A rendering into a fresh folder gives the bytes that the build's rendering put into the
    // resources, picture for picture, and the same collection file: two renderings of the same
    // sources, the build's and this one, alike.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    bool ok = false;
    const QString output = renderInto(folder.path(), &ok);
    QVERIFY2(ok, qPrintable(output));
    qInfo().noquote() << output.trimmed();

    for (const PictureEntry& entry : m_manifest.entries()) {
        const QByteArray bytes = readAll(folder.filePath(PictureManifest::outputPath(entry.name)));
        QVERIFY2(!bytes.isEmpty(), qPrintable(entry.name));
        QVERIFY2(readAll(entry.name) == bytes, qPrintable(entry.name + " differs from the build's"));
    }
    const QByteArray collection = readAll(folder.filePath("pictures.qrc"));
    QVERIFY(!collection.isEmpty());
    QCOMPARE(collection, readAll(STYLORA_PICTURES_QRC));
}

QTEST_GUILESS_MAIN(PictureResourcesTest)
#include "PictureResourcesTest.moc"
