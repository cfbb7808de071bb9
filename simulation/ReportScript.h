#pragma once

// Input reports written as text, one report a line: hex digits, blanks allowed anywhere; empty
// lines and lines starting with "#" are no reports. The penroad harness reads its standard
// input so, and the program its STYLORA_SIMULATED_TABLET file.

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

class ReportScript {
public:
    enum class LineKind { Report, Skipped, NotHex };

    struct Line {
        int number = 0; // from 1
        LineKind kind = LineKind::Skipped;
        QString text;   // trimmed
        QByteArray report;
    };

    // One line: a report (bytes set), no report (empty, comment) or not a report in hex (an odd
    // number of digits, another character, or no digit at all).
    static LineKind ParseLine(const QString& line, QByteArray* report);

    // Every line of the input, numbered.
    static QList<Line> Read(QIODevice& input);
};
