// The scene-graph node. Children are ordered by local z, then by order of
// attachment; the later-drawn child is in front. A parent is drawn after its
// children of negative z and before the others; hit testing follows the same
// order.
// A node is "running" while it
// is attached (through its ancestors) to the running scene: only running nodes
// step their actions, so a detached subtree keeps its actions paused and the
// time it spends detached does not count. Hidden nodes still run (only the
// endless looks-only loops wait while hidden, see Action). The
// director keeps a list of the running nodes that have actions (a node joins
// it when it has actions and is on stage, and leaves it when its last action
// ends or it leaves the stage), so a frame costs what runs, not the size of
// the tree. A node whose actions all wait while hidden is set aside on a
// second list, noted at the hidden node that hides it (itself or an
// ancestor); it goes back to the first when that node is shown again, so a
// hidden tab's loops cost nothing frame after frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/types.h"

namespace engine {
class Node;

class Action;
class Director;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct Touch {
  int id = 0;
  Vec2 location;       // window (design) coordinates
  Vec2 previous;       // location at the previous event
  Vec2 startLocation;  // location where the touch began
};

class Node : public std::enable_shared_from_this<Node> {
 public:
  using Ptr = std::shared_ptr<Node>;

  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  static Ptr create() { return std::make_shared<Node>(); }

  // A short kind name for tree dumps and the renderer ("Node", "Sprite", "Button", ...).
  virtual const char* kind() const { return "Node"; }

  // --- tree ---
  void addChild(Ptr child);
  void addChild(Ptr child, int localZ);
  // Virtual so that a widget reached through a plain node pointer still puts the
  // child where its own children go (inside its clipping node, its list's items).
  virtual void addChild(Ptr child, int localZ, int tag);
  // cleanup = true stops the subtree's actions; false keeps them (paused while off stage).
  void removeFromParent(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;  // direct children only
  Node* findByName(const std::string& name);            // depth-first, this node included
  const std::vector<Ptr>& getChildren() const;           // in drawing order
  size_t getChildrenCount() const { return children_.size(); }
  Node* getParent() const { return parent_; }
  Ptr self() { return shared_from_this(); }

  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  const std::string& getName() const { return name_; }
  void setName(const std::string& n) { name_ = n; }
  int getLocalZOrder() const { return localZ_; }
  void setLocalZOrder(int z);

  // --- geometry ---
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPosition(Vec2 p) { position_ = p; }
  void setPosition(float x, float y) { position_ = {x, y}; }
  void setPositionX(float x) { position_.x = x; }
  void setPositionY(float y) { position_.y = y; }
  Vec2 getAnchorPoint() const { return anchor_; }
  void setAnchorPoint(Vec2 a) { anchor_ = a; }
  virtual Size getContentSize() const { return contentSize_; }
  virtual void setContentSize(Size s) { contentSize_ = s; }
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; }
  void setScaleX(float s) { scaleX_ = s; }
  void setScaleY(float s) { scaleY_ = s; }
  float getRotation() const { return rotation_; }  // degrees, clockwise as on screen
  void setRotation(float deg) { rotation_ = deg; }

  // Transform from this node's space to its parent's, and to window space.
  Affine nodeToParentTransform() const;
  Affine nodeToWorldTransform() const;
  Vec2 convertToWorldSpace(Vec2 local) const;
  Vec2 convertToNodeSpace(Vec2 world) const;
  // The node's rectangle in its parent's space (axis-aligned bounds).
  Rect getBoundingBox() const;

  // --- look ---
  bool isVisible() const { return visible_; }
  virtual void setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    noteShownChange();
    if (v && hidesSetAside_ > 0) noteSetAsideShown();
  }
  uint8_t getOpacity() const { return opacity_; }
  virtual void setOpacity(uint8_t o) { opacity_ = o; }
  // With cascading opacity (on by default) a node is drawn at its own opacity
  // times its parents', so a fading panel fades with its text.
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
  uint8_t getDisplayedOpacity() const;
  Color3 getColor() const { return color_; }
  virtual void setColor(Color3 c) { color_ = c; }
  bool isEffectivelyVisible() const;  // this node and every ancestor visible

