/*
 * Shows the stages as list rows and turns taps on them into battles. Opening the tab asks the
 * server for the map info, and the reply leads to draw, which rebuilds the rows from the user's
 * `umid`, the newest opened stage. A tap on a picture goes to chooseStage; a tap on a boss goes
 * through pressBoss to a queued fight or a sweep. Both boss paths check the attempts in `pvb` and
 * can detour through a ticket, after which onUse starts the same path again. Server replies update
 * the local user data first and the labels after it.
 */
#include "game/battle/map.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/director.h"
#include "game/battle/battle_finish.h"
#include "game/battle/battle_host.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_statistics.h"
#include "game/battle/battle_ui.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/kit/message_manager.h"
#include "game/data/quality.h"
#include "game/kit/rich_helpers.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kMapWhite = colors::White;
constexpr engine::Color3 kMapVipNote = colors::DullPurple;
// The two lines of the summary (size 20) over the top of the list's panel.
constexpr float kSummaryBand = 56;
}  // namespace

// The argument is the number of purchases already made, so the first costs 50, the second and
// third 100, the fourth to sixth 200, the seventh to tenth 400 and later ones 800.
int bossAttemptPrice(int b) {
  if (b <= 0) return 50;
  if (b <= 2) return 100;
  if (b <= 5) return 200;
  if (b <= 9) return 400;
  return 800;
}

// A tab given through setBattle takes precedence; otherwise the client's own battle tab is used.
BattleUI& Map::battle() { return battle_ ? *battle_ : battleUI(*client_); }

Map& stageMap(Client& client) { return client.screens().get<Map>("mapUI"); }
BattleHost& Map::host() { return battle().host(); }

// draw walks the stage ids from 1 up to this count, so the config is expected to number its stages
// from 1 without gaps.
int Map::stageCount() const { return static_cast<int>(client_->configData().cfg_map.size()); }

std::string Map::leftText() const { return std::to_string(client_->user().pvb); }

void Map::onLoad() {
  const float H = client_->director().getWinSize().height;
  ui->setContentSize({640, H});
  list_ = child<ui::ListView>("map_list");
  list_->setItemsMargin(8);
  // The list's height follows the window. At a height of 1136 the list gets 795, the panel 795 +
  // 56 = 851, and the attempts line stands at y = 996.
  list_->setContentSize({list_->getContentSize().width, H - 341});
  left_ = child<ui::Text>("lbl_left");
  bg_ = child<ui::Layout>("p_bg");
  // The panel holds the list and, above it, the two lines of the summary laid
  // over its top; the attempts line stands above the panel. All of it clears
  // the bottom bar.
  bg_->setContentSize({bg_->getContentSize().width, list_->getContentSize().height + kSummaryBand});
  for (const char* n : {"lbl_left_cap", "lbl_left", "btn_buy"}) {
    ui::Widget* w = child<ui::Widget>(n);
    w->setPositionY(H - 140);
  }
  rowTemplate_ = client_->layouts().load("res/ui/map_item.json");
  onClick("btn_buy", [this] { buyAttempt(); });
  // A fresh layout has an empty list, so everything remembered about the old one is dropped.
  // Without `needRefresh`, draw could take the list for up to date and leave it blank.
  report_.reset();
  rows.clear();
  maxmap = 0;
  needRefresh = true;
}

// Works without a loaded screen: drawing is skipped then, but the continuation still runs. A
// failed reply ends here silently, without calling the continuation.
void Map::GetMapInfo(std::function<void()> continuation) {
  call<Done>(*client_, "getMapAllInfo", nullptr, client_->aliveToken(), doneResult(),
             [this, continuation](const Reply<Done>& r) {
               if (!r) return;
               if (ui) draw();
               if (continuation) continuation();
             });
}

void Map::onShow(const util::Json*) {
  call<Done>(*client_, "getMapAllInfo", nullptr, client_->aliveToken(), doneResult(), [this](const Reply<Done>& r) {
    if (!r) {
      client_->messageManager().show(r.text());
      return;
    }
    // The reply arrives later, so the widgets are checked again before they are touched.
    if (!ui) return;
    draw();
    // With stage 1 as the newest, the first two rows are filled again even if draw returned early.
    // The count check matters because row 2 exists only if the config has a second stage.
    if (client_->user().umid == 1 && stageCount() >= 2) {
      AddMapInfo(1);
      AddMapInfo(2);
    }
  });
}

