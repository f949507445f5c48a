#pragma once

#include "app/list/list_rights.h"

#include <functional>

// Whether the member may change the connected workspace's directories: the
// owner, assistant or manager role. Reading needs no role.
namespace WsWriteRights {

bool mayWrite();
// The rule of the workspace's directory lists: every change needs
// mayWrite(); a refusal says the role allows reading only.
ListRights rights();
// Tests replace the session's answer (empty: the session decides).
std::function<bool()>& overrideForTests();

} // namespace WsWriteRights
