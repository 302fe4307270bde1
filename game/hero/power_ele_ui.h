// Element power ("PowerEle"): the upgrade tab raises one of the four elements a
// level for its crystals and gold, up to the cap of the hero's level; the
// research tab earns crystals, free a few times a day by VIP level and then for
// gems at a rising price; the exchange tab turns 5000 crystals of one element
// into 2500 of another.
#pragma once
#include <array>
#include <memory>

#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class Layout;
class Text;
class Widget;
}  // namespace ui

namespace game {

class PowerEle final : public DialogBase {
 public:
  PowerEle() : DialogBase("res/ui/powerEle.json") {}
  // Sends "getMyElement"; its success shows the upgrade tab for fire.
  void onShow() override;

  void showUpgrade(int element);
  void showResearch();
  void showExchange(int source);
  void upgrade();
  void freeResearch();
  void gemResearch();
  void exchange(int offer);

  int chosen = 1;       // the element of the upgrade tab
  int source = 1;       // the exchange tab's source element, kept between openings
  int tab = 0;          // 0 upgrade, 1 research, 2 exchange
  int freeUsed = 0;     // today's free researches
  int gemUsed = 0;      // today's gem researches
  bool studyMark = false;  // the 1200-gem question has been answered (for the whole run)

 private:
  void onLoad() override;
  void selectTab(int t);
  double crystals(int element) const;
  // The three target elements offered for the source, in element order.
  std::array<int, 3> targets() const;
  void research(int kind, int price);

  std::array<::ui::Button*, 3> tabs_{};
  Tabs tabStrip_;  // the look of the tabs above
  std::array<::ui::Widget*, 3> panels_{};
  std::array<::ui::Button*, 4> elementButtons_{};
  std::array<::ui::Button*, 4> sourceButtons_{};
  std::array<::ui::Text*, 20> info_{};  // lbl_info1 ... lbl_info17 by number
  ::ui::Text* noPreview_ = nullptr;
  ::ui::Text* gemPrice_ = nullptr;
  std::array<::ui::Text*, 4> crystalCounts_{};
  std::array<::ui::Widget*, 3> offers_{};
};

}  // namespace game
