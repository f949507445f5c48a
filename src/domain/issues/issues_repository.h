/*
 * Declares the asynchronous operations on support issues that IssuesUseCases calls through a
 * shared pointer, leaving the way they are carried out to the implementing class. Each batch call
 * takes a list of ids and answers with one result object for the whole list. Parameters stand in
 * alphabetical order by name, so callers must follow the declared order rather than an intuitive
 * one.
 */
#pragma once

#include "domain/issues/create_issue_comments_batch_result.h"
#include "domain/issues/delete_issues_batch_result.h"
#include "domain/issues/issue_attachment.h"
#include "domain/issues/issue_comment_poll.h"
#include "domain/issues/issue_log_file.h"
#include "domain/issues/paginated_issues.h"
#include "domain/issues/resolve_issues_batch_result.h"
#include "domain/issues/user_issue.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Support issues of the signed-in user and, for privileged users, of
// everyone. Every operation carries the global access token.
class IssuesRepository {
public:
    virtual ~IssuesRepository() = default;

    // Arguments come by value, here and below, so an implementation written as a coroutine keeps
    // its own copies in its frame while suspended. With reference parameters it could resume after
    // the caller's objects are gone.
    virtual QCoro::Task<UserIssue> create(QByteArray data, QString description, QString filename,
                                          QList<IssueAttachment> files, QString summary,
                                          std::optional<QString> workspaceId) = 0;
    virtual QCoro::Task<PaginatedIssues> listMine(int limit, int page, std::optional<QString> status) = 0;
    virtual QCoro::Task<PaginatedIssues> listAll(int limit, int page, std::optional<QString> status) = 0;
    virtual QCoro::Task<UserIssue> getIssue(QString id) = 0;
    virtual QCoro::Task<IssueLogFile> downloadLog(QString id) = 0;
    // The file id comes before the issue id. Both are strings, so a swapped call still compiles.
    virtual QCoro::Task<IssueLogFile> downloadFile(QString fileId, QString issueId) = 0;
    virtual QCoro::Task<UserIssue> addComment(QString body, QList<IssueAttachment> files, QString id) = 0;
    virtual QCoro::Task<IssueCommentPoll> pollComments(QString after, QString id) = 0;
    virtual QCoro::Task<void> resolve(QList<IssueAttachment> files, QString id, std::optional<QString> note) = 0;
    virtual QCoro::Task<ResolveIssuesBatchResult> resolveBatch(QList<IssueAttachment> files, QStringList ids,
                                                               std::optional<QString> note) = 0;
    virtual QCoro::Task<CreateIssueCommentsBatchResult> addCommentsBatch(QString body, QList<IssueAttachment> files,
                                                                         QStringList ids) = 0;
    virtual QCoro::Task<void> withdraw(QString id, std::optional<QString> reason) = 0;
    virtual QCoro::Task<void> deleteIssue(QString id) = 0;
    virtual QCoro::Task<DeleteIssuesBatchResult> deleteBatch(QStringList ids) = 0;
    virtual QCoro::Task<void> unresolve(QString id) = 0;
    // Shares its result type with deleteBatch, so a change to that type affects both operations.
    virtual QCoro::Task<DeleteIssuesBatchResult> unresolveBatch(QStringList ids) = 0;
    virtual QCoro::Task<void> deleteComment(QString commentId, QString id) = 0;
};
