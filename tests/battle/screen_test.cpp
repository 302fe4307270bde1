// The battle tab's widgets: sizes that follow the window height, the lower
// half switched between journal and chat, the queued-battle label, the rest
// countdown and the fighter panels of a stage battle.
#include "tests/battle/battle_fixture.h"

#include "game/battle/battle_screen.h"
#include "engine/drawables.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace screen_test {

using battletest::battlePayload;
using battletest::Rig;

TEST(BattleScreen, SizesFollowTheWindowHeight) {
  Rig r;
  engine::Node* root = r.battle->ui.get();
  EXPECT_EQ(ui::find(root, "battle_log")->getContentSize().height, 960 - 540);
  EXPECT_EQ(ui::find(root, "pnl_chat")->getContentSize().height, 960 - 605);
  EXPECT_EQ(ui::find(root, "Image_16")->getContentSize().height, 960 - 370);
  EXPECT_EQ(ui::find(root, "lbl_map")->getPosition().y, 960 - 400);
}

TEST(BattleScreen, ChatModeHidesTheJournalAndItsButtons) {
  Rig r;
  engine::Node* root = r.battle->ui.get();
  auto* chatButton = ui::child<ui::Button>(root, "btn_chat");
  r.battle->showNewChatMessage();
  EXPECT_TRUE(ui::find(root, "img_new_chat")->isVisible());
  r.battle->switchChatMode(true);
  EXPECT_FALSE(ui::find(root, "battle_log")->isVisible());
  EXPECT_FALSE(ui::find(root, "button_quick_battle")->isVisible());
  EXPECT_TRUE(ui::find(root, "button_changemap")->isVisible());
  EXPECT_FALSE(ui::find(root, "img_new_chat")->isVisible());
  EXPECT_EQ(chatButton->getTitleText(), "전투 일지");
  r.battle->showNewChatMessage();  // shown chat: no dot
  EXPECT_FALSE(ui::find(root, "img_new_chat")->isVisible());
  r.battle->switchChatMode(false);
  EXPECT_EQ(chatButton->getTitleText(), "채팅 채널");
  EXPECT_EQ(r.battle->view()->mapName(), "지역3");
}

TEST(BattleScreen, StageBattlePanelsAndCountdown) {
  Rig r;
  r.battle->startNextBattle();
  util::Json p = battlePayload(2, 5);
  p["log"][1][1].push_back(battletest::fighter("곰", 6, 300));
  r.answer({1, p});
  game::BattleScreenView& v = *r.battle->view();
  EXPECT_TRUE(v.panelShown(10));
  EXPECT_FALSE(v.panelShown(11));
  EXPECT_TRUE(v.panelShown(21));
  EXPECT_EQ(v.panelName(10), "용사 Lv.10");
  EXPECT_EQ(v.panelName(20), "Lv.5 늑대");
  EXPECT_FLOAT_EQ(ui::find(r.battle->ui.get(), "pnl_enemy1")->getScale(), 0.75f);
  r.tick(2);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  r.tick();
  EXPECT_TRUE(v.timeShown());
  EXPECT_EQ(v.timeText(), std::to_string(r.loop->waitCount + 1));
}

TEST(BattleScreen, HeldJournalKeepsFillingBelowAndScrollsOnRelease) {
  Rig r;
  game::BattleJournal& j = r.battle->journal();
  for (int i = 0; i < 40; ++i) r.battle->appendText({game::jel("줄 " + std::to_string(i))});
  EXPECT_GE(j.current()->bottom(), 0);
  j.setTouching(true);
  for (int i = 0; i < 5; ++i) r.battle->appendText({game::jel("잡힌 줄")});
  EXPECT_LT(j.current()->bottom(), 0);
  j.setTouching(false);
  r.battle->appendText({game::jel("놓은 뒤")});
  EXPECT_GE(j.current()->bottom(), 0);
  EXPECT_LT(j.lines().size(), 40u);
}

// A rich text's laid-out pieces: each label's text, place and size.
struct Piece {
  std::string text;
  float x, y, w, h;
  bool operator==(const Piece&) const = default;
};
std::vector<Piece> pieces(const ui::RichText& rich) {
  std::vector<Piece> out;
  for (const auto& c : rich.getChildren())
    if (auto* l = dynamic_cast<const engine::Label*>(c.get()))
      out.push_back({l->getString(), l->getPosition().x, l->getPosition().y, l->getContentSize().width,
                     l->getContentSize().height});
  return out;
}

