// The one place that knows every subsystem: it builds a client context and
// wires the UI kit, the screen and dialog registries and the subsystems'
// objects into it. Everything else reaches a subsystem by a screen or
// dialog name, a service the subsystem offers, or its declared header.
#pragma once
#include <memory>

#include "game/core/client.h"

namespace game {

// A client with everything wired in.
std::unique_ptr<Client> makeClient(ClientServices services, ClientSettings settings = {});
// Wires a bare client (once).
void wireClient(Client& client);

}  // namespace game
