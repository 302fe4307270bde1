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

// The constant of that name; White for a name that is not one of them.
Rgb byName(std::string_view name);
// The colour of a skill grade: cfg_skillUpgrade_color for grades 1-5, White for grade 0.
Rgb skillGradeColor(int grade);

}  // namespace game::colors
