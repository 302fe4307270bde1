/*
 * Draws the faction war's tab and the dialogs opened from it, and sends the player's actions to
 * the server. openInfluence fetches the snapshot, stores it in the tab's clashInfo and then
 * switches to the tab; draw turns that snapshot into labels, pictures and panels. The tab's
 * buttons hand the snapshot, or parts of it, to the dialogs, which fill their widgets in onShow
 * and fetch extra data where the snapshot has none. The management dialog keeps a pointer to the
 * snapshot it is given, so a saved notice is written back into shared state. Replies that change
 * the player's standing are applied to the local copy and followed by a redraw, without fetching
 * the snapshot again.
 */
#include "game/arena/influence_ui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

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
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {
namespace {

// Shown by touchPlayer in place of a player card when the id is below 10000.
constexpr const char* kNpc = "NPC는 여기있어요. 저를 터치하지 말아주세요 !";
// Stands in for a head picture where a side or a place has nobody to show.
constexpr const char* kPlaceholderHead = "res/hero/em_01.png";
constexpr engine::Color3 kInfluenceWhite = colors::White;
constexpr engine::Color3 kEditing = colors::BrightGreen;
constexpr engine::Color3 kDefenderName = colors::Teal;
constexpr engine::Color3 kNewsTime = colors::PureYellow;

// How one economic state looks on screen. The states are the strings "0" to "3", the same values
// GroupInfo::state carries.
struct EconomicState {
  const char* label;
  engine::Color3 colour;
};
// Built once, on the first call. A faction without a state has "" there, which is not a key, so
// callers have to compare with end() before they use the entry.
const std::map<std::string, EconomicState>& uType() {
  static const std::map<std::string, EconomicState> t = {{"0", {"암담", colors::WhiteE}},
                                                         {"1", {"일반", colors::Green}},
                                                         {"2", {"붐", colors::Green}},
                                                         {"3", {"부자", colors::Gold}}};
  return t;
}
// Looks up with find, so an unknown or empty state gives an empty label and adds nothing to the
// table.
std::string stateLabel(const std::string& s) {
  auto it = uType().find(s);
  return it == uType().end() ? "" : it->second.label;
}
// The treasury's daily bonus by economic state: gold and enhancement stones.
struct Pay {
  // addcoin is the gold and adds the enhancement stones. InfluenceGift also multiplies both for
  // the guilds that hold the seats.
  long long addcoin, adds;
};
// State "2" gives 100000 gold and 10 stones. A state outside the table, "" included, pays nothing,
// as "0" does.
Pay payOf(const std::string& s) {
  static const std::map<std::string, Pay> p = {
      {"0", {0, 0}}, {"1", {50000, 5}}, {"2", {100000, 10}}, {"3", {150000, 15}}};
  auto it = p.find(s);
  return it == p.end() ? Pay{0, 0} : it->second;
}
// Gold and stones before doubling: draw shows 2 * 100 = 200 gold and 2 * 20 = 40 stones in both
// pay labels.
constexpr int kBaseGold = 100, kBaseElite = 20;

// The config table is keyed by the id as decimal text, so 1002 is looked up as "1002". An id
// without an entry gives an empty name.
std::string factionName(long long gid) {
  auto it = ConfigData::cfg_influence_name.find(std::to_string(gid));
  return it == ConfigData::cfg_influence_name.end() ? "" : it->second;
}

// Finds a widget by name inside one list row. Rows built from the same layout repeat their names,
// so a search has to start at the row and not at the dialog.
template <class T = ::ui::Widget>
T* in(::ui::Widget* row, const char* name) {
  return LayoutBinding::child<T>(row, name);
}

// Ids below 10000 do not open a card. That covers the 0 which stands for no fighter and the
// monster guard, whose uid stays at its default of 0.
void touchPlayer(Client& client, long long uid) {
  if (uid < 10000)
    client.messageManager().show(kNpc);
  else
    client.dialogManager().showDialog<PlayerCard>(PlayerCard::kName, uid, std::string());
}

// The named widget has to be a Text, as the result is used without a check.
void setLabel(::ui::Widget* w, const char* name, const std::string& s) { in<::ui::Text>(w, name)->setString(s); }

}  // namespace

// Free revivals by VIP level: 1 for levels 0 to 3, 2 for 4 to 9, 3 for 10 to 12, 4 for 13 to 15. A
// level outside 0 to 15 gets none.
int vipFree(int vipLevel) {
  if (vipLevel >= 0 && vipLevel <= 3) return 1;
  if (vipLevel >= 4 && vipLevel <= 9) return 2;
  if (vipLevel >= 10 && vipLevel <= 12) return 3;
  if (vipLevel >= 13 && vipLevel <= 15) return 4;
  return 0;
}

// Gems the next revival costs after `used` earlier ones, free ones included. At VIP 5 two are
// free, so used 0 and 1 cost 0, used 2 gives step 2 - 2 + 1 = 1 and costs 30, and used 3 costs 50.
int revivePrice(int vipLevel, long long used) {
  static const int kCost[] = {30, 50, 80, 100, 100, 150, 200, 250};
  constexpr long long kMaxCost = 8;
  long long free = vipFree(vipLevel);
  if (free - used > 0) return 0;
  // The clamp keeps the step within 1 to 8, so the index stays inside the table. At VIP 5, used 9
  // reaches step 8 and costs 250, and later revivals stay at that price.
  return kCost[std::clamp(used - free + 1, 1LL, kMaxCost) - 1];
}

// Amounts above 10000 are shown in units of ten thousand, rounded down: 25000 becomes "2 (만)".
// Exactly 10000 fails the strict test and is printed in full.
std::string formatBigNum(double n) {
  if (n / 10000 > 1) return fmt::format("{:.0f} (만)", std::floor(n / 10000));
  return fmt::format("{:.14g}", n);
}

// The pictures are numbered in step with the faction ids: 1001 gives img_288.png, 1002 gives
// img_289.png and 1003 gives img_290.png.
std::string factionEmblem(long long gid) { return fmt::format("res/ui/images/img_{}.png", gid - 713); }

// ---------------------------------------------------------------- the tab

void InfluenceUI::onLoad() {
  // The click handlers below capture dm by reference. It names the client's own manager, not an
  // object local to onLoad, so they can still use it after this method has returned.
  DialogManager& dm = client().dialogManager();
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceHelp"); });
  // clashInfo is read when the button is pressed, not when the handler is set up, so the dialog
  // gets the snapshot held at that moment.
  onClick("btn_viewer", [this, &dm] { dm.showDialog<InfluenceClashInfo>("InfluenceClashInfo", clashInfo); });
  // InfluenceSetInfo takes the snapshot by non-const reference and keeps its address, unlike the
  // dialogs that just read it.
  onClick("btn_grpInfo", [this, &dm] { dm.showDialog<InfluenceSetInfo>("InfluenceSetInfo", clashInfo); });
  onClick("btn_info", [this, &dm] { dm.showDialog<InfluenceInfo>("InfluenceInfo", clashInfo); });
  onClick("btn_gift",
          [this, &dm] { dm.showDialog<InfluenceGift>("InfluenceGift", clashInfo.group, clashInfo.member); });
  onClick("btn_grpmv", [&dm] { dm.showDialog("InfluenceOutline"); });
  onClick("btn_restart", [this] { revive(); });
  onClick("btn_grpBattle", [this] { contests(); });
  // The ids are read at the touch, so the handlers set here follow whatever fighters the last draw
  // put on the tab.
  onClick("img_attack", [this] { touchFighter(attackUid); });
  onClick("img_defend", [this] { touchFighter(defendUid); });
  auto* timeText = child<::ui::Text>("text_time");
  auto* timePic = child<::ui::ImageView>("img_time");
  // The clock's picture is loaded when it changes, not again at every tick of a tab
  // that stays built (and mostly hidden) for the whole session.
  auto shown = std::make_shared<const char*>(nullptr);
  // Ticks once a second. A count of 3 is shown as 3, 2, 1 and 0, after which leftTime is parked at
  // -1. A new count starts when draw sets leftTime again.
  client().scheduler().scheduleNode(
      *ui,
      [this, timeText, timePic, shown] {
        timeText->setString(timeFormatNumber(leftTime));
        const char* pic = leftTime > 0 ? "res/ui/images/img_292.png" : "res/ui/images/img_293.png";
        // Compares addresses, not text, which is enough because pic is one of the two literals on
        // the line above. The initial null matches neither, so the first tick loads a picture.
        if (*shown != pic) timePic->loadTexture(pic);
        *shown = pic;
        if (leftTime > 0) {
          leftTime -= 1;
        } else {
          leftTime = -1;
        }
      },
      1);
}

void InfluenceUI::touchFighter(long long uid) { touchPlayer(client(), uid); }

::ui::Text* InfluenceUI::t(const char* name) { return child<::ui::Text>(name); }

// Fills one side of the duel, attacker or defender. A null f means the side is empty: the
// placeholder head is loaded, the texts and the emblem are hidden and touch is switched off.
void InfluenceUI::showFighter(::ui::ImageView& pic, ::ui::ImageView& emblem, ::ui::Text& name,
                              ::ui::Text& power, const GroupFighter* f) {
  Client& c = client();
  if (!f) {
    setVisible(emblem, false);
    loadExternalTexture(c, pic, kPlaceholderHead);
    setVisible(name, false);
    setVisible(power, false);
    pic.setTouchEnabled(false);
    return;
  }
  loadExternalTexture(c, emblem, factionEmblem(f->gid));
  // Everything hidden for an empty side is shown again here, since the same widgets serve each
  // draw and may have been hidden by an earlier one.
  setVisible(emblem, true);
  loadExternalTexture(c, pic, getUserHeadImg(f->ujob, f->sex));
  setVisible(name, true);
  setVisible(power, true);
  pic.setTouchEnabled(true);
  name.setString(fmt::format("{} Lv.{}", f->uname, f->ulv));
  power.setString(fmt::format("전투력：{:.14g}", f->zhanli));
}

// Redraws the whole tab from clashInfo and does nothing before there is a layout and a snapshot.
// After the faction's header it ends in one of three ways: no territory open, the fight over, or
// the live duel.
void InfluenceUI::draw() {
  if (!ui || clashInfo.empty) return;
  Client& c = client();
  const GroupInfo& g = clashInfo.group;
  const GroupMapInfo& m = clashInfo.map;
  leftTime = m.nextts;
  t("lb_grpName_Name")->setString(g.gname);
  t("lb_nameF")->setString(g.unamea);
  t("lb_nameS")->setString(g.unameb);
  t("lb_income_in")->setString(formatBigNum(g.gold));
  setVisible(*child("img_grp_grp"), false);
  auto type = uType().find(g.state);
  t("lb_type")->setString(type == uType().end() ? "" : type->second.label);
  // An unknown state blanks the label and leaves its colour as it was.
  if (type != uType().end()) t("lb_type")->setTextColor(type->second.colour);
  std::string pay = fmt::format("{}금화, {}강화석 ", 2 * kBaseGold, 2 * kBaseElite);
  t("lb_pay")->setString(pay);
  t("lb_otherPay")->setString(pay);

  auto* grp = child("pnl_grp");
  auto* nogrp = child("pnl_nogrp");
  // With the map disabled the territory's name is all that is shown of it, so the rest of the
  // method is skipped.
  if (m.enabled == 0) {
    setVisible(*grp, false);
    setVisible(*nogrp, true);
    t("lb_nomap")->setString(m.mname);
    return;
  }
  setVisible(*grp, true);
  setVisible(*nogrp, false);
  t("lb_map")->setString(fmt::format("{}({}) ", m.mname, factionName(m.gid)));
  // This is the gold stored for the player's own faction g, while the line above names the faction
  // holding the territory, m.gid. The two ids can differ.
  t("lb_money")->setString(formatBigNum(m.goldFor(g.gid)));
  const GroupMemberInfo& me = clashInfo.member;
  // gmapstate is both a flag and a count: above zero the player is alive and the number is shown
  // with it, at zero the label says dead. revive raises it by one.
  t("lb_state")->setString(me.gmapstate > 0 ? fmt::format("{}({}회)", "생존", me.gmapstate) : "죽임");
  auto* live = child("pnl_live");
  auto* nolive = child("pnl_nolive");
  // Any text in isover means the fight has ended. The result panel then replaces the duel and
  // names the faction in m.gid with the map record's two names.
  if (!m.isover.empty()) {
    setVisible(*child("img_grp"), false);
    setVisible(*live, false);
    setVisible(*nolive, true);
    t("lb_grpName")->setString(factionName(m.gid));
    t("lb_unamea")->setString(m.unamea);
    t("lb_unameb")->setString(m.unameb);
    leftTime = m.nextts;
    return;
  }
  setVisible(*live, true);
  setVisible(*nolive, false);
  const GroupFighter* defender = nullptr;
  const GroupFighter* attacker = nullptr;
  // The first fighter found for each side is the one shown, so the order of the list decides.
  // Fighters of the holding faction defend and those of any other faction attack.
  for (const GroupFighter& f : clashInfo.fighters) {
    if (f.gid == m.gid) {
      if (!defender) defender = &f;
    } else if (!attacker) {
      attacker = &f;
    }
  }
  auto* imgDefend = child<::ui::ImageView>("img_defend");
  auto* fightD = child<::ui::ImageView>("img_fightD");
  auto* lbDefend = t("lb_defend");
  auto* lbFightD = t("lb_fightD");
  auto* fightState = child("img_fightstate");
  auto* lbFightA = t("lb_fightA");
  // A gid of 0 means that no faction holds the territory and a monster guards it. Name, level and
  // remaining health come from the map record, and the picture is numbered mid + 10000, so mid 5
  // loads 10005.png.
  if (m.gid == 0) {
    lbDefend->setString(fmt::format("{} Lv.{}", m.gname, m.glv));
    setVisible(*lbDefend, true);
    loadExternalTexture(c, *imgDefend, fmt::format("res/monster/{}.png", m.mid + 10000));
    setVisible(*fightD, false);
    imgDefend->setTouchEnabled(false);
    lbFightD->setString(fmt::format("잔여 체력：{:.14g}", m.temphp));
    setVisible(*lbFightD, true);
    // No player is behind the guard, so the id left by an earlier defender is cleared.
    defendUid = 0;
  } else {
    // Shown again first because an earlier draw may have hidden them. showFighter and the checks
    // after it then hide what does not apply.
    setVisible(*fightD, true);
    setVisible(*lbFightA, true);
    setVisible(*fightState, true);
    showFighter(*imgDefend, *fightD, *lbDefend, *lbFightD, defender);
    if (!defender) setVisible(*fightState, false);
    defendUid = defender ? defender->uid : 0;
  }
  auto* buff = t("lb_buff");
  showFighter(*child<::ui::ImageView>("img_attack"), *child<::ui::ImageView>("img_fightA"), *t("lb_attack"),
              *lbFightA, attacker);
  if (attacker) {
    attackUid = attacker->uid;
    buff->setString(fmt::format("부가 공격:{:.0f}%", m.buff));
    setVisible(*buff, true);
    // Needed for the monster case alone, as its branch above leaves the fight sign untouched. With
    // a faction holding the territory, the sign already depends on whether there is a defender and
    // must not be forced on.
    if (m.gid == 0) setVisible(*fightState, true);
  } else {
    attackUid = 0;
    setVisible(*buff, false);
    setVisible(*fightState, false);
  }
}

// Asks first, with the price worked out locally from the VIP level and the revivals used. After
// the request the message shows the amount in the server's reply.
void InfluenceUI::revive() {
  Client& c = client();
  int price = revivePrice(c.user().vip, clashInfo.member.gmapbuy);
  std::string ask = price == 0 ? "무료로 다시 부활하시겠습니까？"
                               : fmt::format("{}젬을 소비하여 부활하시겠습니까？", price);
  c.alertManager().yesno("부활", {c.RTE(ask, 25, kInfluenceWhite)}, [this] {
    call<double>(client(), "setGroupMapState", {}, client().shellService().stayToken(), reviveReply(),
                 [this](const Reply<double>& r) {
                   if (!r) {
                     client().messageManager().show(r.text());
                     return;
                   }
                   client().messageManager().show(
                       *r == 0 ? "이미 무료 부활을 사용하셨습니다."
                               : fmt::format("이미 {:.14g}젬을 부활로 소비하셨습니다.", *r));
                   // Both counts move on in the snapshot, so the redraw shows the player alive and
                   // the next question has the right price. At VIP 0 the first revival is free,
                   // and with gmapbuy at 1 the next costs 30.
                   clashInfo.member.gmapstate += 1;
                   clashInfo.member.gmapbuy += 1;
                   draw();
                 });
  });
}

// Asks the server which seat contest is on and opens the dialog that fits. Any phase other than 2
// leads to the sign-up dialog; in phase 2 the contest number decides how the data is read.
void InfluenceUI::contests() {
  call<BattleInfo>(
      client(), "getBattleInfo", {}, client().shellService().stayToken(), battleInfoReply(),
      [this](const Reply<BattleInfo>& r) {
        Client& c = client();
        if (!r) {
          c.messageManager().show(r.text());
          return;
        }
        DialogManager& dm = c.dialogManager();
        if (r->phase != 2) {
          dm.showDialog<InfluenceGrpClashReady>("InfluenceGrpClashReady", clashInfo, *r);
        } else if (r->contest == 1 && r->entries() > 0) {
          // Contest 1 carries a single record of bouts, so one entry in the data is enough.
          dm.showDialog<InfluenceGrpClashA>("InfluenceGrpClashA", readGrpClashRecord(r->data), clashInfo);
        } else if (r->contest != 1 && r->entries() > 1) {
          // Other contests carry a list of guilds, and it takes at least two for the dialog to
          // open. With one or none the player gets the message about a quiet day.
          dm.showDialog<InfluenceGrpClashB>("InfluenceGrpClashB", readGrpClashEntries(r->data), clashInfo);
        } else {
          c.messageManager().show("오늘은 아주 조용해요, 아무런 전투도 일어나지 않았습니다.");
        }
      });
}

InfluenceUI& influenceUI(Client& client) { return client.screens().get<InfluenceUI>("InfluenceUI"); }

// Entry point to the tab. A refusal shows its text and leaves the current screen in place, and the
// old snapshot with it.
void openInfluence(Client& client) {
  call<ClashInfo>(client, "getClashInfo", {}, client.shellService().stayToken(), clashInfoReply(),
                  [&client](const Reply<ClashInfo>& r) {
                    if (!r) {
                      client.messageManager().show(r.text());
                      return;
                    }
                    // Stored before the switch, so whatever the switch runs already finds the new
                    // snapshot.
                    influenceUI(client).clashInfo = *r;
                    client.shellService().switchTo("InfluenceUI");
                  });
}

// ---------------------------------------------------------------- the faction choice

void InfluenceChoose::onLoad() {
  // n is captured by value, so each button keeps its own number from 1 to 3.
  for (int n = 1; n <= 3; ++n) onClick(fmt::format("btn_Influence{}", n), [this, n] { choose(n); });
  auto shut = [this] {
    // Leaving without a choice resets gid to 0, so a faction picked earlier in this dialog is not
    // left behind.
    gid = 0;
    close();
  };
  onClick("btn_close", shut);
  onClick("btn_close_1", shut);
}

// guildId is sent along with the choice. The parent may be null; when given it is not owned, and
// it has to live until the reply has come.
void InfluenceChoose::onShow(long long guildId, InfluenceChooseParent* parent) {
  cid = guildId;
  parent_ = parent;
}

// n runs from 1 to 3 and gives both the text and the id: n = 2 asks about entry 1 of the table and
// sends faction 1002.
void InfluenceChoose::choose(int n) {
  static const char* const kInfluenceText[] = {"동부 제국", "서남연맹", "중앙집회"};
  Client& c = client();
  c.alertManager().yesno(
      "진영 열람", {c.RTE(std::string("정말 가입 하시겠습니까?") + kInfluenceText[n - 1] + "?", 25, kInfluenceWhite)},
      [this, n] {
        gid = 1000 + n;
        // The reply handler keeps its own copy, because gid can be reset to 0 by a close button
        // while the request is under way.
        long long chosen = gid;
        call<Done>(client(), "selectGroup", util::Json::array({cid, chosen}),
                   client().shellService().stayToken(), doneResult(), [this, chosen](const Reply<Done>& r) {
                     // A refusal keeps the dialog open, so another faction can be tried.
                     if (!r) return;
                     if (parent_) {
                       parent_->factionChosen(chosen);
                       client().messageManager().show("가입 성공!");
                     }
                     close();
                   });
      });
}

// ---------------------------------------------------------------- the territory's fighters

void InfluenceClashInfo::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceGrpClashInfoHelp", this); });
}

