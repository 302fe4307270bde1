// The screens a player reaches with data on them, played headless and fast against a local server
// on the same game clock, with the stage battles running on a fixed seed: the demo mage (the third
// character of demo-multi, level 82, VIP 1) from the character choice through the main screen,
// the event list and its two roulettes, the furnace, the shop, the mailbox, the friends, the help,
// a hint, a battle, the chat, the stage map, the gift window's growth tab, another player's
// card and the arena. The run ends with exit code 0 only when every `expect` of its script held; the dumps of
// the tree are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_shell --gtest_filter='FilledScreens.*'
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/core/demo_scripts.h"
#include "devserver/social/social_state.h"
#include "util/json.h"

namespace filled_screens_scripts_test {

namespace {

using scripttest::Outcome;
using util::Json;

class FilledScreens : public scripttest::DemoMultiScripts {
 protected:
  FilledScreens() : DemoMultiScripts("shell", "filled-screens") { so.battleSeed = 3; }
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->clearFaults();  // the battles run
    // A mail with an attachment, for the mailbox to show.
    devserver::deliverMail(state(), mage,
                           {{"mtype", 0}, {"mtitle", "운영자 선물"}, {"mcontent", "룬 선물입니다."}, {"itemid", 3011},
                            {"count", 1}},
                           static_cast<long long>(clock.now()));
  }
  static Json dump(const Outcome& r, const std::string& file) {
    std::ifstream in(r.shots / file);
    return in ? Json::parse(in, nullptr, false) : Json();
  }
  // The first node of the dump for which `match` holds, depth first.
  static const Json* find(const Json& n, const std::function<bool(const Json&)>& match) {
    if (!n.is_object()) return nullptr;
    if (match(n)) return &n;
    auto kids = n.find("children");
    if (kids == n.end()) return nullptr;
    for (const Json& c : *kids)
      if (const Json* f = find(c, match)) return f;
    return nullptr;
  }
};

TEST_F(FilledScreens, ReachedWithData) {
  Outcome r = run("filled_screens.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);

  // The growth tab shows no part of the daily tasks' activity strip.
  const Json gifts = dump(r, "gift-growth.json");
  ASSERT_TRUE(gifts.is_object()) << "the dump of the gift window";
  for (const char* name : {"lbl_devote", "lbl_total", "ProgressBar", "img_gift_1", "img_gift_4"})
    EXPECT_EQ(find(gifts, [&](const Json& n) { return n.value("name", "") == name; }), nullptr) << name;
  EXPECT_NE(find(gifts, [](const Json& n) { return n.value("name", "") == "scv_list"; }), nullptr);

  // One face for the mage (male) in every size: the character choice's card cuts the full
  // picture; the main screen's head, the battle's hero panel and the arena's own row show the head.
  auto pictured = [&](const Json& tree, const std::string& picture, const std::string& name = "") {
    return find(tree, [&](const Json& n) {
      return n.value("picture", "") == picture && (name.empty() || n.value("name", "") == name);
    });
  };
  const std::string head = "res/hero/hero_003.png";
  EXPECT_NE(pictured(dump(r, "choose-character.json"), "res/hero/imghero_003.jpg"), nullptr) << "the card";
  const Json main = dump(r, "main-screen.json");
  EXPECT_NE(pictured(main, head, "img_header"), nullptr) << "the main screen's head";
  EXPECT_NE(pictured(dump(r, "battle.json"), head), nullptr) << "the battle's hero panel";
  EXPECT_NE(pictured(dump(r, "pvp.json"), head), nullptr) << "the arena's own row";
  for (const char* other : {"res/hero/hero_001.png", "res/hero/hero_005.png"})
    EXPECT_EQ(pictured(main, other), nullptr) << other << " on the mage's main screen";

  // Each of the main screen's buttons and the bottom bar's tabs carries its icon beside its words.
  const char* icons[][2] = {
      {"btn_pk", "main_pk"},       {"btn_sky", "main_sky"},   {"btn_shop", "main_shop"},
      {"btn_rank", "main_rank"},   {"btn_grp", "main_grp"},   {"btn_union", "main_union"},
      {"btn_gift", "main_gift"},   {"btn_activity", "main_activity"}, {"btn_mail", "main_mail"},
      {"btn_pay", "main_pay"},     {"btn_more", "main_more"}, {"btn_main", "bar_main"},
      {"btn_equip", "bar_equip"},  {"btn_bag", "bar_bag"},    {"btn_skill", "bar_skill"},
      {"btn_hire", "bar_hire"}};
  for (const auto& [button, icon] : icons) {
    const Json* b = find(main, [&](const Json& n) { return n.value("name", "") == button; });
    ASSERT_NE(b, nullptr) << button;
    EXPECT_FALSE(b->value("text", "").empty()) << button << " keeps its words";
    EXPECT_NE(pictured(*b, std::string("res/ui/icon/") + icon + ".png", "img_icon"), nullptr) << button;
  }
  // The level-82 mage has the manor in the furnace's place; both battle buttons have their icons.
  EXPECT_NE(pictured(main, "res/ui/icon/main_manor.png", "img_icon"), nullptr);
  EXPECT_NE(pictured(main, "res/ui/icon/main_battle.png", "img_icon"), nullptr);
  EXPECT_NE(pictured(main, "res/ui/icon/bar_battle.png", "img_icon"), nullptr);

  // The NPC's message is wider than the window on one line: it wraps, inside the window.
  const std::string npc = "NPC는 여기있어요. 저를 터치하지 말아주세요 !";
  EXPECT_TRUE(shown(r, npc));
  const Json tree = dump(r, "npc-message.json");
  const Json* message = find(tree, [&](const Json& n) { return n.value("text", "") == npc; });
  ASSERT_NE(message, nullptr) << "the message in the dump";
  const double x = (*message)["position"][0], w = (*message)["size"][0], h = (*message)["size"][1];
  EXPECT_GE(x - w / 2, 0.0);
  EXPECT_LE(x + w / 2, 640.0);
  EXPECT_GT(h, 60.0) << "two lines";
}

}  // namespace

}  // namespace filled_screens_scripts_test
