// The statistics overlay of the battle tab ("res/ui/battle-statistics.json"):
// the server's running figures for the current stage, each coloured by how it
// moved since the figures shown before, the stage's drop rate, the average
// time of a battle and the time to the next level. A tap on it hides it.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/node.h"
#include "game/battle/battle_log.h"
#include "game/kit/screen_base.h"

namespace ui {
class Text;
class Widget;
}

namespace game {

class Client;

class BattleStatistics : private LayoutBinding {
 public:
  BattleStatistics(Client& client, std::function<int()> currentStage)
      : LayoutBinding(&client, "res/ui/battle-statistics.json"), stage_(std::move(currentStage)) {}
  // Loads and binds the overlay; the caller puts the root on the tab.
  engine::Node::Ptr create();
  void setBattleStaticData(const BattleStats& stats);
  void setInitData();
  bool shown() const;
  void setShown(bool on);

  // The label texts and colours (for tests).
  std::string text(const std::string& label) const;
  engine::Color3 color(const std::string& label) const;
  std::optional<BattleStats> curStatData;  // the figures shown, to colour the next ones

  // Average seconds of one battle from battles per hour; "---" when none.
  static std::string averageText(double perHour);

 private:
  // The bound label of that name; null before create.
  ui::Text* label(const std::string& name) const;
  std::function<int()> stage_;
  engine::Node::Ptr ui_;
  std::map<std::string, ui::Text*> labels_;
};

}  // namespace game
