#pragma once

#include <string>

namespace testservice {

class ServiceState;

// The demo data of --seed-demo for workspaces and billing: a workspace
// owned by `ownerId` with `memberId` as a second member, a plan it is
// subscribed to and a balance, and a second workspace of the member that
// `ownerId` manages ("Corner shop", its id in *shopId when asked for).
// Payments count as finished by the payer at once. Returns the first
// workspace's id.
std::string seedDemoWorkspace(ServiceState& state, const std::string& ownerId, const std::string& memberId,
                              std::string* shopId = nullptr);

} // namespace testservice
