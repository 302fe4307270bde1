/*
 * Supplies the layout check with data: lists of accepted findings, and two lookups about picture
 * files. Entries pair a rule with widget path patterns, and one merged list joins the accepted
 * findings with the known faults. The lookups read the art mapping and the picture files
 * themselves. Lists, mapping and measured rims sit in function-local statics, built on first use
 * and kept for the whole run, so files changed later can go unnoticed.
 */
#include "tests/shell/layout_allowances.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <array>
#include <set>

namespace shelltest {

using layoutcheck::Rule;

// Patterns are matched against the paths pathOf builds. A "*" takes any run of characters, slashes
// included, while "?" is no wildcard: it is the literal name pathOf gives an unnamed node. A rule
// about two widgets needs both patterns, accepted in either order; an empty second one fits only
// findings that name a single widget.
const std::vector<layoutcheck::Allowance>& layoutAllowances() {
  static const std::vector<layoutcheck::Allowance> a = {
      {Rule::TouchOverlap, "res/ui/battle.json:battle_root/battle_log", "res/ui/battle.json:battle_root/pnl_chat*",
       "never both at once: the chat panel takes the journal's place in chat mode"},
      {Rule::PictureOutside, "res/ui/battle.json:battle_root/Image_17/pnl_*/bar_hp", "",
       "the damage and heal numbers rise from a fighter's hit-point bar and fade"},
      {Rule::PictureOutside, "res/ui/battle.json:battle_root/Image_*/pnl_*/img_icon", "",
       "a hit's flash is drawn over the fighter's picture, a little larger than it, for three frames"},
      {Rule::PictureOutside, "res/ui/main_btn.json:pnl_main_btn/*/img_new_*", "",
       "the sparkle of a \"new\" mark is placed a little right of and above the mark, as its animation is drawn"},
      {Rule::TextOutside, "res/ui/bag.json:pnl_bag/sv_bag/?/?/bag_item_*/item_img/lv", "",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOverPicture, "res/ui/bag.json:pnl_bag/sv_bag/?/?/bag_item_*/item_img/lv",
       "res/ui/bag.json:pnl_bag/sv_bag/?/?/bag_item_*/item_img/sockets/?",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOutside, "res/ui/equip-chuancheng.json:pnl_root/pnl_frame/item_img_*/lv", "",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOutside, "res/ui/equip-ronglian.json:pnl_root/pnl_frame/item_img_*/lv", "",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOutside, "res/ui/equip.json:pnl_equip/equip_*/lv", "",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOverPicture, "res/ui/equip.json:pnl_equip/equip_*/lv", "res/ui/equip.json:pnl_equip/equip_*",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
      {Rule::TextOutside, "res/ui/shop.json:shop_root/list_item_*/?/?/shop_cell_*/item/item_img/lv", "",
       "the level mark of an item cell is centred on its frame's bottom edge, a plate over the rim, as the cell is designed"},
  };
  return a;
}

// KNOWN FAULTS (see the header). Reasons: the screen or dialog, then what is wrong.
const std::vector<layoutcheck::Allowance>& knownLayoutFaults() {
  static const std::vector<layoutcheck::Allowance> k = {};
  return k;
}

// The check hands out pointers to the entries it used, so the merged vector must outlive the run
// and never be changed after it is built.
const std::vector<layoutcheck::Allowance>& layoutExceptions() {
  static const std::vector<layoutcheck::Allowance> all = [] {
    std::vector<layoutcheck::Allowance> v = layoutAllowances();
    // begin() and end() come from two separate calls, which is valid only because the function
    // returns a reference to one static vector.
    v.insert(v.end(), knownLayoutFaults().begin(), knownLayoutFaults().end());
    return v;
  }();
  return all;
}

bool shippedPicture(const std::string& path) {
  static const std::set<std::string> mapped = [] {
    std::set<std::string> out;
    std::ifstream in(std::string(AB_ASSET_DIR) + "/art/mapping.tsv");
    // The path is the text before the first tab; a row without a tab counts whole. If the mapping
    // cannot be opened the set stays empty and only files on disk count.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '#') out.insert(line.substr(0, line.find('\t')));
    return out;
  }();
  return mapped.count(path) > 0 || std::filesystem::exists(std::string(AB_ASSET_DIR) + "/" + path);
}

float frameRim(const std::string& path) {
  static std::map<std::string, float> known;
  if (auto k = known.find(path); k != known.end()) return k->second;
  float rim = -1;
  // The first root holding the file decides: one that exists but does not decode ends the search
  // with -1.
  for (const std::string& root : {std::string(AB_ART_DIR), std::string(AB_ASSET_DIR)}) {
    std::string file = root + "/" + path;
    if (path.empty() || !std::filesystem::exists(file)) continue;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    // RGBA32 fixes the bytes in memory as red, green, blue, alpha on any machine, which the
    // four-byte reads below rely on.
    SDL_Surface* pic = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!pic) break;
    auto at = [&](int x, int y) {
      const uint8_t* p = static_cast<const uint8_t*>(pic->pixels) + y * pic->pitch + x * 4;
      return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const int x = pic->w / 2;
    const auto inside = at(x, pic->h / 2);
    int y = 0;
    for (; y < pic->h / 2; ++y) {
      auto c = at(x, y);
      // Against a centre of (200, 180, 150), a pixel of (190, 170, 140) differs by 30 and ends the
      // rim; (180, 170, 140) differs by 40 and still belongs to it. Alpha is compared apart, so a
      // transparent margin counts as rim before an opaque inside.
      if (std::abs(c[0] - inside[0]) + std::abs(c[1] - inside[1]) + std::abs(c[2] - inside[2]) < 40 &&
          std::abs(c[3] - inside[3]) < 40)
        break;
    }
    // A picture of one colour gives 0, a valid depth unlike -1; with no match the rim is half the
    // height.
    rim = static_cast<float>(y);
    SDL_FreeSurface(pic);
    break;
  }
  // Failures are remembered too, so each path is looked up on disk once.
  known[path] = rim;
  return rim;
}

}  // namespace shelltest
