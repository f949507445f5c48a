#pragma once

#include "domain/account/acl_role.h"
#include "ui/kit/acl_roles_selector_box.h"

#include <QList>
#include <QSet>

#include <functional>

// The tick list of workspace roles (at most 220 high, scrolling), captioned
// through the workspace permission texts; "no_data" without roles.
AclRolesSelectorBox* makeWorkspaceRolesSelector(const QList<AclRole>& roles, QSet<int> chosen,
                                               std::function<void(QSet<int>)> onChanged);
