// The hero's skill sets as other subsystems use them: the slot count, the
// sets in the player record, the slot rows of the skill tab, the save of a
// set, and the choice dialog ("SkillSelect") opened for another editor of a
// set, which then redraws and saves it itself.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Widget;
}

namespace game {

class Client;
class DialogModule;
class User;

// The slots a set has at the hero's level: 0 below 5, then 1, 2, 3 from 5, 15, 25; from 35
// four, five with an advanced class.
int skillSlotCount(int level, int senior);
// The set of kind 1-4 (battle, arena, team, boss) in the player record.
std::vector<int>& skillSetOf(User& user, int kind);
// The kinds' names in the choice title and their save commands.
const char* skillSetName(int kind);
const char* skillSetCommand(int kind);

// The row of a set's slot (1-based) from the row templates "res/ui/skill_item.json" (`skillRow`)
// and "res/ui/skill_item_empty.json" (`emptyRow`): for an id above 0 the skill row without its
// check box (name in the grade colour, description, mana cost, slot number, picture, and from slot
// 2 on the move-up button "btn_order_<slot>"), else the empty row "txt_empty_<slot>" with its lock
// hidden. `checkPicture`: load the skill's picture only when the file exists.
std::shared_ptr<::ui::Widget> skillSlotRow(Client& client, const ::ui::Widget& skillRow,
                                           const ::ui::Widget& emptyRow, int slot, int id, bool checkPicture);
// The row of a slot that opens at a later level (slots 1-4): "캐릭터 %d레벨 오픈".
std::shared_ptr<::ui::Widget> lockedSlotRow(const ::ui::Widget& emptyRow, int slot);

// Sends the set of that kind as it stands in the player record with the kind's save command. A
// success stores the server's set; a refusal puts `before` back, runs `refused` (to redraw) and
// shows the server's text. Nothing is done once `owner` has expired.
void saveSkillSet(Client& client, int kind, std::vector<int> before, std::weak_ptr<const void> owner,
                  std::function<void()> refused);

// An editor of a set other than the skill tab: the choice dialog has stored the chosen skills into
// the set; the editor redraws and saves it (`before` is the set as it was).
class SkillSetHost {
 public:
  virtual ~SkillSetHost() = default;
  virtual void skillSetChosen(int kind, const std::vector<int>& before) = 0;
};

// Opens the choice dialog for the set of `kind` inside `parent`, handing the choice to `host`.
void openSkillSelect(Client& client, DialogModule& parent, int kind, SkillSetHost& host);

}  // namespace game
