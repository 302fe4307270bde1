// The layout check on the scenes a player meets filled with what they show
// in play: the battle tab with two and three monsters and its journal, the
// chat with lines, the stage map with its rows, the battle settings with
// ticked rows, the login screen in both modes, the character choice with four
// cards, the new-character screen, the recent speakers, and the help. Each
// at the three window shapes, through the program's own wiring and the
// shipped layouts. A last test shows the check failing on a broken layout.
#include <algorithm>
#include <fstream>
#include <functional>

#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "game/battle/battle_ui.h"
#include "game/chat/chat_recent.h"
#include "game/chat/chat_ui.h"
#include "game/kit/info_dialogs.h"
#include "game/login/login_dialogs.h"
#include "game/shell/help_text.h"
#include "tests/shell/layout_allowances.h"
#include "tests/shell/shell_fixture.h"
#include "ui/check_box.h"
#include "ui/layout_loader.h"

namespace shelltest::layout_scenes_test {
namespace {

using layoutcheck::Allowance;
using layoutcheck::Rule;

struct Shape {
  const char* name;
  engine::Size size;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.size.width << "x" << s.size.height; }

util::Json fighter(const std::string& name, int lv, int hp) {
  return {{"name", name}, {"lv", lv},     {"hp", hp},        {"mp", 30},   {"job", 1},
          {"sex", 1},     {"senior", 0},  {"picindex", "101"}, {"isboss", 0}};
}

class Scenes : public ShellTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    engine::Size win = GetParam().size;
    s.director.setWinSize(win);
    boot();
    client->globalOrigin = win.height / win.width < 1.5f ? engine::Vec2((win.width - 640) / 2, 0) : engine::Vec2(0, 0);
  }

  // Fails with every problem the check finds on the running scene.
  void checkScene(const std::string& what) {
    layoutcheck::Options o;
    o.window = s.director.getWinSize();
    o.allowances = &layoutExceptions();
    o.pictureKnown = shippedPicture;
    o.frameRim = frameRim;
    for (const auto& p : layoutcheck::check(*s.director.getRunningScene(), o)) ADD_FAILURE() << what << ": " << layoutcheck::describe(p);
  }
  void checkTree(engine::Node& root, const std::string& what) {
    layoutcheck::Options o;
    o.window = s.director.getWinSize();
    o.allowances = &layoutExceptions();
    o.pictureKnown = shippedPicture;
    o.frameRim = frameRim;
    for (const auto& p : layoutcheck::check(root, o)) ADD_FAILURE() << what << ": " << layoutcheck::describe(p);
  }

  void enterAndSettle() {
    enter();
    run(1.5);  // the loading layer goes, the main screen's requests are sent
    answerOpen();
    client->dialogManager().closeAllDialog();
  }
  // Every request still open but the battle's answered with a refusal, so no
  // loading alert stands over the screen.
  void answerOpen() {
    for (size_t i : s.http.openRequests())
      if (formField(s.http.requests()[i].request.body, "func") != "pve")
        s.http.answerOk(i, util::Json::array({1, util::Json::array({0, "없음"})}).dump());
    frame();
    client->messageManager().purgeMessages();
  }
  // The first battle of the entry answered with `monsters` monsters, then replayed a little;
  // `kind` "pvb" makes it one boss, "pvp" another player, both in the first monster panel at
  // full size. The first turn puts two effects on the hero and on each monster: the longest
  // status lines a fighter carries, drawn on its picture.
  void battleWith(int monsters, const std::string& kind = "pve") {
    util::Json side2 = util::Json::array();
    const char* names[] = {"초원 슬라임", "들개", "숲의 거미"};
    for (int i = 0; i < monsters; ++i) side2.push_back(fighter(names[i], 2, 136));
    if (kind == "pvb" || kind == "pvp") {
      util::Json one = kind == "pvb" ? fighter("초원의 군주", 10, 5000) : fighter("여섯글자이름", 99, 99999);
      if (kind == "pvb") one["isboss"] = 1;
      side2 = util::Json::array();
      side2.push_back(one);
    }
    util::Json turns = util::Json::array();
    util::Json first = {"1001,10,304,3", "1001,10,310,2"};
    for (int i = 0; i < monsters; ++i)
      for (const char* buff : {",301,1", ",302,1"}) first.push_back("1001," + std::to_string(20 + i) + buff);
    first.push_back("1,10,1,20,1,14");
    turns.push_back({{{"log", first}}});
    for (int i = 1; i < 6; ++i) turns.push_back({{{"log", {"1,10,1,20,1,14"}}}});
    util::Json log = {1, {{fighter("데모전사", 1, 824)}, side2}, turns, 12, 30, util::Json::array(), 0, 0,
                      util::Json::array(), 0};
    answer("pve", util::Json::array({1, {{"type", kind}, {"log", log}, {"battletime", 20}, {"nowmid", 1}}}));
    run(1.5);
    answerOpen();
  }
  void tapWidget(engine::Node* w) {
    ASSERT_NE(w, nullptr);
    s.director.touches().tap(app::tapPoint(*w));
    frame();
  }
  engine::Node* shown(const std::string& name) { return app::findVisibleWidget(s.director.getRunningScene(), name); }
};

