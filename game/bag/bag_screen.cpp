// The bag tab: its four tabs of cells, the filters, the capacity purchase,
// the sales and the timed list.
#include <algorithm>

#include <fmt/format.h>

#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/item_detail.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/placeholders.h"
#include "game/kit/rich_helpers.h"
#include "platform/file_utils.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {

constexpr int kColumns = 5;
// The position in this array is the tab's mode throughout the screen: 0 equipment, 1 items, 2
// runes, 3 the timed list.
constexpr const char* kTabNames[4] = {"btn_equip", "btn_item", "btn_fuwen", "btn_buff"};

// The items tab lists stones, material, dust and the ids from 11 to 50 and
// from 55 to 999: not the currencies, the element materials or the runes.
bool onItemsTab(int id) {
  return id == 3 || id == 4 || id == 10 || (id >= 11 && id <= 50) || (id >= 55 && id <= 999);
}
// Id 9 belongs here although it is below 1000. Some ids are on neither tab: 52, for one, fails
// both tests and is not listed.
bool onRunesTab(int id) { return id >= 1000 || id == 9; }

}  // namespace

// Decides whether a piece is listed under the current filter. Worn pieces are refused before the
// kind is looked at, so no filter can show them. The value matters only for Slot and Grade.
bool BagFilter::keeps(const EquipRecord& r) const {
  if (isEquiped(r)) return false;
  switch (kind) {
    case Kind::All: return true;
    case Kind::Slot: return r.etype == value;
    case Kind::Grade: return r.star == value;
    case Kind::Mythic: return isAdvEquip(r);
  }
  return false;
}

// Compares key by key, and a later key counts only when all earlier ones are equal. A mythic piece
// with uplv 0 thus comes before a piece with gems and uplv 10, and of two plain pieces the one
// with uplv 5 beats the one with uplv 3 whatever their grades. std::sort needs a strict order, so
// two equal pieces must give false both ways.
bool bagOrder(const EquipRecord& a, const EquipRecord& b) {
  if (isAdvEquip(a) != isAdvEquip(b)) return isAdvEquip(a);
  if (isGemEquip(a) != isGemEquip(b)) return isGemEquip(a);
  if (a.uplv != b.uplv) return a.uplv > b.uplv;
  if (a.star != b.star) return a.star > b.star;
  if (a.ceid != b.ceid) return a.ceid > b.ceid;
  if (a.score != b.score) return a.score > b.score;
  return a.eid < b.eid;  // a fixed order for pieces alike in everything shown
}

void BagUI::onLoad() {
  for (int m = 0; m < 4; ++m) {
    tabs_[m] = child<::ui::Button>(kTabNames[m]);
    onClick(tabs_[m], [this, m] { setMode(m); });
  }
  // Built after the loop above, since it takes the four buttons just bound.
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2], tabs_[3]});
  grid_ = child<::ui::ScrollView>("sv_bag");
  capacityBack_ = child<::ui::Widget>("bag_capacity_back");
  capacity_ = child<::ui::Text>("bag_capacity");
  furnaceButton_ = child<::ui::Button>("btn_ronglian");
  sellMulButton_ = child<::ui::Button>("btn_sellmul");
  filterButton_ = child<::ui::Button>("btn_filter");
  filterLabel_ = child<::ui::Text>("lbl_filtername");
  onClick(furnaceButton_, [this] { tapFurnace(); });
  onClick(sellMulButton_, [this] { client_->dialogManager().showDialog("BagSellMul"); });
  onClick(filterButton_, [this] { client_->dialogManager().showDialog("BagFilter"); });
  onClick("btn_buycap", [this] { askBuyCapacity(); });
  // A new layout shows the tab and the filter of this stay (the equipment tab and every piece at
  // each entry), rebuilt.
  setMode(mode);
}

engine::Node* BagUI::guideButton(const std::string& key) {
  // The bound buttons belong to the layout of this stay; none between stays.
  return ui && (key == "item" || key == "skillupgradeBag") ? tabs_[1] : nullptr;
}

// ---------------------------------------------------------------- widgets of the pieces

std::shared_ptr<::ui::Widget> BagUI::cloneOf(const char* layout) {
  // Each layout is loaded once and kept as a template, and callers get clones of it. A failed load
  // leaves the slot null, so the next call tries again.
  auto& t = templates_[layout];
  if (!t) t = std::dynamic_pointer_cast<::ui::Widget>(client_->layouts().load(layout));
  if (!t) throw std::runtime_error(std::string("layout ") + layout + " has no widget at its root");
  return t->clone();
}

