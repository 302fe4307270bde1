// The commands that spend what the player cannot get back at will: gems,
// gold, a guild's or the arena's currency, or one of a limited number of
// tries (the day's challenges, draws and refreshes). A click that sends one
// keeps its button inert until the reply has come (the command channel's
// paid requests, click.h), so a second tap cannot pay twice.
#pragma once
#include <set>
#include <string>

namespace game {

const std::set<std::string>& paidCommands();
bool isPaidCommand(const std::string& func);

}  // namespace game
