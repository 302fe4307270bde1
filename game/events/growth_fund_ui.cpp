/*
 * Shows the fund's state and its list of rungs, and sends the purchase and the claims. Opening the
 * window asks for the info; the reply sets type, allreward and info, and then GetAllRewardInfo
 * rebuilds the rows from them. A row gets the claiming form when the fund is bought, otherwise a
 * form whose button only asks to buy first. Claims go by hero level, with level 0 standing for the
 * purchase bonus, while the record keeps rungs under "v1", "v2" and so on, and the bonus under
 * "ts".
 */
#include "game/events/growth_fund_ui.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kBuyFirst = "성장기금을 우선 구매해주세요.o(-.-)o";
constexpr const char* kClaimed = "이미 수령";
constexpr engine::Color3 kGreen = colors::Green;
constexpr engine::Color3 kPurple = colors::DeepPurple;
constexpr engine::Color3 kYellow = colors::PureYellow;

// Rungs count from 1, so k = 1 gives level 15 and k = 2 gives level 20; k = 0 would give 10, which
// is no rung.
int rungLevel(int k) { return 10 + 5 * k; }

}  // namespace

// At level 27 with ten rungs, (27 - 10) / 5 gives 3, so rungs 1 to 3 are looked at; with "v1"
// already claimed the result is {20, 25}. Below level 15 the result is empty. The values returned
// are hero levels, not rung numbers, because that is what the claim call takes.
std::vector<int> fundRungsToClaim(int ulv, int numreward, const std::map<std::string, int>& record) {
  std::vector<int> out;
  const int m = std::min(ulv >= 10 ? (ulv - 10) / 5 : 0, numreward);
  for (int k = 1; k <= m; ++k) {
    auto it = record.find(fmt::format("v{}", k));
    if (it == record.end() || it->second == 0) out.push_back(rungLevel(k));
  }
  return out;
}

void Activity24::build() {
  // Kept as a template: GetAllRewardInfo clones it for each rung and never puts it in the list
  // itself.
  row_ = client().layouts().load("res/ui/activity24_item.json");
  list_ = child<ui::ListView>("list_item");
  onClick("btn_buy", [this] { BuyFund(); });
  onClick("btn_get", [this] {
    if (type != 1) return client().messageManager().show(kBuyFirst);
    GetGift(0, nullptr);
  });
  onClick("btn_allget", [this] { GetAllGift(); });
}

void Activity24::onShow() { getInfo(); }

void Activity24::getInfo() {
  Client& c = client();
  call<Act24Info>(c, "getAct24Info", nullptr, c.aliveToken(), act24InfoReply(), [this](const Reply<Act24Info>& r) {
    if (!ui) return;
    Client& c = client();
    loadExternalTexture(c, *child<ui::ImageView>("img_gift1"), "res/item/4.png");
    loadExternalTexture(c, *child<ui::ImageView>("img_gift2"), "res/item/13.png");
    auto* buy = child<ui::Button>("btn_buy");
    auto* get = child("btn_get");
    auto* have = child<ui::Text>("lbl_have");
    if (r && r->type == 1) {
      type = 1;
      allreward = r->rewards;
      info = r->record;
      hasInfo = true;
      buy->setTitleText("이미 구매");
      // A missing key reads as 0 through operator[], so a record without "ts" counts as an
      // unclaimed bonus.
      const bool bonus = info["ts"] == 0;
      setVisible(*get, bonus);
      have->setVisible(!bonus);
      if (!bonus) have->setString(kClaimed);
    } else if (r) {
      // Not bought: the rewards are still taken so that the rungs can be shown, but the record is
      // left alone.
      type = 0;
      allreward = r->rewards;
      buy->setTitleText("구매");
      setVisible(*get, false);
      have->setVisible(true);
      have->setString("미활성");
    }
    // Also runs after a failed reply; the list is then redrawn from the values held before.
    GetAllRewardInfo();
  });
}

void Activity24::GetAllRewardInfo() {
  if (!row_ || !list_) return;
  numreward = static_cast<int>(allreward.size());
  list_->removeAllItems();
  for (int k = 1; k <= numreward; ++k) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(row_->clone());
    // The name carries the level, such as "rung_15" for k = 1, and GetGift looks the row up by it,
    // so it must stay unique within the list.
    row->setName(fmt::format("rung_{}", rungLevel(k)));
    if (type == 1 && hasInfo) setItemInfo(*row, k);
    else setItemInfo2(*row, k);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
}

void Activity24::drawRung(ui::Widget& row, int level) {
  auto it = allreward.find(level);
  // The levels are derived from the rung number, not read from the map, so a level without a
  // reward leaves the row's template contents as they are.
  if (it == allreward.end()) return;
  Client& c = client();
  loadExternalTexture(c, *child<ui::ImageView>(&row, "img_gift"), "res/item/2.png");
  child<ui::Text>(&row, "lb_lvgift")->setString(fmt::format("{}레벨 성장기금", level));
  auto* panel = child(&row, "pnl_gift");
  panel->removeAllChildren(true);
  createRichText(c, *panel,
                 {c.RTE("도달", 20, kWhiteText), c.RTE(std::to_string(level), 20, kGreen),
                  c.RTE("즉시 수령 가능", 20, kWhiteText),
                  c.RTE(fmt::format("{} 젬", util::numText(it->second)), 20, kPurple)});
}

