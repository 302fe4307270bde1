// The one way a widget reacts to a click: first the click sound, as the
// player's effect setting says, then the handler, under the error trap.
// The handler runs in a click scope of the command channel: when it sends a
// paid command (paid_commands.h), the widget takes no clicks until that
// request has completed, and no other click sends the same paid command
// while it is in flight (CommandChannel::ClickScope).
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Node;
}

namespace game {

class Client;

// One listener per widget; a later one replaces it. sound: the effect to play
// ("0" none; default "main"). Throws when the node is no widget.
void ui_add_click_listener(Client& client, engine::Node* widget, std::function<void()> handler,
                           std::optional<std::string> sound = std::nullopt);

}  // namespace game
