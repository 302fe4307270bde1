// The resource packages the development server offers when updates are
// switched on: two chained packages (3.4.12 -> 3.4.13 -> 3.4.14), each a
// version file and a zip of data files, built at start into the state folder.
// They hold data only (a changed text under res/ui and a small JSON file), so
// the client's update path can be run end to end without any real content.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace devserver {

// The version a fresh client runs; the first package starts from it.
extern const char* const kBaseResourceVersion;

struct UpdatePackage {
  std::string fromVersion;  // the client version this package is offered to
  std::string toVersion;    // the version the version file names
  std::string versionFile;  // file names under /update/
  std::string zipFile;
};

class UpdatePackages {
 public:
  // Writes the files into dir (created when missing). False + log line when
  // they cannot be written; the server then offers no update.
  bool build(const std::string& dir);
  bool ready() const { return !packages_.empty(); }

  const std::vector<UpdatePackage>& packages() const { return packages_; }
  // The version the server requires: the last package's (the base version when none).
  std::string latestVersion() const;
  // The package to offer a client that runs `clientVersion`: the one that
  // starts from it, else the first (a client on an unknown version starts the
  // chain from the beginning); none when the client is already current.
  const UpdatePackage* packageFor(const std::string& clientVersion) const;
  // The bytes of a served file by its name; null for any other name.
  const std::string* file(const std::string& name) const;

  // The entries of each package (path -> content), in chain order; the
  // tests compare what a client unpacked with them.
  static std::vector<std::map<std::string, std::string>> contents();

 private:
  std::vector<UpdatePackage> packages_;
  std::map<std::string, std::string> files_;
};

}  // namespace devserver
