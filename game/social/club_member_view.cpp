// The member list ("ClubMemberView"): the members with their posts and when
// each was last online (mode 1), or their jobs (mode 2); its leave button
// leaves the guild.
#include <fmt/format.h>

#include <algorithm>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "game/social/club_replies.h"
#include "game/social/club_records.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kMemberWhite = colors::White;
constexpr engine::Color3 kMasterGold = colors::OrangeE;
constexpr engine::Color3 kViceMagenta = colors::Purple;


// An unknown or missing job gives an empty text, so the column stays blank.
std::string jobText(long long job) {
  switch (job) {
    case 1: return "전사";
    case 2: return "헌터";
    case 3: return "마법사";
    default: return "";
  }
}

}  // namespace

// Takes the seconds since the member left. Below 600, a missing value included, counts as online.
// Divisions round down: 3599 gives 59 minutes, 3600 gives 1 hour, 86400 gives 1 day.
LastOnline lastOnline(long long tsleave) {
  if (tsleave < 600) return {"온라인", colors::Green};
  const engine::Color3 grey = colors::LightGrey;
  const long long m = tsleave / 60;
  if (m < 60) return {fmt::format("{}분전", m), grey};
  if (m < 1440) return {fmt::format("{}시간 전", m / 60), grey};
  // 1440 minutes make a day. 863999 seconds are still 9 days; from 864000 on the text stays at 10
  // days, in its own grey.
  const long long d = m / 1440;
  if (d < 10) return {fmt::format("{}일전", d), grey};
  return {"10일 전", colors::LongAwayGrey};
}

void ClubMemberView::onLoad() {
  lv_ = child<ui::Text>("lbl_lv");
  count_ = child<ui::Text>("lbl_count");
  scoreTitle_ = child<ui::Text>("lbl_score");
  stateTitle_ = child<ui::Text>("lbl_state");
  list_ = child<ui::ListView>("list_member");
  list_->setItemsMargin(10);
  // The row layout is loaded once and kept as a pattern; draw() clones it for each line.
  if (!row_) row_ = client().layouts().load("res/ui/club-member-view-item.json");
  onClick("btn_close", [this] { close(); });  // closing redraws the guild home
  // The list closes only after the server has accepted the leaving; until then it stays open
  // behind the question.
  onClick("btn_leave", [this] { clubMember(client()).leave([this] { close(); }); });
  // Switches to the position view with the rows already held, without a request. draw() then hides
  // this button; mode 1 returns when the dialog is shown again.
  onClick("btn_setpos", [this] {
    type = 2;
    draw();
  });
  onClick("btn_manage", [this] { client().dialogManager().showDialog("ClubManage"); });
}

void ClubMemberView::onShow(const util::Json& entries, int mode) {
  // Anything but an array becomes an empty one, so draw() can iterate over it and shows blank
  // lines.
  members = entries.is_array() ? entries : util::Json::array();
  type = mode;
  draw();
}

void ClubMemberView::onClose() { clubMember(client()).refreshUI(); }

