// The faction war. The local server keeps one faction-war world: the three
// factions with their seats, treasuries, economic states and notices, one
// territory under fight, and each player's standing (guild, post, alive or
// dead, revives used today). A player's first request places the player as
// the master of the emperor's guild of the first faction, dead on the
// territory with one revive used, so every screen and dialog has something
// to show and every command something to do ("getClashInfo" serves the
// snapshot the client has no request of its own for). The seat contests
// follow the contest record "grpclash" (contest 1 emperor, 2 vassal; phase
// 2 fights, any other sign-up), which a test may set.
#include <algorithm>

#include "devserver/arena/arena_state.h"
#include "devserver/arena/seasons.h"
#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNotMaster = "제왕 길드의 길드장만 할 수 있습니다.";
const char* const kMsgNoFaction = "진영 정보를 찾을 수 없습니다.";
const char* const kMsgBadState = "잘못된 경제 상태입니다.";
const char* const kMsgAlive = "이미 부활하였습니다.";
const char* const kMsgClaimed = "오늘의 진영 보너스는 이미 받았습니다.";
const char* const kMsgNoBonus = "획득 가능한 보상이 없습니다.";
const char* const kMsgNotSignUp = "지금은 참전 신청 기간이 아닙니다.";
const char* const kMsgNotVassal = "제후 길드만 제왕 쟁탈전에 신청할 수 있습니다.";
const char* const kMsgDefender = "제후 길드는 신청할 수 없습니다.";
const char* const kMsgSigned = "이미 참전 신청을 하였습니다.";
const char* const kMsgNotYourGuild = "길드 정보를 찾을 수 없습니다.";
const char* const kMsgLongNotice = "입력된 글자수가 초과되었습니다.";

// setCidaSign and setCidbSign pass these to chargeGems as their last check, so a refused sign-up
// costs nothing.
constexpr long long kEmperorFee = 500;
constexpr long long kVassalFee = 200;
// Free revives a day by VIP level, and the gems of the paid ones.
long long freeRevives(long long vip) {
  // The ranges cover levels 0 to 15; any other level falls through to 0, and then even the day's
  // first revive is paid.
  if (vip >= 0 && vip <= 3) return 1;
  if (vip >= 4 && vip <= 9) return 2;
  if (vip >= 10 && vip <= 12) return 3;
  if (vip >= 13 && vip <= 15) return 4;
  return 0;
}
// One entry per paid revive in order. setGroupMapState clamps its position to 8, so the ninth and
// later ones stay at 250; the clamp must follow if the ladder changes length.
const long long kReviveCost[] = {30, 50, 80, 100, 100, 150, 200, 250};
// The daily bonus by economic state: gold and enhancement stones.
const long long kPayGold[] = {0, 50000, 100000, 150000};
// Both tables are indexed by the same state, 0 to 3. getGroupCoin clamps the state before the
// lookup and returns early for 0, so the zero entries only keep the index aligned.
const long long kPayStones[] = {0, 5, 10, 15};

// A day number that turns at 22:00 UTC, because two hours are added before the division. Second
// 79199 gives 86399 / 86400 = 0, while second 79200 (22:00) gives 86400 / 86400 = 1.
long long influenceDay(const ServerContext& s) { return (s.nowSeconds() + 2 * 3600) / 86400; }

// Builds one faction in the form the client receives. Fields ending in "a" describe the emperor's
// seat and those ending in "b" the vassal's. Job, sex and level are fixed here; standing()
// overwrites the emperor's for faction 1001. The economic state is text, and setGroupState keeps
// it so.
util::Json faction(long long gid, const char* emperor, const char* eguild, long long cida, const char* vassal,
                   const char* vguild, long long cidb, long long gold, const char* state, long long maps) {
  // The id picks the name: 1001 gives index 0 and 1003 gives index 2. An id below 1001 would make
  // the index negative, so callers must pass 1001 or more.
  static const char* const kNames[] = {"동부 제국", "서남연맹", "중앙집회"};
  return {{"gid", gid},        {"gname", kNames[(gid - 1001) % 3]},
          {"unamea", emperor}, {"ujoba", 1},
          {"usexa", 1},        {"ulva", 62},
          {"cnamea", eguild},  {"cida", cida},
          {"clva", 5},         {"unameb", vassal},
          {"ujobb", 2},        {"usexb", 2},
          {"ulvb", 58},        {"cnameb", vguild},
          {"cidb", cidb},      {"clvb", 4},
          {"gold", gold},      {"state", state},
          {"maps", maps},      {"notice", ""}};
}

