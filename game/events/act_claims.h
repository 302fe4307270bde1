// The claim pages and packages opened from the event list: a reward set that
// expires (Activity21), the monthly card's daily claim (Activity23), limited
// gem packages (Activity33), attendance with a VIP package (Activity35), seven
// daily pouches (Activity38) and two information pages (Activity39, 44).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/events/act_claims_replies.h"
#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class Button;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

// "보상 소멸 시간：%s": the hour form from an hour up, seconds below; "이벤트 이미 종료" at 0.
std::string act21TimeText(double seconds);

class Activity21 final : public EventDialog {
 public:
  Activity21() : EventDialog("res/ui/Activity21.json", 21, 5) {}
  void onShow() override;
  double time = 0;

 private:
  void build() override;
  ui::Text* time_ = nullptr;
};

class Activity23 final : public EventDialog {
 public:
  Activity23() : EventDialog("res/ui/activity23.json", 23, 5) {}
  void onShow() override;
  void showState(int state);

 private:
  void build() override;
  bool closesOnCharge() const override { return true; }
};

class Activity33 final : public EventDialog {
 public:
  static constexpr double kOncePrice = 1888;
  Activity33() : EventDialog("res/ui/activity33.json", 33, 5) {}
  void onShow() override;
  void buy(int k);
  int mark = 0;
  std::array<int, 5> left{};       // 1-4 used
  std::array<double, 5> price{};   // 1-4 used

 private:
  void build() override;
  void drawStock();
};

class Activity35 final : public EventDialog {
 public:
  Activity35() : EventDialog("res/ui/activity35.json", 35, 5) {}
  void onShow() override;
  void attend(int step);
  void buy();
  int ts = 0, v1 = 0;

 private:
  void build() override;
  void drawSteps();
};

struct Pouch {
  const char* time;
  const char* mesg;
  const char* reward;
};
const std::array<Pouch, 7>& pouches();

class Activity38 final : public EventDialog {
 public:
  Activity38() : EventDialog("res/ui/activity38.json", 38, 5) {}
  void onShow() override;
  void claim(int pouch);
  int realtime = 0;
  std::map<std::string, int> state;

 private:
  void build() override;
  void drawRows();
  ui::Widget::Ptr row_;
  ui::ListView* list_ = nullptr;
};

class Activity39 final : public EventDialog {
 public:
  Activity39() : EventDialog("res/ui/activity39.json", 39, 100) {}
  void onShow() override;

 private:
  void build() override {}
};

class Activity44 final : public EventDialog {
 public:
  Activity44() : EventDialog("res/ui/activity44.json", 44, 100) {}
  void onShow() override;

 private:
  void build() override {}
};

}  // namespace game
