/*
 * Turns the manor commands' result arrays into typed replies and prices speed-ups. Each decoder
 * takes the manor state from place 2 first, then any items or amounts behind it. A wrong overall
 * shape throws ReplyShapeError, while a bad field inside the state falls back to 0 or is clamped
 * into range.
 */
#include "game/manor/manor_replies.h"

#include <algorithm>
#include <cmath>

#include "util/field_table.h"

namespace game {

namespace {

// Text counts only if all of it parses to a finite number: "12" gives 12, but "12s", "" and "inf"
// give 0.
double number(const util::Json& j, const char* key) {
  const util::Json& v = util::field(j, key);
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (!s.empty() && end && *end == '\0' && std::isfinite(d)) return d;
  }
  return 0;
}

int whole(const util::Json& j, const char* key) {
  // Clamped before the cast, because converting a double beyond int's range is undefined; 3.9
  // becomes 3.
  return static_cast<int>(std::clamp(number(j, key), -1e9, 1e9));
}

// Places count from 1, so place 2 is result[1].
const util::Json& placeAt(const util::Json& result, size_t place) {
  if (!result.is_array() || result.size() < place) throw ReplyShapeError("the reply lacks place " + std::to_string(place));
  return result[place - 1];
}

BuildInfo infoAt(const util::Json& result) {
  const util::Json& j = placeAt(result, 2);
  if (!j.is_object()) throw ReplyShapeError("the manor state is not an object");
  return BuildInfo::fromJson(j);
}

std::vector<ItemRecord> itemsAt(const util::Json& result, size_t place) {
  std::vector<ItemRecord> out;
  // A missing list means no items, but a present non-list throws; entries that are not objects are
  // skipped.
  if (result.size() < place) return out;
  const util::Json& list = result[place - 1];
  if (!list.is_array()) throw ReplyShapeError("the item list is not a list");
  for (const util::Json& e : list) {
    if (out.size() == kMaxListEntries) break;
    if (e.is_object()) out.push_back(ItemRecord::fromJson(e));
  }
  return out;
}

std::optional<double> numberAt(const util::Json& result, size_t place) {
  // Absent stays distinct from 0: speedUpMining() uses its own price only when nothing was sent.
  if (result.size() < place) return std::nullopt;
  return std::max(0.0, util::toNumber(result[place - 1]));
}

}  // namespace

BuildInfo BuildInfo::fromJson(const util::Json& j) {
  BuildInfo b;
  for (int n = 1; n <= 5; ++n) {
    const std::string key = "build" + std::to_string(n);
    if (j.contains(key)) b.build[n] = std::clamp(whole(j, key.c_str()), 0, 10);
  }
  b.building = std::clamp(whole(j, "building"), 0, 5);
  b.ts = std::max(0.0, number(j, "ts"));
  b.bname = util::toText(util::field(j, "bname"));
  b.build4id = std::max(0, whole(j, "build4id"));
  b.build4ts = std::max(0.0, number(j, "build4ts"));
  // The clamp keeps the value within the mine's vein tables.
  b.build5type = std::clamp(whole(j, "build5type"), 0, 2);
  b.build5ts = std::max(0.0, number(j, "build5ts"));
  return b;
}

long long speedUpPrice(double seconds) {
  // Written this way round so that NaN also costs 0.
  if (!(seconds > 0)) return 0;
  // 360 seconds give 10 gems and 361 give 20; the cap is reached at 54000 seconds.
  double sixes = std::ceil(std::ceil(seconds / 60) / 6);
  return static_cast<long long>(std::min(1500.0, 10 * sixes));
}

Decoder<BuildInfoReply> buildInfoReply() {
  return resultRead<BuildInfoReply>([](const util::Json& r) { return BuildInfoReply{infoAt(r)}; });
}

Decoder<SpeedUpReply> speedUpReply() {
  return resultRead<SpeedUpReply>([](const util::Json& r) { return SpeedUpReply{infoAt(r), numberAt(r, 3)}; });
}

Decoder<BuildItemsReply> buildItemsReply() {
  // Braces evaluate left to right, so infoAt() has already proved the result an array before the
  // other two ask its size.
  return resultRead<BuildItemsReply>(
      [](const util::Json& r) { return BuildItemsReply{infoAt(r), itemsAt(r, 3), numberAt(r, 4)}; });
}

Decoder<ManorResearchReply> manorResearchReply() {
  return resultRead<ManorResearchReply>([](const util::Json& r) {
    // Here an absent amount simply counts as 0.
    return ManorResearchReply{infoAt(r), numberAt(r, 3).value_or(0), numberAt(r, 4).value_or(0)};
  });
}

}  // namespace game
