/*
 * Puts floating messages and broadcast banners on the stage and takes them off again. A message
 * goes through add, which places it, starts its timed life and calls restack; the last action of
 * that life calls leave, which accepts the oldest message alone. The paced lists purge what is
 * shown, then feed show through the scheduler. Banners run one at a time: the front of
 * systemBroadcastList_ is the one on screen, and endBanner pops it before it starts the next.
 */
#include "game/kit/message_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/drawables.h"
#include "game/core/click.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/kit/rich_helpers.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "ui/image_view.h"
#include "ui/rich_text.h"
#include "util/log.h"

namespace game {

namespace {
constexpr float kStep = 40;
constexpr float kSideMargin = 20;
// Handed to errorTrap by leave, to tell whether a plain or a rich message broke the order.
constexpr const char* kLabelOrderError = "self.messageList[1] ~= pLable";
constexpr const char* kRichOrderError = "self.messageList[1] ~= info";
constexpr const char* kBannerPicture = "res/ui/images/img_241.png";
}  // namespace

// A message wider than the window wraps inside it, this far from either edge.
float MessageManager::widestMessage() const {
  // In a 640 wide window the limit is 600. The floor of 1 keeps it positive in a tiny window,
  // since 0 is what showRTE passes for an unwrapped line.
  return std::max(1.0f, client_.director().getWinSize().width - 2 * kSideMargin);
}

void MessageManager::show(const std::string& text, engine::Color3 color) {
  auto label = createLabel(text, 35);
  label->setTextColor(color);
  label->enableOutline(colors::Black, 3);
  if (label->getContentSize().width > widestMessage()) {
    label->setDimensions(widestMessage(), 0);
    label->setAlignment(engine::TextHAlign::Center);
  }
  add(label, kLabelOrderError);
}

void MessageManager::showRTE(const RichMessage& elements) {
  auto rich = newRichText(client_, elements, 0);
  // Built at width 0 first to measure the natural width, then built again against the limit if
  // that is too wide.
  if (rich->getContentSize().width > widestMessage()) rich = newRichText(client_, elements, widestMessage());
  rich->setAnchorPoint({0.5f, 0.5f});
  add(rich, kRichOrderError);
}

void MessageManager::add(engine::Node::Ptr node, const char* orderError) {
  engine::Director& director = client_.director();
  engine::Scene* scene = director.getRunningScene();
  // Without a running scene the message is dropped, not kept for later.
  if (!scene) return;
  engine::Size win = director.getWinSize();
  const engine::Vec2 centre(win.width / 2, win.height / 2);
  engine::Vec2 start = centre;
  // The first message starts at the centre, a later one 40 below the lowest place. With two,
  // restack then lifts both by 20, to 20 above and 20 below the centre.
  if (messageList_.empty())
    lastPos_ = centre;
  else
    start = engine::Vec2(centre.x, lastPos_->y - kStep);
  node->setPosition(start);
  // Stretched to the window's width at first, back to its natural size in 0.1 s.
  float w = node->getContentSize().width;
  // A label 160 wide in a 640 window starts at scale 4; one without width is left alone, as it
  // would divide by 0.
  if (w > 0) node->setScaleX(win.width / w);
  scene->addChild(node, kMessageZ);
  engine::Node* raw = node.get();
  // The life is 0.1 + 3.0 + 0.5 s, then leave. raw is only compared there; a captured Ptr would
  // let the node own itself through its action.
  node->runAction(
      engine::seq({engine::ScaleTo::create(0.1, 1.0f), engine::delay(3.0), engine::FadeOut::create(0.5),
                   engine::call([this, raw, orderError] { leave(raw, orderError); })}));
  messageList_.push_back(std::move(node));
  restack();
}

void MessageManager::leave(engine::Node* node, const char* orderError) {
  // Messages leave strictly in the order they came; one whose time is up
  // before an older one stays where it is, faded, and the fault is reported.
  if (messageList_.empty() || messageList_.front().get() != node) {
    client_.errorTrap(orderError);
    return;
  }
  // Holds the node through its own removal, because leave runs from an action of that node.
  engine::Node::Ptr keep = messageList_.front();
  messageList_.erase(messageList_.begin());
  keep->removeFromParent(true);
  if (messageList_.empty()) lastPos_.reset();
}

void MessageManager::restack() {
  const size_t m = messageList_.size();
  if (m < 2) return;
  engine::Size win = client_.director().getWinSize();
  const float cx = win.width / 2, cy = win.height / 2;
  auto moveTo = [](engine::Node& n, engine::Vec2 p) {
    // Only the latest restacking move runs; the message's life goes on.
    n.stopActionByTag(kRestackTag);
    auto a = engine::MoveTo::create(0.1, p);
    a->setTag(kRestackTag);
    n.runAction(a);
  };
  // Up to ten are centred: with three, the oldest goes to cy + 40 and the newest to cy - 40. Ten
  // put the newest at cy - 180, and from eleven on it stays at that height while the older ones
  // stack upwards.
  if (m <= 10) {
    for (size_t i = 0; i < m; ++i)
      moveTo(*messageList_[i], {cx, cy + ((float(m) - 1) / 2 - float(i)) * kStep});
    lastPos_ = engine::Vec2(cx, cy - (float(m) - 1) / 2 * kStep);
  } else {
    for (size_t k = 0; k < m; ++k) moveTo(*messageList_[m - 1 - k], {cx, cy - 180 + kStep * float(k)});
    lastPos_ = engine::Vec2(cx, cy - 180);
  }
}

void MessageManager::showMessageDelay(std::vector<MessageEntry> entries, double interval) {
  purgeMessages();
  // The callbacks share this one list and keep it alive; with interval 0.5 the entries appear
  // after 0.5, 1.0 and 1.5 s.
  auto shared = std::make_shared<std::vector<MessageEntry>>(std::move(entries));
  for (size_t i = 0; i < shared->size(); ++i) {
    client_.scheduler().performWithDelayGlobal(
        [this, shared, i] {
          MessageEntry& e = (*shared)[i];
          if (!e.color) e.color = kGreenText;
          show(e.message, *e.color);
        },
        double(i + 1) * interval);
  }
}

void MessageManager::showEquipChange(const PropTable& oldProps, const PropTable& newProps) {
  purgeMessages();
  const ConfigData& cfg = client_.configData();
  std::vector<MessageEntry> changes;
  for (const auto& [id, entry] : cfg.cfg_equip_prop) {
    double o = propOf(oldProps, id), n = propOf(newProps, id);
    if (o == n) continue;
    // Rounded up, not to the nearest: a gain of 2.3 becomes 3, a loss of 2.3 becomes -2. The
    // colour goes by the unrounded values.
    double diff = std::ceil(n - o);
    changes.push_back(
        {getPropStr(cfg, id, diff), n > o ? colors::Green : colors::Red});
  }
  for (size_t i = 0; i < changes.size(); ++i) {
    MessageEntry e = changes[i];
    client_.scheduler().performWithDelayGlobal([this, e] { show(e.message, *e.color); }, double(i + 1) * 0.1);
  }
}

void MessageManager::purgeMessages() {
  for (auto& n : messageList_) n->removeFromParent(true);
  messageList_.clear();
  lastPos_.reset();
  // Out of the game (the purge of the way back to the login screen, or of
  // the next entry) the banner's game root is gone or going: its entry would
  // stay first in the queue and every later broadcast would wait behind it.
  const std::optional<int>& num = client_.shell().num;
  if (!num || *num != 0) dropBanners();
}

void MessageManager::dropBanners() {
  if (banner_) {
    banner_->removeFromParent(true);
    // With banner_ empty, a click or timer callback still pending for the old strip fails its
    // comparison and ends nothing.
    banner_.reset();
  }
  systemBroadcastList_.clear();
}

void MessageManager::showMessageNode(engine::Node& widget, const std::string& text, engine::Color3 color,
                                     float fontSize, float lift) {
  engine::Scene* scene = client_.director().getRunningScene();
  if (!scene) return;
  // The label hangs on the scene, not on the widget, so the position is taken out of the parent's
  // space first.
  engine::Vec2 pos = widget.getParent() ? widget.getParent()->convertToWorldSpace(widget.getPosition())
                                        : widget.getPosition();
  auto label = createLabel(text, fontSize);
  label->setTextColor(color);
  label->enableOutline(colors::Black, 3);
  label->setPosition(pos.x, pos.y + lift);
  scene->addChild(label, kMessageZ);
  // Rises for 1 s and fades in the second half. It never enters messageList_, so neither restack
  // nor a purge touches it.
  label->runAction(
      engine::seq({engine::spawn({engine::MoveBy::create(1.0, {0, 80}),
                                  engine::seq({engine::delay(0.5), engine::FadeOut::create(0.5)})}),
                   engine::RemoveSelf::create()}));
}

void MessageManager::showSystemBroadcast(const RichMessage& elements) {
  systemBroadcastList_.push_back(elements);
  // The entry on screen still counts, so a size above 1 means a banner is ahead and endBanner will
  // reach this one.
  if (systemBroadcastList_.size() > 1) {
    std::string queue = "broadcast queue (" + std::to_string(systemBroadcastList_.size()) + "):";
    for (const auto& entry : systemBroadcastList_) {
      std::string text;
      for (const auto& e : entry) text += e.text;
      queue += " [" + text + "]";
    }
    util::logLine(queue);
    return;
  }
  showBanner();
}

void MessageManager::showBanner() {
  if (systemBroadcastList_.empty()) return;
  engine::Node::Ptr root = client_.shell().gameRoot.lock();
  engine::Node* parent = root ? root.get() : client_.director().getRunningScene();
  if (!parent) return;
  const float winH = client_.director().getWinSize().height;

  auto strip = ui::ImageView::create(kBannerPicture);
  strip->setAnchorPoint({0, 0});
  strip->setPosition(0, winH - 75);
  strip->setTouchEnabled(true);
  parent->addChild(strip, kBannerZ);
  banner_ = strip;

  auto text = newRichText(client_, systemBroadcastList_.front(), 0);
  text->setAnchorPoint({0, 1});
  strip->addChild(text, 10);
  engine::Size size = layoutRichText(*text);
  const float w = size.width, h = size.height;
  double stay = 5;
  // A text 400 wide is centred at x 120.
  if (w <= 640) {
    text->setPosition((640 - w) / 2, 41 + h / 2);
  } else {
    // Too wide for the column: it slides left until its right end reaches
    // x 640, at 30 px a second but over no less than 3.5 s.
    const float o = w - 640;
    text->setPosition(0, 41 + h / 2);
    text->runAction(
        engine::seq({engine::delay(1.0), engine::MoveBy::create(std::max(3.5, o / 30.0), {-o, 0})}));
    // For a width of 1000, o is 360: 1 s of rest, 12 s of sliding, and the fade begins at 14 s,
    // after the end has been readable for 1 s.
    stay = std::max(5.0, o / 30.0 + 2);
  }
  engine::Node* raw = strip.get();
  strip->runAction(engine::seq({engine::delay(stay), engine::FadeOut::create(0.5), engine::call([this, raw] {
                                  if (banner_.get() == raw) endBanner();
                                })}));
  ui::Widget* stripWidget = strip.get();
  ui_add_click_listener(client_, stripWidget, [this, stripWidget, raw] {
    // Blocks a second click while the removal waits for the scheduler. By then the banner may have
    // ended by itself, hence the comparison with raw, which spares its successor.
    stripWidget->setTouchEnabled(false);
    client_.scheduler().performWithDelayGlobal(
        [this, raw] {
          if (banner_.get() == raw) endBanner();
        },
        0);
  });
}

void MessageManager::endBanner() {
  if (banner_) {
    banner_->removeFromParent(true);
    banner_.reset();
  }
  if (!systemBroadcastList_.empty()) systemBroadcastList_.pop_front();
  if (!systemBroadcastList_.empty()) showBanner();
}

void MessageManager::leaveGame() {
  // This drops the banners only when the shell's marker is not 0, so they are dropped explicitly
  // as well.
  purgeMessages();
  dropBanners();
}

void MessageManager::purgeAll() { leaveGame(); }

}  // namespace game
