/*
 * Describes the issue calls once, as a macro list of signatures, and expands that list into the
 * members of an abstract client. Passing another macro as OP produces matching declarations
 * elsewhere, so a signature is changed in the list and not in the class. Each operation takes the
 * token first. Those returning Task<void> have no result to inspect, so a failure can reach the
 * caller only as an exception, while the batch forms return a result object.
 */
#pragma once

#include "data/client/api_operations.h"
#include "data/issues/issue_comment_poll_dto.h"
#include "data/issues/issue_log_file_dto.h"
#include "data/issues/issue_model.h"
#include "data/issues/issues_list_dto.h"
#include "domain/issues/create_issue_comments_batch_result.h"
#include "domain/issues/delete_issues_batch_result.h"
#include "domain/issues/issue_attachment.h"
#include "domain/issues/resolve_issues_batch_result.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>

#include <QCoroTask>
#include <QString>

// The operations of IssuesService.
#define MORLAN_ISSUES_API_OPERATIONS(OP) \
    OP(QCoro::Task<IssueModel> createIssue(QString token, QByteArray data, QString description, QString filename, \
                                           QList<IssueAttachment> files, QString summary, \
                                           std::optional<QString> workspaceId)) \
    OP(QCoro::Task<IssuesListDto> listMyIssues(QString token, int limit, int page, std::optional<QString> status)) \
    OP(QCoro::Task<IssuesListDto> listIssues(QString token, int limit, int page, std::optional<QString> status)) \
    OP(QCoro::Task<IssueModel> getIssue(QString token, QString id)) \
    OP(QCoro::Task<IssueLogFileDto> downloadIssueLog(QString token, QString id)) \
    OP(QCoro::Task<IssueLogFileDto> downloadIssueFile(QString token, QString fileId, QString issueId)) \
    OP(QCoro::Task<IssueModel> createIssueComment(QString token, QString body, QList<IssueAttachment> files, \
                                                  QString id)) \
    OP(QCoro::Task<IssueCommentPollDto> pollIssueComments(QString token, QString after, QString id)) \
    OP(QCoro::Task<void> resolveIssue(QString token, QList<IssueAttachment> files, QString id, \
                                      std::optional<QString> note)) \
    OP(QCoro::Task<ResolveIssuesBatchResult> resolveIssuesBatch(QString token, QList<IssueAttachment> files, \
                                                                QStringList ids, std::optional<QString> note)) \
    OP(QCoro::Task<CreateIssueCommentsBatchResult> createIssueCommentsBatch(QString token, QString body, \
                                                                            QList<IssueAttachment> files, \
                                                                            QStringList ids)) \
    OP(QCoro::Task<void> withdrawIssue(QString token, QString id, std::optional<QString> reason)) \
    OP(QCoro::Task<void> deleteIssue(QString token, QString id)) \
    OP(QCoro::Task<DeleteIssuesBatchResult> deleteIssuesBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<void> deleteIssueResolution(QString token, QString id)) \
    OP(QCoro::Task<DeleteIssuesBatchResult> deleteIssueResolutionsBatch(QString token, QStringList ids)) \
    OP(QCoro::Task<void> deleteIssueComment(QString token, QString commentId, QString id))

// Mind the argument order when calling: the issue id often comes last, as in
// deleteIssueComment(token, commentId, id), and since the ids are all QString, a swapped pair
// compiles.
class IssuesApiClient {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~IssuesApiClient() = default;

    // Adding an entry to the list adds a member here, which concrete clients then have to
    // implement.
    MORLAN_ISSUES_API_OPERATIONS(MORLAN_API_PURE)
};
