#pragma once

#include "screens/workspaces/workspace_roles.h"
#include "ui/kit/acl_roles_selector_box.h"

#include <QSet>

#include <functional>

// The tick list of workspace roles (at most 220 high, scrolling), captioned
// through the workspace permission texts; "No data" without roles. A role
// list that could not be read says so with a retry, which reads it again
// (for every dialog sharing `roles`) and shows it.
AclRolesSelectorBox* makeWorkspaceRolesSelector(WorkspaceRoles roles, QSet<int> chosen,
                                               std::function<void(QSet<int>)> onChanged);
