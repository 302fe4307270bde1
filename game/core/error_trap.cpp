#include "game/core/error_trap.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <array>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <typeinfo>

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

namespace {

constexpr int kMaxFrames = 48;

// One frame as text: the function's name, demangled, when the build exports
// its symbols ("file(name+0x1f) [0x...]" becomes "name+0x1f (file) [0x...]").
std::string frameText(const char* raw) {
  std::string s = raw ? raw : "?";
  size_t open = s.find('('), plus = s.find('+', open), close = s.find(')', open);
  if (open == std::string::npos || plus == std::string::npos || close == std::string::npos || plus == open + 1)
    return s;
  std::string mangled = s.substr(open + 1, plus - open - 1);
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                   &std::free);
  std::string fn = status == 0 && name ? name.get() : mangled;
  return fn + s.substr(plus, close - plus) + " (" + s.substr(0, open) + ")" + s.substr(close + 1);
}

std::string traceText(void* const* raw, int n, int skip) {
  // Each frame but the first is a return address, just past its call: one
  // byte back it lies inside the calling function (a call to a function that
  // never returns, a throw, may be its function's last instruction).
  std::array<void*, kMaxFrames> frames{};
  for (int i = 0; i < n && i < kMaxFrames; ++i) frames[i] = i == 0 ? raw[i] : static_cast<char*>(raw[i]) - 1;
  std::unique_ptr<char*, decltype(&std::free)> names(backtrace_symbols(frames.data(), n), &std::free);
  std::string out;
  for (int i = skip; i < n; ++i) out += "#" + std::to_string(i - skip) + " " + frameText(names ? names.get()[i] : nullptr) + "\n";
  return out;
}

// The stacks of the last exceptions thrown on this thread, taken where they
// were thrown: a failure is caught far from its cause (in the engine's timer
// or touch code), and two failures with the same text must not look alike.
struct Thrown {
  const std::type_info* type = nullptr;
  std::array<void*, kMaxFrames> frames{};
  int count = 0;
};
thread_local std::array<Thrown, 4> recentThrows;
thread_local size_t nextThrow = 0;

// Not inlined: the stack it takes starts with itself and the throw, which are skipped.
__attribute__((noinline)) void noteThrow(const std::type_info* type) {
  Thrown& t = recentThrows[nextThrow++ % recentThrows.size()];
  t.type = type;
  t.count = backtrace(t.frames.data(), kMaxFrames);
}

void replaceEvery(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A frame names the file its code lies in by its whole path ("name+0x1f
// (/where/it/is/autobattle) [0x...]" or, without a symbol, "/where/it/is/autobattle(+0x1) [0x...]"):
// only the file's own name is kept.
std::string frameWithoutFolders(std::string line) {
  for (size_t at = line.find('/'); at != std::string::npos; at = line.find('/', at + 1)) {
    if (at > 0 && line[at - 1] != ' ' && line[at - 1] != '(') continue;
    size_t end = line.find_first_of("() ", at);
    if (end == std::string::npos) end = line.size();
    size_t slash = line.rfind('/', end - 1);
    line.erase(at, slash + 1 - at);
  }
  return line;
}

}  // namespace

}  // namespace game

// The thrown type as each compiler declares the function: GCC's own
// declaration for throw expressions takes it as void*, clang keeps the
// declaration of <cxxabi.h>.
#if defined(__clang__)
using ThrownType = std::type_info;
#else
using ThrownType = void;
#endif

// Every throw of this program's code passes here first: the stack is noted,
// then the runtime's own throw goes on as usual.
extern "C" void __cxa_throw(void* object, ThrownType* type, void (*destroy)(void*)) {
  using Throw = void (*)(void*, ThrownType*, void (*)(void*));
  static const Throw next = reinterpret_cast<Throw>(dlsym(RTLD_NEXT, "__cxa_throw"));
  game::noteThrow(static_cast<const std::type_info*>(type));
  next(object, type, destroy);
  __builtin_unreachable();
}

namespace game {

std::string currentStackTrace(int skip) {
  void* frames[kMaxFrames];
  int n = backtrace(frames, kMaxFrames);
  return traceText(frames, n, skip);
}

std::string thrownStackTrace() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (!type) return "";
  for (size_t k = 1; k <= recentThrows.size(); ++k) {
    const Thrown& t = recentThrows[(nextThrow - k) % recentThrows.size()];
    // Skip this hook and the frame that called it: the first line is where
    // the exception was raised. A sanitizer build puts its own __cxa_throw
    // between the two; it is skipped too.
    if (t.type && *t.type == *type) {
      int skip = 2;
      Dl_info info{};
      while (skip < t.count && dladdr(static_cast<char*>(t.frames[skip]) - 1, &info) && info.dli_sname &&
             std::string(info.dli_sname) == "__cxa_throw")
        ++skip;
      return traceText(t.frames.data(), t.count, skip);
    }
  }
  return "";
}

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
  std::string out;
  bool first = true;
  for (const std::string& line : util::split(text, "\n")) {
    if (!first) out += '\n';
    first = false;
    out += line.rfind("#", 0) == 0 ? frameWithoutFolders(line) : line;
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
    util::logError("error inside the error trap: " + client_.maskSecretsIn(rawMessage));
    return;
  }
  inTrap_ = true;
  try {
    bool crash = showCrash.value_or(client_.config().isTest);
    std::string message = relativePaths(client_.maskSecretsIn(rawMessage));
    // Inside a handler the stack is the one the exception was thrown with.
    std::string thrown = trace ? std::string() : thrownStackTrace();
    std::string stack =
        relativePaths(client_.maskSecretsIn(trace ? *trace : !thrown.empty() ? thrown : currentStackTrace(2)));
    const std::string dashes(40, '-');
    util::logLine(dashes);
    util::logLine(message);
    util::logLine("");
    util::logLine(stack);
    util::logError(dashes);  // written out now: the program may not live to write it

    std::string report = client_.config().getCurVersion() + " " + message + "\n" + stack;
    bool known = false;
    for (const auto& r : reported_) known = known || r == report;
    if (!known) {
      reported_.push_back(report);
      sendReport(report);
      if (crash) showCrashLayer(report);
    }
  } catch (const std::exception& e) {
    util::logError(std::string("error inside the error trap: ") + e.what());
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
      client_, "logreport", util::Json::array({util::cutReport(report)}), client_.aliveToken(), doneResult(),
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
