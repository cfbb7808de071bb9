#include "settings/XmlSectionScan.h"

#include "settings/XmlCharacters.h"

#include "settings/XmlAttributeOrder.h"
#include "settings/XmlDocumentBuilder.h"
#include "settings/XmlDocumentText.h"
#include "settings/XmlMarkupTokens.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace {

// An element of the section being read, as the writer would write it.
struct Open {
    QString name;
    bool tagOpen = true;   // "<name attributes" written, neither ">" nor "/>" yet
    bool text = false;     // its one child is text
};

// The tokens of the document as the scan takes them, from either reader.
enum class Kind { StartElement, EndElement, Characters, Other };

// The scan proper: fed one token at a time, with the reader that read it. What the writer
// would write for the section being read is compared, piece by piece, with the text from the
// section's start on; nothing of it is written out.
class SectionFinder {
public:
    SectionFinder(const QString& text, int indent, int depthLimit,
                  std::vector<XmlSectionScan::Section>& sections)
        : m_Text(text), m_Indent(indent), m_DepthLimit(depthLimit), m_Sections(sections)
    {
        m_Sections.clear();
    }

    // false when an element nests deeper than the limit.
    template <class Reader>
    bool Token(Kind kind, const Reader& reader);

private:
    template <class Reader>
    bool StartElement(const Reader& reader, qsizetype before);
    void EndElement();
    template <class Reader>
    void Characters(const Reader& reader);

    // The writer's next piece, compared with the text at m_At; a piece that differs ends
    // the section's taking.
    void Expect(QLatin1String piece);
    void Expect(QStringView piece);
    void ExpectName(QStringView name);
    void ExpectSpaces(qsizetype count);
    void ExpectEscaped(QStringView value, bool attribute);
    void ExpectIndent(int depth) { ExpectSpaces(qsizetype(depth) * m_Indent); }

    // The name of the element the reader is at, kept until the element ends.
    static QString KeptName(const QXmlStreamReader& reader) { return reader.qualifiedName().toString(); }
    template <class Reader>
    static QString KeptName(const Reader& reader)
    {
        // A view into the text read, which outlives the scan: not copied.
        const QStringView name = reader.qualifiedName();
        return QString::fromRawData(name.constData(), name.size());
    }

    const QString& m_Text;
    const int m_Indent;
    const int m_DepthLimit;
    std::vector<XmlSectionScan::Section>& m_Sections;
    // Whether the current token is inside the section being read (below its element).
    bool InSection() const { return m_SectionDepth > 0 && m_Depth >= m_SectionDepth; }

    int m_Depth = 0;              // elements open
    bool m_bInParent = false;     // inside the section parent
    bool m_bParentSeen = false;   // the document element's first child element was met
    int m_Index = -1;             // of the section being read, among its parent's elements
    int m_OuterIndex = -1;        // of the document element's child element being read
    int m_SectionDepth = 0;       // of the section being read: 3 in the parent, 2 beside it
    bool m_bTaken = false;        // the section being read is still what the writer writes
    qsizetype m_Start = 0;        // of its text
    qsizetype m_At = 0;           // where the writer's text of it goes on in the text
    qsizetype m_TokenEnd = 0;     // where the current token ends
    qsizetype m_MarkupEnd = 0;    // where the last token but white space between elements ended
    std::vector<Open> m_Open;
};

void SectionFinder::Expect(QLatin1String piece)
{
    if (m_bTaken && XmlCharacters::HoldsAt(m_Text, m_At, piece))
        m_At += piece.size();
    else
        m_bTaken = false;
}

void SectionFinder::Expect(QStringView piece)
{
    if (m_bTaken && XmlCharacters::HoldsAt(m_Text, m_At, piece))
        m_At += piece.size();
    else
        m_bTaken = false;
}

void SectionFinder::ExpectName(QStringView name)
{
    // A character XML cannot hold, which Qt's reader lets through in a name, is left out by
    // the writer: such a section is written afresh.
    if (m_bTaken && !XmlCharacters::AllAllowed(name))
        m_bTaken = false;
    Expect(name);
}

