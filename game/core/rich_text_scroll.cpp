/*
 * Builds a voice line's bubble from a stretched background, a length label and a speaker picture,
 * all placed from the clip's clamped length.
 */
#include "game/core/rich_text_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/drawables.h"

namespace game {

engine::Node::Ptr getSayIcon(double seconds, int played, int picture) {
  // A clip of 3.2 seconds gives 4 and a width of 115; anything above 20 seconds stays at 195.
  int n = std::min(static_cast<int>(std::ceil(seconds)), 20);
  if (n < 0) n = 0;
  const float width = 95.0f + 5.0f * static_cast<float>(n);
  auto bubble = engine::Node::create();
  bubble->setAnchorPoint({0, 0});
  bubble->setContentSize({width, 38});

  auto back = engine::Scale9Sprite::create(played == 1 ? "res/ui/images/img_326_01.png" : "res/ui/images/img_325_01.png",
                                           engine::Rect(40, 17, 1, 1));
  back->setAnchorPoint({0, 0});
  back->setPosition(0, 0);
  back->setContentSize({width, 38});
  bubble->addChild(back);

  auto length = engine::Label::create(std::to_string(n) + "'", 25);
  length->setAnchorPoint({1, 0});
  length->setAlignment(engine::TextHAlign::Right);
  // The anchor is the label's right edge, which keeps it 20 units from the bubble's end at every
  // length.
  length->setPosition(75.0f + 5.0f * static_cast<float>(n), 5);
  length->setTextColor(played == 1 ? engine::Color3(104, 104, 104) : engine::Color3(255, 255, 255));
  bubble->addChild(length);

  // The picture number counts from zero here: 0 picks the file ending in 01.
  auto speaker = engine::Sprite::create((played == 1 ? "res/ui/images/img_326_0" : "res/ui/images/img_325_0") +
                                        std::to_string(picture + 1) + ".png");
  speaker->setAnchorPoint({0, 0});
  speaker->setPosition(5, 0);
  bubble->addChild(speaker);
  return bubble;
}

}  // namespace game
