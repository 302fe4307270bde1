// The least screens and dialogs of the subsystems still to come: a titled
// panel with the buttons the shell and the hints address, and the fields
// and operations the shell calls.
#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "util/json.h"

namespace game {

class Client;

class PlaceholderScreen : public TabScreen {
 public:
  PlaceholderScreen(Client& client, std::string title, std::vector<std::string> buttons = {})
      : client_(client), title_(std::move(title)), buttons_(std::move(buttons)) {}
  void create() override;
  // A button of the screen by name (the ones the shell and the hints address); null when absent.
  engine::Node* button(const std::string& name) const;

 protected:
  Client& client_;
  std::string title_;
  std::vector<std::string> buttons_;
};

// The same for a dialog: a titled panel with a close button.
class PlaceholderDialog : public DialogModule {
 public:
  explicit PlaceholderDialog(std::string title) : title_(std::move(title)) {}
  void create(Client& client) override;
  using DialogModule::onShow;
  // Dialogs opened with an argument keep the last one (for whoever fills them in).
  void onShow(const util::Json& arg) { lastArg = arg; }
  util::Json lastArg;
  int openings = 0;

 protected:
  Client* client_ = nullptr;
  std::string title_;
};

}  // namespace game
