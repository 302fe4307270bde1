#include "devserver/inventory.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr long long kNoEnchant = 16;
// Hero slots of a full set, in the order the starting set fills them.
const long long kSlots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};

// Grade factor of a piece's main value.
double gradeFactor(int star) { return 1.0 + 0.15 * star; }

util::Json buff(const std::string& name, long long prop, long long value, const std::string& img,
                long long endts) {
  return {{"name", name}, {"num", 1}, {"bpvalue", prop}, {"bvalue", value}, {"imgs", img}, {"endts", endts}};
}

Bag startingBag(const util::Json& record, const ServerContext& server) {
  Bag bag;
  long long uid = num(record, "uid");
  long long job = num(record, "ujob");
  std::mt19937 rng(static_cast<std::uint32_t>(uid * 7919 + 17));
  // The highest level step of the tables the hero's level reaches (the lowest
  // for a new hero), one piece per slot that fits the job.
  long long level = std::max(1LL, num(record, "ulv"));
  long long low = 0, reached = 0;
  for (const util::Json* r : tables::rows(server, "cfg_equip")) {
    long long lv = num(*r, "lv");
    if (lv > 0 && (low == 0 || lv < low)) low = lv;
    if (lv <= level && lv > reached) reached = lv;
  }
  if (reached > 0) low = reached;
  for (long long slot : kSlots) {
    for (const util::Json* r : tables::rows(server, "cfg_equip")) {
      long long ejob = num(*r, "ejob");
      if (num(*r, "lv") != low || num(*r, "etype") != slot || (ejob != 0 && ejob != job)) continue;
      util::Json e = makeEquip(*r, slot == 1 ? 1 : 0, bag, rng);
      e["euser"] = 1;
      bag.equips.push_back(e);
      break;
    }
  }
  // Two spare pieces in the bag, of better grades.
  for (long long slot : {3LL, 14LL}) {
    for (const util::Json* r : tables::rows(server, "cfg_equip")) {
      if (num(*r, "lv") != low || num(*r, "etype") != slot) continue;
      bag.equips.push_back(makeEquip(*r, slot == 3 ? 2 : 1, bag, rng));
      break;
    }
  }
  // Stones, boss tickets, a bronze key and a first gem, where the item table knows them.
  for (auto [id, n] : {std::pair{3LL, 50LL}, {11LL, 2LL}, {21LL, 1LL}, {101LL, 2LL}})
    if (tables::knownItem(server, id) || server.tables.empty()) bag.items[id] = n;
  long long now = server.nowSeconds();
  if (tables::knownItem(server, 71))
    bag.timed.push_back({{"itemid", 71}, {"count", 1}, {"endts", now + 3 * 86400}, {"buffts", 2}});
  bag.buffs.push_back(buff("신규 모험가 경험치 보너스", 23, 5000, "res/item/71.png", now + 2 * 3600));
  bag.skills = std::to_string(job * 100 + 1) + "," + std::to_string(job * 100 + 2);
  return bag;
}

}  // namespace

EquipList EquipList::fromJson(const util::Json& records) {
  EquipList out;
  if (!records.is_array()) return out;
  out.slots_.reserve(records.size());
  for (const util::Json& r : records) out.slots_.push_back(std::make_shared<util::Json>(r));
  return out;
}

util::Json EquipList::toJson() const {
  util::Json out = util::Json::array();
  out.get_ref<util::Json::array_t&>().reserve(slots_.size());
  for (const auto& s : slots_) out.push_back(*s);
  return out;
}

util::Json& EquipList::edit(size_t i) {
  std::shared_ptr<util::Json>& s = slots_[i];
  if (s.use_count() > 1) s = std::make_shared<util::Json>(*s);
  return *s;
}

void EquipList::push_back(util::Json record) { slots_.push_back(std::make_shared<util::Json>(std::move(record))); }

bool operator==(const EquipList& a, const EquipList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a.slots_[i] != b.slots_[i] && *a.slots_[i] != *b.slots_[i]) return false;
  return true;
}

long long Bag::count(long long itemId) const {
  auto it = items.find(itemId);
  return it == items.end() ? 0 : it->second;
}

void Bag::add(long long itemId, long long n) {
  long long v = std::max(0LL, count(itemId) + n);
  if (v == 0)
    items.erase(itemId);
  else
    items[itemId] = v;
}

long long Bag::unwornCount() const {
  long long n = 0;
  for (const util::Json& e : equips)
    if (num(e, "euser") == 0) ++n;
  return n;
}

