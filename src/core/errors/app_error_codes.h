#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Text rules that recognise an authentication failure reported as an error
// text inside a batch reply.
class AppErrorCodes {
public:
    // Application codes of an expired or invalid session.
    static bool isSessionExpiredCode(int code);

    static bool looksLikeRefreshableAuthText(const QString &text);
    static std::optional<QString> firstRefreshableAuthText(const QStringList &texts);
};
