// The bag: the one entry point through which the client changes what the
// player owns (items, currencies, equipment), the count of unworn pieces
// against the capacity, the bag request at game entry, and the bag tab
// ("bagUI"): four tabs of cells, the filters, the capacity purchase, the
// sales and the timed list. Each stored piece owns its grid cell and its row
// of the equipment picker, made when it is stored and released when it goes.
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

// What the bag, the picker and the detail hub need of the partner tab
// ("partnerUI"), which implements it: the shown partner, its job and order of
// pieces, its better-piece badge, wearing on it, and its list.
class PartnerView {
 public:
  virtual ~PartnerView() = default;
  // The partner shown on the partner tab; null while none is.
  virtual const PartnerRecord* shownPartner() const = 0;
  // The fighting partner's main attribute as the tab last showed it; none while no partner is shown.
  virtual std::optional<int> getCurpartnerJob() const = 0;
  // Whether piece a is better than b by the partner tab's order.
  virtual bool partnerEquipCompare(const EquipRecord& a, const EquipRecord& b) const = 0;
  virtual void showPartnerNewEquipTips(int etype) = 0;
  // Wears the piece on its wearer, or on the shown partner ("setPartnerEquip"); eid 0 takes the slot's piece
  // off.
  virtual void doEquip(const EquipRecord& record, bool showChange) = 0;
  // Loads the partners again ("getPartner").
  virtual void getPartnerList() = 0;
  // The name of a partner of the current list; none for an id the list lacks.
  virtual std::optional<std::string> partnerName(long long partnerid) const = 0;
};
// The partner tab as the bag sees it; null when the client has none.
PartnerView* partnerView(Client& client);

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

  // --- the containers ---
  // Sends "getBag" and applies a reply whose parts have the expected types;
  // any other reply keeps the bag as it was (logged). A later call reloads the
  // bag: the stored pieces are replaced by the reply's.
  void getBag();
  // The same, for a caller that waits: done(true) once the reply is applied,
  // done(false) on any failure (the bag then stays as it was).
  void getBag(std::function<void(bool ok)> done);
  // Replaces the containers with a decoded "getBag" reply.
  void applyBag(const BagContents& bag);
  void addItem(int itemid, const util::Json& count);
  void addItemArr(const util::Json& list, bool show = true);
  void reduceItem(int itemid, const util::Json& count);
  void addTimeItem(int itemid, double endts, double change);
  double getItemCount(int itemid) const;
  void addEquipToBag(const EquipRecord& record, bool isNew);
  // Replaces a stored piece with the server's newer copy; a worn one is worn
  // again ("setEquip" for the hero, "setPartnerEquip" for a partner), so the
  // totals and the power come from the server.
  void updateEquip(const EquipRecord& record, bool showChange);
  void removeEquipFromBag(long long eid);
  void setNeedRefresh() { needRefresh = true; }
  void setTimeNeedRefresh() { timeNeedRefresh = true; }

  // --- the screen ---
  // Does nothing: the grid is rebuilt only when something marked it.
  void onShow(const util::Json*) override {}
  // The stay ends: the cells and rows of its pieces go with the player record, and the tab and
  // the filter go back to the equipment tab and every piece.
  void onLeaveGame() override;
  // Rebuilds the grid of the current tab when it is marked; without keepScroll
  // it is scrolled to its top.
  void refreshUI(bool keepScroll = false);
  void doOpenNormal();
  void doOpenNormalWithTypeFilter(int etype);
  void doOpenNormalWithStarFilter(int star);
  void doOpenNormalWithMain();
  // The tab buttons: 0 equipment, 1 items, 2 runes, 3 timed items.
  void setMode(int mode);
  // Sells one piece ("sellEquip"); the detail hub calls it for an unworn, unlocked piece.
  void doSellEquip(const EquipRecord& record);
  // Sells the plain unworn pieces of one grade ("sellEquipByStar").
  void doDoSellMulti(int star);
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

  int bagNum = 0;
  int meltEquip = 0;
  bool needRefresh = false;
  bool timeNeedRefresh = false;
  int mode = 0;
  BagFilter filter;
  std::string filterName = "모든 장비";
  std::vector<Entry> itemList;
  int rebuilds = 0;  // grid rebuilds done by refreshUI
  // A grant of item 18 marks the furnace for a re-fetch at its next opening.
  bool furnaceNeedRefresh = false;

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

// The text of an equipment grant: "%sLv %s%s 획득" and its colour.
struct GrantText {
  std::string text;
  engine::Color3 color;
};
GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& record);

// The order of the bag's equipment grid: mythic first, then pieces with gems,
// enhancement, grade, model id and score, each descending.
bool bagOrder(const EquipRecord& a, const EquipRecord& b);

// The bag and equipment tabs and their dialogs.
void registerBag(Client& client);

}  // namespace game
