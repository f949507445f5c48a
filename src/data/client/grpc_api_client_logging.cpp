/*
 * Turns requests and replies into values for the log. Both entry points look up the message's
 * descriptor in a table of formatting functions, one table for requests and one for replies, and
 * hand a type without an entry to protoToLoggable. The table functions name the fields they show
 * one by one; where a message has passwords or binary content they put a mask or a summary in its
 * place. The tables are built on first use and only read afterwards.
 */
#include "data/client/grpc_api_client_impl.h"

#include "core/logs/log_redaction.h"
#include "data/dto_lists.h"
#include "data/grpc/proto_loggable.h"

#include "auth.pb.h"
#include "documents.pb.h"
#include "info.pb.h"
#include "issues.pb.h"
#include "root.pb.h"
#include "user.pb.h"

#include <QHash>
#include <QVariantList>

#include <google/protobuf/descriptor.h>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::Message;
using Payload = QVariantMap (*)(const Message &);

// One fixed text stands for every password, so the log shows neither its length nor whether it was
// empty.
const QString kMasked = QStringLiteral("********");

using DtoLists::str;

// Only the size is passed on, so the summary can't contain any of the bytes.
QVariant bytes(const std::string &data) { return LogRedaction::binarySummary(qsizetype(data.size())); }

// An empty field gives an empty list, so its key still appears in the payload.
QVariantList strings(const google::protobuf::RepeatedPtrField<std::string> &items) {
    QVariantList out;
    for (const std::string &s : items)
        out.append(str(s));
    return out;
}

// Keeps the name of each upload and replaces its content with a summary: two files give two maps,
// in upload order.
QVariantList files(const google::protobuf::RepeatedPtrField<morlan::IssueFileUpload> &items) {
    QVariantList out;
    for (const morlan::IssueFileUpload &f : items)
        out.append(QVariantMap{{QStringLiteral("filename"), str(f.filename())},
                               {QStringLiteral("data"), bytes(f.data())}});
    return out;
}

// The cast is unchecked. It holds only because the function was picked by the descriptor of the
// same type, so the key of an entry and its as<> type must match; a mismatch compiles and is
// undefined behaviour.
template <typename T>
const T &as(const Message &m) {
    return static_cast<const T &>(m);
}

// Requests whose log form is not their plain JSON form: secrets masked,
// file contents summarised.
const QHash<const Descriptor *, Payload> &requestPayloads() {
    // Each generated message type has one descriptor object, so its address identifies the type.
    // The lambdas capture nothing, which lets them convert to the plain function pointer Payload;
    // one with a capture would not compile. As fields are listed by hand, a field added to one of
    // these messages stays out of the log until it is added here.
    static const QHash<const Descriptor *, Payload> table{
        {morlan::LoginRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::LoginRequest>(m);
             // The email stays readable, while the password is not even read from the message.
             return QVariantMap{{QStringLiteral("email"), str(r.email())}, {QStringLiteral("password"), kMasked}};
         }},
        {morlan::RegisterRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::RegisterRequest>(m);
             return QVariantMap{{QStringLiteral("email"), str(r.email())},
                                {QStringLiteral("name"), str(r.name())},
                                {QStringLiteral("password"), kMasked},
                                {QStringLiteral("language"), str(r.language())}};
         }},
        {morlan::ChangePasswordRequest::descriptor(),
         [](const Message &) {
             // The message is left unnamed because none of its fields is read: the three keys are
             // logged with the mask whatever was sent.
             return QVariantMap{{QStringLiteral("oldPassword"), kMasked},
                                {QStringLiteral("newPassword"), kMasked},
                                {QStringLiteral("confirmPassword"), kMasked}};
         }},
        {morlan::ChangePasswordAdminRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::ChangePasswordAdminRequest>(m);
             return QVariantMap{{QStringLiteral("id"), str(r.id())}, {QStringLiteral("newPassword"), kMasked}};
         }},
        {morlan::UploadAvatarRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::UploadAvatarRequest>(m);
             return QVariantMap{{QStringLiteral("filename"), str(r.filename())},
                                {QStringLiteral("data"), bytes(r.data())}};
         }},
        {morlan::UploadUserAvatarRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::UploadUserAvatarRequest>(m);
             return QVariantMap{{QStringLiteral("id"), str(r.id())},
                                {QStringLiteral("filename"), str(r.filename())},
                                {QStringLiteral("data"), bytes(r.data())}};
         }},
        {morlan::UploadDocumentRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::UploadDocumentRequest>(m);
             return QVariantMap{{QStringLiteral("filename"), str(r.filename())},
                                {QStringLiteral("entityType"), str(r.entitytype())},
                                {QStringLiteral("entityId"), str(r.entityid())},
                                {QStringLiteral("note"), str(r.note())},
                                {QStringLiteral("data"), bytes(r.data())}};
         }},
        {morlan::CreateIssueRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::CreateIssueRequest>(m);
             // Content occurs twice in this message, so it is summarised twice: the single data
             // field directly and each attachment through files().
             return QVariantMap{{QStringLiteral("workspaceId"), str(r.workspaceid())},
                                {QStringLiteral("summary"), str(r.summary())},
                                {QStringLiteral("description"), str(r.description())},
                                {QStringLiteral("filename"), str(r.filename())},
                                {QStringLiteral("data"), bytes(r.data())},
                                {QStringLiteral("files"), files(r.files())}};
         }},
        {morlan::CreateIssueCommentRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::CreateIssueCommentRequest>(m);
             return QVariantMap{{QStringLiteral("id"), str(r.id())},
                                {QStringLiteral("body"), str(r.body())},
                                {QStringLiteral("files"), files(r.files())}};
         }},
        {morlan::CreateIssueCommentsBatchRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::CreateIssueCommentsBatchRequest>(m);
             // The ids are written out in full, so a batch of 50 logs 50 ids.
             return QVariantMap{{QStringLiteral("ids"), strings(r.ids())},
                                {QStringLiteral("body"), str(r.body())},
                                {QStringLiteral("files"), files(r.files())}};
         }},
        {morlan::ResolveIssueRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::ResolveIssueRequest>(m);
             return QVariantMap{{QStringLiteral("id"), str(r.id())},
                                {QStringLiteral("note"), str(r.note())},
                                {QStringLiteral("files"), files(r.files())}};
         }},
        {morlan::ResolveIssuesBatchRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::ResolveIssuesBatchRequest>(m);
             return QVariantMap{{QStringLiteral("ids"), strings(r.ids())},
                                {QStringLiteral("note"), str(r.note())},
                                {QStringLiteral("files"), files(r.files())}};
         }},
        {morlan::PollIssueCommentsRequest::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::PollIssueCommentsRequest>(m);
             // Nothing is masked or shortened here; the entry just fixes which keys appear.
             return QVariantMap{{QStringLiteral("id"), str(r.id())}, {QStringLiteral("after"), str(r.after())}};
         }},
    };
    return table;
}

