#include "game/shell/game_ui.h"

#include <algorithm>
#include <cstdlib>

#include "engine/director.h"
#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/arena/arena_screens.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_ui.h"
#include "game/shell/battle_shell_host.h"
#include "game/battle/battle_ui.h"
#include "game/battle/map.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/kit/guide.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/kit/rich_text_scroll.h"
#include "game/kit/services.h"
#include "game/login/startup.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/events/event_screens.h"
#include "game/hero/hero_screens.h"
#include "game/manor/manor_screens.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/header.h"
#include "game/login/login_ui.h"
#include "game/shell/main_ui.h"
#include "game/shell/more_menu.h"
#include "game/shell/settings.h"
#include "game/social/social_screens.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

// ---------------------------------------------------------------- placeholders

void PlaceholderScreen::create() {
  ui = loadLayout(client_, "res/ui/placeholder-screen.json");
  engine::Node* root = ui.get();
  setWidgetText(requireWidget(*root, "lbl_title"), title_);
  float y = 700;
  for (const std::string& b : buttons_) {
    auto btn = ::ui::Button::create();
    btn->setName(b);
    btn->setContentSize({220, 70});
    btn->setTitleText(b);
    btn->setPosition(320, y);
    y -= 90;
    ::ui::child<::ui::Widget>(root, "pnl_body")->addChild(btn);
  }
}

engine::Node* PlaceholderScreen::button(const std::string& name) const {
  return ui ? ui_(ui.get(), name) : nullptr;
}

void PlaceholderDialog::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/placeholder-dialog.json");
  setWidgetText(requireWidget(*ui, "lbl_title"), title_);
  ui_add_click_listener(client, requireWidget(*ui, "btn_close"), [this] { client_->dialogManager().closeDialog(*this); });
}

// ---------------------------------------------------------------- screens

struct GameUI::Screens {
  Screens(Client& c, GameUI& g)
      : mainUI(c, g), mainBtn(c, g), header(c), bag(c, g), equip(c, g), battle(c), map(c), partner(c), skill(c),
        club(c), clubMember(c), abyss(c), manor(c), sky(c), pvp(c), cross(c), influence(c), gvg(c), gvgDetail(c, g),
        ranking(c), shop(c, g), battleHost(c) {
    battle.setHost(&battleHost);
    battle.setMap(&map);
    map.setBattle(&battle);
    byName = {{"mainUI", &mainUI},         {"equipUI", &equip},     {"bagUI", &bag},
              {"battleUI", &battle},       {"pvpUI", &pvp},         {"mapUI", &map},
              {"skillUI", &skill},         {"shopUI", &shop},       {"partnerUI", &partner},
              {"gvgUI", &gvg},             {"gvgDetail", &gvgDetail}, {"clubUI", &club},
              {"clubMember", &clubMember}, {"RankingUI", &ranking}, {"SkyTower", &sky},
              {"InfluenceUI", &influence}, {"CrossBattleUI", &cross}, {"AbyssUI", &abyss},
              {"Manor", &manor}};
  }
  MainUI mainUI;
  MainBtn mainBtn;
  MainHeader header;
  BagUI bag;
  EquipUI equip;
  BattleUI battle;
  Map map;
  PartnerUI partner;
  SkillUI skill;
  ClubUI club;
  ClubMember clubMember;
  AbyssUI abyss;
  Manor manor;
  SkyTower sky;
  PvpUI pvp;
  CrossBattleUI cross;
  InfluenceUI influence;
  GvgUI gvg;
  GvgDetail gvgDetail;
  RankingUI ranking;
  ShopUI shop;
  ShellBattleHost battleHost;  // the battle tab's way to the shell's counters and the bag
  std::map<std::string, TabScreen*> byName;
};

GameUI::GameUI(Client& client) : client_(client), screens_(std::make_unique<Screens>(client, *this)) {
  guide_ = std::make_unique<Guide>(
      client,
      [this](GuideOwnerKind k) -> GuideIconOwner* {
        switch (k) {
          case GuideOwnerKind::BottomBar: return mainBtn;
          case GuideOwnerKind::MainScreen: return mainUI;
          case GuideOwnerKind::PartnerScreen: return mainUIs.count("partnerUI") ? &partnerUI() : nullptr;
          case GuideOwnerKind::Bag: return mainUIs.count("bagUI") ? &bagUI() : nullptr;
          case GuideOwnerKind::BattleScreen: return mainUIs.count("battleUI") ? &battleUI() : nullptr;
          default: return nullptr;
        }
      },
      [this] { return bagUI().meltEquip; });
  ShellLink& link = client_.shell();
  link.loaded = true;
  link.onActive = [this] { onActive(); };
  link.onDeactive = [this] { onDeactive(); };
  link.exitGame = [this] {
    if (mainUI) mainUI->exitGame();
  };
}

