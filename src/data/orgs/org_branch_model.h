#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class OrgBranch;
}

// A branch of a directory organisation (morlan.OrgBranch); empty values are none.
struct OrgBranchModel {
    std::optional<QString> kpp;
    std::optional<QString> addressFull;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static OrgBranchModel fromProto(const morlan::OrgBranch &branch);
    QVariantMap toJson() const;

    bool operator==(const OrgBranchModel &) const = default;
};
