/*
 * Turns lines of text into input reports. Read numbers the lines and ParseLine sorts each into
 * report, skipped or not hex, so the caller decides what to do with a bad line.
 */
#include "simulation/ReportScript.h"

#include <QIODevice>
#include <QTextStream>

namespace {

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

ReportScript::LineKind ReportScript::ParseLine(const QString& line, QByteArray* report)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return LineKind::Skipped;
    QByteArray digits;
    digits.reserve(trimmed.size());
    for (QChar c : trimmed) {
        if (c.isSpace())
            continue;
        // Checked here because fromHex skips characters it does not know, which would quietly turn
        // a mistyped line into another report.
        if (!isHexDigit(c))
            return LineKind::NotHex;
        digits.append(char(c.unicode()));
    }
    // Blanks do not separate bytes: "0 2b 4" gives 02 b4, while "2 b4" has three digits and is
    // refused.
    if (digits.size() % 2 != 0)
        return LineKind::NotHex;
    if (report)
        *report = QByteArray::fromHex(digits);
    return LineKind::Report;
}

QList<ReportScript::Line> ReportScript::Read(QIODevice& input)
{
    QList<Line> lines;
    QTextStream in(&input);
    QString text;
    int number = 0;
    while (in.readLineInto(&text)) {
        Line line;
        line.number = ++number;
        line.text = text.trimmed();
        line.kind = ParseLine(text, &line.report);
        lines.append(line);
    }
    return lines;
}
