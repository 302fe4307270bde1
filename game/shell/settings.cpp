#include "game/shell/settings.h"

#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/startup.h"
#include "game/kit/widget_helpers.h"
#include "game/shell/game_ui.h"
#include "platform/key_value_store.h"
#include "ui/check_box.h"
#include "ui/layout_loader.h"

namespace game {

namespace {
int storedNumber(Client& c, const char* key) { return static_cast<int>(util::toNumber(util::Json(c.store().get(key)))); }
}  // namespace

void SoundInfo::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/sound-info.json");
  engine::Node* root = ui.get();
  for (const char* row : {"row_sound1", "row_sound2", "row_chat"}) {
    ::ui::Widget* r = requireWidget(*root, row);
    ::ui::child<::ui::CheckBox>(r, "checkbox")->setTouchEnabled(false);
    r->setTouchEnabled(true);
  }
  ui_add_click_listener(client, requireWidget(*root, "row_sound1"), [this] { tapMusic(); });
  ui_add_click_listener(client, requireWidget(*root, "row_sound2"), [this] { tapEffect(); });
  ui_add_click_listener(client, requireWidget(*root, "row_chat"), [this] { tapChat(); });
  ui_add_click_listener(client, requireWidget(*root, "btn_save"), [this] { save(); });
  ui_add_click_listener(client, requireWidget(*root, "btn_cancel"), [this] { cancel(); });
}

bool SoundInfo::ticked(const char* row) const {
  return ::ui::child<::ui::CheckBox>(requireWidget(*ui, row), "checkbox")->isSelected();
}

void SoundInfo::tick(const char* row, bool on) {
  ::ui::child<::ui::CheckBox>(requireWidget(*ui, row), "checkbox")->setSelected(on);
}

void SoundInfo::applyMusic(int on) {
  GameUI& g = client_->gameUI();
  g.configure.music = on;
  client_->shell().music = on;
  if (on) client_->startup().playGameMusic("bg2");
  else client_->startup().stopAllGameMusic();
  client_->store().set("music", on ? "1" : "0");
}

void SoundInfo::applyEffect(int on) {
  GameUI& g = client_->gameUI();
  g.configure.effect = on;
  client_->shell().effect = on;
  if (!on) client_->startup().stopAllGameEffect();
  client_->store().set("effect", on ? "1" : "0");
}

void SoundInfo::tapMusic() {
  bool on = !ticked("row_sound1");
  tick("row_sound1", on);
  applyMusic(on ? 1 : 0);
}

void SoundInfo::tapEffect() {
  bool on = !ticked("row_sound2");
  tick("row_sound2", on);
  applyEffect(on ? 1 : 0);
}

void SoundInfo::tapChat() {
  // A ticked box means the chat is off.
  bool wasOff = ticked("row_chat");
  tick("row_chat", !wasOff);
  tempchat = wasOff ? 1 : 0;
}

void SoundInfo::onShow() {
  tempchat = storedNumber(*client_, "disableChat");
  tick("row_chat", tempchat == 0);
  tempsound = storedNumber(*client_, "music");
  tick("row_sound1", tempsound == 1);
  tempeffect = storedNumber(*client_, "effect");
  tick("row_sound2", tempeffect == 1);
}

void SoundInfo::save() {
  if (storedNumber(*client_, "disableChat") != tempchat) {
    client_->store().set("disableChat", tempchat ? "1" : "0");
    battleUI(*client_).chatSetup(tempchat);
  }
  client_->dialogManager().closeDialog(*this);
}

void SoundInfo::cancel() {
  applyEffect(tempeffect == 1 ? 1 : 0);
  applyMusic(tempsound == 1 ? 1 : 0);
  client_->dialogManager().closeDialog(*this);
}

}  // namespace game
