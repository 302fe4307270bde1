/*
 * Keeps a chat log as a stack of rich text boxes inside a scroll view. appendText drops the oldest
 * line when the log is full, lays the new one out under the last, then grows the scroll area and
 * shifts the lines up to fit. Four parallel lists hold the record, box, height and bubble of a
 * line under the same index, so they must grow and shrink together. A tap runs from setTouchTarget
 * through getTouchItem to handlerTouch, which opens the recent speakers or shows a message.
 */
#include "game/kit/rich_text_scroll.h"

#include <algorithm>
#include <cmath>

#include "engine/drawables.h"
#include "game/data/colors.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

ui::RichElement::Ptr toWidgetElement(const LogElement& e) {
  if (e.isImage()) {
    auto pic = engine::Sprite::create(e.image);
    return ui::RichElementCustomNode::create(1, colors::White, 255, pic);
  }
  // The font is passed on as it is; the game font is not filled in here.
  const RichElement& t = e.text;
  return ui::RichElementText::create(t.tag, t.color, t.opacity, t.text, t.font, t.size);
}

}  // namespace

RichTextScroll::RichTextScroll(std::shared_ptr<ui::ScrollView> view, bool scrolling, RichTextScrollHost host)
    : ui_(std::move(view)), host_(std::move(host)) {
  ui_->setBounceEnabled(scrolling);
  contentHeight_ = ui_->getContentSize().height;
  ui_->setInnerContainerSize(ui_->getContentSize());
}

RichTextScroll::~RichTextScroll() = default;

void RichTextScroll::appendText(const util::Json& record, const std::vector<LogElement>& elements) {
  const engine::Size viewSize = ui_->getContentSize();
  contentHeight_ = viewSize.height;

  // A null record is stored as an empty object, so the field lookups below work on an object in
  // both cases.
  richtextlistData_.push_back(
      LogLine{record.is_null() ? util::Json::object() : util::Json(record), elements});
  // The new record is already in its list but its box is not: at the 501st line the records number
  // 501 and the other lists 500. After the erasures and the additions below, the four lists hold
  // 500 again.
  if (richtextlistData_.size() > kMaxLines) {
    richtextlist_.front()->removeFromParent();
    totalRichtextsHeight_ -= heights_.front();
    richtextlist_.erase(richtextlist_.begin());
    heights_.erase(heights_.begin());
    retNodes_.erase(retNodes_.begin());
    richtextlistData_.erase(richtextlistData_.begin());
  }
  // Taken after the erase, which would invalidate a reference into the vector.
  const LogLine& line = richtextlistData_.back();

  auto rt = ui::RichText::create();
  rt->setAnchorPoint({0, 1});
  rt->ignoreContentAdaptWithSize(false);
  rt->setContentSize(viewSize);
  rt->setTouchEnabled(false);
  // Positions are top edges measured upwards from the bottom of the scroll area, so a new line
  // starts at the last top minus its height and may reach below 0 until the shift further down.
  float top =
      richtextlist_.empty() ? viewSize.height : richtextlist_.back()->getPositionY() - heights_.back();
  rt->setPosition(0, top);

  for (const auto& e : line.arg) rt->pushBackElement(toWidgetElement(e));
  engine::Node::Ptr bubble;
  // The record gives milliseconds and getSayIcon takes seconds: 4200 becomes 4.2.
  double clipMs = util::toNumber(util::field(line.data, "time"));
  if (clipMs > 0) {
    bubble = getSayIcon(clipMs / 1000.0, static_cast<int>(util::toInt(util::field(line.data, "isSayed"))), 3);
    rt->pushBackElement(ui::RichElementCustomNode::create(1, colors::White, 255, bubble));
    rt->setTouchEnabled(true);
  }
  rt->pushBackElement(ui::RichElementText::create(1, colors::Black, 255, "\n", host_.font, 25));
  rt->formatText();
  // Must follow formatText. The content size was set to the whole view, so the height of the text
  // itself is read from the renderer.
  float height = rt->getVirtualRendererSize().height;
  ui_->addChild(rt);
  richtextlist_.push_back(rt);
  heights_.push_back(height);
  // A plain line stores null here to keep the indices aligned.
  retNodes_.push_back(bubble);
  totalRichtextsHeight_ += height;

  // Follow the newest line only when the reader stands at the bottom now.
  float offset = ui_->getInnerContainerPosition().y;
  autoScroll_ = offset == 0;
  ui_->setInnerContainerSize({viewSize.width, std::max(totalRichtextsHeight_, viewSize.height)});
  float areaHeight = ui_->getInnerContainerSize().height;
  // The oldest line belongs at the top of the area. With a view 100 high and three lines of 40,
  // the tops are 100, 60 and 20 and the area is 120; d = 20 moves them to 120, 80 and 40, and the
  // last line ends at 0.
  float d = areaHeight - richtextlist_.front()->getPositionY();
  if (d > 0) {
    for (auto& r : richtextlist_) r->setPositionY(r->getPositionY() + d);
    if (!autoScroll_) {
      // Keep the lines in sight where they were.
      float lowered = ui_->getInnerContainerPosition().y - d;
      if (lowered >= ui_->minOffsetY())
        ui_->setInnerContainerPosition({ui_->getInnerContainerPosition().x, lowered});
    }
  }
  if (autoScroll_) ui_->setInnerContainerPosition({ui_->getInnerContainerPosition().x, 0});
}

