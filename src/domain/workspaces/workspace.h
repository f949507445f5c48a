#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One tenant of the service.
struct Workspace {
    QString id;
    QString ownerId;
    QString name;
    QString description;
    bool isActive = false;       // false when an administrator deactivated it
    bool isDelete = false;       // marked deleted; can be undone
    bool billingBlocked = false; // blocked for want of payment
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
};
