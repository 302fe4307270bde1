// Every picture the client names (in a layout, in the sample tables, in the
// code, or sent by the local server) has a row in the art mapping or a file
// under assets/, and every row's source is there in the installed package.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "devserver/battle_sim.h"
#include "devserver/partners.h"
#include "game/data/quality.h"
#include "nlohmann/json.hpp"
#include "tools/art_import/art_import.h"

namespace mapping_coverage_test {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string fmt(const char* pattern, int a, int b = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, a, b);
  return buf;
}

art::Mapping loadMapping(std::vector<std::string>& errors) {
  return art::parseMapping(readFile(fs::path(AB_SOURCE_DIR) / "assets/art/mapping.tsv"), errors);
}

// Pictures that stay placeholders on purpose, with the reason; a name here
// that gets a row or is no longer named makes the test fail, so the list
// stays true.
const std::map<std::string, std::string> kLeftAsPlaceholders = {};

// Every name pattern the code fills in, with the values it can take. A new
// pattern in the code fails the test until it is listed here.
std::map<std::string, std::vector<std::string>> patternExpansions(const json& cfg) {
  std::map<std::string, std::vector<std::string>> out;
  auto& frames = out["res/ui/images/img_%d.png"];
  for (int n = 36; n <= 41; ++n) frames.push_back(fmt("res/ui/images/img_%d.png", n));  // quality frames
  for (int n = 380; n <= 385; ++n) frames.push_back(fmt("res/ui/images/img_%d.png", n));  // class icons
  for (int n : {367, 368, 369, 370, 372, 373})
    frames.push_back(fmt("res/ui/images/img_%d.png", n));  // class pictures
  for (int n = 178; n <= 180; ++n) frames.push_back(fmt("res/ui/images/img_%d.png", n));  // top-20 medals
  for (int k = 1; k <= 7; ++k)
    out["res/ui/images/img_%d.jpg"].push_back(fmt("res/ui/images/img_%d.jpg", 262 + k));  // ranking banners
  for (int slot : {1, 2, 3, 5, 6, 7, 8, 10, 12, 14})
    out["res/ui/icon/title_%02d.png"].push_back(fmt("res/ui/icon/title_%02d.png", slot));  // slot icons
  for (int kind = 1; kind <= 4; ++kind) out["res/ui/icon/icon_%d.png"].push_back(fmt("res/ui/icon/icon_%d.png", 28 + kind));
  for (int job = 1; job <= 9; ++job)
    for (int g = 0; g <= 5; ++g) out["res/skill/1%d0%d.png"].push_back(fmt("res/skill/1%d0%d.png", job, g));
  for (int n = 1; n <= 6; ++n) {
    out["res/hero/hero_%03d.png"].push_back(fmt("res/hero/hero_%03d.png", n));
    out["res/hero/imghero_%03d.jpg"].push_back(fmt("res/hero/imghero_%03d.jpg", n));
  }
  for (const json& m : cfg["cfg_map"]) out["res/map/map_%03d.jpg"].push_back(fmt("res/map/map_%03d.jpg", m["mid"].get<int>()));
  return out;
}

struct Referenced {
  std::map<std::string, std::string> names;  // picture -> where it is named
  std::vector<std::string> unknownPatterns;
};

std::string text(const json& v) { return v.is_string() ? v.get<std::string>() : v.dump(); }

Referenced referencedPictures() {
  Referenced r;
  const fs::path src(AB_SOURCE_DIR);
  const std::regex picture(R"(\.(png|jpg|plist)$)");
  // Layouts: every text field that names a picture.
  for (const auto& e : fs::directory_iterator(src / "assets/res/ui")) {
    if (e.path().extension() != ".json") continue;
    std::function<void(const json&)> walk = [&](const json& j) {
      if (j.is_object() || j.is_array())
        for (const auto& v : j) walk(v);
      else if (j.is_string() && std::regex_search(j.get<std::string>(), picture))
        r.names.emplace(j.get<std::string>(), "layout " + e.path().filename().string());
    };
    walk(json::parse(readFile(e.path())));
  }
  // The sample tables.
  json cfg = json::parse(readFile(src / "assets/src/cfg/cfg.json"));
  for (const json& e : cfg["cfg_equip"]) r.names.emplace("res/equip/" + text(e["picindex"]) + ".png", "cfg_equip");
  for (const json& i : cfg["cfg_item"]) r.names.emplace("res/item/" + text(i["imgs"]) + ".png", "cfg_item");
  for (const json& t : cfg["cfg_tower"]) r.names.emplace("res/monster/" + text(t["picindex"]) + ".png", "cfg_tower");
  for (const json& s : cfg["cfg_skill"]) {
    long long sid = s["sid"].is_string() ? std::stoll(s["sid"].get<std::string>()) : s["sid"].get<long long>();
    r.names.emplace("res/skill/" + std::to_string(sid >= 1000 ? sid / 10 : sid) + ".png", "cfg_skill");
  }
  // The monsters the local server sends: three kinds and a boss per world, the abyss bosses.
  for (int wid = 1; wid <= 8; ++wid)
    for (int k : {1, 2, 3, 10}) r.names.emplace("res/monster/" + std::to_string(wid * 100 + k) + ".png", "devserver world");
  for (int floor = 1; floor <= 5; ++floor)
    r.names.emplace("res/monster/" + devserver::abyssBossPicture(floor) + ".png", "devserver abyss");
  // The partners of the local server's roster.
  for (const devserver::PartnerDef& p : devserver::partnerRoster())
    r.names.emplace("res/hero/p_" + p.picindex + ".png", "devserver partners");
  // The code: every literal resource name, and the patterns it fills in.
  const std::regex literal(R"re("(res/[A-Za-z0-9_./%-]+\.(png|jpg|plist))")re");
  auto patterns = patternExpansions(cfg);
  for (const char* dir : {"game", "app", "devserver", "engine", "ui", "render", "platform"}) {
    for (const auto& e : fs::recursive_directory_iterator(src / dir)) {
      std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      std::string body = readFile(e.path());
      for (auto it = std::sregex_iterator(body.begin(), body.end(), literal); it != std::sregex_iterator(); ++it) {
        std::string name = (*it)[1];
        std::string where = fs::relative(e.path(), src).string();
        if (name.find('%') == std::string::npos) {
          r.names.emplace(name, where);
        } else if (auto p = patterns.find(name); p != patterns.end()) {
          for (const std::string& n : p->second) r.names.emplace(n, where + " (" + name + ")");
        } else {
          r.unknownPatterns.push_back(name + " in " + where);
        }
      }
    }
  }
  return r;
}

}  // namespace

