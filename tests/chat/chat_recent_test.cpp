// The recent-speakers dialog on a client over doubles: the request, the
// avatar grid, a refusal, the player card hook and closing.
#include "game/chat/chat_recent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/kit/message_manager.h"
#include "tests/chat/client_rig.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"

TEST(ChatRecentDialog, ShowsTheSpeakersFourToARow) {
  chattest::ClientRig r;
  auto& d = r.client->dialogManager().showDialog<game::ChatRecent>("ChatRecent",
                                                                   std::vector<std::string>{"3", "4"});
  ASSERT_EQ(r.http.requests().size(), 1u);
  EXPECT_NE(r.http.requests()[0].request.body.find("func=getChatRecent"), std::string::npos);
  EXPECT_EQ(r.param(0), R"(["3,4"])");

  util::Json players = util::Json::array();
  for (int i = 1; i <= 5; ++i)
    players.push_back({{"uid", i},
                       {"uname", "p" + std::to_string(i)},
                       {"ulv", 10 + i},
                       {"ujob", 1},
                       {"sex", 1},
                       {"senior", 0}});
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

  std::vector<std::pair<long long, std::string>> cards;
  d.openPlayerCard = [&](game::ChatRecent&, long long uid, const std::string& from) {
    cards.push_back({uid, from});
  };
  r.tapCentre(ui::find(items[1].get(), "item_img"));
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0], (std::pair<long long, std::string>{2, "chat"}));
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
