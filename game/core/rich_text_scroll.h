// A scrolling log of rich-text lines, newest at the bottom: the world and
// guild chat logs. Lines are only added; past 500 the oldest is dropped.
#pragma once
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/core/rich_element.h"
#include "util/json.h"

namespace game {

// One element of a log line: a text, or an inline picture (a sex icon).
struct LogElement {
  RichElement text;
  std::string image;  // a picture path; when set the element is that picture

  static LogElement ofText(RichElement e) { return LogElement{std::move(e), {}}; }
  static LogElement ofImage(std::string path) { return LogElement{RichElement{}, std::move(path)}; }
  bool isImage() const { return !image.empty(); }
};

// One line of a log: a deep copy of the record the caller gave with it (empty
// for a plain line, the clip's details for a voice line) and its elements.
struct LogLine {
  util::Json data = util::Json::object();
  std::vector<LogElement> arg;
};

// Where lines are appended; the chat panel writes to two of these.
class RichTextLog {
 public:
  virtual ~RichTextLog() = default;
  virtual void appendText(const util::Json& record, const std::vector<LogElement>& elements) = 0;
};

// A voice line's speech bubble: a (95 + 5 n) x 38 node for a clip of
// `seconds` (n = whole seconds rounded up, at most 20), in the played or
// unplayed look, with speaker picture 1 to 3.
engine::Node::Ptr getSayIcon(double seconds, int played, int picture);

}  // namespace game
