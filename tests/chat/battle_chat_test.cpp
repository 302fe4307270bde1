// The chat as the program builds it: the battle tab of a game entry (the
// shipped layout, the chat the tab makes, the program's keyboard), connected
// to the local server's chat socket. The player types with the keyboard after
// a tap on the box, sends with the button or Return, switches channels, taps
// the log for the recent speakers and blocks a speaker from the player card.
// Other speakers are chat connections of other players on the same server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/widget_query.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/chat/chat_recent.h"
#include "game/chat/chat_ui.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "platform/socket_client.h"
#include "tests/shell/shell_fixture.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace battle_chat_test {

namespace {

class BattleChat : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    devserver::Options o;
    o.chatPort = 0;
    server = std::make_unique<devserver::DevServer>(o);
    ASSERT_TRUE(server->start());
  }
  void TearDown() override {
    others.clear();
    ShellTest::TearDown();
    server.reset();
  }

  // The player of the fixture's entry (10001, "데모전사") on the server, with a live session.
  void enterWithChat(long long guild = 0) {
    long long account = server->state().createAccount("local", "tester", "unused");
    long long uid = server->state().createPlayer(
        account, {{"uname", "데모전사"}, {"sex", 1}, {"ujob", 1}, {"ulv", 10}, {"cid", guild}});
    ASSERT_EQ(uid, 10001);
    server->state().setSession(uid, "k");
    client->user().server["chatserver"] = "127.0.0.1:" + std::to_string(server->chatPort());
    enter();
    run(1);
    client->dialogManager().closeAllDialog();
    game().switchTo("battleUI");
    ASSERT_TRUE(pumpUntil([&] { return chat() && chat()->chat().connected() && chat()->chat().myClubId() == guild; }));
    tap("btn_chat");
    ASSERT_TRUE(battle().inChatMode);
  }

  game::BattleUI& battle() { return game::battleUI(*client); }
  game::ChatUI* chat() { return battle().chatUI; }
  engine::Node* shown(const std::string& name) { return app::findVisibleWidget(s.director.getRunningScene(), name); }
  ui::EditBox* box() { return dynamic_cast<ui::EditBox*>(shown("txt_input")); }
  // A finger on the middle of a visible widget.
  void tap(const std::string& name) {
    engine::Node* w = shown(name);
    ASSERT_NE(w, nullptr) << name << " is not shown";
    s.director.touches().tap(app::tapPoint(*w));
    frame();
  }
  // Types as a player does: a tap on the box gives it the keyboard, Backspace
  // empties it, then the keys.
  void type(const std::string& text) {
    tap("txt_input");
    ASSERT_EQ(s.keyboard.current(), static_cast<ui::TextInputTarget*>(box())) << "the box did not take the keyboard";
    while (!box()->getText().empty()) s.keyboard.deleteBackward();
    s.keyboard.insertText(text);
  }
  // Game time in frames, each followed by a short real pause for the sockets.
  bool pumpUntil(const std::function<bool()>& done, int steps = 600) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      run(0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  void pumpFor(double seconds) {
    double until = s.clock.now() + seconds;
    pumpUntil([&] { return s.clock.now() >= until; }, 100000);
  }
  bool worldHas(const std::string& needle) {
    for (const auto& line : app::richLines(*shown("chat_log")))
      if (line.find(needle) != std::string::npos) return true;
    return false;
  }

  // Another player of the server with a chat connection of its own.
  struct Other {
    long long uid = 0;
    std::unique_ptr<game::Chat> chat;
  };
  Other& speaker(const std::string& name, long long guild = 0) {
    long long account = server->state().createAccount("local", "acct-" + name, "unused");
    auto o = std::make_unique<Other>();
    o->uid = server->state().createPlayer(account, {{"uname", name}, {"sex", 2}, {"ulv", 5}, {"cid", guild}});
    server->state().setSession(o->uid, "k-" + name);
    long long uid = o->uid;
    std::string address = "127.0.0.1:" + std::to_string(server->chatPort());
    util::Clock* clock = &s.clock;
    o->chat = std::make_unique<game::Chat>(
        s.director.getScheduler(), s.clock, [clock] { return std::make_unique<platform::TcpSocketClient>(*clock); },
        game::ChatIdentity{[uid] { return uid; }, [address] { return address; }, [] { return 0.0; }});
    o->chat->connect();
    game::Chat* c = o->chat.get();
    EXPECT_TRUE(pumpUntil([c, guild] { return c->connected() && c->myClubId() == guild; }));
    others.push_back(std::move(o));
    return *others.back();
  }
  void say(Other& o, const std::string& text, long long guild = 0) {
    game::ChatMessage m;
    m.content.push_back(text);
    m.cid = guild;
    m.sendCid = guild != 0;
    o.chat->doSendMsg(game::encodeChatMessage(m));
  }
  // A point a little under the top of the shown log: on its first line.
  engine::Vec2 onFirstLine() {
    engine::Node* log = shown(chat()->panel().curChannel() == "club" ? "club_chat_log" : "chat_log");
    return log->convertToWorldSpace({100, log->getContentSize().height - 12});
  }

  std::unique_ptr<devserver::DevServer> server;
  std::vector<std::unique_ptr<Other>> others;
};

