/*
 * Issues and checks the signed tokens that identify users of the test service. Issuing builds a
 * JSON payload, encodes it with a fixed header as base64url and appends an HMAC-SHA-256 signature;
 * verify takes the same steps backwards. Both sides read the key from the TokenKeys held in
 * ServiceState, so a token is accepted only while that key stays the same. authenticate joins the
 * parts for an incoming call: it takes the token from the header, verifies it, then checks its
 * type, subject and expiry.
 */
#include "jwt_helper.h"

#include "app_error.h"
#include "service_state.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/json_util.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace testservice {

namespace {

std::string jsonEscape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out;
}

std::string nextTokenId()
{
    // Shared by the whole process and atomic, so two tokens issued to one user in the same second
    // still differ.
    static std::atomic<std::uint64_t> counter{1};
    return std::to_string(counter++);
}

// Expiry is the current time plus ttl, so a zero or negative ttl gives a correctly signed token
// that authenticate already refuses as expired.
std::string issueToken(ServiceState& state, const std::string& userId, const std::string& type,
                       std::chrono::seconds ttl)
{
    const std::string key = state.with<TokenKeys>([](TokenKeys& k) { return k.secret; });
    return JwtHelper(key).issue({userId, type, nowSeconds() + ttl.count(), nextTokenId()});
}

grpc::Status unauthenticated(const std::string& reason, const std::string& message, const std::string& en,
                             const std::string& ru)
{
    return errorStatus(grpc::StatusCode::UNAUTHENTICATED, message,
                       AppError{.reason = reason, .http = 401, .grpc = std::nullopt, .messageEn = en, .messageRu = ru,
                                .detail = std::nullopt});
}

} // namespace

JwtHelper::JwtHelper(std::string key)
    : m_key(std::move(key))
{
}

std::string JwtHelper::base64Url(const std::string& bytes)
{
    // Every 3 bytes, or part of them, become 4 characters, and EVP_EncodeBlock also writes a
    // terminating zero. One byte needs 4 * 1 + 1 = 5; the resize below drops the zero, and
    // stripping the padding leaves 2 characters.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    for (char& c : out) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    while (!out.empty() && out.back() == '=')
        out.pop_back();
    return out;
}

// Reverses base64Url and returns nullopt for text in the ordinary base64 alphabet or with padding.
// Empty input gives an empty string, not nullopt.
std::optional<std::string> JwtHelper::fromBase64Url(const std::string& text)
{
    std::string b64 = text;
    for (char& c : b64) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
        else if (c == '+' || c == '/' || c == '=')
            return std::nullopt;
    }
    // A single leftover character carries only 6 bits, too few for a byte, so no valid encoding
    // has this length.
    if (b64.size() % 4 == 1)
        return std::nullopt;
    while (b64.size() % 4 != 0)
        b64 += '=';
    std::string out(b64.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(b64.data()), static_cast<int>(b64.size()));
    if (n < 0)
        return std::nullopt;
    // For "QQ" the padded text is "QQ==", n is 3, and the two padding characters bring the length
    // down to 1.
    size_t len = static_cast<size_t>(n);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (size_t i = b64.size(); i > 0 && b64[i - 1] == '='; --i)
        --len;
    out.resize(len);
    return out;
}

