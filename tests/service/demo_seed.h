#pragma once

// The demo data of --seed-demo, for the program and for tests that walk the
// client through it: a verified privileged account ("root", "admin",
// "user") with the given password and its workspace "Demo warehouse"
// (stocks, journal, supply plan, directory), a second member, support
// issues with conversations and unread notifications.

#include <string>

namespace testservice {

class ServiceState;

struct DemoAccounts {
    std::string ownerId;
    std::string memberId;
    std::string workspaceId;
};

inline constexpr const char* kDemoEmail = "demo@morlan.test";
inline constexpr const char* kDemoMemberEmail = "member@morlan.test";

DemoAccounts seedDemo(ServiceState& state, const std::string& ownerPassword, const std::string& memberPassword);

} // namespace testservice
