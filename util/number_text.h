// Numeric text read as util::toNumber reads a text value (surrounding blanks
// allowed, anything else 0), for pieces of a longer text: no value is built
// for each piece.
#pragma once
#include <string_view>

namespace util {

double numberOfText(std::string_view s);

}  // namespace util
