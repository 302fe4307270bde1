/*
 * Shows a player's cross-server season standing and runs the dialogs around it: queueing for a
 * fight, past fights, the ranking and the award rules. The tab copies the hub's record into its
 * own fields, and these are the state the dialogs share: the matching dialog writes newer figures
 * into them and clears `active`, the ranking prints `rank` and `index`, and the award dialog
 * prints `timestr`. The tab's onShow therefore has to run first for the dialogs to have real
 * figures. Server calls answer later through callbacks, several of which test `ui` before they
 * touch a widget.
 */
#include "game/arena/cross_battle_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_rows.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kNotRanked = "순위에 없음";
constexpr const char* kMatchTip = "매칭중, 잠시만 기다려주세요";
constexpr engine::Color3 kCyan = colors::SkyCyan;
constexpr engine::Color3 kPink = colors::Pink;
constexpr engine::Color3 kAmber = colors::OrangeE;
constexpr engine::Color3 kNameGold = colors::NameGold;
constexpr engine::Color3 kWinGreen = colors::Leaf;
constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kGreen = colors::Green;
constexpr engine::Color3 kPurple = colors::Purple;
constexpr engine::Color3 kRed = colors::Red;
constexpr engine::Color3 kGold = colors::Gold;

// Index 0 means unranked and becomes the "순위에 없음" text, while 7 becomes "7". The tab and the
// ranking header can then print the result without a special case.
std::string placeText(long long index) { return index == 0 ? kNotRanked : std::to_string(index); }

// Empties a container and gives it one rich text of these elements.
void fillRich(Client& client, ::ui::Widget& box, const RichMessage& m) {
  // The boxes that live as long as their screen, such as the player's panel, are filled again at
  // every refresh. Without this step the new text would lie over the old one.
  box.removeAllChildren();
  createRichText(client, box, m);
}

}  // namespace

// ---------------------------------------------------------------- the tab

CrossBattleUI::CrossBattleUI(Client& client) : ScreenBase(client, "res/ui/crossBattle.json") {
  // setGuideIcon hands this pointer to addGuideMarker, so it is set before a refresh can ask for
  // the hint.
  guideClient_ = &client;
}

void CrossBattleUI::onLoad() {
  list_ = child<::ui::ListView>("match_list");
  head_ = child<::ui::ImageView>("img_head");
  info_ = child("pnl_info");
  record_ = child<::ui::Button>("btn_record");
  onClick(record_, [this] {
    // Opening the records is what takes the hint off again. refreshInfo puts it up but does not
    // remove it.
    if (checkGuideIcon("cbrecord")) removeGuideIcon("cbrecord");
    client().dialogManager().showDialog("CrossBattleRecord");
  });
  onClick("btn_rank", [this] { client().dialogManager().showDialog("CrossBattleRank"); });
}

// Without a record an empty object is read instead. The figures are copied into plain fields first
// and drawn last, because refreshInfo takes its texts from those fields and not from `cb_info`.
void CrossBattleUI::onShow(const util::Json* arg) {
  cb_info = arg ? *arg : util::Json::object();
  CbInfo i = readCbInfo(cb_info);
  active = i.active;
  // A season already over has no time left (not a negative count of days).
  timestr = timeFormatDay(std::max(0.0, i.seasonts - client().serverNow()));
  // Kept as finished text, so the ranking header can show it as it stands. CrossBattleMatch::poll
  // has to go through placeText too when it writes this field.
  index = placeText(i.index);
  rank = i.rank;
  times = i.times;
  logid = i.logid;
  maxlogid = i.maxlogid;
  refreshInfo();
}

