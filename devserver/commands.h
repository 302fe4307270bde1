// Every subsystem's commands register here, one file per subsystem
// (commands_<subsystem>.cpp), over the one state store.
#pragma once

namespace devserver {

class Dispatcher;

void registerAccountCommands(Dispatcher& d);  // login, character creation, clock, reports

// All subsystems; a new commands_<subsystem>.cpp adds its line here.
void registerAllCommands(Dispatcher& d);

}  // namespace devserver
