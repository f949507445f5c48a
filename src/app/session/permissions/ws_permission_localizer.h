#pragma once

#include "domain/account/acl_role.h"

#include <QCoroTask>
#include <QString>

// Captions of the workspace role bits, from "assets/perm/ws_perm.json".
// Never fails: a missing or broken file gives the role names of the
// workspace role list, else the bit number.
class WsPermissionLocalizer {
public:
    static inline const QString assetPath = QStringLiteral("assets/perm/ws_perm.json");

    // Loads the file once; a failed load is not retried.
    static QCoro::Task<void> ensureLoaded();
    static QString resolveBitName(int bit);
    static QString resolveRoleName(const AclRole &role);
    static QString resolveRoleDescription(const AclRole &role);

    static void resetForTesting();
};
