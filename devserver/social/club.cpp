// Guild commands: the membership fetch, joining, founding, the search, the
// power requirement, the daily sign-in, the group mail, leaving, the member
// list and the ranking. The world's guilds live in player_data 0 "clubs"
// ({"next": cid, "guilds": {cid: record}}), a player's membership in its own
// "club" ({cid, state, score, totalscore, signday, leftat, seen}) and the
// guild id in the player record's `cid` (the chat's guild channel reads it).
#include "devserver/daily_tasks.h"
#include "devserver/fields.h"
#include "devserver/player.h"
#include "devserver/social/club.h"

#include <algorithm>
#include <random>
#include <vector>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {

namespace {

// The texts a player can be shown. Most are refusals that a handler returns through declined() or
// a helper throws as Declined; a few, such as the ones for a purchase, an upgrade or a learnt
// skill, go out in a successful answer beside the result code 1.
const char* const kMsgNoPlayer = "캐릭터 정보를 찾을 수 없습니다.";
const char* const kMsgLevel = "캐릭터 12레벨 길드 기능 오픈";
const char* const kMsgFoundLevel = "캐릭터 18레벨 길드 창설 가능";
const char* const kMsgInGuild = "이미 길드에 가입되어 있습니다.";
const char* const kMsgNoGuild = "길드를 찾을 수 없습니다.";
const char* const kMsgNotMember = "길드에 가입되어 있지 않습니다.";
const char* const kMsgFull = "길드 인원이 가득 찼습니다.";
const char* const kMsgPower = "전투력이 부족하여 가입할 수 없습니다.";
const char* const kMsgRejoin = "길드 퇴출 후 24시간 내에는 다른 길드에 가입하실 수 없습니다.";
const char* const kMsgNameEmpty = "길드명 입력";
const char* const kMsgNameLong = "길드명이 너무 깁니다.";
const char* const kMsgNameTaken = "이미 존재하는 길드명입니다.";
const char* const kMsgNoGems = "젬이 부족합니다.";
const char* const kMsgSigned = "오늘은 이미 출석하셨습니다.";
const char* const kMsgMasterOnly = "길드장만 설정 가능";
const char* const kMsgMailMaster = "단체 우편은 길드장만 보낼 수 있습니다";
const char* const kMsgMailSent = "단체 우편을 보냈습니다.";
const char* const kMsgMasterLeave = "길드장은 다른 길드원이 있는 동안 길드를 나갈 수 없습니다. 먼저 길드를 위임하세요.";
const char* const kMsgPowerNumber = "전투력 요구치는 숫자로 입력해주세요.";
const char* const kMsgViceOnly = "길드장과 부길드장만 조작 가능";
const char* const kMsgNoMember = "길드원을 찾을 수 없습니다.";
const char* const kMsgBadPos = "위치는 전위 또는 후위만 설정 가능합니다.";
const char* const kMsgHigherPost = "자신보다 낮은 직위의 길드원만 제명할 수 있습니다.";
const char* const kMsgViceFull = "부길드장은 최대 2명입니다.";
const char* const kMsgNotVice = "부길드장이 아닙니다.";
const char* const kMsgAlreadyVice = "이미 부길드장입니다.";
const char* const kMsgNoteLong = "입력된 글자수가 초과되었습니다.";
const char* const kMsgSelf = "자신에게는 할 수 없습니다.";
const char* const kMsgBuildMaster = "길드장만 조작 가능";
const char* const kMsgCollegeTop = "아카데미가 이미 최고 레벨입니다.";
const char* const kMsgShopTop = "공헌상점 레벨이 이미 최고 레벨입니다";
const char* const kMsgGuildLevel = "길드 레벨이 부족합니다.";
const char* const kMsgFunds = "길드자금이 부족합니다.";
const char* const kMsgCollegeUp = "스킬 아카데미 승급 성공!";
const char* const kMsgShopUp = "공헌상점 승급 성공!";
const char* const kMsgNoCoin = "금화가 부족합니다.";
const char* const kMsgBadKind = "공헌 종류가 올바르지 않습니다.";
const char* const kMsgNoGoods = "판매하지 않는 상품입니다.";
const char* const kMsgNoScore = "길드 공헌이 부족합니다.";
const char* const kMsgBought = "구매 성공";
const char* const kMsgBadLine = "길드 스킬을 찾을 수 없습니다.";
const char* const kMsgSkillTop = "이미 최고 레벨입니다";
const char* const kMsgCollegeLow = "스킬 아카데미 레벨이 부족합니다.";
const char* const kMsgLearnt = "길드 스킬 학습 성공!";
const char* const kMsgBossRunning = "괴수토벌전이 이미 진행 중입니다.";
const char* const kMsgNoBoss = "진행 중인 괴수토벌전이 없습니다.";
const char* const kMsgActive = "길드 활약도가 부족합니다.";
const char* const kMsgJoined = "이미 괴수토벌전에 참가하셨습니다.";
const char* const kMsgCheers = "응원 횟수 부족";

// The post is stored as a number in a membership's `state` and in a computer member's entry, and
// it is compared by size: `mine < kVice` shuts out plain members, and an expulsion needs a
// strictly smaller number than one's own. A new post must therefore get a value that fits this
// order.
constexpr long long kMaster = 1000, kVice = 100, kMember = 1;
// What one sign-in brings: contribution to the member, experience and activity to the guild, and
// gold by guild level, so 3000 gold in a level 3 guild.
constexpr long long kSignScore = 20, kSignExp = 10, kSignActive = 10, kSignCoinPerLevel = 1000;
constexpr long long kMaxPowerRequirement = 100000000;
constexpr size_t kListLimit = 20;
constexpr size_t kMaxVice = 2;
// Counted in bytes and not in letters: a Hangul syllable takes three bytes in UTF-8, so a notice
// of 33 syllables (99 bytes) fits and one of 34 does not.
constexpr size_t kNoteBytes = 100;


// Today by the server's day counter (the player record's, brought up to date).
long long serverDayOf(CommandContext& c) { return num(loadHero(c).record, "day"); }

// A rule that says no: answered as the command's own refusal [0, text],
// which the client shows as a floating message.
struct Declined {
  // A bare pointer, not a copy, so it must point to a text that outlives the throw. The kMsg
  // constants do; the c_str() of a local string would not.
  const char* text;
};
// Wraps a handler so that helpers deep in a call, such as myGuild() or memberOf(), can end the
// command by throwing Declined. Other exceptions, CommandRefused among them, pass through to the
// caller. Nothing is rolled back here, so a helper that may throw has to run before the handler's
// first save.
CommandHandler answering(util::Json (*handler)(CommandContext&)) {
  return [handler](CommandContext& c) {
    try {
      return handler(c);
    } catch (const Declined& d) {
      return declined(d.text);
    }
  };
}

// A computer-played member of the guilds the world starts with.
util::Json npc(const char* name, long long state, long long lv, long long zhanli, long long job, long long tsleave) {
  return {{"uname", name}, {"state", state}, {"ulv", lv}, {"zhanli", zhanli}, {"ujob", job}, {"tsleave", tsleave}};
}

// Builds a guild record with empty lists and no fight running. Fields left out here, such as
// `bossweek`, `bossend` and `league`, come into being when other code first sets them, so readers
// go through num(), which the code relies on to give 0 for a missing field.
util::Json newGuild(long long cid, const std::string& name, long long clv, long long exp, long long zhanli,
                    const std::string& note) {
  return {{"cid", cid},      {"cname", name},     {"clv", clv},     {"exp", exp},       {"cmoney", 0},
          {"cactive", 0},    {"note", note},      {"zhanli", zhanli}, {"schoollv", 0},  {"shoplv", 0},
          {"bosslv", 1},     {"bosshp", 0},       {"bosstemphp", 0}, {"bossleft", 0},   {"freeboss", 1},
          {"members", util::Json::array()}, {"npcs", util::Json::array()}, {"mails", util::Json::array()}};
}

// The world's guilds as they were first made, with the two the world starts with.
util::Json worldOrNew(State& st) {
  // A stored world is used only when it is an object with a "guilds" entry; otherwise the starting
  // world is built in memory. It is not stored here, so it lasts only if the caller saves it.
  auto w = st.dataJson(0, "clubs");
  if (w && w->is_object() && w->contains("guilds")) return *w;
  util::Json first = newGuild(1, "새벽 기사단", 3, 1200, 500, "매일 출석 체크 부탁드립니다!");
  first["npcs"] = util::Json::array({npc("새벽검", kMaster, 60, 9000, 1, 3000), npc("달빛궁수", kVice, 48, 6200, 2, 90000),
                                     npc("불꽃술사", kMember, 40, 5100, 3, 200)});
  util::Json second = newGuild(2, "붉은 늑대", 1, 0, 0, "누구나 환영합니다.");
  second["npcs"] = util::Json::array({npc("늑대왕", kMaster, 30, 2500, 1, 1000000)});
  // Guild ids double as the keys of "guilds", written as decimal text. Ids 1 and 2 are taken by
  // the two starting guilds, hence 3 as the next one; later guilds take `next` and raise it, so an
  // id is not given out again after its guild has ended.
  return {{"next", 3}, {"guilds", {{"1", first}, {"2", second}}}};
}
void saveWorld(State& st, util::Json w) { st.setDataJson(0, "clubs", std::move(w)); }

util::Json loadMembership(State& st, long long uid);
void saveMembership(State& st, long long uid, util::Json m);

// The boss experience (contribution) each fighter of a slain boss earns.
long long bossExp(long long lv) { return (4 * lv * lv / 1000 + 4) * 100; }

// A boss fight that has run out of time or hit points ends: a slain boss
// rises a level and pays its experience in contribution to who fought it.
// The free openings start again every week. True when the guild changed.
bool settleBoss(CommandContext& c, util::Json& g, long long today) {
  bool changed = false;
  // Weeks are blocks of seven server days: days 7 to 13 are week 1 and day 14 opens week 2. The
  // shop's weekly counts use the same division, so both start over on the same day.
  const long long week = today / 7;
  if (num(g, "bossweek") != week) {
    g["bossweek"] = week;
    g["freeboss"] = 2;
    changed = true;
  }
  const long long now = c.server.nowSeconds();
  // `bosshp` is the full strength of the running fight and doubles as the sign that there is one;
  // `bosstemphp` is what is left of it. Setting `bosshp` to 0 below ends the fight, and this keeps
  // the next load of the world from paying the same victory again.
  if (num(g, "bosshp") > 0 && (now >= num(g, "bossend") || num(g, "bosstemphp") <= 0)) {
    // Only a boss without hit points left pays and rises a level. One that outlived its time just
    // ends, and the guild meets the same level at the next opening.
    if (num(g, "bosstemphp") <= 0) {
      const long long lv = num(g, "bosslv");
      for (const auto& u : util::field(g, "members")) {
        util::Json m = loadMembership(c.state, util::toInt(u));
        // `bossts` is the time at which the member fought this boss, and 0 means the member stayed
        // out, so a member who did not fight earns nothing. Openings set it back to 0 for
        // everybody in the guild.
        if (num(m, "bossts") == 0) continue;
        m["score"] = num(m, "score") + bossExp(lv);
        m["totalscore"] = num(m, "totalscore") + bossExp(lv);
        saveMembership(c.state, util::toInt(u), m);
      }
      g["bosslv"] = lv + 1;
    }
    g["bosshp"] = 0;
    g["bosstemphp"] = 0;
    g["bossend"] = 0;
    changed = true;
  }
  // The seconds left are worked out anew at each load, for the client's countdown. This alone does
  // not count as a change, since the stored `bossend` is what decides; otherwise every load during
  // a fight would write the world.
  g["bossleft"] = std::max<long long>(0, num(g, "bossend") - now);
  return changed;
}

// The world with its ended fights settled. Commands load it before their own
// membership, so what settling pays the player is not overwritten.
util::Json loadWorld(CommandContext& c) {
  util::Json w = worldOrNew(c.state);
  const long long today = serverDayOf(c);
  bool changed = false;
  // The call stands before `|| changed` on purpose. The other way round, the short circuit would
  // skip settleBoss() for all guilds after the first changed one, leaving their fights unsettled
  // and their `bossleft` stale.
  for (auto& [k, g] : w["guilds"].items()) changed = settleBoss(c, g, today) || changed;
  if (changed) saveWorld(c.state, w);
  return w;
}

// The pointer leads into `world` itself, so changes through it are part of the world and are kept
// once the world is saved. It is null for an unknown id, and it must not be used after that guild
// has been erased.
util::Json* guildOf(util::Json& world, long long cid) {
  util::Json& g = world["guilds"];
  auto it = g.find(std::to_string(cid));
  return it == g.end() ? nullptr : &*it;
}

// Computer members take up places just as players do, so a guild's limit applies to both together.
long long memberCount(const util::Json& g) {
  return static_cast<long long>(util::field(g, "members").size() + util::field(g, "npcs").size());
}

// The guild as clients see it: a copy without the member ids, the computer members and the kept
// mails, with the head count and the limit added. Any new field of the guild record is sent along
// unless it is erased here too.
util::Json clubInfo(const util::Json& g) {
  util::Json out = g;
  out.erase("members");
  out.erase("npcs");
  out.erase("mails");
  out["count"] = memberCount(g);
  out["maxcount"] = clubMaxCount(num(g, "clv"));
  return out;
}

// Gives an empty object for a player who never had a membership, so callers can read fields and
// assign new ones without a check of their own. A missing `cid` then counts as being in no guild.
util::Json loadMembership(State& st, long long uid) {
  auto m = st.dataJson(uid, "club");
  return m && m->is_object() ? *m : util::Json::object();
}
void saveMembership(State& st, long long uid, util::Json m) { st.setDataJson(uid, "club", std::move(m)); }

// The membership record the client keeps (ClubMemberInfo).
util::Json memberInfo(const util::Json& m, long long today) {
  // `signleft` is 0 once the member has signed in today and -1 while the sign-in is still open; it
  // is derived from the stored day, so no daily reset has to run.
  util::Json out = {{"cid", num(m, "cid")},
                    {"state", num(m, "state")},
                    {"score", num(m, "score")},
                    {"totalscore", num(m, "totalscore")},
                    {"signleft", num(m, "signday") == today ? 0 : -1},
                    {"buff", num(m, "buff")},
                    {"bossts", num(m, "bossts")},
                    {"tempscore", num(m, "tempscore")}};
  const bool thisWeek = num(m, "citemweek") == today / 7;  // the shop's counts start again every week
  for (int i = 1; i <= 6; ++i)
    out["citem" + std::to_string(i)] = thisWeek ? num(m, ("citem" + std::to_string(i)).c_str()) : 0;
  for (int i = 1; i <= 8; ++i) out["cskill" + std::to_string(i)] = num(m, ("cskill" + std::to_string(i)).c_str());
  return out;
}

// The calling player as a command works on it: the player record with its bag, the guild
// membership and the server day. They are copies in memory. Changes to `p` need savePlayerAndBag()
// and changes to `membership` need saveMembership(); saving one does not save the other.
struct Me {
  Player p;
  util::Json membership;
  long long today = 0;
  long long cid() const { return num(membership, "cid"); }
};
Me loadMe(CommandContext& c) {
  Me me{loadHero(c), loadMembership(c.state, c.uid), 0};
  // Taken from the record that loadHero() has just returned, so sign-in days and week numbers are
  // reckoned by the server's day counter and not by the wall clock.
  me.today = num(me.p.record, "day");
  // Marks the player as active now, which the member list turns into the time since the last
  // visit. It is only in memory here and lasts when the command goes on to save the membership; a
  // command that refuses or only reads leaves the old time standing.
  me.membership["seen"] = c.server.nowSeconds();
  return me;
}

// The record repeats the guild's id and name beside the membership, and the two must change
// together: whoever enters or leaves a guild needs both the record and the membership saved.
void setRecordGuild(Player& p, long long cid, const std::string& cname) {
  p.record["cid"] = cid;
  p.record["cname"] = cname;
}

// The guilds offered to a player without one. Full guilds are passed over before the limit is
// checked, so they do not use up any of the 20 places in the list.
util::Json guildList(const util::Json& world) {
  util::Json list = util::Json::array();
  for (const auto& [k, g] : world["guilds"].items()) {
    if (memberCount(g) >= clubMaxCount(num(g, "clv"))) continue;
    list.push_back(clubInfo(g));
    if (list.size() >= kListLimit) break;
  }
  return list;
}

// The guild the player belongs to; the command is refused otherwise.
util::Json& myGuild(util::Json& world, const Me& me, long long cidAsked) {
  // Three cases end in the same refusal: no guild, a guild id that no longer exists in the world,
  // and a request naming another guild than the player's own. With `cidAsked` 0 the last test is
  // skipped. The reference returned points into `world`, which has to stay alive and keep that
  // guild while it is used.
  util::Json* g = me.cid() ? guildOf(world, me.cid()) : nullptr;
  if (!g || (cidAsked != 0 && cidAsked != me.cid())) throw Declined{kMsgNotMember};
  return *g;
}

// The post a guild command needs of the player.
enum class Post { Master, ViceOrMaster };

// What every change a guild's officer makes starts from: the world, the
// player and the player's guild. `guild()` looks the guild up each time, so
// it stays right when the world is moved.
struct Officer {
  util::Json world;
  Me me;
  // Dereferences without a test: officer() has already put the same id through myGuild(), so the
  // guild is there until a command erases it from this world. After the erase, this must not be
  // called.
  util::Json& guild() { return *guildOf(world, me.cid()); }
};

// Loads the world and the player, and refuses unless the player is in the
// guild asked for (`cidAsked` 0: any) and holds the post.
Officer officer(CommandContext& c, long long cidAsked, Post post, const char* refusal) {
  // The members of a braced list are evaluated from left to right, so the world is settled before
  // the membership is read. With the order turned round, a boss reward paid during loading would
  // be missing from `me` and be lost when `me` is saved.
  Officer x{loadWorld(c), loadMe(c)};
  myGuild(x.world, x.me, cidAsked);
  const long long mine = num(x.me.membership, "state");
  // `Master` needs exactly the master's number, while `ViceOrMaster` takes anything from 100 up.
  // The refusal text comes from the caller, so each command can name its own reason.
  if (post == Post::Master ? mine != kMaster : mine < kVice) throw Declined{refusal};
  return x;
}

// The shared end of joining and founding: enters the player in the guild's list and saves record,
// membership and world. It checks nothing itself, so level, places, name and price must be settled
// by the caller. `g` must be an element of `world`, or the new member would not be part of what is
// saved.
util::Json joined(CommandContext& c, Me& me, util::Json& world, util::Json& g, long long state) {
  const long long cid = num(g, "cid");
  g["members"].push_back(c.uid);
  // A fresh membership instead of a changed old one: contribution, guild skills and shop counts of
  // an earlier guild do not carry over, and the `leftat` mark goes as well.
  util::Json m = {{"cid", cid}, {"state", state}, {"score", 0}, {"totalscore", 0}, {"signday", 0},
                  {"seen", c.server.nowSeconds()}};
  me.membership = m;
  setRecordGuild(me.p, cid, util::toText(util::field(g, "cname")));
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, m);
  util::Json answer = util::Json::array({1, memberInfo(m, me.today), clubInfo(g)});
  saveWorld(c.state, world);
  return answer;
}

