#pragma once

// The floor of a save: the same bytes written to a new file beside the settings file with one
// write(), one fdatasync() and one rename(), as a minimal atomic write does it.

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Seconds the write took; negative when a step failed.
inline double SaveFloorSeconds(const QString& folder, const QByteArray& bytes)
{
    const QByteArray temporary = (folder + QStringLiteral("/floor.xml.new")).toLocal8Bit();
    const QByteArray target = (folder + QStringLiteral("/floor.xml")).toLocal8Bit();
    const auto start = std::chrono::steady_clock::now();
    const int fd = open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    const bool written = write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size()
        && fdatasync(fd) == 0;
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.constData(), target.constData()) != 0)
        return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
