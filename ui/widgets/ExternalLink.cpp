/*
 * Hands a link to the desktop only after IsWebAddress has accepted it, and sends label clicks the
 * same way.
 */
#include "ui/widgets/ExternalLink.h"

#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>

bool ExternalLink::IsWebAddress(const QString& address, QUrl* url)
{
    const QUrl parsed(address, QUrl::StrictMode);
    if (!parsed.isValid())
        return false;
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return false;
    // A URL can be valid without a host, as "http:page" is.
    if (parsed.host().isEmpty())
        return false;
    // Written on success only: after a refusal the caller's url is unchanged.
    if (url)
        *url = parsed;
    return true;
}

bool ExternalLink::Open(const QString& address)
{
    QUrl url;
    if (!IsWebAddress(address, &url)) {
        // Quoted: control characters in the text stay on this one line.
        qWarning().nospace() << "Link not opened, not an http or https address: " << address;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

void ExternalLink::ConnectLabel(QLabel* label)
{
    // With external opening on, QLabel would open the link itself instead of emitting
    // linkActivated.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    QObject::connect(label, &QLabel::linkActivated, label,
                     [](const QString& link) { ExternalLink::Open(link); });
}
