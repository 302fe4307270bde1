/*
 * Shows five-rung charge ladders and pays out their claims. The free functions turn a charge total
 * and a stored step into row states; LadderDialog feeds them from the info reply and leaves the
 * look of a row to drawRow, while the form given by each constructor names the calls, fields and
 * rungs. A claim credits its rewards first and then asks for the info again, which redraws the
 * rows. Activity14 goes its own way: it shows one package at a time, and its claim depends on the
 * isget value kept from the last info reply.
 */
#include "game/events/act_ladders.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/events/exchange_replies.h"
#include "game/data/config_data.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

// Counts the thresholds met, a total equal to one included. The count serves as the number of the
// highest rung reached only while the rungs ascend: with rungs 10, 20, 30, 40, 50 a total of 30
// gives 3.
int ladderReached(double total, const LadderRungs& rungs) {
  int n = 0;
  for (double t : rungs)
    if (total >= t) ++n;
  return n;
}

// Reads how many rungs are claimed from a step that may hold the threshold of the last claimed
// rung or, with countSteps, the plain number 1-5. Thresholds are tried first, so a step equal to
// one counts as that rung. Anything else gives 0, which shows nothing as claimed.
int ladderClaimed(double step, const LadderRungs& rungs, bool countSteps) {
  for (int k = 0; k < 5; ++k)
    if (step == rungs[static_cast<size_t>(k)]) return k + 1;
  // The range is tested before the cast, so a huge value is never converted to int; the comparison
  // then rejects fractions such as 2.5.
  if (countSteps && step >= 1 && step <= 5 && step == static_cast<int>(step)) return static_cast<int>(step);
  return 0;
}

// Builds the five row states from two counts. Reached 3 and claimed 1 give claimed, claimable,
// claimable, locked, locked; reached 1 and claimed 2 give one claimed row and four locked ones.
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
  // A form without a call for the reward texts expects the rewards inside the info reply, and the
  // decoder is told to read them there.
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

// Does nothing for a form without this call, as its texts come with the info.
void LadderDialog::GetAllRewardInfo() {
  if (!form_.rewardTexts) return;
  send<LadderRewardLists>(form_.rewardTexts, util::Json::array(), ladderRewardListsReply(),
                                  [this](const LadderRewardLists& l) { showRewardTexts(l); });
}

