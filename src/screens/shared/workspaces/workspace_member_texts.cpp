/*
 * Turns role masks, invitations and chosen dates into the texts, colours and checks the member
 * dialogs need. The functions keep no state between calls, and inviteStatus gets the current time
 * from its caller, so the same input gives the same answer.
 */
#include "screens/shared/workspaces/workspace_member_texts.h"

#include "app/session/permissions/ws_permission_localizer.h"
#include "core/acl/acl.h"
#include "core/i18n/text_keys.h"

#include "ui/kit/my_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTime>

QString WorkspaceMemberTexts::resolveAclLabel(qint64 acl)
{
    const QList<int> bits = Acl::fromInt64(acl).bits();
    if (bits.isEmpty()) {
        return QStringLiteral("—");
    }
    QStringList names;
    for (int bit : bits) {
        names << WsPermissionLocalizer::resolveBitName(bit);
    }
    return names.join(QStringLiteral(", "));
}

WorkspaceMemberTexts::InviteStatus WorkspaceMemberTexts::inviteStatus(const WorkspaceInvite& invite,
                                                                      const QDateTime& now)
{
    if (!invite.isActive) {
        return {TR_KEY("workspace_invite_status_deactivated"), QColor::fromRgba(0xFF4A6078)};
    }
    // An invitation whose expiry equals `now` has not expired yet, and one with a missing or
    // invalid expiry is not stopped by time.
    if (invite.expiresAt && invite.expiresAt->isValid() && *invite.expiresAt < now) {
        return {TR_KEY("workspace_invite_status_expired"), QColor::fromRgba(0xFFFFB74D)};
    }
    // An absent count is taken as 0, so with a limit of 5 the fifth use exhausts the invitation,
    // and a limit of 0 does so at once.
    if (invite.maxUses && invite.usedCount.value_or(0) >= *invite.maxUses) {
        return {TR_KEY("workspace_invite_status_exhausted"), QColor::fromRgba(0xFFDC3545)};
    }
    return {TR_KEY("workspace_invite_status_active"), QColor::fromRgba(0xFF2E7D32)};
}

QString WorkspaceMemberTexts::shortToken(const QString& token)
{
    // A token of 20 characters stays whole; one of 21 becomes 20 characters and the ellipsis.
    return token.size() > 20 ? token.left(20) + QStringLiteral("…") : token;
}

QString WorkspaceMemberTexts::usedCount(const WorkspaceInvite& invite, const QString& separator)
{
    const QString used = QString::number(invite.usedCount.value_or(0));
    return invite.maxUses ? used + separator + QString::number(*invite.maxUses) : used;
}

bool WorkspaceMemberTexts::isValidEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text.trimmed()).hasMatch();
}

QString WorkspaceMemberTexts::expiryForDay(const QDate& day)
{
    return QDateTime(day, QTime(23, 59, 59, 999)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}
