/*
 * Runs the porridge dialog. The info, cook and share replies all pass through drawRecord, which
 * updates the labels and stores the three amounts that the buttons check before sending a request.
 * The info and share replies also redraw the ranking. porridgeHint turns the charged total into
 * the text about the next step.
 */
#include "game/events/act_porridge.h"

#include <fmt/format.h>

#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "ui/text.h"

namespace game {

// Picks the first step whose limit lies strictly above c, so the steps must stay in ascending
// order. With c = 450 the text names 50 more gems and 2 porridges; with c = 500 it moves on to 500
// more and 3. From 5000 on no step is left and the closing text is returned.
std::string porridgeHint(double c) {
  const struct {
    double below;
    int porridge;
  } steps[] = {{100, 1}, {500, 2}, {1000, 3}, {3000, 8}, {5000, 10}};
  for (const auto& s : steps)
    if (c < s.below) return fmt::format("{}젬 추가 충전 시, *{}팥죽 획득", util::numText(s.below - c), s.porridge);
  return "금일 팥죽 획득 수가 한계치입니다";
}

void Activity34::build() {
  onClick("btn_cook", [this] {
    // Cooking needs at least 10 of the first ingredient and 1 of the second. The amounts start at
    // 0, so a click before the info reply gets the shortage message and sends nothing.
    if (v1 < 10 || v2 < 1) return client().messageManager().show("재료 부족");
    send<PorridgeRecord>("getAct34Reward1", nullptr, act34CookReply(),
                     [this](const PorridgeRecord& record) {
                       client().messageManager().show("성공");
                       drawRecord(record);
                     });
  });
  onClick("btn_share", [this] {
    if (v3 < 1) return client().messageManager().show("팥죽 없음");
    send<PorridgeShare>("getAct34Reward2", nullptr, act34ShareReply(),
                [this](const PorridgeShare& s) {
                  // The record is drawn first, so the next click on either button is checked
                  // against the amounts left after sharing.
                  drawRecord(s.record);
                  drawRanking(s.ranking);
                  grantItems(s.rewards, EquipGrantText::LvGrade);
                });
  });
  onClick("btn_help", [this] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog",
                                                       client().shellService().helpPage("helpActivity34"));
  });
}

void Activity34::onShow() {
  send<PorridgeInfo>("getAct34Info", nullptr, act34InfoReply(),
             [this](const PorridgeInfo& a) {
               drawRecord(a.record);
               child<ui::Text>("lbl_time")->setString(a.time);
               const long long place = a.place;
               // Place 0 means not ranked and is shown as text instead of a number.
               child<ui::Text>("lbl_myrank")->setString(place == 0 ? std::string("순위에 없음") : std::to_string(place));
               drawRanking(a.ranking);
             });
}

void Activity34::drawRecord(const PorridgeRecord& r) {
  child<ui::Text>("lbl_times")->setString(util::numText(r.v4));
  child<ui::Text>("lbl_total")->setString(util::numText(r.v5));
  child<ui::Text>("lbl_tip")->setString(porridgeHint(r.v5));
  // Only v1 to v3 are kept, because the button checks need them; v4 and v5 serve the labels and
  // the hint alone.
  v1 = r.v1;
  v2 = r.v2;
  v3 = r.v3;
  child<ui::Text>("lbl_num1")->setString("수량：" + util::numText(v1));
  child<ui::Text>("lbl_num2")->setString("수량：" + util::numText(v2));
  child<ui::Text>("lbl_num3")->setString("나의 팥죽：" + util::numText(v3));
}

void Activity34::drawRanking(const PorridgeRanking& ranking) {
  for (size_t i = 0; i < ranking.size(); ++i) {
    auto* l = child<ui::Text>(fmt::format("lbl_rank{}", i + 1));
    // An empty place keeps its number and gets a filler text, so a shorter ranking overwrites the
    // rows of a longer one.
    if (const auto& row = ranking[i]) l->setString(fmt::format("{}.{} {}회", i + 1, row->uname, row->v4));
    else l->setString(fmt::format("{}.매진", i + 1));
  }
}

}  // namespace game
