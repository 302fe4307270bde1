// Hero commands: the partners ("getPartner") and the advanced-class missions
// ("getUserSeniorTask1").
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/state.h"

namespace devserver {
namespace {

constexpr long long kSeniorLevel = 80;

// {} -> [1, PartnerRecord list]; the local heroes fight without partners.
util::Json getPartner(CommandContext&) { return util::Json::array({1, util::Json::array()}); }

// {} -> [2, missions] when the hero may choose an advanced class (level 80, none yet),
// else [0, message].
util::Json getUserSeniorTask1(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  if (util::toInt(util::field(*r, "senior")) != 0)
    return util::Json::array({0, "이미 전직을 완료하였습니다."});
  if (util::toInt(util::field(*r, "ulv")) < kSeniorLevel)
    return util::Json::array({0, "80레벨부터 전직할 수 있습니다."});
  util::Json tasks = util::Json::array({{{"tid", 1}, {"name", "80레벨 달성"}, {"stat", 1}},
                                        {{"tid", 2}, {"name", "하늘성 10층 돌파"}, {"stat", 0}}});
  return util::Json::array({2, tasks});
}

}  // namespace

void registerHeroCommands(CommandGroup& g) {
  g.add({"getPartner", getPartner, {}, "[1, []]: the local heroes have no partners"});
  g.add({"getUserSeniorTask1", getUserSeniorTask1, {},
         "[2, missions] at level 80 or more without an advanced class; otherwise [0, message]"});
}

}  // namespace devserver