// Loads the shared world, stored under player id 0. The same key "influence" under a real uid
// holds that player's standing. When the record is unusable or has no factions, the seed below is
// returned without being stored; it reaches the state only when standing() places a player or a
// command saves its change.
util::Json world(State& st) {
  util::Json w = util::parseOrDiscarded(st.data(0, "influence").value_or("{}"));
  if (w.is_object() && w.contains("factions")) return w;
  util::Json f = util::Json::object();
  // The emperor's name is left blank because standing() writes the player into this seat. State
  // "2" and guild 301 mean the newly placed player can claim a tripled bonus at once.
  f["1001"] = faction(1001, "", "철혈 기사단", 301, "바람검", "새벽 연합", 302, 125000, "2", 3);
  f["1002"] = faction(1002, "붉은매", "화염 군단", 311, "서리꽃", "얼음 성채", 312, 88000, "1", 4);
  f["1003"] = faction(1003, "검은달", "달그림자", 321, "천둥소리", "폭풍 부족", 322, 9000, "0", 1);
  f["1001"]["notice"] = "오늘 저녁 8시 흑철 요새 집결!";
  // The seeded sign-up list holds guilds 302 and 331 but not the player's 301, so the first
  // setCidbSign is not turned away as a duplicate.
  w = {{"factions", f},
       {"map",
        {{"enabled", 1},
         {"mname", "흑철 요새"},
         {"gid", 1002},
         {"gold1001", 32000},
         {"gold1002", 54000},
         {"gold1003", 0},
         {"gname", "요새 수비대"},
         {"glv", 60},
         {"temphp", 85000},
         {"mid", 31},
         {"buff", 15},
         {"isover", ""},
         {"nextts", 3600},
         {"unamea", "붉은매"},
         {"unameb", "서리꽃"}}},
       {"fighters", util::Json::array({{{"uid", 10311},
                                        {"uname", "화염전사"},
                                        {"ulv", 57},
                                        {"ujob", 1},
                                        {"sex", 1},
                                        {"senior", 0},
                                        {"zhanli", 18200},
                                        {"gid", 1002}},
                                       {{"uid", 9001},
                                        {"uname", "철혈궁수"},
                                        {"ulv", 55},
                                        {"ujob", 2},
                                        {"sex", 2},
                                        {"senior", 0},
                                        {"zhanli", 16100},
                                        {"gid", 1001}},
                                       {{"uid", 10322},
                                        {"uname", "달빛마법사"},
                                        {"ulv", 59},
                                        {"ujob", 3},
                                        {"sex", 2},
                                        {"senior", 0},
                                        {"zhanli", 17400},
                                        {"gid", 1003}}})},
       {"log",
        util::Json::array({{{"log", "철혈 기사단이 흑철 요새를 공격했습니다."}, {"ts", "2026-12-28 20:05"}},
                           {{"log", "새벽 연합이 제후 자리를 지켰습니다."}, {"ts", "2026-12-27 21:00"}}})},
       {"signed",
        util::Json::array({{{"cid", 302}, {"name", "새벽 연합"}}, {{"cid", 331}, {"name", "은빛 기사단"}}})}};
  return w;
}
// Replaces the whole world record. A command must therefore load, change and save the same object,
// or it would overwrite changes made to the stored one in between.
void saveWorld(State& st, const util::Json& w) { st.setData(0, "influence", w.dump()); }

// The player's standing; the first request places the player.
util::Json standing(CommandContext& c, util::Json& w) {
  // The world comes in by reference because placing a player changes it. The caller's copy then
  // already holds the new emperor, and a later saveWorld() in the same command does not undo the
  // placement.
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, "influence").value_or("{}"));
  if (s.is_object() && s.contains("gid")) return s;
  auto r = c.state.player(c.uid);
  std::string name = r ? util::toText(util::field(*r, "uname")) : "";
  // A string name is taken as it is and replaces the toText() result, which remains for a name
  // stored as another type.
  if (r && util::field(*r, "uname").is_string()) name = util::field(*r, "uname").get<std::string>();
  // Each player placed takes over these seat fields, so faction 1001 shows the one placed last.
  util::Json& f = w["factions"]["1001"];
  f["unamea"] = name;
  f["ujoba"] = r ? num(*r, "ujob") : 1;
  f["usexa"] = r ? num(*r, "usex") : 1;
  f["ulva"] = r ? num(*r, "ulv") : 1;
  // Rank 1000 is what emperorMaster() and setCidaSign test for. With one revive already used, a
  // VIP 0 player has no free one left and pays 30 gems for the first. Day 0 lies long before any
  // current day number, so the bonus is open.
  s = {{"gid", 1001}, {"cid", 301}, {"state", 1000}, {"gmapstate", 0}, {"gmapbuy", 1}, {"coinday", 0}};
  c.state.setData(c.uid, "influence", s.dump());
  // Both records have to be stored. Once the standing exists, later requests return early above,
  // so an unsaved world would never get the player's name.
  saveWorld(c.state, w);
  return s;
}
void saveStanding(CommandContext& c, const util::Json& s) { c.state.setData(c.uid, "influence", s.dump()); }

