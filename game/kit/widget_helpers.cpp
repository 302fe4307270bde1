/*
 * Finds widgets by name, moves text in and out of them by their actual type, and turns touches
 * into click and talk callbacks. UiDelegate puts a cache over ui_, and a null root simply gives
 * null. The raw listener keeps its state from Began to Ended in one shared record, while the talk
 * button drives the client's voice chat directly. Both touch handlers do their work inside the
 * client's guard.
 */
#include "game/kit/widget_helpers.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/director.h"
#include "engine/touch.h"
#include "game/core/client.h"
#include "game/kit/services.h"
#include "game/core/startup.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace game {

engine::Node::Ptr loadLayout(Client& client, const std::string& path) { return client.layouts().load(path); }

ui::Widget* ui_(engine::Node* root, const std::string& name) { return root ? ui::find(root, name) : nullptr; }

void setWidgetText(engine::Node* widget, const std::string& text) {
  if (auto* t = dynamic_cast<ui::Text*>(widget)) {
    t->setString(text);
  } else if (auto* b = dynamic_cast<ui::Button*>(widget)) {
    b->setTitleText(text);
  } else if (auto* f = dynamic_cast<ui::TextBMFont*>(widget)) {
    f->setString(text);
  } else if (auto* l = dynamic_cast<engine::Label*>(widget)) {
    l->setString(text);
  } else {
    // dynamic_cast of null gives null, so a null widget ends here too and is named '?'.
    // getWidgetText gives an empty text in the same cases instead of throwing.
    throw std::runtime_error("widget '" + (widget ? widget->getName() : std::string("?")) +
                             "' shows no text");
  }
}

std::string getWidgetText(engine::Node* widget) {
  if (auto* t = dynamic_cast<ui::Text*>(widget)) return t->getString();
  if (auto* b = dynamic_cast<ui::Button*>(widget)) return b->getTitleText();
  if (auto* f = dynamic_cast<ui::TextBMFont*>(widget)) return f->getString();
  if (auto* l = dynamic_cast<engine::Label*>(widget)) return l->getString();
  return "";
}

ui::Widget* UiDelegate::operator[](const std::string& name) {
  auto it = found_.find(name);
  if (it != found_.end()) return it->second;
  ui::Widget* w = ui_(nativeUI.get(), name);
  // A stored pointer is returned without a new search, so a child once found has to stay alive as
  // long as the delegate is asked for it.
  if (w) found_[name] = w;
  return w;
}

std::unique_ptr<UiDelegate> ui_delegate(engine::Node::Ptr widget) {
  if (!widget) return nullptr;
  return std::make_unique<UiDelegate>(std::move(widget));
}

// The closure holds client, view and button as plain pointers, so the listener has to be removed
// before any of them is destroyed.
uint64_t ui_add_click_listener2(Client& client, engine::Node& view, engine::Node& button,
                                std::function<void(const RawClick&)> callback) {
  struct Track {
    engine::Vec2 start;
    float travelled = 0;
    float left = 0, right = 0, top = 0, bottom = 0;
  };
  // Shared, so that copies of the closure work on the same touch.
  auto track = std::make_shared<Track>();
  Client* c = &client;
  engine::Node* v = &view;
  engine::Node* b = &button;
  return client.director().touches().addRawListener(
      [c, v, b, track, callback = std::move(callback)](engine::TouchPhase phase, const engine::Touch& t) {
        c->guard([&] {
          const engine::Vec2 p = v->convertToNodeSpace(t.location);
          if (phase == engine::TouchPhase::Began) {
            track->start = p;
            track->travelled = 0;
            // The button's edges in the view's coordinates.
            engine::Size bs = b->getContentSize();
            engine::Vec2 lo = v->convertToNodeSpace(b->convertToWorldSpace({0, 0}));
            engine::Vec2 hi = v->convertToNodeSpace(b->convertToWorldSpace({bs.width, bs.height}));
            // A mirrored or turned node can swap the two corners, so the edges are sorted instead
            // of taken straight from lo and hi.
            track->left = std::min(lo.x, hi.x);
            track->right = std::max(lo.x, hi.x);
            track->bottom = std::min(lo.y, hi.y);
            track->top = std::max(lo.y, hi.y);
          } else if (phase == engine::TouchPhase::Moved) {
            const engine::Vec2 prev = v->convertToNodeSpace(t.previous);
            // Adds up the path, not the distance from the start: 5 points out and 5 back make 10,
            // which is no longer a tap.
            track->travelled += std::hypot(p.x - prev.x, p.y - prev.y);
            const engine::Vec2 s = track->start;
            const bool startedOn =
                s.x > track->left && s.x < track->right && s.y > track->bottom && s.y < track->top;
            if (!startedOn) return;
            // Above is tested first, so a finger both above and beside the button reports 0. Each
            // further move outside reports again.
            if (p.y > track->top)
              callback(RawClick(0));
            else if (p.y <= track->bottom || p.x <= track->left || p.x >= track->right)
              callback(RawClick(1));
          } else if (phase == engine::TouchPhase::Ended) {
            if (track->travelled < 8) callback(RawClick(p));
          }
        });
      },
      -1);
}

void ui_add_click_listener3(Client& client, ui::Widget& button, std::function<void(int pressed)> callback) {
  Client* c = &client;
  button.setTouchEnabled(true);
  button.addTouchEventListener(
      [c, callback = std::move(callback)](ui::Widget*, ui::TouchEventType type, const engine::Touch&) {
        c->guard([&] {
          VoiceChat& voice = c->voiceChat();
          if (type == ui::TouchEventType::Began) {
            if (c->shell().music == 1) c->startup().stopAllGameMusic();
            voice.doSend = true;
            voice.startTalk();
            if (callback) callback(1);
          } else if (type == ui::TouchEventType::Ended || type == ui::TouchEventType::Canceled) {
            // A canceled touch ends the talk just as a release does, or it would go on after the
            // finger is lost.
            voice.startMusic();
            voice.stopTalk();
            if (callback) callback(0);
          }
        });
      });
}

}  // namespace game
