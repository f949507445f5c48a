#pragma once

#include <string>

namespace testservice {

class ServiceState;

// What --seed-demo made: the demo account and its second member, the demo
// workspace and the member's shop, which the demo account manages.
struct DemoSeed {
    std::string ownerId;
    std::string memberId;
    std::string workspaceId;
    std::string shopId;
};

inline const std::string kDemoEmail = "demo@morlan.test";
inline const std::string kDemoMemberEmail = "member@morlan.test";

// The whole demo of --seed-demo: a verified demo account with every global
// role and the given password, its workspace with stocks, a journal and a
// supply plan, the member's "Corner shop" with stocks, products and a
// journal of its own, directory data, support issues and notifications.
DemoSeed seedDemo(ServiceState& state, const std::string& password, const std::string& memberPassword);

// Parts of it, each defined beside its service; declared here, since a
// service's header brings in its generated classes, a class per method.
// A few issues with conversations for the demo account.
void seedDemoIssues(ServiceState& state, const std::string& userId);
// Unread notifications and one sent broadcast for the demo account.
void seedDemoNotifications(ServiceState& state, const std::string& userId);

} // namespace testservice
