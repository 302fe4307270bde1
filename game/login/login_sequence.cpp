// The login button's sequence, the character choice and the desktop account dialog.
#include <algorithm>
#include <cmath>

#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/data/colors.h"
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
#include "game/login/login_dialogs.h"
#include "game/login/login_replies.h"
#include "game/core/server_clock.h"
#include "game/login/login_ui.h"
#include "game/login/new_character.h"
#include "platform/credential_store.h"
#include "platform/file_utils.h"
#include "platform/key_value_store.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

// Returns at once when cfgInited is set, so later presses skip the load. doLogin() calls it before
// the slots are stored or anything is sent, so a throw here leaves both undone.
void LoginUI::loadCfgData() {
  ConfigData& cfg = client_.configData();
  if (cfg.cfgInited) return;
  std::string path = client_.files().fullPath("src/cfg/cfg.json");
  cfg.loadCfgDataFromFile(path, client_.user());  // a failure throws and stops the press
}

// Puts the chosen world in front of the three recent slots and stores them; the caller has checked
// that it is an object. With slots A, B, C, choosing B gives B, A, C, choosing C gives C, A, B,
// and choosing D gives D, A, B, where C drops out.
void LoginUI::rememberChosenServer() {
  const util::Json chosen = client_.user().server;
  // Worlds are compared by index, since two entries of one world can differ in other fields such
  // as the state. An empty slot matches nothing.
  auto same = [&](const util::Json& slot) { return slot.is_object() && serverIndex(slot) == serverIndex(chosen); };
  auto& s = localLastestServerList;
  if (same(s[0])) {
    s[0] = chosen;
  } else if (same(s[1])) {
    // The right side is built from copies before the assignment, so s[0] there is still the old
    // first slot.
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
  // Without a session the press ends in the platform's login and no "login" command is sent. The
  // chosen world is already stored by then.
  if (module.login_session.empty()) {
    p.doLogin();
    return;
  }
  // Blocks a second press for 2 seconds. The timer is global and can fire after the screen is
  // gone, so the raw button pointer is used only while the screen's token lives.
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
    // loginUid is read when this runs, not when it is built. The character choice relies on that:
    // it writes loginUid first and then calls this as its continuation.
    auto sendLogin = [this, c] {
      User& u = c->user();
      u.uid = util::toInt(loginUid);
      call<LoginResult>(*c, "login", nullptr, c->aliveToken(), loginResult(),
                        [this](const Reply<LoginResult>& r) { onLoginReply(r); });
    };
    // uidkey holds either a session key or the list of characters. A plain key yields no cards and
    // goes straight to the last branch; one card is taken without asking; two or more open the
    // choice. Just the first card's entry flag is tested here, as pick() checks the tapped one
    // itself.
    const std::vector<CharacterCard> cards = characterCards(c->user().uidkey);
    if (cards.size() >= 2 && cards[0].entry) {
      c->dialogManager().showDialog<ChoseAccounts>("ChoseAccounts", std::function<void()>(sendLogin));
    } else if (cards.size() == 1 && cards[0].entry) {
      loginUid = cards[0].playerId;
      c->user().uidkey = cards[0].key;
      sendLogin();
    } else {
      sendLogin();
    }
  });
}

