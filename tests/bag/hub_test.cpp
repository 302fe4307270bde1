// The equipment detail hub: which buttons a piece shows, the refusals of a
// locked piece, taking off and selling (a legendary piece only after a
// question), the lock toggle, the hints, another player's piece, and the
// callbacks that belong to one opening.
#include "tests/bag/bag_fixture.h"
#include "game/bag/equip_ops.h"
#include <set>

#include "ui/button.h"

namespace bagtest::hub_test {
namespace {

// Collects the names of the listed buttons that are visible in the "EquipDetail" dialog. The
// dialog and each button are dereferenced without a check, so the hub must have been shown before
// the call. The close button is not in the list, so a comparison with this set says nothing about
// it.
std::set<std::string> visibleButtons(game::Client& c) {
  std::set<std::string> out;
  engine::Node* root = c.dialogManager().find("EquipDetail")->ui.get();
  for (const char* b : {"btn_change", "btn_sell", "btn_up", "btn_enchant", "btn_melt", "btn_xilian",
                        "btn_gem", "btn_sq_up", "btn_sq_pass", "btn_lock"})
    if (ui::find(root, b)->isVisible()) out.insert(b);
  return out;
}

TEST_F(BagTest, TheHubShowsTheButtonsEachPieceQualifiesFor) {
  // The bag stays empty because the hub is filled from the record handed to showDialog. The last
  // argument is the player level, and 30 is the lowest at which the enchant button appears.
  enterWith(Json::array(), Json::array(), Json::array(), 30);
  struct Case {
    const char* what;
    Json piece;
    std::set<std::string> buttons;
  } cases[] = {
      {"level 9",
       piece(1, 5, 9, 3),
       {"btn_sell", "btn_up", "btn_enchant", "btn_sq_up", "btn_sq_pass", "btn_lock"}},
      {"level 10, grade 1: gems, no reroll",
       piece(2, 5, 10, 1),
       {"btn_sell", "btn_up", "btn_enchant", "btn_gem", "btn_sq_up", "btn_sq_pass", "btn_lock"}},
      {"level 30, grade 4: everything",
       piece(3, 5, 30, 4),
       {"btn_sell", "btn_up", "btn_enchant", "btn_melt", "btn_xilian", "btn_gem", "btn_sq_up", "btn_sq_pass",
        "btn_lock"}},
      {"a set piece: no absorbing, no inheritance",
       with(piece(4, 5, 10, 2), {{"issuit", 1}}),
       {"btn_sell", "btn_up", "btn_enchant", "btn_xilian", "btn_gem", "btn_lock"}},
      {"worn: the change button",
       piece(5, 5, 10, 2, 1),
       {"btn_change", "btn_sell", "btn_up", "btn_enchant", "btn_xilian", "btn_gem", "btn_sq_up",
        "btn_sq_pass", "btn_lock"}},
  };
  // The hub is shown again without being closed between cases, so each opening has to restore what
  // the previous one hid. The set piece drops btn_sq_up and btn_sq_pass, for example, and the worn
  // piece after it expects them back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->dialogManager().showDialog<game::EquipDetail>("EquipDetail",
                                                          game::EquipRecord::fromJson(c.piece));
    // Whole sets are compared, so an extra button fails the case just as a missing one does.
    EXPECT_EQ(visibleButtons(*client), c.buttons);
    // One button serves two purposes: with euser 0 it is captioned for selling, otherwise for
    // taking the piece off.
    EXPECT_EQ(shownText("btn_sell"), c.piece["euser"] == 0 ? "판 매" : "해제");
    EXPECT_EQ(shownText("btn_lock"), "장비 잠금");
  }
  // Below level 30 the enchant button is gone.
  user().ulv = 29;
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", game::EquipRecord::fromJson(piece(6)));
  EXPECT_FALSE(shown("btn_enchant"));
}

