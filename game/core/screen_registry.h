// The contract of a tab screen and the registry that names them. A tab screen
// is one object per name for the run, made by its factory at the first
// lookup; `create` builds its layout once per stay in the game. The shell
// shows and switches them by name; a subsystem registers its screens in its
// registration function.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/node.h"
#include "util/json.h"

namespace game {

class Client;

class TabScreen {
 public:
  virtual ~TabScreen() = default;
  virtual void create() = 0;
  // At every switch; arg is null when the switch gives none.
  virtual void onShow(const util::Json* arg) { (void)arg; }
  // The stay in the game ends: the layout is released after this.
  virtual void onLeaveGame() {}
  engine::Node::Ptr ui;  // the root widget, held by the shell while in the game
  std::string name;      // the tab name
};

class ScreenRegistry {
 public:
  using Factory = std::function<std::unique_ptr<TabScreen>(Client&)>;
  explicit ScreenRegistry(Client& client) : client_(client) {}
  ~ScreenRegistry();
  ScreenRegistry(const ScreenRegistry&) = delete;
  ScreenRegistry& operator=(const ScreenRegistry&) = delete;

  // A second registration of a name is a fault of the wiring: it throws.
  void add(const std::string& name, Factory f);
  bool has(const std::string& name) const { return factories_.count(name) > 0; }
  std::vector<std::string> names() const;

  // The object of a name, made at its first lookup; null for an unknown name.
  TabScreen* find(const std::string& name);
  // The same, typed; throws when the name is unknown or of another kind.
  template <class T>
  T& get(const std::string& name) {
    TabScreen* s = find(name);
    if (!s) throw std::runtime_error("no tab screen named " + name);
    T* t = dynamic_cast<T*>(s);
    if (!t) throw std::runtime_error("tab screen " + name + " is not of the kind asked for");
    return *t;
  }
  // Whether the object of a name has been made.
  bool made(const std::string& name) const { return objects_.count(name) > 0; }

 private:
  Client& client_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<TabScreen>> objects_;
  std::vector<std::string> order_;  // creation order; destroyed the other way round
};

}  // namespace game
