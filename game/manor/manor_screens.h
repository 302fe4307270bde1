// The manor: the tab "Manor" with its five buildings, the state every manor
// command returns (`BuildInfo`), and one dialog per building: the main castle
// (ManorMajor), the smithy (ManorSmithy), the training ground (ManorTrain),
// the mine (ManorMine, with its partner picker ManorMineSelect) and the
// upgrade and research sheet (ManorBuildUp); the market is registered by its
// own file.
//
// Every countdown of the manor is a tagged one-second repeat on its owner's
// root, started only while its marker is clear. The times they show all
// derive from the end times the manor screen works out from each loaded
// state on the server's clock, so two dialogs showing one time never count it
// down twice, and a speed-up is priced from the time left at the tap.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/bag/forge_dialogs.h"
#include "game/data/config_data.h"
#include "game/data/partner_record.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "game/manor/manor_replies.h"

namespace ui {
class Button;
class ImageView;
class Text;
class Widget;
}  // namespace ui

namespace game {

// The countdown tags.
inline constexpr int kTagConstruction = 111;
inline constexpr int kTagConstructionRow = 1;
inline constexpr int kTagResearch = 2;
inline constexpr int kTagMining = 3;

// The building names by number (1-5).
const std::string& manorBuildingName(int n);
// A research of cfg_research, null for an unknown id; its fields beyond the
// declared ones ("des", "preid", "prelv").
const ResearchRow* manorResearch(Client& client, int id);
std::string researchText(const ResearchRow& row, const char* key);
int researchNumber(const ResearchRow& row, const char* key);
// The research's present level of the hero (0 when none is recorded).
int researchLevel(Client& client, int id);
// A mining's yield credited to the bag, with one message per item.
void creditManorYield(Client& client, const std::vector<ItemRecord>& items);

// One tagged one-second countdown on a root: starts only while the marker is
// clear; stopping clears it.
void startManorCountdown(engine::Node* root, bool& marker, int tag, std::function<void()> tick);
void stopManorCountdown(engine::Node* root, bool& marker, int tag);

class Manor : public ScreenBase, public GuideIconOwner {
 public:
  explicit Manor(Client& client);
  // Loads the state ("getMyBuildInfo") and draws it.
  void onShow(const util::Json*) override;
  // Leaving the game: the manor's countdowns end with the stay, and the state goes with the player.
  void onLeaveGame() override;
  void refresh();
  void refreshTimeM();

  // GuideIconOwner: "build2" on the main castle's button.
  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;
  void removeGuideIcon(const std::string& key) override;
  bool checkGuideIcon(const std::string& key) override;

  // A new state: copied, the end times worked out from its seconds.
  void adopt(const BuildInfo& info);
  // The mining state changed by a dispatch or a recall (the mining end from it).
  void adoptMining(const BuildInfo& info) { adopt(info); }
  // The seconds left, counted from the ends on the server's clock (never below 0).
  double leftTime() const;
  double build4ts() const;
  double build5ts() const;
  // The mining counts as finished now (the mine saw its time run out).
  void endMining();
  int level(int n) const { return buildInfo ? buildInfo->level(n) : 0; }

  std::optional<BuildInfo> buildInfo;  // empty until the first reply of the stay
  int refreshManorSkill = 0;
  bool schedulerM = false;

 private:
  void onLoad() override;
  void tapBuilding(int n);
  void tapCastle();
  double now() const;
  double left(double end) const;

  double buildEnd_ = 0, researchEnd_ = 0, mineEnd_ = 0;
  ::ui::Text* labels_[6] = {};
  ::ui::Text* name_ = nullptr;
  ::ui::Widget* marks_[7] = {};
};

Manor& manorScreen(Client& client);

// What the five building dialogs share: the building header (level, the
// construction line and its countdown, the upgrade button) and the
// construction speed-up.
class ManorBuildingDialog : public DialogBase {
 public:
  ManorBuildingDialog(std::string layout, int building) : DialogBase(std::move(layout)), building_(building) {}
  int building() const { return building_; }
  // The header drawn from the manor state; starts the construction countdown when needed.
  void drawHeader();
  // One tick of the construction line (tag 111).
  void refreshTimeM();
  // The upgrade button: the construction speed-up while this building is built, else the sheet.
  void tapUpgrade();
  // The construction speed-up ("quickBuilding").
  void speedUpConstruction();
  void stopConstructionCountdown() { stopManorCountdown(ui.get(), schedulerM, kTagConstruction); }

  bool schedulerM = false;
  long long cost1 = 0;

 protected:
  // Binds the header's widgets and the close, help and upgrade buttons.
  void bindHeader(const std::string& helpPage);
  // What follows a successful construction speed-up (the screen reloads after it).
  virtual void afterConstructionSpeedUp() { onShow(); }
  // What the construction line does at zero (the castle reloads; the others only stop).
  virtual void constructionEnded() {}
  // Opens the upgrade sheet (the castle puts its guide step first).
  virtual void openUpgradeSheet();
  bool paying_ = false;  // a paid request is in flight

