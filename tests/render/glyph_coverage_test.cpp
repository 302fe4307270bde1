// The font chain draws every character the game can show: every text of the
// shipped layouts, of the tables file, and of the Korean string literals of
// the client's and the local server's code (its news, refusals and names
// reach the screen) has a glyph in some font of the chain. A text is cut into
// runs of one font each, the Korean font first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "render/font_library.h"
#include "tests/render/render_fixture.h"
#include "util/text.h"

namespace glyph_coverage_test {

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every character of a text, each remembered with the first place it came from.
void addText(const std::string& text, const std::string& where, std::map<char32_t, std::string>& out) {
  for (char32_t c : util::utf8Decode(text))
    if (c >= 0x20) out.emplace(c, where);
}

void addJsonStrings(const nlohmann::json& v, const std::string& where, std::map<char32_t, std::string>& out) {
  if (v.is_string()) addText(v.get<std::string>(), where, out);
  if (v.is_array() || v.is_object())
    for (auto it = v.begin(); it != v.end(); ++it) {
      if (v.is_object()) addText(it.key(), where, out);
      addJsonStrings(it.value(), where, out);
    }
}

bool beyondAscii(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string hex(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
  return buf;
}

// The string literals of a source file that hold more than ASCII (the texts
// a player reads), escapes left out.
void addLiterals(const std::string& src, const std::string& where, std::map<char32_t, std::string>& out) {
  for (size_t i = 0; i < src.size(); ++i) {
    if (src[i] == '/' && i + 1 < src.size() && src[i + 1] == '/') {  // a comment to the end of the line
      i = src.find('\n', i);
      if (i == std::string::npos) return;
      continue;
    }
    if (src[i] == '\'') {  // a character literal
      size_t j = i + 1;
      while (j < src.size() && src[j] != '\'') j += src[j] == '\\' ? 2 : 1;
      i = j;
      continue;
    }
    if (src[i] != '"') continue;
    if (i > 0 && src[i - 1] == 'R' && src.compare(i, 2, "\"(") == 0) {  // R"(...)"
      size_t end = src.find(")\"", i + 2);
      if (end == std::string::npos) return;
      std::string body = src.substr(i + 2, end - i - 2);
      if (beyondAscii(body)) addText(body, where, out);
      i = end + 1;
      continue;
    }
    std::string lit;
    size_t j = i + 1;
    for (; j < src.size() && src[j] != '"' && src[j] != '\n'; ++j) {
      if (src[j] == '\\') {
        ++j;
        continue;
      }
      lit += src[j];
    }
    if (beyondAscii(lit)) addText(lit, where, out);
    i = j;
  }
}

TEST(FontChain, EveryCharacterOfEveryShippedTextHasAGlyph) {
  const fs::path source = fs::path(AB_TEST_DIR).parent_path();
  std::map<char32_t, std::string> chars;
  size_t layouts = 0, sources = 0;
  for (const auto& e : fs::directory_iterator(source / "assets/res/ui")) {
    if (e.path().extension() != ".json") continue;
    addJsonStrings(nlohmann::json::parse(readFile(e.path())), e.path().filename().string(), chars);
    ++layouts;
  }
  addJsonStrings(nlohmann::json::parse(readFile(source / "assets/src/cfg/cfg.json")), "cfg.json", chars);
  for (const char* dir : {"game", "devserver", "app"})
    for (const auto& e : fs::recursive_directory_iterator(source / dir)) {
      std::string ext = e.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      addLiterals(readFile(e.path()), fs::relative(e.path(), source).string(), chars);
      ++sources;
    }
  ASSERT_GT(layouts, 20u);
  ASSERT_GT(sources, 100u);
  ASSERT_GT(chars.size(), 500u);  // Hangul, digits, punctuation, the faces of the update step
  ASSERT_TRUE(chars.count(U'﹏') && chars.count(U'︿'));

  render::FontLibrary fonts;
  ASSERT_TRUE(fonts.usable()) << "the Korean font " << render::kDefaultFontFile << " is missing (scripts/deps.sh)";
  ASSERT_NE(fonts.font(25, 0, 1), nullptr) << "the fallback font " << render::kFallbackFontFile
                                           << " is missing (scripts/deps.sh)";
  std::string missing;
  for (const auto& [c, where] : chars)
    if (!fonts.covers(c)) missing += "  U+" + hex(c) + " " + util::utf8Encode(std::u32string(1, c)) + " (" + where + ")\n";
  EXPECT_TRUE(missing.empty()) << "characters no font of the chain has:\n" << missing;
}

TEST(FontChain, ATextIsCutIntoRunsOfTheFirstFontThatHasEachCharacter) {
  render::FontLibrary fonts;
  if (!fonts.usable() || !fonts.font(25, 0, 1)) GTEST_SKIP() << "the fonts of scripts/deps.sh are missing";
  auto runs = fonts.runs("⊙﹏⊙ 네트워크", 25);
  std::vector<std::pair<size_t, std::string>> got;
  for (const auto& r : runs) got.push_back({r.font, r.text});
  EXPECT_EQ(got.front(), (std::pair<size_t, std::string>{0, "⊙"}));
  EXPECT_EQ(got[1], (std::pair<size_t, std::string>{1, "﹏"}));
  EXPECT_EQ(got.back(), (std::pair<size_t, std::string>{0, "⊙ 네트워크"}));
  // The measure adds the runs up, so the laid-out size matches what is drawn.
  render::TtfFontMetrics metrics(std::make_shared<render::FontLibrary>());
  EXPECT_GT(metrics.lineWidth("﹏", 25), 0);
  EXPECT_GT(metrics.lineWidth("⊙﹏⊙", 25), metrics.lineWidth("⊙⊙", 25));
  // A chain whose fallback is missing still draws with the first font.
  render::FontLibrary alone(render::kDefaultFontFile, {"/nonexistent/fallback.ttf"});
  EXPECT_EQ(alone.runs("﹏가", 25).size(), 1u);
  EXPECT_FALSE(alone.covers(U'﹏'));
}

}  // namespace

namespace {

class FontChainDrawing : public render_test::OffscreenTest {
 protected:
  // The white pixels of a label drawn on black, row by row from the top.
  std::vector<bool> drawn(const std::string& text, std::shared_ptr<render::FontLibrary> fonts) {
    std::string err;
    auto r = render::SdlRenderer::offscreen(200, 80, paths_, fonts, &err);
    EXPECT_TRUE(r) << err;
    auto scene = engine::Scene::create();
    scene->setContentSize({200, 80});
    auto label = engine::Label::create(text, 40);
    label->setPosition(100, 40);
    scene->addChild(label);
    r->draw(*scene);
    std::vector<bool> lit;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 200; ++x) lit.push_back(pixel(r->surface(), x, y).g > 128);
    return lit;
  }
};

// The fallback's glyph is drawn where the first font would draw its box.
TEST_F(FontChainDrawing, ACharacterTheKoreanFontLacksIsDrawnFromTheFallback) {
  if (!fonts_->usable() || !fonts_->font(25, 0, 1)) GTEST_SKIP() << "the fonts of scripts/deps.sh are missing";
  auto alone = std::make_shared<render::FontLibrary>(render::kDefaultFontFile, std::vector<std::string>{});
  std::vector<bool> chain = drawn("﹏", fonts_), box = drawn("﹏", alone);
  EXPECT_NE(chain, box);
  EXPECT_GT(std::count(chain.begin(), chain.end(), true), 10);
  // A text the first font has whole looks the same either way.
  EXPECT_EQ(drawn("네트워크", fonts_), drawn("네트워크", alone));
}

}  // namespace

}  // namespace glyph_coverage_test