void checkMayJoin(CommandContext& c, const Me& me) {
  if (num(me.p.record, "ulv") < kClubOpenLevel) throw Declined{kMsgLevel};
  if (me.cid() != 0) throw Declined{kMsgInGuild};
  (void)c;
}

// ---------------------------------------------------------------- commands

// [zhanli] -> [1, ClubMemberInfo, ClubInfo] for a member, [2, guilds to join] otherwise.
util::Json getMyClub(CommandContext& c) {
  if (!c.state.player(c.uid)) throw CommandRefused(kMsgNoPlayer);
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  // A record that names a guild without any membership of its own (a state
  // set up directly, as the tools do) counts as a plain member of it.
  const long long recorded = num(me.p.record, "cid");
  // Tests whether `cid` is present and not whether it is 0: a player who has left a guild has a
  // stored `cid` of 0 and must not be put back in. The record's guild is taken over only when it
  // exists in the world, and the player is added to its members so that both sides agree.
  if (!me.membership.contains("cid") && recorded != 0)
    if (util::Json* named = guildOf(world, recorded)) {
      me.membership["cid"] = recorded;
      me.membership["state"] = kMember;
      (*named)["members"].push_back(c.uid);
      saveWorld(c.state, world);
    }
  util::Json* g = me.cid() ? guildOf(world, me.cid()) : nullptr;
  if (g) {
    // Keeps the new `seen` time and, where it applies, the membership just taken over from the
    // record. A player without a guild has nothing saved here and gets the list to choose from.
    saveMembership(c.state, c.uid, me.membership);
    return util::Json::array({1, memberInfo(me.membership, me.today), clubInfo(*g)});
  }
  return util::Json::array({2, guildList(world)});
}

