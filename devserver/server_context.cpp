#include "devserver/server_context.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/log.h"

namespace devserver {

long long ServerContext::nowSeconds() const {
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
// Read by each server's start-up thread, so installed under a lock.
std::mutex installedMu;
std::shared_ptr<ParsedTables>& installedTables() {
  static std::shared_ptr<ParsedTables> store;
  return store;
}

util::Json parseTables(const std::string& bytes) {
  util::Json j = util::parseOrDiscarded(bytes);
  if (!j.is_object()) return util::Json();
  return j;  // moved, never copied: the tables are the server's largest document
}
}  // namespace

std::shared_ptr<const util::Json> ParsedTables::get(const std::string& file, const std::string& bytes) {
  {
    std::lock_guard lock(mu_);
    auto it = entries_.find(file);
    if (it != entries_.end() && it->second.bytes == bytes) return it->second.doc;
  }
  util::Json j = parseTables(bytes);
  if (!j.is_object()) return nullptr;
  auto doc = std::make_shared<const util::Json>(std::move(j));
  std::lock_guard lock(mu_);
  ++parses_;
  entries_[file] = Entry{bytes, doc};
  return doc;
}

size_t ParsedTables::parses() const {
  std::lock_guard lock(mu_);
  return parses_;
}

void ParsedTables::install(std::shared_ptr<ParsedTables> store) {
  std::lock_guard lock(installedMu);
  installedTables() = std::move(store);
}

std::shared_ptr<ParsedTables> ParsedTables::installed() {
  std::lock_guard lock(installedMu);
  return installedTables();
}

util::Json loadTables(const std::string& assetDir) {
  if (assetDir.empty()) return util::Json::object();
  std::filesystem::path file = std::filesystem::path(assetDir) / "src" / "cfg" / "cfg.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    util::logLine("devserver: no game tables at " + file.string() + ", using built-in defaults");
    return util::Json::object();
  }
  std::stringstream ss;
  ss << in.rdbuf();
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
