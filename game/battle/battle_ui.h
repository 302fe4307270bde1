// The battle tab ("battleUI") and the endless battle loop it carries.
//
// One repeating one-second timer drives the loop from the tab's creation at
// game entry to the logout: idle -> "req" (a battle request is out) ->
// "playing" (one action per tick) -> "rest" (a countdown line in the
// journal) -> idle and the next request. Every reply is applied whenever it
// arrives; a request that gets no usable answer within the HTTP time-out
// (15 s) is treated as a transport failure, so the loop never stays in
// "req": it rests 30 s with "네트워크 오류.." and asks again.
//
// The tab's widgets are optional: without create() (tests of the loop) the
// loop runs on its own and every picture step is skipped.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_journal.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_queue.h"
#include "game/battle/battle_replay.h"
#include "game/kit/guide.h"
#include "game/core/rich_element.h"
#include "game/core/timers.h"
#include "game/core/screen_registry.h"
#include "util/json.h"

namespace ui {
class Widget;
class Text;
class Button;
class ImageView;
}  // namespace ui

namespace game {

class BattleHost;
class BattleOffline;
class BattleStatistics;
class BattleScreenView;
class ChatUI;
class GameUI;
class Map;

class BattleUI : public TabScreen, public GuideIconOwner {
 public:
  // Rewards and screens go through the host the game shell offers unless one is set.
  explicit BattleUI(Client& client);
  ~BattleUI() override;
  BattleUI(const BattleUI&) = delete;
  BattleUI& operator=(const BattleUI&) = delete;

  // The host is not owned; it outlives the tab.
  void setHost(BattleHost* host) { host_ = host; }
  BattleHost& host();
  void setMap(Map* map) { map_ = map; }
  // The stage map that holds the current stage (the shell's unless one was set).
  Map& stageMap();
  int currentStage();

  // --- the tab ---
  void create() override;
  void onShow(const util::Json* arg) override;
  // Starts the loop's timer without the widgets (tests, headless tools).
  void startLoop();

  // --- the loop ---
  void startNextBattle();
  void onBattleTimer();
  void BattleHandler(const util::Json& result);
  void _BattleHandler(const util::Json& result);
  void doRestAndFight(double seconds, const std::string& text);
  void onRestAndFightTimer(int count);
  void onDeviceActive();
  void stopAndExit();
  void init();
  // A battle request failed in transport or while its reply was handled.
  void onBattleNetError();

  // --- the replay and its end ---
  void analyseBattleData(const BattleLog& log);
  void onBattleTurnTimer();
  void BattleFinish();

  // --- the special-battle queue ---
  void addPvpBattle(const util::Json& opponent);
  void addPkBoss(int mapid);
  void addPkTower(double tid);
  void addPkAbyss(const std::string& bossName);
  void addPkFriend(const util::Json& fr, const util::Json& unused = nullptr);
  void addCrossBattle(const util::Json& logid);
  void addBattleRecord(const util::Json& data);

  // --- the sweep ---
  void quickBattle();

  // --- the journal ---
  void appendText(const RichMessage& elements);
  void addRichText();
  void adjustRichText();
  BattleJournal& journal() { return *journal_; }
  BattleScreenView* view() { return view_.get(); }
  BattleOffline& offline() { return *offline_; }

  // --- the battlefield and the lower half ---
  void showBattleTips(bool show);
  void showFightTime(int count);
  void showNextBattleWith();
  void changeMap(int mapid);
  void switchChatMode(bool on);
  void showNewChatMessage();
  // The chat switch of the battle settings: 1 connects the chat, 0 closes it.
  void chatSetup(int flag);
  void setChat(ChatUI* chat) { chatUI = chat; }
  BattleStatistics* statistics() { return battleStatisticsUI.get(); }
  void pressStatistics();
  void pressTips();

  // GuideIconOwner: "map" and "quickbattle".
  engine::Node* guideButton(const std::string& key) override;

  // --- fields of the loop ---
  std::string battleState;  // "", "req", "playing", "rest"
  Scheduler::Handle battleTimer = 0;
  int waitCount = 0;
  std::weak_ptr<BattleJournal::Line> waitRichText;
  util::Json BattleData;  // the last result given to the handler
  BattleReply battleReply;  // its payload, decoded
  double battleMaxTime = 0;
  util::Json battleStatisticsData;
  std::function<void()> onShowBattleTips;
  std::optional<NextBattle> nextUserBattle;
  util::Json fuid;
  std::unique_ptr<BattleReplay> replay;
  std::string kindShown;  // the kind picture on img_VS ("" stage battle)
  std::string stateLabel;  // text of lbl_state
  bool stateLabelShown = false;
  bool tipsShown = false;
  int stampShown = 0;  // 0 none, 1 win, 2 loss
  int reqTicks = 0;     // ticks spent in "req"
  int battlesRequested = 0;
  int battlesFinished = 0;
  // Ticks in "req" after which a request counts as lost: the HTTP time-out
  // (15 s) and two seconds of slack, so the transport failure comes first when there is one.
  static constexpr int kReqTimeoutTicks = 17;

  // --- fields of the screen ---
  bool inChatMode = false;
  ChatUI* chatUI = nullptr;
  std::unique_ptr<BattleStatistics> battleStatisticsUI;
  int nextBattleCount = 0;
  int mumbattleStart = 0;
  int type = 0;  // the chat's input mode
  int chatFlag = -1;
  // Whether create() makes the chat of this entry (tests of the loop go without).
  bool withChat = true;

 private:
  void sendBattle(const std::string& cmd, const util::Json& params, bool cbLog);
  void onCbLog(const util::Json& result);
  void kindEffects(const BattleLog& log, const BattleReply& p);
  void winRateTip();
  void bossWinTip();
  void onTickError(const std::string& what);
  std::string enemyLeaderKind() const;

  Client& client_;
  BattleHost* host_ = nullptr;
  std::unique_ptr<ChatUI> ownChat_;
  Map* map_ = nullptr;
  std::unique_ptr<BattleJournal> journal_;
  std::unique_ptr<BattleScreenView> view_;
  std::unique_ptr<BattleOffline> offline_;
  std::shared_ptr<bool> stay_;  // expires at stopAndExit: late replies and timers of the stay drop
  uint64_t reqSeq_ = 0, abandonedSeq_ = 0;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

// This client's battle tab.
BattleUI& battleUI(Client& client);

// The battle subsystem's tabs (the battle and the stage map) and dialogs.
void registerBattle(Client& client);

}  // namespace game
