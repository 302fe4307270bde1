/*
 * Reads event records and the event list from replies, and turns versions and event times into
 * values the list can compare or show. One malformed list entry is skipped, but a reply whose list
 * is some other non-empty value fails as a whole. The remaining functions depend only on their
 * arguments; the caller passes in the current time.
 */
#include "game/events/activity_replies.h"

#include <fmt/format.h>

#include "game/data/time_format.h"
#include "util/field_table.h"
#include "util/text.h"

namespace game {

ActivityInfo readActivityInfo(const util::Json& j) {
  // The field table is static, so it is built on the first call and shared by all later ones.
  static const auto f = util::FieldTable<ActivityInfo>()
                            .field("said", &ActivityInfo::said)
                            .field("gid", &ActivityInfo::gid)
                            .field("imgs", &ActivityInfo::imgs)
                            .field("vers", &ActivityInfo::vers)
                            .field("iosvers", &ActivityInfo::iosvers)
                            .field("note", &ActivityInfo::note)
                            .field("timenote", &ActivityInfo::timenote)
                            .field("startts", &ActivityInfo::startts)
                            .field("endts", &ActivityInfo::endts)
                            .field("actvalue", &ActivityInfo::actvalue);
  if (!j.is_object()) throw ReplyShapeError("an event is not a record");
  ActivityInfo a = f.read(j);
  // The flag separates a note that is missing or null from one sent as empty text, which the text
  // field alone could not show.
  a.hasTimenote = j.contains("timenote") && !j["timenote"].is_null();
  return a;
}

Decoder<std::vector<ActivityInfo>> activityListReply() {
  return resultRead<std::vector<ActivityInfo>>([](const util::Json& r) {
    std::vector<ActivityInfo> out;
    const util::Json& list = r.size() > 1 ? r[1] : util::Json();
    if (!list.is_array() && !list.is_object()) {
      // An empty value in place of the list means no events; any other value that is neither array
      // nor object is an error.
      if (util::isEmpty(list)) return out;
      throw ReplyShapeError("the event list is no list");
    }
    for (const util::Json& e : list) {
      // The cap counts the records kept, so skipped entries do not use it up.
      if (out.size() == kMaxListEntries) break;
      if (e.is_object()) out.push_back(readActivityInfo(e));
    }
    return out;
  });
}

std::string newsText(const util::Json& body) {
  if (!body.is_object()) return {};
  const util::Json& n = util::field(body, "news");
  return n.is_string() ? n.get<std::string>() : std::string();
}

long long versionNumber(const std::string& version) {
  std::vector<std::string> parts = util::split(version, ".");
  long long n = 0;
  const long long weights[3] = {10000, 100, 1};
  // "1.2.3" gives 10000 + 200 + 3 = 10203, and parts after the third are ignored. The order of
  // versions holds while the second and third parts stay below 100.
  for (size_t i = 0; i < parts.size() && i < 3; ++i) n += weights[i] * util::toInt(util::Json(parts[i]));
  return n;
}

std::string activityTimeText(const ActivityInfo& a, double now) {
  // This event shows a time taken from actvalue instead of its start and end, and no text once the
  // value reaches 3600.
  if (a.said == 10031)
    return a.actvalue < 3600 ? fmt::format("지난번 보상 수령부터 :{}", timeFormatMin(a.actvalue)) : std::string();
  if (now < a.startts) return fmt::format("거리 이벤트 오픈:{}", timeFormatMin(a.startts - now));
  // The start belongs to the running event and the end does not: with start 1000 and end 4600, a
  // time of 1000 shows 3600 seconds left, and 4600 shows the event as over.
  if (now < a.endts) return fmt::format("이벤트 종료:{}", timeFormatMin(a.endts - now));
  return "이벤트 이미 종료";
}

}  // namespace game
