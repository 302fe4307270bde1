// The least screens and dialogs of the subsystems still to come: a titled
// panel with the buttons the shell and the hints address, and the fields
// and operations the shell calls.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui

namespace game {

class Client;

class PlaceholderScreen : public ScreenBase {
 public:
  PlaceholderScreen(Client& client, std::string title, std::vector<std::string> buttons = {})
      : ScreenBase(client, "res/ui/placeholder-screen.json"),
        client_(client),
        title_(std::move(title)),
        buttons_(std::move(buttons)) {}
  // A button of the screen by name (the ones the shell and the hints address); null when absent.
  engine::Node* button(const std::string& name) const;

 protected:
  // Titles the panel and adds the buttons; a screen with more to bind calls it first.
  void onLoad() override;

  // The screens of the subsystems reach their client through this reference.
  Client& client_;
  std::string title_;
  std::vector<std::string> buttons_;

 private:
  std::map<std::string, ui::Button*> made_;  // the buttons of this build of the layout
};

// The same for a dialog: a titled panel with a close button.
class PlaceholderDialog : public DialogBase {
 public:
  explicit PlaceholderDialog(std::string title)
      : DialogBase("res/ui/placeholder-dialog.json"), title_(std::move(title)) {}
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
