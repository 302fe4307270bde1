// The replies of the skill tab and the player card: the hero's skills, a
// saved skill set, and the signature.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"

namespace game {

// "getUserAllSkill": [1, [skill ids]]; an id that is not a number is a wrong shape.
Decoder<std::vector<int>> allSkillsReply();

// "setSkill", "setPvpSkill", "setCvcSkill", "setBossSkill": [1, the stored set as a comma
// list (entries of 0 or less skipped), combat power (the battle set only)].
struct SavedSkillSet {
  std::vector<int> ids;
  std::optional<double> zhanli;
};
Decoder<SavedSkillSet> savedSetReply();

// "getUserSig": [1, text].
Decoder<std::string> signatureReply();

}  // namespace game
