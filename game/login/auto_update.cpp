/*
 * Runs the update step as a chain of callbacks. doGetServerInfo fetches the server information,
 * checkUpdate compares its currentVersion with the client's, and then either the login screen
 * opens or doUpdate starts a ResourceUpdater that a scheduler timer polls. Its outcome returns
 * through onSuccess, which offers the restart or fetches the next package, or through onError,
 * which retries, opens the login screen or shows an alert that exits. Alert, timer and updater
 * callbacks test a weak pointer to alive_ before they touch the step, because they can fire after
 * it is destroyed.
 */
#include "game/login/auto_update.h"

#include <fmt/printf.h>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/kit/alert_manager.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/login/platform_module.h"
#include "game/core/timers.h"
#include "game/login/login_replies.h"
#include "game/login/login_ui.h"
#include "platform/file_utils.h"
#include "platform/key_value_store.h"
#include "platform/resource_updater.h"
#include "ui/layout_loader.h"
#include "ui/loading_bar.h"
#include "ui/text.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

constexpr const char* kFailTitle = "네트워크 연결 실패";
constexpr const char* kFailText = "서버목록 획득 실패，인터넷 연결 상태를 확인해주세요.";

std::string enc(const std::string& s) { return util::urlEncode(s); }

std::string fmtInt(const char* format, int n) {
  return fmt::sprintf(format, n);
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// What a package brings must be fit to use before it replaces the files in
// use: a broken file would otherwise break every later start, before any
// later package could mend it. JSON files must parse, layouts load, and the
// tables file load with every table the client reads.
std::string checkPackageFiles(Client& client, const std::string& staging, const std::vector<std::string>& files) {
  ::ui::LayoutLoader::Lookup inStaging = ::ui::LayoutLoader::folderLookup(staging);
  ::ui::LayoutLoader layouts([&](const std::string& path) -> std::optional<std::string> {
    // A staged file hides the one in use. The fallback lets a layout of a partial package refer to
    // files the package does not carry.
    if (auto text = inStaging(path)) return text;
    return client.files().readText(path);
  });
  for (const std::string& file : files) {
    if (!endsWith(file, ".json")) continue;
    std::optional<std::string> text = inStaging(file);
    if (!text || util::parseOrDiscarded(*text).is_discarded()) return file + " is not JSON";
    // Only files directly in the folder count as layouts; 7 is the length of "res/ui/". So
    // "res/ui/main.json" is loaded as a layout, while "res/ui/icons/a.json" has a further slash
    // and only has to parse.
    const bool layout = file.rfind("res/ui/", 0) == 0 && file.find('/', 7) == std::string::npos;
    if (layout) {
      try {
        // The theme is no widget tree: it is checked as the loader reads it.
        if (file == ::ui::LayoutLoader::kThemePath)
          layouts.looks();
        else
          layouts.load(file);
      } catch (const std::exception& e) {
        return file + " does not load: " + e.what();
      }
    }
    if (file == "src/cfg/cfg.json") {
      // The trial load goes into a copy and a scratch user, not into the client's own tables and
      // user.
      ConfigData tables = client.configData();  // every table the subsystems registered, none loaded yet
      tables.cfgInited = false;
      User scratch;
      try {
        tables.loadCfgData(*text, scratch);
      } catch (const std::exception& e) {
        return file + " does not load: " + e.what();
      }
    }
  }
  // An empty text means no file failed. Otherwise the first failing file has already ended the
  // loop with its name and the reason.
  return {};
}

}  // namespace

AutoUpdate::AutoUpdate(Client& client, std::function<void()> restart)
    : client_(client), screen_(client, "res/ui/autoupdate.json"), restart_(std::move(restart)) {}

AutoUpdate::~AutoUpdate() {
  *alive_ = false;
  // The scheduler owns the timer and would go on firing it after the step is gone.
  if (pollTimer_) client_.director().getScheduler().unschedule(pollTimer_);
}

engine::Node::Ptr AutoUpdate::init(Client&) {
  // msg_ and bar_ point into this tree and are null until init has run, which is why setMessage,
  // messageText and progress test them.
  ui = screen_.load();
  msg_ = screen_.child<::ui::Text>("lbl_msg");
  bar_ = screen_.child<::ui::LoadingBar>("bar_process");
  bar_->setPercent(0);
  return ui;
}

void AutoUpdate::setMessage(const std::string& text) {
  if (msg_) msg_->setString(text);
}

std::string AutoUpdate::messageText() const { return msg_ ? msg_->getString() : std::string(); }

