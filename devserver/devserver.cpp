#include "devserver/devserver.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "devserver/bag/bag_ops.h"
#include "devserver/chat_server.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/game_tables.h"
#include "devserver/http_server.h"
#include "devserver/player.h"
#include "devserver/server_config.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "devserver/update_packages.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {
namespace {

const char* const kConfigPath = "/p11/serverconfig.php";
const char* const kConfigDevPath = "/p11/serverconfig_dev.php";
const char* const kCommandPath = "/game/command";
const char* const kJson = "application/json; charset=utf-8";
const char* const kMsgRefusalFault = "서버 점검 중입니다. 잠시 후 다시 시도해주세요.";

// Only loopback addresses: the server is a local tool and never listens outside.
bool isLoopback(const std::string& host) {
  in_addr a{};
  return inet_pton(AF_INET, host.c_str(), &a) == 1 && (ntohl(a.s_addr) >> 24) == 127;
}

std::map<std::string, std::string> decodeQuery(const std::string& target, bool& ok) {
  std::map<std::string, std::string> out;
  ok = true;
  size_t q = target.find('?');
  if (q == std::string::npos) return out;
  std::multimap<std::string, std::string> form;
  ok = decodeForm(target.substr(q + 1), form);
  for (auto& [k, v] : form) out.emplace(k, v);  // the first of repeated names wins
  return out;
}

// Moves the state database of stateDir aside when SQLite calls it damaged
// (not a database, or failing its check); returns where it went, "" when it
// is not damaged or could not be moved.
std::string setAsideDamagedState(const std::string& stateDir) {
  if (stateDir.empty()) return {};
  namespace fs = std::filesystem;
  const std::string file = (fs::path(stateDir) / "devserver.sqlite3").string();
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return {};
  bool damaged = false;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st, 0);
      damaged = !t || std::string(reinterpret_cast<const char*>(t)) != "ok";
    } else {
      int primary = sqlite3_errcode(db) & 0xff;
      damaged = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  if (!damaged) return {};
  int n = 1;
  while (fs::exists(file + ".corrupt-" + std::to_string(n), ec)) ++n;
  const std::string aside = file + ".corrupt-" + std::to_string(n);
  fs::rename(file, aside, ec);
  if (ec) return {};
  for (const char* side : {"-wal", "-shm", "-journal"})
    if (fs::exists(file + side, ec)) fs::rename(file + side, aside + side, ec);
  return aside;
}

}  // namespace

struct DevServer::Impl {
  explicit Impl(Options o) {
    ctx.options = std::move(o);
    ctx.clock = ctx.options.clock ? ctx.options.clock : &clock;
  }

  util::RealClock clock;
  ServerContext ctx;
  UpdatePackages updates;
  std::string tempUpdateDir;  // the update folder of an in-memory server, removed at stop
  std::unique_ptr<State> state;
  // Made by start() once its address is told: building the command table
  // takes most of a millisecond, which the program's client waits out for
  // the address; requests wait in the socket's queue until then.
  std::optional<Dispatcher> dispatcher;
  std::unique_ptr<HttpServer> http;
  std::unique_ptr<ChatServer> chat;
  std::thread httpThread;
  std::atomic<bool> listenEnded{false};  // the listener returned (stopped, or it failed)
  bool running = false;
  // The start-up work left running when start() returns (the update
  // packages, the sync of a new state file, the game tables, the demo
  // accounts); commands wait for all of it, the configuration endpoint and
  // the update files for the packages.
  std::thread startupWork;
  std::mutex readyMu;
  std::condition_variable readyCv;
  bool ready = true;
  bool updatesReady = true;

  void waitUntilReady() {
    std::unique_lock lock(readyMu);
    readyCv.wait(lock, [&] { return ready; });
  }
  void waitForUpdates() {
    std::unique_lock lock(readyMu);
    readyCv.wait(lock, [&] { return updatesReady; });
  }
  void joinStartupWork() {
    if (startupWork.joinable()) startupWork.join();
  }

  std::mutex faultMu;
  std::map<std::string, FaultSpec> faults;
  std::mutex stopMu;
  std::condition_variable stopCv;
  bool stopping = false;

