/*
 * Edits a working copy of the sale grade, the job flag and the chat switch, and commits it only on
 * save. Each showing reloads the copy from the player record and the device store, so cancelled
 * edits are dropped. A tap changes the copy first, then the boxes are redrawn from it. On save a
 * changed grade goes to the server, while the other two settings are written to the device.
 */
#include "game/battle/battle_set.h"

#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/data/user.h"
#include "game/kit/message_manager.h"
#include "platform/key_value_store.h"
#include "ui/check_box.h"
#include "ui/widget.h"
#include "util/log.h"

namespace game {

namespace {
// A missing entry reads as 1, and the box is ticked only for 0, so a device with nothing stored
// shows it unticked.
int storedChat(Client& c) {
  std::string v = c.store().get("disableChat");
  return v.empty() ? 1 : static_cast<int>(util::toInt(util::Json(v)));
}
}  // namespace

// Once the device entry exists it wins over the player record; stored text other than "1" counts
// as 0.
int BattleSet::storedJob(Client& client) {
  std::string v = client.store().get(kJobKey);
  if (v.empty()) return client.user().selljob;
  return v == "1" ? 1 : 0;
}

ui::CheckBox* BattleSet::bindRow(const std::string& row, std::function<void()> onTap) {
  ui::Widget* w = child<ui::Widget>(row);
  auto* box = LayoutBinding::child<ui::CheckBox>(w, "checkbox");
  onClick(w, onTap);
  Client* c = &client();
  // The flip comes before onTap because selectStar reads the tick to choose the grade: without it,
  // a tap on the box of unticked row 3 would look ticked and give grade 2.
  box->addEventListener([c, box, onTap](ui::CheckBox*, ui::CheckBox::EventType) {
    c->guard([box, &onTap] {
      box->setSelected(!box->isSelected());
      onTap();
    });
  });
  return box;
}

void BattleSet::onLoad() {
  for (int i = 1; i <= 4; ++i) {
    stars_[static_cast<size_t>(i - 1)] = bindRow("row_equip" + std::to_string(i), [this, i] { selectStar(i); });
  }
  job_ = bindRow("row_job1", [this] { toggleJob(); });
  chat_ = bindRow("row_chat", [this] { toggleChat(); });
  onClick("btn_cancel", [this] { close(); });
  onClick("btn_save", [this] { save(); });
}

void BattleSet::onShow() {
  tempjob = storedJob(client());
  job_->setSelected(tempjob == 1);
  tempstar = client().user().sellstar;
  tickRows();
  tempchat = storedChat(client());
  chat_->setSelected(tempchat == 0);
}

void BattleSet::tickRows() {
  for (int i = 1; i <= 4; ++i) stars_[static_cast<size_t>(i - 1)]->setSelected(i <= tempstar);
}

bool BattleSet::rowTicked(int row) const { return stars_.at(static_cast<size_t>(row - 1))->isSelected(); }
bool BattleSet::jobTicked() const { return job_->isSelected(); }
bool BattleSet::chatTicked() const { return chat_->isSelected(); }

void BattleSet::selectStar(int row) {
  // With grade 3, tapping row 3 gives 2, row 1 gives 0 and row 4 gives 4: a ticked row cuts the
  // run to just below itself.
  tempstar = rowTicked(row) ? row - 1 : row;
  tickRows();
}

void BattleSet::toggleJob() {
  tempjob = tempjob == 1 ? 0 : 1;
  job_->setSelected(tempjob == 1);
}

void BattleSet::toggleChat() {
  tempchat = tempchat == 1 ? 0 : 1;
  chat_->setSelected(tempchat == 0);
}

void BattleSet::save() {
  Client* c = &client();
  User& u = c->user();
  const int star = tempstar, job = tempjob;
  // Decides only when the grade is unchanged; otherwise the job flag waits for the server's answer
  // and is kept only if the grade is accepted.
  const bool jobChanged = storedJob(*c) != job;
  if (u.sellstar != star) {
    // Applied whenever it comes: the dialog closes at once.
    call<Done>(*c, "setAutoSell", util::Json::array({star}), c->aliveToken(), doneResult(),
               [c, star, job](const Reply<Done>& r) {
                 if (r) {
                   c->user().sellstar = star;
                   c->user().selljob = job;
                   c->store().set(kJobKey, job == 1 ? "1" : "0");
                   c->messageManager().show("설정 성공");
                 } else {
                   // A refusal says why; nothing is kept.
                   util::logWarn("BattleSet: setAutoSell refused: " + r.text());
                   if (!r.text().empty()) c->messageManager().show(r.text());
                 }
               });
  } else if (jobChanged) {
    // The server has no field for the job flag: it lives on this device.
    u.selljob = job;
    c->store().set(kJobKey, job == 1 ? "1" : "0");
    c->messageManager().show("설정 성공");
  }
  // The chat switch does not wait for the grade request: it is stored and applied even if the
  // server later refuses the grade.
  if (storedChat(*c) != tempchat) {
    c->store().set("disableChat", tempchat == 1 ? "1" : "0");
    (battle_ ? *battle_ : battleUI(*c)).chatSetup(tempchat);
  }
  close();
}

}  // namespace game
