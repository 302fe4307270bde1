// The contribution shop (six goods whose price rises with each purchase and
// falls with the shop's level) and the guild skills (eight lines learnt and
// upgraded with contribution and gold).
#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/social/club_records.h"
#include "game/social/club_replies.h"
#include "game/social/club_screens.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {

constexpr engine::Color3 kShopBlue = colors::Cyan;
constexpr engine::Color3 kShopGold = colors::GuildGold;
constexpr engine::Color3 kShopGreen = colors::GuildGreen;
constexpr engine::Color3 kShopViolet = colors::Violet;
// A skill line's level runs from 0 (not learnt) to this; at the top the upgrade button gets no
// handler.
constexpr long long kTopLevel = 5;


const ClubSkillRow* skillRow(const ConfigData& cfg, long long sid) {
  auto it = cfg.cfg_club_skill.find(static_cast<int>(sid));
  return it == cfg.cfg_club_skill.end() ? nullptr : &it->second;
}

std::string shopItemName(const ConfigData& cfg, int itemid) {
  auto it = cfg.cfg_item.find(itemid);
  return it == cfg.cfg_item.end() ? "" : it->second.name;
}

}  // namespace

long long clubShopPrice(long long n, long long shopLevel) {
  // n counts the purchases already made, so the price climbs 500, 600, 800, 1100 for n = 0, 1, 2,
  // 3.
  const long long base = 50 * n * (n + 1) + 500;
  if (shopLevel <= 0) return base;
  // Each shop level takes off 5 percent. Multiplying before dividing keeps the precision, and the
  // integer division rounds down: n = 1 at level 3 gives 600 * 85 / 100 = 510.
  return base * (100 - 5 * shopLevel) / 100;
}

// ------------------------------------------------------------------ the shop

void ClubShop::onLoad() {
  const ConfigData& cfg = client().configData();
  // Icons, names and amounts come from the fixed goods table and are set once here; prices depend
  // on the player and are written in onShow. The layout needs a panel "pnl_buy_<key>" for each key
  // in the table.
  for (const auto& [i, g] : ConfigData::cfg_club_shop) {
    engine::Node* pnl = child("pnl_buy_" + std::to_string(i));
    setItemImg(client(), *ui::child<ui::ImageView>(pnl, "Image_18"), g.itemid, 0, false);
    ui::child<ui::Text>(pnl, "lbl_ug")->setString(fmt::format("{}*{}", shopItemName(cfg, g.itemid), g.num));
    // The init-capture gives the handler its own copy of the key, which must outlive this loop.
    onClick(ui::child<ui::Widget>(pnl, "btn_buy"), [this, i = i] { buy(i); });
  }
  onClick("btn_help", [this] { showHelpPage(client(), "helpClubExchange", this); });
  for (const char* b : {"btn_close", "btn_close2"}) onClick(b, [this] { close(); });
}

void ClubShop::onShow() {
  // Draws from the records kept by the home tab without a request of its own, so they must be
  // reloaded first when a purchase has changed them.
  ClubMember& home = clubMember(client());
  const long long level = ClubInfo::from(home.sysclub).shoplv;
  for (const auto& [i, g] : ConfigData::cfg_club_shop) {
    // "citem<n>" in the membership holds how often goods n were bought, the first input of the
    // price.
    const long long bought = clubNum(home.myclub, ("citem" + std::to_string(i)).c_str());
    ui::child<ui::Text>(child("pnl_buy_" + std::to_string(i)), "lbl_price")
        ->setString(fmt::format("{}공헌", clubShopPrice(bought, level)));
  }
  const ClubMemberInfo m = ClubMemberInfo::from(home.myclub);
  child<ui::Text>("lbl_dkp")->setString(fmt::format("{}/{}", m.score, m.totalscore));
}

// Purchases spend contribution, so the home tab underneath is redrawn from the reloaded records.
void ClubShop::onClose() { clubMember(client()).refreshUI(); }

void ClubShop::buy(int goods) {
  auto it = ConfigData::cfg_club_shop.find(goods);
  if (it == ConfigData::cfg_club_shop.end()) return;
  // The request carries the item id from the table, not the goods number the button knows.
  call<ClubDonated>(
      client(), "clubexchange", util::Json::array({it->second.itemid}), client().shellService().stayToken(),
      clubExchangeResult(),
      [this](const Reply<ClubDonated>& r) {
                      if (!r) {
                        client().messageManager().show(r.text());
                      } else {
                        client().messageManager().show(r->text);
                        Inventory& bag = client().inventory();
                        if (r->itemid > 0) bag.addItem(r->itemid, r->count);
                        bag.setNeedRefresh();
                      }
                      // Whatever the result: the new price and the contribution left.
                      clubMember(client()).reloadInfo([this] {
                        // The dialog may have been closed while the two requests were under way;
                        // then there is nothing to redraw.
                        if (isOpen()) onShow();
                      });
      },
      CallOptions{.failuresToDone = true});
}

