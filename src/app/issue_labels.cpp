/*
 * Turns issue data into what lists display: status text, date text and attention marks. For the
 * marks, attentionIssueIds first condenses the notifications into a set of issue ids, and
 * issueShowsAttention then tests each issue against that set.
 */
#include "app/issue_labels.h"

#include "core/i18n/text_keys.h"
#include "core/i18n/translator.h"
#include "core/utils/date_texts.h"

QString issueStatusLabel(const QString &status)
{
    if (status == QLatin1String("resolved"))
        return Translator::translate(TR_KEY("issue_status_resolved"));
    if (status == QLatin1String("withdrawn"))
        return Translator::translate(TR_KEY("issue_status_withdrawn"));
    if (status == QLatin1String("in_progress"))
        return Translator::translate(TR_KEY("issue_status_in_progress"));
    return Translator::translate(TR_KEY("issue_status_open"));
}

QString formatIssueDate(const std::optional<QDateTime> &at)
{
    return morlan::dayMonthYearMinutes(at, QStringLiteral("—"));
}

QSet<QString> attentionIssueIds(bool forAdmin, const QList<AppNotification> &notifications)
{
    QSet<QString> ids;
    for (const auto &n : notifications) {
        // The support side leaves the whole decision to the notification; the reporter's side
        // counts only comments. Several notifications about one issue collapse into one id.
        const bool marks = forAdmin ? n.signalsIssueAttentionForAdmin()
                                    : (!n.readAt && n.isActive && n.linksToUserIssue()
                                       && n.type == QLatin1String("user_issue_comment"));
        if (marks)
            ids.insert(n.entityId);
    }
    return ids;
}

bool issueShowsAttention(const UserIssue &issue, const QSet<QString> &ids)
{
    // The status is compared exactly, so an unknown status is labelled as open yet gets no mark.
    if (issue.status != QLatin1String("open") && issue.status != QLatin1String("in_progress"))
        return false;
    return ids.contains(issue.id);
}
