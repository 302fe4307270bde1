/*
 * Runs the country exploration shared by three pages, which differ in layout, request names and
 * two flags. A press on go settles whether the try is free or paid, sends it, books the cost and
 * rewards as soon as the reply comes, then plays a roulette that ends on the country already
 * chosen. The new state is drawn only when the roulette stops. Until then rolling() blocks further
 * tries and gift claims, though a roll left over from an earlier stay does not count.
 */
#include "game/events/act_explore.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/core/reply_lists.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/inventory.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {
namespace {

// The steps come to 12 * 0.2 = 2.4 in all. Each blink in roll() fades 0.1 out and 0.1 in, filling
// one step exactly, so change the two together.
constexpr int kRouletteSteps = 12;
constexpr double kRouletteStep = 0.2;

// The paid-try confirmation of Activity42 and ActLevel_4 holds for the stay in
// the game in which it was given: the next account is asked again.
std::weak_ptr<bool>& markStay(int number) {
  // Function statics outlive the dialog, so closing and reopening the page does not lose the
  // confirmation. Being weak, they do not keep the stay alive.
  static std::weak_ptr<bool> stay42, stay4;
  return number == 42 ? stay42 : stay4;
}

}  // namespace

// One extra try for each VIP group of four, rounded up: VIP 0 gives 2, VIP 1 to 4 give 3, VIP 5
// gives 4. A negative level counts as 0.
int exploreFreeTries(int vip) { return 2 + (std::max(0, vip) + 3) / 4; }

// States are 0 not reached, 1 claimable and 2 claimed, with goals at 3, 6, 9 and 12 countries.
// Seven countries with the first gift claimed give {2, 1, 0, 0}. A goal not reached stays 0 even
// if its gift is flagged as claimed.
std::array<int, 4> exploreMilestones(int countries, const std::array<int, 4>& claimed) {
  std::array<int, 4> out{};
  for (int i = 1; i <= 4; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    out[k] = countries < 3 * i ? 0 : claimed[k] == 1 ? 2 : 1;
  }
  return out;
}

// Returns the lowest claimable milestone counted from 1, leaving 0 free to mean none: {2, 1, 0, 0}
// gives 2.
int exploreNextMilestone(const std::array<int, 4>& states) {
  for (int i = 1; i <= 4; ++i)
    if (states[static_cast<size_t>(i - 1)] == 1) return i;
  return 0;
}

void ExploreDialog::build() {
  onClick("btn_go", [this] { go(); });
  onClick("btn_get", [this] { getGift(); });
}

void ExploreDialog::onShow() {
  send<ExploreInfo>(form_.info, util::Json::array(), exploreInfoReply(), [this](const ExploreInfo& a) {
    if (!ui) return;
    for (int i = 1; i <= kExploreCountries; ++i) child(fmt::format("img_cir_{}", i))->setVisible(false);
    redraw(a.state, a.time);
  });
}

// The fields are brought up to date before the check on ui, so the state is right even with no
// page to draw on. An empty time leaves the time label alone.
void ExploreDialog::redraw(const ExploreState& s, const std::string& time) {
  countryList = s.countries;
  num_country = 0;
  for (int i = 1; i <= kExploreCountries; ++i) {
    const bool reached = countryList[static_cast<size_t>(i - 1)] > 0;
    if (reached) ++num_country;
    if (ui) child(fmt::format("img_{}", i))->setVisible(reached);
  }
  giftState = exploreMilestones(num_country, s.gifts);
  num_times = s.num;
  num_free = exploreFreeTries(client().user().vip);
  // Tries beyond the free ones would make this negative: 5 made with 3 free shows 0.
  num_free_left = std::max(0, num_free - num_times);
  if (!ui) return;
  for (int i = 1; i <= 4; ++i) {
    const int st = giftState[static_cast<size_t>(i - 1)];
    child<ui::ImageView>(fmt::format("Img_type{}", i))
        ->loadTexture(st == 0 ? kRungNotReached : st == 1 ? kRungClaimable : kRungClaimed);
  }
  auto* msg1 = child<ui::Text>("lbl_msg1");
  msg1->setString(fmt::format("이미 도달한 국가 수：{}", num_country));
  if (form_.whiteCount) msg1->setTextColor(colors::White);
  child<ui::Text>("lbl_msg2")->setString(fmt::format("무료 탐색 횟수：{}/{}", num_free_left, num_free));
  if (!time.empty()) child<ui::Text>("lbl_time")->setString(time);
}

bool ExploreDialog::marked() const {
  auto m = markStay(number_).lock();
  return m && m == client().shellService().stayToken().lock();
}

void ExploreDialog::setMarked() { markStay(number_) = client().shellService().stayToken(); }

