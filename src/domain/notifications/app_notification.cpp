/*
 * Decides how an inbox row behaves from its type, entity and audience texts, which are compared
 * exactly. linksToUserIssue is the gate: the card mode and the admin attention signal both depend
 * on it, and a broadcast never passes it.
 */
#include "domain/notifications/app_notification.h"

namespace {

bool isIssueEvent(const QString &type) {
    return type == QLatin1String("user_issue") || type == QLatin1String("user_issue_reply") ||
           type == QLatin1String("user_issue_reopened");
}

} // namespace

bool AppNotification::isAdminBroadcast() const {
    return type == QLatin1String("admin_broadcast") || entityType == QLatin1String("notification_broadcast");
}

bool AppNotification::linksToUserIssue() const {
    return !isAdminBroadcast() && entityType == QLatin1String("user_issue") && !entityId.trimmed().isEmpty();
}

std::optional<bool> AppNotification::issueCardAdminMode() const {
    if (!linksToUserIssue())
        return std::nullopt;
    // The three issue events open in admin mode whatever the audience; for other types the
    // audience decides.
    if (isIssueEvent(type))
        return true;
    return audience == QLatin1String("global_admins");
}

bool AppNotification::signalsIssueAttentionForAdmin() const {
    return !readAt && isActive && linksToUserIssue() && isIssueEvent(type);
}

QString AppNotification::recipientRowKey() const {
    const QString recipient = recipientUserId.trimmed();
    // Id "n1" with recipient "u7" gives "n1|u7"; with a blank recipient the key is just "n1".
    return recipient.isEmpty() ? id : id + QLatin1Char('|') + recipient;
}

// An absent value clears `readAt` and makes the copy unread; it does not mean "keep the old one".
AppNotification AppNotification::copyWith(std::optional<QDateTime> newReadAt) const {
    AppNotification copy = *this;
    copy.readAt = std::move(newReadAt);
    return copy;
}