// Piece 1 is locked and in the bag, piece 2 is locked and worn, and piece 3 is unlocked. They
// cover the refusal, the take-off that a lock does not stop, and the normal path.
TEST_F(BagTest, ALockedPieceRefusesEveryOperationButTheTakeOffAndTheLock) {
  enterWith(Json::array({with(piece(1, 5, 30, 4), {{"lock", 1}}), with(piece(2, 5, 10, 2, 1), {{"lock", 1}}),
                         with(piece(3, 5, 10, 2), {{"advp", 39}})}),
            Json::array(), Json::array(), 30);
  // Both hints are marked as seen. With a count of 0 the first press on enchant or melt would open
  // the hint, and the lock's refusal would not be reached.
  guideCounts = {{"enchant", 1}, {"melt", 1}};
  user().guide = {{"enchant", 1}, {"melt", 1}};
  for (const char* button : {"btn_up", "btn_enchant", "btn_melt", "btn_xilian", "btn_gem", "btn_sq_up",
                             "btn_sq_pass", "btn_sell"}) {
    SCOPED_TRACE(button);
    // Every button gives the same refusal text, so a message left from the previous turn would
    // satisfy the check for this one.
    client->messageManager().purgeMessages();
    client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
    EXPECT_EQ(shownText("btn_lock"), "장비 오픈");
    tapShown(button);
    EXPECT_TRUE(shownMessage("잠금 장비는 조작할 수 없습니다."));
    EXPECT_TRUE(dialogOpen("EquipDetail"));
  }
  // The refusal is decided on the client: the tap on btn_sell sent no request.
  EXPECT_EQ(count("sellEquip"), 0u);
  // A worn locked piece comes off.
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(2));
  tapShown("btn_sell");
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  // The request carries 0 and the 5 from piece(2, 5, ...), not the piece's id 2.
  EXPECT_EQ(params("setEquip"), Json::array({0, 5}));
  // An unlocked piece opens its operations, closing the hub first, with the same record.
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(3));
  tapShown("btn_up");
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  // The cast gives null both for a missing dialog and for one of another type. The assertion then
  // stops the test before equip is read.
  auto* up = dynamic_cast<game::EquipQianghua*>(client->dialogManager().find("EquipQianghua"));
  ASSERT_TRUE(up && up->isOpen());
  EXPECT_EQ(up->equip.eid, 3);
  // Absorbing and inheritance are for mythic pieces.
  client->dialogManager().closeAllDialog();
  // This piece has grade 2. Both buttons are visible on it, so the grade is tested on the press,
  // and the first refusal leaves the hub open for the second tap.
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail",
                                                        game::EquipRecord::fromJson(piece(9, 5, 10, 2)));
  tapShown("btn_sq_up");
  EXPECT_TRUE(shownMessage("신화끼리만 다른 신화로 흡수 가능!"));
  tapShown("btn_sq_pass");
  EXPECT_TRUE(shownMessage("신화만 계승 가능!"));
}

TEST_F(BagTest, ALegendaryPieceIsSoldOnlyAfterTheQuestionOthersAtOnce) {
  enterWith(Json::array({piece(1, 5, 10, 4), piece(2, 5, 10, 3)}));
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  tapShown("btn_sell");
  // The hub closes as soon as the question appears, not after the answer, which is why it has to
  // be shown again after the cancel.
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("정말 전설 장비를 판매하시겠습니까？"), std::string::npos);
  tap(ui::find(alert->root.get(), "btn_cancel"));
  EXPECT_EQ(count("sellEquip"), 0u);
  EXPECT_TRUE(user().userEquips.count(1));
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  tapShown("btn_sell");
  tap(ui::find(client->alertManager().curAlert()->root.get(), "btn_yes"));
  EXPECT_EQ(params("sellEquip"), Json::array({1}));
  // The leading 1 marks success, and the piece is gone from the record once this reply is handled.
  answer("sellEquip", Json::array({1, 1000, 0, 0}));
  EXPECT_FALSE(user().userEquips.count(1));
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(2));
  tapShown("btn_sell");
  // Piece 2 has grade 3, so the request goes out on the tap itself with no question between.
  EXPECT_EQ(params("sellEquip"), Json::array({2}));
}

TEST_F(BagTest, TheLockTurnsOverOnTheServersWordAndTheHubStaysOpen) {
  enterWith(Json::array({piece(1)}));
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  tapShown("btn_lock");
  EXPECT_EQ(params("lockEquip"), Json::array({1}));
  // The third element is the new lock state, 1 here and 0 in the last reply. The second is the
  // text shown to the player.
  answer("lockEquip", Json::array({1, "장비가 잠겼습니다.", 1}));
  EXPECT_TRUE(shownMessage("장비가 잠겼습니다."));
  EXPECT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_EQ(user().userEquips.at(1).lock, 1);
  // The caption names what the next press will do, so a locked piece offers to unlock.
  EXPECT_EQ(shownText("btn_lock"), "장비 오픈");
  EXPECT_EQ(dynamic_cast<ui::Button*>(shown("btn_lock"))->getTextureNormal(), "res/ui/button/btn_102.png");
  EXPECT_TRUE(ui::find(hub().ui.get(), "item_img")->getChildByName("lock")->isVisible());
  tapShown("btn_lock");
  // A reply starting with 0 only shows its text: the record keeps lock 1 and the caption does not
  // change.
  answer("lockEquip", Json::array({0, "잠금 변경 실패"}));
  EXPECT_TRUE(shownMessage("잠금 변경 실패"));
  EXPECT_EQ(user().userEquips.at(1).lock, 1);
  EXPECT_EQ(shownText("btn_lock"), "장비 오픈");
  tapShown("btn_lock");
  answer("lockEquip", Json::array({1, "장비 잠금이 해제되었습니다.", 0}));
  EXPECT_EQ(shownText("btn_lock"), "장비 잠금");
  EXPECT_EQ(user().userEquips.at(1).lock, 0);
}