// Builds both widgets of one piece, the grid cell and the picker's row, and stores them under its
// eid. An entry already there is replaced.
void BagUI::makeWidgets(const EquipRecord& r) {
  RecordWidgets w;
  w.cell = cloneOf(kCellLayout);
  auto* frame = child<::ui::ImageView>(w.cell.get(), "item_img");
  setEquipImg(*client_, *frame, &r, false, "");
  // The handler keeps the eid and not the record, so a tap looks up the record as it is then, and
  // a piece that has gone does no harm.
  long long eid = r.eid;
  onClick(w.cell.get(), [this, eid] {
    Entry e;
    e.eid = eid;
    openCell(e);
  });
  w.row = cloneOf(kRowLayout);
  bagSelect(*client_).setItemBaseInfo(*w.row, r);
  widgets_[eid] = std::move(w);
  ++widgetsMade;
}

// Forgets a piece's widgets and takes them out of the picker, the grid and the list. The map entry
// is erased last, because the steps before it still read the row and cell through it. The
// remaining cells keep their places until the next placeCells.
void BagUI::dropWidgets(long long eid) {
  auto it = widgets_.find(eid);
  if (it == widgets_.end()) return;
  // A row on the picker's list leaves the list; the cell leaves the grid.
  if (it->second.row) bagSelect(*client_).dropRow(*it->second.row);
  if (it->second.cell && it->second.cell->getParent()) it->second.cell->removeFromParent(true);
  std::erase_if(itemList, [eid](const Entry& e) { return e.eid == eid; });
  widgets_.erase(it);
}

// Returns the piece's widgets, building them on first use, or null when the player has no such
// record. Widgets found in the map are returned as they were built, without a comparison with the
// record. Don't hold the pointer past dropWidgets for the same eid.
BagUI::RecordWidgets* BagUI::widgetsOf(long long eid) {
  auto it = widgets_.find(eid);
  if (it != widgets_.end()) return &it->second;
  const User& u = client_->user();
  auto r = u.userEquips.find(eid);
  if (r == u.userEquips.end()) return nullptr;
  makeWidgets(r->second);
  return &widgets_.at(eid);
}

::ui::Widget* BagUI::cellOf(long long eid) {
  RecordWidgets* w = widgetsOf(eid);
  return w ? w->cell.get() : nullptr;
}

::ui::Widget* BagUI::selectRowOf(long long eid) {
  RecordWidgets* w = widgetsOf(eid);
  return w ? w->row.get() : nullptr;
}

// ---------------------------------------------------------------- the grid

void BagUI::refreshUI(bool keepScroll) {
  Inventory& inv = client_->inventory();
  // Callers must set the inventory's flag first, or nothing is rebuilt. While the screen is not
  // shown the flag stays set, so the change is picked up by a later call instead of being lost.
  if (!inv.needRefresh || !shown()) return;
  inv.needRefresh = false;
  ++rebuilds;
  if (mode <= 0)
    fillEquipment();
  else
    fillItems();
  // The list is filled even without a layout; only the placing needs the grid.
  if (ui) placeCells(keepScroll);
}

void BagUI::fillEquipment() {
  const User& u = client_->user();
  // Pointers are sorted instead of copies of the records. They stay valid because nothing in this
  // function changes userEquips.
  std::vector<const EquipRecord*> listed;
  for (const auto& [eid, r] : u.userEquips)
    if (filter.keeps(r)) listed.push_back(&r);
  std::sort(listed.begin(), listed.end(),
            [](const EquipRecord* a, const EquipRecord* b) { return bagOrder(*a, *b); });
  itemList.clear();
  itemList.reserve(listed.size());
  for (const EquipRecord* r : listed) {
    Entry e;
    e.eid = r->eid;
    // The result is used without a null test, which relies on each record being stored in
    // userEquips under its own eid.
    e.cell = widgetsOf(r->eid)->cell;
    itemList.push_back(std::move(e));
  }
  client_->inventory().recountBag();
}

// Lists the timed items or the stacks of the current tab, leaving out those with nothing left.
// Unlike the cells of equipment, which live in widgets_, these cells are made anew at every fill.
void BagUI::fillItems() {
  const User& u = client_->user();
  itemList.clear();
  if (mode == 3) {
    for (const TimedItem& t : u.userTimeItems) {
      if (t.count <= 0) continue;
      Entry e;
      e.itemid = t.itemid;
      e.count = t.count;
      e.timed = t;
      itemList.push_back(std::move(e));
    }
    // Stable, so several timed entries of the same item keep the order in which they stand in the
    // user's list.
    std::stable_sort(itemList.begin(), itemList.end(),
                     [](const Entry& a, const Entry& b) { return a.itemid < b.itemid; });
  } else {
    for (const auto& [id, stack] : u.userItems) {
      if (!(mode == 1 ? onItemsTab(id) : onRunesTab(id))) continue;
      double n = client_->inventory().getItemCount(id);
      if (n <= 0) continue;
      Entry e;
      e.itemid = id;
      e.count = n;
      itemList.push_back(std::move(e));
    }
  }
  for (Entry& e : itemList) {
    e.cell = cloneOf(kCellLayout);
    setItemImg(*client_, *child<::ui::ImageView>(e.cell.get(), "item_img"), e.itemid, e.count);
    Entry copy = e;
    // The handler is stored on the cell itself. If its copy of the entry still held the shared
    // pointer, the cell would own itself and never be freed.
    copy.cell.reset();
    onClick(e.cell.get(), [this, copy] { openCell(copy); });
  }
}

