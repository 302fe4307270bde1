// Friends: each player's friend list and incoming requests (the requests
// come from another player's card, "reqFriend"), the search by id, and the
// day's friendly duels that the list reports per friend.
#include <algorithm>

#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/server_context.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoPlayer = "플레이어를 찾을 수 없습니다.";
const char* const kMsgNoRequest = "친구 신청이 존재하지 않습니다.";
const char* const kMsgFull = "친구 수가 최대치에 도달했습니다.";
const char* const kMsgOtherFull = "상대방의 친구 수가 최대치에 도달했습니다.";
const char* const kMsgNotFriend = "친구가 아닙니다.";
const char* const kMsgSelf = "자신을 검색할 수 없습니다.";

long long today(const CommandContext& c) { return (c.server.nowSeconds() + kZoneSeconds) / 86400; }

util::Json listData(State& s, long long uid, const char* key) {
  util::Json j = util::parseOrDiscarded(s.data(uid, key).value_or("[]"));
  return j.is_array() ? j : util::Json::array();
}

void saveFriends(State& s, long long uid, const std::vector<long long>& list) {
  s.setData(uid, "friends", util::Json(list).dump());
}

// The player was seen now (any friend command); the lists tell how long ago a friend was.
void markSeen(CommandContext& c) { c.state.setData(c.uid, "seen", std::to_string(c.server.nowSeconds())); }

// Seconds since the player was last about: 0 while signed in, a day and more when never seen.
long long secondsAway(CommandContext& c, long long uid) {
  if (c.state.hasSession(uid)) return 0;
  auto seen = c.state.data(uid, "seen");
  if (!seen) return 86400 * 7;
  return std::max(0LL, c.server.nowSeconds() - util::toInt(util::Json(*seen)));
}

util::Json personRow(const util::Json& r) {
  return {{"uid", num(r, "uid")},   {"uname", util::toText(util::field(r, "uname"))},
          {"ulv", num(r, "ulv")},   {"ujob", num(r, "ujob")},
          {"sex", num(r, "sex")},   {"senior", num(r, "senior")}};
}

// The day's duels: {day, logs: {friend uid: log id}}.
util::Json duelsToday(CommandContext& c) {
  util::Json d = util::parseOrDiscarded(c.state.data(c.uid, "friendduels").value_or("{}"));
  if (!d.is_object() || num(d, "day") != today(c)) d = {{"day", today(c)}, {"logs", util::Json::object()}};
  if (!d["logs"].is_object()) d["logs"] = util::Json::object();
  return d;
}

// {} -> [1, list of FriendInfo, max]
util::Json friendList(CommandContext& c) {
  markSeen(c);
  util::Json duels = duelsToday(c);
  util::Json list = util::Json::array();
  for (long long uid : friendsOf(c.state, c.uid)) {
    auto r = c.state.player(uid);
    if (!r) continue;
    util::Json row = personRow(*r);
    row["tsleft"] = secondsAway(c, uid);
    const util::Json& log = util::field(duels["logs"], std::to_string(uid).c_str());
    row["pk"] = log.is_null() ? 0 : 1;
    row["logid"] = log.is_null() ? 0 : util::toInt(log);
    list.push_back(row);
  }
  return util::Json::array({1, list, kMaxFriends});
}

// {} -> [1, pending requests {uid, uname, ulv, ujob, sex, senior, tsleft}]; tsleft: how long the request has waited
util::Json friendReqlist(CommandContext& c) {
  markSeen(c);
  util::Json list = util::Json::array();
  const long long now = c.server.nowSeconds();
  for (const auto& q : listData(c.state, c.uid, "friendreq")) {
    const long long uid = num(q, "uid");
    auto r = c.state.player(uid);
    if (!r) continue;  // the asker's character is gone
    util::Json row = personRow(*r);
    row["tsleft"] = q.contains("ts") ? std::max(0LL, now - num(q, "ts")) : 0;
    list.push_back(row);
  }
  return util::Json::array({1, list});
}

// [uid] -> [1, the player's row]
util::Json findFriend(CommandContext& c) {
  markSeen(c);
  const long long uid = c.args.whole(1);
  if (uid == c.uid) return refused(kMsgSelf);
  auto r = uid >= 10000 ? c.state.player(uid) : std::nullopt;
  if (!r || num(*r, "ujob") == 0) return refused(kMsgNoPlayer);
  return util::Json::array({1, personRow(*r)});
}

