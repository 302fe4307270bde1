// A scrolling log of rich-text lines, newest at the bottom: the world and
// guild chat logs. Lines are only added; past 500 the oldest is dropped.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"
#include "game/core/rich_element.h"
#include "util/json.h"

namespace ui {
class ScrollView;
class RichText;
}  // namespace ui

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

// What a log needs of the rest of the client when a line is tapped.
struct RichTextScrollHost {
  std::string font;                                                         // the game font
  std::function<bool()> anyDialogOpen;                                      // a dialog is on screen
  std::function<void(const std::vector<std::string>& ids)> openChatRecent;  // the recent-speakers dialog
  std::function<void(const std::string&)> showMessage;                      // a floating message
};

class RichTextScroll : public RichTextLog {
 public:
  static constexpr size_t kMaxLines = 500;
  // Taps above this height of the view fall outside the log's lines.
  static constexpr float kTouchTop = 532;

  // A log over the view; with `scrolling` the view bounces at its ends.
  RichTextScroll(std::shared_ptr<ui::ScrollView> view, bool scrolling, RichTextScrollHost host);
  ~RichTextScroll() override;

  // Adds a line at the bottom: a deep copy of the record, the elements, a
  // speech bubble when the record's "time" is above 0, a line break. The view
  // follows the newest line when the reader was at the bottom.
  void appendText(const util::Json& record, const std::vector<LogElement>& elements) override;

  // A tap at a point of the view (its own coordinates), with the recent speakers of its channel.
  void setTouchTarget(engine::Vec2 point, const std::vector<std::string>& ids);
  // Acts on the tapped line: the recent-speakers dialog, or a message when nobody spoke.
  void handlerTouch();
  // The 1-based number of the line at a height of the scroll area, 0 when none.
  size_t getTouchItem(float height) const;
  // The voice service is off: nothing to sign out of, nothing playing.
  void stopAndExit() {}
  void returnPlay() {}

  ui::ScrollView& view() const { return *ui_; }
  size_t maxLine() const { return richtextlistData_.size(); }
  float totalRichtextsHeight() const { return totalRichtextsHeight_; }
  bool autoScroll() const { return autoScroll_; }
  float contentHeight() const { return contentHeight_; }
  size_t touchIndex() const { return touchIndex_; }
  const std::vector<std::string>& recentIds() const { return recentIds_; }
  const std::vector<LogLine>& lines() const { return richtextlistData_; }
  const std::vector<std::shared_ptr<ui::RichText>>& richTexts() const { return richtextlist_; }
  // The node of a voice line's bubble (null for a plain line).
  engine::Node* retNode(size_t index) const { return retNodes_.at(index).get(); }

 private:
  std::shared_ptr<ui::ScrollView> ui_;
  RichTextScrollHost host_;
  std::vector<LogLine> richtextlistData_;
  std::vector<std::shared_ptr<ui::RichText>> richtextlist_;
  std::vector<float> heights_;               // laid-out height of each line
  std::vector<engine::Node::Ptr> retNodes_;  // the bubble of each voice line
  float totalRichtextsHeight_ = 0;
  bool autoScroll_ = true;
  float contentHeight_ = 0;
  size_t touchIndex_ = 0;
  std::vector<std::string> recentIds_;
};

// A voice line's speech bubble: a (95 + 5 n) x 38 node for a clip of
// `seconds` (n = whole seconds rounded up, at most 20), in the played or
// unplayed look, with speaker picture 1 to 3.
engine::Node::Ptr getSayIcon(double seconds, int played, int picture);

}  // namespace game
