#pragma once

#include <QString>

// Notification texts may be written in the broadcast markdown; toasts and
// one-line previews show them as plain text.
bool looksLikeNotificationMarkdown(const QString &text);
QString stripNotificationMarkdown(const QString &text);
// The text without markdown when it looks like markdown, else unchanged.
QString notificationPlainText(const QString &text);
