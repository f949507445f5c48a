#pragma once

#include "check.pb.h"

namespace testservice {

// What CheckService.Health answers; tests change it through
// ServiceState::with<CheckState>.
struct CheckState {
    morlan::HealthResponse health;

    CheckState()
    {
        health.set_status("ok");
        health.set_version("2.4.1");
        (*health.mutable_checks())["database"] = "ok";
        (*health.mutable_checks())["storage"] = "ok";
    }
};

} // namespace testservice
