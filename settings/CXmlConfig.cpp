/*
 * Reads config.xml and Template.xml into DOM trees and writes config.xml back, sparing parses and
 * encoding where an earlier read or write still holds. Reads of either file go through
 * ReadCachedDocument, which takes the kept tree or parses the file anew. A save reads for change,
 * patches the tree with the SetElement functions, notes in AppsWritten what stayed the same and
 * ends in WriteConfig, which reuses the text of unchanged parts. A failed open or write drops the
 * kept document, so the next operation starts from the file.
 */
#include "settings/CXmlConfig.h"

#include "settings/SettingsFile.h"
#include "settings/XmlElementText.h"
#include "settings/XmlSectionScan.h"

#include <QDebug>
#include <QFile>

#include <algorithm>

CXmlConfig* g_pXmlConfig = nullptr;

CXmlConfig::CXmlConfig(const QString& configFile, const QString& templateFile,
                       const QString& appsDir)
    : m_strConfigFile(configFile)
    , m_strTemplateFile(templateFile)
    , m_strAppsDir(appsDir)
{
    // Runs in the body because it needs m_strAppsDir set. It fills the global g_mapAppProfiles, so
    // constructing a second store lists its folder into the same map.
    LoadAppProfiles();
}

bool CXmlConfig::ParseDocument(const QByteArray& bytes, const QString& sourceName,
                               QDomDocument& document, const char* nullDocumentLog)
{
    return SettingsFile::ParseDocument(bytes, sourceName, document, nullDocumentLog);
}

bool CXmlConfig::ReadDocumentFile(const QString& fileName, QDomDocument& document,
                                  const char* nullDocumentLog)
{
    return SettingsFile::ReadDocumentFile(fileName, document, nullDocumentLog);
}

bool CXmlConfig::WriteDocumentFile(const QString& path, const QDomDocument& document)
{
    return SettingsFile::WriteDocumentFile(path, document);
}

bool CXmlConfig::WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    return SettingsFile::WriteFileBytes(path, bytes);
}

