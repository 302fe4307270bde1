// What a player owns, as the server keeps it: equipment records, item stacks
// and timed items (player_data key "bag"), and the hero's learnt skills and
// fighting stats derived from the worn set. A hero gets a starting set made
// from the lowest equipment models of the tables the first time it is read.
#pragma once
#include <array>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "util/json.h"

namespace devserver {

class State;
struct ServerContext;

// The bag's pieces (EquipRecords), in order. Each piece's record is shared by
// every copy of the list (the state's kept bag and each handler's copy), so a
// copy of a bag costs a pointer per piece rather than a copy of every record:
// reading is through const references, and a piece is copied only when it is
// changed through edit() while another copy still holds it. A record once
// put in the list is changed only through edit(), so what one copy changes
// no other copy sees.
class EquipList {
  using Slots = std::vector<std::shared_ptr<util::Json>>;

 public:
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = util::Json;
    using difference_type = std::ptrdiff_t;
    using pointer = const util::Json*;
    using reference = const util::Json&;
    const_iterator() = default;
    explicit const_iterator(Slots::const_iterator at) : at_(at) {}
    const util::Json& operator*() const { return **at_; }
    const util::Json* operator->() const { return at_->get(); }
    const_iterator& operator++() {
      ++at_;
      return *this;
    }
    const_iterator operator++(int) { return const_iterator(at_++); }
    bool operator==(const const_iterator& o) const { return at_ == o.at_; }
    bool operator!=(const const_iterator& o) const { return at_ != o.at_; }

   private:
    Slots::const_iterator at_;
  };

  EquipList() = default;
  // From a JSON array of records (anything else gives an empty list).
  static EquipList fromJson(const util::Json& records);
  util::Json toJson() const;

  size_t size() const { return slots_.size(); }
  bool empty() const { return slots_.empty(); }
  const_iterator begin() const { return const_iterator(slots_.begin()); }
  const_iterator end() const { return const_iterator(slots_.end()); }
  const util::Json& operator[](size_t i) const { return *slots_[i]; }
  // The piece at i to change: this list's own record (copied first when
  // another list shares it).
  util::Json& edit(size_t i);
  void push_back(util::Json record);
  void erase(size_t i) { slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i)); }
  void clear() { slots_.clear(); }
  // Takes out every piece `drop` is true for, keeping the others' order.
  template <class Pred>
  void removeIf(Pred drop) {
    std::erase_if(slots_, [&drop](const std::shared_ptr<util::Json>& s) { return drop(std::as_const(*s)); });
  }
  // Whether the piece at i is the very record `other` holds at j (the same
  // record shared, not merely an equal one).
  bool sameRecord(size_t i, const EquipList& other, size_t j) const {
    return slots_[i] == other.slots_[j];
  }

  friend bool operator==(const EquipList& a, const EquipList& b);

 private:
  Slots slots_;
};

struct Bag {
  EquipList equips;                         // EquipRecords
  std::map<long long, long long> items;     // item id -> count (never below 0)
  util::Json timed = util::Json::array();   // TimedItems
  util::Json buffs = util::Json::array();   // UserBuffs
  std::string skills;                       // learnt skill ids, comma list
  long long nextEid = 1;

  long long count(long long itemId) const;
  void add(long long itemId, long long n);  // a negative n takes away, never below 0
  long long unwornCount() const;
};

// The player's bag; a hero without one gets the starting set (saved at once).
// A player without a hero (job 0) has an empty bag that is not saved.
Bag loadBag(State& state, long long uid, const util::Json& record, const ServerContext& server);
void saveBag(State& state, long long uid, const Bag& bag);

// A new piece of model `model` (a cfg_equip row) of grade `star` (0-4), with
// the next instance id of the bag.
util::Json makeEquip(const util::Json& model, int star, Bag& bag, std::mt19937& rng);
// A random model fit for the job, of the highest level step up to `maxLevel`.
const util::Json* dropModel(const ServerContext& server, long long job, long long maxLevel,
                            std::mt19937& rng);

// The bag as getBag answers it, [1, EquipRecords, ItemRecords, TimedItems],
// as JSON text: the pieces' texts are those kept beside the stored bag, not
// dumped again (the same text a dump of the value gives).
std::string bagResultText(State& state, long long uid, const util::Json& record, const ServerContext& server);

// The item stacks as a list of ItemRecord {itemid, count}.
util::Json itemRecords(const Bag& bag);
// Property id -> value summed over the pieces one wearer wears (1 the hero,
// else a partner's id): the main properties at their enhanced value, and the
// extra properties.
std::map<long long, double> wornPropsOf(const Bag& bag, long long wearer);
std::map<long long, double> wornProps(const Bag& bag);
// wornProps(bag) for the bag of player `uid`: when `bag` holds the very
// pieces of the bag the state keeps (a handler's copy not changed since its
// load), the totals kept beside it, summed once and kept while the worn set
// stays (a battle's drops go in unworn); else summed afresh.
std::map<long long, double> heroWornProps(State& state, long long uid, const Bag& bag);
// bag.unwornCount() for the bag of player `uid`, the count kept beside the
// stored bag when `bag` holds its very pieces (as heroWornProps).
long long unwornCount(State& state, long long uid, const Bag& bag);
// The enhanced value of a base value at grade `star` and enhancement `uplv`,
// cut down to a whole number (the client's detail text shows the same).
double enhancedValue(double base, long long star, long long uplv);
// The piece of the bag with that instance id, to change (see EquipList::edit);
// null when there is none.
util::Json* findEquip(Bag& bag, long long eid);
// Its place in bag.equips; npos when there is none.
size_t equipIndex(const Bag& bag, long long eid);
// The worn totals as a PropString "pid|value,...".
std::string propString(const std::map<long long, double>& props);

// The hero's fighting figures, from level, job and worn set.
struct FighterStats {
  std::string name;
  long long level = 1, job = 0, sex = 1, senior = 0;
  long long hp = 1, mp = 0;
  long long minDamage = 1, maxDamage = 1, defence = 0;
  int hit = 90, dodge = 5, crit = 5;  // percent
  std::vector<long long> skills;      // skill ids the fighter may cast
  std::string picindex;
  bool boss = false;
};
// With what the hero's progression kept in the record adds: the element
// levels and the chosen class skills.
FighterStats heroStats(const util::Json& record, const Bag& bag);
// The same from the worn totals (wornProps of the bag) already summed: a
// battle sums them once for the fight and the combat power it saves.
FighterStats heroStats(const util::Json& record, const Bag& bag, const std::map<long long, double>& worn);
// The four element levels (0-25 each) of a record.
std::array<long long, 4> elementLevels(const util::Json& record);
// Combat power as the player record reports it (`zhanli`).
long long combatPower(const FighterStats& s);

}  // namespace devserver
