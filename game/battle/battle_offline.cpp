/*
 * Runs the sweep a player asks for and reports battles fought without a replay. quickBattle asks
 * with the price and sends the request; a good answer goes back through the loop's _BattleHandler,
 * which calls show, as it also does for an offline report. show has build compose the text and, in
 * the same pass, credit the gains through the loop's host, then opens the dialog. One answer must
 * therefore lead to one build.
 */
#include "game/battle/battle_offline.h"

#include "game/battle/battle_finish.h"
#include "game/battle/battle_host.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_loop.h"
#include "game/battle/battle_replies.h"
#include "game/data/colors.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kLabel = colors::White;
constexpr engine::Color3 kValue = colors::SpringGreen;
constexpr engine::Color3 kLevel = colors::LightViolet;
constexpr engine::Color3 kOfflineVipNote = colors::DullPurple;
constexpr engine::Color3 kYellow = colors::Mustard;
}  // namespace

// n is the number of sweeps already used today, as sweepQuestion passes it: 0 is free, 1 and 2
// cost 20, 3 costs 50, and from 15 on the price stays at 400. The question shows this price;
// nothing here deducts it.
double sweepCost(double n) {
  if (n < 1) return 0;
  if (n < 3) return 20;
  if (n < 6) return 50;
  if (n < 10) return 100;
  if (n < 15) return 250;
  return 400;
}

RichMessage BattleOffline::sweepQuestion() const {
  const User& u = client_.user();
  const auto& vips = client_.configData().cfg_vip;
  auto row = vips.find(u.vip);
  // A VIP level without a row in cfg_vip counts as no daily sweeps. The number left is this less
  // those used, so 5 and 2 show 3.
  double daily = row == vips.end() ? 0 : row->second.quickpve;
  RichMessage m;
  if (u.pvequick == 0) {
    m.push_back(client_.RTE("금일 소탕이 2시간동안 무료입니다, 진행하겠습니까?", 25, kLabel));
  } else {
    m.push_back(client_.RTE("소탕 2시간 진행 시  ", 25, kLabel));
    m.push_back(client_.RTE(util::numText(sweepCost(u.pvequick)), 25, colors::Purple));
    m.push_back(client_.RTE(" 젬 소모，계속 하시겠습니까？", 25, kLabel));
  }
  m.push_back(client_.RTE("\n(VIP" + std::to_string(u.vip) + "，금일 잔여 " +
                              std::to_string(static_cast<long long>(daily - u.pvequick)) + "회，",
                          20, kOfflineVipNote));
  m.push_back(client_.RTE("매일 오전 6시 갱신)", 20, kOfflineVipNote));
  return m;
}

void BattleOffline::quickBattle() {
  // The stage is read when the player agrees, not when the question opens. A failed call changes
  // nothing here.
  client_.alertManager().yesno("소탕", sweepQuestion(), [this] {
    call<BattleResult>(client_, "pvequick", util::Json::array({battle_.currentStage()}), client_.aliveToken(),
                       battleResult(), [this](const Reply<BattleResult>& r) {
                         if (r) onSweepResult(*r);
                       });
  });
}

