/*
 * Gives rewritten XML text the attribute order and the declaration quotes of an earlier file. The
 * constructor reads the file once and records the attribute names of elements with two or more
 * attributes, keyed by place: the child indices on the way down from the root. Apply walks the new
 * text, numbers its elements the same way and passes each start tag to Reordered, which looks up
 * the place. Both walks must count alike, or an order would land on the wrong element. Text that
 * Apply cannot follow comes back unchanged.
 */
#include "guide/AttributeOrder.h"

#include <QStringView>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace guide {

namespace {

bool IsXmlSpace(QChar c)
{
    // These four are the only white space XML knows; QChar::isSpace would accept more, such as a
    // no-break space.
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The end of the tag that starts at start: the index of its ">" outside quoted values; -1
// when there is none.
qsizetype TagEnd(QStringView text, qsizetype start)
{
    // Null outside a value, otherwise the quote that closes it. In <a t="x>y"> the ">" at index 7
    // is skipped and 10 is returned.
    QChar quote;
    for (qsizetype i = start + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i;
        }
    }
    return -1;
}

} // namespace

AttributeOrder::AttributeOrder(const QByteArray& fileBytes)
{
    if (fileBytes.startsWith("<?xml")) {
        const qsizetype end = fileBytes.indexOf("?>");
        if (end > 0)
            m_Declaration = QString::fromLatin1(fileBytes.first(end + 2));
    }
    QXmlStreamReader reader(fileBytes);
    // Names then come as written, prefix included, which is how Reordered reads them from the tag.
    reader.setNamespaceProcessing(false);
    Place place;
    QList<int> children{0};   // element children seen so far, per open level
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Takes this element's index and counts it in one step. In <a><b/><c/></a>, a is at
            // [0], b at [0,0] and c at [0,1].
            place.append(children.last()++);
            children.append(0);
            const QXmlStreamAttributes attributes = reader.attributes();
            // The place is already entered, so the element still counts among its siblings and its
            // end still removes it.
            if (attributes.size() < 2)
                continue;   // one attribute has no order to lose
            Element element;
            element.name = reader.qualifiedName().toString();
            for (const QXmlStreamAttribute& attribute : attributes)
                element.attributes.append(attribute.qualifiedName().toString());
            m_Order.insert(place, element);
        } else if (token == QXmlStreamReader::EndElement) {
            place.removeLast();
            children.removeLast();
        }
    }
}

QString AttributeOrder::Apply(const QString& text) const
{
    QString out;
    out.reserve(text.size());
    // Text before copied is already in out; at is where the scan goes on.
    qsizetype copied = 0;
    qsizetype at = 0;
    // The same declaration, in the file's quotes.
    if (!m_Declaration.isEmpty() && text.startsWith(u"<?xml")) {
        const qsizetype end = text.indexOf(u"?>") + 2;
        QString written = text.first(std::max<qsizetype>(end, 0));
        QString file = m_Declaration;
        // When "?>" is missing, indexOf gives -1 and end is 1, which this test rejects. The quotes
        // are unified in two copies only, so declarations that differ in more than quotes leave
        // the text's own in place.
        if (end > 2 && written.replace(u'\'', u'"') == file.replace(u'\'', u'"')) {
            out += m_Declaration;
            copied = at = end;
        }
    }
    // children holds one entry more than place throughout: the counter for the level below the
    // innermost open element.
    Place place;
    QList<int> children{0};
    const auto skipPast = [&text, &at](QStringView end) {
        const qsizetype found = text.indexOf(end, at);
        if (found < 0)
            return false;
        at = found + end.size();
        return true;
    };
    while ((at = text.indexOf(u'<', at)) >= 0) {
        const QStringView rest = QStringView(text).mid(at);
        if (rest.startsWith(u"<!--")) {
            // Without a terminator the original text is returned, and what was gathered in out is
            // dropped, the declaration included.
            if (!skipPast(u"-->"))
                return text;
        } else if (rest.startsWith(u"<![CDATA[")) {
            if (!skipPast(u"]]>"))
                return text;
        } else if (rest.startsWith(u"<?")) {
            if (!skipPast(u"?>"))
                return text;
        } else if (rest.startsWith(u"<!")) {
            // Must come after the tests for comments and CDATA, which begin with the same two
            // characters.
            return text;   // a document type declaration: not a settings file as written
        } else if (rest.startsWith(u"</")) {
            if (place.isEmpty() || !skipPast(u">"))
                return text;
            place.removeLast();
            children.removeLast();
        } else {
            const qsizetype end = TagEnd(text, at);
            if (end < 0)
                return text;
            place.append(children.last()++);
            const bool empty = text[end - 1] == u'/';
            out += QStringView(text).mid(copied, at - copied);
            out += Reordered(QStringView(text).mid(at, end + 1 - at), place);
            copied = end + 1;
            at = end + 1;
            // No end tag follows, so the place is left here; no counter was added for its
            // children.
            if (empty)
                place.removeLast();
            else
                children.append(0);
        }
    }
    out += QStringView(text).mid(copied);
    return out;
}

QString AttributeOrder::Reordered(QStringView tag, const Place& place) const
{
    const auto found = m_Order.constFind(place);
    if (found == m_Order.cend())
        return tag.toString();

    // "<" name, then name="value" pairs, then ">" or "/>".
    qsizetype at = 1;
    while (at < tag.size() && !IsXmlSpace(tag[at]) && tag[at] != u'/' && tag[at] != u'>')
        ++at;
    const QStringView name = tag.mid(1, at - 1);
    // Another name at this place means the structure has changed since the file was read, so the
    // recorded order does not apply.
    if (name != found->name)
        return tag.toString();
    struct Written {
        QStringView name;
        QStringView text;   // name="value"
    };
    std::vector<Written> written;
    // Ends up just behind the last attribute, so that a space before "/>" is kept as written.
    qsizetype tail = at;
    for (;;) {
        while (at < tag.size() && IsXmlSpace(tag[at]))
            ++at;
        if (at >= tag.size() || tag[at] == u'/' || tag[at] == u'>')
            break;
        const qsizetype start = at;
        const qsizetype equals = tag.indexOf(u'=', at);
        // Only double-quoted values directly after "=" are handled; a tag with anything else is
        // returned as it was.
        if (equals < 0 || equals + 1 >= tag.size() || tag[equals + 1] != u'"')
            return tag.toString();
        const qsizetype close = tag.indexOf(u'"', equals + 2);
        if (close < 0)
            return tag.toString();
        written.push_back({tag.mid(start, equals - start).trimmed(), tag.mid(start, close + 1 - start)});
        at = close + 1;
        tail = at;
    }

    // The file's attributes in its order, then the others as written.
    std::vector<const Written*> ordered;
    std::vector<bool> taken(written.size(), false);
    for (const QString& attribute : found->attributes) {
        // Recorded attributes the tag no longer has are passed over. With a, b, c recorded and c,
        // d, a written, the result is a, c, d.
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!taken[i] && written[i].name == attribute) {
                ordered.push_back(&written[i]);
                taken[i] = true;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!taken[i])
            ordered.push_back(&written[i]);
    }

    QString result = u'<' + name.toString();
    // One space goes before each attribute, whatever white space stood between them.
    for (const Written* attribute : ordered)
        result += u' ' + attribute->text.toString();
    result += tag.mid(tail);
    return result;
}

} // namespace guide
