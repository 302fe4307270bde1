/*
 * Turns plist descriptions into named texture rectangles and plays runs of those names on a
 * sprite. Entries are checked one by one, so a bad one is logged and skipped while the rest of its
 * sheet is kept. One map holds the frames by name, a second the names each sheet brought, and the
 * second decides whether a file is read again. An animation copies its frames out of the cache, so
 * removing a sheet later does not disturb it. Sheets must be added before an animation is built,
 * as names not found then are left out.
 */
#include "engine/sprite_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "engine/plist.h"
#include "util/log.h"

namespace engine {

namespace {

// "{{x,y},{w,h}}" -> rectangle; false when the text has another shape.
bool parseRectText(const std::string& s, Rect& out) {
  std::string digits;
  for (char c : s)
    if (c != '{' && c != '}' && c != ' ') digits.push_back(c == ',' ? ' ' : c);
  double v[4];
  int used = 0;
  // %n stores how many characters were read, so the next check can refuse leftovers:
  // "{{1,2},{3,4}}" becomes "1 2 3 4" and uses all 7, while a fifth number would leave text
  // unread.
  if (std::sscanf(digits.c_str(), "%lf %lf %lf %lf %n", &v[0], &v[1], &v[2], &v[3], &used) != 4) return false;
  if (static_cast<size_t>(used) != digits.size()) return false;
  out = {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
         static_cast<float>(v[3])};
  return true;
}

// Takes real plist numbers only: a string such as "12" is refused. On failure `out` is left unset,
// so callers must test the result first.
bool numberField(const PlistValue& d, const char* key, double& out) {
  const PlistValue* v = d.find(key);
  if (!v || (v->kind != PlistValue::Kind::Integer && v->kind != PlistValue::Kind::Real)) return false;
  out = v->number;
  return true;
}

// One frame entry: a "frame" rectangle text, or x / y / width / height numbers.
bool frameRect(const PlistValue& entry, Rect& out, std::string& why) {
  if (!entry.isDict()) {
    why = "is not a dict";
    return false;
  }
  if (const PlistValue* r = entry.find("rotated"); r && r->kind == PlistValue::Kind::Bool && r->flag) {
    why = "is rotated (rotated frames are not supported)";
    return false;
  }
  // A "frame" key settles the matter: when its text is bad the entry fails, even if x / y / width
  // / height are there too.
  if (const PlistValue* f = entry.find("frame")) {
    if (f->kind != PlistValue::Kind::String || !parseRectText(f->text, out)) {
      why = "has a bad frame rectangle";
      return false;
    }
  } else {
    double x, y, w, h;
    if (!numberField(entry, "x", x) || !numberField(entry, "y", y) || !numberField(entry, "width", w) ||
        !numberField(entry, "height", h)) {
      why = "has no frame rectangle";
      return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  }
  // Written as a negated test so that NaN, which fails every comparison, is refused as well; the
  // finite sum then turns away infinities.
  if (!(out.x >= 0 && out.y >= 0 && out.width > 0 && out.height > 0) ||
      !std::isfinite(out.x + out.y + out.width + out.height)) {
    why = "has an empty or negative rectangle";
    return false;
  }
  return true;
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& texture) {
  // Only a sheet that was parsed is recorded, so one that was absent or malformed is tried again
  // on the next call.
  if (isSheetLoaded(plist)) return true;
  std::optional<std::string> text = reader_ ? reader_(plist) : std::nullopt;
  if (!text) {
    util::logWarn("sprite sheet " + plist + " does not exist");
    return false;
  }
  return addSpriteFramesFromText(*text, texture, plist);
}

bool SpriteFrameCache::addSpriteFramesFromText(std::string_view plistText, const std::string& texture,
                                               const std::string& source) {
  PlistValue root;
  std::string error;
  if (!parsePlist(plistText, root, error)) {
    util::logWarn("sprite sheet " + source + " is malformed: " + error);
    return false;
  }
  const PlistValue* frames = root.isDict() ? root.find("frames") : nullptr;
  if (!frames || !frames->isDict()) {
    util::logWarn("sprite sheet " + source + " has no frames dict");
    return false;
  }
  std::string tex = texture;
  if (tex.empty()) {
    const PlistValue* meta = root.find("metadata");
    const PlistValue* name = meta && meta->isDict() ? meta->find("textureFileName") : nullptr;
    if (!name || name->kind != PlistValue::Kind::String || name->text.empty()) {
      util::logWarn("sprite sheet " + source + " names no texture");
      return false;
    }
    // "res/effects/new.plist" naming "new.png" gives "res/effects/new.png". A texture passed by
    // the caller is used as it stands, with no folder added.
    tex = folderOf(source) + name->text;
  }
  std::vector<std::string> names;
  for (auto& [name, entry] : frames->entries) {
    Rect r;
    std::string why;
    if (name.empty() || !frameRect(entry, r, why)) {
      util::logWarn("sprite sheet " + source + ": frame \"" + name + "\" " +
                    (name.empty() ? "has no name" : why) + "; skipped");
      continue;
    }
    // Frame names are shared by all sheets: a later frame of the same name replaces the earlier
    // one.
    frames_[name] = SpriteFrame{tex, r};
    names.push_back(name);
  }
  // The entry is made even when every frame was skipped, so the sheet counts as loaded. Adding the
  // same source again extends its list; repeated names are harmless, since erasing a missing name
  // does nothing.
  auto& list = sheets_[source];
  list.insert(list.end(), names.begin(), names.end());
  return true;
}

// The pointer leads into the map: it survives the adding of other frames, but not the removal of
// this one. Copy the frame to keep it.
const SpriteFrame* SpriteFrameCache::getSpriteFrame(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : &it->second;
}

Sprite::Ptr SpriteFrameCache::createSprite(const std::string& frameName) const {
  if (const SpriteFrame* f = getSpriteFrame(frameName)) return Sprite::createWithSpriteFrame(*f);
  util::logWarn("sprite frame " + frameName + " is not in any loaded sheet");
  return Sprite::create();
}

// Both maps must go together: a sheet left in sheets_ would count as loaded and its frames would
// never be read back.
void SpriteFrameCache::removeSpriteFrames() {
  frames_.clear();
  sheets_.clear();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  auto it = sheets_.find(plist);
  if (it == sheets_.end()) return;
  for (auto& n : it->second) frames_.erase(n);
  sheets_.erase(it);
}

// Built from the frames held now, so ask before removing them; afterwards their textures are no
// longer listed.
std::set<std::string> SpriteFrameCache::textureFiles() const {
  std::set<std::string> out;
  for (auto& [name, f] : frames_) out.insert(f.texture);
  return out;
}

// --- names and animations ---

std::string formatFrameName(std::string_view pattern, int index) {
  std::string out;
  bool used = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out.push_back(pattern[i]);
      continue;
    }
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out.push_back('%');
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool zero = false;
    if (j < pattern.size() && pattern[j] == '0') {
      zero = true;
      ++j;
    }
    int width = 0;
    // Stopping once the width reaches 100 keeps a long run of digits from overflowing the int; the
    // check below then refuses it.
    while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9' && width < 100)
      width = width * 10 + (pattern[j++] - '0');
    if (j >= pattern.size() || pattern[j] != 'd' || used || width >= 100)
      throw std::invalid_argument("frame name pattern \"" + std::string(pattern) + "\" needs exactly one %d");
    used = true;
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(index < 0 ? -static_cast<long long>(index) : index);
    std::string sign = index < 0 ? "-" : "";
    size_t len = digits.size() + sign.size();
    if (static_cast<size_t>(width) > len) {
      size_t pad = static_cast<size_t>(width) - len;
      // Zeros go after the sign, spaces before it: -3 gives "-003" for %04d and "  -3" for %4d.
      digits = zero ? sign + std::string(pad, '0') + digits : std::string(pad, ' ') + sign + digits;
    } else {
      digits = sign + digits;
    }
    out += digits;
    // Leaves i on the 'd'; the loop's own increment steps past it.
    i = j;
  }
  if (!used)
    throw std::invalid_argument("frame name pattern \"" + std::string(pattern) + "\" needs exactly one %d");
  return out;
}

Animation makeAnimation(const SpriteFrameCache& cache, std::string_view pattern, int first, int count,
                        double fps) {
  // The negated comparison also catches NaN.
  if (!(fps > 0) || !std::isfinite(fps))
    throw std::invalid_argument("an animation needs a positive frame rate");
  Animation a;
  a.delayPerFrame = 1.0 / fps;
  for (int i = 0; i < count; ++i) {
    std::string name = formatFrameName(pattern, first + i);
    // A missing frame shortens the animation instead of leaving a gap: 5 names at 10 fps with one
    // unknown play for 0.4 s.
    if (const SpriteFrame* f = cache.getSpriteFrame(name))
      a.frames.push_back(*f);
    else
      util::logWarn("animation frame " + name + " is not in any loaded sheet; skipped");
  }
  return a;
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // With -1 no index matches, so update(0) sets the first picture even when the action is started
  // again.
  shown_ = -1;
  // Must be cleared before update(0), which returns early without a sprite or frames; an old hold
  // would otherwise still apply. At 0, steps with no negative time take the full path.
  holdBelow_ = 0;
  update(0);
}

double Animate::stepDone(double dt, bool& done) {
  // A looping animation steps in every frame but changes its picture every
  // few: until the next change is near, the step only adds up the time, the
  // same sum the full step makes.
  if (started_) {
    const double elapsed = elapsed_ + dt;
    if (elapsed < holdBelow_) {
      elapsed_ = elapsed;
      done = false;  // the end lies beyond the hold
      return 0;
    }
  }
  return ActionInterval::stepDone(dt, done);
}

void Animate::update(double t) {
  if (!sprite_ || anim_.frames.empty()) return;
  int n = static_cast<int>(anim_.frames.size());
  // The small bias keeps a frame boundary met exactly by the frame times
  // (0.15 s / 0.05 s = 2.9999...) on the later frame.
  int idx = t >= 1.0 ? n - 1 : static_cast<int>(std::floor(t * n + 1e-9));
  if (idx < 0) idx = 0;
  if (idx >= n) idx = n - 1;
  // The next frame shows where t * n + 1e-9 reaches idx + 1, the end where the
  // elapsed time comes within kTimeEpsilon of the duration. The shown index
  // only grows with the elapsed time, so below both, less a margin far wider
  // than the rounding of these sums, a step would change nothing else.
  if (duration_ > kTimeEpsilon) {
    // With 4 frames at 10 fps and frame 1 showing, next is about 0.2 s and the hold ends some 0.4
    // microseconds earlier. On the last frame only the end of the animation limits it.
    const double next = idx + 1 < n ? duration_ * ((idx + 1 - 1e-9) / n) : duration_;
    holdBelow_ = std::min(next, duration_ - kTimeEpsilon) - 1e-6 * duration_;
  }
  // Comes after the hold is renewed, so a full step that keeps the picture still sets the limit
  // for the steps that follow.
  if (idx == shown_) return;
  shown_ = idx;
  sprite_->setSpriteFrame(anim_.frames[static_cast<size_t>(idx)]);
}

ActionPtr animateFrames(Animation a, int loops) {
  if (loops <= 0) {
    auto forever = RepeatForever::create(Animate::create(std::move(a)));
    forever->setRunsOnlyWhileShown(true);
    return forever;
  }
  // loops is above 0 here, so the cast to unsigned keeps its value.
  return Sequence::create({Repeat::create(Animate::create(std::move(a)), static_cast<unsigned>(loops)),
                           RemoveSelf::create(true)});
}

}  // namespace engine
