// The equipment detail text written into a panel: the lines of equip_detail_lines.h as one
// rich text (tag 9999) and, when gems are shown, the row of socket pictures under it
// (tag 9998). Dialogs fit themselves to the returned size.
#pragma once
#include <string>

#include "engine/types.h"
#include "game/data/equip_detail_lines.h"

namespace ui {
class Widget;
}

namespace game {

inline constexpr int kEquipDetailTextTag = 9999;
inline constexpr int kEquipDetailSocketTag = 9998;

// Replaces the panel's previous detail text and socket row. Returns the width and height
// the text takes (the socket row adds 13 + 54 to the height).
engine::Size showEquipDetails(ui::Widget& panel, const ConfigData& cfg, const User& user, const EquipRecord& piece,
                              const EquipDetailOptions& opt, const std::string& font);

}  // namespace game
