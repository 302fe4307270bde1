/*
 * Opens, shows and closes dialogs by name, in two layers of state. An object is made once through
 * the registry and kept in objects_, while dialogs_ points at those whose layout is currently
 * built. open() builds the layout if needed and attaches it to a parent or the running scene; the
 * header's templates then call onShow. Closing goes through detach(), which leaves the object, and
 * doCleanup() drops the layouts so that the next opening builds them again.
 */
#include "game/kit/dialog_manager.h"

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "game/core/client.h"
#include "util/log.h"

namespace game {

namespace {
constexpr int kDialogZ = 10;
constexpr int kAutoCloseTag = 7101;
}  // namespace

DialogModule* DialogManager::find(const std::string& name) const {
  auto it = dialogs_.find(name);
  return it == dialogs_.end() ? nullptr : it->second;
}

DialogModule& DialogManager::open(engine::Node* parent, const std::string& name, bool autoClosePlace) {
  DialogModule* d = find(name);
  if (!d) {
    d = &object(name);
    try {
      d->create(client_);
    } catch (...) {
      // No entry: the next opening tries again.
      if (d->ui) d->ui->removeFromParent(true);
      // With ui null and no entry in dialogs_, the object stays in objects_ and a later open()
      // calls create() on it again.
      d->ui.reset();
      throw;
    }
    if (!d->ui) throw std::runtime_error("dialog " + name + " built no layout");
    dialogs_[name] = d;
  }

  engine::Director& director = client_.director();
  engine::Node* target = parent;
  engine::Vec2 pos(0, 0);
  if (!target) {
    target = director.getRunningScene();
    if (!target) throw std::runtime_error("no running scene to open dialog " + name + " on");
    if (autoClosePlace) {
      engine::Size win = director.getWinSize();
      // The x centres a layout 640 wide: a window 960 by 640 gives (160, 220), a window 640 wide
      // gives x = 0.
      pos = engine::Vec2((win.width - 640) / 2, win.height / 2 - 100);
    } else {
      pos = client_.globalOrigin;
    }
  }
  engine::Node::Ptr root = d->ui;
  // This bypasses detach(), so onClose does not run between the two openings.
  if (root->getParent()) {
    util::logWarn("dialog " + name + " showed twice!");
    root->removeFromParent(false);  // its animations and timers go on
  }
  root->setPosition(pos);
  target->addChild(root, kDialogZ);
  return *d;
}

DialogModule& DialogManager::object(const std::string& name) {
  auto obj = objects_.find(name);
  if (obj == objects_.end()) {
    std::unique_ptr<DialogModule> made = registry_.make(name);
    if (!made) throw std::runtime_error("no dialog module named " + name);
    made->name_ = name;
    obj = objects_.emplace(name, std::move(made)).first;
  }
  return *obj->second;
}

void DialogManager::detach(DialogModule& d, bool cleanup) {
  // A dialog that is already closed stops here, so onClose runs once per closing and
  // closeAllDialog can pass over closed entries.
  if (!d.ui || !d.ui->getParent()) return;
  d.ui->removeFromParent(cleanup);
  d.onClose();
}

void DialogManager::startAutoClose(DialogModule& d) {
  engine::Node::Ptr root = d.ui;
  // Reopening within the 2.5 seconds drops the running countdown, so the dialog gets its full time
  // again.
  root->stopActionByTag(kAutoCloseTag);
  engine::Node* raw = root.get();
  DialogModule* module = &d;
  auto action =
      engine::seq({engine::delay(2.0), engine::FadeOut::create(0.5), engine::call([this, raw, module] {
                     raw->setOpacity(255);  // the next opening shows it at full opacity
                     detach(*module, true);
                   })});
  action->setTag(kAutoCloseTag);
  root->runAction(action);
}

void DialogManager::closeDialog(DialogModule& d) { detach(d, false); }

void DialogManager::closeAllDialog() {
  for (auto& [name, d] : dialogs_) closeDialog(*d);
}

void DialogManager::doCleanup() {
  for (auto& [name, d] : dialogs_) {
    if (d->ui) {
      detach(*d, true);
      // Layouts closed earlier kept their paused actions, and detach() returned early for them, so
      // they are stopped here.
      d->ui->stopAllActions();
      d->ui.reset();
    }
  }
  dialogs_.clear();
}

std::vector<std::string> DialogManager::getVisibleDialogs() const {
  std::vector<std::string> out;
  for (const auto& [name, d] : dialogs_) {
    if (d->ui && d->ui->getParent()) {
      out.push_back(name);
      util::logLine(name);
    }
  }
  return out;
}

}  // namespace game
