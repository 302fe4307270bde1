// The battle settings "BattleSet" ("res/ui/battle_set.json"): the automatic
// sale grade (a run of ticked rows from row 1), the job box and the chat
// switch. The server takes only the grade ("setAutoSell"); the job flag is
// kept on the device under "selljob" so a player-info refresh cannot undo it.
#pragma once
#include <array>
#include <string>

#include "game/kit/screen_base.h"

namespace ui {
class CheckBox;
class Widget;
}  // namespace ui

namespace game {

class BattleUI;

class BattleSet final : public DialogBase {
 public:
  // battle: the tab whose chat the switch turns; none: this client's battle tab.
  explicit BattleSet(BattleUI* battle = nullptr) : DialogBase("res/ui/battle_set.json"), battle_(battle) {}
  void onShow() override;
  // A tap on grade row i (1-4) or its box.
  void selectStar(int row);
  void toggleJob();
  void toggleChat();
  void save();
  using DialogBase::close;

  int tempstar = 0, tempjob = 0, tempchat = 1;
  bool rowTicked(int row) const;
  bool jobTicked() const;
  bool chatTicked() const;
  // The job flag as the device keeps it (falls back to the player record).
  static int storedJob(Client& client);
  static constexpr const char* kJobKey = "selljob";

 private:
  void onLoad() override;
  // A row and its box: a tap on the row runs onTap; the box's own toggle is
  // undone (the box shows what onTap decides) and runs onTap too.
  ui::CheckBox* bindRow(const std::string& row, std::function<void()> onTap);
  void tickRows();
  BattleUI* battle_;
  std::array<ui::CheckBox*, 4> stars_{};
  ui::CheckBox* job_ = nullptr;
  ui::CheckBox* chat_ = nullptr;
};

}  // namespace game
