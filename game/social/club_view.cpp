// The weekly guild war ("ClubView"): registration, the stage the tournament
// has reached, the decided matches and their logs, the pairings of the next
// stage, the countdown and the paid cheer of the guild's fighters.
#include <fmt/format.h>

#include <algorithm>

#include "game/arena/gvg_replies.h"
#include "game/arena/gvg_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kViewWhite = colors::White;
constexpr engine::Color3 kViewGreen = colors::Green;
constexpr engine::Color3 kEnough = colors::BrightGreen;
constexpr engine::Color3 kViewRed = colors::Red;
constexpr engine::Color3 kViewYellow = colors::PureYellow;
// The gem check before a cheer and the deduction after it both use this value. The 100 in the
// prompt and in the floating message is typed into those strings, so a new price has to be changed
// there too.
constexpr long long kCheerPrice = 100;
// Sixteen itself counts as enough: 15 applications give the red shortage text and 16 the green
// one. In state 3, reaching it opens the cheer panel instead of setting that text.
constexpr long long kEnoughGuilds = 16;

std::string damageText(long long d) { return fmt::format("추가 피해 +{}%，", d); }
std::string hpText(long long h) { return fmt::format("추가 체력 +{}%", h); }
std::string roundOf(long long n) { return fmt::format("{}강 대전 목록", n); }

}  // namespace

// Fetches the war first and opens the dialog from the reply, so a failed call or a state of 0 or 1
// ends in a message with no window. The fetched record is handed to the dialog, which then needs
// no second request for its first view.
void openClubView(Client& client, long long cid) {
  call<GuildWarInfo>(client, "getCvcInfo", util::Json::array({cid}), client.shellService().stayToken(),
                     guildWarInfoResult(), [&client](const Reply<GuildWarInfo>& r) {
                       if (!r) return client.messageManager().show(r.text());
                       // A message instead of a status: the message, and no dialog.
                       if (r->state == 0 || r->state == 1) return client.messageManager().show(r->message);
                       client.dialogManager().showDialog<ClubView>("ClubView", *r);
                     });
}

// Reads the id from the member record at each call, so requests and highlights follow the guild
// the player is in at that moment. setItemInfo2 takes 0 to mean no guild.
long long ClubView::guildId() const { return ClubInfo::from(clubMember(client()).sysclub).cid; }

// Wires the buttons and the one-second countdown. This belongs here and not in onShow, because
// view() runs onShow again on the same widgets whenever a list is opened.
void ClubView::onLoad() {
  list_ = nullptr;
  child<ui::ListView>("item_list")->setItemsMargin(10);
  onClick("btn_help", [this] { showHelpPage(client(), "helpClubPvp", this); });
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { close(); });
  onClick("btn_clubjoin", [this] {
    // The button gives way to the "applied" label once the server has accepted, so a refused
    // application leaves it in place for another try.
    call<Done>(client(), "joinCvc", util::Json::array({guildId()}), client().shellService().stayToken(),
               doneResult(), [this](const Reply<Done>& r) {
                 if (!r) return client().messageManager().show(r.text());
                 client().messageManager().show("신청 성공");
                 child("btn_clubjoin")->setVisible(false);
                 child("lbl_clubjoin")->setVisible(true);
               });
  });
  onClick("btn_viewnow", [this] { view(true); });
  onClick("btn_viewnext", [this] { view(false); });
  onClick("btn_inspire", [this] { inspire(); });
  onClick("btn_save", [this] { save(); });
  onClick("btn_quit", [this] { quit(); });
  client().scheduler().scheduleNode(*ui, [this] { tick(); }, 1);
}

// Writes the remaining seconds before taking one off: a time of 3 shows 3, 2, 1 and then stops. At
// zero or below the label is left alone, so a text that onShow put into txt_time stays; with a
// positive time the next tick replaces it.
void ClubView::tick() {
  if (time <= 0) return;
  child<ui::Text>("txt_time")->setString("보상 소멸 시간：" + timeFormatNumber(static_cast<double>(time)));
  time -= 1;
}

