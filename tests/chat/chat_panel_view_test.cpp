// The chat panel's widgets: channel display, the input box, the send button
// and the raw log listeners that turn screen taps into line taps.
#include "game/chat/chat_panel_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "platform/key_value_store.h"
#include "platform/socket_client.h"
#include "tests/chat/client_rig.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/text_input.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/text.h"

using namespace game;

namespace {

// A client rig with a chat, its panel and its view joined over doubles, the widgets coming from
// the shared battle layout. Tests change its plain fields to steer the view, and read opened and
// messages to see what the view asked for.
struct Rig : chattest::ClientRig {
  // Raw pointer to the client the factory made last; the chat owns that client, so the pointer
  // does not keep it alive. It is set by the time the rig is built, so tests may use it straight
  // away.
  platform::FakeSocketClient* sock = nullptr;
  bool shown = true;
  bool dialogOpen = false;
  std::vector<std::vector<std::string>> opened;
  std::vector<std::string> messages;
  ui::TextInputFocus focus;
  ui::LayoutLoader loader{[](const std::string&) { return std::optional<std::string>(); }};
  ui::Widget::Ptr root;
  // The factory writes to sock, so sock has to be declared above this member: its null initializer
  // then runs first and cannot wipe a pointer already stored.
  Chat chat{director.getScheduler(), clock,
            [this] {
              auto s = std::make_unique<platform::FakeSocketClient>();
              sock = s.get();
              return s;
            },
            ChatIdentity{[] { return 7LL; }, [] { return std::string("127.0.0.1:9"); }, [] { return 0.0; }}};
  std::unique_ptr<ChatPanel> panel;
  std::unique_ptr<ChatPanelView> view;

  Rig() {
    root = loader.loadFromString("battle-test", chattest::kBattleChatLayout);
    director.getRunningScene()->addChild(root);
    ChatPanelServices s{clock, store, nullptr, {}, {}, {}, {}, {}, {}};
    // The panel and the log host both write to the same list, so a test sees which message was
    // shown but not which of the two showed it.
    s.showMessage = [this](const std::string& m) { messages.push_back(m); };
    panel = std::make_unique<ChatPanel>(chat, s);
    RichTextScrollHost logHost;
    logHost.anyDialogOpen = [this] { return dialogOpen; };
    logHost.openChatRecent = [this](const std::vector<std::string>& ids) { opened.push_back(ids); };
    logHost.showMessage = [this](const std::string& m) { messages.push_back(m); };
    // The shown hook captures the rig and reads the flag at the moment of the call, so a test can
    // flip it after the view is built. The box shares the rig's focus object, which is how type()
    // reaches it.
    view = std::make_unique<ChatPanelView>(*panel, ChatViewHost{*client, &focus, "", [this] { return shown; }, logHost});
    // The results of find are dereferenced directly, so the layout must contain these three names.
    view->init(*ui::find(root.get(), "pnl_chat"), *ui::find(root.get(), "btn_do_send"),
               *ui::find(root.get(), "lbl_map"));
  }
  ~Rig() {
    // The view was built on the panel, so it goes first, and both go while chat, root and focus
    // still exist.
    view.reset();
    panel.reset();
  }
  // Types into the input box as a player does: a tap on it, then the keys.
  void type(const std::string& text) {
    // insertText on the focus names no box, so the tap has to come first to make this box the one
    // that receives the text.
    tapCentre(&view->editBox());
    focus.insertText(text);
  }
  ui::Widget* w(const char* name) { return ui::find(root.get(), name); }
  // Tries a text widget first and takes anything else for a button, without a check; call it only
  // with names of those two kinds.
  std::string text(const char* name) {
    if (auto* t = dynamic_cast<ui::Text*>(w(name))) return t->getString();
    return static_cast<ui::Button*>(w(name))->getTitleText();
  }
  // Plays the server sending one text line from the given sender. A cid of 0 leaves the key out of
  // the body altogether, and no sex field follows the body.
  void speak(int32_t sender, const std::string& name, long long cid = 0) {
    // The depth of the braces matters: it makes content a list holding one object,
    // {"content":[{"msg":"hi"}]}. With one level fewer, content would itself be the object.
    util::Json body = {{"content", {{{"msg", "hi"}}}}};
    if (cid) body["cid"] = cid;
    sock->receive(frameChatPayload(
        ChatWriter(kChatTextLine).putInt(sender).putString(name).putString(body.dump()).payload()));
  }
  // The log area starts at window (20, 200); a point a little under its top edge lies on the first line.
  engine::Vec2 onFirstLine() const { return {100, 200 + 520}; }
};

}  // namespace

