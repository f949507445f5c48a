/*
 * Answers who the caller is and what they may do in a workspace, builds the error statuses the
 * workspace methods share, and supplies token and text search helpers. The rights come from two
 * places: the account's own bits make a global administrator, while the member record gives the
 * role in one workspace. The lookups read state directly and count on the lock held by the
 * WorkspaceCaller.
 */
#include "workspace_caller.h"

#include "app_error.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace testservice {

bool WorkspaceCaller::isAdmin()
{
    const UserAccount* account = accounts.find(userId);
    // The mask is 2 | 4 = 6, so an acl of 4 passes and an acl of 1 does not. A missing account is
    // no administrator.
    return account && (account->user.acl() & ((std::int64_t(1) << 1) | (std::int64_t(1) << 2))) != 0;
}

std::string WorkspaceCaller::email()
{
    const UserAccount* account = accounts.find(userId);
    return account ? account->user.email() : std::string();
}

std::int64_t WorkspaceCaller::aclIn(WorkspaceRecord& workspace)
{
    const WorkspaceMemberRecord* m = workspace.member(userId);
    return m ? m->acl : 0;
}

WorkspaceSessionRecord* WorkspaceCaller::wsSession()
{
    const std::string token = bearerToken(call);
    auto it = workspaces.sessionsByAccessToken.find(token);
    if (it == workspaces.sessionsByAccessToken.end() || it->second.ended)
        return nullptr;
    // A token can also be ended through the list in AuthState, which leaves the session's own flag
    // untouched, so both are checked.
    const auto& ended = state.get<AuthState>(lock).endedWorkspaceTokens;
    if (std::find(ended.begin(), ended.end(), token) != ended.end())
        return nullptr;
    // Points into the session map, so a change made through it, such as setting `ended`, is
    // stored.
    return &it->second;
}

namespace wserr {

grpc::Status notFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "21001", "Workspace not found",
                          "Рабочее пространство не найдено");
}

grpc::Status forbidden()
{
    return appErrorStatus(grpc::StatusCode::PERMISSION_DENIED, 403, "21003", "Not enough rights in the workspace",
                          "Недостаточно прав в рабочем пространстве");
}

grpc::Status unavailable()
{
    return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 403, "21005", "The workspace is not available",
                          "Рабочее пространство недоступно");
}

grpc::Status inviteInvalid()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "21010", "The invitation is invalid or expired",
                          "Приглашение недействительно или истекло");
}

grpc::Status contextGone()
{
    return appErrorStatus(grpc::StatusCode::FAILED_PRECONDITION, 409, "21024", "The workspace session is not active",
                          "Сессия рабочего пространства не активна");
}

grpc::Status userNotFound()
{
    return appErrorStatus(grpc::StatusCode::NOT_FOUND, 404, "30001", "User not found", "Пользователь не найден");
}

grpc::Status invalid(const std::string& en, const std::string& ru)
{
    return appErrorStatus(grpc::StatusCode::INVALID_ARGUMENT, 400, "21002", en, ru);
}

} // namespace wserr

std::string randomToken(int bytes)
{
    std::string raw(static_cast<size_t>(bytes), '\0');
    // Failing here keeps the zero-filled buffer from being turned into a token.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1)
        throw std::runtime_error("no random bytes");
    static const char* alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    // Each byte yields two characters, so 16 bytes make 32. Byte 200 gives index 200 % 36 = 20,
    // "u", then 200 / 36 = 5, "f".
    for (unsigned char c : raw) {
        out += alphabet[c % 36];
        out += alphabet[(c / 36) % 36];
    }
    return out;
}

bool containsText(const std::string& text, const std::string& search)
{
    if (search.empty())
        return true;
    auto lower = [](std::string s) {
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF, which bytes of UTF-8 text can be as plain char.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return s;
    };
    return lower(text).find(lower(search)) != std::string::npos;
}

} // namespace testservice
