#pragma once

#include "units.pb.h"

#include <string>
#include <vector>

namespace testservice {

// Reads the unit-set file the client writes: one unit set as an object
// {"name", "units": {"base": {"name", "full_name"}, "precision",
// "additional": {key: {"name", "full_name", "to_base"}}}} or an array of
// them. Additional units keep the file's order. False, with a reason, for
// anything else.
bool readUnitsJsonFile(const std::string& text, std::vector<morlan::Unit>* units, std::string* error);

} // namespace testservice
