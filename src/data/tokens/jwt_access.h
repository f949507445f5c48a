#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Reads the expiry of an access token (a JWT) without checking its
// signature: the service decides whether a token is valid.
class JwtAccess {
public:
    // A token counts as expired this long before its expiry.
    static constexpr qint64 kSkewMs = 5000;

    // The "exp" claim as a UTC instant; none for anything unreadable.
    static std::optional<QDateTime> expiryUtc(const QString &token);

    // True when the token expires within the skew from now. An empty token,
    // or one whose expiry cannot be read, is not expired.
    static bool isExpired(const QString &token);
    static bool isExpired(const QString &token, const QDateTime &nowUtc);
};
