#pragma once

#include <string>

namespace testservice {

class ServiceState;

// Demo data of the directory services for --seed-demo: directory
// organisations with a branch, bank accounts and contacts, global unit
// sets, and in the demo account's workspace a unit set, copies of the
// organisations and products made by them, with one analog link.
void seedDirectoryDemo(ServiceState& state, const std::string& demoUserId, const std::string& workspaceId);

} // namespace testservice
