/*
 * Turns the command line into an Options value and works out the default folders. parseArgs makes
 * one pass that stores raw texts and flags, then converts the two numeric options, and last fills
 * the folders still empty from the default functions. The resource defaults depend on whether the
 * program finds its installed data beside itself, the data folder on the environment. The help
 * text prints the same resource defaults that parsing uses. Errors come back in the result, with
 * the offending argument named, and are not thrown.
 */
#include "app/options.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

namespace app {

#ifndef AB_ASSET_DIR
// These three are fallbacks: a build that defines the macros itself keeps its own values. The last
// one is relative to the folder of the executable, not to the working directory.
#define AB_ASSET_DIR "assets"
#endif
#ifndef AB_ART_DIR
#define AB_ART_DIR ""
#endif
#ifndef AB_INSTALL_DATA_FROM_BIN
#define AB_INSTALL_DATA_FROM_BIN "../share/autobattle"
#endif

namespace {

namespace fs = std::filesystem;

// The installed layout beside the running program (bin/../share/autobattle),
// or "" when the program runs from its build tree (or its file is unknown).
std::string installedDataDir() {
  // The error_code overloads report a failure through ec instead of throwing, so a system without
  // /proc simply counts as not installed.
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return "";
  // For /usr/bin/autobattle the parent is /usr/bin, the join gives /usr/bin/../share/autobattle,
  // and normalising makes it /usr/share/autobattle. This works on the text alone and does not
  // touch the disk.
  fs::path data = (exe.parent_path() / AB_INSTALL_DATA_FROM_BIN).lexically_normal();
  // The folder alone is not enough: one known resource file must be there, else the build's own
  // paths are used.
  if (!fs::is_regular_file(data / "assets/src/cfg/cfg.json", ec)) return "";
  return data.string();
}

struct ResourceDefaults {
  std::string assets, art;
};

// Installed: the share folder's resources and art; else the source tree's
// resources and the build tree's art.
const ResourceDefaults& resourceDefaults() {
  // Worked out once, at the first call, and kept for the life of the program. The returned
  // reference therefore stays valid, and both default functions answer from the same layout.
  static const ResourceDefaults d = [] {
    std::string data = installedDataDir();
    if (data.empty()) return ResourceDefaults{AB_ASSET_DIR, AB_ART_DIR};
    return ResourceDefaults{(fs::path(data) / "assets").string(), (fs::path(data) / "art").string()};
  }();
  return d;
}

}  // namespace

std::string defaultAssetDir() { return resourceDefaults().assets; }
std::string defaultArtDir() { return resourceDefaults().art; }

std::string defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored, as the XDG convention asks, and HOME is tried
  // next.
  if (xdg && *xdg && xdg[0] == '/') return std::string(xdg) + "/autobattle";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.local/share/autobattle";
  return ".autobattle";  // no home at all: next to where it runs
}

std::string usageText() {
  return "usage: autobattle [options]\n"
         "\n"
         "Plays the game in a window against the bundled local server.\n"
         "\n"
         "options:\n"
         "  --help               show this text and exit\n"
         "  --headless           no window (also chosen when no display can be opened)\n"
         "  --fast               game time moves 1/60 s per frame, as fast as frames are computed\n"
         "  --run-for SECONDS    stop after that much game time (exit code 0)\n"
         "  --screenshot FILE    write the last frame as a 640x960 PNG at exit\n"
         "  --data-dir DIR       local storage and download folder\n"
         "                       (default $XDG_DATA_HOME/autobattle or ~/.local/share/autobattle)\n"
         "  --script FILE        replay the inputs of FILE in game time (see below)\n"
         "  --config-url URL     server-configuration endpoint (default: the settings' configUrl, else the\n"
         "                       local server, started in-process)\n"
         "  --settings FILE      the settings file (default: settings.json in the data folder, when it is\n"
         "                       there; docs/settings.md lists the keys and their defaults)\n"
         "  --assets DIR         resource root (default " + defaultAssetDir() + ")\n"
         "  --art DIR            imported art, searched after the download folder and before the\n"
         "                       resource root (default " + defaultArtDir() + ")\n"
         "  --battle-seed N      seed of the local server's battles (0 to 4294967295): the same seed,\n"
         "                       data folder and script fight the same battles\n"
         "\n"
         "script lines (blank lines and lines starting with # are skipped):\n"
         "  wait SECONDS         let that much game time pass\n"
         "  tap NAME             tap the first visible widget of that name (a row scrolled out of\n"
         "                       its list's view is not tapped)\n"
         "  scroll NAME          drag the list that hides the widget NAME until it is in view\n"
         "  wheel NAME STEPS     turn the mouse wheel STEPS notches (1 to 200 towards the list's end,\n"
         "                       -1 to -200 back) with the pointer over the widget NAME: the list or\n"
         "                       scroll view under it moves as with the wheel (fails when none does)\n"
         "  type NAME TEXT       tap the edit box NAME (it must take the keyboard), empty it with\n"
         "                       Backspace and type TEXT\n"
         "  key NAME KEY         press Return, Backspace or Escape in the edit box NAME\n"
         "  expect NAME TEXT     fail (exit code 1) unless a visible widget NAME shows TEXT (a log\n"
         "                       of rich-text lines, such as the journal or a chat log: one of its lines);\n"
         "                       a TEXT ending in * matches any text that starts with what comes before\n"
         "  shot FILE            write the current frame as a PNG\n"
         "  windowshot WIN OFF   with a window: what it shows (read back from its renderer, at its\n"
         "                       size) to WIN and the same frame drawn offscreen to OFF (PNG files)\n"
         "  dump FILE            write the visible widget tree as JSON\n"
         "\n"
         "exit codes: 0 done, 1 a script step failed, 2 a bad argument or script line.\n";
}

