/*
 * Turns the loosely typed JSON values of a request into checked C++ values. paramProblem tests the
 * array against the declared specs, and the Params readers later convert the same values again.
 * Both go through given, wholeOf and numberOf, so what passes the test also converts. The readers
 * rely on that: paramProblem must have returned empty for the same array and specs before any of
 * them runs.
 */
#include "devserver/params.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace devserver {
namespace {

// Returns a view into s, so s must outlive the result. Only spaces and tabs are cut, and a blank
// text gives an empty view.
std::string_view trimmed(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return std::string_view(s).substr(b, e - b + 1);
}

// Numbers may arrive as numeric text, as everywhere in the game's protocol.
std::optional<long long> wholeOf(const util::Json& v) {
  if (v.is_number_integer()) {
    // An unsigned value above the long long maximum, such as 9223372036854775808, would not
    // survive the conversion below, so it is refused first.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(
                                                                   std::numeric_limits<long long>::max()))
      return std::nullopt;
    return v.get<long long>();
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    constexpr double kExact = 9007199254740992.0;  // 2^53: every whole double up to here is exact
    // 3.0 passes as 3 while 3.5 is refused. The finite and range tests also protect the cast
    // below, which is undefined for a double that long long cannot hold.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > kExact) return std::nullopt;
    return static_cast<long long>(d);
  }
  if (v.is_string()) {
    std::string_view t = trimmed(v.get_ref<const std::string&>());
    // std::from_chars takes a leading minus but no plus, so one plus is dropped by hand: " +12 "
    // reads as 12.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    long long out = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // The whole text must be consumed: "12abc" stops at the a and is refused, and so is "12.0",
    // although the JSON number 12.0 is accepted. Overflow arrives through ec.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size()) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<double> numberOf(const util::Json& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (v.is_string()) {
    std::string_view t = trimmed(v.get_ref<const std::string&>());
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double out = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // std::from_chars also reads "inf" and "nan" as doubles, so the finite test is needed here as
    // well.
    if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(out)) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

const char* kindName(ParamKind k) {
  switch (k) {
    case ParamKind::Whole:
      return "whole";
    case ParamKind::Number:
      return "number";
    case ParamKind::Text:
      return "text";
    case ParamKind::Json:
      return "json";
  }
  return "?";
}

// Positions count from 1, hence the test before the subtraction. A null counts as left out, and
// when params is not an array nothing is given.
bool given(const util::Json& params, size_t position) {
  return params.is_array() && position >= 1 && position <= params.size() && !params[position - 1].is_null();
}

}  // namespace

ParamSpec whole(std::string name) { return {std::move(name), ParamKind::Whole, 0, false}; }
ParamSpec number(std::string name) { return {std::move(name), ParamKind::Number, 0, false}; }
ParamSpec text(std::string name, size_t maxBytes) { return {std::move(name), ParamKind::Text, maxBytes, false}; }
ParamSpec json(std::string name) { return {std::move(name), ParamKind::Json, 0, false}; }
ParamSpec optional(ParamSpec p) {
  p.optional = true;
  return p;
}

// An optional text called note with a limit of 20 comes out as "[note?: text(20)]".
std::string paramForm(const std::vector<ParamSpec>& specs) {
  if (specs.empty()) return "{}";
  std::string out = "[";
  for (size_t i = 0; i < specs.size(); ++i) {
    const ParamSpec& s = specs[i];
    if (i > 0) out += ", ";
    out += s.name + (s.optional ? "?" : "") + ": " + kindName(s.kind);
    if (s.kind == ParamKind::Text) out += "(" + std::to_string(s.maxBytes) + ")";
  }
  return out + "]";
}

// Stops at the first misfit, in declared order. An optional parameter that is left out is skipped,
// but one that is given must still fit its kind.
std::string paramProblem(const util::Json& params, const std::vector<ParamSpec>& specs) {
  for (size_t i = 0; i < specs.size(); ++i) {
    const ParamSpec& s = specs[i];
    size_t position = i + 1;
    std::string which = "parameter " + std::to_string(position) + " (" + s.name + ")";
    if (!given(params, position)) {
      if (s.optional) continue;
      return which + " is missing";
    }
    const util::Json& v = params[position - 1];
    switch (s.kind) {
      case ParamKind::Whole:
        if (!wholeOf(v)) return which + " is not a whole number";
        break;
      case ParamKind::Number:
        if (!numberOf(v)) return which + " is not a number";
        break;
      case ParamKind::Text:
        if (!v.is_string()) return which + " is not a text";
        // The limit counts bytes, not characters: in UTF-8 a Hangul syllable takes three, so a
        // limit of 12 holds four of them. Exactly maxBytes still passes.
        if (v.get_ref<const std::string&>().size() > s.maxBytes)
          return which + " is longer than " + std::to_string(s.maxBytes) + " bytes";
        break;
      case ParamKind::Json:
        break;
    }
  }
  return {};
}

// The declaration is checked before the presence, and the kind must match exactly: a parameter
// declared whole cannot be read through number(). The result refers into the request's array and
// is valid only as long as that array.
const util::Json& Params::value(size_t position, ParamKind kind) const {
  if (position < 1 || position > specs_.size() || specs_[position - 1].kind != kind)
    throw std::logic_error("parameter " + std::to_string(position) + " is not declared as " + kindName(kind));
  if (!given(params_, position))
    throw std::logic_error("optional parameter " + std::to_string(position) + " read without a fallback");
  return params_[position - 1];
}

bool Params::has(size_t position) const {
  if (position < 1 || position > specs_.size())
    throw std::logic_error("parameter " + std::to_string(position) + " is not declared");
  return given(params_, position);
}

// The optional is dereferenced untested here and in number(), which holds only for values
// paramProblem has accepted.
long long Params::whole(size_t position) const { return *wholeOf(value(position, ParamKind::Whole)); }
double Params::number(size_t position) const { return *numberOf(value(position, ParamKind::Number)); }
std::string Params::text(size_t position) const { return value(position, ParamKind::Text).get<std::string>(); }
const util::Json& Params::json(size_t position) const { return value(position, ParamKind::Json); }

// A null yields the fallback too, but a position beyond the declared ones throws in has() instead
// of quietly returning it.
long long Params::whole(size_t position, long long fallback) const {
  return has(position) ? whole(position) : fallback;
}
std::string Params::text(size_t position, const std::string& fallback) const {
  return has(position) ? text(position) : fallback;
}

}  // namespace devserver