// Splits the snapshot's fighters into attackers and defenders and fills one list for each. The
// same row layout serves both sides, and the monster guard too.
void InfluenceClashInfo::onShow(const ClashInfo& clash) {
  Client& c = client();
  // The lists are members and outlast one showing, so without clearing them the fighters of an
  // earlier opening would be added to.
  attackers.clear();
  defenders.clear();
  const GroupMapInfo& m = clash.map;
  auto* one = child<::ui::ImageView>("img_1");
  auto* two = child<::ui::ImageView>("img_2");
  auto* three = child<::ui::ImageView>("img_3");
  if (m.gid == 0) {
    attackers = clash.fighters;
    for (auto* e : {one, two, three}) setVisible(*e, false);
    // A territory without a faction gets one defender made from the map record. Its hasZhanli and
    // hasJob stay false, which makes fill show remaining health and a monster picture.
    GroupFighter guard;
    guard.mid = m.mid;
    guard.ulv = m.glv;
    guard.uname = m.gname;
    guard.temphp = m.temphp;
    defenders.push_back(guard);
  } else {
    // The holding faction's fighters defend and all others attack.
    for (const GroupFighter& f : clash.fighters) (f.gid == m.gid ? defenders : attackers).push_back(f);
    ::ui::ImageView* others[] = {two, three};
    int k = 0;
    loadExternalTexture(c, *one, factionEmblem(m.gid));
    setVisible(*one, true);
    // The holder's emblem is in img_1 and the other two follow in id order: with 1002 holding,
    // img_2 shows 1001 and img_3 shows 1003. The test on k keeps the index inside the two slots
    // even if m.gid is none of the three ids.
    for (long long g : {1001, 1002, 1003})
      if (g != m.gid && k < 2) {
        loadExternalTexture(c, *others[k], factionEmblem(g));
        setVisible(*others[k++], true);
      }
  }
  child<::ui::Text>("lb_defend")->setString(fmt::format("방어측: ({})", defenders.size()));
  auto* buff = child<::ui::Text>("lb_buff");
  buff->setString(fmt::format("부가 공격:{:.0f}%", m.buff));
  setVisible(*buff, true);
  child<::ui::Text>("lb_attack")->setString(fmt::format("공격측:({})", attackers.size()));
  // Called twice below, before onShow returns, so capturing the locals by reference is fine. The
  // click handler made inside lasts longer and therefore captures just this and a copied id.
  auto fill = [&](const char* listName, const std::vector<GroupFighter>& side, bool defending) {
    auto* list = child<::ui::ListView>(listName);
    list->removeAllItems();
    for (const GroupFighter& f : side) {
      auto row = rowOf(c, "res/ui/Influence_GrpClash_head.json");
      loadExternalTexture(c, *in<::ui::ImageView>(row.get(), "img_bg"),
                          defending ? "res/ui/images/img_200.png" : "res/ui/images/img_201.png");
      auto* name = in<::ui::Text>(row.get(), "lb_name");
      name->setString(fmt::format("{} Lv.{}", f.uname, f.ulv));
      name->setTextColor(defending ? kDefenderName : colors::Red);
      in<::ui::Text>(row.get(), "lb_fight")
          ->setString(f.hasZhanli ? fmt::format("전투력: {:.0f}", f.zhanli)
                                  : fmt::format("잔여 체력:{:.0f}", f.temphp));
      auto* pic = in<::ui::ImageView>(row.get(), "img");
      loadExternalTexture(c, *pic,
                          f.hasJob ? getUserHeadImg(f.ujob, f.sex, f.senior)
                                   : fmt::format("res/monster/{}.png", f.mid + 10000));
      pic->setTouchEnabled(true);
      // Copied out of f, because the handler outlives the loop and the list f belongs to is
      // cleared at the next showing.
      long long uid = f.uid;
      onClick(pic, [this, uid] { touchPlayer(client(), uid); });
      list->pushBackCustomItem(row);
    }
  };
  fill("list_attack", attackers, false);
  fill("list_defend", defenders, true);
}

