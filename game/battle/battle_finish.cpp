/*
 * Closes a battle in two ways. finishEntry writes the journal entry and, as it goes, credits the
 * winnings through the host, so text and rewards come from one pass over the log.
 * creditReplacedBattle writes no entry and credits just the kept equipment and the listed items.
 * Both credit the same goods, so running both for one battle would add them twice. Replays of type
 * "record" and battles not won change nothing in the host.
 */
#include "game/battle/battle_finish.h"

#include "game/battle/battle_host.h"
#include "game/battle/battle_journal.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "util/json.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kMagenta = colors::Purple;
constexpr engine::Color3 kViolet = colors::Purple2;
constexpr engine::Color3 kStoneBlue = colors::Blue2;
std::string n(double v) { return util::numText(v); }
}  // namespace

// The last digit of the box id picks the colour: an id ending in 3 gets the colour of star 4.
engine::Color3 chestColor(int box) { return starToColor(box % 10 + 1); }

// An unknown id gives an empty name; find keeps the lookup from adding an entry.
std::string itemName(const ConfigData& cfg, int itemid) {
  auto it = cfg.cfg_item.find(itemid);
  return it == cfg.cfg_item.end() ? "" : it->second.name;
}

FinishOutcome finishEntry(const ConfigData& cfg, BattleHost& host, const BattleLog& L,
                          const BattleReply& p) {
  FinishOutcome out;
  RichMessage& m = out.entry;
  // Returns before any host call, so watching a replay again credits nothing. The winner is named
  // by the first member of its side, and an empty side falls back to the neutral closing line.
  if (p.type == "record") {
    if (L.result == 1 && !L.side1.empty()) {
      m.push_back(jel(L.side1[0].name));
      m.push_back(jel("\n전투 승리\n"));
    } else if (L.result == 0 && !L.side2.empty()) {
      m.push_back(jel(L.side2[0].name));
      m.push_back(jel("\n전투 승리\n"));
    } else {
      m.push_back(jel("전투종료\n"));
    }
    return out;
  }
  if (L.result == 0) {
    m.push_back(jel("\n적 승리\n"));
    out.stamp = 2;
    return out;
  }
  if (L.result != 1) {
    m.push_back(jel("\n적 도주\n"));
    return out;
  }
  m.push_back(jel("\n전투 승리\n"));
  out.stamp = 1;
  if (L.exp > 0) {
    m.push_back(jel("획득 경험치:" + n(L.exp) + "\n", kMagenta));
    host.addUserExp(L.exp);
  }
  if (L.coin > 0) {
    m.push_back(jel("획득 금화:" + n(L.coin) + "\n", kViolet));
    host.addUserCoin(L.coin);
  }
  host.addUserJinghua(L.stones);
  // Called on every win, even with both amounts at 0. The arguments are coins first, then
  // experience.
  host.mainBattleFinish(L.coin, L.exp);
  if (L.stones != 0) m.push_back(jel("획득 강화석:" + n(L.stones) + "\n", kStoneBlue));
  if (L.gems != 0) host.addUserUg(L.gems);
  if (L.gems != 0) m.push_back(jel("획득 젬" + n(L.gems) + "\n", kStoneBlue));
  if (L.medalExp != 0) host.addUserSeniorExp(L.medalExp);
  if (L.medalExp != 0) m.push_back(jel("훈장경험치 획득" + n(L.medalExp) + "\n", kStoneBlue));
  // Form 1 is a piece that was kept and goes into the bag. Form 2 is a piece that was sold and
  // only adds text: this loop passes its coins and stones to no host call.
  for (const auto& d : L.drops) {
    if (d.form == 1) {
      m.push_back(jel("획득："));
      const std::string name = getEquipName(cfg, d.equip);
      m.push_back(jel("[" + name + "]", starToColor(d.equip.star)));
      m.push_back(jel("\n"));
      host.addEquipToBag(d.equip, true);
    } else if (d.form == 2) {
      m.push_back(jel("판 매"));
      m.push_back(jel(starToText(d.grade) + "용병 장비", starToColor(d.grade)));
      m.push_back(jel("\n"));
      m.push_back(jel("획득 금화:" + n(d.coins), kViolet));
      m.push_back(jel("\n"));
      if (d.stones != 0) {
        m.push_back(jel("획득 강화석:" + n(d.stones), kStoneBlue));
        m.push_back(jel("\n"));
      }
    }
  }
  for (const auto& it : L.items) {
    // Ids missing from the config are skipped, so neither a nameless line nor an unknown item gets
    // through. creditReplacedBattle applies the same test; keep the two alike.
    if (it.itemid <= 0 || it.count <= 0 || !cfg.cfg_item.count(it.itemid)) continue;
    m.push_back(jel("획득: " + itemName(cfg, it.itemid) + "*" + n(it.count), kStoneBlue));
    m.push_back(jel("\n"));
    host.addItem(it.itemid, it.count);
  }
  const BoxFind& b = p.box;
  if (b.box != 0) {
    engine::Color3 c = chestColor(b.box);
    m.push_back(jel("발견: "));
    m.push_back(jel(itemName(cfg, b.box), c));
    // An opened box costs one key and gives its content. Otherwise the entry just names the
    // lacking key and the bag stays as it is.
    if (b.opened()) {
      m.push_back(jel(" 사용"));
      m.push_back(jel(itemName(cfg, b.key()), c));
      m.push_back(jel("획득 "));
      m.push_back(jel(itemName(cfg, b.boxitem) + "*" + n(b.boxcount)));
      m.push_back(jel("\n"));
      host.reduceItem(b.key(), 1);
      host.addItem(b.boxitem, b.boxcount);
      // The flag is set after both bag changes and before refreshBag, so the redraw comes last.
      host.setBagNeedRefresh();
      host.refreshBag();
    } else {
      m.push_back(jel(itemName(cfg, b.key()), c));
      m.push_back(jel("가  없습니다."));
      m.push_back(jel("아쉽지만 다음 기회에..."));
      m.push_back(jel("\n"));
    }
  }
  return out;
}

void creditReplacedBattle(const ConfigData& cfg, BattleHost& host, const BattleLog& L, const BattleReply& p) {
  if (p.type == "record" || L.result != 1) return;
  // Counts entries, not units: one kept piece and one item with count 5 make 2. At 0 neither the
  // refresh flag nor the log line is needed.
  int credited = 0;
  for (const auto& d : L.drops)
    if (d.form == 1) {
      host.addEquipToBag(d.equip, true);
      ++credited;
    }
  for (const auto& it : L.items) {
    if (it.itemid <= 0 || it.count <= 0 || !cfg.cfg_item.count(it.itemid)) continue;
    host.addItem(it.itemid, it.count);
    ++credited;
  }
  if (credited) {
    host.setBagNeedRefresh();
    util::logLine("BattleUI: a replaced battle's " + std::to_string(credited) + " kept goods put into the bag");
  }
}

}  // namespace game
