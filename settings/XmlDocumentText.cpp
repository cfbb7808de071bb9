#include "settings/XmlDocumentText.h"

#include "settings/SettingsDocumentCache.h"
#include "settings/XmlAttributeOrder.h"
#include "settings/XmlCharacters.h"
#include "settings/XmlSectionTexts.h"

#include <QDomNamedNodeMap>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Deeper than this the writer leaves the document to the DOM writer rather than recurse on.
constexpr int kMaxDepth = 256;

// value appended to out as the writer writes it (XmlDocumentText::AppendEscaped), for either
// output.
template <class Out>
void AppendEscapedTo(Out& out, QStringView value, bool attribute, bool* allAllowed)
{
    const QChar* data = value.constData();
    const qsizetype size = value.size();
    qsizetype start = 0;
    bool surrogatesOrAbove = false;   // characters only XmlCharacters can judge
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u'>') {
            if (c >= 0xD800)
                surrogatesOrAbove = true;
            continue;
        }
        QLatin1String replacement;
        switch (c) {
        case u'<':
            replacement = QLatin1String("&lt;");
            break;
        case u'&':
            replacement = QLatin1String("&amp;");
            break;
        case u'"':
            if (!attribute)
                continue;
            replacement = QLatin1String("&quot;");
            break;
        case u'>':
            // Only where it would close "]]".
            if (i < 2 || data[i - 1] != u']' || data[i - 2] != u']')
                continue;
            replacement = QLatin1String("&gt;");
            break;
        case u'\r':
            replacement = QLatin1String("&#xd;");
            break;
        case u'\n':
            // An attribute's line ends and tabs would read back as spaces.
            if (!attribute)
                continue;
            replacement = QLatin1String("&#xa;");
            break;
        case u'\t':
            if (!attribute)
                continue;
            replacement = QLatin1String("&#x9;");
            break;
        default:
            if (c < 0x20)
                *allAllowed = false;   // a control character XML cannot hold
            continue;
        }
        out.Text(QStringView(data + start, i - start));
        out.Latin1(replacement);
        start = i + 1;
    }
    out.Text(QStringView(data + start, size - start));
    if (surrogatesOrAbove && *allAllowed && !XmlCharacters::AllAllowed(value))
        *allAllowed = false;
}

// The text written into a QString.
class Utf16Out {
public:
    static constexpr bool kKeepsSections = false;

    explicit Utf16Out(QString& text) : m_Text(text) {}

    void Latin1(QLatin1String text) { m_Text += text; }
    void Text(QStringView text) { m_Text += text; }
    void Spaces(qsizetype count) { m_Text.resize(m_Text.size() + count, QLatin1Char(' ')); }

    // Sections are kept only in UTF-8.
    void Kept(const ByteSlices&) {}
    std::size_t BeginSection() { return 0; }
    ByteSlices EndSection(std::size_t) { return {}; }

private:
    QString& m_Text;
};

// The text written in UTF-8 as slices: what the writer writes goes into arrays of its own, a
// reused section's kept text is taken as the slice it is, and the text of a section written
// afresh is kept as a slice of the array it was written into.
class Utf8Out {
public:
    static constexpr bool kKeepsSections = true;

    explicit Utf8Out(ByteSlices& bytes) : m_Bytes(bytes) {}
    ~Utf8Out() { Finish(); }

    void Latin1(QLatin1String text)
    {
        if (!text.isEmpty())
            std::memcpy(Room(text.size()), text.data(), size_t(text.size()));
    }
    void Text(QStringView text)
    {
        const char16_t* data = text.utf16();
        const qsizetype size = text.size();
        char16_t any = 0;
        for (qsizetype i = 0; i < size; ++i)
            any |= data[i];
        if (any >= 0x80) {
            const QByteArray utf8 = text.toUtf8();
            std::memcpy(Room(utf8.size()), utf8.constData(), size_t(utf8.size()));
            return;
        }
        char* out = Room(size);
        for (qsizetype i = 0; i < size; ++i)
            out[i] = char(data[i]);
    }
    void Spaces(qsizetype count)
    {
        if (count > 0)
            std::memset(Room(count), ' ', size_t(count));
    }