// ---------------------------------------------------------------- the treasury

void InfluenceGift::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_gift", [this] { claim(); });
}

// Shows the faction's treasury and the bonus for its economic state. The faction is copied, as
// claim needs its state after this call has ended.
void InfluenceGift::onShow(const GroupInfo& faction, const GroupMemberInfo& standing) {
  faction_ = faction;
  Client& c = client();
  child<::ui::Text>("lb_grp")->setString(factionName(faction.gid));
  loadExternalTexture(c, *child<::ui::ImageView>("img_grp"), factionEmblem(faction.gid));
  child<::ui::Text>("lb_unamea")->setString("제왕: " + faction.unamea);
  child<::ui::Text>("lb_cnamea")->setString("[" + faction.cnamea + "]");
  child<::ui::Text>("lb_unameb")->setString("제후: " + faction.unameb);
  child<::ui::Text>("lb_cnameb")->setString("[" + faction.cnameb + "]");
  child<::ui::Text>("lb_state")->setString("보너스 확률:" + stateLabel(faction.state));
  child<::ui::Text>("lb_mapCount")->setString(fmt::format("영지 개수：{}개", faction.maps));
  child<::ui::Text>("lb_gold")->setString(fmt::format("진영 자금: {:.14g}", faction.gold));
  // The base bonus depends on the state alone; a seat adds to it. In state "3" the base is 150000
  // gold and 15 stones, the emperor's guild gets 300000 and 30 more, and the vassal's guild 150000
  // and 15 more.
  Pay p = payOf(faction.state);
  child<::ui::Text>("lb_gift")->setString(fmt::format("진영 보너스: {} 금화、{} 강화석", p.addcoin, p.adds));
  auto* other = child<::ui::Text>("lb_otherGift");
  // Tested before the vassal's seat, so a guild that matched both would see the emperor's line.
  if (standing.cid == faction.cida) {
    other->setString(fmt::format("제왕 길드 추가 보너스: {} 금화、{} 강화석", 2 * p.addcoin, 2 * p.adds));
    setVisible(*other, true);
  } else if (standing.cid == faction.cidb) {
    other->setString(fmt::format("제후 길드 추가 보너스: {} 금화、{} 강화석", p.addcoin, p.adds));
    setVisible(*other, true);
  } else {
    setVisible(*other, false);
  }
}

