// The sky tower tab.
#include <algorithm>

#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {

constexpr engine::Color3 kTowerWhite = colors::White;
constexpr engine::Color3 kItemGreen = colors::GreenE;
constexpr engine::Color3 kItemBlue = colors::Blue2;
constexpr const char* kSweepTitle = "하늘성 소탕";

// A number outside 1 to 3 gives an empty name; the sweep report passes 0 for a floor it can't find
// in the configuration.
const char* difficultyName(int d) {
  switch (d) {
    case 1: return "일반";
    case 2: return "어려움 난이도";
    case 3: return "악몽 난이도";
    default: return "";
  }
}

// A tower id is difficulty * 1000 + floor, so 2015 is floor 15 of difficulty 2.
int floorOf(int tid) { return tid % 1000; }
int difficultyOf(int tid) { return tid / 1000; }

// Turns "1001,1002" into {1001, 1002}. Empty text returns early so that it gives no ids, not one
// made from an empty part.
std::vector<int> splitIds(const std::string& text) {
  std::vector<int> out;
  if (text.empty()) return out;
  for (const auto& part : util::split(text, ","))
    out.push_back(static_cast<int>(util::toInt(util::Json(part))));
  return out;
}

}  // namespace

void SkyTower::onLoad() {
  // setBossInfo looks these texts up by the same names, so a name used there has to be listed here
  // or the lookup finds no widget.
  for (const char* t : {"lbl_boss", "lbl_tips", "lbl_skill", "lbl_reward", "lbl_holder", "lbl_floor"})
    texts_[t] = child<ui::Text>(t);
  start_ = child<ui::Button>("btn_start");
  sweep_ = child<ui::Button>("btn_sweep");
  reset_ = child<ui::Button>("btn_reset");
  left_ = child("btn_left");
  right_ = child("btn_right");
  notice_ = child<ui::Text>("lbl_notice");
  wait_ = child<ui::Text>("lbl_wait");
  boss_ = child<ui::ImageView>("img_boss");
  onClick(sweep_, [this] { pressSweep(); });
  // Difficulties count from 1 and locks_ from 0. The buttons may be absent from the layout, while
  // the lock pictures are fetched as required children.
  for (int d = 1; d <= 3; ++d) {
    if (auto* b = optionalChild("btn_diff_" + std::to_string(d)))
      onClick(b, [this, d] { pressDifficulty(d); });
    locks_[d - 1] = child("img_lock_" + std::to_string(d));
  }
  onClick(reset_, [this] { resetSkyBoss(); });
  onClick(start_, [this] { beganSkyBoss(); });
  onClick(left_, [this] { leftSkyBoss(); });
  onClick(right_, [this] { rightSkyBoss(); });
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog",
                                                    client().shellService().helpPage("helpTower"));
  });
  // Each tick takes one off pvtleft, so the interval of 1 is also the unit of the countdown.
  client().scheduler().scheduleNode(
      *ui, [this] { tick(); }, 1);
  // Both maps are rebuilt from the configuration; without clearing, another load would append the
  // same ids to cfg again. cfg tells which difficulties exist, cfgmax the highest id in each.
  cfg.clear();
  cfgmax.clear();
  for (const auto& [id, row] : client().configData().cfg_tower) {
    cfg[row.tlv].push_back(id);
    cfgmax[row.tlv] = std::max(cfgmax[row.tlv], id);
  }
  for (auto& [name, t] : texts_) t->setString("");
  notice_->setString("");
  // Every difficulty starts locked until applyState knows the player's progress.
  for (auto* l : locks_) l->setVisible(true);
  // Zero marks that no floor has been chosen, which makes applyState pick the opening one.
  tid = tlv = 0;
  overlist.clear();
  myinfo.reset();
  // A negative value means there is no wait and a fight can start at once.
  pvtleft = -1;
}

// Shows the value first and lowers it afterwards: starting at 2, the ticks show 2, 1 and 0, and
// the next one blanks the text. The value rests at -1, which beganSkyBoss reads as ready.
void SkyTower::tick() {
  if (!ui) return;
  wait_->setString(timeFormatNumber(pvtleft));
  if (pvtleft >= 0) {
    pvtleft -= 1;
  } else {
    pvtleft = -1;
    wait_->setString("");
  }
}

