#pragma once

#include "orgs.pb.h"

#include <map>
#include <string>

namespace testservice {

// An organisation of the outside company-data registry that the test
// service fakes for searches and for filling entries from a tax number.
struct ExternalOrg {
    morlan::Org org;            // source "dadata"
    std::string status = "ACTIVE";
};

// The global organisation directory by INN, and the outside registry.
struct OrgsState {
    std::map<std::string, morlan::Org> directory;
    std::map<std::string, ExternalOrg> external;
    // The next batch refreshes that fail upstream with an expired registry
    // session: every INN gets "token expired" and nothing is updated.
    int batchAuthFailures = 0;

    OrgsState();

    // Adds an organisation to the outside registry only.
    void addExternal(const std::string& inn, const std::string& ogrn, const std::string& fullName,
                     const std::string& shortName, const std::string& status = "ACTIVE");
};

} // namespace testservice
