#include "settings/XmlSectionScan.h"

#include "settings/XmlCharacters.h"
#include "settings/XmlDocumentText.h"

#include <QXmlStreamReader>

namespace {

// An element of the section being read, as the writer would write it.
struct Open {
    QString name;
    bool tagOpen = true;   // "<name attributes" written, neither ">" nor "/>" yet
    bool text = false;     // its one child is text
};

// value escaped as the writer escapes it; false for a character the writer leaves to the
// DOM writer or XML cannot hold.
bool AppendEscaped(QString& out, QStringView value, bool attribute)
{
    bool allAllowed = true;
    return XmlDocumentText::AppendEscaped(out, value.toString(), attribute, &allAllowed) && allAllowed;
}

void AppendIndent(QString& out, int depth, int indent)
{
    out.resize(out.size() + qsizetype(depth) * indent, QLatin1Char(' '));
}

} // namespace

bool XmlSectionScan::Read(const QString& text, int indent, int depthLimit)
{
    m_Sections.clear();
    QXmlStreamReader reader(text);
    reader.setNamespaceProcessing(false);
    int depth = 0;              // elements open
    bool inParent = false;      // inside the section parent
    bool parentSeen = false;    // the document element's first child element was met
    int index = -1;             // of the section being read
    bool taken = false;         // the section being read is still what the writer writes
    qsizetype start = 0;        // of its text
    qsizetype tokenEnd = 0;     // where the current token ends
    qsizetype markupEnd = 0;    // where the last token but white space between elements ended
    QString written;
    std::vector<Open> open;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        const qsizetype before = markupEnd;
        tokenEnd = reader.characterOffset();
        if (token != QXmlStreamReader::Characters || !reader.isWhitespace() || reader.isCDATA())
            markupEnd = tokenEnd;
        const bool inSection = inParent && index >= 0 && depth >= 3;
        switch (token) {
        case QXmlStreamReader::StartElement: {
            if (++depth > depthLimit)
                return false;
            if (depth == 2 && !parentSeen) {
                parentSeen = true;
                inParent = true;
                break;
            }
            if (inParent && depth == 3) {
                ++index;
                written.resize(0);   // keeps its room for the next section
                open.clear();
                // The section's text starts at its indentation.
                const qsizetype bracket = text.indexOf(QLatin1Char('<'), before);
                start = bracket - qsizetype(2) * indent;
                taken = start >= before;
            } else if (!inSection || !taken) {
                break;
            }
            if (!open.empty()) {
                Open& parent = open.back();
                if (parent.text) {
                    taken = false;   // text beside elements
                    break;
                }
                if (parent.tagOpen) {
                    written += QLatin1String(">\n");
                    parent.tagOpen = false;
                }
            }
            AppendIndent(written, depth - 1, indent);
            const QString name = reader.qualifiedName().toString();
            written += QLatin1Char('<');
            written += name;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                written += QLatin1Char(' ');
                written += attribute.qualifiedName();
                written += QLatin1String("=\"");
                if (!AppendEscaped(written, attribute.value(), true))
                    taken = false;
                written += QLatin1Char('"');
            }
            open.push_back(Open{name, true, false});
            break;
        }
        case QXmlStreamReader::EndElement: {
            --depth;
            if (depth == 1 && inParent) {
                inParent = false;
                break;
            }
            if (index < 0 || depth < 2 || !inParent || !taken)
                break;
            const Open element = open.back();
            open.pop_back();
            if (element.tagOpen) {
                written += QLatin1String("/>\n");
            } else {
                if (!element.text)
                    AppendIndent(written, depth, indent);
                written += QLatin1String("</");
                written += element.name;
                written += QLatin1String(">\n");
            }
            if (depth == 2) {
                // The section's end: its text in the file, up to the line end after it.
                const qsizetype end = tokenEnd + 1;
                if (end <= text.size() && QStringView(text).sliced(start, end - start) == written
                    && XmlCharacters::AllAllowed(written)) {
                    m_Sections.push_back(Section{index, QString(written.constData(), written.size())});
                }
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (reader.isWhitespace() && !reader.isCDATA()) {
                // The parser drops white space between elements; beside an element's text it
                // would be part of that text.
                if (inSection && taken && open.back().text)
                    taken = false;
                break;
            }
            if (inParent && depth == 2) {
                m_Sections.clear();   // text beside the sections: neighbours the scan does not judge
                index = -1;
                inParent = false;
                break;
            }
            if (!inSection || !taken)
                break;
            if (reader.isCDATA() || !open.back().tagOpen) {
                taken = false;
                break;
            }
            written += QLatin1Char('>');
            open.back().tagOpen = false;
            open.back().text = true;
            if (!AppendEscaped(written, reader.text(), false))
                taken = false;
            break;
        default:
            // Comments, processing instructions, references: the writer's to write.
            if (inSection)
                taken = false;
            break;
        }
    }
    if (reader.hasError())
        m_Sections.clear();
    return true;
}
