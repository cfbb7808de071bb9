#pragma once

// A tokenizer for the plain XML that settings files hold: elements, attributes in either
// quotes, text with the five predefined entities and character references, CDATA sections,
// comments and processing instructions. It reads a document in one pass over its text and
// builds nothing, for the scans that read a whole file before it is parsed.
//
// Anything else (a document type declaration, an entity it does not know, markup it cannot
// read, an end tag that does not match, a second document element, a name beyond ASCII or
// with a ":") gives Unhandled, and so does everything that is no well-formed XML: a name
// holding a character no name may hold, a character XML cannot hold (NUL and the other
// control characters, U+FFFE, U+FFFF, a lone surrogate) anywhere, "]]>" in text. The caller
// then reads the document with QXmlStreamReader, which judges every case: a text this reader
// takes whole is one QDomDocument::setContent takes too. Tokens before that point are what
// QXmlStreamReader gives for the same text (line ends as line feeds in text, comments,
// processing instructions and CDATA), but for text: one Characters token for the whole text
// between two pieces of markup.

#include <QString>
#include <QStringView>

#include <vector>

class XmlMarkupTokens {
public:
    enum class Token {
        StartElement, EndElement, Characters, Comment, ProcessingInstruction, EndOfDocument, Unhandled
    };

    struct Attribute {
        QStringView name;
        QStringView value;   // references resolved, white space normalised
    };

    explicit XmlMarkupTokens(QStringView text);

    Token next();

    // Of the last token.
    QStringView name() const { return m_Name; }   // elements, a processing instruction's target
    const std::vector<Attribute>& attributes() const { return m_Attributes; }
    // Characters (references resolved), a comment's text, a processing instruction's data.
    QStringView text() const { return m_Text; }
    bool isWhitespace() const { return m_bWhitespace; }
    bool isCDATA() const { return m_bCData; }
    qsizetype characterOffset() const { return m_Offset; }   // where the token ends

private:
    Token StartTag();
    Token EndTag();
    Token Markup();
    Token Characters(qsizetype end);
    // The name at m_Offset; empty when there is none.
    QStringView ReadName();
    void SkipSpace();
    // raw with references resolved and line ends as the parser gives them (attribute:
    // white space as one space each), into storage; false for a reference it does not know.
    bool Resolve(QStringView raw, bool attribute, QString& storage, QStringView& out);

    QStringView m_Input;
    qsizetype m_Offset = 0;
    std::vector<QStringView> m_Open;   // names of the open elements
    bool m_bRootClosed = false;
    bool m_bPendingEnd = false;        // "<x/>" gave its start; its end comes next

    QStringView m_Name;
    std::vector<Attribute> m_Attributes;
    std::vector<QString> m_Resolved;   // resolved attribute values, by attribute
    QString m_ResolvedText;
    QStringView m_Text;
    bool m_bWhitespace = false;
    bool m_bCData = false;
};