TEST_P(Scenes, BattleTabWithTwoAndThreeMonstersAndItsJournal) {
  enterAndSettle();
  game().switchTo("battleUI");
  battleWith(2);
  for (const char* n : {"pnl_player", "pnl_enemy1", "pnl_enemy2"}) EXPECT_TRUE(shown(n)) << n;
  EXPECT_FALSE(shown("pnl_enemy3"));
  checkScene("battle tab, two monsters");
  // The battle ends, the rest runs, and the next battle comes with three.
  for (int i = 0; i < 40 && count("pve") < 2; ++i) {
    run(1);
    answerOpen();
  }
  ASSERT_GE(count("pve"), 2u);
  battleWith(3);
  for (const char* n : {"pnl_player", "pnl_enemy1", "pnl_enemy2", "pnl_enemy3"}) EXPECT_TRUE(shown(n)) << n;
  checkScene("battle tab, three monsters");
}

TEST_P(Scenes, BattleTabWithABossAndWithAnotherPlayer) {
  enterAndSettle();
  game().switchTo("battleUI");
  battleWith(1, "pvb");
  EXPECT_TRUE(shown("img_boss"));
  checkScene("battle tab, a boss");
  for (int i = 0; i < 40 && count("pve") < 2; ++i) {
    run(1);
    answerOpen();
  }
  ASSERT_GE(count("pve"), 2u);
  battleWith(1, "pvp");
  EXPECT_FALSE(shown("pnl_enemy2"));
  checkScene("battle tab, another player");
}

TEST_P(Scenes, ChatWithLinesInBothModes) {
  enterAndSettle();
  game().switchTo("battleUI");
  tapWidget(shown("btn_chat"));
  game::ChatUI* chat = game::battleUI(*client).chatUI;
  ASSERT_NE(chat, nullptr);
  for (int i = 0; i < 14; ++i) {
    game::ChatTextLine l;
    l.senderId = 10003 + i;
    l.name = "데모기사";
    l.body = util::Json{{"content", {{{"msg", "안녕하세요 오늘도 좋은 하루 되세요 " + std::to_string(i)}}}}}.dump();
    chat->panel().onChat1022(l);
  }
  frame();
  checkScene("chat mode");
  tapWidget(shown("btn_chat"));
  checkScene("journal mode after the chat");
}

TEST_P(Scenes, StageMapWithItsRows) {
  enterAndSettle();
  client->user().umid = 3;
  game().switchTo("mapUI");
  answer("getMapAllInfo", util::Json::array({1, {{"umid", 3}, {"nowmid", 3}, {"pvb", 5}, {"pvbbuy", 0}}}));
  frame();
  checkScene("stage map");
}

TEST_P(Scenes, BattleSettingsWithTickedRows) {
  enterAndSettle();
  client->user().sellstar = 2;
  auto& dlg = client->dialogManager().showDialog("BattleSet");
  frame();
  checkTree(*dlg.ui, "battle settings");
  // A ticked box looks otherwise than an unticked one.
  std::vector<ui::CheckBox*> boxes;
  std::function<void(engine::Node&)> collect = [&](engine::Node& n) {
    if (auto* b = dynamic_cast<ui::CheckBox*>(&n)) boxes.push_back(b);
    for (auto& c : n.getChildren()) collect(*c);
  };
  collect(*dlg.ui);
  ASSERT_EQ(boxes.size(), 6u);
  EXPECT_TRUE(boxes[0]->isSelected() && boxes[0]->isCrossShown());
  EXPECT_TRUE(!boxes[2]->isSelected() && !boxes[2]->isCrossShown());
}

