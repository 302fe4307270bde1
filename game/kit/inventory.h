// What the player owns, as the client keeps it: the one place through which
// every subsystem credits and spends items, currencies and equipment. It holds
// no widget: the stored pieces, stacks and timed items live on the player
// record, the count of unworn pieces against the capacity and the redraw
// marks live here, and every change is announced on a signal that names what
// changed. The bag, equipment and partner tabs listen to it and redraw their
// cells and badges when they are next shown.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

class Client;
class ConfigData;

// "getBag": [status, equipment, item stacks, timed items]. The status is not
// examined; the reply is taken when the three lists are lists of records
// (the timed list may be absent), any other shape is a refusal.
struct BagContents {
  std::vector<EquipRecord> equips;
  std::vector<ItemRecord> items;
  std::vector<TimedItem> timed;  // empty when the reply has none
};
Decoder<BagContents> bagReply();

// "sellEquip": [1, gold, stones, enchant dust] (numbers or numeric texts).
struct SaleGains {
  double gold = 0, stones = 0, dust = 0;
};
Decoder<SaleGains> sellEquipReply();

// "sellEquipByStar": [1, gold, stones, number sold, sold eids]. The list of
// the sold pieces is absent from a server that does not send it: then the
// bag cannot know which pieces went and reloads itself.
struct GradeSale {
  double gold = 0, stones = 0;
  int sold = 0;
  std::optional<std::vector<long long>> eids;
};
Decoder<GradeSale> sellEquipByStarReply();

// One change of what the player owns.
struct InventoryChange {
  enum class Kind {
    Item,           // a stack's count changed (itemid)
    Currency,       // gold, gems or experience were credited or spent (itemid 1, 2 or 5)
    EquipAdded,     // a piece was stored (eid, record, isNew)
    EquipReplaced,  // a stored piece was replaced by the server's newer copy (eid, record, showChange)
    EquipRemoved,   // a stored piece left (eid)
    EquipWorn,      // a stored piece changed its wearer (eid, record)
    Reloaded,       // the bag request replaced every container
    Marked,         // the bag grid must be rebuilt at its next redraw
    TimedMarked,    // the timed list must be fetched again when the timed tab opens
    Redraw,         // a caller asks the grid to be drawn again now where it is on screen (keepScroll)
  };
  Kind kind = Kind::Marked;
  int itemid = 0;
  long long eid = 0;
  // The stored copy (EquipAdded, EquipReplaced); valid during the call only.
  const EquipRecord* record = nullptr;
  bool isNew = false;
  bool showChange = false;
  bool keepScroll = false;
};

// The text of an equipment grant: "%sLv %s%s 획득" and its colour.
struct GrantText {
  std::string text;
  engine::Color3 color;
};
GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& record);

class Inventory {
 public:
  using Listener = std::function<void(const InventoryChange&)>;
  explicit Inventory(Client& client) : client_(client) {}
  Inventory(const Inventory&) = delete;
  Inventory& operator=(const Inventory&) = delete;

  // --- the bag request ---
  // Sends "getBag" and applies a reply whose parts have the expected types;
  // any other reply keeps the bag as it was (logged). A later call reloads the
  // bag: the stored pieces are replaced by the reply's.
  void getBag();
  // The same, for a caller that waits: done(true) once the reply is applied,
  // done(false) on any failure (the bag then stays as it was).
  void getBag(std::function<void(bool ok)> done);
  // Replaces the containers with a decoded "getBag" reply.
  void applyBag(const BagContents& bag);

  // --- grants and costs ---
  // Credits one grant (item 6: count is the piece's record; 1, 2 and 5 the
  // shell's counters; 18 marks the furnace); a negative count takes it back,
  // never below 0. Marks nothing for redraw except through item 6.
  void addItem(int itemid, const util::Json& count);
  // addItem for each entry, the grid marked, and with show one floating message per entry.
  void addItemArr(const util::Json& list, bool show = true);
  // addItem with the negated count; for item 6 the piece of that record leaves.
  void reduceItem(int itemid, const util::Json& count);
  // Adds the change to every timed stack of that item and end time, not below 0.
  void addTimeItem(int itemid, double endts, double change);
  // The owned count: 0 without a table row; item 3 the stack plus the pool;
  // a timed item the sum of its stacks; else the stack (0 when absent).
  double getItemCount(int itemid) const;

  // --- sales ---
  // Sells one unworn, unlocked piece ("sellEquip"): the gains shown and credited, the piece gone.
  void doSellEquip(const EquipRecord& record);
  // Sells the plain unworn pieces of one grade ("sellEquipByStar"); a reply that does not list
  // the sold pieces makes the bag load itself again.
  void doDoSellMulti(int star);

  // --- pieces ---
  // Stores a piece; isNew (everything but the bag request) raises the
  // better-piece badges through the listeners.
  void addEquipToBag(const EquipRecord& record, bool isNew);
  // Replaces a stored piece with the server's newer copy; a worn one is worn
  // again by the equipment or partner tab listening, so the totals and the
  // power come from the server.
  void updateEquip(const EquipRecord& record, bool showChange);
  void removeEquipFromBag(long long eid);
  // A wear reply moved a stored piece to another wearer (0 the bag, 1 the hero, else a partner):
  // the count of unworn pieces follows. A piece not stored changes nothing.
  void setWearer(long long eid, long long euser);
  // Counts the unworn pieces again and sets the bottom bar's full-bag mark by the count.
  void recountBag();

  // --- the marks ---
  void setNeedRefresh();
  void setTimeNeedRefresh();
  // Asks the grid to be drawn again now if it is on screen; hidden, it waits for its next showing.
  void refreshShown(bool keepScroll = false);

  // --- the signal ---
  // Listeners are called in the order they subscribed, on the client's thread.
  int subscribe(Listener listener);
  void unsubscribe(int id);

  // The number of unworn pieces; the bag is full when it reaches the capacity.
  int bagNum = 0;
  // 1 once a piece of level 30 or more and grade 4 entered the bag (for the run).
  int meltEquip = 0;
  // The bag grid must be rebuilt at its next redraw.
  bool needRefresh = false;
  // The timed list must be fetched again the next time the timed tab opens.
  bool timeNeedRefresh = false;
  // A grant of item 18 marks the furnace for a re-fetch at its next opening.
  bool furnaceNeedRefresh = false;

 private:
  void emit(const InventoryChange& change);
  void countIn(const EquipRecord& r);

  Client& client_;
  std::map<int, Listener> listeners_;
  int nextListener_ = 1;
};

}  // namespace game