float AutoUpdate::progress() const { return bar_ ? bar_->getPercent() : 0; }

// Gives three ids, with "0" for an empty one: a server_id of 12, a first recent id of 7 and no
// second give "12,7,0". Unless hasLoginRecent reads as 1, the stored ids are ignored.
std::string AutoUpdate::getRecentSid() const {
  platform::KeyValueStore& store = client_.store();
  if (util::toNumber(util::Json(store.get("hasLoginRecent"))) != 1) return "0,0,0";
  auto id = [&](const char* key) {
    std::string v = store.get(key);
    return v.empty() ? std::string("0") : v;
  };
  return id("server_id") + "," + id("recentLoginServer1_id") + "," + id("recentLoginServer2_id");
}

std::string AutoUpdate::serverListUrl(bool withRecent) const {
  Config& config = client_.config();
  Platform& p = client_.platform();
  std::string url = config.getServerUrl() + "?func=serverlist&platform=" + enc(p.platformType) +
                    "&channel=" + enc(p.getChannel()) + "&ver=" + enc(config.getCurVersion()) +
                    "&installedVersion=" + enc(config.gameVersion);
  // The first request of the step sends the recent ids; the one between two chained packages
  // leaves them out.
  if (withRecent) url += "&recsid=" + enc(getRecentSid());
  return url;
}

std::string AutoUpdate::errorLogUrl() const {
  Config& config = client_.config();
  return config.getServerUrl() + "?func=errorLog&platform=" + enc(client_.platform().platformType) +
         "&ver=" + enc(config.getCurVersion()) + "&installedVersion=" + enc(config.gameVersion);
}

void AutoUpdate::requestServerInfo(bool withRecent, std::function<void(const util::Json&)> onInfo) {
  fetchConfig<ServerInfo>(client_, "server list", serverListUrl(withRecent), alive_, serverInfoResult(),
                          [this, onInfo](const Reply<ServerInfo>& r) {
                            if (!r) {
                              serverInfoFailed();
                              return;
                            }
                            try {
                              // What onInfo throws is treated like a failed request, so the player
                              // gets the retry alert and the step does not stop without a way on.
                              onInfo(r->info);
                            } catch (const std::exception& e) {
                              util::logLine(std::string("server list: ") + e.what());
                              serverInfoFailed();
                            }
                          });
}

// The button starts over at doGetServerInfo, even when the request that failed was the one after a
// package.
void AutoUpdate::serverInfoFailed() {
  std::weak_ptr<bool> alive = alive_;
  client_.alertManager().ok(kFailTitle, {client_.RTE(kFailText, 25, kWhiteText)}, [this, alive] {
    if (!alive.expired()) doGetServerInfo();
  });
  client_.alertManager().markOnlyWayOn();  // the step has no other way on
}

// Has to run before the step goes on: checkUpdate, onSuccess and doEnterLogin all read serverInfo
// and not the reply.
void AutoUpdate::acceptServerInfo(const util::Json& info) {
  serverInfo = info;
  if (Platform& p = client_.platform(); p.platform) p.platform->payurl = util::toText(util::field(info, "payurl"));
}

void AutoUpdate::doGetServerInfo() {
  setMessage("현재 서버 정보 확인중...");
  requestServerInfo(true, [this](const util::Json& info) {
    acceptServerInfo(info);
    const util::Json& nv = util::field(info, "newVersion");
    std::string url = util::toText(util::field(nv, "url"));
    if (!url.empty()) {
      int force = static_cast<int>(util::toInt(util::field(nv, "force")));
      if (client_.targetPlatform == TargetPlatform::Android) {
        std::weak_ptr<bool> alive = alive_;
        Client* c = &client_;
        // The step now waits: checkUpdate runs only when the app updater calls back, whatever text
        // it reports.
        client_.platform().startNewVersionUpdate(url, force, [this, alive, c](const std::string&) {
          if (!alive.expired()) c->guard([this] { checkUpdate(); });
        });
      } else {
        // No app updater here, so nobody would ever continue: go on at once.
        util::logLine("a new app version is offered at " + url + " (force " + std::to_string(force) +
                      "); no app updater on this platform, going on");
        checkUpdate();
      }
      return;
    }
    checkUpdate();
  });
}