// Sends no rung number, so the server decides what is paid. The refresh after the grant is what
// moves a row from claimable to claimed on screen.
void LadderDialog::GetGift() {
  const bool stepFirst = form_.rewardTexts != nullptr;  // [1, any, rewards] for 12 and 20
  send<util::Json>(form_.claim, util::Json::array(), stepFirst ? ladderClaimReply() : rewardListReply(),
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
  // The base build wires the claim button; without this call btn_buy would do nothing.
  LadderDialog::build();
  Client& c = client();
  const engine::Color3 brown = colors::Sienna;
  RichMessage m;
  const std::vector<std::vector<const char*>> blocks = {
      {"이벤트 기간 중\n", "매일 일정량의\n", "누적량 달성 시\n", "추가 보상 지급\n"},
      {"매일 누적 충전\n", "5000젬 달성 시\n", "모든 보상 수령\n"},
      {"   매일 0시   \n", "누적 충전 갱신\n"}};
  for (const auto& block : blocks)
    for (size_t i = 0; i < block.size(); ++i) {
      m.push_back(c.RTE(block[i], 18, brown));
      // A blank line follows each text line, small (10) within a block and larger (18) after its
      // last line, which sets the three blocks apart.
      m.push_back(c.RTE("  \n", i + 1 == block.size() ? 18 : 10, brown));
    }
  createRichText(c, *child("pnl_txt"), m);
  // A refusal of the texts is shown (send's rule); they are asked once per creation.
  GetAllRewardInfo();
}

void Activity12::onShow() { Refreshinfo(); }

// The claimed row shows a blank label and its own picture. Claimable and locked rows share one
// picture and differ only in the label's text and colour.
void Activity12::drawRow(int k, RungState s) {
  auto* label = child<ui::Text>(fmt::format("lbl_type{}", k));
  auto* pic = child<ui::ImageView>(fmt::format("img{}", k));
  switch (s) {
    case RungState::Claimed:
      label->setString(" ");
      label->setTextColor(colors::ClaimedGreen);
      pic->loadTexture("res/ui/img_activity/images_13_03.png");
      break;
    case RungState::Claimable:
      label->setString("수령");
      label->setTextColor(colors::ClaimableBlue);
      pic->loadTexture("res/ui/img_activity/images_13_02.png");
      break;
    case RungState::Locked:
      label->setString("미 수령");
      label->setTextColor(colors::Red);
      pic->loadTexture("res/ui/img_activity/images_13_02.png");
      break;
  }
}

// --- Activity20 and Activity28: the chest pictures.

namespace {
// Shared by Activity20 and Activity28, whose rows look alike. As a free function it reaches the
// pictures through the dialog's ui. The first picture tells all three states apart, the second
// only claimed from not claimed.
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
  call<LadderRewardLists>(c, "getAct20AllRewardInfo", util::Json::array(), c.aliveToken(), ladderRewardListsReply(),
                                  [this](const Reply<LadderRewardLists>& r) {
                                    // The reply can come after the layout is gone, and the labels
                                    // may be touched only while ui is set.
                                    if (r && ui) showRewardTexts(*r);
                                  });
  Refreshinfo();
}

void Activity20::drawRow(int k, RungState s) { drawChestRow(*this, client(), k, s); }

// The null entry makes the base class read the reward texts from the info reply and decode a claim
// as a plain reward list. The true lets the step be a rung number 1-5 as well as a threshold.
Activity28::Activity28()
    : LadderDialog("res/ui/activity28.json", 28,
                   {"getAct28Info", "getAct28Reward", nullptr, "v1", "v2", kLadder20, true, EquipGrantText::LvGrade}) {}

void Activity28::drawRow(int k, RungState s) { drawChestRow(*this, client(), k, s); }

}  // namespace game

// --- Activity14: one rung at a time of the charge-point ladder, a package a day.

