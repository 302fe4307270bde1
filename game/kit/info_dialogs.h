// The dialogs that show a long rich text in a scrolling view with one close
// button: a titled text, a titled report, a titled text revealed group by
// group on a timer, and one help page.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scheduler.h"
#include "game/kit/dialog_manager.h"
#include "game/core/rich_element.h"

namespace ui {
class ScrollView;
class RichText;
}  // namespace ui

namespace game {

// Fills a scroll view with a text from its top: the scroll area fits the new
// text however large the previous one was.
std::shared_ptr<ui::RichText> fillTextView(Client& client, ui::ScrollView& view, const RichMessage& text);

class TitledTextDialog : public DialogModule {
 public:
  using Action = std::function<void()>;
  void create(Client& client) override;
  void onShow(const std::string& title, const RichMessage& text, Action closeAction = {});
  using DialogModule::onShow;

  std::shared_ptr<ui::RichText> report;
  Action callback;  // stays set: runs at each close by the button until replaced

 protected:
  Client* client_ = nullptr;
};

// The news of the login screen and the introduction before a new character.
class InfoDialog final : public TitledTextDialog {};
// The offline battle and sweep report, and the ten-draw result.
class InfoDialogBattleOffline final : public TitledTextDialog {};

class InfoDialogDelay final : public DialogModule {
 public:
  using Action = std::function<void()>;
  void create(Client& client) override;
  void onShow(const std::string& title, std::vector<RichMessage> groups, Action closeAction = {},
              double interval = 0.5, std::optional<std::string> label = std::nullopt);
  using DialogModule::onShow;

  std::shared_ptr<ui::RichText> report;
  Action callback;
  std::vector<RichMessage> contents;
  size_t i = 1;                    // the number of the next group to add
  engine::TimerHandle handle = 0;  // the reveal timer

 private:
  void addNextGroup();
  void stopReveal();
  Client* client_ = nullptr;
};

class HelpDialog final : public DialogModule {
 public:
  void create(Client& client) override;
  void onShow(const RichMessage& page);
  using DialogModule::onShow;
  std::shared_ptr<ui::RichText> report;

 private:
  Client* client_ = nullptr;
};

}  // namespace game
