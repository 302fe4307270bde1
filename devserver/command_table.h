// The one table of game commands: each command's name, handler, subsystem,
// who may call it, its parameters and the form of its result. The dispatcher
// answers from it, `autobattle-devserver --list-commands` prints it and the
// command tables of docs/devserver.md are made from it.
//
// A subsystem's folder (devserver/<subsystem>/) has one registration function
// that adds its commands to a CommandGroup; commands.cpp lists them all.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "devserver/params.h"
#include "util/json.h"

namespace devserver {

struct CommandContext;

enum class Access {
  Player,  // cmd=c, uid and uidkey must match a live session
  Account  // cmd=g, no session (only the account login)
};

// Returns the command's result, the payload of a status-1 reply.
using CommandHandler = std::function<util::Json(CommandContext&)>;
// The same result as its JSON text: for a large result put together from
// texts kept beside the records (the bag's pieces), which a value would copy
// piece by piece only for the reply to write it out again.
using CommandTextHandler = std::function<std::string(CommandContext&)>;

struct Command {
  std::string name;
  CommandHandler handler;
  std::vector<ParamSpec> params;
  std::string result;  // the result's form, a short text for the listing and the docs
  // The result for a missing or bad parameter, in the form the command's
  // other refusals have; null: [0, kMsgBadParam].
  util::Json badParams = nullptr;
  Access access = Access::Player;
  std::string subsystem = "";  // set by the group that adds it
  // When set, the reply's result is written by it; `handler` gives the same
  // result as a value (for callers that want one).
  CommandTextHandler text = nullptr;
};

class CommandTable {
 public:
  // Throws std::logic_error for a name added twice, an empty name, a command
  // without handler or subsystem, or a required parameter after an optional one.
  void add(Command c);
  const Command* find(const std::string& name) const;
  // In the order they were added: subsystem by subsystem as commands.cpp lists them.
  const std::vector<Command>& commands() const { return commands_; }

 private:
  std::vector<Command> commands_;
};

// The commands of one subsystem as its registration function adds them.
class CommandGroup {
 public:
  CommandGroup(CommandTable& table, std::string subsystem) : table_(table), subsystem_(std::move(subsystem)) {}
  void add(Command c);
  const std::string& subsystem() const { return subsystem_; }

 private:
  CommandTable& table_;
  std::string subsystem_;
};

// One subsystem of the list: its folder name, what it covers, its registration.
struct Subsystem {
  const char* name;
  const char* covers;
  void (*registerCommands)(CommandGroup&);
};
const char* accessName(Access a);  // "player", "account"
// One line per command, fields separated by a tab:
// name, subsystem, access, parameter form, result form.
std::string commandListing(const CommandTable& t);
// The command tables of docs/devserver.md: one table per subsystem of the list.
std::string commandTablesMarkdown(const CommandTable& t, const std::vector<Subsystem>& list);

}  // namespace devserver
