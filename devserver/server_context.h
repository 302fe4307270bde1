// What every part of the development server reads but never changes while it
// runs: its options, the static game tables and the clock.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devserver/options.h"
#include "util/clock.h"
#include "util/json.h"
#include "util/kept_by_bytes.h"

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

// The tables files' parsed documents kept for the whole process, for a process
// that starts one server after another over the same resource root (the test
// programs, a server per case): each file is parsed once and every server
// started while the store is installed gets its own copy of that document, to
// change as it likes. A file's document is handed out again only while the
// file holds the very bytes it was parsed from; a file that is missing or does
// not parse is not kept (each server logs it again). The standalone server and
// the program install none, so they hold no second copy of the tables.
class ParsedTables : public util::InstalledStore<ParsedTables> {
 public:
  // The document of `file`, which holds `bytes`; null when they do not parse
  // as an object.
  std::shared_ptr<const util::Json> get(const std::string& file, const std::string& bytes);
  size_t parses() const { return kept_.made(); }  // files parsed so far (not those handed out again)

  // install() sets the store loadTables reads through from now on.

 private:
  util::KeptByBytes<std::shared_ptr<const util::Json>> kept_;
};

}  // namespace devserver