// Without an argument the earlier type and warm are kept, but the tower data is still requested
// again.
void SkyTower::onShow(const util::Json* arg) {
  if (arg) {
    TowerOpening opening = readTowerOpening(*arg);
    type = opening.type;
    warm = opening.warm;
  }
  getTowerInfo();
}

// Sends two independent requests whose answers may come in either order. The state reply draws
// with whatever holders are known, and the holder reply redraws the current floor, so the holder's
// name appears in both cases.
void SkyTower::getTowerInfo() {
  Owner stay = client().shellService().stayToken();
  call<TowerHolders>(client(), "getPvtRank", nullptr, stay, towerRankReply(),
                     [this](const Reply<TowerHolders>& r) {
                       if (!r) return client().messageManager().show(r.text());
                       rank.clear();
                       for (const auto& row : r->rows)
                         rank[static_cast<int>(util::toInt(util::field(row, "tid")))] =
                             util::toText(util::field(row, "uname"));
                       // A tid of 0 means the state has not arrived yet, and there is no floor to
                       // redraw.
                       if (ui && tid) setBossInfo(tid);
                     });
  call<TowerState>(client(), "getMyPvtInfo", nullptr, stay, towerStateReply(),
                   [this](const Reply<TowerState>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     applyState(*r);
                   });
}

// Highest tower id reached in a difficulty, as a full id and not a floor number. It is 0 for a
// difficulty outside 1 to 3 or before the first state reply.
int SkyTower::maxOf(int d) const { return d >= 1 && d <= 3 && myinfo ? myinfo->maxtid[d - 1] : 0; }

// Limits the reached id to the last configured one: with 1051 reached and 1050 the highest in the
// configuration, the result is 1050. A difficulty without configured rows is not limited.
int SkyTower::openFloor(int d) const {
  int t = maxOf(d);
  auto m = cfgmax.find(d);
  if (m != cfgmax.end() && t > m->second) t = m->second;
  return t;
}

void SkyTower::applyState(const TowerState& s) {
  // Stored first because openFloor, and later setBossInfo, read the progress through maxOf.
  myinfo = s;
  pvtleft = s.pvtleft;
  refreshNum = s.refreshnum;
  // A floor is chosen on the first state alone; later refreshes stay on the floor being viewed.
  if (tid == 0 || tlv == 0) {
    int d = 1;
    // Tries the hardest difficulty first. It needs a reached floor, configured rows and a high
    // enough type: with type 2 and progress in all three, difficulty 2 is chosen. Difficulty 1 is
    // the fallback.
    if (floorOf(s.maxtid[2]) > 0 && cfg.count(3) && type > 2)
      d = 3;
    else if (floorOf(s.maxtid[1]) > 0 && cfg.count(2) && type > 1)
      d = 2;
    tlv = d;
    tid = openFloor(d);
  }
  // Must be updated before setBossInfo, which uses it to tell whether today's fight on the floor
  // is done.
  overlist = splitIds(s.tids);
  if (!ui) return;
  setBossInfo(tid);
  // A lock disappears under the same three conditions used for choosing the opening difficulty.
  for (int d = 1; d <= 3; ++d)
    locks_[d - 1]->setVisible(!(floorOf(s.maxtid[d - 1]) > 0 && type >= d && cfg.count(d)));
  mark = ifAllDone(s);
  // The reset button takes the sweep button's place when all open floors are done, no reset has
  // been counted and the VIP level is at least 5. Exactly one of the two is visible.
  const bool offerReset = client().user().vip >= 5 && mark == 1 && refreshNum == 0;
  sweep_->setVisible(!offerReset);
  reset_->setVisible(offerReset);
}

