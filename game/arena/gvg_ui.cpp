/*
 * Runs the team battle tab, the roster screen and the two dialogs that show a battle's bouts and a
 * bout's fighters. The server's state number `ret` drives the tab: it selects the visible panel
 * and says whether a roster came along. The roster screen starts from the tab's members and team
 * and writes them back after a replacement. Bouts are opened from a mail, and a bout's button then
 * fetches its fighters. Server replies come later through callbacks, so state changes are made
 * inside them.
 */
#include "game/arena/gvg_ui.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/arena/arena_rows.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/player_card.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {
namespace {

constexpr const char* kBusy = "현재 전투 중, 잠시만 기다려주세요.";
constexpr const char* kNeedPower = "전투력 +1500 팀대전 시합 참여";
// Checked on the client before joining or founding a team. Exactly 1500 passes, since the test is
// for less.
constexpr double kMinPower = 1500;
// Used for the "(members/maximum)" part of the strength line. The client does not enforce it.
constexpr int kMaxMembers = 10;
constexpr engine::Color3 kSelf = colors::OrangeE;

void openCard(Client& client, long long uid) {
  client.dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string());
}

}  // namespace

// ---------------------------------------------------------------- the tab

void GvgUI::onLoad() {
  // The order matters: refreshUI maps the states 1 to 4 onto these panels by position.
  static const char* const kPanels[] = {"Panel_leader", "Panel_cancel", "Panel_joinin", "Panel_players"};
  for (int i = 0; i < 4; ++i) {
    panels_[i] = child(kPanels[i]);
    panels_[i]->setVisible(false);
  }
  prizeLeader_ = child<::ui::Text>("Label_29");
  prizeMember_ = child<::ui::Text>("Label_30");
  prizeLeader_->setString("제왕 보상：보석 & 금화");
  prizeMember_->setString("팀원 보상：금화");
  txtTime_ = child<::ui::Text>("txt_time");
  lblTime_ = child<::ui::Text>("lbl_time");
  gameNum_ = child<::ui::Text>("lbl_gameNum");
  // Wraps an action so that guard() is asked at the moment of the press, not when the handler is
  // set up. The help button goes without it and stays usable during a battle.
  auto guarded = [this](void (GvgUI::*action)()) {
    return [this, action] {
      if (guard()) (this->*action)();
    };
  };
  onClick("btn_joinin", guarded(&GvgUI::joinGvg));
  onClick("btn_cancel", guarded(&GvgUI::cancelJoinGvg));
  onClick("btn_build", guarded(&GvgUI::createGvgTeam));
  onClick("btn_manage", guarded(&GvgUI::viewMyTeam));
  onClick("btn_check", guarded(&GvgUI::viewMyTeam));
  onClick("btn_help", [this] { showHelpPage(client(), "helpGvg"); });
  // The count runs while the root is on the stage: the tabs stay attached until the player leaves.
  client().scheduler().scheduleNode(
      *ui,
      [this] {
        // Shows the value first and lowers it afterwards. From 2 the count goes 2, 1, 0 and stops
        // at -1, because a negative time is no longer lowered. guard() already blocks the buttons
        // from 0 downwards.
        txtTime_->setString(timeFormatNumber(std::floor(time)));
        if (time >= 0) time -= 1;
      },
      1);
}

// A countdown that has run out means a battle is on, and the player is told so. With time left but
// state 0 the press is dropped without a message.
bool GvgUI::guard() {
  if (time <= 0) {
    client().messageManager().show(kBusy);
    return false;
  }
  return ret != 0;
}

// On failure the last known state stays on the screen and no message appears.
void GvgUI::getMyTeam() {
  call<GvgState>(client(), "getMygvg", {}, client().shellService().stayToken(), gvgStateReply(),
                 [this](const Reply<GvgState>& r) {
                   if (r) apply(*r);
                 });
}