TEST(ArtMapping, EveryNamedPictureHasARowOrATrackedFile) {
  std::vector<std::string> errors;
  art::Mapping m = loadMapping(errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  std::set<std::string> provided;
  for (const art::Row& row : m.rows)
    for (const std::string& out : art::outputsOf(row)) provided.insert(out);

  Referenced ref = referencedPictures();
  for (const std::string& p : ref.unknownPatterns)
    ADD_FAILURE() << "a picture name pattern the test does not know: " << p << " (list its values in patternExpansions)";
  ASSERT_GT(ref.names.size(), 900u) << "the scan found too little to be trusted";
  int missing = 0;
  for (const auto& [name, where] : ref.names) {
    bool tracked = fs::is_regular_file(fs::path(AB_SOURCE_DIR) / "assets" / name);
    if (provided.count(name) || tracked || kLeftAsPlaceholders.count(name)) continue;
    ++missing;
    ADD_FAILURE() << name << " (named by " << where << ") has no row in assets/art/mapping.tsv and no file under assets/";
  }
  EXPECT_EQ(missing, 0);
  for (const auto& [name, why] : kLeftAsPlaceholders) {
    EXPECT_FALSE(provided.count(name)) << name << " is listed as a placeholder (" << why << ") but has a row";
    EXPECT_TRUE(ref.names.count(name)) << name << " is listed as a placeholder but nothing names it";
  }
}

// A job and sex is one character: its head (main screen, arena, battle, lists), its full picture
// (equipment, the character choice's card) and the new character's job choice are made from one
// portrait, only cut and sized differently.
TEST(ArtMapping, OneJobAndSexShowsOneFaceInEverySize) {
  std::vector<std::string> errors;
  art::Mapping m = loadMapping(errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  std::map<std::string, const art::Row*> byTarget;
  for (const art::Row& row : m.rows) byTarget[row.target] = &row;
  std::set<std::string> faces;
  for (int job = 1; job <= 3; ++job)
    for (int sex = 1; sex <= 2; ++sex) {
      SCOPED_TRACE("job " + std::to_string(job) + ", sex " + std::to_string(sex));
      const std::string pictures[] = {game::getUserHeadImg(job, sex), game::getUserImg(job, sex),
                                      fmt("res/hero/job_%d_%d.png", job, sex)};
      std::set<std::string> sources;
      for (const std::string& p : pictures) {
        auto it = byTarget.find(p);
        ASSERT_NE(it, byTarget.end()) << p << " has no row";
        ASSERT_FALSE(it->second->sources.empty());
        sources.insert(it->second->package + ":" + it->second->sources[0]);
      }
      EXPECT_EQ(sources.size(), 1u) << "the head, the full picture and the job choice come from "
                                    << sources.size() << " portraits";
      faces.insert(*sources.begin());
    }
  EXPECT_EQ(faces.size(), 6u) << "each job and sex has a face of its own";
}

// The client asks for res/sound/<name>.mp3 and takes .ogg or .wav of the same
// name: the click ("main" unless a caller names another), the music, and the
// effects the art brings.
TEST(ArtMapping, TheSoundsTheClientPlaysHaveRows) {
  std::vector<std::string> errors;
  art::Mapping m = loadMapping(errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  std::set<std::string> provided;
  for (const art::Row& row : m.rows) provided.insert(row.target);
  for (const char* name : {"main", "click", "coin", "hit", "bg1", "bg2", "changequip", "newequip", "consolidate"}) {
    std::string base = std::string("res/sound/") + name;
    EXPECT_TRUE(provided.count(base + ".ogg") || provided.count(base + ".wav")) << base << " has no row";
    EXPECT_FALSE(provided.count(base + ".mp3")) << "the sources are .ogg and .wav; nothing is re-encoded";
  }
}

// The packages are installed by scripts/deps.sh on every machine (CI too).
TEST(ArtMapping, EveryRowsSourceIsInItsInstalledPackage) {
  std::vector<std::string> errors;
  art::Mapping m = loadMapping(errors);
  ASSERT_TRUE(errors.empty()) << errors[0];
  std::map<std::string, std::string> installed = art::installedPackages("/var/lib/dpkg/status");
  for (const auto& [name, p] : m.packages)
    ASSERT_TRUE(installed.count(name)) << "package " << name << " is not installed: run scripts/deps.sh";
  int missing = 0;
  for (const art::Row& row : m.rows)
    for (const std::string& s : row.sources)
      if (!fs::is_regular_file(fs::path("/") / s)) {
        ++missing;
        ADD_FAILURE() << "line " << row.line << ", " << row.target << ": " << s << " is not in the installed "
                      << row.package << " " << installed[row.package];
      }
  EXPECT_EQ(missing, 0);
}

}  // namespace mapping_coverage_test
