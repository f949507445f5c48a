/*
 * Declares the operations on workspaces, their members, invites and activity journal, and the
 * calls that enter and leave a workspace. Most take the caller's token and a workspaceId. connect,
 * connectByInvite and createAndConnect answer with a TokenPairModel, which the caller has to keep
 * if later calls are to use it. disconnect takes nothing but a token, so that token is all that
 * tells which session to end.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/account/token_pair_model.h"
#include "data/workspaces/list_activity_journal_response_dto.h"
#include "data/workspaces/list_invites_response_dto.h"
#include "data/workspaces/list_members_response_dto.h"
#include "data/workspaces/list_workspaces_detail_response_dto.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

// The operations of WorkspaceService. The three connect operations return
// the workspace token pair and store nothing.
#define MORLAN_WORKSPACE_API_OPERATIONS(OP) \
    OP(QCoro::Task<ListWorkspacesDetailResponseDto> listWorkspacesPaginated( \
        QString token, int limit, int page, std::optional<QString> search, std::optional<QString> sortBy, \
        std::optional<QString> sortOrder)) \
    OP(QCoro::Task<ListWorkspacesDetailResponseDto> listWorkspacesPaginatedRoot( \
        QString token, int limit, int page, std::optional<QString> search, std::optional<QString> sortBy, \
        std::optional<QString> sortOrder)) \
    OP(QCoro::Task<QStringList> listAllWorkspaceIDs(QString token)) \
    OP(QCoro::Task<QString> updateWorkspace(QString token, QString description, QString name, \
                                            QString workspaceId)) \
    OP(QCoro::Task<QString> activateWorkspace(QString token, QString reason, QString workspaceId)) \
    OP(QCoro::Task<QString> deActivateWorkspace(QString token, QString reason, QString workspaceId)) \
    OP(QCoro::Task<QString> setDeleteWorkspace(QString token, QString workspaceId)) \
    OP(QCoro::Task<QString> unDeleteWorkspace(QString token, QString reason, QString workspaceId)) \
    OP(QCoro::Task<QString> deleteWorkspace(QString token, QString workspaceId)) \
    OP(QCoro::Task<QString> transferOwnership(QString token, QString newOwnerEmail, QString workspaceId)) \
    OP(QCoro::Task<ListMembersResponseDto> listMembers(QString token, int limit, std::optional<int> page, \
                                                       std::optional<QString> search, \
                                                       std::optional<QString> sortBy, \
                                                       std::optional<QString> sortOrder, QString workspaceId)) \
    OP(QCoro::Task<QString> addMemberByEmail(QString token, qint64 acl, QString email, QString workspaceId)) \
    OP(QCoro::Task<QString> updateMemberACL(QString token, QString memberId, qint64 newAcl, QString workspaceId)) \
    OP(QCoro::Task<QString> removeMember(QString token, QString memberId, QString workspaceId)) \
    OP(QCoro::Task<QString> createInvite(QString token, qint64 acl, std::optional<QString> expiresAt, \
                                         std::optional<int> maxUses, QString workspaceId)) \
    OP(QCoro::Task<ListInvitesResponseDto> listInvites(QString token, int limit, std::optional<int> page, \
                                                       std::optional<QString> search, \
                                                       std::optional<QString> sortBy, \
                                                       std::optional<QString> sortOrder, QString workspaceId)) \
    OP(QCoro::Task<QString> deactivateInvite(QString token, QString inviteId, QString workspaceId)) \
    OP(QCoro::Task<ListActivityJournalResponseDto> listActivityJournal(QString token, int limit, \
                                                                       std::optional<int> page, \
                                                                       QString workspaceId)) \
    OP(QCoro::Task<TokenPairModel> connect(QString token, QString workspaceId)) \
    OP(QCoro::Task<TokenPairModel> connectByInvite(QString token, QString inviteToken)) \
    OP(QCoro::Task<TokenPairModel> createAndConnect(QString token, QString description, QString name)) \
    OP(QCoro::Task<QString> disconnect(QString token))

// Several pairs differ in name only, so the compiler cannot catch a mix-up:
// listWorkspacesPaginated and listWorkspacesPaginatedRoot, setDeleteWorkspace and deleteWorkspace,
// activateWorkspace and deActivateWorkspace. Order matters too: updateWorkspace and
// createAndConnect take the description before the name, and addMemberByEmail takes the acl before
// the email, while updateMemberACL takes the memberId before the new acl.
class WorkspaceApiClient {
public:
    virtual ~WorkspaceApiClient() = default;

    // connect and disconnect share their names with QObject members. A class that derives from
    // QObject and overrides them hides the Qt ones, so signal connections inside it have to be
    // written QObject::connect. In listMembers and listInvites the workspaceId comes after the
    // optional filters, so callers must write out each filter, with std::nullopt for an unused
    // one.
    MORLAN_WORKSPACE_API_OPERATIONS(MORLAN_API_PURE)
};