// Rebuilds the rows and the player's panel from the fields. CrossBattleMatch::shutDown calls it as
// well, which is how the standing fetched by the poll reaches the screen. Before the layout is
// loaded it does nothing.
void CrossBattleUI::refreshInfo() {
  if (!ui) return;
  Client& c = client();
  list_->removeAllItems();
  static const char* const kPictures[] = {"res/ui/images/img_402.jpg", "res/ui/images/img_403.jpg",
                                          "res/ui/images/img_404.jpg"};
  // Row 0 is the mode that can be played. The other two rows show their picture and the "미개방"
  // text, with the fight button hidden.
  for (int n = 0; n < 3; ++n) {
    auto row = rowOf(c, "res/ui/crossBattle-item.json");
    loadExternalTexture(c, *child<::ui::ImageView>(row.get(), "img_mode"), kPictures[n]);
    auto* fight = child<::ui::Button>(row.get(), "btn_attack");
    auto* text = child(row.get(), "pnl_text");
    if (n == 0) {
      onClick(fight, [this] { attack(); });
      // One caption and its figure to a line: run on, the narrow panel broke
      // a caption from its number ("전투 횟" / "수0").
      fillRich(c, *text,
               {c.RTE("순위", 20, kCyan), c.RTE(" " + index + "\n", 20, kCyan), c.RTE("아레나 등급 보상", 20, kPink),
                c.RTE(" " + std::to_string(rank) + "\n", 20, kPink), c.RTE("전투 횟수", 20, kAmber),
                c.RTE(" " + std::to_string(times), 20, kAmber)});
    } else {
      setVisible(*fight, false);
      fillRich(c, *text, {c.RTE("미개방, 기대해주세요", 20, kGreen)});
    }
    list_->pushBackCustomItem(row);
  }
  User& u = c.user();
  loadExternalTexture(c, *head_, getUserHeadImg(u.ujob, u.usex, u.senior));
  fillRich(c, *info_,
           {c.RTE(fmt::format("  Lv.{} {}\n", u.ulv, u.uname), 22, kWhite), c.RTE(" 직업", 20, kCyan),
            c.RTE(getJobName(u, u.ujob), 20, kAmber), c.RTE("\n  전투력", 20, kCyan),
            c.RTE(fmt::format("{:.14g}", u.zhanli), 20, kAmber)});
  // The hint shows while the newest log id is above the other one: `logid` 12 with `maxlogid` 15
  // sets it, 15 with 15 does not.
  if (maxlogid > logid) setGuideIcon("cbrecord");
}

// A player who is already queued goes straight to the matching dialog, without a second "matchcb".
// Otherwise the queue request has to succeed before the dialog opens.
void CrossBattleUI::attack() {
  if (active == 1) {
    client().dialogManager().showDialog("CrossBattleMatch");
    return;
  }
  call<Done>(client(), "matchcb", {}, client().shellService().stayToken(), doneResult(),
             [this](const Reply<Done>& r) {
               // A refusal leaves `active` as it was, so the next press sends the request again.
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               // Remembers the queueing locally. If the dialog is closed before a match, the next
               // press reopens it instead of queueing twice. drawMatch sets the flag back to 0
               // once an opponent is found.
               active = 1;
               client().dialogManager().showDialog("CrossBattleMatch");
             });
}

// Gives null for a foreign key, and also while the layout is not loaded, when `record_` has
// nothing to point at. setGuideIcon relies on that null to skip the marker.
engine::Node* CrossBattleUI::guideButton(const std::string& key) {
  return ui && key == "cbrecord" ? record_ : nullptr;
}

void CrossBattleUI::setGuideIcon(const std::string& key) {
  if (engine::Node* b = guideButton(key)) addGuideMarker(guideClient_, *b, engine::Vec2(135, 45));
}

// The dialogs reach the shared standing through this lookup. The key has to stay the tab's screen
// name.
CrossBattleUI& crossBattleUI(Client& client) { return client.screens().get<CrossBattleUI>("CrossBattleUI"); }

// ---------------------------------------------------------------- the matching poll

