/*
 * Wraps dlopen and dlsym so that a failed load or lookup comes back as false or null with a
 * readable reason; find needs an earlier successful open.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace platform {

bool SharedLibrary::open(const char* soname, std::string& error) {
  if (handle_) return true;
  // Clears an older loader message, so the text read below belongs to this dlopen.
  dlerror();
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error = std::string("cannot load ") + soname + (why ? std::string(": ") + why : std::string());
    return false;
  }
  soname_ = soname;
  return true;
}

void* SharedLibrary::find(const char* name, std::string& error) {
  if (!handle_) {
    error = std::string("no library to find ") + name + " in";
    return nullptr;
  }
  dlerror();
  void* sym = dlsym(handle_, name);
  if (!sym) error = soname_ + " has no " + name;
  return sym;
}

}  // namespace platform