bool ExploreDialog::rolling() const {
  // The flag alone is not enough: if the stay ended during a roll, it may still be set, and the
  // token check keeps it from blocking the next stay.
  if (!rolling_) return false;
  auto stay = rollStay_.lock();
  return stay && stay == client().shellService().stayToken().lock();
}

void ExploreDialog::go() {
  if (rolling()) return;
  if (num_times < num_free) return sendTry(false);
  // The balance is read when the player agrees, not when the question opens, as it may change in
  // between.
  auto ahead = [this] {
    if (client().user().ug < kExplorePrice) return client().messageManager().show("젬 부족");
    sendTry(true);
  };
  if (form_.askEveryTime)
    return confirmGems("여행 시작", "이번 여행 100젬 소비, 계속 하시겠습니까?", kExplorePrice, false, ahead);
  if (marked()) return ahead();
  confirmGems("탐색 확인", "이번 탐색 시, 100젬 소비.", kExplorePrice, false, [this, ahead] {
    // Marked before the balance check, so agreeing once is enough for this stay even when gems
    // were short.
    setMarked();
    ahead();
  });
}

void ExploreDialog::sendTry(bool paid) {
  // Repeated from go() because a confirmation can be answered after another try has started.
  if (rolling()) return;  // one try at a time
  rolling_ = true;
  rollStay_ = client().shellService().stayToken();
  call<ExploreTry>(
      client(), form_.go, util::Json::array(), client().aliveToken(), exploreTryReply(),
      [this, paid](const Reply<ExploreTry>& r) {
        if (!r) {
          // Failures must reach this branch, hence failuresToDone; otherwise the flag would stay
          // set and block go() and getGift() for the rest of the stay.
          rolling_ = false;
          return client().messageManager().show(r.text());
        }
        // The server has debited and granted: the bag follows at once, the roulette only shows it.
        if (paid) {
          Inventory& bag = client().inventory();
          bag.reduceItem(2, kExplorePrice);
          bag.setNeedRefresh();
          client().messageManager().show(fmt::format("젬 -{}", kExplorePrice));
        }
        // Set before roll(), whose closing step lights this country.
        chooseItem = r->country;
        grantItems(r->rewards, EquipGrantText::LvGrade, false, true);
        roll(r->state);
      },
      CallOptions{.failuresToDone = true});
}

void ExploreDialog::roll(const ExploreState& s) {
  auto blink = [](engine::Node& n, double d) {
    n.stopAllActions();
    n.setVisible(true);
    n.runAction(engine::seq({engine::FadeOut::create(d), engine::FadeIn::create(d)}));
  };
  // The callbacks run after the reply is gone, so they hold copies of the state and of blink, and
  // each checks ui again.
  client().scheduler().schedulePreGlobalWithTime(
      [this, blink](int) {
        if (!ui) return;
        for (int i = 1; i <= kExploreCountries; ++i) child(fmt::format("img_cir_{}", i))->setVisible(false);
        // The remainder starts at 0 and the widget names at 1, hence the + 1.
        const int pick = static_cast<int>(rng_() % kExploreCountries) + 1;
        blink(*child(fmt::format("img_cir_{}", pick)), 0.1);
      },
      kRouletteStep, kRouletteSteps,
      [this, s, blink] {
        // Cleared whether or not the page is still there, so the next try is not held up.
        rolling_ = false;
        if (ui) {
          for (int i = 1; i <= kExploreCountries; ++i) child(fmt::format("img_cir_{}", i))->setVisible(false);
          blink(*child(fmt::format("img_cir_{}", chooseItem)), 0.2);
        }
        redraw(s, "");
      });
}

void ExploreDialog::getGift() {
  // giftState is not renewed until the roulette ends, so a claim during it would go by old
  // milestones.
  if (rolling()) return;
  const int next = exploreNextMilestone(giftState);
  if (next == 0) return client().messageManager().show("수령 가능한 기념품이 없습니다");
  // One press claims one milestone, named "v1" to "v4" in the request.
  send<ExploreGift>(form_.gift, util::Json::array({fmt::format("v{}", next)}), exploreGiftReply(), [this](const ExploreGift& g) {
    grantItems(g.rewards, EquipGrantText::LvGrade, false, true);
    redraw(g.state, "");
  });
}

Activity32::Activity32()
    : ExploreDialog("res/ui/activity32.json", 32, {"getAct32Info", "getAct32Reward", "getAct32Gift", true, true}) {}

// Uses the same requests as Activity32, but asks about gems once per stay instead of at every paid
// try.
Activity42::Activity42()
    : ExploreDialog("res/ui/activity42.json", 42, {"getAct32Info", "getAct32Reward", "getAct32Gift", false, false}) {}

ActLevel4::ActLevel4()
    : ExploreDialog("res/ui/actLevel_4.json", 4,
                    {"getAct20004Info", "getAct20004Reward", "getAct20004Gift", false, false}) {}

}  // namespace game
