/*
 * Interface for managing workspaces and for entering and leaving one. The management calls name
 * their workspace by an explicit workspaceId, so they do not depend on the argument given to
 * connect(). Of the calls that create a workspace, createAndConnect() changes the held token pair
 * and createWithoutConnect() does not.
 */
#pragma once

#include "domain/account/token_pair.h"
#include "domain/workspaces/paginated_invites.h"
#include "domain/workspaces/paginated_members.h"
#include "domain/workspaces/paginated_workspace_details.h"
#include "domain/workspaces/workspace_audit_event.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Workspaces, their members, invitations and journal, and the client side
// of the workspace session: connecting stores the workspace token pair and
// ends the session it replaces; disconnecting drops the pair.
class WorkspaceRepository {
public:
    virtual ~WorkspaceRepository() = default;

    // Unlike listMembers() and listInvites(), the workspace lists require a page number.
    virtual QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginated(int limit, int page,
                                                                           std::optional<QString> search,
                                                                           std::optional<QString> sortBy,
                                                                           std::optional<QString> sortOrder) = 0;
    virtual QCoro::Task<PaginatedWorkspaceDetails> listWorkspacesPaginatedRoot(int limit, int page,
                                                                               std::optional<QString> search,
                                                                               std::optional<QString> sortBy,
                                                                               std::optional<QString> sortOrder) = 0;
    virtual QCoro::Task<QStringList> listAllWorkspaceIDs() = 0;
    // The description comes before the name. Both are QString, so swapping them compiles and would
    // exchange the two texts.
    virtual QCoro::Task<QString> updateWorkspace(QString description, QString name, QString workspaceId) = 0;
    virtual QCoro::Task<QString> activateWorkspace(QString reason, QString workspaceId) = 0;
    virtual QCoro::Task<QString> deActivateWorkspace(QString reason, QString workspaceId) = 0;
    // Marking as deleted is kept apart from deleteWorkspace(): the mark, Workspace::isDelete, can
    // be undone with unDeleteWorkspace(), which also takes a reason.
    virtual QCoro::Task<QString> setDeleteWorkspace(QString workspaceId) = 0;
    virtual QCoro::Task<QString> unDeleteWorkspace(QString reason, QString workspaceId) = 0;
    virtual QCoro::Task<QString> deleteWorkspace(QString workspaceId) = 0;
    // The new owner is named by email, as in addMemberByEmail(), and not by a member id.
    virtual QCoro::Task<QString> transferOwnership(QString newOwnerEmail, QString workspaceId) = 0;
    virtual QCoro::Task<PaginatedMembers> listMembers(int limit, std::optional<int> page,
                                                      std::optional<QString> search, std::optional<QString> sortBy,
                                                      std::optional<QString> sortOrder, QString workspaceId) = 0;
    virtual QCoro::Task<QString> addMemberByEmail(qint64 acl, QString email, QString workspaceId) = 0;
    // `newAcl` is a value of role bits, not a list of changes: to add one role, combine its bit
    // with the member's present `acl`.
    virtual QCoro::Task<QString> updateMemberACL(QString memberId, qint64 newAcl, QString workspaceId) = 0;
    virtual QCoro::Task<QString> removeMember(QString memberId, QString workspaceId) = 0;
    // `expiresAt`: an ISO-8601 date-time, local time without a zone.
    virtual QCoro::Task<QString> createInvite(qint64 acl, std::optional<QString> expiresAt,
                                              std::optional<int> maxUses, QString workspaceId) = 0;
    // The reply carries no total, so a full page does not tell whether more invitations follow.
    virtual QCoro::Task<PaginatedInvites> listInvites(int limit, std::optional<int> page,
                                                      std::optional<QString> search, std::optional<QString> sortBy,
                                                      std::optional<QString> sortOrder, QString workspaceId) = 0;
    // Takes WorkspaceInvite::id, whereas connectByInvite() takes WorkspaceInvite::token; both are
    // QString, so a mix-up compiles.
    virtual QCoro::Task<QString> deactivateInvite(QString inviteId, QString workspaceId) = 0;
    // Returns a bare list without totals; a caller that pages through it cannot learn the number
    // of entries from the reply.
    virtual QCoro::Task<QList<WorkspaceAuditEvent>> listActivityJournal(int limit, std::optional<int> page,
                                                                        QString workspaceId) = 0;
    // Replaces the held workspace pair, so whatever the client still shows of the previous
    // workspace no longer matches the session.
    virtual QCoro::Task<TokenPair> connect(QString workspaceId) = 0;
    virtual QCoro::Task<TokenPair> connectByInvite(QString inviteToken) = 0;
    // As in updateWorkspace(), the description comes first and the name second.
    virtual QCoro::Task<TokenPair> createAndConnect(QString description, QString name) = 0;
    // Creates a workspace and leaves the workspace pair held as it is: the
    // session the service opens for the new workspace is ended at once.
    virtual QCoro::Task<void> createWithoutConnect(QString description, QString name) = 0;
    virtual QCoro::Task<QString> disconnect() = 0;
};
