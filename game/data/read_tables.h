// Tables files read once for a process that builds one client after another
// over the same file (see ReadTables; made in config_data.cpp).
#pragma once
#include <any>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "util/kept_by_bytes.h"

namespace game {

// The rows a tables file was read into, before they are put in place, kept
// for the whole process, for a process that builds many clients (the test
// programs, a client per case): ConfigData::loadCfgDataFromFile reads a file
// once and each later client made while the store is installed gets its own
// copy of those rows, then works out what follows from them (the level cap,
// the derived tables) for its own user as a fresh read would. The rows are
// handed out again only while the file holds the very bytes they were read
// from and the client registers the same tables; a file that fails to load,
// or one with a row skipped (which is logged), is not kept. The program
// installs none: its one client reads the file into its own tables.
class ReadTables : public util::InstalledStore<ReadTables> {
 public:
  struct Read {
    std::vector<std::string> members;  // the registered tables, in their order
    std::vector<std::any> rows;        // each table's rows as read
  };
  // The rows of `path` read from these bytes for these tables, or null.
  std::shared_ptr<const Read> find(const std::string& path, const std::string& bytes,
                                   const std::vector<std::string>& members) const;
  void keep(const std::string& path, std::string bytes, std::shared_ptr<const Read> read);
  size_t reads() const { return kept_.made(); }  // files read so far (not those handed out again)

  // install() sets the store clients' tables read through from now on.

 private:
  util::KeptByBytes<std::shared_ptr<const Read>> kept_;
};

}  // namespace game
