/*
 * Drives the dialogs of two spending events from the server's replies. Activity43 asks for a state
 * record when shown and draws the total and the milestone pictures from it; its claim reply
 * carries a fresh record that goes through the same redraw before the items are granted. Activity7
 * turns the gems spent and the claimed step into two rung counts, from which the bar and the marks
 * follow. It keeps the reached count between replies, because a later claim reply is checked
 * against it.
 */
#include "game/events/act_spending.h"

#include <fmt/format.h>

#include <algorithm>

#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

const char* spendingPicture(long long state, double total, double milestone) {
  // State 1 wins whatever the total. With state 0, a total of 500 against a milestone of 500 is
  // already claimable, while 499 is not reached.
  if (state == 1) return kRungClaimed;
  if (state == 0 && total >= milestone) return kRungClaimable;
  return kRungNotReached;
}

// --- Activity43

void Activity43::build() {
  onClick("btn_get", [this] { getReward(); });
}

void Activity43::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<SpendingRecord>("getAct43Info", util::Json::array(), act43InfoReply(),
                       [this](const SpendingRecord& r) { refreshInfo(r); });
}

void Activity43::refreshInfo(const SpendingRecord& r) {
  if (r.hasTotal) total = r.total;
  child<ui::Text>("lbl_total")->setString(fmt::format("현재 이미 소비：{}젬", util::numText(total)));
  for (int k = 1; k <= 7; ++k) {
    auto it = r.state.find(k);
    // A milestone that the record leaves out gets -1, which is neither 0 nor 1, so it shows as not
    // reached even when the total has passed it.
    const long long state = it == r.state.end() ? -1 : it->second;
    child<ui::ImageView>(fmt::format("img_state{}", k))
        ->loadTexture(spendingPicture(state, total, kAct43Milestones[static_cast<size_t>(k - 1)]));
  }
}

void Activity43::getReward() {
  send<SpendingClaim>("getAct43Reward", util::Json::array(), act43RewardReply(),
                      [this](const SpendingClaim& c) {
                        refreshInfo(c.record);
                        grantItems(c.rewards, EquipGrantText::LevelGrade);
                      });
}

// --- Activity7

int spendingClaimed(double step) {
  int n = 0;
  for (double t : kLadder7)
    if (step >= t) ++n;
  return n;
}

float spendingBarHeight(int reached) {
  // The layout's marks of the rungs, from the bottom of the bar.
  constexpr std::array<float, 6> kMarks = {0, 22, 83, 175, 290, 402};
  // The clamp keeps the index inside the six marks: 3 rungs give 175, a negative count gives 0 and
  // anything above 5 gives 402.
  return kMarks[static_cast<size_t>(std::clamp(reached, 0, 5))];
}

std::array<SpendMark, 5> spendingMarks(int reached, int claimed) {
  std::array<SpendMark, 5> out{};
  for (int k = 1; k <= 5; ++k) {
    SpendMark m = SpendMark::Yes;
    if (k <= claimed) m = SpendMark::No;
    // This test comes last so that it overrides the claimed mark. Reached 3 and claimed 1 give No,
    // Yes, Yes, None, None; claimed 4 with reached 3 still leaves rung 4 without a mark.
    if (k > reached) m = SpendMark::None;
    out[static_cast<size_t>(k - 1)] = m;
  }
  return out;
}

void Activity7::build() {
  onClick("btn_ok", [this] { GetGift(); });
  // The marks only show a rung's state.
  for (int k = 1; k <= 5; ++k) {
    child<ui::Widget>(fmt::format("Button_yes_{}", k))->setTouchEnabled(false);
    child<ui::Widget>(fmt::format("Button_no_{}", k))->setTouchEnabled(false);
  }
}

void Activity7::showMark(int k, SpendMark m) {
  // The two buttons are set independently, so None hides both.
  setVisible(child(fmt::format("Button_yes_{}", k)), m == SpendMark::Yes);
  setVisible(child(fmt::format("Button_no_{}", k)), m == SpendMark::No);
}

void Activity7::onShow() {
  send<GrowInfo>("getCostUgActInfo", util::Json::array(), costUgInfoReply(),
                 [this](const GrowInfo& a) {
                   child<ui::Text>("Labe_txt")
                       ->setString(fmt::format("금일 누적 소비：\n{}젬", util::numText(a.record.num)));
                   child<ui::Text>("Label_209")->setString(a.time);
                   reached = ladderReached(a.record.num, kLadder7);
                   auto* bar = child<ui::Widget>("Image_pbr");
                   bar->setContentSize({90, spendingBarHeight(reached)});
                   setVisible(child("Image_full"), reached == 5);
                   const auto marks = spendingMarks(reached, spendingClaimed(a.record.step));
                   for (int k = 1; k <= 5; ++k) showMark(k, marks[static_cast<size_t>(k - 1)]);
                 });
}

void Activity7::GetGift() {
  send<GrowClaim>("getCostUgActReward", util::Json::array(), costUgRewardReply(),
                  [this](const GrowClaim& c) {
                    if (c.rewards.is_array()) grantList(c.rewards);
                    // The rewards are granted before this check, so leaving early skips only the
                    // redraw. Until an info reply has set reached it is 0, and then every claim
                    // leaves here.
                    const int r = spendingClaimed(c.record.step);
                    if (r < 1 || r > reached) return;  // the screen keeps what it shows
                    showMark(r, SpendMark::No);
                    // The claimed mark changes at once; the new request then redraws the amount,
                    // bar and marks from the server's record.
                    onShow();
                  });
}

}  // namespace game
