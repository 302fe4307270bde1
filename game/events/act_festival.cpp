#include "game/events/act_festival.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/bag/bag_ui.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/text.h"

namespace game {
namespace {

// Only the success code grants: any other code with a text is a refusal.
Decoder<util::Json> rewardListReply();

}  // namespace

const CollectionEvent::Texts Activity6::kTexts = {
    "getChihuoInfo",
    "getChihuoComb",
    "getChihuoReward",
    {"송편", "전", "조기", "잡채", "갈비찜"},
    "res/ui/img_activity/images_08_0{}.png",
    "상세 정보",
    "{}을 제출하면，\n{}의 보상 획득",
    "금화*50000",
    "명성*200",
};

const CollectionEvent::Texts Activity8::kTexts = {
    "getGuoqingInfo",
    "getGuoqingComb",
    "getGuoqingReward",
    {"나라", "축", "스킵", "스킵", "재밌으시죠~~"},
    "res/ui/img_activity/images_09_0{}.png",
    "건국기념일 상세정보",
    "{}수집하셔서，{}의 보상을 획득합니다.",
    "금화*50000",
    "보석 주머니*5",
};

Decoder<CollectionInfo> collectionInfoReply() {
  return resultRead<CollectionInfo>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the counts are no list");
    CollectionInfo a;
    for (size_t i = 0; i < 5 && i < list.size(); ++i) a.counts[i] = util::toNumber(list[i]);
    a.time = util::toText(util::at(r, 3));
    return a;
  });
}

namespace {

Decoder<util::Json> rewardListReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the reward list is no list");
    return list;
  });
}

}  // namespace

void CollectionEvent::build() {
  for (int n = 1; n <= 3; ++n)
    onClick(fmt::format("btn_change{}", n), [this, n] {
      send<util::Json>(texts_.comb, util::Json::array({n}), rewardListReply(), [this](const util::Json& list) {
        grantList(list);
        onShow();
      });
    });
  for (int j = 1; j <= 10; ++j)
    if (auto* b = optionalChild(fmt::format("btn_chihuo{}", j)))
      onClick(b, [this, j] { client().dialogManager().showSubDialog<Chihuoitem>(this, "Chihuoitem", j, *this); });
}

void CollectionEvent::onShow() {
  send<CollectionInfo>(texts_.info, nullptr, collectionInfoReply(), [this](const CollectionInfo& a) {
    counts = a.counts;
    child<ui::Text>("Label_209")->setString(a.time);
    for (int j = 1; j <= 10; ++j) {
      const double n = counts[static_cast<size_t>((j - 1) % 5)];
      auto* l = child<ui::Text>(fmt::format("lbl_chihuo{}", j));
      l->setString(fmt::format("{}/{}", util::numText(n), 1));
      l->setTextColor(n > 0 ? engine::Color3{0, 255, 0} : engine::Color3{255, 0, 0});
    }
  });
}

void Chihuoitem::onLoad() {
  for (const char* b : {"btn_close", "btn_close1", "btn_close1_1"}) onClick(b, [this] { close(); });
  for (const char* b : {"btn_one", "btn_one_1"}) onClick(b, [this] { handIn(); });
}

void Chihuoitem::onShow(int button, CollectionEvent& event) {
  event_ = &event;
  type = button > 5 ? button - 5 : button;
  const CollectionEvent::Texts& t = event.texts();
  const std::string name = t.names[static_cast<size_t>(std::clamp(type, 1, 5) - 1)];
  child<ui::ImageView>("item")->loadTexture(fmt::format(fmt::runtime(t.picture), type + 1));
  child<ui::Text>("lbl_title")->setString(t.title);
  auto* info = child("pnl_info");
  info->removeAllChildren(true);
  Client& c = client();
  createRichText(c, *info, {c.RTE(fmt::format(fmt::runtime(t.text), name, event.rewardText(type)), 25, kWhiteText)});
  const bool six = event.activity_id == 6;
  setVisible(*child("btn_one"), six);
  setVisible(*child("btn_close1"), six);
  setVisible(*child("btn_one_1"), !six);
  setVisible(*child("btn_close1_1"), !six);
}

void Chihuoitem::handIn() {
  if (!event_) return;
  Client& c = client();
  CollectionEvent* event = event_;
  const std::string func = event->texts().handIn;
  const bool six = event->activity_id == 6;
  auto token = c.aliveToken();
  call<util::Json>(c, func, util::Json::array({type}), token, rewardListReply(),
                   [this, event, six](const Reply<util::Json>& r) {
                     Client& cl = client();
                     if (!r) {
                       cl.messageManager().show(r.text());
                       if (!six && isOpen()) close();
                       return;
                     }
                     if (!r->empty()) bagUI(cl).addItemArr(*r);
                     if (!six) event->onShow();
                   });
  // The holiday sheet closes at once, and the event dialog asks for its counts behind the hand-in.
  if (six) {
    close();
    event->onShow();
  }
}

}  // namespace game
