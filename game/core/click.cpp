#include "game/core/click.h"

#include <stdexcept>

#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/startup.h"
#include "ui/widget.h"

namespace game {

void ui_add_click_listener(Client& client, engine::Node* widget, std::function<void()> handler,
                           std::optional<std::string> sound) {
  auto* w = dynamic_cast<ui::Widget*>(widget);
  if (!w) throw std::runtime_error("click listener on a node that is no widget");
  w->setTouchEnabled(true);
  Client* c = &client;
  w->addClickEventListener([c, handler = std::move(handler), sound](ui::Widget* self, const engine::Touch&) {
    // A button whose paid request is on its way takes no clicks until the reply.
    if (c->channel().waiting(self)) return;
    c->guard([&] {
      CommandChannel::ClickScope scope(c->channel(), self);
      c->startup().playClickSound(sound);
      if (handler) handler();
    });
  });
}

}  // namespace game