void CrossBattleMatch::onLoad() {
  match_ = child("pnl_match");
  time_ = child("pnl_time");
  timeLabel_ = child<::ui::Text>("lbm_time");
  tip_ = child<::ui::Text>("lbl_tip");
  close1_ = child<::ui::Button>("btn_close1");
  head_ = child<::ui::ImageView>("img_head");
  info1_ = child("pnl_info1");
  info2_ = child("pnl_info2");
  onClick("btn_close", [this] { shutDown(); });
  // This button has two meanings, close and watch. closeButton decides between them by `matched`,
  // not by the button's caption.
  onClick(close1_, [this] { closeButton(); });
}

// Starts a fresh search: a new token for the replies, the unmatched look, the counter at 0, one
// poll to set the clock, then a tick every second.
void CrossBattleMatch::onShow() {
  alive_ = std::make_shared<bool>(true);
  setVisible(*match_, false);
  setVisible(*time_, false);
  close1_->loadTextureNormal("res/ui/button/btn_102.png");
  close1_->setTitleText("닫기");
  tip_->setString(kMatchTip);
  matched = false;
  logid = nullptr;
  c = 0;
  // This first poll serves to synchronise the clock and the tab's figures. Until its reply arrives
  // the counter runs from 0.
  poll(true);
  // A timer still running would tick beside the new one, and `c` would then advance by two every
  // second.
  if (timer) client().scheduler().unscheduleGlobal(timer);
  timer = client().scheduler().scheduleGlobal([this] { tick(); }, 1);
}

// One request with two uses. With `firstReply` set, just code 2 counts, and it supplies the clock
// and the standing. Without it, just code 1 counts, and it ends the search. Replies are bound to
// `alive_`, so they end with this opening of the dialog and not with the screen behind it.
void CrossBattleMatch::poll(bool firstReply) {
  call<CbPoll>(client(), "getUserCbBattle", {}, alive_, cbPollReply(),
               [this, firstReply](const Reply<CbPoll>& r) {
                 if (!r) return;
                 if (firstReply) {
                   if (r->code != 2) return;
                   const CbWaiting& w = r->waiting;
                   // Brings the time between the two stamps into the one-minute cycle, 0 to 59. A
                   // difference of 135 gives 15. A difference of -5 stays -5 after the remainder,
                   // since C++ keeps the sign, and the next line lifts it to 55.
                   long long d = static_cast<long long>(w.nts - w.ts) % 60;
                   c = static_cast<int>(d < 0 ? d + 60 : d);
                   // The tab's fields are updated without redrawing it. The new figures appear
                   // when shutDown calls refreshInfo.
                   CrossBattleUI& tab = crossBattleUI(client());
                   tab.index = placeText(w.index);
                   tab.rank = w.rank;
                   tab.times = w.times;
                   tab.maxlogid = w.maxlogid;
                   tab.logid = w.logid;
                   return;
                 }
                 if (r->code != 1) return;
                 setVisible(*match_, true);
                 setVisible(*time_, false);
                 drawMatch(r->match);
                 // The timer has to stop here, because the next tick would hide the opponent's
                 // panel and show the clock again.
                 if (timer) client().scheduler().unscheduleGlobal(timer);
                 timer = 0;
               });
}

// Shows the second, polls when it is a multiple of ten, then advances. Starting from 0, polls go
// out at 0, 10, 20 and so on up to 60. At 60 the tip changes and `c` becomes 0 and then 1, so the
// following tick shows 1 and puts the normal tip back. The "재조합" tip thus stays for one second.
void CrossBattleMatch::tick() {
  setVisible(*match_, false);
  setVisible(*time_, true);
  timeLabel_->setString(std::to_string(c));
  if (c % 10 == 0) poll(false);
  tip_->setString(kMatchTip);
  setVisible(*match_, false);
  timeLabel_->setString(std::to_string(c));
  if (c >= 60) {
    tip_->setString("재조합");
    c = 0;
  }
  ++c;
}

