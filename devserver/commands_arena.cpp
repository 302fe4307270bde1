// Competition commands: the sky tower's opening ("getSysPvtOpen") and the
// endless abyss's record ("getMyPvaInfo"); their fights are battle commands.
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// {} -> [1, highest open difficulty, the text for a closed one]
util::Json getSysPvtOpen(CommandContext& c) {
  util::Json tower = util::parseOrDiscarded(c.state.data(c.uid, "tower").value_or("{}"));
  long long type = 1;
  // A difficulty opens once the one below it has been climbed to its tenth floor.
  while (tower.is_object() && util::toInt(util::field(tower, std::to_string(type).c_str())) >= 10 && type < 3)
    ++type;
  return util::Json::array({1, type, "이전 난이도의 10층을 돌파해야 합니다."});
}

// {} -> [1, the abyss record {level, bname, picindex, failure, items, skill, num, addlevel}]
util::Json getMyPvaInfo(CommandContext& c) { return util::Json::array({1, abyssInfo(c)}); }

}  // namespace

void registerArenaCommands(Dispatcher& d) {
  d.add("getSysPvtOpen", getSysPvtOpen);
  d.add("getMyPvaInfo", getMyPvaInfo);
}

}  // namespace devserver