// One input box, the layout's, dressed as the chat wants it; a tap gives it
// the keyboard; a 41st character cannot be typed.
TEST_F(BattleChat, TheInputBoxIsTheLayoutsOwnAndTakesTheKeyboardAtATap) {
  enterWithChat();
  engine::Node* input = shown("pnl_input");
  ASSERT_NE(input, nullptr);
  std::vector<ui::EditBox*> boxes;
  std::function<void(engine::Node&)> collect = [&](engine::Node& n) {
    if (auto* e = dynamic_cast<ui::EditBox*>(&n)) boxes.push_back(e);
    for (auto& c : n.getChildren()) collect(*c);
  };
  collect(*shown("pnl_chat"));
  ASSERT_EQ(boxes.size(), 1u);
  ui::EditBox& b = *boxes[0];
  EXPECT_EQ(b.getName(), "txt_input");
  EXPECT_EQ(b.getParent(), input);
  EXPECT_EQ(b.getContentSize(), engine::Size(421, 41));
  EXPECT_EQ(b.getBackground(), "res/ui/images/img_110.png");
  EXPECT_EQ(b.getMaxLength(), 40);
  EXPECT_EQ(b.getPlaceHolder(), "이 곳에 채팅 내용을 입력해주세요");
  EXPECT_EQ(b.getFontColor(), engine::Color3(255, 255, 255));
  EXPECT_EQ(b.getReturnType(), ui::EditBox::ReturnType::Done);
  EXPECT_EQ(b.getInputFlag(), ui::EditBox::InputFlag::InitialCapsSentence);
  EXPECT_FALSE(shown("btn_say"));

  type("");
  for (int i = 0; i < 41; ++i) s.keyboard.insertText("가");
  EXPECT_EQ(util::utf8Length(b.getText()), 40u);
}

// The send button and Return send what was typed; the box empties and the
// line comes back from the server; a second line within ten seconds waits.
TEST_F(BattleChat, TheSendButtonAndReturnSendTheTypedLine) {
  enterWithChat();
  type("안녕 \"친구\"");
  EXPECT_EQ(box()->getText(), "안녕 \"친구\"");
  tap("btn_do_send");
  EXPECT_EQ(box()->getText(), "");
  ASSERT_TRUE(pumpUntil([&] { return worldHas("데모전사：안녕 친구"); }));

  type("again");  // the box starts a sentence with a capital
  s.keyboard.pressReturn();
  EXPECT_EQ(box()->getText(), "Again");  // within ten seconds of the last line: it waits
  EXPECT_EQ(app::richLines(*shown("chat_log")).back(), "잠시만 기다려주세요...");

  pumpFor(game::ChatPanel::kSendInterval + 0.5);
  type("다시 한 번");
  s.keyboard.pressReturn();
  EXPECT_EQ(box()->getText(), "");
  EXPECT_TRUE(pumpUntil([&] { return worldHas("데모전사：다시 한 번"); }));
}

