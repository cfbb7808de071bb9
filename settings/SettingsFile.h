#pragma once

// Reading, writing and copying settings files, for every program that keeps them: the main
// program's settings store and start-up, and the setup guide. Qt Core and Xml only.
//
// Every write is atomic: the bytes go to a temporary file beside the target, are synced, and
// the temporary file is then renamed over the target. On any failure the target stays byte
// for byte as it was (or stays missing) and the result is false, with a log line.

#include "settings/ByteSlices.h"

#include <QByteArray>
#include <QDomDocument>
#include <QString>

#include <optional>

class XmlSectionScan;
class XmlSectionTexts;

class SettingsFile {
public:
    // The deepest element nesting a settings file may have. The settings files nest about
    // ten levels; writing a document back recurses once per level, so a deeper file could
    // overflow the stack at every save.
    static constexpr int kMaxNestingDepth = 64;

    // --- XML documents ---
    // Parses the bytes of a settings file (no namespace processing). The bytes are what the
    // file holds, never read in text mode: a 0x0D byte is part of many UTF-16 and UTF-32
    // characters, and the XML reader decodes the bytes and ends the lines itself. The nesting
    // is checked by a streaming read before any tree is built. False, with a debug-level log
    // line ("parse file failed at line" n ",column" m "," message; nullDocumentLog for a null
    // document; the nesting with sourceName), when the bytes cannot be used; the document is
    // then left empty.
    static bool ParseDocument(const QByteArray& bytes, const QString& sourceName,
                              QDomDocument& document, const char* nullDocumentLog);
    // The same; for a file in UTF-8, the streaming read that checks the nesting also finds
    // the sections whose text is what the writer writes (XmlSectionScan, indented as settings
    // files are), into *sections (emptied first).
    static bool ParseDocument(const QByteArray& bytes, const QString& sourceName,
                              QDomDocument& document, const char* nullDocumentLog,
                              XmlSectionScan* sections);
    // A settings file read whole as bytes and parsed (ParseDocument): false, with the debug
    // line "open file" path "failed, error:" text or the parser's, when it cannot be read.
    static bool ReadDocumentFile(const QString& fileName, QDomDocument& document,
                                 const char* nullDocumentLog = "document is null!");
    // The same, giving the bytes read (whole) and the sections of the parse, as the store's
    // document cache keeps them (SettingsDocumentCache::Keep).
    static bool ReadDocumentFile(const QString& fileName, QDomDocument& document, const char* nullDocumentLog,
                                 QByteArray& bytes, XmlSectionScan& sections);
    // The document's text, indented by 2, as bytes in the encoding its XML declaration names
    // (UTF-8 when none; "UTF-16" and "UTF-32" in the machine's byte order, after a byte order
    // mark). When that encoding cannot hold every character of the text (or is unknown), the
    // bytes are UTF-8 and the declaration says so: no character is lost, but those XML cannot
    // hold at all, which are left out with a log line. *wholeDocument: none was left out.
    // *survives, when known: whether parsing the bytes gives the document again.
    static QByteArray EncodedDocument(const QDomDocument& document, const QString& fileName,
                                      bool* wholeDocument, std::optional<bool>* survives = nullptr);
    // The same bytes as slices (ByteSlices): a document in UTF-8 is written straight into
    // them, and sections, when given, are the kept texts of its sections that the write may
    // take as they are (see XmlDocumentText::WriteUtf8).
    static ByteSlices EncodedSlices(const QDomDocument& document, const QString& fileName,
                                    bool* wholeDocument, std::optional<bool>* survives = nullptr,
                                    XmlSectionTexts* sections = nullptr);
    // The first way EncodedSlices tries, alone: a document in UTF-8 (or without a declared
    // encoding) whose every character XML can hold, written straight into *bytes with the
    // kept texts of sections. False, with *bytes empty or not to be used, for any other
    // document, which only EncodedSlices writes.
    static bool Utf8Slices(const QDomDocument& document, ByteSlices* bytes,
                           std::optional<bool>* survives, XmlSectionTexts* sections);
    // The encoding the document's XML declaration names; empty when it names none.
    static QString DeclaredEncoding(const QDomDocument& document);
    // Writes document over the file at path (EncodedDocument), atomically.
    static bool WriteDocumentFile(const QString& path, const QDomDocument& document);

    // --- plain files ---
    // The whole content of a file; false, with a warning, when it cannot be opened or read.
    static bool ReadFileBytes(const QString& path, QByteArray& bytes);
    // Writes bytes over the file at path, atomically.
    static bool WriteFileBytes(const QString& path, const QByteArray& bytes);
    // Writes the slices, joined, over the file at path in one write, atomically.
    static bool WriteFileSlices(const QString& path, const ByteSlices& bytes);
    // Copies one file, atomically: the target is replaced whole or left as it was, never
    // removed first. Without overwrite an existing target fails the copy; with it, a target
    // that holds the same bytes already is not written again (true).
    static bool CopyFile(const QString& from, const QString& to, bool overwrite);
    // Whether the file at path can be read and holds exactly bytes (quietly false otherwise).
    static bool HoldsBytes(const QString& path, const QByteArray& bytes);

    // How CopyFolder copies.
    struct FolderCopy {
        // An existing target file is replaced; without it an existing target fails the copy.
        bool overwrite = true;
        // Hidden and system entries of the source are copied too.
        bool hiddenEntries = false;
        // A target file that is never written (empty: none).
        QString leaveAlone;
    };
    // Copies the content of fromFolder into toFolder, sub-folders recursively, each file with
    // CopyFile. toFolder is made when missing (one level: its parent must exist); false at
    // once when that fails. Entries go by name without regard to case; a fromFolder that is no
    // folder copies nothing and gives true. The first copy that fails ends the whole operation
    // with false; what was copied before stays copied, and every target file is whole, old or
    // new.
    static bool CopyFolder(const QString& fromFolder, const QString& toFolder, const FolderCopy& how);

    // Keeps a copy of the file beside it under a dated name: "config.xml" is kept as
    // "config_<yyyy-MM-dd_hh-mm-ss>.xml" (with "_2", "_3" ... added when that name is taken).
    // The copy's path, or empty when it could not be made.
    static QString KeepDatedCopy(const QString& path);
};
