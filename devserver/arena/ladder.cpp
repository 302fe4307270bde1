// The arena's ladder and its hub ("getPvpNew", "getpvp", "getMyPktime",
// "cleanMyPktime", "buyPvp"), the honour shop ("getHonorShop",
// "buyHonorShop", "resetHonorShop"), stored duels ("getFriendBattleLog",
// "mailToFriendBattleLog"), another player's card ("getPvpDetail",
// "reqFriend") and the top lists ("TopTop", "TopZhanLi", ...).
#include <algorithm>
#include <random>

#include "devserver/arena/arena_state.h"
#include "devserver/arena/seasons.h"
#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {

namespace {

const char* const kMsgNoHonour = "명예가 부족합니다.";
const char* const kMsgSoldOut = "이미 구매한 상품입니다.";
const char* const kMsgNoGoods = "판매하지 않는 상품입니다.";
const char* const kMsgMailed = "이미 발송한 전투 결과입니다.";
const char* const kMsgNoPlayer = "플레이어를 찾을 수 없습니다.";
const char* const kMsgSelf = "자신에게 친구 신청을 할 수 없습니다.";
const char* const kMsgAsked = "이미 친구 신청을 보냈습니다.";
const char* const kMsgNpcFriend = "NPC에게는 친구 신청을 할 수 없습니다.";
// The level in this text repeats the limit tested in getPvpNew; the two must change together.
const char* const kMsgCrossClosed = "서버대전은 캐릭터 90레벨부터 참가할 수 있습니다.";

// The item number under which honour lies in the bag. placeAwards() writes the same 7 as a
// literal, so a change here must be made there too.
constexpr long long kHonour = 7;
// An offer's code is item * 100000 + serial. Code 4100123 is item 41 with serial 123, and dividing
// by the base gives the item back.
constexpr long long kGoodsBase = 100000;
constexpr size_t kStock = 6;

const char* const kNpcNames[] = {"검은기사", "붉은매", "은빛늑대", "푸른마녀",
                                 "황금사자", "그림자", "폭풍검",   "서리여우"};

// The common public row of a hero, used by the opponents, the top lists, the player card and
// friend requests. Guild name and signature appear only when they are not empty, so a reader must
// accept rows without them.
util::Json playerRow(const util::Json& r) {
  util::Json row = {{"uid", num(r, "uid")},      {"uname", util::toText(util::field(r, "uname"))},
                    {"ulv", num(r, "ulv")},      {"ujob", num(r, "ujob")},
                    {"sex", num(r, "sex")},      {"senior", num(r, "senior")},
                    {"zhanli", num(r, "zhanli")}};
  const std::string cname = util::toText(util::field(r, "cname"));
  if (!cname.empty()) row["cname"] = cname;
  const std::string sig = util::toText(util::field(r, "sig"));
  if (!sig.empty()) row["sig"] = sig;
  return row;
}

// ------------------------------------------------------------------ arena

util::Json ownState(CommandContext& c) {
  // ensurePlaced() also writes: a player not yet on the ladder is appended to it and saved, so
  // even looking at the arena gives a place.
  const long long place = ensurePlaced(c.state, c.uid);
  return {{"index", place}, {"pkleft", arenaWaitLeft(c)}, {"awards", placeAwards(place)}};
}

// Three heroes of better places, drawn from the ten above.
util::Json opponents(CommandContext& c) {
  // The player must already be on the ladder. With place 0 the first loop would find nobody and
  // the list would fill from the top instead.
  std::vector<long long> ladder = loadLadder(c.state);
  const long long place = placeOf(ladder, c.uid);
  std::vector<long long> above;
  // Places count from 1 and the vector from 0, hence ladder[p - 1]. Place 25 collects places 15 to
  // 24.
  for (long long p = std::max(1LL, place - 10); p < place; ++p) above.push_back(ladder[p - 1]);
  // Applies to places 1 to 3, which have fewer than three better ones. Place 2 takes place 1 and
  // then, from below, places 3 and 4.
  if (above.size() < 3)  // the first places meet each other
    for (long long p = place + 1; p <= static_cast<long long>(ladder.size()) && above.size() < 3; ++p)
      above.push_back(ladder[p - 1]);
  // Shuffling before the cut makes the choice random; the sort afterwards only restores ladder
  // order among the three chosen.
  std::shuffle(above.begin(), above.end(), c.rng);
  above.resize(std::min<size_t>(above.size(), 3));
  std::sort(above.begin(), above.end(),
            [&](long long a, long long b) { return placeOf(ladder, a) < placeOf(ladder, b); });
  util::Json list = util::Json::array();
  for (long long uid : above) {
    auto r = anyPlayer(c, uid);
    // A ladder entry whose hero cannot be found is skipped, not replaced, so the list can hold
    // fewer than three.
    if (!r) continue;
    util::Json row = playerRow(*r);
    row.erase("sig");
    row["index"] = placeOf(ladder, uid);
    row["awards"] = placeAwards(placeOf(ladder, uid));
    list.push_back(row);
  }
  return list;
}

util::Json getpvp(CommandContext& c) {
  // Must stay a separate step before the reply is built. It saves a newcomer's place, and
  // opponents() then loads a ladder that contains the player.
  util::Json my = ownState(c);
  return util::Json::array({1, opponents(c), my});
}

util::Json getPvpNew(CommandContext& c) {
  // Built before the level test because both replies carry the normal arena part; below level 90
  // the leading 2 and the text take the place of the cross-server record.
  util::Json arena = getpvp(c);
  auto r = c.state.player(c.uid).value_or(util::Json::object());
  if (num(r, "ulv") < 90) return util::Json::array({2, kMsgCrossClosed, arena});
  util::Json cb = crossBattleInfo(c.state, c.server.nowSeconds(), c.uid);
  return util::Json::array({1, cb, arena});
}

util::Json getMyPktime(CommandContext& c) { return util::Json::array({1, {{"pkleft", arenaWaitLeft(c)}}}); }

util::Json cleanMyPktime(CommandContext& c) {
  // Tested before the gems, so a player who has no wait is not charged.
  if (arenaWaitLeft(c) <= 0) return declined(kMsgNoWait);
  Player p = loadHero(c);
  // Takes the gems from the loaded copy only. A refusal returns before savePlayerAndBag(), so
  // nothing is stored.
  if (!spendGems(p.record, kArenaSkipPrice, c.server)) return declined(kMsgNoGems);
  savePlayerAndBag(c, p);
  // A zero end time always lies in the past, and arenaWaitLeft() turns that into 0 seconds left.
  c.state.setData(c.uid, "pvpstate", util::Json({{"waitUntil", 0}}).dump());
  return util::Json::array({1});
}

util::Json buyPvp(CommandContext& c) {
  Player p = loadHero(c);
  if (!spendGems(p.record, kArenaSkipPrice, c.server)) return declined(kMsgNoGems);
  // Raises the player's challenge counter and leaves a running wait alone; ending the wait is
  // cleanMyPktime's work at the same price.
  p.record["pvp"] = num(p.record, "pvp") + 1;
  savePlayerAndBag(c, p);
  return util::Json::array({1, makeUinfo(p.record, c.server)});
}

// ------------------------------------------------------------------ honour shop

long long honourPrice(long long item) {
  // Each item that deal() can draw needs a price here. An item missing from the list would fall to
  // the default and be sold for 0 honour.
  switch (item) {
    case 4: return 200;
    case 11: return 300;
    case 12: return 30;
    case 13: return 300;
    case 41: return 50;
    case 42: return 150;
    case 43: return 400;
    default: return 0;
  }
}

// n is the number of the refresh about to be bought, counted from 1: the first costs 10, the
// second and third 30, the fourth to sixth 80, and later ones 150.
long long refreshPrice(long long n) { return n <= 1 ? 10 : n <= 3 ? 30 : n <= 6 ? 80 : 150; }

// goods holds the codes on offer, buys those of them already sold, and reset the paid refreshes
// made on the server day in day.
struct Stock {
  std::vector<long long> goods, buys;
  long long reset = 0, day = 0;
};

// Writes codes as comma-separated text, such as "400017,1200005"; codes() reads it back, so the
// two must keep the same separator.
std::string joined(const std::vector<long long>& v) {
  std::string s;
  for (long long x : v) s += (s.empty() ? "" : ",") + std::to_string(x);
  return s;
}

// Parts that read as zero are dropped, which costs no real offer: the smallest code deal() can
// make is 400001.
std::vector<long long> codes(const util::Json& v) {
  std::vector<long long> out;
  for (const auto& part : util::split(util::toText(v), ","))
    if (long long x = util::toInt(util::Json(part))) out.push_back(x);
  return out;
}

// Replaces the offers and forgets the sales, but leaves reset and day alone and stores nothing.
// Callers set the counter themselves and then call saveStock().
void deal(CommandContext& c, Stock& s) {
  static const long long items[] = {4, 11, 12, 13, 41, 42, 43};
  s.goods.clear();
  s.buys.clear();
  std::uniform_int_distribution<size_t> pick(0, std::size(items) - 1);
  std::uniform_int_distribution<long long> serial(1, kGoodsBase - 1);
  // Items are drawn independently, so one item can appear in several offers, and the serial tells
  // them apart. The serial stays below the base and so never spills into the item number: item 12
  // with serial 345 gives 1200345.
  for (size_t i = 0; i < kStock; ++i) s.goods.push_back(items[pick(c.rng)] * kGoodsBase + serial(c.rng));
}

// May change what it loads, through the new day or a fresh deal, but does not save. A caller that
// shows the stock must store it, or the next load could deal different codes.
Stock loadStock(CommandContext& c) {
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, "honorshop").value_or("{}"));
  Stock s{codes(util::field(j, "goods")), codes(util::field(j, "buys")), num(j, "reset"), num(j, "day")};
  const long long today = serverToday(c);
  if (s.day != today) {  // the paid refreshes count anew every day
    s.day = today;
    s.reset = 0;
  }
  // A sold-out stock is replaced at the next load, not during the last purchase. A new day alone
  // resets the price count and keeps the offers.
  if (s.goods.empty() || s.buys.size() >= s.goods.size()) deal(c, s);
  return s;
}