TEST_F(BagTest, HintsCallbacksAnotherPlayersPieceAndATallText) {
  enterWith(Json::array({piece(1, 5, 30, 4)}), Json::array(), Json::array(), 30);
  user().guide = {{"enchant", 0}};
  // The first press of a hinted button shows the hint, the next opens the operation.
  auto& d = client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  EXPECT_TRUE(d.checkGuideIcon("enchant"));
  EXPECT_TRUE(d.checkGuideIcon("melt"));  // absent counts as unseen
  tapShown("btn_enchant");
  // The first press reports the hint as viewed and opens the guide over the hub, which stays open.
  // Only the second press closes the hub and opens the operation.
  EXPECT_EQ(params("viewGuide"), Json::array({"enchant"}));
  EXPECT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_FALSE(d.checkGuideIcon("enchant"));
  ASSERT_TRUE(dialogOpen("Guide"));
  client->dialogManager().closeDialog(*client->dialogManager().find("Guide"));
  tapShown("btn_enchant");
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  EXPECT_TRUE(dialogOpen("EquipEnchant"));
  client->dialogManager().closeAllDialog();
  // Callbacks belong to the opening that attached them.
  int closes = 0;
  auto& e = client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  // Despite its name, this callback also runs when the hub closes, and the counter relies on that.
  e.doSetEquipLock = [&](const game::EquipRecord&) { ++closes; };
  tapShown("btn_close");
  EXPECT_EQ(closes, 1);
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", user().userEquips.at(1));
  s.director.touches().tap({320, 40});  // the background under the dialog's panel
  frame();
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  // The second opening attached no callback, so the count stays at 1 if the earlier one was
  // dropped.
  EXPECT_EQ(closes, 1);
  // Another player's piece: the text only, that player's class, no hints, no callback.
  std::map<int, game::EquipRecord> theirs = {
      {5, game::EquipRecord::fromJson(with(piece(7), {{"issuit", 1}}))}};
  auto& other =
      client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", theirs.at(5), &theirs, 6);
  EXPECT_TRUE(visibleButtons(*client).empty());
  // The class passed as the last argument ends up in the dialog's own record.
  EXPECT_EQ(other.equip.senior, 6);
  // The hint for "melt" is still unseen, as it was for the player's own piece above, yet it is not
  // offered here.
  EXPECT_FALSE(other.checkGuideIcon("melt"));
  // A tall text makes the dialog taller by its height less 460.
  Json tall = piece(8, 5, 10, 2);
  // Builds "1|1,2|2,...,40|40", enough entries to push the text well past 460.
  std::string many;
  for (int pid = 1; pid <= 40; ++pid)
    many += (many.empty() ? "" : ",") + std::to_string(pid) + "|" + std::to_string(pid);
  tall["pstr"] = many;
  auto& t =
      client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", game::EquipRecord::fromJson(tall));
  ASSERT_GT(t.textHeight, 550);
  // A text height of 560, for example, gives 680 + 560 - 460 = 780 for the panel and 700 for the
  // background.
  EXPECT_FLOAT_EQ(ui::find(t.ui.get(), "pnl_detail")->getContentSize().height, 680 + t.textHeight - 460);
  EXPECT_FLOAT_EQ(ui::find(t.ui.get(), "img_bg")->getContentSize().height, 600 + t.textHeight - 460);
  client->dialogManager().showDialog<game::EquipDetail>("EquipDetail", game::EquipRecord::fromJson(piece(9)));
  // The same dialog object is reused, so the height must return to 680 for a short text and not
  // build on the previous opening's size.
  EXPECT_FLOAT_EQ(ui::find(t.ui.get(), "pnl_detail")->getContentSize().height, 680);
}

}  // namespace
}  // namespace bagtest
