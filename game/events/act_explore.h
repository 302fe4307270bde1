// The world exploration events (Activity32, Activity42 and the level event
// ActLevel_4): twelve countries on a map, free tries a day by VIP level and
// paid tries at 100 gems, a short roulette that lights the country the server
// chose, and four souvenirs at 3, 6, 9 and 12 countries reached.
#pragma once
#include <array>
#include <memory>
#include <random>
#include <string>

#include "game/events/act_explore_replies.h"
#include "game/events/event_dialog.h"

namespace game {

inline constexpr int kExplorePrice = 100;

// Free tries a day: 2 + VIP level / 4 rounded up.
int exploreFreeTries(int vip);
// Milestone i (1-4) at 3*i countries: 0 not reached, 1 claimable, 2 claimed (claimed[i] is v1..v4).
std::array<int, 4> exploreMilestones(int countries, const std::array<int, 4>& claimed);
// The lowest claimable milestone (1-4), 0 when none.
int exploreNextMilestone(const std::array<int, 4>& states);

class ExploreDialog : public EventDialog {
 public:
  struct Form {
    const char* info;
    const char* go;
    const char* gift;
    bool askEveryTime;  // Activity32 asks at every paid try; the others once per stay in the game
    bool whiteCount;    // Activity32 shows the country count in white
  };
  ExploreDialog(std::string layout, int number, Form form) : EventDialog(std::move(layout), number, 5), form_(form) {}
  void onShow() override;
  void go();
  void getGift();

  std::array<double, kExploreCountries> countryList{};
  int num_country = 0;
  std::array<int, 4> giftState{};
  int num_times = 0;
  int num_free = 0;
  int num_free_left = 0;
  int chooseItem = 0;
  // A try's request or roulette is under way in this stay in the game (a
  // roulette cut short by a logout ends silently and blocks nothing after it).
  bool rolling() const;

 protected:
  void build() override;

 private:
  void redraw(const ExploreState& s, const std::string& time);
  void sendTry(bool paid);
  void roll(const ExploreState& s);
  bool marked() const;
  void setMarked();

  Form form_;
  bool rolling_ = false;
  std::weak_ptr<bool> rollStay_;
  std::minstd_rand rng_{32};
};

class Activity32 final : public ExploreDialog {
 public:
  Activity32();
};

class Activity42 final : public ExploreDialog {
 public:
  Activity42();
};

class ActLevel4 final : public ExploreDialog {
 public:
  ActLevel4();
  long long said() const override { return 20004; }
};

}  // namespace game
