/*
 * Keeps the file as a list of raw lines, each with its own line end, so that joining them gives
 * back the same bytes where nothing was set. SetValue edits that list in place and can be called
 * repeatedly before Bytes joins it. Lines are trimmed only for comparing, never in the stored
 * copy.
 */
#include "guide/IniFileLines.h"

namespace guide {

namespace {

bool IsGroupHeader(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    return trimmed.startsWith('[') && trimmed.endsWith(']');
}

// The key of a "key=value" line (spaces around it cut); empty for any other line.
QByteArray KeyOf(const QByteArray& text)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith(';') || trimmed.startsWith('#'))
        return {};
    // An equals sign at position 0 gives no key, so "=5" counts as an ordinary line.
    const qsizetype equals = trimmed.indexOf('=');
    return equals > 0 ? trimmed.left(equals).trimmed() : QByteArray();
}

} // namespace

// One "\r\n" anywhere makes it the end of every line written later; existing lines keep theirs.
IniFileLines::IniFileLines(const QByteArray& bytes)
    : m_LineEnd(bytes.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n"))
{
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        m_Lines.append(bytes.mid(start, next - start));
        start = next;
    }
}

QByteArray IniFileLines::Text(const QByteArray& line)
{
    QByteArray text = line;
    if (text.endsWith('\n'))
        text.chop(1);
    if (text.endsWith('\r'))
        text.chop(1);
    return text;
}

qsizetype IniFileLines::GroupHeader(const QByteArray& group) const
{
    const QByteArray header = '[' + group + ']';
    for (qsizetype i = 0; i < m_Lines.size(); ++i) {
        if (Text(m_Lines[i]).trimmed() == header)
            return i;
    }
    return -1;
}

// With several headers of the same name, the first one's group is changed.
void IniFileLines::SetValue(const QString& group, const QString& key, const QString& value)
{
    const QByteArray groupName = group.toUtf8();
    const QByteArray keyName = key.toUtf8();
    const QByteArray line = keyName + '=' + value.toUtf8();

    // The last line gets its end before anything follows it.
    const auto endLastLine = [this] {
        if (!m_Lines.isEmpty() && !m_Lines.last().endsWith('\n'))
            m_Lines.last() += m_LineEnd;
    };

    qsizetype header = GroupHeader(groupName);
    if (header < 0) {
        endLastLine();
        // A blank line separates the new group from what precedes it, unless the file is empty or
        // already ends with a blank line.
        if (!m_Lines.isEmpty() && !Text(m_Lines.last()).trimmed().isEmpty())
            m_Lines.append(m_LineEnd);
        m_Lines.append('[' + groupName + ']' + m_LineEnd);
        m_Lines.append(line + m_LineEnd);
        return;
    }

    bool set = false;
    qsizetype lastKey = header;
    qsizetype i = header + 1;
    // The scan goes on after a match, so each duplicate of the key in this group gets the new
    // value, and lastKey ends at the group's last key.
    for (; i < m_Lines.size() && !IsGroupHeader(Text(m_Lines[i])); ++i) {
        const QByteArray found = KeyOf(Text(m_Lines[i]));
        if (found.isEmpty())
            continue;
        lastKey = i;
        if (found == keyName) {
            const bool ended = m_Lines[i].endsWith('\n');
            m_Lines[i] = line + (ended ? m_LineEnd : QByteArray());
            set = true;
        }
    }
    if (set)
        return;
    // Only the file's last line can lack an end; without one the new key would run on from it. In
    // "[a]", "x=1", "", "[b]" a new y for a goes in at index 2, ahead of the blank line.
    if (lastKey == m_Lines.size() - 1)
        endLastLine();
    m_Lines.insert(lastKey + 1, line + m_LineEnd);
}

} // namespace guide
