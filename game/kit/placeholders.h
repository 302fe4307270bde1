// The least screens and dialogs of the subsystems still to come: a titled
// panel with the buttons the shell and the hints address, and the fields
// and operations the shell calls.
#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace game {

class Client;

class PlaceholderScreen : public ScreenBase {
 public:
  PlaceholderScreen(Client& client, std::string title, std::vector<std::string> buttons = {})
      : ScreenBase(client, "res/ui/placeholder-screen.json"), title_(std::move(title)), buttons_(std::move(buttons)) {}
  // A button of the screen by name (the ones the shell and the hints address); null when absent.
  engine::Node* button(const std::string& name) const;

 protected:
  // Lays the title and the buttons; a subclass that binds more calls this first.
  void onLoad() override;
  std::string title_;
  std::vector<std::string> buttons_;
};

// The same for a dialog: a titled panel with a close button.
class PlaceholderDialog : public DialogBase {
 public:
  explicit PlaceholderDialog(std::string title) : DialogBase("res/ui/placeholder-dialog.json"), title_(std::move(title)) {}
  using DialogModule::onShow;
  // Dialogs opened with an argument keep the last one (for whoever fills them in).
  void onShow(const util::Json& arg) { lastArg = arg; }
  util::Json lastArg;
  int openings = 0;

 protected:
  void onLoad() override;
  std::string title_;
};

}  // namespace game
