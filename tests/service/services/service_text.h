#pragma once

#include <openssl/sha.h>

#include <cctype>
#include <string>

namespace testservice {

// Small text helpers the services share.

// `s` with its ASCII letters in lower case.
inline std::string lower(std::string s)
{
    for (char& ch : s)
        ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

// True when `s` holds nothing but white space.
inline bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The SHA-256 of `bytes` in lower-case hexadecimal.
inline std::string sha256Hex(const std::string& bytes)
{
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace testservice
