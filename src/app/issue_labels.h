#pragma once

#include "domain/issues/user_issue.h"
#include "domain/notifications/app_notification.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The translated label of an issue status; unknown statuses read as open.
QString issueStatusLabel(const QString &status);
// "dd.MM.yyyy HH:mm" in local time, or "—".
QString formatIssueDate(const std::optional<QDateTime> &at);
// The issues that unread, active notifications ask attention for, on the
// support side (`forAdmin`) or the reporter's side.
QSet<QString> attentionIssueIds(bool forAdmin, const QList<AppNotification> &notifications);
// Only open and in-progress issues show the attention mark.
bool issueShowsAttention(const UserIssue &issue, const QSet<QString> &ids);
