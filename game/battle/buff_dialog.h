// The list of the player's timed bonuses "Buff" ("res/ui/buff.json", rows
// from "res/ui/buff_item.json"): name, property and value, icon and the time
// left at the opening (no countdown).
#pragma once
#include <memory>

#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class ListView;
class Widget;
}  // namespace ui

namespace game {

class BuffDialog final : public DialogBase {
 public:
  BuffDialog() : DialogBase("res/ui/buff.json") {}
  using DialogModule::onShow;
  void onShow(const util::Json& buffs);
  void setItemInfo(ui::Widget& row, const util::Json& buff);
  using DialogBase::close;
  // The rich text of one bonus (for tests).
  RichMessage infoText(const util::Json& buff) const;
  std::string timeText(const util::Json& buff) const;

  util::Json buffInfo;
  ui::ListView* buffList = nullptr;

 private:
  void onLoad() override;
  std::shared_ptr<ui::Widget> row_;
};

}  // namespace game