bool CXmlConfig::ReadCachedDocument(QFile& file, SettingsDocumentCache& cache,
                                    DocumentUse use, QDomDocument& document,
                                    const char* nullDocumentLog, quint64* parses,
                                    bool writtenBack, DocumentParts parts,
                                    const QString& deviceTag)
{
    // Completes the kept document as far as parts asks, and serves both a document taken from the
    // cache and one just parsed. OutsideDevices needs nothing built, OneDevice only the sections
    // tagged deviceTag, All every section.
    const auto built = [&] {
        switch (parts) {
        case DocumentParts::OutsideDevices:
            return true;
        case DocumentParts::OneDevice:
            return cache.BuildSectionsOf(deviceTag);
        case DocumentParts::All:
            break;
        }
        return cache.BuildSections();
    };
    // The file is compared with the kept bytes as it is read, and read whole only when it
    // differs.
    if (cache.Take(file, document, use)) {
        if (built())
            return true;
        qDebug().noquote() << "the kept document of" << file.fileName()
                           << "could not be completed: read again";
        // Lets go of the incomplete tree, so that the parse below starts from an empty document
        // and the caller cannot receive half of the old one.
        document = QDomDocument();
    }
    // Cleared before the file is read, so that each failure below leaves nothing kept and the next
    // operation parses again.
    cache.Clear();
    // The comparison in Take may have moved the read position; without going back to 0 the parse
    // would begin in the middle of the file.
    if (file.pos() != 0 && !file.seek(0)) {
        qDebug().noquote() << "read file" << file.fileName() << "failed, error:"
                           << file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even when reading fails, so the error has to be asked for
    // separately. Bytes cut short may still be parsed, but they are never kept as the file's
    // content.
    const bool readWhole = file.error() == QFileDevice::NoError;

    // Counted before parsing, so bytes that turn out not to parse count too.
    if (parses)
        ++*parses;
    XmlSectionScan sections;
    // A reader of the parts outside the devices, or of one device, has the text of the others
    // kept for whoever reads them next, rather than their nodes built; only a document the
    // cache keeps can be completed.
    const bool partly = parts != DocumentParts::All && readWhole && writtenBack;
    if (partly)
        sections.LeaveSectionsUnbuilt();
    // Read by the scan's one pass either way (Template.xml too: through setContent it took
    // eight times as long); only a file written back keeps the sections it found.
    if (!SettingsFile::ParseDocument(bytes, file.fileName(), document, nullDocumentLog, &sections))
        return false;
    if (!writtenBack)
        sections.Clear();
    if (readWhole)
        cache.Keep(document, bytes, use, sections.TakeSections());
    // Must follow Keep: built() works on the cache, not on document. On failure both are emptied,
    // so that no caller gets a device without its content.
    if (partly && !built()) {
        qDebug().noquote() << "a part of" << file.fileName() << "could not be built";
        cache.Clear();
        document = QDomDocument();
        return false;
    }
    return true;
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document) const
{
    // A caller that names no use is taken to change the document. Unless it then writes the
    // document or calls ConfigDocumentUnchanged, the next operation may have to parse again.
    return ReadConfigDocument(document, DocumentUse::Change);
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document, DocumentUse use) const
{
    return ReadConfigDocument(document, use, DocumentParts::All);
}

bool CXmlConfig::ReadConfigDocument(QDomDocument& document, DocumentUse use,
                                    DocumentParts parts, const QString& deviceTag) const
{
    if (m_strConfigFile.isEmpty()) {
        qDebug() << "Filename is Null";
        return false;
    }
    QFile file(m_strConfigFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug().noquote() << "open file" << m_strConfigFile << "failed, error:"
                           << file.errorString();
        m_ConfigCache.Clear();
        return false;
    }
    return ReadCachedDocument(file, m_ConfigCache, use, document, "document is null!",
                              &m_nConfigParses, true, parts, deviceTag);
}

void CXmlConfig::KeepConfigDocument(const QDomDocument& document, const QByteArray& bytes,
                                    std::vector<XmlSectionScan::Section> sections)
{
    // Kept as ReadOnly because the tree still equals bytes: the next operation can take it at
    // once, with no write in between.
    m_ConfigCache.Keep(document, bytes, DocumentUse::ReadOnly, std::move(sections));
}

void CXmlConfig::ConfigDocumentUnchanged(const QDomDocument& document) const
{
    m_ConfigCache.Unchanged(document);
}

bool CXmlConfig::WriteConfigDocumentDevicesUnchanged(const QDomDocument& document) const
{
    return WriteConfig(document, QDomElement(), true);
}

bool CXmlConfig::WriteConfigDocument(const QDomDocument& document,
                                     const QDomElement& changedSection) const
{
    return WriteConfig(document, changedSection, false);
}

bool CXmlConfig::WriteConfigDocument(const QDomDocument& document,
                                     const QDomElement& changedSection, AppsWritten apps) const
{
    return WriteConfig(document, changedSection, false, std::move(apps));
}

CXmlConfig::AppsWritten CXmlConfig::AllAppsUnchanged(const QDomElement& appSet)
{
    AppsWritten apps;
    apps.appSet = appSet;
    // Takes every element child whatever its tag. The list may name only elements nothing was
    // written into, since their old text is reused and a change in them would not reach the file.
    for (QDomElement app = appSet.firstChildElement(); !app.isNull(); app = app.nextSiblingElement())
        apps.unchanged.push_back(app);
    return apps;
}

void CXmlConfig::PartUnchanged(const QDomElement& part, AppsWritten& apps)
{
    for (QDomElement entry = part.firstChildElement(); !entry.isNull();
         entry = entry.nextSiblingElement()) {
        apps.unchanged.push_back(entry);
    }
}

void CXmlConfig::PartWritten(const QDomElement& part, quint64 changesBefore, AppsWritten& apps)
{
    // The count covers changes to any element, so changesBefore must be taken right before this
    // part is written. With 12 before and 12 now, nothing differed and the old text serves; with
    // 13 the part is encoded again, even if the change was made elsewhere.
    if (XmlElementText::ChangeCount() == changesBefore)
        PartUnchanged(part, apps);
}

const QByteArray* CXmlConfig::KeptAppRecord(const QDomDocument& document,
                                             const QDomElement& device,
                                             const QDomElement& app) const
{
    XmlSectionTexts* sections = m_ConfigCache.SectionTexts(document);
    return sections ? sections->KeptRecord(device, app) : nullptr;
}

void CXmlConfig::AppWritten(const QDomElement& app, bool added, quint64 changesBefore,
                            QByteArray record, AppsWritten& apps)
{
    // An App made by this save has no text from an earlier write to reuse, so it is never named
    // unchanged. Its record is kept all the same, for the next save to compare with.
    if (!added && XmlElementText::ChangeCount() == changesBefore)
        apps.unchanged.push_back(app);
    apps.records.emplace_back(app, std::move(record));
}

bool CXmlConfig::WriteConfig(const QDomDocument& document, const QDomElement& changedSection,
                             bool devicesUnchanged, AppsWritten apps) const
{
    XmlSectionTexts* sections = m_ConfigCache.SectionTexts(document);
    const QDomElement config = document.documentElement().firstChildElement();
    // Tells the section texts what this write may reuse: every device, none when no changed
    // section is named, or all but the changed one, in which the entries listed as unchanged are
    // still reused.
    auto reuse = [&](AppsWritten written) {
        if (!sections)
            return;
        if (devicesUnchanged)
            sections->ReuseAll(config);
        else if (changedSection.isNull())
            sections->ReuseNone();
        else
            sections->ReuseAllBut(changedSection, written.unchanged, std::move(written.records));
    };
    // The devices a save of one device did not read may still be without their content: the
    // write takes them as the text they were read from. Any other write, and one that could
    // not take them so, builds them first: a device without its content would be written
    // empty.
    std::vector<XmlSectionTexts::Section> asText;
    // With devices A, B and C, where only B was read and changed, asText holds A and C, and both
    // go out as the text they came from. If the changed section itself is still unbuilt, its text
    // would hide the change, so the list is emptied and everything is built.
    if (sections && (devicesUnchanged || !changedSection.isNull())) {
        asText = sections->Unbuilt();
        const bool changedUnbuilt = std::any_of(asText.begin(), asText.end(), [&](const auto& s) {
            return s.node == changedSection;
        });
        if (changedUnbuilt)
            asText.clear();
    }
    bool wholeDocument = true;
    std::optional<bool> survives;
    ByteSlices bytes;
    bool written = false;
    if (!asText.empty()) {
        reuse(std::move(apps));
        // The first attempt moved apps away. The fallback below gets a set that is surely empty,
        // and so encodes all entries of the changed device anew.
        apps = AppsWritten();
        written = SettingsFile::Utf8Slices(document, &bytes, &survives, sections)
            && sections->WroteAsText(asText);
        if (!written) {
            qDebug().noquote() << "the devices of" << m_strConfigFile
                               << "not read could not be written as read: built";
            // Puts the unbuilt sections back, because BuildSections below needs their text to
            // build the devices from.
            sections->Restore(config, std::move(asText));
        }
    }
    if (!written) {
        // Refusing to write here leaves the file with its devices intact.
        if (!m_ConfigCache.BuildSections()) {
            m_ConfigCache.Clear();
            qWarning().noquote() << "save file" << m_strConfigFile << "failed: the kept document is not whole";
            return false;
        }
        reuse(std::move(apps));
        bytes = SettingsFile::EncodedSlices(document, m_strConfigFile, &wholeDocument, &survives,
                                            sections);
    }
    if (!SettingsFile::WriteFileSlices(m_strConfigFile, bytes)) {
        // The tree now holds changes that never reached the file. Dropping it makes the next
        // operation read what is really on disk.
        m_ConfigCache.Clear();
        return false;
    }
    // Only after the file is replaced does the document stand for these bytes; from then on the
    // next read can match them and skip the parse.
    m_ConfigCache.Written(document, bytes, wholeDocument, survives);
    return true;
}



QDomElement CXmlConfig::FindDeviceElement(const QDomDocument& document, const QString& key)
{
    const QDomElement config = document.documentElement().firstChildElement();
    for (QDomElement device = config.firstChildElement(); !device.isNull();
         device = device.nextSiblingElement()) {
        // The tag is compared exactly, case included, and the first match wins. A document without
        // a Config element gives a null element, as the loop then never runs.
        if (device.tagName() == key)
            return device;
    }
    return QDomElement();
}

CXmlConfig::TemplateUse::TemplateUse(const CXmlConfig& store)
    : m_Store(store)
{
    ++m_Store.m_nTemplateUses;
}

CXmlConfig::TemplateUse::~TemplateUse()
{
    // Uses nest: an operation holding one raises the count to 1, GetTemplateNode inside it to 2
    // and back to 1, so the parsed template stays. Only the step to 0 frees it.
    if (--m_Store.m_nTemplateUses == 0)
        m_Store.m_TemplateCache.Clear();
}

QDomElement CXmlConfig::TemplateApp(const QString& sectionName, QDomDocument& document) const
{
    QDomNode app;
    // The result can be ignored: on failure app stays null, and toElement turns that into a null
    // element.
    GetTemplateNode(sectionName, QStringLiteral("App"), document, app);
    return app.toElement();
}

bool CXmlConfig::GetTemplateNode(const QString& sectionName, const QString& childName,
                                 QDomDocument& document, QDomNode& node) const
{
    QFile file(m_strTemplateFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "templatefileName open failed.";
        m_TemplateCache.Clear();
        return false;
    }
    // The template document is only read: its nodes are imported into the caller's document.
    QDomDocument templateDocument;
    // Taken before the read, so that the template kept by it is dropped on each way out, unless an
    // outer use still holds it.
    const TemplateUse use(*this);
    if (!ReadCachedDocument(file, m_TemplateCache, DocumentUse::ReadOnly, templateDocument,
                            "tmpdomDocument is null!", &m_nTemplateParses, false)) {
        return false;
    }

    // The first section of that name is used, while the loop over its children runs to the end so
    // that the last match stands. A missing section stays null, has no children and ends in false.
    QDomElement section;
    for (QDomNode child = templateDocument.documentElement().firstChild(); !child.isNull();
         child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == sectionName) {
            section = child.toElement();
            break;
        }
    }
    QDomNode match;
    for (QDomNode child = section.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement() && child.toElement().tagName() == childName)
            match = child;
    }
    if (match.isNull())
        return false;
    // Imported while the template document lives: a copy made inside that document would
    // keep pointing at it after it is freed on return.
    node = document.importNode(match, true);
    return !node.isNull();
}

void CXmlConfig::SetElementNumber(QDomDocument& document, QDomElement& element, qint16 value)
{
    // A number's text is never empty, so the choice for empty text has no effect here. The qint16
    // parameter limits values to -32768 to 32767; a caller's larger value is narrowed before it
    // arrives.
    XmlElementText::Set(document, element, QString::number(value),
                        XmlElementText::Empty::KeepsText);
}

void CXmlConfig::SetElementChars(QDomDocument& document, QDomElement& element, const char* text)
{
    // A null pointer counts as empty text and so removes the element's text. The bytes are read as
    // UTF-8 up to the terminating zero.
    XmlElementText::Set(document, element, QString::fromUtf8(text ? text : ""),
                        XmlElementText::Empty::RemovesText);
}

void CXmlConfig::SetElementString(QDomDocument& document, QDomElement& element,
                                  const QString& text)
{
    XmlElementText::Set(document, element, text, XmlElementText::Empty::RemovesText);
}
