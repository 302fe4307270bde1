// The path of an account without a hero: the introduction text, then the
// new-character screen over the login screen, where the player picks one of
// three jobs in one of two sexes and a nickname, and "setUinfo" makes the hero.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/node.h"
#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"

namespace ui {
class EditBox;
class ImageView;
class RichText;
class Widget;
}  // namespace ui

namespace game {

class Client;

class NewGuide {
 public:
  // The introduction, in "InfoDialog" under "게임 도움말"; onClose runs when it is closed.
  static void show(Client& client, std::function<void()> onClose);
  static RichMessage text(Client& client);
};

class ChooseJob : public std::enable_shared_from_this<ChooseJob> {
 public:
  explicit ChooseJob(Client& client) : client_(client), screen_(client, "res/ui/choose-job.json") {}

  engine::Node::Ptr init();
  void choose(int portrait);
  void setDescText(int job);
  // Leaving without a hero (the account switch): "logout", then the login
  // screen's doExitJob, then `then` (which must come after the dialog cache is emptied).
  void exitGame(std::function<void()> then = {});

  engine::Node::Ptr ui;
  int job = 1;
  int sex = 1;
  ::ui::ImageView* last_img = nullptr;
  std::shared_ptr<::ui::RichText> rt;
  ::ui::EditBox* nameBox() const { return name_; }

  // Portrait 1-6 -> (job, sex).
  static int jobOf(int portrait) { return (portrait - 1) % 3 + 1; }
  static int sexOf(int portrait) { return portrait <= 3 ? 1 : 2; }

 private:
  void start();
  void randomName();

  Client& client_;
  LayoutView screen_;
  ::ui::EditBox* name_ = nullptr;
  ::ui::Widget* desc_ = nullptr;
  std::array<::ui::ImageView*, 6> frames_{};  // the portraits' frames img_1 .. img_6
};

}  // namespace game
