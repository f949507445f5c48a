/*
 * Gives callers one asynchronous entry point for workspaces, their members, invitations and
 * journal, and for connecting to a workspace or leaving it. Each call goes through the shared
 * repository and returns a task to await. Connecting yields a token pair that this class does not
 * keep, so the caller has to hold it.
 */
#pragma once

#include "domain/workspaces/workspace_repository.h"

#include <memory>

// Workspaces as the workspace screens and the workspace session use them.
class WorkspaceUseCases {
public:
    // Must be non-null, since each method calls through it without a test. The pointer is shared,
    // so the repository lives at least as long as this object.
    explicit WorkspaceUseCases(std::shared_ptr<WorkspaceRepository> repository);

    // Pages of 20.
    QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginated(int page,
                                                                   std::optional<QString> search = std::nullopt);
    // Takes the same arguments and page size as listWorkspacesPaginated but goes to a separate
    // repository call.
    QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginatedRoot(int page,
                                                                       std::optional<QString> search = std::nullopt);
    QCoro::Task<QStringList> listAllWorkspaceIDs();
    QCoro::Task<QString> updateWorkspace(QString description, QString name, QString workspaceId);
    QCoro::Task<QString> activateWorkspace(QString reason, QString workspaceId);
    QCoro::Task<QString> deActivateWorkspace(QString reason, QString workspaceId);
    QCoro::Task<QString> setDeleteWorkspace(QString workspaceId);
    QCoro::Task<QString> unDeleteWorkspace(QString reason, QString workspaceId);
    QCoro::Task<QString> deleteWorkspace(QString workspaceId);
    QCoro::Task<QString> transferOwnership(QString newOwnerEmail, QString workspaceId);
    // Unlike the workspace lists, the caller chooses the limit here; an omitted page or search is
    // passed on as absent.
    QCoro::Task<PaginatedMembers> listMembers(int limit, QString workspaceId, std::optional<int> page = std::nullopt,
                                              std::optional<QString> search = std::nullopt);
    QCoro::Task<QString> addMemberByEmail(qint64 acl, QString email, QString workspaceId);
    QCoro::Task<QString> updateMemberACL(QString memberId, qint64 newAcl, QString workspaceId);
    QCoro::Task<QString> removeMember(QString memberId, QString workspaceId);
    // The two optionals have no defaults, so a caller states std::nullopt explicitly to leave out
    // the expiry or the use count.
    QCoro::Task<QString> createInvite(qint64 acl, std::optional<QString> expiresAt, std::optional<int> maxUses,
                                      QString workspaceId);
    // The first 100 invitations.
    QCoro::Task<PaginatedInvites> listInvites(std::optional<QString> search, QString workspaceId);
    QCoro::Task<QString> deactivateInvite(QString inviteId, QString workspaceId);
    // The latest 100 events.
    QCoro::Task<QList<WorkspaceAuditEvent>> listActivityJournal(QString workspaceId);
    QCoro::Task<TokenPair> connect(QString workspaceId);
    QCoro::Task<TokenPair> connectByInvite(QString inviteToken);
    // Returns a pair for the caller to store, where createWithoutConnect returns nothing.
    QCoro::Task<TokenPair> createAndConnect(QString description, QString name);
    // Creates a workspace without touching the workspace pair held.
    QCoro::Task<void> createWithoutConnect(QString description, QString name);
    QCoro::Task<QString> disconnect();

private:
    std::shared_ptr<WorkspaceRepository> _repository;
};
