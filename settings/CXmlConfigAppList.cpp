// CXmlConfig: the application list, the applications' display names and notes, and the
// display-switch mask.

#include "settings/CXmlConfig.h"

#include "settings/CGlobalData.h"
#include "settings/XmlElementText.h"
#include "settings/XmlRecordReader.h"

#include <QDebug>
#include <QList>

namespace {

const QString kAppList = QStringLiteral("AppList");
const QString kAppListNotes = QStringLiteral("AppListNotes");
const QString kAppListPath = QStringLiteral("path");

QList<QDomElement> ChildElements(const QDomElement& parent, const QString& tag)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(tag); !child.isNull();
         child = child.nextSiblingElement(tag)) {
        children.append(child);
    }
    return children;
}

// The AppList element: the first child of the document element with that tag. A file with
// several is read and written through the first; the others are left as they are.
QDomElement AppListElement(const QDomElement& root)
{
    const QList<QDomElement> lists = ChildElements(root, kAppList);
    if (lists.size() > 1) {
        qDebug() << "config.xml holds" << lists.size()
                 << "AppList elements: the first one is used";
    }
    return lists.value(0);
}

// A new entry of AppListNotes: path > AppPath, Name, Notes.
QDomElement NewNotesEntry(QDomDocument& document, const QString& path, const AppListNote& note)
{
    QDomElement entry = document.createElement(kAppListPath);
    const QString tags[] = { QStringLiteral("AppPath"), QStringLiteral("Name"),
                             QStringLiteral("Notes") };
    const QString texts[] = { path, note.name, note.notes };
    for (int i = 0; i < 3; ++i) {
        QDomElement child = document.createElement(tags[i]);
        CXmlConfig::SetElementString(document, child, texts[i]);
        entry.appendChild(child);
    }
    return entry;
}

// The node after previous inside entry, appended as a new element when entry ends there.
QDomNode NextOrNewChild(QDomDocument& document, QDomElement& entry, const QDomNode& previous,
                        const QString& tag)
{
    QDomNode next = previous.isNull() ? XmlRecordReader::FirstEntry(entry)
                                      : XmlRecordReader::NextEntry(previous);
    if (next.isNull())
        next = entry.appendChild(document.createElement(tag));
    return next;
}

} // namespace

int CXmlConfig::LoadAppList()
{
    CGlobalData::g_Applist.clear();
    QDomDocument document;
    if (!ReadConfigDocument(document, DocumentUse::ReadOnly, DocumentParts::OutsideDevices))
        return 0;
    const QDomElement list = AppListElement(document.documentElement());
    for (const QDomElement& path : ChildElements(list, kAppListPath))
        CGlobalData::g_Applist.append(XmlElementText::Text(path));
    return 1;
}

int CXmlConfig::LoadAppListNotes()
{
    QDomDocument document;
    if (!ReadConfigDocument(document, DocumentUse::ReadOnly, DocumentParts::OutsideDevices))
        return 0;
    // The notes are the file's: after an import, those of applications it no longer lists
    // must not stay. A file that cannot be read leaves the map as it was, so that a later
    // save of the notes does not drop them from the file.
    g_mapAppListNotes.clear();
    for (const QDomElement& notes : ChildElements(document.documentElement(), kAppListNotes)) {
        for (const QDomElement& entry : ChildElements(notes, kAppListPath)) {
            // AppPath, Name and Notes by position; their tags are not looked at.
            const QDomNode pathNode = XmlRecordReader::FirstEntry(entry);
            const QDomNode nameNode = XmlRecordReader::NextEntry(pathNode);
            const QDomNode notesNode = XmlRecordReader::NextEntry(nameNode);
            const QString path = XmlElementText::Text(pathNode.toElement());
            AppListNote note;
            note.name = XmlElementText::Text(nameNode.toElement());
            note.notes = XmlElementText::Text(notesNode.toElement());
            qDebug().noquote() << "1:" << path;
            qDebug().noquote() << "2:" << note.name;
            qDebug().noquote() << "3:" << note.notes;
            g_mapAppListNotes.insert(path, note);
        }
    }
    return 1;
}