void BagUI::placeCells(bool keepScroll) {
  ::ui::Layout* inner = grid_->getInnerContainer();
  // Cells no longer listed leave the grid; a piece's cell stays alive with its record.
  std::vector<engine::Node*> keep;
  // The wanted cells are sorted by address so that each child of the grid can be checked with a
  // binary search.
  keep.reserve(itemList.size());
  for (const Entry& e : itemList) keep.push_back(e.cell.get());
  std::sort(keep.begin(), keep.end());
  // Cells to remove are gathered first, since removing them inside the loop would change the child
  // list being walked.
  std::vector<engine::Node::Ptr> leaving;
  for (const auto& c : inner->getChildren())
    if (!std::binary_search(keep.begin(), keep.end(), c.get())) leaving.push_back(c);
  // The argument is false here because a piece's cell may come back with a later fill; dropWidgets
  // passes true, as its cell is gone for good.
  for (auto& c : leaving) c->removeFromParent(false);

  engine::Size view = grid_->getContentSize();
  float cellW = view.width / kColumns;
  // All rows take the height of the first cell, so the cells of one fill must be equally high. An
  // empty list gives 0 rows, and the inner container is then as high as the view.
  float cellH = itemList.empty() ? 0 : itemList.front().cell->getContentSize().height;
  // Rounds up to whole rows: 12 entries in 5 columns give (12 + 4) / 5 = 3 rows.
  int rows = static_cast<int>((itemList.size() + kColumns - 1) / kColumns);
  float height = std::max(view.height, rows * cellH);
  grid_->setInnerContainerSize({view.width, height});
  for (size_t i = 0; i < itemList.size(); ++i) {
    ::ui::Widget* cell = itemList[i].cell.get();
    int row = static_cast<int>(i / kColumns), col = static_cast<int>(i % kColumns);
    // Places are counted from the left and the top, but y grows upwards, hence the subtraction
    // from the full height. With 3 rows of 100 in a lower view, the entry at index 7 is in row 1,
    // column 2: its y is 300 - 200 = 100, and its x centres it in the third column.
    cell->setPosition((col + 0.5f) * cellW - cell->getContentSize().width / 2, height - (row + 1) * cellH);
    // Names follow the current position, starting at 1, so the same cell can have another name
    // after the next sort or filter.
    cell->setName("bag_item_" + std::to_string(i + 1));
    // A cell kept from the previous fill already hangs in the container and is only moved.
    if (cell->getParent() != inner) grid_->addChild(itemList[i].cell);
  }
  if (!keepScroll) grid_->jumpToTop();
  bool equipment = mode <= 0;
  setVisible(*capacityBack_, equipment);
  if (equipment) showCapacity(static_cast<int>(itemList.size()));
}

// Writes the number of listed pieces over the capacity, such as "37/120". The first number comes
// from the list, so it follows the filter.
void BagUI::showCapacity(int shown) {
  if (capacity_) capacity_->setString(std::to_string(shown) + "/" + std::to_string(client_->user().bag));
}

void BagUI::openCell(const Entry& e) {
  DialogManager& dm = client_->dialogManager();
  // An entry with an eid is a piece of equipment; one with eid 0 is an item, described by its
  // itemid and timed data.
  if (e.eid != 0) {
    auto it = client_->user().userEquips.find(e.eid);
    if (it == client_->user().userEquips.end()) return;
    EquipDetail& d = dm.showDialog<EquipDetail>("EquipDetail", it->second);
    d.doSetEquipLock = [this](const EquipRecord& r) {
      client_->inventory().updateEquip(r, false);
      // Without the flag refreshUI would return at once. Passing true keeps the scroll position,
      // so the player stays at the piece just locked.
      client_->inventory().setNeedRefresh();
      refreshUI(true);
    };
    return;
  }
  dm.showDialog<ItemDetail>("ItemDetail", e.itemid, e.timed);
}

// ---------------------------------------------------------------- tabs and filters

