// The roulettes: a wheel of six prize sectors whose pointer turns to the sector
// the server has drawn. "Activity13" gives free spins a day on a wheel of small
// prizes, then the rare table (single spins for 200 gems, ten in a row for
// 1900); its spins earn medals that "Activity13-exchang" trades for four fixed
// rewards. "Activity2001" shows the server's six prizes, free spins, then a
// price that rises with every paid spin, lamps round the wheel and the rune
// fragments gathered.
#pragma once
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/core/rich_element.h"
#include "game/events/event_dialog.h"
#include "game/events/roulette_replies.h"

namespace ui {
class Text;
}

namespace game {

// The wheel: sector s (1-6) is centred at -60 x (s - 1) degrees.
struct Wheel {
  static int centre(int sector) { return -60 * (sector - 1); }
  // A stop angle within the sector, every whole degree equally likely; with
  // splitFirst, sector 1 stops with equal chance in -30..0 or -360..-330.
  static int stopAngle(int sector, bool splitFirst, std::mt19937& rng);
  // The turn from the last stop to the new one after `turns` whole turns.
  static float turnBy(int turns, int stop, int last) {
    return static_cast<float>(-360 * turns + stop - last);
  }
};

class Activity13 final : public EventDialog {
 public:
  static constexpr int kSpinPrice = 200, kTenPrice = 1900, kRareCap = 10;
  Activity13() : EventDialog("res/ui/activity13.json", 13, 0) {}
  void onShow() override;
  // The ten-spin result: the congratulation, a line per prize, the bonus block.
  static RichMessage tenSpinText(Client& c, const util::Json& prizes);

  double exchang = 0;  // medals held, handed to the exchange
  int num = 0;         // the pointer's last stop angle
  double param2 = 0;   // free spins used today
  double param5 = 2;   // free spins a day
  double count = 0;    // the rare table's single spins today

 private:
  void build() override;
  void draw(const Roulette13Info& info);
  void spin(const char* func, int kind);  // kind 0 free, 1 paid, 2 ten
  void stopped(const util::Json& prizes);
  std::mt19937 rng_{std::random_device{}()};
};

class Activity13Exchang final : public EventDialog {
 public:
  static constexpr int kCosts[4] = {10, 30, 50, 100};
  static constexpr int kItems[4] = {10, 9, 11, 8};
  Activity13Exchang() : EventDialog("res/ui/medal_exchang.json", 13, 0, "") {}
  using EventDialog::onShow;
  void onShow(double medals, Activity13* parent);
  void onShow() override {}
  double medals = 0;

 private:
  void build() override;
  void drawRows();
  Activity13* parent_ = nullptr;
};

class Activity2001 final : public EventDialog {
 public:
  Activity2001() : EventDialog("res/ui/activity2001.json", 2001, 0) {}
  void onShow() override;
  // The current gem price of a paid spin.
  static double price(const std::vector<double>& prices, const std::optional<Roulette2001State>& uact);
  // (gathered, target) of the rune progress.
  static std::pair<double, double> runeProgress(const std::vector<double>& runes,
                                                const Roulette2001State& uact);
  // The sector of the reward map whose prize is the spin's first prize (the
  // same item and count), so the wheel stops where the server drew; 0 when
  // no sector holds it (the pointer then stops at the centre angle 0).
  static int sectorOfPrize(const Roulette2001Config& config, int item, double count);

  int confirm = 0;
  int num = 0;
  std::optional<Roulette2001State> uact;
  std::optional<Roulette2001Config> config;

 private:
  void build() override;
  void sendInfo();
  void draw();
  void tapSpin();
  void spin();
  void stopped(const std::vector<std::pair<util::Json, util::Json>>& prizes);
  std::mt19937 rng_{std::random_device{}()};
  ui::Text* priceLabel_ = nullptr;
};

}  // namespace game
