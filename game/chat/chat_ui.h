// The chat of one game entry as the battle screen holds it (`chatUI`): the
// connection, the panel's logic and its widgets, wired to the client's
// services. Made when the battle screen is made, ended by onLoginOut.
#pragma once
#include <functional>
#include <memory>

#include "game/chat/chat.h"
#include "game/chat/chat_panel.h"
#include "game/chat/chat_panel_view.h"

namespace ui {
class TextInputFocus;
class Widget;
}  // namespace ui

namespace game {

class Client;
class VoiceChat;

// The chat's ignore list as the player card opened from the recent speakers
// sees it: a blocked player's text and voice lines are dropped until the
// player leaves the game. The chat of the entry offers it in the client's
// service registry while it lives.
class ChatIgnoreList {
 public:
  virtual ~ChatIgnoreList() = default;
  virtual bool isIgnored(long long uid) const = 0;
  virtual void addToIgnoreList(long long uid) = 0;
};

struct ChatUIOptions {
  std::function<double()> timeDiff;          // the login's measured clock offset (device - server)
  std::function<bool()> chatShown;           // the battle tab is current and in chat mode
  std::function<void()> showNewChatMessage;  // marks the chat button while the journal shows
  ui::TextInputFocus* focus = nullptr;       // keyboard focus of the input box
  ChatSettings settings;
};

class ChatUI final : public ChatIgnoreList {
 public:
  ChatUI(Client& client, ChatUIOptions options);
  ~ChatUI() override;
  ChatUI(const ChatUI&) = delete;
  ChatUI& operator=(const ChatUI&) = delete;

  // Binds the battle screen's chat panel and applies the chat switch.
  void init(engine::Node& pnlChat, ui::Widget& sendButton, ui::Widget& titleLabel);
  void onLoginOut() { view_->onLoginOut(); }

  Chat& chat() { return *chat_; }
  ChatPanel& panel() { return *panel_; }
  ChatPanelView& view() { return *view_; }

  bool isIgnored(long long uid) const override { return panel_->isIgnored(uid); }
  void addToIgnoreList(long long uid) override { panel_->addToIgnoreList(uid); }

 private:
  Client& client_;
  std::unique_ptr<Chat> chat_;
  std::unique_ptr<ChatPanel> panel_;
  std::unique_ptr<ChatPanelView> view_;
  VoiceChat* voice_ = nullptr;
};

}  // namespace game
