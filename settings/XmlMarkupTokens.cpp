#include "settings/XmlMarkupTokens.h"

#include "settings/XmlCharacters.h"

#include <algorithm>
#include <array>

namespace {

bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The names this reader takes: an ASCII letter or "_", then ASCII letters, digits, "_", "-"
// and ".". A name that goes on with any other character (":", a letter beyond ASCII, or one
// that no name may hold, such as "[" or "|") is not read here: the character after the name
// is then none the markup expects, and the token is Unhandled.
constexpr bool StartsName(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// The characters of a name after its first, by ASCII code.
constexpr std::array<bool, 128> kInName = [] {
    std::array<bool, 128> table{};
    for (char16_t c = 0; c < 128; ++c)
        table[c] = StartsName(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
    return table;
}();

bool InName(char16_t c)
{
    return c < kInName.size() && kInName[c];
}

// Whether text holds only characters XML allows (XmlCharacters), the common ones looked at
// first.
bool AllowedCharacters(QStringView text)
{
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x20 && u < 0xD800) || u == u'\n' || u == u'\t' || u == u'\r';
    });
    return plain || XmlCharacters::AllAllowed(text);
}

// raw with its line ends as the parser gives them (CR LF and a lone CR as LF), in storage
// when it holds a CR.
QStringView WithLineFeeds(QStringView raw, QString& storage)
{
    if (!raw.contains(u'\r'))
        return raw;
    storage.resize(0);
    storage.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'\r') {
            storage += raw[i];
            continue;
        }
        if (i + 1 < raw.size() && raw[i + 1] == u'\n')
            ++i;
        storage += u'\n';
    }
    return storage;
}

// The character of a reference's body ("amp", "#65", "#x41"); 0 when it is none this reader
// resolves.
char32_t Referenced(QStringView body)
{
    if (body == u"amp")
        return U'&';
    if (body == u"lt")
        return U'<';
    if (body == u"gt")
        return U'>';
    if (body == u"quot")
        return U'"';
    if (body == u"apos")
        return U'\'';
    if (body.size() < 2 || body.front() != u'#')
        return 0;
    const bool hex = body[1] == u'x';
    const QStringView digits = body.sliced(hex ? 2 : 1);
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    // Characters XML can hold: tab, line feed, carriage return, and from space on, but for
    // the surrogates and the two non-characters at the end of the first plane.
    const bool allowed = code == 0x9 || code == 0xA || code == 0xD
        || (code >= 0x20 && code <= 0xD7FF) || (code >= 0xE000 && code <= 0xFFFD)
        || (code >= 0x10000 && code <= 0x10FFFF);
    if (!ok || !allowed || !digits.front().isLetterOrNumber())
        return 0;
    return char32_t(code);
}

} // namespace

XmlMarkupTokens::XmlMarkupTokens(QStringView text)
    : m_Input(text)
{
}

XmlMarkupTokens::Token XmlMarkupTokens::next()
{
    m_Attributes.clear();
    m_bWhitespace = false;
    m_bCData = false;
    if (m_bPendingEnd) {
        m_bPendingEnd = false;
        m_Open.pop_back();
        if (m_Open.empty())
            m_bRootClosed = true;
        return Token::EndElement;
    }
    if (m_Offset >= m_Input.size())
        return m_Open.empty() && m_bRootClosed ? Token::EndOfDocument : Token::Unhandled;
    if (m_Input[m_Offset] != u'<') {
        // Mostly a line end and the next line's indentation: looked through here rather than
        // by indexOf, whose call costs more than such a short run.
        qsizetype end = m_Offset + 1;
        const QChar* data = m_Input.data();
        while (end < m_Input.size() && data[end] != u'<')
            ++end;
        return Characters(end);
    }
    if (m_Offset + 1 >= m_Input.size())
        return Token::Unhandled;
    switch (m_Input[m_Offset + 1].unicode()) {
    case u'/':
        return EndTag();
    case u'?':
    case u'!':
        return Markup();
    default:
        return StartTag();
    }
}