// A faction without an economic state has no bonus, so nothing is sent.
void InfluenceGift::claim() {
  if (faction_.state.empty()) {
    client().messageManager().show("획득 가능한 보상이 없습니다.");
    return;
  }
  call<GroupCoin>(client(), "getGroupCoin", {}, client().shellService().stayToken(), groupCoinReply(),
                  [this](const Reply<GroupCoin>& r) {
                    if (!r) {
                      client().messageManager().show(r.text());
                      return;
                    }
                    // The gold is in the player info, which is fetched again; crediting it here too
                    // would count it twice. The stones are the bag's.
                    client().shellService().loadUinfo();
                    // The stones are item 3 in the bag, and their number comes from the reply, not
                    // from the amounts worked out for the labels.
                    client().inventory().addItemArr(util::Json::array({{{"itemid", 3}, {"count", r->stones}}}));
                  });
}

// ---------------------------------------------------------------- the news

void InfluenceInfo::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
}

// The notice comes from the snapshot and is there at once; the log is asked for and fills its list
// when the reply arrives.
void InfluenceInfo::onShow(const ClashInfo& clash) {
  Client& c = client();
  auto* notice = child("pnl_notice");
  // Rich text is added as a new child each time, so the text of an earlier showing has to go
  // first.
  notice->removeAllChildren();
  createRichText(c, *notice, {c.RTE(clash.group.notice + "\n", 25, kInfluenceWhite)});
  call<std::vector<GroupLogEntry>>(
      c, "getGroupLog", {}, c.shellService().stayToken(), groupLogReply(),
      [this](const Reply<std::vector<GroupLogEntry>>& r) {
        Client& cl = client();
        if (!r) {
          cl.messageManager().show(r.text());
          return;
        }
        // The layout can be gone by the time the reply comes, and the lookups below need it. The
        // error message above does not, so it is shown before this test.
        if (!ui) return;
        auto* list = child<::ui::ListView>("list_text");
        list->removeAllItems();
        for (const GroupLogEntry& e : *r) {
          auto row = rowOf(cl, "res/ui/InInfluence_log_item.json");
          createRichText(cl, *in(row.get(), "pnl_text"),
                         {cl.RTE(e.log + "\t", 25, kInfluenceWhite), cl.RTE(e.ts + "\n", 25, kNewsTime)});
          list->pushBackCustomItem(row);
        }
      });
}

