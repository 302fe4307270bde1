// The hero's progression as the server keeps it in the player record: rune
// buys, fuses and exchanges; the advanced class with its missions, medal stars
// and class-skill grades; element power with its daily research counters.
#pragma once
#include <string>

#include "util/json.h"

namespace devserver {

class CommandGroup;

// The chosen class skills as the equipment reply carries them ("id,id,...").
std::string seniorSkillText(const util::Json& record);
// The element levels as the equipment reply carries them ("10003,20000,...").
std::string elementText(const util::Json& record);

// Counts n toward advancement mission 1-3 of a record whose missions run (nothing otherwise).
void countSeniorMission(util::Json& record, int mission, long long n);

void registerProgressionCommands(CommandGroup& g);

}  // namespace devserver
