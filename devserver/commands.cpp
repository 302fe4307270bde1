#include "devserver/commands.h"

#include "devserver/dispatcher.h"

namespace devserver {

void registerAllCommands(Dispatcher& d) { registerAccountCommands(d); }

}  // namespace devserver
