// The recent-speakers dialog on a client over doubles: the request, the
// avatar grid, a refusal, the player card it opens and closing; the reading
// of its reply.
#include "game/chat/chat_recent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/arena/arena_screens.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "tests/chat/client_rig.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace chat_recent_test {

TEST(ChatRecentDialog, ShowsTheSpeakersFourToARow) {
  chattest::ClientRig r;
  auto& d = r.client->dialogManager().showDialog<game::ChatRecent>("ChatRecent",
                                                                   std::vector<std::string>{"3", "4"});
  ASSERT_EQ(r.http.requests().size(), 1u);
  EXPECT_NE(r.http.requests()[0].request.body.find("func=getChatRecent"), std::string::npos);
  EXPECT_EQ(r.param(0), R"(["3,4"])");

  util::Json players = util::Json::array();
  for (int i = 1; i <= 5; ++i) {
    const std::string n = std::to_string(i);
    players.push_back({{"uid", i},
                       {"uname", "p" + n},
                       {"ulv", 10 + i},
                       {"ujob", 1},
                       {"sex", 1},
                       {"senior", 0}});
  }
  r.reply(util::Json::array({1, util::Json::array({"1", players})}).dump());
  ui::Widget* list = ui::find(d.ui.get(), "pnl_list");
  ASSERT_NE(list, nullptr);
  auto items = list->getUserChildren();
  ASSERT_EQ(items.size(), 5u);
  float h = list->getContentSize().height;
  EXPECT_EQ(items[0]->getPosition(), engine::Vec2(0, h));
  EXPECT_EQ(items[3]->getPosition(), engine::Vec2(360, h));
  EXPECT_EQ(items[4]->getPosition(), engine::Vec2(0, h - 120));
  EXPECT_EQ(items[0]->getAnchorPoint(), engine::Vec2(0, 1));
  // Each avatar shows its player's name and level.
  engine::Node* frame = ui::find(items[1].get(), "item_img");
  auto* name = dynamic_cast<ui::Text*>(frame->getChildByName(game::iconmark::kUserName));
  auto* level = dynamic_cast<ui::Text*>(frame->getChildByName(game::iconmark::kUserLevel));
  ASSERT_TRUE(name && level);
  EXPECT_EQ(name->getString(), "p2");
  EXPECT_EQ(level->getString(), "Lv.12");

  // A tap on an avatar opens that player's card inside the dialog, as opened
  // from the chat; without a chat of a game entry there is nothing to block.
  r.tapCentre(ui::find(items[1].get(), "item_img"));
  auto* card = dynamic_cast<game::PvpDetail*>(r.client->dialogManager().find("PvpDetail"));
  ASSERT_TRUE(card && card->isOpen());
  EXPECT_EQ(card->ui->getParent(), d.ui.get());
  EXPECT_EQ(card->uid, 2);
  EXPECT_EQ(card->source, "chat");
  EXPECT_FALSE(ui::find(card->ui.get(), "btn_ignore")->isVisible());
  r.client->dialogManager().closeDialog(*card);
  EXPECT_TRUE(d.isOpen());

  // A refusal keeps the avatars and shows the server's text.
  d.onShow(std::vector<std::string>{"9"});
  r.reply(R"([1,[0,"잠시 후 다시 시도해주세요"]])");
  EXPECT_EQ(list->getUserChildren().size(), 5u);
  EXPECT_EQ(r.client->messageManager().messageList().size(), 1u);

  // A tap on the dialog outside the avatars closes it.
  r.director.touches().tap({5, 5});
  EXPECT_FALSE(d.isOpen());
  EXPECT_TRUE(r.client->dialogManager().getVisibleDialogs().empty());
}

// The one reading of "getChatRecent": numbers by the game's rules, the
// server's order, a success without a list as no players, a refusal's text.
TEST(ChatRecentReply, PlayersAreReadWithTheNumberRules) {
  auto decode = [](const char* payload) {
    return game::decodeReply<std::vector<game::ChatRecentPlayer>>("getChatRecent", game::chatRecentResult(),
                                                                  util::Json::parse(payload));
  };
  auto r = decode(R"(["1",[{"uid":3,"uname":"a","ulv":"12","ujob":2,"sex":1,"senior":4},{"uid":"0"}]])");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ((*r)[0].uid, 3);
  EXPECT_EQ((*r)[0].uname, "a");
  EXPECT_EQ((*r)[0].ulv, 12);
  EXPECT_EQ((*r)[0].ujob, 2);
  EXPECT_EQ((*r)[0].senior, 4);
  EXPECT_EQ((*r)[1].uid, 0);
  EXPECT_EQ((*r)[1].uname, "");
  auto none = decode(R"([1,"없음"])");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  auto refused = decode(R"([0,"잠시 후 다시 시도해주세요"])");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.text(), "잠시 후 다시 시도해주세요");
}

}  // namespace chat_recent_test
