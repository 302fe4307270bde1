#include "layout_allowances.h"

namespace shelltest {

using layoutcheck::Rule;

const std::vector<layoutcheck::Allowance>& layoutAllowances() {
  static const std::vector<layoutcheck::Allowance> a = {
      {Rule::TouchOverlap, "res/ui/battle.json:battle_root/battle_log", "res/ui/battle.json:battle_root/pnl_chat*",
       "never both at once: the chat panel takes the journal's place in chat mode"},
      {Rule::PictureOutside, "res/ui/battle.json:battle_root/Image_17/pnl_*/bar_hp", "",
       "the damage and heal numbers rise from a fighter's hit-point bar and fade"},
  };
  return a;
}

}  // namespace shelltest