// ------------------------------------------------------------------ the skills

void ClubSkill::onLoad() {
  list_ = child<ui::ListView>("list_skill");
  list_->setItemsMargin(8);
  // The row template is loaded once and cloned for each line.
  if (!row_) row_ = client().layouts().load("res/ui/Club_skill_item.json");
  onClick("btn_help", [this] { showHelpPage(client(), "helpClubSkill", this); });
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

void ClubSkill::onShow() {
  const util::Json& myclub = clubMember(client()).myclub;
  const ConfigData& cfg = client().configData();
  // onShow runs again after a skill is learnt, so the old rows must go first or the eight lines
  // would pile up.
  list_->removeAllItems();
  for (int i = 1; i <= 8; ++i) {
    const long long s = clubNum(myclub, ("cskill" + std::to_string(i)).c_str());
    sid[i - 1] = s;
    // The last two digits are the level: 303 gives 3, and 0 means the line was not learnt.
    const long long level = s % 100;
    auto row = row_->clone();
    auto* name = ui::child<ui::Text>(row.get(), "lbl_action");
    auto* info = ui::child<ui::Text>(row.get(), "lbl_actioninfo");
    auto* up = ui::child<ui::Button>(row.get(), "btn_up");
    const ClubSkillRow* r = skillRow(cfg, level == 0 ? i * 100 + 1 : s);
    std::string sname = r ? r->sname : "";
    // Only the unlearnt eighth line gets the note that its effect starts the next day.
    if (level == 0 && i == 8) sname = fmt::format("{} (다음 날 효과적용)", sname);
    name->setString(sname);
    info->setString(r ? r->sinfo : "");
    info->setTextColor(kShopBlue);
    if (level == 0) {
      up->loadTextureNormal("res/ui/button/btn_186.png");
      up->setTitleText("학습");
    } else if (level >= kTopLevel) {
      up->loadTextureNormal("res/ui/button/btn_151.png");
      up->setTitleText("이미 최고 레벨입니다");
    } else {
      up->loadTextureNormal("res/ui/button/btn_151.png");
      up->setTitleText("업그레이드");
    }
    // The handler keeps the learnt id as it was when the row was drawn; the redraw after learning
    // replaces row and handler together.
    if (level < kTopLevel)
      onClick(up, [this, i, s] {
        client().dialogManager().showDialog<ClubSkillYesNo>("ClubSkillYesNo", i - 1, i, s, this);
      });
    list_->pushBackCustomItem(row);
  }
  list_->jumpToTop();
}

void ClubSkillYesNo::onLoad() {
  onClick("btn_up", [this] { learn(); });
  onClick("btn_cancel", [this] { close(); });
}

void ClubSkillYesNo::onShow(int, int ln, long long learntId, ClubSkill* parent) {
  Client& c = client();
  line = ln;
  // A call without a parent keeps the one from an earlier opening, so learn() can still redraw the
  // list.
  if (parent) parent_ = parent;
  const long long offered = learntId == 0 ? ln * 100 + 1 : learntId + 1;
  auto* up = child<ui::Button>("btn_up");
  if (learntId == 0) {
    up->loadTextureNormal("res/ui/button/btn_104.png");
    up->setTitleText("학습");
  } else {
    up->loadTextureNormal("res/ui/button/btn_103.png");
    up->setTitleText("업그레이드");
  }
  const ClubSkillRow* r = skillRow(c.configData(), offered);
  child<ui::Text>("lbl_title")->setString(r ? r->sname : "");
  engine::Node* message = child("pnl_message");
  // Clears the description left from an earlier opening before the new one is added.
  message->removeAllChildren();
  if (!r) return;
  createRichText(c, *message,
                 {c.RTE("  \n", 21, kShopBlue), c.RTE(r->sinfo + "\n", 24, kShopBlue), c.RTE("  \n", 19, kShopGold),
                  c.RTE(fmt::format("소비:공헌{},금화{}", static_cast<long long>(r->score), static_cast<long long>(r->coin)),
                        19, kShopGreen),
                  c.RTE(fmt::format("  학습 필요:아카데미 레벨{}", r->needcslv), 19, kShopViolet)});
}

void ClubSkillYesNo::learn() {
  close();
  // Copied to a local so that the reply redraws the list this request came from, even if parent_
  // is set anew in the meantime.
  ClubSkill* parent = parent_;
  call<ClubNotice>(
      client(), "clubskill", util::Json::array({line}), client().shellService().stayToken(), clubNoticeResult(),
      [this, parent](const Reply<ClubNotice>& r) {
                     client().messageManager().show(r ? r->text : r.text());
                     // clubNoticeResult lets every code through as a success, so testing r alone
                     // would take a refusal for a learnt skill.
                     if (!r || r->code != 1) return;  // a refusal changes nothing
                     clubMember(client()).reloadInfo([parent] {
                       if (parent && parent->isOpen()) parent->onShow();
                     });
      },
      CallOptions{.failuresToDone = true});
}

}  // namespace game
