// The item exchanges: an event currency traded for fixed rewards.
//   Activity2     gnome tears for four rewards (the layout shows the prices)
//   Activity29    Christmas tickets for two exchanges, and one package per ten
//   Activity36    roses for seven rewards
//   Activity56    outings (free a few times a day by VIP, then for gems) that
//                 bring coupons, spent in Activity56_1 on seven rewards
#pragma once
#include <optional>
#include <string>

#include "game/events/event_dialog.h"
#include "game/events/exchange_replies.h"

namespace ui {
class ScrollView;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

// A fixed exchange row: its price in the event's currency and its reward text.
struct ExchangeRow {
  int cost;
  const char* reward;
};
// The seven rose exchanges and the seven coupon exchanges, top to bottom.
const ExchangeRow* roseRows();
const ExchangeRow* couponRows();
inline constexpr int kExchangeRows = 7;
// The free outings a day at a VIP level: (vip + 1) / 3 rounded up.
int freeOutings(int vip);
inline constexpr int kOutingPrice = 150;

class Activity2 final : public EventDialog {
 public:
  Activity2() : EventDialog("res/ui/activity2.json", 2, 10) {}
  void onShow() override;

 private:
  void build() override;
  void exchange(int itemid);
  void showTears(const std::string& tears);
  ui::Text* left_ = nullptr;
  ui::Text* time_ = nullptr;
};

class Activity29 final : public EventDialog {
 public:
  Activity29() : EventDialog("res/ui/activity29.json", 29, 5) {}
  void onShow() override;
  // The record of the last reply; none before the first.
  const std::optional<TicketRecord>& tickets() const { return tickets_; }

 private:
  void build() override;
  void redraw();
  void claim(int kind);
  std::optional<TicketRecord> tickets_;
  std::string time_;
};

class Activity36 final : public EventDialog {
 public:
  Activity36() : EventDialog("res/ui/activity36.json", 36, 5) {}
  void onShow() override;
  long long roses() const { return roses_; }

 private:
  void build() override;
  void drawRows();
  void exchange(int row);
  long long roses_ = 0;
  ui::ScrollView* list_ = nullptr;
};

class Activity56 final : public EventDialog {
 public:
  Activity56() : EventDialog("res/ui/activity56.json", 56, 0) {}
  void onShow() override;
  const OutingRecord& outing() const { return outing_; }

 private:
  void build() override;
  void redraw();
  void play();
  void go(bool paid);
  OutingRecord outing_;
  std::string title_;
};

class Activity56_1 final : public EventDialog {
 public:
  Activity56_1() : EventDialog("res/ui/activity56_1.json", 56, 0) {}
  using EventDialog::onShow;
  void onShow(const OutingRecord& outing, const std::string& title);
  const OutingRecord& outing() const { return outing_; }

 private:
  void build() override;
  void redraw();
  void exchange(int row);
  OutingRecord outing_;
  ui::ListView* list_ = nullptr;
};

}  // namespace game
