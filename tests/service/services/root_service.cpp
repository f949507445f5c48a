/*
 * Serves the administrators' calls on user accounts against the in-memory state of the test
 * service. A call enters through its RootService method, which hands a lambda to serveRoot; that
 * helper checks the sign-in and the role, locks the state and only then runs the lambda. Lambdas
 * that work on a single existing account mostly go on through onAccount, which turns an unknown id
 * into a "not found" status. The accounts, sessions and avatar files are shared with other
 * services through the host, so references into them are good only while the lock is held.
 */
#include "root_service.h"
#include "service_registry.h"

#include "app_error.h"
#include "auth_sessions.h"
#include "avatar_files_state.h"
#include "directory_errors.h"
#include "directory_paging.h"
#include "image_type.h"
#include "jwt_helper.h"
#include "service_host.h"
#include "user_service_state.h"
#include "service_text.h"
#include "user_errors.h"

#include <google/protobuf/util/time_util.h>


namespace testservice {

namespace {

using google::protobuf::util::TimeUtil;

// The mask is 2 | 4 = 6, and one of the two bits is enough: an acl of 4 passes, an acl of 1 or 8
// does not. SignedInCaller::privileged() tests the same bits, so the two must change together.
constexpr std::int64_t kAdministratorBits = (1LL << 1) | (1LL << 2); // root, admin

// Every method: an administrator signed in, the accounts locked.
template <typename Req, typename Resp, typename Body>
grpc::ServerUnaryReactor* serveRoot(ServiceHost& host, grpc::CallbackServerContext* ctx, const char* method,
                                    const Req* request, Resp* response, Body body)
{
    // The result has the form gRPC gives a method's path, for example
    // "/morlan.RootService/CreateUser", so `method` must be spelt exactly as the call is in the
    // proto file.
    return host.serve(ctx, std::string("/morlan.RootService/") + method, request, response,
                      [&host, body](const Req& in, Resp& out, const RecordedCall& call) {
                          // `body` is captured by copy, so the handler does not refer to a
                          // parameter of serveRoot after it has returned; the host is captured by
                          // reference and must outlive the call.
                          return asSignedIn(host.state(), call, [&](const std::string& callerId) {
                              // The lock lasts until the body has returned, so the role check and
                              // the change that follows it see the same accounts, and no other
                              // holder of the lock can come in between.
                              auto lock = host.state().lock();
                              UserAccounts& accounts = host.state().get<UserAccounts>(lock);
                              const UserAccount* caller = accounts.find(callerId);
                              // The role is read from the stored account at each call, so a
                              // changed acl counts from the next call on. A caller id without an
                              // account gets the same refusal as a caller without the role.
                              if (!caller || (caller->user.acl() & kAdministratorBits) == 0)
                                  return appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "20010",
                                                        "Not allowed", "Недостаточно прав");
                              // The return type of this lambda is deduced, so a body must return
                              // the same type as the refusal above; its status becomes the result
                              // of the call.
                              return body(in, out, accounts, host, callerId);
                          });
                      });
}

// ListUsers and ListUserIds both filter through this function, so the same search text selects the
// same users in both.
bool matches(const morlan::User& u, const std::string& search)
{
    // Only the e-mail address and the name are searched; an id typed as the search text is not
    // compared with the account's id.
    return matchesSearch(search, {u.email(), u.name()});
}

// Changes the block of one account; the caller must hold the state lock, as the bodies run by
// serveRoot do. Blocking also ends the user's sessions, while unblocking does not bring them back.
void setBlocked(ServiceHost& host, UserAccount& a, bool blocked)
{
    a.user.set_blocked(blocked);
    // There is no test for an account that is blocked already: blocking it again moves blockedat
    // to the present time and ends its sessions once more.
    if (blocked) {
        *a.user.mutable_blockedat() = TimeUtil::GetCurrentTime();
        // The flag above changes the account alone; the sessions belong to the shared state and
        // have to be ended separately.
        endSessionsOf(host.state(), a.user.id());
    } else {
        // Leaves the field unset, so an account that is not blocked does not carry the time of an
        // earlier block.
        a.user.clear_blockedat();
    }
    touch(a.user);
}

// One account by id; the batch forms skip ids they do not know.
template <typename Body>
grpc::Status onAccount(UserAccounts& accounts, const std::string& id, Body body)
{
    // The pointer leads to the stored account itself, so what the body changes is changed in place
    // without writing anything back.
    UserAccount* a = accounts.find(id);
    if (!a)
        return userNotFound();
    // Reached only for a known id, so a body needs no null test. It must not erase the account it
    // was given, since its reference would then dangle.
    return body(*a);
}

} // namespace

