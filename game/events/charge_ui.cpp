/*
 * Shows the charge dialogs: six purchase rows, a line with the way to the next VIP level, and a
 * field for a free amount. The VIP progress is computed by vipLine apart from any widget, and
 * drawVipLine puts it on screen. Purchases are handed to the platform bridge, whose second
 * argument differs between the first row, the other rows and the free amount.
 */
#include "game/events/charge_ui.h"
#include "game/data/colors.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/client.h"
#include "game/core/platform_bridge.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/layout.h"
#include "ui/loading_bar.h"
#include "ui/rich_text.h"
#include "ui/text.h"
#include "util/json.h"

namespace game {
namespace {

constexpr engine::Color3 kGold = colors::OrangeE;
constexpr engine::Color3 kGreen = colors::Green;
constexpr const char* kTopVip = "이미 VIP 최고 등급입니다.";

}  // namespace

// The bar covers the stretch between two levels, not the total paid. With levels at 100 and 300
// and 150 paid, the text asks for 150 more and the bar stands at 25. A missing row counts as a pay
// of 0.
VipLine vipLine(const ConfigData& cfg, int vip, double vippay) {
  VipLine l;
  if (vip < cfg.cfg_vip_max) {
    const VipRow* cur = cfg.vipRow(vip);
    const VipRow* next = cfg.vipRow(vip + 1);
    const double curPay = cur ? cur->pay : 0, nextPay = next ? next->pay : 0;
    l.text = fmt::format("{}젬 구매 시 VIP{}", util::numText(nextPay - vippay), vip + 1);
    // Two levels of the same pay leave nothing to fill: the bar shows full.
    l.percent = nextPay > curPay ? static_cast<float>((vippay - curPay) * 100 / (nextPay - curPay)) : 100.f;
    // A total below the current level's pay would give a negative share, and one above the next
    // level's more than 100.
    l.percent = std::clamp(l.percent, 0.f, 100.f);
    l.now = fmt::format("V{}", vip);
    l.next = fmt::format("V{}", vip + 1);
  } else {
    l.text = kTopVip;
    l.percent = 100;
    l.now = l.next = fmt::format("V{}", vip);
  }
  return l;
}

void drawVipLine(Client& c, ui::Widget& panel, ui::LoadingBar& bar, ui::Text& now, ui::Text& next) {
  const User& u = c.user();
  const ConfigData& cfg = c.configData();
  const VipLine l = vipLine(cfg, u.vip, u.vippay);
  // The panel is filled anew at each showing, so the old text has to go first or the two would
  // overlap.
  panel.removeAllChildren(true);
  RichMessage m;
  if (u.vip < cfg.cfg_vip_max) {
    const VipRow* nextRow = cfg.vipRow(u.vip + 1);
    const double nextPay = nextRow ? nextRow->pay : 0;
    // The same sentence as the text of vipLine, built again in parts because each part has its own
    // colour. A change of wording has to be made in both places.
    m = {c.RTE("", 20, kWhiteText), c.RTE(fmt::format("{}젬", util::numText(nextPay - u.vippay)), 20, kGold),
         c.RTE(" 구매 시 ", 20, kWhiteText), c.RTE(fmt::format("VIP{}", u.vip + 1), 20, kGreen)};
  } else {
    m = {c.RTE(kTopVip, 20, kWhiteText)};
  }
  createRichText3(c, panel, m);
  bar.setPercent(l.percent);
  now.setString(l.now);
  next.setString(l.next);
}

// Row 1 is named as the monthly card whatever its table entry says. For the rest, 60 gems with a
// bonus of 6 read "60+6", and without a bonus just "60".
std::string chargeGemsText(int row, const UgPrice& p) {
  if (row == 1) return "월간 카드";
  return p.bonus > 0 ? fmt::format("{}+{}", p.gems, p.bonus) : std::to_string(p.gems);
}

void Charge::onLoad() {
  Client& c = client();
  onClick("btn_close", [this] { close(); });
  onClick("btn_vip", [this] {
    close();
    client().dialogManager().showDialog("Vip");
  });
  child("btn_back")->setVisible(false);
  const auto& table =
      c.targetPlatform == TargetPlatform::Android ? ConfigData::cfg_ug_price : ConfigData::cfg_ug_price_ios;
  for (int i = 1; i <= 6; ++i) {
    auto* row = child(fmt::format("pnl_buy_{}", i));
    auto it = table.find(i);
    // A row missing from the table keeps its layout text and gets no purchase handler.
    if (it == table.end()) continue;
    child<ui::Text>(row, "lbl_price")->setString(fmt::format("₩{}", it->second.price));
    child<ui::Text>(row, "lbl_ug")->setString(chargeGemsText(i, it->second));
    onClick(child<ui::Button>(row, "btn_buy"), [this, i] {
      if (i == 1) client().platform().buyItem(1, 2);
      else client().platform().buyItem(i, 1);
      // The redraw follows as soon as buyItem returns, so it shows the player's data as it stands
      // at that moment.
      onShow();
    });
  }
}

void Charge::onShow() {
  Client& c = client();
  child("btn_chargelarge")->setVisible(false);
  drawVipLine(c, *child("pnl_info1"), *child<ui::LoadingBar>("expbar"), *child<ui::Text>("bmf_vip_now"),
              *child<ui::Text>("bmf_vip_next"));
  // The mark appears on rows 2 to 6 while paygift is 0, and never on the first row.
  for (int i = 1; i <= 6; ++i)
    child(child(fmt::format("pnl_buy_{}", i)), "Image_25")->setVisible(i > 1 && c.user().paygift == 0);
}

void ChargeLarge::onLoad() {
  onClick("btn_cancel", [this] { close(); });
  amount_ = child<ui::EditBox>("txt_amount");
  amount_->setPlaceholderFontColor(colors::Green);
  amount_->setInputMode(ui::EditBox::InputMode::Numeric);
  amount_->setReturnType(ui::EditBox::ReturnType::Done);
  onClick("btn_yes", [this] {
    const std::string& text = amount_->getText();
    long long amount = 0;
    // Digits only, so signs, spaces and points are refused. The limit of eight digits keeps the
    // value at 99,999,999 or less, which both stoll and the later cast to int can hold.
    bool number = !text.empty() && text.find_first_not_of("0123456789") == std::string::npos && text.size() <= 8;
    if (number) amount = std::stoll(text);
    // The short circuit covers the cases where nothing was parsed. An amount of 1999 is refused
    // with the same message, and 2000 is the smallest accepted.
    if (!number || amount < 2000) return client().messageManager().show("정확한 수량을 입력해주세요");
    client().platform().buyItem(static_cast<int>(amount), 3);
  });
}

}  // namespace game
