// The recent-speakers dialog opened by a tap on a chat log: the heads, names
// and levels of the players who spoke last, four to a row; a tap on one opens
// that player's card inside this dialog, as opened from the chat.
#pragma once
#include <string>
#include <vector>

#include "game/chat/chat_replies.h"
#include "game/kit/screen_base.h"
#include "ui/widget.h"

namespace game {

class ChatRecent final : public DialogBase {
 public:
  static constexpr const char* kName = "ChatRecent";
  static constexpr float kCell = 120;

  ChatRecent() : DialogBase("res/ui/chat-recent.json") {}
  // Asks the server ("getChatRecent") for the players behind the ids (text, newest first).
  void onShow(const std::vector<std::string>& ids);
  using DialogModule::onShow;

  // Shows the players of a "getChatRecent" reply, or the server's text when it was refused.
  void onResult(const Reply<std::vector<ChatRecentPlayer>>& result);

 private:
  void onLoad() override;
  ui::Widget* list_ = nullptr;    // pnl_list
  ui::Widget::Ptr itemTemplate_;  // made once per run
};

// The chat's dialogs.
void registerChat(Client& client);

}  // namespace game
