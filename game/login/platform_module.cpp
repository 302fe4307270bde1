/*
 * Logs the player in and takes payments through one of two modules, with Platform as the front
 * that the rest of the client calls. getPlatform has to run first, because module() throws without
 * a loaded module. A login first obtains an id and a session, from the phone's store or the
 * account dialog; doGameLogin then trades them for the player id and key on the game server. A
 * purchase asks the server for a trade code, hands it to the module's pay, and ends in
 * onChargeSuccess when the store confirms. Account switches clear or replace the stored id and
 * session.
 */
#include "game/login/platform_module.h"

#include <cmath>
#include <stdexcept>

#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/kit/services.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/login/login_replies.h"
#include "game/login/login_ui.h"
#include "game/login/new_character.h"
#include "platform/phone_bridge.h"
#include "util/json.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

std::string worldIndex(Client& c) { return util::toText(util::field(c.user().server, "index")); }

// "success|id|session" split at the bars.
std::vector<std::string> barFields(const std::string& text) { return util::split(text, "|"); }

// A missing field reads as empty, so a short answer such as "cancel" can be tested for an id and a
// session without running past the end.
std::string fieldAt(const std::vector<std::string>& f, size_t i) { return i < f.size() ? f[i] : std::string(); }

}  // namespace

// ---------------------------------------------------------------- modules

void PlatformModule::doGameLogin(std::function<void()> next) {
  // With either half missing only the login is started and next is dropped; the caller has to ask
  // again once the account is known.
  if (login_id.empty() || login_session.empty()) {
    doLogin();
    return;
  }
  Client* c = &client_;
  callAccount<AccountLogin>(
      client_, "loginAccount", util::Json::array({c->platform().platformType, login_id, login_session}),
      client_.aliveToken(), accountLoginResult(), [this, c, next](const Reply<AccountLogin>& r) {
        // Done before the result is tested, so the alert closes on a refusal too and does not stay
        // over the message.
        if (closesAlertOnGameLoginReply()) c->alertManager().closeAlert();
        if (!r) {
          c->messageManager().show(r.text());
          onGameLoginRefused();
          return;
        }
        // Both values are stored before next runs, so the steps that follow can rely on them.
        c->loginUI().loginUid = r->playerId;
        c->user().uidkey = r->key;
        if (reportsAnalyticsAccount()) c->analyticsLog().setAccount(platformPrefix + login_id);
        if (next) next();
      });
}

PlatformKr::PlatformKr(Client& client) : PlatformModule(client) {
  platformClassName = "MyPlatform";
  platformPrefix = "qp";
  isNeedShowPlatform = true;
  isNeedSubmitUserInfo = true;
}

void PlatformKr::doLogin() {
  // The loading alert stays up until the phone answers; the callback closes it whatever the answer
  // says.
  client_.alertManager().loading();
  Client* c = &client_;
  PlatformKr* self = this;
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.platform().callNativeFunc(
      platformClassName, "PlatformLogin", util::Json::array({platform::PhoneBridge::callbackArg(0)}), "(I)V",
      {[c, self, alive](const std::string& text) {
        // The phone may answer after the client has gone, so the token is tested before c or self
        // is touched.
        if (alive.expired()) return;
        c->guard([&] {
          auto f = barFields(text);
          c->alertManager().closeAlert();
          // A success must name the account and its session.
          if (fieldAt(f, 0) == "success" && !fieldAt(f, 1).empty() && !fieldAt(f, 2).empty()) {
            // Direct indexing is in range here, because the test above found fields 1 and 2
            // non-empty. "success|42|abc" gives id 42 and session abc, while "success|42" goes to
            // the other branch.
            self->login_id = f[1];
            self->login_session = f[2];
            c->addSecret(f[2]);
            c->platform().onLoginSuccess(f[1]);
          } else {
            // Any other answer opens the store login again, so the player cannot go on without an
            // account.
            self->doLogin();
          }
        });
      }});
}

