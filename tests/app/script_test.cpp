// Script lines, and the runner driven by frames in game time.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/script.h"
#include "app/widget_query.h"
#include "engine/director.h"
#include "engine/drawables.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/edit_box.h"
#include "ui/list_view.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/text_input.h"

namespace script_test {

using namespace app;

TEST(ScriptParse, ReadsEveryCommand) {
  Script s;
  std::string err;
  ASSERT_TRUE(parseScript("# a comment\n\n  wait 1.5\ntap btn_ok\r\ntype txt_name  김 철수 \nexpect lbl_title 자동 전투\n"
                          "shot out dir/a b.png\ndump tree.json\nwait 0\nkey txt_name Return\n",
                          s, err))
      << err;
  ASSERT_EQ(s.steps.size(), 8u);
  EXPECT_EQ(s.steps[0].kind, ScriptStep::Kind::Wait);
  EXPECT_DOUBLE_EQ(s.steps[0].seconds, 1.5);
  EXPECT_EQ(s.steps[0].line, 3);
  EXPECT_EQ(s.steps[1].name, "btn_ok");
  EXPECT_EQ(s.steps[2].kind, ScriptStep::Kind::Type);
  EXPECT_EQ(s.steps[2].name, "txt_name");
  EXPECT_EQ(s.steps[2].text, "김 철수");
  EXPECT_EQ(s.steps[3].text, "자동 전투");
  EXPECT_EQ(s.steps[4].kind, ScriptStep::Kind::Shot);
  EXPECT_EQ(s.steps[4].text, "out dir/a b.png");
  EXPECT_EQ(s.steps[5].kind, ScriptStep::Kind::Dump);
  EXPECT_EQ(s.steps[6].seconds, 0);
  EXPECT_EQ(s.steps[7].kind, ScriptStep::Kind::Key);
  EXPECT_EQ(s.steps[7].name, "txt_name");
  EXPECT_EQ(s.steps[7].text, "Return");
}

TEST(ScriptParse, ABadLineIsNamedByNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\njump btn\n", "line 2: unknown command 'jump'"},
      {"wait\n", "line 1: wait needs"},
      {"wait -2\n", "line 1: wait needs"},
      {"wait 2x\n", "line 1: wait needs"},
      {"\n\n\ntap\n", "line 4: tap needs a widget name"},
      {"tap a b\n", "line 1: tap takes one"},
      {"scroll\n", "line 1: scroll needs a widget name"},
      {"scroll a b\n", "line 1: scroll takes one"},
      {"type txt\n", "line 1: type needs a widget name and a text"},
      {"expect lbl\n", "line 1: expect needs"},
      {"# ok\nshot\n", "line 2: shot needs a file name"},
      {"dump   \n", "line 1: dump needs a file name"},
      {"key txt_name\n", "line 1: key needs a widget name and Return, Backspace or Escape"},
      {"key txt_name Tab\n", "line 1: key needs a widget name and Return, Backspace or Escape"},
      {"wheel\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst 0\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst 2.5\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst 201\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst -201\n", "line 1: wheel needs a widget name and a number of notches"},
      {"wheel lst 3 4\n", "line 1: wheel needs a widget name and a number of notches"},
      {"windowshot a.png\n", "line 1: windowshot needs two file names"},
      {"windowshot a.png b c.png\n", "line 1: windowshot needs two file names"},
  };
  for (const auto& [text, want] : cases) {
    Script s;
    std::string err;
    EXPECT_FALSE(parseScript(text, s, err)) << text;
    EXPECT_EQ(err.rfind(want, 0), 0u) << "got: " << err;
    EXPECT_TRUE(s.steps.empty());
  }
}

namespace {

// A running scene with a button, a label and a hidden twin of the label.
struct Stage {
  util::ManualClock clock;
  engine::Director d{clock};
  ui::Button::Ptr ok = ui::Button::create();
  ui::Text::Ptr title = ui::Text::create("처음", "", 25);
  ui::Text::Ptr hiddenTitle = ui::Text::create("숨김", "", 25);
  ui::EditBox::Ptr name = ui::EditBox::create({300, 50});
  ui::EditBox::Ptr locked = ui::EditBox::create({300, 50});  // a box without the keyboard
  ui::TextInputFocus keyboard;
  int clicks = 0, changes = 0, returns = 0, backs = 0;
  std::vector<std::string> keys;  // as the program's window hands them on
  std::vector<std::string> shots;