// Compares the number of open floors with the number done today and returns 1 when they are equal.
// Open floors are those of the highest difficulty reached, plus maxtid for each difficulty below
// it: with 2005 as the highest id, that is maxtid + 5.
int SkyTower::ifAllDone(const TowerState& s) {
  int d = 1, f = floorOf(s.maxtid[0]);
  // Runs from hard to easy and stops at the first difficulty with a reached floor.
  for (int k = 3; k >= 1; --k)
    if (floorOf(s.maxtid[k - 1]) != 0) {
      d = k;
      f = floorOf(s.maxtid[k - 1]);
      break;
    }
  const int open = maxtid * (d - 1) + f;
  // An empty day's list is no floor done (not one empty part).
  const int done = s.tids.empty() ? 0 : static_cast<int>(util::split(s.tids, ",").size());
  return open == done ? 1 : 0;
}

bool SkyTower::checkIsOver(int t) const {
  return std::find(overlist.begin(), overlist.end(), t) != overlist.end();
}

// The comparison is strict, so the highest reached floor is left out: with 1010 reached, 1001 to
// 1009 can be swept, while 1010 can still be fought through setBossInfo's start button.
bool SkyTower::checkCanSaodang(int t) const {
  return client().configData().cfg_tower.count(t) && maxOf(difficultyOf(t)) > t && !checkIsOver(t);
}

// Charges 20 per floor that can be swept, up to 300: 4 floors cost 80, and 15 or more cost 300. A
// result of 0 means nothing can be swept, which pressSweep relies on.
int SkyTower::getSaodangCost() const {
  int n = 0;
  for (const auto& [id, row] : client().configData().cfg_tower)
    if (checkCanSaodang(id)) ++n;
  return std::min(300, 20 * n);
}

// Joins the skill names with commas. An unknown tower id, or a boss with just the plain attack,
// gives empty text.
std::string SkyTower::skillText(int t) const {
  const ConfigData& c = client().configData();
  auto row = c.cfg_tower.find(t);
  if (row == c.cfg_tower.end()) return "";
  std::string skills = row->second.skill;
  if (skills.empty() || skills == "0") skills = "11";  // the plain attack: no name
  std::string out;
  for (int sid : splitIds(skills)) {
    if (sid == 11) continue;
    const SkillRecord* s = c.skill(sid);
    if (!s) continue;  // an unknown skill is left out; the names before it stay
    out += (out.empty() ? "" : ", ") + s->sname;
  }
  return out;
}

// Reward slots holding 0 or an id missing from the configuration are skipped. If none is left, a
// fixed text for unknown is returned in place of an empty line.
std::string SkyTower::rewardText(int t) const {
  const ConfigData& c = client().configData();
  auto row = c.cfg_tower.find(t);
  if (row == c.cfg_tower.end()) return "";
  std::string out;
  for (int id : {row->second.item1, row->second.item2, row->second.item3}) {
    const ItemRow* item = id ? c.item(id) : nullptr;
    if (!item) continue;
    out += (out.empty() ? " " : ", ") + item->name;
  }
  return out.empty() ? "불명" : out;
}

// Makes t the current floor and redraws the tab from the progress, overlist and rank. The current
// floor is set even when there is no layout to draw on.
void SkyTower::setBossInfo(int t) {
  tid = t;
  tlv = difficultyOf(t);
  if (!ui) return;
  const ConfigData& c = client().configData();
  auto row = c.cfg_tower.find(t);
  // For an id that isn't configured the boss texts and the start button keep their state; the
  // arrows are still updated.
  if (row != c.cfg_tower.end()) {
    // Three cases: a floor above the reached one is refused, one already done today is refused
    // with another notice, and the rest can be started. With 1010 reached, 1011 falls in the first
    // case.
    if (t > maxOf(tlv)) {
      start_->setVisible(false);
      notice_->setVisible(true);
      notice_->setString("이전 층의 보스를 클리어 하셔야 합니다");
    } else if (checkIsOver(t)) {
      start_->setVisible(false);
      notice_->setVisible(true);
      notice_->setString("금일은 이미 도전하셨습니다.");
    } else {
      start_->setVisible(true);
      notice_->setVisible(false);
    }
    texts_["lbl_boss"]->setString("BOSS：" + row->second.name);
    texts_["lbl_tips"]->setString(row->second.tips);
    texts_["lbl_skill"]->setString(skillText(t));
    texts_["lbl_reward"]->setString(rewardText(t));
    // Uses find so that a floor without a holder doesn't add an empty entry to rank.
    auto h = rank.find(t);
    texts_["lbl_holder"]->setString(h == rank.end() ? "" : h->second);
    texts_["lbl_floor"]->setString(std::string(difficultyName(tlv)) + " " + std::to_string(floorOf(t)) +
                                   "/층");
    boss_->loadTexture("res/monster/" + row->second.picindex + ".png");
  }
  // The arrows hide at floor 1 and at maxtid, the same limits that leftSkyBoss and rightSkyBoss
  // check.
  left_->setVisible(floorOf(t) > 1);
  right_->setVisible(floorOf(t) < maxtid);
}

