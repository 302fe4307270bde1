/*
 * Runs a player's stay in the game, from the loading screen to the return to login, and hosts the
 * tab screens. Entering goes in steps: doEnterGame builds the scene, the first wave creates
 * screens, the requests fetch bag and equipment, and the second wave shows the main screen and
 * starts the battles. Steps and replies hold a weak copy of stay_, which leaveGame resets to
 * cancel them. switchTo creates a screen on first use and keeps it in mainUIs for the stay. The
 * object itself survives stays and serves the rest of the client as ShellService.
 */
#include "game/shell/game_ui.h"

#include "game/shell/help_text.h"

#include <algorithm>
#include <cstdlib>

#include "engine/director.h"
#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/bag/equip_ui.h"
#include "game/kit/inventory.h"
#include "game/shell/battle_shell_host.h"
#include "game/battle/battle_ui.h"
#include "game/battle/map.h"
#include "game/kit/alert_manager.h"
#include "game/kit/help_pages.h"
#include "game/shell/help_text.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/service_registry.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/kit/guide.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/kit/services.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/events/event_screens.h"
#include "game/shell/bottom_bar.h"
#include "game/social/social_screens.h"
#include "game/shell/header.h"
#include "game/shell/help_text.h"
#include "game/login/login_ui.h"
#include "game/shell/login_gift.h"
#include "game/shell/main_ui.h"
#include "game/shell/more_menu.h"
#include "game/shell/settings.h"
#include "game/shell/shell_replies.h"
#include "platform/key_value_store.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

// ---------------------------------------------------------------- screens

GameUI::GameUI(Client& client)
    : client_(client),
      screens_(client.screens()),
      loading_(client, "res/ui/game-loadingNew.json"),
      mainBtn_(std::make_unique<MainBtn>(client, *this)),
      header_(std::make_unique<MainHeader>(client)),
      battleHost_(std::make_unique<ShellBattleHost>(client)) {
  // Guide receives functions instead of pointers, because the bar and the screens come and go with
  // each stay and have to be looked up at the time of use.
  guide_ = std::make_unique<Guide>(
      client,
      [this](GuideOwnerKind k) -> GuideIconOwner* {
        auto owner = [this](const char* tab) -> GuideIconOwner* {
          // A screen not yet created in this stay gives null; asking for a hint's owner must not
          // create it.
          return mainUIs.count(tab) ? dynamic_cast<GuideIconOwner*>(screen(tab)) : nullptr;
        };
        switch (k) {
          case GuideOwnerKind::BottomBar: return mainBtn;
          case GuideOwnerKind::MainScreen: return mainUI;
          case GuideOwnerKind::PartnerScreen: return owner("partnerUI");
          case GuideOwnerKind::Bag: return owner("bagUI");
          case GuideOwnerKind::BattleScreen: return owner("battleUI");
          default: return nullptr;
        }
      },
      [this] { return client_.inventory().meltEquip; });
  // The services are announced once the members behind them exist; the destructor withdraws them
  // in reverse order.
  client_.serviceRegistry().provide<ShellService>(*this);
  client_.serviceRegistry().provide<BattleHost>(*battleHost_);
  helpPages_ = makeShellHelpPages(client_);
  client_.serviceRegistry().provide<HelpPages>(*helpPages_);
  ShellLink& link = client_.shell();
  link.loaded = true;
  link.onActive = [this] { onActive(); };
  link.onDeactive = [this] { onDeactive(); };
  link.exitGame = [this] {
    if (mainUI) mainUI->exitGame();
  };
}

// The link's functions capture this, so they are emptied before the object goes, or the client
// could call into a destroyed shell.
GameUI::~GameUI() {
  ShellLink& link = client_.shell();
  link.onActive = nullptr;
  link.onDeactive = nullptr;
  link.exitGame = nullptr;
  link.loaded = false;
  client_.serviceRegistry().withdraw<HelpPages>(*helpPages_);
  client_.serviceRegistry().withdraw<BattleHost>(*battleHost_);
  client_.serviceRegistry().withdraw<ShellService>(*this);
}

TabScreen* GameUI::screen(const std::string& tabName) const { return screens_.find(tabName); }
MainUI& GameUI::mainScreen() const { return tab<MainUI>("mainUI"); }
MainBtn& GameUI::bottomBar() { return *mainBtn_; }
MainHeader& GameUI::header() { return *header_; }
Guide& GameUI::guide() { return *guide_; }
RichMessage GameUI::helpPage(const std::string& name) const { return HelpText(client_).page(name); }

