// art_import: makes the client's pictures and sounds from installed Debian
// packages, as the mapping file says, into a folder of its own.
//
//   art_import --mapping assets/art/mapping.tsv --out build/art [--root /] [--jobs 8]
//
// On a terminal it shows a progress line while it works.
//
// Exit codes: 0 done (rows whose source is missing are left as placeholders,
// with a warning each), 1 a file could not be written, 2 a bad argument or a
// bad mapping.
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "tools/art_import/art_import.h"

int main(int argc, char** argv) {
  art::Options opt;
  std::string mappingFile;
  opt.jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::cerr << "art_import: " << a << " needs a value\n";
        std::exit(2);
      }
      into = argv[++i];
    };
    std::string jobs;
    if (a == "--mapping")
      value(mappingFile);
    else if (a == "--out")
      value(opt.out);
    else if (a == "--root")
      value(opt.root);
    else if (a == "--dpkg-status")
      value(opt.dpkgStatus);
    else if (a == "--jobs") {
      value(jobs);
      opt.jobs = std::max(1, std::atoi(jobs.c_str()));
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: art_import --mapping FILE --out DIR [--root DIR] [--dpkg-status FILE] [--jobs N]\n";
      return 0;
    } else {
      std::cerr << "art_import: unknown argument " << a << "\n";
      return 2;
    }
  }
  if (mappingFile.empty() || opt.out.empty()) {
    std::cerr << "usage: art_import --mapping FILE --out DIR [--root DIR] [--dpkg-status FILE] [--jobs N]\n";
    return 2;
  }
  std::ifstream in(mappingFile, std::ios::binary);
  if (!in) {
    std::cerr << "art_import: cannot read the mapping " << mappingFile << "\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> errors;
  art::Mapping m = art::parseMapping(text.str(), errors);
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << mappingFile << ": " << e << "\n";
    return 2;
  }
  SDL_SetMainReady();
  if (SDL_Init(0) != 0) {
    std::cerr << "art_import: " << SDL_GetError() << "\n";
    return 1;
  }
  // A progress line on a terminal, written over itself; a log or a pipe gets
  // only the summary at the end.
  const bool tty = isatty(STDERR_FILENO) || isatty(STDOUT_FILENO);
  FILE* progressTo = isatty(STDERR_FILENO) ? stderr : stdout;
  int lastShown = -1;
  if (tty) {
    opt.progress = [&](size_t done, size_t total) {
      int percent = total ? static_cast<int>(done * 100 / total) : 100;
      if (percent == lastShown && done != total) return;
      lastShown = percent;
      std::fprintf(progressTo, "\rart_import: %zu/%zu files (%d%%)", done, total, percent);
      std::fflush(progressTo);
    };
  }
  art::Result r = art::runImport(m, opt);
  if (tty && lastShown >= 0) {
    std::fprintf(progressTo, "\n");
    std::fflush(progressTo);
  }
  for (const auto& p : r.placeholders) std::cerr << "art_import: warning: left as a placeholder: " << p << "\n";
  for (const auto& e : r.errors) std::cerr << "art_import: error: " << e << "\n";
  std::printf("art_import: %d files written, %zu placeholders, %zu errors into %s in %.1f s (credits: %s/credits.txt)\n",
              r.written, r.placeholders.size(), r.errors.size(), opt.out.c_str(), r.seconds, opt.out.c_str());
  SDL_Quit();
  return r.errors.empty() ? 0 : 1;
}
