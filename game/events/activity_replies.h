// The event records of the event list and the replies of the event commands
// that the list and the shared event-dialog code read.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// One event of "getGiftActivity" / "getGiftActivity2" (numbers may come as text).
struct ActivityInfo {
  long long said = 0;
  long long gid = 0;
  std::string imgs;
  long long vers = 0;
  long long iosvers = 0;
  std::string note;
  std::string timenote;
  bool hasTimenote = false;
  double startts = 0, endts = 0;
  double actvalue = 0;
};
ActivityInfo readActivityInfo(const util::Json& j);

// [1, list of ActivityInfo]; entries that are not records are skipped.
Decoder<std::vector<ActivityInfo>> activityListReply();

// The news of the configuration endpoint's "servernews": only `news` is read;
// empty when the reply is no object or carries no news.
std::string newsText(const util::Json& body);

// a x 10000 + b x 100 + c of a version text "a.b.c" (missing parts count 0).
long long versionNumber(const std::string& version);

// The time text of a row at time now (seconds since 1970).
std::string activityTimeText(const ActivityInfo& a, double now);

}  // namespace game