void PlatformKr::doLogout() {
  Client* c = &client_;
  PlatformKr* self = this;
  std::weak_ptr<bool> alive = client_.aliveToken();
  // The answer's text is ignored: once the phone reports back, the store login opens. The old id
  // and session are not cleared here; the next successful login overwrites them.
  client_.platform().callNativeFunc(platformClassName, "PlatformLogout",
                                    util::Json::array({platform::PhoneBridge::callbackArg(0)}), "(I)V",
                                    {[c, self, alive](const std::string&) {
                                      if (alive.expired()) return;
                                      c->guard([&] { self->doLogin(); });
                                    }});
}

void PlatformKr::doSubmitUserInfo() {
  client_.platform().callNativeFunc(platformClassName, "PlatformSubmitUinfo",
                                    util::Json::array({worldIndex(client_)}), "(S)V");
}

void PlatformKr::pay(const std::string& tradeId, int price, int gems, const std::string&) {
  Client* c = &client_;
  std::weak_ptr<bool> alive = client_.aliveToken();
  // The signature has to follow the argument array in type and order: trade id (S), price, level
  // and callback (III), world index as text (S), gems (I).
  client_.platform().callNativeFunc(
      platformClassName, "PlatformPay",
      util::Json::array({tradeId, price, client_.user().ulv, platform::PhoneBridge::callbackArg(0),
                         worldIndex(client_), gems}),
      "(SIIISI)V",
      {[c, alive, tradeId, price](const std::string& text) {
        if (alive.expired()) return;
        c->guard([&] {
          // Only "success" has an effect; after any other answer nothing is credited or shown
          // here.
          if (fieldAt(barFields(text), 0) == "success")
            c->platform().onChargeSuccess(c->platform().text_charge_success, tradeId, price, true);
        });
      }});
}

void PlatformKr::getCdk() {
  client_.platform().callNativeFunc(platformClassName, "PlatformGetCdk",
                                    util::Json::array({worldIndex(client_), client_.user().uname}), "(SS)V");
}

void PlatformKr::showPlatform() {
  client_.platform().callNativeFunc(
      platformClassName, "PlatformCenterShow",
      util::Json::array({worldIndex(client_), client_.user().uname, client_.config().gameVersion}), "(SSS)V");
}

PlatformLocal::PlatformLocal(Client& client) : PlatformModule(client) { platformPrefix = "local"; }

void PlatformLocal::doLogin() { client_.dialogManager().showDialog("LoginAccount"); }

void PlatformLocal::pay(const std::string&, int, int, const std::string&) {
  client_.messageManager().show("LOCAL 유형의 서버에서는 결제 불가 입니다.");
}

// The result is never null, so module() can be used once getPlatform has run.
std::shared_ptr<PlatformModule> createPlatformModule(Client& client, const std::string& platformType) {
  if (platformType == "kr") return std::make_shared<PlatformKr>(client);
  if (platformType != "local") util::logLine("no platform module of its own for " + platformType + "; the desktop's");
  return std::make_shared<PlatformLocal>(client);
}

// ---------------------------------------------------------------- Platform

void Platform::getPlatform() {
  util::logLine("platform type: " + platformType);
  // platformType must be set by now, as it picks the module. Resetting lastPayTime keeps an
  // earlier purchase from blocking the first one after this.
  platform = createPlatformModule(client_, platformType);
  lastPayTime = 0;
}

void Platform::initSDK() {
  if (platform) platform->initSDK();
}

// For calls that cannot do without a module. initSDK, showPlatform and the need... queries test
// the pointer themselves and do nothing or answer false.
PlatformModule& Platform::module() {
  if (!platform) throw std::runtime_error("no platform module loaded");
  return *platform;
}

void Platform::doLogin() {
  Client* c = &client_;
  // Goes through the scheduler instead of running inside the caller, and looks the module up when
  // the timer fires, so a module replaced in between is not used.
  client_.scheduler().performWithDelayGlobal([c] { c->platform().module().doLogin(); }, 0);
}

