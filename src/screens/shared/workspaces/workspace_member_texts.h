#pragma once

#include "domain/workspaces/workspace_invite.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

// Texts and rules of the members and invitations dialogs.
class WorkspaceMemberTexts {
public:
    // The captions of a role mask's set bits, ascending, joined by ", ";
    // "—" for a mask without bits (no role).
    static QString resolveAclLabel(qint64 acl);

    struct InviteStatus {
        QString key;
        QColor color;
    };
    // Deactivated, expired, used up or active, the first that holds.
    static InviteStatus inviteStatus(const WorkspaceInvite& invite, const QDateTime& now);
    // The first 20 characters and "…" for a longer token.
    static QString shortToken(const QString& token);
    // "used / max", or "used" alone without a limit.
    static QString usedCount(const WorkspaceInvite& invite, const QString& separator);

    // The whole trimmed text must be one address: a local part, "@", a
    // domain with a dot and a suffix, no blanks.
    static bool isValidEmail(const QString& text);

    // The expiry sent for a chosen day: the end of that day in local time,
    // as ISO-8601 text without a zone (yyyy-MM-ddTHH:mm:ss.zzz).
    static QString expiryForDay(const QDate& day);
};
