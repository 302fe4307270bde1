// The stage map tab ("mapUI", "res/ui/map.json", rows "res/ui/map_item.json"):
// the opened stages, the choice of the stage the battles run on (`mapid`),
// each stage's boss (a real fight queued into the battle loop, or a boss
// sweep for VIP players on beaten stages), boss tickets and bought attempts.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/battle/battle_replies.h"
#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class ListView;
class Widget;
class Text;
}  // namespace ui

namespace game {

class BattleUI;
class BattleHost;

// Gems for the next bought boss attempt after pvbbuy purchases today.
int bossAttemptPrice(int pvbbuy);

class Map : public ScreenBase {
 public:
  explicit Map(Client& client) : ScreenBase(client, "res/ui/map.json") {}
  void setBattle(BattleUI* battle) { battle_ = battle; }

  void onShow(const util::Json* arg) override;
  // Sends "getMapAllInfo"; on code 1 draws the list, then the continuation.
  void GetMapInfo(std::function<void()> continuation);

  void draw();
  void AddMapInfo(int stage);
  void setItemInfo(ui::Widget& row, int stage);
  void chooseStage(int stage);
  void pressBoss(int stage);
  void pkBoss(int stage);
  void VIPpkBoss(int stage);
  void onUse(int stage, int mode);
  // The boss sweep's gains: credited, shown, one attempt spent.
  RichMessage getGift(const BossSweep& sweep);
  void buyAttempt();

  // The current stage: set at login from the player info, sent with every ordinary battle.
  int mapid = 0;
  int maxmap = 0;
  bool needRefresh = true;
  std::vector<std::shared_ptr<ui::Widget>> rows;  // stage i at index i-1
  bool summaryShown = false;
  std::string leftText() const;
  int stageCount() const;

 private:
  void onLoad() override;
  BattleUI& battle();
  BattleHost& host();
  void showSummary();
  void ticketPrompt(int stage, int mode);
  void noAttempts();
  BattleUI* battle_ = nullptr;
  ui::ListView* list_ = nullptr;
  ui::Text* left_ = nullptr;
  ui::Widget* bg_ = nullptr;
  std::shared_ptr<ui::Widget> rowTemplate_;
  engine::Node::Ptr report_;
};

// This client's stage map tab.
Map& stageMap(Client& client);

}  // namespace game
