/*
 * Builds the popup in one pass: onShow goes to ShowBoss, which picks the win, loss or flight
 * branch from the log's result, and applySizes then lays out the frame. The branches and the
 * layout share `large`, the popup's height, which grows as BossWin adds lines. The sizes are
 * therefore set last, once the text is complete. Nothing here changes the player's data.
 */
#include "game/battle/boss_fall.h"

#include "engine/director.h"
#include "game/battle/battle_finish.h"
#include "game/battle/battle_set.h"
#include "game/battle/buff_dialog.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/json.h"

namespace game {

namespace {
constexpr engine::Color3 kBossWhite = colors::White;
constexpr engine::Color3 kBossViolet = colors::Purple2;
constexpr engine::Color3 kSky = colors::Blue3;
}  // namespace

void BossFall::onLoad() {
  bg_ = child<ui::ImageView>("Image_2");
  panel_ = child<ui::Layout>("Panel_42");
  txt_ = child<ui::Layout>("pnl_txt");
  title_ = child<ui::Text>("lbl_txt");
  onClick(bg_, [this] {
    // Running actions are stopped and the opacity put back before closing, so a tap in the middle
    // of a fade does not leave the root half transparent.
    ui->stopAllActions();
    ui->setOpacity(255);
    close();
  });
  txt_->setTouchEnabled(false);
}

void BossFall::onShow(const BattleLog& log, const BoxFind& box) {
  ui->setOpacity(255);
  ShowBoss(log, box);
}

// Starts from a clean state on each call, since the same widgets can be shown again: height 60, no
// lines, no old text. Results other than 1 and 0 count as a flight.
void BossFall::ShowBoss(const BattleLog& log, const BoxFind& box) {
  large = 60;
  lines.clear();
  txt_->removeAllChildren();
  if (log.result == 1) {
    // BossWin must run before the resize because it raises `large`; the text area is that height
    // less 60 for the title.
    lines = BossWin(log, box);
    txt_->setContentSize({640, large - 60});
    createRichText(*client_, *txt_, lines);
  } else if (log.result == 0) {
    BossFail();
  } else {
    BossRun();
  }
  applySizes();
}

RichMessage BossFall::BossWin(const BattleLog& L, const BoxFind& b) {
  title = "Boss 도전 승리";
  title_->setString(title);
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  RichMessage m;
  m.push_back(c.RTE("경험치 +" + util::numText(L.exp) + "    ", 25, colors::Purple));
  m.push_back(c.RTE("금화+" + util::numText(L.coin) + "    ", 25, kBossViolet));
  if (L.stones != 0) m.push_back(c.RTE("강화석+" + util::numText(L.stones), 25, kSky));
  if (L.gems != 0) m.push_back(c.RTE("젬" + util::numText(L.gems), 25, kSky));
  m.push_back(c.RTE("\n", 25, kBossWhite));
  // The height is counted by hand beside the text. A win with one form 1 drop and no chest gives
  // 80 + 30 + 30 = 140, so a new line of text needs its own increment.
  large = 80;
  if (!L.drops.empty()) {
    large += 30;
    for (const auto& d : L.drops) {
      if (d.form == 1) {
        m.push_back(c.RTE("획득：", 25, kBossWhite));
        const std::string name = getEquipName(cfg, d.equip);
        m.push_back(c.RTE("[" + name + "]", 25, starToColor(d.equip.star)));
        m.push_back(c.RTE("\n", 25, kBossWhite));
        large += 30;
      } else if (d.form == 2) {
        m.push_back(c.RTE("판 매", 25, kBossWhite));
        m.push_back(c.RTE(starToText(d.grade) + " 장비 ", 25, starToColor(d.grade)));
        m.push_back(c.RTE("\n", 25, kBossWhite));
        m.push_back(c.RTE("획득: " + util::numText(d.coins) + "금화, " + util::numText(d.stones) + "강화석", 25, kBossViolet));
        m.push_back(c.RTE("\n", 25, kBossWhite));
        large += 50;
        if (d.stones != 0) {
          m.push_back(c.RTE("획득: 강화석" + util::numText(d.stones) + " ", 25, kSky));
          m.push_back(c.RTE("\n", 25, kBossWhite));
          large += 20;
        }
      }
    }
  }
  // A box of 0 means no chest was found. Opened or not, a chest adds 30 to the height.
  if (b.box != 0) {
    large += 30;
    engine::Color3 col = chestColor(b.box);
    m.push_back(c.RTE("발견: ", 25, kBossWhite));
    m.push_back(c.RTE(itemName(cfg, b.box), 25, col));
    if (b.opened()) {
      m.push_back(c.RTE(" 사용", 25, kBossWhite));
      m.push_back(c.RTE(itemName(cfg, b.key()), 25, col));
      m.push_back(c.RTE("획득 ", 25, kBossWhite));
      m.push_back(c.RTE(itemName(cfg, b.boxitem) + "*" + std::to_string(static_cast<long long>(b.boxcount)), 25,
                        kBlack));
      m.push_back(c.RTE("\n", 25, kBossWhite));
    } else {
      m.push_back(c.RTE(", 아쉽게도 ", 25, kBossWhite));
      m.push_back(c.RTE(itemName(cfg, b.key()), 25, col));
      m.push_back(c.RTE(" 가 없어 열지 못했습니다. 키를 준비하세요!", 25, kBossWhite));
      m.push_back(c.RTE("\n", 25, kBossWhite));
    }
  }
  return m;
}

// Leaves `large` at 60 and `lines` empty, so just the title shows, at y = 30.
void BossFall::BossFail() {
  title = "Boss 도전 실패";
  title_->setString(title);
}

void BossFall::BossRun() {
  title = "Boss 도주, 도전 실패";
  title_->setString(title);
}

void BossFall::applySizes() {
  panel_->setContentSize({640, large + 20});
  bg_->setContentSize({640, large});
  title_->setPosition({320, large - 30});
}

}  // namespace game