void Map::showSummary() {
  if (report_) report_->removeFromParent();
  const int N = stageCount();
  // Capping at N keeps the unopened count from going negative: with `umid` 12 and 10 stages it
  // shows 10 opened and 0 unopened.
  const int opened = std::min(client_->user().umid, N);
  RichMessage m = {client_->RTE("오픈 지역:", 20, kMapWhite),
                   client_->RTE(std::to_string(opened) + "개", 20, colors::OpenedGreen),
                   client_->RTE("  미오픈 지역：", 20, kMapWhite),
                   client_->RTE(std::to_string(N - opened) + "개", 20, colors::UnopenedBlue),
                   client_->RTE("\n", 20, kMapWhite),
                   client_->RTE("VIP1", 20, colors::OrangeE),
                   client_->RTE("이 되면 Boss 소탕", 20, kMapWhite),
                   client_->RTE("도 가능해요!", 20, kMapWhite)};
  auto rt = newRichText(*client_, m, 0);
  // The anchor is the text's top left corner, so it hangs down from the panel's upper edge
  // whatever its own height is.
  rt->setAnchorPoint({0, 1});
  rt->setPosition({0, bg_->getContentSize().height});
  bg_->addChild(rt, 5);
  report_ = rt;
  summaryShown = true;
}

void Map::draw() {
  User& u = client_->user();
  // Set before the early return, because the attempts can change while the list of stages stays
  // the same.
  left_->setString(std::to_string(u.pvb));
  if (maxmap == u.umid && !needRefresh) return;
  list_->removeAllItems();
  rows.clear();
  showSummary();
  // A player still on stage 1 also gets a row for stage 2, which setItemInfo turns into a teaser.
  // The loop's limit drops it if the config has just one stage.
  const int M = u.umid == 1 ? 2 : u.umid;
  const int N = stageCount();
  for (int s = 1; s <= std::min(M, N); ++s) {
    auto row = rowTemplate_->clone();
    setItemInfo(*row, s);
    list_->pushBackCustomItem(row);
    rows.push_back(row);
  }
  // The newest stage is the last row, so the list opens at its end.
  list_->jumpToBottom();
  maxmap = u.umid;
  needRefresh = false;
}

// Refreshes a row that draw has already created; a stage outside the current rows is ignored, so
// it never adds one.
void Map::AddMapInfo(int stage) {
  if (stage < 1 || stage > static_cast<int>(rows.size())) return;
  showSummary();
  setItemInfo(*rows[static_cast<size_t>(stage - 1)], stage);
  list_->jumpToBottom();
  maxmap = client_->user().umid;
}

