/*
 * Turns a stream of markup tokens into DOM nodes, one call to Token for each. Token hangs a new
 * node under the innermost open element and moves m_Current and m_Depth as elements open and
 * close; inside a section left unbuilt it passes the token to Skip, which checks it and keeps
 * count of nesting but creates nothing. BuildSection later runs a second builder over such a
 * section's text to fill in its element. The first false ends the build, as the nodes made so far
 * are then incomplete.
 */
#include "settings/XmlDocumentBuilder.h"

#include <QRegularExpression>

namespace {

// Values longer than this are seldom repeated: each gets a string of its own.
constexpr qsizetype kSharedTextSize = 16;

} // namespace

std::size_t XmlDocumentBuilder::TextHash::operator()(QStringView text) const noexcept
{
    // FNV-1a over the UTF-16 units: the texts are short, and a process-seeded hash costs
    // several times as much for them.
    std::size_t hash = 14695981039346656037ULL;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 1099511628211ULL;
    return hash;
}

QString XmlDocumentBuilder::Shared(QStringView text)
{
    // A text of 16 units is looked up, one of 17 is not.
    if (text.size() > kSharedTextSize)
        return text.toString();
    // The transparent hash and comparison let the view be looked up as it is; a QString is made
    // only for a text not met before.
    const auto found = m_Shared.find(text);
    if (found != m_Shared.end())
        return *found;
    return *m_Shared.insert(text.toString()).first;
}

// The handle from ownerDocument refers to the document element lives in, so new nodes belong to
// it. With m_bFirst false, an XML declaration in a section is refused. The section's own start tag
// takes m_Depth to 1, so its children are at 2: levels 1 gives a placed depth of 2.
XmlDocumentBuilder::XmlDocumentBuilder(const QDomElement& element, int levels,
                                       std::vector<Placed>* placed)
    : m_Document(element.ownerDocument())
    , m_Current(element)
    , m_bFirst(false)
    , m_bSection(true)
    , m_nPlacedDepth(placed && levels > 0 ? levels + 1 : 0)
    , m_pPlaced(placed)
{
}

// Checked before an element is built, since setAttribute would silently replace the earlier value.
bool XmlDocumentBuilder::AttributeGivenTwice(const XmlMarkupTokens& tokens)
{
    const std::vector<XmlMarkupTokens::Attribute>& attributes = tokens.attributes();
    for (auto attribute = attributes.begin(); attribute != attributes.end(); ++attribute) {
        for (auto earlier = attributes.begin(); earlier != attribute; ++earlier) {
            if (earlier->name == attribute->name)
                return true;
        }
    }
    return false;
}

bool XmlDocumentBuilder::Skip(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens)
{
    switch (token) {
    case XmlMarkupTokens::Token::StartElement:
        ++m_nSkipping;
        return !AttributeGivenTwice(tokens);
    case XmlMarkupTokens::Token::EndElement:
        if (--m_nSkipping == 0) {
            // The section's end: its element stays without content.
            m_Unbuilt.back().end = tokens.characterOffset();
            // Undoes the increment made at the section's start tag. m_Current never moved into the
            // section, so it needs no step back.
            --m_Depth;
        }
        return true;
    case XmlMarkupTokens::Token::Characters:
        return !tokens.isCDATA();
    case XmlMarkupTokens::Token::Comment:
        return true;
    case XmlMarkupTokens::Token::ProcessingInstruction:
        return tokens.name().compare(u"xml", Qt::CaseInsensitive) != 0;
    case XmlMarkupTokens::Token::EndOfDocument:
    case XmlMarkupTokens::Token::Unhandled:
        return false;
    }
    return false;
}

