// The whole chat of a game entry on a client context: connected to the local
// server's chat socket, a line said is relayed back into the world log, and a
// tap on that log opens the recent-speakers dialog through the dialog manager.
#include "game/chat/chat_ui.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "tests/chat/client_rig.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "ui/text_input.h"

namespace {

struct UIRig : chattest::ClientRig {
  ui::LayoutLoader loader{[](const std::string&) { return std::optional<std::string>(); }};
  ui::Widget::Ptr screen = loader.loadFromString("battle-test", chattest::kBattleChatLayout);
  bool shown = true;
  ui::TextInputFocus focus;
  std::unique_ptr<game::ChatUI> chat;

  void make() {
    director.getRunningScene()->addChild(screen);
    game::ChatUIOptions o;
    o.chatShown = [this] { return shown; };
    o.focus = &focus;
    chat = std::make_unique<game::ChatUI>(*client, o);
    chat->init(*ui::find(screen.get(), "pnl_chat"), *ui::find(screen.get(), "btn_do_send"),
               *ui::find(screen.get(), "lbl_map"));
    chat->view().enterChat();
  }
  bool pumpUntil(const std::function<bool()>& done, int steps = 400) {
    for (int i = 0; i < steps && !done(); ++i) {
      engine::advance(director, clock, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  bool worldHas(const std::string& text) {
    for (const auto& l : chat->view().worldChatRTS().lines())
      for (const auto& e : l.arg)
        if (e.text.text == text) return true;
    return false;
  }
  // Just under the top of the world log, on its first line.
  void tapLog() {
    director.touches().tap(ui::find(screen.get(), "chat_log")->convertToWorldSpace({100, 520}));
  }
};

}  // namespace

TEST(ChatUI, SaysALineAndOpensTheRecentSpeakersFromTheLog) {
  devserver::Options o;
  o.chatPort = 0;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  long long account = server.state().createAccount("local", "tester", "unused");
  long long uid =
      server.state().createPlayer(account, {{"uname", "테스터"}, {"sex", 2}, {"cid", 0}, {"ulv", 3}});
  server.state().setSession(uid, "k");

  UIRig r;
  r.client->user().uid = uid;
  r.client->user().server["chatserver"] = "127.0.0.1:" + std::to_string(server.chatPort());
  r.make();
  EXPECT_EQ(r.store.get("disableChat"), "1");
  ASSERT_TRUE(r.pumpUntil([&] { return r.chat->chat().connected(); }));
  r.pumpUntil([] { return false; }, 5);

  // Nobody has spoken yet: the tap shows the no-news message.
  r.tapLog();
  EXPECT_EQ(r.client->messageManager().messageList().size(), 1u);

  // Typed and sent as a player does.
  r.tapCentre(&r.chat->view().editBox());
  r.focus.insertText("안녕하세요");
  r.tapCentre(ui::find(r.screen.get(), "btn_do_send"));
  EXPECT_TRUE(r.chat->view().editBox().getText().empty());
  ASSERT_TRUE(r.pumpUntil([&] { return r.worldHas("안녕하세요"); }));

  r.tapLog();
  auto visible = r.client->dialogManager().getVisibleDialogs();
  ASSERT_EQ(visible, std::vector<std::string>{"ChatRecent"});
  ASSERT_FALSE(r.http.requests().empty());
  EXPECT_EQ(r.param(r.http.requests().size() - 1), "[\"" + std::to_string(uid) + "\"]");

  // With the dialog open a further tap does nothing.
  size_t requests = r.http.requests().size();
  r.tapLog();
  EXPECT_EQ(r.http.requests().size(), requests);

  r.chat->onLoginOut();
  EXPECT_FALSE(r.chat->chat().hasClient());
}
