// Icons of equipment, items and players drawn into an existing frame widget (an image with a
// child image named "item"), with their marks: level, enhancement, absorption stars, mythic
// glow, gem sockets, lock, count and name. What to show is computed first (the *IconSpec
// functions, no widgets), then applied to the frame; each kind of mark is one named child of
// the frame that a later call finds again and updates, hides or removes.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace ui {
class ImageView;
}

namespace game {

class Client;

// A looping frame animation centred on the frame.
struct GlowSpec {
  std::string plist;    // "res/effects/main-equip.plist"
  std::string pattern;  // "_%03d.png"
  int frames = 0;
  double fps = 12;
  float scale = 1;
  bool operator==(const GlowSpec&) const = default;
};
GlowSpec mythicGlow();      // main-equip, 25 frames, scale 0.9 (also the rune glow)
GlowSpec dualMythicGlow();  // main-equip3 "adv3_%03d.png", 30 frames, scale 1.1

struct SocketMark {
  float x = 0;      // from the strip's centre, 18 px apart
  std::string gem;  // "res/ui/icon/icon_<28 + kind>.png" on a filled socket, "" when empty
};

struct EquipIconSpec {
  std::string frame;  // frame picture
  std::string icon;   // picture of the child "item"
  bool hasEquip = false;
  std::string level;                 // "Lv5"
  std::string enhance;               // "+7"; empty hides the mark
  bool touchAbsorb = false;          // only mode "tunshi" sets or hides the absorption stars
  std::string absorb;                // "3성"; empty hides it
  std::vector<GlowSpec> glows;       // none, the mythic glow, or both for a dual mythic piece
  std::vector<SocketMark> sockets;   // empty removes the strip
  bool lock = false;
};
EquipIconSpec equipIconSpec(const ConfigData& cfg, const EquipRecord* piece, bool emptyIcon = false,
                            std::string_view mode = "");

struct ItemIconSpec {
  std::string frame;
  std::string icon;
  bool empty = false;        // item id 0: name, count and glow removed
  bool runeGlow = false;     // a rune of grade 4 or more
  bool isRune = false;       // the rune glow is kept (shown or hidden) only for runes
  std::string count;         // "x5"; empty removes the mark
  std::string name;          // empty removes the mark
};
ItemIconSpec itemIconSpec(const ConfigData& cfg, int itemId, double count, bool nameFlag = true,
                          std::optional<int> grade = std::nullopt);

struct UserIconSpec {
  std::string head;
  std::string name;
  std::string level;  // "Lv.42"
};
// From a player summary with ujob, sex, senior, uname and ulv.
UserIconSpec userIconSpec(const util::Json& player);

// What drawing needs from outside: the animation maker (sprite sheets are the engine's) and
// the existence test of the guarded picture loader.
struct IconEnv {
  std::function<engine::Node::Ptr(const GlowSpec&)> makeGlow;  // empty: no glows drawn
  std::function<bool(const std::string&)> exists;             // empty: every picture exists
};

// Names of the marks among the frame's children.
namespace iconmark {
inline constexpr const char* kItem = "item";
inline constexpr const char* kLevel = "lv";
inline constexpr const char* kEnhance = "uplv";
inline constexpr const char* kAbsorb = "advlv";
inline constexpr const char* kGlow = "glow";
inline constexpr const char* kGlow2 = "glow2";
inline constexpr const char* kSockets = "sockets";
inline constexpr const char* kLock = "lock";
inline constexpr const char* kCount = "count";
inline constexpr const char* kName = "name";
inline constexpr const char* kRuneGlow = "runeglow";
inline constexpr const char* kUserName = "uname";
inline constexpr const char* kUserLevel = "ulv";
}  // namespace iconmark

// The client's icon settings: its static tables' sprite sheets for the glows and its file
// search for the guarded pictures.
IconEnv iconEnvOf(Client& client);

// How every screen draws an icon: with the client's tables and icon settings, so that no
// frame goes without its glow or its file check.
void setEquipImg(Client& client, ui::ImageView& frame, const EquipRecord* piece, bool emptyIcon,
                 std::string_view mode);
void setItemImg(Client& client, ui::ImageView& frame, int itemId, double count, bool nameFlag = true,
                std::optional<int> grade = std::nullopt);
void setUserItemImg(Client& client, ui::ImageView& frame, const util::Json& player);

// The same, with the tables and settings given: what the client's forms above call.
void setEquipImg(ui::ImageView& frame, const ConfigData& cfg, const EquipRecord* piece, bool emptyIcon,
                 std::string_view mode, const IconEnv& env);
void setItemImg(ui::ImageView& frame, const ConfigData& cfg, int itemId, double count, bool nameFlag,
                std::optional<int> grade, const IconEnv& env);
void setUserItemImg(ui::ImageView& frame, const util::Json& player, const IconEnv& env);

}  // namespace game
