// The player card ("PlayerInfo": identity and progress at a glance, the
// signature, the ways to renaming, the signature, titles, the VIP page and
// the platform centre) and the stat sheet ("PlayerDetail": one scrolling rich
// text of every attribute with its total, the effects derived from it, the
// mythic properties of the worn set, the element powers, the enchantments
// and the class medal). Both are computed from the player record and the
// tables; combat power is the server's.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/core/rich_element.h"
#include "game/data/prop_table.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ConfigData;
class User;

// The sheet's figures of a property p over the six tables of the record.
struct SheetValue {
  double sum = 0;        // the six tables added
  double boost = 0;      // the paired percentage (hundredths of a percent); 0 without a pair
  double effective = 0;  // E(p): sum × (1 + boost / 10000), nearest whole number (a half up)
  std::string shown;     // the plain form of the sum; with a pair, E(p) as the equipment tab shows it
};
SheetValue sheetValue(const ConfigData& cfg, const User& user, PropId p);

// The mythic section: property -> summed value over the hero's worn mythic pieces (set
// pieces add nothing), each step counted once and once more up to the whole-body level.
std::map<PropId, double> mythicTotals(const User& user);
// The enchantment section: property -> summed percent of the worn pieces' enchantments.
std::map<PropId, double> enchantTotals(const ConfigData& cfg, const User& user);

// The whole sheet as rich-text elements.
RichMessage playerSheet(const ConfigData& cfg, const User& user, const std::string& font);

class PlayerInfo final : public DialogBase {
 public:
  PlayerInfo() : DialogBase("res/ui/player-info.json") {}
  // Fills the card and asks for the signature.
  void onShow() override;
  // Fills the card with this signature (the signature dialog reopens it so).
  void onShow(const std::string& signature);

 private:
  void onLoad() override;
  void fill();
  void openOther(const std::string& dialog, bool closeCard);
  ::ui::ImageView* icon_ = nullptr;
  ::ui::Text* name_ = nullptr;
  ::ui::Text* id_ = nullptr;
  ::ui::Text* exp_ = nullptr;
  ::ui::Text* lv_ = nullptr;
  ::ui::Text* job_ = nullptr;
  ::ui::Text* vip_ = nullptr;
  ::ui::Text* vipBadge_ = nullptr;
  ::ui::Text* clubName_ = nullptr;
  ::ui::Text* clubId_ = nullptr;
  ::ui::Widget* group_ = nullptr;
  ::ui::Text* charge_ = nullptr;
  ::ui::Text* title_ = nullptr;
  ::ui::Text* fame_ = nullptr;
  ::ui::Text* sig_ = nullptr;
  ::ui::Button* platform_ = nullptr;
  ::ui::Button* sound_ = nullptr;
};

class PlayerDetail final : public DialogBase {
 public:
  PlayerDetail() : DialogBase("res/ui/player-detail.json") {}
  void onShow() override;
  std::map<PropId, double> advEquip;
  std::set<PropId> advpAll;
  engine::Node::Ptr text;  // the sheet last built

 private:
  void onLoad() override;
  ::ui::ScrollView* view_ = nullptr;
};

void registerPlayerCard(Client& client);

}  // namespace game
