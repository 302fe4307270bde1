/*
 * Shows the gift window: three tabs over one list, with rows that can be claimed, bought or
 * followed to an event. onLoad wires the buttons and remembers the list's size, onShow starts at
 * the first tab, and changeType switches tabs and loads their content. The growth list runs from
 * the request through refreshView to setItemInfo for each row. A claim's reply brings the next
 * list with it, so it goes through refreshView again without a second request. Handlers reach
 * shared state through the client.
 */
#include "game/events/gift_ui.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/director.h"
#include "game/core/client.h"
#include "game/core/platform_bridge.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

// The top of the list on the tabs without the activity strip: just under the tab buttons.
constexpr float kListTopWithoutStrip = 745;
constexpr engine::Color3 kGold = colors::OrangeE;
constexpr engine::Color3 kGreen = colors::Green;
constexpr engine::Color3 kPurple = colors::Purple;
constexpr engine::Color3 kItemGreen = colors::Leaf;
constexpr engine::Color3 kRed = colors::Red;

// An unknown slot gives an empty text; setItemInfo relies on this when it passes 0 for a piece
// without a model.
std::string slotName(int etype) {
  auto it = ConfigData::cfg_equip_etype.find(etype);
  return it == ConfigData::cfg_equip_etype.end() ? std::string() : it->second;
}

// Without a slot the text is empty, so the equipment line simply omits this part.
std::string sockText(long long sock) { return sock > 0 ? fmt::format("슬롯: {}", sock) : std::string(); }

}  // namespace

// Integer division rounds down to a step of 5, and the clamp keeps the result between 1 and 70:
// level 37 shows 35, level 3 becomes 0 and shows 1, level 84 becomes 80 and shows 70.
std::string giftEquipLevel(int lv) { return std::to_string(std::clamp(lv / 5 * 5, 1, 70)); }

std::string giftGradeText(int grade, bool mythic) {
  // Mythic overrides the grade, whatever its number.
  if (mythic) return "신화 제작";
  switch (grade) {
    case 4: return "전설 ";
    case 3: return "영웅 ";
    case 2: return "희귀 ";
    case 1: return "고급 ";
    case 0: return "흰색 ";
    default: return "";
  }
}

void Gift::onLoad() {
  Client& c = client();
  guideClient_ = &c;
  const float H = c.director().getWinSize().height;
  auto* panel = child<ui::Layout>("Panel_3");
  ui::Margin m = panel->getLayoutMargin();
  // Half of the height beyond 960 is added to the margin: a window 1136 high gives 10 + 88 = 98,
  // one of 960 gives 10.
  m.bottom = 10 + (H - 960) / 2;
  panel->setLayoutMargin(m);
  list_ = child<ui::ListView>("scv_list");
  list_->setItemsMargin(3);
  // Kept before changeType first resizes the list, because the first tab needs the layout's own
  // height back.
  listSize_ = list_->getContentSize();
  child("pnl_info")->setVisible(false);
  onClick("btn_close", [this] { close(); });
  onClick("btn_cdk", [this] { client().dialogManager().showSubDialog(this, "CDkey"); });
  onClick("btn_getcdk", [this] { client().platform().getCdk(); });
  // The gift codes are offered unless the server configuration closes them;
  // without one the layout's own visibility stands.
  if (const util::Json* info = c.updateStep().serverConfiguration()) {
    const util::Json& closed = util::field(*info, "noOpenCDK");
    // Only a true boolean closes the codes. A missing entry or a value of another type leaves them
    // offered.
    const bool offered = !(closed.is_boolean() && closed.get<bool>());
    child("btn_cdk")->setVisible(offered);
    child("btn_getcdk")->setVisible(offered);
  }
  onClick("btn_getgift", [this] { getGiftAll(0); });
  const char* names[3] = {"btn_daily", "btn_grow", "btn_act"};
  for (int k = 0; k < 3; ++k) {
    tabs_[k] = child<ui::Button>(names[k]);
    onClick(tabs_[k], [this, k] {
      // Only the second tab has a guide. Its icon is removed first, then the guide is shown, and
      // the tab still changes below.
      if (k == 1 && checkGuideIcon("grow")) {
        removeGuideIcon("grow");
        client().shellService().guide().showGuide("grow");
      }
      changeType(k);
    });
  }
  // The order must match the tab numbers, since changeType selects a button by its tab's index.
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
}

engine::Node* Gift::guideButton(const std::string& key) {
  // Before the layout is loaded there is no button to point at, so the result is null, as it is
  // for other keys.
  return key == "grow" && ui ? static_cast<engine::Node*>(tabs_[1]) : nullptr;
}