// Opens the cheer panel with no roll pending: the cheer button is offered, save and discard are
// hidden. The two bonuses become the baseline in oldDamage and oldHp, which inspire() compares a
// roll with and quit() goes back to.
void ClubView::showCheer(long long damage, long long hp) {
  child("img_noInspire")->setVisible(false);
  child("pnl_inspire")->setVisible(true);
  child("btn_inspire")->setVisible(true);
  child("btn_save")->setVisible(false);
  child("btn_quit")->setVisible(false);
  oldDamage = damage;
  oldHp = hp;
  auto* d = child<ui::Text>("lb_damage");
  auto* h = child<ui::Text>("lb_hp");
  d->setString(damageText(oldDamage));
  h->setString(hpText(oldHp));
  d->setTextColor(kViewWhite);
  h->setTextColor(kViewWhite);
}

// Redraws the whole dialog for one state, both for the fetched war and for the lists that view()
// asks for. The cheer panel is hidden first, and the states that offer a cheer bring it back
// through showCheer, so nothing lingers from the state shown before.
void ClubView::onShow(const GuildWarInfo& war) {
  const int state = war.state;
  type = state;
  time = war.seconds;
  child("pnl_inspire")->setVisible(false);
  child("img_noInspire")->setVisible(true);
  auto* subtitle = child<ui::Text>("lbl_subtitle");
  subtitle->setString("길드전 신청");
  auto* join = child("pnl_join");
  auto* items = child("pnl_item");
  auto* num = child<ui::Text>("lbl_num");
  auto* joinBtn = child("btn_clubjoin");
  auto* joined = child("lbl_clubjoin");
  auto* noGuild = child("lbl_nojoin");
  auto* now = child<ui::Button>("btn_viewnow");
  auto* next = child<ui::Button>("btn_viewnext");
  auto* timeText = child<ui::Text>("txt_time");
  // States 4 and 5 use the list panel and the others the registration panel, so exactly one of the
  // two is visible.
  const bool listView = state == 4 || state == 5;
  join->setVisible(!listView);
  items->setVisible(listView);
  const long long count = war.count;
  auto countLabel = [&] {
    if (count >= kEnoughGuilds) {
      num->setString("충분히 많은 길드들이 신청했습니다.");
      num->setTextColor(kEnough);
    } else {
      num->setString("현재 신청 수 부족");
      num->setTextColor(kViewRed);
    }
  };
  switch (state) {
    case 0:
    case 1:
      timeText->setString(war.message);
      for (ui::Widget* w : {joinBtn, joined, noGuild, static_cast<ui::Widget*>(now), static_cast<ui::Widget*>(next)})
        w->setVisible(false);
      num->setVisible(true);
      break;
    case 2: {
      now->setVisible(false);
      next->setVisible(false);
      // A null sysclub means the player has no guild. The count and the apply button are then
      // hidden and the no-guild notice is shown; countLabel still runs, but on a hidden label.
      const bool member = !clubMember(client()).sysclub.is_null();
      num->setVisible(member);
      joinBtn->setVisible(member);
      joined->setVisible(false);
      noGuild->setVisible(!member);
      countLabel();
      break;
    }
    case 3:
      now->setVisible(false);
      next->setVisible(false);
      joinBtn->setVisible(false);
      num->setVisible(true);
      joined->setVisible(true);
      noGuild->setVisible(false);
      if (count >= kEnoughGuilds)
        showCheer(war.cheerDamage, war.cheerHp);
      else
        countLabel();
      break;
    case 4: {
      list = war.matches;
      const size_t n = list.size();
      // The rows here are matches, two guilds to a row, so the round is twice the row count: 8
      // rows read as the round of 16. Two rows are the semifinals, one is the final, and an empty
      // list gets the general results title.
      subtitle->setString(n > 2 ? roundOf(2 * static_cast<long long>(n)) : n == 2 ? "준결승 전황" : n == 1 ? "결승전 상황" : "대전 결과");
      setList();
      break;
    }
    case 5: {
      list = war.matches;
      const size_t n = list.size();
      // The rows here are single guilds, so the count is the round itself: the round of 16 has 16
      // rows in this state but 8 in state 4. Three rows are titled as semifinals as well as four.
      if (n > 4)
        subtitle->setString(roundOf(static_cast<long long>(n)));
      else if (n == 3 || n == 4)
        subtitle->setString("준결승 대진표");
      else if (n == 2)
        subtitle->setString("결승전 대진표");
      setNextList();
      break;
    }
    case 6:
    case 7: {
      if (state == 7) showCheer(war.cheerDamage, war.cheerHp);
      // In these two states count carries the round and not the number of applications, so the
      // application label is hidden with the other registration widgets.
      for (ui::Widget* w : {joinBtn, joined, noGuild, static_cast<ui::Widget*>(num)}) w->setVisible(false);
      // Clamping keeps the switch below within rounds 1 to 7: a count of 0 is treated as 1 and 9
      // as 7.
      const long long r = std::clamp<long long>(count, 1, 7);
      now->setVisible(r != 1);
      next->setVisible(r != 7);
      timeText->setString(r < 7 ? "현재 전투중" : "대전 종료, 다음 대전을 기다려주세요");
      // Each further round halves the field, so round 3 has half the guilds of round 2. The test
      // on r keeps the shift count from going negative, which is undefined in C++.
      const long long field = r <= LIST ? (1LL << (LIST - r)) : 0;
      switch (r) {
        case 1:
          subtitle->setString("길드전 예선전");
          now->setTitleText("예선전 전황");
          next->setTitleText(roundOf(16));
          break;
        case 2:
        case 3:
          subtitle->setString(roundOf(field));
          now->setTitleText(roundOf(field));
          next->setTitleText(r == 2 ? roundOf(8) : "준결승");
          break;
        case 4:
          subtitle->setString("준결승");
          now->setTitleText("준결승 전황");
          next->setTitleText("결승전");
          break;
        // Rounds 5 to 7 end up here. showCheer has already run for state 7, so the cheer panel has
        // to be hidden after it; hiding it earlier would be undone. The next button is likewise
        // switched off again for rounds 5 and 6.
        default:
          subtitle->setString("길드 결승전");
          now->setTitleText("결승전 상황");
          next->setTitleText("결승전");
          next->setVisible(false);
          child("pnl_inspire")->setVisible(false);
          if (state == 7) child("btn_inspire")->setVisible(false);
          break;
      }
      break;
    }
    default:
      break;
  }
}

