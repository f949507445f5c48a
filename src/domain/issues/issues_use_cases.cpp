/*
 * Passes each issue operation straight to the repository and hands back the repository's own task.
 * No method here is a coroutine: nothing is awaited, checked or converted, so results and failures
 * reach the caller as the repository produces them. The only state is the shared repository
 * pointer set in the constructor.
 */
#include "domain/issues/issues_use_cases.h"

// The pointer must not be null, because the methods dereference it without a check.
IssuesUseCases::IssuesUseCases(std::shared_ptr<IssuesRepository> repository)
    : _repository(std::move(repository))
{
}

// The parameters of this method end as soon as it returns, possibly while the task is still
// pending. That works because the repository takes its arguments by value and so has copies;
// switching the interface to references would leave a suspended task with dangling ones.
QCoro::Task<UserIssue> IssuesUseCases::create(QByteArray data, QString description, QString filename, QList<IssueAttachment> files, QString summary, std::optional<QString> workspaceId) {
    return _repository->create(data, description, filename, files, summary, workspaceId);
}

QCoro::Task<PaginatedIssues> IssuesUseCases::listMine(int limit, int page, std::optional<QString> status) {
    return _repository->listMine(limit, page, status);
}

QCoro::Task<PaginatedIssues> IssuesUseCases::listAll(int limit, int page, std::optional<QString> status) {
    return _repository->listAll(limit, page, status);
}

QCoro::Task<UserIssue> IssuesUseCases::getIssue(QString id) {
    return _repository->getIssue(id);
}

QCoro::Task<IssueLogFile> IssuesUseCases::downloadLog(QString id) {
    return _repository->downloadLog(id);
}

QCoro::Task<IssueLogFile> IssuesUseCases::downloadFile(QString fileId, QString issueId) {
    return _repository->downloadFile(fileId, issueId);
}

QCoro::Task<UserIssue> IssuesUseCases::addComment(QString body, QList<IssueAttachment> files, QString id) {
    return _repository->addComment(body, files, id);
}

QCoro::Task<IssueCommentPoll> IssuesUseCases::pollComments(QString after, QString id) {
    return _repository->pollComments(after, id);
}

QCoro::Task<void> IssuesUseCases::resolve(QList<IssueAttachment> files, QString id, std::optional<QString> note) {
    return _repository->resolve(files, id, note);
}

// An empty `ids` list is not filtered out here; it reaches the repository like any other.
QCoro::Task<ResolveIssuesBatchResult> IssuesUseCases::resolveBatch(QList<IssueAttachment> files, QStringList ids, std::optional<QString> note) {
    return _repository->resolveBatch(files, ids, note);
}

QCoro::Task<CreateIssueCommentsBatchResult> IssuesUseCases::addCommentsBatch(QString body, QList<IssueAttachment> files, QStringList ids) {
    return _repository->addCommentsBatch(body, files, ids);
}

QCoro::Task<void> IssuesUseCases::withdraw(QString id, std::optional<QString> reason) {
    return _repository->withdraw(id, reason);
}

QCoro::Task<void> IssuesUseCases::deleteIssue(QString id) {
    return _repository->deleteIssue(id);
}

QCoro::Task<DeleteIssuesBatchResult> IssuesUseCases::deleteBatch(QStringList ids) {
    return _repository->deleteBatch(ids);
}

QCoro::Task<void> IssuesUseCases::unresolve(QString id) {
    return _repository->unresolve(id);
}

QCoro::Task<DeleteIssuesBatchResult> IssuesUseCases::unresolveBatch(QStringList ids) {
    return _repository->unresolveBatch(ids);
}

// The comment's id goes first and the issue's id second, the same order as in the repository.
QCoro::Task<void> IssuesUseCases::deleteComment(QString commentId, QString id) {
    return _repository->deleteComment(commentId, id);
}
