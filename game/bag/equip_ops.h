// The operations on one piece that the detail hub opens: enhancement
// ("EquipQianghua"), enchantment ("EquipEnchant"), reroll ("EquipXilian") and
// polishing ("EquipMelt"). Each sends without testing what the player holds
// (except where a local test is named), and on a success takes the costs
// locally at the prices shown, reloads the player info, hands the reply's
// piece to the bag's updateEquip and draws again; a refusal shows a floating
// message. Closing one redraws the bag when the bag is the current tab.
#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "game/bag/item_replies.h"
#include "game/core/rich_element.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

// The shape the hub opens every operation by: a dialog shown with the piece.
class EquipOpDialog : public DialogBase {
 public:
  using DialogBase::DialogBase;
  using DialogModule::onShow;
  virtual void onShow(const EquipRecord& record) = 0;
  EquipRecord equip;

 protected:
  // The reply's piece: the player info is reloaded, the bag's copy replaced
  // (a worn piece is worn again) and the dialog keeps the stored copy.
  void takePiece(const EquipRecord& piece, bool showChange = false);
  // The bag is redrawn when it is the current tab, then the dialog closes.
  void closeOperation();
  // The help page as a sub-dialog of this one.
  void openHelp(const std::string& page);
  // A sound of the game's (when the settings allow sounds).
  void sound(const char* name);
  // Binds the piece's picture, its text panel, the help and close buttons.
  void bindCommon(const char* helpPage);
  ::ui::ImageView* icon_ = nullptr;
  ::ui::Widget* props_ = nullptr;
};

// The enhancement: +1 per press up to +25, for stones and gold.
struct EnhanceCost {
  long long stones = 0, gold = 0, percent = 0;
};
// The next level's cost: stones from the enhancement curve, gold = stones × 2000 less the
// guild's enhancement cut (hundredths of a percent).
EnhanceCost enhanceCost(const ConfigData& cfg, const EquipRecord& piece, double guildCut);

class EquipQianghua final : public EquipOpDialog {
 public:
  static constexpr int MAX = 25;
  EquipQianghua() : EquipOpDialog("res/ui/equip-qianghua.json") {}
  using EquipOpDialog::onShow;
  void onShow(const EquipRecord& record) override;
  void enforce();
  long long coinCost = 0;
  long long jinghuaCost = 0;

 private:
  void onLoad() override;
  ::ui::Text* msg_ = nullptr;
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* jinghua_ = nullptr;
  ::ui::Text* top_ = nullptr;
};

// The enchantment's costs of grade k (1-4): gold = floor(sale × per level × lv), dust = floor(sale × dust).
struct EnchantCost {
  long long gold = 0, dust = 0;
};
EnchantCost enchantCost(int grade, int level, double sale);

class EquipEnchant final : public EquipOpDialog {
 public:
  EquipEnchant() : EquipOpDialog("res/ui/equip-enchant.json") {}
  using EquipOpDialog::onShow;
  void onShow(const EquipRecord& record) override;
  void showTab(int tab);
  void choose(int grade);
  void enchant();
  // Whether the grade may be chosen on the shown tab.
  bool selectable(int grade) const;

  double actSale = 1;
  std::vector<const EnchantRow*> enchantInfo;  // the slot's kinds by `type`, at most three
  int curType = 1;
  int befType = 0, beforIndex = 0;
  int chooseIndex = 0;
  double enchantJinHua = 0;

 private:
  void onLoad() override;
  void draw();
  void drawText();
  void drawGrades();
  std::string gradeText(const EnchantRow& row, int grade) const;
  ::ui::Button* tabs_[3] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ::ui::ImageView* grades_[4] = {};
  ::ui::Text* gradeLabels_[4] = {};
  ::ui::Text* gradeCosts_[4] = {};
  ::ui::Text* cur_ = nullptr;
};

// The plain reroll's gold: the model level cut to a multiple of 5 (at least 1), T, gives
// (floor((T + 2) / 5) × 5 + 5) × 500.
long long rerollGold(int modelLevel);

class EquipXilian final : public EquipOpDialog {
 public:
  static constexpr int kAdvancedGems = 50;
  EquipXilian() : EquipOpDialog("res/ui/equip-xilian.json") {}
  using EquipOpDialog::onShow;
  void onShow(const EquipRecord& record) override;
  void reroll();
  void rerollAdvanced();
  long long xilianCoin = 0;
  int tishi = 0;  // the gem question was answered yes in this stay

 private:
  void onLoad() override;
  void send(bool advanced);
  ::ui::Text* gold_ = nullptr;
  ::ui::Text* gems_ = nullptr;
  ::ui::Button* plain_ = nullptr;
  ::ui::Button* advanced_ = nullptr;
};

class EquipMelt final : public EquipOpDialog {
 public:
  EquipMelt() : EquipOpDialog("res/ui/equip-melt.json") {}
  using EquipOpDialog::onShow;
  void onShow(const EquipRecord& record) override;
  void chooseRow(int row);
  void polish(int kind);
  void save();
  void cancel();

  // One row: a distinct property of the piece, its shown value and its saved factor.
  struct Row {
    int pid = 0;
    double value = 0;
    std::optional<double> factor;
  };
  static std::vector<Row> rowsOf(const ConfigData& cfg, const EquipRecord& piece);

  RefinerState refiner;
  double masterRatio = 0;  // the preview factor (0 = none)
  int chooseIndex = 0;
  int pid = 0;
  int polishedPid = 0;  // the property the waiting factor was polished on
  bool meltBefore = false;
  bool drawn = false;  // the refiner's state came for this opening
  std::vector<Row> proAry;

 private:
  void onLoad() override;
  void draw();
  void drawRowPictures();
  double setFactor() const;
  ::ui::Text* tip_ = nullptr;
  ::ui::Text* lv_ = nullptr;
  ::ui::Text* exp_ = nullptr;
  ::ui::LoadingBar* bar_ = nullptr;
  ::ui::Widget* num_ = nullptr;
  ::ui::Widget* rows_[5] = {};
  ::ui::Text* rowLabels_[5] = {};
  ::ui::Text* rowFactors_[5] = {};
  ::ui::Text* cur_ = nullptr;
  ::ui::Widget* last_ = nullptr;
  ::ui::Widget* saveRow_ = nullptr;
  std::mt19937 rng_;
};

void registerEquipOpDialogs(Client& client);

}  // namespace game