// ---------------------------------------------------------------- the notice editor

void InfluenceNotice::onLoad() {
  field_ = child<::ui::TextField>("text_notice");
  putin_ = child<::ui::Text>("lbl_putin");
  // Every event except the keyboard's closing counts as editing. While it lasts the text is green
  // and the hint is visible; DetachWithIME puts both back.
  field_->addEventListener([this](::ui::TextField*, ::ui::TextField::EventType e) {
    bool editing = e != ::ui::TextField::EventType::DetachWithIME;
    field_->setTextColor(editing ? kEditing : kInfluenceWhite);
    setVisible(*putin_, editing);
  });
  onClick("btn_save", [this] { save(); });
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
}

// Starts from the notice the caller has on display. The parent is told about a successful save and
// may be null.
void InfluenceNotice::onShow(const std::string& notice, InfluenceSetInfo* parent) {
  parent_ = parent;
  field_->setMaxLengthEnabled(true);
  field_->setMaxLength(360);
  field_->setString(notice);
  // An earlier edit may have left the hint visible.
  setVisible(*putin_, false);
}

void InfluenceNotice::save() {
  std::string text = field_->getString();
  // The field counts characters; the limit here is in bytes, so a Korean notice stops at 120.
  if (text.size() > 360) {
    client().messageManager().show("입력된 글자수가 초과되었습니다.");
    return;
  }
  // text is captured by value, so the parent gets exactly what was sent, whatever is typed before
  // the reply. A refusal leaves the editor open with its content.
  call<Done>(client(), "setGroupNote", util::Json::array({text}), client().shellService().stayToken(),
             doneResult(), [this, text](const Reply<Done>& r) {
               if (!r) {
                 client().messageManager().show(r.text());
                 return;
               }
               client().messageManager().show("변경 성공");
               // The parent is updated before the editor closes, so the management dialog already
               // shows the new notice.
               if (parent_) parent_->noticeSaved(text);
               close();
             });
}

