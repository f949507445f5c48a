/*
 * Decides whether an error text reports a session that a refresh could renew: the whole text must
 * equal a known phrase, or the part before its first colon must be a session code. The list
 * variant applies this test in order and returns the first text that passes.
 */
#include "core/errors/app_error_codes.h"

#include <array>

bool AppErrorCodes::isSessionExpiredCode(int code) {
    return code == 20000 || code == 20002 || code == 20003 || code == 20004;
}

bool AppErrorCodes::looksLikeRefreshableAuthText(const QString &text) {
    static const std::array<QString, 8> phrases = {
        QStringLiteral("unauthorized"),
        QStringLiteral("invalid token"),
        QStringLiteral("token expired"),
        QStringLiteral("invalid session"),
        QStringLiteral("не авторизован"),
        QStringLiteral("недействительный токен"),
        QStringLiteral("срок действия токена истёк"),
        QStringLiteral("сессия недействительна"),
    };
    const QString t = text.trimmed();
    const QString l = t.toLower();
    for (const QString &p : phrases) {
        if (l == p)
            return true;
    }
    // "20003: expired" leaves "20003" and matches; "error 20003" does not, because toInt() accepts
    // nothing but the number.
    const qsizetype colon = t.indexOf(QLatin1Char(':'));
    const QString head = (colon >= 0 ? t.left(colon) : t).trimmed();
    bool ok = false;
    const int code = head.toInt(&ok);
    return ok && isSessionExpiredCode(code);
}

std::optional<QString> AppErrorCodes::firstRefreshableAuthText(const QStringList &texts) {
    for (const QString &t : texts) {
        if (looksLikeRefreshableAuthText(t))
            return t;
    }
    return std::nullopt;
}
