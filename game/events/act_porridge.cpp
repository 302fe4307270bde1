#include "game/events/act_porridge.h"

#include <fmt/format.h>

#include <tuple>

#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "ui/text.h"

namespace game {

std::string porridgeHint(double c) {
  const struct {
    double below;
    int porridge;
  } steps[] = {{100, 1}, {500, 2}, {1000, 3}, {3000, 8}, {5000, 10}};
  for (const auto& s : steps)
    if (c < s.below) return fmt::format("{}젬 추가 충전 시, *{}팥죽 획득", util::numText(s.below - c), s.porridge);
  return "금일 팥죽 획득 수가 한계치입니다";
}

namespace {

const util::Json& recordAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_object()) throw ReplyShapeError("the porridge record is not a record");
  return j;
}

const util::Json& listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the list is no list");
  return j;
}

}  // namespace

void Activity34::build() {
  onClick("btn_cook", [this] {
    if (v1 < 10 || v2 < 1) return client().messageManager().show("재료 부족");
    send<util::Json>("getAct34Reward1", nullptr,
                     resultRead<util::Json>([](const util::Json& r) { return recordAt(r, 2); }),
                     [this](const util::Json& record) {
                       client().messageManager().show("성공");
                       drawRecord(record);
                     });
  });
  onClick("btn_share", [this] {
    if (v3 < 1) return client().messageManager().show("팥죽 없음");
    using Share = std::tuple<util::Json, util::Json, util::Json>;
    send<Share>("getAct34Reward2", nullptr, resultRead<Share>([](const util::Json& r) {
                  return Share{recordAt(r, 2), listAt(r, 3), listAt(r, 5)};
                }),
                [this](const Share& s) {
                  drawRecord(std::get<0>(s));
                  drawRanking(std::get<2>(s));
                  grantItems(std::get<1>(s), EquipGrantText::LvGrade);
                });
  });
  onClick("btn_help", [this] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog",
                                                       client().shellService().helpPage("helpActivity34"));
  });
}

void Activity34::onShow() {
  using Info = std::tuple<util::Json, long long, util::Json, std::string>;
  send<Info>("getAct34Info", nullptr, resultRead<Info>([](const util::Json& r) {
               return Info{recordAt(r, 2), util::toInt(util::at(r, 3)), listAt(r, 4), util::toText(util::at(r, 5))};
             }),
             [this](const Info& a) {
               drawRecord(std::get<0>(a));
               child<ui::Text>("lbl_time")->setString(std::get<3>(a));
               const long long place = std::get<1>(a);
               child<ui::Text>("lbl_myrank")->setString(place == 0 ? std::string("순위에 없음") : std::to_string(place));
               drawRanking(std::get<2>(a));
             });
}

void Activity34::drawRecord(const util::Json& r) {
  auto n = [&](const char* k) {
    const util::Json& v = util::field(r, k);
    return v.is_number() ? v.get<double>() : util::toNumber(v);
  };
  child<ui::Text>("lbl_times")->setString(util::numText(n("v4")));
  child<ui::Text>("lbl_total")->setString(util::numText(n("v5")));
  child<ui::Text>("lbl_tip")->setString(porridgeHint(n("v5")));
  v1 = n("v1");
  v2 = n("v2");
  v3 = n("v3");
  child<ui::Text>("lbl_num1")->setString("수량：" + util::numText(v1));
  child<ui::Text>("lbl_num2")->setString("수량：" + util::numText(v2));
  child<ui::Text>("lbl_num3")->setString("나의 팥죽：" + util::numText(v3));
}

void Activity34::drawRanking(const util::Json& list) {
  for (size_t i = 0; i < 9; ++i) {
    auto* l = child<ui::Text>(fmt::format("lbl_rank{}", i + 1));
    if (i < list.size() && list[i].is_object())
      l->setString(fmt::format("{}.{} {}회", i + 1, util::toText(util::field(list[i], "uname")),
                               util::toText(util::field(list[i], "v4"))));
    else
      l->setString(fmt::format("{}.매진", i + 1));
  }
}

}  // namespace game
