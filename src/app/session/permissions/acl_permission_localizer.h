#pragma once

#include "domain/account/acl_role.h"

#include <QCoroTask>
#include <QString>

// Captions of the global role bits, from "assets/perm/acl_perm.json", which
// is validated strictly. Before `ensureLoaded` the resolvers see no
// captions and answer from the service's role list.
class AclPermissionLocalizer {
public:
    static inline const QString assetPath = QStringLiteral("assets/perm/acl_perm.json");

    // Loads and validates the file once; throws FormatException saying what
    // is wrong (and reads the file again on the next call).
    static QCoro::Task<void> ensureLoaded();
    static bool isLoaded();

    // Caption, else the service role's name; throw StateException when
    // neither exists.
    static QString resolveBitName(int bit);
    static QString resolveBitDescription(int bit);
    static QString resolveRoleName(const AclRole &role);
    static QString resolveRoleDescription(const AclRole &role);

    // For views: the name as above, or the bit in decimal text when nothing
    // can be shown. Never throws.
    static QString displayBitName(int bit);

    // Forgets what was loaded (tests).
    static void resetForTesting();
};
