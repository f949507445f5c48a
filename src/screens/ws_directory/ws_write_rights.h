#pragma once

#include <functional>

// Whether the member may change the connected workspace's directories: the
// owner, assistant or manager role. Reading needs no role.
namespace WsWriteRights {

bool mayWrite();
// Shows the read-only message and answers false when the member may not write.
bool check();
// Tests replace the session's answer (empty: the session decides).
std::function<bool()>& overrideForTests();

} // namespace WsWriteRights
