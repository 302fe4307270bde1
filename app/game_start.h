// The game's start hook for the program: a client host over the desktop
// services, built once the first scene runs, with the program's input hooks
// routed to it. The host must go before the App's director.
#pragma once
#include <memory>

namespace game {
class ClientHost;
}

namespace app {

class App;

void startClient(App& app, std::unique_ptr<game::ClientHost>& host);

}  // namespace app