TEST_P(Scenes, LoginScreenInBothModesAndTheCharacterChoice) {
  client->platform().platformType = "local";
  client->platform().getPlatform();
  game::LoginUI& login = client->loginUI();
  auto root = login.create();
  s.director.getRunningScene()->addChild(root, 4);
  root->setPosition(client->globalOrigin);
  util::Json list = util::Json::array();
  for (int i = 1; i <= 3; ++i)
    list.push_back({{"index", i}, {"name", std::string(i == 1 ? "새벽의 숲" : i == 2 ? "붉은 사막" : "얼음 계곡")},
                    {"state", i}, {"url", "http://w/cmd"}, {"chatserver", "127.0.0.1:1"}});
  login.doEnterLogin({{"serverlist", list}, {"allsid", "1,2,3,11,12"}, {"currentVersion", "3.4.12"}});
  frame();
  client->dialogManager().closeAllDialog();  // the desktop's account dialog
  checkScene("login screen");
  tapWidget(shown("btn_choose"));
  checkScene("server list");

  client->user().uidkey =
      util::Json::parse(R"([[7,"k7",{"ujob":1,"sex":1,"ulv":12,"uname":"데모기사","zhanli":1234,"vip":0}],)"
                        R"([8,"k8",{"ujob":2,"sex":2,"ulv":35,"uname":"데모궁수","zhanli":23456,"vip":1}],)"
                        R"([9,"k9",{"ujob":3,"sex":1,"ulv":82,"uname":"데모법사","zhanli":345678,"vip":1}],)"
                        R"([10,"k10",{"ujob":1,"sex":2,"ulv":99,"uname":"여섯글자이름","zhanli":9999999,"vip":12}]])");
  auto& dlg = client->dialogManager().showDialog<game::ChoseAccounts>("ChoseAccounts", std::function<void()>{});
  frame();
  checkTree(*dlg.ui, "character choice");
}

TEST_P(Scenes, RecentSpeakersAndHelp) {
  enterAndSettle();
  auto& recent = client->dialogManager().showDialog<game::ChatRecent>(game::ChatRecent::kName,
                                                                      std::vector<std::string>{"10001", "10002"});
  util::Json players = util::Json::array();
  for (int i = 0; i < 6; ++i)
    players.push_back({{"uid", 10001 + i}, {"uname", "데모전사"}, {"ulv", 10 + i}, {"ujob", 1 + i % 3}, {"sex", 1}, {"senior", 0}});
  answer("getChatRecent", players);
  checkTree(*recent.ui, "recent speakers");
  client->dialogManager().closeAllDialog();

  auto& help = client->dialogManager().showDialog<game::HelpDialog>("HelpDialog", game::HelpText(*client).helpMain());
  frame();
  checkTree(*help.ui, "help");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Scenes,
                         ::testing::Values(Shape{"design", {640, 960}}, Shape{"tall", {640, 1136}},
                                           Shape{"wide", {1280, 960}}),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

// The check itself, on a layout made wrong on purpose: one fault of each kind,
// each found and named; an allowance silences exactly the fault it names.
TEST(LayoutCheck, FindsEachFaultOfABrokenLayout) {
  ui::LayoutLoader loader(ui::LayoutLoader::folderLookup(std::string(AB_TEST_DIR) + "/shell/fixtures"));
  auto root = loader.load("broken-layout.json");
  auto scene = engine::Scene::create();
  scene->setContentSize({640, 960});
  scene->addChild(root);
  // A picture put into a holder at run time, larger than the holder.
  auto spill = engine::Sprite::create("res/ui/images/img_36.png");
  spill->setContentSize({200, 200});
  spill->setAnchorPoint({0, 0});
  ui::find(root, "pnl_holder")->addChild(spill);

  layoutcheck::Options o;
  o.window = {640, 960};
  std::vector<layoutcheck::Problem> found = layoutcheck::check(*scene, o);
  auto has = [&](Rule r, const std::string& needle) {
    for (const auto& p : found)
      if (p.rule == r && (p.widget.find(needle) != std::string::npos || p.other.find(needle) != std::string::npos)) return true;
    return false;
  };
  EXPECT_TRUE(has(Rule::OutsideWindow, "btn_off_screen"));
  EXPECT_TRUE(has(Rule::TextOutside, "lbl_spill"));
  EXPECT_TRUE(has(Rule::TextOutside, "btn_long_title"));
  EXPECT_TRUE(has(Rule::TextOutside, "lbl_area"));
  EXPECT_TRUE(has(Rule::PictureOutside, "pnl_holder"));
  EXPECT_TRUE(has(Rule::TouchOverlap, "btn_under"));
  EXPECT_TRUE(has(Rule::TextOverTouch, "lbl_over"));
  EXPECT_TRUE(has(Rule::PanelOverlap, "pnl_left"));
  EXPECT_TRUE(has(Rule::CheckLook, "chk_same"));
  // The button's own child overlaps it, and that is fine.
  EXPECT_FALSE(has(Rule::TouchOverlap, "btn_inner"));
  EXPECT_EQ(found.size(), 9u);
  // A tick picture the resources lack draws nothing: ticked looks unticked.
  EXPECT_FALSE(has(Rule::CheckLook, "chk_no_tick"));
  o.pictureKnown = shippedPicture;
    o.frameRim = frameRim;
  found = layoutcheck::check(*scene, o);
  EXPECT_TRUE(has(Rule::CheckLook, "chk_no_tick"));
  EXPECT_EQ(found.size(), 10u);

  std::vector<Allowance> allow = {
      {Rule::TouchOverlap, "broken-layout.json:pnl_broken/btn_under", "broken-layout.json:pnl_broken/btn_over",
       "a test of the allowances"}};
  std::vector<const Allowance*> used;
  o.allowances = &allow;
  o.used = &used;
  std::vector<layoutcheck::Problem> left = layoutcheck::check(*scene, o);
  EXPECT_EQ(left.size(), found.size() - 1);
  EXPECT_FALSE(std::any_of(left.begin(), left.end(), [](const auto& p) { return p.rule == Rule::TouchOverlap; }));
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], &allow[0]);
}

}  // namespace
}  // namespace shelltest