// The client's view of the stock. The day is left out here and added by saveStock() for the stored
// record only.
util::Json stockRecord(const Stock& s) {
  return {{"goods", joined(s.goods)}, {"buys", joined(s.buys)}, {"reset", s.reset}};
}

void saveStock(CommandContext& c, const Stock& s) {
  util::Json j = stockRecord(s);
  j["day"] = s.day;
  c.state.setData(c.uid, "honorshop", j.dump());
}

util::Json getHonorShop(CommandContext& c) {
  Stock s = loadStock(c);
  // Saved even though this is a read, so that a code the client sees here is still found by
  // buyHonorShop.
  saveStock(c, s);
  return util::Json::array({1, stockRecord(s)});
}

util::Json buyHonorShop(CommandContext& c) {
  const long long code = c.args.whole(1);
  Stock s = loadStock(c);
  // The code comes from the client, so it must be in the player's own stock before its item and
  // price are derived from it.
  if (std::find(s.goods.begin(), s.goods.end(), code) == s.goods.end()) return declined(kMsgNoGoods);
  if (std::find(s.buys.begin(), s.buys.end(), code) != s.buys.end()) return declined(kMsgSoldOut);
  // For code 1100042 the division gives item 11 and so a price of 300; the serial plays no part in
  // the price.
  const long long item = code / kGoodsBase, price = honourPrice(item);
  Player p = loadHero(c);
  if (p.bag.count(kHonour) < price) return declined(kMsgNoHonour);
  p.bag.add(kHonour, -price);
  p.bag.add(item, 1);
  // Marks this one offer as sold. Another offer of the same item has its own serial and can still
  // be bought.
  s.buys.push_back(code);
  savePlayerAndBag(c, p);
  saveStock(c, s);
  return util::Json::array({1, {{"itemid", item}, {"count", 1}, {"price", price}, {"buyeid", code}}});
}