XmlMarkupTokens::Token XmlMarkupTokens::Characters(qsizetype end)
{
    const QStringView raw = m_Input.sliced(m_Offset, end - m_Offset);
    m_Offset = end;
    m_bWhitespace = std::all_of(raw.begin(), raw.end(), [](QChar c) { return IsSpace(c.unicode()); });
    if (m_bWhitespace) {
        m_Text = raw;
        return Token::Characters;
    }
    if (m_Open.empty())
        return Token::Unhandled;   // text outside the document element
    return Resolve(raw, false, m_ResolvedText, m_Text) ? Token::Characters : Token::Unhandled;
}

XmlMarkupTokens::Token XmlMarkupTokens::Markup()
{
    const QStringView rest = m_Input.sliced(m_Offset);
    if (rest.startsWith(u"<?")) {
        const qsizetype base = m_Offset;
        const qsizetype end = base + rest.indexOf(u"?>", 2);
        if (end < base)
            return Token::Unhandled;
        m_Offset = base + 2;
        m_Name = ReadName();
        const qsizetype afterName = m_Offset;
        SkipSpace();
        if (m_Name.isEmpty() || m_Offset > end || (m_Offset == afterName && m_Offset != end))
            return Token::Unhandled;   // no target, or one that runs into its data
        const QStringView data = m_Input.sliced(m_Offset, end - m_Offset);
        m_Offset = end + 2;
        if (!AllowedCharacters(data))
            return Token::Unhandled;
        m_Text = WithLineFeeds(data, m_ResolvedText);
        return Token::ProcessingInstruction;
    }
    if (rest.startsWith(u"<!--")) {
        const qsizetype end = rest.indexOf(u"-->", 4);
        if (end < 0)
            return Token::Unhandled;
        const QStringView comment = rest.sliced(4, end - 4);
        m_Offset += end + 3;
        if (comment.contains(u"--") || comment.endsWith(u'-') || !AllowedCharacters(comment))
            return Token::Unhandled;   // not allowed in a comment
        m_Text = WithLineFeeds(comment, m_ResolvedText);
        return Token::Comment;
    }
    constexpr QStringView kCDataStart = u"<![CDATA[";
    if (rest.startsWith(kCDataStart) && !m_Open.empty()) {
        const qsizetype found = rest.indexOf(u"]]>", kCDataStart.size());
        if (found < 0)
            return Token::Unhandled;
        const QStringView content = rest.sliced(kCDataStart.size(), found - kCDataStart.size());
        m_bCData = true;
        m_Offset += found + 3;
        if (!AllowedCharacters(content))
            return Token::Unhandled;
        m_Text = WithLineFeeds(content, m_ResolvedText);
        return Token::Characters;
    }
    return Token::Unhandled;   // a document type declaration, or no markup at all
}

QStringView XmlMarkupTokens::ReadName()
{
    const qsizetype start = m_Offset;
    if (start >= m_Input.size() || !StartsName(m_Input[start].unicode()))
        return {};
    qsizetype end = start + 1;
    while (end < m_Input.size() && InName(m_Input[end].unicode()))
        ++end;
    m_Offset = end;
    return m_Input.sliced(start, end - start);
}

void XmlMarkupTokens::SkipSpace()
{
    while (m_Offset < m_Input.size() && IsSpace(m_Input[m_Offset].unicode()))
        ++m_Offset;
}

