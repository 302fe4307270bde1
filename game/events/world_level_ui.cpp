/*
 * Shows the bonus experience that is waiting and claims it. Showing the dialog asks for the
 * record; that reply and the reply to a claim both store it in expInfo and redraw through
 * refresh(). The redraw derives leftTime, the server's seconds that claim() goes by, and time, the
 * copy that a one-second tick counts up for the label.
 */
#include "game/events/world_level_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/layout.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr double kHour = 3600;
constexpr double kCap = kWorldLevelClockCap;
constexpr int kExperienceTopList = 7;  // the top-20 list kind of the whole server's experience

}  // namespace

std::string act31ClockText(double time) {
  // The lower bound matters as much as the upper one: -1, the mark of a full clock, has to fall
  // through to the claimable text just as 3600 does.
  if (time >= 0 && time < kHour) return "지난번 보상 수령부터：" + timeFormatNumber(time) + "(최고 누적 24시간)";
  return "현재 추가 경험치 수령 가능";
}

void Activity31::build() {
  if (auto* panel = optionalChild<ui::Widget>("pnl_3")) {
    ui::Margin m = panel->getLayoutMargin();
    m.left = 45;
    panel->setLayoutMargin(m);
  }
  auto* clock = child<ui::Text>("lb_time");
  // The tick holds a bare pointer to the label, so it must not outlive the layout that owns it.
  client().scheduler().scheduleNode(
      *ui,
      [this, clock] {
        // The count ends by itself: at 3600 the test fails, and -1 is not advanced at all.
        if (time >= 0 && time < kHour) time += 1;
        clock->setString(act31ClockText(time));
      },
      1);
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog", client().shellService().helpPage("Activity31Help"));
  });
  onClick("btn_free", [this] { claim(0); });
  onClick("btn_coin", [this] { claim(1); });
  onClick("btn_gold", [this] { claim(2); });
  // The whole server's experience ranking, the competitions' top-20 list of kind 7.
  onClick("btn_check", [this] {
    client().dialogManager().showDialog<TopListEntry>(TopListEntry::kName, util::Json(kExperienceTopList));
  });
}

void Activity31::onShow() {
  child<ui::Text>("Label_99")->setString("현재 레벨과 월드 레벨의 차이가 5이하일 땐 경험치 추가 획득 불가");
  send<WorldLevelInfo>("getAct31Info", util::Json::array(), act31InfoReply(),
                       [this](const WorldLevelInfo& w) {
                         expInfo = w;
                         refresh();
                       });
}

