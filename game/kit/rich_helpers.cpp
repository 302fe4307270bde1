/*
 * Builds rich text boxes, loads pictures and starts sheet animations for the screens. The three
 * createRichText variants fill a box through newRichText, which adds the elements one by one with
 * appendRichElement, then place it and add it to the parent; they differ in wrapping and position.
 * Both texture loaders first put the path through usablePicture, so a refused or missing file
 * leaves the widget as it was.
 */
#include "game/kit/rich_helpers.h"

#include <algorithm>

#include "engine/sprite_frames.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "platform/file_utils.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/rich_text.h"
#include "util/log.h"

namespace game {

void appendRichElement(Client& client, ui::RichText& rich, const RichElement& e) {
  rich.pushBackElement(ui::RichElementText::create(e.tag, e.color, e.opacity, e.text,
                                                   e.font.empty() ? client.config().font : e.font, e.size));
}

std::shared_ptr<ui::RichText> newRichText(Client& client, const RichMessage& elements, float wrapWidth) {
  auto rich = ui::RichText::create();
  rich->setTouchEnabled(false);
  // A width of 0 skips this block and the text stays unwrapped. A parent of width 0 therefore
  // gives an unwrapped box in createRichText and createRichText2 too.
  if (wrapWidth > 0) {
    rich->ignoreContentAdaptWithSize(false);
    rich->setContentSize({wrapWidth, 0});
  }
  for (const auto& e : elements) appendRichElement(client, *rich, e);
  return rich;
}

engine::Size layoutRichText(engine::Node& node) {
  if (auto* rich = dynamic_cast<ui::RichText*>(&node)) {
    rich->formatText();
    return rich->getContentSize();
  }
  return node.getContentSize();
}

std::string richTextPlain(const engine::Node& node) {
  std::string out;
  // A node of another kind gives an empty string, and elements that are not text are skipped.
  if (auto* rich = dynamic_cast<const ui::RichText*>(&node))
    for (const auto& e : rich->getElements())
      if (auto* t = dynamic_cast<const ui::RichElementText*>(e.get())) out += t->text;
  return out;
}

std::shared_ptr<ui::RichText> createRichText(Client& client, engine::Node& parent,
                                             const RichMessage& elements) {
  const engine::Size ps = parent.getContentSize();
  auto rich = newRichText(client, elements, ps.width);
  rich->setAnchorPoint({0, 1});
  rich->setPosition(0, ps.height);
  parent.addChild(rich);
  return rich;
}

std::shared_ptr<ui::RichText> createRichText2(Client& client, engine::Node& parent,
                                              const RichMessage& elements) {
  const engine::Size ps = parent.getContentSize();
  auto rich = newRichText(client, elements, ps.width);
  rich->setAnchorPoint({0.5f, 0.5f});
  // With the centre as anchor and y at 0, half of the box lies below the parent's bottom edge. A
  // parent 200 wide puts the centre at x = 140.
  rich->setPosition(ps.width / 2 + 40, 0);
  parent.addChild(rich);
  return rich;
}

std::shared_ptr<ui::RichText> createRichText3(Client& client, engine::Node& parent,
                                              const RichMessage& elements) {
  const engine::Size ps = parent.getContentSize();
  auto rich = newRichText(client, elements, 0);
  rich->setAnchorPoint({0.5f, 0.5f});
  rich->setPosition(ps.width / 2, ps.height / 2);
  parent.addChild(rich);
  return rich;
}

engine::Label::Ptr createLabel(const std::string& text, float fontSize) {
  return engine::Label::create(text, fontSize);
}

bool isResourcePicturePath(const std::string& path) {
  // Searching from position 0 tests the prefix alone: res/ui/a.png passes it, /res/ui/a.png does
  // not.
  return path.rfind("res/", 0) == 0 && platform::isSafeRelativePath(path);
}

namespace {

bool usablePicture(Client& client, const std::string& path) {
  // Comes before the resource lookup, so a path outside the folders is not searched for. A refusal
  // is logged on each call, unlike a missing file.
  if (!isResourcePicturePath(path)) {
    util::logLine("Texture file " + util::cutForLog(path) +
                  " refused: not a path inside the resource folders");
    return false;
  }
  // Looked up once per path, and a missing one logged once.
  bool first = false;
  if (!client.resourceExists(path, &first)) {
    if (first) util::logLine("Texture file " + path + " does not exist");
    return false;
  }
  return true;
}

}  // namespace

void loadExternalTexture(Client& client, ui::ImageView& image, const std::string& path) {
  if (usablePicture(client, path)) image.loadTexture(path);
}

void loadExternalTextureNormal(Client& client, ui::Button& button, const std::string& path) {
  if (usablePicture(client, path)) button.loadTextureNormal(path);
}

void setVisible(ui::Widget& widget, bool on) { ui::setVisible(&widget, on); }
void shownOnly(ui::Widget& widget, bool on) { widget.setVisible(on); }

engine::Sprite::Ptr createAnimation(Client& client, const std::string& sheet, const std::string& texture,
                                    const std::string& frameFormat, int frameCount, double fps,
                                    std::optional<engine::Vec2> anchor, std::optional<float> scale,
                                    int repeat) {
  engine::SpriteFrameCache& cache = client.spriteFrames();
  // The sheet must be in the cache before createSprite and makeAnimation look its frames up by
  // name.
  cache.addSpriteFramesWithFile(sheet, texture);
  auto sprite = cache.createSprite(engine::formatFrameName(frameFormat, 1));
  if (anchor) sprite->setAnchorPoint(*anchor);
  if (scale) sprite->setScale(*scale);
  sprite->setPosition(0, 0);
  // Additive blending adds the sprite's colours to what lies behind it, so black parts of a frame
  // do not show.
  sprite->setBlendMode(engine::BlendMode::Additive);
  sprite->runAction(
      engine::animateFrames(engine::makeAnimation(cache, frameFormat, 1, frameCount, fps), repeat));
  return sprite;
}

// The smaller ratio makes both sides fit and keeps the proportions: a 200 x 100 glow in an 80 x 80
// slot gets min(0.4, 0.8) = 0.4 and shows at 80 x 40. A glow smaller than its slot is enlarged.
// The result replaces a scale set earlier, for example by createAnimation.
void fitGlowTo(engine::Node& glow, engine::Size slot) {
  const engine::Size own = glow.getContentSize();
  // Avoids a division by zero; an empty glow or slot leaves the scale unchanged.
  if (own.width <= 0 || own.height <= 0 || slot.width <= 0 || slot.height <= 0) return;
  glow.setScale(std::min(slot.width / own.width, slot.height / own.height));
}

}  // namespace game