util::Json resetHonorShop(CommandContext& c) {
  Stock s = loadStock(c);
  // reset counts refreshes already paid, so the next one is reset + 1. With two made today,
  // refreshPrice(3) asks 30 honour.
  const long long price = refreshPrice(s.reset + 1);
  Player p = loadHero(c);
  if (p.bag.count(kHonour) < price) return declined(kMsgNoHonour);
  p.bag.add(kHonour, -price);
  ++s.reset;
  deal(c, s);
  savePlayerAndBag(c, p);
  saveStock(c, s);
  return util::Json::array({1, stockRecord(s)});
}

// ------------------------------------------------------------------ stored duels

util::Json storedLog(CommandContext& c, long long id) {
  // An id of zero or below, an absent log and unreadable text all end as a value that is not an
  // array, so callers need only the is_array() test.
  auto text = id > 0 ? c.state.data(0, "battlelog:" + std::to_string(id)) : std::nullopt;
  return text ? util::parseOrDiscarded(*text) : util::Json();
}

util::Json getFriendBattleLog(CommandContext& c) {
  util::Json log = storedLog(c, c.args.whole(1));
  if (!log.is_array()) return declined(kMsgNoLog);
  return util::Json::array({1, log});
}

// [friend uid, logid]: the duel's result goes to the friend's mail once.
util::Json mailToFriendBattleLog(CommandContext& c) {
  const long long friendUid = c.args.whole(1), id = c.args.whole(2);
  if (!storedLog(c, id).is_array()) return declined(kMsgNoLog);
  if (!c.state.player(friendUid)) return declined(kMsgNoPlayer);
  // The mark belongs to the duel, not to the friend: after one mailing, the same log is refused
  // for any other friend too.
  const std::string key = "battlelog-mailed:" + std::to_string(id);
  if (c.state.data(0, key)) return declined(kMsgMailed);
  util::Json mails = util::parseOrDiscarded(c.state.data(friendUid, "battlemail").value_or("[]"));
  // A stored value that is not a list is replaced by an empty one, since push_back below needs an
  // array.
  if (!mails.is_array()) mails = util::Json::array();
  // The mail does not carry the duel itself; its count field holds the log's id, by which
  // getFriendBattleLog can fetch it.
  mails.push_back({{"type", 4}, {"from", c.uid}, {"count", id}, {"ts", c.server.nowSeconds()}});
  c.state.setData(friendUid, "battlemail", mails.dump());
  // Written after the mail is stored. Only the presence of this key is tested; its value records
  // who sent the log.
  c.state.setData(0, key, std::to_string(c.uid));
  return util::Json::array({1});
}

