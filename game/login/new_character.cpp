/*
 * Runs the two steps shown to a player without a hero: an introduction dialog, then a screen with
 * six portraits and a nickname box. init loads the layout, binds the widgets and picks a random
 * portrait; a tap on a portrait goes through choose, which sets job and sex and redraws the
 * description. start sends both with the nickname and, once the server accepts, copies them into
 * the client's user, drops the screen and enters the game. exitGame is the other way out, through
 * a logout.
 */
#include "game/login/new_character.h"

#include <random>

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/data/colors.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/core/platform_bridge.h"
#include "game/login/platform_module.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/login/login_replies.h"
#include "game/login/login_ui.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "util/log.h"

namespace game {

namespace {

constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kGreen = colors::LimeGreen;
constexpr engine::Color3 kRed = colors::SoftRed;
constexpr engine::Color3 kPink = colors::HotPink;

struct JobText {
  const char* paragraph;
  const char* line;
};

// Indexed by job - 1, so the order must match the jobs that jobOf gives: portraits 1 and 4 show
// the first entry, 3 and 6 the last.
const JobText kJobs[3] = {
    {"전사는 힘과 방어를 바탕으로 전투에서 뛰어난 체력을 자랑합니다. 방패로 몸을 지키며 적들을 쓸어버립니다.\n",
     "주요：힘，방어，탱크"},
    {"태고 세계의 신비에 이끌린 모험가들이 사냥꾼이 되었습니다. 사냥꾼은 활에 능숙하며, 일반 공격의 강력한 치명타로 "
     "적을 쓰러뜨립니다.\n",
     "주요：민첩，일반공격，치명타"},
    {"마법사는 큰 위험만큼 강력한 힘을 지닙니다. 위험을 즐기는 현명한 자만이 마법사의 길을 걷습니다. 마력이 충분하면 "
     "쉬지 않고 강력한 스킬을 시전합니다.\n",
     "주요：지능，스킬，마력"},
};

}  // namespace

RichMessage NewGuide::text(Client& c) {
  return {
      c.RTE("쿼벨에 오신 것을 환영합니다!\n", 40, kRed),
      c.RTE("쿼벨은 ", 25, kWhite),
      c.RTE("자동 전투", 25, kGreen),
      c.RTE(" 게임입니다. 캐릭터를 만드는 순간 전투가 시작되고, 전투는 스스로 계속되며 ", 25, kWhite),
      c.RTE("게임을 끈 동안에도", 25, kRed),
      c.RTE(" 멈추지 않습니다.\n", 25, kWhite),
      c.RTE("다시 돌아오면 그동안 모은 ", 25, kWhite),
      c.RTE("경험치, 금화, 장비", 25, kGreen),
      c.RTE("를 받을 수 있습니다.\n", 25, kWhite),
      c.RTE("당신이 할 일은 영웅과 동료들에게 ", 25, kWhite),
      c.RTE("가장 좋은 장비", 25, kGreen),
      c.RTE("를 골라 주고, 새로운 보스와 다른 플레이어에게 도전하여 ", 25, kWhite),
      c.RTE("최고의 자리", 25, kRed),
      c.RTE("\n여정의 끝에서 무엇이 기다리고 있을까요? 당신의 모험이 지금 시작됩니다!", 25, kPink),
  };
}

void NewGuide::show(Client& client, std::function<void()> onClose) {
  client.dialogManager().showDialog<InfoDialog>("InfoDialog", std::string("게임 도움말"), text(client),
                                                TitledTextDialog::Action(std::move(onClose)));
}

engine::Node::Ptr ChooseJob::init() {
  ui = screen_.load();
  auto box = ::ui::EditBox::create({300, 50});
  box->setName("txt_name");
  box->setFontColor(colors::White);
  box->setFontSize(25);
  box->setPlaceHolder("닉네임을 입력해주세요");
  box->setPlaceholderFontColor(colors::White);
  box->setMaxLength(40);
  box->setReturnType(::ui::EditBox::ReturnType::Done);
  box->setTouchEnabled(true);
  box->setTextInputFocus(client_.layouts().textInputFocus());
  ::ui::Widget* holder = screen_.child("pnl_name");
  box->setPosition(holder->getContentSize().width / 2, holder->getContentSize().height / 2);
  holder->addChild(box);
  name_ = box.get();
  desc_ = screen_.child("pnl_desc");
  for (int i = 1; i <= 6; ++i) frames_[i - 1] = screen_.child<::ui::ImageView>("img_" + std::to_string(i));

  // The buttons hold weak pointers: the widgets belong to this object's own screen, so a shared
  // pointer in a handler would keep the object alive through itself.
  std::weak_ptr<ChooseJob> weak = weak_from_this();
  screen_.onClick("btn_start", [weak] {
    if (auto self = weak.lock()) self->start();
  });
  screen_.onClick("btn_rand", [weak] {
    if (auto self = weak.lock()) self->randomName();
  });
  for (int i = 1; i <= 6; ++i)
    screen_.onClick("btn_0" + std::to_string(i), [weak, i] {
      if (auto self = weak.lock()) self->choose(i);
    });
  last_img = frames_[0];
  choose(1);
  // The clock seeds the roll, and choose then moves the highlight from portrait 1 to the result. A
  // roll of 5 gives job (5 - 1) % 3 + 1 = 2 and sex 2.
  std::mt19937 rng(static_cast<unsigned>(client_.getSystemTime()));
  choose(std::uniform_int_distribution<int>(1, 6)(rng));
  return ui;
}

void ChooseJob::choose(int portrait) {
  if (portrait < 1 || portrait > 6) return;
  job = jobOf(portrait);
  sex = sexOf(portrait);
  // The old frame is reset before the new one is lit. When the selected portrait is tapped again
  // both are the same image, and the reverse order would leave it unlit.
  if (last_img) last_img->loadTexture("res/ui/images/img_148.png");
  ::ui::ImageView* frame = frames_[portrait - 1];
  frame->loadTexture("res/ui/images/img_153.png");
  last_img = frame;
  setDescText(job);
}

void ChooseJob::setDescText(int j) {
  if (j < 1 || j > 3) return;
  // Without this the description of the previous job would stay beside the new one.
  desc_->removeAllChildren();
  rt = createRichText(
      client_, *desc_,
      {client_.RTE(kJobs[j - 1].paragraph, 20), client_.RTE(kJobs[j - 1].line, 25, colors::PureBlue)});
}

void ChooseJob::start() {
  std::string name = name_->getText();
  if (name.empty()) {
    client_.messageManager().show("닉네임을 입력해주세요");
    return;
  }
  Client* c = &client_;
  // Copied because the player can tap another portrait while the request is out; the user must get
  // the values that were sent.
  int j = job, s = sex;
  call<Done>(client_, "setUinfo", util::Json::array({j, name, s}), weak_from_this(), newHeroResult(),
             [this, c, j, s, name](const Reply<Done>& r) {
               if (!r) {
                 name_->setText("");
                 c->messageManager().show(r.text());
                 return;
               }
               User& u = c->user();
               u.ujob = j;
               u.usex = s;
               u.uname = name;
               util::logLine("new character: \"" + name + "\" accepted");
               // The screen goes with the login screen's hold on it; keep it until this call ends.
               auto self = shared_from_this();
               LoginUI& login = c->loginUI();
               if (ui) ui->removeFromParent(true);
               // Platform::switchAccount tests this pointer to learn whether the screen is up, so
               // it is cleared before the game is entered.
               login.chooseJobUi.reset();
               login.hooks.doEnterGame();
             });
}

void ChooseJob::randomName() {
  Client* c = &client_;
  call<RandName>(client_, "getRandName", nullptr, weak_from_this(), randNameResult(),
                 [this, c](const Reply<RandName>& r) {
                   if (r)
                     name_->setText(r->name);
                   else
                     c->messageManager().show(r.text());
                 });
}

void ChooseJob::exitGame(std::function<void()> then) {
  Platform& p = client_.platform();
  if (p.needGameLogin() && p.platform) p.platform->forgetLogin();
  // The reply works through the client and its life token, not through this object, since the
  // screen may be gone before the answer comes.
  Client* c = &client_;
  // Whatever the server answers, the player leaves.
  call<Done>(client_, "logout", nullptr, client_.aliveToken(), doneResult(), [c, then](const Reply<Done>&) {
    c->loginUI().doExitJob();
    if (then) then();
  });
}

}  // namespace game
