// What every subsystem may ask of the game shell: the tab switch, the
// player-info copy and the counters, the bottom bar's marks, the hints, and
// the stay in the game. The shell implements it and offers it in the
// client's service registry (Client::shellService()).
#pragma once
#include <memory>
#include <string>

#include "game/core/rich_element.h"
#include "util/json.h"

namespace game {

class Guide;

class ShellService {
 public:
  virtual ~ShellService() = default;

  // --- tab screens, by name
  virtual void switchTo(const std::string& tab, const util::Json* arg = nullptr) = 0;
  void switchTo(const std::string& tab, const util::Json& arg) { switchTo(tab, &arg); }
  // Builds the tab's layout for this stay without showing it.
  virtual void initUI(const std::string& tab) = 0;
  virtual const std::string& getCurUIName() const = 0;
  virtual void setMainHeaderVisible(bool visible) = 0;

  // --- the player info and the counters
  virtual void loadUinfo() = 0;
  virtual void onLoadUinfo(const util::Json& uinfo) = 0;
  virtual void addUserCoin(double n) = 0;
  virtual void addUserUg(double n) = 0;
  virtual void addUserExp(double n) = 0;
  virtual void addUserSeniorExp(double n) = 0;
  virtual void addUserJinghua(double n) = 0;
  // The main screen asks for its timed bonuses again (after a buff item was used).
  virtual void showBuff() = 0;
  // The main screen shows the player record again (its counters and marks, the mail mark among them).
  virtual void refreshUinfoDisplay() {}
  // The player's guild membership as the guild reply gave it; null without a guild.
  virtual const util::Json& myClub() const = 0;
  // Into the guild as the main screen's guild button goes: below level 12 a message; else the
  // membership fetch, then the guild home (donate: the donation dialog instead) or the guild list.
  virtual void enterClub(bool donate) = 0;

  // --- the bottom bar's marks
  virtual void checkMaxBag() = 0;
  virtual void setNewEquip(int n) = 0;
  virtual void setNewPartnerEquip(int n) = 0;
  virtual void addNewEquipNum(int n) = 0;

  // --- tutorial hints
  virtual Guide& guide() = 0;

  // --- help pages
  // The help page of that name (the shell's help texts); empty when there is none.
  virtual RichMessage helpPage(const std::string& name) const { return {}; }

  // --- the stay in the game
  // Expires when the stay ends; late replies and timers of a stay check it.
  virtual std::weak_ptr<bool> stayToken() const = 0;
  // Whether the entry has reached the main screen in this stay.
  virtual bool entered() const = 0;
  // Clock time at which the entry showed the main screen.
  virtual double mainShownAt() const = 0;
  // The logout ("logout", then the way back to the login screen).
  virtual void doExitGame() = 0;
};

}  // namespace game