// ---------------------------------------------------------------- the list of factions

void InfluenceOutline::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
}

// Fetches the factions anew at each showing, since the snapshot describes just the player's own.
void InfluenceOutline::onShow() {
  call<std::vector<GroupInfo>>(
      client(), "getGroupInfo", {}, client().shellService().stayToken(), groupListReply(),
      [this](const Reply<std::vector<GroupInfo>>& r) {
        Client& c = client();
        if (!r) {
          c.messageManager().show(r.text());
          return;
        }
        if (!ui) return;
        auto* list = child<::ui::ListView>("list_Influence");
        list->removeAllItems();
        // A successful reply without factions is reported as a data error. The old rows have been
        // removed by then.
        if (r->empty()) {
          c.messageManager().show("데이터 에러");
          return;
        }
        // The reply is const, so the sort needs a copy.
        std::vector<GroupInfo> sorted = *r;
        // Most territories first. The stable sort keeps factions with equal counts in the order of
        // the reply: counts 2, 5, 5 become 5, 5, 2 with the two fives unswapped.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const GroupInfo& a, const GroupInfo& b) { return a.maps > b.maps; });
        for (const GroupInfo& g : sorted) {
          auto row = rowOf(c, "res/ui/Influence_outline_item.json");
          loadExternalTexture(c, *in<::ui::ImageView>(row.get(), "img_grp"), factionEmblem(g.gid));
          setLabel(row.get(), "lb_unamea", g.unamea);
          setLabel(row.get(), "lb_cnamea", "[" + g.cnamea + "]");
          setLabel(row.get(), "lb_state", stateLabel(g.state));
          setLabel(row.get(), "lb_mapCount", std::to_string(g.maps));
          setLabel(row.get(), "lb_gold", fmt::format("{:.14g}", g.gold));
          list->pushBackCustomItem(row);
        }
      });
}

// ---------------------------------------------------------------- the management

void InfluenceSetInfo::onLoad() {
  // The number of a box is also the economic state it stands for, 0 to 3, so curState can serve as
  // index and as the value sent.
  for (int n = 0; n < 4; ++n) {
    boxes_[n] = child<::ui::CheckBox>(fmt::format("cb_{}", n));
    boxes_[n]->addEventListener([this, n](::ui::CheckBox*, ::ui::CheckBox::EventType e) {
      // One choice of four: unselecting the chosen box keeps it chosen.
      if (e == ::ui::CheckBox::EventType::Unselected && n == curState)
        boxes_[n]->setSelected(true);
      else if (e == ::ui::CheckBox::EventType::Selected)
        select(n);
    });
  }
  // Ticking a box changes curState and nothing else; the server hears of the choice when this
  // button is pressed.
  onClick("btn_state", [this] {
    call<Done>(client(), "setGroupState", util::Json::array({curState}), client().shellService().stayToken(),
               doneResult(), [this](const Reply<Done>& r) {
                 client().messageManager().show(r ? std::string("업데이트 성공") : r.text());
               });
  });
  onClick("btn_notice", [this] {
    // The editor opens for the master, post 1000, of the guild holding the emperor's seat. Both
    // are read from the snapshot, so a missing snapshot counts as no permission.
    if (clash_ && clash_->member.cid == clash_->group.cida && clash_->member.state == 1000)
      client().dialogManager().showDialog<InfluenceNotice>("InfluenceNotice", curNotice, this);
    else
      client().messageManager().show("제왕 길드의 길드장만 공고를 수정할 수 있습니다.");
  });
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceSetInfoHelp", this); });
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
}

// Keeps the address and no copy, so the object passed in has to outlive the dialog's use of it.
// The tab passes its own clashInfo.
void InfluenceSetInfo::onShow(ClashInfo& clash) {
  clash_ = &clash;
  redraw();
}

void InfluenceSetInfo::redraw() {
  if (!clash_ || !ui) return;
  // The state is text in the snapshot and is turned into a box number here: "2" selects box 2. The
  // clamp keeps an unexpected number inside the four boxes, so "7" would select box 3.
  curState = std::clamp(static_cast<int>(util::toInt(util::Json(clash_->group.state))), 0, 3);
  curNotice = clash_->group.notice;
  select(curState);
  child<::ui::Text>("lb_message")->setString(curNotice);
}

// Sets every box from the one number, which leaves exactly one selected. n has to be 0 to 3, as
// any other value would clear them all.
void InfluenceSetInfo::select(int n) {
  curState = n;
  for (int i = 0; i < 4; ++i) boxes_[i]->setSelected(i == n);
}

// Writes the notice through the pointer into the shared snapshot, then redraws from it. The news
// dialog reads the same field, so it shows the new text the next time it opens.
void InfluenceSetInfo::noticeSaved(const std::string& notice) {
  if (!clash_) return;
  clash_->group.notice = notice;
  redraw();
}

// ---------------------------------------------------------------- the seat contests

void InfluenceGrpClashReady::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceGrpClashHelp", this); });
  onClick("btn_sign", [this] { sign(); });
  auto* timeText = child<::ui::Text>("text_time");
  // Counts down from the seconds onShow took from the reply and rests at 0, where the tab's own
  // clock goes on to -1.
  client().scheduler().scheduleNode(
      *ui,
      [this, timeText] {
        timeText->setString(timeFormatNumber(leftTime));
        if (leftTime > 0) leftTime -= 1;
      },
      1);
}

// Replaces the whole list; an empty vector just clears it.
void InfluenceGrpClashReady::listGuilds(const std::vector<std::string>& names) {
  auto* list = child<::ui::ListView>("list_attack");
  list->removeAllItems();
  for (const std::string& n : names) {
    auto row = rowOf(client(), "res/ui/Influence_GrpClash_item.json");
    setLabel(row.get(), "lb_item", n + " ");
    list->pushBackCustomItem(row);
  }
}

