// The one shape of a screen or a dialog: its layout is loaded by path, its
// widgets are bound by name and kind once, right after the load (a missing
// or wrongly typed widget fails loudly, naming the layout and the widget),
// and its clicks go through the one click helper (the click sound as the
// settings say, then the handler, under the error trap).
//
//   class Settings final : public DialogBase {
//    public:
//     Settings() : DialogBase("res/ui/settings.json") {}
//    private:
//     void onLoad() override {
//       title_ = child<ui::Text>("lbl_title");
//       onClick("btn_close", [this] { close(); });
//     }
//     ui::Text* title_ = nullptr;
//   };
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/node.h"
#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"
#include "ui/layout_loader.h"

namespace ui {
class Widget;
}

namespace game {

class Client;

// What both bases share: the loaded root and the typed lookups in it.
class LayoutBinding {
 public:
  LayoutBinding(Client* client, std::string layout) : client_(client), layout_(std::move(layout)) {}

  const std::string& layoutPath() const { return layout_; }

  // Loads the layout (throws ui::LayoutError naming it when it cannot be).
  engine::Node::Ptr loadLayout();
  // The widget of that name and kind under root; throws ui::LayoutError
  // naming the layout and the widget when there is none of that kind.
  template <class T = ui::Widget>
  static T* child(engine::Node* root, const std::string& name) {
    return ui::child<T>(root, name);
  }
  // The same, null when there is none (for widgets a layout may leave out).
  template <class T = ui::Widget>
  static T* optionalChild(engine::Node* root, const std::string& name) {
    return dynamic_cast<T*>(ui::find(root, name));
  }
  // The one click helper: the click sound (sound "0": none), then fn, under the error trap.
  void onClick(engine::Node* widget, std::function<void()> fn, std::optional<std::string> sound = std::nullopt);

  // The same lookups and click wiring in the bound layout.
  template <class T = ui::Widget>
  T* child(const std::string& name) const {
    return child<T>(bindingRoot(), name);
  }
  template <class T = ui::Widget>
  T* optionalChild(const std::string& name) const {
    return optionalChild<T>(bindingRoot(), name);
  }
  void onClick(const std::string& name, std::function<void()> fn, std::optional<std::string> sound = std::nullopt) {
    onClick(child(name), std::move(fn), std::move(sound));
  }

 protected:
  virtual ~LayoutBinding() = default;
  // The root of the layout the member lookups search (the loaded tree); a
  // binding that only uses the lookups by root need not say.
  virtual engine::Node* bindingRoot() const;

  Client* client_;  // a dialog's is set when it is first built
  std::string layout_;
};

// A view over a layout that is neither a tab nor a dialog (the login screen,
// the update screen, the bars of the game screen): the owner loads it, keeps
// the tree, and binds its widgets right after, as a screen does in onLoad.
class LayoutView : public LayoutBinding {
 public:
  LayoutView(Client& client, std::string layout) : LayoutBinding(&client, std::move(layout)) {}
  // Builds the layout anew; the lookups below search this build while its owner keeps it.
  engine::Node::Ptr load() {
    engine::Node::Ptr root = loadLayout();
    root_ = root;
    return root;
  }

 protected:
  engine::Node* bindingRoot() const override;

 private:
  std::weak_ptr<engine::Node> root_;  // the owner holds the tree
};

// A tab screen built from its layout.
class ScreenBase : public TabScreen, protected LayoutBinding {
 public:
  ScreenBase(Client& client, std::string layout) : LayoutBinding(&client, std::move(layout)) {}
  // Loads the layout into `ui` and runs onLoad.
  void create() final;

 protected:
  // Once per build of the layout: bind the widgets, wire the clicks.
  virtual void onLoad() = 0;
  engine::Node* bindingRoot() const override { return ui.get(); }
  Client& client() const { return *client_; }
};

// A dialog built from its layout.
class DialogBase : public DialogModule, protected LayoutBinding {
 public:
  explicit DialogBase(std::string layout) : LayoutBinding(nullptr, std::move(layout)) {}
  // Loads the layout into `ui` and runs onLoad.
  void create(Client& client) final;

 protected:
  virtual void onLoad() = 0;
  engine::Node* bindingRoot() const override { return ui.get(); }
  // Closes this dialog through the dialog manager.
  void close();
  // The client the dialog was built for (set at its first build).
  Client& client() const { return *client_; }
};

}  // namespace game