// Only passes the host to the base class, which holds it as m_host for the methods below.
RootService::RootService(ServiceHost& host)
    : HostedService(host)
{
}

// Lets the registry create the service without knowing its class.
std::unique_ptr<grpc::Service> makeRootService(ServiceHost& host)
{
    // The pointer converts to one to grpc::Service; deleting the object through it is correct
    // because that class has a virtual destructor.
    return std::make_unique<RootService>(host);
}

// The checks run in order and the account is added only after the last, so a refused request
// leaves the accounts as they were. The first failing check decides the error the client sees.
grpc::ServerUnaryReactor* RootService::CreateUser(grpc::CallbackServerContext* ctx,
                                                  const morlan::CreateUserRequest* request,
                                                  morlan::UserIdResponse* response)
{
    return serveRoot(m_host, ctx, "CreateUser", request, response,
                     [](const morlan::CreateUserRequest& in, morlan::UserIdResponse& out, UserAccounts& accounts,
                        ServiceHost&, const std::string&) {
                         // Only the presence of an "@" is required, so an empty address is refused
                         // here too.
                         if (in.email().find('@') == std::string::npos)
                             return invalid("The e-mail address is not valid", "Неверный адрес электронной почты");
                         // The look-up and the add below happen under one lock, so two
                         // simultaneous calls with the same address cannot both succeed.
                         if (accounts.findByEmail(in.email()))
                             return alreadyExists("The e-mail address is taken", "Адрес электронной почты занят");
                         // The comparison is exact: "ru" passes, while "RU" and an empty value are
                         // refused.
                         if (in.language() != "en" && in.language() != "ru")
                             return invalid("Unknown language", "Неизвестный язык");
                         // The id is made by add, and it is all the reply tells about the new
                         // account.
                         const std::string id = accounts.add(in.email(), in.name(), "", in.acl());
                         out.set_id(id);
                         return grpc::Status::OK;
                     });
}

// Collects the matching users first and cuts the page afterwards, so the pages are made of matches
// only.
grpc::ServerUnaryReactor* RootService::ListUsers(grpc::CallbackServerContext* ctx,
                                                 const morlan::ListUsersRequest* request,
                                                 morlan::UsersListResponse* response)
{
    return serveRoot(m_host, ctx, "ListUsers", request, response,
                     [](const morlan::ListUsersRequest& in, morlan::UsersListResponse& out, UserAccounts& accounts,
                        ServiceHost&, const std::string&) {
                         // Holds pointers into the accounts rather than copies, which is valid
                         // because the lock is held until the page has been written to the
                         // response.
                         std::vector<const morlan::User*> hits;
                         for (const auto& [id, a] : accounts.byId) {
                             if (matches(a.user, in.search()))
                                 hits.push_back(&a.user);
                         }
                         // One call both fills the user list of the reply and returns the figures
                         // that describe it.
                         const PageWindow w = pageInto(hits, in.page(), in.limit(), out.mutable_users());
                         // Page and limit come from the window and not from the request, so the
                         // client is told the values pageInto settled on.
                         out.set_page(w.page);
                         out.set_limit(w.limit);
                         out.set_total(w.total);
                         out.set_totalpages(w.totalPages);
                         return grpc::Status::OK;
                     });
}

