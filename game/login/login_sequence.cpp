// The login button's sequence, the character choice and the desktop account dialog.
#include <cmath>

#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/data/config_data.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/data/quality.h"
#include "game/kit/services.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "game/kit/widget_helpers.h"
#include "game/login/login_dialogs.h"
#include "game/core/server_clock.h"
#include "game/login/login_ui.h"
#include "game/login/new_character.h"
#include "platform/credential_store.h"
#include "platform/file_utils.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "util/log.h"

namespace game {

namespace {

bool isEntry(const util::Json& e) { return e.is_array() && e.size() >= 2; }

}  // namespace

void LoginUI::loadCfgData() {
  ConfigData& cfg = client_.configData();
  if (cfg.cfgInited) return;
  std::string path = client_.files().fullPath("src/cfg/cfg.json");
  cfg.loadCfgDataFromFile(path, client_.user());  // a failure throws and stops the press
}

void LoginUI::rememberChosenServer() {
  const util::Json chosen = client_.user().server;
  auto same = [&](const util::Json& slot) { return slot.is_object() && serverIndex(slot) == serverIndex(chosen); };
  auto& s = localLastestServerList;
  if (same(s[0])) {
    s[0] = chosen;
  } else if (same(s[1])) {
    s = {chosen, s[0], s[2]};
  } else {
    s = {chosen, s[0], s[1]};
  }
  storeSlots();
}

void LoginUI::doLogin() {
  User& user = client_.user();
  if (!user.server.is_object()) {
    client_.messageManager().show("서버를 선택해주세요.");
    return;
  }
  loadCfgData();
  rememberChosenServer();
  Platform& p = client_.platform();
  PlatformModule& module = p.module();
  if (module.login_session.empty()) {
    p.doLogin();
    return;
  }
  if (loginButton_) {
    loginButton_->setEnabled(false);
    std::weak_ptr<bool> alive = screenAlive_;
    ::ui::Button* button = loginButton_;
    client_.scheduler().performWithDelayGlobal(
        [alive, button] {
          if (!alive.expired()) button->setEnabled(true);
        },
        2);
  }
  std::weak_ptr<bool> alive = screenAlive_;
  Client* c = &client_;
  module.doGameLogin([this, c] {
    auto sendLogin = [this, c] {
      User& u = c->user();
      u.uid = util::toInt(loginUid);
      c->sendCommand("login", [this](const util::Json& r) { onLoginReply(r); });
    };
    const util::Json& key = c->user().uidkey;
    if (key.is_array() && key.size() >= 2 && isEntry(key[0])) {
      c->dialogManager().showDialog<ChoseAccounts>("ChoseAccounts", std::function<void()>(sendLogin));
    } else if (key.is_array() && key.size() == 1 && isEntry(key[0])) {
      util::Json entry = key[0];
      loginUid = entry[0];
      c->user().uidkey = entry[1];
      sendLogin();
    } else {
      sendLogin();
    }
  });
}

void LoginUI::onLoginReply(const util::Json& r) {
  const util::Json& uinfo = util::at(r, 3);
  if (util::toNumber(util::at(r, 1)) != 1 || !uinfo.is_object()) {
    // A refusal (or a success without its player info) says why.
    std::string why = util::toNumber(util::at(r, 1)) == 1 ? std::string("로그인 실패") : util::toText(util::at(r, 2));
    if (util::toNumber(util::at(r, 1)) == 1) util::logWarn("login: a success without the player info");
    if (!why.empty()) client_.messageManager().show(why);
    return;
  }
  hooks.onLoadUinfo(uinfo);
  hooks.setMapId(static_cast<int>(util::toNumber(util::field(uinfo, "nowmid"))));
  client_.user().uid = util::toInt(loginUid);
  double t1 = std::floor(client_.getSystemTime());
  client_.sendCommand("getServerTime", [this, t1](const util::Json& t) { onServerTime(t, t1); });
  if (client_.user().ujob == 0) {
    Client* c = &client_;
    std::weak_ptr<bool> alive = screenAlive_;
    NewGuide::show(client_, [this, c, alive] {
      if (alive.expired() || chooseJobUi) return;
      auto screen = std::make_shared<ChooseJob>(*c);
      engine::Node::Ptr root = screen->init();
      if (ui) ui->addChild(root, 10);
      chooseJobUi = screen;
    });
    client_.usageStats().startLevel("map1");
  } else {
    hooks.doEnterGame();
  }
}

void LoginUI::onServerTime(const util::Json& r, double t1) {
  double t2 = std::floor(client_.getSystemTime());
  const util::Json& s = util::at(r, 2);
  if (util::toNumber(util::at(r, 1)) != 1 || !(s.is_number() || (s.is_string() && util::toNumber(s) != 0))) {
    util::logLine("getServerTime: refused or without a time; the clock offset stays " +
                  util::numText(client_.serverClock().timeDiff));
    return;
  }
  ServerClock& clock = client_.serverClock();
  clock.timeDiff = (t1 + t2) / 2 - util::toNumber(s);
  if (!util::at(r, 3).is_null()) clock.serverTimeZone = util::toNumber(util::at(r, 3));
}

void LoginUI::doExitJob() {
  client_.dialogManager().doCleanup();
  if (chooseJobUi && chooseJobUi->ui) chooseJobUi->ui->removeFromParent(true);
  chooseJobUi.reset();
  client_.user().init();
}

// ---------------------------------------------------------------- ChoseAccounts

void ChoseAccounts::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/Chose_accounts.json");
  for (int i = 1; i <= 4; ++i)
    ui_add_click_listener(client, requireWidget(*ui, "btn_accounts" + std::to_string(i)), [this, i] { pick(i); });
}

