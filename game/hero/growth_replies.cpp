/*
 * Decodes the replies of training, mastery, partner skills, renaming and titles. Each decoder
 * takes its payload from index 2 and checks its JSON kind before converting, so a wrong shape ends
 * in a ReplyShapeError instead of a made-up value. The batch decoders reuse the helpers of the
 * single results and also read the trainings left from index 3.
 */
#include "game/hero/growth_replies.h"

#include <algorithm>

#include "game/data/conventions.h"

namespace game {

namespace {

PropTable propsOf(const util::Json& v) {
  // Null is accepted beside text; numbers, lists and objects are refused.
  if (!v.is_string() && !v.is_null()) throw ReplyShapeError("a training result is not a text");
  return propStringTable(util::toText(v));
}

MasteryValues fiveOf(const util::Json& v) {
  if (!v.is_array()) throw ReplyShapeError("the mastery values are not a list");
  // The array starts as five zeros, so a short list such as [3, 4] gives 3, 4, 0, 0, 0. Entries
  // past the fifth are ignored without a check.
  MasteryValues out{};
  for (size_t i = 0; i < out.size() && i < v.size(); ++i) {
    if (!v[i].is_number() && !v[i].is_string()) throw ReplyShapeError("a mastery value is not a number");
    out[i] = num(v[i]);
  }
  return out;
}

int leftOf(const util::Json& v) {
  if (!v.is_number() && !v.is_string()) throw ReplyShapeError("the trainings left are not a number");
  // The clamp works on the wide integer before the narrowing cast: -1 becomes 0 and 5000 becomes
  // 1000, while casting first could change a huge value.
  return static_cast<int>(std::clamp<long long>(util::toInt(v), 0, 1000));
}

}  // namespace

Decoder<TrainingCandidate> trainingCandidateReply() {
  return resultRead<TrainingCandidate>(
      [](const util::Json& r) { return TrainingCandidate{propsOf(element(r, 2))}; });
}

Decoder<TrainingBatch> trainingBatchReply() {
  return resultRead<TrainingBatch>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the training results are not a list");
    TrainingBatch b;
    for (const auto& e : list) {
      // The stop comes before the entry is read, so a malformed entry past the limit does not
      // refuse the batch.
      if (b.results.size() == kMaxListEntries) break;
      b.results.push_back(propsOf(e));
    }
    b.left = leftOf(element(r, 3));
    return b;
  });
}

Decoder<MasteryValues> masteryValuesReply() {
  return resultRead<MasteryValues>([](const util::Json& r) { return fiveOf(element(r, 2)); });
}

Decoder<MasteryBatch> masteryBatchReply() {
  return resultRead<MasteryBatch>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the mastery results are not a list");
    MasteryBatch b;
    for (const auto& e : list) {
      if (b.results.size() == kMaxListEntries) break;
      b.results.push_back(fiveOf(e));
    }
    b.left = leftOf(element(r, 3));
    return b;
  });
}

Decoder<PartnerSkills> partnerSkillsReply() {
  return resultRead<PartnerSkills>([](const util::Json& r) {
    const util::Json& s = element(r, 2);
    if (!s.is_string() && !s.is_number()) throw ReplyShapeError("the skills are not a text");
    return PartnerSkills{util::toText(s)};
  });
}

Decoder<RenameWait> renameWaitReply() {
  return resultRead<RenameWait>([](const util::Json& r) {
    const util::Json& s = element(r, 2);
    if (!s.is_number() && !s.is_string()) throw ReplyShapeError("the wait is not a number");
    return RenameWait{num(s)};
  });
}

Decoder<OwnedTitles> ownedTitlesReply() {
  return resultRead<OwnedTitles>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the titles are not a list");
    OwnedTitles out;
    for (const auto& t : list) {
      if (out.chids.size() == kMaxListEntries) break;
      // One bad entry refuses the whole reply; the titles read before it are not handed on.
      if (!t.is_object()) throw ReplyShapeError("a title is not a record");
      out.chids.push_back(static_cast<int>(util::toInt(member(t, "chid"))));
    }
    return out;
  });
}

Decoder<WornTitle> wornTitleReply() {
  return resultRead<WornTitle>([](const util::Json& r) {
    const util::Json& id = element(r, 2);
    if (!id.is_number() && !id.is_string()) throw ReplyShapeError("the worn title is not a number");
    return WornTitle{static_cast<int>(util::toInt(id))};
  });
}

}  // namespace game