// Stopping at floor 1 keeps the id within its difficulty: 2002 goes to 2001, but 2001 does not go
// to 2000.
void SkyTower::leftSkyBoss() {
  if (floorOf(tid) > 1) return setBossInfo(tid - 1);
  client().messageManager().show("(;￣◇￣)왼쪽엔 아무것도 없어요");
}

// May move past the reached floor; setBossInfo then hides the start button and shows the notice.
void SkyTower::rightSkyBoss() {
  if (floorOf(tid) < maxtid) return setBossInfo(tid + 1);
  client().messageManager().show("오른쪽엔 아무것도 없어요 (￣д￣;)");
}

// Checks in order that the difficulty is configured, that type allows it, and, in
// switchDifficulty, that a floor in it has been reached. Each refusal has its own message; the one
// for type is the text received in onShow.
void SkyTower::pressDifficulty(int d) {
  if (!cfg.count(d)) return client().messageManager().show("미 오픈");
  if (type < d) return client().messageManager().show(util::toText(warm));
  switchDifficulty(d);
}

void SkyTower::switchDifficulty(int d) {
  if (floorOf(maxOf(d)) == 0) return client().messageManager().show("본 난이도를 오픈하지 않았습니다.");
  // Opens on the highest reached floor of the difficulty, limited to the configured ones.
  setBossInfo(openFloor(d));
}

// With no wait left the battle starts for the current floor. Otherwise the press offers to clear
// the wait for 20 gems, and the fight needs another press afterwards.
void SkyTower::beganSkyBoss() {
  if (pvtleft < 0) {
    battleUI(client()).addPkTower(tid);
    client().shellService().switchTo("battleUI");
    return;
  }
  const int price = 20;
  client().alertManager().yesno(
      "확 인",
      {client().RTE("갱신 대기 중，" + std::to_string(price) + "젬을 소비하여 대기 시간을 갱신하시겠습니까?",
                    25, kTowerWhite)},
      [this, price] {
        // The balance is checked on confirmation, since it may have changed while the question was
        // open.
        if (client().user().ug < price) return client().messageManager().show("젬 부족");
        call<Done>(client(), "cleanMyPvttime", util::Json::array(), client().shellService().stayToken(),
                   doneResult(), [this, price](const Reply<Done>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     // The local count is lowered after the server accepts, so a refused request
                     // costs nothing on screen.
                     client().inventory().reduceItem(2, price);
                     client().messageManager().show("젬 -" + std::to_string(price));
                     client().messageManager().show("제왕 도전권 대기 시간 갱신 성공");
                     // Ends the wait locally, without asking for the tower state again; the next
                     // tick blanks the countdown.
                     pvtleft = -1;
                   });
      });
}

// From VIP level 1 the sweep starts without a price question. Below that the player confirms the
// cost from getSaodangCost first.
void SkyTower::pressSweep() {
  if (mark == 1) return client().messageManager().show("이미 모든 Boss에 도전하셨습니다");
  if (client().user().vip >= 1) return saodangAll();
  const int price = getSaodangCost();
  if (price == 0) return client().messageManager().show("소탕할 수 있는 BOSS가 없습니다.");
  client().alertManager().yesno(kSweepTitle,
                                {client().RTE("모든 Boss를 소탕하려면, " + std::to_string(price) +
                                                  "의 젬이 소비됩니다, 계속 하시겠습니까?",
                                              25, kTowerWhite)},
                                [this] { saodangAll(); });
}

