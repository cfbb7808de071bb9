// Every picture name that the program's sources, forms and style sheets use is in the
// picture manifest, and every drawing in the picture folder is listed there.

#include "PictureNameScanner.h"
#include "resources/render/PictureManifest.h"

#include <QtTest>

namespace {

// The windows' code, forms and style sheets, and style sheets kept among the resources.
QList<PictureNameScanner::Reference> scanProgram(const QString& root)
{
    // Two scans, because the resources folder counts for its style sheets alone: a .cpp file below
    // it adds no references. The results keep the order app, ui, resources, which decides the
    // first missing name.
    return PictureNameScanner::scanFolders(root, {"app", "ui"}, {".cpp", ".h", ".ui", ".qss"})
         + PictureNameScanner::scanFolders(root, {"resources"}, {".qss"});
}

QStringList manifestNames(const PictureManifest& manifest)
{
    QStringList names;
    for (const PictureEntry& entry : manifest.entries())
        names.append(entry.name);
    return names;
}

QString describe(const PictureNameScanner::Reference& reference)
{
    // Name and manifest path go in through one call, so that a placeholder inside the name, as in
    // "Brush_%1.png", is not taken for one of this text's own.
    return QStringLiteral("%1:%2: \"%3\" is not in %4")
        .arg(reference.file).arg(reference.line).arg(reference.name, STYLORA_PICTURE_MANIFEST);
}

void writeFile(const QString& path, const QByteArray& text)
{
    // QFile creates no folders, so the parent folders must exist before the file is opened.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

// Qt Test runs initTestCase first, which loads the manifest that later tests read, and fills the
// table of a _data slot before the test of the same name runs once per row. The scanner is tried
// on fixed texts and names, then on a small tree, and then on the real source folder.
class PictureNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void findsNames_data();
    void findsNames();
    void matchesManifestNames_data();
    void matchesManifestNames();
    void reportsTheFirstMissingName();
    void everyNameTheProgramUsesIsListed();
    void everyDrawingIsListed();

private:
    PictureManifest m_manifest;
};

void PictureNamesTest::initTestCase()
{
    // A manifest with errors fails here, and Qt Test then skips the remaining tests, so they can
    // rely on a valid manifest.
    m_manifest = PictureManifest::fromFile(STYLORA_PICTURE_MANIFEST);
    QVERIFY2(m_manifest.isValid(), qPrintable(m_manifest.errors().join('\n')));
}

void PictureNamesTest::findsNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");

    // The quote after the name ends it, so the brackets and the semicolon that follow stay out.
    QTest::newRow("C++ literal") << R"(m_pTrayIcon->setIcon(QIcon(":/image/Res/tray.png"));)"
                                 << QStringList{":/image/Res/tray.png"};
    QTest::newRow("style sheet url") << "QPushButton{image:url(:/image/Res/mini.png);}"
                                     << QStringList{":/image/Res/mini.png"};
    QTest::newRow("quoted url") << R"(border-image: url(':/image/Res/penslic.png') 0 0;)"
                                << QStringList{":/image/Res/penslic.png"};
    QTest::newRow("form pixmap") << R"(<pixmap resource="res.qrc">:/image/Res/logi.png</pixmap>)"
                                 << QStringList{":/image/Res/logi.png"};
    // The first name holds a blank and stops at its quote; the search goes on from there and finds
    // the second.
    QTest::newRow("two on a line, one with a blank")
        << R"(a = ":/image/Res/Large Pen" + s + ".png"; b = ":/image/Res/Remote.png";)"
        << QStringList{":/image/Res/Large Pen", ":/image/Res/Remote.png"};
    QTest::newRow("placeholder") << R"(QString(":/image/Res/Brush_%1.png").arg(level))"
                                 << QStringList{":/image/Res/Brush_%1.png"};
    QTest::newRow("only the folder") << R"(":/image/Res/" + name)"
                                     << QStringList{":/image/Res/"};
    QTest::newRow("escaped quote in a style text")
        << R"("image:url(:/image/Res/battery.png);background: transparent}")"
        << QStringList{":/image/Res/battery.png"};
    QTest::newRow("comment") << R"(/* Pictures are the ":/image/Res/..." resources. */)"
                             << QStringList{":/image/Res/..."};
    QTest::newRow("other resources") << R"(QFile(":/qss/qss/stylesheet.qss"))" << QStringList{};
}

void PictureNamesTest::findsNames()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QCOMPARE(PictureNameScanner::namesIn(text), names);
}

