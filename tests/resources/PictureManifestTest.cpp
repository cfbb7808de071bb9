// The picture manifest's reader: entries, quoting, comments, and an error that names the
// entry and its line for every line it cannot take.

#include "resources/render/PictureManifest.h"

#include <QtTest>

// Pins down the manifest format through the reader's public calls. The two _data slots feed
// readsEntries and refusesBadLines row by row, and each test builds its own manifest, so the order
// of the tests does not matter.
class PictureManifestTest : public QObject
{
    Q_OBJECT

private slots:
    void readsEntries_data();
    void readsEntries();
    void refusesBadLines_data();
    void refusesBadLines();
    void keepsGoodLinesBesideBadOnes();
    void resolvesSourcesAndOutputs();
};

// The three lists run in parallel: index i in names, sources and sizes describes the manifest's
// entry i.
void PictureManifestTest::readsEntries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sources");
    QTest::addColumn<QList<QSize>>("sizes");

    QTest::newRow("one entry")
        << ":/image/Res/tray.png Res/tray.svg 32x32\n"
        << QStringList{":/image/Res/tray.png"} << QStringList{"Res/tray.svg"}
        << QList<QSize>{{32, 32}};
    // The quotes are not part of the name, and several blanks or a tab separate fields as well as
    // one blank does. The text also has no final line end.
    QTest::newRow("quoted name with blanks")
        << "\":/image/Res/Large Pen12.png\"   Res/LargePen12.svg\t152x138"
        << QStringList{":/image/Res/Large Pen12.png"} << QStringList{"Res/LargePen12.svg"}
        << QList<QSize>{{152, 138}};
    QTest::newRow("comments, blank lines and trailing comment")
        << "# pictures\n\n   \n:/image/Res/a.png a.svg 8x5 # the arrow\n  # done\n"
        << QStringList{":/image/Res/a.png"} << QStringList{"a.svg"} << QList<QSize>{{8, 5}};
    // Putting b before a shows that entries keep the file's order and are not sorted by name.
    QTest::newRow("CRLF line ends, order kept")
        << ":/image/Res/b.png b.svg 2x1\r\n:/image/Res/a.png a.svg 1x2\r\n"
        << QStringList{":/image/Res/b.png", ":/image/Res/a.png"} << QStringList{"b.svg", "a.svg"}
        << QList<QSize>{{2, 1}, {1, 2}};
    // A source may repeat, as one SVG can be drawn at several sizes; a name may not, see "name
    // listed twice" below.
    QTest::newRow("one source for two names")
        << ":/image/Res/h.png h.svg 152x138\n:/image/Res/h@2x.png h.svg 304x276\n"
        << QStringList{":/image/Res/h.png", ":/image/Res/h@2x.png"}
        << QStringList{"h.svg", "h.svg"} << QList<QSize>{{152, 138}, {304, 276}};
    // Both limits at once: 4096 and 1 are the largest and smallest sides allowed.
    QTest::newRow("largest side") << ":/image/Res/w.png w.svg 4096x1\n"
                                  << QStringList{":/image/Res/w.png"} << QStringList{"w.svg"}
                                  << QList<QSize>{{4096, 1}};
    // No entries is a valid result, not an error.
    QTest::newRow("empty manifest") << "" << QStringList{} << QStringList{} << QList<QSize>{};
}

void PictureManifestTest::readsEntries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sources);
    QFETCH(QList<QSize>, sizes);

    // "m.txt" is the label that opens each error line, not a file that has to exist, since the
    // text is passed in directly.
    const PictureManifest manifest = PictureManifest::fromText(text, "m.txt", "/src");
    QVERIFY2(manifest.isValid(), qPrintable(manifest.errors().join('\n')));
    // Comes before the loop so that at(i) cannot run past the end when entries are missing.
    QCOMPARE(manifest.entries().size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        const PictureEntry& entry = manifest.entries().at(i);
        QCOMPARE(entry.name, names.at(i));
        QCOMPARE(entry.source, sources.at(i));
        QCOMPARE(entry.size, sizes.at(i));
        // Compares addresses: find has to return the entry held in the manifest's own list, not an
        // equal copy.
        QCOMPARE(manifest.find(names.at(i)), &entry);
    }
}