// ------------------------------------------------------------------ another player

util::Json getPvpDetail(CommandContext& c) {
  const long long uid = c.args.whole(1);
  auto r = anyPlayer(c, uid);
  if (!r) return declined(kMsgNoPlayer);
  util::Json info = playerRow(*r);
  // playerRow() leaves out an empty guild name, but this reply always carries the field, so it is
  // set again without the test.
  info["cname"] = util::toText(util::field(*r, "cname"));
  info["nowchid"] = num(*r, "nowchid");
  info["seniorstar"] = num(*r, "seniorstar");
  // Ids below 10000 are arena NPCs, which have no bag. They get null for the summary and an empty
  // list of worn pieces.
  if (uid < 10000) return util::Json::array({1, info, nullptr, util::Json::array()});
  Bag bag = loadBag(c.state, uid, *r, c.server);
  util::Json summary = {{"ep", propString(wornPropsOf(bag, 1))},
                        {"skill", bag.skills},
                        {"research", ""},
                        {"seniorskill", ""},
                        {"element", ""}};
  util::Json worn = util::Json::array();
  // Only pieces marked as worn by number 1 are listed, the same number that wornPropsOf() gets for
  // the summary above.
  for (const auto& e : bag.equips)
    if (num(e, "euser") == 1) worn.push_back(e);
  return util::Json::array({1, info, summary, worn});
}

util::Json reqFriend(CommandContext& c) {
  const long long uid = c.args.whole(1);
  if (uid == c.uid) return declined(kMsgSelf);
  if (uid < 10000) return declined(kMsgNpcFriend);
  if (!c.state.player(uid)) return declined(kMsgNoPlayer);
  util::Json list = util::parseOrDiscarded(c.state.data(uid, "friendreq").value_or("[]"));
  if (!list.is_array()) list = util::Json::array();
  // One open request per sender: a second is refused as long as the first remains in the other
  // player's list.
  for (const auto& q : list)
    if (num(q, "uid") == c.uid) return declined(kMsgAsked);
  // The request keeps a copy of the sender's row as it is now; a later change of level or power
  // does not reach it.
  auto me = c.state.player(c.uid).value_or(util::Json::object());
  util::Json asked = playerRow(me);
  asked["ts"] = c.server.nowSeconds();  // the friend list shows how long a request has waited
  list.push_back(asked);
  c.state.setData(uid, "friendreq", list.dump());
  return util::Json::array({1});
}

