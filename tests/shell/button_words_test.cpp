// Every button of the shipped layouts that has no title of its own still says
// what it does: its picture carries the words (a mapping row that writes a
// label on it), it is an icon whose meaning needs no words (a close X, a
// question mark, an arrow), its own texts are drawn on it, the screen's code
// gives it a title, or a caption of the same layout names it. An empty plate
// with none of these is what a player met on the roulettes and the filters.
// The lists below stay true: an entry that no longer matches a button fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace button_words_test {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const fs::path kSource = fs::path(AB_TEST_DIR).parent_path();  // the code the lists name
const fs::path kAssets(AB_ASSET_DIR);

// Pictures whose meaning needs no words, with what they show.
const std::map<std::string, std::string> kIconPictures = {
    {"res/ui/button/btn_close.png", "a red X: closes its dialog"},
    {"res/ui/button/btn_tips.png", "a question mark: opens the screen's help"},
    {"res/ui/button/btn_117.png", "an up arrow on a skill row: moves the skill one place up"},
    {"res/ui/button/btn_197.png",
     "a sword on a square beside the battle tab's input: switches it between text and voice, and the code "
     "swaps it for its other state (btn_196)"},
};

// Buttons the screen's code gives a title when it draws them: `source` must
// set titles and name the buttons.
struct TitledByCode {
  const char* layout;
  const char* buttons;  // a pattern of names
  const char* source;
  const char* reason;
};
const std::vector<TitledByCode> kTitledByCode = {
    {"equip-enchant.json", "btn_[1-3]", "game/bag/equip_ops.cpp",
     "the tabs are the enchantments the piece's slot can take, named from the tables"},
    {"Activity19.json", "btn[1-6]", "game/events/act_lucky.cpp",
     "face-down cards: each shows its number as it turns"},
};

// Buttons whose picture is the thing itself (a portrait, a building, a
// collectible, a chest), named by a caption of the same layout; `caption`
// may use the pattern's groups ($1).
struct NamedBeside {
  const char* layout;
  const char* buttons;
  const char* caption;
  const char* reason;
};
const std::vector<NamedBeside> kNamedBeside = {
    {"choose-job.json", "btn_0([1-6])", "pnl_desc", "job portraits: the chosen job's description shows under them"},
    {"manor.json", "btn_([1-5])", "lbl_bname_$1", "building pictures over their names"},
    {"partner.json", "btn_head_([1-3])", "lbl_name",
     "partner heads: the chosen one is named under the row (a place not yet open shows its level instead)"},
    {"activity5.json", "btn_reward([12])", "lbl_reward$1", "milestone chests over their rung (\"1회 구매\")"},
    {"activity6.json", "btn_chihuo([1-5])", "lbl_kind$1", "festival foods over their names"},
    {"activity6.json", "btn_chihuo([0-9]+)", "lbl_chihuo$1", "the same foods, small, beside their counts"},
    {"activity8.json", "btn_chihuo([1-5])", "lbl_kind$1", "festival collectibles over their names"},
    {"activity8.json", "btn_chihuo([0-9]+)", "lbl_chihuo$1", "the same collectibles, small, beside their counts"},
    {"activity7.json", "Button_(yes|no)_([1-5])", "lbl_rung$2",
     "a rung's closed or open chest: marks only (they answer no touch) at the end of the rung's line"},
    {"item-select-item.json", "btn_select", "item_img", "no picture: the tap area over the cell's item"},
};

struct Mapping {
  std::set<std::string> labelled;  // targets whose operations write words on them
  std::set<std::string> rows;
};