// Each row has a single bad line. The expected text has the label, the line counted from 1, the
// name where one could be read, and the reason.
void PictureManifestTest::refusesBadLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the whole error line

    QTest::newRow("size missing")
        << ":/image/Res/a.png a.svg"
        << "m.txt:1: \":/image/Res/a.png\": expected <name> <source> <width>x<height>";
    QTest::newRow("field too many")
        << "\n:/image/Res/a.png a.svg 1x1 extra"
        << "m.txt:2: \":/image/Res/a.png\": expected <name> <source> <width>x<height>";
    // Without quotes the name ends at the first blank, which leaves four fields; the error
    // therefore names ":/image/Res/Large".
    QTest::newRow("blank name not quoted")
        << ":/image/Res/Large Pen.png p.svg 1x1"
        << "m.txt:1: \":/image/Res/Large\": expected <name> <source> <width>x<height>";
    // Neither quoting error repeats the name, unlike the other refusals.
    QTest::newRow("quote not closed")
        << "\":/image/Res/Large Pen.png p.svg 1x1" << "m.txt:1: a quoted name has no closing quote";
    QTest::newRow("quote glued to the source")
        << "\":/image/Res/a.png\"a.svg 1x1" << "m.txt:1: a blank must follow a quoted name";
    QTest::newRow("zero width")
        << ":/image/Res/a.png a.svg 0x10"
        << "m.txt:1: \":/image/Res/a.png\": size \"0x10\" is not <width>x<height> between 1 and 4096";
    // One above the largest side, the counterpart of the 4096 row in readsEntries_data.
    QTest::newRow("side too large")
        << ":/image/Res/a.png a.svg 10x4097"
        << "m.txt:1: \":/image/Res/a.png\": size \"10x4097\" is not <width>x<height> between 1 and 4096";
    QTest::newRow("size with a star")
        << ":/image/Res/a.png a.svg 10*10"
        << "m.txt:1: \":/image/Res/a.png\": size \"10*10\" is not <width>x<height> between 1 and 4096";
    QTest::newRow("negative size")
        << ":/image/Res/a.png a.svg -1x10"
        << "m.txt:1: \":/image/Res/a.png\": size \"-1x10\" is not <width>x<height> between 1 and 4096";
    QTest::newRow("name without resource prefix")
        << "image/Res/a.png a.svg 1x1"
        << "m.txt:1: \"image/Res/a.png\": a name is a resource path such as \":/image/Res/tray.png\"";
    QTest::newRow("name not a PNG")
        << ":/image/Res/a.svg a.svg 1x1"
        << "m.txt:1: \":/image/Res/a.svg\": a name is a resource path such as \":/image/Res/tray.png\"";
    // An output path is derived from the name, so ".." in it could lead out of the output folder.
    QTest::newRow("name leaving the output folder")
        << ":/image/../../a.png a.svg 1x1"
        << "m.txt:1: \":/image/../../a.png\": a name is a resource path such as \":/image/Res/tray.png\"";
    QTest::newRow("name with an empty folder")
        << ":/image//a.png a.svg 1x1"
        << "m.txt:1: \":/image//a.png\": a name is a resource path such as \":/image/Res/tray.png\"";
    QTest::newRow("name that is only the suffix")
        << ":/.png a.svg 1x1"
        << "m.txt:1: \":/.png\": a name is a resource path such as \":/image/Res/tray.png\"";
    QTest::newRow("name listed twice")
        << ":/image/Res/a.png a.svg 1x1\n# again\n:/image/Res/a.png b.svg 2x2"
        << "m.txt:3: \":/image/Res/a.png\" is listed twice (first on line 1)";
}

void PictureManifestTest::refusesBadLines()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const PictureManifest manifest = PictureManifest::fromText(text, "m.txt", "/src");
    // Comparing the whole list also shows that one bad line gives exactly one error, with no
    // second message following from the first.
    QCOMPARE(manifest.errors(), QStringList{expected});
    QVERIFY(!manifest.isValid());
}

void PictureManifestTest::keepsGoodLinesBesideBadOnes()
{
    // Every bad line is reported, not only the first, and the good ones are still read.
    const PictureManifest manifest = PictureManifest::fromText(
        ":/image/Res/a.png a.svg 1x1\n:/image/Res/b.png b.svg\n"
        ":/image/Res/c.png c.svg 3x3\n:/image/Res/d.png d.svg 0x0\n",
        "m.txt", "/src");
    QCOMPARE(manifest.errors().size(), 2);
    QVERIFY(manifest.errors().at(0).startsWith("m.txt:2: \":/image/Res/b.png\""));
    QVERIFY(manifest.errors().at(1).startsWith("m.txt:4: \":/image/Res/d.png\""));
    QCOMPARE(manifest.entries().size(), 2);
    QCOMPARE(manifest.entries().at(1).name, QStringLiteral(":/image/Res/c.png"));
    QCOMPARE(manifest.entries().at(1).line, 3);
}

void PictureManifestTest::resolvesSourcesAndOutputs()
{
    // The folder and the manifest in it are deleted when dir goes out of scope.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("manifest.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\":/image/Res/Thin Pen.png\" Res/ThinPen.svg 152x138\n");
    // Closing flushes the written bytes, so that fromFile finds the full line when it opens the
    // file itself.
    file.close();

    const PictureManifest manifest = PictureManifest::fromFile(file.fileName());
    // Has to come before first(), which must not be called on an empty list.
    QVERIFY(manifest.isValid());
    const PictureEntry& entry = manifest.entries().first();
    // The source is resolved against the folder that holds the manifest, not the working
    // directory.
    QCOMPARE(manifest.sourcePath(entry), dir.filePath("Res/ThinPen.svg"));
    // Drops the ":/" and keeps the blank in the name, giving a relative path.
    QCOMPARE(PictureManifest::outputPath(entry.name), QStringLiteral("image/Res/Thin Pen.png"));

    // An unreadable file is reported through the same error list as a bad line. The message is
    // matched in part, as the temporary path changes from run to run.
    const PictureManifest missing = PictureManifest::fromFile(dir.filePath("none.txt"));
    QCOMPARE(missing.errors().size(), 1);
    QVERIFY(missing.errors().first().contains("cannot read the manifest"));
}

QTEST_GUILESS_MAIN(PictureManifestTest)
#include "PictureManifestTest.moc"