// Returns a reference into the given world, so edits reach the state once that world is saved, and
// the world must outlive the reference. The contains() test comes first because operator[] would
// insert an empty entry for an unknown faction.
util::Json& ownFaction(util::Json& w, const util::Json& s) {
  std::string gid = std::to_string(num(s, "gid"));
  if (!w["factions"].contains(gid)) throw CommandRefused(kMsgNoFaction);
  return w["factions"][gid];
}
// Both parts are needed: the guild must hold the emperor's seat of the faction passed in, and the
// player must have master rank. Guild 301 passes in faction 1001 but not in 1002, where the seat
// belongs to 311.
bool emperorMaster(const util::Json& f, const util::Json& s) {
  return num(s, "cid") == num(f, "cida") && num(s, "state") == 1000;
}

// Puts the newest entry first and changes only the object in memory; the caller must save the
// world afterwards.
void addLog(util::Json& w, CommandContext& c, const std::string& text) {
  w["log"].insert(w["log"].begin(), {{"log", text}, {"ts", std::to_string(c.server.nowSeconds())}});
  // Each call adds one entry, so removing one from the end is enough to hold the list at 20.
  if (w["log"].size() > 20) w["log"].erase(w["log"].end() - 1);
}

// Returns false, with nothing changed, when the player has no record or too few gems. Callers run
// it after their other checks, since a successful charge is stored at once.
bool chargeGems(CommandContext& c, long long gems) {
  auto r = c.state.player(c.uid);
  if (!r || util::toNumber(util::field(*r, "ug")) < gems) return false;
  c.state.updatePlayer(
      c.uid, [&c, gems](util::Json& rec) { spendGems(rec, gems, c.server); });
  return true;
}

// Without a usable record the vassal contest is open for sign-up, so setCidbSign can succeed while
// setCidaSign is refused. The default is not stored, and its 5400 seconds do not count down
// between calls.
util::Json contest(State& st) {
  util::Json j = util::parseOrDiscarded(st.data(0, "grpclash").value_or("{}"));
  if (!j.is_object() || !j.contains("contest")) j = {{"contest", 2}, {"phase", 1}, {"left", 5400}};
  return j;
}

// {} -> [1, GroupInfo, GroupMapInfo, GroupFighter list, GroupMemberInfo]
util::Json getClashInfo(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  // standing() has to run before this copy is taken, or a first request would return the faction
  // with a blank emperor.
  util::Json f = ownFaction(w, s);
  util::Json member = {{"cid", num(s, "cid")},
                       {"state", num(s, "state")},
                       {"gmapstate", num(s, "gmapstate")},
                       {"gmapbuy", num(s, "gmapbuy")}};
  return util::Json::array({1, f, w["map"], w["fighters"], member});
}

// {} -> [1, gems spent]: free revives first (by VIP level), then the price ladder.
util::Json setGroupMapState(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  if (num(s, "gmapstate") > 0) return declined(kMsgAlive);
  auto r = c.state.player(c.uid);
  long long free = freeRevives(r ? num(*r, "vip") : 0), used = num(s, "gmapbuy");
  // The count of used revives covers free and paid ones, so the paid step is used - free + 1. With
  // two free revives, used 1 costs nothing, used 2 gives step 1 and 30 gems, used 3 gives step 2
  // and 50 gems.
  long long price = free - used > 0 ? 0 : kReviveCost[std::clamp(used - free + 1, 1LL, 8LL) - 1];
  // Payment comes before the standing is touched, so a player short of gems stays dead and the
  // count does not move.
  if (price > 0 && !chargeGems(c, price)) return declined(kMsgNoGems);
  s["gmapstate"] = 1;
  s["gmapbuy"] = used + 1;
  saveStanding(c, s);
  return util::Json::array({1, price});
}

