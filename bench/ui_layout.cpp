// Widget layouts and rich text: building a 300-widget layout from JSON, and
// laying out a 40-line Korean rich text at a wrapping width.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "ui/layout_loader.h"
#include "ui/rich_text.h"

namespace {

// 60 rows of five widgets: a panel holding a picture, a text, a button and a bar.
std::string layout300() {
  // Each row carries its number in the names of its widgets, so a name such as bar_59 occurs once
  // in the tree. Rows stand 140 apart, which puts row 59 at y 8260, far beyond the 960-high list.
  nlohmann::json rows = nlohmann::json::array();
  for (int i = 0; i < 60; ++i) {
    std::string n = std::to_string(i);
    rows.push_back({{"kind", "Panel"},
                    {"name", "row_" + n},
                    {"size", {600, 140}},
                    {"y", 140 * i},
                    {"image", "res/ui/images/img_140.png"},
                    {"scale9", true},
                    {"capInsets", {14, 14, 8, 8}},
                    {"children",
                     {{{"kind", "Image"}, {"name", "img_icon_" + n}, {"x", 70}, {"y", 70}, {"image", "res/ui/images/icon.png"}},
                      {{"kind", "Text"},
                       {"name", "lbl_name_" + n},
                       {"x", 300},
                       {"y", 100},
                       {"text", "전설의 검 +" + n},
                       {"fontSize", 24},
                       {"textColor", {255, 204, 0}},
                       {"outline", {0, 0, 0, 2}}},
                      {{"kind", "Button"},
                       {"name", "btn_use_" + n},
                       {"x", 520},
                       {"y", 70},
                       {"size", {120, 60}},
                       {"images", {{"normal", "res/ui/button/btn_102.png"}, {"pressed", "res/ui/button/btn_103.png"}}},
                       {"text", "사용"}},
                      {{"kind", "LoadingBar"}, {"name", "bar_" + n}, {"x", 300}, {"y", 40}, {"size", {300, 20}},
                       {"image", "res/ui/images/bar.png"}, {"percent", i}}}}});
  }
  // The list around the rows is a widget too, so the tree has 60 * 5 + 1 = 301 of them.
  nlohmann::json root = {{"kind", "ListView"}, {"name", "bag_list"}, {"size", {640, 960}}, {"margin", 8}, {"children", rows}};
  return root.dump();
}

// Measures building alone: the loader is asked for the same path each time, and the first load,
// outside the loop, has already paid for the parsing.
void BM_LoadLayout300Cached(benchmark::State& st) {
  std::string text = layout300();
  // The reader ignores the path and returns the prepared text, so no file is touched. It captures
  // the text by reference, so the text must outlive the loader.
  ui::LayoutLoader loader([&](const std::string&) { return std::optional<std::string>(text); });
  loader.load("res/ui/bench.json");  // parsed once, then only built
  for (auto _ : st) {
    auto root = loader.load("res/ui/bench.json");
    // Passing the pointer on marks the tree as used. The tree itself is freed at the end of the
    // round, so its release is part of the time.
    benchmark::DoNotOptimize(root.get());
  }
  // Counts widgets, not layouts, so the report also shows widgets per second. The 301 must follow
  // any change to the rows in layout300().
  st.SetItemsProcessed(st.iterations() * 301);
}
BENCHMARK(BM_LoadLayout300Cached)->Unit(benchmark::kMicrosecond);

// The counterpart of the cached case: the text is handed over and parsed every round, so the
// difference between the two figures is roughly the cost of parsing. The loader needs no reader,
// since no path is looked up.
void BM_LoadLayout300ParseAndBuild(benchmark::State& st) {
  std::string text = layout300();
  ui::LayoutLoader loader(nullptr);
  for (auto _ : st) {
    auto root = loader.loadFromString("res/ui/bench.json", text);
    benchmark::DoNotOptimize(root.get());
  }
  st.SetItemsProcessed(st.iterations() * 301);
}
BENCHMARK(BM_LoadLayout300ParseAndBuild)->Unit(benchmark::kMicrosecond);

void BM_FindByNameInLayout300(benchmark::State& st) {
  ui::LayoutLoader loader(nullptr);
  auto root = loader.loadFromString("res/ui/bench.json", layout300());
  // bar_59 is the last child of the last row, so a search in document order passes all the other
  // widgets before it finds this one.
  for (auto _ : st) benchmark::DoNotOptimize(ui::find(root.get(), "bar_59"));
}
BENCHMARK(BM_FindByNameInLayout300)->Unit(benchmark::kMicrosecond);

// 40 lines of a battle log: a coloured name, a message and a line break each;
// every element is pushed one by one, as the screens do.
void BM_RichText40KoreanLines(benchmark::State& st) {
  // The widget is new in each round, so the figure includes creating 80 elements and pushing them,
  // two for each line.
  for (auto _ : st) {
    auto r = ui::RichText::create();
    r->ignoreContentAdaptWithSize(false);
    // The width is fixed at 600 and the height starts at 0, so the height read at the end comes
    // from the text.
    r->setContentSize({600, 0});
    for (int i = 0; i < 40; ++i) {
      // The number changes the name's width, with one digit up to 9 and two from 10 on, so the
      // message after it does not start at the same place on each line.
      r->pushBackElement(ui::RichElementText::create(1, {255, 204, 0}, 255, "[용사" + std::to_string(i) + "] ", "", 22));
      r->pushBackElement(ui::RichElementText::create(
          1, {255, 255, 255}, 255, "몬스터에게 치명타를 입혀 1234의 피해를 주었습니다. 경험치를 얻었습니다.\n", "", 22));
    }
    // The height depends on where the lines wrapped, so reading it makes the result of the layout
    // count as used.
    benchmark::DoNotOptimize(r->getContentSize().height);
  }
}
BENCHMARK(BM_RichText40KoreanLines)->Unit(benchmark::kMillisecond);

// The same text re-laid out once (after all elements are in).
void BM_RichText40KoreanLinesFormatOnce(benchmark::State& st) {
  // The elements are created and pushed before the loop, with the same text and width as above, so
  // only formatText() and the reading of the height are timed.
  auto r = ui::RichText::create();
  r->ignoreContentAdaptWithSize(false);
  r->setContentSize({600, 0});
  for (int i = 0; i < 40; ++i) {
    r->pushBackElement(ui::RichElementText::create(1, {255, 204, 0}, 255, "[용사" + std::to_string(i) + "] ", "", 22));
    r->pushBackElement(ui::RichElementText::create(
        1, {255, 255, 255}, 255, "몬스터에게 치명타를 입혀 1234의 피해를 주었습니다. 경험치를 얻었습니다.\n", "", 22));
  }
  for (auto _ : st) {
    r->formatText();
    benchmark::DoNotOptimize(r->getContentSize().height);
  }
}
// This figure is in microseconds and the one for the full build in milliseconds, so convert before
// comparing them.
BENCHMARK(BM_RichText40KoreanLinesFormatOnce)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
