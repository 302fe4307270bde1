// Reads of whole-number fields of the stored records and of the requests'
// JSON objects: a field that is missing, null or not a number reads as 0,
// as the records written by older builds may lack newer fields.
#pragma once
#include <algorithm>

#include "util/json.h"

namespace devserver {

inline long long num(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// A count or an amount that is never below 0, whatever the record holds.
inline long long amount(const util::Json& j, const char* k) { return std::max(0LL, num(j, k)); }

}  // namespace devserver