// Takes over a state reply and redraws. State 0 is a running battle: the server's text replaces
// the countdown and the roster is left alone. The other states restart the countdown from the
// reply's seconds.
void GvgUI::apply(const GvgState& s) {
  myGvg = s;
  ret = s.ret;
  if (!ui) return;
  if (ret == 0) {
    client().messageManager().show(s.text);
    gameNum_->setString(s.text);
    setVisible(*gameNum_, true);
    setVisible(*txtTime_, false);
    lblTime_->setString("팀대전 중");
  } else {
    setVisible(*gameNum_, false);
    setVisible(*txtTime_, true);
    lblTime_->setString("다음 전투가 진행됩니다.");
    time = s.seconds;
    // States 1 and 4 are the ones that carry a team. In the others the old roster is dropped, so
    // that GvgDetail finds it empty and asks the server itself.
    if (ret == 1 || ret == 4) {
      myMembers = s.members;
      myTeam = s.team;
    } else {
      myMembers.clear();
      myTeam = {};
    }
  }
  // The leader's prize is the item `prize` and the members' prize is the item two ids below it: 12
  // gives 12 and 10. The test for more than 2 keeps the second id above 0. If either item is
  // unknown, both captions stay as they were.
  if (ret != 1 && ret != 4 && s.prize > 2) {
    const ConfigData& cfg = client().configData();
    const ItemRow* lead = cfg.item(s.prize);
    const ItemRow* member = cfg.item(s.prize - 2);
    if (lead && member) {
      prizeLeader_->setString("리더 보상: 보석 주머니, 대량의 금화     우승 리더:" + lead->name);
      prizeMember_->setString("팀원 보상: 대량의 금화             우승 팀원 :" + member->name);
    }
  }
  refreshUI();
}

// Hides the four panels, then shows the one for the state: 1 leader, 2 cancel, 3 join, 4 players.
// Outside 1 to 4 none is shown.
void GvgUI::refreshUI() {
  if (!ui) return;
  for (auto* p : panels_) setVisible(*p, false);
  if (ret >= 1 && ret <= 4) setVisible(*panels_[ret == 1 ? 0 : ret == 2 ? 1 : ret == 3 ? 2 : 3], true);
}

void GvgUI::joinGvg() {
  if (client().user().zhanli < kMinPower) {
    client().messageManager().show(kNeedPower);
    return;
  }
  call<Done>(client(), "joinGvg", {}, client().shellService().stayToken(), doneResult(),
             [this](const Reply<Done>& r) {
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               // Once the server agrees, the new state is set here directly, without another
               // "getMygvg".
               ret = 2;
               refreshUI();
               client().messageManager().show("가입 성공");
             });
}

void GvgUI::cancelJoinGvg() {
  call<Done>(client(), "cancelGvg", {}, client().shellService().stayToken(), doneResult(),
             [this](const Reply<Done>& r) {
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               // State 3 brings back the join panel. The roster goes with it, so the detail screen
               // cannot show a team the player has left.
               ret = 3;
               myMembers.clear();
               myTeam = {};
               refreshUI();
             });
}

void GvgUI::createGvgTeam() {
  Client& c = client();
  // The price is confirmed first. The strength test runs after the player says yes, just before
  // the request, so a weak player sees the question and then the refusal.
  c.alertManager().yesno("팀 창설", {c.RTE("팀 창설 시, 50젬 소비,계속 하시겠습니까?", 25, colors::White)},
                         [this] {
                           if (client().user().zhanli < kMinPower) {
                             client().messageManager().show(kNeedPower);
                             return;
                           }
                           call<GvgRoster>(client(), "createGvg", {}, client().shellService().stayToken(),
                                           gvgRosterReply(), [this](const Reply<GvgRoster>& r) {
                                             if (!r) {
                                               client().messageManager().show(r.text());
                                               return;
                                             }
                                             ret = 1;
                                             myMembers = r->members;
                                             myTeam = r->team;
                                             refreshUI();
                                             // The client lowers its own count of item 2 by the 50
                                             // named in the question. This happens after the
                                             // server's success, so a refusal costs nothing on the
                                             // screen.
                                             client().inventory().addItem(2, util::Json(-50));
                                           });
                         });
}

void GvgUI::viewMyTeam() { client().shellService().switchTo("gvgDetail"); }

// ---------------------------------------------------------------- the roster