// Rebuilds the whole list for the current mode: it sorts a copy of the rows, writes that order
// back to `members` and makes one line per row.
void ClubMemberView::draw() {
  const bool positions = type == 2;
  child("btn_setpos")->setVisible(!positions);
  scoreTitle_->setString(positions ? "직업" : "직위");
  stateTitle_->setString(positions ? "위치" : "마지막 접속");
  const ClubInfo c = ClubInfo::from(clubMember(client()).sysclub);
  lv_->setString(fmt::format("길드 레벨: {}", c.clv));
  count_->setString(fmt::format("인원 : {}/{}", c.count, c.maxcount));
  child<ui::Button>("btn_leave")->setTitleText("길드 퇴출");

  std::vector<util::Json> sorted(members.begin(), members.end());
  if (positions)
    std::stable_sort(sorted.begin(), sorted.end(), [](const util::Json& a, const util::Json& b) {
      const long long pa = clubNum(a, "pos"), pb = clubNum(b, "pos");
      // Members with a position come first, then position 1 before 2, then the stronger before the
      // weaker. Written as position/power, 0/900, 2/500, 1/300, 1/400 becomes 1/400, 1/300, 2/500,
      // 0/900.
      if ((pa != 0) != (pb != 0)) return pa != 0;
      if ((pa == 1) != (pb == 1)) return pa == 1;
      return clubNum(a, "zhanli") > clubNum(b, "zhanli");
    });
  else
    std::stable_sort(sorted.begin(), sorted.end(), [](const util::Json& a, const util::Json& b) {
      // Posts in falling order, so master (1000), vice masters (100), then members. Power decides
      // within a post.
      if (clubNum(a, "state") != clubNum(b, "state")) return clubNum(a, "state") > clubNum(b, "state");
      return clubNum(a, "zhanli") > clubNum(b, "zhanli");
    });
  // The tap handlers below look up members[i] by line number, so `members` must have the same
  // order as the lines. Without this a tap would open another member.
  members = util::Json(sorted);

  list_->removeAllItems();
  // At least eight lines are drawn: five members give five filled lines and three blank ones.
  const size_t lines = std::max<size_t>(sorted.size(), 8);
  for (size_t i = 0; i < lines; ++i) {
    auto row = row_->clone();
    ui::Text* name = ui::child<ui::Text>(row.get(), "lbl_name");
    ui::Text* zhanli = ui::child<ui::Text>(row.get(), "lbl_zhanli");
    ui::Text* lv = ui::child<ui::Text>(row.get(), "lbl_lv");
    ui::Text* stat = ui::child<ui::Text>(row.get(), "lbl_stat");
    ui::Text* score = ui::child<ui::Text>(row.get(), "lbl_score");
    ui::Widget* pos1 = ui::child<ui::Widget>(row.get(), "btn_pos1");
    ui::Widget* pos2 = ui::child<ui::Widget>(row.get(), "btn_pos2");
    pos1->setVisible(false);
    pos2->setVisible(false);
    // A blank line has its texts hidden and gets no tap handler, as there is no members[i] behind
    // it.
    if (i >= sorted.size()) {
      for (ui::Text* t : {name, zhanli, lv, stat, score}) t->setVisible(false);
      list_->pushBackCustomItem(row);
      continue;
    }
    const util::Json& e = sorted[i];
    name->setString(util::toText(util::field(e, "uname")));
    zhanli->setString(std::to_string(clubNum(e, "zhanli")));
    lv->setString(fmt::format("Lv. {}", clubNum(e, "ulv")));
    ui::Widget& line = *row;
    if (positions) {
      score->setVisible(false);
      // Position 2 shows btn_pos2; position 1 and an unset 0 both show btn_pos1. Each button asks
      // for the opposite position, so tapping toggles between 1 and 2.
      stat->setString(jobText(clubNum(e, "ujob")));
      (clubNum(e, "pos") == 2 ? pos2 : pos1)->setVisible(true);
      // The guild id is the one of the guild record when the line was drawn.
      onClick(pos1, [this, i, &line, cid = c.cid] { setPos(members[i], line, cid, 2); });
      onClick(pos2, [this, i, &line, cid = c.cid] { setPos(members[i], line, cid, 1); });
      const long long uid = clubNum(e, "uid");
      onClick(row.get(), [this, uid] {
        client().dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string("club"));
      });
    } else {
      onClick(row.get(), [this, i] {
        client().dialogManager().showDialog<ClubMemberViewDetail>("ClubMemberViewDetail", members[i]);
      });
      const long long state = clubNum(e, "state");
      stat->setString(postText(state));
      engine::Color3 colour = isMaster(state) ? kMasterGold : state == 100 ? kViceMagenta : kMemberWhite;
      // The score label is left out because it shows the last visit here and takes the colour from
      // lastOnline().
      for (ui::Text* t : {name, zhanli, lv, stat}) t->setTextColor(colour);
      LastOnline seen = lastOnline(clubNum(e, "tsleave"));
      score->setString(seen.text);
      score->setTextColor(seen.color);
    }
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

// Sends the new position and, when accepted, corrects the stored row and the two buttons in place.
// The list is not sorted again, so the line keeps its place until the next draw().
void ClubMemberView::setPos(const util::Json& entry, ui::Widget& row, long long cid, long long pos) {
  ClubMember& home = clubMember(client());
  if (!isMaster(ClubMemberInfo::from(home.myclub).state))
    return client().messageManager().show("길드장만 설정 가능");
  // Copied before the request: `entry` points into `members`, which may be replaced or reordered
  // before the reply comes.
  const long long uid = clubNum(entry, "uid");
  const std::string uname = util::toText(util::field(entry, "uname"));
  // A redraw can remove this line while the request is under way. The weak pointer lets the reply
  // notice that and skip the buttons.
  std::weak_ptr<engine::Node> alive = row.self();
  call<Done>(client(), "setMemberPos", util::Json::array({uid, cid, pos}),
             client().shellService().stayToken(), doneResult(), [this, uid, uname, pos, alive](const Reply<Done>& r) {
               if (!r) return client().messageManager().show(r.text());
               // Searched by uid and not by line number, since the order may have changed in the
               // meantime.
               for (auto& m : members)
                 if (clubNum(m, "uid") == uid) m["pos"] = pos;
               if (auto line = alive.lock()) {
                 ui::child<ui::Widget>(line.get(), "btn_pos1")->setVisible(pos != 2);
                 ui::child<ui::Widget>(line.get(), "btn_pos2")->setVisible(pos == 2);
               }
               client().messageManager().show(" " + uname + (pos == 2 ? "를 후위로 설정하셨습니다." : "를 전위로 설정하셨습니다."));
             });
}

}  // namespace game
