#include "tests/shell/layout_allowances.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace shelltest {

using layoutcheck::Rule;

const std::vector<layoutcheck::Allowance>& layoutAllowances() {
  static const std::vector<layoutcheck::Allowance> a = {
      {Rule::TouchOverlap, "res/ui/battle.json:battle_root/battle_log", "res/ui/battle.json:battle_root/pnl_chat*",
       "never both at once: the chat panel takes the journal's place in chat mode"},
      {Rule::PictureOutside, "res/ui/battle.json:battle_root/Image_17/pnl_*/bar_hp", "",
       "the damage and heal numbers rise from a fighter's hit-point bar and fade"},
  };
  return a;
}

bool shippedPicture(const std::string& path) {
  static const std::set<std::string> mapped = [] {
    std::set<std::string> out;
    std::ifstream in(std::string(AB_ASSET_DIR) + "/art/mapping.tsv");
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') out.insert(line.substr(0, line.find('\t')));
    return out;
  }();
  return mapped.count(path) > 0 || std::filesystem::exists(std::string(AB_ASSET_DIR) + "/" + path);
}

}  // namespace shelltest
