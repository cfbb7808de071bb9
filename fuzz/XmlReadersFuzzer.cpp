// Fuzz target: the settings files' reader against Qt's on the same bytes. A settings file in
// UTF-8 is read in one pass by the store's own tokenizer, which builds the document as it goes
// (XmlSectionScan::ReadAndBuild through SettingsFile::ParseDocument), and by
// QDomDocument::setContent where the tokenizer leaves off; a file in another encoding by
// setContent alone, from the text WideEncodingText decodes when a UTF-16 or UTF-32 file holds
// code units that are no characters. So the same text must give the same outcome both ways.
//
// What must hold: SettingsFile::ParseDocument reads a document exactly when setContent does
// (but for files nested deeper than SettingsFile::kMaxNestingDepth, which it refuses), and the
// document it reads is setContent's, node for node. The one-pass reader alone, on the bytes as
// UTF-8: when it builds a document, setContent reads the same document from the same bytes.
// And the first write of a document read takes the sections the reader found (the devices
// under Config, the parts beside it) from the file's bytes, as a save of one device does: it
// gives the bytes a write of the whole document gives.

#include "fuzz/FuzzCheck.h"
#include "settings/SettingsDocumentCache.h"
#include "settings/SettingsFile.h"
#include "settings/WideEncodingText.h"
#include "settings/XmlSectionScan.h"
#include "tests/support/DomTreeDifference.h"

#include <QByteArray>
#include <QDomDocument>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The deepest element nesting of a document (its document element is level 1).
int ElementDepth(const QDomDocument& document)
{
    int deepest = 0;
    std::vector<std::pair<QDomElement, int>> open{{document.documentElement(), 1}};
    while (!open.empty()) {
        auto [element, depth] = open.back();
        open.pop_back();
        if (element.isNull())
            continue;
        deepest = std::max(deepest, depth);
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            open.emplace_back(child, depth + 1);
        }
    }
    return deepest;
}

void CheckSameDocument(const QDomDocument& read, const QDomDocument& parsed, const char* rule)
{
    const QString difference = DomTreeDifference(read, parsed);
    if (!difference.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(difference));
    FUZZ_CHECK(difference.isEmpty(), rule);
}

// The document written after a change to its first device, taking every other section the
// scan found from the file, against the same document written whole.
void CheckSectionsTakenFromTheFile(const QByteArray& bytes)
{
    QDomDocument document;
    XmlSectionScan scan;
    if (!SettingsFile::ParseDocument(bytes, QString(), document, "document is null!", &scan))
        return;
    SettingsDocumentCache cache;
    cache.Keep(document, bytes, SettingsDocumentCache::Use::Change, scan.TakeSections());
    XmlSectionTexts* sections = cache.SectionTexts(document);
    FUZZ_CHECK(sections != nullptr, "a document just kept has its sections");
    QDomElement first = document.documentElement().firstChildElement().firstChildElement();
    if (first.isNull())
        return;
    first.setAttribute(QStringLiteral("fuzzed"), QStringLiteral("1"));
    sections->ReuseAllBut(first);
    bool wholeDocument = false;
    const QByteArray taken =
        SettingsFile::EncodedSlices(document, QString(), &wholeDocument, nullptr, sections).Join();
    const QByteArray whole = SettingsFile::EncodedSlices(document, QString(), &wholeDocument).Join();
    FUZZ_CHECK(taken == whole, "a write taking sections from the file writes what a whole write does");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    QuietQtLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    QDomDocument parsed;
    const bool wellFormed = parsed.setContent(bytes, false);
    if (wellFormed) {
        if (const std::optional<QString> wide =
                WideEncodingText::Decode(bytes, SettingsFile::DeclaredEncoding(parsed))) {
            QDomDocument strict;
            if (strict.setContent(*wide, false))
                parsed = strict;
        }
    }
    const bool tooDeep = wellFormed && ElementDepth(parsed) > SettingsFile::kMaxNestingDepth;

    QDomDocument read;
    const bool readOk = SettingsFile::ParseDocument(bytes, QString(), read, "document is null!");
    if (tooDeep) {
        FUZZ_CHECK(!readOk, "a file nested too deep is refused");
    } else {
        FUZZ_CHECK(readOk == wellFormed, "the settings reader reads what setContent reads, and only that");
        if (readOk) {
            CheckSameDocument(read, parsed, "the settings reader's document is setContent's");
            CheckSectionsTakenFromTheFile(bytes);
        }
    }

    // The one-pass reader alone, whatever the file declares.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return 0;
    XmlSectionScan scan;
    QDomDocument built;
    bool wasBuilt = false;
    if (!scan.ReadAndBuild(text, 2, SettingsFile::kMaxNestingDepth, built, wasBuilt) || !wasBuilt)
        return 0;
    QDomDocument fromText;
    FUZZ_CHECK(fromText.setContent(text, false), "a text the one-pass reader builds is well-formed");
    CheckSameDocument(built, fromText, "the one-pass reader's document is setContent's");
    return 0;
}
