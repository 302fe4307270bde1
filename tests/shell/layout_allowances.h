// What the shipped layouts show overlapping or spilling on purpose, each with
// its reason. The layout check of the registry walk and of the scenes takes
// them; anything else it finds fails.
#pragma once
#include <vector>

#include "layout_check.h"

namespace shelltest {

const std::vector<layoutcheck::Allowance>& layoutAllowances();

}  // namespace shelltest