util::Json makeEquip(const util::Json& model, int star, Bag& bag, std::mt19937& rng) {
  auto pick = [&](long long lo, long long hi) {
    if (hi < lo) hi = lo;
    return std::uniform_int_distribution<long long>(lo, hi)(rng);
  };
  long long p1 = num(model, "p1"), p2 = num(model, "p2");
  long long p1min = num(model, "p1min"), p1max = num(model, "p1max"), p2min = num(model, "p2min");
  double f = gradeFactor(star);
  long long p1value = static_cast<long long>(std::floor(pick(p1min, p1max) * f));
  long long p2value = 0;
  if (p2 != 0)
    p2value =
        std::max(p1value + 1, static_cast<long long>(std::floor(pick(p2min, p2min + (p1max - p1min)) * f)));
  // Better grades carry extra properties: one per grade, from the four main attributes.
  std::string pstr;
  for (int i = 0; i < star; ++i) {
    long long pid = pick(1, 4);
    long long v = std::max(1LL, (num(model, "lv") + 5) * pick(1, 3));
    pstr += (pstr.empty() ? "" : ",") + std::to_string(pid) + "|" + std::to_string(v);
  }
  long long eid = bag.nextEid++;
  return {{"eid", eid},
          {"ceid", num(model, "eid")},
          {"etype", num(model, "etype")},
          {"euser", 0},
          {"ejob", num(model, "ejob")},
          {"lv", num(model, "lv")},
          {"star", star},
          {"uplv", 0},
          {"p1", p1},
          {"p1value", p1value},
          {"p2", p2},
          {"p2value", p2value},
          {"pstr", pstr},
          {"pstrmelt", ""},
          {"sock", star >= 2 ? 1 : 0},
          {"gemstr", star >= 2 ? "0" : ""},
          {"lock", 0},
          {"encp", kNoEnchant},
          {"enclv", 0},
          {"advp", 0},
          {"advlv", 0},
          {"advexp", 0},
          {"issuit", 0}};
}

const util::Json* dropModel(const ServerContext& server, long long job, long long maxLevel,
                            std::mt19937& rng) {
  const std::vector<const util::Json*>& fit = tables::dropModels(server, job, maxLevel);
  if (fit.empty()) return nullptr;
  return fit[std::uniform_int_distribution<size_t>(0, fit.size() - 1)(rng)];
}