void SkyTower::saodangAll() {
  Client& c = client();
  // Kept and captured so that a failure can show the same opening line with the error below it.
  RichMessage first = {c.RTE("소탕 진행중, 잠시만 기다려주세요...\n", 25, kTowerWhite)};
  c.dialogManager().showDialog<InfoDialogDelay>("InfoDialogDelay", kSweepTitle,
                                                std::vector<RichMessage>{first});
  call<TowerSweep>(
      c, "pvtQuickAll", nullptr, c.shellService().stayToken(), towerSweepReply(),
      [this, first](const Reply<TowerSweep>& r) {
        Client& c = client();
        // The reply arrives by reference and is used later from the timer, so the timer gets its
        // own copy.
        Reply<TowerSweep> reply = r;
        // A delay of 0 hands the work to the scheduler, so the result dialog is built outside the
        // reply callback.
        c.scheduler().performWithDelayGlobal(
            [this, reply, first] {
              Client& c = client();
              if (!reply) {
                std::vector<RichMessage> lines = {first, {c.RTE(reply.text() + "\n", 25, kTowerWhite)}};
                c.dialogManager().showDialog<InfoDialogDelay>("InfoDialogDelay", kSweepTitle, lines);
                return;
              }
              const ConfigData& cfgd = c.configData();
              Inventory& bag = c.inventory();
              std::vector<RichMessage> groups;
              // Each floor becomes one message group, and its rewards are put into the local bag
              // in the same pass.
              for (const TowerFloorSweep& res : reply->floors) {
                RichMessage g;
                const int t = res.tid;
                auto row = cfgd.cfg_tower.find(t);
                g.push_back(c.RTE("성공", 25, kItemGreen));
                g.push_back(
                    c.RTE(difficultyName(row == cfgd.cfg_tower.end() ? 0 : row->second.tlv), 25, kTowerWhite));
                g.push_back(
                    c.RTE(" " + (row == cfgd.cfg_tower.end() ? std::string() : row->second.name) + "\n", 25,
                          kTowerWhite));
                g.push_back(c.RTE("획득 ", 25, kTowerWhite));
                g.push_back(c.RTE("경험치 +" + util::numText(res.exp) + "    ", 25, kTowerWhite));
                // The forms each hold one "%s", and rewards of 0 are left out of the text.
                const std::pair<double, const char*> extras[] = {
                    {res.coin, "금화+%s    "}, {res.s1, "강화석+%s"}, {res.ug, "젬 +%s "}};
                for (const auto& [v, form] : extras) {
                  if (v == 0) continue;
                  std::string text = form;
                  text.replace(text.find("%s"), 2, util::numText(v));
                  g.push_back(c.RTE(text, 25, kTowerWhite));
                }
                g.push_back(c.RTE("\n", 25, kTowerWhite));
                for (const SweptPiece& drop : res.pieces) {
                  // Form 1 is a piece that is kept and goes to the bag; form 2 is one that was
                  // sold, reported with its coins and stones but not added.
                  if (drop.form == 1) {
                    // A copy, because updateEquipInfo works on the record while the captured reply
                    // is const. It runs before the name, colour and bag use the piece.
                    EquipRecord piece = drop.equip;
                    updateEquipInfo(cfgd, piece);
                    g.push_back(c.RTE("획득 ", 25, kTowerWhite));
                    g.push_back(c.RTE("[" + getEquipName(cfgd, piece) + "]\n", 25,
                                      starToColor(piece.star, piece.issuit)));
                    bag.addEquipToBag(piece, true);
                  } else if (drop.form == 2) {
                    const int grade = drop.grade;
                    g.push_back(c.RTE("판 매", 25, kTowerWhite));
                    g.push_back(c.RTE(starToText(grade) + " 장비 ", 25, starToColor(grade)));
                    g.push_back(c.RTE(",", 25, kTowerWhite));
                    g.push_back(c.RTE("획득: 금화*" + util::numText(drop.coins) + " ", 25, kTowerWhite));
                    g.push_back(c.RTE(",", 25, kTowerWhite));
                    const double stones = drop.stones;
                    if (stones != 0)
                      g.push_back(c.RTE("획득: 강화석" + util::numText(stones) + " \n", 25, kTowerWhite));
                  }
                }
                for (const SweptItem& it : res.items) {
                  const int id = it.itemid;
                  const double n = it.count;
                  // This row is the item's and hides the tower row of the same name declared
                  // above.
                  const ItemRow* row = cfgd.item(id);
                  // Entries without a valid id, a positive count or a configured item are neither
                  // shown nor added.
                  if (id <= 0 || n <= 0 || !row) continue;
                  g.push_back(c.RTE("획득 ", 25, kTowerWhite));
                  g.push_back(
                      c.RTE(row->name + "*" + util::numText(n) + " ", 25, id == 13 ? kItemBlue : kItemGreen));
                  g.push_back(c.RTE(" \n", 25, kTowerWhite));
                  bag.addItem(id, n);
                }
                g.push_back(c.RTE(" \n", 25, kTowerWhite));
                groups.push_back(std::move(g));
              }
              groups.push_back({c.RTE(reply->msg, 25, kItemGreen)});
              groups.push_back({c.RTE("so easy~\n", 25, kTowerWhite)});
              c.dialogManager().showDialog<InfoDialogDelay>("InfoDialogDelay", kSweepTitle, groups,
                                                            InfoDialogDelay::Action{}, 0.5,
                                                            std::optional<std::string>("스킵"));
              // Done once after all floors, so the bag view is refreshed with the complete result.
              bag.setNeedRefresh();
              bag.refreshShown();
              // Fetches the tower state again, so that the swept floors enter overlist and the
              // buttons follow.
              getTowerInfo();
              c.shellService().loadUinfo();
            },
            0);
      });
}

