// The skill tab ("skillUI"): the hero's four ordered skill sets (battles,
// arena, team battles, boss fights), one on screen at a time, reordered with
// the move-up buttons and saved at once with the set's own command; the
// choice dialog ("SkillSelect") ticks at most the slot count of skills; the
// rune button leads to the rune skills. A refused save keeps the set the
// server had.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/hero/skill_sets.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class CheckBox;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class User;

class SkillUI : public ScreenBase, public GuideIconOwner {
 public:
  explicit SkillUI(Client& client) : ScreenBase(client, "res/ui/skill.json") { guideClient_ = &client; }
  // Draws the tab and reloads the hero's skills.
  void onShow(const util::Json* arg) override;
  engine::Node* guideButton(const std::string& key) override;

  int getSkillNum() const;
  // The slot (1-based) of an id in the set on screen: the last one when it stands twice.
  std::optional<int> getSkillPosition(int id) const;
  void initCurrentSkillView();
  // Saves the set on screen; a refusal puts `before` back and shows the server's text.
  void sendEquipSkill(const std::vector<int>& before);
  // The kind buttons: 1 battle, 2 arena, 3 team, 4 boss.
  void setKind(int kind);
  // The move-up of the row of that id: 0.1 s later it changes places with the slot above.
  void switchSkill(int id);
  void tapMaster();
  void openSelect();

  int type = 1;  // the kind on screen
  // The first hint key of the run handed over by the bottom bar.
  std::optional<std::string> firstKey;

 private:
  void onLoad() override;
  void showTips();
  ::ui::Button* kindButtons_[4] = {};
  Tabs kindTabs_;  // the look of the tabs above
  ::ui::Text* tips_ = nullptr;
  ::ui::ListView* list_ = nullptr;
  ::ui::Button* masterButton_ = nullptr;
  std::shared_ptr<::ui::Widget> row_, emptyRow_;  // the row templates, loaded once
};

class SkillSelect final : public DialogBase {
 public:
  SkillSelect() : DialogBase("res/ui/skill_select.json") {}
  using DialogModule::onShow;
  // For the tab, which redraws and saves the chosen set.
  void onShow(int kind);
  // For another editor of the set: it redraws and saves.
  void onShow(int kind, SkillSetHost* host);
  // The ticked skills into the set's slots, in the list's order; the tab (or the host) saves.
  void save();
  int kind = 1;
  std::vector<int> skills;  // the hero's skills as the opening copied them
  int ticked = 0;

 private:
  void onLoad() override;
  void limitTicks();
  ::ui::Text* title_ = nullptr;
  ::ui::Text* tips_ = nullptr;
  ::ui::ListView* list_ = nullptr;
  std::shared_ptr<::ui::Widget> row_;
  std::vector<::ui::CheckBox*> boxes_;  // one per row; null where the skill is above the hero's level
  SkillSetHost* host_ = nullptr;        // null: the tab
};

SkillUI& skillUI(Client& client);
// The skill tab, its choice dialog and the stand-in of the rune skills.
void registerSkills(Client& client);

}  // namespace game
