// The bag tab ("bagUI"): four tabs of cells, the filters, the capacity
// purchase, the sales and the timed list. What the player owns is the
// inventory's (game/kit/inventory.h); the tab listens to its changes. A stored
// piece's grid cell and its row of the equipment picker are made when first
// shown and released when the piece goes.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/bag/bag_replies.h"
#include "game/data/equip_record.h"
#include "game/data/partner_record.h"
#include "game/kit/guide.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/partner_view.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ImageView;
class Layout;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ConfigData;

// The equipment filter of the bag's grid.
struct BagFilter {
  enum class Kind { All, Slot, Grade, Mythic };
  Kind kind = Kind::All;
  int value = 0;  // the slot or the grade
  // Unworn pieces only, and of the slot, the grade or mythic as the kind says.
  bool keeps(const EquipRecord& r) const;
};

class BagUI : public ScreenBase, public GuideIconOwner {
 public:
  explicit BagUI(Client& client);

  ~BagUI() override;

  // --- the screen ---
  // The grid marked while the tab was hidden is rebuilt now, its scroll kept;
  // the argument "normal" opens it on the equipment tab with every piece.
  void onShow(const util::Json* arg) override;
  // The stay ends: the cells and rows of its pieces go with the player record, and the tab and
  // the filter go back to the equipment tab and every piece.
  void onLeaveGame() override;
  // Rebuilds the grid of the current tab when it is marked and on screen;
  // without keepScroll it is scrolled to its top. Hidden, the mark waits for
  // the next showing: no cell is made in the background.
  void refreshUI(bool keepScroll = false);
  void doOpenNormal();
  void doOpenNormalWithTypeFilter(int etype);
  void doOpenNormalWithStarFilter(int star);
  void doOpenNormalWithMain();
  // The tab buttons: 0 equipment, 1 items, 2 runes, 3 timed items.
  void setMode(int mode);
  // The capacity purchase: asks, then "buyBag".
  void askBuyCapacity();

  // GuideIconOwner: "item" and "skillupgradeBag" mark the item tab.
  engine::Node* guideButton(const std::string& key) override;

  // The record's cell of the grid and its row of the picker (null when not
  // stored). They are made when first asked for: a bag reloaded in the
  // background makes none until it or the picker is shown.
  ::ui::Widget* cellOf(long long eid);
  ::ui::Widget* selectRowOf(long long eid);

  // One entry of the grid in display order: a stored piece, an item, or a timed stack.
  struct Entry {
    long long eid = 0;  // a piece (equipment tab)
    int itemid = 0;
    double count = 0;
    std::optional<TimedItem> timed;
    std::shared_ptr<::ui::Widget> cell;
  };

  int mode = 0;
  BagFilter filter;
  std::string filterName = "모든 장비";
  std::vector<Entry> itemList;
  int rebuilds = 0;  // grid rebuilds done by refreshUI

  // The screen's controls (the bag button of the bottom bar and the tests reach them as a player would).
  void tapFurnace();

  // Cells and rows made, for the benchmarks and tests: how often a record's widgets were built.
  int widgetsMade = 0;

  // The row templates of a piece's cell and picker row.
  static constexpr const char* kCellLayout = "res/ui/bag-item.json";
  static constexpr const char* kRowLayout = "res/ui/bag-select-item.json";

 private:
  // Once per build of the layout: binds the tabs, the grid and the controls.
  void onLoad() override;
  // The shared row templates, loaded once for the run.
  std::shared_ptr<::ui::Widget> cloneOf(const char* layout);
  // The record's cell and picker row.
  void makeWidgets(const EquipRecord& r);
  void dropWidgets(long long eid);
  // The hero's better-piece badge when r beats the worn piece of its slot.
  bool raiseHeroBadge(const EquipRecord& r);
  void raisePartnerBadge(const EquipRecord& r);
  void fillEquipment();
  void fillItems();
  void placeCells(bool keepScroll);
  void showCapacity(int shown);
  void openCell(const Entry& e);
  void setFilter(BagFilter f, std::string label);
  void fetchTimedList();

  struct RecordWidgets {
    std::shared_ptr<::ui::Widget> cell;
    std::shared_ptr<::ui::Widget> row;
  };
  // What the tab does of a change of the inventory: the widgets of a piece
  // that went go with it, a redraw asked for happens only on screen.
  void onInventoryChange(const InventoryChange& change);
  bool shown() const;
  int subscription_ = 0;
  // The record's widgets, made now if it is stored and has none yet; null when not stored.
  RecordWidgets* widgetsOf(long long eid);
  std::map<long long, RecordWidgets> widgets_;
  std::map<std::string, std::shared_ptr<::ui::Widget>> templates_;

  ::ui::Button* tabs_[4] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ::ui::ScrollView* grid_ = nullptr;
  ::ui::Widget* capacityBack_ = nullptr;
  ::ui::Text* capacity_ = nullptr;
  ::ui::Button* furnaceButton_ = nullptr;
  ::ui::Button* sellMulButton_ = nullptr;
  ::ui::Button* filterButton_ = nullptr;
  ::ui::Text* filterLabel_ = nullptr;
};

// This client's bag tab.
BagUI& bagUI(Client& client);

// The order of the bag's equipment grid: mythic first, then pieces with gems,
// enhancement, grade, model id and score, each descending.
bool bagOrder(const EquipRecord& a, const EquipRecord& b);

// The equipment and partner tabs' part of the inventory's changes: a new piece
// raises the better-piece badge of the hero's slot, else of the shown
// partner's; a worn piece replaced by the server's newer copy is worn again
// ("setEquip", "setPartnerEquip").
void listenForBadges(Client& client);

// The bag and equipment tabs and their dialogs.
void registerBag(Client& client);

}  // namespace game
