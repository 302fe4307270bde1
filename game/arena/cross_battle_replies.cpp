/*
 * Decodes the cross-server battle replies into typed records. Field tables map JSON keys to
 * members, entries evens out lists that may arrive in two forms, and each decoder joins these for
 * one reply. A payload of the wrong shape throws ReplyShapeError, while a poll code other than 1
 * or 2 becomes a Refusal with the server's text. The tables are function statics, built on first
 * use and shared by later calls.
 */
#include "game/arena/cross_battle_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

// A list the server may send as an array or as an object keyed by number.
std::vector<util::Json> entries(const util::Json& list) {
  std::vector<util::Json> out;
  if (list.is_array() || list.is_object())
    for (const auto& e : list) {
      // A list over the cap is cut, not refused: the first kMaxListEntries entries stay. Of an
      // object only the values are kept.
      if (out.size() == kMaxListEntries) break;
      out.push_back(e);
    }
  else if (!list.is_null())
    throw ReplyShapeError("the list is neither an array nor an object");
  return out;
}

const util::FieldTable<CbBattleInfo>& battleFields() {
  static const auto f = util::FieldTable<CbBattleInfo>()
                            .field("ujob2", &CbBattleInfo::ujob2)
                            .field("sex2", &CbBattleInfo::sex2)
                            .field("senior2", &CbBattleInfo::senior2)
                            .field("ulv2", &CbBattleInfo::ulv2)
                            .field("uname2", &CbBattleInfo::uname2)
                            .field("db2", &CbBattleInfo::db2)
                            .field("rank2", &CbBattleInfo::rank2)
                            .field("rank", &CbBattleInfo::rank)
                            .field("logid", &CbBattleInfo::logid)
                            .field("ret", &CbBattleInfo::ret)
                            .field("ts", &CbBattleInfo::ts);
  return f;
}

CbBattleInfo readBattle(const util::Json& j) {
  if (!j.is_object()) throw ReplyShapeError("a fight is not a record");
  CbBattleInfo b = battleFields().read(j);
  // A fight sent without ret gets -1, which tells it from one whose ret was sent as 0.
  if (!j.contains("ret")) b.ret = -1;
  return b;
}

}  // namespace

CbInfo readCbInfo(const util::Json& record) {
  static const auto f = util::FieldTable<CbInfo>()
                            .field("index", &CbInfo::index)
                            .field("rank", &CbInfo::rank)
                            .field("seasonts", &CbInfo::seasonts)
                            .field("active", &CbInfo::active)
                            .field("times", &CbInfo::times)
                            .field("logid", &CbInfo::logid)
                            .field("maxlogid", &CbInfo::maxlogid);
  // Unlike a fight, a record that is no object is not an error here: it gives a default CbInfo.
  return record.is_object() ? f.read(record) : CbInfo{};
}

Decoder<CbPoll> cbPollReply() {
  static const auto waiting = util::FieldTable<CbWaiting>()
                                  .field("nts", &CbWaiting::nts)
                                  .field("ts", &CbWaiting::ts)
                                  .field("index", &CbWaiting::index)
                                  .field("rank", &CbWaiting::rank)
                                  .field("times", &CbWaiting::times)
                                  .field("maxlogid", &CbWaiting::maxlogid)
                                  .field("logid", &CbWaiting::logid);
  return [](const util::Json& payload) -> Reply<CbPoll> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the poll is not a result list");
    CbPoll p;
    p.code = reply_detail::resultCode(payload);
    // The code is tested before the record, so a refusal such as [0, text], with no object in
    // second place, is returned as one instead of failing the check below.
    if (p.code != 1 && p.code != 2) return Refusal{p.code, reply_detail::refusalText(payload)};
    if (payload.size() < 2 || !payload[1].is_object()) throw ReplyShapeError("the poll carries no record");
    // Code 1 fills only match and code 2 only waiting; the other keeps its default, so readers
    // have to look at code first.
    if (p.code == 1)
      p.match = readBattle(payload[1]);
    else
      p.waiting = waiting.read(payload[1]);
    return p;
  };
}

Decoder<std::vector<CbBattleInfo>> cbListReply() {
  return resultRead<std::vector<CbBattleInfo>>([](const util::Json& r) {
    std::vector<CbBattleInfo> out;
    // A reply without a second element passes null, which entries turns into an empty list. One
    // fight that is not a record fails the whole reply.
    for (const auto& e : entries(r.size() > 1 ? r[1] : util::Json())) out.push_back(readBattle(e));
    return out;
  });
}

Decoder<util::Json> cbLogReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    // Only an array will do here; the object form that entries accepts is rejected.
    if (r.size() < 2 || !r[1].is_array()) throw ReplyShapeError("the fight log is not a list");
    return battleLogWithinCaps(r[1]);
  });
}

Decoder<std::vector<CbRankRow>> cbRankReply() {
  static const auto f = util::FieldTable<CbRankRow>()
                            .field("ulv", &CbRankRow::ulv)
                            .field("ujob", &CbRankRow::ujob)
                            .field("senior", &CbRankRow::senior)
                            .field("uname", &CbRankRow::uname)
                            .field("db", &CbRankRow::db)
                            .field("rank", &CbRankRow::rank);
  return resultRead<std::vector<CbRankRow>>([](const util::Json& r) {
    std::vector<CbRankRow> out;
    for (const auto& e : entries(r.size() > 1 ? r[1] : util::Json())) {
      if (!e.is_object()) throw ReplyShapeError("a ranking row is not a record");
      out.push_back(f.read(e));
    }
    return out;
  });
}

Decoder<std::vector<std::string>> cbGiftReply() {
  return resultRead<std::vector<std::string>>([](const util::Json& r) {
    std::vector<std::string> out;
    // A string is taken as it stands, and an entry of another type, such as a number, is turned
    // into text by toText.
    for (const auto& e : entries(r.size() > 1 ? r[1] : util::Json()))
      out.push_back(e.is_string() ? e.get<std::string>() : util::toText(e));
    return out;
  });
}

}  // namespace game
