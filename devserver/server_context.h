// What every part of the development server reads but never changes while it
// runs: its options, the static game tables and the clock.
#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "devserver/options.h"
#include "util/clock.h"
#include "util/json.h"

namespace devserver {

class UpdatePackages;
namespace tables {
class Index;
}

struct ServerContext {
  Options options;
  const UpdatePackages* updates = nullptr;  // set while updates are offered and built
  util::Json tables = util::Json::object();  // the resource root's src/cfg/cfg.json, or empty
  // Look-ups into `tables` (tables::index), made once they are loaded; without
  // it every look-up reads the rows in turn.
  std::shared_ptr<tables::Index> tableIndex;
  const util::Clock* clock = nullptr;
  // Seconds the server's clock runs ahead of `clock`: moved forward only by
  // the administration ("advance-days", kept in the state as player_data 0
  // "clockShift"), so a tester reaches next week without waiting for it.
  std::atomic<long long> clockShift{0};
  int httpPort = 0;
  int chatPort = 0;

  // Server time in whole seconds of the epoch.
  long long nowSeconds() const;
  std::string commandUrl() const;
  // The chat address as the world list gives it: "host:port".
  std::string chatAddress() const;
  // The address of a file of the update packages: http://host:port/update/<name>.
  std::string updateUrl(const std::string& name) const;
};

// Reads src/cfg/cfg.json below the resource root; an empty object (and a log
// line) when it is missing or does not parse.
util::Json loadTables(const std::string& assetDir);

}  // namespace devserver
