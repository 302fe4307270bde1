// The main screen ("mainUI"): the player summary, the server clock, the win
// rate, the running buffs, the red dots of gifts, mail, guild, friends and
// events, and the feature buttons with their gates; the question that leads
// out of the game and the pop-ups after a won battle.
#pragma once
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/shell/game_ui.h"

namespace ui {
class Widget;
}

namespace game {

// "서버 시간 %s:%s" for server time s (seconds) in the given zone (hours).
std::string serverClockText(double s, double zone);
// floor(100 (exp - min) / (max - min)), clamped to 0..100; a level without a
// span (max <= min) shows a full bar.
int expBarPercent(double exp, double min, double max);

class MainUI : public TabScreen, public GuideIconOwner {
 public:
  MainUI(Client& client, GameUI& game) : client_(client), game_(game) { guideClient_ = &client; }
  void create() override;
  void onShow(const util::Json*) override { refreshUinfoDisplay(); }
  void refreshUinfoDisplay();
  void refreshTime();
  void showImg();
  void showBuff();
  void tapBuffPanel();
  void setBattleRate(double rate);
  void battleFinish(double gold, double exp);
  void exitGame();

  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;
  void removeGuideIcon(const std::string& key) override;
  bool checkGuideIcon(const std::string& key) override;

  // The feature buttons, as their taps do them.
  void tap(const std::string& button);

  std::vector<UserBuff> buffList;
  bool hasBuffList = false;
  bool openDialog = false;
  std::optional<double> battleWinRate;
  engine::Color3 rateColor{255, 255, 255};

  // The buff requests: one in flight at a time; after a refusal or a failure
  // the clock waits before it asks again.
  bool buffInFlight = false;
  double buffInFlightSince = 0;
  double buffRetryAt = 0;     // server seconds; no clock-driven request before it
  double buffBackoff = 0;     // the current wait after a refusal (0: none)
  static constexpr double kBuffBackoffFirst = 10;
  static constexpr double kBuffBackoffMax = 300;
  static constexpr double kBuffInFlightLimit = 60;

 private:
  ::ui::Widget* w(const std::string& name) const;
  void showMark(const std::string& name, bool on);
  double serverNow() const;
  void onGiftInfo(const util::Json& r);
  void onMyClubRedDot(const util::Json& r);
  void onFriendReqlist(const util::Json& r);
  void onUserBuff(const util::Json& r);
  void buffFailed();
  void tapUnion();
  void tapGrp();
  void tapSky();
  void tapManor();

  Client& client_;
  GameUI& game_;
};

}  // namespace game
