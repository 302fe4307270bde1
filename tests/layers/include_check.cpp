/*
 * Reads include rules from text and reports the quoted includes in a source tree that break them.
 * parseRules turns the text into a map from module to permitted names and collects faulty lines as
 * errors instead of stopping at them. checkTree takes the map's keys as the known modules, walks
 * their top folders and uses moduleOf to name the module of a source file and of an include's
 * target. The pair passes when the two agree, when the target lies in no module, or when the rule
 * lists the target's module, its path or a matching wildcard.
 */
#include "tests/layers/include_check.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace layers {

namespace fs = std::filesystem;

namespace {

// Splitting on whitespace yields no empty words, so callers may read w[0] unchecked.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  size_t e = s.find_last_not_of(" \t\r");
  // A blank string has no first character to keep, and substr would throw on npos, so that case
  // returns "" first.
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

}  // namespace

Rules parseRules(const std::string& text) {
  Rules r;
  std::map<std::string, std::vector<std::string>> aliases;
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    ++n;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    line = trim(line);
    if (line.empty()) continue;
    if (line[0] == '@') {
      size_t eq = line.find('=');
      if (eq == std::string::npos) {
        r.errors.push_back("line " + std::to_string(n) + ": an alias without '='");
        continue;
      }
      std::vector<std::string> expanded;  // an alias may use the aliases above it
      for (const std::string& w : words(line.substr(eq + 1))) {
        auto it = aliases.find(w);
        if (w[0] == '@' && it == aliases.end())
          r.errors.push_back("line " + std::to_string(n) + ": unknown alias " + w);
        else if (w[0] == '@')
          expanded.insert(expanded.end(), it->second.begin(), it->second.end());
        else
          expanded.push_back(w);
      }
      // The list is stored already expanded, so a rule needs a single lookup. After "@low = util"
      // and "@base = @low game/core", @base holds util and game/core, and defining @low again does
      // not change it.
      aliases[trim(line.substr(0, eq))] = expanded;
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      r.errors.push_back("line " + std::to_string(n) + ": neither a rule nor an alias: " + line);
      continue;
    }
    std::string module = trim(line.substr(0, colon));
    // operator[] creates the entry even when nothing follows the colon, so "util:" makes util a
    // known module with an empty list. A second rule for the same module adds to the first.
    std::set<std::string>& allowed = r.allowed[module];
    for (const std::string& w : words(line.substr(colon + 1))) {
      if (w[0] == '@') {
        auto it = aliases.find(w);
        if (it == aliases.end()) {
          r.errors.push_back("line " + std::to_string(n) + ": unknown alias " + w);
          continue;
        }
        allowed.insert(it->second.begin(), it->second.end());
      } else {
        allowed.insert(w);
      }
    }
  }
  return r;
}

std::string moduleOf(const std::string& path, const std::set<std::string>& modules) {
  if (modules.count(path)) return path;  // a file with a rule of its own
  size_t slash = path.find('/');
  if (slash == std::string::npos) return "";
  std::string top = path.substr(0, slash);
  size_t next = path.find('/', slash + 1);
  if (next != std::string::npos) {
    std::string sub = path.substr(0, next);
    if (modules.count(sub)) return sub;
    // Below a top module with modules of its own, every folder is a module,
    // ruled or not: a new folder there is held to its (missing) rule rather
    // than passing as the top's.
    auto nested = modules.lower_bound(top + "/");
    // The set is sorted, so the first name not below "devserver/" shows whether any name starts
    // with it. With rules for devserver and devserver/sub, devserver/stray/new.h yields
    // devserver/stray; without the one for devserver itself it would yield "".
    if (modules.count(top) && nested != modules.end() && nested->rfind(top + "/", 0) == 0) return sub;
  }
  return modules.count(top) ? top : "";
}

std::vector<Violation> checkTree(const std::string& root, const Rules& rules) {
  std::set<std::string> modules, tops;
  for (const auto& [m, allowed] : rules.allowed) {
    modules.insert(m);
    tops.insert(m.substr(0, m.find('/')));
  }
  static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  static const std::set<std::string> none;
  std::vector<Violation> out;
  // Each top folder is walked once; every file is judged by the rule of its
  // own module (a nested folder's, or a named file's), a module without a
  // rule as one that may include nothing but itself.
  for (const std::string& top : tops) {
    fs::path dir = fs::path(root) / top;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      // generic_string writes forward slashes on every platform, as the names in the rules have
      // them.
      std::string rel = fs::relative(entry.path(), root).generic_string();
      const std::string module = moduleOf(rel, modules);
      if (module.empty()) continue;
      auto rule = rules.allowed.find(module);
      const std::set<std::string>& allowed = rule == rules.allowed.end() ? none : rule->second;
      std::ifstream in(entry.path());
      int n = 0;
      for (std::string line; std::getline(in, line);) {
        ++n;
        std::smatch m;
        if (!std::regex_search(line, m, include)) continue;
        std::string target = m[1];
        // The target is judged as written, as a path from the root; a bare "node.h" without a rule
        // of its own lies in no module and passes.
        std::string to = moduleOf(target, modules);
        if (to.empty() || to == module) continue;
        if (allowed.count(to) || allowed.count(target)) continue;
        bool wildcard = false;  // "game/*": every module under game/
        for (const std::string& a : allowed)
          if (a.size() > 2 && a.compare(a.size() - 2, 2, "/*") == 0 && to.rfind(a.substr(0, a.size() - 1), 0) == 0)
            wildcard = true;
        if (wildcard) continue;
        out.push_back({rel, n, target, module + " may not include " + to + (to == target ? "" : " (" + target + ")")});
      }
    }
  }
  return out;
}

}  // namespace layers
