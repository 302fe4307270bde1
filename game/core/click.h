// The one way a widget reacts to a click: first the click sound, as the
// player's effect setting says, then the handler, under the error trap.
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
