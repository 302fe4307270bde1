// The competition dialogs: the hub ("PvpEntry"), the honour shop
// ("HonorShop"), the fight log ("PvfResult"), the top-20 lists ("PvpRank"),
// another player's card ("PvpDetail"), the abyss ranking ("AbyssRank") and
// the arena skill set ("SkillPvp").
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/arena/arena_replies.h"
#include "game/bag/item_detail.h"
#include "game/core/rich_element.h"
#include "game/core/timers.h"
#include "game/data/equip_record.h"
#include "game/data/prop_table.h"
#include "game/hero/skill_sets.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/guide.h"
#include "game/kit/player_card.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Button;
class ImageView;
class ListView;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ConfigData;

class PvpEntry final : public DialogBase, public GuideIconOwner {
 public:
  PvpEntry() : DialogBase("res/ui/pvpEntry.json") {}
  void onShow() override;
  void tap(const std::string& door);
  // "crossBattle" on the cross-server door; nothing for other keys.
  engine::Node* guideButton(const std::string& key) override;

  util::Json cb_info;
  int active = 0;
  int cbType = 0;  // 1 open, 2 closed
  std::string cbMsg;

 private:
  void onLoad() override;
  void apply(const PvpHub& hub);
  ui::Widget* cross_ = nullptr;
  ui::Text* cbText_ = nullptr;
  ui::Text* arenaText_ = nullptr;
  ui::Text* gvgText_ = nullptr;
};

// The honour shop's price of an item (cfg_honor_shop); 0 for an item it does not sell.
int honorPrice(int itemid);
// The honour asked for the n-th paid refresh: 10, 30, 80, 150.
int getResetHonor(int n);

class HonorShop final : public DialogBase, public ItemOfferParent {
 public:
  HonorShop() : DialogBase("res/ui/honor-shop.json") {}
  void onShow() override;
  // An offer bought from the item detail: the detail credited it and took the honour.
  void offerBought(const OfferBought& bought) override;
  // The offer's picture: the item detail in the honour shop's form, as a sub-dialog of this one.
  void openDetail(long long goods);
  void getShopItem();
  void buyItem(long long goods);
  void resetItems();
  void setItemList(const HonorStock& stock);
  void draw();
  bool isGoodsInBuys(long long goods) const;
  static constexpr int kPanels = 6;

  std::vector<long long> goods, buys;
  int reset = 0;

 private:
  void onLoad() override;
  void showHonour();
  ui::Text* honor_ = nullptr;
  ui::Widget* panels_[kPanels] = {};
  long long panelGoods_[kPanels] = {};
};

// The whole battle written out, one rich line per action (the first line
// empty, the last the outcome); names of fighters outside the sides are empty.
std::vector<RichMessage> writeBattleLog(const ConfigData& cfg, const PvfLog& log);
std::vector<RichMessage> writeBattleLog(const ConfigData& cfg, const util::Json& log);
// "%s %s에서 승리" for results 0 and 1; no winner line for an unfinished fight.
std::string winnerLine(const PvfLog& log, const std::string& mode);
std::string winnerLine(const util::Json& log, const std::string& mode);

class PvfResult final : public DialogBase {
 public:
  PvfResult() : DialogBase("res/ui/pvfResult.json") {}
  using DialogModule::onShow;
  // data holds `log` (and `logid` for a duel); a friend uid other than 0 mails.
  void onShow(const util::Json& data, const util::Json& fuid, const std::string& mode = "");
  void pressButton();

  util::Json data;
  long long fuid = 0;
  bool sendMode = false;
  int mailed = 0;
  std::vector<RichMessage> lines;

 private:
  void onLoad() override;
  ui::Text* names_[2] = {};
  ui::ImageView* heads_[2] = {};
  ui::ImageView* marks_[2] = {};
  ui::Text* result_ = nullptr;
  ui::Button* button_ = nullptr;
  ui::ScrollView* view_ = nullptr;
};

