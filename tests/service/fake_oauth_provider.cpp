/*
 * Plays the authorization step of an OAuth sign-in over loopback HTTP, without asking a user
 * anything. start() opens the listener and launches one thread; serve() accepts connections one at
 * a time and hands each to answer(), which reads the request, registers a new code in AuthState
 * and replies with a redirect, or with 404 if the request does not fit. origin() names the real
 * port only after start() has run.
 */
#include "fake_oauth_provider.h"

#include "service_state.h"
#include "services/auth_state.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <map>
#include <stdexcept>

namespace testservice {

namespace {

// Incomplete or non-hex escapes are copied as they stand: "%41" becomes "A", but "%4" and "%zz"
// stay. The digit checks also keep std::stoi from throwing.
std::string percentDecode(const std::string& in)
{
    std::string out;
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '%' && i + 2 < in.size() && std::isxdigit(static_cast<unsigned char>(in[i + 1]))
            && std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
            out += static_cast<char>(std::stoi(in.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (in[i] == '+') {
            out += ' ';
        } else {
            out += in[i];
        }
    }
    return out;
}

std::string percentEncode(const std::string& in)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps c >> 4 within 0 to 15 for bytes above 127, and is what std::isalnum
    // requires. A space (0x20) gives "%20".
    for (unsigned char c : in) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::map<std::string, std::string> parseQuery(const std::string& query)
{
    std::map<std::string, std::string> out;
    size_t pos = 0;
    // Each round moves past the next "&", so "a=1&b" ends with pos 6 after storing a as "1" and b
    // as "". Empty pairs are skipped, and the last of duplicate keys wins.
    while (pos <= query.size()) {
        const size_t end = query.find('&', pos) == std::string::npos ? query.size() : query.find('&', pos);
        const std::string pair = query.substr(pos, end - pos);
        const size_t eq = pair.find('=');
        if (!pair.empty())
            out[percentDecode(pair.substr(0, eq))] = eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1));
        pos = end + 1;
    }
    return out;
}

void sendAll(int fd, const std::string& text)
{
    size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed
        // connection into an error return instead of a SIGPIPE that could end the process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace

FakeOAuthProvider::FakeOAuthProvider(ServiceState& state)
    : m_state(state)
{
}

FakeOAuthProvider::~FakeOAuthProvider()
{
    stop();
}

void FakeOAuthProvider::start()
{
    if (m_running)
        return;
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(m_listener, 8) != 0)
        throw std::runtime_error("fake OAuth provider: cannot listen on 127.0.0.1");
    socklen_t len = sizeof addr;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Set before the thread starts, or serve() could see false and return at once.
    m_running = true;
    m_thread = std::thread([this] { serve(); });
}

void FakeOAuthProvider::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Joined before the listener is closed, so serve() never polls a closed descriptor.
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_listener);
    m_listener = -1;
}

std::string FakeOAuthProvider::origin() const
{
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void FakeOAuthProvider::serve()
{
    while (m_running) {
        pollfd p{m_listener, POLLIN, 0};
        // The 100 ms limit makes the loop look at m_running again even when nobody connects.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

void FakeOAuthProvider::answer(int client)
{
    std::string request;
    char buffer[4096];
    // Reads up to the blank line that ends the headers, or until 64 KiB, two silent seconds or a
    // closed connection; whatever arrived is then parsed.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 2000) <= 0)
            break;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        request.append(buffer, static_cast<size_t>(n));
    }
    // "GET /yandex/authorize?state=...&redirect_uri=... HTTP/1.1"
    const size_t firstSpace = request.find(' ');
    const size_t secondSpace = request.find(' ', firstSpace + 1);
    const std::string target = firstSpace == std::string::npos || secondSpace == std::string::npos
        ? std::string()
        : request.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const size_t mark = target.find('?');
    const std::string path = target.substr(0, mark);
    const auto query = parseQuery(mark == std::string::npos ? std::string() : target.substr(mark + 1));
    const std::string suffix = "/authorize";
    // "/yandex/authorize" has 17 characters and the suffix 10, so substr(1, 6) gives "yandex". The
    // extra 1 in the size check demands a non-empty name.
    const std::string provider = path.size() > suffix.size() + 1 && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0
        ? path.substr(1, path.size() - suffix.size() - 1)
        : std::string();
    const auto redirect = query.find("redirect_uri");
    const auto state = query.find("state");
    // The redirect goes into the Location header decoded, where a line break would end the header
    // early.
    if (request.rfind("GET ", 0) != 0 || provider.empty() || redirect == query.end() || state == query.end()
        || redirect->second.find_first_of("\r\n") != std::string::npos) {
        sendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    const std::string code = m_state.with<AuthState>([&](AuthState& auth) {
        const std::string c = auth.nextId("code-");
        const auto known = auth.oauthIdentities.find(provider);
        auth.addOAuthCode(provider, c,
                          known != auth.oauthIdentities.end()
                              ? known->second
                              : OAuthIdentity{provider + ".user@" + provider + ".ru", "Provider User"});
        return c;
    });
    // A redirect that already has a query is extended with "&". The state was decoded by
    // parseQuery, so it is encoded again here.
    const std::string location = redirect->second + (redirect->second.find('?') == std::string::npos ? "?" : "&")
        + "code=" + percentEncode(code) + "&state=" + percentEncode(state->second);
    sendAll(client, "HTTP/1.1 302 Found\r\nLocation: " + location
                        + "\r\nContent-Length: 0\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
}

} // namespace testservice
