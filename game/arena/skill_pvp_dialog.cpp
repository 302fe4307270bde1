// The arena skill set dialog ("SkillPvp"): the skill tab's slot rows over the
// arena set, or over the battle set while the arena set is the default.
#include <algorithm>
#include <optional>

#include "game/arena/arena_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "game/hero/skill_replies.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {
// Selection, reordering and saving all pass this same value, so they act on one set.
constexpr int kArena = 2;  // the arena set's kind
constexpr int kRows = 4;   // slot rows and level rows together
}  // namespace

// Capped at kRows because draw fills whatever remains up to kRows with locked rows: 2 open slots
// give locked rows 3 and 4.
int SkillPvp::slotCount(int level) { return std::min(skillSlotCount(level, 0), kRows); }

// The first slot alone decides for a non-empty set: {0, 12} counts as default, {12, 0} does not.
bool SkillPvp::isDefault(const std::vector<int>& pvpSet) { return pvpSet.empty() || pvpSet.front() <= 0; }

void SkillPvp::onLoad() {
  list_ = child<ui::ListView>("list_skill");
  // The list reports a zero-based index; tapRow turns it into a slot number.
  list_->setSelectListener([this](ui::ListView*, long index) { tapRow(index); });
  onClick("btn_change", [this] { openSelect(); });
  onClick("btn_default", [this] { setDefault(); });
  onClick("btn_close", [this] { close(); });
  if (!row_) row_ = client().layouts().load("res/ui/skill_item.json");
  if (!emptyRow_) emptyRow_ = client().layouts().load("res/ui/skill_item_empty.json");
}

void SkillPvp::onShow() { draw(); }

// The delayed moves capture this, so the pending ones are cancelled when the dialog closes.
void SkillPvp::onClose() {
  for (Scheduler::Handle h : moves_) client().scheduler().unscheduleGlobal(h);
  moves_.clear();
}

void SkillPvp::draw() {
  if (!ui) return;
  Client& c = client();
  User& u = c.user();
  // While the arena set is the default, the battle set is displayed instead. switchSkill looks at
  // the arena set itself, so it does not move these displayed skills.
  shown = isDefault(u.userPvpSkill) ? u.userSkill : u.userPvpSkill;
  int slots = slotCount(u.ulv);
  // One-based number of the last filled slot, gaps included: {5, 0, 7} gives 3, and a set without
  // skills gives 0.
  maxIndex = 0;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] > 0) maxIndex = static_cast<int>(i) + 1;
  list_->removeAllItems();
  for (int slot = 1; slot <= slots; ++slot) {
    size_t i = static_cast<size_t>(slot - 1);
    // A set shorter than the open slots is padded with id 0.
    int id = i < shown.size() ? shown[i] : 0;
    auto row = skillSlotRow(c, *row_, *emptyRow_, slot, id, false);
    // Slot 1 gets no order button because a move swaps a skill with the one before it.
    if (id > 0 && slot > 1)
      onClick(child<ui::Button>(row.get(), "btn_order_" + std::to_string(slot)),
              [this, id] { switchSkill(id); });
    list_->pushBackCustomItem(row);
  }
  for (int slot = slots + 1; slot <= kRows; ++slot)
    list_->pushBackCustomItem(lockedSlotRow(*emptyRow_, slot));
  list_->refreshView();
}

// Opens the selection for an unlocked slot after the last filled one. With maxIndex 2 and 3 open
// slots, index 2 is slot 3 and opens it, while indexes 1 and 3 do nothing.
void SkillPvp::tapRow(long index) {
  int slot = static_cast<int>(index) + 1;
  if (slot > maxIndex && slot <= slotCount(client().user().ulv)) openSelect();
}

void SkillPvp::openSelect() { openSkillSelect(client(), *this, kArena, *this); }

// The parameter before is the set as it was ahead of the change; it is handed on to save after the
// new set is drawn.
void SkillPvp::skillSetChosen(int, const std::vector<int>& before) {
  draw();
  save(before);
}

// Moves a skill one slot forward after a delay of 0.1. The handle is kept in moves_ for onClose,
// and handles that are no longer scheduled are dropped when a move runs.
void SkillPvp::switchSkill(int id) {
  Scheduler::Handle h = client().scheduler().performWithDelayGlobal(
      [this, id] {
        Scheduler& timers = client().scheduler();
        moves_.erase(std::remove_if(moves_.begin(), moves_.end(),
                                    [&timers](Scheduler::Handle m) { return !timers.isScheduled(m); }),
                     moves_.end());
        // The arena set itself, not the copy on screen: while it is the default nothing moves.
        std::vector<int>& set = skillSetOf(client().user(), kArena);
        // The position is searched when the timer fires, not when the button is pressed, since an
        // earlier move may have shifted the skill. With duplicates the last match is taken.
        std::optional<size_t> p;
        for (size_t i = 0; i < set.size(); ++i)
          if (set[i] == id) p = i;
        // Nothing is saved when the skill is gone, already first, or behind an empty slot.
        if (!p || *p == 0 || set[*p - 1] <= 0) return;
        // Must be copied before the swap, as set refers to the user's live data.
        std::vector<int> before = set;
        std::swap(set[*p], set[*p - 1]);
        draw();
        save(before);
      },
      0.1);
  moves_.push_back(h);
}

void SkillPvp::save(const std::vector<int>& before) {
  saveSkillSet(client(), kArena, before, client().shellService().stayToken(), [this] { draw(); });
}

// The local arena set is cleared after the server accepts. An empty set makes isDefault true, so
// the redraw falls back to the battle set; a failed request changes nothing locally.
void SkillPvp::setDefault() {
  Client& c = client();
  call<SavedSkillSet>(c, "setPvpSkill", util::Json::array({"0"}), c.shellService().stayToken(),
                      savedSetReply(), [this](const Reply<SavedSkillSet>& r) {
                        Client& k = client();
                        if (!r) {
                          k.messageManager().show(r.text());
                          return;
                        }
                        k.user().userPvpSkill.clear();
                        k.messageManager().show("설정 성공!");
                        draw();
                      });
}

}  // namespace game
