// One element of a rich text: the unit of every message, alert, dialog and
// log text. Data only; the widgets are built from it where it is shown.
#pragma once
#include <string>
#include <vector>

#include "engine/types.h"
#include "game/data/colors.h"

namespace game {

struct RichElement {
  int tag = 1;
  engine::Color3 color = colors::Black;
  unsigned char opacity = 255;
  std::string text;
  std::string font;
  float size = 25;
};

// A message: one element or several, shown in list order as one text.
using RichMessage = std::vector<RichElement>;

inline constexpr engine::Color3 kBlack = colors::Black;
inline constexpr engine::Color3 kWhiteText = colors::White;
inline constexpr engine::Color3 kGreenText = colors::Green;

// The element builder with the game font given explicitly; Client::RTE fills
// in the configured font.
RichElement makeRTE(std::string text, std::string font, float size = 25, engine::Color3 color = kBlack);

}  // namespace game