// [cid] -> [1, ClubMemberInfo, ClubInfo]
util::Json joinClub(CommandContext& c) {
  Me me = loadMe(c);
  checkMayJoin(c, me);
  // `leftat` is written when a player leaves by choice; being expelled or losing the guild to its
  // dissolution does not set it, so those players may join another at once. The test for more than
  // 0 lets players without such a mark through.
  if (c.server.nowSeconds() - num(me.membership, "leftat") < kClubRejoinWait && num(me.membership, "leftat") > 0)
    return declined(kMsgRejoin);
  util::Json world = loadWorld(c);
  util::Json* g = guildOf(world, c.args.whole(1));
  if (!g) return declined(kMsgNoGuild);
  if (memberCount(*g) >= clubMaxCount(num(*g, "clv"))) return declined(kMsgFull);
  // Compares the strength in the stored player record, not a number sent by the client, with the
  // guild's requirement. Being equal is enough, and a requirement of 0 keeps nobody out.
  if (num(me.p.record, "zhanli") < num(*g, "zhanli")) return declined(kMsgPower);
  return joined(c, me, world, *g, kMember);
}

// [name] -> [1, ClubMemberInfo, ClubInfo]; costs kClubFoundPrice gems.
util::Json createClub(CommandContext& c) {
  Me me = loadMe(c);
  if (num(me.p.record, "ulv") < kClubFoundLevel) return declined(kMsgFoundLevel);
  if (me.cid() != 0) return declined(kMsgInGuild);
  std::string name = c.args.text(1);
  // Cuts blanks from both ends before the length and the duplicate test, so the same name with
  // spaces around it does not count as new. For "  abc ", first is 2 and the last letter is at 4,
  // giving a length of 4 - 2 + 1 = 3. A name of blanks alone has no first letter and ends up
  // empty.
  const auto first = name.find_first_not_of(" \t\r\n");
  name = first == std::string::npos ? "" : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  if (name.empty()) return declined(kMsgNameEmpty);
  if (name.size() > kClubNameBytes) return declined(kMsgNameLong);
  util::Json world = loadWorld(c);
  for (const auto& [k, g] : world["guilds"].items())
    if (util::toText(util::field(g, "cname")) == name) return declined(kMsgNameTaken);
  if (num(me.p.record, "ug") < kClubFoundPrice) return declined(kMsgNoGems);
  // Comes after every test, so a refused founding costs nothing. The gems are taken from the
  // record in memory, and joined() saves it together with the new guild's membership.
  spendGems(me.p.record, kClubFoundPrice, c.server);
  const long long cid = num(world, "next");
  world["next"] = cid + 1;
  world["guilds"][std::to_string(cid)] = newGuild(cid, name, 1, 0, 0, "");
  return joined(c, me, world, world["guilds"][std::to_string(cid)], kMaster);
}

