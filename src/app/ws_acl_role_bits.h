#pragma once

#include <QList>
#include <QString>

#include <optional>

// Bits of the workspace roles, resolved by name from the workspace role list
// (WsAclInfoService) at each call, with fixed fallbacks when the list has no
// such role.
class WsAclRoleBits {
public:
    static int owner();     // "owner", else 3
    static int assistant(); // "assistant", else 2
    static int manager();   // "manager", else 1
    // The bits of "owner", "assistant" and "manager", in that order.
    static QList<int> managerOrAbove();

    static std::optional<int> _resolveBitByName(const QString &name);
};
