// The game's named colours, each written once: a screen that names one by
// its role (a heading, a VIP note) refers to the constant here. The first
// group is also reached by name (skill grades name them in
// cfg_skillUpgrade_color); the four ending in E are the quality colours 1 to 4.
#pragma once
#include <string_view>

#include "engine/types.h"

namespace game::colors {

using Rgb = engine::Color3;

inline constexpr Rgb White{255, 255, 255};
inline constexpr Rgb White1{204, 204, 204};
inline constexpr Rgb WhiteE{153, 153, 153};
inline constexpr Rgb Green{0, 255, 0};
inline constexpr Rgb GreenE{19, 255, 19};
inline constexpr Rgb Blue{0, 0, 225};
inline constexpr Rgb Blue2{0, 102, 255};
inline constexpr Rgb Blue3{0, 191, 255};
inline constexpr Rgb BlueE{0, 153, 255};
inline constexpr Rgb Purple{255, 0, 255};
inline constexpr Rgb Purple2{153, 0, 255};
inline constexpr Rgb PurpleE{255, 51, 255};
inline constexpr Rgb Orange{255, 151, 0};
inline constexpr Rgb OrangeE{255, 204, 0};
inline constexpr Rgb Gold{255, 215, 0};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb RedE = Red;
inline constexpr Rgb Yellow{255, 252, 180};
inline constexpr Rgb Black{0, 0, 0};

// Colours that several screens use, each under its own role name.
inline constexpr Rgb Grey{128, 128, 128};
inline constexpr Rgb DarkGreen{0, 183, 0};
inline constexpr Rgb LightViolet{234, 133, 234};
inline constexpr Rgb DullPurple{152, 84, 162};

// Colours of single screens, each under the role or look it is named for there.
inline constexpr Rgb Amber{250, 200, 3};
inline constexpr Rgb BrightGreen{0, 255, 51};
inline constexpr Rgb Brown{139, 69, 19};
inline constexpr Rgb Cyan{0, 204, 255};
inline constexpr Rgb DarkRed{153, 0, 0};
inline constexpr Rgb DeepOrange{255, 128, 0};
inline constexpr Rgb DeepPurple{192, 0, 192};
inline constexpr Rgb DullViolet{188, 128, 200};
inline constexpr Rgb GemViolet{245, 3, 247};
inline constexpr Rgb GrassGreen{40, 132, 0};
inline constexpr Rgb GuildGold{255, 205, 0};
inline constexpr Rgb GuildGreen{1, 232, 58};
inline constexpr Rgb HotPink{255, 0, 216};
inline constexpr Rgb Lavender{153, 102, 204};
inline constexpr Rgb Leaf{0, 232, 58};
inline constexpr Rgb LightBlue{173, 216, 230};
inline constexpr Rgb LightGrey{207, 207, 207};
inline constexpr Rgb LightPink{255, 153, 255};
inline constexpr Rgb LimeGreen{0, 255, 38};
inline constexpr Rgb Maroon{155, 0, 0};
inline constexpr Rgb Mauve{173, 142, 185};
inline constexpr Rgb Mustard{209, 201, 1};
inline constexpr Rgb NameGold{255, 192, 92};
inline constexpr Rgb Olive{85, 104, 74};
inline constexpr Rgb Orchid{217, 78, 217};
inline constexpr Rgb PaleGreen{152, 251, 152};
inline constexpr Rgb Pink{255, 96, 253};
inline constexpr Rgb PlaceholderGrey{137, 138, 138};
inline constexpr Rgb PureYellow{255, 255, 0};
inline constexpr Rgb RefusalRed{225, 0, 0};
inline constexpr Rgb Sienna{160, 82, 45};
inline constexpr Rgb SkyCyan{0, 216, 255};
inline constexpr Rgb SoftRed{255, 38, 38};
inline constexpr Rgb SpringGreen{51, 255, 102};
inline constexpr Rgb SteelBlue{69, 183, 212};
inline constexpr Rgb Teal{0, 225, 225};
inline constexpr Rgb Violet{226, 62, 255};

// The constant of that name; White for a name that is not one of them.
Rgb byName(std::string_view name);
// The colour of a skill grade: cfg_skillUpgrade_color for grades 1-5, White for grade 0.
Rgb skillGradeColor(int grade);

}  // namespace game::colors
