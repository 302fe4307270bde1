// The intro and the new-character screen, the account switch that leaves it,
// and the login gift dialog.
#include "tests/login/login_fixture.h"

#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/shell/login_gift.h"
#include "game/shell/shell_replies.h"
#include "game/login/new_character.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/rich_text.h"
#include "util/text.h"

namespace new_character_test {

using namespace logintest;

namespace {

class NewCharacter : public LoginTest {
 protected:
  void SetUp() override {
    boot(game::TargetPlatform::Other, "local");
    // The login needs a current world with an index and a URL, so it is set before answerLogin.
    client->user().server = {{"index", 1}, {"url", "http://w/cmd"}};
    game::LoginUI& login = client->loginUI();
    login.hooks.doEnterGame = [this] { ++entered; };
    auto root = login.create();
    s.director.getRunningScene()->addChild(root, 4);
    // An accepted login with ujob 0 means that no character was made yet: the intro opens and the
    // game is not entered, unlike the replies with a job.
    answerLogin(5, R"([1, 5, {"uid": 5, "ujob": 0, "nowmid": 1}])");
    auto* intro = dynamic_cast<game::InfoDialog*>(client->dialogManager().find("InfoDialog"));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use screen
    // without checking it for null.
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(game::getWidgetText(ui::find(intro->ui.get(), "lbl_title")), "게임 도움말");
    EXPECT_EQ(game::NewGuide::text(*client).size(), 14u);
    EXPECT_EQ(login.chooseJobUi, nullptr);
    tap(ui::find(intro->ui.get(), "btn_close"));
    ASSERT_NE(login.chooseJobUi, nullptr);
    // A shared pointer of the test's own keeps the screen alive after LoginUI lets go of it, so
    // its widgets can still be examined.
    screen = login.chooseJobUi;
  }
  std::string picture(int i) {
    return dynamic_cast<ui::ImageView*>(ui::find(screen->ui.get(), "img_" + std::to_string(i)))->getTexture();
  }
  std::shared_ptr<game::ChooseJob> screen;
  int entered = 0;
};

TEST_F(NewCharacter, PortraitFiveIsTheFemaleHunter) {
  // Portrait 1 is chosen first to show that choosing another one puts its picture back.
  screen->choose(1);
  screen->choose(5);
  EXPECT_EQ(screen->job, 2);
  EXPECT_EQ(screen->sex, 2);
  EXPECT_EQ(picture(5), "res/ui/images/img_153.png");
  EXPECT_EQ(picture(1), "res/ui/images/img_148.png");
  EXPECT_NE(game::richTextPlain(*screen->rt).find("주요：민첩，일반공격，치명타"), std::string::npos);
}

TEST_F(NewCharacter, SetUinfoAnswers) {
  struct Case {
    const char* reply;
    const char* message;  // "" : accepted
  } cases[] = {{"[1,2,\"\"]", "이름 최대 6자"}, {"[1,0,\"\"]", "불건전한 유저명입니다!"},
               {"[1,3,\"\"]", "불건전한 유저명입니다!"}, {"[1,1,\"\"]", ""}};
  // Portrait 3 stands for job 3 and sex 1, the first and last values in the request body below.
  screen->choose(3);
  for (const Case& c : cases) {
    client->messageManager().purgeMessages();
    // A refused name empties the box, so it has to be typed again for each case. The accepted case
    // comes last because it closes the screen.
    type(screen->nameBox(), "일곱글자이름임");
    tap(ui::find(screen->ui.get(), "btn_start"));
    size_t i = last("setUinfo");
    EXPECT_NE(s.http.requests()[i].request.body.find(util::urlEncode("[3,\"일곱글자이름임\",1]")), std::string::npos);
    reply(i, c.reply);
    if (*c.message) {
      EXPECT_EQ(screen->nameBox()->getText(), "") << c.reply;
      EXPECT_EQ(entered, 0) << c.reply;
    } else {
      EXPECT_EQ(entered, 1);
      EXPECT_EQ(client->user().ujob, 3);
      EXPECT_EQ(client->user().uname, "일곱글자이름임");
      EXPECT_EQ(client->loginUI().chooseJobUi, nullptr);
      // The screen must also leave the scene, not just be dropped by LoginUI.
      EXPECT_EQ(screen->ui->getParent(), nullptr);
    }
  }
}

TEST_F(NewCharacter, EmptyNameSendsNothingAndARandomNameFillsTheBox) {
  tap(ui::find(screen->ui.get(), "btn_start"));
  EXPECT_TRUE(requestsFor("setUinfo").empty());
  tap(ui::find(screen->ui.get(), "btn_rand"));
  reply(last("getRandName"), R"([1,[1,"바람"],""])");
  EXPECT_EQ(screen->nameBox()->getText(), "바람");
  tap(ui::find(screen->ui.get(), "btn_rand"));
  // A refused random name must leave the previous one in the box.
  reply(last("getRandName"), R"([1,[0,"이름이 없습니다"],""])");
  EXPECT_EQ(screen->nameBox()->getText(), "바람");
}

TEST_F(NewCharacter, AccountSwitchHereLogsOutAndResetsThePlayerRecord) {
  // A marker that shows whether the player record was reset.
  client->user().uname = "x";
  client->platform().switchAccount("");
  // The screen is taken down after the logout is answered; the account dialog then needs one more
  // frame to appear.
  reply(last("logout"), R"([1,[1],""])");
  EXPECT_EQ(client->loginUI().chooseJobUi, nullptr);
  EXPECT_EQ(screen->ui->getParent(), nullptr);
  EXPECT_EQ(client->user().uname, "");
  EXPECT_NE(client->loginUI().ui->getParent(), nullptr);  // the login screen stays
  frame();
  EXPECT_NE(client->dialogManager().find("LoginAccount"), nullptr);  // and logs in again
}

}  // namespace

}  // namespace new_character_test