// Takes the request of `from` out of uid's list; false when there was none.
bool dropRequest(State& s, long long uid, long long from) {
  util::Json list = listData(s, uid, "friendreq");
  util::Json kept = util::Json::array();
  for (const auto& q : list)
    if (num(q, "uid") != from) kept.push_back(q);
  if (kept.size() == list.size()) return false;
  s.setData(uid, "friendreq", kept.dump());
  return true;
}

bool hasRequest(State& s, long long uid, long long from) {
  for (const auto& q : listData(s, uid, "friendreq"))
    if (num(q, "uid") == from) return true;
  return false;
}

// [uid of the request] -> [1]: both become friends of each other.
util::Json addFriend(CommandContext& c) {
  markSeen(c);
  const long long uid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    if (!hasRequest(c.state, c.uid, uid)) {
      result = refused(kMsgNoRequest);
      return;
    }
    if (!c.state.player(uid)) {
      dropRequest(c.state, c.uid, uid);
      result = refused(kMsgNoPlayer);
      return;
    }
    std::vector<long long> mine = friendsOf(c.state, c.uid), theirs = friendsOf(c.state, uid);
    const bool already = std::find(mine.begin(), mine.end(), uid) != mine.end();
    if (!already && static_cast<long long>(mine.size()) >= kMaxFriends) {
      result = refused(kMsgFull);
      return;
    }
    if (!already && static_cast<long long>(theirs.size()) >= kMaxFriends) {
      result = refused(kMsgOtherFull);
      return;
    }
    dropRequest(c.state, c.uid, uid);
    dropRequest(c.state, uid, c.uid);  // a request the other way is answered too
    if (!already) mine.push_back(uid);
    if (std::find(theirs.begin(), theirs.end(), c.uid) == theirs.end()) theirs.push_back(c.uid);
    saveFriends(c.state, c.uid, mine);
    saveFriends(c.state, uid, theirs);
    result = util::Json::array({1});
  });
  return result;
}

// [uid of the request] -> [1]
util::Json delReqFriend(CommandContext& c) {
  markSeen(c);
  if (!dropRequest(c.state, c.uid, c.args.whole(1))) return refused(kMsgNoRequest);
  return util::Json::array({1});
}

// [uid of the friend] -> [1]: the friendship ends on both sides.
util::Json delFriend(CommandContext& c) {
  markSeen(c);
  const long long uid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    std::vector<long long> mine = friendsOf(c.state, c.uid);
    auto it = std::find(mine.begin(), mine.end(), uid);
    if (it == mine.end()) {
      result = refused(kMsgNotFriend);
      return;
    }
    mine.erase(it);
    std::vector<long long> theirs = friendsOf(c.state, uid);
    theirs.erase(std::remove(theirs.begin(), theirs.end(), c.uid), theirs.end());
    saveFriends(c.state, c.uid, mine);
    saveFriends(c.state, uid, theirs);
    result = util::Json::array({1});
  });
  return result;
}

}  // namespace

std::vector<long long> friendsOf(State& state, long long uid) {
  std::vector<long long> out;
  for (const auto& v : listData(state, uid, "friends")) {
    const long long f = util::toInt(v);
    if (f > 0 && std::find(out.begin(), out.end(), f) == out.end()) out.push_back(f);
  }
  return out;
}

bool areFriends(State& state, long long a, long long b) {
  std::vector<long long> l = friendsOf(state, a);
  return std::find(l.begin(), l.end(), b) != l.end();
}

void recordFriendDuel(CommandContext& c, long long friendUid, long long logid) {
  if (logid <= 0) return;
  util::Json d = duelsToday(c);
  d["logs"][std::to_string(friendUid)] = logid;
  c.state.setData(c.uid, "friendduels", d.dump());
}

void registerFriendCommands(CommandGroup& g) {
  g.add({"friendList", friendList, {}, "[1, list of FriendInfo {uid, uname, ulv, ujob, sex, senior, tsleft, pk, logid}, 20]"});
  g.add({"friendReqlist", friendReqlist, {},
         "[1, pending requests {uid, uname, ulv, ujob, sex, senior, tsleft: seconds the request has waited}]"});
  g.add({"findFriend", findFriend, {whole("uid")}, "[1, the player's row]; [0, text] for no such player",
         refused(kMsgNoPlayer)});
  g.add({"addFriend", addFriend, {whole("uid")}, "[1]: the asker and the player become friends of each other",
         refused(kMsgNoRequest)});
  g.add({"delReqFriend", delReqFriend, {whole("uid")}, "[1]: the request is refused", refused(kMsgNoRequest)});
  g.add({"delFriend", delFriend, {whole("uid")}, "[1]: the friendship ends on both sides", refused(kMsgNotFriend)});
}

}  // namespace devserver
