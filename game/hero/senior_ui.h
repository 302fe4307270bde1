// The advanced class: the class choice ("Senior"), the missions, medal and
// preview ("SeniorMission"), the star-up ("SeniorSkillSelect") and the
// class-skill grades ("SeniorSkillUpgrade"); and the class change
// ("SeniorChangeSkillSelect", "SeniorChange", "SeniorChangeResult"), which no
// screen opens yet.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "game/hero/progression_replies.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class CheckBox;
class ImageView;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

struct SkillRecord;

class Senior final : public DialogBase {
 public:
  Senior() : DialogBase("res/ui/senior.json") {}
  void onShow() override;
  // The choice of row 1 or 2 of the job's pair (asked first).
  void choose(int row);

 private:
  void onLoad() override;
  ::ui::ListView* list_ = nullptr;
};

class SeniorMission final : public DialogBase, public SeniorMissionEntry {
 public:
  SeniorMission() : DialogBase("res/ui/senior-mission.json") {}
  void onShow() override { onShow(2, util::Json()); }
  void onShow(int mode, const util::Json& arg) override;
  void onClose() override;

  void draw();
  void claim();         // btn_ok, mode 1
  void askReset();      // btn_cancel, mode 1
  void starButton();    // btn_award, mode 2 (mode 3: close)
  void pressSkill(int i, bool down);

  int mode = 2;
  int senior = 0;  // the class of modes 1 and 3
  SeniorTask task;
  std::vector<int> seniorSkills;  // "getUserSeniorSkill" of mode 2

 private:
  void onLoad() override;
  void drawMissions();
  void drawMedal();
  void drawPreview();
  void drawRows(const std::vector<const SkillRecord*>& skills, int filled, bool notice);
  std::vector<const SkillRecord*> shownSkills() const;

  ::ui::Widget* state1_ = nullptr;
  ::ui::Widget* state1b_ = nullptr;
  ::ui::Widget* state2_ = nullptr;
  ::ui::Widget* state2b_ = nullptr;
  ::ui::Button* award_ = nullptr;
  ::ui::Widget* mission_ = nullptr;
  ::ui::Button* upgrade_ = nullptr;
  ::ui::ListView* list_ = nullptr;
  ::ui::ImageView* job_ = nullptr;
  ::ui::Text* name0_ = nullptr;
  ::ui::Text* name_ = nullptr;
  ::ui::Text* des_ = nullptr;
  ::ui::Text* des0_ = nullptr;
  ::ui::Text* des1_ = nullptr;
  ::ui::Text* des2_ = nullptr;
  ::ui::Text* title_ = nullptr;
  ::ui::Text* bar_ = nullptr;
  ::ui::LoadingBar* proBar_ = nullptr;
  ::ui::Widget* rows_ = nullptr;
  std::array<::ui::ImageView*, 5> items_{};
  std::array<::ui::ImageView*, 5> stars_{};
  ::ui::Widget* tips_ = nullptr;
  ::ui::Text* tipName_ = nullptr;
  ::ui::Text* tipDes_ = nullptr;
  ::ui::Text* tipOther_ = nullptr;
  ::ui::ImageView* tipPicture_ = nullptr;
};

// The five class skills with one check box each: the star-up and the class change share it.
class SkillPickBase : public DialogBase {
 protected:
  using DialogBase::DialogBase;
  void bindPick();
  // Lists the skills (rows from senior-skill-view-item.json); done[i]: chosen already, no box.
  void listSkills(const std::vector<const SkillRecord*>& skills, const std::vector<bool>& done);
  // A tick or an untick of row i; `limit` ticked boxes lock the others.
  void tick(size_t i, bool on, size_t limit);
  std::vector<size_t> ticked() const;

  ::ui::Button* upgradeButton_ = nullptr;
  ::ui::Text* des_ = nullptr;
  ::ui::Text* title_ = nullptr;
  ::ui::ImageView* titleImage_ = nullptr;
  ::ui::ListView* list_ = nullptr;
  std::vector<const SkillRecord*> skills_;
  std::vector<::ui::CheckBox*> boxes_;
  std::vector<bool> done_;
};

class SeniorSkillSelect final : public SkillPickBase {
 public:
  SeniorSkillSelect() : SkillPickBase("res/ui/senior-skill-select.json") {}
  void onShow() override;
  void confirm();

 private:
  void onLoad() override;
};

class SeniorSkillUpgrade final : public DialogBase {
 public:
  SeniorSkillUpgrade() : DialogBase("res/ui/SeniorSkillUpgrade.json") {}
  void onShow() override;
  void confirm();

  std::vector<int> list;         // the class skills at their grades
  std::optional<size_t> choice;  // the row chosen

 private:
  void onLoad() override;
  void drawRows();
  ::ui::Text* mp_ = nullptr;
  ::ui::ListView* rows_ = nullptr;
  std::vector<::ui::CheckBox*> boxes_;
};

class SeniorChangeSkillSelect final : public SkillPickBase {
 public:
  SeniorChangeSkillSelect() : SkillPickBase("res/ui/senior-skill-select.json") {}
  using DialogModule::onShow;
  void onShow(int changeSenior, double useExp);
  void confirm();

  int changeSenior = 0;
  double useExp = 0;

 private:
  void onLoad() override;
};

class SeniorChange final : public DialogBase {
 public:
  SeniorChange() : DialogBase("res/ui/senior-change.json") {}
  using DialogModule::onShow;
  void onShow(const std::vector<const SkillRecord*>& selectSkills, int changeSenior, double useExp);
  void pay();

  std::vector<const SkillRecord*> selectSkills;
  int changeSenior = 0;
  double useExp = 0;
  std::string sendSkills;

 private:
  void onLoad() override;
  ::ui::ImageView* picture_ = nullptr;
  ::ui::Text* title_ = nullptr;
  ::ui::Text* named_ = nullptr;
  ::ui::LoadingBar* proBar_ = nullptr;
  ::ui::Text* bar_ = nullptr;
  std::array<::ui::Widget*, 5> stars_{};
  std::array<::ui::ImageView*, 5> pictures_{};
  std::array<::ui::Text*, 5> names_{};
};

class SeniorChangeResult final : public DialogBase {
 public:
  SeniorChangeResult() : DialogBase("res/ui/senior-change-result.json") {}
  void onShow() override;

 private:
  void onLoad() override;
  ::ui::ImageView* hero_ = nullptr;
};

}  // namespace game
