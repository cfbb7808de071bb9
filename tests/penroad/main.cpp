// penroad: runs the pen road on this machine. One simulated tablet sends the input reports
// read from standard input (one report per line, hex digits, blanks allowed; empty lines
// and lines starting with "#" are skipped) through the HID layer, its DeviceThread, the
// event ring, the action thread and CPentabletDriver into the virtual HID driver's loopback.
// Every inner report the virtual device delivers ("vhid ..."), every Wintab packet
// ("wintab ...") and every injected input record ("input ...") is printed, one line each,
// in order, in lower-case hex; then every report written to the simulated device ("out ...":
// the start command, and the display texts, ring colours and sensitivity a remote's keys
// send), in order. Key and dial reports (byte 1 0xF0) run on the device's reader thread, as
// they do for a remote: "--pid 0x5202 --string110 0020" runs a remote on its own connection.
// It ends when the input has ended and everything was delivered.
// Standard output holds these lines only; start-up traces and errors go to standard error.
//
//   penroad [--pid 0x5201] [--string100 HEX] [--string110 HEX] [--screen 1920x1080 ...]
//           [--config FILE] [--wintab-context OPTIONS] [--deliver-input]
//
// --deliver-input sends the injected input to the desktop (the X display named by DISPLAY)
// instead of printing it.

#include "engine/output/DebugPrint.h"
#include "simulation/ReportScript.h"
#include "tests/penroad/PenRoad.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

bool parseNumber(const QString& text, quint32& value)
{
    bool ok = false;
    value = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16)
                                                                     : text.toUInt(&ok, 0);
    return ok;
}

bool parseHex(const QString& text, QByteArray& bytes)
{
    return ReportScript::ParseLine(text, &bytes) == ReportScript::LineKind::Report;
}

int fail(const QString& text)
{
    QTextStream(stderr) << "penroad: " << text << Qt::endl;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    SetDebugPrintStream(stderr);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Runs the pen road with one simulated tablet."));
    parser.addHelpOption();
    const QCommandLineOption pid(QStringLiteral("pid"), QStringLiteral("USB product id."), QStringLiteral("id"),
                                 QStringLiteral("0x5201"));
    const QCommandLineOption string100(QStringLiteral("string100"), QStringLiteral("Descriptor record, raw bytes."),
                                       QStringLiteral("hex"));
    const QCommandLineOption string110(QStringLiteral("string110"), QStringLiteral("Type record, raw bytes."),
                                       QStringLiteral("hex"));
    const QCommandLineOption screen(QStringLiteral("screen"), QStringLiteral("A monitor, left to right (repeatable)."),
                                    QStringLiteral("WxH"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("config.xml to take the settings from."),
                                    QStringLiteral("file"));
    const QCommandLineOption wintab(QStringLiteral("wintab-context"),
                                    QStringLiteral("Put a drawing application with an open Wintab context of these "
                                                   "options in the foreground."),
                                    QStringLiteral("options"));
    const QCommandLineOption deliver(QStringLiteral("deliver-input"),
                                     QStringLiteral("Send injected input to the desktop instead of printing it."));
    parser.addOptions({pid, string100, string110, screen, config, wintab, deliver});
    parser.process(app);

    PenRoadOptions options;
    quint32 value = 0;
    if (!parseNumber(parser.value(pid), value) || value > 0xFFFF)
        return fail(QStringLiteral("bad --pid"));
    options.productId = quint16(value);
    if (parser.isSet(string100) && !parseHex(parser.value(string100), options.string100))
        return fail(QStringLiteral("bad --string100"));
    if (parser.isSet(string110) && !parseHex(parser.value(string110), options.string110))
        return fail(QStringLiteral("bad --string110"));
    for (const QString& size : parser.values(screen)) {
        const QStringList parts = size.split(QLatin1Char('x'));
        bool okW = false, okH = false;
        const int w = parts.size() == 2 ? parts[0].toInt(&okW) : 0;
        const int h = parts.size() == 2 ? parts[1].toInt(&okH) : 0;
        if (!okW || !okH || w <= 0 || h <= 0 || w > 32767 || h > 32767)
            return fail(QStringLiteral("bad --screen %1").arg(size));
        options.screens.append(QSize(w, h));
    }
    options.configFile = parser.isSet(config)
        ? parser.value(config)
        : QCoreApplication::applicationDirPath() + QStringLiteral("/config/config.xml");
    if (!QFile::exists(options.configFile))
        return fail(QStringLiteral("no settings file %1").arg(options.configFile));
    // The section templates and profiles: beside the settings file, else the shipped ones.
    const QString shipped = QCoreApplication::applicationDirPath();
    const QString besideConfig = QFileInfo(options.configFile).absolutePath() + QStringLiteral("/Template.xml");
    options.templateFile = QFile::exists(besideConfig) ? besideConfig : shipped + QStringLiteral("/config/Template.xml");
    options.appsDir = shipped + QStringLiteral("/apps/");
    if (parser.isSet(wintab) && (!parseNumber(parser.value(wintab), options.wintabContextOptions)))
        return fail(QStringLiteral("bad --wintab-context"));
    options.deliverInput = parser.isSet(deliver);

    // Read the whole input first: a bad line stops before anything runs.
    std::vector<QByteArray> reports;
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read standard input"));
    for (const ReportScript::Line& line : ReportScript::Read(input)) {
        if (line.kind == ReportScript::LineKind::NotHex)
            return fail(QStringLiteral("line %1 is not a report in hex").arg(line.number));
        if (line.kind == ReportScript::LineKind::Report)
            reports.push_back(line.report);
    }

    PenRoad road(options);
    QString error;
    if (!road.start(&error))
        return fail(error);
    for (const QByteArray& report : reports)
        road.feed(report);
    if (!road.waitUntilDelivered())
        return fail(QStringLiteral("the road did not deliver everything in time"));
    const QStringList lines = road.takeLines() + road.takeWrittenLines();
    road.stop();

    QTextStream out(stdout);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    return 0;
}
