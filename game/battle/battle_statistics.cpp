/*
 * Turns a set of battle figures into texts and colours on an overlay that is hidden and shown
 * without being rebuilt. Until create has run, figures are only remembered, not drawn. Each later
 * set is coloured against the remembered one and then replaces it. After setInitData nothing is
 * remembered, so the next set comes out white.
 */
#include "game/battle/battle_statistics.h"

#include <cmath>

#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "ui/widget.h"

namespace game {

namespace {
struct Row {
  const char* label;
  const char* suffix;  // after the whole number
  double BattleStats::*figure;
};
const Row kRows[5] = {{"lbl_battle_win_rate", "%", &BattleStats::winRate},
                      {"lbl_battle_time", "/시간", &BattleStats::battlesPerHour},
                      {"lbl_battle_coin", "/시간", &BattleStats::coinPerHour},
                      {"lbl_battle_exp", "/시간", &BattleStats::expPerHour},
                      {"lbl_battle_equip_drop", "/몬스터", &BattleStats::dropsPerMonster}};
// Cuts the fraction off instead of rounding: 59.9 becomes "59".
std::string whole(double v) { return std::to_string(static_cast<long long>(v)); }
engine::Color3 compare(const std::optional<BattleStats>& prev, double BattleStats::*figure, double now) {
  if (!prev) return colors::White;
  double before = (*prev).*figure;
  if (before > now) return colors::Red;
  if (before < now) return colors::Green;
  return colors::White;
}
}  // namespace

// The labels are plain pointers into the tree that ui_ holds, so the map is refilled whenever the
// layout is loaded again.
engine::Node::Ptr BattleStatistics::create() {
  ui_ = loadLayout();
  labels_.clear();
  for (const auto& r : kRows) labels_[r.label] = child<ui::Text>(ui_.get(), r.label);
  for (const char* n : {"lbl_battle_avg_time", "lbl_lvup"}) labels_[n] = child<ui::Text>(ui_.get(), n);
  onClick(ui_.get(), [this] { setShown(false); });
  return ui_;
}

// Callers that write texts use the result directly, so a name they ask for has to be among those
// create binds.
ui::Text* BattleStatistics::label(const std::string& name) const {
  auto it = labels_.find(name);
  return it == labels_.end() ? nullptr : it->second;
}

bool BattleStatistics::shown() const { return ui_ && ui_->isVisible(); }

void BattleStatistics::setShown(bool on) {
  auto* w = dynamic_cast<ui::Widget*>(ui_.get());
  if (!w) return;
  w->setVisible(on);
  w->setTouchEnabled(on);
}

// 50 battles per hour give 3600 / 50 = 72 seconds. The negated comparison also sends NaN to the
// "---" branch.
std::string BattleStatistics::averageText(double perHour) {
  // No battle in the hour: no finite average.
  if (!(perHour > 0) || !std::isfinite(perHour)) return "---";
  return timeFormat(std::floor(3600.0 / perHour)) + "/회";
}

void BattleStatistics::setBattleStaticData(const BattleStats& stats) {
  if (!ui_) {
    curStatData = stats;
    return;
  }
  for (const Row& r : kRows) {
    double v = stats.*r.figure;
    ui::Text* l = label(r.label);
    l->setString(whole(v) + r.suffix);
    l->setTextColor(compare(curStatData, r.figure, v));
  }
  const auto& maps = client_->configData().cfg_map;
  // Without a stage callback stage 0 is looked up; a stage that is not in the table shows a rate
  // of 0.
  auto row = maps.find(stage_ ? stage_() : 0);
  double rate = row == maps.end() ? 0 : row->second.rate;
  // Must follow the loop, because it replaces the text set there for this label; the colour from
  // dropsPerMonster stays. A rate of 250 shows as 2%.
  label("lbl_battle_equip_drop")->setString(whole(rate / 100) + "%/마리");
  double perHour = stats.battlesPerHour;
  ui::Text* avg = label("lbl_battle_avg_time");
  avg->setString(averageText(perHour));
  // Coloured by battles per hour, not by the time itself, so a shorter average shows green.
  avg->setTextColor(compare(curStatData, &BattleStats::battlesPerHour, perHour));
  const User& u = client_->user();
  ui::Text* lv = label("lbl_lvup");
  if (u.ulv >= u.getMaxUlv()) {
    lv->setString("이미 최고 레벨입니다");
  } else {
    double missing = u.ulvExpMax - u.uexp;
    double expPerHour = stats.expPerHour;
    // With 5000 experience missing at 10000 per hour this gives 5000 * 3600 / 10000 = 1800
    // seconds. The test keeps a zero rate out of the division.
    std::string estimate = expPerHour > 0 ? "약 " + timeFormatMin(missing * 3600 / expPerHour) + " 필요"
                                          : "다음 레벨 업 시간을 예상할 수 없습니다.";
    lv->setString("Lv" + std::to_string(u.ulv + 1) + " 까지 필요 경험치 " + util::numText(missing) + "," + estimate);
  }
  // Stored last: compare needs the earlier set, and storing sooner would leave every comparison
  // equal and white.
  curStatData = stats;
}

void BattleStatistics::setInitData() {
  if (ui_) {
    for (const char* n : {"lbl_battle_win_rate", "lbl_battle_avg_time", "lbl_battle_exp", "lbl_battle_coin",
                          "lbl_battle_time", "lbl_battle_equip_drop"})
      label(n)->setString("---");
    label("lbl_lvup")->setString("--");
  }
  curStatData.reset();
}

std::string BattleStatistics::text(const std::string& name) const {
  ui::Text* l = label(name);
  return l ? l->getString() : "";
}

engine::Color3 BattleStatistics::color(const std::string& name) const {
  ui::Text* l = label(name);
  return l ? l->getTextColor() : colors::Black;
}

}  // namespace game