// ------------------------------------------------------------------ top lists

std::vector<util::Json> heroesBy(CommandContext& c, long long job, const char* key) {
  // Job 0 selects all heroes. The list is returned whole, not cut to 20, because ownPosition()
  // must search beyond the part that is shown.
  std::vector<util::Json> rows;
  for (auto& r : allHeroes(c.state))
    if (job == 0 || num(r, "ujob") == job) rows.push_back(r);
  // Sorts from the highest value down. Being stable, it keeps heroes with equal values in the
  // order allHeroes() gave them, so ties do not change places between calls on the same data.
  std::stable_sort(rows.begin(), rows.end(), [key](const util::Json& a, const util::Json& b) {
    return util::toNumber(util::field(a, key)) > util::toNumber(util::field(b, key));
  });
  return rows;
}

util::Json top20(const std::vector<util::Json>& rows, bool withExp) {
  util::Json out = util::Json::array();
  for (size_t i = 0; i < rows.size() && i < 20; ++i) {
    util::Json row = playerRow(rows[i]);
    // The experience list shows exp in place of combat power. It is read from the full record
    // because playerRow() does not copy it.
    if (withExp) {
      row.erase("zhanli");
      row["exp"] = util::toNumber(util::field(rows[i], "uexp"));
    }
    out.push_back(row);
  }
  return out;
}

// Counts from 1 over the whole list, so the answer can be above 20. It is 0 when the player is not
// in it, as for a record without a job, which allHeroes() skips.
long long ownPosition(CommandContext& c, const std::vector<util::Json>& rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    if (num(rows[i], "uid") == c.uid) return static_cast<long long>(i + 1);
  return 0;
}

util::Json arenaTop(CommandContext& c) {
  std::vector<long long> ladder = loadLadder(c.state);
  util::Json out = util::Json::array();
  for (size_t i = 0; i < ladder.size() && out.size() < 20; ++i) {
    auto r = anyPlayer(c, ladder[i]);
    if (!r) continue;
    util::Json row = playerRow(*r);
    // The index is the ladder place, not the row number. If the hero on place 3 cannot be found,
    // the rows carry 1, 2, 4 and so on, and the list still fills up to 20.
    row["index"] = static_cast<long long>(i + 1);
    out.push_back(row);
  }
  return out;
}

util::Json byJob(CommandContext& c, long long job) {
  return util::Json::array({1, top20(heroesBy(c, job, "zhanli"), false)});
}
util::Json TopZhanLi(CommandContext& c) {
  auto rows = heroesBy(c, 0, "zhanli");
  return util::Json::array({1, top20(rows, false), ownPosition(c, rows)});
}
util::Json TopZhanShi(CommandContext& c) { return byJob(c, 1); }
util::Json TopLieRen(CommandContext& c) { return byJob(c, 2); }
util::Json TopFaShi(CommandContext& c) { return byJob(c, 3); }
util::Json TopUlv(CommandContext& c) {
  // Ranked by total experience, not by the level field, so heroes of the same level are still told
  // apart.
  auto rows = heroesBy(c, 0, "uexp");
  return util::Json::array({1, top20(rows, true), ownPosition(c, rows)});
}
util::Json getPvprank(CommandContext& c) { return util::Json::array({1, arenaTop(c)}); }
// The local server keeps no guilds of its own beyond the player's record: no guild list.
util::Json TopClub(CommandContext&) { return util::Json::array({1, util::Json::array()}); }

util::Json TopTop(CommandContext& c) {
  auto first = [](const util::Json& list) {
    return list.empty() ? util::Json::array() : util::Json::array({list[0]});
  };
  // The slots are read by position, so a list without a leader must remain as an empty array. The
  // sixth, for guilds, is always empty, in line with TopClub.
  util::Json lists = util::Json::array(
      {first(top20(heroesBy(c, 0, "zhanli"), false)), first(top20(heroesBy(c, 1, "zhanli"), false)),
       first(top20(heroesBy(c, 2, "zhanli"), false)), first(top20(heroesBy(c, 3, "zhanli"), false)),
       first(arenaTop(c)), util::Json::array(), first(top20(heroesBy(c, 0, "uexp"), true))});
  return util::Json::array({1, lists});
}

}  // namespace

