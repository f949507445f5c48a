#include "data/issues/issues_repository_impl.h"

#include "data/account/repository_tokens.h"
#include "data/client/api_client.h"
#include "data/issues/issue_mappers.h"
#include "data/tokens/auth_token_manager.h"

IssuesRepositoryImpl::IssuesRepositoryImpl(std::shared_ptr<ApiClient> client, std::shared_ptr<AuthTokenManager> tokens)
    : _client(std::move(client))
    , _tokens(std::move(tokens))
{
}

// Asks the manager anew for each request; no token is kept in this class. `_tokens` is
// dereferenced, so it must not be null.
QString IssuesRepositoryImpl::_token() const {
    return RepositoryTokens::global(*_tokens);
}

QCoro::Task<UserIssue> IssuesRepositoryImpl::create(QByteArray data, QString description, QString filename,
                                                    QList<IssueAttachment> files, QString summary,
                                                    std::optional<QString> workspaceId) {
    // Arguments go by position and several are strings, so a swap of `description`, `filename` and
    // `summary` would compile unnoticed.
    co_return toDomain(co_await _client->createIssue(_token(), data, description, filename, files, summary,
                                                     workspaceId));
}

QCoro::Task<PaginatedIssues> IssuesRepositoryImpl::listMine(int limit, int page, std::optional<QString> status) {
    co_return toDomain(co_await _client->listMyIssues(_token(), limit, page, status));
}

QCoro::Task<PaginatedIssues> IssuesRepositoryImpl::listAll(int limit, int page, std::optional<QString> status) {
    co_return toDomain(co_await _client->listIssues(_token(), limit, page, status));
}

QCoro::Task<UserIssue> IssuesRepositoryImpl::getIssue(QString id) {
    co_return toDomain(co_await _client->getIssue(_token(), id));
}

QCoro::Task<IssueLogFile> IssuesRepositoryImpl::downloadLog(QString id) {
    co_return toDomain(co_await _client->downloadIssueLog(_token(), id));
}

// The file id comes before the issue id, here and in the client call.
QCoro::Task<IssueLogFile> IssuesRepositoryImpl::downloadFile(QString fileId, QString issueId) {
    co_return toDomain(co_await _client->downloadIssueFile(_token(), fileId, issueId));
}

// The result is the issue, not just the added comment.
QCoro::Task<UserIssue> IssuesRepositoryImpl::addComment(QString body, QList<IssueAttachment> files, QString id) {
    co_return toDomain(co_await _client->createIssueComment(_token(), body, files, id));
}

// `after` is the cursor and comes before the issue id; both are strings, so the compiler cannot
// catch a swap.
QCoro::Task<IssueCommentPoll> IssuesRepositoryImpl::pollComments(QString after, QString id) {
    co_return toDomain(co_await _client->pollIssueComments(_token(), after, id));
}

QCoro::Task<void> IssuesRepositoryImpl::resolve(QList<IssueAttachment> files, QString id,
                                                std::optional<QString> note) {
    co_await _client->resolveIssue(_token(), files, id, note);
}

QCoro::Task<ResolveIssuesBatchResult> IssuesRepositoryImpl::resolveBatch(QList<IssueAttachment> files,
                                                                         QStringList ids,
                                                                         std::optional<QString> note) {
    co_return co_await _client->resolveIssuesBatch(_token(), files, ids, note);
}

QCoro::Task<CreateIssueCommentsBatchResult> IssuesRepositoryImpl::addCommentsBatch(QString body,
                                                                                   QList<IssueAttachment> files,
                                                                                   QStringList ids) {
    co_return co_await _client->createIssueCommentsBatch(_token(), body, files, ids);
}

QCoro::Task<void> IssuesRepositoryImpl::withdraw(QString id, std::optional<QString> reason) {
    co_await _client->withdrawIssue(_token(), id, reason);
}

QCoro::Task<void> IssuesRepositoryImpl::deleteIssue(QString id) {
    co_await _client->deleteIssue(_token(), id);
}

QCoro::Task<DeleteIssuesBatchResult> IssuesRepositoryImpl::deleteBatch(QStringList ids) {
    co_return co_await _client->deleteIssuesBatch(_token(), ids);
}

// Sent as the deletion of the issue's resolution, unlike deleteIssue, which names the issue
// itself.
QCoro::Task<void> IssuesRepositoryImpl::unresolve(QString id) {
    co_await _client->deleteIssueResolution(_token(), id);
}

QCoro::Task<DeleteIssuesBatchResult> IssuesRepositoryImpl::unresolveBatch(QStringList ids) {
    co_return co_await _client->deleteIssueResolutionsBatch(_token(), ids);
}

QCoro::Task<void> IssuesRepositoryImpl::deleteComment(QString commentId, QString id) {
    co_await _client->deleteIssueComment(_token(), commentId, id);
}