void Gift::onShow() {
  const auto& guide = client().user().guide;
  auto it = guide.find("grow");
  // A missing entry and a 0 both mean that the guide has not been recorded as seen, so the icon is
  // set.
  if (it == guide.end() || it->second == 0) setGuideIcon("grow");
  // Resets the current tab, as changeType returns at once for the tab already chosen. Otherwise a
  // window shown again on its first tab would not reload.
  type = -1;
  changeType(0);
}

void Gift::changeType(int tab) {
  if (tab == type) return;
  type = tab;
  tabStrip_.select(static_cast<size_t>(tab));
  // The activity strip belongs to the daily tasks; the other tabs' lists take its place.
  const bool daily = tab == 0;
  for (const char* n : {"lbl_devote", "lbl_total", "img_progress", "ProgressBar", "img_gift1", "img_gift_1",
                        "img_gift2", "img_gift_2", "img_gift3", "img_gift_3", "img_gift4", "img_gift_4"})
    child(n)->setVisible(daily);
  // Without the strip the height is whatever lies between the list's position and 745: at a
  // position of 100 that is 645. The width stays that of the layout.
  list_->setContentSize({listSize_.width, daily ? listSize_.height : kListTopWithoutStrip - list_->getPositionY()});
  if (tab == 0) setDailyTask();
  else if (tab == 1) setGrowTask();
}

void Gift::setGrowTask() {
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/dialog-gift-item.json"));
  // Cleared before the request goes out, so the rows of the previous tab do not stand under this
  // one while the reply is awaited.
  list_->removeAllItems();
  list_->setItemModel(model);
  call<GiftList>(client(), "getGiftInfoNew", nullptr, client().aliveToken(), giftListReply(),
                 [this](const Reply<GiftList>& r) {
                   // refreshView shows the text of a refusal itself, so the handler only has to
                   // stop afterwards.
                   refreshView(r);
                   if (!r) return;
                   User& u = client().user();
                   // A value that the reply leaves out keeps what the user record already holds.
                   if (r->paygift) u.paygift = static_cast<int>(*r->paygift);
                   if (r->mooncard) u.mooncard = static_cast<int>(*r->mooncard);
                 });
}

void Gift::refreshView(const Reply<GiftList>& r) {
  if (!r) return client().messageManager().show(r.text());
  // A reply can arrive when no layout is there to draw into.
  if (!ui) return;
  auto model = std::dynamic_pointer_cast<ui::Widget>(client().layouts().load("res/ui/dialog-gift-item.json"));
  list_->removeAllItems();
  // The hidden gifts are removed by this call, so the rows made here are of the other three kinds.
  for (const GiftEntry& g : sortedGifts(r->gifts)) {
    auto row = std::dynamic_pointer_cast<ui::Widget>(model->clone());
    setItemInfo(*row, g);
    list_->pushBackCustomItem(row);
  }
  list_->refreshView();
  list_->jumpToTop();
}

