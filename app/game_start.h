// The game's start hook for the program: a client host over the desktop
// services, built once the first scene runs, with the program's input hooks
// routed to it. The host must go before the App's director.
#pragma once
#include <memory>

namespace game {
class ClientHost;
}
namespace platform {
class KeyValueStore;
}

namespace app {

class App;

// What the client's start can have begun before the host is made: the local
// store, opened and written on a thread of its own (on a new data folder
// making it and the first start's two writes wait for the disk several times).
struct ClientPreparation {
  ClientPreparation();
  ~ClientPreparation();
  std::unique_ptr<platform::KeyValueStore> store;
};

// Begins opening the local store of the data folder.
void prepareClient(App& app, ClientPreparation& prepared);

// Builds the host (with what `prepared` holds, when given) and starts the client.
void startClient(App& app, std::unique_ptr<game::ClientHost>& host, ClientPreparation* prepared = nullptr);

}  // namespace app
