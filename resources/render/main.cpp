// stylora_svgrender: renders the program's pictures from their SVG sources.
//
//   stylora_svgrender --manifest <manifest.txt> --output <folder> --qrc <file.qrc>
//                     [--depfile <file.d>]
//
// Exits 1 after listing every entry that could not be rendered, each by its name.

#include "resources/render/PictureBuilder.h"
#include "resources/render/PictureManifest.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

// Runs one picture build from the command line and turns its outcome into an exit code. The
// options name the manifest, the output folder, the collection file and an optional dependency
// file; the manifest is read first and handed with these paths to PictureBuilder::build, whose
// list of errors decides the result. An empty list gives 0, a filled one 1, and a missing required
// option 2 before anything is read.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Renders the program's pictures from their SVG sources."));
    parser.addHelpOption();
    const QCommandLineOption manifestOption(QStringLiteral("manifest"),
                                            QStringLiteral("The picture manifest."),
                                            QStringLiteral("file"));
    const QCommandLineOption outputOption(QStringLiteral("output"),
                                          QStringLiteral("Folder that receives the PNG files."),
                                          QStringLiteral("folder"));
    const QCommandLineOption qrcOption(QStringLiteral("qrc"),
                                       QStringLiteral("Resource collection file to write."),
                                       QStringLiteral("file"));
    const QCommandLineOption depfileOption(QStringLiteral("depfile"),
                                           QStringLiteral("Dependency file to write."),
                                           QStringLiteral("file"));
    parser.addOptions({manifestOption, outputOption, qrcOption, depfileOption});
    // Ends the program itself for --help or an unknown option, so the code below runs with a
    // well-formed command line. It takes the arguments from app, which must therefore exist first.
    parser.process(app);
    if (!parser.isSet(manifestOption) || !parser.isSet(outputOption) || !parser.isSet(qrcOption)) {
        std::fputs("stylora_svgrender: --manifest, --output and --qrc are required\n", stderr);
        return 2;
    }

    QElapsedTimer timer;
    timer.start();
    const PictureManifest manifest = PictureManifest::fromFile(parser.value(manifestOption));
    PictureBuilder::Options options;
    options.outputDir = parser.value(outputOption);
    options.qrcPath = parser.value(qrcOption);
    // The one option not checked above: without --depfile on the command line, value() yields an
    // empty string, since no default is declared.
    options.depfilePath = parser.value(depfileOption);
    const QStringList errors = PictureBuilder::build(manifest, options);

    for (const QString& error : errors)
        std::fprintf(stderr, "error: %s\n", qPrintable(error));
    if (!errors.isEmpty()) {
        std::fprintf(stderr, "stylora_svgrender: %lld error(s)\n",
                     static_cast<long long>(errors.size()));
        return 1;
    }
    // The time covers reading the manifest and the build, as the timer starts after the options
    // are checked.
    std::printf("stylora_svgrender: %lld pictures in %lld ms\n",
                static_cast<long long>(manifest.entries().size()),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
