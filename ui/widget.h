// The base of every widget: an engine node with a size, a touch-enabled flag,
// one click listener and one touch listener. A widget draws nothing itself;
// what it shows are engine drawables (sprites, labels, colour layers) that it
// keeps as its own "renderer" children, below the children the game adds.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/node.h"

namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Distances from the parent's edges; an edge that is not set is not used.
// Left wins over right and bottom over top when both are set.
struct Margin {
  std::optional<float> left, top, right, bottom;
  bool any() const { return left || top || right || bottom; }
};

// One picture of a widget fitted to the widget's size: a sprite scaled to it,
// or a nine-slice sprite stretched to it.
struct PictureSlot {
  std::string file;
  bool scale9 = false;
  engine::Rect capInsets;
  float zoom = 1;  // extra scale (a pressed button grows)
  engine::Node::Ptr node;
};

// Size of a picture when the installed picture reader knows it.
bool pictureSize(const std::string& file, engine::Size& out);

class Widget : public engine::Node {
 public:
  using Ptr = std::shared_ptr<Widget>;
  using ClickListener = std::function<void(Widget*, const engine::Touch&)>;
  using TouchListener = std::function<void(Widget*, TouchEventType, const engine::Touch&)>;

  Widget();
  static Ptr create() { return std::make_shared<Widget>(); }

  const char* kind() const override { return getDescription(); }
  // The kind name the layouts and error texts use ("Button", "Panel", ...).
  virtual const char* getDescription() const { return "Node"; }

  // --- size ---
  void setContentSize(engine::Size s) override;
  // Whether the size was given (by the layout or the code) rather than taken
  // from the picture or the text.
  bool isSizeExplicit() const { return sizeExplicit_; }