grpc::ServerUnaryReactor* RootService::GetUser(grpc::CallbackServerContext* ctx, const morlan::GetUserRequest* request,
                                               morlan::UserResponse* response)
{
    return serveRoot(m_host, ctx, "GetUser", request, response,
                     [](const morlan::GetUserRequest& in, morlan::UserResponse& out, UserAccounts& accounts,
                        ServiceHost&, const std::string&) {
                         // The User message is copied whole into the response, so the reply no
                         // longer depends on the account once the lock is gone. The password is a
                         // field of UserAccount beside that message and is therefore not part of
                         // the reply.
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             *out.mutable_user() = a.user;
                             return grpc::Status::OK;
                         });
                     });
}

// Replaces the address, name and acl together. No field counts as "leave unchanged", so a client
// must send all three: an empty name overwrites the stored one.
grpc::ServerUnaryReactor* RootService::UpdateUser(grpc::CallbackServerContext* ctx,
                                                  const morlan::UpdateUserRequest* request,
                                                  morlan::UserIdResponse* response)
{
    return serveRoot(m_host, ctx, "UpdateUser", request, response,
                     [](const morlan::UpdateUserRequest& in, morlan::UserIdResponse& out, UserAccounts& accounts,
                        ServiceHost&, const std::string&) {
                         // The account is looked up before the address is checked, so an unknown
                         // id with a malformed address is answered with "not found".
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             if (in.email().find('@') == std::string::npos)
                                 return invalid("The e-mail address is not valid", "Неверный адрес электронной почты");
                             const UserAccount* other = accounts.findByEmail(in.email());
                             // Comparing the pointers lets a user keep their own address:
                             // findByEmail then finds this very account, which is no conflict.
                             // Only a different account with that address is refused.
                             if (other && other != &a)
                                 return alreadyExists("The e-mail address is taken", "Адрес электронной почты занят");
                             a.user.set_email(in.email());
                             a.user.set_name(in.name());
                             // The bits are replaced and not merged: an account with acl 4 that is
                             // sent acl 2 ends with 2, not 6.
                             a.user.set_acl(in.acl());
                             touch(a.user);
                             out.set_id(in.id());
                             return grpc::Status::OK;
                         });
                     });
}

// Unlike BlockUsersArray, this call reports an unknown id as an error.
grpc::ServerUnaryReactor* RootService::BlockUser(grpc::CallbackServerContext* ctx,
                                                 const morlan::BlockUserRequest* request,
                                                 morlan::UserIdResponse* response)
{
    return serveRoot(m_host, ctx, "BlockUser", request, response,
                     [](const morlan::BlockUserRequest& in, morlan::UserIdResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string&) {
                         // The host is needed besides the account because blocking also reaches
                         // the sessions in the shared state.
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             setBlocked(host, a, true);
                             out.set_id(in.id());
                             return grpc::Status::OK;
                         });
                     });
}

// Succeeds for an account that is not blocked as well, since clearing an unset time changes
// nothing.
grpc::ServerUnaryReactor* RootService::UnblockUser(grpc::CallbackServerContext* ctx,
                                                   const morlan::UnblockUserRequest* request,
                                                   morlan::UserIdResponse* response)
{
    return serveRoot(m_host, ctx, "UnblockUser", request, response,
                     [](const morlan::UnblockUserRequest& in, morlan::UserIdResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string&) {
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             setBlocked(host, a, false);
                             out.set_id(in.id());
                             return grpc::Status::OK;
                         });
                     });
}

