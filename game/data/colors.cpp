/*
 * Turns colour names and skill grades into colour constants, falling back to White for whatever is
 * not found.
 */
#include "game/data/colors.h"

#include <utility>

#include "game/data/config_data.h"

namespace game::colors {

Rgb byName(std::string_view name) {
  static const std::pair<std::string_view, Rgb> kAll[] = {
      {"White", White},   {"White1", White1},   {"WhiteE", WhiteE},   {"Green", Green},
      {"GreenE", GreenE}, {"Blue", Blue},       {"Blue2", Blue2},     {"Blue3", Blue3},
      {"BlueE", BlueE},   {"Purple", Purple},   {"Purple2", Purple2}, {"PurpleE", PurpleE},
      {"Orange", Orange}, {"OrangeE", OrangeE}, {"Gold", Gold},       {"Red", Red},
      {"RedE", RedE},     {"Yellow", Yellow}};
  // The match is exact and case-sensitive. A constant missing from kAll, such as Black, comes back
  // as White.
  for (const auto& [n, c] : kAll) {
    if (n == name) return c;
  }
  return White;
}

Rgb skillGradeColor(int grade) {
  auto it = ConfigData::cfg_skillUpgrade_color.find(grade);
  // Grade 3 finds "Purple" and gives {255, 0, 255}.
  return it == ConfigData::cfg_skillUpgrade_color.end() ? White : byName(it->second);
}

}  // namespace game::colors
