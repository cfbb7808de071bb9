#pragma once

// The text of a settings document, written straight into one string (or as UTF-8 bytes): the
// text the DOM writer (QDomDocument::toString) gives for the same document and indent,
// character for character, without its text stream, but for two things. The order of each
// element's attributes is the settings files' own (XmlAttributeOrder), where the DOM writer's
// follows the process's hash seed. A processing instruction that text follows has no line end
// after it: the DOM writer's would read back as the start of that text, a longer text at every
// save. It writes the nodes a settings file holds (the XML declaration and other processing
// instructions, elements with plain attributes, text, CDATA sections, comments); for any other
// node it gives up and the caller asks the DOM writer.

#include <QDomDocument>
#include <QString>

#include <optional>

class ByteSlices;
class XmlSectionTexts;

class XmlDocumentText {
public:
    // What the writer found out about the document on its walk.
    struct Facts {
        // SettingsDocumentCache::SurvivesRoundTrip(document), but for text right after a
        // processing instruction, which this writer's text gives back as it was.
        bool survivesRoundTrip = false;
        // XmlCharacters::AllAllowed(text).
        bool allCharactersAllowed = false;
    };

    // True with the document's text in *text; false (and *text unspecified) when the
    // document holds something only the DOM writer writes, or indent is negative. facts, when
    // given: set on success.
    static bool Write(const QDomDocument& document, int indent, QString* text,
                      Facts* facts = nullptr);
    // The same text in UTF-8, as slices (*bytes empty when false). sections, when given: the
    // kept texts of the document's sections that this write may reuse, taken as the slices
    // they are, and where it keeps the texts it writes, as slices of the arrays it wrote them
    // into (cleared when it fails). A character XML cannot hold is written as QString::toUtf8
    // writes it, and facts tell of it.
    static bool WriteUtf8(const QDomDocument& document, int indent, ByteSlices* bytes,
                          Facts* facts = nullptr, XmlSectionTexts* sections = nullptr);
    // The document's text: Write, or else the DOM writer. facts, when given: set when Write
    // gave the text.
    static QString ToString(const QDomDocument& document, int indent,
                            std::optional<Facts>* facts = nullptr);
    // value appended to out as the writer writes it, escaped as the DOM writer escapes it: <,
    // &, CR, and > after "]]"; in an attribute also ", line feeds and tabs. *allAllowed is
    // cleared when value holds a character XML cannot hold.
    static void AppendEscaped(QString& out, QStringView value, bool attribute, bool* allAllowed);
    // Whether text starts with what AppendEscaped would append for value; *size: how many
    // characters of text that is (when it does). *allAllowed as there.
    static bool StartsWithEscaped(QStringView text, QStringView value, bool attribute,
                                  qsizetype* size, bool* allAllowed);
};