GameUI::~GameUI() {
  ShellLink& link = client_.shell();
  link.onActive = nullptr;
  link.onDeactive = nullptr;
  link.exitGame = nullptr;
  link.loaded = false;
}

TabScreen* GameUI::screen(const std::string& tabName) const {
  auto it = screens_->byName.find(tabName);
  return it == screens_->byName.end() ? nullptr : it->second;
}
MainUI& GameUI::mainScreen() { return screens_->mainUI; }
MainBtn& GameUI::bottomBar() { return screens_->mainBtn; }
MainHeader& GameUI::header() { return screens_->header; }
BagUI& GameUI::bagUI() { return screens_->bag; }
EquipUI& GameUI::equipUI() { return screens_->equip; }
BattleUI& GameUI::battleUI() { return screens_->battle; }
Map& GameUI::map() { return screens_->map; }
PartnerUI& GameUI::partnerUI() { return screens_->partner; }
SkillUI& GameUI::skillUI() { return screens_->skill; }
ClubUI& GameUI::clubUI() { return screens_->club; }
ClubMember& GameUI::clubMember() { return screens_->clubMember; }
AbyssUI& GameUI::abyssUI() { return screens_->abyss; }
Manor& GameUI::manor() { return screens_->manor; }
SkyTower& GameUI::skyTower() { return screens_->sky; }
PvpUI& GameUI::pvpUI() { return screens_->pvp; }
Guide& GameUI::guide() { return *guide_; }

// ---------------------------------------------------------------- loading bar

double GameUI::loadingBarWidth(double p) {
  p = std::clamp(p, 0.0, 100.0);
  return 18 + (523 - 18) * p / 100;
}

void GameUI::setPercent(double p) {
  if (!gameLoadingUI) return;
  double width = loadingBarWidth(p);
  if (auto* bar = ui_(gameLoadingUI.get(), "bar_process")) bar->setContentSize({static_cast<float>(width), 23});
  util::logLine("scaleWidth:" + util::numText(width));
}

void GameUI::setLoadingText(const std::string& text) {
  if (gameLoadingUI)
    if (auto* lbl = ui_(gameLoadingUI.get(), "lbl_msg")) setWidgetText(lbl, text);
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

engine::Node::Ptr GameUI::initMainUI() {
  mainBackUI = ::ui::Widget::create();
  configure.music = readSetting("music") ? 1 : 0;
  configure.effect = readSetting("effect") ? 1 : 0;
  client_.shell().music = configure.music;
  client_.shell().effect = configure.effect;
  return mainBackUI;
}

void GameUI::doEnterGame() {
  stay_ = std::make_shared<bool>(true);
  entered_ = false;
  util::logLine("GameUI: entering the game");
  client_.startup().playGameMusic("bg2");
  mainBtn = &screens_->mainBtn;
  mainHeader = &screens_->header;

  auto scene = engine::Scene::create();
  auto bg = engine::Sprite::create("res/wide_bg_02.jpg");
  bg->setPosition(360, 480);
  scene->addChild(bg, -1, -1);
  auto root = ::ui::Widget::create();
  root->setPosition(client_.globalOrigin);
  scene->addChild(root);
  gameRoot = root;
  client_.shell().gameRoot = root;

  gameLoadingUI = loadLayout(client_, "res/ui/game-loadingNew.json");
  root->addChild(gameLoadingUI, 30, 30);
  root->addChild(initMainUI(), 0, 0);
  root->addChild(mainBtn->create(), 1, 1);
  root->addChild(mainHeader->create(), 1, 1);

  client_.messageManager().purgeMessages();
  client_.director().pushScene(scene);
  setLoadingText("UI초기화 중...");
  setPercent(0);
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (!stay.expired()) enterFirstWave();
      },
      0);
}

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

