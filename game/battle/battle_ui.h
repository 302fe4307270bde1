// The battle tab ("battleUI", "res/ui/battle.json"): the battlefield and the
// journal of the battle loop, the stage map and sweep buttons, the battle
// settings, the statistics overlay and the chat panel in the lower half.
//
// The tab owns the battle loop (battle_loop.h), which runs without it: the
// tab's view is the loop's BattleLoopView and the journal area is where the
// loop's journal draws its lines. The operations the rest of the client asks
// of the battle (the shell's entry, foreground return and logout, the queue
// of special battles other screens fill, the stage map's choices) are
// forwarded to the loop here.
#pragma once
#include <memory>
#include <string>

#include "game/battle/battle_loop.h"
#include "game/core/rich_element.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace game {

class BattleHost;
class BattleOffline;
class BattleStatistics;
class BattleScreenView;
class ChatUI;
class Map;

class BattleUI : public ScreenBase, public GuideIconOwner {
 public:
  explicit BattleUI(Client& client);
  ~BattleUI() override;
  BattleUI(const BattleUI&) = delete;
  BattleUI& operator=(const BattleUI&) = delete;

  BattleLoop& loop() { return *loop_; }
  // The host and the map are not owned; they outlive the tab.
  void setHost(BattleHost* host) { loop_->setHost(host); }
  BattleHost& host() { return loop_->host(); }
  void setMap(Map* map) { loop_->setMap(map); }
  Map& stageMap() { return loop_->stageMap(); }
  int currentStage() { return loop_->currentStage(); }

  // --- the tab ---
  void onShow(const util::Json* arg) override;

  // --- the loop, for the shell ---
  void startNextBattle() { loop_->startNextBattle(); }
  void onDeviceActive() { loop_->onDeviceActive(); }
  // The logout: the loop stops, the chat closes, the overlay goes.
  void stopAndExit();
  void appendText(const RichMessage& elements) { loop_->appendText(elements); }
  BattleJournal& journal() { return loop_->journal(); }
  BattleOffline& offline() { return loop_->offline(); }

  // --- the special-battle queue, for the screens that fill it ---
  void addPvpBattle(const util::Json& opponent) { loop_->addPvpBattle(opponent); }
  void addPkBoss(int mapid) { loop_->addPkBoss(mapid); }
  void addPkTower(double tid) { loop_->addPkTower(tid); }
  void addPkAbyss(const std::string& bossName) { loop_->addPkAbyss(bossName); }
  void addPkFriend(const util::Json& fr, const util::Json& unused = nullptr) { loop_->addPkFriend(fr); }
  void addCrossBattle(const util::Json& logid) { loop_->addCrossBattle(logid); }
  void addBattleRecord(const util::Json& data) { loop_->addBattleRecord(data); }
  void quickBattle() { loop_->quickBattle(); }

  // --- the battlefield and the lower half ---
  void changeMap(int mapid) { loop_->changeMap(mapid); }
  void switchChatMode(bool on);
  void showNewChatMessage();
  // The chat switch of the battle settings: 1 connects the chat, 0 closes it.
  void chatSetup(int flag);
  void setChat(ChatUI* chat) { chatUI = chat; }
  BattleStatistics* statistics();
  void pressStatistics();
  void pressTips() { loop_->pressTips(); }
  BattleScreenView* view() { return view_.get(); }

  // GuideIconOwner: "map" and "quickbattle", the marker at (125, 40) of the button.
  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;

  // --- fields of the screen ---
  bool inChatMode = false;
  ChatUI* chatUI = nullptr;
  int type = 0;  // the chat's input mode
  int chatFlag = -1;

 private:
  void onLoad() override;
  void onChangeMap();
  void onQuickBattle();

  std::unique_ptr<BattleLoop> loop_;
  std::unique_ptr<BattleScreenView> view_;
  std::unique_ptr<ChatUI> ownChat_;
};

// This client's battle tab.
BattleUI& battleUI(Client& client);

// The battle subsystem's tabs (the battle and the stage map) and dialogs.
void registerBattle(Client& client);

}  // namespace game
