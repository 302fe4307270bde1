/*
 * Builds equipment records from JSON, lets showEquipDetails draw them into a bare 500 by 550
 * panel, and checks the returned size against the nodes found there. The fixture loads a small
 * table set first, because a record is completed from those tables before it is drawn. Text and
 * socket row are looked up by tag, so a repeated call on the same panel shows whether old nodes
 * were replaced.
 */
#include <gtest/gtest.h>

#include "game/kit/equip_detail.h"
#include "game/data/equip_formulas.h"
#include "tests/data/tables_fixture.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/rich_text.h"

namespace equip_detail_widget_test {

using game::EquipRecord;
using util::Json;

namespace {

class DetailPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    testdata::addPropNames(t);
    t["cfg_equip"].push_back({{"eid", 1}, {"ename", "대검"}, {"lv", 52}, {"etype", 1}});
    t["cfg_gem"].push_back({{"itemid", 101}, {"name", "힘의 보석"}, {"type", 1}, {"value", 15}});
    cfg.loadCfgData(t.dump(), user);
    panel = ui::Widget::create();
    panel->setContentSize({500, 550});
  }
  // The JSON holds just the piece's own values; updateEquipInfo then works on the record with the
  // loaded tables, so SetUp must have run.
  EquipRecord piece(Json j) {
    EquipRecord e = EquipRecord::fromJson(j);
    game::updateEquipInfo(cfg, e);
    return e;
  }
  ui::RichText* rich() { return dynamic_cast<ui::RichText*>(panel->getChildByTag(game::kEquipDetailTextTag)); }
  int tagged(int tag) {
    int n = 0;
    // Adds each comparison as 0 or 1 and looks at direct children, so a duplicate left behind by a
    // redraw shows up as 2.
    for (const auto& c : panel->getChildren()) n += c->getTag() == tag;
    return n;
  }
  game::ConfigData cfg;
  game::User user;
  ui::Widget::Ptr panel;
};

}  // namespace

TEST_F(DetailPanel, TextHeightWithoutSockets) {
  EquipRecord e = piece({{"ceid", 1}, {"star", 1}, {"p1", 1}, {"p1value", 10}, {"pstr", "1|5"}, {"encp", 16}});
  engine::Size size = game::showEquipDetails(*panel, cfg, user, e, {}, "");
  ASSERT_NE(rich(), nullptr);
  EXPECT_EQ(rich()->getElements().size(), game::buildEquipDetailLines(cfg, user, e).lines.size());
  EXPECT_EQ(size.height, rich()->getVirtualRendererSize().height);
  // Five lines of sizes 30, 20, 25, 20 and 20, each line 1.25 times its size high with the
  // estimated metrics of the tests.
  EXPECT_FLOAT_EQ(size.height, 1.25f * (30 + 20 + 25 + 20 + 20));
  EXPECT_FALSE(rich()->isTouchEnabled());
  EXPECT_EQ(panel->getChildByTag(game::kEquipDetailSocketTag), nullptr);
}

TEST_F(DetailPanel, SocketRowAddsSixtySevenAndIsReplacedOnTheNextCall) {
  EquipRecord e = piece({{"ceid", 1}, {"star", 1}, {"p1", 1}, {"p1value", 10}, {"pstr", "1|30"}, {"sock", 4},
                         {"gemstr", "101,0,101,0"}});
  game::EquipDetailOptions opt;
  opt.showGems = true;
  engine::Size size = game::showEquipDetails(*panel, cfg, user, e, opt, "");
  float text = rich()->getVirtualRendererSize().height;
  EXPECT_EQ(size.height, text + 67);
  engine::Node* row = panel->getChildByTag(game::kEquipDetailSocketTag);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->getChildrenCount(), 4u);
  // The gem string 101,0,101,0 fills the first and third sockets, so two of the four pictures hold
  // a child and the one at index 1 keeps the empty frame.
  int withGem = 0;
  for (const auto& s : row->getChildren()) {
    auto* img = dynamic_cast<ui::ImageView*>(s.get());
    ASSERT_NE(img, nullptr);
    withGem += img->getUserChildren().size() == 1;
  }
  EXPECT_EQ(withGem, 2);
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(row->getChildren()[1].get())->getTexture(), "res/ui/images/img_36.png");
  // The row hangs 13 below the text, measured down from the panel's height of 550.
  EXPECT_EQ(row->getPosition().y, 550 - text - 13);

  // A second call replaces the text and the row.
  game::showEquipDetails(*panel, cfg, user, e, {}, "");
  EXPECT_EQ(tagged(game::kEquipDetailTextTag), 1);
  EXPECT_EQ(tagged(game::kEquipDetailSocketTag), 0);
}

}  // namespace equip_detail_widget_test