// Channels: the title and the channel button follow the channel; without a
// guild the button says so. One tap, one action: the channel button over the
// chat never opens the recent speakers.
TEST_F(BattleChat, TheChannelButtonSwitchesChannelsAndNothingElse) {
  enterWithChat(1);
  Other& other = speaker("길드원", 1);
  say(other, "안녕하세요", 1);
  ASSERT_TRUE(pumpUntil([&] { return worldHas("[길드]길드원：안녕하세요"); }));

  EXPECT_TRUE(shown("chat_log"));
  EXPECT_FALSE(shown("club_chat_log"));
  EXPECT_EQ(*app::shownText(*shown("lbl_map")), "월드 채팅");
  EXPECT_EQ(*app::shownText(*shown("button_chat_channel")), "길드 채팅");
  tap("button_chat_channel");
  EXPECT_EQ(chat()->panel().curChannel(), "club");
  EXPECT_FALSE(shown("chat_log"));
  EXPECT_TRUE(shown("club_chat_log"));
  EXPECT_EQ(*app::shownText(*shown("lbl_map")), "길드 채팅");
  EXPECT_EQ(*app::shownText(*shown("button_chat_channel")), "월드 채팅");
  tap("button_chat_channel");
  EXPECT_EQ(chat()->panel().curChannel(), "world");
  EXPECT_TRUE(client->dialogManager().getVisibleDialogs().empty());
  EXPECT_EQ(count("getChatRecent"), 0u);

  // The journal and the chat take turns; the chat panel goes with its buttons.
  tap("btn_chat");
  EXPECT_FALSE(shown("pnl_chat"));
  EXPECT_FALSE(shown("button_chat_channel"));
  tap("btn_chat");
  EXPECT_TRUE(shown("pnl_chat"));
  EXPECT_FALSE(shown("img_speak"));
}

TEST_F(BattleChat, WithoutAGuildTheChannelStaysAndSaysWhy) {
  enterWithChat();
  tap("button_chat_channel");
  EXPECT_EQ(chat()->panel().curChannel(), "world");
  EXPECT_TRUE(shownMessage("길드에 가입하지 않으셨습니다"));
  EXPECT_TRUE(client->dialogManager().getVisibleDialogs().empty());
}

// A tap on a line of the shown log opens the recent speakers, newest first; a
// drag is no tap; nothing happens while another tab is shown or after the logout.
TEST_F(BattleChat, TapsOnTheShownLogOpenTheRecentSpeakers) {
  enterWithChat(1);
  // Nobody has spoken yet.
  s.director.touches().tap(onFirstLine());
  frame();
  EXPECT_TRUE(shownMessage("현재 아무런 소식이 없습니다."));
  EXPECT_TRUE(client->dialogManager().getVisibleDialogs().empty());

  Other& a = speaker("하나");
  Other& b = speaker("둘", 1);
  say(a, "첫째");
  ASSERT_TRUE(pumpUntil([&] { return worldHas("하나：첫째"); }));
  say(b, "둘째", 1);
  ASSERT_TRUE(pumpUntil([&] { return worldHas("둘：둘째"); }));

  // A touch that travelled 8 points or more in all is no tap, even back where it began.
  engine::Vec2 p = onFirstLine();
  s.director.touches().touchBegan(1, p);
  s.director.touches().touchMoved(1, p + engine::Vec2(0, 5));
  s.director.touches().touchMoved(1, p + engine::Vec2(0, 1));
  s.director.touches().touchEnded(1, p + engine::Vec2(0, 1));
  frame();
  EXPECT_TRUE(client->dialogManager().getVisibleDialogs().empty());

  s.director.touches().tap(onFirstLine());
  frame();
  ASSERT_EQ(client->dialogManager().getVisibleDialogs(), std::vector<std::string>{"ChatRecent"});
  EXPECT_EQ(params("getChatRecent"), util::Json::array({std::to_string(b.uid) + "," + std::to_string(a.uid)}));
  // With the dialog open a further tap asks nothing more.
  size_t asked = count("getChatRecent");
  s.director.touches().tap(onFirstLine());
  frame();
  EXPECT_EQ(count("getChatRecent"), asked);
  client->dialogManager().closeAllDialog();

  // The guild log lists the guild's speakers only.
  tap("button_chat_channel");
  s.director.touches().tap(onFirstLine());
  frame();
  EXPECT_EQ(params("getChatRecent"), util::Json::array({std::to_string(b.uid)}));
  client->dialogManager().closeAllDialog();

  // Another tab: the log's listener hears the tap and does nothing.
  engine::Vec2 q = onFirstLine();
  game().switchTo("mainUI");
  asked = count("getChatRecent");
  s.director.touches().tap(q);
  frame();
  EXPECT_EQ(count("getChatRecent"), asked);

  game().switchTo("battleUI");
  battle().stopAndExit();
  s.director.touches().tap(q);
  frame();
  EXPECT_EQ(count("getChatRecent"), asked);
}

