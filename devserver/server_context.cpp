/*
 * Derives server time and addresses from the context's clock, host and ports, and loads the game
 * tables, through the shared store when one is installed. Whatever goes wrong with the file,
 * loadTables still returns a JSON object.
 */
#include "devserver/server_context.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/log.h"

namespace devserver {

long long ServerContext::nowSeconds() const {
  // Without a clock only the shift counts. A reading of 1000.9 with a shift of 86400 gives 87400.
  // Relaxed order is enough because the shift is read as a lone number that guards no other data.
  return (clock ? static_cast<long long>(std::floor(clock->now())) : 0) + clockShift.load(std::memory_order_relaxed);
}

std::string ServerContext::commandUrl() const {
  return "http://" + options.host + ":" + std::to_string(httpPort) + "/game/command";
}

std::string ServerContext::updateUrl(const std::string& name) const {
  return "http://" + options.host + ":" + std::to_string(httpPort) + "/update/" + name;
}

std::string ServerContext::chatAddress() const { return options.host + ":" + std::to_string(chatPort); }

namespace {
util::Json parseTables(const std::string& bytes) {
  util::Json j = util::parseOrDiscarded(bytes);
  // Null marks a failed parse for both callers, which test is_object().
  if (!j.is_object()) return util::Json();
  return j;  // moved, never copied: the tables are the server's largest document
}
}  // namespace

std::shared_ptr<const util::Json> ParsedTables::get(const std::string& file, const std::string& bytes) {
  if (auto doc = kept_.find(file, bytes)) return *doc;
  util::Json j = parseTables(bytes);
  if (!j.is_object()) return nullptr;
  auto doc = std::make_shared<const util::Json>(std::move(j));
  kept_.keep(file, bytes, doc);
  return doc;
}

util::Json loadTables(const std::string& assetDir) {
  // Having no resource root is not logged, unlike a missing or malformed file.
  if (assetDir.empty()) return util::Json::object();
  std::filesystem::path file = std::filesystem::path(assetDir) / "src" / "cfg" / "cfg.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    util::logLine("devserver: no game tables at " + file.string() + ", using built-in defaults");
    return util::Json::object();
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // Stays null when the store returns no document, so the check below covers both ways of parsing.
  util::Json j;
  if (std::shared_ptr<ParsedTables> shared = ParsedTables::installed()) {
    // A copy: each server's tables are its own.
    if (auto doc = shared->get(file.string(), ss.str())) j = *doc;
  } else {
    j = parseTables(ss.str());
  }
  if (!j.is_object()) {
    util::logWarn("devserver: " + file.string() + " is not a JSON object, using built-in defaults");
    return util::Json::object();
  }
  return j;
}

}  // namespace devserver
