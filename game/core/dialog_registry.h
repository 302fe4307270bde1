// The contract of a dialog and the registry that names them. Every subsystem
// registers its dialogs in its registration function; the dialog manager of
// the UI kit makes each object at its first opening.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace game {

class Client;

class DialogModule {
 public:
  virtual ~DialogModule() = default;
  // Builds the layout into `ui` and wires the buttons; once per cache lifetime.
  virtual void create(Client& client) = 0;
  // The opening without arguments; dialogs with arguments add a typed onShow.
  virtual void onShow() {}
  // The dialog has left the screen, whatever took it off (its own buttons,
  // closing all dialogs, leaving the game, an account switch): the dialog
  // manager always calls it, so a dialog stops its timers and polls here.
  virtual void onClose() {}

  const std::string& name() const { return name_; }
  // The layout's root widget (null before create and after a release).
  engine::Node::Ptr ui;
  bool isOpen() const { return ui && ui->getParent(); }

 private:
  friend class DialogManager;
  std::string name_;
};

class DialogRegistry {
 public:
  using Factory = std::function<std::unique_ptr<DialogModule>()>;
  // A second registration of a name is a fault of the wiring: it throws.
  void add(const std::string& name, Factory f);
  bool has(const std::string& name) const { return factories_.count(name) > 0; }
  std::unique_ptr<DialogModule> make(const std::string& name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Factory> factories_;
};

}  // namespace game