bool XmlDocumentBuilder::Token(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens)
{
    // Saved before the overwrite, and ahead of the Skip branch, so that a section following a
    // skipped one starts where that one's end tag ended.
    const qsizetype previousEnd = m_PreviousEnd;
    m_PreviousEnd = tokens.characterOffset();
    if (m_nSkipping > 0)
        return Skip(token, tokens);
    const bool first = m_bFirst;
    m_bFirst = false;
    switch (token) {
    case XmlMarkupTokens::Token::StartElement: {
        if (AttributeGivenTwice(tokens))
            return false;   // not well-formed: setContent says where
        if (m_bSection && m_Depth == 0) {
            ++m_Depth;   // the section's own start tag: its element is there
            return true;
        }
        QDomElement element = m_Document.createElement(Shared(tokens.name()));
        for (const XmlMarkupTokens::Attribute& attribute : tokens.attributes())
            element.setAttribute(Shared(attribute.name), Shared(attribute.value));
        Append(element);
        ++m_Depth;
        // The end stays -1 until the end tag. Elements at one depth cannot nest, so the last entry
        // is then the one closing.
        if (m_nPlacedDepth > 0 && m_Depth == m_nPlacedDepth)
            m_pPlaced->push_back(Placed{element, previousEnd, -1});
        // Depth 2 is first reached by the document element's first child element. The comparison
        // with m_Current keeps the children of its later siblings from being taken for sections:
        // they are built in full.
        if (m_bLeaveSections && m_Depth == 2 && !m_bParentSeen) {
            m_bParentSeen = true;
        } else if (m_bLeaveSections && m_Depth == 3 && m_bParentSeen
                   && m_Current == m_Document.documentElement().firstChildElement()) {
            m_Unbuilt.push_back(Unbuilt{element, previousEnd, 0});
            m_nSkipping = 1;
            return true;
        }
        m_Current = element;
        return true;
    }
    case XmlMarkupTokens::Token::EndElement:
        // m_Depth still counts the element being closed, so this test comes before the decrement.
        if (m_nPlacedDepth > 0 && m_Depth == m_nPlacedDepth)
            m_pPlaced->back().end = tokens.characterOffset();
        --m_Depth;
        if (!(m_bSection && m_Depth == 0))
            m_Current = m_Current.parentNode().toElement();
        return true;
    case XmlMarkupTokens::Token::Characters:
        if (tokens.isCDATA())
            return false;
        // The parser leaves out text of white space only, as QString::trimmed sees it.
        if (!tokens.isWhitespace() && !tokens.text().trimmed().isEmpty())
            Append(m_Document.createTextNode(Shared(tokens.text())));
        return true;
    case XmlMarkupTokens::Token::Comment:
        Append(m_Document.createComment(tokens.text().toString()));
        return true;
    case XmlMarkupTokens::Token::ProcessingInstruction:
        if (tokens.name().compare(u"xml", Qt::CaseInsensitive) == 0)
            return first && tokens.name() == u"xml" && Declaration(tokens.text());
        Append(m_Document.createProcessingInstruction(tokens.name().toString(),
                                                      tokens.text().toString()));
        return true;
    case XmlMarkupTokens::Token::EndOfDocument:
        return true;
    case XmlMarkupTokens::Token::Unhandled:
        return false;
    }
    return false;
}

bool XmlDocumentBuilder::BuildSection(QStringView text, QDomElement element, int levels,
                                      std::vector<Placed>* placed)
{
    XmlMarkupTokens tokens(text);
    XmlDocumentBuilder builder(element, levels, placed);
    for (;;) {
        const XmlMarkupTokens::Token token = tokens.next();
        if (!builder.Token(token, tokens))
            return false;
        if (token == XmlMarkupTokens::Token::EndOfDocument)
            return true;
    }
}

// The declaration as the parser keeps it: version, then encoding when given, in single
// quotes.
bool XmlDocumentBuilder::Declaration(QStringView data)
{
    // Each closing quote must match its opening one. For example, version="1.0" encoding="UTF-8"
    // becomes version='1.0' encoding='UTF-8'; version 1.1 or a standalone does not match.
    static const QRegularExpression declaration(QStringLiteral(
        "^version\\s*=\\s*(['\"])(1\\.0)\\1(?:\\s+encoding\\s*=\\s*(['\"])([A-Za-z][A-Za-z0-9._-]*)\\3)?\\s*$"));
    const QRegularExpressionMatch match = declaration.match(data.toString());
    if (!match.hasMatch())
        return false;
    QString value = QStringLiteral("version='") + match.captured(2) + u'\'';
    if (match.hasCaptured(4))
        value += QStringLiteral(" encoding='") + match.captured(4) + u'\'';
    Append(m_Document.createProcessingInstruction(QStringLiteral("xml"), value));
    return true;
}

// Goes by the parent's depth, so Token calls it before counting a new element in m_Depth.
void XmlDocumentBuilder::Append(const QDomNode& node)
{
    if (m_Depth == 0)
        m_Document.appendChild(node);
    else
        m_Current.appendChild(node);
}