  std::optional<FaultSpec> faultFor(const std::string& name, bool orAny) {
    std::lock_guard lock(faultMu);
    auto it = faults.find(name);
    if (it == faults.end() && orAny) it = faults.find("*");
    if (it == faults.end()) return std::nullopt;
    return it->second;
  }

  // Waits the delay unless the server stops first (or `released` says so).
  void sleepFor(double seconds, const std::function<bool()>& released = {}) {
    std::unique_lock lock(stopMu);
    if (!released) {
      stopCv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
      return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!stopping && !released() && std::chrono::steady_clock::now() < end)
      stopCv.wait_for(lock, std::chrono::milliseconds(2));
  }

  // Applies a fault that replaces the answer. True when the response is done
  // (the handler writes nothing more); Delay waits and returns false.
  bool applyFault(const FaultSpec& f, const httplib::Request& req, httplib::Response& res,
                  const std::string& name) {
    switch (f.kind) {
      case Fault::None:
        return false;
      case Fault::Delay:
        util::logLine("devserver: fault: delaying " + name + " by " + util::numText(f.delaySeconds) + " s");
        sleepFor(f.delaySeconds, f.releasedWhen);
        return false;
      case Fault::Drop:
      case Fault::Reset:
        util::logLine(std::string("devserver: fault: ") + (f.kind == Fault::Drop ? "dropping " : "resetting ") + name);
        http->endConnection(req, f.kind == Fault::Drop ? HttpServer::Ending::Drop : HttpServer::Ending::Reset);
        res.status = 200;
        return true;
      case Fault::Empty:
        util::logLine("devserver: fault: empty reply to " + name);
        res.status = 200;
        res.set_content("", kJson);
        return true;
      case Fault::NotJson:
        util::logLine("devserver: fault: non-JSON reply to " + name);
        res.status = 200;
        res.set_content("<html>oops", "text/html");
        return true;
      case Fault::Http500:
        util::logLine("devserver: fault: HTTP 500 for " + name);
        res.status = 500;
        res.set_content("internal server error", "text/plain");
        return true;
      case Fault::Refusal:
        util::logLine("devserver: fault: refusing " + name);
        res.status = 200;
        res.set_content(jsonText(refusal(f.message.empty() ? kMsgRefusalFault : f.message)), kJson);
        return true;
      case Fault::Truncated:
        return false;  // the real answer is made, then cut (see reply)
    }
    return false;
  }

  // Writes the answer; a Truncated fault declares its full length and sends half.
  static void reply(httplib::Response& res, std::string body, const std::optional<FaultSpec>& f,
                    const std::string& name) {
    res.status = 200;
    if (f && f->kind == Fault::Truncated) {
      util::logLine("devserver: fault: truncating the reply to " + name);
      size_t declared = std::max<size_t>(body.size(), 1);
      size_t sent = body.size() / 2;
      res.set_content_provider(declared, kJson,
                               [body = std::move(body), sent](size_t, size_t, httplib::DataSink& sink) {
                                 if (sent > 0) sink.write(body.data(), sent);
                                 return false;  // the library then closes the connection
                               });
      return;
    }
    res.set_content(body, kJson);
  }

  void onCommand(const httplib::Request& req, httplib::Response& res) {
    waitUntilReady();
    CommandRequest cr;
    std::string error;
    bool decoded = decodeCommandBody(req.body, cr, error);
    std::string name = decoded ? cr.func : "(undecodable)";
    auto fault = faultFor(decoded ? cr.func : "*", true);
    if (fault && applyFault(*fault, req, res, name)) return;
    Answer answer;
    if (!decoded) {
      util::logWarn("devserver: command body refused: " + error);
      answer.envelope = refusal(error.rfind("param", 0) == 0 ? kMsgBadParam : kMsgBadRequest);
    } else {
      answer = dispatcher->answer(cr, *state, ctx);
      util::logLine("devserver: " + cr.func + " uid " + std::to_string(cr.uid) + " -> " +
                    util::toText(util::at(answer.envelope, 1)));
    }
    reply(res, answer.text(), fault, name);
  }

