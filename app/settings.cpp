/*
 * Turns a settings file into a Settings value and refuses what it does not know. loadSettings
 * reads the file, hands its text to parseSettings and puts the file's name before a reason that
 * comes back. Failures show as a false return with `error` filled, and the caller's Settings
 * changes only once the whole text was accepted.
 */
#include "app/settings.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include <nlohmann/json.hpp>

#include "util/text.h"

namespace app {

namespace {

// An empty text is refused like a wrong type, and `out` then keeps what it had.
bool text(const nlohmann::json& v, const std::string& key, std::string& out, std::string& error) {
  if (!v.is_string() || v.get<std::string>().empty()) {
    error = "\"" + key + "\" must be a non-empty text";
    return false;
  }
  out = v.get<std::string>();
  return true;
}

}  // namespace

std::string testEndpointOf(const std::string& releaseUrl) {
  return util::replaceAll(releaseUrl, "serverconfig.php", "serverconfig_dev.php");
}

// Fills a local Settings and moves it out after the last key, so a bad key halfway leaves `out` as
// it was. An empty object {} is accepted and resets `out` to the defaults.
bool parseSettings(const std::string& body, Settings& out, std::string& error) {
  // With exceptions off, a syntax error comes back as a discarded value instead of a throw.
  nlohmann::json doc = nlohmann::json::parse(body, nullptr, false);
  if (doc.is_discarded()) {
    error = "not valid JSON";
    return false;
  }
  if (!doc.is_object()) {
    error = "the settings must be one JSON object";
    return false;
  }
  Settings s;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    std::string t;
    if (key == "configUrl") {
      if (!text(v, key, s.configUrl, error)) return false;
    } else if (key == "configUrlTest") {
      if (!text(v, key, t, error)) return false;
      s.client.serverUrlDev = t;
    } else if (key == "testModeCode") {
      if (!text(v, key, t, error)) return false;
      s.client.testModeCode = t;
    } else if (key == "communityUrl") {
      if (!text(v, key, t, error)) return false;
      s.client.communityUrl = t;
    } else if (key == "supportUrl") {
      if (!text(v, key, t, error)) return false;
      s.client.supportUrl = t;
    } else if (key == "chatHandshake") {
      // NAN stands in for a value that is not a number, so the finite test refuses it too. The
      // range is checked before the cast, since casting an out-of-range double is undefined: 7.0
      // passes as 7, while 7.5 and 2147483648 are refused.
      double d = v.is_number() ? v.get<double>() : NAN;
      if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
          d > std::numeric_limits<std::int32_t>::max()) {
        error = "\"chatHandshake\" must be a whole number of 32 bits";
        return false;
      }
      s.client.chatHandshake = static_cast<std::int32_t>(d);
    } else if (key == "updateMaxUnpackedBytes") {
      double d = v.is_number() ? v.get<double>() : NAN;
      // The upper bound is 2^53, up to which a double holds each whole number exactly.
      if (!std::isfinite(d) || d != std::floor(d) || d < 1 || d > 9007199254740992.0) {
        error = "\"updateMaxUnpackedBytes\" must be a whole number of bytes above 0";
        return false;
      }
      s.client.updateMaxUnpackedBytes = static_cast<std::uint64_t>(d);
    } else if (key == "updateMaxUnpackRatio") {
      double d = v.is_number() ? v.get<double>() : NAN;
      if (!std::isfinite(d) || d < 1) {
        error = "\"updateMaxUnpackRatio\" must be a number of at least 1";
        return false;
      }
      s.client.updateMaxUnpackRatio = d;
    } else {
      error = "unknown key \"" + key +
              "\" (configUrl, configUrlTest, testModeCode, chatHandshake, communityUrl, supportUrl, "
              "updateMaxUnpackedBytes, updateMaxUnpackRatio)";
      return false;
    }
  }
  out = std::move(s);
  return true;
}

bool loadSettings(const std::string& file, bool required, Settings& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    if (!required) return true;
    error = "settings file " + file + " not found";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) {
    error = "cannot read the settings file " + file;
    return false;
  }
  std::string why;
  if (!parseSettings(body, out, why)) {
    error = "settings file " + file + ": " + why;
    return false;
  }
  // Must follow the parse, which replaces the whole of `out`, this name included.
  out.file = file;
  return true;
}

}  // namespace app
