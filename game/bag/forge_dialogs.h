// The melting furnace ("EquipRonglian") and the dialogs it leads to:
// forging ("EquipRonglianDazao"), mythic forging ("EquipTeshuDazao"), set
// crafting ("EquipSuit", "EquipSuitOk"); and the two operations on one
// mythic piece that the picker hands over to: absorbing ("EquipTunshi")
// and inheritance ("EquipChuancheng"). The furnace keeps the furnace state
// for the run; forging and mythic forging work on a host's state, the
// furnace's or the manor smithy's.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/bag/forge_replies.h"
#include "game/data/equip_record.h"
#include "game/data/forge_formulas.h"
#include "game/kit/guide.h"
#include "game/kit/placeholders.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ImageView;
class ListView;
class LoadingBar;
class Text;
class Widget;
}  // namespace ui

namespace game {

// What a host of the forging dialogs offers: its furnace state (none until
// its first fetch has answered), the redraw of its forge points, its close,
// and the dialog the forging dialogs open over.
class ForgeHost {
 public:
  virtual ~ForgeHost() = default;
  virtual std::optional<ForgeInfo>& forgeInfo() = 0;
  virtual void refreshFrogePoint() = 0;
  virtual void closeHost() = 0;
  virtual DialogModule& hostDialog() = 0;
};

class EquipRonglian final : public DialogBase, public ForgeHost, public GuideIconOwner {
 public:
  EquipRonglian() : DialogBase("res/ui/equip-ronglian.json") {}
  // Without inputs the picker's automatic choice makes them; a given list is taken as it is.
  void onShow() override { show(std::nullopt); }
  void onShow(const std::vector<EquipRecord>& inputs) { show(inputs); }
  void show(std::optional<std::vector<EquipRecord>> inputs);

  // ForgeHost.
  std::optional<ForgeInfo>& forgeInfo() override { return state; }
  void refreshFrogePoint() override;
  void closeHost() override { close(); }
  DialogModule& hostDialog() override { return *this; }
  // GuideIconOwner: "suit" on the set button.
  engine::Node* guideButton(const std::string& key) override;

  void setNeedRefresh() { needRefresh = true; }
  void getForgeInfo();
  // Opens forging over the furnace, fetching the state first when there is none.
  void openDazao();
  void doRonglian();
  void autoSelect();
  void openMythic();
  void tapSuit();
  void tapInput();
  void closeFurnace();

  std::optional<ForgeInfo> state;
  std::vector<EquipRecord> equips;
  bool needRefresh = true;
  int fetches = 0;  // furnace-state requests sent, for the tests

 private:
  void onLoad() override;
  void drawInputs();
  void dismantle();
  bool stateOrLoading();

  ::ui::ImageView* frames_[6] = {};
  ::ui::Text* points_ = nullptr;
  ::ui::Button* suit_ = nullptr;
};

class EquipRonglianDazao final : public DialogBase {
 public:
  EquipRonglianDazao() : DialogBase("res/ui/equip-ronglian-dazao.json") {}
  using DialogModule::onShow;
  void onShow(ForgeHost& host);
  void selectTab(int tab);
  void onForgetInfo();
  void resetForge();
  void doGetNewEquip();
  // The forge-point price of the selected tab, with the smithy discount.
  long long price() const;

  ForgeHost* parent = nullptr;
  ForgeInfo forgeInfo;
  int btnType = 1;
  int resettime = 0;

 private:
  void onLoad() override;
  void bigBtnShow();
  void sendRefresh(bool paid);
  void sendCraft(long long gems);
  void adopt(const ForgeInfo& info);

  ::ui::Button* tabs_[3] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ::ui::ImageView* itemFrame_ = nullptr;
  ::ui::ImageView* equipFrame_ = nullptr;
  ::ui::Text* slot_ = nullptr;
  ::ui::Widget* badge_ = nullptr;
  ::ui::Widget* detail_ = nullptr;
  ::ui::Text* price_ = nullptr;
  ::ui::Text* sprite_ = nullptr;
  ::ui::Text* times_ = nullptr;
};

class EquipTeshuDazao final : public DialogBase {
 public:
  EquipTeshuDazao() : DialogBase("res/ui/honor-dazao.json") {}
  using DialogModule::onShow;
  void onShow(ForgeHost& host);
  // The confirmation of a row's craft, then the request.
  void askCraft(const MythicOffer& offer, bool dual);

  ForgeHost* parent = nullptr;
  int ulv = 0;
  std::vector<MythicOffer> equips;  // the offers with their fame prices, beside the static table

 private:
  void onLoad() override;
  void setEquipsList();
  void fillRow(::ui::Widget& row, const MythicOffer& offer, bool dual);
  void craft(const MythicOffer& offer, bool dual);
  void closeDialog();