void GameUI::enterRequests() {
  std::weak_ptr<bool> stay = stay_;
  bagUI().getBag();
  equipUI().getEquip(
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
  User& u = client_.user();
  u.refreshSaleInfo(
      [this](const std::string& func, const util::Json& params, User::ResultCallback cb) {
        client_.sendCommand(func, std::move(cb), params);
      },
      [this](const std::string& text) { client_.messageManager().show(text); });
  // The voice service is off on every platform of this client (Platform::useVoiceChat).
}

void GameUI::entryFailed(const std::string& text) {
  util::logWarn("GameUI: the entry cannot go on: " + text);
  std::weak_ptr<bool> stay = stay_;
  client_.alertManager().ok("알림", {client_.RTE(text, 25, {255, 255, 255})}, [this, stay] {
    if (!stay.expired()) leaveGame();
  });
}

void GameUI::enterSecondWave() {
  util::logLine("GameUI: the equipment reply is applied; second wave");
  initUI("partnerUI");
  initUI("gvgUI");
  map().GetMapInfo([] {});
  partnerUI().onShow(nullptr);
  switchTo("mainUI");
  mainShownAt = client_.clock().now();
  util::logLine("GameUI: the main screen is shown");
  battleUI().startNextBattle();
  entered_ = true;
  setPercent(100);
  showAutoUI();
}

void GameUI::showAutoUI() {
  std::weak_ptr<bool> stay = stay_;
  client_.scheduler().performWithDelayGlobal(
      [this, stay] {
        if (stay.expired()) return;
        client_.dialogManager().showDialog<ActivityList>("ActivityList", std::string("ad"));
        configure.music = static_cast<int>(util::toNumber(util::Json(client_.store().get("music"))));
        client_.shell().music = configure.music;
        if (configure.music == 1) client_.startup().playGameMusic("bg2");
        else client_.startup().stopAllGameMusic();
        if (mainUI) mainUI->showImg();
        const User& u = client_.user();
        if (u.ulv >= 80 && u.senior == 0) {
          client_.sendCommand("getUserSeniorTask1", [this, stay](const util::Json& r) {
            if (stay.expired()) return;
            long long code = util::toInt(util::at(r, 1));
            if (code == 2) client_.dialogManager().showDialog("Senior");
            else if (code == 0) client_.messageManager().show(util::toText(util::at(r, 2)));
          });
        }
        if (gameLoadingUI) gameLoadingUI->removeFromParent(true);
        gameLoadingUI.reset();
      },
      0.5);
}

void GameUI::initUI(const std::string& name) {
  if (mainUIs.count(name)) return;
  TabScreen* s = screen(name);
  if (!s) throw std::runtime_error("GameUI: no tab screen named " + name);
  if (name == "mainUI") {
    mainUI = &screens_->mainUI;
    client_.shell().mainUILoaded = true;
  }
  s->create();
  s->name = name;
  if (!s->ui) throw std::runtime_error("GameUI: tab screen " + name + " built no layout");
  s->ui->setVisible(false);
  if (mainBackUI) mainBackUI->addChild(s->ui);
  mainUIs[name] = s;
}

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
  if (mainHeader) mainHeader->setVisible(false);
  s->onShow(arg);
}

void GameUI::setMainHeaderVisible(bool visible) {
  if (mainHeader) mainHeader->setVisible(visible);
}

// ---------------------------------------------------------------- player info

namespace {
bool isNumericText(const std::string& t) {
  if (t.empty()) return false;
  char* end = nullptr;
  std::strtod(t.c_str(), &end);
  return end && *end == '\0';
}
}  // namespace

void GameUI::loadUinfo() {
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.sendCommand("getUinfo", [this, alive](const util::Json& r) {
    if (!alive.expired() && util::toInt(util::at(r, 1)) == 1) onLoadUinfo(util::at(r, 3));
  });
}

void GameUI::onLoadUinfo(const util::Json& u) {
  User& user = client_.user();
  int l0 = user.ulv;
  auto num = [&](const char* k) { return util::toNumber(util::field(u, k)); };
  auto whole = [&](const char* k) { return static_cast<int>(util::toInt(util::field(u, k))); };
  // A record without the id (a reply that carries only part of it) leaves the
  // player logged in rather than turning the id into 0.
  if (!util::isEmpty(util::field(u, "uid"))) user.uid = util::toInt(util::field(u, "uid"));
  user.ucoin = num("ucoin");
  user.uname = util::toText(util::field(u, "uname"));
  user.usex = whole("sex");
  user.bag = whole("bag");
  user.uexp = num("uexp");
  user.uptime = whole("uptime");
  user.umid = whole("umid");
  user.ug = num("ug");
  user.ujob = whole("ujob");
  user.step = whole("step");
  user.ts = num("ts");
  user.zhanli = num("zhanli");
  user.pvb = static_cast<int>(num("pvb"));
  user.pvbbuy = static_cast<int>(num("pvbbuy"));
  user.pvp = static_cast<int>(num("pvp"));
  user.pvequick = num("pvequick");
  user.vip = static_cast<int>(num("vip"));
  user.vippay = num("vippay");
  user.buycoin = static_cast<int>(num("buycoin"));
  user.mail = static_cast<int>(num("mail"));
  user.uluck = num("uluck");
  user.s1 = num("s1");
  user.gid = 0;
  user.cid = static_cast<long long>(num("cid"));
  user.cname = util::toText(util::field(u, "cname"));
  user.forgepoint = num("forgepoint");
  user.nextstar = num("forgestar");
  const util::Json& ch = util::field(u, "nowchid");
  if (ch.is_number() || (ch.is_string() && isNumericText(ch.get<std::string>()))) user.uCheng = static_cast<int>(util::toNumber(ch));
  user.sellstar = static_cast<int>(num("sellstar"));
  user.selljob = static_cast<int>(num("selljob"));
  user.senior = static_cast<int>(num("senior"));
  user.seniorexp = num("seniorexp");
  user.seniorstar = static_cast<int>(num("seniorstar"));
  user.partnerskill = static_cast<int>(num("partnerskill"));
  int lv = whole("ulv");
  if (user.ulv != lv) {
    user.ulv = lv;
    client_.usageStats().setPlayerLevel(lv);
    if (const LevelRow* row = client_.configData().level(lv)) {
      user.ulvExpMin = row->allexp;
      user.ulvExpMax = row->maxexp;
    }
    client_.platform().doSubmitGameInfo();
  }
  int L = user.ulv;
  Guide& g = guide();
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
  if (mainUI) mainUI->refreshUinfoDisplay();
}

