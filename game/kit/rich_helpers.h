// Small building blocks the screens share: boxes of rich text made from a
// list of elements, plain text labels, picture loading that tolerates a
// missing file, a switch that hides a widget and stops its touches together,
// and frame animations from sprite sheets. None of them keeps state.
#pragma once
#include <optional>
#include <string>

#include "engine/drawables.h"
#include "engine/node.h"
#include "game/core/rich_element.h"

namespace ui {
class Widget;
class ImageView;
class Button;
class RichText;
}  // namespace ui

namespace game {

class Client;

// A rich text of the elements in list order; the configured game font stands
// in for an element without one. wrapWidth 0: natural size (no wrapping).
std::shared_ptr<ui::RichText> newRichText(Client& client, const RichMessage& elements, float wrapWidth);
// Appends one element at the end.
void appendRichElement(Client& client, ui::RichText& richText, const RichElement& e);
// Lays the text out now and gives its size.
engine::Size layoutRichText(engine::Node& richText);
// The texts of its elements joined (for logs and tests).
std::string richTextPlain(const engine::Node& richText);

// As large as the parent (wrapping at its width), top-left at the parent's top-left.
std::shared_ptr<ui::RichText> createRichText(Client& client, engine::Node& parent,
                                             const RichMessage& elements);
// As large as the parent, anchored at its centre, at (parent width / 2 + 40, 0).
std::shared_ptr<ui::RichText> createRichText2(Client& client, engine::Node& parent,
                                              const RichMessage& elements);
// Natural size, centred on the parent.
std::shared_ptr<ui::RichText> createRichText3(Client& client, engine::Node& parent,
                                              const RichMessage& elements);
// A label in the system font.
engine::Label::Ptr createLabel(const std::string& text, float fontSize);

// The picture when the file exists, else one log line and the old picture
// stays. Paths from the server are data: only a relative path inside the
// resource folders ("res/...") is loaded, anything else is refused (logged).
void loadExternalTexture(Client& client, ui::ImageView& image, const std::string& path);
void loadExternalTextureNormal(Client& client, ui::Button& button, const std::string& path);
// Whether a picture path may be loaded at all.
bool isResourcePicturePath(const std::string& path);

// Visibility and touches together.
void setVisible(ui::Widget& widget, bool on);
// Visibility alone, for a widget that only shows something: its touches stay as the layout has
// them, so a label over a touch target never takes the target's taps.
void shownOnly(ui::Widget& widget, bool on);

// A sprite playing frames "format % 1 .. frameCount" of a sheet at fps;
// repeat 0 or none: for ever, else that many times and then it removes itself.
engine::Sprite::Ptr createAnimation(Client& client, const std::string& sheet, const std::string& texture,
                                    const std::string& frameFormat, int frameCount, double fps,
                                    std::optional<engine::Vec2> anchor = std::nullopt,
                                    std::optional<float> scale = std::nullopt, int repeat = 0);

// Scales a glow laid over an icon so it stays within the icon's slot: the
// effect sheets are drawn for larger frames than the slots that show them.
void fitGlowTo(engine::Node& glow, engine::Size slot);

}  // namespace game