// Fetches a stored duel ("getFriendBattleLog") and opens its log in replay mode.
void getFriendBattleLog(Client& client, long long logid);

class PvpRank final : public DialogBase, public TopListEntry {
 public:
  PvpRank() : DialogBase("res/ui/pvp-rank.json") {}
  using DialogModule::onShow;
  // category 1-7, or "pvp" (the arena list, as 5).
  void onShow(const util::Json& category) override;
  void setItemInfo(ui::Widget& row, const util::Json& entry, int position);
  int category = 0;
  util::Json rows = util::Json::array();

 private:
  void onLoad() override;
  ui::Text* title_ = nullptr;
  ui::Text* subtitle_ = nullptr;
  ui::Text* own_ = nullptr;
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// Another player's stats as the card computes them, in tables of its own.
struct CardStats {
  std::map<int, double> values;  // property -> value shown
  double dmgMin = 0, dmgMax = 0;
};
CardStats computeCardStats(const ConfigData& cfg, const OtherPlayerDetail& detail);

class PvpDetail final : public DialogBase, public PlayerCard {
 public:
  PvpDetail() : DialogBase("res/ui/pvp-detail.json") {}
  using DialogModule::onShow;
  // source "chat" offers the block, "friend" hides the friend request.
  void onShow(long long uid, const std::string& source) override;
  void pressFriend();
  void pressIgnore();

  long long uid = 0;
  std::string source;                  // where it was opened from
  std::optional<OtherPlayerDetail> loaded;  // the last player loaded
  CardStats stats;
  std::map<int, EquipRecord> worn;  // slot -> piece

 private:
  void onLoad() override;
  void apply(const OtherPlayerDetail& d);
  void openSlot(int slot);
  std::map<std::string, ui::Text*> labels_;
  std::map<int, ui::ImageView*> slots_;
  ui::ImageView* jobIcon_ = nullptr;
  ui::ImageView* jobText_ = nullptr;
  ui::ImageView* portrait_ = nullptr;
  ui::ImageView* titleBadge_ = nullptr;
  ui::Button* ignore_ = nullptr;
  ui::Button* friend_ = nullptr;
};

class AbyssRank final : public DialogBase {
 public:
  AbyssRank() : DialogBase("res/ui/abyss-rank.json") {}
  void onShow() override;
  util::Json rows = util::Json::array();  // sorted, deepest first

 private:
  void onLoad() override;
  ui::Widget* header_ = nullptr;
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_;
};

// The arena skill set on its own: shown as the battle set while it is the default (empty, or 0 in
// slot 1), moved up, chosen through "SkillSelect", saved with "setPvpSkill", and set back to the
// default with "0". At most four slots here, an advanced class adds none.
class SkillPvp final : public DialogBase, public SkillSetHost {
 public:
  SkillPvp() : DialogBase("res/ui/skill_pvp.json") {}
  void onShow() override;
  void onClose() override;
  // The slot count of this dialog: 0, 1, 2, 3 from level 5, 15, 25, then 4 from 35.
  static int slotCount(int level);
  // Whether an arena set is the default (the arena then uses the battle set).
  static bool isDefault(const std::vector<int>& pvpSet);
  // Redraws the list from a copy of the set shown.
  void draw();
  // The move-up of the row of that id: 0.1 s later it changes places with the slot above.
  void switchSkill(int id);
  void save(const std::vector<int>& before);
  void setDefault();
  void openSelect();
  void skillSetChosen(int kind, const std::vector<int>& before) override;

  std::vector<int> shown;  // the set on screen, copied at each drawing
  int maxIndex = 0;        // the last slot of `shown` that holds a skill

 private:
  void onLoad() override;
  void tapRow(long index);
  ui::ListView* list_ = nullptr;
  std::shared_ptr<ui::Widget> row_, emptyRow_;  // the row templates, loaded once
  std::vector<Scheduler::Handle> moves_;        // the move-ups still waiting
};

}  // namespace game