void BagUI::setMode(int m) {
  // Other values are ignored, so mode stays a valid index into the tabs.
  if (m < 0 || m > 3) return;
  mode = m;
  // Without a layout only the mode is remembered; onLoad calls setMode again and applies it to the
  // new widgets.
  if (ui) {
    tabStrip_.select(static_cast<size_t>(m));
    for (::ui::Widget* w :
         {static_cast<::ui::Widget*>(furnaceButton_), static_cast<::ui::Widget*>(sellMulButton_),
          static_cast<::ui::Widget*>(filterButton_), static_cast<::ui::Widget*>(filterLabel_)})
      setVisible(*w, m == 0);
    filterLabel_->setString(filterName);
  }
  if (m == 1) removeGuideIcon("item");
  if (m == 2) removeGuideIcon("skillupgradeBag");
  if (m == 3 && client_->inventory().timeNeedRefresh) {
    // The timed list is shown once the reply arrives, so the refresh below is skipped. Until then
    // the grid keeps the cells of the previous tab.
    fetchTimedList();
    return;
  }
  client_->inventory().setNeedRefresh();
  refreshUI();
}

void BagUI::fetchTimedList() {
  call<std::vector<TimedItem>>(*client_, "getBagBuff", {}, client_->shellService().stayToken(),
                               timedItemsReply(), [this](const Reply<std::vector<TimedItem>>& r) {
                                 if (!r) {
                                   client_->messageManager().show(r.text());
                                   return;  // the flag stays: the next opening fetches again
                                 }
                                 client_->user().userTimeItems = *r;
                                 client_->inventory().timeNeedRefresh = false;
                                 client_->inventory().setNeedRefresh();
                                 // The player may have changed tabs while waiting. The refresh
                                 // flag is already set, so in that case the next refreshUI
                                 // rebuilds whatever tab is open.
                                 if (mode == 3) refreshUI();
                               });
}

// Common end of the four doOpenNormal methods. The filter and its label are stored before the
// widgets are touched, so the choice also holds without a layout: setMode writes the label when
// the next one loads.
void BagUI::setFilter(BagFilter f, std::string label) {
  filter = f;
  filterName = std::move(label);
  if (ui) filterLabel_->setString(filterName);
  client_->inventory().setNeedRefresh();
  refreshUI();
}

void BagUI::doOpenNormal() { setFilter({}, "모든 장비"); }

void BagUI::doOpenNormalWithTypeFilter(int etype) {
  auto it = ConfigData::cfg_equip_etype.find(etype);
  // A slot missing from the table is still filtered by, but with an empty label.
  setFilter({BagFilter::Kind::Slot, etype}, it == ConfigData::cfg_equip_etype.end() ? "" : it->second);
}

void BagUI::doOpenNormalWithStarFilter(int star) {
  setFilter({BagFilter::Kind::Grade, star}, starToText(star));
}

void BagUI::doOpenNormalWithMain() { setFilter({BagFilter::Kind::Mythic, 0}, "신화 제작"); }

// ---------------------------------------------------------------- controls

void BagUI::tapFurnace() {
  // The partner view may not exist, in which case the list is not requested and the dialog opens
  // all the same.
  if (PartnerView* partners = partnerView(*client_)) partners->getPartnerList();
  client_->dialogManager().showDialog("EquipRonglian");
  Guide& g = client_->shellService().guide();
  if (g.checkGuideIcon("delequipnew")) {
    g.removeGuideIcon("delequipnew");
    g.showGuide("delequipnew");
  }
}

void BagUI::askBuyCapacity() {
  // The number of purchases left up to 200 cells at 10 a time: a capacity of 150 gives 5. Integer
  // division drops an incomplete step, so 195 gives 0.
  int left = (200 - client_->user().bag) / 10;
  std::string text =
      fmt::format("100젬을 소비하여 구매 시, 1회당 10칸의 배낭공간이 증가합니다, {}회 구매 가능", left);
  client_->alertManager().yesno("가방 슬롯 구매", {client_->RTE(text, 25, colors::White)}, [this] {
    call<BoughtCapacity>(
        *client_, "buyBag", {}, client_->shellService().stayToken(), buyBagReply(),
        [this](const Reply<BoughtCapacity>& r) {
          if (!r) {
            client_->messageManager().show(r.text());
            return;
          }
          client_->shellService().loadUinfo();
          // The reply may come after the layout is gone, hence the test. The label takes the new
          // total from the reply, because this handler does not itself write it to the user's bag
          // field, which showCapacity reads.
          if (capacity_ && ui)
            capacity_->setString(std::to_string(itemList.size()) + "/" + std::to_string(r->bag));
        });
  });
}

}  // namespace game