// Does not ask for the present password; the role check in serveRoot is what permits the change.
grpc::ServerUnaryReactor* RootService::ChangePasswordAdmin(grpc::CallbackServerContext* ctx,
                                                           const morlan::ChangePasswordAdminRequest* request,
                                                           morlan::MessageResponse* response)
{
    return serveRoot(m_host, ctx, "ChangePasswordAdmin", request, response,
                     [](const morlan::ChangePasswordAdminRequest& in, morlan::MessageResponse& out,
                        UserAccounts& accounts, ServiceHost&, const std::string&) {
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             // size() counts bytes: seven Latin letters are refused and eight
                             // accepted, and four Cyrillic letters, at two bytes each in UTF-8,
                             // also make eight.
                             if (in.newpassword().size() < 8)
                                 return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21002",
                                                       "The password is too short", "Пароль слишком короткий");
                             a.password = in.newpassword();
                             // The password itself is not in the User message, so this flag is how
                             // a reader of that message learns that one is set.
                             a.user.set_haspassword(true);
                             touch(a.user);
                             out.set_message("Password changed");
                             return grpc::Status::OK;
                         });
                     });
}

// Works on the map directly and not through onAccount, whose reference would dangle after the
// erase.
grpc::ServerUnaryReactor* RootService::DeleteUser(grpc::CallbackServerContext* ctx,
                                                  const morlan::DeleteUserRequest* request,
                                                  morlan::UserIdResponse* response)
{
    return serveRoot(m_host, ctx, "DeleteUser", request, response,
                     [](const morlan::DeleteUserRequest& in, morlan::UserIdResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string& callerId) {
                         // Tested before anything is erased. As the caller holds an administrator
                         // role, at least one administrator is left after any deletion made here.
                         if (in.id() == callerId)
                             return invalid("You cannot delete your own account", "Нельзя удалить свою учётную запись");
                         // erase returns the number of accounts removed; 0 means the id was
                         // unknown, and the sessions are then left alone.
                         if (accounts.byId.erase(in.id()) == 0)
                             return userNotFound();
                         // The account is gone by now, so the sessions are found by the id from
                         // the request.
                         endSessionsOf(host.state(), in.id());
                         out.set_id(in.id());
                         return grpc::Status::OK;
                     });
}

// The whole list is handled under one lock, so other holders of the lock do not see it half done.
// An empty list succeeds.
grpc::ServerUnaryReactor* RootService::BlockUsersArray(grpc::CallbackServerContext* ctx,
                                                       const morlan::UUIDArrayRequest* request,
                                                       morlan::MessageResponse* response)
{
    return serveRoot(m_host, ctx, "BlockUsersArray", request, response,
                     [](const morlan::UUIDArrayRequest& in, morlan::MessageResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string&) {
                         for (const std::string& id : in.ids()) {
                             // The reply does not say which ids were skipped: with one known and
                             // one unknown id the first is blocked and the answer is still OK.
                             if (UserAccount* a = accounts.find(id))
                                 setBlocked(host, *a, true);
                         }
                         out.set_message("Users blocked");
                         return grpc::Status::OK;
                     });
}

// Has the same rules as BlockUsersArray, with the same answer whether or not an id was found.
grpc::ServerUnaryReactor* RootService::UnblockUsersArray(grpc::CallbackServerContext* ctx,
                                                         const morlan::UUIDArrayRequest* request,
                                                         morlan::MessageResponse* response)
{
    return serveRoot(m_host, ctx, "UnblockUsersArray", request, response,
                     [](const morlan::UUIDArrayRequest& in, morlan::MessageResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string&) {
                         for (const std::string& id : in.ids()) {
                             if (UserAccount* a = accounts.find(id))
                                 setBlocked(host, *a, false);
                         }
                         out.set_message("Users unblocked");
                         return grpc::Status::OK;
                     });
}

// The caller's own id is passed over silently here, while DeleteUser answers it with an error.
grpc::ServerUnaryReactor* RootService::DeleteUsersArray(grpc::CallbackServerContext* ctx,
                                                        const morlan::UUIDArrayRequest* request,
                                                        morlan::MessageResponse* response)
{
    return serveRoot(m_host, ctx, "DeleteUsersArray", request, response,
                     [](const morlan::UUIDArrayRequest& in, morlan::MessageResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string& callerId) {
                         for (const std::string& id : in.ids()) {
                             // The order matters: the caller's id must be ruled out before erase
                             // runs. For the ids A, A and the caller's, the first A is erased and
                             // its sessions ended, the second makes erase return 0, and the caller
                             // stays.
                             if (id != callerId && accounts.byId.erase(id) != 0)
                                 endSessionsOf(host.state(), id);
                         }
                         out.set_message("Users deleted");
                         return grpc::Status::OK;
                     });
}