// [text] -> [1, guilds]: the guild of that id, or the guilds whose name holds the text.
util::Json findClub(CommandContext& c) {
  const std::string text = c.args.text(1);
  util::Json world = loadWorld(c);
  util::Json list = util::Json::array();
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
  for (const auto& [k, g] : world["guilds"].items()) {
    // The length is tested before std::stoll runs, and at most 11 digits cannot overflow a long
    // long; a longer number would make it throw. Digits are searched for in names as well, so "2"
    // finds guild 2 and any guild with a 2 in its name.
    const bool byId = digits && text.size() < 12 && num(g, "cid") == std::stoll(text);
    if (byId || util::toText(util::field(g, "cname")).find(text) != std::string::npos) list.push_back(clubInfo(g));
    if (list.size() >= kListLimit) break;
  }
  return util::Json::array({1, list});
}

// [text, cid] -> [1]: the master sets the combat power needed to join.
util::Json setClubZhanli(CommandContext& c) {
  Officer x = officer(c, c.args.whole(2), Post::Master, kMsgMasterOnly);
  const std::string text = c.args.text(1);
  if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return declined(kMsgPowerNumber);
  // At most ten digits reach this point, so std::stoll cannot overflow; the result is then cut
  // down to the highest requirement. Entering 9999999999 therefore stores 100000000 and is not
  // refused.
  x.guild()["zhanli"] = std::min(std::stoll(text), kMaxPowerRequirement);
  saveWorld(c.state, x.world);
  return util::Json::array({1});
}

// [cid] -> [1, contribution, guild experience, gold]; once a day.
util::Json checkinClub(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  if (num(me.membership, "signday") == me.today) return declined(kMsgSigned);
  // Taken before the sign-in's experience is added, so a member whose sign-in lifts the guild from
  // level 3 to 4 is still paid for level 3.
  const long long clv = std::max<long long>(1, num(g, "clv"));
  const long long coin = kSignCoinPerLevel * clv;
  me.membership["signday"] = me.today;
  // `score` is the contribution a member can spend in the shop and on skills, `totalscore` the sum
  // earned, which spending leaves alone. Whatever earns contribution has to raise both.
  me.membership["score"] = num(me.membership, "score") + kSignScore;
  me.membership["totalscore"] = num(me.membership, "totalscore") + kSignScore;
  me.p.record["ucoin"] = util::toNumber(util::field(me.p.record, "ucoin")) + coin;
  g["cactive"] = num(g, "cactive") + kSignActive;
  // Experience lifts the guild a level when the level's bar is full (level 10 has none).
  long long exp = num(g, "exp") + kSignExp, lv = num(g, "clv");
  // Loops because what is left over may fill the next bar too. With a bar of 100, 95 experience
  // plus 10 makes one level with 5 carried on. A level whose bar is 0 or missing from the table
  // ends the loop, and experience then just keeps adding up.
  for (;;) {
    const long long full = num(tables::row(c.server, "cfg_club_lv", "lv", lv), "exp");
    if (full <= 0 || exp < full) break;
    exp -= full;
    lv += 1;
  }
  g["exp"] = exp;
  g["clv"] = lv;
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, me.membership);
  saveWorld(c.state, world);
  countDailyTask(c, task::kGuildSignIn);
  return util::Json::array({1, kSignScore, kSignExp, coin});
}

// [cid, text] -> [1, message]: the master's mail to every member, kept with the
// guild and put into each other member's mailbox as a mail from the master.
util::Json mailToMember(CommandContext& c) {
  Officer x = officer(c, c.args.whole(1), Post::Master, kMsgMailMaster);
  util::Json& world = x.world;
  const Me& me = x.me;
  util::Json& g = x.guild();
  // Tested before anything is stored. The whole group mail is counted once against the sender's
  // personal mails, however many members receive it.
  if (personalMailsUsedUp(c)) return declined(kMsgMailTooOften);
  const long long now = c.server.nowSeconds();
  g["mails"].push_back({{"from", c.uid}, {"text", c.args.text(2)}, {"ts", now}});
  while (g["mails"].size() > 20) g["mails"].erase(g["mails"].begin());
  // The guild's own copy is saved before the mailboxes are filled, so it is kept even for members
  // whose mailbox turns out to be full.
  saveWorld(c.state, world);
  countPersonalMail(c);
  for (const auto& u : util::field(g, "members")) {
    long long uid = util::toInt(u);
    if (uid == c.uid || uid <= 0) continue;
    if (mailboxFull(c, uid)) {
      util::logLine("devserver: mailToMember: the mailbox of player " + std::to_string(uid) +
                    " is full; the guild mail stays with the guild only");
      continue;
    }
    deliverMail(c.state, uid,
                {{"mtype", 3},
                 {"mtitle", util::toText(util::field(me.p.record, "uname"))},
                 {"mcontent", c.args.text(2)},
                 {"count", c.uid},
                 {"ts", now}},
                now);
  }
  return util::Json::array({1, kMsgMailSent});
}

// [zhanli, cid] -> [1]: leaving; the last member's leaving ends the guild.
util::Json exitClub(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(2));
  util::Json& members = g["members"];
  // Computer members count as company: a master whose guild still has them cannot leave, though no
  // other player is in it. Anybody below master may leave at any time.
  const bool alone = members.size() <= 1 && util::field(g, "npcs").empty();
  if (num(me.membership, "state") == kMaster && !alone) return declined(kMsgMasterLeave);
  util::Json rest = util::Json::array();
  for (const auto& u : members)
    if (util::toInt(u) != c.uid) rest.push_back(u);
  members = rest;
  // Erasing the guild ends the life of `g` and `members`, so neither may be touched below this
  // line; the id is read from the membership, which is still unchanged here.
  if (alone) world["guilds"].erase(std::to_string(me.cid()));
  setRecordGuild(me.p, 0, "");
  savePlayerAndBag(c, me.p);
  // Replaces the whole membership, so contribution, skills and post are gone, and `leftat` starts
  // the wait before another guild can be joined.
  saveMembership(c.state, c.uid, {{"cid", 0}, {"leftat", c.server.nowSeconds()}});
  saveWorld(c.state, world);
  return util::Json::array({1});
}