XmlMarkupTokens::Token XmlMarkupTokens::StartTag()
{
    if (m_bRootClosed)
        return Token::Unhandled;   // a second document element
    ++m_Offset;
    m_Name = ReadName();
    if (m_Name.isEmpty())
        return Token::Unhandled;
    std::size_t count = 0;
    for (;;) {
        const qsizetype beforeSpace = m_Offset;
        SkipSpace();
        if (m_Offset >= m_Input.size())
            return Token::Unhandled;
        const char16_t c = m_Input[m_Offset].unicode();
        if (c == u'>' || (c == u'/' && m_Offset + 1 < m_Input.size() && m_Input[m_Offset + 1] == u'>')) {
            m_Offset += c == u'>' ? 1 : 2;
            m_bPendingEnd = c == u'/';
            break;
        }
        if (m_Offset == beforeSpace)
            return Token::Unhandled;   // attributes are set apart by white space
        const QStringView name = ReadName();
        SkipSpace();
        if (name.isEmpty() || m_Offset >= m_Input.size() || m_Input[m_Offset] != u'=')
            return Token::Unhandled;
        ++m_Offset;
        SkipSpace();
        if (m_Offset >= m_Input.size())
            return Token::Unhandled;
        const char16_t quote = m_Input[m_Offset].unicode();
        if (quote != u'"' && quote != u'\'')
            return Token::Unhandled;
        // The value up to its quote, in one pass that also sees whether it holds anything to
        // resolve or to check (a reference, a character below space, a surrogate or above)
        // or a "<", which no value may hold.
        const QChar* data = m_Input.data();
        qsizetype end = m_Offset + 1;
        bool plain = true;
        for (; end < m_Input.size(); ++end) {
            const char16_t c = data[end].unicode();
            if (c == quote)
                break;
            if (c < 0x20 || c == u'&' || c == u'<' || c >= 0xD800)
                plain = false;
        }
        if (end >= m_Input.size())
            return Token::Unhandled;
        const QStringView raw = m_Input.sliced(m_Offset + 1, end - m_Offset - 1);
        m_Offset = end + 1;
        Attribute attribute{name, raw};
        if (!plain) {
            if (raw.contains(QChar(u'<')))
                return Token::Unhandled;
            if (m_Resolved.size() <= count)
                m_Resolved.resize(count + 1);
            if (!Resolve(raw, true, m_Resolved[count], attribute.value))
                return Token::Unhandled;
        }
        m_Attributes.push_back(attribute);
        ++count;
    }
    m_Open.push_back(m_Name);
    return Token::StartElement;
}

XmlMarkupTokens::Token XmlMarkupTokens::EndTag()
{
    m_Offset += 2;
    m_Name = ReadName();
    SkipSpace();
    if (m_Name.isEmpty() || m_Open.empty() || m_Open.back() != m_Name
        || m_Offset >= m_Input.size() || m_Input[m_Offset] != u'>') {
        return Token::Unhandled;
    }
    ++m_Offset;
    m_Open.pop_back();
    if (m_Open.empty())
        m_bRootClosed = true;
    return Token::EndElement;
}

bool XmlMarkupTokens::Resolve(QStringView raw, bool attribute, QString& storage, QStringView& out)
{
    // References, line ends and (in an attribute) white space to resolve, and the characters
    // to check: those below space, the surrogates and above, and the "]" of "]]>". (Text
    // holding a line feed or a tab is only copied as it stands.)
    const auto special = [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x20 || u == u'&' || u == u']' || u >= 0xD800;
    };
    if (std::none_of(raw.begin(), raw.end(), special)) {
        out = raw;
        return true;
    }
    if (!AllowedCharacters(raw) || (!attribute && raw.contains(u"]]>")))
        return false;   // not well-formed: the parser says where
    storage.resize(0);
    storage.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'&') {
            const qsizetype end = raw.indexOf(u';', i + 1);
            if (end < 0)
                return false;
            const char32_t referenced = Referenced(raw.sliced(i + 1, end - i - 1));
            if (referenced == 0)
                return false;
            const char32_t characters[] = {referenced};
            storage += QString::fromUcs4(characters, 1);
            i = end;
        } else if (c == u'\r') {
            // A line ends in a line feed, whatever ended it in the file.
            if (i + 1 < raw.size() && raw[i + 1] == u'\n')
                ++i;
            storage += attribute ? u' ' : u'\n';
        } else if (attribute && (c == u'\n' || c == u'\t')) {
            storage += u' ';
        } else {
            storage += c;
        }
    }
    out = storage;
    return true;
}
