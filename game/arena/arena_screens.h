// The competition tabs and dialogs that the shell creates or opens: the
// arena, the sky tower, the endless abyss, cross-server battles, the faction
// war, team battles with their detail, and the rankings; the arena hub, the
// duel result and another player's card. Their content is TO BE FILLED IN by
// the competitions subsystem; what is here is what the shell relies on.
#pragma once
#include <optional>

#include "game/arena/arena_replies.h"
#include "game/arena/cross_battle_ui.h"
#include "game/arena/gvg_ui.h"
#include "game/arena/influence_ui.h"
#include "game/kit/placeholders.h"
#include "game/kit/player_card.h"

namespace ui {
class Button;
}

namespace game {

class PvpUI : public PlaceholderScreen {
 public:
  explicit PvpUI(Client& client) : PlaceholderScreen(client, "아레나") {}
  void onShow(const util::Json*) override { getPvp(); }
  // Reloads the arena list ("getpvp"); a refusal shows the server's text.
  void getPvp();
  // The last "getpvp" reply taken; none before the first.
  std::optional<PvpReply> pvpInfo;
};

class SkyTower : public PlaceholderScreen {
 public:
  explicit SkyTower(Client& client) : PlaceholderScreen(client, "하늘성") {}
  // arg: the whole "getSysPvtOpen" result of the opener.
  void onShow(const util::Json* arg) override;
  // Reloads the floor holders and the player's tower state ("getPvtRank", "getMyPvtInfo").
  void getTowerInfo();
  int type = 0;
  util::Json warm;
};

class AbyssUI : public PlaceholderScreen {
 public:
  explicit AbyssUI(Client& client) : PlaceholderScreen(client, "무한의 심연") {}
  util::Json abyssInfo;  // written by the main screen before it switches here
};

class RankingUI : public PlaceholderScreen {
 public:
  explicit RankingUI(Client& client) : PlaceholderScreen(client, "랭킹") {}
  void onShow(const util::Json*) override;  // loads the rankings ("TopTop")
  // The last "TopTop" lists taken; none before the first.
  std::optional<Rankings> rankings;
};

// This client's competition tabs.
PvpUI& pvpUI(Client& client);
SkyTower& skyTower(Client& client);
AbyssUI& abyssUI(Client& client);

// Another player's card. Until the whole card is built it shows its title
// and, when it was opened from the chat, the block button: a tap adds the
// player to the chat's ignore list (ChatIgnoreList of the chat) and the
// button goes.
class PvpDetail final : public PlaceholderDialog, public PlayerCard {
 public:
  PvpDetail() : PlaceholderDialog("플레이어 정보") {}
  using PlaceholderDialog::onShow;
  void onShow(long long uid, const std::string& source) override;
  long long uid = 0;
  std::string source;

 private:
  void onLoad() override;
  void block();
  ::ui::Button* ignore_ = nullptr;  // btn_ignore
};

// The arena subsystem's tabs and dialogs.
void registerArena(Client& client);

}  // namespace game
