#pragma once

#include <string>

namespace testservice {

class ServiceState;

// Demo data of the directory services for --seed-demo: directory
// organisations with a branch, bank accounts and contacts, global unit
// sets, and in the demo account's workspace a unit set, copies of the
// organisations and products made by them, with one analog link.
void seedDirectoryDemo(ServiceState& state, const std::string& demoUserId, const std::string& workspaceId);

// The manufacturers the demo's stock products name, put into the directory
// (and the outside registry) as they are named there, and each product's
// manufacturer taken from the directory: a product file exported from a
// demo workspace imports back, since an import finds a manufacturer in the
// directory by its INN.
void seedDemoManufacturers(ServiceState& state);

} // namespace testservice
