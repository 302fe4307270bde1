/*
 * Runs the package dialog: its buttons open a package, show the leaders or show the possible
 * contents. Both the info reply and the opening reply end in drawRecord, which refreshes the
 * counters and the text for packages still unopened. The two side panels are switched through
 * showPanel together with the shared widget "pnl". A looping turn of the light starts in onShow
 * and is stopped in onClose.
 */
#include "game/events/act_packages.h"

#include <fmt/format.h>

#include <utility>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/events/act_packages_replies.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/text.h"

namespace game {
namespace {

struct Content {
  int item;
  long long count;
};
// Item id and count for the six rows of the contents panel. The table is for display only; what an
// opening grants comes from the reply.
constexpr Content kContents[6] = {{2, 388}, {2, 188}, {2, 88}, {3, 100}, {62, 1}, {1, 14000}};
constexpr int kTagTurn = 6901;        // the light behind the package
constexpr double kTurnSeconds = 10;  // one slow turn

}  // namespace

// Wires the buttons once; the data arrives later through the reply handlers.
void Activity69::build() {
  onClick("btn_open", [this] {
    send<PackageOpening>("getAct69Reward", nullptr, act69RewardReply(), [this](const PackageOpening& o) {
      Client& c = client();
      Inventory& bag = c.inventory();
      for (const ItemRecord& e : o.rewards) {
        // Each grant goes into the bag as sent and is announced on its own, so an opening with two
        // entries shows two messages. An item without a config row is still added and only its
        // name stays empty.
        bag.addItem(e.itemid, e.rawCount);
        bag.setNeedRefresh();
        const ItemRow* row = c.configData().item(e.itemid);
        c.messageManager().show(
            fmt::format("획득: {}*{}", row ? row->name : std::string(), util::toText(e.rawCount)));
      }
      drawRecord(o.record);
    });
  });
  onClick("btn_rank", [this] {
    showPanel("pnl_rank", true);
    send<PackageRanking>("getAct69Rank", nullptr, act69RankReply(), [this](const PackageRanking& list) {
      for (size_t i = 0; i < list.size(); ++i) {
        // An empty place overwrites both labels with the "none" text, so no leader from an earlier
        // request lingers.
        const std::optional<PackageOpener>& row = list[i];
        child<ui::Text>(fmt::format("lb_name{}", i + 1))->setString(row ? row->uname : std::string("없음"));
        child<ui::Text>(fmt::format("lb_award{}", i + 1))->setString(row ? row->v4 : std::string("없음"));
      }
    });
  });
  for (const char* b : {"btn_close2", "btn_close3"}) onClick(b, [this] { showPanel("pnl_rank", false); });
  onClick("btn_close_2", [this] { showPanel("pnl_ref", false); });
  onClick("img_award", [this] { showContents(); });
}

// "pnl" and the named panel change together, so closing one panel also hides "pnl" for the other.
void Activity69::showPanel(const char* which, bool on) {
  child("pnl")->setVisible(on);
  child(which)->setVisible(on);
}

void Activity69::onShow() {
  // The light behind the package turns while the dialog is up.
  ui::Widget* light = child("img");
  // Starting from angle 0 and replacing the action by its tag keeps repeated showings from
  // stacking turns. One turn is 360 degrees in 10 seconds, or 36 degrees a second.
  light->setRotation(0);
  engine::runActionReplacing(*light, engine::loopLooks(engine::RotateBy::create(kTurnSeconds, 360)),
                             kTagTurn);
  showListTimeText(*child<ui::Text>("lbl_time"));
  showListTimeText(*child<ui::Text>("lbl_time1"));
  // Panels left open at the last closing are hidden again before the new data is requested.
  for (const char* p : {"pnl", "pnl_ref", "pnl_rank"}) child(p)->setVisible(false);
  send<ChargePackages>("getAct69Info", nullptr, act69InfoReply(), [this](const ChargePackages& r) { drawRecord(r); });
}

void Activity69::stopTurning() {
  // Without a loaded ui there is no light to look up, so closing a dialog that was never built
  // does nothing here.
  if (ui) child("img")->stopActionByTag(kTagTurn);
}

void Activity69::onClose() {
  // Every way out (the close buttons among them) stops the turning.
  stopTurning();
  // The base close comes last, after the light has been looked up and stopped.
  EventDialog::onClose();
}

void Activity69::drawRecord(const ChargePackages& r) {
  charge = static_cast<int>(r.v1);
  award = static_cast<int>(r.v2);
  open = static_cast<int>(r.v3);
  // Packages still unopened are derived, not sent: 5 earned and 2 opened leave 3.
  left = award - open;
  // The labels show the text as sent, while the int fields hold converted copies.
  child<ui::Text>("lb_1")->setString(r.v1Text);
  child<ui::Text>("lb_2")->setString(r.v2Text);
  auto* panel = child("pnl_award");
  // The rich text is added as new children, so the old line has to go first or each refresh would
  // draw over the last one.
  panel->removeAllChildren(true);
  Client& c = client();
  createRichText3(c, *panel,
                  {c.RTE("현재 보유", 18, kWhiteText), c.RTE(std::to_string(left), 18, colors::Blue3),
                   c.RTE("패키지", 18, kWhiteText)});
}

void Activity69::showContents() {
  showPanel("pnl_ref", true);
  Client& c = client();
  for (int k = 1; k <= 6; ++k) child(fmt::format("pnl_buy_{}", k))->setVisible(false);
  for (int k = 1; k <= 6; ++k) {
    const Content& x = kContents[k - 1];
    auto* row = child(fmt::format("pnl_buy_{}", k));
    row->setVisible(true);
    const ItemRow* item = c.configData().item(x.item);
    // The picture name comes from the config row; without one the item id itself serves as the
    // file name.
    loadExternalTexture(c, *child<ui::ImageView>(row, "Image_19"),
                        fmt::format("res/item/{}.png", item ? item->imgs : std::to_string(x.item)));
    child<ui::ImageView>(row, "Image_18")->loadTexture("res/ui/images/img_36.png");
    child<ui::Text>(row, "lbl_ug")->setString(item ? item->name : std::string());
    // The count of item 1 grows with the user's level: 14000 at level 10 is shown as 140000. The
    // other counts are fixed.
    const long long count = x.item == 1 ? x.count * c.user().ulv : x.count;
    child<ui::Text>(row, "lbl_price")->setString(fmt::format("수량：{}", count));
  }
}

}  // namespace game