void GvgDetail::onLoad() {
  list_ = child<::ui::ListView>("ListPlayer");
  strength_ = child<::ui::Text>("lbl_strength");
  title_ = child<::ui::Text>("lbl_name");
  leaderPanel_ = child("Panel_leader");
  playerPanel_ = child("Panel_player");
  title_->setString(fmt::format("{}의 팀", client().user().uname));
  onClick("btn_fresh", [this] { getGvgInfo(); });
}

// Starts from the tab's copy of the roster. If that has members it is drawn at once, and if it is
// empty the server is asked and getGvgInfo does the drawing.
void GvgDetail::onShow(const util::Json*) {
  client().shellService().setMainHeaderVisible(true);
  GvgUI& tab = client().screens().get<GvgUI>("gvgUI");
  myMembers = tab.myMembers;
  myTeam = tab.myTeam;
  // Decides which panel is shown and whether the rows offer the removal button, so it has to be
  // settled before getGvgList runs.
  isLeader = client().user().uid == myTeam.uid;
  if (!myMembers.empty()) {
    setVisible(*leaderPanel_, isLeader);
    setVisible(*playerPanel_, !isLeader);
    getGvgList();
  } else {
    getGvgInfo();
  }
}

void GvgDetail::getGvgList() {
  if (!ui) return;
  Client& c = client();
  // A copy is sorted, so `myMembers` keeps the order in which the server sent it.
  std::vector<GvgMemberInfo> order = myMembers;
  long long leader = myTeam.uid;
  std::stable_sort(order.begin(), order.end(), [leader](const GvgMemberInfo& a, const GvgMemberInfo& b) {
    // The leader goes first whatever the strength, the others follow from weakest to strongest.
    // With a leader of 3000 and members of 5000 and 2000 the order is 3000, 2000, 5000.
    if ((a.uid == leader) != (b.uid == leader)) return a.uid == leader;
    return a.zhanli < b.zhanli;
  });
  list_->removeAllItems();
  double total = 0;
  for (const GvgMemberInfo& m : order) {
    total += m.zhanli;
    auto row = rowOf(c, "res/ui/gvg-item.json");
    auto* head = LayoutBinding::child<::ui::ImageView>(row.get(), "header_img");
    loadExternalTexture(c, *head, getUserHeadImg(m.ujob, m.sex, m.senior));
    // An image does not take touches by default, and without this the click handler below would
    // not fire.
    head->setTouchEnabled(true);
    long long uid = m.uid;
    onClick(head, [this, uid] { openCard(client(), uid); });
    LayoutBinding::child<::ui::Text>(row.get(), "lbl_name")->setString(m.uname);
    setVisible(*LayoutBinding::child(row.get(), "lbl_power"), false);
    LayoutBinding::child<::ui::Text>(row.get(), "lbl_rank")
        ->setString(fmt::format("전투력: {:.0f}", m.zhanli));
    // The ids fill five slots in order. With "1011,0,2034" slots 1 and 3 are lit and use the
    // pictures 101.png and 203.png, named by the first three characters. The "0" and the slots
    // beyond the list are hidden, and ids after the fifth are ignored.
    std::vector<std::string> ids = m.hasSkill ? util::split(m.skill, ",") : std::vector<std::string>{};
    for (int i = 0; i < 5; ++i) {
      auto* icon = LayoutBinding::child<::ui::ImageView>(row.get(), fmt::format("img_skill{}", i + 1));
      bool on = i < static_cast<int>(ids.size()) && !ids[i].empty() && ids[i] != "0";
      if (on) loadExternalTexture(c, *icon, "res/skill/" + ids[i].substr(0, 3) + ".png");
      setVisible(*icon, on);
    }
    bool isTheLeader = m.uid == leader;
    setVisible(*LayoutBinding::child(row.get(), "img_leader"), isTheLeader);
    auto* out = LayoutBinding::child<::ui::Button>(row.get(), "btn_out");
    // Shown when the viewer is the leader, and not on the leader's own row.
    setVisible(*out, !isTheLeader && isLeader);
    onClick(out, [this, uid] {
      Client& cl = client();
      // Each replacement costs more than the last: 10 when `opt` is 0, 30 when it is 2. It is
      // worked out at the press, from the team as it stands then.
      int price = (myTeam.opt + 1) * 10;
      cl.alertManager().yesno(
          "제명",
          {cl.RTE(fmt::format("팀원 교체 시, {}젬 소비, 계속 하시겠습니까?", price), 25, colors::White)},
          [this, uid] { replaceMember(uid); });
    });
    list_->pushBackCustomItem(row);
  }
  strength_->setString(fmt::format("총 전투력：{:.0f}({}/{})", total, order.size(), kMaxMembers));
}