void BattleOffline::onSweepResult(const BattleResult& result) {
  if (result.status == 1) {
    // The pvequick branch there shows the report without touching battleState, so the loop's own
    // battle runs on.
    battle_._BattleHandler(result);
    battle_.host().loadUinfo();
    return;
  }
  // For a refusal, number is the reason: 1 means the day's sweeps are used up, 2 that gems are
  // short; other values show nothing.
  const long long reason = result.number;
  const User& u = client_.user();
  const auto& vips = client_.configData().cfg_vip;
  auto daily = [&](int vip) {
    auto it = vips.find(vip);
    return it == vips.end() ? 0.0 : it->second.quickpve;
  };
  if (reason == 1) {
    RichMessage m = {
        client_.RTE("현재 ", 25, kLabel),   client_.RTE("VIP" + std::to_string(u.vip), 25, kYellow),
        client_.RTE("，소탕", 25, kLabel),  client_.RTE(util::numText(daily(u.vip)), 25, colors::Green),
        client_.RTE("회 가능", 25, kLabel), client_.RTE("(이미 사용 완료)\n", 25, colors::Red)};
    // Level 15 is treated as the last: VIP 14 is told of VIP 15 and offered the charge dialog, VIP
    // 15 gets a plain notice.
    if (u.vip < 15) {
      for (auto& e : RichMessage{
               client_.RTE("다음 ", 25, kLabel), client_.RTE("VIP" + std::to_string(u.vip + 1), 25, kYellow),
               client_.RTE("，소탕", 25, kLabel), client_.RTE(util::numText(daily(u.vip + 1)), 25, colors::Green),
               client_.RTE("회 가능", 25, kLabel)})
        m.push_back(e);
      client_.alertManager().yesno("소탕 횟수 부족", m, [this] { client_.dialogManager().showDialog("Charge"); },
                                   std::string("충전"));
    } else {
      client_.alertManager().ok("소탕 횟수 한계", m);
    }
  } else if (reason == 2) {
    client_.alertManager().yesno("젬 부족", {client_.RTE("젬이 부족합니다. 충전하러 가시겠어요?! ", 25, kLabel)},
                                 [this] { client_.dialogManager().showDialog("Charge"); }, std::string("충전"));
  }
}

