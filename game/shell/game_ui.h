// The game shell: entering the game behind the loading bar, the tab screens
// and the switch between them, the player-info copy with its level-up
// effects, the counters of gold, gems, experience, medal experience and
// stones, the return to the foreground, and leaving the game again.
//
// One object per client context (`GameUI`), made at its first use; it owns
// every tab screen object for the run. Each stay in the game builds the
// screens' layouts anew and the logout releases them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/kit/dialog_manager.h"
#include "util/json.h"

namespace game {

class Client;
class Guide;
class MainUI;
class MainBtn;
class MainHeader;
class BagUI;
class EquipUI;
class BattleUI;
class Map;
class PartnerUI;
class SkillUI;
class ClubUI;
class ClubMember;
class AbyssUI;
class Manor;
class SkyTower;
class PvpUI;
struct GameEntryHooks;

// The contract between the shell and a tab screen. One object per tab name
// for the run; `create` builds `ui` once per stay in the game.
class TabScreen {
 public:
  virtual ~TabScreen() = default;
  virtual void create() = 0;
  // At every switch; arg is null when the switch gives none.
  virtual void onShow(const util::Json* arg) { (void)arg; }
  engine::Node::Ptr ui;  // the root widget, held by the shell while in the game
  std::string name;      // the tab name, written by the shell after create
};

// A tab screen whose content comes with its own subsystem: a titled panel.
class PlaceholderScreen : public TabScreen {
 public:
  PlaceholderScreen(Client& client, std::string title, std::vector<std::string> buttons = {})
      : client_(client), title_(std::move(title)), buttons_(std::move(buttons)) {}
  void create() override;
  // A button of the screen by name (the ones the shell and the hints address); null when absent.
  engine::Node* button(const std::string& name) const;

 protected:
  Client& client_;
  std::string title_;
  std::vector<std::string> buttons_;
};

// The same for a dialog: a titled panel with a close button.
class PlaceholderDialog : public DialogModule {
 public:
  explicit PlaceholderDialog(std::string title) : title_(std::move(title)) {}
  void create(Client& client) override;
  using DialogModule::onShow;
  // Dialogs opened with an argument keep the last one (for whoever fills them in).
  void onShow(const util::Json& arg) { lastArg = arg; }
  util::Json lastArg;
  int openings = 0;

 protected:
  Client* client_ = nullptr;
  std::string title_;
};

class GameUI {
 public:
  explicit GameUI(Client& client);
  ~GameUI();
  GameUI(const GameUI&) = delete;
  GameUI& operator=(const GameUI&) = delete;

  // --- entering and leaving ---
  void doEnterGame();
  engine::Node::Ptr initMainUI();
  void initUI(const std::string& name);
  void switchTo(const std::string& name, const util::Json* arg = nullptr);
  void switchTo(const std::string& name, const util::Json& arg) { switchTo(name, &arg); }
  const std::string& getCurUIName() const { return curUIName; }
  void setMainHeaderVisible(bool visible);
  void showAutoUI();
  void doExitGame();
  // The local part of leaving (everything after the "logout" reply); also the
  // way back to the login screen when the entry cannot go on.
  void leaveGame();

  // --- the player info and the counters ---
  void loadUinfo();
  void onLoadUinfo(const util::Json& uinfo);
  void addUserCoin(double n);
  void addUserUg(double n);
  void addUserExp(double n);
  void addUserSeniorExp(double n);
  void addUserJinghua(double n);

  void onActive();
  void onDeactive();

  // The loading layout's bar: p clamped to 0..100, width 18..523 by 23.
  void setPercent(double p);
  static double loadingBarWidth(double p);

  // --- fields ---
  std::map<std::string, TabScreen*> mainUIs;  // created in this stay
  TabScreen* curUI = nullptr;
  std::string curUIName;
  MainUI* mainUI = nullptr;
  MainBtn* mainBtn = nullptr;
  MainHeader* mainHeader = nullptr;
  engine::Node::Ptr mainBackUI;
  engine::Node::Ptr gameLoadingUI;
  engine::Node::Ptr gameRoot;
  struct Configure {
    int music = 0;
    int effect = 0;
  } configure;
  std::optional<int> num;  // unset before the first entry, 0 in the game, 1 after a logout
  double mainShownAt = 0;  // clock time at which the entry showed the main screen

  // --- the screen objects (for the run) ---
  TabScreen* screen(const std::string& tabName) const;  // null for an unknown name
  MainUI& mainScreen();
  MainBtn& bottomBar();
  MainHeader& header();
  BagUI& bagUI();
  EquipUI& equipUI();
  BattleUI& battleUI();
  Map& map();
  PartnerUI& partnerUI();
  SkillUI& skillUI();
  ClubUI& clubUI();
  ClubMember& clubMember();
  AbyssUI& abyssUI();
  Manor& manor();
  SkyTower& skyTower();
  PvpUI& pvpUI();
  Guide& guide();

  // Whether the entry has reached the main screen in this stay.
  bool entered() const { return entered_; }
  // Expires when the stay in the game ends; late replies and timers of a stay check it.
  std::weak_ptr<bool> stayToken() const { return stay_; }

 private:
  void enterFirstWave();
  void enterRequests();
  void enterSecondWave();
  void entryFailed(const std::string& text);
  void setLoadingText(const std::string& text);
  bool readSetting(const char* key);

  Client& client_;
  struct Screens;
  std::unique_ptr<Screens> screens_;
  std::unique_ptr<Guide> guide_;
  std::shared_ptr<bool> stay_;
  bool entered_ = false;
};

// Hands the login sequence's entry points (player-info copy, stage, entering,
// leaving, player info again) to the game shell of this client.
void installGameEntryHooks(Client& client, GameEntryHooks& hooks);

// The shell's dialogs (more menu, settings, hint dialog, and the dialogs of
// later subsystems that the shell opens), by name.
void registerShellDialogs(DialogRegistry& r);

}  // namespace game