void ChoseAccounts::onShow(std::function<void()> continuation) {
  if (continuation) next_ = std::move(continuation);
  for (int i = 1; i <= 4; ++i) {
    std::string n = std::to_string(i);
    setVisible(*requireWidget(*ui, "btn_accounts" + n), false);
    setVisible(*requireWidget(*ui, "Image_under" + n), false);
  }
  const util::Json& list = client_->user().uidkey;
  if (!list.is_array()) return;
  for (size_t k = 0; k < list.size() && k < 4; ++k) {
    const util::Json& e = list[k];
    const util::Json& sum = util::at(e, 3);
    std::string n = std::to_string(k + 1);
    setVisible(*requireWidget(*ui, "btn_accounts" + n), true);
    setVisible(*requireWidget(*ui, "Image_under" + n), true);
    int job = static_cast<int>(util::toInt(util::field(sum, "ujob")));
    int sex = static_cast<int>(util::toInt(util::field(sum, "sex")));
    int senior = static_cast<int>(util::toInt(util::field(sum, "senior")));
    ::ui::Widget* holder = requireWidget(*ui, "Img_account" + n);
    holder->removeAllChildren();
    std::string img = getUserImg(job, sex, senior);
    if (!img.empty()) {
      auto portrait = engine::Sprite::create(img);
      portrait->setTextureRect({195, 0, 250, 338});
      portrait->setAnchorPoint({0, 0});
      portrait->setPosition(0, 0);
      holder->addChild(portrait);
    }
    setWidgetText(requireWidget(*ui, "lbl_jobname" + n),
                  "Lv." + util::toText(util::field(sum, "ulv")) + " " + util::toText(util::field(sum, "uname")));
    setWidgetText(requireWidget(*ui, "lbl_job" + n), getJobName(client_->user(), job, 3, senior));
    setWidgetText(requireWidget(*ui, "lbl_zhanli" + n), util::toText(util::field(sum, "zhanli")));
    setWidgetText(requireWidget(*ui, "lbl_VIP" + n), util::toText(util::field(sum, "vip")));
  }
}

void ChoseAccounts::pick(int i) {
  const util::Json list = client_->user().uidkey;
  if (!list.is_array() || i < 1 || static_cast<size_t>(i) > list.size() || !isEntry(list[i - 1])) return;
  client_->dialogManager().closeDialog(*this);
  client_->loginUI().loginUid = list[i - 1][0];
  client_->user().uidkey = list[i - 1][1];
  if (next_) next_();
}

// ---------------------------------------------------------------- LoginAccount