// Prepares the sign-up for either contest: 1 is the emperor's, any other number the vassal's. The
// guild now in the seat is shown as the defender, cnamea or cnameb. The snapshot is copied because
// sign needs a guild name later.
void InfluenceGrpClashReady::onShow(const ClashInfo& clash, const BattleInfo& reply) {
  clash_ = clash;
  leftTime = reply.seconds;
  emperor = reply.contest == 1;
  loadExternalTexture(client(), *child<::ui::ImageView>("img_grp"), factionEmblem(clash.group.gid));
  const char* title = emperor ? "제왕 쟁탈전" : "제후 쟁탈전";
  child<::ui::Text>("lb_target")->setString(title);
  child<::ui::Text>("lb_title")->setString(title);
  child<::ui::Text>("lb_defend")->setString(emperor ? clash.group.cnamea : clash.group.cnameb);
  setVisible(*child("lb_1"), emperor);
  setVisible(*child("lb_2"), !emperor);
  if (emperor) {
    // The emperor contest's challenger is not in the reply: rows of an earlier opening go.
    listGuilds({});
    return;
  }
  std::vector<std::string> names;
  // The guild already in the vassal's seat is shown as the defender, so it is left out of the
  // challengers.
  for (const GrpClashEntry& e : readGrpClashEntries(reply.data))
    if (e.cid != clash.group.cidb) names.push_back(e.name);
  listGuilds(names);
}

// The fee and the kind of contest are read once, before the question. The amount taken is then the
// amount the player agreed to, and the request goes to the contest that was asked about.
void InfluenceGrpClashReady::sign() {
  Client& c = client();
  int price = fee();
  bool forEmperor = emperor;
  c.alertManager().yesno(
      "", {c.RTE(fmt::format("{}젬을 소비하여 참전 신청을 하시겠습니까？", price), 25, kInfluenceWhite)},
      [this, price, forEmperor] {
        Owner stay = client().shellService().stayToken();
        if (forEmperor) {
          call<Done>(client(), "setCidaSign", {}, stay, doneResult(), [this, price](const Reply<Done>& r) {
            if (!r) {
              client().messageManager().show(r.text());
              return;
            }
            // Taken from the local bag once the server has agreed, under item 2, since the reply
            // does not carry the new amount of gems.
            client().inventory().addItem(2, util::Json(-price));
            // The vassal's guild is the challenger for the emperor's seat, so it becomes the
            // single row.
            listGuilds({clash_.group.cnameb});
          });
        } else {
          call<std::vector<GrpClashEntry>>(client(), "setCidbSign", {}, stay, signedReply(),
                                           [this, price](const Reply<std::vector<GrpClashEntry>>& r) {
                                             if (!r) {
                                               client().messageManager().show(r.text());
                                               return;
                                             }
                                             client().inventory().addItem(2, util::Json(-price));
                                             // The reply holds the guilds signed up, so the list
                                             // is rebuilt from it and no row is appended by hand.
                                             std::vector<std::string> names;
                                             for (const GrpClashEntry& e : *r) names.push_back(e.name);
                                             listGuilds(names);
                                           });
        }
      });
}

void InfluenceGrpClashA::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceGrpClashHelp", this); });
}

// Shows the emperor contest as three bouts, one row each, with the same two sides in every row.
// The record tells how many bouts are done and how each ended.
void InfluenceGrpClashA::onShow(const GrpClashRecord& recordIn, const ClashInfo& clash) {
  Client& c = client();
  // A copy, because a contest decided early is completed below before it is drawn.
  GrpClashRecord rec = recordIn;
  const GroupInfo& g = clash.group;
  loadExternalTexture(c, *child<::ui::ImageView>("img_grp"), factionEmblem(g.gid));
  int sum = 0;
  if (rec.isover == 1) {
    child<::ui::Text>("lb_time")->setString("이미 종료");
    // Added up for an ended contest only. While it runs sum stays 0, which keeps the emperor's
    // guild on the left.
    sum = rec.result1 + rec.result2 + rec.result3;
  } else {
    child<::ui::Text>("lb_time")->setString("진행중……");
  }
  // Two equal results settle the contest without a third bout. The record is filled up so that the
  // last row also counts as finished: results 1, 1, 0 become 1, 1, 1 with bount 3.
  if (rec.result1 == rec.result2 && rec.isover == 1) {
    rec.bount = 3;
    rec.result3 = rec.result2;
  }
  static const char* const kBouts[] = {"1라운드: 팀전", "2라운드: 일기토", "3라운드: 최종전"};
  struct Side {
    std::string guild, master;
    int glv, lv, job, sex;
  };
  Side emperorSide{g.cnamea, g.unamea, g.clva, g.ulva, g.ujoba, g.usexa};
  Side vassalSide{g.cnameb, g.unameb, g.clvb, g.ulvb, g.ujobb, g.usexb};
  // Two or more results of 1 in an ended contest put the vassal's guild on the left: 1, 0, 1 adds
  // up to 2 and swaps the sides, 0, 1, 0 does not.
  const Side& leftSide = sum >= 2 ? vassalSide : emperorSide;
  const Side& rightSide = sum >= 2 ? emperorSide : vassalSide;
  auto* list = child<::ui::ListView>("list_battle");
  list->removeAllItems();
  // bount is the number of bouts finished, so the current one is the next. With bount 1, row 1 has
  // its result, row 2 is being fought and row 3 waits. With 3 the value is 4, and no row is
  // current.
  int current = std::clamp(rec.bount, 0, 3) + 1;
  const int results[] = {rec.result1, rec.result2, rec.result3};
  for (int i = 1; i <= 3; ++i) {
    auto row = rowOf(c, "res/ui/Influence_GrpClashA_item.json");
    loadExternalTexture(c, *in<::ui::ImageView>(row.get(), "img_1"),
                        getUserHeadImg(leftSide.job, leftSide.sex));
    loadExternalTexture(c, *in<::ui::ImageView>(row.get(), "img_2"),
                        getUserHeadImg(rightSide.job, rightSide.sex));
    // The second bout is a duel, so it names the guild masters with their own levels; the other
    // two name the guilds with the guild levels.
    auto label = [i](const Side& s) {
      return i == 2 ? fmt::format("{}Lv.{}", s.master, s.lv) : fmt::format("{}Lv.{}", s.guild, s.glv);
    };
    setLabel(row.get(), "lb_1", label(leftSide));
    setLabel(row.get(), "lb_2", label(rightSide));
    std::string info = kBouts[i - 1];
    // The bonus goes by the second bout, so until two bouts are finished the final keeps its plain
    // title.
    if (i == 3 && rec.bount >= 2) {
      // The side named by the second bout's result fights the final with the bonus; the
      // names follow the sides when the vassal's guild is on the left.
      bool vassal = rec.result2 == 1;
      if (sum >= 2) vassal = !vassal;
      info = fmt::format("{} ([{}]길드, 체력과 공격 보너스: 10%)", kBouts[2], vassal ? g.cnameb : g.cnamea);
    }
    setLabel(row.get(), "lb_info", info);
    auto* m1 = in<::ui::ImageView>(row.get(), "img_state1");
    auto* m2 = in<::ui::ImageView>(row.get(), "img_state2");
    auto* state = in<::ui::Text>(row.get(), "lb_state");
    // Both marks start hidden and are shown for finished bouts; the others get a text instead.
    setVisible(*m1, false);
    setVisible(*m2, false);
    if (i < current) {
      bool zero = results[i - 1] == 0;
      loadExternalTexture(c, *m1, zero ? "res/ui/images/img_301.png" : "res/ui/images/img_302.png");
      loadExternalTexture(c, *m2, zero ? "res/ui/images/img_302.png" : "res/ui/images/img_301.png");
      setVisible(*m1, true);
      setVisible(*m2, true);
      state->setString("");
    } else {
      state->setString(i == current ? "전투 중……" : "전투 대기……");
    }
    list->pushBackCustomItem(row);
  }
}

