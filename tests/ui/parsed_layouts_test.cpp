#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ui/layout_loader.h"
#include "ui/text.h"

namespace parsed_layouts_test {

namespace {

// Files held in memory, edited between loads as a resource update would.
struct Files {
  std::map<std::string, std::string> text;
  ui::LayoutLoader::Lookup lookup() {
    return [this](const std::string& path) -> std::optional<std::string> {
      auto it = text.find(path);
      if (it == text.end()) return std::nullopt;
      return it->second;
    };
  }
};

std::string labelLayout(const std::string& words) {
  return R"({"kind": "Text", "name": "root", "size": [100, 20], "text": ")" + words + R"("})";
}

std::string textOf(ui::LayoutLoader& loader, const std::string& path) {
  auto root = loader.load(path);
  auto* t = dynamic_cast<ui::Text*>(root.get());
  return t ? t->getString() : "(not a text)";
}

// Installs a store for one case and takes it away again, whatever the case does.
struct Installed {
  std::shared_ptr<ui::ParsedLayouts> store = std::make_shared<ui::ParsedLayouts>();
  Installed() { ui::ParsedLayouts::install(store); }
  ~Installed() { ui::ParsedLayouts::install(nullptr); }
};

}  // namespace

TEST(ParsedLayouts, LoadersShareAFilesParseOnlyWhileItsTextIsUnchanged) {
  Installed shared;
  Files files;
  files.text["res/ui/a.json"] = labelLayout("하나");
  files.text["res/ui/b.json"] = labelLayout("둘");

  ui::LayoutLoader first(files.lookup());
  EXPECT_EQ(textOf(first, "res/ui/a.json"), "하나");
  EXPECT_EQ(textOf(first, "res/ui/b.json"), "둘");
  EXPECT_EQ(shared.store->parses(), 2u);

  // A second client's loader over the same files parses nothing, and each load is its own tree.
  ui::LayoutLoader second(files.lookup());
  auto one = second.load("res/ui/a.json");
  auto two = second.load("res/ui/a.json");
  EXPECT_NE(one.get(), two.get());
  EXPECT_EQ(textOf(second, "res/ui/b.json"), "둘");
  EXPECT_EQ(shared.store->parses(), 2u);

  // The file changed (an update, a download shadowing it): the next loader parses the new text
  // and shows it; the text changed back is parsed again too, never the stale document.
  files.text["res/ui/a.json"] = labelLayout("셋");
  ui::LayoutLoader third(files.lookup());
  EXPECT_EQ(textOf(third, "res/ui/a.json"), "셋");
  EXPECT_EQ(shared.store->parses(), 3u);
  files.text["res/ui/a.json"] = labelLayout("하나");
  ui::LayoutLoader fourth(files.lookup());
  EXPECT_EQ(textOf(fourth, "res/ui/a.json"), "하나");
  EXPECT_EQ(shared.store->parses(), 4u);
  EXPECT_EQ(textOf(fourth, "res/ui/b.json"), "둘");
  EXPECT_EQ(shared.store->parses(), 4u);
}

TEST(ParsedLayouts, ABadTextIsRefusedByEveryLoaderAndNotKept) {
  Installed shared;
  Files files;
  files.text["res/ui/bad.json"] = "{\"kind\": ";
  for (int i = 0; i < 2; ++i) {
    ui::LayoutLoader loader(files.lookup());
    try {
      loader.load("res/ui/bad.json");
      ADD_FAILURE() << "a text that does not parse was built";
    } catch (const ui::LayoutError& e) {
      EXPECT_NE(std::string(e.what()).find("res/ui/bad.json: not valid JSON"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(shared.store->parses(), 0u);
  // Mended, it is parsed and then shared.
  files.text["res/ui/bad.json"] = labelLayout("고침");
  ui::LayoutLoader mended(files.lookup());
  EXPECT_EQ(textOf(mended, "res/ui/bad.json"), "고침");
  ui::LayoutLoader again(files.lookup());
  EXPECT_EQ(textOf(again, "res/ui/bad.json"), "고침");
  EXPECT_EQ(shared.store->parses(), 1u);
}

TEST(ParsedLayouts, ALoaderMadeWithNoStoreInstalledParsesItsOwn) {
  Files files;
  files.text["res/ui/a.json"] = labelLayout("하나");
  ui::LayoutLoader before(files.lookup());
  Installed shared;
  EXPECT_EQ(textOf(before, "res/ui/a.json"), "하나");
  EXPECT_EQ(shared.store->parses(), 0u);
}

}  // namespace parsed_layouts_test
