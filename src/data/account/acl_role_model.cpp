/*
 * Copies the name and bit number out of the generated role message.
 */
#include "data/account/acl_role_model.h"

#include "info.pb.h"

AclRoleModel AclRoleModel::fromProto(const morlan::AclRoleInfo &role) {
    return AclRoleModel{QString::fromStdString(role.name()), role.bit()};
}