namespace shelltest::layout_scenes_test {
namespace {

// The rules that show only with data, each on a fault of its own in a broken
// screen with a layer over it, next to the sound case it must leave alone.
TEST(LayoutCheck, FindsEachFaultOfABrokenFilledScreen) {
  ui::LayoutLoader loader(ui::LayoutLoader::folderLookup(std::string(AB_TEST_DIR) + "/shell/fixtures"));
  auto scene = engine::Scene::create();
  scene->setContentSize({640, 960});
  auto screen = loader.load("broken-filled.json");
  scene->addChild(screen);
  // A text sized to hold all but its last character, with too few before
  // it to take two more down: it wraps alone.
  const engine::FontMetrics& m = engine::fontMetrics();
  auto scrap = engine::Label::create("큰 피해", 20);
  scrap->setDimensions(m.lineWidth("큰 피", 20), 0);
  scrap->setPosition(480, 600);
  scene->addChild(scrap);
  // A floating message longer than the window is wide.
  auto floating = engine::Label::create("아주 긴 떠 있는 알림 글이 창의 오른쪽 끝을 넘어갑니다", 25);
  floating->setPosition(420, 560);
  scene->addChild(floating);
  // A layer over the screen that takes every tap and paints its top half only.
  auto gap = loader.load("broken-gap.json");
  scene->addChild(gap, 10);

  layoutcheck::Options o;
  o.window = {640, 960};
  std::vector<layoutcheck::Problem> found = layoutcheck::check(*scene, o);
  auto has = [&](Rule r, const std::string& needle) {
    for (const auto& p : found)
      if (p.rule == r && (p.widget.find(needle) != std::string::npos || p.other.find(needle) != std::string::npos)) return true;
    return false;
  };
  auto text = [&](Rule r) {
    std::string out;
    for (const auto& p : found)
      if (p.rule == r) out += p.text + "\n";
    return out;
  };
  EXPECT_TRUE(has(Rule::TextOverText, "lbl_first") && has(Rule::TextOverText, "lbl_second")) << text(Rule::TextOverText);
  EXPECT_FALSE(has(Rule::TextOverText, "lbl_apart"));
  EXPECT_TRUE(has(Rule::TextOverPicture, "img_icon") && has(Rule::TextOverPicture, "lbl_level"))
      << text(Rule::TextOverPicture);
  EXPECT_FALSE(has(Rule::TextOverPicture, "lbl_on_plate")) << text(Rule::TextOverPicture);
  EXPECT_FALSE(has(Rule::TextOverPicture, "img_plate")) << text(Rule::TextOverPicture);
  EXPECT_TRUE(has(Rule::BrokenNumber, "lbl_reward")) << text(Rule::BrokenNumber);
  EXPECT_TRUE(has(Rule::BrokenNumber, "(code):?")) << text(Rule::BrokenNumber);
  EXPECT_TRUE(has(Rule::CutAtEdge, "(code):?")) << text(Rule::CutAtEdge);
  EXPECT_TRUE(has(Rule::TitleOnBorder, "lbl_frame_title") && has(Rule::TitleOnBorder, "img_frame"))
      << text(Rule::TitleOnBorder);
  EXPECT_FALSE(has(Rule::TitleOnBorder, "lbl_frame_body")) << text(Rule::TitleOnBorder);
  EXPECT_TRUE(has(Rule::SeeThrough, "btn_below") && has(Rule::SeeThrough, "pnl_gap")) << text(Rule::SeeThrough);
  EXPECT_FALSE(has(Rule::SeeThrough, "btn_covered")) << text(Rule::SeeThrough);
  // A button's title over its own icon, and one put off its button; the title beside its icon is sound.
  EXPECT_TRUE(has(Rule::TextOverPicture, "img_icon_under")) << text(Rule::TextOverPicture);
  EXPECT_TRUE(has(Rule::TextOutside, "btn_title_off")) << text(Rule::TextOutside);
  EXPECT_FALSE(has(Rule::TextOverPicture, "btn_icon_beside")) << text(Rule::TextOverPicture);
  EXPECT_FALSE(has(Rule::TextOutside, "btn_icon_beside")) << text(Rule::TextOutside);
  // Each new rule reports only the faults made for it.
  for (Rule r : {Rule::TextOverText, Rule::TitleOnBorder, Rule::SeeThrough, Rule::CutAtEdge, Rule::TextOutside})
    EXPECT_EQ(std::count_if(found.begin(), found.end(), [&](const auto& p) { return p.rule == r; }), 1) << text(r);
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const auto& p) { return p.rule == Rule::TextOverPicture; }), 2)
      << text(Rule::TextOverPicture);
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const auto& p) { return p.rule == Rule::BrokenNumber; }), 2)
      << text(Rule::BrokenNumber);

  // A text 10 points below the frame's top edge clears a rim of the default
  // depth, not one its picture draws 16 points deep.
  EXPECT_FALSE(has(Rule::TitleOnBorder, "lbl_under_rim")) << text(Rule::TitleOnBorder);
  o.frameRim = [](const std::string& picture) { return picture == "res/ui/images/img_140.png" ? 16.0f : -1.0f; };
  found = layoutcheck::check(*scene, o);
  EXPECT_TRUE(has(Rule::TitleOnBorder, "lbl_under_rim")) << text(Rule::TitleOnBorder);
  EXPECT_FALSE(has(Rule::TitleOnBorder, "lbl_frame_body")) << text(Rule::TitleOnBorder);
  o.frameRim = nullptr;

  // Without the layer over it, nothing shows through.
  gap->setVisible(false);
  found = layoutcheck::check(*scene, o);
  EXPECT_FALSE(has(Rule::SeeThrough, "btn_below"));
}

