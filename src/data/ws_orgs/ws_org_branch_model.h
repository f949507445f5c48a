#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WsOrgBranchMessage;
}

// A branch of a workspace organisation (WsOrgBranchMessage); empty values are none.
struct WsOrgBranchModel {
    std::optional<QString> kpp;
    std::optional<QString> addressFull;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static WsOrgBranchModel fromProto(const morlan::WsOrgBranchMessage &branch);
    QVariantMap toJson() const;

    bool operator==(const WsOrgBranchModel &) const = default;
};
