// The scene stack: which scene runs, who is told of entering and leaving,
// and that a covered scene's actions wait.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action.h"
#include "tests/engine/stage.h"

namespace scene_test {

using namespace engine;
using engine_test::Stage;

namespace {

class LoggedScene : public Scene {
 public:
  LoggedScene(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
  static std::shared_ptr<LoggedScene> make(std::string name, std::vector<std::string>& log) {
    return std::make_shared<LoggedScene>(std::move(name), log);
  }
  void onEnter() override {
    Scene::onEnter();
    log_.push_back(name_ + " enter");
  }
  void onExit() override {
    Scene::onExit();
    log_.push_back(name_ + " exit");
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

}  // namespace

TEST(SceneStack, PushPopReplaceTellEnterAndExit) {
  util::ManualClock clock;
  std::vector<std::string> log;  // before the director: its destructor still tells the scenes
  Director d(clock);
  auto a = LoggedScene::make("a", log), b = LoggedScene::make("b", log), c = LoggedScene::make("c", log);
  auto child = Node::create();
  a->addChild(child);

  d.runWithScene(a);
  EXPECT_TRUE(child->isRunning());
  d.pushScene(b);
  EXPECT_FALSE(child->isRunning());  // a's nodes stay on a, out of sight
  EXPECT_EQ(d.getRunningScene(), b.get());
  EXPECT_EQ(d.sceneCount(), 2u);
  d.replaceScene(c);  // replaces the top only
  EXPECT_EQ(d.sceneCount(), 2u);
  d.popScene();
  EXPECT_EQ(d.getRunningScene(), a.get());
  EXPECT_TRUE(child->isRunning());
  EXPECT_EQ(child->getDirector(), &d);
  d.replaceScene(b);
  EXPECT_EQ(d.sceneCount(), 1u);
  EXPECT_EQ(child->getDirector(), nullptr);

  std::vector<std::string> want = {"a enter", "a exit",  "b enter", "b exit", "c enter",
                                   "c exit",  "a enter", "a exit",  "b enter"};
  EXPECT_EQ(log, want);
  EXPECT_EQ(b->getContentSize(), d.getWinSize());
}

TEST(SceneStack, ACoveredScenesActionsWaitAndItsTimeDoesNotCount) {
  Stage st;
  auto n = st.add();
  int fired = 0;
  n->runAction(seq({delay(1.0), call([&] { ++fired; })}));
  st.run(0.5);
  st.director.pushScene(Scene::create());
  st.run(5.0);
  EXPECT_EQ(fired, 0);
  st.director.popScene();
  st.run(0.4);
  EXPECT_EQ(fired, 0);
  st.run(0.2);
  EXPECT_EQ(fired, 1);
}

TEST(SceneStack, GlobalTimersRunWhateverScene) {
  Stage st;
  int ticks = 0;
  st.director.getScheduler().schedule([&](double) { ++ticks; }, 1.0);
  st.director.pushScene(Scene::create());
  st.run(2.0);
  st.director.popScene();
  st.director.popScene();  // no scene at all
  st.run(1.0);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(st.director.getRunningScene(), nullptr);
}

// A scene kept by someone else outlives its director (a restart rebuilds the
// context): its nodes must not point at the destroyed director.
TEST(SceneStack, NodesForgetADestroyedDirector) {
  util::ManualClock clock;
  auto scene = Scene::create();
  auto n = Node::create();
  scene->addChild(n);
  {
    Director d(clock);
    d.runWithScene(scene);
    d.pushScene(Scene::create());
    EXPECT_EQ(n->getDirector(), &d);
  }
  EXPECT_EQ(n->getDirector(), nullptr);
  EXPECT_FALSE(n->isRunning());
  n->runAction(seq({delay(0), call([] {})}));  // must not touch the old director
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

}  // namespace scene_test
