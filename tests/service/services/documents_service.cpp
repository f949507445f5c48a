/*
 * Keeps uploaded documents in DocumentsState and answers the calls that store, read, list, rename,
 * unlink and delete them. Each method passes m_host.serve a handler, and the handler runs its work
 * through withDocuments, which settles the caller and the workspace first and then calls the body
 * with the shared state locked. Documents lie in one list per workspace, so a body finds only what
 * belongs to the workspace of the call's token. The bytes leave only through Download; the other
 * replies carry at most metadata and links. Failures come back as application errors.
 */
#include "documents_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "documents_state.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "workspace_caller.h"
#include "ws_scope.h"
#include "service_text.h"

#include <google/protobuf/util/time_util.h>


namespace testservice {

namespace {

// The largest upload in bytes: 25 * 1024 * 1024 = 26,214,400. Upload refuses only what is above
// it, so a file of exactly this size is still stored.
constexpr std::size_t kMaxBytes = 26'214'400;

// Works out the type from the file name alone; the bytes are not looked at. A name without a known
// extension gets the general binary type, so the result is never empty.
std::string contentTypeOf(const std::string& filename)
{
    // The last dot counts: "scan.v2.PDF" yields "PDF", folded below to "pdf", while "a.tar.gz"
    // yields "gz", which no case knows. Without a dot the extension is empty; a name that ends in
    // a dot gives an empty one too, since substr may start at the very end.
    const auto dot = filename.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : filename.substr(dot + 1);
    // The unsigned char cast is needed: tolower is undefined for negative values other than EOF,
    // and a byte of a UTF-8 name can be negative as a plain char.
    for (char& c : ext)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "pdf")
        return "application/pdf";
    if (ext == "png")
        return "image/png";
    if (ext == "jpg" || ext == "jpeg")
        return "image/jpeg";
    if (ext == "txt")
        return "text/plain";
    if (ext == "csv")
        return "text/csv";
    if (ext == "xlsx")
        return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    return "application/octet-stream";
}

// Runs body(userId, workspace documents, workspace id) under the lock; the
// workspace is that of the token, or "" for a token without one.
template <typename Body>
grpc::Status withDocuments(ServiceState& state, const RecordedCall& call, Body body)
{
    // Filled by authenticate and passed to the body, where Upload records it as the uploader.
    std::string userId;
    if (grpc::Status auth = authenticate(state, call, &userId); !auth.ok())
        return auth;
    // Checked after the sign-in and before the state is locked, so a call whose workspace session
    // has ended reaches no documents at all.
    if (workspaceSessionEnded(state, call))
        return wserr::contextGone();
    // A workspace's documents travel with its token, whether a test scoped it
    // or a session opened by Connect issued it; other documents live under "".
    const std::string workspaceId = scopedWorkspace(state, call).value_or(std::string());
    // The lock is a local and is held until the body has returned. The pointers that find and
    // linkedTo hand out point into the vectors, so a body must finish with them before it returns
    // and must not keep them.
    auto lock = state.lock();
    return body(userId, state.get<DocumentsState>(lock), workspaceId);
}

// Copies the metadata and every link into the reply, but not the bytes, so Get, Upload and
// UpdateFilename answer small messages whatever the size of the file.
void fillResponse(const StoredDocument& d, morlan::DocumentResponse& out)
{
    *out.mutable_document() = d.meta;
    for (const auto& l : d.links)
        *out.add_links() = l;
}

} // namespace

DocumentsService::DocumentsService(ServiceHost& host)
    : HostedService(host)
{
}

// Hands the service out as the plain grpc::Service base, so whoever registers it does not need the
// class itself.
std::unique_ptr<grpc::Service> makeDocumentsService(ServiceHost& host)
{
    return std::make_unique<DocumentsService>(host);
}

// Checks the input before anything is changed, then builds the document, stores it, links it if
// asked, and answers it as it is stored.
grpc::ServerUnaryReactor* DocumentsService::Upload(grpc::CallbackServerContext* ctx,
                                                   const morlan::UploadDocumentRequest* request,
                                                   morlan::DocumentResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/Upload", request, response,
                        [this](const morlan::UploadDocumentRequest& in, morlan::DocumentResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string& userId,
                                                                           DocumentsState& docs,
                                                                           const std::string& ws) {
                                // Both refusals come before the number is taken, so a refused
                                // upload uses up no id and leaves the documents as they were.
                                if (in.filename().empty())
                                    return invalidArgument("The document needs a file name", "Укажите имя файла");
                                if (in.data().size() > kMaxBytes)
                                    return appErrorStatus(grpc::StatusCode::RESOURCE_EXHAUSTED, 413, "41300",
                                                          "The file is too large", "Файл слишком большой");
                                StoredDocument d;
                                // The counter is shared by all workspaces and goes up before use:
                                // from 0 the first document is doc-1 and the next doc-2, even in
                                // another workspace. Delete does not lower it, so a deleted
                                // document's id is not given to a later one.
                                d.meta.set_id("doc-" + std::to_string(++docs.lastNumber));
                                d.meta.set_workspaceid(ws);
                                d.meta.set_filename(in.filename());
                                d.meta.set_contenttype(contentTypeOf(in.filename()));
                                d.meta.set_size(std::int64_t(in.data().size()));
                                d.meta.set_sha256(sha256Hex(in.data()));
                                // An empty note is treated like no note: the field stays unset.
                                if (in.has_note() && !in.note().empty())
                                    d.meta.set_note(in.note());
                                d.meta.set_uploadedby(userId);
                                *d.meta.mutable_createdat() =
                                    google::protobuf::util::TimeUtil::SecondsToTimestamp(nowSeconds());
                                d.data = in.data();
                                // Copied out before d is moved from below; the link and the lookup
                                // for the reply need it.
                                const std::string id = d.meta.id();
                                docs.byWorkspace[ws].push_back(std::move(d));
                                // A link needs both the entity's type and its id; with only one
                                // given, the document is stored without a link. This comes after
                                // push_back because link works on a document that is already
                                // stored.
                                if (!in.entitytype().empty() && !in.entityid().empty())
                                    docs.link(ws, id, in.entitytype(), in.entityid(), userId, nowSeconds());
                                // The reply is read from the stored document, so it includes the
                                // link just made. The lookup finds it because it was added under
                                // the same lock.
                                fillResponse(*docs.find(ws, id), out);
                                return grpc::Status::OK;
                            });
                        });
}

