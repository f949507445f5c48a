#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class WorkspaceBalanceMessage;
}

// The balance of a workspace; `amount` is a decimal text.
struct WorkspaceBalanceModel {
    QString workspaceId;
    QString amount;
    std::optional<QDateTime> updatedAt;

    static WorkspaceBalanceModel fromProto(const morlan::WorkspaceBalanceMessage &message);
    QVariantMap toJson() const;
};
