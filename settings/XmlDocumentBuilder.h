#pragma once

// Builds a QDomDocument from the tokens of XmlMarkupTokens, node for node as
// QDomDocument::setContent builds it from the same text without namespace processing: the XML
// declaration as a processing instruction "xml", elements with their attributes in the file's
// order, text but for text of white space only, comments and processing instructions. A
// document holding anything else (CDATA, a declared standalone, an attribute given twice) is
// left to setContent: Token then gives false and the builder takes no more tokens.

#include "settings/XmlMarkupTokens.h"

#include <QDomDocument>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_set>

class XmlDocumentBuilder {
public:
    // Takes the token tokens just read; false when the document is left to setContent.
    bool Token(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens);
    // The document built, once the tokens reached the document's end.
    QDomDocument Document() const { return m_Document; }

private:
    // A short string as one shared QString for all its uses: a settings file names a few dozen
    // tags and attributes and holds a few dozen short values thousands of times each.
    QString Shared(QStringView text);

    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(QStringView text) const noexcept;
    };
    struct TextEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };

    bool Declaration(QStringView data);
    void Append(const QDomNode& node);

    QDomDocument m_Document;
    QDomElement m_Current;    // the innermost open element
    int m_Depth = 0;
    bool m_bFirst = true;     // no token taken yet
    std::unordered_set<QString, TextHash, TextEqual> m_Shared;
};
