// The shell's help pages offered to the subsystems below it.
#include <memory>

#include "game/kit/help_pages.h"
#include "game/shell/help_text.h"

namespace game {

namespace {
class ShellHelpPages final : public HelpPages {
 public:
  explicit ShellHelpPages(Client& client) : client_(client) {}
  RichMessage page(const std::string& name) const override {
    for (const std::string& n : HelpText::pageNames())
      if (n == name) return HelpText(client_).page(name);
    return {};
  }

 private:
  Client& client_;
};
}  // namespace

std::unique_ptr<HelpPages> makeShellHelpPages(Client& client) {
  return std::make_unique<ShellHelpPages>(client);
}

}  // namespace game
