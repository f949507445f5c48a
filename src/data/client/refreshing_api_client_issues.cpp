/*
 * Turns each issue operation into a single call with a label, the matching ApiClient member and
 * every argument but the first. That first QString is unnamed, so a stale or empty token passed by
 * the caller changes nothing. Operations on one issue and their batch forms are separate requests:
 * no wrapper loops over ids or combines results.
 */
#include "data/client/refreshing_api_client.h"

// IssuesService: every operation carries the global token.

QCoro::Task<IssueModel> RefreshingApiClient::createIssue(QString, QByteArray data, QString description, QString filename, QList<IssueAttachment> files, QString summary, std::optional<QString> workspaceId) {
    // data with its filename travels separately from the files list, and neither is checked
    // against the other. An empty files list and an absent workspaceId are passed on as they are.
    return call(QStringLiteral("createIssue"), &ApiClient::createIssue, data, description, filename, files, summary, workspaceId);
}

QCoro::Task<IssuesListDto> RefreshingApiClient::listMyIssues(QString, int limit, int page, std::optional<QString> status) {
    // Takes the same arguments and returns the same type as listIssues; the member pointer is what
    // keeps the two listings apart.
    return call(QStringLiteral("listMyIssues"), &ApiClient::listMyIssues, limit, page, status);
}

QCoro::Task<IssuesListDto> RefreshingApiClient::listIssues(QString, int limit, int page, std::optional<QString> status) {
    return call(QStringLiteral("listIssues"), &ApiClient::listIssues, limit, page, status);
}

QCoro::Task<IssueModel> RefreshingApiClient::getIssue(QString, QString id) {
    return call(QStringLiteral("getIssue"), &ApiClient::getIssue, id);
}

QCoro::Task<IssueLogFileDto> RefreshingApiClient::downloadIssueLog(QString, QString id) {
    return call(QStringLiteral("downloadIssueLog"), &ApiClient::downloadIssueLog, id);
}

QCoro::Task<IssueLogFileDto> RefreshingApiClient::downloadIssueFile(QString, QString fileId, QString issueId) {
    // The file id precedes the issue id, both being strings; deleteIssueComment likewise puts the
    // inner item's id first.
    return call(QStringLiteral("downloadIssueFile"), &ApiClient::downloadIssueFile, fileId, issueId);
}

QCoro::Task<IssueModel> RefreshingApiClient::createIssueComment(QString, QString body, QList<IssueAttachment> files, QString id) {
    return call(QStringLiteral("createIssueComment"), &ApiClient::createIssueComment, body, files, id);
}

QCoro::Task<IssueCommentPollDto> RefreshingApiClient::pollIssueComments(QString, QString after, QString id) {
    // One request per invocation: there is no loop or timer here, so repeating the poll and
    // advancing the after value are up to the caller.
    return call(QStringLiteral("pollIssueComments"), &ApiClient::pollIssueComments, after, id);
}

QCoro::Task<void> RefreshingApiClient::resolveIssue(QString, QList<IssueAttachment> files, QString id, std::optional<QString> note) {
    // The task carries no value, so awaiting it tells the caller only that the operation finished
    // or threw. The batch form returns a result object instead.
    return call(QStringLiteral("resolveIssue"), &ApiClient::resolveIssue, files, id, note);
}

QCoro::Task<ResolveIssuesBatchResult> RefreshingApiClient::resolveIssuesBatch(QString, QList<IssueAttachment> files, QStringList ids, std::optional<QString> note) {
    return call(QStringLiteral("resolveIssuesBatch"), &ApiClient::resolveIssuesBatch, files, ids, note);
}

QCoro::Task<CreateIssueCommentsBatchResult> RefreshingApiClient::createIssueCommentsBatch(QString, QString body, QList<IssueAttachment> files, QStringList ids) {
    return call(QStringLiteral("createIssueCommentsBatch"), &ApiClient::createIssueCommentsBatch, body, files, ids);
}

QCoro::Task<void> RefreshingApiClient::withdrawIssue(QString, QString id, std::optional<QString> reason) {
    return call(QStringLiteral("withdrawIssue"), &ApiClient::withdrawIssue, id, reason);
}

QCoro::Task<void> RefreshingApiClient::deleteIssue(QString, QString id) {
    return call(QStringLiteral("deleteIssue"), &ApiClient::deleteIssue, id);
}

QCoro::Task<DeleteIssuesBatchResult> RefreshingApiClient::deleteIssuesBatch(QString, QStringList ids) {
    return call(QStringLiteral("deleteIssuesBatch"), &ApiClient::deleteIssuesBatch, ids);
}

QCoro::Task<void> RefreshingApiClient::deleteIssueResolution(QString, QString id) {
    return call(QStringLiteral("deleteIssueResolution"), &ApiClient::deleteIssueResolution, id);
}

QCoro::Task<DeleteIssuesBatchResult> RefreshingApiClient::deleteIssueResolutionsBatch(QString, QStringList ids) {
    // Returns the same result type as deleteIssuesBatch and takes the same list, so pointing this
    // at the wrong member would compile and delete issues instead of resolutions.
    return call(QStringLiteral("deleteIssueResolutionsBatch"), &ApiClient::deleteIssueResolutionsBatch, ids);
}

QCoro::Task<void> RefreshingApiClient::deleteIssueComment(QString, QString commentId, QString id) {
    return call(QStringLiteral("deleteIssueComment"), &ApiClient::deleteIssueComment, commentId, id);
}
