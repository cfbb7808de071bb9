/*
 * Gathers the repairs to one App: Whole supplies the template, Add and PadEntries copy from it,
 * and two flags remember the outcome for Report, which therefore comes last. The flags are not
 * reset, so each App needs its own object.
 */
#include "settings/AppElementFill.h"

#include "settings/XmlRecordReader.h"

#include <QDebug>

#include <utility>

AppElementFill::AppElementFill(QDomElement& whole, std::function<QDomElement()> fetch)
    : m_Whole(whole), m_Fetch(std::move(fetch))
{
}

const QDomElement& AppElementFill::Whole()
{
    // m_bAsked limits the fetch to one try, even when it gives null. m_Whole refers to the
    // caller's element, so a later object finds it filled and does not fetch.
    if (m_Whole.isNull() && !m_bAsked) {
        m_bAsked = true;
        m_Whole = m_Fetch();
    }
    return m_Whole;
}

void AppElementFill::Add(QDomElement parent, const QDomElement& part, const QDomNode& before)
{
    if (part.isNull()) {
        m_bComplete = false;
        return;
    }
    // The part is cloned because inserting a QDom node that already has a parent would move it out
    // of the template.
    m_bAdded = true;
    if (before.isNull())
        parent.appendChild(part.cloneNode(true));
    else
        parent.insertBefore(part.cloneNode(true), before);
}

void AppElementFill::PadEntries(QDomElement element, const QDomElement& model, int needed)
{
    int count = EntryCount(element, needed);
    // With 2 entries present and 4 needed, the model's entries 2 and 3 are copied; a model of 3
    // leaves the count at 3 and the App incomplete.
    XmlRecordReader::ForEachEntry(model, needed, [&](int index, const QDomElement& entry) {
        if (index >= count) {
            element.appendChild(entry.cloneNode(true));
            m_bAdded = true;
            ++count;
        }
    });
    if (count < needed)
        m_bComplete = false;
}

bool AppElementFill::Report(const QString& kind, const QString& path) const
{
    // Incomplete outranks added in the log, but the return value still tells of additions.
    if (!m_bComplete) {
        qWarning().noquote() << "the" << kind << "App of" << path
                             << "lacks elements its settings go into, and the template's App"
                                " cannot give them all: those settings are not saved";
    } else if (m_bAdded) {
        qDebug().noquote() << "the" << kind << "App of" << path
                           << "lacked elements its settings go into: taken from the template";
    }
    return m_bAdded;
}

int AppElementFill::EntryCount(const QDomElement& element, int limit)
{
    int count = 0;
    XmlRecordReader::ForEachEntry(element, limit, [&](int, const QDomElement&) { ++count; });
    return count;
}