void GameUI::addUserUg(double n) {
  client_.user().ug += n;
  if (mainUI) mainUI->refreshUinfoDisplay();
}

void GameUI::addUserSeniorExp(double n) { client_.user().seniorexp += n; }

void GameUI::addUserJinghua(double n) { bagUI().addItem(3, util::Json(n)); }

void GameUI::addUserExp(double n) {
  User& u = client_.user();
  u.uexp += n;
  if (u.uexp < u.ulvExpMax) return;
  loadUinfo();
  u.refreshSaleInfo(
      [this](const std::string& func, const util::Json& params, User::ResultCallback cb) {
        client_.sendCommand(func, std::move(cb), params);
      },
      [this](const std::string& text) { client_.messageManager().show(text); });
  if (u.ulv < u.getMaxUlv() && mainUIs.count("battleUI"))
    battleUI().appendText({client_.RTE("이미 Lv 에 도달하셨습니다" + std::to_string(u.ulv + 1))});
}

// ---------------------------------------------------------------- foreground

void GameUI::onActive() {
  util::logLine("GameUI:onActive");
  if (client_.user().uid == 0) return;
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.sendCommand("getUinfo", [this, alive](const util::Json& r) {
    if (!alive.expired() && util::toInt(util::at(r, 1)) == 1) onLoadUinfo(util::at(r, 3));
  });
  if (mainUIs.count("battleUI")) battleUI().onDeviceActive();
}

void GameUI::onDeactive() { util::logLine("GameUI:onDeactive"); }

// ---------------------------------------------------------------- leaving

void GameUI::doExitGame() {
  std::weak_ptr<bool> stay = stay_;
  client_.sendCommand("logout", [this, stay](const util::Json&) {
    if (!stay.expired()) leaveGame();
  });
}

void GameUI::leaveGame() {
  for (auto& [name, s] : mainUIs) {
    util::logLine("releasing " + name);
    if (s->ui) s->ui->removeFromParent(true);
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
  bagUI().bagNum = 0;
  num = 1;
  client_.shell().num = 1;
  entered_ = false;
  stay_.reset();  // late replies and timers of this stay do nothing now
  battleUI().stopAndExit();
  if (auto* d = dynamic_cast<ManorBuildUp*>(client_.dialogManager().find("ManorBuildUp"))) d->scheduler2.clear();
  if (auto* d = dynamic_cast<ManorMajor*>(client_.dialogManager().find("ManorMajor"))) {
    d->scheduler1.clear();
    d->scheduler2.clear();
    d->scheduler3.clear();
    d->schedulerM.clear();
  }
  manor().schedulerM.clear();
  client_.dialogManager().doCleanup();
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
  hooks.setMapId = [c](int m) { c->gameUI().map().mapid = m; };
  hooks.doEnterGame = [c] { c->gameUI().doEnterGame(); };
  hooks.doExitGame = [c] { c->gameUI().doExitGame(); };
  hooks.loadUinfo = [c] { c->gameUI().loadUinfo(); };
}

void registerShellDialogs(DialogRegistry& r) {
  r.add("MoreDetail", [] { return std::make_unique<MoreDetail>(); });
  r.add("SoundInfo", [] { return std::make_unique<SoundInfo>(); });
  r.add("Guide", [] { return std::make_unique<GuideDialog>(); });
  registerBagDialogs(r);
  registerHeroDialogs(r);
  registerArenaDialogs(r);
  registerSocialDialogs(r);
  registerEventDialogs(r);
  registerManorDialogs(r);
}

GameUI& Client::gameUI() {
  if (!gameUI_) gameUI_ = std::make_shared<GameUI>(*this);
  return *gameUI_;
}

}  // namespace game
