// The equipment detail hub ("EquipDetail"): one piece shown with its detail
// text, and the entry to every operation on it: locking, selling or taking
// off, swapping a worn piece, and the improvement dialogs. Locked pieces are
// refused by every operation but the take-off and the lock itself. Over
// another player's card it shows that player's piece and nothing else.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/data/equip_record.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ImageView;
class Widget;
}  // namespace ui

namespace game {

class EquipDetail final : public DialogBase, public GuideIconOwner {
 public:
  using Callback = std::function<void(const EquipRecord&)>;

  EquipDetail() : DialogBase("res/ui/equip_detail.json") {}
  using DialogModule::onShow;
  // The player's own piece; with the owner's slots, another player's worn
  // piece, named by that player's class. Each opening forgets the callbacks
  // of the last: the opener attaches its own right after.
  void onShow(const EquipRecord& record, const std::map<int, EquipRecord>* ownerSlots = nullptr,
              int ownerClass = 0);
  engine::Node* guideButton(const std::string& key) override;
  void onClose() override;

  EquipRecord equip;
  Callback doSetEquipLock;      // run when the hub is closed by its close button or its background
  Callback doSetEquipCallback;  // run by the change button (a worn piece)
  bool readOnly = false;        // another player's piece
  double textHeight = 0;        // the detail text's height at the last showing

  // The buttons, as a press runs them.
  void closeHub();
  void change();
  void sellOrTakeOff();
  void toggleLock();
  // Opens an operation dialog on the piece (refused for a locked piece).
  void openOperation(const std::string& dialog);
  void enchant();
  void melt();
  void absorb();
  void inherit();

 private:
  void onLoad() override;
  bool refusedWhenLocked();
  void showLockButton();
  void fitToText(float textHeight);
  void placeButtons();
  // Over another player's card the card's own close button would stand beside this one's:
  // it is hidden while the piece is shown, and shown again when this closes.
  void hideHostClose();
  void showHostClose();
  std::weak_ptr<engine::Node> hostClose_;

  ::ui::Widget* panel_ = nullptr;
  ::ui::Widget* background_ = nullptr;
  ::ui::Widget* props_ = nullptr;
  ::ui::ImageView* icon_ = nullptr;
  ::ui::ImageView* slotIcon_ = nullptr;
  ::ui::Button* change_ = nullptr;
  ::ui::Button* sell_ = nullptr;
  ::ui::Button* up_ = nullptr;
  ::ui::Button* enchant_ = nullptr;
  ::ui::Button* melt_ = nullptr;
  ::ui::Button* xilian_ = nullptr;
  ::ui::Button* gem_ = nullptr;
  ::ui::Button* absorb_ = nullptr;
  ::ui::Button* inherit_ = nullptr;
  ::ui::Button* lock_ = nullptr;
  // The standard places of what moves when the text is tall.
  std::map<::ui::Widget*, float> baseY_;
  float panelHeight_ = 680, backgroundHeight_ = 600;
  float buttonTop_ = 0, buttonStep_ = 0;
};

}  // namespace game