Mapping readMapping() {
  Mapping m;
  std::istringstream in(readFile(kAssets / "art/mapping.tsv"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    std::vector<std::string> cols;
    std::stringstream ls(line);
    for (std::string c; std::getline(ls, c, '\t');) cols.push_back(c);
    if (cols.size() < 4) continue;
    m.rows.insert(cols[0]);
    const std::string& ops = cols[3];
    if (ops.rfind("label ", 0) == 0 || ops.find("; label ") != std::string::npos) m.labelled.insert(cols[0]);
  }
  return m;
}

struct Untitled {
  std::string layout;
  std::string name;
  std::string picture;  // empty: none
  bool ownTexts = false;
};

struct Layouts {
  std::vector<Untitled> untitled;
  std::map<std::string, std::set<std::string>> names;  // layout -> every widget name in it
};

std::string fileOf(const fs::path& p) { return fs::relative(p, kAssets / "res/ui").generic_string(); }

Layouts readLayouts() {
  const json looks = json::parse(readFile(kAssets / "res/ui/theme.json"))["looks"];
  Layouts out;
  for (const auto& e : fs::recursive_directory_iterator(kAssets / "res/ui")) {
    if (e.path().extension() != ".json" || e.path().filename() == "theme.json") continue;
    const std::string file = fileOf(e.path());
    std::function<void(const json&)> walk = [&](const json& w) {
      if (!w.is_object()) return;
      if (w.contains("name")) out.names[file].insert(w["name"].get<std::string>());
      json fields = w.contains("look") && looks.contains(w["look"].get<std::string>()) ? looks[w["look"].get<std::string>()]
                                                                                        : json::object();
      for (const auto& [k, v] : w.items()) fields[k] = v;
      if (fields.value("kind", "") == "Button" && fields.value("text", "").empty()) {
        Untitled u{file, fields.value("name", ""), "", false};
        if (fields.contains("images") && fields["images"].contains("normal"))
          u.picture = fields["images"]["normal"].get<std::string>();
        else if (fields.contains("image"))
          u.picture = fields["image"].get<std::string>();
        for (const json& c : w.value("children", json::array()))
          if (c.value("kind", "") == "Text" || c.value("kind", "") == "TextBMFont") u.ownTexts = true;
        out.untitled.push_back(u);
      }
      for (const json& c : w.value("children", json::array())) walk(c);
    };
    walk(json::parse(readFile(e.path())));
  }
  return out;
}

// The name without its trailing number: what the code builds the names from.
std::string stem(const std::string& name) {
  size_t end = name.find_last_not_of("0123456789");
  return end == std::string::npos ? name : name.substr(0, end + 1);
}

}  // namespace

TEST(ButtonWords, EveryButtonWithoutATitleSaysWhatItDoes) {
  const Mapping mapping = readMapping();
  const Layouts layouts = readLayouts();
  ASSERT_GT(layouts.untitled.size(), 100u);  // the walk found the layouts

  std::set<std::string> usedIcons;
  std::set<size_t> usedTitled, usedBeside;
  std::vector<std::string> bare;
  for (const Untitled& b : layouts.untitled) {
    if (mapping.labelled.count(b.picture)) continue;
    if (kIconPictures.count(b.picture)) {
      usedIcons.insert(b.picture);
      continue;
    }
    if (b.ownTexts) continue;
    bool said = false;
    for (size_t i = 0; i < kTitledByCode.size() && !said; ++i) {
      const TitledByCode& t = kTitledByCode[i];
      if (b.layout != t.layout || !std::regex_match(b.name, std::regex(t.buttons))) continue;
      const std::string code = readFile(kSource / t.source);
      EXPECT_NE(code.find("setTitleText"), std::string::npos) << t.source << " gives no title";
      EXPECT_NE(code.find("\"" + stem(b.name)), std::string::npos) << t.source << " does not name " << b.name;
      usedTitled.insert(i);
      said = true;
    }
    for (size_t i = 0; i < kNamedBeside.size() && !said; ++i) {
      const NamedBeside& n = kNamedBeside[i];
      std::smatch m;
      if (b.layout != n.layout || !std::regex_match(b.name, m, std::regex(n.buttons))) continue;
      const std::string caption = m.format(n.caption);
      if (!layouts.names.at(b.layout).count(caption)) continue;  // a later entry may name it
      usedBeside.insert(i);
      said = true;
    }
    if (!said) bare.push_back(b.layout + " " + b.name + " (" + (b.picture.empty() ? "no picture" : b.picture) + ")");
  }
  std::string list;
  for (const std::string& s : bare) list += "\n  " + s;
  EXPECT_TRUE(bare.empty()) << bare.size()
                            << " buttons have no title and nothing else that says what they do (give the layout a "
                               "title, or the picture a mapping row with a label):"
                            << list;

  for (const auto& [picture, why] : kIconPictures) {
    EXPECT_TRUE(mapping.rows.count(picture)) << picture << " has no mapping row";
    EXPECT_TRUE(usedIcons.count(picture)) << picture << " is no longer an untitled button's picture";
  }
  for (size_t i = 0; i < kTitledByCode.size(); ++i)
    EXPECT_TRUE(usedTitled.count(i)) << kTitledByCode[i].layout << " " << kTitledByCode[i].buttons
                                     << " matches no untitled button";
  for (size_t i = 0; i < kNamedBeside.size(); ++i)
    EXPECT_TRUE(usedBeside.count(i)) << kNamedBeside[i].layout << " " << kNamedBeside[i].buttons
                                     << " matches no untitled button with its caption";
}

}  // namespace button_words_test