// An id is looked up only in the caller's workspace, so the id of a document elsewhere gives the
// same not-found error as one that was never issued.
grpc::ServerUnaryReactor* DocumentsService::Get(grpc::CallbackServerContext* ctx,
                                                const morlan::GetDocumentRequest* request,
                                                morlan::DocumentResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/Get", request, response,
                        [this](const morlan::GetDocumentRequest& in, morlan::DocumentResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                const StoredDocument* d = docs.find(ws, in.id());
                                if (!d)
                                    return notFound("document");
                                fillResponse(*d, out);
                                return grpc::Status::OK;
                            });
                        });
}

// An entity with no documents, or an unknown one, gives an empty list and OK, not an error. Only
// metadata is copied, so a client calls Get for the links and Download for the bytes.
grpc::ServerUnaryReactor* DocumentsService::ListByEntity(grpc::CallbackServerContext* ctx,
                                                         const morlan::ListDocumentsByEntityRequest* request,
                                                         morlan::ListDocumentsResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/ListByEntity", request, response,
                        [this](const morlan::ListDocumentsByEntityRequest& in, morlan::ListDocumentsResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                for (const StoredDocument* d : docs.linkedTo(ws, in.entitytype(), in.entityid()))
                                    *out.add_documents() = d->meta;
                                return grpc::Status::OK;
                            });
                        });
}

// Sends the bytes together with the metadata, whose size and hash were taken from the same bytes
// at upload.
grpc::ServerUnaryReactor* DocumentsService::Download(grpc::CallbackServerContext* ctx,
                                                     const morlan::GetDocumentRequest* request,
                                                     morlan::DocumentContentResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/Download", request, response,
                        [this](const morlan::GetDocumentRequest& in, morlan::DocumentContentResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                const StoredDocument* d = docs.find(ws, in.id());
                                if (!d)
                                    return notFound("document");
                                *out.mutable_document() = d->meta;
                                out.set_data(d->data);
                                return grpc::Status::OK;
                            });
                        });
}

// Removes the link to one entity and keeps the document, even when that was its last link.
grpc::ServerUnaryReactor* DocumentsService::Unlink(grpc::CallbackServerContext* ctx,
                                                   const morlan::DocumentLinkRequest* request,
                                                   morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/Unlink", request, response,
                        [this](const morlan::DocumentLinkRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                StoredDocument* d = docs.find(ws, in.id());
                                if (!d)
                                    return notFound("document");
                                // If no link matches, nothing is removed and the call still
                                // succeeds, so it can be repeated. Type and id must both match:
                                // unlinking an order with id 7 leaves a link to a product with id
                                // 7 alone.
                                std::erase_if(d->links, [&](const morlan::DocumentLinkMessage& l) {
                                    return l.entitytype() == in.entitytype() && l.entityid() == in.entityid();
                                });
                                out.set_message("Document unlinked");
                                return grpc::Status::OK;
                            });
                        });
}

// Renames in place: the id, the bytes and the links stay, so entities keep the document under its
// new name.
grpc::ServerUnaryReactor* DocumentsService::UpdateFilename(grpc::CallbackServerContext* ctx,
                                                           const morlan::UpdateDocumentFilenameRequest* request,
                                                           morlan::DocumentResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/UpdateFilename", request, response,
                        [this](const morlan::UpdateDocumentFilenameRequest& in, morlan::DocumentResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                StoredDocument* d = docs.find(ws, in.id());
                                if (!d)
                                    return notFound("document");
                                // Tested after the lookup, so a call with both an unknown id and
                                // an empty name gets not found.
                                if (in.filename().empty())
                                    return invalidArgument("The document needs a file name", "Укажите имя файла");
                                d->meta.set_filename(in.filename());
                                fillResponse(*d, out);
                                return grpc::Status::OK;
                            });
                        });
}

// The links are kept inside the document, so they go with it, and linkedTo no longer finds it for
// any entity.
grpc::ServerUnaryReactor* DocumentsService::Delete(grpc::CallbackServerContext* ctx,
                                                   const morlan::DeleteDocumentRequest* request,
                                                   morlan::MessageResponse* response)
{
    return m_host.serve(ctx, "/morlan.DocumentsService/Delete", request, response,
                        [this](const morlan::DeleteDocumentRequest& in, morlan::MessageResponse& out,
                               const RecordedCall& call) {
                            return withDocuments(m_host.state(), call, [&](const std::string&, DocumentsState& docs,
                                                                           const std::string& ws) {
                                // erase_if would pass silently over an unknown id, so this lookup
                                // is what turns it into an error. Its pointer is not kept, because
                                // the erase shifts the elements of the vector.
                                if (!docs.find(ws, in.id()))
                                    return notFound("document");
                                std::erase_if(docs.byWorkspace[ws],
                                              [&](const StoredDocument& d) { return d.meta.id() == in.id(); });
                                out.set_message("Document deleted");
                                return grpc::Status::OK;
                            });
                        });
}

} // namespace testservice