void PictureNamesTest::matchesManifestNames_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<bool>("covered");

    QTest::newRow("listed name") << ":/image/Res/tray.png" << true;
    QTest::newRow("name not listed") << ":/image/Res/trays.png" << false;
    // The dot makes this a complete name, so being the start of "tray.png" does not help.
    QTest::newRow("listed name cut short") << ":/image/Res/tray.pn" << false;
    QTest::newRow("name in another case") << ":/image/Res/Tray.png" << false;
    QTest::newRow("start of listed names") << ":/image/Res/Home_" << true;
    QTest::newRow("start with a blank") << ":/image/Res/Large Pen" << true;
    QTest::newRow("start of no name") << ":/image/Res/Away_" << false;
    QTest::newRow("placeholder fits") << ":/image/Res/Brush_%1.png" << true;
    // Here ".+" takes the place of "%s" and matches "PenTablet".
    QTest::newRow("printf placeholder fits") << ":/image/Res/Home_%s.png" << true;
    QTest::newRow("placeholder fits no name") << ":/image/Res/%s_mapping.png" << false;
    QTest::newRow("only the folder") << ":/image/Res/" << true;
    QTest::newRow("any name, in prose") << ":/image/Res/..." << true;
    // The three dots are cut off first, which leaves "Home_" as the start of a listed name.
    QTest::newRow("start of listed names, in prose") << ":/image/Res/Home_..." << true;
    QTest::newRow("start of no name, in prose") << ":/image/Res/Away_..." << false;
}

void PictureNamesTest::matchesManifestNames()
{
    QFETCH(QString, reference);
    QFETCH(bool, covered);
    // The table's expectations rest on these four names; a change here can turn rows such as
    // "placeholder fits no name" around.
    const QStringList names{":/image/Res/tray.png", ":/image/Res/Home_PenTablet.png",
                            ":/image/Res/Large Pen12.png", ":/image/Res/Brush_3.png"};
    QCOMPARE(PictureNameScanner::isCovered(reference, names), covered);
}

void PictureNamesTest::reportsTheFirstMissingName()
{
    // A tree shaped like the program's: the scan must reach files in sub-folders and name
    // the first reference that the manifest lacks, with its file and line.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Within app, MainWindow.cpp sorts before forms/MainWindow.ui, as capitals come before small
    // letters, so the scan meets the listed tray.png first and must go past it.
    writeFile(root.filePath("app/MainWindow.cpp"),
              "// tray\nsetIcon(QIcon(\":/image/Res/tray.png\"));\n");
    writeFile(root.filePath("app/forms/MainWindow.ui"),
              "<iconset>\n  <normaloff>:/image/Res/forgotten.png</normaloff>\n</iconset>\n");
    writeFile(root.filePath("ui/pen/PenPage.cpp"), "\":/image/Res/also-forgotten.png\"\n");
    writeFile(root.filePath("resources/qss/stylesheet.qss"), "a{image:url(:/image/Res/mini.png)}\n");
    // This file and the next must add nothing: .txt is not among the suffixes, and under resources
    // .cpp is not either.
    writeFile(root.filePath("app/notes.txt"), "\":/image/Res/not-a-source.png\"\n");
    writeFile(root.filePath("resources/render/Tool.cpp"), "\":/image/Res/example.png\"\n");

    const QList<PictureNameScanner::Reference> references = scanProgram(root.path());
    // The names are tray, forgotten, also-forgotten and mini, one from each of the first four
    // files.
    QCOMPARE(references.size(), 4);

    // The real manifest is used, so tray.png has to be in it and forgotten.png must stay out.
    const auto missing = PictureNameScanner::firstMissing(references, manifestNames(m_manifest));
    QVERIFY(missing.has_value());
    QCOMPARE(missing->name, QStringLiteral(":/image/Res/forgotten.png"));
    QCOMPARE(missing->file, QStringLiteral("app/forms/MainWindow.ui"));
    QCOMPARE(missing->line, 2);
}

void PictureNamesTest::everyNameTheProgramUsesIsListed()
{
    // Passes while the folders do not exist or hold no picture names.
    const QList<PictureNameScanner::Reference> references = scanProgram(STYLORA_SOURCE_DIR);
    // Reports just the first gap, so several missing names show up one run at a time.
    const auto missing = PictureNameScanner::firstMissing(references, manifestNames(m_manifest));
    if (missing)
        QFAIL(qPrintable(describe(*missing)));
}

void PictureNamesTest::everyDrawingIsListed()
{
    // A drawing that no entry uses is dead weight, or an entry that points elsewhere.
    QStringList listed;
    // Both sides use canonical paths, so links and ".." in a path cannot make the same file look
    // different.
    for (const PictureEntry& entry : m_manifest.entries())
        listed.append(QFileInfo(m_manifest.sourcePath(entry)).canonicalFilePath());

    QDirIterator it(m_manifest.baseDir(), {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString drawing = QFileInfo(it.next()).canonicalFilePath();
        QVERIFY2(listed.contains(drawing), qPrintable(drawing + " is not in the manifest"));
    }
}

// No GUI application is created; the tests work on files and text alone.
QTEST_GUILESS_MAIN(PictureNamesTest)
#include "PictureNamesTest.moc"