    // The kept text of a section, in place of writing it.
    void Kept(const ByteSlices& text)
    {
        Finish();
        m_Bytes.Append(text);
    }
    // Where a section starts: to be given to EndSection. Sections may lie in sections.
    std::size_t BeginSection()
    {
        Finish();
        return m_Bytes.Slices().size();
    }
    // The text written since the BeginSection that gave start: the slices it was written
    // into and the kept texts taken in it.
    ByteSlices EndSection(std::size_t start)
    {
        Finish();
        ByteSlices text;
        const std::vector<ByteSlices::Slice>& slices = m_Bytes.Slices();
        for (std::size_t i = start; i < slices.size(); ++i)
            text.Append(slices[i]);
        return text;
    }
    // What is written so far appended to the bytes.
    void Finish()
    {
        if (m_nUsed == 0)
            return;
        m_Fresh.truncate(m_nUsed);
        m_Bytes.Append(ByteSlices::Slice{std::move(m_Fresh), 0, m_nUsed});
        m_Fresh = QByteArray();
        m_pData = nullptr;
        m_nUsed = 0;
    }

private:
    // count bytes more, to be written at the pointer given.
    char* Room(qsizetype count)
    {
        if (m_nUsed + count > m_Fresh.size()) {
            // Grown by half at least, its start not written again.
            m_Fresh.resize(std::max({ m_nUsed + count, m_Fresh.size() + m_Fresh.size() / 2,
                                      kFirstRoom }));
            m_pData = m_Fresh.data();
        }
        char* at = m_pData + m_nUsed;
        m_nUsed += count;
        return at;
    }

    static constexpr qsizetype kFirstRoom = 4096;

    ByteSlices& m_Bytes;
    QByteArray m_Fresh;      // sized ahead: m_nUsed bytes of it written
    char* m_pData = nullptr;
    qsizetype m_nUsed = 0;
};

template <class Out>
class Writer {
public:
    Writer(int indent, Out& out, XmlSectionTexts* sections)
        : m_Indent(indent), m_Out(out), m_Sections(sections)
    {
    }

    bool survives() const { return m_bSurvives; }
    bool allAllowed() const { return m_bAllAllowed; }

    bool Document(const QDomDocument& document)
    {
        // A document type with a name is written by the DOM writer only.
        if (!document.doctype().name().isEmpty())
            return false;
        bool lastText = false;
        return Children(document.firstChild(), 0, &lastText);
    }

private:
    // Whether a node's neighbours are text nodes: the DOM writer indents and ends lines only
    // where no text would be changed by it.
    struct Neighbours {
        bool previousText = false;
        bool nextText = false;
    };

    // first and the siblings after it, each at depth. *lastText: whether the last is a text
    // node.
    bool Children(QDomNode node, int depth, bool* lastText)
    {
        if (node.isNull())
            return true;
        const QDomNode parent = node.parentNode();
        const bool sections = Out::kKeepsSections && m_Sections
            && m_Sections->IsSectionParent(parent);
        const bool outer = Out::kKeepsSections && m_Sections && !sections
            && m_Sections->IsOuterParent(parent);
        const bool entries = Out::kKeepsSections && m_Sections && !sections && !outer
            && m_Sections->IsEntryParent(parent);
        bool text = node.isText();
        Neighbours neighbours;
        while (true) {
            QDomNode next = node.nextSibling();
            const bool nextText = !next.isNull() && next.isText();
            neighbours.nextText = nextText;
            if (m_bSurvives && !Survives(node, neighbours.previousText))
                m_bSurvives = false;
            // Beside the sections' parent, every element but it is a section.
            const bool section = node.isElement()
                && (sections || entries || (outer && !m_Sections->IsSectionParent(node)));
            if (section) {
                if (!Section(node, depth, neighbours, entries ? Level::Entry : Level::Section))
                    return false;
            } else if (!Node(node, depth, neighbours)) {
                return false;
            }
            if (next.isNull())
                break;
            neighbours.previousText = text;
            text = nextText;
            node = std::move(next);
        }
        *lastText = text;
        return true;
    }

