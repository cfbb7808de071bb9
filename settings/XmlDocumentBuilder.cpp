#include "settings/XmlDocumentBuilder.h"

#include <QRegularExpression>

bool XmlDocumentBuilder::Token(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens)
{
    const bool first = m_bFirst;
    m_bFirst = false;
    switch (token) {
    case XmlMarkupTokens::Token::StartElement: {
        QDomElement element = m_Document.createElement(tokens.name().toString());
        for (const XmlMarkupTokens::Attribute& attribute : tokens.attributes()) {
            const QString name = attribute.name.toString();
            if (element.hasAttribute(name))
                return false;   // not well-formed: setContent says where
            element.setAttribute(name, attribute.value.toString());
        }
        Append(element);
        m_Current = element;
        ++m_Depth;
        return true;
    }
    case XmlMarkupTokens::Token::EndElement:
        --m_Depth;
        m_Current = m_Current.parentNode().toElement();
        return true;
    case XmlMarkupTokens::Token::Characters:
        if (tokens.isCDATA())
            return false;
        // The parser leaves out text of white space only, as QString::trimmed sees it.
        if (!tokens.isWhitespace() && !tokens.text().trimmed().isEmpty())
            Append(m_Document.createTextNode(tokens.text().toString()));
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

// The declaration as the parser keeps it: version, then encoding when given, in single
// quotes.
bool XmlDocumentBuilder::Declaration(QStringView data)
{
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

void XmlDocumentBuilder::Append(const QDomNode& node)
{
    if (m_Depth == 0)
        m_Document.appendChild(node);
    else
        m_Current.appendChild(node);
}
