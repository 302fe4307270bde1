#include "game/core/startup.h"

#include <cmath>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/drawables.h"
#include "game/core/alert_service.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/core/timers.h"
#include "game/data/user.h"
#include "ui/layout_loader.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/key_value_store.h"
#include "platform/resource_updater.h"
#include "util/json.h"
#include "util/log.h"

namespace game {

engine::Node::Ptr WaitingUpdateStep::init(Client& client) {
  if (root_) root_->removeFromParent(true);  // shown again: one update screen
  root_ = client.layouts().load("res/ui/autoupdate.json");
  return root_;
}

Startup::~Startup() {
  if (splash_) splash_->removeFromParent(true);
}

void Startup::load(std::optional<bool> firstStart) {
  platform::FileUtils& files = client_.files();
  // A run killed while it unpacked a package leaves its staging folder.
  platform::removeUpdateLeftovers(files.downloadDir());
  files.createDownloadDir();  // FileUtils searches it before the packaged resources
  util::logLine("realpath: " + files.downloadDir());
  client_.guard([this, firstStart] { runStartup(firstStart); });
}

void Startup::runStartup(std::optional<bool> firstStart) {
  Client& c = client_;
  engine::Director& director = c.director();
  // The target comes from the services the program chose.
  engine::Size win = director.getWinSize();
  const bool wide = win.width > 0 && win.height / win.width < 1.5f;
  c.globalOrigin = wide ? engine::Vec2((win.width - 640) / 2, 0) : engine::Vec2(0, 0);

  // A fresh installation or a new build of the app: the downloaded files
  // belong to an older build and are dropped.
  Config& config = c.config();
  if (!c.store().persistent()) {
    // The store could not be used (the reason is logged): its emptiness is
    // no sign of a new installation, so the downloaded files stay.
    util::logLine("Startup: the local store keeps nothing this run; the download folder is kept as it is");
  } else if (c.store().get(Config::kInstalledVersionKey) != config.gameVersion) {
    c.store().set(Config::kInstalledVersionKey, config.gameVersion);
    config.setDownloadedVersion(config.gameVersion);
    c.deleteDownloadDir2();
    c.files().createDownloadDir();
  }

  auto scene = engine::Scene::create();
  const bool first = firstStart.value_or(director.getRunningScene() == nullptr);
  if (first) {
    if (director.getRunningScene())
      director.replaceScene(scene);
    else
      director.runWithScene(scene);
    if (wide) {
      auto bg = engine::Sprite::create(kBackground);
      bg->setPosition(360, 480);
      bg->setName(kBackgroundName);
      scene->addChild(bg, -1);
    }
  } else {
    director.replaceScene(scene);  // the restart after a resource update
  }

  c.scheduler().performWithDelayGlobal(
      [this] {
        Client& cl = client_;
        Platform& p = cl.platform();
        switch (cl.targetPlatform) {
          case TargetPlatform::Android:
            p.platformType = "kr";
            cl.config().isTest = false;
            break;
          case TargetPlatform::IPhone:
          case TargetPlatform::IPad:
            p.platformType = util::toText(p.callNativeFunc("MyPlatform", "getPlatformName", nullptr));
            cl.config().isTest = false;
            break;
          case TargetPlatform::Other:
            p.platformType = "local";
            break;
        }
        if (cl.parts().loadPlatformModule) cl.parts().loadPlatformModule(cl);
        showIconThenStartAutoUpdate(0.8);
      },
      0);
}

void Startup::showIconThenStartAutoUpdate(double seconds) {
  engine::Director& director = client_.director();
  engine::Scene* scene = director.getRunningScene();
  if (!scene) return;
  auto sprite = engine::Scale9Sprite::create(kSplash);
  sprite->setName("splash");  // scripts and tree dumps find it by this name
  engine::Size win = director.getWinSize();
  sprite->setPosition(win.width / 2, win.height / 2);
  scene->addChild(sprite, 0);
  splash_ = sprite;
  engine::Node* raw = sprite.get();
  client_.scheduler().performWithDelayGlobal(
      [this, raw, seconds] {
        raw->runAction(engine::seq({engine::delay(seconds), engine::FadeOut::create(0.2), engine::call([this] {
                                      engine::Node::Ptr keep = std::move(splash_);
                                      if (keep) keep->removeFromParent(true);
                                      doStartAutoUpdate();
                                    })}));
      },
      0);
}

void Startup::doStartAutoUpdate() {
  engine::Scene* scene = client_.director().getRunningScene();
  if (!scene) return;
  UpdateStep& step = client_.updateStep();
  engine::Node::Ptr root = step.init(client_);
  if (root) {
    root->removeFromParent(false);
    scene->addChild(root, 5);
    root->setPosition(client_.globalOrigin);
  }
  step.doGetServerInfo();
}

void Startup::applicationOnActive() {
  // Alerts that are the only way on (a forced update, the logreport exit)
  // stay; every other alert is closed, answered or not.
  client_.alerts().closeAlertOnForeground();
  ShellLink& shell = client_.shell();
  if (shell.loaded && shell.onActive) shell.onActive();
}

void Startup::applicationOnDeactive() {
  ShellLink& shell = client_.shell();
  if (shell.loaded && shell.onDeactive) shell.onDeactive();
}

void Startup::escapeKeyPressed() {
  ShellLink& shell = client_.shell();
  if (client_.user().uid != 0 && shell.mainUILoaded && shell.exitGame)
    shell.exitGame();
  else
    client_.platform().doExitGame();
}

void Startup::playGameMusic(const std::string& name) {
  if (client_.shell().music != 1) return;
  std::string path = client_.files().soundPath("res/sound/" + name + ".mp3");
  if (path.empty()) return;
  client_.audio().playMusic(path, true);
}

void Startup::stopAllGameMusic() { client_.audio().stopMusic(true); }

void Startup::stopAllGameEffect() { client_.audio().stopAllEffects(); }

void Startup::playClickSound(const std::optional<std::string>& sound) {
  if (util::toNumber(client_.store().get("effect")) != 1) return;
  if (sound && *sound == "0") return;
  const std::string name = sound && !sound->empty() ? *sound : std::string("main");
  std::string path = client_.files().soundPath("res/sound/" + name + ".mp3");
  if (path.empty()) return;
  client_.audio().playEffect(path);
}

}  // namespace game
