/*
 * Gives callers a concrete class for issue operations in front of the abstract repository, with
 * matching names, parameter order and result types. A change to a signature in IssuesRepository
 * therefore has to be repeated here and in the forwarding definition.
 */
#pragma once

#include "domain/issues/issues_repository.h"

#include <memory>

// What the support screens do with issues: each operation forwards to the
// repository unchanged.
class IssuesUseCases {
public:
    // Explicit, so a repository pointer does not turn into a use-case object by implicit
    // conversion.
    explicit IssuesUseCases(std::shared_ptr<IssuesRepository> repository);

    QCoro::Task<UserIssue> create(QByteArray data, QString description, QString filename, QList<IssueAttachment> files, QString summary, std::optional<QString> workspaceId);
    QCoro::Task<PaginatedIssues> listMine(int limit, int page, std::optional<QString> status);
    QCoro::Task<PaginatedIssues> listAll(int limit, int page, std::optional<QString> status);
    QCoro::Task<UserIssue> getIssue(QString id);
    QCoro::Task<IssueLogFile> downloadLog(QString id);
    QCoro::Task<IssueLogFile> downloadFile(QString fileId, QString issueId);
    QCoro::Task<UserIssue> addComment(QString body, QList<IssueAttachment> files, QString id);
    QCoro::Task<IssueCommentPoll> pollComments(QString after, QString id);
    QCoro::Task<void> resolve(QList<IssueAttachment> files, QString id, std::optional<QString> note);
    QCoro::Task<ResolveIssuesBatchResult> resolveBatch(QList<IssueAttachment> files, QStringList ids, std::optional<QString> note);
    QCoro::Task<CreateIssueCommentsBatchResult> addCommentsBatch(QString body, QList<IssueAttachment> files, QStringList ids);
    QCoro::Task<void> withdraw(QString id, std::optional<QString> reason);
    QCoro::Task<void> deleteIssue(QString id);
    QCoro::Task<DeleteIssuesBatchResult> deleteBatch(QStringList ids);
    QCoro::Task<void> unresolve(QString id);
    QCoro::Task<DeleteIssuesBatchResult> unresolveBatch(QStringList ids);
    QCoro::Task<void> deleteComment(QString commentId, QString id);

private:
    // Shared ownership: copies of this object use the same repository. Forwarding adds no owner to
    // a returned task, so this pointer or another one has to keep the repository alive for as long
    // as a task needs it.
    std::shared_ptr<IssuesRepository> _repository;
};
