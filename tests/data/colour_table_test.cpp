// The game's colours are written once, in game/data/colors.h: a screen that
// names a colour by its role refers to the table (`kHeading = colors::Green`)
// instead of writing the numbers again, so that one colour has one value; nor
// does a call site write a colour's numbers inline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace colour_table_test {

namespace {

namespace fs = std::filesystem;

// Whether a line writes a colour's numbers inline at its use: three numbers of 0..255
// in braces or parentheses (`{0, 255, 0}`, `engine::Color3(255, 255, 255)`, `{0xFF, 0xCC, 0x00}`)
// outside a comment, on a line that is not about sizes, rectangles or whole-number tables.
bool writesColourInline(const std::string& line) {
  static const std::regex comment(R"re(^\s*//)re");
  static const std::regex notColour(R"re(\b(int|double|Rect|Size|Vec2)\b|EditBox::create)re");
  static const std::regex colourish(R"re(Colou?r|RTE\()re");
  static const std::regex triple(
      R"re([({]\s*(0x[0-9A-Fa-f]{1,2}|\d{1,3})\s*,\s*(0x[0-9A-Fa-f]{1,2}|\d{1,3})\s*,\s*(0x[0-9A-Fa-f]{1,2}|\d{1,3})\s*[)}])re");
  if (std::regex_search(line, comment)) return false;
  if (std::regex_search(line, notColour) && !std::regex_search(line, colourish)) return false;
  for (auto it = std::sregex_iterator(line.begin(), line.end(), triple); it != std::sregex_iterator(); ++it) {
    bool bytes = true;
    for (int g = 1; g <= 3; ++g) bytes = bytes && std::stoi((*it)[g].str(), nullptr, 0) <= 255;
    if (bytes) return true;
  }
  return false;
}

// Lines of the game whose three numbers are no colour, each with what they are.
struct NotAColour {
  const char* file;
  const char* fragment;
  const char* why;
};
constexpr NotAColour kNotColours[] = {
    {"game/manor/manor_build_up_ui.cpp", "SKILLCOST[11] = {{0, 0, 0},",
     "the research cost of level 0 (gold, seconds, gems): nothing"},
};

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

TEST(ColourTable, AColourWrittenInlineIsFoundAndOtherNumbersAreNot) {
  const std::pair<const char*, bool> cases[] = {
      {"  label->setTextColor({0, 255, 0});", true},
      {"  box->setPlaceholderFontColor({137, 138, 138});", true},
      {"  length->setTextColor(played == 1 ? engine::Color3(104, 104, 104) : kWhite);", true},
      {"    p.push_back(span(\"실패\", {0xFF, 0x00, 0x00}));", true},
      {"  if (tsleft < 600) return {\"온라인\", {0, 204, 0}};", true},
      {"      c = {0, 0, 255};", true},
      {"  engine::Color3 rateColor{255, 255, 255};", true},
      {"    {\"1위 길드:\", {255, 225, 144}, \"길드 레벨：%s\", \"clv\"},", true},
      {"  label->setTextColor(colors::Green);", false},
      {"  label->enableOutline(colors::Black, 2);", false},
      {"constexpr int kMeltExpGain[] = {0, 5, 50, 150};", false},
      {"  static constexpr int lvlimit[3] = {15, 20, 25};", false},
      {"  auto box = ui::EditBox::create({350, 40}, \"res/ui/images/img_110.png\", engine::Rect{14, 14, 8, 8});", false},
      {"  for (int box : {33, 32, 31}) {", false},
      {"  std::vector<double> num = {0, 0, 0};", false},
      {"// The discount badge of a mark (8, 5, 1); null for any other.", false},
      {"  {{50000, 300, 0}, {200000, 1800, 0}},", false},
  };
  for (const auto& [line, flagged] : cases) EXPECT_EQ(writesColourInline(line), flagged) << line;
}

// Every line of the game's sources outside the table, with its file and number.
struct SourceLine {
  std::string file;
  int number;
  std::string text;
};
std::vector<SourceLine> gameLines() {
  const fs::path game = fs::path(AB_TEST_DIR).parent_path() / "game";
  std::vector<SourceLine> out;
  for (const auto& e : fs::recursive_directory_iterator(game)) {
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string rel = fs::relative(e.path(), game.parent_path()).generic_string();
    if (rel == "game/data/colors.h" || rel == "game/data/colors.cpp") continue;
    std::ifstream in(e.path());
    int n = 0;
    for (std::string line; std::getline(in, line);) out.push_back({rel, ++n, line});
  }
  return out;
}

TEST(ColourTable, NoFileOfTheGameDefinesAColourOutsideTheTable) {
  const std::vector<SourceLine> lines = gameLines();
  EXPECT_GT(lines.size(), 10000u);
  for (const SourceLine& l : lines)
    if (definesColourFromNumbers(l.text))
      ADD_FAILURE() << l.file << ":" << l.number << ": " << l.text << "\n  (name it in game/data/colors.h and refer to it)";
}

TEST(ColourTable, NoFileOfTheGameWritesAColourInline) {
  std::vector<bool> used(std::size(kNotColours), false);
  for (const SourceLine& l : gameLines()) {
    if (!writesColourInline(l.text)) continue;
    bool allowed = false;
    for (size_t i = 0; i < std::size(kNotColours); ++i)
      if (l.file == kNotColours[i].file && l.text.find(kNotColours[i].fragment) != std::string::npos)
        allowed = used[i] = true;
    if (!allowed)
      ADD_FAILURE() << l.file << ":" << l.number << ": " << l.text
                    << "\n  (use the colour's name in game/data/colors.h, adding it there under what it means)";
  }
  for (size_t i = 0; i < std::size(kNotColours); ++i)
    EXPECT_TRUE(used[i]) << kNotColours[i].file << ": \"" << kNotColours[i].fragment
                         << "\" is no longer in the game; take it off the list";
}

}  // namespace

}  // namespace colour_table_test
