// Dialogs: windows opened by name over the screens. A registry maps each name
// to a factory; the object of a name is made at its first opening and lives
// for the whole run. Its layout is built once per cache lifetime (until the
// player leaves the game), and a closed dialog is detached, not destroyed:
// its actions pause and go on when it is opened again.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/node.h"
#include "game/core/dialog_registry.h"

namespace game {

class Client;

// The dialogs of the UI kit (the titled text dialogs and the help dialog).
void registerKitDialogs(DialogRegistry& r);

class DialogManager {
 public:
  DialogManager(Client& client, const DialogRegistry& registry) : client_(client), registry_(registry) {}

  // Opens on the running scene at globalOrigin, then onShow(args...).
  template <class T = DialogModule, class... A>
  T& showDialog(const std::string& name, A&&... args) {
    return showSubDialog<T>(static_cast<engine::Node*>(nullptr), name, std::forward<A>(args)...);
  }
  // Opens inside parent (a root widget; null: the running scene).
  template <class T = DialogModule, class... A>
  T& showSubDialog(engine::Node* parent, const std::string& name, A&&... args) {
    T& d = cast<T>(open(parent, name, false), name);
    d.onShow(std::forward<A>(args)...);
    return d;
  }
  template <class T = DialogModule, class... A>
  T& showSubDialog(DialogModule* parent, const std::string& name, A&&... args) {
    return showSubDialog<T>(parent ? parent->ui.get() : nullptr, name, std::forward<A>(args)...);
  }
  // Opens on the running scene below the middle and closes after 2.5 s.
  template <class T = DialogModule, class... A>
  T& showDialogAutoClose(const std::string& name, A&&... args) {
    T& d = cast<T>(open(nullptr, name, true), name);
    d.onShow(std::forward<A>(args)...);
    startAutoClose(d);
    return d;
  }

  // The run-long object of a name, made when it is missing, without building
  // its layout (for a dialog whose values other screens keep current while it
  // is closed, as the equipment picker's rows).
  template <class T = DialogModule>
  T& module(const std::string& name) {
    return cast<T>(object(name), name);
  }

  void closeDialog(DialogModule& d);
  void closeAllDialog();
  // The player leaves the game: every layout is released; the next opening
  // of any name builds it again on the same object.
  void doCleanup();
  std::vector<std::string> getVisibleDialogs() const;

  // The dialogs built in this cache lifetime, by name.
  const std::map<std::string, DialogModule*>& dialogs() const { return dialogs_; }
  DialogModule* find(const std::string& name) const;

 private:
  DialogModule& open(engine::Node* parent, const std::string& name, bool autoClosePlace);
  DialogModule& object(const std::string& name);
  // Takes an open dialog off the screen and runs its close hook.
  void detach(DialogModule& d, bool cleanup);
  void startAutoClose(DialogModule& d);
  template <class T>
  T& cast(DialogModule& d, const std::string& name) {
    if constexpr (std::is_same_v<T, DialogModule>) {
      return d;
    } else {
      T* t = dynamic_cast<T*>(&d);
      if (!t) throw std::runtime_error("dialog " + name + " is not of the kind asked for");
      return *t;
    }
  }

  Client& client_;
  const DialogRegistry& registry_;
  std::map<std::string, std::unique_ptr<DialogModule>> objects_;  // for the whole run
  std::map<std::string, DialogModule*> dialogs_;                  // built in this cache lifetime
};

}  // namespace game