  // --- children the game adds (a scroll view puts them in its inner container) ---
  void addChild(engine::Node::Ptr child);
  void addChild(engine::Node::Ptr child, int localZ);
  void addChild(engine::Node::Ptr child, int localZ, int tag) override;
  // Removes the children the game added, keeping the widget's own pictures.
  virtual void removeAllChildren(bool cleanup = true);
  // These look in (and remove from) the same place children are added to.
  virtual void removeChild(engine::Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  engine::Node* getChildByTag(int tag) const;
  engine::Node* getChildByName(const std::string& name) const;
  // Children the game added, in drawing order (the widget's own pictures left out).
  std::vector<engine::Node::Ptr> getUserChildren() const;
  // The first child of the content (not a renderer) that match accepts, or null.
  engine::Node* findUserChild(const std::function<bool(const engine::Node&)>& match) const;
  // Where added children go.
  virtual engine::Node* contentParent() { return this; }

  // --- touches ---
  void setTouchEnabled(bool on) { touchEnabled_ = on; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setEnabled(bool on);
  bool isEnabled() const { return enabled_; }
  void setBright(bool on);
  bool isBright() const { return bright_; }
  bool isHighlighted() const { return highlighted_; }
  // One click listener; a later one replaces it. A click is a touch that began
  // on the widget and ended on it without having left it.
  void addClickEventListener(ClickListener fn) { click_ = std::move(fn); }
  void addTouchEventListener(TouchListener fn) { touch_ = std::move(fn); }
  bool hasClickListener() const { return static_cast<bool>(click_); }
  // Whether touches on this widget also reach scrolling ancestors (on by default).
  void setPropagateTouchEvents(bool on) { propagate_ = on; }
  bool isPropagateTouchEvents() const { return propagate_; }
  // Ends the current touch without a click (a scrolling parent took it over).
  void cancelCurrentTouch();
  // The current touch goes on but will not click (a drag of the widget itself).
  void loseClick() { clickLost_ = true; }
  // While set, this widget's touch phases are not offered to its ancestors.
  void setHoldTouchFromAncestors(bool on) { holdFromAncestors_ = on; }

  bool isTouchTarget() const override;
  bool hitTest(engine::Vec2 world) const override;
  bool onTouch(engine::TouchPhase phase, const engine::Touch& touch) override;

  // --- layout margins relative to the parent ---
  void setLayoutMargin(const Margin& m);
  const Margin& getLayoutMargin() const { return margin_; }
  // Places this widget by its margins inside its parent's size (no-op without margins).
  void applyLayoutMargin();
  // Applies the margins of the direct children (after the size of this widget changed).
  void doLayout();

  // --- copies ---
  // A deep copy of this widget and the widgets under it, with their
  // properties; listeners are not copied (a row copy gets its own).
  Ptr clone() const;

  // The layout file this tree was loaded from (set on the root by the loader).
  const std::string& getLayoutFile() const { return layoutFile_; }
  void setLayoutFile(std::string f) { layoutFile_ = std::move(f); }

 protected:
  // For subclasses: a fresh widget of the same kind, and the copy of their own properties.
  virtual Ptr createCloneInstance() const { return create(); }
  virtual void copySpecialProperties(const Widget& from) {}
  // Adds copies of the widgets under `from` (a list view adds them as items).
  virtual void cloneChildrenFrom(const Widget& from);
  // Called after the size changed; subclasses fit their pictures to it.
  virtual void onSizeChanged() {}
  // Called when pressed, released, enabled or bright change, so the look follows.
  virtual void onPressStateChanged() {}
  // Touches of a descendant, offered to its ancestors, nearest first (scroll views drag with
  // them); returning true keeps the phase from the ancestors further up.
  virtual bool interceptTouchEvent(engine::TouchPhase phase, Widget* sender, const engine::Touch& touch) {
    return false;
  }
  // Subclasses react to their own touches (check box toggling, scroll dragging).
  virtual void onTouchBegan(const engine::Touch& touch) {}
  virtual void onTouchMoved(const engine::Touch& touch) {}
  virtual void onTouchEnded(const engine::Touch& touch, bool inside) {}
  virtual void onTouchCanceled(const engine::Touch& touch) {}

  // The widget's own drawable children: kept apart from the game's children,
  // drawn behind them (order within kRendererZ), never cloned. A holder of the
  // game's children (a clipping node) goes in front instead (z 0), because
  // children of negative z are behind their parent for touches too.
  static constexpr int kRendererZ = -1000000;
  void addRenderer(engine::Node::Ptr n, int order = 0);
  void addContentHolder(engine::Node::Ptr n);
  void removeRenderer(engine::Node* n, bool cleanup = true);
  bool isRenderer(const engine::Node* n) const;
  // Sets the size without marking it as given.
  void setSizeInternal(engine::Size s);
  // Shows slot.file (null node when empty), replacing the drawable when the
  // nine-slice setting changed; `order` places it among the widget's pictures.
  void updatePicture(PictureSlot& slot, int order);
  // Fits the slot's drawable to a rectangle of the widget (centred in it).
  static void fitPicture(PictureSlot& slot, engine::Size size, engine::Vec2 origin = {});
  // Takes the size of the slot's picture when no size was given.
  void adoptPictureSize(const PictureSlot& slot);

 private:
  void propagate(engine::TouchPhase phase, const engine::Touch& touch);
  void copyProperties(const Widget& from);

  bool touchEnabled_ = false;
  bool enabled_ = true;
  bool bright_ = true;
  bool highlighted_ = false;
  bool touchActive_ = false;  // a touch that began here is in progress
  bool clickLost_ = false;    // it left the widget or was taken over
  bool takenOver_ = false;    // a scrolling ancestor took the touch over
  engine::Touch lastTouch_;
  bool propagate_ = true;
  bool holdFromAncestors_ = false;
  bool sizeExplicit_ = false;
  ClickListener click_;
  TouchListener touch_;
  Margin margin_;
  std::string layoutFile_;
  std::vector<engine::Node*> renderers_;
};

// The first widget named `name` under root (root included), depth first; null when none.
Widget* find(engine::Node* root, const std::string& name);
template <class P>
Widget* find(const std::shared_ptr<P>& root, const std::string& name) {
  return find(static_cast<engine::Node*>(root.get()), name);
}
// Shows or hides a widget and turns its touches on or off with it, so a hidden
// widget cannot be pressed.
void setVisible(Widget* w, bool on);

}  // namespace ui