// [cid] -> [1, member entries]
util::Json getClubMember(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  // Saved before the loop, because the loop reads each membership from the state again, the
  // caller's own included.
  saveMembership(c.state, c.uid, me.membership);
  util::Json list = util::Json::array();
  const long long now = c.server.nowSeconds();
  for (const auto& u : g["members"]) {
    const long long uid = util::toInt(u);
    auto r = c.state.player(uid);
    if (!r) continue;
    util::Json m = loadMembership(c.state, uid);
    util::Json e = memberInfo(m, me.today);
    e["uid"] = uid;
    for (const char* k : {"uname", "ulv", "zhanli", "ujob", "sex", "senior"}) e[k] = util::field(*r, k);
    e["tsleave"] = uid == c.uid ? 0 : std::max<long long>(0, now - num(m, "seen"));
    e["pos"] = num(m, "pos");
    list.push_back(e);
  }
  for (const auto& n : g["npcs"]) {
    // Computer members have no player record, so the fields that come from one are filled in here.
    // Their uid 0 tells them apart from players, and member commands find uids in the guild's
    // `members` list, where they do not appear.
    util::Json e = n;
    e["uid"] = 0;
    e["cid"] = num(g, "cid");
    e["pos"] = 0;
    e["sex"] = 1;
    e["senior"] = 0;
    list.push_back(e);
  }
  return util::Json::array({1, list});
}

// [cid] -> [1, ranking rows]: higher level first, then more experience, then the older guild.
util::Json getClubRank(CommandContext& c) {
  util::Json world = loadWorld(c);
  std::vector<util::Json> rows;
  for (const auto& [k, g] : world["guilds"].items()) {
    std::string master;
    // A guild's master may be a computer member or a player. The players are looked at second, so
    // a player who is master takes precedence, and a guild with neither shows no name.
    for (const auto& n : g["npcs"])
      if (num(n, "state") == kMaster) master = util::toText(util::field(n, "uname"));
    for (const auto& u : g["members"])
      if (num(loadMembership(c.state, util::toInt(u)), "state") == kMaster)
        if (auto r = c.state.player(util::toInt(u))) master = util::toText(util::field(*r, "uname"));
    rows.push_back({{"cid", num(g, "cid")}, {"cname", util::field(g, "cname")}, {"clv", num(g, "clv")},
                    {"exp", num(g, "exp")}, {"uname", master}});
  }
  // The guild id as the last criterion makes the order complete: no two guilds compare equal, so
  // the ranking comes out the same each time although std::sort does not keep the order of equal
  // rows.
  std::sort(rows.begin(), rows.end(), [](const util::Json& a, const util::Json& b) {
    if (num(a, "clv") != num(b, "clv")) return num(a, "clv") > num(b, "clv");
    if (num(a, "exp") != num(b, "exp")) return num(a, "exp") > num(b, "exp");
    return num(a, "cid") < num(b, "cid");
  });
  if (rows.size() > kListLimit) rows.resize(kListLimit);
  // Experience was carried along for the sorting alone and is not part of the answer.
  for (auto& r : rows) r.erase("exp");
  return util::Json::array({1, util::Json(rows)});
}


// The real members' uids of a guild.
std::vector<long long> membersOf(const util::Json& g) {
  // A copy of the ids, so a caller can loop over it while the guild's own list is being replaced,
  // as the dissolving of a guild does.
  std::vector<long long> out;
  for (const auto& u : util::field(g, "members")) out.push_back(util::toInt(u));
  return out;
}

// Another member of the player's guild named by uid; refused otherwise.
util::Json memberOf(CommandContext& c, const util::Json& g, long long uid) {
  // The player is refused as a target first. This keeps an officer from expelling or demoting
  // themselves, and from ending up with two copies of one membership, where the later save would
  // undo the earlier.
  if (uid == c.uid) throw Declined{kMsgSelf};
  for (long long u : membersOf(g))
    if (u == uid) return loadMembership(c.state, uid);
  throw Declined{kMsgNoMember};
}

// An officer's change of another member: [uid, cid] as the commands send
// them; refused unless the player holds the post and `uid` is another member
// of the player's guild.
struct MemberChange : Officer {
  long long uid = 0;
  util::Json member;  // the other member's membership
};
MemberChange withMember(CommandContext& c, Post post, const char* refusal) {
  // officer() fills the base part, so world, player and rights are checked before the target is
  // looked up. The arguments are the target's uid first and the guild id second.
  MemberChange x{officer(c, c.args.whole(2), post, refusal), 0, util::Json()};
  x.uid = c.args.whole(1);
  x.member = memberOf(c, x.guild(), x.uid);
  return x;
}

// Takes a member out of the guild: the membership and the record's guild go.
void removeMember(CommandContext& c, util::Json& g, long long uid, bool leaving) {
  util::Json rest = util::Json::array();
  for (long long u : membersOf(g))
    if (u != uid) rest.push_back(u);
  g["members"] = rest;
  // The record is changed in the state directly, because the target is not the player loaded as
  // `me` and may be any member, the caller too when a guild is dissolved.
  c.state.updatePlayer(uid, [](util::Json& r) {
    r["cid"] = 0;
    r["cname"] = "";
  });
  util::Json m = {{"cid", 0}};
  if (leaving) m["leftat"] = c.server.nowSeconds();
  saveMembership(c.state, uid, m);
}

// [uid, cid, position 1 or 2] -> [1]: the master places a member for the guild war.
util::Json setMemberPos(CommandContext& c) {
  Officer x = officer(c, c.args.whole(2), Post::Master, kMsgMasterOnly);
  Me& me = x.me;
  const long long pos = c.args.whole(3), uid = c.args.whole(1);
  if (pos != 1 && pos != 2) return declined(kMsgBadPos);
  // The master may place themselves, which memberOf() would refuse, so that case works on the
  // membership already loaded. For another member, the master's own is saved separately below to
  // keep the `seen` time.
  util::Json m = uid == c.uid ? me.membership : memberOf(c, x.guild(), uid);
  m["pos"] = pos;
  if (uid == c.uid) me.membership = m;
  saveMembership(c.state, uid, m);
  if (uid != c.uid) saveMembership(c.state, c.uid, me.membership);
  return util::Json::array({1});
}

// [uid, cid] -> [1]: a master expels anybody, a vice master plain members.
util::Json delMember(CommandContext& c) {
  MemberChange x = withMember(c, Post::ViceOrMaster, kMsgViceOnly);
  // Strictly lower posts only: a vice master (100) can expel a plain member (1) but not the other
  // vice master, and nobody can expel the master (1000).
  if (num(x.member, "state") >= num(x.me.membership, "state")) return declined(kMsgHigherPost);
  removeMember(c, x.guild(), x.uid, false);
  saveWorld(c.state, x.world);
  return util::Json::array({1});
}

// [uid, cid] -> [1]: the master names a vice master (at most two).
util::Json upMember(CommandContext& c) {
  MemberChange x = withMember(c, Post::Master, kMsgMasterOnly);
  if (num(x.member, "state") >= kVice) return declined(kMsgAlreadyVice);
  // Computer vice masters fill the two places as well. In a guild that has one among its `npcs`, a
  // single player can be named beside it.
  size_t vices = 0;
  for (long long u : membersOf(x.guild()))
    if (num(loadMembership(c.state, u), "state") == kVice) ++vices;
  for (const auto& n : x.guild()["npcs"])
    if (num(n, "state") == kVice) ++vices;
  if (vices >= kMaxVice) return declined(kMsgViceFull);
  x.member["state"] = kVice;
  saveMembership(c.state, x.uid, x.member);
  return util::Json::array({1});
}

// [uid, cid] -> [1]: the master takes a vice master's post away.
util::Json downMember(CommandContext& c) {
  MemberChange x = withMember(c, Post::Master, kMsgMasterOnly);
  if (num(x.member, "state") != kVice) return declined(kMsgNotVice);
  x.member["state"] = kMember;
  saveMembership(c.state, x.uid, x.member);
  return util::Json::array({1});
}