void SectionFinder::ExpectSpaces(qsizetype count)
{
    if (!m_bTaken)
        return;
    const QStringView rest = QStringView(m_Text).sliced(m_At);
    if (rest.size() >= count
        && std::all_of(rest.begin(), rest.begin() + count, [](QChar c) { return c == u' '; }))
        m_At += count;
    else
        m_bTaken = false;
}

void SectionFinder::ExpectEscaped(QStringView value, bool attribute)
{
    if (!m_bTaken)
        return;
    qsizetype size = 0;
    bool allAllowed = true;
    // A character XML cannot hold is left out by the writer: such a section is written afresh.
    if (!XmlDocumentText::StartsWithEscaped(QStringView(m_Text).sliced(m_At), value, attribute,
                                            &size, &allAllowed)
        || !allAllowed) {
        m_bTaken = false;
        return;
    }
    m_At += size;
}

template <class Reader>
bool SectionFinder::Token(Kind kind, const Reader& reader)
{
    const qsizetype before = m_MarkupEnd;
    m_TokenEnd = reader.characterOffset();
    if (kind != Kind::Characters || !reader.isWhitespace() || reader.isCDATA())
        m_MarkupEnd = m_TokenEnd;
    switch (kind) {
    case Kind::StartElement:
        return StartElement(reader, before);
    case Kind::EndElement:
        EndElement();
        break;
    case Kind::Characters:
        Characters(reader);
        break;
    default:
        // Comments, processing instructions, references: the writer's to write.
        if (InSection())
            m_bTaken = false;
        break;
    }
    return true;
}

template <class Reader>
bool SectionFinder::StartElement(const Reader& reader, qsizetype before)
{
    const bool inSection = InSection();
    if (++m_Depth > m_DepthLimit)
        return false;
    if (m_Depth == 2)
        ++m_OuterIndex;
    if (m_Depth == 2 && !m_bParentSeen) {
        m_bParentSeen = true;
        m_bInParent = true;
        return true;
    }
    // A device in the parent, or an element beside the parent (the application list, its
    // notes, the radial menu).
    const bool outer = m_Depth == 2 && !m_bInParent;
    if ((m_bInParent && m_Depth == 3) || outer) {
        if (!outer)
            ++m_Index;
        m_SectionDepth = m_Depth;
        m_Open.clear();
        // The section's text starts at its indentation.
        const qsizetype bracket = m_Text.indexOf(QLatin1Char('<'), before);
        m_Start = bracket - qsizetype(m_Depth - 1) * m_Indent;
        m_At = m_Start;
        m_bTaken = m_Start >= before;
    } else if (!inSection || !m_bTaken) {
        return true;
    }
    if (!m_Open.empty()) {
        Open& parent = m_Open.back();
        if (parent.text) {
            m_bTaken = false;   // text beside elements
            return true;
        }
        if (parent.tagOpen) {
            Expect(QLatin1String(">\n"));
            parent.tagOpen = false;
        }
    }
    ExpectIndent(m_Depth - 1);
    const QString name = KeptName(reader);
    Expect(QLatin1String("<"));
    ExpectName(name);
    // The writer writes the attributes in the settings files' order: one in another order in
    // the file is not what it writes.
    std::optional<XmlAttributeOrder> order;
    QStringView previous;
    int previousRank = 0;
    for (const auto& attribute : reader.attributes()) {
        if (!m_bTaken)
            break;
        const QStringView current = attribute.qualifiedName();
        if (!previous.isNull()) {
            if (!order) {
                order.emplace(name);
                previousRank = order->Rank(previous);
            }
            const int rank = order->Rank(current, previousRank + 1);
            if (!XmlAttributeOrder::Before(previousRank, previous, rank, current))
                m_bTaken = false;
            previousRank = rank;
        }
        previous = current;
        Expect(QLatin1String(" "));
        ExpectName(current);
        Expect(QLatin1String("=\""));
        ExpectEscaped(attribute.value(), true);
        Expect(QLatin1String("\""));
    }
    if (m_bTaken)
        m_Open.push_back(Open{name, true, false});
    return true;
}

