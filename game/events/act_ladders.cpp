#include "game/events/act_ladders.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kKeys28[5] = {"10", "50", "100", "300", "500"};

// [1, record, (rewards,) time text]: the total, the step and what comes with them.
struct LadderInfo {
  double total = 0, step = 0;
  std::array<util::Json, 5> rewards;
  bool hasRewards = false;
  std::string time;
};

Decoder<LadderInfo> ladderInfoReply(const char* num, const char* stepField, bool withRewards) {
  return resultRead<LadderInfo>([num, stepField, withRewards](const util::Json& r) {
    LadderInfo a;
    const util::Json& rec = util::at(r, 2);
    if (!rec.is_object()) throw ReplyShapeError("the ladder record is no object");
    a.total = util::toNumber(util::field(rec, num));
    a.step = util::toNumber(util::field(rec, stepField));
    if (withRewards) {
      const util::Json& m = util::at(r, 3);
      if (!m.is_object()) throw ReplyShapeError("the ladder rewards are no object");
      for (size_t k = 0; k < 5; ++k) a.rewards[k] = util::field(m, kKeys28[k]);
      a.hasRewards = true;
      a.time = util::toText(util::at(r, 4));
    } else {
      a.time = util::toText(util::at(r, 3));
    }
    return a;
  });
}

// [1, five entries]: the first element of entry k is rung k's reward list.
Decoder<std::array<util::Json, 5>> rewardTextsReply() {
  return resultRead<std::array<util::Json, 5>>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the reward texts are no list");
    std::array<util::Json, 5> out;
    for (size_t k = 0; k < 5 && k < list.size(); ++k) out[k] = util::at(list[k], 1);
    return out;
  });
}

}  // namespace

int ladderReached(double total, const LadderRungs& rungs) {
  int n = 0;
  for (double t : rungs)
    if (total >= t) ++n;
  return n;
}

int ladderClaimed(double step, const LadderRungs& rungs, bool countSteps) {
  for (int k = 0; k < 5; ++k)
    if (step == rungs[static_cast<size_t>(k)]) return k + 1;
  if (countSteps && step >= 1 && step <= 5 && step == static_cast<int>(step)) return static_cast<int>(step);
  return 0;
}

std::array<RungState, 5> ladderRows(int reached, int claimed) {
  std::array<RungState, 5> out{};
  for (int k = 1; k <= 5; ++k) {
    RungState s = RungState::Locked;
    if (k <= claimed) s = RungState::Claimed;
    else if (k <= reached) s = RungState::Claimable;
    // Drawn in order: a claimed row above the reached count shows locked.
    if (k > reached) s = RungState::Locked;
    out[static_cast<size_t>(k - 1)] = s;
  }
  return out;
}

void LadderDialog::build() {
  onClick("btn_buy", [this] { GetGift(); });
}

void LadderDialog::onShow() { Refreshinfo(); }

void LadderDialog::Refreshinfo() {
  const bool inside = form_.rewardTexts == nullptr;
  send<LadderInfo>(form_.info, util::Json::array(), ladderInfoReply(form_.numField, form_.stepField, inside),
                   [this](const LadderInfo& a) {
                     cost = a.total;
                     step = a.step;
                     child<ui::Text>("lbl_new")->setString(fmt::format("{}젬", util::numText(cost)));
                     child<ui::Text>("Label_55")->setString(a.time);
                     const auto rows = ladderRows(ladderReached(cost, form_.rungs),
                                                  ladderClaimed(step, form_.rungs, form_.countSteps));
                     for (int k = 1; k <= 5; ++k) drawRow(k, rows[static_cast<size_t>(k - 1)]);
                     if (a.hasRewards) showRewardTexts(a.rewards);
                   });
}

void LadderDialog::showRewardTexts(const std::array<util::Json, 5>& lists) {
  for (int k = 1; k <= 5; ++k)
    child<ui::Text>(fmt::format("lbl_msg{}", k))->setString(rewardSummary(lists[static_cast<size_t>(k - 1)]));
}

void LadderDialog::GetAllRewardInfo() {
  if (!form_.rewardTexts) return;
  send<std::array<util::Json, 5>>(form_.rewardTexts, util::Json::array(), rewardTextsReply(),
                                  [this](const std::array<util::Json, 5>& l) { showRewardTexts(l); });
}

