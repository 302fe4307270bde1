// The item detail ("ItemDetail"): one stack of the bag, a timed stack or an
// offer of a shop, with the buttons its kind calls for (gem upgrade, merge and
// dismantling, medal experience, gem chests, the material build, the boss
// ticket, runes, timed stacks, the purchase of an offer), each a server
// command whose reply is applied through the bag. The item picker
// ("ItemSelect") lists the items held that pass a filter.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/bag/item_replies.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/kit/dialog_entries.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

// What a purchase gave, as the shop screen takes it over.
struct OfferBought {
  std::string source;   // "shop", "shop1", "honore", "club"
  long long goods = 0;  // the goods id (or, for the secret stock, the offer's index)
  int itemid = 0;
  double count = 0;
  double price = 0;
  int buytype = 0;
};

// The shop screens that open the detail for their offers: each takes what its purchase gave and
// redraws its own lists and labels (the reply may come when it is no longer on screen).
class ItemOfferParent {
 public:
  virtual ~ItemOfferParent() = default;
  virtual void offerBought(const OfferBought& bought) = 0;
};

// An offer of a shop screen, as the detail shows it.
struct ItemOffer {
  std::string source;  // "shop", "shop1", "honore", "club"
  long long eid = 0;   // the goods id the purchase names (the guild id for "club")
  double num = 1;      // the count offered
  std::optional<int> star;
  int cheap = 0;  // discount mark 8, 5 or 1
  double price = 0;
  int buytype = 0;                    // the cost kind (1 gold, 2 gems; 1-5 for the secret stock)
  util::Json item;                    // the secret-stock offer ({index, buy})
  ItemOfferParent* parent = nullptr;  // a run-long shop screen
};

// How the item's kind decides the buttons (the first matching row wins).
enum class ItemKind {
  Gem,
  MedalExp,
  GemChest,
  Material,
  BossTicket,
  Rune,
  TimedView,
  TimedAct,
  TimedBuff,
  Other
};
ItemKind itemKindOf(const ConfigData& cfg, int itemid, const std::optional<TimedItem>& timed);
// Gem ids: colour 1-4 times 100 plus level 1-15.
bool isGemId(int itemid);
// The end of a timed stack as the note writes it: "%Y년 %m월 %d일 %H시" in the server's time zone.
std::string timedEndText(double endts, double serverTimeZoneHours);

class ItemDetail final : public DialogBase {
 public:
  ItemDetail() : DialogBase("res/ui/item-detail.json") {}
  using DialogModule::onShow;
  // A stack of the bag, or with `timed` one of its timed stacks.
  void onShow(int itemid, const std::optional<TimedItem>& timed = std::nullopt);
  // An offer of a shop screen.
  void onShow(int itemid, const ItemOffer& offer);

  // The buttons, as a press runs them.
  void gemUpgrade();
  void gemBatch();
  void gemDecompose();
  void useOne();
  void useTen();
  void use();
  void build();
  // Sends the offer's purchase and closes at once; the reply goes to the bag and the parent.
  void buy();
  void closeDetail();

  int itemid = 0;
  int itemtype = 0;
  ItemKind kind = ItemKind::Other;
  std::optional<TimedItem> buffItem;  // the timed stack shown
  std::optional<ItemOffer> offer;

  // The medal experience per press, the chests per press.
  static constexpr int kTen = 10;

 private:
  void onLoad() override;
  void hideAll();
  void showButtons();
  void drawPicture(double count);
  void showOwnCount();
  void useMedals(int n);
  void openChests(int n);
  void credit(const std::vector<ItemRecord>& items);

  ::ui::ImageView* icon_ = nullptr;
  ::ui::Widget* info_ = nullptr;
  ::ui::Text* note_ = nullptr;
  ::ui::ImageView* cheap_ = nullptr;
  ::ui::Text* costLabel_ = nullptr;
  ::ui::ImageView* costIcon_ = nullptr;
  ::ui::Text* cost_ = nullptr;
  ::ui::Text* costKind_ = nullptr;
  ::ui::Text* bought_ = nullptr;
  ::ui::Button* gem_ = nullptr;
  ::ui::Button* batch_ = nullptr;
  ::ui::Button* gemDec_ = nullptr;
  ::ui::Button* one_ = nullptr;
  ::ui::Button* ten_ = nullptr;
  ::ui::Button* use_ = nullptr;
  ::ui::Button* build_ = nullptr;
  ::ui::Button* close1_ = nullptr;
  ::ui::Button* buy_ = nullptr;
};

class ItemSelect final : public DialogBase, public ItemSelectEntry {
 public:
  using Filter = ItemSelectEntry::Filter;
  using OnSelect = ItemSelectEntry::OnSelect;
  ItemSelect() : DialogBase("res/ui/item-select.json") {}
  using DialogModule::onShow;
  // Lists every item held (count above 0) that the filter accepts; a row's press closes the
  // picker and hands its id to onSelect.
  void onShow(Filter filter, OnSelect onSelect) override;
  std::vector<int> listed;  // the ids of the last opening, in list order

 private:
  void onLoad() override;
  ::ui::ScrollView* list_ = nullptr;
  ::ui::Text* empty_ = nullptr;
  std::shared_ptr<::ui::Widget> row_;  // the cell template, loaded once
  OnSelect onSelect_;
};

// The dialog-manager names of the item detail's neighbours.
void registerItemDialogs(Client& client);

}  // namespace game