namespace game {
namespace {

// The fixed package of the top rung: 4000 gems, 8 of item 13 and 2,000,000 gold.
const util::Json& finalPackage() {
  // Built once on first use and handed out by reference. Its entries have the same fields as the
  // server's rewards, so showSlots draws both alike, and its three entries fill the three slots.
  static const util::Json list = util::Json::array({util::Json{{"itemid", 2}, {"count", 4000}},
                                                    util::Json{{"itemid", 13}, {"count", 8}},
                                                    util::Json{{"itemid", 1}, {"count", 2000000}}});
  return list;
}

constexpr engine::Color3 kBrown = colors::Brown;
constexpr int kSlots = 3;

}  // namespace

// Gives the number of packages claimed, 0-5. Step 0 means none and is settled before the
// thresholds are compared; plain rung numbers are not accepted, so a step that matches no
// threshold also gives 0.
int packageClaimed(double step) {
  if (step == 0) return 0;
  return ladderClaimed(step, kLadder14, false);
}

// Converts missing points into gems at ten gems a point: a threshold of 50 with 42 points gives
// 80. Points beyond the threshold give 0 instead of a negative amount.
double packageShortfall(double threshold, double points) { return std::max((threshold - points) * 10, 0.0); }

void Activity14::build() {
  onClick("btn_gift", [this] { GetGift(); });
  for (int n = 1; n <= 2; ++n)
    if (auto* b = optionalChild(fmt::format("btn_g{}", n))) onClick(b, [this, n] { GetCostGift(n); });
}

// Draws one of three views from the reply: all five packages claimed, today's still open, or
// today's already taken. isget and gift are stored first, because GetGift reads isget when the
// button is pressed.
void Activity14::onShow() {
  send<ChargePackageInfo>("getAct14Info", util::Json::array(), act14InfoReply(),
                    [this](const ChargePackageInfo& a) {
                      Client& c = client();
                      isget = a.isget;
                      gift = a.gift;
                      const int claimed = packageClaimed(a.step);
                      child<ui::Text>("lbl_num")->setString("이미 수령한 횟수:" + std::to_string(claimed));
                      child<ui::Text>("Label_55")->setString(a.time);
                      auto* cost1 = child("pnl_cost1");
                      auto* cost2 = child("pnl_cost2");
                      cost1->removeAllChildren(true);
                      // Both panels are emptied on each reply. Only the view for an open package
                      // fills the second one, so an old shortfall would otherwise stay on screen.
                      cost2->removeAllChildren(true);
                      auto* giftButton = child("btn_gift");
                      // The threshold is in charge points and the text speaks of gems, hence the
                      // same factor of ten as in packageShortfall.
                      const std::string next = util::numText(a.threshold * 10);
                      if (claimed >= 5) {
                        createRichText(c, *cost1, {c.RTE("지존 패키지 이미 수령：", 18, kBrown)});
                        setVisible(giftButton, false);
                        showSlots(finalPackage());
                        // Returns early so that the fixed package stays in the slots and the
                        // reply's own rewards are not drawn over it.
                        return;
                      }
                      if (isget == 0) {
                        createRichText(c, *cost1,
                                       {c.RTE("젬 구매 보너스, 지금 구매하세요!", 18, kBrown),
                                        c.RTE(next, 18, colors::Emerald),
                                        c.RTE("젬을 소비하여 수퍼 패키지 수령：", 18, kBrown)});
                        createRichText(
                            c, *cost2,
                            {c.RTE("약간 모자랍니다.", 20, colors::White),
                             c.RTE(util::numText(packageShortfall(a.threshold, a.charge)), 20, colors::Red),
                             c.RTE("젬을 소비하면 수령 가능", 20, colors::White)});
                        // Shown again explicitly, since an earlier reply may have hidden it in
                        // this same layout.
                        setVisible(giftButton, true);
                      } else if (isget == 1) {
                        createRichText(c, *cost1,
                                       {c.RTE("충전 포인트 즉시 발송，내일 충전 포인트", 18, kBrown),
                                        c.RTE(next, 18, colors::Green),
                                        c.RTE("젬을 소비하여 수퍼 패키지 수령：", 18, kBrown)});
                        setVisible(giftButton, false);
                      }
                      showSlots(a.rewards);
                    });
}

// Fills three slots in list order. Slots without a reward lose their icon and texts, so nothing
// from an earlier package remains; rewards past the third are not drawn, and a value that is no
// list clears all three.
void Activity14::showSlots(const util::Json& rewards) {
  Client& c = client();
  for (int i = 1; i <= kSlots; ++i) {
    auto* icon = child<ui::ImageView>(fmt::format("img_th{}", i));
    auto* name = child<ui::Text>(fmt::format("lbl_th{}", i));
    auto* num = child<ui::Text>(fmt::format("lbl_num{}", i));
    const bool has = rewards.is_array() && static_cast<size_t>(i) <= rewards.size();
    setVisible(icon, has);
    if (!has) {
      name->setString("");
      num->setString("");
      continue;
    }
    const util::Json& e = rewards[static_cast<size_t>(i - 1)];
    const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
    loadExternalTexture(c, *icon, fmt::format("res/item/{}.png", id));
    const ItemRow* item = c.configData().item(id);
    // An id missing from the item table leaves the name empty, while the picture and count are
    // still set.
    name->setString(item ? item->name : std::string());
    num->setString(util::numText(util::toNumber(util::field(e, "count"))));
  }
}

// Sends the claim only when isget is 0. A value of 1 is answered with a message and no request.
// After the grant, onShow fetches the new isget, without which a second press would send the claim
// again.
void Activity14::GetGift() {
  if (isget == 1) return client().messageManager().show("금일 충전 포인트 패키지 이미 수령 ");
  if (isget != 0) return;  // before the first reply
  send<util::Json>("getAct14Reward", util::Json::array(), rewardListReply(),
                   [this](const util::Json& rewards) {
                     grantList(rewards);
                     onShow();
                   });
}

// Claims gift n, 1 or 2 from the two buttons, and credits it. Nothing is asked for again
// afterwards, so the panels and slots stay as they were.
void Activity14::GetCostGift(int n) {
  send<util::Json>("getAct14Gift", util::Json::array({n}), rewardListReply(),
                   [this](const util::Json& rewards) { grantList(rewards); });
}

}  // namespace game