RichMessage BattleOffline::build(bool quick, const util::Json& logJson, const util::Json& boxs,
                                 const util::Json& msg) {
  // More than formatting follows: the gains go to the bag and the player as their lines are
  // written, so building the same report twice credits it twice.
  quickpve = quick;
  OfflineReport o = OfflineReport::fromJson(logJson);
  const ConfigData& cfg = client_.configData();
  BattleHost& host = battle_.host();
  RichMessage m;
  auto label = [&](const std::string& t) { m.push_back(client_.RTE(t, 25, kLabel)); };
  auto value = [&](const std::string& t) { m.push_back(client_.RTE(t, 25, kValue)); };
  label("전투 결과 계산 중...\n");
  for (const auto& e : o.equips) host.addEquipToBag(e, true);
  label(quick ? " " : "오프라인 시간");
  value(timeFormat(o.offlinetime));
  label(" 동안\n");
  auto mapRow = cfg.cfg_map.find(o.mapid);
  label(" ");
  value(mapRow == cfg.cfg_map.end() ? "" : mapRow->second.mname);
  label(" 지역에서 ");
  value(util::numText(o.battletime));
  label(" 회 전투 진행\n");
  label("전투 승리：");
  value(util::numText(o.win) + "\n");
  label("전투 패배: ");
  value(util::numText(o.battletime - o.win) + "\n");
  label("획득 경험치: ");
  value(util::numText(o.addexp));
  // On a level-up loadUinfo is called in place of addUserExp, and the sale info is refreshed as
  // well.
  if (o.oldlv < o.newlv) {
    m.push_back(client_.RTE("레벨 ", 25, kLevel));
    value(std::to_string(o.oldlv));
    m.push_back(client_.RTE("에서 ", 25, kLevel));
    value(std::to_string(o.newlv));
    m.push_back(client_.RTE("로 승급", 25, kLevel));
    host.loadUinfo();
    host.refreshSaleInfo();
  } else {
    host.addUserExp(o.addexp);
  }
  m.push_back(client_.RTE("\n", 25, kBlack));
  label("획득 금화: ");
  value(util::numText(o.addcoin) + "\n");
  host.addUserCoin(o.addcoin);
  if (o.adds1 != 0) {
    label("획득 강화석:");
    value(util::numText(o.adds1) + "\n");
    host.addUserJinghua(o.adds1);
  }
  m.push_back(client_.RTE("\n", 25, kBlack));
  if (o.addseniorexp != 0) {
    label("승급훈장 경험치 획득 : ");
    value(util::numText(o.addseniorexp) + "\n");
    host.addUserSeniorExp(o.addseniorexp);
  }
  if (!o.additem.empty()) {
    label("획득 아이템 :");
    for (const auto& it : o.additem) {
      // An item id the config lacks is skipped whole: no line and no credit.
      if (!cfg.cfg_item.count(it.itemid)) continue;
      host.addItem(it.itemid, it.count);
      host.setBagNeedRefresh();
      value(itemName(cfg, it.itemid) + "*" + util::numText(it.count) + "\n");
    }
  }
  bool dropLine = false;
  for (int g = 0; g < 5; ++g) {
    // A grade with nothing dropped gets no line, even if its sold count is above zero.
    if (o.dropequip[g] <= 0) continue;
    dropLine = true;
    label("드랍：");
    std::string t = starToText(g) + "장비*" + util::numText(o.dropequip[g]);
    if (o.sellequip[g] > 0) t += " [자동 판매*" + util::numText(o.sellequip[g]) + "]";
    m.push_back(client_.RTE(t + "\n", 25, starToColor(g)));
  }
  std::map<int, int> shut;
  if (boxs.is_array()) {
    for (const auto& bj : boxs) {
      BoxFind b = BoxFind::fromJson(bj);
      if (b.box == 0) continue;
      // An opened chest swaps one key for its content; a shut one is only counted, so that equal
      // kinds share a line.
      if (b.opened()) {
        engine::Color3 c = chestColor(b.box);
        label("발견: ");
        m.push_back(client_.RTE(itemName(cfg, b.box), 25, c));
        label(" 사용");
        m.push_back(client_.RTE(itemName(cfg, b.key()), 25, c));
        label("획득 ");
        m.push_back(client_.RTE(itemName(cfg, b.boxitem) + "*" + util::numText(b.boxcount), 25, colors::GreenE));
        label("\n");
        host.reduceItem(b.key(), 1);
        host.addItem(b.boxitem, b.boxcount);
      } else {
        ++shut[b.box];
      }
    }
  }
  // The kinds come in a fixed order, and the missing key's id is ten below the chest's, so box 33
  // names item 23. shut[box] adds a zero entry for a kind not found, which the count tests pass
  // over.
  for (int box : {33, 32, 31}) {
    if (shut[box] <= 0) continue;
    engine::Color3 c = chestColor(box);
    label("발견: ");
    m.push_back(client_.RTE(itemName(cfg, box) + "*" + std::to_string(shut[box]), 25, c));
    label(", 아쉽게도 ");
    m.push_back(client_.RTE(itemName(cfg, box - 10), 25, c));
    label(" 가 없어 열지 못했습니다. 키를 준비하세요!");
    label("\n");
  }
  // Kinds outside those three have no line in the report and are only logged.
  for (const auto& [box, count] : shut)
    if (box != 31 && box != 32 && box != 33 && count > 0)
      util::logWarn("BattleOffline: " + std::to_string(count) + " shut chests of unknown kind " + std::to_string(box));
  // Comes after the last change to the bag, so one refresh covers them all.
  host.setBagNeedRefresh();
  host.refreshBag();
  if (!util::isEmpty(msg)) label(util::toText(msg));
  // Judged by the dropequip counts, not by the equips put in the bag above.
  if (!dropLine) label("운이 없으시네요, 한 개의 장비도 뺏지 못했습니다！ \n");
  return m;
}

void BattleOffline::show(bool quick, const util::Json& log, const util::Json& boxs, const util::Json& msg) {
  // Runs before the dialog opens, so the gains do not depend on the player reading or closing it.
  RichMessage m = build(quick, log, boxs, msg);
  lastTitle = quick ? "소탕 보고" : "오프라인 전투보고";
  client_.dialogManager().showDialog<TitledTextDialog>("InfoDialogBattleOffline", lastTitle, m);
}

}  // namespace game
