#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace morlan {
class StockMessage;
}

// A node of the workspace's stock tree, from StockMessage.
struct StockModel {
    QString id;
    QString workspaceId;
    QString inn;
    QString name;
    QString path; // one positive number per level, joined by "."
    bool isProvider = false;
    bool isBlocked = false;
    bool hasChildren = false;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static StockModel fromProto(const morlan::StockMessage &message);
    QVariantMap toJson() const;
};