void LoginUI::onLoginReply(const Reply<LoginResult>& r) {
  if (!r) {
    // A refusal (or a success without its player info) says why.
    if (!r.text().empty()) client_.messageManager().show(r.text());
    return;
  }
  hooks.onLoadUinfo(r->uinfo);
  hooks.setMapId(r->nowmid);
  // Set again after onLoadUinfo, so the id used for this login stands whatever the hook did with
  // uid.
  client_.user().uid = util::toInt(loginUid);
  // The local time just before the request; onServerTime() pairs it with the time of the reply.
  // The code below does not wait for that reply, so the game may be entered before the offset is
  // set.
  double t1 = std::floor(client_.getSystemTime());
  call<ServerTime>(client_, "getServerTime", nullptr, client_.aliveToken(), serverTimeResult(),
                   [this, t1](const Reply<ServerTime>& t) { onServerTime(t, t1); });
  // Job 0 leads to the guide and the job choice; any other job enters the game. The value is read
  // after onLoadUinfo has run.
  if (client_.user().ujob == 0) {
    Client* c = &client_;
    std::weak_ptr<bool> alive = screenAlive_;
    NewGuide::show(client_, [this, c, alive] {
      // The guide may end after the screen is gone, and a second call must not stack another job
      // screen on the first.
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

// Takes the server's time as that of the midpoint between sending and receiving. With t1 = 100, t2
// = 104 and 90 server seconds, timeDiff is 102 - 90 = 12: local time minus server time, positive
// when the local clock is ahead.
void LoginUI::onServerTime(const Reply<ServerTime>& r, double t1) {
  double t2 = std::floor(client_.getSystemTime());
  if (!r) {
    util::logLine("getServerTime: refused or without a time; the clock offset stays " +
                  util::numText(client_.serverClock().timeDiff));
    return;
  }
  ServerClock& clock = client_.serverClock();
  clock.timeDiff = (t1 + t2) / 2 - r->seconds;
  if (r->zone) clock.serverTimeZone = *r->zone;
}

void LoginUI::doExitJob() {
  client_.dialogManager().doCleanup();
  // The node is reached through chooseJobUi, so it must leave the scene before the pointer is
  // reset.
  if (chooseJobUi && chooseJobUi->ui) chooseJobUi->ui->removeFromParent(true);
  chooseJobUi.reset();
  client_.user().init();
}

// ---------------------------------------------------------------- ChoseAccounts

void ChoseAccounts::onLoad() {
  for (int i = 1; i <= 4; ++i) {
    // Widget names and pick() count from 1, cards_ from 0.
    std::string n = std::to_string(i);
    Card& card = cards_[i - 1];
    card.button = child<::ui::Button>("btn_accounts" + n);
    card.under = child("Image_under" + n);
    card.portrait = child("Img_account" + n);
    card.name = child<::ui::Text>("lbl_jobname" + n);
    card.job = child<::ui::Text>("lbl_job" + n);
    card.zhanli = child<::ui::Text>("lbl_zhanli" + n);
    card.vip = child<::ui::Text>("lbl_VIP" + n);
    onClick(card.button, [this, i] { pick(i); });
  }
}

void ChoseAccounts::onShow(std::function<void()> continuation) {
  // A show without a continuation keeps the one given earlier.
  if (continuation) next_ = std::move(continuation);
  // All cards are hidden first, so a shorter list leaves no card of an earlier show visible.
  for (Card& card : cards_) {
    setVisible(*card.button, false);
    card.under->setVisible(false);  // the card's picture: the button in front takes the taps
  }
  const std::vector<CharacterCard> list = characterCards(client().user().uidkey);
  for (size_t k = 0; k < list.size() && k < cards_.size(); ++k) {
    const CharacterCard& sum = list[k];
    Card& card = cards_[k];
    setVisible(*card.button, true);
    card.under->setVisible(true);
    card.portrait->removeAllChildren();
    std::string img = getUserImg(sum.ujob, sum.sex, sum.senior);
    if (!img.empty()) {
      auto portrait = engine::Sprite::create(img);
      portrait->setTextureRect({195, 0, 250, 338});
      portrait->setAnchorPoint({0, 0});
      portrait->setPosition(0, 0);
      // The cut of the full picture is scaled to its holder, so it stays on its card.
      const engine::Size holder = card.portrait->getContentSize();
      // The smaller ratio keeps the whole cut inside the holder. A holder of 125 x 200 gives
      // min(0.5, 0.59) = 0.5, so the picture takes 125 x 169.
      portrait->setScale(std::min(holder.width / 250.0f, holder.height / 338.0f));
      card.portrait->addChild(portrait);
    }
    card.name->setString("Lv." + sum.ulv + " " + sum.uname);
    card.job->setString(getJobName(client().user(), sum.ujob, 3, sum.senior));
    card.zhanli->setString(sum.zhanli);
    card.vip->setString(sum.vip);
  }
}

// Decodes the list again from uidkey, so it must do so before uidkey is overwritten below. A
// number past the list, or a card that is no proper entry, changes nothing and leaves the dialog
// open.
void ChoseAccounts::pick(int i) {
  const std::vector<CharacterCard> list = characterCards(client().user().uidkey);
  if (i < 1 || static_cast<size_t>(i) > list.size() || !list[i - 1].entry) return;
  close();
  client().loginUI().loginUid = list[i - 1].playerId;
  // The chosen character's key takes the place of the whole list. Both values must be set before
  // next_ runs, because the login command is sent from there.
  client().user().uidkey = list[i - 1].key;
  if (next_) next_();
}

// ---------------------------------------------------------------- LoginAccount

namespace {

::ui::EditBox::Ptr accountBox(const std::string& name, const std::string& placeholder, int maxLength) {
  auto box = ::ui::EditBox::create({350, 50});
  box->setName(name);
  box->setFontColor(colors::White);
  box->setFontSize(50);
  box->setPlaceHolder(placeholder);
  box->setPlaceholderFontColor(colors::DullViolet);
  box->setMaxLength(maxLength);
  box->setReturnType(::ui::EditBox::ReturnType::Done);
  box->setTouchEnabled(true);
  return box;
}

}  // namespace

void LoginAccount::onLoad() {
  Client& c = client();
  // Centres the box in its holder and returns a plain pointer, which relies on the holder keeping
  // the box as its child.
  auto place = [&](const char* holder, ::ui::EditBox::Ptr box) {
    ::ui::Widget* h = child(holder);
    box->setTextInputFocus(c.layouts().textInputFocus());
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
  onClick("btn_close", [this] { close(); });
  onClick("btn_login", [this] { doLogin(); });

  std::string name = c.store().get("login_name");
  std::string password;
  // There may be no credential store; the password box then starts empty and the automatic login
  // below does not happen.
  if (platform::CredentialStore* creds = c.loginUI().credentials; creds && !name.empty()) password = creds->get(name);
  if (!password.empty()) c.addSecret(password);
  account_->setText(name);
  password_->setText(password);
  Platform& p = c.platform();
  // Logs in without a press when name and password are both remembered and the platform has no
  // login id yet. With an id already set, the dialog waits for the user.
  if (!name.empty() && !password.empty() && p.platform && p.platform->login_id.empty()) doLogin();
}

void LoginAccount::doLogin() {
  std::string name = account_->getText();
  std::string password = password_->getText();
  if (name.empty() || password.empty()) {
    client().messageManager().show("아이디와 비밀번호를 입력해주세요");
    return;
  }
  Client* c = &client();
  c->addSecret(password);  // masked wherever a text goes to a log or a report
  callAccount<AccountLogin>(
      *c, "loginAccount", util::Json::array({c->platform().platformType, name, password}), c->aliveToken(),
      accountLoginResult(), [this, c, name, password](const Reply<AccountLogin>& r) {
        // A refusal returns before anything is stored, so the dialog stays open with its input for
        // another try.
        if (!r) {
          c->messageManager().show(r.text());
          return;
        }
        c->messageManager().show("로그인 성공");
        c->store().set("login_name", name);
        LoginUI& login = c->loginUI();
        if (login.credentials && !login.credentials->set(name, password))
          util::logLine("login: the password could not be kept in the key ring; it is not remembered");
        PlatformModule& m = c->platform().module();
        m.login_id = name;
        // LoginUI::doLogin() takes a non-empty login_session as logged in, so the next press goes
        // on to the game login.
        m.login_session = password;
        login.showLoginName(name);
        login.loginUid = r->playerId;
        // For an account with several characters this is the list, and loginUid is the account id
        // until a character is chosen.
        c->user().uidkey = r->key;
        if (isOpen()) close();
      });
}

// The names must match those given to showDialog(), such as "ChoseAccounts" in LoginUI::doLogin().
void registerLogin(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("ChoseAccounts", [] { return std::make_unique<ChoseAccounts>(); });
  r.add("LoginAccount", [] { return std::make_unique<LoginAccount>(); });
}

}  // namespace game