// mainBtn is a plain pointer to the owned bar that is set only during a stay, so testing it tells
// whether there is a bar to update. The three methods below rely on the same test.
void GameUI::checkMaxBag() {
  if (mainBtn) mainBtn->checkMaxBag();
}
void GameUI::setNewEquip(int n) {
  if (mainBtn) mainBtn->setNewEquip(n);
}
void GameUI::setNewPartnerEquip(int n) {
  if (mainBtn) mainBtn->setNewPartnerEquip(n);
}
void GameUI::addNewEquipNum(int n) {
  if (mainBtn) mainBtn->addNewEquipNum(n);
}

// ---------------------------------------------------------------- loading bar

double GameUI::loadingBarWidth(double p) {
  // Clamped so that a value outside 0 to 100 cannot draw past the frame. The bar runs from 18 to
  // 523 wide: 0 gives 18, 50 gives 270.5 and 100 gives 523.
  p = std::clamp(p, 0.0, 100.0);
  return 18 + (523 - 18) * p / 100;
}

void GameUI::setPercent(double p) {
  // The loading layer is dropped soon after entry, and later calls then do nothing.
  if (!gameLoadingUI) return;
  double width = loadingBarWidth(p);
  loadingBar_->setContentSize({static_cast<float>(width), 23});
  util::logLine("scaleWidth:" + util::numText(width));
}

void GameUI::setLoadingText(const std::string& text) {
  if (gameLoadingUI) loadingText_->setString(text);
}

// ---------------------------------------------------------------- entering

bool GameUI::readSetting(const char* key) {
  std::string v = client_.store().get(key);
  if (v.empty()) {
    client_.store().set(key, "1");
    return true;
  }
  return util::toNumber(util::Json(v)) == 1;
}

// Creates the empty container that initUI hangs the tab screens in, and copies the sound settings
// to the shell link for code that reads them there.
engine::Node::Ptr GameUI::initMainUI() {
  mainBackUI = ::ui::Widget::create();
  configure.music = readSetting("music") ? 1 : 0;
  configure.effect = readSetting("effect") ? 1 : 0;
  client_.shell().music = configure.music;
  client_.shell().effect = configure.effect;
  return mainBackUI;
}

void GameUI::doEnterGame() {
  // A fresh token for this stay comes first, since the requests and timers started below depend on
  // it.
  stay_ = std::make_shared<bool>(true);
  entered_ = false;
  util::logLine("GameUI: entering the game");
  client_.startup().playGameMusic("bg2");
  // Setting these pointers marks the bar and header as live; it must precede the create() calls
  // further down.
  mainBtn = mainBtn_.get();
  mainHeader = header_.get();

  auto scene = engine::Scene::create();
  auto bg = engine::Sprite::create("res/wide_bg_02.jpg");
  bg->setPosition(360, 480);
  scene->addChild(bg, -1, -1);
  auto root = ::ui::Widget::create();
  root->setPosition(client_.globalOrigin);
  scene->addChild(root);
  gameRoot = root;
  client_.shell().gameRoot = root;

  gameLoadingUI = loading_.load();
  loadingBar_ = loading_.child("bar_process");
  loadingText_ = loading_.child<::ui::Text>("lbl_msg");
  // At depth 30 the loading layer covers the screens at 0 and the bar and header at 1 while they
  // are being built.
  root->addChild(gameLoadingUI, 30, 30);
  root->addChild(initMainUI(), 0, 0);
  root->addChild(mainBtn->create(), 1, 1);
  root->addChild(mainHeader->create(), 1, 1);

  client_.messageManager().purgeMessages();
  client_.director().pushScene(scene);
  setLoadingText("UI초기화 중...");
  setPercent(0);
  // The timer holds the token weakly, so it does not prolong the stay. The work is put off by a
  // zero delay so that the loading text and bar can be drawn before the slow building starts.
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (!stay.expired()) enterFirstWave();
      },
      0);
}

// Creates the screens that the requests and the first battle rely on; they stay hidden until
// switchTo shows one.
void GameUI::enterFirstWave() {
  for (const char* n : {"bagUI", "equipUI", "battleUI", "clubUI", "clubMember", "mainUI", "InfluenceUI", "mapUI",
                        "AbyssUI", "Manor"})
    initUI(n);
  setPercent(10);
  num = 0;
  client_.shell().num = 0;
  setLoadingText("획득 아이템 정보...");
  setPercent(30);
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (!stay.expired()) enterRequests();
      },
      0);
}