// Fills a new clone or repaints a row already in the list, so the common visibility and touch
// states are set again before the branches below. It compares the stage with `mapid` and `umid`,
// which must be up to date before the call. A stage without a config row gets an empty name and
// level 1.
void Map::setItemInfo(ui::Widget& row, int stage) {
  const User& u = client_->user();
  const ConfigData& cfg = client_->configData();
  const int N = stageCount();
  auto it = cfg.cfg_map.find(stage);
  const MapRow* mr = it == cfg.cfg_map.end() ? nullptr : &it->second;
  // The number is padded to three digits: stage 7 uses map_007.jpg.
  std::string pic = fmt::format("res/map/map_{:03}.jpg", stage);
  auto* img = ui::child<ui::ImageView>(&row, "img_map");
  loadExternalTexture(*client_, *img, pic);
  ui::child<ui::Text>(&row, "lbl_mapname")->setString(mr ? mr->mname : "");
  ui::child<ui::Text>(&row, "lbl_monsterLv")
      ->setString("몬스터 레벨 Lv." + std::to_string((mr ? mr->minlv : 0) + 1) + " ");
  auto* isNew = ui::child<ui::ImageView>(&row, "img_new");
  isNew->setVisible(false);
  auto* boss = ui::child<ui::Button>(&row, "btn_pkBoss");
  auto* panel = ui::child<ui::Layout>(&row, "Panel_9");
  auto* lower = ui::child<ui::Layout>(&row, "Panel_10");
  auto* cur = ui::child<ui::ImageView>(&row, "img_cur");
  // Wired before the touch states below: wiring makes a widget touchable, and the teaser's boss is not.
  onClick(img, [this, stage] { chooseStage(stage); });
  onClick(boss, [this, stage] { pressBoss(stage); });
  row.setTouchEnabled(true);
  img->setTouchEnabled(true);
  boss->setTouchEnabled(true);
  panel->setVisible(false);
  lower->setVisible(false);
  ui::child<ui::Layout>(&row, "pnl_top")->setVisible(false);
  ui::child<ui::ImageView>(&row, "img_grp")->setVisible(false);
  float height = 145;
  // The teaser for a player who has opened just stage 1: other pictures, and a boss button that
  // does not react.
  if (u.umid == 1 && stage == 2) {
    cur->setVisible(false);
    loadExternalTexture(*client_, *img, "res/map/map_101.jpg");
    boss->loadTextureNormal("res/map/map_102.jpg");
    boss->setTouchEnabled(false);
    panel->setTouchEnabled(false);
    panel->setVisible(true);
  } else {
    if (stage == mapid) {
      cur->setVisible(true);
      panel->setBackGroundImage("res/ui/images/img_139.png");
      panel->setVisible(true);
      if (stage == 1) boss->loadTextureNormal("res/ui/button/btn_116.png");
    } else {
      cur->setVisible(false);
      if (stage == u.umid) isNew->setVisible(true);
    }
    // Beaten stages get a different boss button from VIP 1 on, under the same condition by which
    // pressBoss chooses the sweep.
    if (stage < u.umid && u.umid != 1) {
      boss->loadTextureNormal(u.vip >= 1 ? "res/ui/button/btn_164.png" : "res/ui/button/btn_116.png");
      panel->setVisible(true);
    }
    // The newest stage gets the taller row with the lower panel, except when it is the last one in
    // the config and its `isFirst` is 0.
    if (stage == u.umid && !(stage >= N && mr && mr->isFirst == 0)) {
      height = 215;
      lower->setVisible(true);
    }
    panel->setVisible(true);
  }
  if (mr && mr->isFirst != 0) {
    for (const char* w : {"lb_fight", "lb_nogrp", "pnl_grprest", "lb_award"}) ui::child<ui::Widget>(&row, w)->setVisible(false);
    auto* type = ui::child<ui::Text>(&row, "lb_mapType");
    type->setString("진영 시스템 미개방");
    type->setTextColor(colors::Gold);
  }
  row.setContentSize({row.getContentSize().width, height});
  // The lower panel sits under the row panel on the newest stage's taller row.
  panel->setPosition({0, height - 145});
}

void Map::chooseStage(int stage) {
  BattleUI& b = battle();
  // Choosing the current stage again leaves the statistics and the summary as they are.
  if (stage != mapid && b.statistics()) {
    b.statistics()->setInitData();
    if (report_) report_->removeFromParent();
    report_.reset();
  }
  const int old = mapid;
  // The old row is repainted by hand while `mapid` still names it. At the initial value 0 there is
  // no such row, and the bounds check skips this.
  if (old >= 1 && old <= static_cast<int>(rows.size())) {
    auto& row = *rows[static_cast<size_t>(old - 1)];
    ui::child<ui::Layout>(&row, "Panel_9")->setBackGroundImage("res/ui/images/img_140.png");
    ui::child<ui::ImageView>(&row, "img_cur")->setVisible(false);
    if (old == client_->user().umid) ui::child<ui::ImageView>(&row, "img_new")->setVisible(true);
  }
  // Must precede the setItemInfo call below, which marks a row as current by comparing its stage
  // with `mapid`.
  mapid = stage;
  b.changeMap(stage);
  host().switchTo("battleUI");
  if (stage >= 1 && stage <= static_cast<int>(rows.size())) setItemInfo(*rows[static_cast<size_t>(stage - 1)], stage);
}

void Map::pressBoss(int stage) {
  const User& u = client_->user();
  util::logLine("Map: boss of stage " + std::to_string(stage) + " (attempts " + std::to_string(u.pvb) + ")");
  // A VIP player sweeps only stages below the newest; on the newest stage the boss has to be
  // fought like anyone else's.
  if (u.vip >= 1 && stage < u.umid) {
    VIPpkBoss(stage);
  } else {
    pkBoss(stage);
  }
}