void ClubView::setList() {
  auto* l = child<ui::ListView>("item_list");
  l->removeAllItems();
  ui::Widget::Ptr model = client().layouts().load("res/ui/club-view-item.json");
  const size_t n = list.size();
  // The list is padded to at least 8 rows: 3 matches give 3 filled rows and 5 blank ones. Both
  // panels are hidden on each clone first, so a row that setItemInfo doesn't touch stays blank.
  for (size_t i = 0; i < std::max<size_t>(n, 8); ++i) {
    auto row = model->clone();
    ui::child<ui::Widget>(row.get(), "pnl_list")->setVisible(false);
    ui::child<ui::Widget>(row.get(), "pnl_winlose")->setVisible(false);
    if (i < n) setItemInfo(*row, list[i], n);
    l->pushBackCustomItem(row);
  }
  l->jumpToTop();
}

void ClubView::setItemInfo(ui::Widget& row, const util::Json& e, size_t n) {
  ui::child<ui::Widget>(&row, "pnl_winlose")->setVisible(true);
  ui::child<ui::Widget>(&row, "pnl_list")->setVisible(false);
  const std::string a = util::toText(util::field(e, "cname")), b = util::toText(util::field(e, "armname"));
  // A result of 1 means the cname side won, and any other value gives the win to the armname side.
  // With cname A and armname B, 1 puts A under the winner and 2 puts B there.
  const bool first = clubNum(e, "result") == 1;
  const std::string winner = first ? a : b, loser = first ? b : a;
  ui::child<ui::Text>(&row, "lbl_win")->setString(winner);
  ui::child<ui::Text>(&row, "lbl_lose")->setString(loser);
  const long long logid = clubNum(e, "logid");
  auto* logButton = ui::child<ui::Widget>(&row, "btn_viewlog");
  // A logid of 0 means there is no log to open. The names stay, but the button and both images are
  // hidden, and the early return leaves the button without a handler.
  if (logid == 0) {
    for (const char* w : {"btn_viewlog", "img_win", "img_lose"}) ui::child<ui::Widget>(&row, w)->setVisible(false);
    return;
  }
  const long long cbid = clubNum(e, "cbid");
  // The values are copied into the handler, since the next list request replaces the member list
  // that e refers to while a click or a reply may still be to come.
  onClick(logButton, [this, logid, winner, loser, cbid, n] {
    call<GvgRoundLog>(client(), "getCvclog", util::Json::array({logid}), client().shellService().stayToken(),
                      gvgLogReply(), [this, winner, loser, cbid, n](const Reply<GvgRoundLog>& r) {
                        if (!r) return client().messageManager().show(r.text());
                        client().dialogManager().showDialog<GvgResultInfo>("GvgResultInfo", *r, winner, loser, cbid,
                                                                           static_cast<int>(n), 2);
                      });
  });
}

