// Partner skills ("PartnerSkill"), the partner's name ("PartnerChangeName",
// "HintPartnerChangeName"), the partner stat sheet ("PartnerDetail"), and
// the hero's name ("ChangeName", "HintChangeName"), signature
// ("PlayerInfoChangeSig") and titles ("ChengHaoManage"). Every reply applies
// to the partner or player its request was for.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/rich_element.h"
#include "game/data/partner_record.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class CheckBox;
class EditBox;
class ListView;
class RichText;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class User;
class ConfigData;

class PartnerSkill final : public DialogBase {
 public:
  PartnerSkill() : DialogBase("res/ui/skill_partner.json") {}
  void onShow() override;          // the shown partner's main attribute
  void onShow(int mainAttribute);  // as the partner tab opens it
  void refresh();                  // the refresh button's confirmation said yes

  int type = 0;
  std::vector<std::string> skills;
  std::array<int, 4> lock{};
  int skillNum = 0;
  // The cost of a refresh now.
  int cost() const;

 private:
  void onLoad() override;
  void build();
  void drawCost();
  void storeLocks();
  long long partnerid_ = 0;
  ::ui::ListView* list_ = nullptr;
  ::ui::Text* number_ = nullptr;
  ::ui::Button* refresh_ = nullptr;
  std::vector<::ui::CheckBox*> boxlist;  // per open skill row, null for an empty row
  std::vector<int> rowSkill_;            // the skill id of each row, 0 for an empty row
};

// The partner's name: the typed name and the alert, then the confirmation.
class PartnerChangeName final : public DialogBase {
 public:
  PartnerChangeName() : DialogBase("res/ui/Change_name.json") {}
  void onShow() override;
  void onShow(long long partnerid);
  ::ui::EditBox* nameBox() const { return box_; }

 private:
  void onLoad() override;
  long long partnerid_ = 0;
  ::ui::EditBox* box_ = nullptr;
};

class HintPartnerChangeName final : public DialogBase {
 public:
  HintPartnerChangeName() : DialogBase("res/ui/Hint_Change_name.json") {}
  using DialogModule::onShow;
  void onShow(long long partnerid, const std::string& newName, DialogModule* parent);

 private:
  void onLoad() override;
  void send();
  long long partnerid_ = 0;
  std::string name_;
  DialogModule* parent_ = nullptr;
};

// The hero's name.
class ChangeName final : public DialogBase {
 public:
  ChangeName() : DialogBase("res/ui/Change_name.json") {}
  void onShow() override;
  // The wait in seconds; unknown until the server has said.
  std::optional<double> wait;
  ::ui::EditBox* nameBox() const { return box_; }
  // One tick of the one-second timer.
  void tick();

 private:
  void onLoad() override;
  ::ui::EditBox* box_ = nullptr;
  ::ui::Text* time_ = nullptr;
};

class HintChangeName final : public DialogBase {
 public:
  HintChangeName() : DialogBase("res/ui/Hint_Change_name.json") {}
  using DialogModule::onShow;
  void onShow(DialogModule* parent, const std::string& newName);

 private:
  void onLoad() override;
  DialogModule* parent_ = nullptr;
  std::string name_;
};

class PlayerInfoChangeSig final : public DialogBase {
 public:
  PlayerInfoChangeSig() : DialogBase("res/ui/player-info-change-sig.json") {}
  ::ui::EditBox* sigBox() const { return box_; }

 private:
  void onLoad() override;
  ::ui::EditBox* box_ = nullptr;
};

class ChengHaoManage final : public DialogBase {
 public:
  ChengHaoManage() : DialogBase("res/ui/chenghao.json") {}
  void onShow() override;
  void commit();
  // The rows in list order: the title id and its box (null for a title not owned).
  struct Row {
    int chid = 0;
    int myChen = 0;
    ::ui::CheckBox* box = nullptr;
  };
  const std::vector<Row>& rows() const { return rows_; }

 private:
  void onLoad() override;
  void build();
  void boxChanged();
  ::ui::ListView* list_ = nullptr;
  ::ui::Text* count_ = nullptr;
  std::vector<Row> rows_;
};

// The partner stat sheet's values: the shown and effective value of each
// property, as the partner tab computes them.
struct PartnerSheetValues {
  PropTable P;
  std::map<PropId, double> S, E;
  double shown(PropId p) const;
  double effective(PropId p) const;
};
PartnerSheetValues partnerSheetValues(const PartnerRecord& partner, const ConfigData& cfg, int heroLevel);
// The whole sheet as one rich text.
RichMessage partnerSheet(Client& client, const PartnerRecord& partner);

class PartnerDetail final : public DialogBase {
 public:
  PartnerDetail() : DialogBase("res/ui/player-detail.json") {}
  void onShow() override;
  std::shared_ptr<::ui::RichText> report;

 private:
  void onLoad() override;
  ::ui::ScrollView* view_ = nullptr;
};

// The partner growth, name and title dialogs.
void registerPartnerGrowth(Client& client);

}  // namespace game