namespace {

::ui::EditBox::Ptr accountBox(const std::string& name, const std::string& placeholder, int maxLength) {
  auto box = ::ui::EditBox::create({350, 50});
  box->setName(name);
  box->setFontColor({255, 255, 255});
  box->setFontSize(50);
  box->setPlaceHolder(placeholder);
  box->setPlaceholderFontColor({188, 128, 200});
  box->setMaxLength(maxLength);
  box->setReturnType(::ui::EditBox::ReturnType::Done);
  box->setTouchEnabled(true);
  return box;
}

}  // namespace

void LoginAccount::create(Client& client) {
  client_ = &client;
  ui = loadLayout(client, "res/ui/login-account.json");
  auto place = [&](const char* holder, ::ui::EditBox::Ptr box) {
    ::ui::Widget* h = requireWidget(*ui, holder);
    box->setTextInputFocus(client.loginUI().textInput);
    box->setPosition(h->getContentSize().width / 2, h->getContentSize().height / 2);
    h->addChild(box);
    return box.get();
  };
  auto acc = accountBox("txt_account", "계정 입력", 14);
  acc->setInputMode(::ui::EditBox::InputMode::EmailAddress);
  account_ = place("pnl_account", acc);
  auto pw = accountBox("txt_loginpassword", "비밀번호 입력", 14);
  pw->setInputFlag(::ui::EditBox::InputFlag::Password);
  password_ = place("pnl_password", pw);
  auto ph = accountBox("txt_phone", "핸드폰 번호 입력", 11);
  ph->setInputMode(::ui::EditBox::InputMode::PhoneNumber);
  phone_ = place("pnl_phone", ph);
  ui_add_click_listener(client, requireWidget(*ui, "btn_close"), [this] { client_->dialogManager().closeDialog(*this); });
  ui_add_click_listener(client, requireWidget(*ui, "btn_login"), [this] { doLogin(); });

  std::string name = client.store().get("login_name");
  std::string password;
  if (platform::CredentialStore* creds = client.loginUI().credentials; creds && !name.empty())
    password = creds->get(name);
  if (!password.empty()) client.addSecret(password);
  account_->setText(name);
  password_->setText(password);
  Platform& p = client.platform();
  if (!name.empty() && !password.empty() && p.platform && p.platform->login_id.empty()) doLogin();
}

void LoginAccount::doLogin() {
  std::string name = account_->getText();
  std::string password = password_->getText();
  if (name.empty() || password.empty()) {
    client_->messageManager().show("아이디와 비밀번호를 입력해주세요");
    return;
  }
  client_->addSecret(password);  // masked wherever a text goes to a log or a report
  Client* c = client_;
  LoginAccount* self = this;
  std::weak_ptr<bool> alive = c->aliveToken();
  c->channel().sendCommandG(
      "loginAccount",
      [c, self, alive, name, password](const util::Json& r) {
        if (alive.expired()) return;
        const util::Json& key = util::at(r, 3);
        bool ok = util::toNumber(util::at(r, 1)) == 1 && !util::isEmpty(util::at(r, 2)) &&
                  (key.is_string() ? !key.get<std::string>().empty() : key.is_array() && !key.empty());
        if (!ok) {
          c->messageManager().show(util::toNumber(util::at(r, 1)) == 1 ? std::string("로그인 실패")
                                                                      : util::toText(util::at(r, 2)));
          return;
        }
        c->messageManager().show("로그인 성공");
        c->store().set("login_name", name);
        LoginUI& login = c->loginUI();
        if (login.credentials && !login.credentials->set(name, password))
          util::logLine("login: the password could not be kept in the key ring; it is not remembered");
        PlatformModule& m = c->platform().module();
        m.login_id = name;
        m.login_session = password;
        if (login.ui) setWidgetText(ui_(login.ui.get(), "lbl_loginname"), name);
        login.loginUid = util::at(r, 2);
        c->user().uidkey = key;
        if (self->isOpen()) c->dialogManager().closeDialog(*self);
      },
      util::Json::array({c->platform().platformType, name, password}));
}

void registerLogin(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("ChoseAccounts", [] { return std::make_unique<ChoseAccounts>(); });
  r.add("LoginAccount", [] { return std::make_unique<LoginAccount>(); });
}

}  // namespace game
