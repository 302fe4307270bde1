// Libraries opened while the program runs rather than by the loader before
// `main`: the sound, key-ring and HTTP libraries bring dozens of libraries of
// their own, and binding all of their symbols at start delays the first frame
// for services a run may never use (a headless run plays no sound, few runs
// open the key ring). A library once opened stays for the life of the process.
#pragma once
#include <string>

namespace platform {

class SharedLibrary {
 public:
  // Opens `soname` (the library's ABI name, e.g. "libcurl.so.4") with its own
  // symbols kept local; false with `error` set when it is not there or does not load.
  bool open(const char* soname, std::string& error);
  bool isOpen() const { return handle_ != nullptr; }

  // Sets `fn` to the function `name`; false with `error` set when the library lacks it.
  template <typename F>
  bool bind(F*& fn, const char* name, std::string& error) {
    fn = reinterpret_cast<F*>(find(name, error));
    return fn != nullptr;
  }

 private:
  void* find(const char* name, std::string& error);
  void* handle_ = nullptr;
  std::string soname_;
};

}  // namespace platform