void AutoUpdate::checkUpdate() {
  std::string current = util::toText(util::field(serverInfo, "currentVersion"));
  // The versions are compared for equality, not order: a client at 1.3 is also sent to the update
  // when the server names 1.2.
  if (client_.config().getCurVersion() == current) {
    doEnterLogin();
    return;
  }
  std::string text = "새로운 버전이 있습니다 " + current + "，마켓에서 버전을 업그레이드 해주시기 바랍니다.";
  std::weak_ptr<bool> alive = alive_;
  client_.alertManager().ok("업데이트 경고", {client_.RTE(text, 25, kWhiteText)}, [this, alive] {
    if (alive.expired()) return;
    // The addresses are read when the button is tapped, from the serverInfo held at that moment.
    doUpdate(util::toText(util::field(serverInfo, "updateVersion")), util::toText(util::field(serverInfo, "updateZip")));
  });
  client_.alertManager().markOnlyWayOn();
}

void AutoUpdate::doUpdate(const std::string& versionFileAddress, const std::string& packageAddress) {
  setMessage("버전 업데이트 중...");
  // There is one updater at a time. An earlier one goes together with its timer, before manager_
  // and pollTimer_ are overwritten below.
  if (manager_) releaseManager();
  platform::UpdaterSettings settings;
  settings.versionFileUrl = versionFileAddress;
  settings.packageUrl = packageAddress;
  settings.downloadDir = client_.files().downloadDir();
  settings.connectTimeout = 3;
  settings.maxUnpackedBytes = static_cast<size_t>(client_.config().updateMaxUnpackedBytes);
  settings.maxUnpackRatio = client_.config().updateMaxUnpackRatio;
  std::weak_ptr<bool> alive = alive_;
  Client* c = &client_;
  // Holds the client only and not the step, so unlike the callbacks below it needs no alive test.
  settings.validate = [c](const std::string& staging, const std::vector<std::string>& files) {
    return checkPackageFiles(*c, staging, files);
  };
  platform::UpdaterCallbacks callbacks;
  callbacks.onProgress = [this, alive, c](int percent) {
    if (!alive.expired()) c->guard([&] { onProgress(percent); });
  };
  callbacks.onSuccess = [this, alive, c] {
    if (!alive.expired()) c->guard([&] { onSuccess(); });
  };
  callbacks.onError = [this, alive, c](platform::UpdateError e) {
    if (!alive.expired()) c->guard([&] { onError(e); });
  };
  manager_ = std::make_unique<platform::ResourceUpdater>(client_.http(), client_.store(), client_.clock(), settings,
                                                         std::move(callbacks));
  // The manager's record of the files in the download folder; a folder
  // without one holds the files of the built-in version.
  std::string recorded = manager_->currentVersion();
  if (recorded.empty()) {
    recorded = client_.config().gameVersion;
    manager_->setCurrentVersion(recorded);
  }
  client_.config().downloadedVersion = recorded;
  // The manager unpacks a slice per poll, on the game thread.
  pollTimer_ = client_.director().getScheduler().schedule(
      [this, alive](double) {
        // The step can outlive its updater, so manager_ is tested as well.
        if (!alive.expired() && manager_) manager_->poll();
      },
      0);
  // Started last, so that the callbacks, the version record and the timer are in place before any
  // result can arrive.
  manager_->update();
}

void AutoUpdate::onProgress(int percent) {
  setMessage(fmtInt("다운로드 중，%d%% 완료", percent));
  if (bar_) bar_->setPercent(static_cast<float>(percent));
}

void AutoUpdate::releaseManager() {
  if (pollTimer_) client_.director().getScheduler().unschedule(pollTimer_);
  // Zero means no timer; it keeps a second release and the destructor from unscheduling an old
  // handle.
  pollTimer_ = 0;
  if (!manager_) return;
  // The manager may be the caller: it goes at the next frame.
  std::shared_ptr<platform::ResourceUpdater> dying(manager_.release());
  // The closure does nothing but hold the last reference, and the updater is destroyed when the
  // scheduler drops it. updating() is already false by then.
  client_.director().getScheduler().schedule([dying](double) {}, 0, 0);
}

