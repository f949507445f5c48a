#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class AvatarResponse;
}

// An avatar as stored by the service after an upload.
struct AvatarModel {
    QString id;
    std::optional<QString> contentType;
    std::optional<qint64> size; // present when the reply carries it, 0 included
    std::optional<QString> filename;

    static AvatarModel fromProto(const morlan::AvatarResponse &reply);
    QVariantMap toJson() const;

    bool operator==(const AvatarModel &) const = default;
};
