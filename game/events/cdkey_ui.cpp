/*
 * Redeems a gift code: the typed or pasted text goes to the server with the platform type, and the
 * decoded reward is put into the bag and told in one message. A refusal leaves the dialog open
 * with the code still in the field.
 */
#include "game/events/cdkey_ui.h"

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/core/platform_bridge.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/edit_box.h"
#include "util/field_table.h"

namespace game {

Decoder<CdKeyReward> cdKeyReply() {
  // Being static, the table is built once and can be used by the lambda without a capture, also
  // after this function has returned.
  static const auto f = util::FieldTable<CdKeyReward>()
                            .field("coin", &CdKeyReward::coin)
                            .field("ug", &CdKeyReward::ug)
                            .field("s1", &CdKeyReward::s1)
                            .field("itemid", &CdKeyReward::itemid)
                            .field("count", &CdKeyReward::count);
  return resultRead<CdKeyReward>([](const util::Json& r) {
    const util::Json& reward = util::at(r, 2);
    // A reward of another shape is raised as an error, so it cannot pass for a reward of all
    // zeros.
    if (!reward.is_object()) throw ReplyShapeError("the reward is not a record");
    return f.read(reward);
  });
}

// Amounts of zero are left out. Coins 500 with two pieces of an item give the coin line and then
// "name*2". An item alone follows directly after the success text, because only coins, ug or s1
// replace that opening.
std::string cdKeyMessage(const ConfigData& cfg, const CdKeyReward& r) {
  std::string m = "수령 성공!";
  if (r.coin != 0 || r.ug != 0 || r.s1 != 0) {
    m = "획득：";
    if (r.coin != 0) m += fmt::format(" 금화{}\n", r.coin);
    if (r.ug != 0) m += fmt::format(" 젬{}\n", r.ug);
    if (r.s1 != 0) m += fmt::format(" 강화석*{}\n", r.s1);
  }
  if (r.count != 0 && r.itemid > 0) {
    const ItemRow* item = cfg.item(static_cast<int>(r.itemid));
    m += fmt::format("{}*{}", item ? item->name : std::string(), r.count);
  }
  return m;
}

void CDkey::onLoad() {
  code_ = child<ui::EditBox>("txt_code");
  code_->setPlaceholderFontColor(colors::PlaceholderGrey);
  code_->setInputMode(ui::EditBox::InputMode::Url);
  code_->setInputFlag(ui::EditBox::InputFlag::InitialCapsSentence);
  code_->setReturnType(ui::EditBox::ReturnType::Done);
  onClick("btn_close", [this] { close(); });
  // Pasting replaces the whole field, not just a selection.
  onClick("btn_paste", [this] { code_->setText(client().platform().getClipText()); });
  onClick("btn_yes", [this] { redeem(); });
}

void CDkey::redeem() {
  Client& c = client();
  const std::string code = code_->getText();
  // An empty code is not sent: the server could only refuse it.
  if (code.empty()) return c.messageManager().show("교환 코드를 입력해주세요.");
  call<CdKeyReward>(c, "getCdKeyGift", util::Json::array({c.platform().platformType, code}), c.aliveToken(),
                    cdKeyReply(), [this](const Reply<CdKeyReward>& r) {
                      // The client is fetched before close(), and everything after it works
                      // through this reference and not through the dialog.
                      Client& cl = client();
                      if (!r) return cl.messageManager().show(r.text());
                      close();
                      Inventory& bag = cl.inventory();
                      // s1 is not added to the bag here; the bag is only marked for a refresh.
                      if (r->s1 != 0) bag.setNeedRefresh();
                      if (r->count != 0 && r->itemid > 0) {
                        bag.addItem(static_cast<int>(r->itemid), r->count);
                        bag.setNeedRefresh();
                      }
                      cl.messageManager().show(cdKeyMessage(cl.configData(), *r));
                      // No coins or gems are added by this handler, which leaves them to this last
                      // call.
                      cl.shellService().loadUinfo();
                    });
}

}  // namespace game
