/*
 * Copies the image bytes by length, so zero bytes inside them survive.
 */
#include "data/account/avatar_content_dto.h"

#include "user.pb.h"

AvatarContentDto AvatarContentDto::fromProto(const morlan::AvatarContentResponse &reply) {
    const std::string &d = reply.data();
    return AvatarContentDto{QByteArray(d.data(), static_cast<qsizetype>(d.size()))};
}
