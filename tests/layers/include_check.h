// The include check: which module of the source tree may include which.
// The rules come from a text file (layers.txt beside this file):
//
//   # a comment
//   @base = game/core game/kit            an alias for a list
//   game/battle: @base game/chat/chat_ui.h
//
// A rule lists, besides the module itself, the modules a module may include
// (any of their files) and single files of other modules (the declared
// service headers); "game/*" stands for every module under game/. A module is
// a top folder ("engine"), a folder below one ("game/battle",
// "devserver/bag"), or a single file with a rule of its own
// ("devserver/admin.cpp"), which is judged by that rule instead of its
// folder's. Below a top folder that is a module and has modules of its own
// (devserver/), every folder is a module, ruled or not. Includes of files
// outside every module (system headers, tests' own helpers) are not judged; a
// module without a rule may include nothing but itself.
#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Rules {
  std::map<std::string, std::set<std::string>> allowed;  // module -> modules and files
  std::vector<std::string> errors;                        // lines that could not be read
};

Rules parseRules(const std::string& text);

// The module of a path relative to the source root ("game/battle/map.h" ->
// "game/battle"); "" when the path is outside every known module.
std::string moduleOf(const std::string& path, const std::set<std::string>& modules);

struct Violation {
  std::string file;  // relative to the root
  int line = 0;
  std::string include;
  std::string why;
};

// Every quoted include of every .h/.cpp under the modules' folders below
// root that the rules forbid.
std::vector<Violation> checkTree(const std::string& root, const Rules& rules);

}  // namespace layers