void InfluenceGrpClashB::onLoad() {
  onClick("btn_close", [this] { close(); });
  onClick("btn_close_1", [this] { close(); });
  onClick("btn_help", [this] { showHelpPage(client(), "InfluenceGrpClashHelp", this); });
}

// Shows the vassal contest: two guilds at the top, those still in it in one list and those out in
// another. An isover of 0 means still in.
void InfluenceGrpClashB::onShow(const std::vector<GrpClashEntry>& entries, const ClashInfo& clash) {
  Client& c = client();
  loadExternalTexture(c, *child<::ui::ImageView>("img_grp"), factionEmblem(clash.group.gid));
  std::vector<GrpClashEntry> waiting, out;
  for (const auto& e : entries) (e.isover == 0 ? waiting : out).push_back(e);
  // Those waiting are ordered with the earliest time first, those out with the latest first, so
  // the front of `out` holds the guilds that left last.
  std::stable_sort(waiting.begin(), waiting.end(), [](const auto& a, const auto& b) { return a.ts < b.ts; });
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.ts > b.ts; });
  auto* wait = child<::ui::ListView>("list_wait");
  wait->removeAllItems();
  for (const auto& e : waiting) {
    auto row = rowOf(c, "res/ui/Influence_GrpClash_item.json");
    setLabel(row.get(), "lb_item", e.name);
    wait->pushBackCustomItem(row);
  }
  auto* fail = child<::ui::ListView>("list_fail");
  fail->removeAllItems();
  bool running = waiting.size() > 2;
  const std::vector<GrpClashEntry>& top = running ? waiting : out;
  const char* lbs[] = {"lb_1", "lb_2"};
  const char* imgs[] = {"img_1", "img_2"};
  for (int k = 0; k < 2; ++k) {
    auto* pic = child<::ui::ImageView>(imgs[k]);
    // With fewer than two guilds the spare place gets an empty name and the placeholder, which
    // also replaces what an earlier showing left there.
    if (k < static_cast<int>(top.size())) {
      child<::ui::Text>(lbs[k])->setString(top[k].name);
      loadExternalTexture(c, *pic, getUserHeadImg(top[k].ujob, top[k].sex));
    } else {
      child<::ui::Text>(lbs[k])->setString("");
      loadExternalTexture(c, *pic, kPlaceholderHead);
    }
  }
  // While the contest runs, every guild that is out is listed. Otherwise out[0], which has the
  // first place above, is skipped and the list starts at out[1]; with `out` empty the loop does
  // not run.
  size_t from = running ? 0 : 1;
  for (size_t i = from; i < out.size(); ++i) {
    auto row = rowOf(c, "res/ui/Influence_GrpClash_item.json");
    setLabel(row.get(), "lb_item", out[i].name);
    fail->pushBackCustomItem(row);
  }
  auto* m1 = child<::ui::ImageView>("img_state1");
  auto* m2 = child<::ui::ImageView>("img_state2");
  // The marks belong to an ended contest. They are hidden explicitly while it runs, as an earlier
  // showing may have left them visible.
  if (running) {
    setVisible(*m1, false);
    setVisible(*m2, false);
    child<::ui::Text>("lb_ready")->setString("진행중……");
  } else {
    loadExternalTexture(c, *m1, "res/ui/images/img_301.png");
    loadExternalTexture(c, *m2, "res/ui/images/img_302.png");
    setVisible(*m1, true);
    setVisible(*m2, true);
    child<::ui::Text>("lb_ready")->setString("이미 종료");
  }
}

// Ties each dialog's name to a function that makes a new one. The names have to match the strings
// passed to showDialog, so a renamed dialog must be changed in both places.
void registerInfluence(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("InfluenceChoose", [] { return std::make_unique<InfluenceChoose>(); });
  r.add("InfluenceClashInfo", [] { return std::make_unique<InfluenceClashInfo>(); });
  r.add("InfluenceGift", [] { return std::make_unique<InfluenceGift>(); });
  r.add("InfluenceInfo", [] { return std::make_unique<InfluenceInfo>(); });
  r.add("InfluenceNotice", [] { return std::make_unique<InfluenceNotice>(); });
  r.add("InfluenceOutline", [] { return std::make_unique<InfluenceOutline>(); });
  r.add("InfluenceSetInfo", [] { return std::make_unique<InfluenceSetInfo>(); });
  r.add("InfluenceGrpClashReady", [] { return std::make_unique<InfluenceGrpClashReady>(); });
  r.add("InfluenceGrpClashA", [] { return std::make_unique<InfluenceGrpClashA>(); });
  r.add("InfluenceGrpClashB", [] { return std::make_unique<InfluenceGrpClashB>(); });
}

}  // namespace game