// Item 11 is the boss ticket. `mode` records which path asked, so that onUse can resume it: 1 for
// the fight, 2 for the sweep.
void Map::ticketPrompt(int stage, int mode) {
  const double tickets = client_->user().userItems.count(11) ? client_->user().userItems.at(11) : 0;
  RichMessage m = {client_->RTE(util::numText(tickets) + "장의 BOSS 도전권을 보유중입니다，BOSS 도전권을 사용하시겠습니까?", 25, kMapWhite)};
  client_->alertManager().yesno("도움말", m, [this, stage, mode] { onUse(stage, mode); }, std::string("사용"));
}

void Map::noAttempts() {
  client_->alertManager().ok("도움말", {client_->RTE("금일 BOSS 도전 횟수를 이미 소진하였습니다", 25, kMapWhite)});
}

// Attempts are used before tickets: a ticket is offered only when `pvb` is down to 0. The count is
// not lowered here, unlike in getGift.
void Map::pkBoss(int stage) {
  const User& u = client_->user();
  const double tickets = u.userItems.count(11) ? u.userItems.at(11) : 0;
  if (u.pvb <= 0) {
    if (tickets > 0) {
      ticketPrompt(stage, 1);
    } else {
      noAttempts();
    }
    return;
  }
  if (report_) report_->removeFromParent();
  report_.reset();
  host().switchTo("battleUI");
  battle().addPkBoss(stage);
}

void Map::VIPpkBoss(int stage) {
  const User& u = client_->user();
  const double tickets = u.userItems.count(11) ? u.userItems.at(11) : 0;
  if (tickets > 0 && u.pvb <= 0) {
    // The prompt is opened from a scheduler callback with zero delay, not directly as in pkBoss.
    client_->scheduler().performWithDelayGlobal([this, stage] { ticketPrompt(stage, 2); }, 0);
    return;
  }
  if (u.pvb <= 0) {
    noAttempts();
    return;
  }
  call<BossSweep>(*client_, "pvbQuick", util::Json::array({stage}), client_->aliveToken(), bossSweepResult(),
                  [this](const Reply<BossSweep>& r) {
                    if (r) {
                      // Rewards are credited from the reply alone, so a refused sweep costs no
                      // attempt and changes nothing locally.
                      getGift(*r);
                    } else {
                      client_->messageManager().show(r.text());
                    }
                  });
}

// Nothing is changed locally until the server has accepted the ticket. The attempt is then added,
// the ticket taken from the bag, and the path that asked is started again.
void Map::onUse(int stage, int mode) {
  call<Done>(*client_, "useItem", util::Json::array({11}), client_->aliveToken(), doneResult(),
             [this, stage, mode](const Reply<Done>& r) {
               if (!r) {
                 client_->messageManager().show(r.text());
                 return;
               }
               // Has to come before the retry below: with `pvb` raised from 0 to 1 the retry
               // passes the attempts check instead of asking for another ticket.
               client_->user().pvb += 1;
               if (left_) left_->setString(leftText());
               client_->messageManager().show("사용 성공");
               host().reduceItem(11, 1);
               host().setBagNeedRefresh();
               if (mode == 1) {
                 pkBoss(stage);
               } else {
                 VIPpkBoss(stage);
               }
             });
}