TEST(ChatPanelView, InputBoxAndChannelsShowAsTheyShould) {
  Rig r;
  ui::EditBox& box = r.view->editBox();
  EXPECT_EQ(box.getContentSize(), engine::Size(421, 41));
  EXPECT_EQ(box.getMaxLength(), 40);
  EXPECT_EQ(box.getPlaceHolder(), "이 곳에 채팅 내용을 입력해주세요");
  EXPECT_EQ(box.getFontColor(), engine::Color3(255, 255, 255));
  EXPECT_EQ(box.getReturnType(), ui::EditBox::ReturnType::Done);
  EXPECT_EQ(box.getInputFlag(), ui::EditBox::InputFlag::InitialCapsSentence);
  EXPECT_EQ(box.getParent(), r.w("pnl_input"));
  // A 41st character cannot be typed.
  for (int i = 0; i < 41; ++i) box.insertText("가");
  // The limit counts characters, not bytes: the 40 that remain take 120 bytes of UTF-8.
  EXPECT_EQ(util::utf8Length(box.getText()), 40u);
  box.setText("");
  EXPECT_FALSE(r.w("btn_say")->isVisible());
  EXPECT_EQ(r.view->worldChatRTS().lines().size(), 1u);  // "서버와 연결중..."

  // Leaving before entering makes the later visibility checks prove that enterChat shows the panel
  // again, not that it was visible from the start.
  r.view->exitChat();
  EXPECT_FALSE(r.w("pnl_chat")->isVisible());
  EXPECT_FALSE(r.w("button_chat_channel")->isVisible());
  r.view->enterChat();
  EXPECT_TRUE(r.w("pnl_chat")->isVisible());
  EXPECT_FALSE(r.w("img_speak")->isVisible());
  EXPECT_TRUE(r.w("chat_log")->isVisible());
  EXPECT_FALSE(r.w("club_chat_log")->isVisible());
  // The label names the channel being shown, while the button names the one a tap leads to, so the
  // two texts trade places after the switch below.
  EXPECT_EQ(r.text("lbl_map"), "월드 채팅");
  EXPECT_EQ(r.text("button_chat_channel"), "길드 채팅");

  r.sock->connect();
  // The fields are result 1, then 0, then guild id 4. The reply is delivered before the tap that
  // moves to the guild channel.
  r.sock->receive(frameChatPayload(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(4).payload()));
  r.director.touches().tap(r.w("button_chat_channel")->convertToWorldSpace({60, 20}));
  EXPECT_EQ(r.panel->curChannel(), "club");
  EXPECT_FALSE(r.w("chat_log")->isVisible());
  EXPECT_TRUE(r.w("club_chat_log")->isVisible());
  EXPECT_EQ(r.text("lbl_map"), "길드 채팅");
  EXPECT_EQ(r.text("button_chat_channel"), "월드 채팅");
}

TEST(ChatPanelView, SendButtonSendsTheBoxAndEmptiesIt) {
  Rig r;
  r.sock->connect();
  r.type("안녕 \"친구\"");
  EXPECT_EQ(r.view->editBox().getText(), "안녕 \"친구\"");
  r.director.touches().tap(r.w("btn_do_send")->convertToWorldSpace({50, 25}));
  EXPECT_EQ(r.view->editBox().getText(), "");
  ASSERT_EQ(r.sock->sent().size(), 2u);  // authentication, then the line
  // The typed quotation marks are gone from what was sent; had they only been escaped, this
  // unbroken text would not be found.
  EXPECT_NE(r.sock->sent()[1].find("안녕 친구"), std::string::npos);
  // The second send follows with no step of the clock in between. It is turned away: the box keeps
  // its text, and the notice to wait becomes the last line of the world log.
  r.type("again");  // the box starts a sentence with a capital
  r.director.touches().tap(r.w("btn_do_send")->convertToWorldSpace({50, 25}));
  EXPECT_EQ(r.view->editBox().getText(), "Again");
  EXPECT_EQ(r.view->worldChatRTS().lines().back().arg.at(0).text.text, "잠시만 기다려주세요...");
}

TEST(ChatPanelView, TapsOnTheShownLogOpenTheRecentSpeakers) {
  Rig r;
  r.view->enterChat();
  r.sock->connect();
  r.speak(21, "a");
  r.speak(22, "b", 4);

  r.director.touches().tap(r.onFirstLine());
  ASSERT_EQ(r.opened.size(), 1u);
  // Newest speaker first, as strings. One tap hands over the speakers of the whole log, not just
  // the one on the tapped line.
  EXPECT_EQ(r.opened[0], (std::vector<std::string>{"22", "21"}));

  // A touch that travelled 8 points or more in all is no tap, even back where it began.
  r.director.touches().touchBegan(1, r.onFirstLine());
  r.director.touches().touchMoved(1, r.onFirstLine() + engine::Vec2(0, 5));
  // The path adds up to 5 + 4 = 9 points, although the finger ends only 1 point from its start.
  // Measuring just the distance between the ends would take this for a tap.
  r.director.touches().touchMoved(1, r.onFirstLine() + engine::Vec2(0, 1));
  r.director.touches().touchEnded(1, r.onFirstLine() + engine::Vec2(0, 1));
  EXPECT_EQ(r.opened.size(), 1u);

  // Only while the battle tab shows the chat.
  r.shown = false;
  r.director.touches().tap(r.onFirstLine());
  EXPECT_EQ(r.opened.size(), 1u);
  r.shown = true;

  // The guild log's listener does not act while the world channel is shown.
  r.sock->receive(frameChatPayload(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(4).payload()));
  // Speaker 22's line carried cid 4, the guild id in this reply, and 21's carried none, so the
  // guild log knows only 22. A count of exactly 2 below also shows that the hidden world log did
  // not answer the same tap.
  r.panel->onChannelButton();
  r.director.touches().tap(r.onFirstLine());
  ASSERT_EQ(r.opened.size(), 2u);
  EXPECT_EQ(r.opened[1], std::vector<std::string>{"22"});

  r.view->onLoginOut();
  EXPECT_FALSE(r.chat.hasClient());
  r.director.touches().tap(r.onFirstLine());
  EXPECT_EQ(r.opened.size(), 2u);
}

// The world log is not empty here, but its one line has no speaker, so the tap leads to a message
// and no dialog is requested.
TEST(ChatPanelView, ATapOnAnEmptyListShowsTheNoNewsMessage) {
  Rig r;
  r.view->enterChat();
  r.director.touches().tap(r.onFirstLine());  // the "connecting" line; nobody spoke
  EXPECT_TRUE(r.opened.empty());
  EXPECT_EQ(r.messages, std::vector<std::string>{"현재 아무런 소식이 없습니다."});
}
