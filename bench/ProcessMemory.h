#pragma once

// The resident memory of the running process, for the start-up benchmark's programs.

#include <QByteArray>
#include <QFile>

// VmRSS of /proc/self/status in kB; 0 where there is none.
inline long long ResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}