void RichTextScroll::setTouchTarget(engine::Vec2 point, const std::vector<std::string>& ids) {
  recentIds_ = ids;
  util::logLine("setTouchTarget touch local: " + util::numText(point.x) + " " + util::numText(point.y));
  if (point.y <= 0 || point.y > kTouchTop) return;
  // Turns view coordinates into scroll area coordinates: a tap at 100.3 with the area at -50 gives
  // 101 + 50 = 151.
  float height = std::ceil(point.y) - std::ceil(ui_->getInnerContainerPosition().y);
  touchIndex_ = getTouchItem(height);
  handlerTouch();
}

size_t RichTextScroll::getTouchItem(float height) const {
  for (size_t i = 0; i < richtextlist_.size(); ++i) {
    float top = richtextlist_[i]->getPositionY();
    // Both edges count, so a tap on the border of two lines goes to the upper, older one.
    if (height >= std::ceil(top - heights_[i]) && height <= std::ceil(top)) return i + 1;
  }
  return 0;
}

void RichTextScroll::handlerTouch() {
  if (touchIndex_ == 0) return;
  // Cleared before the checks, so a tap is used up even when an open dialog blocks it. The index
  // only tells that a line was hit; the dialog gets the recent ids, whichever line it was.
  touchIndex_ = 0;
  if (host_.anyDialogOpen && host_.anyDialogOpen()) return;
  if (!recentIds_.empty()) {
    if (host_.openChatRecent) host_.openChatRecent(recentIds_);
  } else if (host_.showMessage) {
    host_.showMessage("현재 아무런 소식이 없습니다.");
  }
}

engine::Node::Ptr getSayIcon(double seconds, int played, int picture) {
  // A clip of 4.2 seconds gives n = 5, a bubble 120 wide and a label ending at x = 100. A 30
  // second clip counts, and is labelled, as 20.
  int n = std::min(static_cast<int>(std::ceil(seconds)), 20);
  if (n < 0) n = 0;
  const float width = 95.0f + 5.0f * static_cast<float>(n);
  auto bubble = engine::Node::create();
  bubble->setAnchorPoint({0, 0});
  bubble->setContentSize({width, 38});

  auto back = engine::Scale9Sprite::create(
      played == 1 ? "res/ui/images/img_326_01.png" : "res/ui/images/img_325_01.png",
      engine::Rect(40, 17, 1, 1));
  back->setAnchorPoint({0, 0});
  back->setPosition(0, 0);
  back->setContentSize({width, 38});
  bubble->addChild(back);

  auto length = engine::Label::create(std::to_string(n) + "'", 25);
  length->setAnchorPoint({1, 0});
  length->setAlignment(engine::TextHAlign::Right);
  length->setPosition(75.0f + 5.0f * static_cast<float>(n), 5);
  length->setTextColor(played == 1 ? colors::PlayedGrey : colors::White);
  bubble->addChild(length);

  // The file number is one above the picture number, as 01 is the background: picture 3 loads the
  // file ending in 04.
  auto speaker =
      engine::Sprite::create((played == 1 ? "res/ui/images/img_326_0" : "res/ui/images/img_325_0") +
                             std::to_string(picture + 1) + ".png");
  speaker->setAnchorPoint({0, 0});
  speaker->setPosition(5, 0);
  bubble->addChild(speaker);
  return bubble;
}

}  // namespace game
