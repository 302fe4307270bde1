/*
 * Plays a decoded battle log one tick at a time. setup() builds the fighters and rewinds the
 * position; each step() then plays the action at turnCount, roleCount and actCount, applies it to
 * the fighters, tells the view and moves the position on. These counters start at 1 and are
 * lowered by one to index the log. The view may be null throughout: hit points, mana and buffs
 * change in the same way without it.
 */
#include "game/battle/battle_replay.h"

#include <algorithm>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "util/json.h"

namespace game {

// The boss, abyss and tower kinds set just the background and keep the struct's scale 1 and place
// 350, 135. A kind not named here counts as a stage battle, with a smaller panel moved to 420,
// 180.
EnemyLook enemyLookFor(const std::string& kind) {
  EnemyLook l;
  if (kind == "pvp" || kind == "pvf" || kind == "record") {
    l.playerPortrait = true;
    l.background = "res/ui/images/img_127.png";
    l.manaBar = true;
  } else if (kind == "pvb" || kind == "pva" || kind == "pvt") {
    l.background = "res/ui/images/img_128.png";
  } else {
    l.background = "res/ui/images/img_128.png";
    l.scale = 0.75f;
    l.x = 420;
    l.y = 180;
  }
  return l;
}

// The sign and the font follow from the kind. A miss ignores the amount, and a kind without its
// own case gives an empty tip, so no floating number, when the amount is zero or less.
DamageTip damageTipFor(int kind, double amount) {
  const std::string dir = "res/ui/bmtfont.proj/";
  const std::string n = util::numText(amount);
  switch (kind) {
    case 2: return {"-" + n, dir + "battleyellow.fnt"};
    case 4: return {"+" + n, dir + "battlegreen.fnt"};
    case 7: return {"+" + n, dir + "battleblue.fnt"};
    case 17: return {"-" + n, dir + "battleblue.fnt"};
    case 3: return {"MISS", dir + "battlered.fnt"};
    default:
      if (amount > 0) return {"-" + n, dir + "battlered.fnt"};
      return {};
  }
}

BattleReplay::BattleReplay(const ConfigData& cfg, NamesNow names, std::string kind, BattleLog log)
    : BattleReplay(cfg, std::move(names), std::move(kind), std::make_shared<const BattleLog>(std::move(log))) {}

BattleReplay::BattleReplay(const ConfigData& cfg, NamesNow names, std::string kind,
                           std::shared_ptr<const BattleLog> log)
    : cfg_(cfg), names_(std::move(names)), kind_(std::move(kind)), log_(std::move(log)) {
  // An empty log stands in for a null one, so the rest of the class can dereference log_
  // unchecked. With 0 turns, turnCount 1 is already past the end and the first step() returns
  // true.
  if (!log_) log_ = std::make_shared<const BattleLog>();
  turnCountTotal = static_cast<int>(log_->turns.size());
}

// The pointer aims into fighters_, so it holds only until the next setup() rebuilds that vector.
FighterEntry* BattleReplay::find(int id) {
  for (auto& f : fighters_)
    if (f.id == id) return &f;
  return nullptr;
}

const FighterEntry* BattleReplay::fighter(int id) const {
  for (const auto& f : fighters_)
    if (f.id == id) return &f;
  return nullptr;
}

// Can be called again to restart the replay, as it rebuilds the fighters with full points and no
// buffs and resets the counters.
RichMessage BattleReplay::setup(ReplayView* view) {
  fighters_.clear();
  if (view) view->hidePanels();
  auto make = [&](const Combatant& c, int side, int pos) {
    FighterEntry f;
    // Side 2, position 1 gives 21. The ids stay distinct while side 1 has at most ten fighters.
    f.id = side * 10 + pos;
    f.side = side;
    f.name = c.name;
    // The enemy panels carry the boss mark; the name then says it too.
    if (side == 2 && c.isboss == 1) f.name += "[BOSS]";
    f.hpMax = f.hp = c.hp;
    f.mpMax = f.mp = c.mp;
    f.source = c;
    fighters_.push_back(f);
    // The lambda returns a copy, not a reference, so a later push_back that moves the vector's
    // storage does not hurt the caller.
    return fighters_.back();
  };
  for (size_t i = 0; i < log_->side1.size(); ++i) {
    const Combatant& c = log_->side1[i];
    FighterEntry f = make(c, 1, static_cast<int>(i));
    std::string portrait = i == 0 ? getUserHeadImg(c.job, c.sex, c.senior) : getPartnerHead(c.picindex);
    if (view) view->setRole(f, portrait, nullptr);
  }
  RichMessage found = discoveryLines(log_->side2, kind_ == "record");
  EnemyLook look = enemyLookFor(kind_);
  for (size_t i = 0; i < log_->side2.size(); ++i) {
    const Combatant& c = log_->side2[i];
    FighterEntry f = make(c, 2, static_cast<int>(i));
    std::string portrait =
        look.playerPortrait ? getUserHeadImg(c.job, c.sex, c.senior) : "res/monster/" + c.picindex + ".png";
    if (view) view->setRole(f, portrait, i == 0 ? &look : nullptr);
  }
  turnCount = roleCount = actCount = 1;
  // 0 lies below the first turn number, so an attack in turn 1 can already be charged.
  mpCostTurn = {0, 0};
  playCount = 0;
  turnCountTotal = static_cast<int>(log_->turns.size());
  return found;
}

bool BattleReplay::atEnd() const { return turnCount > turnCountTotal; }

// Loops because several empty entries or turns may follow each other. If turn 1 has no entries,
// roleCount 1 > 0 moves the position to turn 2, which is then checked in the same way.
void BattleReplay::skipEmpty() {
  while (!atEnd()) {
    const auto& turn = log_->turns[static_cast<size_t>(turnCount - 1)];
    if (roleCount > static_cast<int>(turn.size())) {
      roleCount = 1;
      actCount = 1;
      ++turnCount;
      continue;
    }
    const auto& entry = turn[static_cast<size_t>(roleCount - 1)];
    if (actCount > static_cast<int>(entry.size())) {
      actCount = 1;
      ++roleCount;
      continue;
    }
    return;
  }
}

// Needs the position of an existing action, the one just played. chained becomes true only if the
// next action of the same entry is a buff change (code 1001). In an entry of a hit and two buff
// changes, actCount goes 1, 2, 3 with chained true, and then the next entry starts with chained
// false.
void BattleReplay::advance(bool& chained) {
  const auto& turn = log_->turns[static_cast<size_t>(turnCount - 1)];
  const auto& entry = turn[static_cast<size_t>(roleCount - 1)];
  chained = false;
  if (actCount >= static_cast<int>(entry.size())) {
    actCount = 1;
    ++roleCount;
    if (roleCount > static_cast<int>(turn.size())) {
      roleCount = 1;
      ++turnCount;
    }
  } else {
    ++actCount;
    chained = BattleAction::parse(entry[static_cast<size_t>(actCount - 1)]).code == 1001;
  }
}

bool BattleReplay::step(ReplayView* view, std::vector<RichMessage>& lines) {
  for (;;) {
    skipEmpty();
    if (atEnd()) return true;
    const std::string& text =
        log_->turns[static_cast<size_t>(turnCount - 1)][static_cast<size_t>(roleCount - 1)]
                  [static_cast<size_t>(actCount - 1)];
    playAction(view, BattleAction::parse(text), lines);
    bool chained = false;
    advance(chained);
    // Passing trailing empty entries now lets the tick that played the last action also report the
    // end, instead of leaving that to one more tick.
    if (!chained) skipEmpty();
    if (atEnd()) return true;
    if (chained) continue;
    ++playCount;
    return false;
  }
}

// Normal attacks and skills that the table lacks cost nothing.
double BattleReplay::skillMp(long long skill) const {
  if (isNormalAttack(skill)) return 0;
  auto it = cfg_.cfg_skill.find(static_cast<int>(skill));
  return it == cfg_.cfg_skill.end() ? 0 : it->second.mp;
}

// Buffs come in ascending id order, and ids without a config entry are left out. The space before
// each buff but the first is also where BattleScreenView::updateBuff may break the line, so it has
// to stay the first character of its element.
RichMessage BattleReplay::buffText(const FighterEntry& f) const {
  RichMessage m;
  if (f.buff.empty()) return m;
  m.push_back(jel("[", kWhiteText, 20));
  bool first = true;
  for (const auto& [id, value] : f.buff) {
    auto it = cfg_.cfg_buff.find(id);
    if (it == cfg_.cfg_buff.end()) continue;
    engine::Color3 c = it->second.debuff == 1 ? colors::Red : colors::Green;
    m.push_back(jel((first ? "" : " ") + it->second.bname + std::to_string(value), c, 20));
    first = false;
  }
  m.push_back(jel("]", kWhiteText, 20));
  return m;
}

void BattleReplay::playAction(ReplayView* view, const BattleAction& a, std::vector<RichMessage>& lines) {
  FighterEntry* actor = find(a.actor);
  if (!actor) throw BattleDataError("action by no fighter of the battle: " + std::to_string(a.actor));
  // For a buff change, arg is the buff id and target its new value, with 0 removing it. This has
  // to return before the lookup below, which would take that value for a fighter id.
  if (a.code == 1001) {
    if (a.target == 0) {
      actor->buff.erase(static_cast<int>(a.arg));
    } else {
      actor->buff[static_cast<int>(a.arg)] = a.target;
    }
    if (view) view->updateBuff(*actor, buffText(*actor));
    return;
  }
  FighterEntry* target = find(static_cast<int>(a.target));
  if (!target) throw BattleDataError("action on no fighter of the battle: " + std::to_string(a.target));
  if (a.code == 1 && view) view->hitFlash(target->id);

  RichMessage line = actionLine(a, turnCount, {actor->name, actor->side, actor->id},
                                {target->name, target->side, target->id},
                                names_ ? names_() : JournalNames{}, cfg_);
  if (!line.empty()) lines.push_back(std::move(line));
  if (a.code == 1 && view) {
    view->lunge(actor->id);
    if (target->id != actor->id) {
      view->skillLabel(actor->id, skillText(a, cfg_));
      view->recoil(target->id);
    }
  }
  // Mana is charged at most once a turn, for the hero (10) and, in "pvp" only, the first enemy
  // (20). In turn 3 a stored 2 lets the first attack through and becomes 3; a second attack then
  // finds 3 < 3 false. A free normal attack uses up the turn's charge as well.
  if (a.code == 1) {
    int slot = actor->id == 10 ? 0 : (actor->id == 20 && kind_ == "pvp") ? 1 : -1;
    if (slot >= 0 && mpCostTurn[static_cast<size_t>(slot)] < turnCount) {
      mpCostTurn[static_cast<size_t>(slot)] = turnCount;
      actor->mp = std::max(0.0, actor->mp - skillMp(a.arg));
      if (view) view->updateRole(*actor);
    }
  }
  // Kind 4 heals the target, 7 and 17 raise and lower the actor's mana, 6 changes no points, and
  // the rest take hit points from the target. Results stay between 0 and the maximum: 90 of 100
  // healed by 25 gives 100, and 30 hit for 50 gives 0.
  switch (a.kind) {
    case 4: target->hp = std::min(target->hpMax, target->hp + a.amount); break;
    case 7: actor->mp = std::min(actor->mpMax, actor->mp + a.amount); break;
    case 17: actor->mp = std::max(0.0, actor->mp - a.amount); break;
    case 6: break;
    default: target->hp = std::max(0.0, target->hp - a.amount); break;
  }
  if (view) {
    view->updateRole(*target);
    view->damageTip(target->id, damageTipFor(a.kind, a.amount));
  }
}

}  // namespace game