    // A section, or an entry of the section being written: its kept text when it may be
    // reused, else written and kept.
    enum class Level { Section, Entry };
    bool Section(const QDomNode& node, int depth, const Neighbours& neighbours, Level level)
    {
        const XmlSectionTexts::Section* kept = level == Level::Section
            ? m_Sections->Reusable(node, depth, neighbours.previousText, neighbours.nextText)
            : m_Sections->ReusableEntry(node, depth, neighbours.previousText, neighbours.nextText);
        if (kept) {
            m_Out.Kept(kept->text);
            m_bSurvives = m_bSurvives && kept->survives;
            m_bAllAllowed = m_bAllAllowed && kept->allAllowed;
            return true;
        }
        const bool survivesBefore = m_bSurvives;
        const bool allAllowedBefore = m_bAllAllowed;
        m_bSurvives = true;
        m_bAllAllowed = true;
        const std::size_t start = m_Out.BeginSection();
        if (!Node(node, depth, neighbours))
            return false;
        XmlSectionTexts::Section section;
        section.node = node;
        section.depth = depth;
        section.previousText = neighbours.previousText;
        section.nextText = neighbours.nextText;
        section.text = m_Out.EndSection(start);
        section.survives = m_bSurvives;
        section.allAllowed = m_bAllAllowed;
        if (level == Level::Section)
            m_Sections->Store(std::move(section));
        else
            m_Sections->StoreEntry(std::move(section));
        m_bSurvives = survivesBefore && m_bSurvives;
        m_bAllAllowed = allAllowedBefore && m_bAllAllowed;
        return true;
    }

    // The cache's rule of what reads back as written, but for text right after a processing
    // instruction: written here without a line end between them, it reads back as text does
    // anywhere else.
    static bool Survives(const QDomNode& node, bool previousIsText)
    {
        if (node.nodeType() == QDomNode::TextNode)
            return XmlCharacters::TextReadsBack(node.nodeValue(), previousIsText);
        return SettingsDocumentCache::NodeSurvives(node, previousIsText);
    }

    bool Node(const QDomNode& node, int depth, const Neighbours& neighbours)
    {
        switch (node.nodeType()) {
        case QDomNode::ElementNode:
            return Element(node.toElement(), depth, neighbours);
        case QDomNode::TextNode:
            return Text(node);
        case QDomNode::CDATASectionNode:
            // As the DOM writer writes it: as it stands, beside the text around it.
            m_Out.Latin1(QLatin1String("<![CDATA["));
            Plain(node.nodeValue());
            m_Out.Latin1(QLatin1String("]]>"));
            return true;
        case QDomNode::ProcessingInstructionNode: {
            const QDomProcessingInstruction instruction = node.toProcessingInstruction();
            m_Out.Latin1(QLatin1String("<?"));
            Plain(instruction.target());
            m_Out.Latin1(QLatin1String(" "));
            Plain(instruction.data());
            // The DOM writer ends the line here whatever follows. Text that follows would
            // read back starting with that line end, one more at every save: none before it.
            const bool textNext = node.nextSibling().nodeType() == QDomNode::TextNode;
            m_Out.Latin1(textNext ? QLatin1String("?>") : QLatin1String("?>\n"));
            return true;
        }
        case QDomNode::CommentNode:
            return Comment(node, depth, neighbours);
        default:
            return false;
        }
    }

    void Indent(int depth)
    {
        if (m_Indent >= 1)
            m_Out.Spaces(qsizetype(depth) * m_Indent);
    }