// [uid, cid] -> [1]: the master hands the guild over and becomes a plain member.
util::Json changeClub(CommandContext& c) {
  MemberChange x = withMember(c, Post::Master, kMsgMasterOnly);
  // Posts live in the memberships and not in the guild, so handing over means two membership saves
  // and no save of the world. Both must be written, or the guild would have two masters or none.
  x.member["state"] = kMaster;
  x.me.membership["state"] = kMember;
  saveMembership(c.state, x.uid, x.member);
  saveMembership(c.state, c.uid, x.me.membership);
  return util::Json::array({1});
}

// [text, cid] -> [1]: the master's notice, at most 100 bytes (empty allowed).
util::Json setClubNote(CommandContext& c) {
  Officer x = officer(c, c.args.whole(2), Post::Master, kMsgMasterOnly);
  const std::string text = c.args.text(1);
  if (text.size() > kNoteBytes) return declined(kMsgNoteLong);
  x.guild()["note"] = text;
  saveWorld(c.state, x.world);
  return util::Json::array({1});
}

// [cid] -> [1]: the master dissolves the guild; every member is out of it.
util::Json delClub(CommandContext& c) {
  Officer x = officer(c, c.args.whole(1), Post::Master, kMsgMasterOnly);
  util::Json& g = x.guild();
  // Goes over a copy of the ids, since removeMember() replaces the guild's list each time. The
  // master is among them and is freed the same way; `x.me` must not be saved afterwards, as it
  // still holds the old membership.
  for (long long u : membersOf(g)) removeMember(c, g, u, false);
  x.world["guilds"].erase(std::to_string(x.me.cid()));
  saveWorld(c.state, x.world);
  return util::Json::array({1});
}


// [] -> [1, funds, guild level, academy level, shop level]
util::Json clubinfo(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, 0);
  return util::Json::array({1, num(g, "cmoney"), num(g, "clv"), num(g, "schoollv"), num(g, "shoplv")});
}

// The funds and guild level a building's next level needs.
struct Step {
  long long funds = 0, clv = 0;
};
// A level that the table does not have is relied on to give 0 funds, which upgradeBuilding() takes
// as the end of the road.
Step collegeStep(CommandContext& c, long long lv) {
  const util::Json& row = tables::row(c.server, "cfg_club_school", "lv", lv);
  return {num(row, "cost"), num(row, "clv")};
}
// The price of the shop's level n, which also needs guild level n: level 1 costs 900, level 2
// costs 900 + 1100 = 2000, level 3 costs 900 + 2200 + 400 = 3500.
Step shopStep(long long n) { return {900 + 1100 * (n - 1) + 200 * (n - 2) * (n - 1), n}; }

// One path for both buildings, which differ in field, top level and price source. All tests come
// before the funds are taken, and the price is paid from the guild's funds, not by the master.
util::Json upgradeBuilding(CommandContext& c, bool college) {
  Officer x = officer(c, 0, Post::Master, kMsgBuildMaster);
  util::Json& g = x.guild();
  const char* key = college ? "schoollv" : "shoplv";
  const long long next = num(g, key) + 1;
  if (next > (college ? 20 : 10)) return declined(college ? kMsgCollegeTop : kMsgShopTop);
  const Step step = college ? collegeStep(c, next) : shopStep(next);
  if (step.funds <= 0) return declined(kMsgCollegeTop);
  if (num(g, "clv") < step.clv) return declined(kMsgGuildLevel);
  if (num(g, "cmoney") < step.funds) return declined(kMsgFunds);
  g["cmoney"] = num(g, "cmoney") - step.funds;
  g[key] = next;
  saveWorld(c.state, x.world);
  return util::Json::array({1, college ? kMsgCollegeUp : kMsgShopUp});
}
util::Json schoolclub(CommandContext& c) { return upgradeBuilding(c, true); }
util::Json shopclub(CommandContext& c) { return upgradeBuilding(c, false); }

// [cid, kind 1-3] -> [1, text, the fame gained as an ItemRecord]
util::Json donateclub(CommandContext& c) {
  struct Kind {
    long long coin, gems, vip, funds, active, score, fame;
  };
  // One row for each kind, in the order of the struct's fields. The second costs 40 gems, needs
  // VIP 2 and brings 40 funds, 100 activity, 100 contribution and 20 fame. Gold and gems are both
  // tested and taken for every kind, a price of 0 having no effect.
  static const Kind kinds[] = {{20000, 0, 0, 10, 30, 30, 0}, {0, 40, 2, 40, 100, 100, 20}, {0, 200, 5, 200, 500, 500, 100}};
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  const long long kind = c.args.whole(2);
  if (kind < 1 || kind > 3) return declined(kMsgBadKind);
  const Kind& k = kinds[kind - 1];
  if (num(me.p.record, "vip") < k.vip) return declined(kind == 2 ? "VIP2 이상만 공헌 가능" : "VIP5 이상만 공헌 가능");
  if (util::toNumber(util::field(me.p.record, "ucoin")) < k.coin) return declined(kMsgNoCoin);
  if (num(me.p.record, "ug") < k.gems) return declined(kMsgNoGems);
  me.p.record["ucoin"] = util::toNumber(util::field(me.p.record, "ucoin")) - k.coin;
  spendGems(me.p.record, k.gems, c.server);
  if (k.fame > 0) me.p.bag.add(8, k.fame);
  g["cmoney"] = num(g, "cmoney") + k.funds;
  g["cactive"] = num(g, "cactive") + k.active;
  me.membership["score"] = num(me.membership, "score") + k.score;
  me.membership["totalscore"] = num(me.membership, "totalscore") + k.score;
  // Kept apart from `score`, since this is the sum of funds brought in by donations, which the
  // donation ranking sorts by; contribution from sign-ins or bosses does not move it.
  me.membership["clbmoney"] = num(me.membership, "clbmoney") + k.funds;
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, me.membership);
  saveWorld(c.state, world);
  countDailyTask(c, task::kGuildDonation);
  return util::Json::array(
      {1, "공헌 성공! 길드공헌+" + std::to_string(k.score), {{"itemid", 8}, {"count", k.fame}}});
}

// [cid] -> the ranking rows themselves (no result code): the most donated first.
util::Json donateRank(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  std::vector<util::Json> rows;
  for (long long u : membersOf(g)) {
    auto r = c.state.player(u);
    if (!r) continue;
    util::Json m = loadMembership(c.state, u);
    rows.push_back({{"uid", u}, {"uname", util::field(*r, "uname")}, {"ulv", num(*r, "ulv")},
                    {"state", num(m, "state")}, {"clbmoney", num(m, "clbmoney")}});
  }
  // A stable sort, so members who gave the same amount stay in the order in which they stand in
  // the guild's list.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const util::Json& a, const util::Json& b) { return num(a, "clbmoney") > num(b, "clbmoney"); });
  return util::Json(rows);
}


// The purchase counts start again every week.
void weeklyCounts(Me& me) {
  const long long week = me.today / 7;
  if (num(me.membership, "citemweek") == week) return;
  me.membership["citemweek"] = week;
  for (int i = 1; i <= 6; ++i) me.membership["citem" + std::to_string(i)] = 0;
}

