// The login gift dialog in a game entry: a claim announces the reward, puts
// the granted piece into the bag as new and reloads the player info; a
// refusal shows its text; the labels follow a day summary.
#include "game/bag/bag_ui.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/shell/login_gift.h"
#include "game/shell/shell_replies.h"
#include "tests/shell/shell_fixture.h"

namespace shelltest::login_gift_test {
namespace {

TEST_F(ShellTest, LoginGiftClaimShowsTheRewardAndPutsThePieceIntoTheBag) {
  enter();
  run(1);
  client->dialogManager().closeAllDialog();
  const auto& equips = client->configData().cfg_equip;
  ASSERT_FALSE(equips.empty());
  const game::EquipModel& model = equips.begin()->second;
  int closed = 0;
  auto& gift =
      client->dialogManager().showDialog<game::LoginGift>("LoginGift", game::LoginGift::Action([&] { ++closed; }));
  gift.claim();
  // The piece borrows ceid and etype from the first configured equip and carries no ename. The
  // name checked below can therefore come only from the configuration.
  util::Json piece = {{"eid", 9001}, {"ceid", model.eid}, {"star", 2}, {"etype", model.etype}};
  // Counted after the claim but before its reply, so the one extra request belongs to the handling
  // of the reply.
  size_t loads = count("getUinfo");
  // The reply is [code, rewards], and equip is itself a [1, piece] pair rather than a plain list
  // of pieces.
  answer("getGift", util::Json::array({1, {{"coin", 500}, {"g", 20}, {"equip", util::Json::array({1, piece})}}}));
  EXPECT_TRUE(shownMessage("획득: 금화 *500 젬 *20"));
  const std::string name = game::getEquipName(client->configData(), game::EquipRecord::fromJson(piece));
  EXPECT_TRUE(shownMessage("보너스：" + name)) << name;
  ASSERT_EQ(client->user().userEquips.count(9001), 1u);
  EXPECT_EQ(client->user().userEquips.at(9001).ename, model.ename);
  EXPECT_EQ(count("getUinfo"), loads + 1);

  // Clears the first claim's messages, so the refusal is looked for among new ones.
  client->messageManager().purgeMessages();
  gift.claim();
  answer("getGift", util::Json::array({0, "이미 받았습니다"}));
  EXPECT_TRUE(shownMessage("이미 받았습니다"));
  // Still one piece: the refusal added nothing to the bag.
  EXPECT_EQ(client->user().userEquips.size(), 1u);

  gift.showSummary(game::loginGiftDay(util::Json::parse(R"({"day":3,"coin":100,"g":5,"equip":[0]})")));
  EXPECT_EQ(game::getWidgetText(ui::find(gift.ui.get(), "lbl_logindays")), "누적 접속 7일 보상（접속 3일째）：");
  EXPECT_EQ(game::getWidgetText(ui::find(gift.ui.get(), "lbl_coin")), "금화-100");
  EXPECT_EQ(game::getWidgetText(ui::find(gift.ui.get(), "lbl_zuanshi")), "젬*5");
  // Neither the two claims nor the summary may run the close action. It is left to the button,
  // which must run it once and also close the dialog.
  EXPECT_EQ(closed, 0);
  engine::Node* close = ui::find(gift.ui.get(), "btn_close");
  s.director.touches().tap(app::tapPoint(*close));
  frame();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(gift.isOpen());
  EXPECT_EQ(client->errorTrapper().reported().size(), 0u);
}

}  // namespace
}  // namespace shelltest
