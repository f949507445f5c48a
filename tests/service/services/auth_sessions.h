#pragma once

#include "auth.pb.h"

#include <string>

namespace testservice {

class ServiceState;

// Opens a session for the user: a new token pair, remembered so that its
// refresh token can renew it. The caller holds the state's lock.
morlan::TokenPairResponse openSession(ServiceState& state, const std::string& userId);

// Ends every session of a user (a blocked account).
void endSessionsOf(ServiceState& state, const std::string& userId);

} // namespace testservice
