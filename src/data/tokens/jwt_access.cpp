/*
 * Reads the expiry time from a JWT's payload and compares it with the clock. expiryUtc() gives
 * std::nullopt for a token it can't read, and isExpired() then answers false.
 */
#include "data/tokens/jwt_access.h"

#include "data/dto_dates.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

#include <cmath>

std::optional<QDateTime> JwtAccess::expiryUtc(const QString &token) {
    const QStringList parts = token.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return std::nullopt;

    QByteArray payload = parts.at(1).toLatin1();
    // Four base64 characters hold three bytes, so a remainder of one can't be valid.
    if (payload.size() % 4 == 1)
        return std::nullopt;
    // JWTs omit the padding: a payload of 30 characters gets two = signs back to reach 32.
    while (payload.size() % 4 != 0)
        payload.append('=');
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;

    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(*decoded);
    if (utf8.hasError())
        return std::nullopt;

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue exp = doc.object().value(QStringLiteral("exp"));
    if (!exp.isDouble())
        return std::nullopt;

    // Fractions of a second are dropped, so 100.9 becomes 100.
    const double seconds = std::trunc(exp.toDouble());
    const double ms = seconds * 1000.0;
    // The range is checked before the cast, as converting an out-of-range double to qint64 is
    // undefined.
    if (!std::isfinite(ms) || std::fabs(ms) > double(DtoDates::maxEpochMs))
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

bool JwtAccess::isExpired(const QString &token) {
    return isExpired(token, QDateTime::currentDateTimeUtc());
}

bool JwtAccess::isExpired(const QString &token, const QDateTime &nowUtc) {
    if (token.isEmpty())
        return false;
    const std::optional<QDateTime> expiry = expiryUtc(token);
    if (!expiry)
        return false;
    // kSkewMs is added to the current time, so an expiry at exactly now plus kSkewMs already
    // counts as expired.
    return !(expiry->toMSecsSinceEpoch() > nowUtc.toMSecsSinceEpoch() + kSkewMs);
}