// Returns the 32 raw bytes of the MAC, which may include zeros, so the string is built with an
// explicit length.
std::string JwtHelper::sign(const std::string& data) const
{
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int macLen = 0;
    if (!HMAC(EVP_sha256(), m_key.data(), static_cast<int>(m_key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &macLen))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return std::string(reinterpret_cast<const char*>(mac), macLen);
}

std::string JwtHelper::issue(const TokenClaims& c) const
{
    const std::string header = base64Url(R"({"alg":"HS256","typ":"JWT"})");
    const std::string payload = base64Url("{\"sub\":\"" + jsonEscape(c.subject) + "\",\"typ\":\"" +
                                          jsonEscape(c.type) + "\",\"exp\":" + std::to_string(c.expiresAt) +
                                          ",\"jti\":\"" + jsonEscape(c.id) + "\"}");
    const std::string signingInput = header + "." + payload;
    return signingInput + "." + base64Url(sign(signingInput));
}

// Checks form and signature only; type and expiry are left to the caller. The algorithm named in
// the token header is not read, since HMAC-SHA-256 is used whatever it says.
std::optional<TokenClaims> JwtHelper::verify(const std::string& token) const
{
    // Exactly two dots are required. In "a.b.c" they are at 1 and 3, so the signed part is "a.b",
    // the payload "b" and the signature "c".
    const size_t first = token.find('.');
    const size_t second = first == std::string::npos ? std::string::npos : token.find('.', first + 1);
    if (second == std::string::npos || token.find('.', second + 1) != std::string::npos)
        return std::nullopt;
    const std::string signingInput = token.substr(0, second);
    const auto signature = fromBase64Url(token.substr(second + 1));
    const std::string expected = sign(signingInput);
    // The sizes must match first because CRYPTO_memcmp reads expected.size() bytes from both
    // buffers. It takes the same time wherever they differ, and the payload is not parsed until
    // this check passes.
    if (!signature || signature->size() != expected.size() ||
        CRYPTO_memcmp(signature->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;

    const auto payload = fromBase64Url(token.substr(first + 1, second - first - 1));
    if (!payload)
        return std::nullopt;
    google::protobuf::Struct claims;
    if (!google::protobuf::util::JsonStringToMessage(*payload, &claims).ok())
        return std::nullopt;
    const auto& f = claims.fields();
    // A claim that is missing or not a string becomes empty, which authenticate then refuses for
    // the type and the subject.
    auto text = [&f](const char* key) -> std::string {
        auto it = f.find(key);
        return it != f.end() && it->second.has_string_value() ? it->second.string_value() : std::string();
    };
    auto exp = f.find("exp");
    if (exp == f.end() || !exp->second.has_number_value())
        return std::nullopt;
    // Struct keeps numbers as doubles, so a fractional expiry is rounded down: 99.9 becomes 99.
    return TokenClaims{text("sub"), text("typ"), static_cast<std::int64_t>(std::floor(exp->second.number_value())),
                       text("jti")};
}

// Each TokenKeys object draws its own random key, so tokens signed with the key of another one
// fail verification.
TokenKeys::TokenKeys()
{
    unsigned char key[32];
    if (RAND_bytes(key, sizeof key) != 1)
        throw std::runtime_error("no random bytes for the token key");
    secret.assign(reinterpret_cast<const char*>(key), sizeof key);
}

std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string issueAccessToken(ServiceState& state, const std::string& userId, std::chrono::seconds ttl)
{
    return issueToken(state, userId, "access", ttl);
}

std::string issueRefreshToken(ServiceState& state, const std::string& userId, std::chrono::seconds ttl)
{
    return issueToken(state, userId, "refresh", ttl);
}

// The match is case-sensitive and expects one space after the scheme. A missing header, another
// scheme and a bare "Bearer " all give an empty string, which authenticate reports as a missing
// token.
std::string bearerToken(const RecordedCall& call)
{
    const auto header = call.header("authorization");
    const std::string prefix = "Bearer ";
    if (!header || header->compare(0, prefix.size(), prefix) != 0)
        return {};
    return header->substr(prefix.size());
}

// userId must not be null and is written only on success, so after a failure the caller's value is
// unchanged.
grpc::Status authenticate(ServiceState& state, const RecordedCall& call, std::string* userId)
{
    const std::string token = bearerToken(call);
    if (token.empty())
        return unauthenticated("20000", "missing access token", "Authorization required", "Необходима авторизация");

    const std::string key = state.with<TokenKeys>([](TokenKeys& k) { return k.secret; });
    const auto claims = JwtHelper(key).verify(token);
    // The type check keeps a refresh token, signed with the same key, from being used as an access
    // token.
    if (!claims || claims->type != "access" || claims->subject.empty())
        return unauthenticated("20000", "invalid access token", "Invalid session", "Сессия недействительна");
    // The expiry second itself is already too late: a token with expiry 1000 passes at 999 and
    // fails at 1000. The separate reason lets a client tell an expired session from an invalid
    // one.
    if (claims->expiresAt <= nowSeconds())
        return unauthenticated("20003", "access token expired", "Session expired", "Сессия истекла");
    *userId = claims->subject;
    return grpc::Status::OK;
}

} // namespace testservice
