// The game shell: entering the game behind the loading bar, the tab screens
// and the switch between them, the player-info copy with its level-up
// effects, the counters of gold, gems, experience, medal experience and
// stones, the return to the foreground, and leaving the game again.
//
// One object per client context (`GameUI`), made at its first use. The tab
// screens are objects of the client's screen registry, found by name; each
// stay in the game builds their layouts anew and the logout releases them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Text;
class Widget;
}  // namespace ui

namespace game {

class Client;
class Guide;
class MainUI;
class MainBtn;
class MainHeader;
class ShellBattleHost;
class HelpPages;
struct GameEntryHooks;
struct UinfoResult;
template <class T>
class Reply;

class GameUI final : public ShellService {
 public:
  explicit GameUI(Client& client);
  ~GameUI() override;
  GameUI(const GameUI&) = delete;
  GameUI& operator=(const GameUI&) = delete;

  // --- entering and leaving ---
  void doEnterGame();
  engine::Node::Ptr initMainUI();
  void initUI(const std::string& name) override;
  void switchTo(const std::string& name, const util::Json* arg = nullptr) override;
  using ShellService::switchTo;
  const std::string& getCurUIName() const override { return curUIName; }
  void setMainHeaderVisible(bool visible) override;
  void showAutoUI();
  void doExitGame() override;
  // The local part of leaving (everything after the "logout" reply); also the
  // way back to the login screen when the entry cannot go on.
  void leaveGame();

  // --- the player info and the counters ---
  void loadUinfo() override;
  void onLoadUinfo(const util::Json& uinfo) override;
  void addUserCoin(double n) override;
  void addUserUg(double n) override;
  void addUserExp(double n) override;
  void addUserSeniorExp(double n) override;
  void addUserJinghua(double n) override;
  void showBuff() override;
  void refreshUinfoDisplay() override;
  const util::Json& myClub() const override;
  void enterClub(bool donate) override;
  // Asks for the sales on now ("getGiftActivity3") into the player record.
  void refreshSaleInfo();

  // --- the bottom bar's marks
  void checkMaxBag() override;
  void setNewEquip(int n) override;
  void setNewPartnerEquip(int n) override;
  void addNewEquipNum(int n) override;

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

  // --- the screens (for the run) ---
  // A tab screen by name, from the client's screen registry; null for an unknown name.
  TabScreen* screen(const std::string& tabName) const;
  // The same, typed; throws for an unknown name or another kind.
  template <class T>
  T& tab(const std::string& tabName) const {
    return screens_.get<T>(tabName);
  }
  MainUI& mainScreen() const;
  MainBtn& bottomBar();
  MainHeader& header();
  Guide& guide() override;
  RichMessage helpPage(const std::string& name) const override;

  bool entered() const override { return entered_; }
  double mainShownAt() const override { return mainShownAt_; }
  std::weak_ptr<bool> stayToken() const override { return stay_; }

 private:
  void applyUinfo(const Reply<UinfoResult>& r);
  void enterFirstWave();
  void enterRequests();
  void enterSecondWave();
  void entryFailed(const std::string& text);
  void setLoadingText(const std::string& text);
  bool readSetting(const char* key);

  Client& client_;
  ScreenRegistry& screens_;
  // The loading layout of the entry ("res/ui/game-loadingNew.json") and its bar and text.
  LayoutView loading_;
  ::ui::Widget* loadingBar_ = nullptr;
  ::ui::Text* loadingText_ = nullptr;
  std::unique_ptr<MainBtn> mainBtn_;
  std::unique_ptr<MainHeader> header_;
  std::unique_ptr<ShellBattleHost> battleHost_;  // the battle tab's way to the counters and the bag
  std::unique_ptr<HelpPages> helpPages_;         // the help pages offered to the subsystems below the shell
  std::unique_ptr<Guide> guide_;
  std::shared_ptr<bool> stay_;
  double mainShownAt_ = 0;  // clock time at which the entry showed the main screen
  bool entered_ = false;
};

// Hands the login sequence's entry points (player-info copy, stage, entering,
// leaving, player info again) to the game shell of this client.
void installGameEntryHooks(Client& client, GameEntryHooks& hooks);

// The shell's tab screen (the main screen), its dialogs (more menu, settings,
// hint dialog, daily login gift) and the game shell object itself.
void registerShell(Client& client);

}  // namespace game
