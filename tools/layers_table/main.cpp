// Prints the module table of docs/architecture.md for a rules file
// (tests/layers/layers.txt); bash tests/layers/module_table.sh runs it.
#include <fstream>
#include <iostream>
#include <sstream>

#include "tests/layers/module_table.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: layers_table RULES_FILE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "layers_table: cannot read " << argv[1] << '\n';
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::cout << layers::moduleTableMarkdown(text.str());
  return 0;
}
