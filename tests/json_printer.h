// How the test framework prints a JSON value in a failed assertion. Found by
// argument-dependent lookup, it takes the place of the framework's own printer,
// which streams the value (`os << value`) and so compiled the JSON library's
// serializer again in every file that compares a JSON value; dump() prints the
// same text through the serializer util/json.cpp compiles once. In the test
// programs' precompiled headers, so every test file of a build prints alike.
#pragma once
#include <ostream>

#include "util/json.h"

namespace nlohmann {

inline void PrintTo(const json& value, std::ostream* os) { *os << value.dump(); }

}  // namespace nlohmann