    bool Element(const QDomElement& element, int depth, const Neighbours& neighbours)
    {
        if (depth > kMaxDepth || !element.namespaceURI().isNull())
            return false;
        if (!neighbours.previousText)
            Indent(depth);
        const QString name = element.tagName();
        m_Out.Latin1(QLatin1String("<"));
        Plain(name);

        // The attributes in the settings files' order, not the DOM's, which follows the hash
        // seed.
        struct Attribute {
            int rank;
            QString name;
            QString value;
        };
        const QDomNamedNodeMap map = element.attributes();
        const int count = map.count();
        QVarLengthArray<Attribute, 8> attributes;
        std::optional<XmlAttributeOrder> order;
        bool inOrder = false;
        if (count > 1) {
            order.emplace(name);
            // An element with the template's attributes only: looked up by name in the
            // template's order, a hash lookup each, where the map's item by index walks the
            // hash from its start every time.
            const int ranked = order->Count();
            for (int rank = 0; rank < ranked && attributes.size() < count; ++rank) {
                const QStringView rankName = order->Name(rank);
                const QString attributeName = QString::fromRawData(rankName.constData(), rankName.size());
                const QDomAttr attribute = map.namedItem(attributeName).toAttr();
                if (attribute.isNull())
                    continue;
                if (!attribute.namespaceURI().isNull())
                    return false;
                attributes.append(Attribute{rank, attributeName, attribute.value()});
            }
            inOrder = attributes.size() == count;
            if (!inOrder)
                attributes.clear();   // others too: read by index and sorted below
        }
        for (int i = 0; !inOrder && i < count; ++i) {
            const QDomAttr attribute = map.item(i).toAttr();
            if (attribute.isNull() || !attribute.namespaceURI().isNull())
                return false;
            QString attributeName = attribute.name();
            const int rank = order ? order->Rank(attributeName) : 0;
            attributes.append(Attribute{rank, std::move(attributeName), attribute.value()});
        }
        if (count > 1 && !inOrder) {
            std::sort(attributes.begin(), attributes.end(), [](const Attribute& a, const Attribute& b) {
                return XmlAttributeOrder::Before(a.rank, a.name, b.rank, b.name);
            });
        }
        for (const Attribute& attribute : attributes) {
            // A name holding a character XML cannot hold is left out with its value (as the
            // reader of a settings file never looks for it): with the character left out instead,
            // the name could become another attribute's, written twice, and the file would not
            // parse again, or no name at all.
            if (!XmlCharacters::AllAllowed(attribute.name)) {
                m_bAllAllowed = false;
                continue;
            }
            m_Out.Latin1(QLatin1String(" "));
            Plain(attribute.name);
            m_Out.Latin1(QLatin1String("=\""));
            Escaped(attribute.value, true);
            m_Out.Latin1(QLatin1String("\""));
        }

        QDomNode first = element.firstChild();
        if (first.isNull()) {
            m_Out.Latin1(QLatin1String("/>"));
        } else {
            m_Out.Latin1(QLatin1String(">"));
            if (!first.isText())
                m_Out.Latin1(QLatin1String("\n"));
            bool lastText = false;
            if (!Children(std::move(first), depth + 1, &lastText))
                return false;
            if (!lastText)
                Indent(depth);
            m_Out.Latin1(QLatin1String("</"));
            m_Out.Text(name);
            m_Out.Latin1(QLatin1String(">"));
        }
        if (!neighbours.nextText)
            m_Out.Latin1(QLatin1String("\n"));
        return true;
    }

    bool Text(const QDomNode& node)
    {
        // Text outside an element has its quotes escaped too: left to the DOM writer.
        if (!node.parentNode().isElement())
            return false;
        Escaped(node.nodeValue(), false);
        return true;
    }