// {} -> [contest, data, phase, seconds left]
util::Json getBattleInfo(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  util::Json k = contest(c.state);
  long long kind = num(k, "contest"), phase = num(k, "phase");
  util::Json data;
  // The shape of the data depends on both values. In the fight, contest 1 sends one result record
  // and contest 2 a list of entries; in sign-up, both send the guilds signed up in the world.
  if (phase == 2)
    data = kind == 1
               ? (k.contains("record")
                      ? k["record"]
                      : util::Json(
                            {{"isover", 0}, {"bount", 1}, {"result1", 1}, {"result2", 0}, {"result3", 0}}))
               : (k.contains("entries") ? k["entries"] : util::Json::array());
  else
    data = w["signed"];
  return util::Json::array({kind, data, phase, num(k, "left")});
}

// [guild id, faction id] -> [1]: the guild joins the faction.
util::Json selectGroup(CommandContext& c) {
  long long cid = c.args.whole(1), gid = c.args.whole(2);
  // The range matches the three keys built in world(), so a stored choice can be found by
  // ownFaction() on the next request.
  if (gid < 1001 || gid > 1003) return declined(kMsgNoFaction);
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  if (cid != num(s, "cid")) return declined(kMsgNotYourGuild);
  // Only the faction changes; the guild and rank stay. In faction 1002 guild 301 holds neither
  // seat, so it earns the single bonus and cannot use the emperor's commands until it returns to
  // 1001.
  s["gid"] = gid;
  saveStanding(c, s);
  return util::Json::array({1});
}

// {} -> [1, gold, stones]: the day's bonus of the faction's economic state, credited.
util::Json getGroupCoin(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  const util::Json& f = ownFaction(w, s);
  long long st = std::clamp(num(f, "state"), 0LL, 3LL);
  // State 0 is answered before the day is marked, so the bonus can still be claimed the same day
  // if the state is raised.
  if (st == 0) return declined(kMsgNoBonus);
  if (num(s, "coinday") == influenceDay(c.server)) return declined(kMsgClaimed);
  long long gold = kPayGold[st], stones = kPayStones[st];
  // In state 2 the base is 100000 gold and 10 stones. The emperor's guild gets 300000 and 30, the
  // vassal's 200000 and 20, and other guilds the base.
  if (num(s, "cid") == num(f, "cida"))
    gold *= 3, stones *= 3;
  else if (num(s, "cid") == num(f, "cidb"))
    gold *= 2, stones *= 2;
  auto r = c.state.player(c.uid);
  if (!r) return declined(kMsgNoFaction);
  Bag bag = loadBag(c.state, c.uid, *r, c.server);
  bag.add(3, stones);
  saveBag(c.state, c.uid, bag);
  // The stones are saved with the bag, while the gold is added inside updatePlayer to the record
  // it hands over, not to the copy read above.
  c.state.updatePlayer(
      c.uid, [gold](util::Json& rec) { rec["ucoin"] = util::toNumber(util::field(rec, "ucoin")) + gold; });
  // This mark is what refuses a second claim on the same day; it is written after both credits.
  s["coinday"] = influenceDay(c.server);
  saveStanding(c, s);
  return util::Json::array({1, gold, stones});
}

// Does not call standing(), so reading the log neither places a player nor stores the seeded
// world.
util::Json getGroupLog(CommandContext& c) { return util::Json::array({1, world(c.state)["log"]}); }

// [notice] -> [1] (the emperor guild's master only; at most 360 bytes)
util::Json setGroupNote(CommandContext& c) {
  std::string text = c.args.text(1);
  // The limit counts bytes, not characters. A Hangul syllable takes three bytes in UTF-8, so 360
  // bytes hold 120 of them.
  if (text.size() > 360) return declined(kMsgLongNotice);
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  util::Json& f = ownFaction(w, s);
  if (!emperorMaster(f, s)) return declined(kMsgNotMaster);
  f["notice"] = text;
  addLog(w, c, "진영 공고가 변경되었습니다.");
  saveWorld(c.state, w);
  return util::Json::array({1});
}

util::Json getGroupInfo(CommandContext& c) {
  util::Json w = world(c.state);
  // Called only for its effect: a first request places the player, so the list below already shows
  // the name in the emperor's seat of 1001.
  standing(c, w);
  util::Json list = util::Json::array();
  for (const auto& [k, f] : w["factions"].items()) list.push_back(f);
  return util::Json::array({1, list});
}

