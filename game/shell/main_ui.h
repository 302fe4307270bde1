// The main screen ("mainUI"): the player summary, the server clock, the win
// rate, the running buffs, the red dots of gifts, mail, guild, friends and
// events, and the feature buttons with their gates; the question that leads
// out of the game and the pop-ups after a won battle.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/data/colors.h"
#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "game/shell/game_ui.h"
#include "game/shell/shell_replies.h"

namespace ui {
class ImageView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

struct GiftInfo;

// "서버 시간 %s:%s" for server time s (seconds) in the given zone (hours).
std::string serverClockText(double s, double zone);
// floor(100 (exp - min) / (max - min)), clamped to 0..100; a level without a
// span (max <= min) shows a full bar.
int expBarPercent(double exp, double min, double max);

class MainUI : public ScreenBase, public GuideIconOwner {
 public:
  MainUI(Client& client, GameUI& game)
      : ScreenBase(client, "res/ui/main-main.json"), client_(client), game_(game) {
    guideClient_ = &client;
  }
  void onShow(const util::Json*) override {
    refreshUinfoDisplay();
    showClock();
  }
  void refreshUinfoDisplay();
  void refreshTime();
  // Writes the server's time on the clock line; only while the tab is shown
  // (each text set is measured with the font), and again when it is shown.
  void showClock();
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
  engine::Color3 rateColor = colors::White;

  // The buff requests: one in flight at a time; after a refusal or a failure
  // the clock waits before it asks again.
  bool buffInFlight = false;
  double buffInFlightSince = 0;
  double buffRetryAt = 0;     // server seconds; no clock-driven request before it
  double buffBackoff = 0;     // the current wait after a refusal (0: none)
  // The end time the clock last asked for a fresh list at. The clock asks
  // once per ended buff: a fresh list that still holds it (the server's clock
  // a little behind, or a bonus it keeps) is not asked for again every second;
  // a buff that ends later asks once more.
  double buffAskedAt = -1;
  static constexpr double kBuffBackoffFirst = 10;
  static constexpr double kBuffBackoffMax = 300;
  static constexpr double kBuffInFlightLimit = 60;

 private:
  void onLoad() override;
  double serverNow() const;
  void onGiftInfo(const Reply<GiftInfo>& r);
  void onMyClubRedDot(const Reply<MyClub>& r);
  void onUserBuff(const Reply<UserBuffs>& r);
  void buffFailed();
  void tapUnion();
  void tapGrp();
  void tapSky();
  void tapManor();

  Client& client_;
  GameUI& game_;
  // The widgets of this stay's layout (valid while ui is set).
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* gems_ = nullptr;
  ::ui::Text* level_ = nullptr;
  ::ui::Text* userName_ = nullptr;
  ::ui::Text* vip_ = nullptr;
  ::ui::Text* time_ = nullptr;
  ::ui::Text* rate_ = nullptr;
  ::ui::Text* map_ = nullptr;
  ::ui::LoadingBar* expBar_ = nullptr;
  ::ui::Widget* expBack_ = nullptr;
  ::ui::ImageView* jobIcon_ = nullptr;
  ::ui::ImageView* head_ = nullptr;
  ::ui::Widget* mailMark_ = nullptr;
  ::ui::Widget* giftMark_ = nullptr;
  ::ui::Widget* moreMark_ = nullptr;
  ::ui::Widget* unsignMark_ = nullptr;
  ::ui::Widget* activityMark_ = nullptr;
  ::ui::Widget* manor_ = nullptr;
  ::ui::Widget* furnace_ = nullptr;
  ::ui::Widget* shop_ = nullptr;
  ::ui::Widget* arena_ = nullptr;
  ::ui::Widget* abyss_ = nullptr;
  std::array<::ui::Widget*, 6> buffFrames_{};
  std::array<::ui::ImageView*, 6> buffIcons_{};
};

}  // namespace game
