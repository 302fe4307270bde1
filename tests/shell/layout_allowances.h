// What the shipped layouts show overlapping or spilling on purpose, each with
// its reason. The layout check of the registry walk and of the scenes takes
// them; anything else it finds fails.
#pragma once
#include <vector>

#include "tests/shell/layout_check.h"

namespace shelltest {

const std::vector<layoutcheck::Allowance>& layoutAllowances();

// KNOWN FAULTS: what the check finds on the shipped screens that is wrong
// and not mended yet, each with its screen or dialog and the text in its
// reason, so that the walks pass while the mends are under way. An entry
// goes when its mend lands.
const std::vector<layoutcheck::Allowance>& knownLayoutFaults();

// Both lists, as the walks and the scenes take them.
const std::vector<layoutcheck::Allowance>& layoutExceptions();

// Whether the shipped resources have a picture: a file under assets/ or a row
// of the art mapping (the import makes the file).
bool shippedPicture(const std::string& path);

// How deep the rim of a frame picture is, in picture points, as the picture
// the program draws shows it (the imported art first, then assets/): from
// the top edge down its middle to where its inside's colour begins. -1 when
// there is no such picture (a placeholder is drawn: the check's default).
float frameRim(const std::string& path);

}  // namespace shelltest
