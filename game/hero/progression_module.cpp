/*
 * Ties each dialog name of the hero's progression to a factory in the client's DialogRegistry, so
 * registering builds no dialog and each factory call makes a new one.
 */
#include "game/hero/progression_module.h"

#include <memory>

#include "game/core/client.h"
#include "game/core/dialog_registry.h"
#include "game/hero/power_ele_ui.h"
#include "game/hero/senior_ui.h"
#include "game/hero/skill_upgrade_ui.h"

namespace game {

void registerHeroProgression(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  // The lambdas capture nothing, so they keep no reference to the client; the unique_ptr hands the
  // new dialog to whoever calls the factory.
  r.add("SkillUpgrade", [] { return std::make_unique<SkillUpgrade>(); });
  r.add("Senior", [] { return std::make_unique<Senior>(); });
  r.add("SeniorMission", [] { return std::make_unique<SeniorMission>(); });
  r.add("SeniorSkillSelect", [] { return std::make_unique<SeniorSkillSelect>(); });
  r.add("SeniorSkillUpgrade", [] { return std::make_unique<SeniorSkillUpgrade>(); });
  r.add("SeniorChangeSkillSelect", [] { return std::make_unique<SeniorChangeSkillSelect>(); });
  r.add("SeniorChange", [] { return std::make_unique<SeniorChange>(); });
  r.add("SeniorChangeResult", [] { return std::make_unique<SeniorChangeResult>(); });
  r.add("PowerEle", [] { return std::make_unique<PowerEle>(); });
}

}  // namespace game