  ::ui::Text* credit_ = nullptr;
  ::ui::ListView* list_ = nullptr;
  std::shared_ptr<::ui::Widget> rowTemplate_;
};

class EquipTunshi final : public DialogBase {
 public:
  EquipTunshi() : DialogBase("res/ui/equip-tunshi.json") {}
  using DialogModule::onShow;
  void onShow(const EquipRecord& target, std::optional<std::vector<EquipRecord>> inputs = std::nullopt);
  void pressAbsorb();
  void doTunshi();

  EquipRecord equip;
  std::optional<std::vector<EquipRecord>> equips;
  long long expGain = 0, coinCost = 0;

 private:
  void onLoad() override;
  void draw();
  void closeDialog();

  ::ui::ImageView* main_ = nullptr;
  ::ui::ImageView* frames_[6] = {};
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* lv_ = nullptr;
  ::ui::Text* exp_ = nullptr;
  ::ui::LoadingBar* bar_ = nullptr;
  ::ui::Text* adv_ = nullptr;
};

class EquipChuancheng final : public DialogBase {
 public:
  EquipChuancheng() : DialogBase("res/ui/equip-chuancheng.json") {}
  using DialogModule::onShow;
  void onShow(const EquipRecord& source, std::optional<EquipRecord> target = std::nullopt);
  void doChuancheng();

  EquipRecord equip;
  std::optional<EquipRecord> equip2;
  long long coinCost = 0;
  util::Json myclub;  // the guild membership; null without a guild

 private:
  void onLoad() override;
  void draw();
  void closeDialog();

  ::ui::ImageView* source_ = nullptr;
  ::ui::ImageView* target_ = nullptr;
  ::ui::Widget* light_ = nullptr;
  ::ui::Text* adv_ = nullptr;
  ::ui::Text* coin_ = nullptr;
};

class EquipSuit final : public DialogBase {
 public:
  EquipSuit() : DialogBase("res/ui/equip-suit.json") {}
  void onShow() override;
  void restart();
  void refresh();
  void choose(int row);
  void doSuit();
  void suit(const EquipRecord& candidate);
  void toAbyss();
  void toMap();

  int choose_ = 1;
  SuitScan scan;

 private:
  void onLoad() override;
  void requirementLine(int n, const RichMessage& text, const std::string& count);

  ::ui::ImageView* frames_[8] = {};
  ::ui::Widget* effects_ = nullptr;
  ::ui::ImageView* picture_ = nullptr;
  ::ui::Widget* lines_[4] = {};
  ::ui::Text* counts_[4] = {};
  ::ui::Text* gems_ = nullptr;
};

class EquipSuitOk final : public DialogBase {
 public:
  EquipSuitOk() : DialogBase("res/ui/equip-suit-ok.json") {}
  using DialogModule::onShow;
  void onShow(EquipSuit& parent, const EquipRecord& candidate, const std::string& name);

  EquipSuit* parent = nullptr;
  EquipRecord equip;
  std::string name;

 private:
  void onLoad() override;
  void refreshEquip();

  ::ui::ImageView* frame_ = nullptr;
  ::ui::ImageView* slot_ = nullptr;
  ::ui::Widget* detail_ = nullptr;
  ::ui::Widget* ethers_ = nullptr;
};

// The manor smithy as the furnace's dialogs see it, until the manor is
// built: a second host that fetches its own state at every opening, and the
// smithy level (0 until set) that discounts forging and mythic forging.
class SmithyStandIn final : public PlaceholderDialog, public ForgeHost {
 public:
  SmithyStandIn() : PlaceholderDialog("철공소") {}
  void onShow() override;
  std::optional<ForgeInfo>& forgeInfo() override { return state; }
  void refreshFrogePoint() override {}
  void closeHost() override { close(); }
  DialogModule& hostDialog() override { return *this; }
  // Its buttons: forging (with a state), mythic forging, the furnace, sets.
  void openForging();
  void openMythic();
  void openFurnace();
  void openSuit();

  std::optional<ForgeInfo> state;
  int smithyLevel = 0;  // the smithy's building level

 private:
  void onLoad() override;
};

// This client's furnace object and smithy (made when first needed, not shown).
EquipRonglian& furnace(Client& client);
SmithyStandIn& smithyStandIn(Client& client);
// The smithy level that discounts the forging prices.
int smithyLevel(Client& client);
// The set button of the furnace and of the smithy: the level gate, the
// "suit" hint on the owner's button, the advanced class.
void openSuitFrom(Client& client, GuideIconOwner* owner, DialogModule& closing);

void registerForge(Client& client);

}  // namespace game
