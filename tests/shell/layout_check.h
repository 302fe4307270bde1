// The layout check: what a player would see wrong on a shown screen, found
// from its widget tree. A visible widget outside the window, a text that runs
// outside the widget that holds it, a picture the game put into a widget that
// spills out of it, two touchable widgets that overlap where neither is the
// other's child (the one behind never gets the tap), a text laid over a
// touchable widget it is not part of, two panels side by side in one parent
// that overlap, and a check box whose ticked look is its unticked one (the
// same picture, none, or one the resources lack).
// What shows only with data: a text over another text; a text over a picture
// that is neither the one it lies on nor one beside it in its parent, and a
// text under any picture painted after it but its own (a later frame's open
// middle and a button's corner mark clear of its words excepted); a
// number or a unit broken across lines, or a scrap of one or two characters
// wrapped alone onto a line; a text (a floating message too) cut at the
// window's edge; a text on the border of a frame larger than it; and a
// touchable widget of a layer below showing through a gap in a layer above
// that takes the taps there (a dialog's or a screen's root).
// Anything meant so is named in an allowance with its reason.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/types.h"

namespace layoutcheck {

enum class Rule {
  OutsideWindow,
  TextOutside,
  PictureOutside,
  TouchOverlap,
  TextOverTouch,
  PanelOverlap,
  CheckLook,
  TextOverText,
  TextOverPicture,
  BrokenNumber,
  CutAtEdge,
  TitleOnBorder,
  SeeThrough,
};
// Whether a rule is about two widgets (an allowance then names both).
bool pairRule(Rule r);
const char* ruleName(Rule r);

// A widget is named by its path of names from its layout's root, with the
// layout file in front: "res/ui/battle.json:battle_root/pnl_chat/chat_log".
// Unnamed nodes stand as "?". `other` is the second widget of an overlap
// (either order); empty for the other rules. A "*" in a path stands for any
// run of characters. `text`, when given, must stand in the problem's
// message: it tells apart what one path shows (floating messages all stand
// at "(code):?/?").
struct Allowance {
  Rule rule;
  std::string widget;
  std::string other;
  std::string reason;
  std::string text = {};
};

struct Problem {
  Rule rule;
  std::string widget, other;
  std::string text;  // for a failure message
};

struct Options {
  engine::Size window;
  const std::vector<Allowance>* allowances = nullptr;
  // Allowances that matched a problem, so a walk can tell which ones no longer do.
  std::vector<const Allowance*>* used = nullptr;
  // Whether the resources have a picture (a file or an art mapping row); unset: every name counts.
  std::function<bool(const std::string& path)> pictureKnown;
  // How deep a frame picture's rim is drawn from its edge, in points (below
  // 0: not known; unset: every frame's rim is taken as 6 points deep).
  std::function<float(const std::string& path)> frameRim;
};

// A problem's message with the paths an allowance would name, a line each.
std::string describe(const Problem& p);

// The path by which allowances and problems name a node.
std::string pathOf(const engine::Node& n);

// Checks the visible tree under root.
std::vector<Problem> check(engine::Node& root, const Options& options);

}  // namespace layoutcheck