  Stage() {
    auto scene = engine::Scene::create();
    ok->setName("btn_ok");
    ok->setContentSize({200, 80});
    ok->setPosition(320, 200);
    ok->setTouchEnabled(true);
    ok->addClickEventListener([this](ui::Widget*, const engine::Touch&) {
      ++clicks;
      title->setString("눌림");
    });
    title->setName("lbl_title");
    title->setPosition(320, 600);
    hiddenTitle->setName("lbl_title");
    hiddenTitle->setVisible(false);
    scene->addChild(title);
    scene->addChild(hiddenTitle);  // in front, but hidden
    scene->addChild(ok);
    name->setName("txt_name");
    name->setMaxLength(4);
    name->setText("옛 이름");
    name->setPosition(320, 400);
    name->setEventListener([this](ui::EditBox*, ui::EditBox::EventType e) {
      if (e == ui::EditBox::EventType::Changed) ++changes;
      if (e == ui::EditBox::EventType::Return) ++returns;
    });
    name->setTextInputFocus(&keyboard);
    scene->addChild(name);
    locked->setName("txt_locked");
    locked->setPosition(320, 800);
    scene->addChild(locked);
    d.runWithScene(scene);
  }

  // Frames of 1/60 s until the script ends or the limit is reached; the frames run.
  int run(ScriptRunner& r, int limit = 100000) {
    int frames = 0;
    engine::advance(d, clock, 0);
    while (!r.finished() && frames < limit) {
      clock.advanceBy(1.0 / 60);
      d.tick();
      r.update();
      ++frames;
    }
    return frames;
  }

  ScriptRunner runner(const std::string& text) {
    Script s;
    std::string err;
    EXPECT_TRUE(parseScript(text, s, err)) << err;
    ScriptKeyboard k;
    k.focus = &keyboard;
    k.text = [this](const std::string& t) { keyboard.insertText(t); };
    k.key = [this](const std::string& key) {
      keys.push_back(key);
      if (key == "Backspace") keyboard.deleteBackward();
      if (key == "Return") keyboard.pressReturn();
      if (key == "Escape") ++backs;
    };
    return ScriptRunner(
        std::move(s), d,
        [this](const std::string& f, std::string&) {
          shots.push_back(f);
          return true;
        },
        k);
  }
};

}  // namespace

TEST(ScriptRun, TapsExpectsAndWaitsInGameTime) {
  Stage st;
  auto r = st.runner("expect lbl_title 처음\ntap btn_ok\nexpect lbl_title 눌림\nwait 30\nshot a.png\n");
  int frames = st.run(r);
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(st.clicks, 1);
  EXPECT_EQ(st.shots, std::vector<std::string>{"a.png"});
  // 30 s of 1/60-s frames plus one frame per other step.
  EXPECT_GE(frames, 30 * 60);
  EXPECT_LE(frames, 30 * 60 + 8);
  EXPECT_GE(st.clock.elapsed(), 30.0);
}

// Typing goes as a player types: a tap gives the box the keyboard, Backspace
// empties it, then the text comes in through the keyboard; the length limit
// holds and the box hears every change. Keys reach the box that holds it.
TEST(ScriptRun, TypesIntoAnEditBoxThroughTheKeyboard) {
  Stage st;
  auto r = st.runner("type txt_name 가나다라마바\nexpect txt_name 가나다라\nkey txt_name Backspace\n"
                     "expect txt_name 가나다\nkey txt_name Return\nkey txt_name Escape\n");
  st.run(r);
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(st.name->getText(), "가나다");
  // Four Backspaces took "옛 이름" away, the typing was one change, then one Backspace.
  EXPECT_EQ(st.keys, (std::vector<std::string>{"Backspace", "Backspace", "Backspace", "Backspace", "Backspace",
                                               "Return", "Escape"}));
  EXPECT_EQ(st.changes, 6);
  EXPECT_EQ(st.returns, 1);
  EXPECT_EQ(st.backs, 1);
}

// A box that does not take the keyboard at a tap cannot be typed into.
TEST(ScriptRun, ABoxThatTakesNoKeyboardFailsTheStep) {
  for (const char* text : {"type txt_locked 글\n", "key txt_locked Return\n"}) {
    Stage st;
    auto r = st.runner(text);
    st.run(r);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find("a tap on txt_locked did not give it the keyboard (no text input focus)"), std::string::npos)
        << r.error();
    EXPECT_EQ(st.locked->getText(), "");
  }
}

