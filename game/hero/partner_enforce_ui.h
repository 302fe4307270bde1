// Partner attribute training and mastery: the entry dialog
// ("PartnerEntryEnforce"), the training dialog ("PartnerEnforce"), the batch
// dialog of both ("PartnerEnforceBatch") and the mastery dialog
// ("PartnerSelectTrain"). The server draws every value; the dialogs show the
// candidates against the values in force and relay the player's choice. A
// batch is replayed one result every 0.5 s; the replay stops with the dialog,
// whatever closes it.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/timers.h"
#include "game/data/partner_record.h"
#include "game/hero/growth_replies.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class CheckBox;
class ImageView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

class PartnerEntryEnforce final : public DialogBase {
 public:
  PartnerEntryEnforce() : DialogBase("res/ui/partner_enter_enforce.json") {}
  void onShow() override;

 private:
  void onLoad() override;
  ::ui::Text* name_ = nullptr;
  ::ui::Text* mainProp_ = nullptr;
  ::ui::Text* job_ = nullptr;
  ::ui::ImageView* head_ = nullptr;
};

class PartnerEnforce final : public DialogBase {
 public:
  PartnerEnforce() : DialogBase("res/ui/partner_enforce.json") {}
  void onShow() override;
  void onClose() override;

  // A batch's results arrive (from the batch dialog, or a continuation).
  void batchEnforce(int count, const std::vector<PropTable>& results, int left, const std::string& selects);
  // A tier button (1 gold batch, 2-4 gems).
  void enforce(int tier);
  void accept();
  void cancel();

  // Kept for the whole run of the client, across entries into the game.
  int num = 0;  // 1 once a gem training has been confirmed in this run
  int enforceType = 1;
  int count = 0;
  int left = 0;
  std::string selects;
  bool replaying() const { return timer_ != 0; }

 private:
  void onLoad() override;
  void train(int tier);
  void showResult();
  void showBefore();
  void drawInForce();
  void confirm(std::function<void()> then);
  void continueBatch();
  void endReplay();
  void stopTimer();
  // The tier buttons take presses only before a batch and between single trainings: a running
  // batch allows nothing but waiting, a paused one only accept and cancel.
  void enableTiers(bool on);
  PartnerRecord* partner() const;

  long long partnerid_ = 0;  // the partner of this opening; replies apply to it
  std::vector<PropTable> results_;
  size_t tick_ = 0;
  Scheduler::Handle timer_ = 0;
  ::ui::Text* name_ = nullptr;
  ::ui::Text* mainProp_ = nullptr;
  ::ui::Text* job_ = nullptr;
  ::ui::Text* coinCost_ = nullptr;
  ::ui::ImageView* head_ = nullptr;
  ::ui::Text* inForce_[5] = {};
  ::ui::Text* candidate_[5] = {};
  ::ui::Text* resultTitle_ = nullptr;
  ::ui::Text* number_ = nullptr;
  ::ui::Widget* before_ = nullptr;
  ::ui::Widget* after_ = nullptr;
  ::ui::Button* accept_ = nullptr;
  ::ui::Button* cancel_ = nullptr;
  ::ui::Button* close_ = nullptr;
  ::ui::Button* tiers_[5] = {};
};

// What the batch dialog is opened with.
struct BatchOpening {
  DialogModule* parent = nullptr;  // the training (mode 1) or the mastery (mode 2) dialog
  long long partnerid = 0;
  int showType = 1;
  std::array<int, 5> lock{1, 1, 1, 1, 1};  // mastery lock fields (0 kept)
};

class PartnerEnforceBatch final : public DialogBase {
 public:
  PartnerEnforceBatch() : DialogBase("res/ui/partner_enforce_batch.json") {}
  using DialogModule::onShow;
  void onShow(const BatchOpening& opening);
  // A size button (1, 10 or 50).
  void start(int size);

  static constexpr int ENFORCE[3] = {1, 10, 50};
  int showType = 1;
  DialogModule* parent = nullptr;
  long long partnerid = 0;
  int num = 0;
  std::string selects;
  std::array<int, 5> lock{1, 1, 1, 1, 1};
  int use = 0;
  int skillNum = 0;

 private:
  void onLoad() override;
  std::string conditions() const;
  ::ui::CheckBox* boxes_[6] = {};
  ::ui::Text* labels_[6] = {};
  ::ui::Text* cost_ = nullptr;
  std::vector<::ui::CheckBox*> boxlist;
};

// The five mastery values, in their order, with the word of their widgets.
inline constexpr const char* kMasteryWords[5] = {"power", "agility", "intelligence", "endurance", "magic"};

class PartnerSelectTrain final : public DialogBase {
 public:
  PartnerSelectTrain() : DialogBase("res/ui/partner_select_train.json") {}
  void onShow() override;
  void onClose() override;

  void batchEnforce(int count, const std::vector<MasteryValues>& results, int left,
                    const std::string& selects);
  void train();
  void accept();
  void giveBack();
  // The single training (no control of the dialog sends it).
  void skillzhuanjing();

  double Max_Growth = 0;
  int num = 0;  // 1 once the lock-cost question has been accepted in this run
  std::array<int, 5> TrainType{1, 1, 1, 1, 1};
  MasteryValues Nowdb_Growth{};
  MasteryValues NowpBr_Growth{};
  int count = 0;
  int left = 0;
  std::string selects;
  bool replaying() const { return timer_ != 0; }

 private:
  void onLoad() override;
  void fetchInForce(std::function<void(bool ok)> then);
  void redraw();
  void compare();
  void effects(const MasteryValues& v, bool confirmed = false);
  void hideOverlays();
  void endRun();
  void afterChoice();
  void stopTimer();
  std::array<int, 5> locksFromBoxes() const;
  void setChoiceEnabled(bool on);
  PartnerRecord* partner() const;

  long long partnerid_ = 0;
  std::vector<MasteryValues> results_;
  size_t tick_ = 0;
  Scheduler::Handle timer_ = 0;
  struct Row {
    ::ui::LoadingBar* upper = nullptr;
    ::ui::LoadingBar* lower = nullptr;
    ::ui::Text* value = nullptr;
    ::ui::Text* effect = nullptr;
    ::ui::Widget* green = nullptr;
    ::ui::Widget* red = nullptr;
    ::ui::CheckBox* box = nullptr;
  };
  Row rows_[5];
  ::ui::Button* train_ = nullptr;
  ::ui::Button* accept_ = nullptr;
  ::ui::Button* return_ = nullptr;
  ::ui::Button* close_ = nullptr;
  ::ui::Text* money_ = nullptr;
  ::ui::Text* diamond_ = nullptr;
  ::ui::Text* lb1_ = nullptr;
  ::ui::Text* lb2_ = nullptr;
};

}  // namespace game
