// The equipment picker ("BagSelect"): the one dialog through which the player
// chooses pieces of his own for another screen, in four modes: 1 a piece to
// wear, 2 up to six to dismantle, 3 the one that inherits a mythic property,
// 4 up to six mythic pieces to absorb. Its rows are not its own: the bag
// keeps one row per stored piece and the picker only fills, attaches and
// detaches them. The object and its values (mode, job, choice, callback)
// live for the whole run.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/equip_record.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class CheckBox;
class ListView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class BagSelect final : public DialogBase {
 public:
  using EquipCallback = std::function<void(const EquipRecord&)>;
  using ListCallback = std::function<void(const std::vector<EquipRecord>&)>;

  BagSelect() : DialogBase("res/ui/bag-select.json") {}
  // The client the object works for before its first opening (the bag fills rows from the start).
  void attach(Client& client) { client_ = &client; }
  // Every opening goes through one of the four openers.
  using DialogModule::onShow;

  // Wear mode: the unworn pieces of the slot other than the current one.
  void doOpenSelectEquip(long long curEid, int etype, int job, EquipCallback callback);
  // The header row: the worn piece, the inheritance source or the absorption target; none hides it.
  void setCurEquip(const EquipRecord* record);
  // Dismantle mode; with a callback the choice is made without showing the dialog.
  void doOpenRonglianEquip(ListCallback callback = {});
  // Inherit mode: the piece that receives the source's mythic property.
  void doOpenChuanchengEquip(const EquipRecord& source);
  // Absorb mode; with a callback the choice is made without showing the dialog.
  void doOpenTunshi(const EquipRecord& target, ListCallback callback = {});
  void setMode(int mode);
  // Rebuilds the list when marked; the slot names the empty list's message.
  void refreshUI(std::optional<int> etype = std::nullopt);

  // Fills a piece's row once, when the bag stores the piece.
  void setItemBaseInfo(::ui::Widget& row, const EquipRecord& record);
  // The marks of a row that change with every rebuild.
  void setItemExtInfo(::ui::Widget& row, const EquipRecord& record);
  // The wear button of a row.
  void onSellBtnClick(const EquipRecord& record);
  // A tap on a row: chooses or unchooses it (modes 2-4).
  void toggle(long long eid);
  // The check-box rules: at the limit the unchosen rows lose their box.
  void chkSelectedListE(int count);
  void chkSelectedList(const EquipRecord* source);
  // Empties the choice; the furnace, absorbing and inheritance dialogs call it when they close.
  void refreshSelectedListE();
  // btn_ok: closes and hands the choice over.
  void handOver();
  void close();
  // A row whose piece has left the bag leaves the list.
  void dropRow(::ui::Widget& row);

  int mode = 0;
  bool needRefresh = false;
  int ujob = 0;
  EquipCallback doEquipCallback;
  std::function<bool(EquipRecord&)> filterFunc;
  std::vector<long long> equipsList;           // the pieces on the list, in display order
  std::map<long long, bool> selectedEquipSet;  // chosen pieces
  int countEquip = 0;
  std::optional<EquipRecord> curEquip;
  std::optional<EquipRecord> equip;  // the inheritance source

  // The list's limit of the current mode (6, or 1 for inheritance).
  int limit() const { return mode == 3 ? 1 : 6; }

 private:
  void onLoad() override;
  // Opens the dialog (the openers that show it).
  void openDialog();
  void placeHeader();
  std::vector<EquipRecord> chosenOnList() const;
  // Chooses the six lowest candidates of the mode's test and returns them.
  std::vector<EquipRecord> automaticChoice();
  void tickRow(long long eid, bool on);

  ::ui::ListView* list_ = nullptr;
  ::ui::Widget* header_ = nullptr;
  ::ui::Text* message_ = nullptr;
  ::ui::Button* ok_ = nullptr;
  ::ui::Button* close_ = nullptr;
  std::shared_ptr<::ui::Widget> headerRow_;
  float listTop_ = 0, listFullHeight_ = 0;
};

// This client's picker (made when first needed, not shown).
BagSelect& bagSelect(Client& client);

}  // namespace game
