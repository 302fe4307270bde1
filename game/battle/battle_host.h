// What the battle subsystem needs of the rest of the client: the shell's
// counters and player-info reload, the bag's grant entry points, the tab
// switch and the screens that a battle's kind refreshes. The battle tab gets
// the shell's implementation (battle_shell_host.cpp); tests give a recording
// fake, so the loop and the rewards run without the shell.
#pragma once
#include <functional>
#include <string>

#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

class BattleHost {
 public:
  virtual ~BattleHost() = default;
  // --- counters of the shell ---
  virtual void addUserExp(double n) = 0;
  virtual void addUserCoin(double n) = 0;
  // Gems; the shell credits them through the inventory, so the header and
  // the inventory's change signal follow.
  virtual void addUserUg(double n) = 0;
  // Enhancement stones; the shell hands them to the bag as item 3.
  virtual void addUserJinghua(double n) = 0;
  virtual void addUserSeniorExp(double n) = 0;
  // Sends "getUinfo" and copies the reply into the player record.
  virtual void loadUinfo() = 0;
  // Applies a whole player-info record (the reply of "buyPvb").
  virtual void onLoadUinfo(const util::Json& uinfo) = 0;
  virtual void refreshSaleInfo() {}
  // --- the bag ---
  virtual void addEquipToBag(const EquipRecord& record, bool isNew) = 0;
  virtual void addItem(int itemid, double count) = 0;
  virtual void reduceItem(int itemid, double count) = 0;
  virtual void setBagNeedRefresh() = 0;
  virtual void refreshBag() = 0;
  // Reads the player info and the bag anew from the server and then calls
  // done(true), or done(false) when either could not be read. The loop asks
  // for it after a battle request whose outcome it never learnt: the server
  // may have fought it and paid its gains.
  virtual void resync(std::function<void(bool ok)> done) {
    if (done) done(true);
  }
  // --- the main screen ---
  virtual void mainBattleFinish(double coins, double exp) {}
  virtual void setBattleRate(double rate) {}
  // --- screens ---
  virtual void switchTo(const std::string& tab, int arg = 0) {}
  virtual std::string currentTab() { return ""; }
  virtual void getPvp() {}
  virtual void getTowerInfo() {}
  virtual void openPvfResult(const util::Json& payload, const util::Json& fuid) {}
  // --- tutorial hints ---
  virtual void setGuide(const std::string& key) {}
  virtual void showGuide(const std::string& key) {}
  // The name of the partner shown on the partner tab ("" when none).
  virtual std::string partnerName() { return ""; }
  // Whether the player is in the game (late replies after a logout are dropped).
  virtual bool inGame() { return true; }
};

}  // namespace game