ParseResult parseArgs(int argc, char** argv) {
  std::vector<std::string> args;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return parseArgs(args);
}

// The first error ends parsing. When an option is repeated the last value wins, and --help does
// not stop the loop, so a bad argument after it is still reported.
ParseResult parseArgs(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  // Returns a copy of r, so a failed result still carries the options read so far, without the
  // defaults.
  auto fail = [&r](std::string why) {
    r.ok = false;
    r.error = std::move(why);
    return r;
  };
  // Both maps point into r.options, so storing through them fills the result directly.
  const std::map<std::string, bool*> flags = {{"--help", &o.help}, {"-h", &o.help}, {"--headless", &o.headless},
                                              {"--fast", &o.fast}};
  const std::map<std::string, std::string*> texts = {{"--screenshot", &o.screenshot}, {"--data-dir", &o.dataDir},
                                                     {"--script", &o.script},         {"--config-url", &o.configUrl},
                                                     {"--assets", &o.assets},         {"--art", &o.art},
                                                     {"--settings", &o.settings}};
  std::string runFor, battleSeed;
  bool haveRunFor = false, haveSeed = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // Only names starting with two dashes are split, at the first equals sign: --script=a=b gives
    // the name --script and the value a=b, while -h=1 stays whole and ends as an unknown option.
    if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    if (auto f = flags.find(name); f != flags.end()) {
      if (inlineValue) return fail("option " + name + " takes no value");
      *f->second = true;
      continue;
    }
    std::string* target = nullptr;
    if (auto t = texts.find(name); t != texts.end()) target = t->second;
    // The two numeric options go to local strings first and are checked after the loop, so only
    // the last value given for each is converted.
    if (name == "--run-for") {
      target = &runFor;
      haveRunFor = true;
    }
    if (name == "--battle-seed") {
      target = &battleSeed;
      haveSeed = true;
    }
    if (!target) {
      if (name.rfind("-", 0) == 0) return fail("unknown option " + name);
      return fail("unexpected argument '" + name + "'");
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) return fail("option " + name + " needs a value");
      // The next argument is taken whatever it looks like: in "--script --fast" the script's name
      // is --fast and the fast flag stays off.
      value = args[++i];
    }
    // Refusing empty values lets an empty field after the loop mean that the option was not given.
    if (value.empty()) return fail("option " + name + " needs a non-empty value");
    *target = value;
  }
  if (haveRunFor) {
    char* end = nullptr;
    double v = std::strtod(runFor.c_str(), &end);
    // Refuses text without a number, trailing characters as in 5s, and inf, nan or an overflow
    // such as 1e999. Negative values are refused because runFor below 0 stands for no limit.
    if (end == runFor.c_str() || *end != '\0' || !std::isfinite(v) || v < 0)
      return fail("--run-for needs a number of seconds (0 or more), not '" + runFor + "'");
    o.runFor = v;
  }
  if (haveSeed) {
    // The digit check keeps out signs and blanks, which strtoull would accept. Ten characters are
    // enough for 4294967295 and too few to overflow 64 bits, so 4294967296 converts correctly and
    // is then refused by the range test below.
    bool digits = battleSeed.size() <= 10 && battleSeed.find_first_not_of("0123456789") == std::string::npos;
    unsigned long long v = digits ? std::strtoull(battleSeed.c_str(), nullptr, 10) : 0;
    if (!digits || v > 0xFFFFFFFFull)
      return fail("--battle-seed needs a whole number from 0 to 4294967295, not '" + battleSeed + "'");
    o.battleSeed = static_cast<std::uint32_t>(v);
  }
  if (o.dataDir.empty()) o.dataDir = defaultDataDir();
  if (o.assets.empty()) o.assets = defaultAssetDir();
  if (o.art.empty()) o.art = defaultArtDir();
  return r;
}

}  // namespace app