void GvgDetail::replaceMember(long long uid) {
  call<GvgRoster>(client(), "delGvg", util::Json::array({uid}), client().shellService().stayToken(),
                  gvgRosterReply(), [this](const Reply<GvgRoster>& r) {
                    if (!r) {
                      client().messageManager().show(r.text());
                      return;
                    }
                    // This has to come before `myTeam` is replaced. The price depends on the
                    // replacement count from before this one, the same that the question used, and
                    // the reply brings a new count.
                    client().inventory().addItem(2, util::Json(-(myTeam.opt + 1) * 10.0));
                    myMembers = r->members;
                    myTeam = r->team;
                    // The tab's copy is updated too, because onShow reads from it. Otherwise the
                    // removed member would be back the next time this screen opens.
                    GvgUI& tab = client().screens().get<GvgUI>("gvgUI");
                    tab.myMembers = myMembers;
                    tab.myTeam = myTeam;
                    if (!myMembers.empty()) getGvgList();
                  });
}

// Serves the refresh button and an opening with an empty roster. State 0 shows the server's text
// and keeps the present roster, and states 1 and 4 replace it and redraw.
void GvgDetail::getGvgInfo() {
  call<GvgState>(client(), "getMygvg", {}, client().shellService().stayToken(), gvgStateReply(),
                 [this](const Reply<GvgState>& r) {
                   if (!r) return;
                   if (r->ret == 0) {
                     client().messageManager().show(r->text);
                   } else if (r->ret == 1 || r->ret == 4) {
                     myMembers = r->members;
                     myTeam = r->team;
                     // Worked out again because the new team may have another leader than the one
                     // known at opening.
                     isLeader = client().user().uid == myTeam.uid;
                     if (ui) {
                       setVisible(*leaderPanel_, isLeader);
                       setVisible(*playerPanel_, !isLeader);
                     }
                     getGvgList();
                   } else {
                     myMembers.clear();
                     myTeam = {};
                   }
                 });
}

// ---------------------------------------------------------------- the bouts

void GvgResult::onLoad() {
  list_ = child<::ui::ListView>("list_result");
  onClick("btn_close", [this] { close(); });
}

