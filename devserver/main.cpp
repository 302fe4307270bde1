// autobattle-devserver: runs the local development server until SIGINT or SIGTERM.
#include <csignal>
#include <iostream>
#include <pthread.h>

#include "devserver/cli.h"
#include "devserver/commands.h"
#include "devserver/devserver.h"

// Runs one server from command line to shutdown. The exit code tells a script how it went: 2 for a
// command line that doesn't parse, 1 when the start, an admin command or an exception fails the
// run, 0 otherwise. Help and the command listing return before a server is built.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  devserver::CommandLine cl = devserver::parseCommandLine(args);
  if (!cl.error.empty()) {
    std::cerr << "autobattle-devserver: " << cl.error << "\n" << devserver::usageText();
    return 2;
  }
  if (cl.help) {
    std::cout << devserver::usageText();
    return 0;
  }
  if (!cl.listCommands.empty()) {
    devserver::CommandTable table = devserver::allCommands();
    std::cout << (cl.listCommands == "markdown" ? devserver::commandTablesMarkdown(table, devserver::subsystems())
                                                : devserver::commandListing(table))
              << std::flush;
    return 0;
  }
  // Block the stop signals in every thread; the main thread waits for them.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  // New threads inherit this mask, so it has to be set before DevServer is built. A thread with
  // the signals unblocked could take SIGINT by its default action, ending the process without
  // server.stop().
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  try {
    devserver::DevServer server(cl.options);
    if (!server.start()) {
      std::cerr << "autobattle-devserver: could not start (see the log above)\n";
      return 1;
    }
    for (const auto& [name, spec] : cl.faults) server.setFault(name, spec);
    bool adminFailed = false;
    for (const devserver::AdminCommand& a : cl.admin) {
      devserver::AdminOutcome out = server.admin(a);
      (out.ok ? std::cout : std::cerr) << "devserver: --" << a.name << ": " << out.message << std::endl;
      if (!out.ok) {
        adminFailed = true;  // the options after it are not carried out
        break;
      }
    }
    // Admin-only runs and failed ones end here without waiting for a signal, so they stop the
    // server themselves.
    if (adminFailed || cl.adminOnly) {
      server.stop();
      return adminFailed ? 1 : 0;
    }
    std::cout << "devserver: http port " << server.httpPort() << ", chat port " << server.chatPort() << std::endl;
    int sig = 0;
    // A stop signal that came during the start or the admin commands is still pending and is taken
    // here at once.
    sigwait(&set, &sig);
    std::cout << "devserver: stopping (signal " << sig << ")" << std::endl;
    server.stop();
  } catch (const std::exception& e) {
    std::cerr << "autobattle-devserver: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