// Sends one request for every floor from 1 to maxtid, giving the plain floor number and no
// difficulty. Replies are handled separately: a floor that wasn't fought is passed over silently,
// and each fought one opens its own report.
void SkyTower::saodang() {
  for (int floor = 1; floor <= maxtid; ++floor)
    call<TowerSweepOne>(client(), "pvtQuickOne", util::Json::array({floor}),
                        client().shellService().stayToken(), towerSweepOneReply(),
                        [this](const Reply<TowerSweepOne>& r) {
                          if (!r) return client().messageManager().show(r.text());
                          if (!r->fought) return;
                          reportOneFloor(*r);
                        });
}

// Builds the report of a single floor while adding its rewards to the bag, then requests fresh
// tower and user data and shows the message.
void SkyTower::reportOneFloor(const TowerSweepOne& one) {
  Client& c = client();
  const ConfigData& cfgd = c.configData();
  Inventory& bag = c.inventory();
  // As with the sweep texts, the form has to contain "%s", or replace would throw.
  auto filled = [](const char* form, const std::string& value) {
    std::string text = form;
    text.replace(text.find("%s"), 2, value);
    return text;
  };
  // An id missing from the configuration gives an empty name, so the text stays usable.
  auto itemName = [&cfgd](long long id) {
    const ItemRow* row = cfgd.item(static_cast<int>(id));
    return row ? row->name : std::string();
  };
  RichMessage m = {c.RTE("전투 승리!", 25, kTowerWhite),
                   c.RTE(filled("경험치+%s,", util::numText(one.exp)), 25, kTowerWhite)};
  const std::pair<double, const char*> gains[] = {
      {one.coin, "금화+%s,"}, {one.stones, "강화석+%s\n"}, {one.gems, "젬+%s\n"}};
  for (const auto& [v, form] : gains) {
    if (v != 0) m.push_back(c.RTE(filled(form, util::numText(v)), 25, kTowerWhite));
  }
  for (const SweptPiece& drop : one.pieces) {
    if (drop.form == 1) {
      EquipRecord piece = drop.equip;
      updateEquipInfo(cfgd, piece);
      m.push_back(c.RTE("획득：", 25, kTowerWhite));
      m.push_back(c.RTE("[" + getEquipName(cfgd, piece) + "]\n", 25, starToColor(piece.star, piece.issuit)));
      bag.addEquipToBag(piece, true);
    } else if (drop.form == 2) {
      const int grade = drop.grade;
      const std::string gold = util::numText(drop.coins);
      const double stones = drop.stones;
      m.push_back(c.RTE("판 매", 25, kTowerWhite));
      m.push_back(c.RTE(starToText(grade) + " 장비 ", 25, starToColor(grade)));
      m.push_back(c.RTE(",", 25, kTowerWhite));
      m.push_back(c.RTE("획득: " + gold + "금화, " + util::numText(stones) + "강화석", 25, kTowerWhite));
      m.push_back(c.RTE(",", 25, kTowerWhite));
      if (stones != 0) m.push_back(c.RTE("획득: 강화석" + util::numText(stones) + " \n", 25, kTowerWhite));
    }
  }
  for (const SweptItem& it : one.items) {
    const int id = it.itemid;
    const double n = it.count;
    if (id <= 0 || n <= 0 || !cfgd.item(id)) continue;
    m.push_back(c.RTE("획득: " + itemName(id) + "*" + util::numText(n) + "\n", 25,
                      id == 13 ? kItemBlue : kItemGreen));
    bag.addItem(id, n);
  }
  // The ids are related by arithmetic: for box 123 the colour grade is 123 % 10 + 1 = 4, and the
  // item used to open it is 123 - 10 = 113.
  if (one.box > 0) {
    m.push_back(c.RTE("발견: ", 25, kTowerWhite));
    m.push_back(c.RTE(itemName(one.box), 25, starToColor(static_cast<int>(one.box % 10) + 1)));
    // Contents with a count mean the box was opened: one opening item is taken from the bag and
    // the contents are added. Otherwise the bag is unchanged and the text names the item that was
    // lacking.
    if (one.boxitem != 0 && one.boxcount != 0) {
      m.push_back(c.RTE(" 사용", 25, kTowerWhite));
      m.push_back(c.RTE(itemName(one.box - 10), 25, kTowerWhite));
      m.push_back(c.RTE("획득 ", 25, kTowerWhite));
      m.push_back(c.RTE(itemName(one.boxitem) + "*" + std::to_string(one.boxcount) + "\n", 25, kItemGreen));
      bag.reduceItem(static_cast<int>(one.box - 10), 1);
      bag.addItem(static_cast<int>(one.boxitem), static_cast<double>(one.boxcount));
    } else {
      m.push_back(c.RTE(", 아쉽게도 ", 25, kTowerWhite));
      m.push_back(c.RTE(itemName(one.box - 10), 25, kTowerWhite));
      m.push_back(c.RTE(" 가 없어 열지 못했습니다. 키를 준비하세요!\n", 25, kTowerWhite));
    }
  }
  bag.setNeedRefresh();
  c.shellService().loadUinfo();
  getTowerInfo();
  c.alertManager().ok(kSweepTitle, m);
}

void SkyTower::resetSkyBoss() {
  // Repeats the VIP and refreshNum conditions that applyState uses for showing the button, so a
  // press is refused with a reason when one doesn't hold.
  if (client().user().vip < 5) return client().messageManager().show("하늘성 갱신 VIP5등급 필요");
  if (refreshNum != 0) return client().messageManager().show("매일 하늘성 도전은 1번 갱신할 수 있습니다.");
  call<CodeText>(client(), "resetPvt", util::Json::array(), client().shellService().stayToken(),
                 codeTextReply(), [this](const Reply<CodeText>& r) {
                   // Shows the server's text even when its code is not 1. Just code 1 reloads the
                   // tower, and as tid is already set, the view stays on the same floor.
                   client().messageManager().show(r ? r->text : r.text());
                   if (r && r->code == 1) getTowerInfo();
                 });
}

}  // namespace game
