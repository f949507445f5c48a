#pragma once

#include "domain/account/call_scope.h"
#include "domain/workspaces/workspace_repository.h"

#include <memory>

class ApiClient;
class AuthTokenManager;
class WsTokenManager;
struct TokenPairModel;

// Workspaces over "authorizedClient". Connecting stores the new workspace
// pair and ends the workspace session it replaces through "baseClient",
// with exactly that session's access token. A pair answered after the
// sign-in that asked for it has ended is not stored: its session is ended
// the same way and the call fails with CallScopeEndedException.
class WorkspaceRepositoryImpl : public WorkspaceRepository {
public:
    WorkspaceRepositoryImpl(std::shared_ptr<ApiClient> authorizedClient, std::shared_ptr<ApiClient> baseClient,
                            std::shared_ptr<AuthTokenManager> tokens, std::shared_ptr<WsTokenManager> wsTokens,
                            CallScopeReader readScope);

    QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginated(int limit, int page, std::optional<QString> search,
                                                                   std::optional<QString> sortBy,
                                                                   std::optional<QString> sortOrder) override;
    QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginatedRoot(int limit, int page,
                                                                       std::optional<QString> search,
                                                                       std::optional<QString> sortBy,
                                                                       std::optional<QString> sortOrder) override;
    QCoro::Task<QStringList> listAllWorkspaceIDs() override;
    QCoro::Task<QString> updateWorkspace(QString description, QString name, QString workspaceId) override;
    QCoro::Task<QString> activateWorkspace(QString reason, QString workspaceId) override;
    QCoro::Task<QString> deActivateWorkspace(QString reason, QString workspaceId) override;
    QCoro::Task<QString> setDeleteWorkspace(QString workspaceId) override;
    QCoro::Task<QString> unDeleteWorkspace(QString reason, QString workspaceId) override;
    QCoro::Task<QString> deleteWorkspace(QString workspaceId) override;
    QCoro::Task<QString> transferOwnership(QString newOwnerEmail, QString workspaceId) override;
    QCoro::Task<PaginatedMembers> listMembers(int limit, std::optional<int> page, std::optional<QString> search,
                                              std::optional<QString> sortBy, std::optional<QString> sortOrder,
                                              QString workspaceId) override;
    QCoro::Task<QString> addMemberByEmail(qint64 acl, QString email, QString workspaceId) override;
    QCoro::Task<QString> updateMemberACL(QString memberId, qint64 newAcl, QString workspaceId) override;
    QCoro::Task<QString> removeMember(QString memberId, QString workspaceId) override;
    QCoro::Task<QString> createInvite(qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses,
                                      QString workspaceId) override;
    QCoro::Task<PaginatedInvites> listInvites(int limit, std::optional<int> page, std::optional<QString> search,
                                              std::optional<QString> sortBy, std::optional<QString> sortOrder,
                                              QString workspaceId) override;
    QCoro::Task<QString> deactivateInvite(QString inviteId, QString workspaceId) override;
    QCoro::Task<QList<WorkspaceAuditEvent>> listActivityJournal(int limit, std::optional<int> page,
                                                                QString workspaceId) override;
    QCoro::Task<TokenPair> connect(QString workspaceId) override;
    QCoro::Task<TokenPair> connectByInvite(QString inviteToken) override;
    QCoro::Task<TokenPair> createAndConnect(QString description, QString name) override;
    QCoro::Task<void> createWithoutConnect(QString description, QString name) override;
    // The workspace pair is dropped whatever the service answers; when the
    // service fails, the session is ended through the log-out of the
    // workspace session and the failure still reaches the caller.
    QCoro::Task<QString> disconnect() override;

private:
    QString _token() const;
    // Stores the new pair and ends the session of the pair it replaces,
    // while the sign-in of `asked` holds.
    QCoro::Task<TokenPair> _keep(TokenPairModel fresh, CallScope asked);
    QCoro::Task<void> _revokePreviousWsSession(QString previousAccessToken);

    std::shared_ptr<ApiClient> _client;
    std::shared_ptr<ApiClient> _baseClient;
    std::shared_ptr<AuthTokenManager> _tokens;
    std::shared_ptr<WsTokenManager> _wsTokens;
    CallScopeReader _readScope;
};