// Draws one row per round, from the first to the last the server names. Bout numbers count from 0
// and rounds from 1, so bout 0 is round 1. A round with no bout becomes a row in which the own
// team advances without an opponent.
void GvgResult::onShow(const std::vector<GvgRoundInfo>& bouts, long long ownTeamId) {
  Client& c = client();
  std::string own;
  // The own team may stand on either side of a bout, so its name is taken from the side whose id
  // matches. It is needed for the rows that have no bout to read a name from.
  if (!bouts.empty()) own = bouts.front().gid == ownTeamId ? bouts.front().gname : bouts.front().armname;
  std::vector<GvgRoundInfo> sorted = bouts;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const auto& a, const auto& b) { return a.bout < b.bout; });
  // A server's bout number becomes the count of rows: at most one row per
  // bout a knock-out of ten-member teams can have, and none below 0.
  constexpr int kMaxBouts = 64;
  rows = 0;
  // A highest bout of 3 gives 4 rows, 500 gives 64, and -5 counts as 0.
  for (const auto& b : sorted) rows = std::max(rows, std::clamp(b.bout + 1, 0, kMaxBouts));
  list_->removeAllItems();
  // Walks through the sorted bouts once, alongside the rows. Bouts 0 and 2 give a fight in row 1,
  // a free round in row 2 and a fight in row 3. If two entries share a bout number, the first is
  // shown and the loop above the row skips the second.
  size_t next = 0;
  for (int i = 1; i <= rows; ++i) {
    while (next < sorted.size() && sorted[next].bout + 1 < i) ++next;
    auto row = rowOf(c, "res/ui/gvg-result-item.json");
    LayoutBinding::child<::ui::Text>(row.get(), "lbl_bout")->setString(fmt::format("{}라운드", i));
    auto* name1 = LayoutBinding::child<::ui::Text>(row.get(), "lbl_team1_name");
    auto* result1 = LayoutBinding::child<::ui::Text>(row.get(), "lbl_team1_result");
    auto* name2 = LayoutBinding::child<::ui::Text>(row.get(), "lbl_team2_name");
    auto* result2 = LayoutBinding::child<::ui::Text>(row.get(), "lbl_team2_result");
    auto* view = LayoutBinding::child<::ui::Button>(row.get(), "btn_view");
    if (next < sorted.size() && sorted[next].bout + 1 == i) {
      // Copied because the button's handler needs the bout's names and log id after this list is
      // gone.
      const GvgRoundInfo b = sorted[next++];
      name1->setString(fmt::format("[{}]", b.gname));
      name2->setString(fmt::format("[{}]", b.armname));
      setVisible(*result2, false);
      // The result is told from the side of the first name: 1 is its win, and anything else turns
      // it red and the opponent green.
      if (b.result == 1) {
        result1->setString("승리");
      } else {
        result1->setString("실패");
        name1->setTextColor(colors::Red);
        result1->setTextColor(colors::Red);
        name2->setTextColor(colors::Green);
      }
      onClick(view, [this, b, ownTeamId, i] {
        call<GvgRoundLog>(client(), "getGvglog", util::Json::array({b.logid}),
                          client().shellService().stayToken(), gvgLogReply(),
                          [this, b, ownTeamId, i](const Reply<GvgRoundLog>& r) {
                            if (!r) {
                              client().messageManager().show(r.text());
                              return;
                            }
                            // The names come from the bout, since the log has just side ids and
                            // fighters. The last argument is the mode, and 1 keeps the plain round
                            // title and hides the positions.
                            client().dialogManager().showDialog<GvgResultInfo>("GvgResultInfo", *r, b.gname,
                                                                               b.armname, ownTeamId, i, 1);
                          });
      });
    } else {
      // A free round: the own team counts as the winner, there is no second name, and the view
      // button is hidden because there is no log to fetch.
      name1->setString(fmt::format("[{}]", own));
      result1->setString("승리");
      setVisible(*name2, false);
      setVisible(*result2, true);
      result2->setString("안녕");
      result2->setTextColor(colors::White);
      setVisible(*view, false);
    }
    list_->pushBackCustomItem(row);
  }
}

// ---------------------------------------------------------------- the fighters

void GvgResultInfo::onLoad() {
  list_ = child<::ui::ListView>("my_list");
  title_ = child<::ui::Text>("lbl_title");
  team1_ = child<::ui::Text>("lbl_team1");
  team2_ = child<::ui::Text>("lbl_team2");
  result_ = child<::ui::Text>("lbl_team1_result");
  onClick("btn_close", [this] { close(); });
  onClick("Button_12", [this] { close(); });
}