  // GET /update/<name>: a file of the update packages, looked up by name
  // among the files built at start (nothing else of the disk is reachable).
  void onUpdateFile(const httplib::Request& req, httplib::Response& res) {
    waitForUpdates();
    std::string name = req.matches.size() > 1 ? std::string(req.matches[1]) : "";
    auto fault = faultFor("update", false);
    if (fault && applyFault(*fault, req, res, "update")) return;
    const std::string* bytes = ctx.updates ? ctx.updates->file(name) : nullptr;
    if (!bytes) {
      util::logWarn("devserver: no update file " + util::cutForLog(name));
      res.status = 404;
      res.set_content("not found", "text/plain");
      return;
    }
    const char* type = name.size() > 4 && name.substr(name.size() - 4) == ".zip" ? "application/zip" : kJson;
    if (fault && fault->kind == Fault::Truncated) {
      // The whole length is declared and half the file sent, then the connection ends.
      util::logLine("devserver: fault: truncating update file " + name);
      res.status = 200;
      size_t declared = std::max<size_t>(bytes->size(), 1), sent = bytes->size() / 2;
      res.set_content_provider(declared, type, [bytes, sent](size_t, size_t, httplib::DataSink& sink) {
        if (sent > 0) sink.write(bytes->data(), sent);
        return false;
      });
      return;
    }
    util::logLine("devserver: serving update file " + name);
    res.status = 200;
    res.set_content(*bytes, type);
  }

  // Builds the packages into the state folder (or a temporary one).
  void prepareUpdates() {
    ctx.updates = nullptr;
    if (!ctx.options.offerUpdates) return;
    std::string dir;
    if (!ctx.options.stateDir.empty()) {
      dir = (std::filesystem::path(ctx.options.stateDir) / "updates").string();
    } else {
      tempUpdateDir = (std::filesystem::temp_directory_path() /
                       ("ab-devserver-updates-" + std::to_string(::getpid()) + "-" +
                        std::to_string(reinterpret_cast<std::uintptr_t>(this))))
                          .string();
      dir = tempUpdateDir;
    }
    if (updates.build(dir)) ctx.updates = &updates;
  }