TEST(ScriptRun, FailuresSayWhatAndWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"wait 1\nexpect lbl_gone 무엇\n", "line 2: expect failed: no visible widget named lbl_gone"},
      {"expect lbl_title 다른 글\n", "line 1: expect failed: lbl_title shows \"처음\", not \"다른 글\""},
      {"tap btn_none\n", "line 1: tap: no visible widget named btn_none"},
      {"type lbl_title 글\n", "line 1: type: lbl_title is a Text, not an edit box"},
  };
  for (const auto& [text, want] : cases) {
    Stage st;
    auto r = st.runner(text);
    st.run(r);
    EXPECT_TRUE(r.failed()) << text;
    EXPECT_EQ(r.error(), want);
  }
}

TEST(ScriptRun, HiddenWidgetsAreNotSeen) {
  Stage st;
  st.ok->setVisible(false);
  auto r = st.runner("tap btn_ok\n");
  st.run(r);
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(st.clicks, 0);
  // A hidden widget in front does not hide a visible one of the same name.
  EXPECT_EQ(findVisibleWidget(st.d.getRunningScene(), "lbl_title"), st.title.get());
}

TEST(WidgetQuery, FrontMostFirstAndTreeDump) {
  Stage st;
  auto front = ui::Text::create("앞", "", 25);
  front->setName("lbl_title");
  st.d.getRunningScene()->addChild(front, 5);
  auto found = findVisibleWidgets(st.d.getRunningScene(), "lbl_title");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], front.get());
  EXPECT_EQ(found[1], st.title.get());

  st.ok->loadTextureNormal("res/ui/button/btn_102.png");
  auto face = ui::ImageView::create("res/hero/hero_003.png");
  face->setName("img_header");
  st.ok->addChild(face);
  auto j = treeDump(st.d.getRunningScene());
  EXPECT_EQ(j["kind"], "Scene");
  ASSERT_EQ(j["children"].size(), 5u);  // the hidden one left out
  const auto& title = j["children"][0];
  EXPECT_EQ(title["name"], "lbl_title");
  EXPECT_EQ(title["text"], "처음");
  EXPECT_EQ(title["position"][0], 320);
  EXPECT_TRUE(title["children"].empty());  // the widget's own label is not listed
  EXPECT_EQ(j["children"][1]["kind"], "Button");
  EXPECT_FALSE(title.contains("picture"));  // a text shows no picture
  // The pictures shown, so a run can tell which face or icon stands where.
  EXPECT_EQ(j["children"][1]["picture"], "res/ui/button/btn_102.png");
  EXPECT_EQ(j["children"][1]["children"][0]["picture"], "res/hero/hero_003.png");
  // Fields in reading order: what the node is first, then where.
  EXPECT_EQ(title.begin().key(), "kind");
}

// Rich-text lines (a journal, a chat log) show their plain text: a dump lists
// each line's text, and an expect on the log matches one of its lines
// (exactly, or by its start with a closing "*").
TEST(ScriptRun, RichTextLinesAreDumpedAndExpected) {
  Stage st;
  auto log = ui::Widget::create();
  log->setName("battle_log");
  log->setContentSize({580, 400});
  log->setPosition(30, 110);
  const char* lines[][2] = {{"발견:Lv.2 ", "들개\n"}, {"[1]데모전사님이 ", "들개 에게 14피해\n"}};
  for (const auto& parts : lines) {
    auto rt = ui::RichText::create();
    for (const char* part : parts) rt->pushBackElement(ui::RichElementText::create(0, {255, 255, 255}, 255, part, "", 20));
    log->addChild(rt);
  }
  st.d.getRunningScene()->addChild(log);

  auto ok = st.runner("expect battle_log [1]데모전사님이 들개 에게 14피해\nexpect battle_log 발견:*\n");
  st.run(ok);
  EXPECT_FALSE(ok.failed()) << ok.error();

  auto j = treeDump(st.d.getRunningScene());
  const auto& dumped = j["children"].back();
  ASSERT_EQ(dumped["name"], "battle_log");
  ASSERT_EQ(dumped["children"].size(), 2u);
  EXPECT_EQ(dumped["children"][0]["kind"], "RichText");
  EXPECT_EQ(dumped["children"][0]["text"], "발견:Lv.2 들개");
  EXPECT_TRUE(dumped["children"][0]["children"].empty());  // its labels are its text

  Stage st2;
  st2.d.getRunningScene()->addChild(log);
  auto bad = st2.runner("expect battle_log 없는 줄\n");
  st2.run(bad);
  EXPECT_TRUE(bad.failed());
  EXPECT_EQ(bad.error(),
            "line 1: expect failed: battle_log has no line \"없는 줄\"; its last lines:\n  \"발견:Lv.2 들개\"\n"
            "  \"[1]데모전사님이 들개 에게 14피해\"");
}