// Turns the dialog from searching to matched. The queue is over, so the tab's `active` is cleared
// and the next press of the fight button queues anew. `matched` and `logid` prepare closeButton
// for watching the fight.
void CrossBattleMatch::drawMatch(const CbBattleInfo& b) {
  Client& cl = client();
  crossBattleUI(cl).active = 0;
  logid = b.logid;
  matched = true;
  close1_->loadTextureNormal("res/ui/button/btn_104.png");
  close1_->setTitleText("관전");
  tip_->setString("이미 매칭된 상대");
  loadExternalTexture(cl, *head_, getUserHeadImg(b.ujob2, b.sex2, b.senior2));
  fillRich(cl, *info1_,
           {cl.RTE(fmt::format("Lv.{} ", b.ulv2), 22, kWhite), cl.RTE(b.uname2, 22, kNameGold),
            cl.RTE(fmt::format("（{}）\n", b.db2), 22, kGreen),
            cl.RTE(fmt::format("아레나 등급：{}", b.rank2), 22, kPink)});
  // `rank2` above is the opponent's rating, while `rank` is the number of points at stake. The
  // records show that same field with a plus or a minus.
  fillRich(cl, *info2_,
           {cl.RTE("승리 시 획득", 20, kWhite), cl.RTE(fmt::format("{} 포인트", b.rank), 20, kPurple),
            cl.RTE("아레나 등급 보상", 20, kWhite)});
}

// The way out for both buttons: it stops the ticks, redraws the tab with what the polls wrote into
// it, then closes.
void CrossBattleMatch::shutDown() {
  if (timer) client().scheduler().unscheduleGlobal(timer);
  timer = 0;
  crossBattleUI(client()).refreshInfo();
  close();
}

// Before a match this is a plain close. Afterwards the dialog is shut first, then the battle
// screen is brought up and given the fight's log id.
void CrossBattleMatch::closeButton() {
  if (!matched) {
    shutDown();
    return;
  }
  util::Json id = logid;
  shutDown();
  client().shellService().switchTo("battleUI");
  client().screens().get<BattleUI>("battleUI").addCrossBattle(id);
}

void CrossBattleMatch::onClose() {
  // Whatever took the dialog off (a logout, an account switch, closing all
  // dialogs), the poll ends with it and a reply still on its way is dropped.
  if (timer) client().scheduler().unscheduleGlobal(timer);
  // Zero stands for no timer. It keeps onShow and shutDown from unscheduling a handle that has
  // already been given back.
  timer = 0;
  alive_.reset();
}

// ---------------------------------------------------------------- the records

void CrossBattleRecord::onLoad() {
  list_ = child<::ui::ListView>("list_record");
  onClick("btn_close", [this] { close(); });
  onClick("btn_close1", [this] { close(); });
}

// The list is filled when the reply arrives. The sort is stable, so fights with the same time keep
// the server's order.
void CrossBattleRecord::onShow() {
  call<std::vector<CbBattleInfo>>(
      client(), "getMyCbList", {}, client().shellService().stayToken(), cbListReply(),
      [this](const Reply<std::vector<CbBattleInfo>>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return;
        }
        records = *r;
        std::stable_sort(records.begin(), records.end(),
                         [](const CbBattleInfo& a, const CbBattleInfo& b) { return a.ts > b.ts; });
        // The records are stored even when there is no layout to draw them in.
        if (ui) draw();
      });
}

