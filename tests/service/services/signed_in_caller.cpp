/*
 * Makes random UUID text, with one generator per thread so that no lock is needed.
 */
#include "signed_in_caller.h"

#include <cstdio>
#include <random>

namespace testservice {

std::string newUuid()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    const std::uint64_t a = random();
    const std::uint64_t b = random();
    char out[37];
    // 0x8000 | 14 bits gives 8000 to bfff, the variant digits; 36 characters and the terminator
    // fill the buffer.
    std::snprintf(out, sizeof out, "%08x-%04x-4%03x-%04x-%012llx", unsigned(a >> 32), unsigned((a >> 16) & 0xffff),
                  unsigned(a & 0xfff), unsigned(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return out;
}

} // namespace testservice