void Activity31::refresh() {
  Client& c = client();
  const User& u = c.user();
  // World level 60 against hero level 52 gives 8 and opens the bonus panel; a gap of exactly 5
  // still counts as too small.
  const double gap = expInfo.mlv - u.ulv;
  auto* top = child<ui::Text>("lb_topLv");
  top->setString(fmt::format("{}레벨", util::numText(expInfo.mlv)));
  top->setTextColor(colors::Green);
  auto* see = child("pnl_see");
  auto* nosee = child("pnl_nosee");
  // Both panels are hidden first, so a redraw that crosses the limit does not leave the earlier
  // one showing.
  see->setVisible(false);
  nosee->setVisible(false);
  isSee = gap > 5 ? 1 : 0;
  auto* lv = child("pnl_lv");
  // The level line is built anew at each redraw; without this the old texts would pile up in the
  // panel.
  lv->removeAllChildren(true);
  if (!isSee) {
    nosee->setVisible(true);
    createRichText(c, *lv,
                   {c.RTE("나의 레벨:", 20, colors::White), c.RTE(std::to_string(u.ulv), 20, colors::Green),
                    c.RTE("월드레벨 도달까지 15레벨 이내 입니다.", 20, colors::White)});
    return;
  }
  see->setVisible(true);
  createRichText(c, *lv,
                 {c.RTE("나의 레벨:", 20, colors::White), c.RTE(std::to_string(u.ulv), 20, colors::Green),
                  c.RTE("월드레벨과의 레벨 차이", 20, colors::White), c.RTE(util::numText(gap), 20, colors::Red),
                  c.RTE("레벨", 20, colors::White)});
  leftTime = expInfo.ts;
  // The exact comparison of doubles holds because the decoder clamps to this same constant.
  time = leftTime == kCap ? -1 : leftTime;
  // Only full hours count: 9000 seconds give h = 2, so a getexp of 300 shows 600.
  const double h = std::floor(leftTime / kHour);
  allExp = h * expInfo.getexp;
  auto setText = [this](const char* name, const std::string& t, engine::Color3 col) {
    auto* l = child<ui::Text>(name);
    l->setString(t);
    l->setTextColor(col);
  };
  setText("lb_exp", fmt::format("이번 회 획득 경험치：{}", util::numText(allExp)), colors::Purple);
  // Experience beyond the level's maximum shows as 0 missing, not as a negative number.
  setText("lb_1", util::numText(std::max(0.0, u.ulvExpMax - u.uexp)), colors::Blue3);
  setText("lb_2", util::numText(expInfo.winexp) + "/시간", colors::Green);
  // Without an hourly figure there is no percentage to show.
  setText("lb_3", expInfo.winexp > 0 ? fmt::format("{}%", static_cast<long long>(expInfo.getexp * 100 / expInfo.winexp)) : "-",
          colors::Green);
  // The prices grow with the full hours, with one hour as the least: h = 3 shows 45 gems and 60000
  // coins, h = 0 shows 15 and 20000.
  child<ui::Text>("lbm_ug")->setString(util::numText(h > 0 ? kHourGems * h : kHourGems));
  child<ui::Text>("lbm_coin")->setString(util::numText(h > 0 ? kHourCoins * h : kHourCoins));
}

void Activity31::claim(int kind) {
  Client& c = client();
  if (leftTime < kHour) return c.messageManager().show("수령 가능한 경험치가 없습니다.");
  const double h = std::floor(leftTime / kHour);
  // Kind 0 is the free claim and goes out at once; the paid kinds, 1 for coins and 2 for gems, ask
  // for confirmation first.
  if (kind == 0) return send31(0);
  const bool coins = kind == 1;
  const std::string text = coins ? fmt::format("{}금화로 2배 경험치 카드를 구매하시겠습니까？", util::numText(kHourCoins * h))
                                 : fmt::format("{}젬으로 5배 경험치 카드를 구매하시겠습니까？", util::numText(kHourGems * h));
  c.alertManager().yesno(
      "수령 ", {c.RTE(text, 25, colors::White)},
      [this, coins, kind] {
        const User& u = client().user();
        if (coins && u.ucoin < kHourCoins) return client().messageManager().show("금화 부족");
        if (!coins && u.ug < kHourGems) return client().messageManager().show("젬 부족");
        send31(kind);
      },
      std::string("확 인"), std::string("취소"));
}

void Activity31::send31(int kind) {
  expType = kind;
  // Nothing is deducted before the reply. The bag changes only in this handler, from the item list
  // the server sends.
  send<Act31Reward>("getAct31Reward", util::Json::array({kind}), act31RewardReply(),
                    [this](const Act31Reward& a) {
                      expInfo = a.info;
                      Client& c = client();
                      Inventory& bag = c.inventory();
                      for (const util::Json& e : a.items) {
                        const int id = static_cast<int>(util::toInt(util::field(e, "itemid")));
                        const util::Json& count = util::field(e, "count");
                        // Item 5 is the one entry that is added and announced. Other positive ids
                        // go to reduceItem() with the count as sent, and ids of 0 or below change
                        // no count.
                        if (id == 5) {
                          bag.addItem(5, count);
                          const ItemRow* row = c.configData().item(5);
                          c.messageManager().show(fmt::format("획득: {}*{}", row ? row->name : std::string(), util::toText(count)));
                        } else if (id > 0) {
                          bag.reduceItem(id, count);
                        }
                        bag.setNeedRefresh();
                      }
                      refresh();
                    });
}

}  // namespace game