// Each element of a journal line is laid out as it is added; the line must
// stand as one layout of all its elements leaves it (wrapped text, a number
// kept with its unit on the next line, colours, the closing line break).
TEST(BattleScreen, AJournalLineStandsAsALayoutOfAllItsElementsWouldLeaveIt) {
  Rig r;
  const game::RichMessage messages[] = {
      {game::jel("용사")},
      {game::jel("[용사]", game::kBlack), game::jel("의 공격! "), game::jel("늑대", {200, 30, 30}),
       game::jel("에게 "), game::jel("1285"), game::jel(" 피해를 입혔습니다.")},
      {game::jel("아주 긴 줄: 푸른 초원 1구역에서 늑대 세 마리와 곰 한 마리가 나타났습니다. 전투를 시작합니다. 12345"),
       game::jel("골드", {240, 200, 0}), game::jel(" 획득"), game::jel("\n두 번째 문단 35"), game::jel("피해")},
  };
  for (const auto& m : messages) {
    r.battle->appendText(m);
    const game::BattleJournal::Line& line = *r.battle->journal().current();
    ASSERT_TRUE(line.node);
    const std::vector<Piece> built = pieces(*line.node);
    const engine::Size size = line.node->getContentSize();
    const float height = line.height;
    ASSERT_FALSE(built.empty());
    line.node->formatText();
    EXPECT_EQ(pieces(*line.node), built);
    EXPECT_EQ(line.node->getContentSize().width, size.width);
    EXPECT_EQ(line.node->getContentSize().height, size.height);
    EXPECT_EQ(height, size.height);
  }
}

// The rest line's countdown is rebuilt each second: it stands as a fresh layout
// of its elements would leave it, its height included, short and long texts alike.
TEST(BattleScreen, ARestLinesCountdownStandsAsALayoutOfAllItsElementsWouldLeaveIt) {
  Rig r;
  const std::string texts[] = {"휴식 중", "체력이 모자라 잠시 쉬었다가 다음 전투를 시작합니다. 푸른 초원 1구역 12345"};
  for (const std::string& text : texts) {
    game::BattleJournal& journal = r.battle->journal();
    auto line = journal.addRichText();
    journal.addElement(game::jel(text));
    journal.addElement(game::jel("(5)", game::journal::kOrange));
    journal.layout(*line);
    ASSERT_TRUE(line->node);
    for (int count : {4, 3, 10, 1, 0}) {
      journal.replaceElement(*line, 1, game::jel("(" + std::to_string(count) + ")", game::journal::kOrange));
      const std::vector<Piece> built = pieces(*line->node);
      const engine::Size size = line->node->getContentSize();
      ASSERT_FALSE(built.empty());
      EXPECT_EQ(built.back().text, "(" + std::to_string(count) + ")");
      EXPECT_EQ(line->height, size.height);
      line->node->formatText();
      EXPECT_EQ(pieces(*line->node), built) << count;
      EXPECT_EQ(line->node->getContentSize().width, size.width);
      EXPECT_EQ(line->node->getContentSize().height, size.height);
    }
  }
}

TEST(BattleScreen, AHitsNumberRisesNoHigherThanItsFightersBars) {
  Rig r;
  r.battle->startNextBattle();
  util::Json p = battlePayload(2, 5);
  p["log"][1][1].push_back(battletest::fighter("곰", 6, 300));
  p["log"][1][1].push_back(battletest::fighter("멧돼지", 6, 300));
  r.answer({1, p});
  game::BattleScreenView& v = *r.battle->view();
  engine::Node* root = r.battle->ui.get();
  const game::DamageTip tip = game::damageTipFor(1, 642);
  // Each fighter's panel, the lower monsters' included, whose pictures stand higher in them.
  for (auto [id, name] : {std::pair{10, "pnl_player"}, {20, "pnl_enemy1"}, {21, "pnl_enemy2"}, {22, "pnl_enemy3"}}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(v.panelShown(id));
    engine::Node* panel = ui::find(root, name);
    v.damageTip(id, tip);
    engine::Node* label = panel->getChildByTag(10);
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 24; ++i) r.frame();  // 1.2 s: risen all the way, not yet faded
    float barsBottom = 1e9f;
    for (const char* bar : {"bar_hp", "text_hp"}) {
      engine::Node* n = ui::find(panel, bar);
      const engine::Rect b = n->getBoundingBox();
      barsBottom = std::min(barsBottom, n->getParent()->convertToWorldSpace({b.x, b.y}).y);
    }
    const engine::Rect lb = label->getBoundingBox();
    const float labelTop = panel->convertToWorldSpace({lb.x, lb.y + lb.height}).y;
    EXPECT_LE(labelTop, barsBottom + 0.5f);
    label->removeFromParent();
  }
}

}  // namespace screen_test