// Credits each gain while writing its line, so it must run once per reply; a second call would
// credit everything again and take another attempt. The returned message is the one shown in the
// alert.
RichMessage Map::getGift(const BossSweep& sweep) {
  const BattleReply& p = sweep.reply;
  const BattleLog& L = sweep.gains;
  const ConfigData& cfg = client_->configData();
  BattleHost& h = host();
  User& u = client_->user();
  auto e = [&](const std::string& t, engine::Color3 c) { return client_->RTE(t, 25, c); };
  RichMessage m;
  m.push_back(e("전투 승리!", kMapWhite));
  m.push_back(e("경험치+" + util::numText(L.exp) + ",", colors::Purple));
  h.addUserExp(L.exp);
  m.push_back(e("금화+" + util::numText(L.coin) + ",", colors::Purple2));
  h.addUserCoin(L.coin);
  h.addUserJinghua(L.stones);
  if (L.stones != 0) m.push_back(e("강화석+" + util::numText(L.stones) + "\n", colors::Blue2));
  if (L.gems != 0) h.addUserUg(L.gems);
  if (L.gems != 0) m.push_back(e("젬+" + util::numText(L.gems) + "\n", colors::Blue2));
  for (const auto& it : L.items) {
    h.addItem(it.itemid, it.count);
    h.setBagNeedRefresh();
    m.push_back(e(itemName(cfg, it.itemid) + "+" + util::numText(it.count) + "\n", colors::SpringGreen));
  }
  // A form 1 drop is put into the bag; a form 2 drop, gear sold at once, only adds text here.
  for (const auto& d : L.drops) {
    if (d.form == 1) {
      m.push_back(e("획득：", kMapWhite));
      m.push_back(e("[" + getEquipName(cfg, d.equip) + "]", starToColor(d.equip.star)));
      m.push_back(e("\n", kMapWhite));
      h.addEquipToBag(d.equip, true);
    } else if (d.form == 2) {
      m.push_back(e("판 매", kMapWhite));
      m.push_back(e(starToText(d.grade) + " 장비 ", starToColor(d.grade)));
      m.push_back(e(",", kMapWhite));
      m.push_back(e("획득: " + util::numText(d.coins) + "금화, " + util::numText(d.stones) + "강화석", colors::Purple2));
      m.push_back(e(",", kMapWhite));
      if (d.stones != 0) {
        m.push_back(e("획득: 강화석" + util::numText(d.stones) + " ", colors::Blue2));
        m.push_back(e("\n", kMapWhite));
      }
    }
  }
  const BoxFind& b = p.box;
  if (b.box != 0) {
    engine::Color3 c = chestColor(b.box);
    m.push_back(e("발견: ", kMapWhite));
    m.push_back(e(itemName(cfg, b.box), c));
    // An opened chest costs one key and yields its content. An unopened one leaves the bag alone
    // and names the key that was needed.
    if (b.opened()) {
      m.push_back(e(" 사용", kMapWhite));
      m.push_back(e(itemName(cfg, b.key()), c));
      m.push_back(e("획득 ", kMapWhite));
      m.push_back(e(itemName(cfg, b.boxitem) + "*" + std::to_string(static_cast<long long>(b.boxcount)),
                    colors::GreenE));
      m.push_back(e("\n", kMapWhite));
      h.reduceItem(b.key(), 1);
      h.addItem(b.boxitem, b.boxcount);
      h.setBagNeedRefresh();
    } else {
      m.push_back(e(", 아쉽게도 ", kMapWhite));
      m.push_back(e(itemName(cfg, b.key()), c));
      m.push_back(e(" 가 없어 열지 못했습니다. 키를 준비하세요!", kMapWhite));
      m.push_back(e("\n", kMapWhite));
    }
  }
  client_->alertManager().ok("Boss 소탕", m);
  // Mirrors the spent attempt locally, then refreshes the label if the screen has been loaded.
  u.pvb -= 1;
  if (left_) left_->setString(leftText());
  return m;
}

void Map::buyAttempt() {
  const User& u = client_->user();
  const int price = bossAttemptPrice(u.pvbbuy);
  const auto& vips = client_->configData().cfg_vip;
  auto row = vips.find(u.vip);
  // A VIP level without a config row counts as no purchases allowed. With `buypvb` 5 and 2
  // purchases made, the prompt offers the third for 100 gems and shows 3 left.
  const long long can = row == vips.end() ? 0 : static_cast<long long>(row->second.buypvb);
  RichMessage m = {
      client_->RTE("금일 " + std::to_string(u.pvbbuy + 1) + "회 BOSS 도전 횟수 구매 시, " + std::to_string(price) +
                      "젬 소비，계속하시겠습니까？",
                  25, kMapWhite),
      client_->RTE("(VIP" + std::to_string(u.vip) + "，금일 잔여 " + std::to_string(can - u.pvbbuy) + "회，", 20, kMapVipNote),
      client_->RTE("매일 오전 6시 갱신)", 20, kMapVipNote)};
  client_->alertManager().yesno("구매도전 횟수", m, [this] {
    // The request carries no price; the amount in the prompt is computed here for display. A
    // refusal is shown with the reply's own text.
    call<util::Json>(*client_, "buyPvb", nullptr, client_->aliveToken(), boughtBossAttemptsResult(),
                     [this](const Reply<util::Json>& r) {
                       if (!r) {
                         client_->messageManager().show(r.text());
                         return;
                       }
                       // The reply's player info is applied first, because the label below is read
                       // from the user data.
                       host().onLoadUinfo(*r);
                       if (left_) left_->setString(leftText());
                     });
  });
}

}  // namespace game
