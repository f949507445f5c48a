#pragma once

#include <QString>

// One role of the service's role list: its name and its bit in the role mask.
struct AclRole {
    QString name;
    int bit = 0;

    bool operator==(const AclRole &) const = default;
};