// Only the equipment reply moves the entry on; the bag, guide and sale requests run alongside and
// are not waited for. If the equipment cannot be had, entryFailed takes over.
void GameUI::enterRequests() {
  std::weak_ptr<bool> stay = stay_;
  client_.inventory().getBag();
  equipUI(client_).getEquip(
      [this, stay] {
        if (stay.expired()) return;
        setLoadingText("게임 시작중...");
        setPercent(50);
        client_.scheduler().performWithDelayGlobal(
            [this, stay] {
              if (!stay.expired()) enterSecondWave();
            },
            0);
      },
      [this, stay](const std::string& text) {
        if (!stay.expired()) entryFailed(text);
      });
  guide().loadGuide();
  refreshSaleInfo();
  // The voice service is off on every platform of this client (Platform::useVoiceChat).
}

// Shows the reason and leaves the game when the player confirms, unless the stay has ended in the
// meantime.
void GameUI::entryFailed(const std::string& text) {
  util::logWarn("GameUI: the entry cannot go on: " + text);
  std::weak_ptr<bool> stay = stay_;
  client_.alertManager().ok("알림", {client_.RTE(text, 25, colors::White)}, [this, stay] {
    if (!stay.expired()) leaveGame();
  });
  // Its button is the only way off the loading screen: a return to the foreground keeps it.
  client_.alertManager().markOnlyWayOn();
}

// Completes the entry once the equipment is known. The main screen is shown before the first
// battle starts, and entered_ is set after that.
void GameUI::enterSecondWave() {
  util::logLine("GameUI: the equipment reply is applied; second wave");
  initUI("partnerUI");
  initUI("gvgUI");
  stageMap(client_).GetMapInfo([] {});
  // The partner screen is told to load its data while still hidden, without becoming the current
  // tab.
  if (TabScreen* partners = screen("partnerUI")) partners->onShow(nullptr);
  switchTo("mainUI");
  mainShownAt_ = client_.clock().now();
  util::logLine("GameUI: the main screen is shown");
  battleUI(client_).startNextBattle();
  entered_ = true;
  setPercent(100);
  showAutoUI();
}

// Half a second after the main screen appears, opens the activity list, settles the music and
// removes the loading layer, which hides the screens until then.
void GameUI::showAutoUI() {
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        client_.dialogManager().showDialog<ActivityList>("ActivityList", std::string("ad"));
        // Read from the store directly: readSetting has already written a value during this entry.
        configure.music = static_cast<int>(util::toNumber(util::Json(client_.store().get("music"))));
        client_.shell().music = configure.music;
        if (configure.music == 1) client_.startup().playGameMusic("bg2");
        else client_.startup().stopAllGameMusic();
        if (mainUI) mainUI->showImg();
        const User& u = client_.user();
        // The class request goes out at level 80 or above while senior is still 0. A failure is
        // shown only when its refusal code is 0; other codes pass silently.
        if (u.ulv >= 80 && u.senior == 0) {
          call<SeniorTasks>(client_, "getUserSeniorTask1", nullptr, stay, seniorTasksResult(),
                            [this](const Reply<SeniorTasks>& r) {
                              // Only the choice of a class (2) opens a dialog here.
                              if (r && r->code == 2)
                                client_.dialogManager().showDialog("Senior");
                              else if (!r && r.refusal().code == 0)
                                client_.messageManager().show(r.text());
                            });
        }
        if (gameLoadingUI) gameLoadingUI->removeFromParent(true);
        gameLoadingUI.reset();
      },
      0.5);
}

// Creates a tab screen once per stay; a second call returns at once. An unknown name or a screen
// without a layout throws, since nothing useful could be shown.
void GameUI::initUI(const std::string& name) {
  if (mainUIs.count(name)) return;
  TabScreen* s = screen(name);
  if (!s) throw std::runtime_error("GameUI: no tab screen named " + name);
  // Set before create(), so code that runs during the creation already finds the main screen.
  if (name == "mainUI") {
    mainUI = &mainScreen();
    client_.shell().mainUILoaded = true;
  }
  s->create();
  if (!s->ui) throw std::runtime_error("GameUI: tab screen " + name + " built no layout");
  s->ui->setVisible(false);
  if (mainBackUI) mainBackUI->addChild(s->ui);
  // Entered only after the checks, so each screen in the map was built with a layout.
  mainUIs[name] = s;
}