void SectionFinder::EndElement()
{
    --m_Depth;
    if (m_Depth == 1 && m_bInParent) {
        m_bInParent = false;
        m_SectionDepth = 0;
        return;
    }
    if (m_SectionDepth == 0 || m_Depth < m_SectionDepth - 1 || !m_bTaken)
        return;
    const Open element = m_Open.back();
    m_Open.pop_back();
    if (element.tagOpen) {
        Expect(QLatin1String("/>\n"));
    } else {
        if (!element.text)
            ExpectIndent(m_Depth);
        Expect(QLatin1String("</"));
        Expect(QStringView(element.name));
        Expect(QLatin1String(">\n"));
    }
    if (m_Depth == m_SectionDepth - 1) {
        // The section's end: its text in the file, up to the line end after it.
        const qsizetype end = m_TokenEnd + 1;
        const bool outer = m_SectionDepth == 2;
        if (m_bTaken && m_At == end) {
            XmlSectionScan::Section section;
            section.index = outer ? m_OuterIndex : m_Index;
            section.start = m_Start;
            section.size = end - m_Start;
            section.outer = outer;
            m_Sections.push_back(section);
        }
    }
}

template <class Reader>
void SectionFinder::Characters(const Reader& reader)
{
    const bool inSection = InSection();
    if (reader.isWhitespace() && !reader.isCDATA()) {
        // The parser drops white space between elements; beside an element's text it
        // would be part of that text.
        if (inSection && m_bTaken && m_Open.back().text)
            m_bTaken = false;
        return;
    }
    if (m_bInParent && m_Depth == 2) {
        m_Sections.clear();   // text beside the sections: neighbours the scan does not judge
        m_Index = -1;
        m_bInParent = false;
        m_SectionDepth = 0;
        return;
    }
    if (!inSection || !m_bTaken)
        return;
    if (reader.isCDATA() || !m_Open.back().tagOpen) {
        m_bTaken = false;
        return;
    }
    Expect(QLatin1String(">"));
    m_Open.back().tagOpen = false;
    m_Open.back().text = true;
    ExpectEscaped(reader.text(), false);
}

// XmlMarkupTokens with the names of QXmlStreamReader, for the finder.
class FastReader {
public:
    struct Attribute {
        const XmlMarkupTokens::Attribute& attribute;
        QStringView qualifiedName() const { return attribute.name; }
        QStringView value() const { return attribute.value; }
    };
    class Attributes {
    public:
        explicit Attributes(const std::vector<XmlMarkupTokens::Attribute>& list) : m_List(list) {}
        struct Iterator {
            std::vector<XmlMarkupTokens::Attribute>::const_iterator at;
            Attribute operator*() const { return Attribute{*at}; }
            Iterator& operator++() { ++at; return *this; }
            bool operator!=(const Iterator& other) const { return at != other.at; }
        };
        Iterator begin() const { return {m_List.begin()}; }
        Iterator end() const { return {m_List.end()}; }

    private:
        const std::vector<XmlMarkupTokens::Attribute>& m_List;
    };

    explicit FastReader(const XmlMarkupTokens& tokens) : m_Tokens(tokens) {}
    qsizetype characterOffset() const { return m_Tokens.characterOffset(); }
    bool isWhitespace() const { return m_Tokens.isWhitespace(); }
    bool isCDATA() const { return m_Tokens.isCDATA(); }
    QStringView qualifiedName() const { return m_Tokens.name(); }
    Attributes attributes() const { return Attributes(m_Tokens.attributes()); }
    QStringView text() const { return m_Tokens.text(); }

private:
    const XmlMarkupTokens& m_Tokens;
};

enum class FastRead { Read, TooDeep, Unhandled };

// builder: takes the tokens too, until it leaves the document to setContent (building false).
FastRead ReadFast(const QString& text, SectionFinder& finder, XmlDocumentBuilder* builder,
                  bool& building)
{
    XmlMarkupTokens tokens(text);
    const FastReader reader(tokens);
    building = builder != nullptr;
    for (;;) {
        Kind kind = Kind::Other;
        const XmlMarkupTokens::Token token = tokens.next();
        if (building)
            building = builder->Token(token, tokens);
        switch (token) {
        case XmlMarkupTokens::Token::StartElement:
            kind = Kind::StartElement;
            break;
        case XmlMarkupTokens::Token::EndElement:
            kind = Kind::EndElement;
            break;
        case XmlMarkupTokens::Token::Characters:
            kind = Kind::Characters;
            break;
        case XmlMarkupTokens::Token::Comment:
        case XmlMarkupTokens::Token::ProcessingInstruction:
            break;
        case XmlMarkupTokens::Token::EndOfDocument:
            return FastRead::Read;
        case XmlMarkupTokens::Token::Unhandled:
            return FastRead::Unhandled;
        }
        if (!finder.Token(kind, reader))
            return FastRead::TooDeep;
    }
}