// Turns a flat list of guilds into pairings: after sorting, neighbours 0 and 1 meet, then 2 and 3,
// and so on. It sorts a copy, so the member list keeps the order in which it arrived. Fewer than
// two guilds leave the list view empty.
void ClubView::setNextList() {
  auto* l = child<ui::ListView>("item_list");
  l->removeAllItems();
  std::vector<util::Json> entries(list.begin(), list.end());
  // Higher week first, then lower gid. Entries written as week/gid, 1/1, 2/5 and 2/3 become 2/3,
  // 2/5, 1/1, so the pairing depends on this order; the stable sort keeps full ties as received.
  std::stable_sort(entries.begin(), entries.end(), [](const util::Json& a, const util::Json& b) {
    if (clubNum(a, "week") != clubNum(b, "week")) return clubNum(a, "week") > clubNum(b, "week");
    return clubNum(a, "gid") < clubNum(b, "gid");
  });
  const size_t n = entries.size();
  if (n > 1) {
    ui::Widget::Ptr model = client().layouts().load("res/ui/club-view-item.json");
    // Stepping by two over at least 16 places gives at least 8 rows. With 3 guilds the first row
    // holds a pair, and the row at i = 2 stays blank because no partner follows.
    for (size_t i = 0; i < std::max<size_t>(n, 16); i += 2) {
      auto row = model->clone();
      ui::child<ui::Widget>(row.get(), "pnl_winlose")->setVisible(false);
      ui::child<ui::Widget>(row.get(), "pnl_list")->setVisible(false);
      if (i + 1 < n) setItemInfo2(*row, entries[i], &entries[i + 1]);
      l->pushBackCustomItem(row);
    }
  }
  l->jumpToTop();
}

void ClubView::setItemInfo2(ui::Widget& row, const util::Json& first, const util::Json* second) {
  if (!second) return;
  ui::child<ui::Widget>(&row, "pnl_list")->setVisible(true);
  ui::child<ui::Widget>(&row, "pnl_winlose")->setVisible(false);
  const long long own = guildId();
  auto draw = [own](ui::Text* t, const util::Json& e) {
    t->setString(util::toText(util::field(e, "name")));
    // The test for 0 keeps a player without a guild from seeing entries with a cid of 0 in green.
    t->setTextColor(own != 0 && clubNum(e, "cid") == own ? kViewGreen : kViewWhite);
  };
  draw(ui::child<ui::Text>(&row, "lbl_club1"), first);
  draw(ui::child<ui::Text>(&row, "lbl_club2"), *second);
}

void ClubView::view(bool now) {
  call<ClubRows>(client(), now ? "getNowCvcList" : "getNextCvcList", util::Json::array({guildId()}),
                 client().shellService().stayToken(), clubRowsResult(), [this, now](const Reply<ClubRows>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   // Only the state and the rows are filled in, so onShow takes the time, count
                   // and cheer values from the defaults of GuildWarInfo. States 4 and 5 don't read
                   // the count or the cheer values.
                   GuildWarInfo stage;
                   stage.state = now ? 4 : 5;
                   stage.matches = r->rows;
                   onShow(stage);
                 });
}

