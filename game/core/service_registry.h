// Services one subsystem offers another that sits above or beside it,
// looked up by their interface type. The interface is declared by the side
// that needs it (a lower module), the implementation registers itself when
// the client is wired, so no module has to include the one above it.
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace game {

class ServiceRegistry {
 public:
  template <class S>
  void provide(S& service) {
    services_[std::type_index(typeid(S))] = &service;
  }
  // Withdraws a service, if it is the one registered.
  template <class S>
  void withdraw(S& service) {
    auto it = services_.find(std::type_index(typeid(S)));
    if (it != services_.end() && it->second == &service) services_.erase(it);
  }
  // The service, or null when nobody offers it.
  template <class S>
  S* find() const {
    auto it = services_.find(std::type_index(typeid(S)));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }
  // The service; its absence is a fault of the wiring.
  template <class S>
  S& get() const {
    S* s = find<S>();
    if (!s) throw std::logic_error(std::string("no service ") + typeid(S).name() + " is wired");
    return *s;
  }

 private:
  std::map<std::type_index, void*> services_;
};

}  // namespace game
