// The charge screens: "Charge" (six price rows, the VIP line and the
// first-purchase marks; a press hands the purchase to the platform layer) and
// "ChargeLarge" (a freely chosen amount, which no screen opens).
#pragma once
#include <string>

#include "game/kit/screen_base.h"

namespace ui {
class EditBox;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ConfigData;
struct UgPrice;

// The VIP line of the charge screen and the VIP page: the gems to the next
// level, the bar and the two level labels.
struct VipLine {
  std::string text;  // the plain text of the line
  float percent = 0;
  std::string now, next;
};
VipLine vipLine(const ConfigData& cfg, int vip, double vippay);
void drawVipLine(Client& client, ui::Widget& panel, ui::LoadingBar& bar, ui::Text& now, ui::Text& next);

// The gems text of a price row: "월간 카드" for row 1, else gems and "+bonus" when there is one.
std::string chargeGemsText(int row, const UgPrice& p);

class Charge final : public DialogBase {
 public:
  static constexpr const char* kName = "Charge";
  Charge() : DialogBase("res/ui/vip-charge.json") {}
  void onShow() override;

 private:
  void onLoad() override;
};

class ChargeLarge final : public DialogBase {
 public:
  ChargeLarge() : DialogBase("res/ui/vip-charge-large.json") {}
  void onShow() override {}

 private:
  void onLoad() override;
  ui::EditBox* amount_ = nullptr;
};

}  // namespace game