void Activity24::setItemInfo(ui::Widget& row, int k) {
  const int level = rungLevel(k);
  drawRung(row, level);
  auto* btn = child(&row, "btn_getgift");
  auto* got = child<ui::Text>(&row, "lbl_got");
  const bool claimed = info[fmt::format("v{}", k)] != 0;
  // The claim button needs both an unclaimed record and a sufficient hero level. When it is
  // hidden, the label tells which of the two was missing, and a claimed rung takes precedence.
  if (!claimed && client().user().ulv >= level) {
    setVisible(*btn, true);
    got->setVisible(false);
    ui::Widget* r = &row;
    onClick(btn, [this, level, r] { GetGift(level, r); });
    return;
  }
  setVisible(*btn, false);
  got->setVisible(true);
  got->setString(claimed ? kClaimed : "레벨 부족");
}

void Activity24::setItemInfo2(ui::Widget& row, int k) {
  drawRung(row, rungLevel(k));
  auto* btn = child(&row, "btn_getgift");
  setVisible(*btn, true);
  child(&row, "lbl_got")->setVisible(false);
  onClick(btn, [this] { client().messageManager().show(kBuyFirst); });
}

// A null row means the purchase bonus, whose button and label are fixed widgets of the window; for
// a rung the pair is looked up inside its row. A row that is no longer in the list leaves both
// pointers null, so the reward is still granted but nothing is redrawn.
void Activity24::GetGift(int level, ui::Widget* row) {
  // The row is found again by its name when the reply comes: the list may have been rebuilt meanwhile.
  const std::string rowName = row ? row->getName() : std::string();
  Client& c = client();
  call<util::Json>(c, "getAct24Reward", util::Json::array({level}), c.aliveToken(), itemListReply(),
                   [this, rowName](const Reply<util::Json>& r) {
                     if (!ui) return;
                     ui::Widget* btn = child("btn_get");
                     ui::Text* label = child<ui::Text>("lbl_have");
                     if (!rowName.empty()) {
                       auto* found = dynamic_cast<ui::Widget*>(ui::find(list_, rowName));
                       btn = found ? optionalChild<ui::Widget>(found, "btn_getgift") : nullptr;
                       label = found ? optionalChild<ui::Text>(found, "lbl_got") : nullptr;
                     }
                     if (!r) client().messageManager().show(r.text());
                     else grantList(*r);
                     if (!btn || !label) return;
                     // A refused claim brings the button back so that it can be tried again; a
                     // successful one swaps it for the claimed label.
                     setVisible(*btn, !r);
                     label->setVisible(static_cast<bool>(r));
                     if (r) label->setString(kClaimed);
                   });
}

// The variant for claim-all: it grants the reward without touching any row, since GetAllGift asks
// for the info again and that redraws the list.
void Activity24::GetGift2(int level) {
  send<util::Json>("getAct24Reward", util::Json::array({level}), itemListReply(),
                   [this](const util::Json& r) { grantList(r); });
}

void Activity24::GetAllGift() {
  Client& c = client();
  if (type != 1) return c.messageManager().show(kBuyFirst);
  if (info["ts"] == 0) GetGift(0, nullptr);
  const std::vector<int> rungs = fundRungsToClaim(c.user().ulv, numreward, info);
  for (int level : rungs) GetGift2(level);
  if (rungs.empty()) return c.messageManager().show("이미 수령 가능한 자금을 모두 수령하셨습니다.");
  getInfo();
}

void Activity24::BuyFund() {
  Client& c = client();
  if (type == 1) return c.messageManager().show("이미 성장기금을 구매하셨습니다. o(-.-)o");
  c.alertManager().yesno(
      "성장기금 구매", {c.RTE("성장기금 획득을 위해서는 999젬이 필요", 25, kWhiteText)},
      [this] {
        send<Done>("getAct24Buy", nullptr, doneResult(), [this](const Done&) {
          // Asking again turns type to 1 and gives the rows their claim buttons.
          getInfo();
          // Floored at 0: the header redraws with what is left.
          const double ug = client().user().ug;
          // The amount added is a negative difference: 1500 gems give 501 - 1500 = -999, while 600
          // give 0 - 600 = -600, so the count held never drops below zero.
          client().inventory().addItem(2, util::Json(std::max(ug - kPrice, 0.0) - ug));
          client().messageManager().showMessageNode(*child("btn_buy"), "젬-999", kYellow);
        });
      },
      std::string("확 인"), std::string("취소"));
}

}  // namespace game
