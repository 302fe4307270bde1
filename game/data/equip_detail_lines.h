// The text of the equipment detail: name, job restriction, score, main and extra properties,
// mythic block, enchantment, set block and gems, as rich-text elements. Computed here without
// any widget so the rules can be tested alone; equip_detail.h writes them into a panel.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/user.h"

namespace game {

// One rich-text element; its text carries its own line break.
struct DetailLine {
  std::string text;
  int size = 20;
  colors::Rgb color;
  bool operator==(const DetailLine&) const = default;
};

// One picture of the socket row under the text.
struct SocketPicture {
  float x = 0;          // left edge in the row, 73 per socket
  std::string frame;    // "res/ui/images/img_36.png" empty, "img_39.png" with a gem
  std::string gem;      // "res/item/<gem id>.png", centred at (53, 53) on the frame; "" empty
};

struct EquipDetailOptions {
  std::optional<int> wholeBody;  // whole-body enhancement level of the set the piece is worn in
  bool showGems = false;         // list the socketed gems and draw the socket row
  bool gemsInline = false;       // attribute lines without their gem, the gem in brackets
  int showSet = 0;               // 1 shows the set block of a set piece
  const std::map<int, EquipRecord>* otherSet = nullptr;  // another player's worn set by slot
};

struct EquipDetailText {
  std::vector<DetailLine> lines;
  bool socketRow = false;  // drawn when gems are shown and the piece has sockets
  std::vector<SocketPicture> sockets;
};

// The socket row sits 13 below the text and is 54 high (pictures at half size).
inline constexpr float kSocketRowGap = 13;
inline constexpr float kSocketRowHeight = 54;
inline constexpr float kSocketSpacing = 73;
inline constexpr float kSocketScale = 0.5f;

EquipDetailText buildEquipDetailLines(const ConfigData& cfg, const User& user, const EquipRecord& piece,
                                      const EquipDetailOptions& opt = {});

// The height the detail takes, given the measured height of its text.
inline float equipDetailHeight(const EquipDetailText& t, float textHeight) {
  return t.socketRow ? textHeight + kSocketRowHeight + kSocketRowGap : textHeight;
}

}  // namespace game
