#include "util/json.h"
#include "util/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

// The one instantiation of the JSON value declared `extern` in util/json.h.
template class nlohmann::basic_json<>;

namespace util {

static const Json kNull = nullptr;

namespace {
double readNumberText(const char* b) {
  while (*b == ' ' || *b == '\t' || *b == '\n' || *b == '\r') ++b;
  if (!*b) return 0.0;
  char* end = nullptr;
  errno = 0;
  double d = std::strtod(b, &end);
  if (end == b || errno == ERANGE || !std::isfinite(d)) return 0.0;
  while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
  return *end ? 0.0 : d;
}
}  // namespace

double toNumber(const Json& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? d : 0.0;
  }
  if (v.is_string()) return readNumberText(v.get_ref<const std::string&>().c_str());
  return 0.0;
}

double numberOfText(std::string_view s) {
  // strtod reads up to a terminating zero: the piece is copied to one (on the
  // stack for the short numbers of the server's texts).
  char small[64];
  if (s.size() < sizeof small) {
    s.copy(small, s.size());
    small[s.size()] = '\0';
    return readNumberText(small);
  }
  return readNumberText(std::string(s).c_str());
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

int jsonDepth(std::string_view text) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char ch : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (ch == '\\') escaped = true;
      else if (ch == '"') inString = false;
      continue;
    }
    if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((ch == ']' || ch == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

Json parseOrDiscarded(std::string_view text) {
  if (jsonDepth(text) > kMaxJsonDepth) return Json(Json::value_t::discarded);
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

namespace {

// Appends to out up to its limit; false once the limit is reached.
struct BoundedText {
  std::string& out;
  size_t limit;
  bool cut = false;
  bool add(std::string_view s) {
    if (cut) return false;
    if (out.size() + s.size() > limit) {
      out.append(s.substr(0, limit - out.size()));
      cut = true;
      return false;
    }
    out.append(s);
    return true;
  }
};

}  // namespace

std::string dumpForLog(const Json& v, size_t maxBytes) {
  std::string out;
  BoundedText text{out, maxBytes};
  // What is left to write: a value, or a closing bracket. An object's members
  // are written as "key":value, one frame per member.
  struct Frame {
    const Json* value;  // null for a bare text (a bracket, a comma, a key)
    std::string bare;
  };
  std::vector<Frame> todo;
  todo.push_back({&v, {}});
  while (!todo.empty() && !text.cut) {
    Frame f = std::move(todo.back());
    todo.pop_back();
    if (!f.value) {
      text.add(f.bare);
      continue;
    }
    const Json& j = *f.value;
    if (j.is_array() || j.is_object()) {
      const bool array = j.is_array();
      text.add(array ? "[" : "{");
      todo.push_back({nullptr, array ? "]" : "}"});
      // Pushed in reverse, so that the first element comes off first; only
      // as many as the bytes left could show: each takes at least one, so a
      // longer container reaches the limit before its closing bracket.
      const size_t room = maxBytes > out.size() ? maxBytes - out.size() : 0;
      const size_t n = std::min(j.size(), room);
      if (array) {
        for (size_t i = n; i-- > 0;) {
          todo.push_back({&j[i], {}});
          if (i > 0) todo.push_back({nullptr, ","});
        }
      } else {
        std::vector<Json::const_iterator> members;
        members.reserve(n);
        for (auto it = j.begin(); it != j.end() && members.size() < n; ++it) members.push_back(it);
        for (size_t i = members.size(); i-- > 0;) {
          todo.push_back({&members[i].value(), {}});
          todo.push_back({nullptr, Json(members[i].key()).dump(-1, ' ', false, Json::error_handler_t::replace) + ":"});
          if (i > 0) todo.push_back({nullptr, ","});
        }
      }
      continue;
    }
    text.add(j.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  if (text.cut) out += " ...(cut)";
  return out;
}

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