  void removeTempUpdates() {
    if (tempUpdateDir.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(tempUpdateDir, ec);
    tempUpdateDir.clear();
  }

  void onConfig(const httplib::Request& req, httplib::Response& res) {
    waitForUpdates();
    bool ok = true;
    auto query = decodeQuery(req.target, ok);
    std::string func = ok ? query["func"] : "";
    auto fault = faultFor(func, false);
    if (fault && applyFault(*fault, req, res, func)) return;
    if (!ok) {
      util::logWarn("devserver: configuration query does not decode");
      res.status = 400;
      res.set_content(jsonText({{"error", "bad query"}}), kJson);
      return;
    }
    util::Json answer;
    if (func == "serverlist") {
      answer = serverInfo(ctx, query["ver"]);
    } else if (func == "serverlistdetail") {
      answer = serverListDetail(ctx, query["sids"]);
    } else if (func == "servernews") {
      answer = serverNews(ctx, query["sid"]);
    } else if (func == "errorLog") {
      std::multimap<std::string, std::string> form;
      std::string msg;
      if (decodeForm(req.body, form) && form.count("msg")) {
        msg = form.find("msg")->second;
      } else {
        util::logWarn("devserver: errorLog body does not decode; kept as sent");
        msg = req.body;
      }
      state->addReport("errorLog", 0, msg);
      util::logLine("devserver: errorLog (" + query["platform"] + " " + query["ver"] + "): " + util::cutForLog(msg));
      answer = {{"result", 1}};
    } else {
      util::logWarn("devserver: unknown configuration request " + util::cutForLog(func));
      res.status = 404;
      res.set_content(jsonText({{"error", "unknown func"}}), kJson);
      return;
    }
    reply(res, jsonText(answer), fault, func);
  }

  // Every request is answered, whatever fails inside.
  template <class F>
  httplib::Server::Handler guarded(F f) {
    return [this, f](const httplib::Request& req, httplib::Response& res) {
      try {
        (this->*f)(req, res);
      } catch (const std::exception& e) {
        util::logWarn(std::string("devserver: request failed: ") + e.what());
        res.status = 200;
        res.set_content(jsonText(refusal(kMsgInternal)), kJson);
      } catch (...) {
        util::logWarn("devserver: request failed");
        res.status = 200;
        res.set_content(jsonText(refusal(kMsgInternal)), kJson);
      }
    };
  }
};

DevServer::DevServer(Options o) : impl_(std::make_unique<Impl>(std::move(o))) {}

DevServer::~DevServer() { stop(); }

bool DevServer::start() {
  Impl& m = *impl_;
  if (m.running) return true;
  const Options& o = m.ctx.options;
  if (!isLoopback(o.host)) {
    util::logWarn("devserver: refusing to listen on " + o.host + ": only loopback addresses (127.x.x.x) are served");
    return false;
  }
  m.http = std::make_unique<HttpServer>();
  // The library's default also sets SO_REUSEPORT, which would let a second
  // server share the port silently; a port in use must fail the start.
  m.http->set_socket_options([](socket_t sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // A client keeps its connections: serve many requests on each (the library
  // closes after 5), with a thread per connection (HttpServer's own) and no
  // Nagle wait, so a round trip costs what the work costs, not a delayed
  // acknowledgement. The limits keep slow and greedy peers from holding the
  // server: see HttpLimits.
  m.http->set_keep_alive_max_count(100000);
  m.http->set_tcp_nodelay(true);
  HttpLimits limits;
  limits.requestTime = std::chrono::milliseconds(static_cast<long long>(o.httpRequestSeconds * 1000));
  limits.maxConnections = std::max(1, o.httpMaxConnections);
  limits.maxBufferedBytes = o.httpMaxBufferedBytes;
  m.http->Post(kCommandPath, m.guarded(&Impl::onCommand));
  for (const char* path : {kConfigPath, kConfigDevPath}) {
    m.http->Post(path, m.guarded(&Impl::onConfig));
    m.http->Get(path, m.guarded(&Impl::onConfig));
  }
  m.http->Get(R"(/update/([A-Za-z0-9._-]+))", m.guarded(&Impl::onUpdateFile));
  bool bound = o.httpPort == 0 ? (m.ctx.httpPort = m.http->bind_to_any_port(o.host)) > 0
                               : m.http->bind_to_port(o.host, o.httpPort);
  if (!bound) {
    util::logWarn("devserver: cannot listen on " + o.host + ":" + std::to_string(o.httpPort) + " (http)");
    m.http.reset();
    return false;
  }
  if (o.httpPort != 0) m.ctx.httpPort = o.httpPort;
  m.http->widenBacklog();
  // The address is known: whoever waits for it goes on while the state is
  // opened (the requests wait in the socket's queue until the server serves).
  if (o.onListening) o.onListening();
  // Set before the listener's thread starts, which serves the first request.
  if (!m.dispatcher) m.dispatcher.emplace(allCommands());
  limits.maxBodyBytes = longestCommandBody(m.dispatcher->table());
  m.http->setLimits(limits);

  try {
    m.state = std::make_unique<State>(o.stateDir, o.syncEachCommit, o.stateLockWaitSeconds);
  } catch (const std::exception& e) {
    // A damaged database is moved aside (as the client does with its store)
    // and the server starts clean; anything else fails the start.
    std::string aside = setAsideDamagedState(o.stateDir);
    if (aside.empty()) {
      util::logWarn(std::string("devserver: ") + e.what());
      m.http->closeUnlistened();
      m.http.reset();
      return false;
    }
    util::logWarn(std::string("devserver: ") + e.what() + "; the damaged state was moved aside to " + aside +
                  ", starting with a clean state");
    try {
      m.state = std::make_unique<State>(o.stateDir, true, o.stateLockWaitSeconds);
    } catch (const std::exception& again) {
      util::logWarn(std::string("devserver: ") + again.what());
      m.http->closeUnlistened();
      m.http.reset();
      return false;
    }
  }
  m.state->useClock(m.ctx);
  {
    std::lock_guard lock(m.stopMu);
    m.stopping = false;
  }

  m.chat = std::make_unique<ChatServer>(*m.state, m.ctx);
  if (!m.chat->start(o.host, o.chatPort)) {
    m.chat.reset();
    m.http->closeUnlistened();
    m.http.reset();
    m.state.reset();
    return false;
  }
  m.ctx.chatPort = m.chat->port();
  {
    std::lock_guard lock(m.faultMu);
    auto it = m.faults.find("chat");
    if (it != m.faults.end()) m.chat->setFault(it->second);
  }

  // Writing the update packages, syncing a new state file, parsing the
  // tables and hashing the demo passwords take a tenth of a second and more
  // (a sync on a busy disk much more): the program's first frame does not wait
  // for them, the first request does.
  {
    std::lock_guard lock(m.readyMu);
    m.ready = false;
    m.updatesReady = false;
  }
  m.startupWork = std::thread([&m] {
    m.prepareUpdates();
    {
      std::lock_guard lock(m.readyMu);
      m.updatesReady = true;
    }
    m.readyCv.notify_all();
    m.state->syncNew();
    m.ctx.tables = loadTables(m.ctx.options.assetDir);
    m.ctx.tableIndex = tables::index(m.ctx.tables);
    loadClockShift(*m.state, m.ctx);
    if (m.ctx.options.demoAccounts) {
      try {
        seedDemoAccounts(*m.state, m.ctx, {{"데모대장장이", seedDemoForge}, {"데모장인", seedDemoSmith}});
      } catch (const std::exception& e) {
        util::logWarn(std::string("devserver: demo accounts not made: ") + e.what());
      }
    }
    {
      std::lock_guard lock(m.readyMu);
      m.ready = true;
    }
    m.readyCv.notify_all();
  });

  HttpServer* http = m.http.get();
  m.listenEnded = false;
  m.httpThread = std::thread([&m, http] {
    http->listen_after_bind();
    m.listenEnded = true;
  });
  // The socket listens already: a client's connection waits in its queue until
  // the listener takes it, so the start does not wait for the listener's
  // thread (stop() does, as the library's stop takes effect only once it runs).
  m.running = true;
  util::logLine("devserver: serving " + configUrl() + " and chat on " + m.ctx.chatAddress());
  return true;
}

void DevServer::stop() {
  Impl& m = *impl_;
  if (!m.running) return;
  {
    std::lock_guard lock(m.stopMu);
    m.stopping = true;
  }
  m.stopCv.notify_all();
  m.joinStartupWork();
  for (int i = 0; i < 2000 && !m.http->is_running() && !m.listenEnded; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  m.http->beginStop();
  m.http->stop();
  if (m.httpThread.joinable()) m.httpThread.join();
  m.chat->stop();
  m.chat.reset();
  m.http.reset();
  m.state.reset();
  m.ctx.updates = nullptr;
  m.removeTempUpdates();
  m.running = false;
}

int DevServer::httpPort() const { return impl_->ctx.httpPort; }
int DevServer::chatPort() const { return impl_->ctx.chatPort; }

std::string DevServer::configUrl(bool test) const {
  return "http://" + impl_->ctx.options.host + ":" + std::to_string(impl_->ctx.httpPort) +
         (test ? kConfigDevPath : kConfigPath);
}

std::string DevServer::commandUrl() const { return impl_->ctx.commandUrl(); }

void DevServer::setFault(const std::string& command, FaultSpec f) {
  Impl& m = *impl_;
  {
    std::lock_guard lock(m.faultMu);
    if (f.kind == Fault::None)
      m.faults.erase(command);
    else
      m.faults[command] = f;
  }
  if (command == "chat" && m.chat) m.chat->setFault(f);
}

void DevServer::clearFaults() {
  Impl& m = *impl_;
  {
    std::lock_guard lock(m.faultMu);
    m.faults.clear();
  }
  if (m.chat) m.chat->setFault(FaultSpec{});
}

void DevServer::waitUntilReady() { impl_->waitUntilReady(); }

AdminOutcome DevServer::admin(const AdminCommand& command) {
  Impl& m = *impl_;
  if (!m.state) return {false, "the server is not running"};
  m.waitUntilReady();
  AdminOutcome out;
  m.dispatcher->exclusive([&](std::mt19937& rng) { out = runAdmin(*m.state, m.ctx, command, rng()); });
  util::logLine(std::string("devserver: admin ") + command.name + ": " + (out.ok ? "" : "refused: ") + out.message);
  return out;
}

State& DevServer::state() {
  if (!impl_->state) throw std::logic_error("devserver: state() before start()");
  impl_->waitUntilReady();
  return *impl_->state;
}

}  // namespace devserver
