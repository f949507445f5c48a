/*
 * Writes the service's token key and sessions to a text file and loads them again, so that tokens
 * handed out earlier can still work after a restart. The sessions file has one record per line: a
 * kind word, then fields separated by spaces, with the key in hex because its raw bytes could
 * contain spaces or line breaks. saveSessions and restoreSessions must agree on the kinds and the
 * field order. Both hold the state lock while they touch the maps, but not during file access.
 */
#include "state_files.h"

#include "service_state.h"
#include "services/auth_state.h"
#include "services/jwt_helper.h"
#include "services/workspace_state.h"
#include "services/ws_scope.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testservice {
namespace fs = std::filesystem;

namespace {

// Two lowercase digits per byte, high half first: 0xAF becomes "af". The loop variable is unsigned
// because a negative char would give a negative index into digits.
std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Reverses toHex. Odd length or a pair that does not parse to its end gives an empty string, which
// restoreSessions then rejects by its length.
std::string fromHex(const std::string& hex)
{
    std::string out;
    if (hex.size() % 2 != 0)
        return out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const std::string pair = hex.substr(i, 2);
        char* end = nullptr;
        const long value = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2)
            return {};
        out += static_cast<char>(value);
    }
    return out;
}

} // namespace

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string();
}

// Fills path + ".new" and renames it over the target, so a failed write leaves the old file in
// place.
void writeFile(const std::string& path, const std::string& content, bool secret)
{
    const std::string temporary = path + ".new";
    std::error_code ec;
    // A leftover temporary file would keep its old permissions when truncated, so it is removed
    // first. That it may not exist is no error.
    fs::remove(temporary, ec);
    {
        // The inner block closes the stream before the rename. Permissions are narrowed while the
        // file is still empty, ahead of the secret content. A failed open also surfaces at the
        // flush, as the stream is already in a failed state.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (secret)
            fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, ec);
        out << content;
        if (!out.flush())
            throw std::runtime_error("test service: cannot write " + path);
    }
    fs::rename(temporary, path, ec);
    if (ec)
        throw std::runtime_error("test service: cannot write " + path + ": " + ec.message());
}

// "8080\n" gives 8080, since text after the number is ignored. An empty or missing file, "abc" and
// "70000" give 0.
int readPort(const std::string& dir)
{
    const std::string text = readFile(fs::path(dir) / "port");
    char* end = nullptr;
    const long port = std::strtol(text.c_str(), &end, 10);
    return end != text.c_str() && port > 0 && port <= 65535 ? static_cast<int>(port) : 0;
}

void saveSessions(ServiceState& state, const std::string& dir)
{
    std::ostringstream out;
    {
        auto lock = state.lock();
        out << "token-key " << toHex(state.get<TokenKeys>(lock).secret) << '\n';
        for (const auto& [refresh, session] : state.get<AuthState>(lock).sessionsByRefreshToken)
            out << "session " << refresh << ' ' << session.userId << ' ' << session.accessToken << '\n';
        // Ended sessions are left out, because the line has no field to record that they ended.
        for (const auto& [access, session] : state.get<WorkspaceState>(lock).sessionsByAccessToken) {
            if (!session.ended)
                out << "workspace-session " << access << ' ' << session.userId << ' ' << session.workspaceId << ' '
                    << session.refreshToken << '\n';
        }
        for (const auto& [token, workspaceId] : state.get<WorkspaceScopes>(lock).workspaceByToken)
            out << "workspace-scope " << token << ' ' << workspaceId << '\n';
    }
    writeFile((fs::path(dir) / "sessions").string(), out.str(), true);
}

void restoreSessions(ServiceState& state, const std::string& dir)
{
    std::istringstream in(readFile(fs::path(dir) / "sessions"));
    auto lock = state.lock();
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "token-key") {
            std::string hex;
            words >> hex;
            const std::string key = fromHex(hex);
            // Only a 32-byte key, 64 hex digits, replaces the current one; otherwise the service
            // keeps the key it already has.
            if (key.size() == 32)
                state.get<TokenKeys>(lock).secret = key;
        } else if (kind == "session") {
            std::string refresh;
            AuthSessionRecord session;
            // The record is stored only when each field was read, so a line cut short adds
            // nothing. Entries are merged into the map, and one with the same token is
            // overwritten.
            if (words >> refresh >> session.userId >> session.accessToken)
                state.get<AuthState>(lock).sessionsByRefreshToken[refresh] = session;
        } else if (kind == "workspace-session") {
            std::string access;
            WorkspaceSessionRecord session;
            if (words >> access >> session.userId >> session.workspaceId >> session.refreshToken)
                state.get<WorkspaceState>(lock).sessionsByAccessToken[access] = session;
        } else if (kind == "workspace-scope") {
            std::string token, workspaceId;
            if (words >> token >> workspaceId)
                state.get<WorkspaceScopes>(lock).workspaceByToken[token] = workspaceId;
        }
    }
}

} // namespace testservice
