// The equipment tab ("equipUI"): the hero's ten slots with their better-piece
// badges, the hero's picture, the stat panel, the server's combat power, the
// name and title, the element levels and the class panel. It owns two
// services the rest of the client relies on: the equipment request of the
// game entry ("getEquip"), which fills the worn totals, the skill sets, the
// element and research levels and the partners at work, and wearing
// ("setEquip"), through which every change of the hero's worn set goes.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "game/bag/bag_replies.h"
#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"

namespace ui {
class ImageView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class EquipUI : public ScreenBase, public GuideIconOwner {
 public:
  explicit EquipUI(Client& client) : ScreenBase(client, "res/ui/equip.json") { guideClient_ = &client; }
  void onShow(const util::Json*) override { refreshUI(); }
  // Sends "getEquip"; a code-1 reply of the expected shape is applied and then
  // the continuation runs. With onFailure, every failure goes there with a
  // text to show: a refusal in the result, a record of the wrong shape, the
  // envelope's refusal, a body that cannot be read, a transport failure (the
  // game entry waits for this reply, so none may be left unanswered). Without
  // it the channel shows its own alerts and a refused result is only logged.
  void getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure = {});
  // Applies a decoded "getEquip" record and redraws.
  void applyEquip(const EquipInfo& info);
  // Redraws the whole screen and recomputes the stat panel.
  void refreshUI();
  // The stat panel alone: the bonus tables, the hero's base and derived values, the labels.
  void refreshStats();
  // A better piece for the hero's slot arrived: its badge, and the bottom bar's
  // mark unless this tab is on screen.
  void showNewEquipTips(int etype);
  // Wears the piece in its slot or, with eid 0, empties the slot ("setEquip");
  // the reply's totals and player info replace the client's.
  void doEquip(const EquipRecord& record, bool showChange);
  // A slot touched: the hub for its piece, or the picker for an empty slot.
  void tapSlot(int etype);
  void tapSenior();
  engine::Node* guideButton(const std::string& key) override;

  // Whether the slot's badge is up (for the tests; the badge lives with the layout).
  bool badgeShown(int etype) const;

 private:
  // Once per build of the layout: binds the slots, labels and panels, makes the badges.
  void onLoad() override;
  void drawSenior();

  std::map<int, ::ui::ImageView*> slots_;
  std::map<int, engine::Node::Ptr> img_new_set;
  std::map<int, ::ui::Text*> stats_;
  ::ui::Text* damage_ = nullptr;
  ::ui::Text* power_ = nullptr;
  ::ui::Text* name_ = nullptr;
  ::ui::ImageView* hero_ = nullptr;
  ::ui::ImageView* title_ = nullptr;
  ::ui::Text* titleName_ = nullptr;
  ::ui::Widget* eleRow_ = nullptr;
  ::ui::Text* ele_[5] = {};
  ::ui::Widget* seniorPanel_ = nullptr;
  ::ui::ImageView* seniorPicture_ = nullptr;
  ::ui::ImageView* seniorIcon_ = nullptr;
  ::ui::Text* seniorName_ = nullptr;
  ::ui::ImageView* stars_[5] = {};
  engine::Node::Ptr seniorLight_;
};

// This client's equipment tab.
EquipUI& equipUI(Client& client);

}  // namespace game
