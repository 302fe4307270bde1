// Alerts: small windows with a title, a rich-text message and buttons, or a
// turning loading indicator. One alert is on screen at a time (z 50, above
// the dialogs, below the floating messages); a new one replaces it without
// running any of its actions. Each kind's object and layout is made at its
// first use and lives for the whole run.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/node.h"
#include "game/core/alert_service.h"
#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class Text;
class Widget;
}  // namespace ui

namespace game {

class Client;

// An alert kind is a view over its layout (not a dialog: the alert manager
// places it), bound once when it is made.
class AlertKind : protected LayoutBinding {
 public:
  AlertKind(Client& client, std::string layout) : LayoutBinding(&client, std::move(layout)) {}
  virtual ~AlertKind() = default;
  // Loads the layout into root and binds its widgets.
  void create();
  engine::Node::Ptr root;  // the layout's root widget

 protected:
  virtual void onLoad() = 0;
  engine::Node* bindingRoot() const override { return root.get(); }
  Client& client() const { return *client_; }
};

class YesNoOK final : public AlertKind {
 public:
  using Action = std::function<void()>;
  explicit YesNoOK(Client& client) : AlertKind(client, "res/ui/alert-yesnook.json") {}
  // mode "ok", "yesno" or "yesnook"; any other leaves the buttons as they were.
  void onShow(const std::string& title, const RichMessage& message, const std::string& mode, Action yes,
              std::optional<std::string> yesLabel, std::optional<std::string> noLabel, Action no,
              std::optional<std::string> thirdLabel, Action third);

  Action onCallback, onNoCallback, onCloseCallback;
  engine::Node::Ptr messageText;  // the rich text inside pnl_message

  void pressYes();
  void pressCancel();
  void pressClose();

 private:
  void onLoad() override;
  ui::Text* title_ = nullptr;
  ui::Widget* panel_ = nullptr;
  ui::Button* yes_ = nullptr;
  ui::Button* cancel_ = nullptr;
  ui::Button* close_ = nullptr;
};

class MessageAlert final : public AlertKind {
 public:
  explicit MessageAlert(Client& client) : AlertKind(client, "res/ui/alert-message.json") {}
  void onShow(bool closeable, const RichMessage& message);
  bool closeable = false;
  engine::Node::Ptr messageText;
  void tapBack();

 private:
  void onLoad() override;
  ui::Widget* panel_ = nullptr;
};

class LoadingAlert final : public AlertKind {
 public:
  explicit LoadingAlert(Client& client) : AlertKind(client, "res/ui/alert-loading.json") {}
  void onShow(const std::optional<std::string>& text);

 private:
  void onLoad() override;
  ui::Text* msg_ = nullptr;
  ui::Widget* circle_ = nullptr;
};

class AlertManager final : public AlertService {
 public:
  using Action = std::function<void()>;
  explicit AlertManager(Client& client) : client_(client) {}

  // --- what the runtime shows through AlertService
  void alertOk(const std::string& title, const RichMessage& message, std::function<void()> onOk) override {
    ok(title, message, std::move(onOk));
  }
  void alertYesNo(const std::string& title, const RichMessage& message, std::function<void()> onYes,
                  std::function<void()> onNo = {}) override {
    yesno(title, message, std::move(onYes), {}, {}, std::move(onNo));
  }
  uint64_t showLoading() override;

  YesNoOK& ok(const std::string& title, const RichMessage& message, Action action = {});
  YesNoOK& yesno(const std::string& title, const RichMessage& message, Action yes = {},
                 std::optional<std::string> yesLabel = {}, std::optional<std::string> noLabel = {},
                 Action no = {});
  YesNoOK& yesnook(const std::string& title, const RichMessage& message, Action yes = {},
                   std::optional<std::string> yesLabel = {}, std::optional<std::string> noLabel = {},
                   Action no = {}, std::optional<std::string> thirdLabel = {}, Action third = {});
  MessageAlert& message(bool closeable, const RichMessage& message);
  // Not shown over an alert that is the only way on.
  LoadingAlert& loading(const std::optional<std::string>& text = std::nullopt);
  // The general form: makes the kind ("YesNoOK", "Message", "Loading") at its
  // first use and puts it on screen; the caller then fills it.
  AlertKind& alert(const std::string& kind);
  // Removes whichever alert is on screen.
  void closeAlert();

  AlertKind* curAlert() const { return cur_; }
  // A number for each showing, so that a caller can take down only what it put up.
  uint64_t currentShowing() const { return cur_ ? showing_ : 0; }
  // Closes the alert only if the given showing is still the one on screen.
  void closeAlertIfShowing(uint64_t showing) override;
  // Marks the alert now on screen as the only way on: the return to the
  // foreground leaves it in place.
  void markOnlyWayOn() override;
  bool currentIsOnlyWayOn() const { return cur_ && onlyWayOn_; }
  // What the return to the foreground does: closes the alert unless it is the only way on.
  void closeAlertOnForeground() override;
  // The context goes: every alert root leaves the stage.
  void releaseAll();

  // The kind's object, if it has been made.
  AlertKind* kind(const std::string& name) const;

 private:
  // The kind's object, made (layout loaded, placed) at its first use.
  AlertKind& make(const std::string& name);

  Client& client_;
  std::map<std::string, std::unique_ptr<AlertKind>> kinds_;
  AlertKind* cur_ = nullptr;
  uint64_t showing_ = 0;
  uint64_t nextShowing_ = 1;
  bool onlyWayOn_ = false;
};

}  // namespace game
