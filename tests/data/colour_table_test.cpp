// The game's colours are written once, in game/data/colors.h: a screen that
// names a colour by its role refers to the table (`kHeading = colors::Green`)
// instead of writing the numbers again, so that one colour has one value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Whether a line defines a named colour from numbers of its own.
bool definesColourFromNumbers(const std::string& line) {
  static const std::regex def(
      R"re(\b(constexpr|const)\s+(engine::)?(Color3|Color4B|colors::Rgb|Rgb)\s+\w+\b\s*(\[\d*\])?\s*(=\s*)?\{?\s*(\{\s*)?(engine::Color3\s*[({]\s*)?(\d|0x))re");
  return std::regex_search(line, def);
}

TEST(ColourTable, ADefinitionFromNumbersIsFoundAndARoleNameIsNot) {
  const std::pair<const char*, bool> cases[] = {
      {"constexpr engine::Color3 kYellow{255, 255, 0};", true},
      {"constexpr engine::Color3 kContact{0x00, 0xCC, 0xFF};", true},
      {"inline constexpr engine::Color3 kOlive = {85, 104, 74};", true},
      {"const engine::Color3 kTopThree[3] = {{255, 204, 0}, {255, 0, 255}, {0, 204, 255}};", true},
      {"  const engine::Color3 grey{207, 207, 207};", true},
      {"static const engine::Color3 kX = engine::Color3(1, 2, 3);", true},
      {"const Rgb kGemColor{0xF5, 0x03, 0xF7};", true},
      {"constexpr engine::Color3 kHeading = colors::Green;", false},
      {"constexpr engine::Color3 kSide1 = colors::Lavender;", false},
      {"const engine::Color3 kTopThree[3] = {colors::OrangeE, colors::Purple, colors::Cyan};", false},
      {"  label->setTextColor({0, 255, 0});", false},
      {"RichElement jel(std::string text, engine::Color3 color = kBlack, float size = 25);", false},
      {"constexpr int kStatIds[] = {1, 2, 3};", false},
  };
  for (const auto& [line, flagged] : cases) EXPECT_EQ(definesColourFromNumbers(line), flagged) << line;
}

TEST(ColourTable, NoFileOfTheGameDefinesAColourOutsideTheTable) {
  const fs::path game = fs::path(AB_TEST_DIR).parent_path() / "game";
  std::vector<std::string> found;
  size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(game)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(e.path(), game.parent_path()).generic_string();
    if (rel == "game/data/colors.h" || rel == "game/data/colors.cpp") continue;
    ++files;
    std::ifstream in(e.path());
    int n = 0;
    for (std::string line; std::getline(in, line);)
      if (++n, definesColourFromNumbers(line)) found.push_back(rel + ":" + std::to_string(n) + ": " + line);
  }
  EXPECT_GT(files, 100u);
  for (const std::string& f : found) ADD_FAILURE() << f << "\n  (name it in game/data/colors.h and refer to it)";
}

}  // namespace