void Platform::doLogout() {
  Client* c = &client_;
  client_.scheduler().performWithDelayGlobal([c] { c->platform().module().doLogout(); }, 0);
}

void Platform::pay(const std::string& tradeId, int price, int gems, const std::string& productName) {
  module().pay(tradeId, price, gems, productName);
}

void Platform::getCdk() { module().getCdk(); }

void Platform::showPlatform() {
  // Nothing to show where the module has no store class (the desktop).
  if (platform && !platform->platformClassName.empty()) platform->showPlatform();
}

bool Platform::needShowPlatform() const { return platform && platform->isNeedShowPlatform; }

bool Platform::needGameLogin() const { return platform && platform->isNeedGameLogin; }

std::string Platform::getChannel() const { return "0"; }

void Platform::doSubmitGameInfo() {
  if (platform && platform->isNeedSubmitUserInfo) platform->doSubmitUserInfo();
  // The analytics level and world are set for every module, including those that submit nothing to
  // a store.
  client_.analyticsLog().setLevel(client_.user().ulv);
  client_.analyticsLog().setGameServer(util::toText(util::field(client_.user().server, "name")));
}

void Platform::onLoginSuccess(const std::string& id) {
  Client* c = &client_;
  client_.scheduler().performWithDelayGlobal(
      [c, id] {
        // An empty id leaves the name on the login screen as it was; the welcome message appears
        // either way.
        if (!id.empty()) c->loginUI().showLoginName(id);
        c->messageManager().show("  자동 전투의 세계에\n오신 것을 환영합니다");
      },
      0);
}

void Platform::buyItem(int index, int kind) {
  util::logLine("Charge:buyItem " + std::to_string(index));
  double now = std::floor(client_.getSystemTime());
  // Times are cut to whole numbers. Taps at 10.9, 12.5 and 15.1 count as 10, 12 and 15: the second
  // is blocked (12 - 10 = 2) and moves the mark to 12, the third passes (15 - 12 = 3).
  if (now - lastPayTime <= 2) {
    lastPayTime = now;  // a run of taps keeps the block going
    return;
  }
  lastPayTime = now;
  int price = 0, gems = 0;
  if (kind == 1 || kind == 2) {
    auto it = ConfigData::cfg_ug_price.find(index);
    if (it != ConfigData::cfg_ug_price.end()) {
      price = it->second.price;
      gems = it->second.gems;
    }
  } else if (kind == 3) {
    // For this kind index is the price itself, not a table key: index 5 means price 5 and 50 gems.
    price = index;
    gems = index * 10;
  }
  Client* c = &client_;
  const bool monthlyCard = kind == 2;
  call<TradeCode>(
      client_, "getTradeCodeNew", util::Json::array({platformType, kind, price, gems}), client_.aliveToken(),
      tradeCodeResult(), [c, price, gems, monthlyCard](const Reply<TradeCode>& r) {
        if (!r) {
          c->messageManager().show(r.text());
          return;
        }
        Platform& p = c->platform();
        // Joins the server's code and the world's number: code 1234 on world 7 gives "1234_7".
        std::string tradeId =
            std::to_string(r->code) + "_" + std::to_string(util::toInt(util::field(c->user().server, "index")));
        std::string product = monthlyCard ? "월간 카드" : std::to_string(gems) + "젬";
        // Set before pay, because the store's callback brings back only the trade id and price;
        // onChargeSuccess learns from this flag that a monthly card was bought.
        p.pendingMonthlyCard = monthlyCard;
        p.pay(tradeId, price, gems, product);
        c->analyticsLog().doChargeRequest(tradeId, product, price, gems, p.platformType);
      });
}

