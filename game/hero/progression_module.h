// The dialogs of the hero's progression: the rune workshop, the advanced class
// with its missions, medal and class change, and element power.
#pragma once

namespace game {

class Client;

void registerHeroProgression(Client& client);

}  // namespace game
