#pragma once

// Builds a QDomDocument from the tokens of XmlMarkupTokens, node for node as
// QDomDocument::setContent builds it from the same text without namespace processing: the XML
// declaration as a processing instruction "xml", elements with their attributes in the file's
// order, text but for text of white space only, comments and processing instructions. A
// document holding anything else (CDATA, a declared standalone, an attribute given twice) is
// left to setContent: Token then gives false and the builder takes no more tokens.
//
// Sections (the element children of the document element's first child element: the devices
// under Config) may be left unbuilt: each is then an element with its attributes only, and
// its content is built later from its text, by a builder made for that element. The tokens
// inside an unbuilt section are still judged as they would be for building.

#include "settings/XmlMarkupTokens.h"

#include <QDomDocument>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <unordered_set>
#include <vector>

class XmlDocumentBuilder {
public:
    // A section left unbuilt: its element, and where its text (from the end of the token
    // before it to the end of its end tag) is in the text read.
    struct Unbuilt {
        QDomElement element;
        qsizetype start = 0;
        qsizetype end = 0;
    };

    // An element built inside a section, and where its text is in the section's text: from
    // the end of the token before its start tag to the end of its end tag.
    struct Placed {
        QDomElement element;
        qsizetype start = 0;
        qsizetype end = 0;
    };

    XmlDocumentBuilder() = default;
    // Builds the content of a section into element, which stands for the section: from the
    // tokens of the section's text, whose own start and end tags are passed over. With
    // placed, the elements levels below the section (1: its children) are put there with
    // their places, in document order.
    explicit XmlDocumentBuilder(const QDomElement& element, int levels = 0,
                                std::vector<Placed>* placed = nullptr);

    // Leaves the content of the sections unbuilt.
    void LeaveSectionsUnbuilt() { m_bLeaveSections = true; }

    // Takes the token tokens just read; false when the document is left to setContent.
    bool Token(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens);
    // The document built, once the tokens reached the document's end.
    QDomDocument Document() const { return m_Document; }
    // The sections left unbuilt, in document order.
    const std::vector<Unbuilt>& UnbuiltSections() const { return m_Unbuilt; }

    // Builds the content of element from text, the text of the section it stands for (its
    // indentation, start tag, content and end tag). False when text holds anything the
    // builder leaves to setContent; element may then hold part of the content.
    static bool BuildSection(QStringView text, QDomElement element, int levels = 0,
                             std::vector<Placed>* placed = nullptr);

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
    // The token inside an unbuilt section: judged only.
    bool Skip(XmlMarkupTokens::Token token, const XmlMarkupTokens& tokens);
    static bool AttributeGivenTwice(const XmlMarkupTokens& tokens);

    QDomDocument m_Document;
    QDomElement m_Current;    // the innermost open element
    int m_Depth = 0;
    bool m_bFirst = true;     // no token taken yet
    bool m_bSection = false;  // building one section's content (the first constructor)
    bool m_bLeaveSections = false;
    bool m_bParentSeen = false;     // the section parent was met
    int m_nSkipping = 0;            // elements open inside an unbuilt section (0: not in one)
    qsizetype m_PreviousEnd = 0;    // where the token before the current one ended
    std::vector<Unbuilt> m_Unbuilt;
    int m_nPlacedDepth = 0;         // m_Depth inside the placed elements (0: none placed)
    std::vector<Placed>* m_pPlaced = nullptr;
    std::unordered_set<QString, TextHash, TextEqual> m_Shared;
};