// [itemid] -> [1, text, 0, 0, 0, ItemRecord]: price 50n(n+1)+500, less 5 % a shop level.
util::Json clubexchange(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, 0);
  weeklyCounts(me);
  const long long itemid = c.args.whole(1);
  const util::Json* goods = nullptr;
  for (const util::Json* row : tables::rows(c.server, "cfg_club_shop"))
    if (num(*row, "itemid") == itemid) goods = row;
  if (!goods) return declined(kMsgNoGoods);
  const std::string key = "citem" + std::to_string(num(*goods, "id"));
  const long long n = num(me.membership, key.c_str()), level = num(g, "shoplv");
  // `n` is how often this item was bought this week, so each item has its own rising price: 500,
  // 600, 800, 1100. At shop level 2 the second purchase costs 600 * 90 / 100 = 540, and at the top
  // level 10 half the price is paid.
  long long price = 50 * n * (n + 1) + 500;
  if (level > 0) price = price * (100 - 5 * level) / 100;
  if (num(me.membership, "score") < price) return declined(kMsgNoScore);
  me.membership["score"] = num(me.membership, "score") - price;
  me.membership[key] = n + 1;
  const long long count = num(*goods, "num");
  me.p.bag.add(itemid, count);
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, me.membership);
  return util::Json::array({1, kMsgBought, 0, 0, 0, {{"itemid", itemid}, {"count", count}}});
}

// [line 1-8] -> [1, text]: learns a line's first level or its next, up to level 5.
util::Json clubskill(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, 0);
  const long long line = c.args.whole(1);
  if (line < 1 || line > 8) return declined(kMsgBadLine);
  const std::string key = "cskill" + std::to_string(line);
  const long long learnt = num(me.membership, key.c_str());
  if (learnt % 100 >= 5) return declined(kMsgSkillTop);
  // 0 means the line has not been started, so its first level has to be built from the line
  // number; after that one more is the next level.
  const long long next = learnt == 0 ? line * 100 + 1 : learnt + 1;
  const util::Json& row = tables::row(c.server, "cfg_club_skill", "sid", next);
  if (!row.is_object()) return declined(kMsgBadLine);
  if (num(g, "schoollv") < num(row, "needcslv")) return declined(kMsgCollegeLow);
  if (num(me.membership, "score") < num(row, "score")) return declined(kMsgNoScore);
  const double coin = util::toNumber(util::field(row, "coin"));
  if (util::toNumber(util::field(me.p.record, "ucoin")) < coin) return declined(kMsgNoCoin);
  me.membership["score"] = num(me.membership, "score") - num(row, "score");
  me.p.record["ucoin"] = util::toNumber(util::field(me.p.record, "ucoin")) - coin;
  me.membership[key] = next;
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, me.membership);
  return util::Json::array({1, kMsgLearnt});
}


constexpr long long kBossSeconds = 1800, kBossHpPerLevel = 10000, kBossOpenActive = 3000;
constexpr long long kCheerPrice = 20, kMaxCheers = 10;

// [cid] -> [1, ClubInfo]: a free opening of the week, or 3000 activity.
util::Json openBoss(CommandContext& c) {
  Officer x = officer(c, c.args.whole(1), Post::ViceOrMaster, kMsgViceOnly);
  util::Json& world = x.world;
  Me& me = x.me;
  util::Json& g = x.guild();
  // loadWorld() has already ended any fight that ran out, so hit points here mean a fight truly
  // under way.
  if (num(g, "bosshp") > 0) return declined(kMsgBossRunning);
  // Free openings are used up first. When none is left, 3000 of the guild's activity is spent, and
  // activity is not touched while a free one remains.
  if (num(g, "freeboss") > 0) {
    g["freeboss"] = num(g, "freeboss") - 1;
  } else {
    if (num(g, "cactive") < kBossOpenActive) return declined(kMsgActive);
    g["cactive"] = num(g, "cactive") - kBossOpenActive;
  }
  // The strength grows with the boss level, 10000 a level, so a level 3 boss starts with 30000.
  // Both fields get the same value: one stays as the full bar, the other goes down.
  const long long hp = kBossHpPerLevel * std::max<long long>(1, num(g, "bosslv"));
  g["bosshp"] = hp;
  g["bosstemphp"] = hp;
  g["bossend"] = c.server.nowSeconds() + kBossSeconds;
  g["bossleft"] = kBossSeconds;
  // A new fight: nobody has joined or cheered it yet.
  for (long long u : membersOf(g)) {
    // The caller's own membership is taken from `me` and not from the state, so that the new
    // `seen` time is saved with the reset.
    util::Json m = u == c.uid ? me.membership : loadMembership(c.state, u);
    m["buff"] = 0;
    m["bossts"] = 0;
    m["tempscore"] = 0;
    if (u == c.uid) me.membership = m;
    saveMembership(c.state, u, m);
  }
  saveWorld(c.state, world);
  return util::Json::array({1, clubInfo(g)});
}

// [cid] -> [1, ClubMemberInfo]: the server fights the boss for the member once,
// with the member's power, +20 % a cheer, and a seeded spread of 10 %.
util::Json joinBoss(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  if (num(g, "bosshp") <= 0) return declined(kMsgNoBoss);
  if (num(me.membership, "bossts") != 0) return declined(kMsgJoined);
  std::uniform_int_distribution<long long> spread(90, 110);
  const long long power = std::max<long long>(1, num(me.p.record, "zhanli"));
  // Whole-number arithmetic from left to right. Power 9000 with two cheers gives 9000 * 2 * 140 /
  // 100 = 25200, and the spread makes it 22680 at 90 and 27720 at 110. The outer maximum
  // guarantees at least 1.
  const long long damage = std::max<long long>(
      1, power * 2 * (100 + 20 * num(me.membership, "buff")) / 100 * spread(c.rng) / 100);
  // Cut to what the boss has left, so its hit points stop at exactly 0 and `tempscore` shows the
  // damage really dealt. The victory is not paid here: the next command that loads the world
  // settles it.
  const long long dealt = std::min(damage, num(g, "bosstemphp"));
  g["bosstemphp"] = num(g, "bosstemphp") - dealt;
  me.membership["bossts"] = c.server.nowSeconds();
  me.membership["tempscore"] = dealt;
  saveMembership(c.state, c.uid, me.membership);
  saveWorld(c.state, world);
  return util::Json::array({1, memberInfo(me.membership, me.today)});
}

// [cid] -> [1, cheers bought, gems spent]: 20 gems a cheer, at most 10 a fight.
util::Json encourageAtk(CommandContext& c) {
  util::Json world = loadWorld(c);
  Me me = loadMe(c);
  util::Json& g = myGuild(world, me, c.args.whole(1));
  if (num(g, "bosshp") <= 0) return declined(kMsgNoBoss);
  // Cheers are counted in `buff`, which an opening sets to 0, so the limit of ten applies to one
  // fight. Ten cheers cost 200 gems and triple the damage, 100 + 20 * 10 = 300 percent.
  if (num(me.membership, "buff") >= kMaxCheers) return declined(kMsgCheers);
  if (num(me.p.record, "ug") < kCheerPrice) return declined(kMsgNoGems);
  spendGems(me.p.record, kCheerPrice, c.server);
  me.membership["buff"] = num(me.membership, "buff") + 1;
  savePlayerAndBag(c, me.p);
  saveMembership(c.state, c.uid, me.membership);
  return util::Json::array({1, num(me.membership, "buff"), kCheerPrice});
}

}  // namespace

// Levels outside 1 to 10 are brought into that range first: level 1 has 22 places, level 3 has 26
// and level 10 has 40, while level 0 counts as 1.
long long clubMaxCount(long long clv) { return 20 + 2 * std::clamp<long long>(clv, 1, 10); }