// Hides the current tab, raises the new one and passes it the argument. Naming the tab already
// shown is allowed: it is hidden, shown again and gets a new onShow.
void GameUI::switchTo(const std::string& name, const util::Json* arg) {
  initUI(name);
  if (curUI && curUI->ui) {
    curUI->ui->setLocalZOrder(0);
    curUI->ui->setVisible(false);
  }
  TabScreen* s = mainUIs.at(name);
  s->ui->setLocalZOrder(10);
  s->ui->setVisible(true);
  curUI = s;
  curUIName = name;
  // The header is hidden before onShow, so a screen that wants it turns it on there through
  // setMainHeaderVisible.
  if (mainHeader) mainHeader->setVisible(false);
  s->onShow(arg);
}

void GameUI::setMainHeaderVisible(bool visible) {
  if (!mainHeader) return;
  mainHeader->setVisible(visible);
  // Shown, it writes the figures of now: a grant made while it was hidden (a mail's
  // attachment, say) would otherwise show the old ones.
  if (visible) mainHeader->refreshUinfoDisplay();
}

// ---------------------------------------------------------------- player info

void GameUI::loadUinfo() {
  call<UinfoResult>(client_, "getUinfo", nullptr, client_.aliveToken(), uinfoResult(),
                    [this](const Reply<UinfoResult>& r) { applyUinfo(r); });
}

void GameUI::applyUinfo(const Reply<UinfoResult>& r) {
  // A refusal leaves the record as it was.
  if (r) onLoadUinfo(r->uinfo);
}

// Applies a player record and lets everything that depends on it follow: level bounds, statistics,
// guide hints, the displays and the full-bag mark. The old level is kept first, because some hints
// belong to the moment a level is crossed.
void GameUI::onLoadUinfo(const util::Json& u) {
  User& user = client_.user();
  int l0 = user.ulv;
  game::applyUinfo(u, user);  // the fields as the player record declares them (user.h)
  if (user.ulv != l0) {
    client_.usageStats().setPlayerLevel(user.ulv);
    // If the table has no row for the new level, the previous experience bounds stay.
    if (const LevelRow* row = client_.configData().level(user.ulv)) {
      user.ulvExpMin = row->allexp;
      user.ulvExpMax = row->maxexp;
    }
    client_.platform().doSubmitGameInfo();
  }
  int L = user.ulv;
  Guide& g = guide();
  // These hints fire on crossing: going from 4 to 16 raises both skill and partner, while 16 to 17
  // raises neither. The ones without a test of l0 are requested on each record from their level
  // on.
  if (l0 < 5 && L >= 5) g.setGuide("skill");
  if (l0 < 15 && L >= 15) g.setGuide("partner");
  if (L >= 20) g.setGuide("powerEle");
  if (L >= 30) g.setGuide("enchant");
  if (L >= 80) g.setGuide("senior");
  if (L >= 50) g.setGuide("abyss");
  // "build" (level 40) has no count and no rule of its own: the manor button's markers
  // come from the start-of-game pass and the manor screens, so a seen hint is not raised again.
  if (L >= 40) g.setGuide("build");
  if (l0 < 90 && L >= 90) g.setGuide("crossBattle");
  if (mainUI) mainUI->refreshUinfoDisplay();
  if (mainHeader) mainHeader->refreshUinfoDisplay();
  if (mainBtn) mainBtn->checkMaxBag();
}

void GameUI::addUserCoin(double n) {
  client_.user().ucoin += n;
  refreshUinfoDisplay();
}

void GameUI::addUserUg(double n) {
  client_.user().ug += n;
  refreshUinfoDisplay();
}

// No redraw here, unlike coins and gems.
void GameUI::addUserSeniorExp(double n) { client_.user().seniorexp += n; }

// Kept as bag item 3, not as a field of the player record.
void GameUI::addUserJinghua(double n) { client_.inventory().addItem(3, util::Json(n)); }

void GameUI::showBuff() {
  if (mainUI) mainUI->showBuff();
}

// The main screen and the header shown over the other screens both show the money: both follow it.
void GameUI::refreshUinfoDisplay() {
  if (mainUI) mainUI->refreshUinfoDisplay();
  if (mainHeader) mainHeader->refreshUinfoDisplay();
}

const util::Json& GameUI::myClub() const { return clubMember(client_).myclub; }

// The qualifier picks the free function; the plain name would find this method.
void GameUI::enterClub(bool donate) { game::enterClub(client_, donate); }

