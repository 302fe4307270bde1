/*
 * Holds the factories of dialogs and tab screens by name and makes the objects on request. Both
 * registries refuse a repeated name and answer an unknown one with null. They differ in ownership:
 * a dialog is made anew at each request and belongs to the caller, while a tab screen is made
 * once, stays in the registry and is lent as a raw pointer.
 */
#include <stdexcept>

#include "game/core/dialog_registry.h"
#include "game/core/screen_registry.h"

namespace game {

void DialogRegistry::add(const std::string& name, Factory f) {
  if (!factories_.emplace(name, std::move(f)).second) throw std::logic_error("dialog " + name + " registered twice");
}

std::unique_ptr<DialogModule> DialogRegistry::make(const std::string& name) const {
  auto it = factories_.find(name);
  if (it == factories_.end()) return nullptr;
  return it->second();
}

std::vector<std::string> DialogRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : factories_) out.push_back(name);
  return out;
}

ScreenRegistry::~ScreenRegistry() {
  // Newest first: if the factory of A looks up B, B is stored before A, so A is destroyed while B
  // still exists.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) objects_.erase(*it);
}

void ScreenRegistry::add(const std::string& name, Factory f) {
  if (!factories_.emplace(name, std::move(f)).second) throw std::logic_error("tab screen " + name + " registered twice");
}

std::vector<std::string> ScreenRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, f] : factories_) out.push_back(name);
  return out;
}

TabScreen* ScreenRegistry::find(const std::string& name) {
  auto obj = objects_.find(name);
  if (obj != objects_.end()) return obj->second.get();
  auto f = factories_.find(name);
  if (f == factories_.end()) return nullptr;
  // Nothing is stored until the factory has succeeded, so after a throw or a null the next lookup
  // tries again.
  std::unique_ptr<TabScreen> made = f->second(client_);
  if (!made) throw std::runtime_error("the factory of tab screen " + name + " made nothing");
  made->name = name;
  TabScreen* raw = made.get();
  objects_.emplace(name, std::move(made));
  order_.push_back(name);
  return raw;
}

}  // namespace game
