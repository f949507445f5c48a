#pragma once

#include "domain/account/acl_role.h"

#include <QList>
#include <QSet>

class AclRolesSelectorBox;

// The role selector of the user dialogs: the kit's selector over the given
// roles, captioned from the role captions, keeping its ticked bits itself.
AclRolesSelectorBox* makeUserRoleSelector(const QList<AclRole>& roles, const QSet<int>& checked);
