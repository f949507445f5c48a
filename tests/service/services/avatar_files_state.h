#pragma once

#include <map>
#include <string>

namespace testservice {

// One stored avatar image.
struct AvatarFile {
    std::string data;
    std::string contentType;
    std::string filename;
};

// Avatar images by avatar id (the SHA-256 digest of the bytes, in lower-case
// hex); an account names its image by morlan::User.avatarId.
struct AvatarFiles {
    std::map<std::string, AvatarFile> byId;
    // Larger uploads are refused.
    std::size_t maxBytes = 5 * 1024 * 1024;
};

} // namespace testservice
