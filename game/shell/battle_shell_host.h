// The battle subsystem's host in a running client: the shell's counters and
// screens and the bag's grant entry points of this client's game shell.
#pragma once
#include "game/battle/battle_host.h"

namespace game {

// A forward declaration is enough, as the class holds just a reference; the source file includes
// the full client.
class Client;

// Lets the battle code work against the BattleHost interface without knowing the shell. GameUI
// owns the one instance per client, provides it as the BattleHost service on construction and
// withdraws it before destruction.
class ShellBattleHost final : public BattleHost {
 public:
  explicit ShellBattleHost(Client& client) : client_(client) {}
  void addUserExp(double n) override;
  void addUserCoin(double n) override;
  void addUserUg(double n) override;
  void addUserJinghua(double n) override;
  void addUserSeniorExp(double n) override;
  void loadUinfo() override;
  void onLoadUinfo(const util::Json& uinfo) override;
  void refreshSaleInfo() override;
  void addEquipToBag(const EquipRecord& record, bool isNew) override;
  void addItem(int itemid, double count) override;
  void reduceItem(int itemid, double count) override;
  void setBagNeedRefresh() override;
  void refreshBag() override;
  // Calls done once both reloads have answered, with true only if both succeeded.
  void resync(std::function<void(bool ok)> done) override;
  void mainBattleFinish(double coins, double exp) override;
  void setBattleRate(double rate) override;
  void switchTo(const std::string& tab, int arg) override;
  std::string currentTab() override;
  void getPvp() override;
  void getTowerInfo() override;
  void openPvfResult(const util::Json& payload, const util::Json& fuid) override;
  void setGuide(const std::string& key) override;
  void showGuide(const std::string& key) override;
  std::string partnerName() override;

 private:
  // Not owned; the client must outlive this host.
  Client& client_;
};

}  // namespace game