// The player card opened from a speaker's avatar blocks that speaker: the
// card's block button fills the chat's ignore list, the speaker's lines no
// longer show, and the card opened again offers no block.
TEST_F(BattleChat, TheCardOfARecentSpeakerBlocksTheirLines) {
  enterWithChat();
  Other& pest = speaker("도배꾼");
  say(pest, "광고입니다");
  ASSERT_TRUE(pumpUntil([&] { return worldHas("도배꾼：광고입니다"); }));
  s.director.touches().tap(onFirstLine());
  frame();
  util::Json players = util::Json::array(
      {{{"uid", pest.uid}, {"uname", "도배꾼"}, {"ulv", 5}, {"ujob", 1}, {"sex", 2}, {"senior", 0}}});
  answer("getChatRecent", util::Json::array({1, players}));
  auto* recent = dynamic_cast<game::ChatRecent*>(client->dialogManager().find("ChatRecent"));
  ASSERT_TRUE(recent && recent->isOpen());
  tap("item_img");

  auto* card = dynamic_cast<game::PvpDetail*>(client->dialogManager().find("PvpDetail"));
  ASSERT_TRUE(card && card->isOpen());
  EXPECT_EQ(card->ui->getParent(), recent->ui.get());  // opened inside the recent speakers
  EXPECT_EQ(card->uid, pest.uid);
  EXPECT_EQ(card->source, "chat");
  // The card blocks the player it has loaded.
  answer("getPvpDetail", util::Json::array({1, {{"uid", pest.uid}, {"uname", "도배꾼"}, {"ulv", 5}, {"ujob", 1}, {"sex", 2}},
                                           nullptr, util::Json::array()}));
  tap("btn_ignore");
  EXPECT_TRUE(chat()->isIgnored(pest.uid));
  EXPECT_TRUE(shownMessage("차단 성공! 해당 유저의 채팅을 차단하였습니다."));
  EXPECT_FALSE(shown("btn_ignore"));

  // Opened again for the same player, the card offers no block; from elsewhere neither.
  client->dialogManager().showSubDialog<game::PlayerCard>(recent, game::PlayerCard::kName, pest.uid, std::string("chat"));
  EXPECT_FALSE(shown("btn_ignore"));
  client->dialogManager().showDialog<game::PlayerCard>(game::PlayerCard::kName, 10001LL, std::string("friend"));
  EXPECT_FALSE(shown("btn_ignore"));
  client->dialogManager().closeAllDialog();

  pumpFor(game::ChatPanel::kSendInterval + 0.5);
  Other& friendly = speaker("친구");
  say(pest, "또 광고");
  say(friendly, "반가워요");
  ASSERT_TRUE(pumpUntil([&] { return worldHas("친구：반가워요"); }));
  pumpFor(0.5);
  EXPECT_FALSE(worldHas("또 광고"));
}

}  // namespace

}  // namespace battle_chat_test
