// The guild boss: the boss area of the guild home (level, experience, hit
// points, the three states, the damage tip and the cheer text), opening,
// joining, cheering, and the damage ranking.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kBossWhite = colors::White;
constexpr engine::Color3 kBossBlue = colors::Cyan;
constexpr engine::Color3 kBossMagenta = colors::Purple;
// addAtk stops at this count; at 20% a cheer, the bonus shown tops out at +200%.
constexpr long long kMaxCheers = 10;
constexpr const char* kDamageFont = "res/ui/bmtfont.proj/battlered.fnt";


}  // namespace

// The division is between integers and drops the fraction, so the result moves in steps of 100.
// Level 10 gives 400 / 1000 = 0, hence 400; level 16 gives 1024 / 1000 = 1, hence 500; level 50
// gives 10, hence 1400.
long long clubBossExp(long long bosslv) { return (4 * bosslv * bosslv / 1000 + 4) * 100; }

// Picks one of three states: no boss (bosshp is 0) shows the open panel, a fight the player has
// not joined shows the join panel, and otherwise the view panel appears. It only makes panels
// visible, so the other two must already be hidden when it runs.
void ClubMember::drawBoss(const ClubInfo& c) {
  child<ui::Text>("lbl_boss")->setString(fmt::format("Lv.{} 괴수", c.bosslv));
  child<ui::Text>("lbl_bossexp")->setString(fmt::format("괴수 경험치(공헌): {}", clubBossExp(c.bosslv)));
  auto* bar = child<ui::LoadingBar>("bar_bosshp");
  // The test on bosshp keeps the division from a zero divisor when no boss is open. With 250 of
  // 1000 left the bar stands at 25.
  bar->setPercent(c.bosshp > 0 ? static_cast<float>(util::roundHalfUp(100.0 * static_cast<double>(c.bosstemphp) /
                                                                 static_cast<double>(c.bosshp)))
                               : 0.f);
  time = std::max<long long>(0, c.bossleft);
  long long damage = 0;
  // A temphp of 0 means no earlier value to compare with, so the first draw only remembers the hit
  // points. After that the drop is the damage: 5000 and then 4200 gives 800. This runs before the
  // early returns, so the remembered value stays current in every state.
  if (temphp == 0) {
    temphp = c.bosstemphp;
  } else {
    damage = temphp - c.bosstemphp;
    temphp = c.bosstemphp;
  }
  auto* timeText = child("text_time");
  if (c.bosshp == 0) {
    timeText->setVisible(false);
    child("pnl_openboss")->setVisible(true);
    return;
  }
  timeText->setVisible(true);
  const ClubMemberInfo m = ClubMemberInfo::from(myclub);
  if (m.bossts == 0) {
    child("pnl_joinboss")->setVisible(true);
    return;
  }
  child("pnl_view")->setVisible(true);
  // Hit points that went up give a negative difference, and no tip is shown for them.
  if (damage > 0) showDamageTips(*bar, damage);
  engine::Node* cheer = child("pnl_addatk");
  // The panel is filled anew on each draw; without this the texts would pile up.
  cheer->removeAllChildren();
  Client& cl = client();
  // The last line is worked out from the number of cheers: 3 cheers read as +60%.
  createRichText(cl, *cheer,
                 {cl.RTE("응원 공격력 +20%: 소비20젬\n", 20, kBossBlue), cl.RTE("전체 보너스:", 20, kBossWhite),
                  cl.RTE(fmt::format("공격+{}%\n", 20 * m.buff), 20, kBossMagenta)});
}

// The tip cleans up after itself: it rises by 50, waits, fades and is then removed from the bar,
// so nobody has to keep a pointer to it.
void ClubMember::showDamageTips(ui::Widget& bar, long long damage) {
  auto tip = ui::TextBMFont::create("-" + std::to_string(damage), kDamageFont);
  tip->setName("lbl_damage");
  // Anchored at its right edge, so a longer number grows to the left and its end stays at x 480.
  tip->setAnchorPoint({1, 0});
  tip->setPosition(480, 40);
  bar.addChild(tip);
  tip->runAction(engine::seq({engine::MoveBy::create(1.0, {0, 50}), engine::delay(0.5), engine::FadeOut::create(0.5),
                              engine::RemoveSelf::create()}));
}

void ClubMember::openBoss() {
  const ClubInfo c = ClubInfo::from(sysclub);
  // Only the wording depends on this. With 2 free openings left the prompt says free; with 0 it
  // names the 3000 activity points.
  const std::string cost = c.freeboss > 0 ? "무료" : "길드 활약도 3000 필요";
  client().alertManager().yesno(
      "괴수토벌",
      {client().RTE(fmt::format("매주 무료로 괴수토벌전을 2회 오픈 할 수 있습니다. 괴수토벌전 {}, 오픈하시겠습니까? "
                                "(잔여 무료 횟수 {}회)",
                                cost, c.freeboss),
                    25, kBossWhite)},
      [this, cid = c.cid] {
        // The guild id was taken when the prompt was built, so the request names that guild even
        // if sysclub has been replaced since.
        call<ClubRecords>(client(), "openBoss", util::Json::array({cid}), client().shellService().stayToken(),
                          bossOpenedResult(),
                          [this](const Reply<ClubRecords>& r) {
                            if (!r) return client().messageManager().show(r.text());
                            // The new guild record has to be in place before refreshUI redraws the
                            // screen.
                            sysclub = r->sysclub;
                            client().shellService().loadUinfo();
                            refreshUI();
                          });
      });
}