// [state 0-3] -> [1] (the emperor guild's master only)
util::Json setGroupState(CommandContext& c) {
  long long st = c.args.whole(1);
  if (st < 0 || st > 3) return declined(kMsgBadState);
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  util::Json& f = ownFaction(w, s);
  if (!emperorMaster(f, s)) return declined(kMsgNotMaster);
  // Stored as text like the seeded states. The next getGroupCoin pays by the new value to whoever
  // has not yet claimed that day.
  f["state"] = std::to_string(st);
  addLog(w, c, "진영 경제 상태가 변경되었습니다.");
  saveWorld(c.state, w);
  return util::Json::array({1});
}

// {} -> [1]: the vassal's guild challenges the emperor's (500 gems).
util::Json setCidaSign(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  util::Json k = contest(c.state);
  // Only contest 1 outside the fighting phase accepts this sign-up; the default contest is number
  // 2, so it is refused until a "grpclash" record says otherwise.
  if (num(k, "contest") != 1 || num(k, "phase") == 2) return declined(kMsgNotSignUp);
  const util::Json& f = ownFaction(w, s);
  // One message covers both cases: a guild without the vassal's seat, and a member of that guild
  // who is not its master.
  if (num(s, "cid") != num(f, "cidb") || num(s, "state") != 1000) return declined(kMsgNotVassal);
  if (!chargeGems(c, kEmperorFee)) return declined(kMsgNoGems);
  return util::Json::array({1});
}

// {} -> [1, the guilds signed up]: the player's guild signs up for the vassal contest (200 gems).
util::Json setCidbSign(CommandContext& c) {
  util::Json w = world(c.state);
  util::Json s = standing(c, w);
  util::Json k = contest(c.state);
  if (num(k, "contest") != 2 || num(k, "phase") == 2) return declined(kMsgNotSignUp);
  const util::Json& f = ownFaction(w, s);
  long long cid = num(s, "cid");
  // The guild that holds the vassal's seat defends it in this contest, so it cannot also sign up
  // against itself.
  if (cid == num(f, "cidb")) return declined(kMsgDefender);
  for (const auto& e : w["signed"])
    if (num(e, "cid") == cid) return declined(kMsgSigned);
  if (!chargeGems(c, kVassalFee)) return declined(kMsgNoGems);
  // The world knows a guild's name only through a seat. The emperor's guild gets its seat name,
  // and a guild without a seat is listed under the general word.
  std::string name = cid == num(f, "cida") ? util::toText(util::field(f, "cnamea")) : "길드";
  if (cid == num(f, "cida") && util::field(f, "cnamea").is_string())
    name = util::field(f, "cnamea").get<std::string>();
  // Added only after the fee is paid. getBattleInfo then shows the guild during sign-up, and the
  // duplicate check above finds it next time.
  w["signed"].push_back({{"cid", cid}, {"name", name}});
  saveWorld(c.state, w);
  return util::Json::array({1, w["signed"]});
}

}  // namespace

// The parameter lists state names and kinds. Ranges such as factions 1001-1003 and states 0-3 are
// checked in the handlers, and the order of parameters must match the positions they read,
// starting at 1.
void registerInfluenceCommands(CommandGroup& g) {
  g.add({"getClashInfo",
         getClashInfo,
         {},
         "[1, GroupInfo, GroupMapInfo, GroupFighter list, GroupMemberInfo]: the faction-war snapshot"});
  g.add({"setGroupMapState",
         setGroupMapState,
         {},
         "[1, gems spent]: a revive on the territory (free by VIP level, then 30-250 gems)"});
  g.add({"getBattleInfo",
         getBattleInfo,
         {},
         "[contest 1|2, data, phase (2 fights), seconds left] of the seat contests"});
  g.add({"selectGroup", selectGroup, {whole("cid"), whole("gid")}, "[1]: the guild joins faction 1001-1003"});
  g.add({"getGroupCoin", getGroupCoin, {}, "[1, gold, stones]: the day's faction bonus, credited"});
  g.add({"getGroupLog", getGroupLog, {}, "[1, list of {log, ts}]"});
  g.add(
      {"setGroupNote", setGroupNote, {text("notice", 1080)}, "[1] (the emperor guild's master; 360 bytes)"});
  g.add({"getGroupInfo", getGroupInfo, {}, "[1, GroupInfo list of the three factions]"});
  g.add({"setGroupState", setGroupState, {whole("state")}, "[1] (the emperor guild's master; state 0-3)"});
  g.add({"setCidaSign",
         setCidaSign,
         {},
         "[1]: the vassal's guild signed up for the emperor contest (500 gems)"});
  g.add({"setCidbSign",
         setCidbSign,
         {},
         "[1, GrpClashEntry list]: signed up for the vassal contest (200 gems)"});
}

}  // namespace devserver
