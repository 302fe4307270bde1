/*
 * Renders the include rules as a Markdown table with one row per module. parseRules supplies the
 * permitted names, but its map is sorted by name, so moduleTableMarkdown reads the text a second
 * time to recover the order in which the modules first appear. Each row then splits a module's
 * entries into modules and single headers and adds the folders of those headers.
 */
#include "module_table.h"

#include <sstream>
#include <vector>

#include "include_check.h"

namespace layers {

namespace {

// A single file ("game/chat/chat_ui.h") rather than a module ("game/chat", "game/*").
bool isFile(const std::string& entry) {
  // The dot is looked for from the last slash on, so a dot in a folder's name does not make the
  // entry a file.
  size_t slash = entry.rfind('/');
  return entry.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

std::string codeList(const std::vector<std::string>& entries) {
  if (entries.empty()) return "—";
  std::string out;
  for (const std::string& e : entries) out += (out.empty() ? "`" : ", `") + e + "`";
  return out;
}

}  // namespace

std::string moduleTableMarkdown(const std::string& rulesText) {
  const Rules rules = parseRules(rulesText);
  // The modules in the order the file first gives each a rule.
  std::vector<std::string> order;
  std::istringstream in(rulesText);
  for (std::string line; std::getline(in, line);) {
    if (size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '@') continue;
    size_t colon = line.find(':', b);
    if (colon == std::string::npos) continue;
    size_t e = line.find_last_not_of(" \t", colon - 1);
    std::string module = line.substr(b, e + 1 - b);
    bool seen = false;
    for (const std::string& m : order) seen = seen || m == module;
    if (!seen && rules.allowed.count(module)) order.push_back(module);
  }
  std::string out =
      "| module | may include the modules | and the single headers | of the modules |\n|---|---|---|---|\n";
  for (const std::string& module : order) {
    std::vector<std::string> modules, files, reached;
    // order holds only names found in rules.allowed, so at() does not throw. The set yields its
    // entries sorted, which fixes their order within a cell.
    for (const std::string& entry : rules.allowed.at(module)) {
      if (entry == module) continue;
      (isFile(entry) ? files : modules).push_back(entry);
    }
    // The sideways arrows: the folders of the single headers.
    for (const std::string& f : files) {
      std::string folder = f.substr(0, f.rfind('/'));
      if (reached.empty() || reached.back() != folder) reached.push_back(folder);
    }
    out += "| `" + module + "` | " + codeList(modules) + " | " + codeList(files) + " | " + codeList(reached) +
           " |\n";
  }
  return out;
}

}  // namespace layers
