#pragma once

// Filling an App element that a save is about to write into with the elements its settings go
// into and that it lacks, copied from a whole App (the template's). The writers write only
// into the elements they find (XmlRecordWriter), so settings whose element is missing were
// dropped without a word and a reload read them as zero: a copy of a damaged App, an App
// written with parts left out. A part of a record the load found no element for is all zero,
// so only a part that is not zero needs one, and an App that holds some parts only keeps its
// shape while the others are unused.

#include <QDomElement>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <functional>

class AppElementFill {
public:
    // fetch gives the whole App on first need (null when there is none); whole keeps it for
    // the caller's next App.
    AppElementFill(QDomElement& whole, std::function<QDomElement()> fetch);

    // The whole App (null when there is none).
    const QDomElement& Whole();
    // Appends a copy of part to parent, or inserts it before before (not null); a null part
    // leaves the App without what it needs.
    void Add(QDomElement parent, const QDomElement& part, const QDomNode& before = QDomNode());
    // Appends to element copies of model's entries from element's own count on, until it
    // holds needed.
    void PadEntries(QDomElement element, const QDomElement& model, int needed);
    // Whether anything was added; a log line for what was added, or could not be, to the App
    // of path (of a device of kind).
    bool Report(const QString& kind, const QString& path) const;

    // Whether every byte of a record part is zero, as the load leaves a part without element.
    template <class Part>
    static bool IsZero(const Part& part)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&part);
        return std::all_of(bytes, bytes + sizeof part, [](unsigned char byte) { return byte == 0; });
    }
    // How many entries an element must hold for parts: up to the last whose of(part) is not
    // zero.
    template <class Part, std::size_t N, class Of>
    static int EntriesNeeded(const Part (&parts)[N], Of of)
    {
        for (int n = int(N); n > 0; --n) {
            if (!IsZero(of(parts[n - 1])))
                return n;
        }
        return 0;
    }
    template <class Part, std::size_t N>
    static int EntriesNeeded(const Part (&parts)[N])
    {
        return EntriesNeeded(parts, [](const Part& part) -> const Part& { return part; });
    }
    // The entries of element (XmlRecordReader's: its child elements, any tag), up to limit.
    static int EntryCount(const QDomElement& element, int limit);

private:
    QDomElement& m_Whole;
    std::function<QDomElement()> m_Fetch;
    bool m_bAsked = false;
    bool m_bAdded = false;
    bool m_bComplete = true;
};
