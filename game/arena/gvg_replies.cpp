/*
 * Turns the JSON replies of team battles into plain structs. Lists pass through one helper that
 * evens out arrays and number-keyed objects, puts them in order and limits their length, and field
 * tables then read the single records. A reply whose shape cannot be used raises ReplyShapeError,
 * while some gaps, such as a missing team record, fall back to defaults.
 */
#include "game/arena/gvg_replies.h"

#include <algorithm>

#include "util/field_table.h"

namespace game {
namespace {

// Lists may come as arrays or as objects keyed by number: the entries in key
// order, as far as kMaxListEntries.
std::vector<std::pair<long long, util::Json>> keyed(const util::Json& list) {
  // Array entries get the keys 1, 2, 3 and so on. Object keys are turned into numbers before
  // sorting, so "10" comes after "2", which a sort by text would reverse. Null gives an empty
  // list, and any other type is an error.
  std::vector<std::pair<long long, util::Json>> out;
  if (list.is_array()) {
    for (size_t i = 0; i < list.size() && i < kMaxListEntries; ++i)
      out.emplace_back(static_cast<long long>(i) + 1, list[i]);
  } else if (list.is_object()) {
    for (const auto& [k, v] : list.items()) out.emplace_back(util::toInt(util::Json(k)), v);
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The cut comes after the sort, so the entries with the lowest keys are the ones that stay.
    if (out.size() > kMaxListEntries) out.resize(kMaxListEntries);
  } else if (!list.is_null()) {
    throw ReplyShapeError("a list is neither an array nor an object");
  }
  return out;
}

}  // namespace

// Anything but an object gives the default team, with leader 0 and no replacements.
GvgTeamInfo readGvgTeam(const util::Json& team) {
  static const auto f =
      util::FieldTable<GvgTeamInfo>().field("uid", &GvgTeamInfo::uid).field("opt", &GvgTeamInfo::opt);
  return team.is_object() ? f.read(team) : GvgTeamInfo{};
}

std::vector<GvgMemberInfo> readGvgMembers(const util::Json& members) {
  static const auto f = util::FieldTable<GvgMemberInfo>()
                            .field("uid", &GvgMemberInfo::uid)
                            .field("uname", &GvgMemberInfo::uname)
                            .field("zhanli", &GvgMemberInfo::zhanli)
                            .field("ujob", &GvgMemberInfo::ujob)
                            .field("sex", &GvgMemberInfo::sex)
                            .field("senior", &GvgMemberInfo::senior)
                            .field("skill", &GvgMemberInfo::skill);
  std::vector<GvgMemberInfo> out;
  for (const auto& [k, m] : keyed(members)) {
    // A member that is not a record is left out and the rest of the roster still loads.
    if (!m.is_object()) continue;
    GvgMemberInfo g = f.read(m);
    // Tells a missing or null skill field from one that is present but empty, which the string
    // alone could not show.
    g.hasSkill = m.contains("skill") && !m["skill"].is_null();
    out.push_back(g);
  }
  return out;
}

// Entry 0 is the result code, so the members are at 1 and the team at 2, and three entries are the
// least that will do.
Decoder<GvgRoster> gvgRosterReply() {
  return resultRead<GvgRoster>([](const util::Json& r) {
    if (r.size() < 3) throw ReplyShapeError("the roster reply lacks the members or the team");
    return GvgRoster{readGvgMembers(r[1]), readGvgTeam(r[2])};
  });
}

Decoder<GvgBattle> gvgBattleReply() {
  static const auto f = util::FieldTable<GvgRoundInfo>()
                            .field("bout", &GvgRoundInfo::bout)
                            .field("gid", &GvgRoundInfo::gid)
                            .field("gname", &GvgRoundInfo::gname)
                            .field("armname", &GvgRoundInfo::armname)
                            .field("result", &GvgRoundInfo::result)
                            .field("logid", &GvgRoundInfo::logid);
  return resultRead<GvgBattle>([](const util::Json& r) {
    GvgBattle b;
    // A reply without the second entry counts as a battle with no bouts. A bout that is not a
    // record, however, rejects the whole reply, unlike a bad member in a roster.
    for (const auto& [k, e] : keyed(r.size() > 1 ? r[1] : util::Json())) {
      if (!e.is_object()) throw ReplyShapeError("a bout is not a record");
      b.bouts.push_back(f.read(e));
    }
    b.ownTeam = r.size() > 2 ? util::toInt(r[2]) : 0;
    return b;
  });
}

// The side ids become the numeric keys of `sides`, and each side's fighters follow their position
// numbers. A missing `log` is an error, but a fighter that is not a record is skipped.
GvgRoundLog readGvgRoundLog(const util::Json& log) {
  static const auto f = util::FieldTable<GvgFighter>()
                            .field("uid", &GvgFighter::uid)
                            .field("name", &GvgFighter::name)
                            .field("kill", &GvgFighter::kill)
                            .field("score", &GvgFighter::score)
                            .field("pos", &GvgFighter::pos);
  if (!log.is_object()) throw ReplyShapeError("the bout log is not a record");
  GvgRoundLog out;
  out.win = util::toInt(util::field(log, "win"));
  const util::Json& sides = util::field(log, "log");
  if (!sides.is_object()) throw ReplyShapeError("the bout log has no sides");
  for (const auto& [side, fighters] : sides.items()) {
    // keyed limits the fighters of one side. This limits the number of sides, which do not pass
    // through it.
    if (out.sides.size() == kMaxListEntries) break;
    auto& list = out.sides[util::toInt(util::Json(side))];
    for (const auto& [pos, fighter] : keyed(fighters))
      if (fighter.is_object()) list.push_back(f.read(fighter));
  }
  return out;
}

Decoder<GvgRoundLog> gvgLogReply() {
  return resultRead<GvgRoundLog>([](const util::Json& r) {
    if (r.size() < 2) throw ReplyShapeError("the bout log is missing");
    return readGvgRoundLog(r[1]);
  });
}

}  // namespace game