void Gift::setItemInfo(ui::Widget& row, const GiftEntry& g) {
  Client& c = client();
  const engine::Size size = row.getContentSize();
  switch (giftRowKind(g.gid)) {
    case GiftRowKind::Hidden:
      return;
    case GiftRowKind::MonthCard: {
      // The whole row becomes one picture that acts as the button. It must return below, since the
      // icon, panels and button that the growth branch looks up no longer exist.
      row.removeAllChildren(true);
      auto bg = ui::ImageView::create();
      bg->setPosition(size.width / 2, size.height / 2);
      loadExternalTexture(c, *bg, "res/ui/images/img_206.jpg");
      row.addChild(bg);
      row.setTouchEnabled(true);
      onClick(&row, [this] { client().platform().buyItem(1, 2); });
      return;
    }
    case GiftRowKind::EventShortcut: {
      row.removeAllChildren(true);
      auto pic = ui::ImageView::create();
      pic->setPosition(size.width / 2, size.height / 2);
      loadExternalTexture(c, *pic, "res/ui/img_activity/images_" + g.pindex + ".jpg");
      row.addChild(pic);
      if (!g.name.empty()) {
        auto label = createLabel(g.name, 18);
        label->setPosition(size.width / 2, size.height / 2);
        // The higher order keeps the name above the picture.
        row.addChild(label, 2);
      }
      row.setTouchEnabled(true);
      // The last four digits of the id name the dialog: 78001 gives Activity8001.
      const std::string name = fmt::format("Activity{}", g.gid % 10000);
      onClick(&row, [this, name] {
        close();
        // The name is built from server data, so it is checked against the registry first. An
        // unregistered one is logged and answered with a message.
        if (!client().dialogRegistry().has(name)) {
          util::logLine("Gift: no dialog " + name);
          return client().messageManager().show("지원하지 않는 이벤트입니다.");
        }
        client().dialogManager().showDialog(name);
      });
      return;
    }
    case GiftRowKind::Growth:
      break;
  }
  auto* icon = child<ui::ImageView>(&row, "img_icon");
  // A goal above 0 selects one set of pictures, no goal the other. The same test decides below on
  // the progress numbers and the description.
  loadExternalTexture(c, *icon,
                      g.num > 0 ? "res/ui/images/img_" + g.pindex + ".jpg" : "res/item/gift" + g.pindex + ".png");
  auto* info1 = child(&row, "pnl_info1");
  info1->removeAllChildren(true);
  RichMessage title = {c.RTE(g.name, 25, kGold)};
  if (g.num > 0) {
    // Progress is capped at the goal: 12 of 10 shows as 10/10.
    title.push_back(c.RTE(fmt::format("  {}", std::min(g.count, g.num)), 25, kGreen));
    title.push_back(c.RTE(fmt::format("/{}", g.num), 25, kPurple));
  }
  createRichText(c, *info1, title);
  auto* info2 = child(&row, "pnl_info2");
  info2->removeAllChildren(true);
  RichMessage contents;
  const ConfigData& cfg = c.configData();
  for (const util::Json& e : g.gift) {
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    if (itemid <= 0) continue;
    const util::Json& count = util::field(e, "count");
    // For equipment the count is a record. The level and slot come from the configured model found
    // by its eid, the grade, slots and mythic mark from the record itself. An unknown model counts
    // as level 0, which giftEquipLevel shows as 1.
    if (itemid == 6) {
      const EquipModel* m = cfg.equip(static_cast<int>(util::toInt(util::field(count, "eid"))));
      const int grade = static_cast<int>(util::toInt(util::field(count, "pcount")));
      const bool mythic = util::toInt(util::field(count, "advp")) > 0;
      contents.push_back(c.RTE(fmt::format("{}레벨 {}{}{} ", giftEquipLevel(m ? m->lv : 0),
                                           sockText(util::toInt(util::field(count, "sock"))),
                                           giftGradeText(grade, mythic), slotName(m ? m->etype : 0)),
                               20, mythic ? kRed : starToColor(grade)));
      continue;
    }
    const ItemRow* item = cfg.item(itemid);
    contents.push_back(
        c.RTE(fmt::format("{}*{}  ", item ? item->name : std::string(), util::toText(count)), 20, kItemGreen));
  }
  contents.push_back(c.RTE("\n", 20, kWhiteText));
  if (g.num > 0) contents.push_back(c.RTE(g.des, 20, kPurple));
  createRichText(c, *info2, contents);
  auto* get = child<ui::Button>(&row, "btn_get");
  auto* notok = child(&row, "lbl_notok");
  if (g.stat == 1) {
    // Copied by value because g refers to an entry of the sorted list, which is gone once
    // refreshView ends, while the button lives on.
    const long long gid = g.gid;
    onClick(get, [this, gid] { claim(gid); });
    setVisible(*get, true);
    notok->setVisible(false);
  } else {
    // Each state other than 1 hides the button and shows the label, so just claimable gifts can
    // send a claim.
    setVisible(*get, false);
    notok->setVisible(true);
  }
}

void Gift::claim(long long gid) {
  call<GiftClaim>(client(), "getGiftNew", util::Json::array({gid}), client().aliveToken(), giftClaimReply(),
                  [this](const Reply<GiftClaim>& r) {
                    Client& c = client();
                    // Leaves before the list, the bag or the messages of the rewards change.
                    if (!r) return c.messageManager().show(r.text());
                    c.messageManager().show(" ");
                    // The list inside the claim may itself be a refusal. Then its text is shown
                    // and the old rows stay, but the rewards below are still added.
                    refreshView(r->list);
                    Inventory& bag = c.inventory();
                    const ConfigData& cfg = c.configData();
                    for (const util::Json& e : r->rewards) {
                      const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
                      if (itemid <= 0) continue;
                      const util::Json& count = util::field(e, "count");
                      if (itemid == 6) {
                        // Equipment without its record cannot be stored; the loop goes on with the
                        // next reward.
                        if (!count.is_object()) continue;
                        EquipRecord piece = EquipRecord::fromJson(count);
                        const bool mythic = piece.advp > 0;
                        c.messageManager().show(
                            "획득：" + giftEquipLevel(piece.lv) + " 레벨" + sockText(piece.sock) +
                                giftGradeText(piece.star, mythic) + slotName(piece.etype),
                            mythic ? kRed : starToColor(piece.star));
                        bag.addEquipToBag(piece, true);
                        continue;
                      }
                      const ItemRow* item = cfg.item(itemid);
                      c.messageManager().show(fmt::format("{}*{} 획득", item ? item->name : std::string(),
                                                          util::toInt(count)));
                      bag.addItem(itemid, count);
                    }
                    // Runs once per claim, after the last reward has been added.
                    c.shellService().loadUinfo();
                  });
}

}  // namespace game
