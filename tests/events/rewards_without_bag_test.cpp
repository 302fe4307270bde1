// An event's reward credited with no bag tab ever built: the player is logged
// in, the shell exists, but the game was not entered (the entry builds the bag
// tab), so the claim reaches only the inventory.
#include <gtest/gtest.h>

#include <vector>

#include "tests/shell/shell_fixture.h"
#include "game/core/screen_registry.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/events/act_claims.h"
#include "game/kit/inventory.h"

namespace rewards_without_bag_test {

namespace {

using util::Json;

class RewardsWithoutBag : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    login(40, 1000, 100);
    game();  // the shell and its counters, without the entry
    subscription = client->inventory().subscribe(
        [this](const game::InventoryChange& c) { changes.push_back({c.kind, c.itemid, c.eid}); });
  }
  void TearDown() override {
    client->inventory().unsubscribe(subscription);
    ShellTest::TearDown();
  }
  struct Seen {
    game::InventoryChange::Kind kind;
    int itemid;
    long long eid;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> changes;
  int subscription = 0;
};

TEST_F(RewardsWithoutBag, AClaimCreditsCountsAndShowsItsMessagesThroughTheInventoryAlone) {
  using K = game::InventoryChange::Kind;
  ASSERT_FALSE(client->screens().made("bagUI"));
  auto& d = client->dialogManager().showDialog<game::Activity21>("Activity21");
  answer("getAct21Info", Json::array({1, 3601}));
  answer("getAct21AllRewards", Json::array({1, Json::array()}));
  const game::ConfigData& cfg = client->configData();
  const Json piece = {{"eid", 7001}, {"ceid", cfg.cfg_equip.begin()->first}, {"etype", 1}, {"lv", 23}, {"star", 3}};
  click(in(d, "btn_get"));
  answer("getAct21Rweward", Json::array({1, Json::array({{{"itemid", 2}, {"count", 200}},
                                                          {{"itemid", 3}, {"count", 40}},
                                                          {{"itemid", 3}, {"count", 60}},
                                                          {{"itemid", 6}, {"count", piece}}})}));
  game::Inventory& inv = client->inventory();
  EXPECT_EQ(client->user().ug, 300);
  EXPECT_EQ(client->user().userItems[3], 100) << "two stacks of stones add up";
  EXPECT_EQ(inv.getItemCount(3), 100 + client->user().s1);
  ASSERT_TRUE(client->user().userEquips.count(7001));
  EXPECT_EQ(inv.bagNum, 1) << "the unworn piece counts against the capacity";
  EXPECT_TRUE(shownMessage("획득: 젬*200"));
  EXPECT_TRUE(shownMessage("획득: 강화석*40"));
  EXPECT_TRUE(shownMessage("획득: 강화석*60"));
  EXPECT_TRUE(shownMessage(game::equipGrantText(cfg, game::EquipRecord::fromJson(piece)).text));
  // The signal named each change in order; the redraw marks come between them.
  std::vector<Seen> credits;
  for (const Seen& s : changes)
    if (s.kind != K::Marked) credits.push_back(s);
  EXPECT_EQ(credits, (std::vector<Seen>{{K::Currency, 2, 0}, {K::Item, 3, 0}, {K::Item, 3, 0}, {K::EquipAdded, 0, 7001}}));
  EXPECT_TRUE(inv.needRefresh) << "the bag is marked for its next showing";
  EXPECT_FALSE(client->screens().made("bagUI")) << "no bag tab was built for the reward";
}

}  // namespace

}  // namespace rewards_without_bag_test
