/*
 * Implements the domain's issue repository on top of the API client, so callers can depend on
 * IssuesRepository and not on the client or its transfer objects. An instance holds no issue data:
 * it keeps only two shared pointers, and each override is a coroutine that makes one client call.
 */
#pragma once

#include "domain/issues/issues_repository.h"

#include <memory>

// Forward declarations suffice for the shared_ptr members, so the full types are needed only in
// the source file.
class ApiClient;
class AuthTokenManager;

// Support issues over "authorizedClient" with the global token; every
// result is the client's transfer object mapped to its entity.
class IssuesRepositoryImpl : public IssuesRepository {
public:
    // Both pointers are dereferenced by every operation, so neither may be null.
    IssuesRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens);

    QCoro::Task<UserIssue> create(QByteArray data, QString description, QString filename,
                                  QList<IssueAttachment> files, QString summary,
                                  std::optional<QString> workspaceId) override;
    QCoro::Task<PaginatedIssues> listMine(int limit, int page, std::optional<QString> status) override;
    QCoro::Task<PaginatedIssues> listAll(int limit, int page, std::optional<QString> status) override;
    QCoro::Task<UserIssue> getIssue(QString id) override;
    QCoro::Task<IssueLogFile> downloadLog(QString id) override;
    QCoro::Task<IssueLogFile> downloadFile(QString fileId, QString issueId) override;
    QCoro::Task<UserIssue> addComment(QString body, QList<IssueAttachment> files, QString id) override;
    QCoro::Task<IssueCommentPoll> pollComments(QString after, QString id) override;
    QCoro::Task<void> resolve(QList<IssueAttachment> files, QString id, std::optional<QString> note) override;
    // The batch overrides return the result type straight from the client, while the single ones
    // return mapped entities or nothing.
    QCoro::Task<ResolveIssuesBatchResult> resolveBatch(QList<IssueAttachment> files, QStringList ids,
                                                       std::optional<QString> note) override;
    QCoro::Task<CreateIssueCommentsBatchResult> addCommentsBatch(QString body, QList<IssueAttachment> files,
                                                                 QStringList ids) override;
    QCoro::Task<void> withdraw(QString id, std::optional<QString> reason) override;
    QCoro::Task<void> deleteIssue(QString id) override;
    QCoro::Task<DeleteIssuesBatchResult> deleteBatch(QStringList ids) override;
    QCoro::Task<void> unresolve(QString id) override;
    QCoro::Task<DeleteIssuesBatchResult> unresolveBatch(QStringList ids) override;
    QCoro::Task<void> deleteComment(QString commentId, QString id) override;

private:
    QString _token() const;

    // Shared ownership keeps the client and the token manager alive as long as the repository
    // exists.
    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<AuthTokenManager> _tokens;
};
