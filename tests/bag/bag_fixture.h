// A client entered into the game with a bag of its own: the shell's fixture
// (doubles, the static tables, replies by command name) and the pieces, items
// and timed stacks the bag request answers, plus taps as a player makes them.
#pragma once
#include <string>
#include <vector>

#include "tests/shell/shell_fixture.h"
#include "app/widget_query.h"
#include "engine/touch.h"
#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/equip_ui.h"
#include "game/hero/hero_screens.h"
#include "game/shell/bottom_bar.h"

namespace bagtest {

using util::Json;

// A piece of a model of the sample tables (ceid 1050: a level-1 chest, any job).
inline Json piece(long long eid, int etype = 5, int lv = 5, int star = 1, long long euser = 0,
                  int ceid = 1050) {
  return {{"eid", eid}, {"ceid", ceid},  {"etype", etype}, {"euser", euser}, {"ejob", 0},
          {"lv", lv},   {"star", star},  {"uplv", 0},      {"p1", 5},        {"p1value", 10 + eid % 7},
          {"p2", 0},    {"pstr", "1|5"}, {"sock", 0},      {"gemstr", ""},   {"lock", 0},
          {"advp", 0},  {"issuit", 0}};
}
inline Json with(Json p, const Json& changes) {
  for (auto it = changes.begin(); it != changes.end(); ++it) p[it.key()] = it.value();
  return p;
}

class BagTest : public shelltest::ShellTest {
 protected:
  // Enters the game; the bag request answers these pieces, stacks and timed items.
  void enterWith(const Json& equips, const Json& items = Json::array(), const Json& timed = Json::array(),
                 int level = 10, Json equipInfo = {{"ep", "1|10"}, {"skill", ""}, {"element", ""}}) {
    login(level);
    game().doEnterGame();
    frames(3);
    answer("getBag", Json::array({1, equips, items, timed}));
    answer("getGuideInfo", Json::array({1, guideCounts}));
    answer("getEquip", Json::array({1, equipInfo}));
    // The entry's loading layer goes after half a second, and the news it opens is closed.
    run(1);
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
  }
  game::BagUI& bag() { return game::bagUI(*client); }
  game::Inventory& inv() { return client->inventory(); }
  game::EquipUI& equip() { return game::equipUI(*client); }
  game::PartnerUI& partners() { return game::partnerUI(*client); }
  game::BagSelect& picker() { return game::bagSelect(*client); }
  game::User& user() { return client->user(); }
  game::EquipDetail& hub() {
    return dynamic_cast<game::EquipDetail&>(*client->dialogManager().find("EquipDetail"));
  }

  // Taps the widget where a player would, then lets a frame run.
  void tap(engine::Node* n) {
    ASSERT_NE(n, nullptr);
    s.director.touches().tap(app::tapPoint(*n));
    frame();
  }
  // The first visible widget of that name on the running scene.
  engine::Node* shown(const std::string& name) {
    return app::findVisibleWidget(s.director.getRunningScene(), name);
  }
  void tapShown(const std::string& name) {
    engine::Node* n = shown(name);
    ASSERT_NE(n, nullptr) << "no visible " << name;
    tap(n);
  }
  std::string textOf(engine::Node* n) {
    if (!n) return "<none>";
    auto t = app::shownText(*n);
    return t ? *t : "<no text>";
  }
  std::string shownText(const std::string& name) { return textOf(shown(name)); }
  bool fullMark() { return ui::find(game().mainBtn->ui.get(), "img_max_bag")->isVisible(); }
  bool equipMark() { return ui::find(game().mainBtn->ui.get(), "img_new_equip")->isVisible(); }
  bool partnerMark() { return ui::find(game().mainBtn->ui.get(), "img_new_hire")->isVisible(); }
  // The eids of the bag's equipment grid in display order.
  std::vector<long long> gridOrder() {
    std::vector<long long> out;
    for (const auto& e : bag().itemList) out.push_back(e.eid);
    return out;
  }
  Json rawReply(const std::string& func) {
    auto v = requestsFor(func);
    return v.empty() ? Json()
                     : Json::parse(shelltest::formField(s.http.requests()[v.back()].request.body, "param"));
  }
};

}  // namespace bagtest
