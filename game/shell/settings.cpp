/*
 * Reads the three settings from the store each time the dialog is shown and keeps those values in
 * the temp fields. Taps on music and effect go straight to the apply methods, so cancel has to
 * undo them by applying the values kept on show. A tap on chat changes only its box and tempchat,
 * which save compares with the store.
 */
#include "game/shell/settings.h"

#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/startup.h"
#include "game/shell/game_ui.h"
#include "platform/key_value_store.h"
#include "ui/check_box.h"
#include "ui/layout_loader.h"

namespace game {

namespace {
// The store keeps text, so the value is wrapped as JSON and read as a number: "1" gives 1.
int storedNumber(Client& c, const char* key) { return static_cast<int>(util::toNumber(util::Json(c.store().get(key)))); }
}  // namespace

void SoundInfo::onLoad() {
  // A tap anywhere on a row toggles its box; the box itself takes no touches.
  auto row = [this](const char* name, void (SoundInfo::*tap)()) {
    ::ui::Widget* r = child(name);
    auto* box = LayoutBinding::child<::ui::CheckBox>(r, "checkbox");
    box->setTouchEnabled(false);
    onClick(r, [this, tap] { (this->*tap)(); });
    return box;
  };
  music_ = row("row_sound1", &SoundInfo::tapMusic);
  effect_ = row("row_sound2", &SoundInfo::tapEffect);
  chat_ = row("row_chat", &SoundInfo::tapChat);
  onClick("btn_save", [this] { save(); });
  onClick("btn_cancel", [this] { cancel(); });
}

// The setting lives in three places, the game UI's configure, the shell and the store, and all
// three must change together.
void SoundInfo::applyMusic(int on) {
  GameUI& g = client().gameUI();
  g.configure.music = on;
  client().shell().music = on;
  if (on) client().startup().playGameMusic("bg2");
  else client().startup().stopAllGameMusic();
  client().store().set("music", on ? "1" : "0");
}

// Switching off also stops the effects that are already playing; switching on starts nothing by
// itself.
void SoundInfo::applyEffect(int on) {
  GameUI& g = client().gameUI();
  g.configure.effect = on;
  client().shell().effect = on;
  if (!on) client().startup().stopAllGameEffect();
  client().store().set("effect", on ? "1" : "0");
}

void SoundInfo::tapMusic() {
  bool on = !music_->isSelected();
  music_->setSelected(on);
  applyMusic(on ? 1 : 0);
}

void SoundInfo::tapEffect() {
  bool on = !effect_->isSelected();
  effect_->setSelected(on);
  applyEffect(on ? 1 : 0);
}

void SoundInfo::tapChat() {
  // A ticked box means the chat is off.
  bool wasOff = chat_->isSelected();
  chat_->setSelected(!wasOff);
  // Ticked goes with 0 and unticked with 1, the same pairing onShow sets up: unticking a box gives
  // 1.
  tempchat = wasOff ? 1 : 0;
}

void SoundInfo::onShow() {
  tempchat = storedNumber(client(), "disableChat");
  chat_->setSelected(tempchat == 0);
  tempsound = storedNumber(client(), "music");
  music_->setSelected(tempsound == 1);
  tempeffect = storedNumber(client(), "effect");
  effect_->setSelected(tempeffect == 1);
}

void SoundInfo::save() {
  // The battle screen is told only when the value really changed. Music and effect need nothing
  // here, as each tap has already stored them.
  if (storedNumber(client(), "disableChat") != tempchat) {
    client().store().set("disableChat", tempchat ? "1" : "0");
    battleUI(client()).chatSetup(tempchat);
  }
  close();
}

// Chat needs no undo, because a tap never reaches the store and the next show reads tempchat
// afresh.
void SoundInfo::cancel() {
  applyEffect(tempeffect == 1 ? 1 : 0);
  applyMusic(tempsound == 1 ? 1 : 0);
  close();
}

}  // namespace game
