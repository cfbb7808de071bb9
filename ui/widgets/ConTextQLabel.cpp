/*
 * Joins a prefix, a tab and a context wrapped in grey markup, and keeps the prefix so that
 * SetContext can later replace the context alone.
 */
#include "ui/widgets/ConTextQLabel.h"

namespace {

const QString kContextFormat =
    QStringLiteral("<a style='color:#6D6D6D;font-size:12px;font-weight:normal;'>%1</a>");
const QString kTab = QStringLiteral("\t");
const QString kColon = QStringLiteral(":");

} // namespace

ConTextQLabel::ConTextQLabel(QWidget* parent)
    : QLabel(parent)
{
}

QString ConTextQLabel::PrefixOfText() const
{
    // Without a colon indexOf gives -1, and left(-1) is the whole text: "OS: x" and "OS" both give
    // "OS:".
    const QString current = text();
    return current.left(current.indexOf(kColon)) + kColon;
}

void ConTextQLabel::SetContext(const QString& context)
{
    if (m_strPrefix.isEmpty())
        m_strPrefix = PrefixOfText();
    m_strStyledContext = kContextFormat.arg(context);
    setText(m_strPrefix + kTab + m_strStyledContext);
}

void ConTextQLabel::SetContextText(const QString& text, const QString& context)
{
    if (context.isEmpty()) {
        setText(m_strPrefix.isEmpty() ? text : m_strPrefix + kTab + text);
        return;
    }
    // An empty text reads the prefix from what the label shows now, not from m_strPrefix.
    const QString prefix = text.isEmpty() ? PrefixOfText() : text;
    m_strStyledContext = kContextFormat.arg(context);
    setText(prefix + kTab + m_strStyledContext);
    m_strPrefix = prefix;
}
