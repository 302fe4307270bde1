// The dialogs that show a long rich text in a scrolling view with one close
// button: a titled text, a titled report, a titled text revealed group by
// group on a timer, and one help page.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scheduler.h"
#include "game/core/rich_element.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ScrollView;
class RichText;
class Text;
}  // namespace ui

namespace game {

// Fills a scroll view with a text from its top: the scroll area fits the new
// text however large the previous one was.
std::shared_ptr<ui::RichText> fillTextView(Client& client, ui::ScrollView& view, const RichMessage& text);

class TitledTextDialog : public DialogBase {
 public:
  using Action = std::function<void()>;
  TitledTextDialog() : DialogBase("res/ui/dialog-info.json") {}
  void onShow(const std::string& title, const RichMessage& text, Action closeAction = {});
  using DialogModule::onShow;

  std::shared_ptr<ui::RichText> report;
  Action callback;  // stays set: runs at each close by the button until replaced

 private:
  void onLoad() override;
  ui::Text* title_ = nullptr;
  ui::ScrollView* view_ = nullptr;
};

// The news of the login screen and the introduction before a new character.
class InfoDialog final : public TitledTextDialog {};
// The offline battle and sweep report, and the ten-draw result.
class InfoDialogBattleOffline final : public TitledTextDialog {};

class InfoDialogDelay final : public DialogBase {
 public:
  using Action = std::function<void()>;
  InfoDialogDelay() : DialogBase("res/ui/dialog-info.json") {}
  void onShow(const std::string& title, std::vector<RichMessage> groups, Action closeAction = {},
              double interval = 0.5, std::optional<std::string> label = std::nullopt);
  using DialogModule::onShow;

  std::shared_ptr<ui::RichText> report;
  Action callback;
  std::vector<RichMessage> contents;
  size_t i = 1;                    // the number of the next group to add
  engine::TimerHandle handle = 0;  // the reveal timer

 private:
  void onLoad() override;
  void addNextGroup();
  void stopReveal();
  ui::Text* title_ = nullptr;
  ui::ScrollView* view_ = nullptr;
  ui::Button* close_ = nullptr;
};

class HelpDialog final : public DialogBase {
 public:
  HelpDialog() : DialogBase("res/ui/help-main.json") {}
  void onShow(const RichMessage& page);
  using DialogModule::onShow;
  std::shared_ptr<ui::RichText> report;

 private:
  void onLoad() override;
  ui::ScrollView* view_ = nullptr;
};

}  // namespace game