void AutoUpdate::onSuccess() {
  Config& config = client_.config();
  // Read now, because releaseManager below clears manager_.
  std::string v = manager_ ? manager_->currentVersion() : std::string();
  if (v.empty()) {
    v = config.gameVersion;
    if (manager_) manager_->setCurrentVersion(v);
  }
  config.downloadedVersion = v;
  config.setDownloadedVersion(v);
  setMessage("다운로드 성공，게임 시작 중");
  releaseManager();
  std::string current = util::toText(util::field(serverInfo, "currentVersion"));
  util::logLine("resource package applied: now " + v);
  // Asked only after the configuration has been given v. If the server names 1.3 and this package
  // brought 1.2, the versions differ and the next package is fetched; the restart is offered once
  // they match.
  if (config.getCurVersion() == current) {
    std::weak_ptr<bool> alive = alive_;
    client_.alertManager().ok("업데이트 경고",
                              {client_.RTE("업데이트 성공，확인 버튼을 터치하여 게임에 접속해주시기 바랍니다.", 25,
                                           kWhiteText)},
                              [this, alive] {
                                if (!alive.expired()) restartClient();
                              });
    client_.alertManager().markOnlyWayOn();
    return;
  }
  // The next package of a chain.
  requestServerInfo(false, [this](const util::Json& info) {
    acceptServerInfo(info);
    // Goes straight on without an alert: the player agreed in checkUpdate, and the later packages
    // of the chain do not ask again.
    doUpdate(util::toText(util::field(info, "updateVersion")), util::toText(util::field(info, "updateZip")));
  });
}

void AutoUpdate::onError(platform::UpdateError code) {
  platform::KeyValueStore& store = client_.store();
  if (code == platform::UpdateError::NoNewVersion) {
    // NoNewVersion counts as up to date only if the stored version agrees with the updater's own
    // record.
    if (manager_ && store.get(Config::kDownloadedVersionKey) != manager_->currentVersion()) {
      // The record names files the folder no longer holds (a new install
      // emptied it): fetch the package anew.
      util::logLine("update: the recorded version " + manager_->currentVersion() +
                    " is not the downloaded one; fetching again");
      manager_->deleteVersion();
      std::weak_ptr<bool> alive = alive_;
      // onError is called by the updater itself, so the new update() is left to a later scheduler
      // call instead of being started inside the old one.
      client_.scheduler().performWithDelayGlobal(
          [this, alive] {
            if (!alive.expired() && manager_) manager_->update();
          },
          0);
      // Returns without releaseManager, since the retry needs both the updater and its poll timer.
      return;
    }
    releaseManager();
    doEnterLogin();
    return;
  }
  // The log text and the store key below both come from the updater, so they are taken before
  // releaseManager clears it.
  std::string log = manager_ ? manager_->logText() : std::string("{}");
  if (manager_) store.remove(manager_->downloadedVersionKey());
  const int n = static_cast<int>(code);
  util::logLine(std::string("update failed: ") + platform::updateErrorName(code));
  Client* c = &client_;
  auto exitApp = [c] { c->doExitApplication(); };
  AlertManager& alerts = client_.alertManager();
  // On a network error the step stops at the alert, whose button exits. Other errors show a
  // similar alert, but also post the log and open the login screen.
  if (code == platform::UpdateError::Network) {
    alerts.ok("업데이트 에러",
              {client_.RTE(fmtInt("⊙﹏⊙ 네트워크 에러 발생，네트워크 연결 상태를 확인해주세요.(%d)", n), 25, kWhiteText)},
              exitApp);
    alerts.markOnlyWayOn();
    releaseManager();
    return;
  }
  alerts.ok("업데이트 에러",
            {client_.RTE(fmtInt("⊙︿⊙에러 발생 %d ，네트워크 연결 상태를 확인해주세요！", n), 25, kWhiteText)}, exitApp);
  alerts.markOnlyWayOn();
  postErrorLog(log);
  releaseManager();
  // The package was refused whole, so the files in use are the old ones.
  doEnterLogin();
}

void AutoUpdate::postErrorLog(const std::string& log) {
  CommandPtr cmd = client_.channel().newCommand();
  // No loading indicator: it would take the error alert's place.
  cmd->doSend(errorLogUrl(), "msg=" + util::urlEncode(util::cutReport(log)), true);
}

void AutoUpdate::restartClient() {
  util::logLine("update: restarting the client's logic");
  if (restart_)
    restart_();
  else
    util::logWarn("no way to restart the client here");
}

void AutoUpdate::doEnterLogin() {
  if (ui) ui->removeFromParent(true);
  LoginUI& login = client_.loginUI();
  engine::Node::Ptr root = login.create();
  // Without a running scene the login root is created but attached nowhere; the login still
  // receives the server information.
  if (engine::Scene* scene = client_.director().getRunningScene()) {
    scene->addChild(root, 4);
    root->setPosition(client_.globalOrigin);
  }
  login.doEnterLogin(serverInfo);
}

}  // namespace game
