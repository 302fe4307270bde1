// The layout loader on any text: a layout either builds, or is refused with
// a LayoutError naming the file and the place; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/layout_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ui::LayoutLoader loader([](const std::string&) -> std::optional<std::string> { return std::nullopt; });
  try {
    loader.loadFromString("fuzz.json", std::string(reinterpret_cast<const char*>(data), size));
  } catch (const ui::LayoutError&) {
  }
  return 0;
}