// ------------------------------------------------------------------ shared

std::optional<util::Json> npcRecord(long long uid) {
  // NPCs are computed from the id and not stored, so the same id always gives the same hero. NPC 1
  // has job 1, level 98 and power 60 * 98 * 98 / 10 + 500 = 58124. Level falls by 2 per id down to
  // a floor of 5.
  if (uid < 1 || uid > kArenaNpcs) return std::nullopt;
  const long long job = (uid - 1) % 3 + 1;
  const long long level = std::max(5LL, 100 - 2 * uid);
  return util::Json{{"uid", uid},
                    {"uname", std::string(kNpcNames[(uid - 1) % std::size(kNpcNames)]) + std::to_string(uid)},
                    {"ulv", level},
                    {"ujob", job},
                    {"sex", uid % 2 + 1},
                    {"senior", 0},
                    {"zhanli", 60 * level * level / 10 + 500}};
}

// Ids below 10000 go to npcRecord() and the rest to the stored players. A player who has no job
// yet counts as absent, the same rule allHeroes() follows.
std::optional<util::Json> anyPlayer(CommandContext& c, long long uid) {
  if (uid < 10000) return npcRecord(uid);
  auto r = c.state.player(uid);
  if (!r || num(*r, "ujob") == 0) return std::nullopt;
  return r;
}

// The caller's own uid gives nothing, so a player cannot be their own opponent. An NPC is given an
// empty bag, and its stats come from its record alone.
std::optional<FighterStats> arenaFighter(CommandContext& c, long long uid) {
  if (uid == c.uid) return std::nullopt;
  auto r = anyPlayer(c, uid);
  if (!r) return std::nullopt;
  if (uid < 10000) return heroStats(*r, Bag{});
  return heroStats(*r, loadBag(c.state, uid, *r, c.server));
}

std::vector<long long> loadLadder(State& st) {
  util::Json j = util::parseOrDiscarded(st.data(0, "arena").value_or("{}"));
  std::vector<long long> out;
  const util::Json& l = util::field(j, "ladder");
  if (l.is_array())
    for (const auto& v : l) out.push_back(util::toInt(v));
  // An empty or unreadable ladder becomes the NPCs in id order, so NPC 1 holds place 1. This
  // default is not stored here; ensurePlaced() does that.
  if (out.empty())
    for (long long uid = 1; uid <= kArenaNpcs; ++uid) out.push_back(uid);
  return out;
}

void saveLadder(State& st, const std::vector<long long>& ladder) {
  st.setData(0, "arena", util::Json({{"ladder", ladder}}).dump());
}

// Returns 0 for a uid that is not on the ladder. Test for it before using the result as
// ladder[place - 1].
long long placeOf(const std::vector<long long>& ladder, long long uid) {
  auto it = std::find(ladder.begin(), ladder.end(), uid);
  return it == ladder.end() ? 0 : static_cast<long long>(it - ladder.begin()) + 1;
}

long long ensurePlaced(State& st, long long uid) {
  std::vector<long long> ladder = loadLadder(st);
  long long place = placeOf(ladder, uid);
  if (place == 0) {
    // A newcomer starts at the last place. On a fresh ladder the first player stands directly
    // behind all the NPCs.
    ladder.push_back(uid);
    place = static_cast<long long>(ladder.size());
  }
  // Saved even when the player already had a place.
  saveLadder(st, ladder);
  return place;
}

util::Json placeAwards(long long place) {
  // Places count from 1. Place 1 earns 100 honour and 49000 gold, place 10 earns 82 and 40000.
  // From place 49 on both floors hold: 5 honour and 1000 gold.
  const long long honour = std::max(5LL, 100 - 2 * (place - 1));
  const long long gold = 1000 * std::max(1LL, 50 - place);
  return util::Json::array({{{"itemid", 7}, {"count", honour}}, {{"itemid", 1}, {"count", gold}}});
}