// Puts the own side on the left and the opponent on the right, sorts both by performance and pairs
// them row by row. The pairs are equal ranks in the two lists, not fighters who met.
void GvgResultInfo::onShow(const GvgRoundLog& log, const std::string& firstName,
                           const std::string& secondName, long long ownSideId, int number, int mode) {
  title_->setString(fmt::format("{}라운드", number));
  team1_->setString(fmt::format("[{}]", firstName));
  team2_->setString(fmt::format("[{}]", secondName));
  left.clear();
  right.clear();
  // The own side is found by its id. Of the others, the one with the lowest id that has fighters
  // becomes the right side, because sides are visited in ascending order.
  for (const auto& [side, fighters] : log.sides) {
    if (side == ownSideId)
      left = fighters;
    else if (right.empty())
      right = fighters;
  }
  result_->setString(log.win == ownSideId ? "승리" : "실패");
  // In mode 2 `number` stands for the stage and not a round: 1 is the final, 2 the semi-final, and
  // 4 gives "8강", twice the number. It replaces the round title set above.
  if (mode == 2)
    title_->setString(number == 1   ? "결승전"
                      : number == 2 ? "준결승"
                                    : fmt::format("{}강 대전 목록", number * 2));
  // More kills come first, and equal kills are settled by the higher score.
  auto byKills = [](const GvgFighter& a, const GvgFighter& b) {
    return a.kill != b.kill ? a.kill > b.kill : a.score > b.score;
  };
  std::stable_sort(left.begin(), left.end(), byKills);
  std::stable_sort(right.begin(), right.end(), byKills);
  list_->removeAllItems();
  // The longer side sets the number of rows. Where the shorter one has run out, fillHalf gets null
  // and blanks that half.
  size_t n = std::max(left.size(), right.size());
  for (size_t i = 0; i < n; ++i) {
    auto row = rowOf(client(), "res/ui/gvg-result-info-item.json");
    fillHalf(*LayoutBinding::child(row.get(), "img_myTeam"), i < left.size() ? &left[i] : nullptr, mode);
    fillHalf(*LayoutBinding::child(row.get(), "img_heTeam"), i < right.size() ? &right[i] : nullptr, mode);
    list_->pushBackCustomItem(row);
  }
}

// Fills one half of a row. Null hides its five labels and leaves before any click handler is set,
// so an empty half does not open a player card.
void GvgResultInfo::fillHalf(::ui::Widget& half, const GvgFighter* f, int mode) {
  auto* lv = LayoutBinding::child<::ui::Text>(&half, "lbl_lv");
  auto* name = LayoutBinding::child<::ui::Text>(&half, "lbl_name");
  auto* kill = LayoutBinding::child<::ui::Text>(&half, "lbl_kill");
  auto* hurt = LayoutBinding::child<::ui::Text>(&half, "lbl_hurt");
  auto* pos = LayoutBinding::child<::ui::Text>(&half, "lbl_pos");
  if (!f) {
    for (auto* t : {lv, name, kill, hurt, pos}) setVisible(*t, false);
    return;
  }
  // The fighter's name goes into the level label, and the name label itself is hidden.
  lv->setString(f->name);
  setVisible(*name, false);
  // Marks the player's own entry by colour and background. The cast is needed because `half` is a
  // plain widget here, and if it is not an image just the colour changes.
  if (f->uid == client().user().uid) {
    lv->setTextColor(kSelf);
    if (auto* bg = dynamic_cast<::ui::ImageView*>(&half))
      loadExternalTexture(client(), *bg, "res/ui/images/img_205.png");
  }
  half.setTouchEnabled(true);
  long long uid = f->uid;
  onClick(&half, [this, uid] { openCard(client(), uid); });
  kill->setString(f->kill == 0 ? "처치 실패" : fmt::format("처치: {:.14g}", f->kill));
  hurt->setString(fmt::format("점수 :{:.14g}", f->score));
  // The position is written and shown in mode 2. In mode 1 the label is hidden, whatever text the
  // layout gives it.
  if (mode == 2) pos->setString(f->pos == 2 ? "돌아가기" : "전위");
  setVisible(*pos, mode == 2);
}

// Opens the bout list for the battle that `value` names, which is sent on unchanged. There is no
// screen object behind this call, so the callback holds the client by reference, and the client
// has to outlive the request.
void openGvgBattleMail(Client& client, const util::Json& value) {
  call<GvgBattle>(client, "getGvgbattle", util::Json::array({value}), client.shellService().stayToken(),
                  gvgBattleReply(), [&client](const Reply<GvgBattle>& r) {
                    if (!r) {
                      client.messageManager().show(r.text());
                      return;
                    }
                    client.dialogManager().showDialog<GvgResult>("GvgResult", r->bouts, r->ownTeam);
                  });
}

// Both names have to match those given to showDialog above, where the same types are named as
// template arguments.
void registerGvg(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("GvgResult", [] { return std::make_unique<GvgResult>(); });
  r.add("GvgResultInfo", [] { return std::make_unique<GvgResultInfo>(); });
}

}  // namespace game