// A row scrolled out of its list's view can't be tapped; a scroll step drags
// the list, as a player's finger does, until the row is in view.
TEST(ScriptRun, AScrollStepDragsAListUntilTheRowIsInView) {
  Stage st;
  auto list = ui::ListView::create();
  list->setContentSize({300, 200});
  list->setPosition(100, 300);
  list->setClippingEnabled(true);
  int tapped = 0;
  for (int i = 1; i <= 20; ++i) {
    auto row = ui::Button::create();
    row->setName("row_" + std::to_string(i));
    row->setContentSize({300, 60});
    row->setTouchEnabled(true);
    row->addClickEventListener([&tapped, i](ui::Widget*, const engine::Touch&) { tapped = i; });
    list->pushBackCustomItem(row);
  }
  st.d.getRunningScene()->addChild(list);
  {
    auto r = st.runner("tap row_17\n");
    st.run(r);
    EXPECT_TRUE(r.failed());
    EXPECT_NE(r.error().find("lies outside its list's view"), std::string::npos) << r.error();
  }
  auto r = st.runner("scroll row_17\ntap row_17\nscroll row_2\ntap row_2\nscroll row_2\n");
  st.run(r);
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(tapped, 2);
  // A widget no list hides, or no widget at all.
  auto none = st.runner("scroll btn_ok\nscroll row_99\n");
  st.run(none);
  EXPECT_TRUE(none.failed());
  EXPECT_NE(none.error().find("line 2: scroll: no visible widget named row_99"), std::string::npos) << none.error();
}

// A wheel step turns the wheel over a widget a notch at a time: the list under
// it moves (through the wheel's own path), a widget over no list fails it.
TEST(ScriptRun, AWheelStepScrollsTheListUnderThePointer) {
  Script parsed;
  std::string err;
  ASSERT_TRUE(parseScript("wheel lst -3\nwindowshot w.png o.png\n", parsed, err)) << err;
  EXPECT_EQ(parsed.steps[0].kind, ScriptStep::Kind::Wheel);
  EXPECT_EQ(parsed.steps[0].name, "lst");
  EXPECT_EQ(parsed.steps[0].steps, -3);
  EXPECT_EQ(parsed.steps[1].kind, ScriptStep::Kind::WindowShot);
  EXPECT_EQ(parsed.steps[1].text, "w.png");
  EXPECT_EQ(parsed.steps[1].file2, "o.png");

  Stage st;
  auto list = ui::ListView::create();
  list->setName("lst");
  list->setContentSize({300, 200});
  list->setPosition(100, 300);
  list->setClippingEnabled(true);
  int tapped = 0;
  for (int i = 1; i <= 20; ++i) {
    auto row = ui::Button::create();
    row->setName("row_" + std::to_string(i));
    row->setContentSize({300, 60});
    row->setTouchEnabled(true);
    row->addClickEventListener([&tapped, i](ui::Widget*, const engine::Touch&) { tapped = i; });
    list->pushBackCustomItem(row);
  }
  st.d.getRunningScene()->addChild(list);
  // 20 rows of 60 in a view of 200: 1000 points to the end, 17 notches of 60.
  auto r = st.runner("wheel row_1 17\ntap row_20\nwheel lst -17\ntap row_1\n");
  st.run(r);
  EXPECT_FALSE(r.failed()) << r.error();
  EXPECT_EQ(tapped, 1);
  auto shortOf = st.runner("wheel row_1 16\ntap row_20\n");
  st.run(shortOf);
  EXPECT_TRUE(shortOf.failed());
  EXPECT_NE(shortOf.error().find("line 2: tap: every row_20 lies outside"), std::string::npos) << shortOf.error();
  auto none = st.runner("wheel btn_ok 1\n");
  st.run(none);
  EXPECT_EQ(none.error(), "line 1: wheel: nothing under btn_ok scrolls");
  // Headless there is no window to read a picture from.
  auto shot = st.runner("windowshot w.png o.png\n");
  st.run(shot);
  EXPECT_EQ(shot.error(), "line 1: windowshot w.png: no window");
}

}  // namespace script_test
