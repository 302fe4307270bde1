// The replies of partner growth and of the hero's name, signature and
// titles, decoded once. Numbers that become counts are clamped here.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/prop_table.h"

namespace game {

// "upPartner": [1, PropString of the candidate].
struct TrainingCandidate {
  PropTable props;
};
Decoder<TrainingCandidate> trainingCandidateReply();

// "upPartnerTen": [1, PropStrings of the trainings run, trainings not run].
struct TrainingBatch {
  std::vector<PropTable> results;
  int left = 0;  // never below 0
};
Decoder<TrainingBatch> trainingBatchReply();

using MasteryValues = std::array<double, 5>;
// "getoldzhuanjing" and "skillzhuanjing": [1, five values].
Decoder<MasteryValues> masteryValuesReply();
// "skillzhuanjingTen": [1, lists of five values, trainings not run].
struct MasteryBatch {
  std::vector<MasteryValues> results;
  int left = 0;
};
Decoder<MasteryBatch> masteryBatchReply();

// "getPartnerskill": [1, the partner's new skill text].
struct PartnerSkills {
  std::string skill;
};
Decoder<PartnerSkills> partnerSkillsReply();

// "getRenameTsLeft": [1, seconds].
struct RenameWait {
  double seconds = 0;
};
Decoder<RenameWait> renameWaitReply();

// "getAllChenghao": [1, records with `chid`].
struct OwnedTitles {
  std::vector<int> chids;
};
Decoder<OwnedTitles> ownedTitlesReply();

// "setChenghao": [1, the title now worn].
struct WornTitle {
  int chid = 0;
};
Decoder<WornTitle> wornTitleReply();

}  // namespace game
