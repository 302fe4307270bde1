#include "game/battle/battle_set.h"

#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/kit/message_manager.h"
#include "game/data/user.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/layout_loader.h"
#include "util/log.h"

namespace game {

namespace {
ui::CheckBox* box(engine::Node* root, const std::string& row) {
  return ui::child<ui::CheckBox>(ui::child<ui::Widget>(root, row), "checkbox");
}
int storedChat(Client& c) {
  std::string v = c.store().get("disableChat");
  return v.empty() ? 1 : static_cast<int>(util::toInt(util::Json(v)));
}
}  // namespace

int BattleSet::storedJob(Client& client) {
  std::string v = client.store().get(kJobKey);
  if (v.empty()) return client.user().selljob;
  return v == "1" ? 1 : 0;
}

void BattleSet::create(Client& client) {
  client_ = &client;
  ui = client.layouts().load("res/ui/battle_set.json");
  engine::Node* r = ui.get();
  Client* c = &client;
  auto tap = [c](ui::Widget* w, std::function<void()> fn) {
    w->setTouchEnabled(true);
    w->addClickEventListener([c, fn](ui::Widget*, const engine::Touch&) { c->guard(fn); });
  };
  for (int i = 1; i <= 4; ++i) {
    std::string row = "row_equip" + std::to_string(i);
    tap(ui::child<ui::Widget>(r, row), [this, i] { selectStar(i); });
    // The box's own toggle is undone by the row rule.
    box(r, row)->addEventListener([this, c, i](ui::CheckBox*, ui::CheckBox::EventType) {
      c->guard([this, i] {
        box(ui.get(), "row_equip" + std::to_string(i))->setSelected(!rowTicked(i));
        selectStar(i);
      });
    });
  }
  tap(ui::child<ui::Widget>(r, "row_job1"), [this] { toggleJob(); });
  box(r, "row_job1")->addEventListener([this, c](ui::CheckBox*, ui::CheckBox::EventType) {
    c->guard([this] {
      box(ui.get(), "row_job1")->setSelected(tempjob == 1);
      toggleJob();
    });
  });
  tap(ui::child<ui::Widget>(r, "row_chat"), [this] { toggleChat(); });
  box(r, "row_chat")->addEventListener([this, c](ui::CheckBox*, ui::CheckBox::EventType) {
    c->guard([this] {
      box(ui.get(), "row_chat")->setSelected(tempchat == 0);
      toggleChat();
    });
  });
  tap(ui::child<ui::Button>(r, "btn_cancel"), [this] { close(); });
  tap(ui::child<ui::Button>(r, "btn_save"), [this] { save(); });
}

void BattleSet::onShow() {
  tempjob = storedJob(*client_);
  box(ui.get(), "row_job1")->setSelected(tempjob == 1);
  tempstar = client_->user().sellstar;
  tickRows();
  tempchat = storedChat(*client_);
  box(ui.get(), "row_chat")->setSelected(tempchat == 0);
}

void BattleSet::tickRows() {
  for (int i = 1; i <= 4; ++i) box(ui.get(), "row_equip" + std::to_string(i))->setSelected(i <= tempstar);
}

bool BattleSet::rowTicked(int row) const { return box(ui.get(), "row_equip" + std::to_string(row))->isSelected(); }
bool BattleSet::jobTicked() const { return box(ui.get(), "row_job1")->isSelected(); }
bool BattleSet::chatTicked() const { return box(ui.get(), "row_chat")->isSelected(); }

void BattleSet::selectStar(int row) {
  tempstar = rowTicked(row) ? row - 1 : row;
  tickRows();
}

void BattleSet::toggleJob() {
  tempjob = tempjob == 1 ? 0 : 1;
  box(ui.get(), "row_job1")->setSelected(tempjob == 1);
}

void BattleSet::toggleChat() {
  tempchat = tempchat == 1 ? 0 : 1;
  box(ui.get(), "row_chat")->setSelected(tempchat == 0);
}

void BattleSet::save() {
  Client* c = client_;
  User& u = c->user();
  const int star = tempstar, job = tempjob;
  const bool jobChanged = storedJob(*c) != job;
  if (u.sellstar != star) {
    c->sendCommand("setAutoSell",
                   [c, star, job](const util::Json& r) {
                     if (util::toInt(util::at(r, 1)) == 1) {
                       c->user().sellstar = star;
                       c->user().selljob = job;
                       c->store().set(kJobKey, job == 1 ? "1" : "0");
                       c->messageManager().show("설정 성공");
                     } else {
                       // A refusal says why; nothing is kept.
                       std::string why = util::toText(util::at(r, 2));
                       util::logWarn("BattleSet: setAutoSell refused: " + why);
                       if (!why.empty()) c->messageManager().show(why);
                     }
                   },
                   util::Json::array({star}));
  } else if (jobChanged) {
    // The server has no field for the job flag: it lives on this device.
    u.selljob = job;
    c->store().set(kJobKey, job == 1 ? "1" : "0");
    c->messageManager().show("설정 성공");
  }
  if (storedChat(*c) != tempchat) {
    c->store().set("disableChat", tempchat == 1 ? "1" : "0");
    (battle_ ? *battle_ : battleUI(*client_)).chatSetup(tempchat);
  }
  close();
}

void BattleSet::close() { client_->dialogManager().closeDialog(*this); }

}  // namespace game