void CrossBattleRecord::draw() {
  Client& c = client();
  list_->removeAllItems();
  for (const CbBattleInfo& b : records) {
    auto row = rowOf(c, "res/ui/crossBattleRecord-item.json");
    loadExternalTexture(c, *child<::ui::ImageView>(row.get(), "img_head"),
                        getUserHeadImg(b.ujob2, b.sex2, b.senior2));
    loadExternalTexture(c, *child<::ui::ImageView>(row.get(), "img_job"), getUserJobIcon(b.ujob2, b.senior2));
    auto* result = child<::ui::ImageView>(row.get(), "img_result");
    RichMessage m = {c.RTE("대진", 20, kPink), c.RTE(fmt::format("Lv.{} ", b.ulv2), 20, kWhite),
                     c.RTE(fmt::format("{}（{}）\n", b.uname2, b.db2), 20, kGold)};
    // `ret` decides the wording, the sign and the picture. With a `rank` of 12, a win shows "+12"
    // and a loss "-12". Any other value, such as the default -1, leaves just the opponent's line
    // and hides the result picture.
    if (b.ret == 1) {
      m.push_back(c.RTE("\n전투 승리\n", 20, kGreen));
      m.push_back(c.RTE("나의 아레나 등급", 20, kCyan));
      m.push_back(c.RTE(fmt::format("+{}", b.rank), 20, kWinGreen));
      loadExternalTexture(c, *result, "res/ui/images/img_394.png");
    } else if (b.ret == 0) {
      m.push_back(c.RTE("실패\n", 20, kRed));
      m.push_back(c.RTE("나의 아레나 등급", 20, kCyan));
      m.push_back(c.RTE(fmt::format("-{}", b.rank), 20, kRed));
      loadExternalTexture(c, *result, "res/ui/images/img_395.png");
    } else {
      setVisible(*result, false);
    }
    fillRich(c, *child(row.get(), "pnl_text"), m);
    // The handler runs long after this loop, when `records` may have been replaced by a newer
    // reply, so it holds its own copy of the id.
    util::Json id = b.logid;
    onClick(child(row.get(), "btn_check"), [this, id] {
      call<util::Json>(client(), "getMyCbLog", util::Json::array({id}), client().shellService().stayToken(),
                       cbLogReply(), [this, id](const Reply<util::Json>& r) {
                         if (!r) {
                           client().messageManager().show(r.text());
                           return;
                         }
                         // The fight-log view: the log, no friend to mail it to, this mode's name.
                         util::Json data = {{"log", *r}, {"logid", id}};
                         client().dialogManager().showDialog<PvfResult>("PvfResult", data, util::Json(0),
                                                                        std::string("서버대전"));
                       });
    });
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

// ---------------------------------------------------------------- the season's top ten

void CrossBattleRank::onLoad() {
  list_ = child<::ui::ListView>("list_rank");
  header_ = child("pnl_header");
  onClick("btn_rule", [this] { client().dialogManager().showDialog("CrossBattleAwardRule"); });
  onClick("btn_close", [this] { close(); });
}

// The header is drawn at once from the tab's fields, while the rows wait for the server. Old rows
// are cleared before the request, so a refusal leaves an empty list and not an outdated one.
void CrossBattleRank::onShow() {
  Client& c = client();
  list_->removeAllItems();
  rows.clear();
  CrossBattleUI& tab = crossBattleUI(c);
  fillRich(c, *header_,
           {c.RTE("나의 아레나 등급", 22, kPurple), c.RTE(std::to_string(tab.rank), 22, kGreen),
            c.RTE(" 나의 순위", 22, kPurple), c.RTE(tab.index, 22, kGreen)});
  call<std::vector<CbRankRow>>(
      c, "getCbRankTop10", {}, c.shellService().stayToken(), cbRankReply(),
      [this](const Reply<std::vector<CbRankRow>>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return;
        }
        rows = *r;
        // The place shown is the position in this order, so the sort has to come before the rows
        // are built. Players with equal points get different places: 900, 900 and 850 become 1, 2
        // and 3, the first two in the server's order.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const CbRankRow& a, const CbRankRow& b) { return a.rank > b.rank; });
        if (!ui) return;
        Client& cl = client();
        for (size_t i = 0; i < rows.size(); ++i) {
          const CbRankRow& e = rows[i];
          auto row = rowOf(cl, "res/ui/crossBattleRank-item.json");
          engine::Color3 colour = i == 0 ? kAmber : i == 1 ? kPurple : i == 2 ? kCyan : kWhite;
          // Captures `row` and `colour` by reference, which holds because it is used within the
          // same pass of the loop.
          auto put = [&](const char* name, const std::string& text) {
            auto* t = child<::ui::Text>(row.get(), name);
            t->setString(text);
            t->setTextColor(colour);
          };
          put("lbl_place", std::to_string(i + 1));
          put("lbl_lv", std::to_string(e.ulv));
          put("lbl_name", fmt::format("{}-{}", e.uname, e.db));
          put("lbl_job", getJobName(cl.user(), e.ujob, 3, e.senior));
          put("lbl_rank", std::to_string(e.rank));
          list_->pushBackCustomItem(row);
        }
      });
}

// ---------------------------------------------------------------- the award rules

void CrossBattleAwardRule::onLoad() {
  time_ = child<::ui::Text>("lbl_time");
  report_ = child<::ui::ScrollView>("sv_report");
  onClick("btn_close", [this] { close(); });
  onClick("btn_close1", [this] { close(); });
}

void CrossBattleAwardRule::onShow() {
  // `timestr` was worked out when the tab was last shown, so this is the time left at that moment
  // and does not count down.
  time_->setString("이번 시즌 종료까지" + crossBattleUI(client()).timestr);
  call<std::vector<std::string>>(
      client(), "getCfgCbGift", {}, client().shellService().stayToken(), cbGiftReply(),
      [this](const Reply<std::vector<std::string>>& r) {
        // A refusal is passed over without a message here. The dialog then keeps its heading and
        // adds no rules.
        if (!r || !ui) return;
        Client& c = client();
        RichMessage m = {
            c.RTE("● 매월 첫째주에 지난달(시즌)의 아레나 등급에 따라 순위 보상 지급. 유저는 해당 시즌에 10회 "
                  "이상 "
                  "서버대전을 참전해야만 보상 획득\n",
                  25, kWhite),
            c.RTE("  \n"),
            c.RTE("● 시즌 종합 순위 1위：\n소속 서버 1일간 경험치, 아이템, 금전 드랍 두배；\n", 25, kWhite),
            c.RTE("● 시즌 종합 순위 2~5위：\n소속 서버 1일간 금전, 아이템 드랍률 두배\n", 25, kWhite),
            c.RTE("● 시즌 종합 순위 6~10위：\n소속 서버 1일간 금전 두배\n", 25, kWhite),
            c.RTE("（위의 보상은 단일 서버 내 동시 존재 가능, 중첩 불가）\n", 25, kWhite),
            c.RTE(" \n")};
        // The fixed rules come first, followed by one bulleted line for each reward text from the
        // server.
        for (const std::string& t : *r) m.push_back(c.RTE("● " + t + "\n", 25, kWhite));
        ::ui::Layout* inner = report_->getInnerContainer();
        inner->removeAllChildren();
        engine::Size view = report_->getContentSize();
        auto text = newRichText(c, m, view.width);
        // The text has to be laid out before its height is known, and both the container's size
        // and the text's position depend on that height.
        engine::Size size = layoutRichText(*text);
        // The container is at least as high as the view. A text of 300 in a view of 500 gives 500,
        // so the text hangs from the top edge instead of sitting at the bottom. A text of 800
        // gives 800 and scrolls.
        float top = std::max(size.height, view.height);
        report_->setInnerContainerSize({view.width, top});
        // The anchor is the text's upper left corner and y grows upwards, so placing it at `top`
        // makes the text run down from the container's upper edge.
        text->setAnchorPoint({0, 1});
        text->setPosition(0, top);
        inner->addChild(text);
        report_->jumpToTop();
      });
}

// The names have to equal the strings passed to showDialog in this code. Each factory builds a new
// dialog when it is called.
void registerCrossBattle(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("CrossBattleMatch", [] { return std::make_unique<CrossBattleMatch>(); });
  r.add("CrossBattleRecord", [] { return std::make_unique<CrossBattleRecord>(); });
  r.add("CrossBattleRank", [] { return std::make_unique<CrossBattleRank>(); });
  r.add("CrossBattleAwardRule", [] { return std::make_unique<CrossBattleAwardRule>(); });
}

}  // namespace game
