// The chat panel's widgets inside the battle screen's `pnl_chat`: the two
// logs over `chat_log` and `club_chat_log`, the input box in `pnl_input`, the
// send and channel buttons, and the two raw touch listeners that turn taps on
// the shown log into its line taps. The logic lives in ChatPanel.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/touch.h"
#include "game/chat/chat_panel.h"
#include "game/kit/rich_text_scroll.h"
#include "game/kit/screen_base.h"

namespace ui {
class EditBox;
class ScrollView;
class TextInputFocus;
class Widget;
}  // namespace ui

namespace game {

class Client;

struct ChatViewHost {
  // The buttons' click sound and error trap; the touches the log listeners hear.
  Client& client;
  ui::TextInputFocus* focus = nullptr;  // keyboard focus of the input box
  std::string font;                     // the game font
  // The battle tab is the current one and shows the chat: only then do the
  // log listeners, which see every touch of the screen, act.
  std::function<bool()> chatShown;
  // The recent-speakers dialog, the "is any dialog open" test and floating messages.
  RichTextScrollHost logHost;
};

// A raw touch listener that reports taps: a touch that travelled less than
// 8 points in all, with its end point in window coordinates.
class LogTapListener {
 public:
  LogTapListener(engine::TouchDispatcher& touches, std::function<void(engine::Vec2)> onTap,
                 std::function<void()> onBegan = {});
  ~LogTapListener();
  LogTapListener(const LogTapListener&) = delete;
  LogTapListener& operator=(const LogTapListener&) = delete;
  void remove();

 private:
  engine::TouchDispatcher& touches_;
  engine::TouchDispatcher::ListenerId id_ = 0;
  int touchId_ = -1;
  float travelled_ = 0;
};

class ChatPanelView : private LayoutBinding {
 public:
  static constexpr float kTapDistance = 8;

  ChatPanelView(ChatPanel& panel, ChatViewHost host);
  ~ChatPanelView();
  ChatPanelView(const ChatPanelView&) = delete;
  ChatPanelView& operator=(const ChatPanelView&) = delete;

  // Binds the panel's widgets, makes the logs and the input box, wires the
  // controls and then lets the panel apply the chat switch. `sendButton` is
  // the battle screen's `btn_do_send`, `titleLabel` its `lbl_map`. Missing
  // widgets throw, naming the layout and the widget.
  void init(engine::Node& pnlChat, ui::Widget& sendButton, ui::Widget& titleLabel);
  void enterChat();
  void exitChat();
  void switchToChannel();
  // The player leaves the game: the log listeners go and the connection closes.
  void onLoginOut();
  // The voice service finished a clip: the shown log handles its pending tap.
  void returnPlay();

  RichTextScroll& worldChatRTS() { return *worldChatRTS_; }
  RichTextScroll& clubChatRTS() { return *clubChatRTS_; }
  ui::EditBox& editBox() { return *editBox_; }
  void onSendClicked();

 private:
  void onLogTap(const std::string& channel, engine::Vec2 at);

  ChatPanel& panel_;
  ChatViewHost host_;
  engine::TouchDispatcher& touches_;
  engine::Node* pnlChat_ = nullptr;
  ui::Widget* titleLabel_ = nullptr;
  ui::Widget* channelButton_ = nullptr;
  ui::Widget* setupButton_ = nullptr;
  ui::Widget* speakMark_ = nullptr;
  std::shared_ptr<ui::ScrollView> worldView_, clubView_;
  std::unique_ptr<RichTextScroll> worldChatRTS_, clubChatRTS_;
  std::shared_ptr<ui::EditBox> editBox_;
  std::unique_ptr<LogTapListener> touchListenerOfChatLog_, touchListenerOfClubChatLog_;
};

}  // namespace game
