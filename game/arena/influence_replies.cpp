/*
 * Turns JSON replies about factions, their contested territory and its sign-ups into typed
 * records. Static field tables map JSON keys or positions to struct members, and the read
 * functions around them check the shape first. A wrong shape either throws ReplyShapeError or is
 * passed over, depending on how much the record matters to its reply. The decoder factories wrap
 * these readers for result arrays, whose data starts at element 1; battleInfoReply builds its
 * reply itself because its result code carries meaning. Apart from the tables, which are built on
 * first use, nothing is kept between calls.
 */
#include "game/arena/influence_replies.h"

#include "util/field_table.h"

namespace game {
namespace {

// Accepts a list sent as an array or as an object, whose values are taken and keys dropped. Null
// and "" count as an empty list, while any other scalar throws. Entries past kMaxListEntries are
// silently left out.
std::vector<util::Json> entries(const util::Json& list) {
  std::vector<util::Json> out;
  if (list.is_array() || list.is_object())
    for (const auto& e : list) {
      if (out.size() == kMaxListEntries) break;
      out.push_back(e);
    }
  else if (!list.is_null() && !(list.is_string() && list.get<std::string>().empty()))
    throw ReplyShapeError("the list is neither an array nor an object");
  return out;
}

// True for a present value even if it is 0 or "", false for a missing key or null. The contains
// test must come first, since indexing a const object by a missing key is not allowed.
bool has(const util::Json& j, const char* k) { return j.is_object() && j.contains(k) && !j[k].is_null(); }

}  // namespace

// The amounts sit under one key per faction, as gathered by readClashInfo: faction 12 is looked up
// as "gold12".
double GroupMapInfo::goldFor(long long faction) const {
  return util::toNumber(util::field(gold, ("gold" + std::to_string(faction)).c_str()));
}

GroupInfo readGroupInfo(const util::Json& j) {
  static const auto f = util::FieldTable<GroupInfo>()
                            .field("gid", &GroupInfo::gid)
                            .field("gname", &GroupInfo::gname)
                            .field("unamea", &GroupInfo::unamea)
                            .field("ujoba", &GroupInfo::ujoba)
                            .field("usexa", &GroupInfo::usexa)
                            .field("ulva", &GroupInfo::ulva)
                            .field("cnamea", &GroupInfo::cnamea)
                            .field("cida", &GroupInfo::cida)
                            .field("clva", &GroupInfo::clva)
                            .field("unameb", &GroupInfo::unameb)
                            .field("ujobb", &GroupInfo::ujobb)
                            .field("usexb", &GroupInfo::usexb)
                            .field("ulvb", &GroupInfo::ulvb)
                            .field("cnameb", &GroupInfo::cnameb)
                            .field("cidb", &GroupInfo::cidb)
                            .field("clvb", &GroupInfo::clvb)
                            .field("gold", &GroupInfo::gold)
                            .field("state", &GroupInfo::state)
                            .field("maps", &GroupInfo::maps)
                            .field("notice", &GroupInfo::notice);
  // Callers rely on this throw: in groupListReply one malformed faction rejects the whole list,
  // and in readClashInfo the whole snapshot.
  if (!j.is_object()) throw ReplyShapeError("a faction is not a record");
  return f.read(j);
}

// Reads the snapshot by position: 1 is the faction, 2 the territory, 3 the fighters and 4 the
// player's own standing. Element 0 is not used here.
ClashInfo readClashInfo(const util::Json& list) {
  static const auto map = util::FieldTable<GroupMapInfo>()
                              .field("enabled", &GroupMapInfo::enabled)
                              .field("mname", &GroupMapInfo::mname)
                              .field("gid", &GroupMapInfo::gid)
                              .field("gname", &GroupMapInfo::gname)
                              .field("glv", &GroupMapInfo::glv)
                              .field("temphp", &GroupMapInfo::temphp)
                              .field("mid", &GroupMapInfo::mid)
                              .field("buff", &GroupMapInfo::buff)
                              .field("isover", &GroupMapInfo::isover)
                              .field("nextts", &GroupMapInfo::nextts)
                              .field("unamea", &GroupMapInfo::unamea)
                              .field("unameb", &GroupMapInfo::unameb);
  static const auto fighter = util::FieldTable<GroupFighter>()
                                  .field("uid", &GroupFighter::uid)
                                  .field("uname", &GroupFighter::uname)
                                  .field("ulv", &GroupFighter::ulv)
                                  .field("ujob", &GroupFighter::ujob)
                                  .field("sex", &GroupFighter::sex)
                                  .field("senior", &GroupFighter::senior)
                                  .field("zhanli", &GroupFighter::zhanli)
                                  .field("temphp", &GroupFighter::temphp)
                                  .field("gid", &GroupFighter::gid)
                                  .field("mid", &GroupFighter::mid);
  static const auto member = util::FieldTable<GroupMemberInfo>()
                                 .field("cid", &GroupMemberInfo::cid)
                                 .field("state", &GroupMemberInfo::state)
                                 .field("gmapstate", &GroupMemberInfo::gmapstate)
                                 .field("gmapbuy", &GroupMemberInfo::gmapbuy);
  // Must precede all indexing, since reading past the end of a const array is undefined. Five
  // elements mean indexes 0 to 4; the message counts from one.
  if (!list.is_array() || list.size() < 5) throw ReplyShapeError("the snapshot lacks its elements 2 to 5");
  if (!list[2].is_object() || !list[4].is_object())
    throw ReplyShapeError("the territory or the standing is not a record");
  ClashInfo c;
  c.empty = false;
  c.group = readGroupInfo(list[1]);
  c.map = map.read(list[2]);
  // "isover" may come as a number: anything but absent, 0 or "" decides the fight.
  const util::Json& over = util::field(list[2], "isover");
  // Runs after map.read so that it has the last word on this field. A string is kept as it is, the
  // number 2 becomes "1", and 0 becomes "".
  c.map.isover = over.is_string() ? over.get<std::string>() : (util::toNumber(over) != 0 ? "1" : "");
  // These keys vary with the faction id, so the fixed table cannot list them. The test is for a
  // prefix at position 0: "gold12" is copied, "mgold" is not.
  for (const auto& [k, v] : list[2].items())
    if (k.rfind("gold", 0) == 0) c.map.gold[k] = v;
  for (const auto& e : entries(list[3])) {
    // A malformed fighter is skipped and the others stay, unlike a malformed territory or
    // standing, which fails the snapshot.
    if (!e.is_object()) continue;
    GroupFighter g = fighter.read(e);
    // The flags keep a value sent as 0 apart from one that was not sent, which the number alone
    // could not show.
    g.hasZhanli = has(e, "zhanli");
    g.hasJob = has(e, "ujob");
    c.fighters.push_back(g);
  }
  c.member = member.read(list[4]);
  return c;
}

Decoder<ClashInfo> clashInfoReply() { return resultRead<ClashInfo>(readClashInfo); }

// A successful reply without element 1 yields 0 rather than an error.
Decoder<double> reviveReply() {
  return resultRead<double>([](const util::Json& r) { return r.size() > 1 ? util::toNumber(r[1]) : 0.0; });
}

// The type test matters because size() of a JSON string or number is 1, which would count a scalar
// as one entry.
size_t BattleInfo::entries() const { return data.is_array() || data.is_object() ? data.size() : 0; }

// The result code is kept as the contest value, so any code but 0 is a success here. For example
// [2, {...}, 1, 90] gives contest 2, phase 1 and 90 seconds, while [2] alone gives null data,
// phase 0 and 0 seconds.
Decoder<BattleInfo> battleInfoReply() {
  return [](const util::Json& payload) -> Reply<BattleInfo> {
    if (!reply_detail::isResultArray(payload))
      throw ReplyShapeError("the contest state is not a result list");
    BattleInfo b;
    b.contest = reply_detail::resultCode(payload);
    // Code 0 is the refusal, returned with its text before any further element is read.
    if (b.contest == 0) return Refusal{0, reply_detail::refusalText(payload)};
    b.data = payload.size() > 1 ? payload[1] : util::Json();
    b.phase = payload.size() > 2 ? static_cast<int>(util::toInt(payload[2])) : 0;
    b.seconds = payload.size() > 3 ? util::toNumber(payload[3]) : 0;
    return b;
  };
}

Decoder<GroupCoin> groupCoinReply() {
  // Read by position in the result array, not by key.
  static const auto f = util::FieldTable<GroupCoin>().at(2, &GroupCoin::gold).at(3, &GroupCoin::stones);
  return resultOf(f);
}

Decoder<std::vector<GroupLogEntry>> groupLogReply() {
  // Static, so the captureless lambda below can use the table after this function has returned.
  static const auto f =
      util::FieldTable<GroupLogEntry>().field("log", &GroupLogEntry::log).field("ts", &GroupLogEntry::ts);
  return resultRead<std::vector<GroupLogEntry>>([](const util::Json& r) {
    std::vector<GroupLogEntry> out;
    for (const auto& e : entries(r.size() > 1 ? r[1] : util::Json()))
      if (e.is_object()) out.push_back(f.read(e));
    return out;
  });
}

// No element 1 means an empty list, not an error.
Decoder<std::vector<GroupInfo>> groupListReply() {
  return resultRead<std::vector<GroupInfo>>([](const util::Json& r) {
    std::vector<GroupInfo> out;
    for (const auto& e : entries(r.size() > 1 ? r[1] : util::Json())) out.push_back(readGroupInfo(e));
    return out;
  });
}

GrpClashRecord readGrpClashRecord(const util::Json& j) {
  static const auto f = util::FieldTable<GrpClashRecord>()
                            .field("isover", &GrpClashRecord::isover)
                            .field("bount", &GrpClashRecord::bount)
                            .field("result1", &GrpClashRecord::result1)
                            .field("result2", &GrpClashRecord::result2)
                            .field("result3", &GrpClashRecord::result3);
  // Anything but an object gives a default record instead of throwing, so callers need no check of
  // their own.
  return j.is_object() ? f.read(j) : GrpClashRecord{};
}

// Entries that are not objects are skipped, but a list that is a non-empty scalar still throws
// from entries.
std::vector<GrpClashEntry> readGrpClashEntries(const util::Json& list) {
  static const auto f = util::FieldTable<GrpClashEntry>()
                            .field("name", &GrpClashEntry::name)
                            .field("ujob", &GrpClashEntry::ujob)
                            .field("sex", &GrpClashEntry::sex)
                            .field("isover", &GrpClashEntry::isover)
                            .field("ts", &GrpClashEntry::ts)
                            .field("cid", &GrpClashEntry::cid);
  std::vector<GrpClashEntry> out;
  for (const auto& e : entries(list))
    if (e.is_object()) out.push_back(f.read(e));
  return out;
}

Decoder<std::vector<GrpClashEntry>> signedReply() {
  return resultRead<std::vector<GrpClashEntry>>(
      [](const util::Json& r) { return readGrpClashEntries(r.size() > 1 ? r[1] : util::Json()); });
}

}  // namespace game
