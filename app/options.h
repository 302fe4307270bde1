// The program's command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool headless = false;   // no window; frames are drawn offscreen only when a picture is asked for
  bool fast = false;       // game time moves 1/60 s per frame, as fast as frames can be computed
  double runFor = -1;      // seconds of game time, then exit 0; < 0 = until closed (or the script ends)
  std::string screenshot;  // PNG of the last frame, written at exit
  std::string dataDir;     // local storage and the download folder
  std::string script;      // inputs replayed in game time
  std::string configUrl;   // server-configuration endpoint; empty = the settings', else the in-process development server
  std::string settings;    // the settings file; empty = settings.json in the data folder, when it is there
  std::string assets;      // resource root
  std::string art;         // the imported art, searched before the resource root; "" = none
  // Seed of the in-process server's battles: the same seed, state and inputs
  // give the same battles. Unset: every battle is random.
  std::optional<std::uint32_t> battleSeed;
};

struct ParseResult {
  bool ok = true;
  std::string error;  // for a bad argument: what is wrong, naming the argument
  Options options;
};

// Parses argv[1..]; both "--opt VALUE" and "--opt=VALUE" are taken. Defaults
// filled in: the data directory ($XDG_DATA_HOME/autobattle, else
// ~/.local/share/autobattle), the resource root and the art (defaultAssetDir, defaultArtDir).
ParseResult parseArgs(const std::vector<std::string>& args);
ParseResult parseArgs(int argc, char** argv);

// The --help text.
std::string usageText();

// Where local data goes without --data-dir, from the environment.
std::string defaultDataDir();
// The resource root and the imported art without --assets and --art: those
// installed beside the program (bin/../share/autobattle/assets and .../art)
// when it runs installed, else the source tree's assets/ and the build tree's art/.
std::string defaultAssetDir();
std::string defaultArtDir();

}  // namespace app