// The reply is used only for the membership record. The redraw is handed to reloadInfo as its
// callback instead of being called directly.
void ClubMember::joinBoss() {
  call<ClubRecords>(client(), "joinBoss", util::Json::array({ClubInfo::from(sysclub).cid}),
                    client().shellService().stayToken(), bossJoinedResult(),
                    [this](const Reply<ClubRecords>& r) {
                      if (!r) return client().messageManager().show(r.text());
                      myclub = r->myclub;
                      reloadInfo([this] { refreshUI(); });
                    });
}

// The ranking is made from the guild's member rows. ClubBoss sorts them by score, so the order in
// which they arrive matters only between equal scores.
void ClubMember::viewBoss() {
  call<ClubRows>(client(), "getClubMember", util::Json::array({ClubInfo::from(sysclub).cid}),
                 client().shellService().stayToken(), clubRowsResult(), [this](const Reply<ClubRows>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   client().dialogManager().showDialog<ClubBoss>("ClubBoss", r->rows);
                 });
}

void ClubMember::addAtk() {
  // Tested before the prompt, so a player with 10 cheers is neither asked nor sends a request;
  // with 9 one more is possible.
  if (ClubMemberInfo::from(myclub).buff >= kMaxCheers) return client().messageManager().show("응원 횟수 부족");
  client().alertManager().yesno("응원", {client().RTE("응원 1회 20젬 필요, 계속 하시겠습니까?", 25, kBossWhite)},
                                [this, cid = ClubInfo::from(sysclub).cid] {
                                  call<ClubCheckin>(client(), "encourageAtk", util::Json::array({cid}),
                                                    client().shellService().stayToken(), bossCheerResult(),
                                                    [this](const Reply<ClubCheckin>& r) {
                                                      if (!r) return client().messageManager().show(r.text());
                                                      // The one field a screen sets by itself: the cheers bought.
                                                      if (myclub.is_object()) myclub["buff"] = r->score;
                                                      // The reply's exp is the price, taken off item 2 by
                                                      // adding a negative amount: 20 becomes -20. Its
                                                      // score is the new number of cheers, not a sum to
                                                      // add.
                                                      client().inventory().addItem(2, util::Json(-static_cast<double>(r->exp)));
                                                      refreshUI();
                                                    },
                                                    CallOptions{.failuresToDone = true});
                                });
}

// ------------------------------------------------------------------ the ranking

void ClubBoss::onLoad() {
  myRank_ = child<ui::Text>("lbl_myrank");
  myScore_ = child<ui::Text>("lbl_score");
  list_ = child<ui::ListView>("list_rank");
  list_->setItemsMargin(10);
  // One template row is loaded and kept; onShow clones it for each line.
  if (!row_) row_ = client().layouts().load("res/ui/club-boss-item.json");
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { close(); });
}

void ClubBoss::onShow(const util::Json& entries) {
  // The rows carry only scores, so the full hit points for the percentages come from the guild
  // home's record, which must be current by now.
  bosshp = ClubInfo::from(clubMember(client()).sysclub).bosshp;
  members = entries.is_array() ? entries : util::Json::array();
  if (bosshp == 0) return;  // no fight: what was shown stays
  // Sorts a copy, so members keeps the order of the reply. The stable sort leaves players with
  // equal scores in that order as well.
  std::vector<util::Json> sorted(members.begin(), members.end());
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const util::Json& a, const util::Json& b) { return clubNum(a, "tempscore") > clubNum(b, "tempscore"); });
  list_->removeAllItems();
  // The list has at least 8 rows: 3 entries give ranks 1 to 8 with the last five otherwise blank,
  // and 12 entries give 12 rows.
  for (size_t i = 0; i < std::max<size_t>(sorted.size(), 8); ++i) {
    auto row = row_->clone();
    ui::Text* labels[4] = {ui::child<ui::Text>(row.get(), "lbl_lv"), ui::child<ui::Text>(row.get(), "lbl_score"),
                           ui::child<ui::Text>(row.get(), "lbl_name"), ui::child<ui::Text>(row.get(), "lbl_per")};
    // Clears the template's own texts, which would otherwise show in the rows without an entry.
    for (ui::Text* t : labels) t->setString("");
    ui::child<ui::Text>(row.get(), "lbl_rank")->setString(std::to_string(i + 1));
    if (i < sorted.size()) {
      const util::Json& e = sorted[i];
      const long long score = clubNum(e, "tempscore");
      labels[0]->setString(fmt::format("Lv.{}", clubNum(e, "ulv")));
      labels[1]->setString(std::to_string(score));
      labels[2]->setString(util::toText(util::field(e, "uname")));
      // The share is of the boss's full hit points, not of the damage dealt so far: 250 of 1000 is
      // 25%. The return above rules out a zero divisor.
      labels[3]->setString(fmt::format("{}%", util::roundHalfUp(100.0 * static_cast<double>(score) / static_cast<double>(bosshp))));
      if (clubNum(e, "uid") == client().user().uid) {
        myRank_->setString(fmt::format("나의 순위: {}", i + 1));
        myScore_->setString(fmt::format("나의 피해 : {}", score));
      }
    }
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

}  // namespace game
