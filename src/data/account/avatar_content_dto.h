/*
 * Holds the image bytes of an avatar download and declares their conversion from the generated
 * reply.
 */
#pragma once

#include <QByteArray>

namespace morlan {
class AvatarContentResponse;
}

// An avatar image as downloaded.
struct AvatarContentDto {
    QByteArray data;

    static AvatarContentDto fromProto(const morlan::AvatarContentResponse &reply);

    bool operator==(const AvatarContentDto &) const = default;
};
