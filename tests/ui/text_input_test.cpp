/*
 * Drives edit boxes and text fields through a focus object that plays the keyboard: an entry takes
 * the focus, the test sends text, deletions or return into the focus, and the entry answers with
 * its stored text, its shown text and its events. One focus serves several entries but feeds one
 * at a time, and either side may be destroyed first, so some tests end one while the other still
 * refers to it. A single test builds a stage, because it opens its box by a tap; the rest work on
 * entries outside any scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/stage.h"
#include "ui/edit_box.h"
#include "util/text.h"

namespace text_input_test {

using engine_test::Stage;
using E = ui::EditBox::EventType;

namespace {

// The listener captures this, so a Box has to stay where it was built: a copied or moved one would
// still report into the first object's events.
struct Box {
  ui::TextInputFocus focus;  // outlives the box
  ui::EditBox::Ptr box = ui::EditBox::create({500, 50}, "res/ui/images/img_110.png", {20, 20, 1, 1});
  std::vector<E> events;
  Box() {
    box->setTextInputFocus(&focus);
    box->setEventListener([this](ui::EditBox*, E e) { events.push_back(e); });
  }
};

}  // namespace

// Each Hangul syllable here takes three bytes in UTF-8, so a limit of 4 counted in bytes would
// keep just one of them. The typed pieces go in one after another, so the limit must allow for
// what is already there: with max 4, "가나" leaves room for two, and "다라마바" adds only "다라". A max of
// 0 means unlimited.
TEST(EditBox, MaxLengthCountsCharactersNotBytes) {
  struct Case {
    const char* what;
    int max;
    std::vector<std::string> typed;
    std::string expect;
  };
  const Case cases[] = {
      {"Korean fits exactly", 4, {"가나다라"}, "가나다라"},
      {"Korean cut at the limit", 4, {"가나", "다라마바"}, "가나다라"},
      {"mixed", 3, {"a가", "bc"}, "a가b"},
      {"full box takes nothing", 2, {"가나", "다"}, "가나"},
      {"no limit", 0, {"가나다라마바사아자차카타파하"}, "가나다라마바사아자차카타파하"},
      {"14 letters", 14, {"가나다라마바사아자차카타파하거"}, "가나다라마바사아자차카타파하"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Box b;
    b.box->setMaxLength(c.max);
    b.box->openKeyboard();
    // The text goes to the focus, not to the box, so without openKeyboard before it nothing would
    // arrive.
    for (auto& t : c.typed) b.focus.insertText(t);
    EXPECT_EQ(b.box->getText(), c.expect);
  }
}

TEST(EditBox, ALongTextStaysInTheBoxShowingItsEnd) {
  Box b;
  b.box->setText("가");
  EXPECT_FLOAT_EQ(b.box->getLabel()->getPositionX(), 0);
  // replace(0, 0, ...) removes nothing and inserts in front, giving 26 syllables followed by 180
  // x's, which has to be wider than the room for the label to slide.
  b.box->setText(std::string(60 * 3, 'x').replace(0, 0, "가나다라마바사아자차카타파하가나다라마바사아자차카타"));
  // The label's position is relative to this clip. Short text starts at its left edge, x 0; long
  // text gets a negative x, so its start is cut off and its end shows.
  auto* clip = b.box->getLabel()->getParent();
  ASSERT_TRUE(clip);
  float room = clip->getContentSize().width;
  EXPECT_FLOAT_EQ(room, 460);  // 500 less the frame's 20-point rim on either side
  EXPECT_FLOAT_EQ(clip->getPositionX(), 20);
  // The label's right end meets the right edge of the room.
  EXPECT_FLOAT_EQ(b.box->getLabel()->getPositionX() + b.box->getLabel()->getContentSize().width, room);
}

TEST(EditBox, SetTextIsCutToTheLimitAndDeleteRemovesOneCharacter) {
  Box b;
  b.box->setMaxLength(3);
  b.box->setText("하나둘셋넷");
  EXPECT_EQ(b.box->getText(), "하나둘");
  b.box->openKeyboard();
  // One deletion takes a whole three-byte syllable; removing one byte would leave broken UTF-8.
  b.focus.deleteBackward();
  EXPECT_EQ(b.box->getText(), "하나");
  EXPECT_TRUE(util::utf8Length(b.box->getText()) == 2);
}

// The placeholder has its own colour and stays readable, while real text is masked only in what is
// shown. "암호12" is 8 bytes but 4 characters, so it gives 4 dots.
TEST(EditBox, PasswordIsDrawnAsDotsAndPlaceholderWhenEmpty) {
  Box b;
  b.box->setPlaceHolder("비밀번호를 입력하세요");
  b.box->setPlaceholderFontColor({0, 255, 0});
  EXPECT_EQ(b.box->getShownText(), "비밀번호를 입력하세요");
  EXPECT_EQ(b.box->getLabel()->getTextColor(), engine::Color3(0, 255, 0));
  b.box->setInputFlag(ui::EditBox::InputFlag::Password);
  b.box->setFontColor({255, 255, 255});
  b.box->setText("암호12");
  EXPECT_EQ(b.box->getText(), "암호12");
  EXPECT_EQ(b.box->getShownText(), "\u25CF\u25CF\u25CF\u25CF");
  EXPECT_EQ(b.box->getShownText().find("암호"), std::string::npos);
  EXPECT_EQ(b.box->getLabel()->getTextColor(), engine::Color3(255, 255, 255));
}

// Filters drop single characters and keep the rest of the piece: Numeric turns "1.5x2" into "152",
// while PhoneNumber keeps the hyphen. Capitals depend on the text already in the box, not on the
// piece typed: "world" is raised because ". " came before it, but the "b" after a plain space is
// not.
TEST(EditBox, InputModesFilterKeysAndCapsStartSentences) {
  struct Case {
    ui::EditBox::InputMode mode;
    ui::EditBox::InputFlag flag;
    std::vector<std::string> typed;
    std::string expect;
  };
  using M = ui::EditBox::InputMode;
  using F = ui::EditBox::InputFlag;
  const Case cases[] = {
      {M::Any, F::None, {"한 줄\n두 줄"}, "한 줄\n두 줄"},
      {M::SingleLine, F::None, {"한 줄\n두 줄"}, "한 줄두 줄"},
      {M::PhoneNumber, F::None, {"010-12a34"}, "010-1234"},
      {M::Numeric, F::None, {"1.5x2"}, "152"},
      {M::EmailAddress, F::None, {"me@example.com\n"}, "me@example.com"},
      {M::SingleLine, F::InitialCapsSentence, {"hello", ". ", "world"}, "Hello. World"},
      {M::SingleLine, F::InitialCapsSentence, {"a", " b"}, "A b"},
  };
  for (const auto& c : cases) {
    Box b;
    b.box->setInputMode(c.mode);
    b.box->setInputFlag(c.flag);
    b.box->openKeyboard();
    for (auto& t : c.typed) b.focus.insertText(t);
    EXPECT_EQ(b.box->getText(), c.expect);
  }
}

TEST(EditBox, EventsFollowTheFocusAndATapTakesIt) {
  Stage st;
  Box b;
  b.box->setPosition(320, 480);
  st.scene->addChild(b.box);
  bool active = false;
  b.focus.setActiveListener([&](bool on) { active = on; });
  st.touches().tap({320, 480});
  EXPECT_TRUE(b.box->hasFocus());
  EXPECT_TRUE(active);
  b.focus.insertText("가");
  b.focus.insertText("");  // nothing: no change reported
  b.focus.deleteBackward();
  b.focus.deleteBackward();  // empty: no change reported
  b.box->setReturnType(ui::EditBox::ReturnType::Done);
  // With Done as the return type, return also gives up the focus, and Ended is reported before
  // Return.
  b.focus.pressReturn();
  EXPECT_FALSE(b.box->hasFocus());
  EXPECT_FALSE(active);
  EXPECT_EQ(b.events, (std::vector<E>{E::Began, E::Changed, E::Changed, E::Ended, E::Return}));
  // Keys without a focused box go nowhere.
  b.focus.insertText("x");
  EXPECT_EQ(b.box->getText(), "");
  // A box fully transparent is still tappable.
  b.box->setOpacity(0);
  st.touches().tap({320, 480});
  EXPECT_TRUE(b.box->hasFocus());
  // Leaving the stage gives the focus up.
  b.box->removeFromParent();
  EXPECT_FALSE(b.focus.isActive());
}

TEST(EditBox, FocusMovesBetweenBoxesAndADestroyedBoxLetsGo) {
  ui::TextInputFocus focus;
  auto a = ui::EditBox::create({100, 40});
  auto b = ui::EditBox::create({100, 40});
  a->setTextInputFocus(&focus);
  b->setTextInputFocus(&focus);
  std::vector<std::string> log;
  // Any event other than Began and Ended is logged with "?", so typing into a box shows up as "a?"
  // or "b?".
  a->setEventListener([&](ui::EditBox*, E e) { log.push_back(e == E::Began ? "a+" : e == E::Ended ? "a-" : "a?"); });
  b->setEventListener([&](ui::EditBox*, E e) { log.push_back(e == E::Began ? "b+" : e == E::Ended ? "b-" : "b?"); });
  a->openKeyboard();
  // Opening b takes the focus from a, and a hears its end before b hears its beginning.
  b->openKeyboard();
  focus.insertText("z");
  EXPECT_EQ(a->getText(), "");
  EXPECT_EQ(b->getText(), "z");
  EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b?"}));
  b.reset();
  EXPECT_FALSE(focus.isActive());
  focus.insertText("y");  // must not reach the destroyed box
}

TEST(TextField, EventsMaxLengthAndStrings) {
  using T = ui::TextField::EventType;
  ui::TextInputFocus focus;
  auto f = ui::TextField::create("내용", "", 22);
  f->setTextInputFocus(&focus);
  std::vector<T> events;
  f->addEventListener([&](ui::TextField* tf, T e) {
    events.push_back(e);
    // The screen recolours the text while editing.
    tf->setTextColor(e == T::DetachWithIME ? engine::Color3{255, 255, 255} : engine::Color3{0, 255, 51});
  });
  // The limit needs both the switch and the number. Switching it off later lifts the cut although
  // 5 is still set.
  f->setMaxLengthEnabled(true);
  f->setMaxLength(5);
  f->attachWithIME();
  focus.insertText("공지사항입니다");
  EXPECT_EQ(f->getString(), "공지사항입");
  EXPECT_EQ(f->getTextColor(), engine::Color3(0, 255, 51));
  focus.deleteBackward();
  EXPECT_EQ(f->getString(), "공지사항");
  f->detachWithIME();
  EXPECT_EQ(f->getTextColor(), engine::Color3(255, 255, 255));
  EXPECT_EQ(events, (std::vector<T>{T::AttachWithIME, T::InsertText, T::DeleteBackward, T::DetachWithIME}));
  // Spaces count as characters: the five kept are three syllables and two spaces, the last of them
  // trailing.
  f->setString("다시 쓴 내용입니다");
  EXPECT_EQ(f->getString(), "다시 쓴 ");
  f->setMaxLengthEnabled(false);
  f->setString("다시 쓴 내용입니다");
  EXPECT_EQ(f->getString(), "다시 쓴 내용입니다");
  // Emptying the string brings back the placeholder, the first argument given to create.
  f->setString("");
  EXPECT_EQ(f->getShownText(), "내용");
}

TEST(EditBox, ABoxOutlivingItsFocusForgetsIt) {
  auto box = ui::EditBox::create({100, 40});
  {
    // The block ends the focus while the box still holds it. The box has to forget its pointer
    // then, since the calls below would otherwise use a destroyed object.
    ui::TextInputFocus focus;
    box->setTextInputFocus(&focus);
    box->openKeyboard();
    EXPECT_TRUE(box->hasFocus());
  }
  EXPECT_FALSE(box->hasFocus());
  box->openKeyboard();  // logs that typing is not possible; nothing else
  box.reset();          // must not reach the destroyed focus
}

// A clone (a list row made from a template) takes the entry's state and focus
// from the original, and types under the same limit and mask.
TEST(TextEntry, ClonesKeepTextLimitPasswordAndFocus) {
  ui::TextInputFocus focus;
  auto box = ui::EditBox::create({300, 40});
  box->setTextInputFocus(&focus);
  box->setMaxLength(3);
  box->setInputFlag(ui::EditBox::InputFlag::Password);
  box->setPlaceHolder("비밀번호");
  box->setText("가나");
  auto field = ui::TextField::create("내용");
  field->setTextInputFocus(&focus);
  field->setMaxLengthEnabled(true);
  field->setMaxLength(3);
  field->setPasswordEnabled(true);
  field->setString("가나");

  auto boxCopy = std::dynamic_pointer_cast<ui::EditBox>(box->clone());
  auto fieldCopy = std::dynamic_pointer_cast<ui::TextField>(field->clone());
  ASSERT_TRUE(boxCopy && fieldCopy);
  // The two entry types read and open under different names, so these are wrapped as functions;
  // the rest goes through the shared base.
  struct Case {
    const char* what;
    ui::TextEntry* entry;
    std::function<std::string()> text;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"EditBox", boxCopy.get(), [&] { return boxCopy->getText(); }, [&] { boxCopy->openKeyboard(); }},
      {"TextField", fieldCopy.get(), [&] { return fieldCopy->getString(); },
       [&] { fieldCopy->attachWithIME(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.text(), "가나");
    EXPECT_EQ(c.entry->getShownText(), "\u25CF\u25CF");
    c.open();
    EXPECT_TRUE(c.entry->hasFocus());
    // The copy holds two of three allowed characters, so only "다" fits.
    focus.insertText("다라");
    EXPECT_EQ(c.text(), "가나다");
    EXPECT_EQ(c.entry->getShownText(), "\u25CF\u25CF\u25CF");
    focus.deleteBackward();
    focus.deleteBackward();
    focus.deleteBackward();
    EXPECT_EQ(c.entry->getShownText(), c.entry->getPlaceHolder());
    focus.clear();
  }
  EXPECT_EQ(box->getText(), "가나");  // the original is untouched
}

}  // namespace text_input_test
