/*
 * Writes an item's details into a panel as one rich text hung from the top left corner, with an
 * optional row of sockets below. It clears what an earlier call left, found by tag, then lays out
 * the text, measures it and uses that height to place the row. The returned size lets the caller
 * fit its dialog.
 */
#include "game/kit/equip_detail.h"

#include "ui/image_view.h"
#include "ui/rich_text.h"
#include "ui/widget.h"

namespace game {

engine::Size showEquipDetails(ui::Widget& panel, const ConfigData& cfg, const User& user, const EquipRecord& piece,
                              const EquipDetailOptions& opt, const std::string& font) {
  while (panel.getChildByTag(kEquipDetailTextTag)) panel.removeChildByTag(kEquipDetailTextTag);
  while (panel.getChildByTag(kEquipDetailSocketTag)) panel.removeChildByTag(kEquipDetailSocketTag);

  EquipDetailText d = buildEquipDetailLines(cfg, user, piece, opt);
  const engine::Size box = panel.getContentSize();

  auto rich = ui::RichText::create();
  rich->setTouchEnabled(false);
  rich->ignoreContentAdaptWithSize(false);
  rich->setContentSize(box);
  rich->setAnchorPoint({0, 1});
  rich->setPosition(0, box.height);
  for (const auto& line : d.lines) {
    rich->pushBackElement(ui::RichElementText::create(1, line.color, 255, line.text, font, static_cast<float>(line.size)));
  }
  // The layout must be done before the size is read below, since both the row's position and the
  // returned height depend on it.
  rich->formatText();
  panel.addChild(rich, 100, kEquipDetailTextTag);  // above the panel's own content

  engine::Size text = rich->getVirtualRendererSize();
  if (!d.socketRow) return text;

  auto row = engine::Node::create();
  row->setAnchorPoint({0, 1});
  // Y grows upward, so the text height is taken off the top: box 400 and text 250 put the row at
  // 150 less the gap.
  row->setPosition(0, box.height - text.height - kSocketRowGap);
  for (const auto& s : d.sockets) {
    auto frame = ui::ImageView::create(s.frame);
    frame->setAnchorPoint({0, 1});
    frame->setPosition(s.x, 0);
    frame->setScale(kSocketScale);
    if (!s.gem.empty()) {
      auto gem = ui::ImageView::create(s.gem);
      // Given in the frame's own unscaled space; as a child, the gem shrinks with the frame.
      gem->setPosition(53, 53);
      frame->addChild(gem);
    }
    row->addChild(frame);
  }
  panel.addChild(row, 100, kEquipDetailSocketTag);
  return {text.width, equipDetailHeight(d, text.height)};
}

}  // namespace game
