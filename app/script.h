// Scripted sessions: a plain-text list of inputs, one a line, replayed in
// game time by the frame loop, so "wait 30" costs microseconds on a manual
// clock. Each step other than a wait takes one frame, so what a tap started
// on the next frame is on screen for the step after it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Director;
class Node;
}  // namespace engine
namespace ui {
class TextInputFocus;
}

namespace app {

struct ScriptStep {
  enum class Kind { Wait, Tap, Scroll, Wheel, Type, Key, Expect, Shot, WindowShot, Dump };
  Kind kind = Kind::Wait;
  int line = 0;          // in the script file, for messages
  double seconds = 0;    // wait
  int steps = 0;         // wheel: notches, positive towards the list's end
  std::string name;      // tap, type, key, expect: the widget
  std::string text;      // type, expect: the text; key: Return, Backspace or Escape; shot, dump: the file
  std::string file2;     // windowshot: the offscreen picture's file (`text` is the window's)
};

struct Script {
  std::vector<ScriptStep> steps;
};

// Parses a script; false and "line N: ..." in `error` for the first bad line.
bool parseScript(const std::string& text, Script& out, std::string& error);

// The program's keyboard as a script uses it: the focus a tapped box must
// take, and the way typed text and keys reach it (the window's own path).
struct ScriptKeyboard {
  ui::TextInputFocus* focus = nullptr;
  std::function<void(const std::string& utf8)> text;
  std::function<void(const std::string& key)> key;  // "Return", "Backspace", "Escape"
};

// The pointer as a script uses it: by default straight to the director's
// touches; with a window, through the window's own events, so that a tap
// lands where the window shows the widget.
struct ScriptPointer {
  std::function<void(engine::Vec2 design)> tap;
  // One notch a call; true when something under the pointer scrolled.
  std::function<bool(engine::Vec2 design, int notch)> wheel;
};

class ScriptRunner {
 public:
  // Writes the current frame to a PNG file; false and a reason on failure.
  using ShotFn = std::function<bool(const std::string& file, std::string& error)>;

  ScriptRunner(Script script, engine::Director& director, ShotFn shot, ScriptKeyboard keyboard = {},
               ScriptPointer pointer = {});

  // Writes what the window shows and the same frame drawn offscreen; false and a reason on failure.
  using WindowShotFn = std::function<bool(const std::string& windowFile, const std::string& offscreenFile,
                                          std::string& error)>;
  void setWindowShot(WindowShotFn fn) { windowShot_ = std::move(fn); }

  // Runs what is due at the director's game time; called once a frame.
  void update();
  bool finished() const { return next_ >= script_.steps.size() || failed_; }
  bool failed() const { return failed_; }
  // The failure's message ("expect failed: ...", "line 4: no visible widget named ...").
  const std::string& error() const { return error_; }
  size_t stepsDone() const { return next_; }

 private:
  bool run(const ScriptStep& s);
  void fail(const ScriptStep& s, const std::string& why);
  // Taps the box unless it holds the keyboard; false when it does not take it.
  bool focusBox(const ScriptStep& s, engine::Node& box, const char* step);

  Script script_;
  engine::Director& director_;
  ShotFn shot_;
  WindowShotFn windowShot_;
  ScriptKeyboard keyboard_;
  ScriptPointer pointer_;
  size_t next_ = 0;
  bool waiting_ = false;
  double resumeAt_ = 0;
  bool failed_ = false;
  std::string error_;
};

}  // namespace app