namespace {

// The bag as the state holds it, kept for the session beside its text: a
// load is a copy instead of a parse, and a save compares and writes only when
// something changed, dumping only the pieces that did.
struct KeptBag {
  Bag bag;
  std::vector<std::string> equipTexts;  // the text of each piece of bag.equips, in order
  size_t storedSize = 0;                // the length of the text the table holds (0: none yet)
  // The hero's worn totals (wornProps of bag), once summed; dropped when the
  // pieces change other than by unworn pieces added at the end.
  std::optional<std::map<long long, double>> heroWorn;
  // The count of unworn pieces of bag, once counted; followed as pieces are
  // added at the end, dropped at any other change of the pieces.
  std::optional<long long> unworn;
};

// The record's text, written so that a save SQLite can do in place touches
// only the pages that changed. SQLite rewrites a stored value of the same
// length in place, writing (and journalling) just the pages whose bytes
// differ, while a value of another length is written whole: every overflow
// page of a 26 KB bag, for one piece a battle adds. So the pieces come first
// (a battle's drops go at their end, leaving the bytes before them as they
// were), the short members after them, and the text is filled out with
// spaces to a length kept from save to save (`storedSize`), grown with room
// to spare when the bag outgrows it and cut back when the bag has shrunk to
// less than half of it. It is the same record to any reader of JSON: the
// members' order is not part of it, and trailing spaces are allowed.
std::string bagText(KeptBag& k) {
  util::Json items = util::Json::object();
  for (const auto& [id, n] : k.bag.items) items[std::to_string(id)] = n;
  size_t size = 128;
  for (const std::string& t : k.equipTexts) size += t.size() + 1;
  std::string out;
  out.reserve(std::max(size, k.storedSize));
  out += "{\"equips\":[";
  for (size_t i = 0; i < k.equipTexts.size(); ++i) {
    if (i > 0) out += ',';
    out += k.equipTexts[i];
  }
  out += "],\"buffs\":";
  out += k.bag.buffs.dump();
  out += ",\"items\":";
  out += items.dump();
  out += ",\"nextEid\":";
  out += std::to_string(k.bag.nextEid);
  out += ",\"skills\":";
  out += util::Json(k.bag.skills).dump();
  out += ",\"timed\":";
  out += k.bag.timed.dump();
  out += '}';
  if (out.size() > k.storedSize || out.size() < k.storedSize / 2) {
    constexpr size_t kStep = 1024;
    const size_t room = std::max<size_t>(2 * kStep, out.size() / 4);
    k.storedSize = (out.size() + room + kStep - 1) / kStep * kStep;
  }
  out.append(k.storedSize - out.size(), ' ');
  return out;
}

std::shared_ptr<KeptBag> keptCopy(const Bag& bag) {
  auto k = std::make_shared<KeptBag>();
  k->bag = bag;
  k->equipTexts.reserve(bag.equips.size());
  for (const util::Json& e : bag.equips) k->equipTexts.push_back(e.dump());
  return k;
}

// Brings the kept bag to `bag`; false when they were the same. A piece that
// is the kept record itself (the handler read it and did not change it)
// keeps its text; one found equal by its instance id does too.
bool follow(KeptBag& k, const Bag& bag) {
  bool changed = false;
  Bag& was = k.bag;
  const size_t n = bag.equips.size();
  bool same = was.equips.size() == n;
  for (size_t i = 0; same && i < n; ++i) same = bag.equips.sameRecord(i, was.equips, i);
  // Pieces only added after the kept ones (a battle's drops): their texts are new.
  bool appended = !same && was.equips.size() < n;
  for (size_t i = 0; appended && i < was.equips.size(); ++i) appended = bag.equips.sameRecord(i, was.equips, i);
  if (appended) {
    changed = true;
    for (size_t i = was.equips.size(); i < n; ++i) {
      k.equipTexts.push_back(bag.equips[i].dump());
      const long long user = num(bag.equips[i], "euser");
      if (user == 1) k.heroWorn.reset();
      if (user == 0 && k.unworn) ++*k.unworn;
    }
    was.equips = bag.equips;
  } else if (!same) {
    k.heroWorn.reset();
    k.unworn.reset();
    std::unordered_map<long long, size_t> at;
    at.reserve(was.equips.size());
    for (size_t i = 0; i < was.equips.size(); ++i) at.emplace(num(was.equips[i], "eid"), i);
    std::vector<bool> used(was.equips.size(), false);
    std::vector<std::string> texts;
    texts.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const util::Json& e = bag.equips[i];
      auto it = at.find(num(e, "eid"));
      if (it != at.end() && !used[it->second] &&
          (bag.equips.sameRecord(i, was.equips, it->second) || was.equips[it->second] == e)) {
        used[it->second] = true;
        if (it->second != i) changed = true;
        texts.push_back(std::move(k.equipTexts[it->second]));
      } else {
        changed = true;
        texts.push_back(e.dump());
      }
    }
    if (was.equips.size() != n) changed = true;
    // The handler's pieces are kept (shared, not copied) whether or not a
    // record changed, so the next copy of the bag shares them too.
    was.equips = bag.equips;
    k.equipTexts = std::move(texts);
  }
  auto take = [&changed](auto& kept, const auto& now) {
    if (kept == now) return;
    kept = now;
    changed = true;
  };
  take(was.items, bag.items);
  take(was.timed, bag.timed);
  take(was.buffs, bag.buffs);
  take(was.skills, bag.skills);
  take(was.nextEid, bag.nextEid);
  return changed;
}

}  // namespace

Bag loadBag(State& state, long long uid, const util::Json& record, const ServerContext& server) {
  if (std::shared_ptr<KeptBag> kept = state.kept<KeptBag>(uid, "bag")) return kept->bag;
  if (std::shared_ptr<const util::Json> parsed = state.dataJson(uid, "bag")) {
    const util::Json& j = *parsed;
    if (j.is_object()) {
      Bag bag;
      if (j.contains("equips")) bag.equips = EquipList::fromJson(j["equips"]);
      if (j.contains("timed") && j["timed"].is_array()) bag.timed = j["timed"];
      if (j.contains("buffs") && j["buffs"].is_array()) bag.buffs = j["buffs"];
      const util::Json& items = util::field(j, "items");
      if (items.is_object())
        for (auto it = items.begin(); it != items.end(); ++it) {
          long long id = util::toInt(util::Json(it.key()));
          long long n = util::toInt(it.value());
          if (id > 0 && n > 0) bag.items[id] = n;
        }
      bag.skills = util::toText(util::field(j, "skills"));
      bag.nextEid = std::max(1LL, util::toInt(util::field(j, "nextEid")));
      // The bag is kept from now on; the parse is not needed again.
      state.forget(uid, "bag");
      std::shared_ptr<KeptBag> k = keptCopy(bag);
      k->storedSize = state.data(uid, "bag").value_or("").size();
      state.keep(uid, "bag", std::move(k));
      return bag;
    }
    // A damaged bag is kept aside rather than overwritten, and the hero starts over.
    util::logWarn("devserver: the bag of player " + std::to_string(uid) + " is damaged; kept as bag-damaged");
    state.setData(uid, "bag-damaged", state.data(uid, "bag").value_or(""));
  }
  if (num(record, "ujob") == 0) return Bag{};
  Bag bag = startingBag(record, server);
  saveBag(state, uid, bag);
  return bag;
}

