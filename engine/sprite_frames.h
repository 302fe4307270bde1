// Sprite sheets and frame animation. A sheet is a description file (our
// plist subset, see docs/resources.md) naming frames as rectangles of one
// texture; the cache holds the frames by name once the sheet is added.
// Animate shows a list of frames at a frame rate on a Sprite.
#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"
#include "engine/drawables.h"
#include "engine/resource_reader.h"

namespace engine {

class SpriteFrameCache {
 public:
  explicit SpriteFrameCache(ResourceReader reader) : reader_(std::move(reader)) {}

  // Adds the frames of a sheet (once: a sheet already added is not read
  // again). `texture` is the sheet's picture; when empty, the description's
  // metadata names it, relative to the description's folder. A missing or
  // malformed description is logged and adds nothing (false).
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& texture = "");
  // The same from a description already in memory; `source` names it in log lines.
  bool addSpriteFramesFromText(std::string_view plistText, const std::string& texture,
                               const std::string& source);
  bool isSheetLoaded(const std::string& plist) const { return sheets_.count(plist) > 0; }

  void addSpriteFrame(const std::string& name, const SpriteFrame& frame) { frames_[name] = frame; }
  // The frame of that name, or null.
  const SpriteFrame* getSpriteFrame(const std::string& name) const;
  // A sprite showing the frame; when the frame is unknown, it is logged and
  // the sprite is left without a picture (the renderer shows a placeholder).
  Sprite::Ptr createSprite(const std::string& frameName) const;

  // Forgets every frame and sheet (a restart reads the sheets again).
  void removeSpriteFrames();
  void removeSpriteFramesFromFile(const std::string& plist);
  size_t frameCount() const { return frames_.size(); }
  // Textures of the sheets added so far, for the renderer's cache to drop.
  std::set<std::string> textureFiles() const;

 private:
  ResourceReader reader_;
  std::map<std::string, SpriteFrame> frames_;
  std::map<std::string, std::vector<std::string>> sheets_;  // description -> its frame names
};

// Fills one integer into a frame-name pattern: "new_%02d.png" with 3 gives
// "new_03.png". The pattern holds one %d (with an optional 0 flag and width);
// "%%" is a percent sign. Any other conversion throws std::invalid_argument.
std::string formatFrameName(std::string_view pattern, int index);

struct Animation {
  std::vector<SpriteFrame> frames;
  double delayPerFrame = 0;  // seconds each frame is shown
  double duration() const { return delayPerFrame * static_cast<double>(frames.size()); }
};

// The frames `first` .. `first + count - 1` of a name pattern at `fps`
// frames per second. Frames the cache lacks are logged and left out. A rate
// of 0 or less throws std::invalid_argument.
Animation makeAnimation(const SpriteFrameCache& cache, std::string_view pattern, int first, int count,
                        double fps);

// Shows the frames one after another on its target, which must be a Sprite
// (on any other node it only waits). The first frame is set as it starts.
class Animate final : public ActionInterval {
 public:
  explicit Animate(Animation a) : ActionInterval(a.duration()), anim_(std::move(a)) {}
  static ActionPtr create(Animation a) { return std::make_shared<Animate>(std::move(a)); }
  void startWithTarget(Node* target) override;
  // Between two frames of the animation only the time is added up.
  double stepDone(double dt, bool& done) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(anim_); }
  // The index of the frame shown last, or -1 before the first.
  int currentFrame() const { return shown_; }
  const Animation& animation() const { return anim_; }

 private:
  // Below this elapsed time the frame shown stays, and the end is not near.
  // First: most steps read only this beside the elapsed time.
  double holdBelow_ = 0;
  Animation anim_;
  Sprite* sprite_ = nullptr;
  int shown_ = -1;
};

// loops <= 0: the animation repeats for ever. Otherwise it plays `loops`
// times, then the node removes itself from its parent (with cleanup).
ActionPtr animateFrames(Animation a, int loops);

}  // namespace engine