Kind KindOf(QXmlStreamReader::TokenType token)
{
    switch (token) {
    case QXmlStreamReader::StartElement:
        return Kind::StartElement;
    case QXmlStreamReader::EndElement:
        return Kind::EndElement;
    case QXmlStreamReader::Characters:
        return Kind::Characters;
    default:
        return Kind::Other;
    }
}

} // namespace

bool XmlSectionScan::BuildOthers(const QString& text,
                                 const std::vector<XmlDocumentBuilder::Unbuilt>& unbuilt)
{
    // The sections found stay unbuilt; every other was left unbuilt by the builder all the
    // same, and is built now from its text.
    // The sections beside the parent come after the parent's own, and are built.
    const auto parentEnd = std::find_if(m_Sections.begin(), m_Sections.end(),
                                        [](const Section& s) { return s.outer; });
    auto section = m_Sections.begin();
    for (std::size_t index = 0; index < unbuilt.size(); ++index) {
        while (section != parentEnd && std::size_t(section->index) < index)
            ++section;
        if (section != parentEnd && std::size_t(section->index) == index) {
            section->unbuilt = true;
            continue;
        }
        const XmlDocumentBuilder::Unbuilt& other = unbuilt[index];
        if (!XmlDocumentBuilder::BuildSection(
                QStringView(text).sliced(other.start, other.end - other.start), other.element)) {
            for (Section& found : m_Sections)
                found.unbuilt = false;   // the document is left to setContent, built whole
            return false;
        }
    }
    return true;
}

void XmlSectionScan::FindBytes(const QString& text)
{
    qsizetype at = 0;
    qsizetype byteAt = 0;
    for (Section& section : m_Sections) {
        byteAt += XmlCharacters::Utf8Size(QStringView(text).sliced(at, section.start - at));
        section.byteStart = byteAt;
        section.byteSize = XmlCharacters::Utf8Size(QStringView(text).sliced(section.start, section.size));
        at = section.start + section.size;
        byteAt += section.byteSize;
    }
}

bool XmlSectionScan::Read(const QString& text, int indent, int depthLimit, Tokens tokens)
{
    return Read(text, indent, depthLimit, tokens, nullptr, nullptr);
}

bool XmlSectionScan::ReadAndBuild(const QString& text, int indent, int depthLimit,
                                  QDomDocument& document, bool& built)
{
    return Read(text, indent, depthLimit, Tokens::Own, &document, &built);
}

bool XmlSectionScan::Read(const QString& text, int indent, int depthLimit, Tokens tokens,
                          QDomDocument* document, bool* built)
{
    if (built)
        *built = false;
    // The plain XML of a settings file is read by a tokenizer of its own, several times faster
    // than QXmlStreamReader; anything it does not read is read again by QXmlStreamReader.
    if (tokens == Tokens::Own) {
        SectionFinder finder(text, indent, depthLimit, m_Sections);
        std::optional<XmlDocumentBuilder> builder;
        if (document) {
            builder.emplace();
            if (m_bLeaveUnbuilt)
                builder->LeaveSectionsUnbuilt();
        }
        bool building = false;
        switch (ReadFast(text, finder, builder ? &*builder : nullptr, building)) {
        case FastRead::Read:
            FindBytes(text);
            if (building && BuildOthers(text, builder->UnbuiltSections())) {
                *document = builder->Document();
                *built = true;
            }
            return true;
        case FastRead::TooDeep:
            m_Sections.clear();
            return false;
        case FastRead::Unhandled:
            break;
        }
    }
    SectionFinder finder(text, indent, depthLimit, m_Sections);
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (!finder.Token(KindOf(reader.readNext()), reader)) {
            m_Sections.clear();
            return false;
        }
    }
    if (reader.hasError())
        m_Sections.clear();
    FindBytes(text);
    return true;
}
