/*
 * Reads a workspace's balance from its protobuf message and writes it out as a map. The amount
 * remains a text in both steps, so its decimals are kept exactly.
 */
#include "data/billing/workspace_balance_model.h"

#include "data/dto_dates.h"

#include "billing.pb.h"

WorkspaceBalanceModel WorkspaceBalanceModel::fromProto(const morlan::WorkspaceBalanceMessage &message) {
    WorkspaceBalanceModel m;
    m.workspaceId = QString::fromStdString(message.workspaceid());
    m.amount = QString::fromStdString(message.amount());
    m.updatedAt = DtoDates::_tsToDate(message.updatedat());
    return m;
}

QVariantMap WorkspaceBalanceModel::toJson() const {
    QVariantMap json{{QStringLiteral("workspace_id"), workspaceId}, {QStringLiteral("amount"), amount}};
    // Without an update date the map holds just the workspace id and the amount.
    if (const auto d = DtoDates::_dateToJson(updatedAt))
        json.insert(QStringLiteral("updated_at"), *d);
    return json;
}