// The end of the wait is stored as an absolute time, so nothing has to count it down; a time
// already past gives 0, not a negative number.
long long arenaWaitLeft(CommandContext& c) {
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, "pvpstate").value_or("{}"));
  return std::max(0LL, num(j, "waitUntil") - c.server.nowSeconds());
}

void startArenaWait(CommandContext& c) {
  c.state.setData(c.uid, "pvpstate", util::Json({{"waitUntil", c.server.nowSeconds() + kArenaWait}}).dump());
}

// refreshDaily() works on a copy that is not saved. It only brings the day number up to date, and
// the player's stored daily counters stay as they were.
long long serverToday(CommandContext& c) {
  util::Json record = c.state.player(c.uid).value_or(util::Json::object());
  refreshDaily(record, c.server);
  return num(record, "day");
}

// Records without a job are left out, so a player who has not finished creating a hero appears in
// none of the power or experience lists.
std::vector<util::Json> allHeroes(State& st) {
  std::vector<util::Json> out;
  for (long long uid : st.allPlayers()) {
    auto r = st.player(uid);
    if (r && num(*r, "ujob") != 0) out.push_back(*r);
  }
  return out;
}

void registerLadderCommands(CommandGroup& g) {
  // Built once because getPvpDetail and reqFriend both register it, and it matches the reply their
  // handlers return for an unknown uid.
  const util::Json noPlayer = declined(kMsgNoPlayer);
  g.add({"getPvpNew",
         getPvpNew,
         {},
         "[1, cross-server record, getpvp reply] from level 90; [2, text, getpvp reply] below"});
  g.add({"getpvp", getpvp, {}, "[1, three opponents of better places, {index, pkleft, awards}]"});
  g.add({"getMyPktime", getMyPktime, {}, "[1, {pkleft}]: seconds until the next challenge"});
  g.add({"cleanMyPktime",
         cleanMyPktime,
         {},
         "[1]: the wait ends for 50 gems; [0, text] without a wait or gems"});
  g.add({"buyPvp", buyPvp, {}, "[1, Uinfo]: one challenge more for 50 gems"});
  g.add({"getHonorShop",
         getHonorShop,
         {},
         "[1, {goods, buys, reset}]: six offers; a bought-out stock is dealt anew"});
  g.add({"buyHonorShop",
         buyHonorShop,
         {whole("goods")},
         "[1, {itemid, count, price, buyeid}]: the offer for its honour (item 7)"});
  g.add({"resetHonorShop",
         resetHonorShop,
         {},
         "[1, new stock]: 10/30/80/150 honour by the day's refresh number"});
  g.add({"getFriendBattleLog",
         getFriendBattleLog,
         {whole("logid")},
         "[1, BattleLog] of a stored duel",
         declined(kMsgNoLog)});
  g.add({"mailToFriendBattleLog",
         mailToFriendBattleLog,
         {whole("fuid"), whole("logid")},
         "[1]: the duel's result mailed to the friend, once per duel",
         declined(kMsgNoLog)});
  g.add({"getPvpDetail",
         getPvpDetail,
         {whole("uid")},
         "[1, player info, {ep, skill, research, seniorskill, element} or null, worn pieces]",
         noPlayer});
  g.add({"reqFriend",
         reqFriend,
         {whole("uid")},
         "[1]: a friend request into that player's `friendreq`",
         noPlayer});
  g.add(
      {"TopTop", TopTop, {}, "[1, seven lists of one leader: power, three jobs, arena, guilds, experience]"});
  g.add({"TopZhanLi", TopZhanLi, {}, "[1, top 20 by combat power, own position]"});
  g.add({"TopZhanShi", TopZhanShi, {}, "[1, top 20 warriors]"});
  g.add({"TopLieRen", TopLieRen, {}, "[1, top 20 hunters]"});
  g.add({"TopFaShi", TopFaShi, {}, "[1, top 20 mages]"});
  g.add({"getPvprank", getPvprank, {}, "[1, the arena's first 20 places with `index`]"});
  g.add({"TopClub", TopClub, {}, "[1, []]: the local server keeps no guild list"});
  g.add({"TopUlv", TopUlv, {}, "[1, top 20 by experience (`exp`), own position]"});
}

}  // namespace devserver
