// The replay of one battle log: the fighters with their points and buffs,
// the position of the next action, and one step per timer tick (an action
// and the buff changes that follow it in its entry). What the replay shows
// goes through ReplayView, so the same model drives the battle tab and the
// tests (which record the calls or pass none).
#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/battle_journal.h"
#include "game/battle/battle_log.h"
#include "game/core/rich_element.h"

namespace game {

class ConfigData;

struct FighterEntry {
  int id = 0;  // side * 10 + position from 0
  int side = 1;
  std::string name;
  double hpMax = 0, hp = 0, mpMax = 0, mp = 0;
  std::map<int, long long> buff;  // buff id -> value
  Combatant source;
};

// How the first side-2 panel looks, by kind of battle.
struct EnemyLook {
  bool playerPortrait = false;  // hero heads (player fights and replays) or monster pictures
  std::string background;
  float scale = 1;
  float x = 350, y = 135;
  bool manaBar = false;
};
EnemyLook enemyLookFor(const std::string& kind);

// A floating number over a target's hit-point bar; empty text: none.
struct DamageTip {
  std::string text;
  std::string font;
};
DamageTip damageTipFor(int kind, double amount);

// What the replay shows. Every method has an empty default.
class ReplayView {
 public:
  virtual ~ReplayView() = default;
  virtual void hidePanels() {}
  virtual void setRole(const FighterEntry& f, const std::string& portrait, const EnemyLook* look) {}
  virtual void updateRole(const FighterEntry& f) {}
  virtual void updateBuff(const FighterEntry& f, const RichMessage& text) {}
  virtual void hitFlash(int targetId) {}
  virtual void lunge(int actorId) {}
  virtual void recoil(int targetId) {}
  virtual void skillLabel(int actorId, const std::string& text) {}
  virtual void damageTip(int targetId, const DamageTip& tip) {}
};

class BattleReplay {
 public:
  // The hero's and the shown partner's names, asked for at each line: the
  // partner's may arrive while the battle is being replayed.
  using NamesNow = std::function<JournalNames()>;
  // kind: the payload's type ("record" for a replay). Throws BattleDataError
  // when the log cannot be replayed.
  BattleReplay(const ConfigData& cfg, NamesNow names, std::string kind, BattleLog log);
  // The same with a log decoded once and shared (the battle result's), not copied.
  BattleReplay(const ConfigData& cfg, NamesNow names, std::string kind, std::shared_ptr<const BattleLog> log);

  // Sets the fighters up; returns the discovery entry for the journal.
  RichMessage setup(ReplayView* view);

  // One tick: plays the next action and the buff changes chained to it;
  // the journal lines it produced are appended to lines. Returns true when
  // the battle is over (the turn counter passed the last turn); that tick
  // plays nothing more and does not count in playCount. An action naming no
  // fighter of the battle throws BattleDataError.
  bool step(ReplayView* view, std::vector<RichMessage>& lines);

  const BattleLog& log() const { return *log_; }
  const std::string& kind() const { return kind_; }
  int playCount = 0;
  int turnCount = 1, roleCount = 1, actCount = 1;
  int turnCountTotal = 0;
  std::array<int, 2> mpCostTurn{0, 0};
  const FighterEntry* fighter(int id) const;
  // The buff text of a fighter (empty when it has none).
  RichMessage buffText(const FighterEntry& f) const;

 private:
  FighterEntry* find(int id);
  bool atEnd() const;
  // Moves past entries and turns that hold no action.
  void skipEmpty();
  void advance(bool& chained);
  void playAction(ReplayView* view, const BattleAction& a, std::vector<RichMessage>& lines);
  double skillMp(long long skill) const;

  const ConfigData& cfg_;
  NamesNow names_;
  std::string kind_;
  std::shared_ptr<const BattleLog> log_;  // never null
  std::vector<FighterEntry> fighters_;
};

}  // namespace game
