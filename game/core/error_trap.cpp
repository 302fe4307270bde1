#include "game/core/error_trap.h"

#include <execinfo.h>

#include <cstdlib>
#include <filesystem>
#include <exception>
#include <memory>

#include "engine/director.h"
#include "game/core/alert_service.h"
#include "game/core/click.h"
#include "game/core/client.h"
#include "game/core/command.h"
#include "game/core/reply.h"
#include "game/core/config.h"
#include "game/data/user.h"
#include "platform/file_utils.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

std::string currentStackTrace(int skip) {
  void* frames[48];
  int n = backtrace(frames, 48);
  std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames, n), &std::free);
  std::string out;
  for (int i = skip; i < n; ++i) {
    out += "#" + std::to_string(i - skip) + " ";
    out += names ? names.get()[i] : "?";
    out += '\n';
  }
  return out;
}

namespace {

void replaceEvery(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string ErrorTrap::relativePaths(std::string text) const {
  // A file under one of the program's folders is named as the program names
  // it: "src/cfg/cfg.json", "download/res/...", "art/res/...".
  const platform::FileUtils& files = client_.files();
  const std::pair<std::string, std::string> folders[] = {
      {files.downloadDir(), "download/"}, {files.artDir(), "art/"}, {files.resourceRoot(), ""}};
  for (const auto& [folder, name] : folders) {
    if (folder.empty()) continue;
    std::error_code ec;
    std::string absolute = std::filesystem::absolute(folder, ec).lexically_normal().string();
    for (std::string f : {folder, absolute}) {
      while (f.size() > 1 && f.back() == '/') f.pop_back();
      replaceEvery(text, f + "/", name);
    }
  }
  // The frames of a trace: "/where/it/is/autobattle(symbol+0x1) [0x2]" -> "autobattle(...)".
  std::string out;
  bool first = true;
  for (const std::string& line : util::split(text, "\n")) {
    std::string l = line;
    if (l.rfind("#", 0) == 0) {
      size_t space = l.find(' ');
      size_t end = l.find_first_of("( ", space == std::string::npos ? 0 : space + 1);
      size_t slash = l.rfind('/', end == std::string::npos ? l.size() : end);
      if (space != std::string::npos && slash != std::string::npos && slash > space) l.erase(space + 1, slash - space);
    }
    if (!first) out += '\n';
    first = false;
    out += l;
  }
  return out;
}

ErrorTrap::~ErrorTrap() {
  if (crash_) crash_->removeFromParent(true);
}

void ErrorTrap::trap(const std::string& rawMessage, std::optional<bool> showCrash,
                     std::optional<std::string> trace) {
  // An error raised while the trap itself runs (a broken crash layout) must
  // not come back here for ever: it is logged and dropped.
  if (inTrap_) {
    util::logLine("error inside the error trap: " + client_.maskSecretsIn(rawMessage));
    return;
  }
  inTrap_ = true;
  try {
    bool crash = showCrash.value_or(client_.config().isTest);
    std::string message = relativePaths(client_.maskSecretsIn(rawMessage));
    std::string stack = relativePaths(client_.maskSecretsIn(trace ? *trace : currentStackTrace(2)));
    const std::string dashes(40, '-');
    util::logLine(dashes);
    util::logLine(message);
    util::logLine("");
    util::logLine(stack);
    util::logLine(dashes);

    std::string report = client_.config().getCurVersion() + " " + message + "\n" + stack;
    bool known = false;
    for (const auto& r : reported_) known = known || r == report;
    if (!known) {
      reported_.push_back(report);
      sendReport(report);
      if (crash) showCrashLayer(report);
    }
  } catch (const std::exception& e) {
    util::logLine(std::string("error inside the error trap: ") + e.what());
  }
  inTrap_ = false;
}

void ErrorTrap::sendReport(const std::string& report) {
  // Before the player has logged in to a world there is no command address
  // and no session to report under (the server would refuse it and the
  // player would see a server error): the error stays in the log only.
  if (util::toText(util::field(client_.user().server, "url")).empty() || client_.user().uid == 0) {
    util::logLine("error report not sent: not logged in to a game server");
    return;
  }
  Client* client = &client_;
  // The report is sent and forgotten: only the server's answers 2 (a
  // message) and 3 (a message whose OK ends the application) show anything;
  // a report that cannot be delivered stays silent (a session the server
  // has ended still gets the channel's "서버 오류").
  call<Done>(
      client_, "logreport", util::Json::array({report}), client_.aliveToken(), doneResult(),
      [client](const Reply<Done>& r) {
        int code = r ? 1 : r.refusal().code;
        if (code != 2 && code != 3) return;
        AlertService& alerts = client->alerts();
        std::function<void()> action;
        if (code == 3) action = [client] { client->doExitApplication(); };
        alerts.alertOk("에러 메시지", {client->RTE(r.text(), 25, kWhiteText)}, action);
        if (code == 3) alerts.markOnlyWayOn();  // its OK ends the application
      },
      {.quietFailures = true});
}

void ErrorTrap::showCrashLayer(const std::string& report) {
  engine::Scene* scene = client_.director().getRunningScene();
  if (!scene) return;
  if (crash_) crash_->removeFromParent(true);
  crash_ = client_.layouts().load("res/ui/game-crash.json");
  crash_->setPosition(client_.globalOrigin);
  scene->addChild(crash_, kCrashZ, kCrashTag);
  ui::child<ui::Text>(crash_.get(), "lbl_error")->setString(report);
  Client* client = &client_;
  ui_add_click_listener(client_, ui::child<ui::Widget>(crash_.get(), "btn_restart"),
                        [client] { client->doExitApplication(); });
}

}  // namespace game