  int building_;
  ::ui::Text* grade_ = nullptr;
  ::ui::Text* leftTs_ = nullptr;
  ::ui::Button* upgrade_ = nullptr;
};

class ManorMajor final : public ManorBuildingDialog, public GuideIconOwner {
 public:
  ManorMajor() : ManorBuildingDialog("res/ui/manor-major.json", 1) {}
  void onShow() override;
  void onClose() override;
  void refresh();
  void refreshTime1();
  void refreshTime2();
  void refreshTime3();
  // The speed-up of the construction (1), the research (2) or the mining (3).
  void quickBuilding(int kind);
  void collect();
  // GuideIconOwner: "build3" on the upgrade button.
  engine::Node* guideButton(const std::string& key) override;
  void setGuideIcon(const std::string& key) override;
  void removeGuideIcon(const std::string& key) override;
  bool checkGuideIcon(const std::string& key) override;

  static const std::vector<std::string> NAME;
  std::optional<BuildInfo> buildInfo;
  long long cost2 = 0, cost3 = 0;
  std::optional<PartnerRecord> member;
  bool scheduler1 = false, scheduler2 = false, scheduler3 = false;

 private:
  void onLoad() override;
  void afterConstructionSpeedUp() override;
  void constructionEnded() override { onShow(); }
  void openUpgradeSheet() override;
  void stopAll();

  ::ui::Text* rowGrade_[4] = {};
  ::ui::Text* rowDes_[4] = {};
  ::ui::Text* rowTime_[4] = {};
  ::ui::Widget* rowBtn_[5] = {};
};

class ManorBuildUp final : public DialogBase {
 public:
  ManorBuildUp() : DialogBase("res/ui/manor-build-up.json") {}
  using DialogModule::onShow;
  // showType 1-5: a building; 7: the research of the row.
  void onShow(ManorBuildingDialog* parent, int showType, std::optional<ResearchRow> skillInfo = std::nullopt);
  void onClose() override;
  void refresh();
  void refreshTime2();
  void tapOk();

  // The research price and time by target level (shown only; the server charges what it reports).
  struct SkillCost {
    long long gold, seconds, gems;
  };
  static const SkillCost SKILLCOST[11];

  ManorBuildingDialog* parent = nullptr;
  int showType = 0;
  std::optional<ResearchRow> skillInfo;
  long long cost2 = 0;
  bool scheduler2 = false;

 private:
  void onLoad() override;
  bool inTraining() const;
  void upgradeBuilding();
  void orderResearch();
  void speedUpResearch();
  bool paying_ = false;

  ::ui::Widget* info_ = nullptr;
  ::ui::Widget* train_ = nullptr;
  ::ui::ImageView* img_ = nullptr;
  ::ui::ImageView* skillImg_ = nullptr;
  ::ui::Button* ok_ = nullptr;
  ::ui::Text* leftts_ = nullptr;
};

class ManorTrain final : public ManorBuildingDialog {
 public:
  ManorTrain() : ManorBuildingDialog("res/ui/manor-train.json", 4) {}
  void onShow() override;
  void onClose() override;
  void refresh();
  void skillUpgrade();
  int skillType = 0;
  // Tier rows 2-5 open at these training-ground levels.
  static constexpr int kTierLevel[6] = {0, 0, 3, 5, 8, 10};

 private:
  void onLoad() override;
  ::ui::ImageView* icons_[13] = {};
  ::ui::ImageView* overlays_[13] = {};
  ::ui::Text* labels_[13] = {};
};

class ManorMine final : public ManorBuildingDialog {
 public:
  ManorMine() : ManorBuildingDialog("res/ui/manor-mine.json", 5) {}
  void onShow() override;
  void onClose() override;
  // Draws from the state at hand (the showing reloads the screen first).
  void draw();
  void refreshTime3();
  void dispatch(int type);
  void recall();
  void speedUpMining();
  void collect();

  std::optional<PartnerRecord> member;
  double zhanli = 0;
  long long cost3 = 0;
  bool scheduler3 = false;

 private:
  void onLoad() override;
  void afterConstructionSpeedUp() override;
  void takeYield(const std::vector<ItemRecord>& items);
};

class ManorMineSelect final : public DialogBase {
 public:
  ManorMineSelect() : DialogBase("res/ui/manor-mine-select.json") {}
  using DialogModule::onShow;
  void onShow(ManorMine* parent, int mineType);
  void draw();
  void tapRow(size_t k);

  ManorMine* parent = nullptr;
  int mineType = 0;
  long long curPartner = 0;
  static const std::string GET[4];

 private:
  void onLoad() override;
  bool sending_ = false;
};

class ManorSmithy final : public ManorBuildingDialog, public ForgeHost, public GuideIconOwner {
 public:
  ManorSmithy() : ManorBuildingDialog("res/ui/manor-smithy.json", 2) {}
  void onShow() override;
  void onClose() override;
  void getForgeInfo();
  // Marks the set button with "suit", as the furnace does.
  engine::Node* guideButton(const std::string& key) override;
  // ForgeHost: the furnace state the forge dialogs work on.
  std::optional<ForgeInfo>& forgeInfo() override { return state; }
  void refreshFrogePoint() override {}
  void closeHost() override { close(); }
  DialogModule& hostDialog() override { return *this; }
  std::optional<ForgeInfo> state;

 private:
  void onLoad() override;
  ::ui::Widget* suit_ = nullptr;
};

// The manor subsystem's tab and dialogs.
void registerManor(Client& client);

}  // namespace game
