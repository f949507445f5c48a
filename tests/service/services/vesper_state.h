#pragma once

#include "vesper.pb.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testservice {

// One stored conversion: its record and both files.
struct StoredConversion {
    morlan::VesperConversion record;
    std::string source;
    std::string result;
    std::uint64_t sequence = 0; // creation order, for sorting within one instant
};

// The conversions of every user, oldest first.
struct VesperState {
    std::vector<StoredConversion> conversions;
    std::uint64_t lastSequence = 0;
};

} // namespace testservice
