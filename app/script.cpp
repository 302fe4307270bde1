/*
 * Reads a script of player inputs and replays it against the running scene. parseScript checks the
 * whole text up front and turns each command line into a ScriptStep. ScriptRunner::update is then
 * called frame after frame: it handles waits by the director's clock and passes other steps to
 * run(), which looks widgets up by name and acts through the pointer, keyboard and picture
 * callbacks. A step that cannot be done goes through fail(), which records the script line and the
 * reason, and the runner does not move past it.
 */
#include "app/script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "app/widget_query.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "ui/layout.h"
#include "ui/rich_text.h"
#include "ui/text_input.h"
#include "ui/wheel.h"
#include "util/text.h"

namespace app {

namespace {

// A scroll step drags at most this often, with a touch id no finger uses.
constexpr int kMaxScrollDrags = 40;
// The drag uses the same id for its began, moved and ended calls, which ties them together as one
// touch.
constexpr int kScrollTouch = 9001;
constexpr long kMaxWheelSteps = 200;

// The carriage return counts as blank so that scripts with CRLF line ends parse like others.
// Newlines never get here, as the text is split at them first.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string trim(const std::string& s) {
  // The kept part is [a, b). For a string of blanks only, a runs up to b and the result is empty.
  size_t a = 0, b = s.size();
  while (a < b && isBlank(s[a])) ++a;
  while (b > a && isBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The first word of `s` and what follows it (without the blanks between).
std::pair<std::string, std::string> firstWord(const std::string& s) {
  // Applied twice to a command line: "type box hello world" gives "type" and "box hello world",
  // then "box" and "hello world". Blanks inside the remainder are kept, and a missing part comes
  // back as an empty string.
  size_t i = 0;
  while (i < s.size() && !isBlank(s[i])) ++i;
  size_t j = i;
  while (j < s.size() && isBlank(s[j])) ++j;
  return {s.substr(0, i), s.substr(j)};
}

}  // namespace

// Nothing runs unless the whole script parses: at the first bad line out.steps is emptied, error
// names the line and the result is false. On success error is left untouched.
bool parseScript(const std::string& text, Script& out, std::string& error) {
  out.steps.clear();
  int lineNo = 0;
  for (const std::string& raw : util::split(text, "\n")) {
    // Counted before blank and comment lines are skipped, so that the numbers in messages match
    // the text file.
    ++lineNo;
    std::string line = trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto bad = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why;
      out.steps.clear();
      return false;
    };
    auto [cmd, rest] = firstWord(line);
    ScriptStep s;
    s.line = lineNo;
    if (cmd == "wait") {
      char* end = nullptr;
      double v = std::strtod(rest.c_str(), &end);
      // The end pointer must have moved and must stand at the terminator, which refuses both "abc"
      // and "2s". The isfinite test refuses inf and nan, with which a wait would never end
      // properly.
      if (rest.empty() || end == rest.c_str() || *end != '\0' || !std::isfinite(v) || v < 0)
        return bad("wait needs a number of seconds (0 or more), not '" + rest + "'");
      s.kind = ScriptStep::Kind::Wait;
      s.seconds = v;
    } else if (cmd == "tap") {
      auto [name, extra] = firstWord(rest);
      if (name.empty()) return bad("tap needs a widget name");
      if (!extra.empty()) return bad("tap takes one widget name, found more: '" + extra + "'");
      s.kind = ScriptStep::Kind::Tap;
      s.name = name;
    } else if (cmd == "scroll") {
      auto [name, extra] = firstWord(rest);
      if (name.empty()) return bad("scroll needs a widget name");
      if (!extra.empty()) return bad("scroll takes one widget name, found more: '" + extra + "'");
      s.kind = ScriptStep::Kind::Scroll;
      s.name = name;
    } else if (cmd == "wheel") {
      auto [name, count] = firstWord(rest);
      char* end = nullptr;
      long v = count.empty() ? 0 : std::strtol(count.c_str(), &end, 10);
      // The order matters: end is still null when count is empty, so that test comes before *end
      // is read. Text such as "abc" leaves end at its first letter, and a number too large for
      // long saturates and fails the range test.
      if (name.empty() || count.empty() || *end != '\0' || v == 0 || v < -kMaxWheelSteps || v > kMaxWheelSteps)
        return bad("wheel needs a widget name and a number of notches (1 to " + std::to_string(kMaxWheelSteps) +
                   " towards the list's end, -1 to -" + std::to_string(kMaxWheelSteps) + " back)");
      s.kind = ScriptStep::Kind::Wheel;
      s.name = name;
      s.steps = static_cast<int>(v);
    } else if (cmd == "key") {
      auto [name, key] = firstWord(rest);
      // The key is the whole remainder of the line, so "Return x" is refused too.
      if (name.empty() || (key != "Return" && key != "Backspace" && key != "Escape"))
        return bad("key needs a widget name and Return, Backspace or Escape");
      s.kind = ScriptStep::Kind::Key;
      s.name = name;
      s.text = key;
    } else if (cmd == "type" || cmd == "expect") {
      auto [name, words] = firstWord(rest);
      if (name.empty() || words.empty()) return bad(cmd + " needs a widget name and a text");
      s.kind = cmd == "type" ? ScriptStep::Kind::Type : ScriptStep::Kind::Expect;
      s.name = name;
      s.text = words;
    } else if (cmd == "windowshot") {
      auto [win, off] = firstWord(rest);
      // Two names share the line, separated by blanks, so neither can contain one. The shot and
      // dump commands take the whole remainder and therefore allow blanks in their file name.
      if (win.empty() || off.empty() || off.find_first_of(" \t") != std::string::npos)
        return bad("windowshot needs two file names without blanks: the window's picture and the offscreen one");
      s.kind = ScriptStep::Kind::WindowShot;
      s.text = win;
      s.file2 = off;
    } else if (cmd == "shot" || cmd == "dump") {
      if (rest.empty()) return bad(cmd + " needs a file name");
      s.kind = cmd == "shot" ? ScriptStep::Kind::Shot : ScriptStep::Kind::Dump;
      s.text = rest;
    } else {
      return bad("unknown command '" + cmd + "' (wait, tap, scroll, wheel, type, key, expect, shot, windowshot, dump)");
    }
    out.steps.push_back(std::move(s));
  }
  return true;
}

ScriptRunner::ScriptRunner(Script script, engine::Director& director, ShotFn shot, ScriptKeyboard keyboard,
                           ScriptPointer pointer)
    : script_(std::move(script)),
      director_(director),
      shot_(std::move(shot)),
      keyboard_(std::move(keyboard)),
      pointer_(std::move(pointer)) {
  // Callbacks the caller left empty fall back to the director's touches. These lambdas capture
  // this, so the runner has to stay at the same address while they are in use.
  if (!pointer_.tap) pointer_.tap = [this](engine::Vec2 p) { director_.touches().tap(p); };
  if (!pointer_.wheel)
    pointer_.wheel = [this](engine::Vec2 p, int notch) {
      return ui::wheelAt(director_.touches(), p, {0, static_cast<float>(notch)});
    };
}

// Makes sure the box holds the keyboard before keys are sent, for both the type and key steps. On
// false the reason has already been recorded with fail().
bool ScriptRunner::focusBox(const ScriptStep& s, engine::Node& box, const char* step) {
  ui::TextInputTarget* target = textTarget(box);
  if (!target) {
    fail(s, std::string(step) + ": " + s.name + " is a " + box.kind() + ", not an edit box");
    return false;
  }
  if (!keyboard_.focus) {
    fail(s, std::string(step) + ": the program has no keyboard");
    return false;
  }
  // A box that already has the focus is not tapped again. The focus is then read a second time,
  // since the tap may have landed on something that covers the box or the box may have refused it.
  if (keyboard_.focus->current() != target) pointer_.tap(tapPoint(box));
  if (keyboard_.focus->current() != target) {
    fail(s, std::string(step) + ": a tap on " + s.name + " did not give it the keyboard (no text input focus)");
    return false;
  }
  return true;
}

void ScriptRunner::fail(const ScriptStep& s, const std::string& why) {
  failed_ = true;
  error_ = "line " + std::to_string(s.line) + ": " + why;
}

// A wait of 0.5 met at time 2.0 sets resumeAt_ to 2.5. The first frame at or after that moves on
// and runs the following step in the same call, so the wait costs no extra frame at its end.
void ScriptRunner::update() {
  if (finished()) return;
  double now = director_.clock().elapsed();
  if (waiting_) {
    // A tiny slack so that 1/60-s frames adding up to the wait do not miss it by rounding.
    if (now + 1e-9 < resumeAt_) return;
    waiting_ = false;
    ++next_;
  }
  // The wait just completed may have been the last step, and steps[next_] would then lie past the
  // end.
  if (finished()) return;
  // One step a frame; a wait holds the steps after it until its time has passed
  // ("wait 0" still lets one frame pass).
  const ScriptStep& s = script_.steps[next_];
  if (s.kind == ScriptStep::Kind::Wait) {
    if (s.seconds > 0) {
      waiting_ = true;
      resumeAt_ = now + s.seconds;
    } else {
      ++next_;
    }
    return;
  }
  // Exceptions become script failures with the line number instead of leaving the frame loop.
  // next_ moves on only when run() returned true.
  bool ok = false;
  try {
    ok = run(s);
  } catch (const std::exception& e) {
    fail(s, e.what());
  } catch (...) {
    fail(s, "unknown error");
  }
  if (ok) ++next_;
}

// True means the step is done and the next may follow. The cases that return false have called
// fail() first, so the message is already in place.
bool ScriptRunner::run(const ScriptStep& s) {
  engine::Node* scene = director_.getRunningScene();
  switch (s.kind) {
    case ScriptStep::Kind::Wait:
      // update() handles waits itself, before it calls run().
      return true;
    case ScriptStep::Kind::Tap: {
      engine::Node* w = findTappableWidget(scene, s.name);
      if (!w) {
        // The second lookup only chooses the message: it tells a widget scrolled out of its list
        // from one that is not visible at all.
        fail(s, findVisibleWidget(scene, s.name) ? "tap: every " + s.name + " lies outside its list's view"
                                                 : "tap: no visible widget named " + s.name);
        return false;
      }
      pointer_.tap(tapPoint(*w));
      return true;
    }
    case ScriptStep::Kind::Wheel: {
      // As a player does it: the pointer over the widget, the wheel turned a notch at a time.
      engine::Node* w = findTappableWidget(scene, s.name);
      if (!w) {
        fail(s, findVisibleWidget(scene, s.name) ? "wheel: every " + s.name + " lies outside its list's view"
                                                 : "wheel: no visible widget named " + s.name);
        return false;
      }
      const engine::Vec2 at = tapPoint(*w);
      bool taken = false;
      // The call stands before "|| taken" on purpose: the other way round, the first notch that
      // scrolls would short-circuit the rest. For -3 steps this makes three calls with -1, all at
      // the point found before the list moved.
      for (int i = 0; i < std::abs(s.steps); ++i) taken = pointer_.wheel(at, s.steps > 0 ? 1 : -1) || taken;
      if (!taken) {
        fail(s, "wheel: nothing under " + s.name + " scrolls");
        return false;
      }
      return true;
    }
    case ScriptStep::Kind::Scroll: {
      // As a player does it: drag the list that holds the widget until the
      // widget is in its view.
      if (findTappableWidget(scene, s.name)) return true;
      std::vector<engine::Node*> all = findVisibleWidgets(scene, s.name);
      if (all.empty()) {
        fail(s, "scroll: no visible widget named " + s.name);
        return false;
      }
      // With several widgets of the name, the first one is the one brought into view.
      engine::Node& w = *all.front();
      // The widget's place is measured anew before each drag, because the previous one moved it.
      // The loop ends when the widget shows, when no clipping view holds it, or at the drag limit,
      // and the test after the loop decides the outcome.
      for (int drag = 0; drag < kMaxScrollDrags && !tapPointShown(w); ++drag) {
        ui::Layout* view = clippingViewOf(w);
        if (!view) break;
        engine::Size vs = view->getContentSize();
        engine::Vec2 a = view->convertToWorldSpace({0, 0}), b = view->convertToWorldSpace({vs.width, vs.height});
        engine::Vec2 centre{(a.x + b.x) / 2, (a.y + b.y) / 2}, p = tapPoint(w);
        // The corners are sorted because the conversion to world space may swap them, for instance
        // under a negative scale.
        const float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
        const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
        // The distance that brings the widget's middle into the view, a third of the view at most.
        float dy = p.y < lo ? lo - p.y + vs.height / 4 : p.y > hi ? hi - p.y - vs.height / 4 : 0;
        float dx = p.x < left ? left - p.x + vs.width / 4 : p.x > right ? right - p.x - vs.width / 4 : 0;
        // With a view 300 high from 100 to 400 and the widget at 50, the wish is 100 - 50 + 75 =
        // 125, cut to 100. Starting from the centre at 250, the touch ends at 350, still inside
        // the view. A widget further away takes several such drags.
        dy = std::clamp(dy, -vs.height / 3, vs.height / 3);
        dx = std::clamp(dx, -vs.width / 3, vs.width / 3);
        auto& touches = director_.touches();
        touches.touchBegan(kScrollTouch, centre);
        // Four equal moves, 25, 50, 75 and 100 for a drag of 100, so the list sees a movement and
        // not one jump. The touch is then released where the last move left it.
        for (int k = 1; k <= 4; ++k) touches.touchMoved(kScrollTouch, {centre.x + dx * k / 4, centre.y + dy * k / 4});
        touches.touchEnded(kScrollTouch, {centre.x + dx, centre.y + dy});
      }
      if (!tapPointShown(w)) {
        fail(s, "scroll: dragging its list did not bring " + s.name + " into view");
        return false;
      }
      return true;
    }
    case ScriptStep::Kind::Type: {
      // As a player does it: a tap gives the box the keyboard, Backspace
      // empties it, then the text comes in as typed.
      engine::Node* w = findVisibleWidget(scene, s.name);
      if (!w) {
        fail(s, "type: no visible widget named " + s.name);
        return false;
      }
      if (!focusBox(s, *w, "type")) return false;
      // At most one Backspace per character shown, counted in UTF-8 characters and not bytes. An
      // empty box showing a placeholder looks the same after the first press, which ends the loop.
      for (size_t n = util::utf8Length(shownText(*w).value_or("")); n > 0; --n) {
        std::string before = shownText(*w).value_or("");
        if (keyboard_.key) keyboard_.key("Backspace");
        if (shownText(*w).value_or("") == before) break;  // what shows is the placeholder
      }
      if (keyboard_.text) keyboard_.text(s.text);
      return true;
    }
    case ScriptStep::Kind::Key: {
      engine::Node* w = findVisibleWidget(scene, s.name);
      if (!w) {
        fail(s, "key: no visible widget named " + s.name);
        return false;
      }
      if (!focusBox(s, *w, "key")) return false;
      if (keyboard_.key) keyboard_.key(s.text);
      return true;
    }
    case ScriptStep::Kind::Expect: {
      std::vector<engine::Node*> all = findVisibleWidgets(scene, s.name);
      if (all.empty()) {
        fail(s, "expect failed: no visible widget named " + s.name);
        return false;
      }
      // A text ending in "*" matches every text that starts with what precedes the star.
      auto matches = [&s](const std::string& shown) {
        // "Gold 1*" matches "Gold 1" and "Gold 100" but not "Gold", which is shorter than the
        // prefix. A lone "*" accepts any text, the empty one included.
        if (!s.text.empty() && s.text.back() == '*') return shown.compare(0, s.text.size() - 1, s.text, 0, s.text.size() - 1) == 0;
        return shown == s.text;
      };
      // One match among all visible widgets of the name is enough, either in the widget's own text
      // or in one of its rich-text lines.
      for (engine::Node* w : all) {
        if (auto t = shownText(*w); t && matches(*t)) return true;
        for (const std::string& line : richLines(*w))
          if (matches(line)) return true;
      }
      // From here on the step has failed, and the message describes the first widget only.
      std::vector<std::string> lines = richLines(*all.front());
      if (!lines.empty() && !dynamic_cast<ui::RichText*>(all.front())) {
        std::string last;
        // Quotes three lines at most: with 5 lines the index starts at 2 and covers 2, 3 and 4.
        for (size_t i = lines.size() > 3 ? lines.size() - 3 : 0; i < lines.size(); ++i) last += "\n  \"" + lines[i] + "\"";
        fail(s, "expect failed: " + s.name + " has no line \"" + s.text + "\"; its last lines:" + last);
        return false;
      }
      auto t = shownText(*all.front());
      fail(s, "expect failed: " + s.name + " shows " + (t ? "\"" + *t + "\"" : std::string("no text")) +
                  ", not \"" + s.text + "\"");
      return false;
    }
    case ScriptStep::Kind::Shot: {
      std::string why;
      if (!shot_) why = "no way to draw a frame";
      // A reason already set skips the call, so an empty shot_ is never invoked. Otherwise why is
      // passed on for the callback to fill. The windowshot case works the same way.
      if (!why.empty() || !shot_(s.text, why)) {
        fail(s, "shot " + s.text + ": " + why);
        return false;
      }
      return true;
    }
    case ScriptStep::Kind::WindowShot: {
      std::string why;
      if (!windowShot_) why = "no window";
      if (!why.empty() || !windowShot_(s.text, s.file2, why)) {
        fail(s, "windowshot " + s.text + ": " + why);
        return false;
      }
      return true;
    }
    case ScriptStep::Kind::Dump: {
      std::string why;
      if (!writeTreeDump(scene, s.text, why)) {
        fail(s, "dump " + s.text + ": " + why);
        return false;
      }
      return true;
    }
  }
  return false;
}

}  // namespace app