int CXmlConfig::SaveAppList()
{
    QDomDocument document;
    // Nothing under Config changes: the devices are written as they were read.
    if (!ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OutsideDevices))
        return 0;
    const QStringList& apps = CGlobalData::g_Applist;
    QDomElement root = document.documentElement();
    QDomElement list = AppListElement(root);
    if (list.isNull() && !apps.isEmpty()) {
        // A file without AppList would drop every registered application at each save.
        list = root.appendChild(document.createElement(kAppList)).toElement();
    }
    if (!list.isNull()) {
        // The entries are the path children the loader reads; anything else in the list
        // stays as it is.
        const QList<QDomElement> paths = ChildElements(list, kAppListPath);
        qDebug() << "APPS Num:" << paths.size() << apps.size();
        for (qsizetype i = apps.size(); i < paths.size(); ++i)
            list.removeChild(paths.at(i));
        for (qsizetype i = 0; i < apps.size(); ++i) {
            QDomElement path = i < paths.size()
                ? paths.at(i)
                : list.appendChild(document.createElement(kAppListPath)).toElement();
            // As a string: a path is text, and a C string would end it at a NUL.
            SetElementString(document, path, apps.at(i));
        }
    }
    return WriteConfigDocumentDevicesUnchanged(document) ? 1 : 0;
}

int CXmlConfig::SaveAppListNotes()
{
    QDomDocument document;
    // Nothing under Config changes: the devices are written as they were read.
    if (!ReadConfigDocument(document, DocumentUse::Change, DocumentParts::OutsideDevices))
        return 0;
    for (AppListNote& note : g_mapAppListNotes)
        note.seen = false;

    QDomElement root = document.documentElement();
    const QList<QDomElement> lists = ChildElements(root, kAppListNotes);
    for (QDomElement list : lists) {
        // Collected first: removing an entry must not end the walk over the ones after it.
        const QList<QDomElement> entries = ChildElements(list, kAppListPath);
        qDebug() << "APPS Num:" << entries.size() << g_mapAppListNotes.size();
        for (QDomElement entry : entries) {
            const QDomNode pathNode = XmlRecordReader::FirstEntry(entry);
            const auto it = g_mapAppListNotes.find(XmlElementText::Text(pathNode.toElement()));
            if (it == g_mapAppListNotes.end()) {
                list.removeChild(entry);
                continue;
            }
            QDomNode nameNode = NextOrNewChild(document, entry, pathNode, QStringLiteral("Name"));
            QDomNode notesNode = NextOrNewChild(document, entry, nameNode, QStringLiteral("Notes"));
            QDomElement name = nameNode.toElement();
            QDomElement notes = notesNode.toElement();
            SetElementString(document, name, it->name);
            SetElementString(document, notes, it->notes);
            it->seen = true;
        }
        for (auto it = g_mapAppListNotes.begin(); it != g_mapAppListNotes.end(); ++it) {
            if (!it->seen) {
                list.appendChild(NewNotesEntry(document, it.key(), *it));
                it->seen = true;
            }
        }
    }
    if (lists.isEmpty()) {
        QDomElement list = document.createElement(kAppListNotes);
        for (auto it = g_mapAppListNotes.cbegin(); it != g_mapAppListNotes.cend(); ++it)
            list.appendChild(NewNotesEntry(document, it.key(), *it));
        root.appendChild(list);
    }
    return WriteConfigDocumentDevicesUnchanged(document) ? 1 : 0;
}

QString CXmlConfig::GetDisplaySwitchMask() const
{
    quint32 mask = 0;
    if (const DisplaySwitchTable* table = m_pDisplaySwitchTable) {
        const int last = qMin(table->ScreenCount(), DisplaySwitchTable::kRecordCount - 1);
        for (int i = 0; i <= last; ++i) {
            if (!table->SwitchEnabled(i))
                mask |= 1u << i;
        }
    }
    return QString::number(mask);
}

void CXmlConfig::SetDisplaySwitchMask(quint32 mask)
{
    if (DisplaySwitchTable* table = m_pDisplaySwitchTable)
        ApplyDisplaySwitchMask(mask, *table);
}

void CXmlConfig::ApplyDisplaySwitchMask(quint32 mask, DisplaySwitchTable& table)
{
    const int last = qMin(table.ScreenCount(), DisplaySwitchTable::kRecordCount - 1);
    for (int i = 0; i <= last; ++i)
        table.SetSwitchEnabled(i, (mask & (1u << i)) == 0);
    const int penDisplay = table.PenDisplayIndex();
    if (penDisplay > 0 && penDisplay < DisplaySwitchTable::kRecordCount)
        table.SetSwitchEnabled(penDisplay, true);
}
