// The help pages by name, as the shell keeps them, for the dialogs of the
// subsystems below it: a help button opens its page in the help dialog.
#pragma once
#include <string>

#include "game/core/rich_element.h"

namespace game {

class Client;
class DialogModule;

class HelpPages {
 public:
  virtual ~HelpPages() = default;
  // The page of that name; empty for a name the shell does not know.
  virtual RichMessage page(const std::string& name) const = 0;
};

// Opens the help dialog with the page (over parent when given); nothing
// happens while no shell offers the pages.
void showHelpPage(Client& client, const std::string& name, DialogModule* parent = nullptr);

}  // namespace game
