#pragma once

#include <string>

namespace testservice {

// The image type by its first bytes (PNG, JPEG or WebP); empty for anything
// else.
inline std::string imageType(const std::string& data)
{
    if (data.size() >= 8 && data.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return "image/png";
    if (data.size() >= 3 && data.compare(0, 3, "\xff\xd8\xff") == 0)
        return "image/jpeg";
    if (data.size() >= 12 && data.compare(0, 4, "RIFF") == 0 && data.compare(8, 4, "WEBP") == 0)
        return "image/webp";
    return {};
}

} // namespace testservice
