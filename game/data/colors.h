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
inline constexpr Rgb PureBlue{0, 0, 255};
// The combat-power line of the player and partner cards; the busy server's mark on the login screen.
inline constexpr Rgb PowerOrange{255, 153, 0};
// A stat's value on the player and partner cards.
inline constexpr Rgb StatGreen{108, 180, 120};
// Grade 0 pieces and plain titles.
inline constexpr Rgb DimGrey{99, 99, 99};

// Colours of single screens, each under the role or look it is named for there.
inline constexpr Rgb Amber{250, 200, 3};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb BrightGreen{0, 255, 51};
inline constexpr Rgb Brown{139, 69, 19};
inline constexpr Rgb ChoiceMint{0, 255, 153};
inline constexpr Rgb ChoicePink{255, 105, 255};
inline constexpr Rgb ClaimableBlue{30, 144, 255};
inline constexpr Rgb ClaimedGreen{46, 139, 87};
inline constexpr Rgb Cyan{0, 204, 255};
inline constexpr Rgb DarkBrown{77, 47, 18};
inline constexpr Rgb DarkRed{153, 0, 0};
inline constexpr Rgb DeepOrange{255, 128, 0};
inline constexpr Rgb DeepPurple{192, 0, 192};
inline constexpr Rgb DullViolet{188, 128, 200};
inline constexpr Rgb EarningViolet{196, 55, 221};
inline constexpr Rgb Emerald{10, 156, 56};
inline constexpr Rgb GemGreen{0, 255, 33};
inline constexpr Rgb GemViolet{245, 3, 247};
inline constexpr Rgb GrassGreen{40, 132, 0};
inline constexpr Rgb GuildGold{255, 205, 0};
inline constexpr Rgb GuildGreen{1, 232, 58};
inline constexpr Rgb HotPink{255, 0, 216};
inline constexpr Rgb InkBrown{111, 40, 20};
inline constexpr Rgb Lavender{153, 102, 204};
inline constexpr Rgb Leaf{0, 232, 58};
inline constexpr Rgb LightBlue{173, 216, 230};
inline constexpr Rgb LightGrey{207, 207, 207};
inline constexpr Rgb LightPink{255, 153, 255};
inline constexpr Rgb LimeGreen{0, 255, 38};
inline constexpr Rgb LongAwayGrey{135, 135, 135};
inline constexpr Rgb Maroon{155, 0, 0};
inline constexpr Rgb Mauve{173, 142, 185};
inline constexpr Rgb Mustard{209, 201, 1};
inline constexpr Rgb NameGold{255, 192, 92};
inline constexpr Rgb NoteOrange{255, 127, 0};
inline constexpr Rgb OfflineGrey{105, 105, 105};
inline constexpr Rgb Olive{85, 104, 74};
inline constexpr Rgb OnlineGreen{0, 204, 0};
inline constexpr Rgb OpenedGreen{3, 240, 4};
inline constexpr Rgb Orchid{217, 78, 217};
inline constexpr Rgb PaleGold{255, 225, 144};
inline constexpr Rgb PaleGreen{152, 251, 152};
inline constexpr Rgb PalePink{255, 225, 255};
inline constexpr Rgb Pink{255, 96, 253};
inline constexpr Rgb PlaceholderGrey{137, 138, 138};
inline constexpr Rgb PlayedGrey{104, 104, 104};
inline constexpr Rgb PureYellow{255, 255, 0};
inline constexpr Rgb RefusalRed{225, 0, 0};
inline constexpr Rgb Sienna{160, 82, 45};
inline constexpr Rgb SkyCyan{0, 216, 255};
inline constexpr Rgb SoftRed{255, 38, 38};
inline constexpr Rgb SpringGreen{51, 255, 102};
inline constexpr Rgb SteelBlue{69, 183, 212};
inline constexpr Rgb Sunflower{255, 204, 51};
inline constexpr Rgb Teal{0, 225, 225};
inline constexpr Rgb UnopenedBlue{5, 179, 233};
inline constexpr Rgb Violet{226, 62, 255};
inline constexpr Rgb WarningGold{251, 205, 94};

// The title tips by title type (2, 3, 4).
inline constexpr Rgb TitleTipBlue{95, 215, 245};
inline constexpr Rgb TitleTipViolet{190, 146, 241};
inline constexpr Rgb TitleTipYellow{204, 204, 0};
// The ten-spin lines of the roulette, by the item won.
inline constexpr Rgb RouletteTeal{58, 205, 169};
inline constexpr Rgb RouletteBlue{19, 160, 236};
inline constexpr Rgb RouletteYellow{247, 228, 9};
inline constexpr Rgb RoulettePink{252, 88, 248};
// The grade names in the help's page on equipment (the mythic grade shares the legendary one's).
inline constexpr Rgb HelpGradeWhite{96, 96, 96};
inline constexpr Rgb HelpGradeGreen{71, 179, 56};
inline constexpr Rgb HelpGradeBlue{0, 125, 247};
inline constexpr Rgb HelpGradePurple{184, 0, 239};
inline constexpr Rgb HelpGradeOrange{227, 144, 60};

// The constant of that name; White for a name that is not one of them.
Rgb byName(std::string_view name);
// The colour of a skill grade: cfg_skillUpgrade_color for grades 1-5, White for grade 0.
Rgb skillGradeColor(int grade);

}  // namespace game::colors