void saveBag(State& state, long long uid, const Bag& bag) {
  std::shared_ptr<KeptBag> kept = state.kept<KeptBag>(uid, "bag");
  try {
    if (!kept)
      kept = keptCopy(bag);
    else if (!follow(*kept, bag))
      return;  // the table holds this bag already
    state.setData(uid, "bag", bagText(*kept));
  } catch (...) {
    state.forget(uid, "bag");  // the kept bag went ahead of the table
    throw;
  }
  state.keep(uid, "bag", std::move(kept));
}

std::string bagResultText(State& state, long long uid, const util::Json& record, const ServerContext& server) {
  std::shared_ptr<KeptBag> kept = state.kept<KeptBag>(uid, "bag");
  if (!kept) {
    Bag bag = loadBag(state, uid, record, server);
    kept = state.kept<KeptBag>(uid, "bag");
    if (!kept)  // a bag that is not stored (no hero yet)
      return jsonText(util::Json::array({1, bag.equips.toJson(), itemRecords(bag), bag.timed}));
  }
  size_t size = 64;
  for (const std::string& t : kept->equipTexts) size += t.size() + 1;
  std::string out;
  out.reserve(size);
  out += "[1,[";
  for (size_t i = 0; i < kept->equipTexts.size(); ++i) {
    if (i > 0) out += ',';
    out += kept->equipTexts[i];
  }
  out += "],";
  out += jsonText(itemRecords(kept->bag));
  out += ',';
  out += jsonText(kept->bag.timed);
  out += ']';
  return out;
}

util::Json itemRecords(const Bag& bag) {
  util::Json out = util::Json::array();
  for (const auto& [id, n] : bag.items) out.push_back({{"itemid", id}, {"count", n}});
  return out;
}

double enhancedValue(double base, long long star, long long u) {
  static const double kGrade[] = {0.2, 0.4, 0.6, 0.8, 1.0};
  double f = star >= 0 && star <= 4 ? kGrade[star] : 0;
  long long q = u / 5, r = u % 5;
  double k = 0.1 * u + 0.25 * q * (q - 1) / 2 + 0.05 * q * r;
  return std::floor((1 + k * f) * base);
}

size_t equipIndex(const Bag& bag, long long eid) {
  for (size_t i = 0; i < bag.equips.size(); ++i)
    if (num(bag.equips[i], "eid") == eid) return i;
  return std::string::npos;
}

util::Json* findEquip(Bag& bag, long long eid) {
  const size_t i = equipIndex(bag, eid);
  return i == std::string::npos ? nullptr : &bag.equips.edit(i);
}

std::map<long long, double> wornProps(const Bag& bag) { return wornPropsOf(bag, 1); }

std::map<long long, double> heroWornProps(State& state, long long uid, const Bag& bag) {
  std::shared_ptr<KeptBag> kept = state.kept<KeptBag>(uid, "bag");
  if (!kept || kept->bag.equips.size() != bag.equips.size()) return wornProps(bag);
  for (size_t i = 0; i < bag.equips.size(); ++i)
    if (!bag.equips.sameRecord(i, kept->bag.equips, i)) return wornProps(bag);
  if (!kept->heroWorn) kept->heroWorn = wornProps(kept->bag);
  return *kept->heroWorn;
}

long long unwornCount(State& state, long long uid, const Bag& bag) {
  std::shared_ptr<KeptBag> kept = state.kept<KeptBag>(uid, "bag");
  if (!kept || kept->bag.equips.size() != bag.equips.size()) return bag.unwornCount();
  for (size_t i = 0; i < bag.equips.size(); ++i)
    if (!bag.equips.sameRecord(i, kept->bag.equips, i)) return bag.unwornCount();
  if (!kept->unworn) kept->unworn = kept->bag.unwornCount();
  return *kept->unworn;
}

