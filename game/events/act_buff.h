// The buff packages and spending rewards: "Activity40" sells three exclusive
// pieces one by one or together as a set, "Activity41" the New Year package
// with red pouches at five steps of gems spent, and "Activity51" grants three
// buff stages as growth points build up. Each refreshes the main screen's
// buff list after a purchase or claim that grants a bonus.
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/core/rich_element.h"
#include "game/events/act_buff_replies.h"
#include "game/events/event_dialog.h"

namespace ui {
class Button;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

class Activity40 final : public EventDialog {
 public:
  static constexpr std::array<int, 4> kPrices = {588, 588, 288, 1188};
  Activity40() : EventDialog("res/ui/activity40.json", 40, 5) {}
  void onShow() override;
  // Piece 1-3 counts as bought unless the last state says 0 for it.
  bool pieceBought(int i) const;
  bool anyPieceBought() const;

 private:
  void build() override;
  void redraw();
  void buy(int offer);
  std::map<std::string, double> state_;
};

class Activity41 final : public EventDialog {
 public:
  struct Step {
    int pouches, spent;
  };
  static constexpr std::array<Step, 5> kSteps = {{{1, 888}, {3, 1888}, {7, 3888}, {12, 5888}, {20, 8888}}};
  static constexpr int kPackagePrice = 158;
  Activity41() : EventDialog("res/ui/activity41.json", 41, 5) {}
  void onShow() override;
  // Whether a purchase of the package was sent in this stay in the game.
  bool packageSent() const;

 private:
  void build() override;
  void redraw(const Act41State& s);
  void claim(int step);
  void buyPackage();
  void sendPackage();
  ui::ListView* list_ = nullptr;
  Act41State state_;
};

class Activity51 final : public EventDialog {
 public:
  static constexpr int kTopPoints = 600;
  Activity51() : EventDialog("res/ui/activity51.json", 51, 5) {}
  void onShow() override;
  // The award and earning texts of a stage 1-3.
  static RichMessage awardText(Client& c, int stage);
  static RichMessage earningText(Client& c, int stage);

 private:
  void build() override;
  void redraw(const Act51Growth& g);
};

}  // namespace game
