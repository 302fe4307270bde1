// The dialog "LoginGift": the reward of the seven-day login ladder, claimed with "getGift".
#pragma once
#include <functional>

#include "game/kit/dialog_manager.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class ImageView;
class Text;
}  // namespace ui

namespace game {

struct LoginGiftDay;
template <class T>
class Reply;

class LoginGift final : public DialogBase {
 public:
  using Action = std::function<void()>;
  LoginGift() : DialogBase("res/ui/dialog-gift.json") {}
  void onShow(Action onClose);
  using DialogModule::onShow;

  void claim();
  // Writes the labels from a day of the ladder; a refusal shows why.
  void showSummary(const Reply<LoginGiftDay>& summary);

 private:
  void onLoad() override;
  Action onClose_;
  ::ui::Text* days_ = nullptr;
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* gems_ = nullptr;
  ::ui::Text* equipName_ = nullptr;
  ::ui::ImageView* equipIcon_ = nullptr;
};

}  // namespace game
