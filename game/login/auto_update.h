// The update step between the splash and the login screen: asks the
// server-configuration endpoint for the server information, hands a new app
// version to the phone's updater, applies the resource packages the
// configuration names (one after another when they are chained) and then
// restarts the client's logic so the new files take effect, or, when all is
// current, opens the login screen with the server information.
//
// Packages are applied by platform::ResourceUpdater: whole or not at all,
// data only, no entry outside the download folder.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/scheduler.h"
#include "game/core/startup.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace platform {
class ResourceUpdater;
enum class UpdateError;
}  // namespace platform
namespace ui {
class Text;
class LoadingBar;
}  // namespace ui

namespace game {

class Client;

class AutoUpdate final : public UpdateStep {
 public:
  // restart: builds a new client context (the engine stays); it must not run
  // inside a call of the client it replaces.
  AutoUpdate(Client& client, std::function<void()> restart);
  ~AutoUpdate() override;

  engine::Node::Ptr init(Client& client) override;
  void doGetServerInfo() override;
  const util::Json* serverConfiguration() const override { return serverInfo.is_null() ? nullptr : &serverInfo; }
  void checkUpdate();
  void doUpdate(const std::string& versionFileAddress, const std::string& packageAddress);
  std::string getRecentSid() const;
  void doEnterLogin();

  util::Json serverInfo;  // the last decoded server information; it stays after the step
  engine::Node::Ptr ui;

  // The state text and the progress as shown.
  std::string messageText() const;
  float progress() const;
  bool updating() const { return static_cast<bool>(manager_); }

  // The query of a configuration request (values percent-encoded).
  std::string serverListUrl(bool withRecent) const;
  std::string errorLogUrl() const;

 private:
  void setMessage(const std::string& text);
  void requestServerInfo(bool withRecent, std::function<void(const util::Json&)> onInfo);
  void serverInfoFailed();
  void acceptServerInfo(const util::Json& info);
  void onProgress(int percent);
  void onSuccess();
  void onError(platform::UpdateError code);
  void releaseManager();
  void postErrorLog(const std::string& log);
  void restartClient();

  Client& client_;
  LayoutView screen_;
  std::function<void()> restart_;
  std::unique_ptr<platform::ResourceUpdater> manager_;
  engine::TimerHandle pollTimer_ = 0;
  ui::Text* msg_ = nullptr;
  ui::LoadingBar* bar_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