// Binds each command name to its handler, wrapped by answering(). Handlers read arguments by
// position counted from 1, in the order listed here, so changing a list means changing the numbers
// in its handler. The guild war's commands go into the same group.
void registerClubCommands(CommandGroup& g) {
  g.add({"getMyClub", answering(getMyClub), {number("zhanli")},
         "[1, ClubMemberInfo, ClubInfo] for a member; [2, guilds not full (at most 20)] otherwise"});
  g.add({"joinClub", answering(joinClub), {whole("cid")}, "[1, ClubMemberInfo, ClubInfo]; level 12, power, places, 24 h after leaving"});
  g.add({"createClub", answering(createClub), {text("name", 200)},
         "[1, ClubMemberInfo, ClubInfo]; level 18, a new name of at most 24 bytes, 100 gems"});
  g.add({"findClub", answering(findClub), {text("text", 60)}, "[1, guilds of that id or whose name holds the text]"});
  g.add({"setClubZhanli", answering(setClubZhanli), {text("zhanli", 60), whole("cid")},
         "[1]; the master only, a whole number (at most 100000000)"});
  g.add({"checkinClub", answering(checkinClub), {whole("cid")},
         "[1, contribution 20, guild experience 10, gold 1000 x level]; once a day"});
  g.add({"mailToMember", answering(mailToMember), {whole("cid"), text("text", 400)},
         "[1, message]; the master only, within the sender's rate; members whose mailbox is full get none"});
  g.add({"exitClub", answering(exitClub), {number("zhanli"), whole("cid")},
         "[1]; a master with other members is refused; the last member's leaving ends the guild"});
  g.add({"getClubMember", answering(getClubMember), {whole("cid")}, "[1, member entries]"});
  g.add({"setMemberPos", answering(setMemberPos), {whole("uid"), whole("cid"), whole("pos")},
         "[1]; the master only, position 1 (front) or 2 (back)"});
  g.add({"delMember", answering(delMember), {whole("uid"), whole("cid")},
         "[1]; the master expels anybody, a vice master plain members"});
  g.add({"upMember", answering(upMember), {whole("uid"), whole("cid")}, "[1]; the master only, at most two vice masters"});
  g.add({"downMember", answering(downMember), {whole("uid"), whole("cid")}, "[1]; the master only, a vice master"});
  g.add({"changeClub", answering(changeClub), {whole("uid"), whole("cid")},
         "[1]; the master hands over and becomes a plain member"});
  g.add({"setClubNote", answering(setClubNote), {text("note", 400), whole("cid")},
         "[1]; the master only, at most 100 bytes"});
  g.add({"delClub", answering(delClub), {whole("cid")}, "[1]; the master only; every member leaves the guild"});
  g.add({"clubinfo", answering(clubinfo), {}, "[1, funds, guild level, academy level, shop level]"});
  g.add({"schoolclub", answering(schoolclub), {},
         "[1, text]; the master, the academy's funds (cfg_club_school) and guild level; level 20 at most"});
  g.add({"shopclub", answering(shopclub), {},
         "[1, text]; the master, funds 900 + 1100(n-1) + 200(n-2)(n-1) and guild level n; level 10 at most"});
  g.add({"donateclub", answering(donateclub), {whole("cid"), whole("kind")},
         "[1, text, {itemid 8, count fame}]; 20000 gold, 40 gems (VIP 2) or 200 gems (VIP 5)"});
  g.add({"donateRank", answering(donateRank), {whole("cid")},
         "the members' rows {uid, uname, ulv, state, clbmoney} themselves, the most donated first; [0, text] refused"});
  g.add({"clubexchange", answering(clubexchange), {whole("itemid")},
         "[1, text, 0, 0, 0, {itemid, count}]; contribution 50n(n+1)+500 less 5 % a shop level; counts weekly"});
  g.add({"clubskill", answering(clubskill), {whole("line")},
         "[1, text]; the next level of the line (to 5): academy level, contribution and gold of cfg_club_skill"});
  g.add({"openBoss", answering(openBoss), {whole("cid")},
         "[1, ClubInfo]; master or vice master, a free opening of the week (2) or 3000 activity; 30 minutes"});
  g.add({"joinBoss", answering(joinBoss), {whole("cid")},
         "[1, ClubMemberInfo]; once a fight, damage 2 x power, +20 % a cheer, seeded spread 10 %"});
  g.add({"encourageAtk", answering(encourageAtk), {whole("cid")}, "[1, cheers, 20]; 20 gems a cheer, at most 10"});
  registerClubWarCommands(g);
  g.add({"getClubRank", answering(getClubRank), {whole("cid")}, "[1, ranking rows {cid, cname, clv, uname} (at most 20)]"});
}

// Adds `count` computer-played guilds to the world and returns their names. The generator is
// seeded, so the same seed on the same world gives the same guilds. Existing guilds stay, and a
// second run adds further ones under new names. It saves the world once, at the end.
std::vector<std::string> seedComputerGuilds(State& st, int count, unsigned seed) {
  static const char* const names[] = {"은빛 늑대단", "황혼의 검", "푸른 방패", "불사조 기사단", "천둥 군단",
                                      "별빛 수호대", "철의 맹세", "바람의 노래", "새벽 사냥꾼", "얼음 성채",
                                      "용의 발톱", "붉은 달", "고요한 숲", "강철 연합", "태양의 창"};
  static const char* const fighters[] = {"검객", "궁수", "마법사", "수호자", "사냥꾼", "전사", "술사"};
  std::mt19937 rng(seed);
  util::Json world = worldOrNew(st);
  std::vector<std::string> made;
  // Counts the guilds made, while `i` counts the names tried, so a taken name costs a try but no
  // guild. With 15 names, i = 15 starts over with the first one and adds " 2", i = 30 adds " 3";
  // new names keep coming and the loop ends.
  for (int i = 0; static_cast<int>(made.size()) < count; ++i) {
    std::string name = names[i % std::size(names)];
    if (i >= static_cast<int>(std::size(names))) name += " " + std::to_string(i / std::size(names) + 1);
    bool taken = false;
    for (const auto& [k, g] : world["guilds"].items()) taken = taken || util::toText(util::field(g, "cname")) == name;
    if (taken) continue;
    const long long cid = num(world, "next");
    world["next"] = cid + 1;
    const long long clv = 1 + static_cast<long long>(rng() % 5);
    util::Json g = newGuild(cid, name, clv, 0, 0, "함께 성장할 길드원을 모집합니다.");
    g["league"] = 1;  // it registers for the weekly war by itself
    // Members of a guild's level: a strength of some thousands each, the master strongest.
    const long long members = std::min<long long>(clubMaxCount(clv) - 2, 8 + static_cast<long long>(rng() % 5));
    for (long long m = 0; m < members; ++m) {
      const long long power = 1500 + static_cast<long long>(rng() % 6000) + clv * 800 + (m == 0 ? 3000 : 0);
      // The part of the guild's name before the first space, then a fighter's word and the
      // member's number. The number keeps the names within one guild distinct although the seven
      // words repeat.
      const std::string who = name.substr(0, name.find(' ')) + fighters[(m + i) % std::size(fighters)] + std::to_string(m + 1);
      // The first member is the master, the next two are vice masters, which fills the places for
      // that post, and the rest are plain members. In a level 1 guild their levels run from 28 to
      // 47.
      g["npcs"].push_back(npc("", m == 0 ? kMaster : m < 3 ? kVice : kMember, 20 + clv * 8 + static_cast<long long>(rng() % 20),
                              power, 1 + static_cast<long long>((m + i) % 3), 0));
      g["npcs"].back()["uname"] = who;
    }
    world["guilds"][std::to_string(cid)] = g;
    made.push_back(name);
  }
  saveWorld(st, world);
  return made;
}

}  // namespace devserver