    bool Comment(const QDomNode& node, int depth, const Neighbours& neighbours)
    {
        if (!neighbours.previousText)
            Indent(depth);
        const QString value = node.nodeValue();
        m_Out.Latin1(QLatin1String("<!--"));
        Plain(value);
        if (value.endsWith(QLatin1Char('-')))
            m_Out.Latin1(QLatin1String(" "));
        m_Out.Latin1(QLatin1String("-->"));
        if (!neighbours.nextText)
            m_Out.Latin1(QLatin1String("\n"));
        return true;
    }

    // text as it stands.
    void Plain(const QString& text)
    {
        if (m_bAllAllowed && !XmlCharacters::AllAllowed(text))
            m_bAllAllowed = false;
        m_Out.Text(text);
    }

    void Escaped(const QString& value, bool attribute)
    {
        AppendEscapedTo(m_Out, value, attribute, &m_bAllAllowed);
    }

    const int m_Indent;
    Out& m_Out;
    XmlSectionTexts* const m_Sections;
    bool m_bSurvives = true;   // every node so far survives a round trip
    bool m_bAllAllowed = true; // every character so far can be held
};

} // namespace

void XmlDocumentText::AppendEscaped(QString& out, QStringView value, bool attribute,
                                    bool* allAllowed)
{
    Utf16Out text(out);
    AppendEscapedTo(text, value, attribute, allAllowed);
}

namespace {

// Compares what the writer would write with a text, piece by piece, writing nothing.
class MatchOut {
public:
    explicit MatchOut(QStringView text) : m_Text(text) {}

    void Latin1(QLatin1String piece) { Match(XmlCharacters::HoldsAt(m_Text, m_At, piece), piece.size()); }
    void Text(QStringView piece) { Match(XmlCharacters::HoldsAt(m_Text, m_At, piece), piece.size()); }

    bool Matches() const { return m_bMatches; }
    qsizetype Size() const { return m_At; }

private:
    void Match(bool matches, qsizetype size)
    {
        if (m_bMatches && matches)
            m_At += size;
        else
            m_bMatches = false;
    }

    QStringView m_Text;
    qsizetype m_At = 0;
    bool m_bMatches = true;
};

} // namespace

bool XmlDocumentText::StartsWithEscaped(QStringView text, QStringView value, bool attribute,
                                        qsizetype* size, bool* allAllowed)
{
    MatchOut match(text);
    AppendEscapedTo(match, value, attribute, allAllowed);
    *size = match.Size();
    return match.Matches();
}

namespace {

template <class Out>
bool WriteTo(const QDomDocument& document, int indent, Out& out,
             XmlDocumentText::Facts* facts, XmlSectionTexts* sections)
{
    if (indent < 0) {
        if (sections)
            sections->Clear();
        return false;   // no line ends: left to the DOM writer
    }
    if (sections)
        sections->BeginWrite();
    Writer<Out> writer(indent, out, sections);
    if (!writer.Document(document)) {
        if (sections)
            sections->Clear();   // some sections may be kept half written
        return false;
    }
    if (sections)
        sections->EndWrite();
    if (facts) {
        facts->survivesRoundTrip = writer.survives();
        facts->allCharactersAllowed = writer.allAllowed();
    }
    return true;
}

} // namespace

bool XmlDocumentText::Write(const QDomDocument& document, int indent, QString* text,
                            Facts* facts)
{
    text->clear();
    Utf16Out out(*text);
    return WriteTo(document, indent, out, facts, nullptr);
}

bool XmlDocumentText::WriteUtf8(const QDomDocument& document, int indent, ByteSlices* bytes,
                                Facts* facts, XmlSectionTexts* sections)
{
    bytes->Clear();
    bool written = false;
    {
        Utf8Out out(*bytes);
        written = WriteTo(document, indent, out, facts, sections);
    }
    if (!written)
        bytes->Clear();
    return written;
}

QString XmlDocumentText::ToString(const QDomDocument& document, int indent,
                                  std::optional<Facts>* facts)
{
    QString text;
    Facts found;
    if (Write(document, indent, &text, &found)) {
        if (facts)
            *facts = found;
        return text;
    }
    return document.toString(indent);
}
