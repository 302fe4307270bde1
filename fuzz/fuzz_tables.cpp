// The tables file on any text: it loads, or is refused with CfgLoadError and
// changes nothing; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/data/config_data.h"
#include "game/data/user.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  game::ConfigData tables;
  game::User user;
  try {
    tables.loadCfgData(std::string_view(reinterpret_cast<const char*>(data), size), user);
  } catch (const game::CfgLoadError&) {
  }
  return 0;
}