// Returns every matching id without paging, so a client can act on a whole search result and not
// just on the page ListUsers showed.
grpc::ServerUnaryReactor* RootService::ListUserIds(grpc::CallbackServerContext* ctx,
                                                   const morlan::ListUserIdsRequest* request,
                                                   morlan::UUIDArrayResponse* response)
{
    return serveRoot(m_host, ctx, "ListUserIds", request, response,
                     [](const morlan::ListUserIdsRequest& in, morlan::UUIDArrayResponse& out, UserAccounts& accounts,
                        ServiceHost&, const std::string&) {
                         for (const auto& [id, a] : accounts.byId) {
                             if (matches(a.user, in.search()))
                                 out.add_ids(id);
                         }
                         return grpc::Status::OK;
                     });
}

// The tests run in the order account, size, image type, and nothing is stored until all have
// passed.
grpc::ServerUnaryReactor* RootService::UploadUserAvatar(grpc::CallbackServerContext* ctx,
                                                        const morlan::UploadUserAvatarRequest* request,
                                                        morlan::AvatarResponse* response)
{
    return serveRoot(m_host, ctx, "UploadUserAvatar", request, response,
                     [](const morlan::UploadUserAvatarRequest& in, morlan::AvatarResponse& out, UserAccounts& accounts,
                        ServiceHost& host, const std::string&) {
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             auto lock = host.state().lock();
                             auto& files = host.state().get<AvatarFiles>(lock);
                             // An image of exactly maxBytes is still accepted.
                             if (in.data().size() > files.maxBytes)
                                 return appErrorStatus(grpc::StatusCode::RESOURCE_EXHAUSTED, 413, "21041",
                                                       "The image is too large", "Изображение слишком большое");
                             // The type is derived from the content; the file name in the request
                             // has no part in it. An empty result stands for an unrecognised
                             // format.
                             const std::string type = imageType(in.data());
                             if (type.empty())
                                 return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21042",
                                                       "The file is not a PNG, JPEG or WebP image",
                                                       "Файл не является изображением PNG, JPEG или WebP");
                             // The id is the hash of the content, 64 hexadecimal digits, so equal
                             // images get equal ids whoever uploads them.
                             const std::string id = sha256Hex(in.data());
                             // Uploading the same bytes again replaces the entry. If two users
                             // upload one image as a.png and b.png, a single entry remains, with
                             // the name b.png.
                             files.byId[id] = AvatarFile{in.data(), type, in.filename()};
                             // The entry of an earlier avatar stays in the store, as another
                             // account may refer to the same id.
                             a.user.set_avatarid(id);
                             touch(a.user);
                             out.set_id(id);
                             out.set_contenttype(type);
                             out.set_size(static_cast<std::int64_t>(in.data().size()));
                             out.set_filename(in.filename());
                             return grpc::Status::OK;
                         });
                     });
}

grpc::ServerUnaryReactor* RootService::DeleteUserAvatar(grpc::CallbackServerContext* ctx,
                                                        const morlan::DeleteUserAvatarRequest* request,
                                                        morlan::MessageResponse* response)
{
    return serveRoot(m_host, ctx, "DeleteUserAvatar", request, response,
                     [](const morlan::DeleteUserAvatarRequest& in, morlan::MessageResponse& out,
                        UserAccounts& accounts, ServiceHost&, const std::string&) {
                         return onAccount(accounts, in.id(), [&](UserAccount& a) {
                             // Only this account's link is removed. The stored image is left,
                             // because its id depends on the content and other accounts can share
                             // it.
                             a.user.set_avatarid("");
                             touch(a.user);
                             out.set_message("Avatar removed");
                             return grpc::Status::OK;
                         });
                     });
}

} // namespace testservice
