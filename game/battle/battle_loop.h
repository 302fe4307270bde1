// The endless battle loop, without a screen.
//
// One repeating one-second timer drives it from the start of a stay in the
// game (the battle tab's creation) to the logout: idle -> "req" (a battle
// request is out) -> "playing" (one action per tick) -> "rest" (a countdown
// line in the journal) -> idle and the next request. Every reply is applied
// whenever it arrives. A request that gets no usable answer (a transport
// failure, an envelope the server refused, a body that is not JSON) rests
// 30 s with "네트워크 오류.." and asks again; so does one that gets no answer
// within the HTTP time-out (15 s), so the loop never stays in "req".
//
// The loop keeps its journal lines in its BattleJournal (the tab gives the
// journal an area to draw them in); everything else it shows goes through
// BattleLoopView, which may be absent (tests, tools: the picture steps are
// skipped). Grants and the screens a battle's kind refreshes go through
// BattleHost; the stage battles are fought on the stage map's `mapid`.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_journal.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_queue.h"
#include "game/battle/battle_replay.h"
#include "game/battle/battle_replies.h"
#include "game/core/reply.h"
#include "game/core/rich_element.h"
#include "game/core/timers.h"
#include "util/json.h"

namespace game {

class BattleHost;
class BattleOffline;
class Client;
class Map;

// Where the loop stands between two ticks.
enum class BattleState {
  Idle,        // no battle: the next request goes out at the next chance
  Requesting,  // a battle request is out
  Playing,     // the battle is replayed, one action per tick
  Resting,     // the countdown before the next request
};
// The state's name in log lines: "", "req", "playing", "rest".
const char* battleStateName(BattleState state);
std::ostream& operator<<(std::ostream& out, BattleState state);

// What the loop shows besides its journal. Every method has an empty default.
class BattleLoopView : public ReplayView {
 public:
  // The kind picture on the battlefield (kindPicture of the battle's kind).
  virtual void setKindPicture(const std::string& path) {}
  // The label naming the battle queued next.
  virtual void showStateLabel(bool shown, const std::string& text) {}
  // The result stamp: 0 none, 1 win, 2 loss.
  virtual void showStamp(int stamp) {}
  // The tips button (a win-rate or a boss tip waits behind it).
  virtual void showTips(bool show) {}
  // The rest's seconds over the battlefield (count > 0), or the picture of its end.
  virtual void fightTime(int count, bool pulse) {}
  // The picture of the battle coming after the rest ("" removes it); hidden when hiddenPicture.
  virtual void setNextPicture(const std::string& path, bool hiddenPicture) {}
  // The name of the stage the battles are fought on.
  virtual void setMapName(const std::string& name) {}
  // The statistics overlay, when it is open: the server's new figures, or "---" after the stage moved on.
  virtual void setStatistics(const BattleStats& stat) {}
  virtual void resetStatistics() {}
};

class BattleLoop {
 public:
  // Rewards and screens go through the host the game shell offers unless one is set.
  explicit BattleLoop(Client& client);
  ~BattleLoop();
  BattleLoop(const BattleLoop&) = delete;
  BattleLoop& operator=(const BattleLoop&) = delete;

  // The host and the map are not owned; they outlive the loop.
  void setHost(BattleHost* host) { host_ = host; }
  BattleHost& host();
  void setMap(Map* map) { map_ = map; }
  // The stage map that holds the current stage (the client's unless one was set).
  Map& stageMap();
  int currentStage();
  // The view is not owned; null shows nothing.
  void setView(BattleLoopView* view) { view_ = view; }
  BattleLoopView* view() const { return view_; }

  // --- the loop ---
  // Starts the one-second timer for a new stay.
  void start();
  void startNextBattle();
  void onBattleTimer();
  void BattleHandler(const BattleResult& result);
  void _BattleHandler(const BattleResult& result);
  void doRestAndFight(double seconds, const std::string& text);
  void onRestAndFightTimer(int count);
  void onDeviceActive();
  // The logout: the timer stops, the journal empties, late replies and timers of the stay drop.
  void stopAndExit();
  void init();
  // A battle request had no usable answer.
  void onBattleNetError();

  // --- the replay and its end ---
  void analyseBattleData(std::shared_ptr<const BattleLog> log);
  void onBattleTurnTimer();
  void BattleFinish();

  // --- the special-battle queue ---
  void addPvpBattle(const util::Json& opponent);
  void addPkBoss(int mapid);
  void addPkTower(double tid);
  void addPkAbyss(const std::string& bossName);
  void addPkFriend(const util::Json& fr);
  void addCrossBattle(const util::Json& logid);
  void addBattleRecord(const util::Json& data);

  // --- the sweep ---
  void quickBattle();
  BattleOffline& offline() { return *offline_; }

  // --- what it shows ---
  void appendText(const RichMessage& elements);
  BattleJournal& journal() { return journal_; }
  void showBattleTips(bool show);
  void showFightTime(int count);
  void showNextBattleWith();
  void changeMap(int mapid);
  void pressTips();

  // --- its state ---
  BattleState battleState = BattleState::Idle;
  Scheduler::Handle battleTimer = 0;
  int waitCount = 0;
  std::weak_ptr<BattleJournal::Line> waitRichText;
  BattleResult BattleData;  // the last result given to the handler (a sweep's report excepted)
  BattleReply battleReply;  // the payload of the battle being replayed, without its log (the replay holds it typed)
  double battleMaxTime = 0;
  std::optional<BattleStats> battleStatisticsData;
  std::function<void()> onShowBattleTips;
  std::optional<NextBattle> nextUserBattle;
  util::Json fuid;
  std::unique_ptr<BattleReplay> replay;
  std::string kindShown;   // the kind picture shown ("" stage battle)
  std::string stateLabel;  // the text of the queued-battle label
  bool stateLabelShown = false;
  bool tipsShown = false;
  int stampShown = 0;  // 0 none, 1 win, 2 loss
  int reqTicks = 0;    // ticks spent requesting
  // Whether the player info and the bag are to be read anew before the next battle.
  bool resyncPending() const { return resyncPending_; }
  int battlesRequested = 0;
  int battlesFinished = 0;
  int nextBattleCount = 0;
  int mumbattleStart = 0;
  // Ticks requesting after which a request counts as lost: the HTTP time-out
  // (15 s) and two seconds of slack, so the transport failure comes first when there is one.
  static constexpr int kReqTimeoutTicks = 17;

 private:
  void sendBattle(const std::string& cmd, const util::Json& params, bool cbLog);
  void onBattleReply(uint64_t seq, bool cbLog, const Reply<BattleResult>& reply);
  void onCbLog(const BattleResult& result);
  void queue(NextBattle next, const std::string& label);
  void kindEffects(const BattleLog& log, const BattleReply& p);
  void winRateTip();
  void bossWinTip();
  void onTickError(const std::string& what);

  Client& client_;
  BattleHost* host_ = nullptr;
  Map* map_ = nullptr;
  BattleLoopView* view_ = nullptr;
  BattleJournal journal_;
  std::unique_ptr<BattleOffline> offline_;
  std::shared_ptr<bool> stay_;  // expires at stopAndExit: late replies and timers of the stay drop
  uint64_t reqSeq_ = 0, abandonedSeq_ = 0;
  // A battle request ended without a usable answer (or its result could not
  // be applied): the server's gold and items may differ from the shown ones
  // until the host has read them anew, which the next battle waits for.
  bool resyncPending_ = false;
};

}  // namespace game
