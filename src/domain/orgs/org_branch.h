#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// A branch of an organisation, named within it by its KPP.
struct OrgBranch {
    std::optional<QString> kpp;
    std::optional<QString> addressFull;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};
