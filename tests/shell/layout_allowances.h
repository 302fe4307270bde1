// What the shipped layouts show overlapping or spilling on purpose, each with
// its reason. The layout check of the registry walk and of the scenes takes
// them; anything else it finds fails.
#pragma once
#include <vector>

#include "tests/shell/layout_check.h"

namespace shelltest {

const std::vector<layoutcheck::Allowance>& layoutAllowances();

// Whether the shipped resources have a picture: a file under assets/ or a row
// of the art mapping (the import makes the file).
bool shippedPicture(const std::string& path);

}  // namespace shelltest
