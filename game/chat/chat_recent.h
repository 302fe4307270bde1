// The recent-speakers dialog opened by a tap on a chat log: the heads, names
// and levels of the players who spoke last, four to a row; a tap on one opens
// that player's card.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/kit/dialog_manager.h"
#include "ui/widget.h"
#include "util/json.h"

namespace game {

class ChatRecent final : public DialogModule {
 public:
  static constexpr const char* kName = "ChatRecent";
  static constexpr float kCell = 120;

  void create(Client& client) override;
  // Asks the server for the players behind the ids (text, newest first).
  void onShow(const std::vector<std::string>& ids);
  using DialogModule::onShow;

  // The player card of the competitions subsystem, opened inside this dialog
  // with the player's id and "chat"; until it is wired, a tap is only logged.
  std::function<void(ChatRecent& dialog, long long uid, const std::string& from)> openPlayerCard;

  // Applies a "getChatRecent" result: [1, [summary, ...]] or [code, message].
  void onResult(const util::Json& result);

 private:
  Client* client_ = nullptr;
  ui::Widget::Ptr itemTemplate_;  // made once per run
};

// Adds the chat's dialogs to the registry.
// The chat's dialogs.
void registerChat(Client& client);

}  // namespace game