// Supplies the player record with a way to send requests and a way to show messages, so it needs
// no knowledge of the shell. Both functions hold the client pointer and not this.
void GameUI::refreshSaleInfo() {
  Client* c = &client_;
  client_.user().refreshSaleInfo(
      [c](const std::string& func, const util::Json& params, User::ResultCallback done) {
        // The player record reads the result itself (User::applySaleInfo).
        call<util::Json>(
            *c, func, params, c->aliveToken(), [](const util::Json& result) -> Reply<util::Json> { return result; },
            [done](const Reply<util::Json>& r) { done(*r); });
      },
      [c](const std::string& text) { c->messageManager().show(text); });
}

// Adds experience locally and asks the server for the record once the bound is reached; the level
// itself is not raised here. With ulvExpMax 1000, going from 990 to 1005 triggers the reload, and
// 999 does not.
void GameUI::addUserExp(double n) {
  User& u = client_.user();
  u.uexp += n;
  if (u.uexp < u.ulvExpMax) return;
  loadUinfo();
  refreshSaleInfo();
  // The record is still the old one at this point, so the message names the level after it. At the
  // highest level no message appears.
  if (u.ulv < u.getMaxUlv() && mainUIs.count("battleUI"))
    battleUI(client_).appendText({client_.RTE("이미 Lv 에 도달하셨습니다" + std::to_string(u.ulv + 1))});
}

// ---------------------------------------------------------------- foreground

void GameUI::onActive() {
  util::logLine("GameUI:onActive");
  // A uid of 0 means no player is loaded, so there is nothing to bring up to date on return to the
  // foreground.
  if (client_.user().uid == 0) return;
  loadUinfo();
  if (mainUIs.count("battleUI")) battleUI(client_).onDeviceActive();
}

void GameUI::onDeactive() { util::logLine("GameUI:onDeactive"); }

// ---------------------------------------------------------------- leaving

void GameUI::doExitGame() {
  // Whatever the server answers, the player leaves.
  call<Done>(client_, "logout", nullptr, stay_, doneResult(), [this](const Reply<Done>&) { leaveGame(); });
}

// Ends the stay and returns to the login screen. The order matters: screens get onLeaveGame while
// their layouts and the open dialogs still exist, as they stop countdowns on both; then the
// layouts go, the token is dropped, and battles, dialogs and the player record are cleared before
// login takes over.
void GameUI::leaveGame() {
  for (auto& [name, s] : mainUIs) {
    util::logLine("releasing " + name);
    s->onLeaveGame();
    if (s->ui) s->ui->removeFromParent(true);
    // Only the layout is released. The screen object stays with the client's screens and gets a
    // new layout when initUI runs in the next stay.
    s->ui.reset();
  }
  mainUIs.clear();
  curUI = nullptr;
  mainUI = nullptr;
  client_.shell().mainUILoaded = false;
  if (mainBtn) mainBtn->ui.reset();
  if (mainHeader) mainHeader->ui.reset();
  mainBtn = nullptr;
  mainHeader = nullptr;
  client_.inventory().bagNum = 0;
  num = 1;
  client_.shell().num = 1;
  entered_ = false;
  stay_.reset();  // late replies and timers of this stay do nothing now
  battleUI(client_).stopAndExit();
  client_.dialogManager().doCleanup();
  // Resets the player record after the screens have let go of it, which also keeps onActive quiet
  // until the next login.
  client_.user().init();
  if (gameLoadingUI) gameLoadingUI.reset();
  mainBackUI.reset();
  gameRoot.reset();
  client_.loginUI().doExitGame();
}

// ---------------------------------------------------------------- wiring

void installGameEntryHooks(Client& client, GameEntryHooks& hooks) {
  Client* c = &client;
  hooks.onLoadUinfo = [c](const util::Json& u) { c->gameUI().onLoadUinfo(u); };
  hooks.setMapId = [c](int m) { stageMap(*c).mapid = m; };
  hooks.doEnterGame = [c] { c->gameUI().doEnterGame(); };
  hooks.doExitGame = [c] { c->gameUI().doExitGame(); };
  hooks.loadUinfo = [c] { c->gameUI().loadUinfo(); };
}

// Registers factories, not objects: the main screen and these dialogs are built when first asked
// for.
void registerShell(Client& client) {
  client.screens().add("mainUI", [](Client& c) { return std::make_unique<MainUI>(c, c.gameUI()); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("MoreDetail", [] { return std::make_unique<MoreDetail>(); });
  r.add("SoundInfo", [] { return std::make_unique<SoundInfo>(); });
  r.add("Guide", [] { return std::make_unique<GuideDialog>(); });
  r.add("LoginGift", [] { return std::make_unique<LoginGift>(); });
}

}  // namespace game