// A roll is paid for on confirmation and then waits for a decision: save() makes it the new
// baseline, quit() drops it. Until then oldDamage and oldHp keep the earlier bonuses.
void ClubView::inspire() {
  client().alertManager().yesno("응원", {client().RTE("응원 시, 100젬 소비", 25, kViewWhite)}, [this] {
    // Checked after the confirmation and before the request, so a short balance sends nothing; 100
    // gems are just enough.
    if (client().user().ug < kCheerPrice) return client().messageManager().show("젬 부족");
    call<CheerRoll>(
        client(), "addBuffForCvcbattle", util::Json::array(), client().shellService().stayToken(), cheerRollResult(),
        [this](const Reply<CheerRoll>& r) {
                       // A refused roll changes nothing: the cheer button stays.
                       if (!r) return client().messageManager().show(r.text());
                       if (!r->rolled) return client().messageManager().show(r->message);
                       child("btn_inspire")->setVisible(false);
                       child("btn_save")->setVisible(true);
                       child("btn_quit")->setVisible(true);
                       const long long d = r->damage, h = r->hp;
                       auto* dl = child<ui::Text>("lb_damage");
                       auto* hl = child<ui::Text>("lb_hp");
                       dl->setTextColor(kViewWhite);
                       hl->setTextColor(kViewWhite);
                       client().messageManager().showMessageNode(*child("btn_inspire"), "젬 -100", kViewYellow);
                       client().inventory().addItem(2, util::Json(-static_cast<double>(kCheerPrice)));
                       // The sums fit a reply that carries the new total of one bonus and 0 for
                       // the other. From damage 10 and health 5, a roll of 15 and 0 shows 15 in
                       // green beside 5, while 0 and 3 shows 10 beside 3 in red. A roll equal to
                       // the old value changes neither label, and both stay white.
                       if (d != 0 && d != oldDamage) {
                         dl->setString(damageText(d));
                         hl->setString(hpText(h + oldHp));
                         dl->setTextColor(d > oldDamage ? kViewGreen : kViewRed);
                       } else if (h != 0 && h != oldHp) {
                         dl->setString(damageText(d + oldDamage));
                         hl->setString(hpText(h));
                         hl->setTextColor(h > oldHp ? kViewGreen : kViewRed);
                       }
        },
        CallOptions{.failuresToDone = true});
  });
}

void ClubView::save() {
  call<CheerRoll>(client(), "checkBuffForCvcbattle", util::Json::array(), client().shellService().stayToken(),
                  cheerRollResult(), [this](const Reply<CheerRoll>& r) {
                     // A refused save changes nothing: save and discard stay.
                     if (!r) return client().messageManager().show(r.text());
                     if (!r->rolled) return client().messageManager().show(r->message);
                     child("btn_inspire")->setVisible(true);
                     child("btn_save")->setVisible(false);
                     child("btn_quit")->setVisible(false);
                     // The baseline comes from this reply and not from the labels, so the panel
                     // shows what the server has stored, and a later discard returns to it.
                     oldDamage = r->damage;
                     oldHp = r->hp;
                     auto* dl = child<ui::Text>("lb_damage");
                     auto* hl = child<ui::Text>("lb_hp");
                     dl->setString(damageText(oldDamage));
                     hl->setString(hpText(oldHp));
                     dl->setTextColor(kViewWhite);
                     hl->setTextColor(kViewWhite);
                   });
}

// Discards a roll purely on screen: no request is sent, the labels go back to the baseline, and
// the gems taken in inspire() are not returned.
void ClubView::quit() {
  auto* dl = child<ui::Text>("lb_damage");
  auto* hl = child<ui::Text>("lb_hp");
  dl->setString(damageText(oldDamage));
  hl->setString(hpText(oldHp));
  dl->setTextColor(kViewWhite);
  hl->setTextColor(kViewWhite);
  child("btn_inspire")->setVisible(true);
  child("btn_save")->setVisible(false);
  child("btn_quit")->setVisible(false);
}

}  // namespace game