void LadderDialog::GetGift() {
  const bool stepFirst = form_.rewardTexts != nullptr;  // [1, any, rewards] for 12 and 20
  send<util::Json>(form_.claim, util::Json::array(),
                   resultRead<util::Json>([stepFirst](const util::Json& r) {
                     const util::Json& l = util::at(r, stepFirst ? 3 : 2);
                     if (!l.is_array()) throw ReplyShapeError("the granted rewards are no list");
                     return l;
                   }),
                   [this](const util::Json& rewards) {
                     grantItems(rewards, form_.equipText);
                     Refreshinfo();
                   });
}

// --- Activity12: daily cumulative charge, its reward texts asked once at creation.

Activity12::Activity12()
    : LadderDialog("res/ui/activity12.json", 12,
                   {"getAct12UgInfo", "getAct12UgReward", "getAct12AllRewardInfo", "act12num", "act12step", kLadder12,
                    false, EquipGrantText::LevelGrade}) {}

void Activity12::build() {
  LadderDialog::build();
  Client& c = client();
  const engine::Color3 brown{160, 82, 45};
  RichMessage m;
  const std::vector<std::vector<const char*>> blocks = {
      {"이벤트 기간 중\n", "매일 일정량의\n", "누적량 달성 시\n", "추가 보상 지급\n"},
      {"매일 누적 충전\n", "5000젬 달성 시\n", "모든 보상 수령\n"},
      {"   매일 0시   \n", "누적 충전 갱신\n"}};
  for (const auto& block : blocks)
    for (size_t i = 0; i < block.size(); ++i) {
      m.push_back(c.RTE(block[i], 18, brown));
      m.push_back(c.RTE("  \n", i + 1 == block.size() ? 18 : 10, brown));
    }
  createRichText(c, *child("pnl_txt"), m);
  // A refusal of the texts is shown (send's rule); they are asked once per creation.
  GetAllRewardInfo();
}

void Activity12::onShow() { Refreshinfo(); }

void Activity12::drawRow(int k, RungState s) {
  auto* label = child<ui::Text>(fmt::format("lbl_type{}", k));
  auto* pic = child<ui::ImageView>(fmt::format("img{}", k));
  switch (s) {
    case RungState::Claimed:
      label->setString(" ");
      label->setTextColor({46, 139, 87});
      pic->loadTexture("res/ui/img_activity/images_13_03.png");
      break;
    case RungState::Claimable:
      label->setString("수령");
      label->setTextColor({30, 144, 255});
      pic->loadTexture("res/ui/img_activity/images_13_02.png");
      break;
    case RungState::Locked:
      label->setString("미 수령");
      label->setTextColor({255, 0, 0});
      pic->loadTexture("res/ui/img_activity/images_13_02.png");
      break;
  }
}

// --- Activity20 and Activity28: the chest pictures.

namespace {
void drawChestRow(LadderDialog& d, Client& c, int k, RungState s) {
  auto* type = ui::child<ui::ImageView>(d.ui.get(), fmt::format("Img_type{}", k));
  auto* pic = ui::child<ui::ImageView>(d.ui.get(), fmt::format("img{}", k));
  (void)c;
  const char* a = s == RungState::Claimed ? kRungClaimed : s == RungState::Claimable ? kRungClaimable : kRungNotReached;
  const char* b = s == RungState::Claimed ? "res/ui/img_activity/images_23_04.png" : "res/ui/img_activity/images_23_03.png";
  type->loadTexture(a);
  pic->loadTexture(b);
}
}  // namespace

Activity20::Activity20()
    : LadderDialog("res/ui/Activity20.json", 20,
                   {"getAct20UgInfo", "getAct20UgReward", "getAct20AllRewardInfo", "act20num", "act20step", kLadder20,
                    false, EquipGrantText::LvGrade}) {}

void Activity20::onShow() {
  // The texts on every showing, before the info; a refusal of them is dropped.
  Client& c = client();
  call<std::array<util::Json, 5>>(c, "getAct20AllRewardInfo", util::Json::array(), c.aliveToken(), rewardTextsReply(),
                                  [this](const Reply<std::array<util::Json, 5>>& r) {
                                    if (r && ui) showRewardTexts(*r);
                                  });
  Refreshinfo();
}

void Activity20::drawRow(int k, RungState s) { drawChestRow(*this, client(), k, s); }

Activity28::Activity28()
    : LadderDialog("res/ui/activity28.json", 28,
                   {"getAct28Info", "getAct28Reward", nullptr, "v1", "v2", kLadder20, true, EquipGrantText::LvGrade}) {}

void Activity28::drawRow(int k, RungState s) { drawChestRow(*this, client(), k, s); }

}  // namespace game
