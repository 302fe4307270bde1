// The competition tabs: the arena ("pvpUI"), the sky tower ("SkyTower"), the
// endless abyss ("AbyssUI"), the rankings ("RankingUI"), and those still to
// come (cross-server battles, the faction war, team battles with their
// detail), of which what is here is what the shell relies on. The dialogs
// are in arena_dialogs.h (included here for the screens that open them).
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_replies.h"
#include "game/arena/cross_battle_ui.h"
#include "game/arena/gvg_ui.h"
#include "game/arena/influence_ui.h"
#include "game/kit/placeholders.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ImageView;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class PvpUI : public ScreenBase {
 public:
  explicit PvpUI(Client& client) : ScreenBase(client, "res/ui/pvp.json") {}
  // Every switch: the wait is asked again ("getMyPktime") and the own line redrawn.
  void onShow(const util::Json*) override;
  // The next stay starts with no list and the first wait of 300 s.
  void onLeaveGame() override;
  // Reloads the arena list ("getpvp"); a refusal shows the server's text.
  void getPvp();
  void refreshUI();
  void setItemInfo(ui::Widget& row, const util::Json& opponent);
  // A row's challenge button.
  void challenge(const util::Json& opponent);
  // Buys one challenge; with an opponent, queues the fight after the purchase.
  void doBuyPvp(const util::Json* opponent);
  void pressBuy();
  // The own line: level, name, position, power and the position's reward.
  std::string ownLine() const;
  // One tick of the one-second timer.
  void tick();

  // The last "getpvp" reply taken; none before the first.
  std::optional<PvpReply> pvpInfo;
  double pkleft = 300;  // the challenge wait, 300 until the first reply
  int btn_type = 2;     // 1 skips the wait, 2 buys a challenge

 private:
  void onLoad() override;
  void drawOwnLine();
  ui::Text* info_ = nullptr;
  ui::Text* status_ = nullptr;
  ui::Button* buy_ = nullptr;
  ui::ImageView* head_ = nullptr;
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// The floor a tower state opens for a difficulty: its `maxtid`, lowered to the
// largest floor of the tables.
class SkyTower : public ScreenBase {
 public:
  explicit SkyTower(Client& client) : ScreenBase(client, "res/ui/sky-tower.json") {}
  // arg: the whole "getSysPvtOpen" result of the opener.
  void onShow(const util::Json* arg) override;
  // Reloads the floor holders and the player's tower state ("getPvtRank", "getMyPvtInfo").
  void getTowerInfo();
  void setBossInfo(int tid);
  void switchDifficulty(int d);
  void pressDifficulty(int d);
  void leftSkyBoss();
  void rightSkyBoss();
  void beganSkyBoss();
  void pressSweep();
  void saodangAll();
  // The floor-by-floor sweep ("pvtQuickOne" for floors 1 to 13, each reported in an ok
  // alert); no button offers it.
  void saodang();
  void reportOneFloor(const TowerSweepOne& one);
  void resetSkyBoss();
  void tick();

  // 1 when every floor open to the player is in the day's list (an empty list counts as none).
  static int ifAllDone(const TowerState& s);
  int getSaodangCost() const;
  bool checkCanSaodang(int tid) const;
  bool checkIsOver(int tid) const;
  // The skill and reward texts of a floor as the screen writes them.
  std::string skillText(int tid) const;
  std::string rewardText(int tid) const;

  int type = 0;
  util::Json warm;
  int tid = 0, tlv = 0;
  std::optional<TowerState> myinfo;
  std::vector<int> overlist;
  int refreshNum = 0;
  double pvtleft = -1;
  std::map<int, std::string> rank;  // floor holders by tid
  int mark = 0;
  static constexpr int maxtid = 13;
  std::map<int, std::vector<int>> cfg;  // floors by difficulty
  std::map<int, int> cfgmax;            // the largest floor of each difficulty

 private:
  void onLoad() override;
  void applyState(const TowerState& s);
  int maxOf(int d) const;
  int openFloor(int d) const;
  std::map<std::string, ui::Text*> texts_;
  ui::Button* start_ = nullptr;
  ui::Button* sweep_ = nullptr;
  ui::Button* reset_ = nullptr;
  ui::Widget* left_ = nullptr;
  ui::Widget* right_ = nullptr;
  ui::Text* notice_ = nullptr;
  ui::Text* wait_ = nullptr;
  ui::ImageView* boss_ = nullptr;
  ui::Widget* locks_[3] = {};
};

class AbyssUI : public ScreenBase {
 public:
  explicit AbyssUI(Client& client) : ScreenBase(client, "res/ui/abyss.json") {}
  void onShow(const util::Json*) override { draw(); }
  void draw();
  void pressFight();
  // Gems of the paid attempt after `num` attempts today (num of 3 or more).
  static int attemptPrice(long long num);
  // The next floor that is a multiple of ten and its gems.
  static long long rewardFloor(long long level);
  static long long rewardGems(long long level);
  util::Json abyssInfo;  // written by the openers before they switch here
  std::vector<int> skillAry;
  std::string notice;  // the tip drawn last
  static const int COST[5];
  static const char* const NOTICE[5];

 private:
  void onLoad() override;
  void queueFight();
  void showSkillTip(size_t slot, bool show);
  std::mt19937 rng_{std::random_device{}()};  // the tip's draw
  std::map<std::string, ui::Text*> texts_;
  ui::ImageView* boss_ = nullptr;
  ui::Widget* reward_ = nullptr;
  ui::Widget* tips_ = nullptr;
  ui::ImageView* skillIcons_[5] = {};
  ui::Text* skillNames_[5] = {};
};

class RankingUI : public ScreenBase {
 public:
  explicit RankingUI(Client& client) : ScreenBase(client, "res/ui/ranking.json") {}
  void onShow(const util::Json*) override { getRank(); }
  // Loads the rankings ("TopTop").
  void getRank();
  void refreshUI();
  void setItemInfo(ui::Widget& row, const util::Json& leader, int category);
  // The last "TopTop" lists taken; none before the first.
  std::optional<Rankings> rankings;
  std::map<int, util::Json> leaders;  // category -> its leader's row

 private:
  void onLoad() override;
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// This client's competition tabs.
PvpUI& pvpUI(Client& client);
SkyTower& skyTower(Client& client);
AbyssUI& abyssUI(Client& client);

// The fight log of a friendly duel the battle loop has just fought: the duel's
// reply and the friend's uid ("PvfResult" in mailing mode).
void openPvfResult(Client& client, const util::Json& payload, const util::Json& fuid);

// The arena subsystem's tabs and dialogs.
void registerArena(Client& client);

}  // namespace game
