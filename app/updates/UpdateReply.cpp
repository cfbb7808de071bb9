/*
 * Reads the JSON replies of the update service and the version texts they are compared with. Both
 * parsers go through ReplyData, which checks the common envelope and hands over its "data" object,
 * and then check their own members. They return false with a reason on the first mismatch and
 * write their results only on success, so a caller's old values survive a bad reply.
 */
#include "app/updates/UpdateReply.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr int kValidReplyCode = 200;
// The part of a version that may hold pieces joined by "-".
constexpr int kUpdateVersionPiecePart = 2;

// Nine digits at most keep the value at 999999999 or below, which fits even a 32-bit integer. An
// empty text does not match.
bool IsNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    return number.match(text).hasMatch();
}

// The reply's "data" object when the body is an object with "code" 200 and such a member.
bool ReplyData(const QByteArray& body, QJsonObject& data, QString& reason)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        reason = QStringLiteral("the reply is not a JSON object");
        return false;
    }
    const QJsonObject root = document.object();
    const QJsonValue code = root.value(QStringLiteral("code"));
    // This is the code inside the body, not the HTTP status. It must be a JSON number: the string
    // "200" or a missing member is refused.
    if (!code.isDouble() || code.toDouble() != kValidReplyCode) {
        reason = QStringLiteral("the reply's code is not 200");
        return false;
    }
    const QJsonValue value = root.value(QStringLiteral("data"));
    if (!value.isObject()) {
        reason = QStringLiteral("the reply has no data");
        return false;
    }
    data = value.toObject();
    return true;
}

} // namespace

bool UpdateReply::ParseDriver(const QByteArray& body, Driver& reply, QString& reason)
{
    QJsonObject data;
    if (!ReplyData(body, data, reason))
        return false;
    const QJsonValue version = data.value(QStringLiteral("latest-version"));
    const QJsonValue url = data.value(QStringLiteral("download-url"));
    if (!version.isString() || !url.isString()) {
        reason = QStringLiteral("the reply lacks \"latest-version\" or \"download-url\"");
        return false;
    }
    if (!IsVersionText(version.toString())) {
        // The quoted version is cut to 40 characters, so an odd reply cannot flood the log.
        reason = QStringLiteral("the latest version \"%1\" is not a version").arg(version.toString().left(40));
        return false;
    }
    reply.latestVersion = version.toString();
    // The address is only known to be a string at this point; Download::startDownload is where a
    // url that is not https gets refused.
    reply.downloadUrl = url.toString();
    return true;
}

bool UpdateReply::ParseFirmware(const QByteArray& body, qint64& latestVersion, QString& reason)
{
    QJsonObject data;
    if (!ReplyData(body, data, reason))
        return false;
    const QJsonValue version = data.value(QStringLiteral("latest_version"));
    QString text;
    // The number may come as a string or as a JSON number. A fraction such as 2.5 or a negative
    // number leaves the text empty and so fails the test below, as does 1234567890 with its ten
    // digits.
    if (version.isString())
        text = version.toString();
    else if (version.isDouble() && version.toDouble() >= 0 && version.toDouble() == double(version.toInteger()))
        text = QString::number(version.toInteger());
    if (!IsNumberText(text)) {
        reason = QStringLiteral("the reply's \"latest_version\" is not a whole number");
        return false;
    }
    latestVersion = text.toLongLong();
    return true;
}

// In "4.0.2-240901.1" the third part is split into "2" and "240901", and every piece is a number.
// "4-1.0" fails because a "-" is accepted in the third part alone. Empty pieces fail, so "",
// "1..2" and "1.2.3-" are refused, but the number of parts is free: "7" passes.
bool UpdateReply::IsVersionText(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    for (int i = 0; i < parts.size(); ++i) {
        const QStringList pieces =
            i == kUpdateVersionPiecePart ? parts[i].split(QLatin1Char('-')) : QStringList{parts[i]};
        for (const QString& piece : pieces) {
            if (!IsNumberText(piece))
                return false;
        }
    }
    return true;
}

// Takes the number between the first "(" and the first ")": "V1.2(230801)" has them at 4 and 11,
// so six characters from 5 give 230801. Missing, empty or reversed brackets give 0, which a caller
// cannot tell from a real "(0)".
qint64 UpdateReply::FirmwareNumber(const QString& firmwareText)
{
    const qsizetype open = firmwareText.indexOf(QLatin1Char('('));
    const qsizetype close = firmwareText.indexOf(QLatin1Char(')'));
    if (open < 0 || close <= open + 1)
        return 0;
    const QString number = firmwareText.mid(open + 1, close - open - 1);
    return IsNumberText(number) ? number.toLongLong() : 0;
}