void Platform::onChargeSuccess(const std::string& text, const std::string& tradeId, int price, bool fromStore,
                               bool monthlyCard) {
  (void)tradeId;
  monthlyCard = monthlyCard || pendingMonthlyCard;
  // Cleared once read, so that the next purchase is not announced as a monthly card.
  pendingMonthlyCard = false;
  Client* c = &client_;
  if (!text.empty()) {
    std::string shown = monthlyCard ? text_charge_mooncard_success : text;
    client_.scheduler().performWithDelayGlobal([c, shown] { c->messageManager().show(shown); }, 0);
  }
  // Runs even when text is empty and no message is shown. The delay comes before the player info
  // and gift flags are fetched, so they reflect what the server has booked by then.
  client_.scheduler().performWithDelayGlobal(
      [c] {
        LoginUI& login = c->loginUI();
        if (login.hooks.loadUinfo) login.hooks.loadUinfo();
        call<GiftInfo>(*c, "getGiftInfoNew", nullptr, c->aliveToken(), giftInfoResult(),
                       [c](const Reply<GiftInfo>& r) {
                         if (r) applyGiftFlags(c->user(), *r);
                       });
      },
      5);
  if (fromStore) client_.usageStats().pay(price, price * 10.0, 50);
}

void Platform::LoginByString(const std::string& text) {
  auto f = barFields(text);
  // Asks for the same three fields as the store login. An incomplete text is dropped without a
  // message and the current id and session stay.
  if (fieldAt(f, 0) != "success" || fieldAt(f, 1).empty() || fieldAt(f, 2).empty()) return;
  module().login_id = f[1];
  module().login_session = f[2];
  client_.addSecret(f[2]);
  onLoginSuccess(f[1]);
}

void Platform::switchAccount(const std::string& text) {
  ShellLink& shell = client_.shell();
  LoginUI& login = client_.loginUI();
  DialogManager& dialogs = client_.dialogManager();
  Client* c = &client_;
  // Captures by value, since exitGame keeps it until the logout reply, long after this function
  // has returned. A text with a login is used directly; an empty one clears the old login and
  // opens the module's own.
  auto loginAgain = [c, text] {
    Platform& p = c->platform();
    if (!text.empty()) {
      p.LoginByString(text);
    } else {
      p.module().forgetLogin();
      c->loginUI().showLoginName("");
      p.module().doLogin();
    }
  };
  // A job other than 0 means the account has a hero. In the game the switch only forgets the login
  // and leaves; loginAgain is not run.
  if (shell.mainUILoaded && client_.user().ujob != 0) {
    module().forgetLogin();
    if (login.hooks.doExitGame) login.hooks.doExitGame();
  } else if (login.chooseJobUi) {
    if (DialogModule* info = dialogs.find("InfoDialog"); info && info->isOpen()) dialogs.closeDialog(*info);
    // The new login comes once the screen has gone: leaving it empties the
    // dialog cache, which would take a freshly opened account dialog with it.
    login.chooseJobUi->exitGame(loginAgain);
  } else {
    // An account dialog still open is closed first, so that loginAgain can open it afresh.
    if (DialogModule* d = dialogs.find("LoginAccount"); d && d->isOpen()) dialogs.closeDialog(*d);
    loginAgain();
  }
  if (DialogModule* info = dialogs.find("InfoDialog"); info && info->isOpen()) dialogs.closeDialog(*info);
}

void Platform::NewSwitchAccount(const std::string&) {
  ShellLink& shell = client_.shell();
  if (client_.user().uid != 0 && shell.mainUILoaded) {
    Client* c = &client_;
    // Nothing changes until the player confirms; only then is the game left and the login
    // forgotten. Outside the game there is nothing to leave, so the other branch opens the login
    // at once.
    client_.alertManager().ok("로그 오프", {client_.RTE("성공，접속 화면으로 돌아갑니다.", 25, kWhiteText)}, [c] {
      c->alertManager().closeAlert();
      LoginUI& login = c->loginUI();
      if (login.hooks.doExitGame) login.hooks.doExitGame();
      c->platform().module().forgetLogin();
      login.showLoginName("");
    });
  } else {
    module().doLogin();
  }
}

}  // namespace game