  // --- life on stage ---
  bool isRunning() const { return running_; }
  Director* getDirector() const { return director_; }
  // Called when the node joins / leaves the running scene (recursively).
  virtual void onEnter();
  virtual void onExit();

  // --- actions ---
  Action* runAction(std::shared_ptr<Action> action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;
  // Advances this node's actions; the director calls it once a frame for running nodes.
  void stepActions(double dt, uint64_t frame);
  bool hasActions() const { return !actions_.empty(); }

  // --- touches (widgets override) ---
  // Whether this node takes touches at all (widgets: their touch-enabled flag).
  virtual bool isTouchTarget() const { return false; }
  // Whether a window point hits this node (default: its content rectangle).
  virtual bool hitTest(Vec2 world) const;
  // Receives the touch phases of a touch it won; return false from Began to let it pass.
  virtual bool onTouch(TouchPhase phase, const Touch& touch) { return false; }

  // Order stamp used to keep equal-z children in attachment order.
  uint64_t arrivalOrder() const { return arrival_; }

  // While a node steps its actions, a node or action let go of is held until
  // that step ends (the stepped node and its running action among them);
  // otherwise it is let go of at once.
  static void holdWhileStepping(Ptr node);
  static void holdWhileStepping(std::shared_ptr<Action> action);

 protected:
  // Called by the director to hand its pointer down the subtree.
  void setDirectorRecursive(Director* d);
  friend class Director;

 private:
  static constexpr size_t kNotListed = static_cast<size_t>(-1);
  // Puts the node on its director's list of nodes with actions, or takes it
  // off, as its actions and its life on stage say.
  void updateActionListing();
  void sortChildren() const;
  void detachChild(size_t index, bool cleanup);
  void cleanupRecursive();
  // Every node hidden or shown moves this counter on; a node with actions
  // that wait while hidden remembers whether it was shown at which count, and
  // looks up its ancestors again only once the count has moved. A node moved
  // under another parent enters the stage again, which makes it look anew.
  static void noteShownChange();
  bool shownAt(uint64_t changes);
  // Shown again while nodes set aside under it wait: the director looks at them.
  void noteSetAsideShown();
  // The nearest node hiding this one (itself or an ancestor), or null when shown.
  Node* hiddenBy();

  Node* parent_ = nullptr;
  mutable std::vector<Ptr> children_;
  mutable bool childrenDirty_ = false;
  std::string name_;
  int tag_ = kInvalidTag;
  int localZ_ = 0;
  uint64_t arrival_ = 0;
  Vec2 position_;
  Vec2 anchor_{0, 0};
  Size contentSize_;
  float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
  bool visible_ = true;
  uint8_t opacity_ = 255;
  bool cascadeOpacity_ = true;
  Color3 color_;
  Director* director_ = nullptr;
  // What a frame's step of this node reads, side by side (one or two cache
  // lines, not the node's whole length): the step runs for every listed node
  // each frame, mostly after the replies' work has pushed the node out of the cache.
  Action* sole_ = nullptr;        // the action when it has exactly one, else null
  std::vector<std::shared_ptr<Action>> actions_;
  uint64_t lookedAt_ = 0;         // the count above when last looked up; 0: never
  bool lookedShown_ = false;      // what was found then
  bool running_ = false;
  bool setAside_ = false;         // on the director's list of waiting nodes instead
  uint32_t hidesSetAside_ = 0;    // how many set-aside nodes wait for this one
  Director* listedIn_ = nullptr;  // the director whose action list holds this node
  size_t listSlot_ = kNotListed;  // its place there
  Node* hiddenBy_ = nullptr;      // while set aside: the hidden node it waits for
};

}  // namespace engine
