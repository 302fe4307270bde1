#include "util/json.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace util {

static const Json kNull = nullptr;

double toNumber(const Json& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? d : 0.0;
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    const char* b = s.c_str();
    while (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r') ++b;
    if (!*b) return 0.0;
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(b, &end);
    if (end == b || errno == ERANGE || !std::isfinite(d)) return 0.0;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    return *end ? 0.0 : d;
  }
  return 0.0;
}

long long roundHalfUp(double x) {
  if (!std::isfinite(x)) return 0;
  double r = std::floor(x + 0.5);
  if (r > 9.2e18) return 9200000000000000000LL;
  if (r < -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(r);
}

long long toInt(const Json& v) { return roundHalfUp(toNumber(v)); }

bool isEmpty(const Json& v) {
  if (v.is_null() || v.is_discarded()) return true;
  if (v.is_number()) return v.get<double>() == 0.0;
  if (v.is_string()) return v.get_ref<const std::string&>().empty();
  if (v.is_boolean()) return !v.get<bool>();
  return false;
}

std::string numText(double x) {
  if (!std::isfinite(x)) return "0";
  if (x == std::floor(x) && std::fabs(x) < 1e15) return fmt::format("{}", static_cast<long long>(x));
  return fmt::format("{:.14g}", x);
}

const Json& at(const Json& arr, size_t k) {
  if (!arr.is_array() || k == 0 || k > arr.size()) return kNull;
  return arr[k - 1];
}

const Json& field(const Json& obj, const char* key) {
  if (!obj.is_object()) return kNull;
  auto it = obj.find(key);
  return it == obj.end() ? kNull : *it;
}

std::string toText(const Json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number()) return numText(v.get<double>());
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  if (v.is_null() || v.is_discarded()) return "";
  return v.dump();
}

Json parseOrDiscarded(const std::string& text) { return Json::parse(text, nullptr, false); }

namespace {
// The server reads whole numbers as integers: a combat power of 2500 kept as a
// double must go out as 2500, not 2500.0. Fractions and numbers too large for
// an exact integer stay as they are.
Json wholeNumbersAsIntegers(const Json& v) {
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) <= 9007199254740992.0)
      return static_cast<long long>(d);
    return v;
  }
  if (v.is_array()) {
    Json out = Json::array();
    for (const auto& e : v) out.push_back(wholeNumbersAsIntegers(e));
    return out;
  }
  if (v.is_object()) {
    Json out = Json::object();
    for (auto it = v.begin(); it != v.end(); ++it) out[it.key()] = wholeNumbersAsIntegers(it.value());
    return out;
  }
  return v;
}
}  // namespace

std::string dumpParams(const Json& v) {
  if (v.is_null() || (v.is_array() && v.empty()) || (v.is_object() && v.empty())) return "{}";
  return wholeNumbersAsIntegers(v).dump();
}

}  // namespace util