std::map<long long, double> wornPropsOf(const Bag& bag, long long wearer) {
  std::map<long long, double> p;
  for (const util::Json& e : bag.equips) {
    if (num(e, "euser") != wearer) continue;
    long long star = num(e, "star"), uplv = num(e, "uplv");
    std::map<long long, double> piece;
    if (num(e, "p1") > 0)
      piece[num(e, "p1")] += enhancedValue(util::toNumber(util::field(e, "p1value")), star, uplv);
    if (num(e, "p2") > 0)
      piece[num(e, "p2")] += enhancedValue(util::toNumber(util::field(e, "p2value")), star, uplv);
    for (const std::string& pair : util::split(util::toText(util::field(e, "pstr")), ",")) {
      auto parts = util::split(pair, "|");
      if (parts.size() != 2) continue;
      long long pid = util::toInt(util::Json(parts[0]));
      if (pid > 0) piece[pid] += util::toNumber(util::Json(parts[1]));
    }
    // A saved polish multiplies the piece's value of its property.
    for (const std::string& pair : util::split(util::toText(util::field(e, "pstrmelt")), ",")) {
      auto parts = util::split(pair, "|");
      if (parts.size() != 2) continue;
      auto it = piece.find(util::toInt(util::Json(parts[0])));
      if (it != piece.end()) it->second = std::ceil(it->second * util::toNumber(util::Json(parts[1])));
    }
    for (const auto& [pid, v] : piece) p[pid] += v;
  }
  return p;
}

std::string propString(const std::map<long long, double>& props) {
  std::string out;
  for (const auto& [pid, v] : props)
    out += (out.empty() ? "" : ",") + std::to_string(pid) + "|" + util::numText(v);
  return out;
}

std::array<long long, 4> elementLevels(const util::Json& record) {
  std::array<long long, 4> out{};
  const util::Json& l = util::field(record, "elements");
  for (size_t i = 0; i < 4; ++i) out[i] = l.is_array() && i < l.size() ? std::clamp(util::toInt(l[i]), 0LL, 25LL) : 0;
  return out;
}

namespace {

// What the element levels and the class skills add to the hero's figures.
void addProgressionStats(const util::Json& record, FighterStats& s) {
  auto lv = elementLevels(record);
  s.minDamage += 15 * lv[0];
  s.maxDamage += 15 * lv[0];
  s.defence += 10 * lv[1];
  s.dodge = std::min(40, s.dodge + static_cast<int>(lv[2] / 5));
  s.hp += s.hp * 2 * lv[3] / 100;
  // Each chosen class skill adds to the hero's life, by its grade, doubled at five stars.
  long long doubled = num(record, "seniorstar") >= 5 ? 2 : 1;
  const util::Json& chosen = util::field(record, "seniorskill");
  if (chosen.is_array())
    for (const util::Json& v : chosen) {
      const long long id = util::toInt(v);
      s.hp += 200 * (1 + (id >= 1000 ? id % 10 : 0)) * doubled;
    }
}

}  // namespace

FighterStats heroStats(const util::Json& record, const Bag& bag) { return heroStats(record, bag, wornProps(bag)); }

FighterStats heroStats(const util::Json& record, const Bag& bag, const std::map<long long, double>& p) {
  FighterStats s;
  auto prop = [&](long long id) { return static_cast<long long>(p.count(id) ? p.at(id) : 0); };
  s.name = util::toText(util::field(record, "uname"));
  s.level = std::max(1LL, num(record, "ulv"));
  s.job = num(record, "ujob");
  s.sex = num(record, "sex");
  s.senior = num(record, "senior");
  long long main = s.job >= 1 && s.job <= 3 ? prop(s.job) : 0;
  s.hp = 300 + 60 * s.level + prop(26) + 8 * prop(4);
  s.mp = 60 + 6 * s.level + prop(27);
  long long bonus = main / 2 + 2 * s.level;
  s.minDamage = std::max(1LL, prop(10)) + bonus;
  s.maxDamage = std::max(s.minDamage, prop(11) + bonus);
  s.defence = prop(5) + s.level;
  s.hit = static_cast<int>(std::min(100LL, 90 + prop(7) / 10));
  s.dodge = static_cast<int>(std::min(40LL, 5 + prop(8) / 10));
  s.crit = static_cast<int>(std::min(50LL, 5 + prop(12) / 10));
  for (const std::string& id : util::split(bag.skills, ",")) {
    long long sid = util::toInt(util::Json(id));
    if (sid > 0) s.skills.push_back(sid);
  }
  addProgressionStats(record, s);
  return s;
}

long long combatPower(const FighterStats& s) {
  return s.hp / 5 + s.mp / 5 + (s.minDamage + s.maxDamage) * 2 + s.defence * 3 + s.crit * 10;
}

}  // namespace devserver