// A picture painted after a text hides what of the letters it covers, whatever
// it is to the text: a row's icon after its label, a backdrop laid after the
// panel it should hold, a frame whose rim crosses a title, a mark on a button's
// words. Pictures painted first, and a later frame's open middle, hide nothing.
TEST(LayoutCheck, FindsTextsCoveredByPicturesDrawnAfterThem) {
  ui::LayoutLoader loader(ui::LayoutLoader::folderLookup(std::string(AB_TEST_DIR) + "/shell/fixtures"));
  auto scene = engine::Scene::create();
  scene->setContentSize({640, 960});
  scene->addChild(loader.load("broken-covered.json"));
  layoutcheck::Options o;
  o.window = {640, 960};
  const std::vector<layoutcheck::Problem> found = layoutcheck::check(*scene, o);
  std::string all;
  for (const auto& p : found) all += p.text + "\n";
  auto has = [&](const std::string& text, const std::string& picture) {
    return std::any_of(found.begin(), found.end(), [&](const auto& p) {
      auto named = [](const std::string& path, const std::string& end) {
        return path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0;
      };
      return p.rule == Rule::TextOverPicture && ((named(p.widget, text) && named(p.other, picture)) ||
                                                 (named(p.other, text) && named(p.widget, picture)));
    });
  };
  const struct {
    const char* text;
    const char* picture;
    bool covered;
  } cases[] = {
      {"/lbl_rung", "/img_gem_after", true},        // a later sibling icon over half the label
      {"/lbl_on_gem", "/img_gem_before", false},    // the icon is painted first: the label is on it
      {"/lbl_note", "/img_backdrop_after", true},   // a backdrop laid after the panel it holds
      {"/lbl_on_rim", "/img_cell_frame", true},     // a later frame's rim across a title
      {"/lbl_in_frame", "/img_cell_frame", false},  // inside a later frame's open middle
      {"/btn_marked", "/btn_marked/?", true},       // a corner mark on the title's last letter
      {"/btn_marked_clear", "/btn_marked_clear/?", false},
  };
  for (const auto& c : cases) EXPECT_EQ(has(c.text, c.picture), c.covered) << c.text << " / " << c.picture << "\n" << all;
  EXPECT_EQ(std::count_if(found.begin(), found.end(), [](const auto& p) { return p.rule == Rule::TextOverPicture; }), 4)
      << all;
}

}  // namespace
}  // namespace shelltest
