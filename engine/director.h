// The director owns the scene stack and runs frames. One frame: the global
// timers, then the actions of every running node, then (when a renderer is
// set) a draw. Time comes from the clock it was given: the program passes a
// real clock, tests a manual one and call advance().
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scheduler.h"
#include "util/clock.h"

namespace engine {

class Renderer;
class TouchDispatcher;

class Director {
 public:
  using ErrorHook = std::function<void(const std::string&)>;

  explicit Director(util::Clock& clock);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  util::Clock& clock() const { return clock_; }
  // Seconds since the epoch with fractions, from the one clock.
  double now() const { return clock_.now(); }

  // Window size in design points (the 640-wide column logic lives in the game).
  Size getWinSize() const { return winSize_; }
  void setWinSize(Size s);

  // --- scenes ---
  void runWithScene(Scene::Ptr s);
  void replaceScene(Scene::Ptr s);
  void pushScene(Scene::Ptr s);
  void popScene();
  Scene* getRunningScene() const;
  Scene::Ptr getRunningScenePtr() const;
  size_t sceneCount() const { return stack_.size(); }

  // --- frames ---
  Scheduler& getScheduler() { return scheduler_; }
  TouchDispatcher& touches();
  void setRenderer(Renderer* r) { renderer_ = r; }
  // One frame with the time passed since the previous one.
  void tick();
  uint64_t frameNumber() const { return frame_; }
  // How many nodes on stage have actions (those a frame steps).
  size_t actionNodeCount() const { return actionNodes_.size() - freeSlots_; }
  // How many nodes on stage have only actions that wait while they are hidden:
  // set aside, a frame does not visit them.
  size_t waitingNodeCount() const { return setAside_.size(); }
  double lastFrameTime() const { return lastDt_; }

  // Errors raised in callbacks (timers, action callbacks, touches) come here.
  void setErrorHook(ErrorHook h);
  void reportError(const std::string& what);

 private:
  void stepActions(double dt);
  // Asks for the fields a node's step reads before it is stepped.
  static void prefetchNode(const Node* n);
  void setScene(Scene::Ptr s, bool keepOld);
  // The list of running nodes with actions, in the order they joined it.
  // Nodes leave it by clearing their slot; the holes are closed after a frame.
  friend class Node;
  void listActionNode(Node* n);
  void unlistActionNode(Node* n);
  void closeActionListHoles();
  // Moves a listed node whose actions all wait while hidden to the waiting list.
  void setAside(Node* n, Node* hiddenBy);
  void takeBackFromWaiting(Node* n);
  // Puts back on the running list the waiting nodes whose hiding node is shown.
  void takeBackShown();

  util::Clock& clock_;
  Size winSize_{640, 960};
  std::vector<Scene::Ptr> stack_;
  Scheduler scheduler_;
  TouchDispatcher* touches_ = nullptr;
  Renderer* renderer_ = nullptr;
  uint64_t frame_ = 0;
  double lastTime_ = -1;
  double lastDt_ = 0;
  ErrorHook errorHook_;
  std::vector<Node*> actionNodes_;  // null: a node that left during the frame
  size_t freeSlots_ = 0;
  bool steppingActions_ = false;
  std::vector<Node*> setAside_;  // unordered: a waiting node's actions change nothing
  bool setAsideShown_ = false;   // some node hiding waiting ones was shown
};

// Runs frames on a manual clock until `seconds` of game time have passed.
void advance(Director& d, util::ManualClock& clock, double seconds, double frame = 1.0 / 60.0);

}  // namespace engine
