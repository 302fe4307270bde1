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

struct ChatUIOptions {
  std::function<double()> timeDiff;          // the login's measured clock offset (device - server)
  std::function<bool()> chatShown;           // the battle tab is current and in chat mode
  std::function<void()> showNewChatMessage;  // marks the chat button while the journal shows
  ui::TextInputFocus* focus = nullptr;       // keyboard focus of the input box
  ChatSettings settings;
};

class ChatUI {
 public:
  ChatUI(Client& client, ChatUIOptions options);
  ~ChatUI();
  ChatUI(const ChatUI&) = delete;
  ChatUI& operator=(const ChatUI&) = delete;

  // Binds the battle screen's chat panel and applies the chat switch.
  void init(engine::Node& pnlChat, ui::Widget& sendButton, ui::Widget& titleLabel);
  void onLoginOut() { view_->onLoginOut(); }

  Chat& chat() { return *chat_; }
  ChatPanel& panel() { return *panel_; }
  ChatPanelView& view() { return *view_; }

 private:
  std::unique_ptr<Chat> chat_;
  std::unique_ptr<ChatPanel> panel_;
  std::unique_ptr<ChatPanelView> view_;
  VoiceChat* voice_ = nullptr;
};

}  // namespace game