QVariantMap fileContent(const std::string &filename, const std::string &contentType, const std::string &data) {
    // Shared by both download replies, which gives them the same log shape although their message
    // types differ.
    return QVariantMap{{QStringLiteral("filename"), str(filename)},
                       {QStringLiteral("contentType"), str(contentType)},
                       {QStringLiteral("data"), bytes(data)}};
}

const QHash<const Descriptor *, Payload> &replyPayloads() {
    // Follows the scheme of the request table, including the rule that key and as<> type must
    // match.
    static const QHash<const Descriptor *, Payload> table{
        {morlan::AclInfoResponse::descriptor(),
         [](const Message &m) {
             QVariantList roles;
             // as<> returns a reference into m and not a temporary, so roles() stays valid for the
             // whole loop. The cast to qint64 fixes the number type held by the QVariant, whatever
             // integer type the accessor returns.
             for (const morlan::AclRoleInfo &role : as<morlan::AclInfoResponse>(m).roles())
                 roles.append(QVariantMap{{QStringLiteral("name"), str(role.name())},
                                          {QStringLiteral("bit"), qint64(role.bit())}});
             return QVariantMap{{QStringLiteral("roles"), roles}};
         }},
        {morlan::IssueLogContentResponse::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::IssueLogContentResponse>(m);
             return fileContent(r.filename(), r.contenttype(), r.data());
         }},
        {morlan::IssueFileContentResponse::descriptor(),
         [](const Message &m) {
             const auto &r = as<morlan::IssueFileContentResponse>(m);
             return fileContent(r.filename(), r.contenttype(), r.data());
         }},
    };
    return table;
}

} // namespace

// This function has no masking step outside the table, so a new request type with a password or
// file bytes needs an entry in requestPayloads.
QVariant GrpcApiClient::_requestLogPayload(const Message &request) {
    const auto &table = requestPayloads();
    // constFind inserts nothing and gives constEnd for an unknown type, so one lookup serves both
    // the test and the call.
    if (auto it = table.constFind(request.GetDescriptor()); it != table.constEnd())
        return (*it)(request);
    return protoToLoggable(request);
}

// Searches the reply table only; an entry made for a request has no effect here.
QVariant GrpcApiClient::_toLoggable(const Message &reply) {
    const auto &table = replyPayloads();
    if (auto it = table.constFind(reply.GetDescriptor()); it != table.constEnd())
        return (*it)(reply);
    return protoToLoggable(reply);
}
