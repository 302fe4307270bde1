/*
 * Checks that the layout loader turns JSON text into a widget tree and that bad input is reported
 * by a ui::LayoutError whose message leads to the mistake. A loader gets its text through a lookup
 * function: a folder on disk for the fixtures and shipped layouts, or an in-memory map that counts
 * reads. The tests load a tree, fetch widgets from it by name and type with ui::child, and compare
 * their properties with the JSON. Failures are turned into strings by errorOf and compared there.
 * The read counts show when a layout or the theme comes from the loader's cache.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace loader_test {

namespace {

// Each call gives a new loader with its own cache, so what one test loads does not change the
// counts seen by another.
ui::LayoutLoader fixtureLoader() { return ui::LayoutLoader(ui::LayoutLoader::folderLookup(AB_TEST_DIR)); }

// Turns a thrown LayoutError into its text so that a test can compare it. Only that type is
// caught: another exception leaves this function and fails the test, so the table cases also prove
// the type of the error.
std::string errorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const ui::LayoutError& e) {
    return e.what();
  }
  // Stands for success and is itself compared against where a load must not fail. In the error
  // tables it contains none of the expected pieces, so a load that wrongly succeeds fails there.
  return "(no error)";
}

}  // namespace

// The expected values repeat what ui/fixtures/every_kind.json holds, so the fixture and this test
// have to be changed together.
TEST(LayoutLoader, BuildsEveryKindWithItsFields) {
  auto loader = fixtureLoader();
  auto root = loader.load("ui/fixtures/every_kind.json");
  auto* panel = dynamic_cast<ui::Layout*>(root.get());
  // An assert and not an expect, because the lines below dereference the panel.
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getLayoutFile(), "ui/fixtures/every_kind.json");
  EXPECT_TRUE(panel->hasBackGroundColor());
  EXPECT_EQ(panel->getBackGroundColor(), engine::Color3(10, 20, 30));
  EXPECT_EQ(panel->getBackGroundColorOpacity(), 128);

  auto* node = ui::child<ui::Widget>(root.get(), "node_group");
  EXPECT_STREQ(node->getDescription(), "Node");
  EXPECT_EQ(node->getTag(), 30);
  EXPECT_EQ(node->getLocalZOrder(), 2);
  EXPECT_EQ(node->getPosition(), engine::Vec2(5, 6));

  auto* b = ui::child<ui::Button>(root.get(), "btn_close");
  EXPECT_EQ(b->getTextureNormal(), "res/ui/button/btn_1.png");
  EXPECT_EQ(b->getTexturePressed(), "res/ui/button/btn_2.png");
  EXPECT_EQ(b->getTextureDisabled(), "res/ui/button/btn_3.png");
  EXPECT_EQ(b->getTitleText(), "닫기");
  EXPECT_FLOAT_EQ(b->getTitleFontSize(), 22);
  EXPECT_EQ(b->getTitleColor(), engine::Color3(255, 0, 0));
  EXPECT_TRUE(b->isPressedActionEnabled());
  EXPECT_FLOAT_EQ(b->getZoomScale(), 0.2f);
  // The place is a fraction of the button's size, not a position in points. On this 60 by 60
  // button, 0.5 and 0.25 give the title position 60 * 0.5 = 30 and 60 * 0.25 = 15.
  EXPECT_EQ(b->getTitlePlace(), engine::Vec2(0.5f, 0.25f));
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(30, 15));
  EXPECT_TRUE(b->isTouchEnabled());
  EXPECT_EQ(b->getContentSize(), engine::Size(60, 60));

  auto* t = ui::child<ui::Text>(root.get(), "lbl_state");
  EXPECT_EQ(t->getString(), "전투 중");
  EXPECT_EQ(t->getTextColor(), engine::Color3(0, 255, 51));
  EXPECT_EQ(t->getLabel()->getOutlineWidth(), 2);
  EXPECT_EQ(t->getTextHorizontalAlignment(), engine::TextHAlign::Right);
  EXPECT_EQ(t->getContentSize(), engine::Size(200, 40));
  EXPECT_EQ(t->getOpacity(), 128);
  // The label is hidden, yet the lookup above found it: ui::child does not skip invisible widgets.
  EXPECT_FALSE(t->isVisible());

  auto* bm = ui::child<ui::TextBMFont>(root.get(), "bmf_vip");
  EXPECT_EQ(bm->getString(), "12");
  EXPECT_EQ(bm->getFntFile(), "res/ui/bmtfont.proj/vip.fnt");

  auto* img = ui::child<ui::ImageView>(root.get(), "img_icon");
  EXPECT_EQ(img->getTexture(), "res/ui/images/img_110.png");
  EXPECT_TRUE(img->isScale9Enabled());
  EXPECT_FLOAT_EQ(img->getCapInsets().x, 20);
  EXPECT_TRUE(img->isTouchEnabled());
  EXPECT_EQ(img->getColor(), engine::Color3(200, 100, 50));
  // Stops the test when no picture was made, since the next lines call through this pointer.
  ASSERT_TRUE(img->getPictureRenderer());
  EXPECT_STREQ(img->getPictureRenderer()->kind(), "Scale9Sprite");
  EXPECT_EQ(img->getPictureRenderer()->getContentSize(), engine::Size(80, 80));

  auto* bar = ui::child<ui::LoadingBar>(root.get(), "expbar");
  EXPECT_FLOAT_EQ(bar->getPercent(), 40);
  EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::Right);
  // The filled part lies at the right end of a bar 200 wide: 40 percent of 200 is a width of 80,
  // and it begins at 200 - 80 = 120.
  EXPECT_FLOAT_EQ(bar->getShownRect().x, 120);
  EXPECT_FLOAT_EQ(bar->getShownRect().width, 80);

  auto* inner = ui::child<ui::Layout>(root.get(), "Panel_3");
  EXPECT_TRUE(inner->isClippingEnabled());
  EXPECT_EQ(inner->getPosition(), engine::Vec2(0, 10));
  // Children of a clipping panel are found through the clipping node.
  EXPECT_EQ(ui::child<ui::Text>(root.get(), "lbl_inner")->getString(), "안");
  EXPECT_EQ(inner->getUserChildren().size(), 1u);
}

// The lookup runs once for two loads of the same path, so the second tree is built from what the
// loader kept. The trees must still share no widgets: changing a label in one leaves the other's
// text as it was.
TEST(LayoutLoader, EachLoadIsAFreshTreeFromOneParse) {
  int reads = 0;
  // Wraps the folder lookup only to count its calls. The counter is captured by reference and is
  // therefore declared before the loader that uses it.
  ui::LayoutLoader loader([&](const std::string& path) -> std::optional<std::string> {
    ++reads;
    return ui::LayoutLoader::folderLookup(AB_TEST_DIR)(path);
  });
  auto a = loader.load("ui/fixtures/every_kind.json");
  auto b = loader.load("ui/fixtures/every_kind.json");
  EXPECT_EQ(reads, 1);
  EXPECT_NE(a.get(), b.get());
  ui::child<ui::Text>(a.get(), "lbl_state")->setString("changed");
  EXPECT_EQ(ui::child<ui::Text>(b.get(), "lbl_state")->getString(), "전투 중");
  // Dropping the cache forces the next load back to the lookup, which raises the count from 1 to
  // 2.
  loader.clearCache();
  loader.load("ui/fixtures/every_kind.json");
  EXPECT_EQ(reads, 2);
}

// Each row is a small layout with one mistake and the pieces its message must contain. Matching
// pieces instead of whole messages leaves the rest of the wording free to change.
TEST(LayoutLoader, BadFilesNameTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string text;
    // All of these must occur in the message, in no particular order.
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"unknown kind", R"({"kind":"Panel","children":[{"kind":"Slider","name":"s"}]})",
       {"t.json", "root/children[0] ('s')", "'kind'", "Slider"}},
      {"kind missing", R"({"name":"x"})", {"t.json", "'kind' is missing"}},
      {"unknown field", R"({"kind":"Text","name":"lbl","colour":[1,2,3]})", {"'lbl'", "unknown field 'colour'"}},
      {"field of another kind", R"({"kind":"Image","text":"a"})", {"unknown field 'text' for kind Image"}},
      {"bad size", R"({"kind":"Panel","size":[1]})", {"field 'size'", "[w, h]"}},
      {"bad colour", R"({"kind":"Text","textColor":[1,2,300]})", {"field 'textColor'", "0..255"}},
      {"text where number", R"({"kind":"Text","fontSize":"big"})", {"field 'fontSize'", "number"}},
      {"bad margin edge", R"({"kind":"Panel","margin":{"middle":3}})", {"field 'margin'", "middle"}},
      {"children not a list", R"({"kind":"Panel","children":{}})", {"field 'children'"}},
      {"child not an object", R"({"kind":"Panel","children":[3]})", {"root/children[0]", "object"}},
      {"bad align", R"({"kind":"Text","align":"middle"})", {"field 'align'"}},
      {"bad title place", R"({"kind":"Button","titleAt":[0.5]})", {"field 'titleAt'", "[fx, fy]"}},
      {"title place off a button", R"({"kind":"Text","titleAt":[0.5, 0.5]})", {"unknown field 'titleAt' for kind Text"}},
      {"fractional z", R"({"kind":"Node","z":1.5})", {"field 'z'", "whole number"}},
      {"huge tag", R"({"kind":"Node","tag":1e12})", {"field 'tag'"}},
      {"negative size", R"({"kind":"Panel","size":[-1, 5]})", {"field 'size'", "negative"}},
      {"not JSON", R"({"kind":)", {"t.json", "not valid JSON"}},
      // The JSON reader refuses a number past a double's range with an error of another kind.
      {"number past every range", R"({"kind":"Node","x":1e999})", {"t.json", "not valid JSON"}},
  };
  auto loader = fixtureLoader();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first argument is only a name for the messages; no file called t.json is looked up.
    std::string err = errorOf([&] { loader.loadFromString("t.json", c.text); });
    for (const auto& m : c.mentions) EXPECT_NE(err.find(m), std::string::npos) << err;
  }
  std::string missing = errorOf([&] { loader.load("ui/fixtures/none.json"); });
  // A missing file is compared as a whole message, unlike the rows above.
  EXPECT_EQ(missing, "layout ui/fixtures/none.json: file not found");
  std::string bad = errorOf([&] { loader.load("ui/fixtures/not_json.json"); });
  EXPECT_NE(bad.find("ui/fixtures/not_json.json: not valid JSON"), std::string::npos) << bad;
  std::string kind = errorOf([&] { loader.load("ui/fixtures/bad_kind.json"); });
  // The path to a nested widget gains one step per level, each with the index in its parent's list
  // and the widget's name, here 'p' and then 's' inside it.
  EXPECT_NE(kind.find("ui/fixtures/bad_kind.json: root/children[0] ('p')/children[0] ('s')"), std::string::npos)
      << kind;
  // Only the file that parsed is kept (it fails again at every build); text that is not JSON is not kept.
  EXPECT_EQ(loader.cachedFiles(), 1u);
}

// ui::child throws both for a name that is not there and for a widget of another type, so the
// other tests can use its result without a null check.
TEST(LayoutLoader, TypedLookupFailsLoudlyNamingLayoutAndWidget) {
  auto loader = fixtureLoader();
  auto root = loader.load("ui/fixtures/every_kind.json");
  EXPECT_EQ(errorOf([&] { ui::child<ui::Button>(root.get(), "btn_missing"); }),
            "layout ui/fixtures/every_kind.json: no widget named 'btn_missing'");
  EXPECT_EQ(errorOf([&] { ui::child<ui::Button>(root.get(), "lbl_state"); }),
            "layout ui/fixtures/every_kind.json: widget 'lbl_state' is of kind Text, not Button");
  // Looking up from a sub-tree still names the layout it came from.
  auto* sub = ui::child<ui::Layout>(root.get(), "Panel_3");
  // The search starts at Panel_3 and not at the root, but the message must still tell which file
  // to open.
  EXPECT_NE(errorOf([&] { ui::child<ui::Text>(sub, "nope"); }).find("every_kind.json"), std::string::npos);
}

TEST(LayoutLoader, SampleLayoutOfTheProgramLoads) {
  ui::LayoutLoader loader(ui::LayoutLoader::folderLookup(AB_ASSET_DIR));
  auto root = loader.load("res/ui/sample.json");
  EXPECT_EQ(root->getContentSize(), engine::Size(640, 960));
  EXPECT_EQ(ui::child<ui::Button>(root, "btn_ok")->getTitleText(), "확 인");
  // The lookups accept either the owning pointer or a raw one, and both must reach the same
  // widget.
  EXPECT_EQ(ui::find(root, "btn_ok"), ui::find(root.get(), "btn_ok"));
  auto* version = ui::child<ui::Text>(root.get(), "lbl_version");
  // Anchored bottom-right, 10 points in from the right and bottom edges.
  EXPECT_FLOAT_EQ(version->getPositionX(), 630);
  // Positions count up from the bottom left. On a root 640 wide, 10 in from the right is x = 640 -
  // 10 = 630, while the bottom margin of 10 is y itself.
  EXPECT_FLOAT_EQ(version->getPositionY(), 10);
}

TEST(LayoutLoader, BuildsScrollingAndInputKinds) {
  // Declared before the loader and the tree, so it is destroyed after the widgets that take the
  // focus from it.
  ui::TextInputFocus focus;
  auto loader = fixtureLoader();
  // Set before the load, so that the input widgets built below have a focus to take when their
  // keyboard is opened.
  loader.setTextInputFocus(&focus);
  auto root = loader.load("ui/fixtures/scrolling.json");

  auto* cb = ui::child<ui::CheckBox>(root.get(), "checkbox");
  EXPECT_TRUE(cb->isSelected());
  EXPECT_EQ(cb->getBoxTexture(), "res/ui/images/box.png");
  EXPECT_EQ(cb->getCrossTexture(), "res/ui/images/tick.png");

  auto* sv = ui::child<ui::ScrollView>(root.get(), "scv_help");
  // The area is 1200 high and the view 400. Showing the top means moving the area down by the
  // difference, 400 - 1200 = -800, which is checked below.
  EXPECT_EQ(sv->getInnerContainerSize(), engine::Size(600, 1200));
  EXPECT_TRUE(sv->isBounceEnabled());
  EXPECT_TRUE(sv->isClippingEnabled());
  // Opens on the top; children sit in the area, placed by their margins in it.
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -800);
  auto* page = ui::child<ui::Text>(root.get(), "lbl_page");
  // Children belong to the moving inner container, not to the scroll view itself. Their positions
  // are measured in the area, so 10 below its top is y = 1200 - 10 = 1190.
  EXPECT_EQ(page->getParent(), sv->getInnerContainer());
  EXPECT_EQ(page->getPosition(), engine::Vec2(10, 1190));

  auto* wide = ui::child<ui::ScrollView>(root.get(), "sv_wide");
  EXPECT_EQ(wide->getDirection(), ui::ScrollView::Direction::Horizontal);
  EXPECT_FALSE(wide->isClippingEnabled());

  auto* list = ui::child<ui::ListView>(root.get(), "map_list");
  EXPECT_FLOAT_EQ(list->getItemsMargin(), 8);
  // Must hold before getItem(1) is dereferenced.
  ASSERT_EQ(list->getItemCount(), 2u);
  EXPECT_EQ(list->getItem(1)->getName(), "row_2");
  EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 600);

  auto* edit = ui::child<ui::EditBox>(root.get(), "edit_name");
  EXPECT_EQ(edit->getMaxLength(), 14);
  EXPECT_TRUE(edit->isPassword());
  EXPECT_EQ(edit->getText(), "가나다");
  EXPECT_EQ(edit->getPlaceHolder(), "이름");
  EXPECT_EQ(edit->getBackground(), "res/ui/images/img_110.png");
  edit->openKeyboard();
  EXPECT_EQ(focus.current(), edit);

  auto* tf = ui::child<ui::TextField>(root.get(), "txtField");
  EXPECT_TRUE(tf->isMaxLengthEnabled());
  EXPECT_EQ(tf->getMaxLength(), 360);
  EXPECT_EQ(tf->getString(), "안녕");
  tf->attachWithIME();
  // There is one current holder: attaching the text field takes the focus over from the edit box
  // that had it above.
  EXPECT_EQ(focus.current(), tf);

  // Kind-specific errors.
  EXPECT_NE(errorOf([&] { loader.loadFromString("l.json", R"({"kind":"ListView","direction":"horizontal"})"); })
                .find("field 'direction' must be \"vertical\" for a ListView"),
            std::string::npos);
  EXPECT_NE(errorOf([&] { loader.loadFromString("l.json", R"({"kind":"EditBox","maxLength":-1})"); })
                .find("field 'maxLength'"),
            std::string::npos);
  EXPECT_NE(errorOf([&] { loader.loadFromString("l.json", R"({"kind":"CheckBox","images":{"tick":"a.png"}})"); })
                .find("unknown state 'tick'"),
            std::string::npos);
}

namespace {

// A loader over texts in memory, counting the reads of each path.
struct MemoryFiles {
  std::map<std::string, std::string> files;
  // Counts every lookup, also one that finds nothing. Asking for a path that was never read gives
  // 0.
  std::map<std::string, int> reads;
  // The returned loader keeps a pointer to this object, so the object must outlive it and stay
  // where it is. Texts put into the map later are still found, as long as the loader has not
  // cached that path.
  ui::LayoutLoader loader() {
    return ui::LayoutLoader([this](const std::string& path) -> std::optional<std::string> {
      ++reads[path];
      auto it = files.find(path);
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
};

// Shared by the look tests below, which expect these exact paths and numbers. Each look holds
// fields of one kind of widget, and "title" is also used on the wrong kind to provoke an error.
const char* kTheme = R"({"looks": {
  "frame": {"image": "res/ui/frame.png", "scale9": true, "capInsets": [14, 14, 8, 8]},
  "tab": {"images": {"normal": "res/ui/tab.png", "pressed": "res/ui/tab_down.png"}},
  "title": {"fontSize": 32, "textColor": [255, 204, 0], "outline": [0, 0, 0, 2]},
  "bar": {"image": "res/ui/bar.png"}
}})";

}  // namespace

TEST(LayoutLoader, ALookFillsTheFieldsAWidgetLacksAndItsOwnFieldsWin) {
  MemoryFiles m;
  m.files[ui::LayoutLoader::kThemePath] = kTheme;
  m.files["res/ui/t.json"] =
      R"({"kind": "Panel", "name": "root", "look": "frame", "size": [300, 200], "children": [
    {"kind": "Button", "name": "tab_a", "look": "tab"},
    {"kind": "Button", "name": "tab_b", "look": "tab", "images": {"normal": "res/ui/own.png"}},
    {"kind": "Text", "name": "lbl_title", "look": "title", "fontSize": 40, "text": "제목"},
    {"kind": "LoadingBar", "name": "bar", "look": "bar", "percent": 30}]})";
  auto loader = m.loader();
  auto root = loader.load("res/ui/t.json");
  auto* panel = dynamic_cast<ui::Layout*>(root.get());
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->getBackGroundImage(), "res/ui/frame.png");
  EXPECT_TRUE(panel->isBackGroundImageScale9Enabled());
  // The insets are given as x, y, width, height, so the width is the third number of [14, 14, 8,
  // 8].
  EXPECT_EQ(panel->getBackGroundImageCapInsets().width, 8);
  EXPECT_EQ(panel->getContentSize(), engine::Size(300, 200));
  auto* a = ui::child<ui::Button>(root, "tab_a");
  EXPECT_EQ(a->getTextureNormal(), "res/ui/tab.png");
  EXPECT_EQ(a->getTexturePressed(), "res/ui/tab_down.png");
  // A field the widget gives replaces the look's whole field.
  auto* b = ui::child<ui::Button>(root, "tab_b");
  EXPECT_EQ(b->getTextureNormal(), "res/ui/own.png");
  // The look's images are not merged state by state. The button gave only a normal picture, so its
  // pressed picture is empty and not the look's tab_down.png.
  EXPECT_EQ(b->getTexturePressed(), "");
  auto* t = ui::child<ui::Text>(root, "lbl_title");
  // The widget's own 40 wins over the look's 32, while the colour and the outline width of 2 still
  // come from the look.
  EXPECT_FLOAT_EQ(t->getFontSize(), 40);
  EXPECT_EQ(t->getTextColor(), engine::Color3(255, 204, 0));
  EXPECT_EQ(t->getLabel()->getOutlineWidth(), 2);
  EXPECT_EQ(ui::child<ui::LoadingBar>(root, "bar")->getPercent(), 30);
  // Code that changes a widget's look at run time asks for the same pictures.
  EXPECT_EQ(loader.lookImage("tab"), "res/ui/tab.png");
  EXPECT_EQ(loader.lookImage("tab", "pressed"), "res/ui/tab_down.png");
  // A state the look does not give yields an empty string, whereas an unknown look name throws.
  EXPECT_EQ(loader.lookImage("tab", "disabled"), "");
  EXPECT_EQ(loader.lookImage("bar"), "res/ui/bar.png");
  // The theme is read once, and again after the cache is cleared.
  loader.load("res/ui/t.json");
  // Two loads and the lookImage calls between them have all shared one read.
  EXPECT_EQ(m.reads[ui::LayoutLoader::kThemePath], 1);
  loader.clearCache();
  loader.load("res/ui/t.json");
  EXPECT_EQ(m.reads[ui::LayoutLoader::kThemePath], 2);
  // A layout that names no look never reads the theme.
  MemoryFiles plain;
  plain.files["res/ui/p.json"] = R"({"kind": "Panel", "image": "res/ui/frame.png"})";
  // The loader is a temporary and gone after this line, but the counts live in the MemoryFiles
  // object and can still be checked.
  plain.loader().load("res/ui/p.json");
  EXPECT_EQ(plain.reads[ui::LayoutLoader::kThemePath], 0);
}

// Mistakes can sit in the layout, in the theme or in how the two fit together. The message has to
// point to the right one, so a field that came through a look is reported with that look's name.
TEST(LayoutLoader, BadLooksAndThemesNameTheLookAndTheField) {
  struct Case {
    const char* what;
    const char* theme;  // null: no theme file
    const char* layout;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"unknown look",
       kTheme,
       R"({"kind": "Panel", "children": [{"kind": "Panel", "name": "p", "look": "glow"}]})",
       {"layout t.json: root/children[0] ('p')", "field 'look'", "unknown look 'glow'"}},
      {"look of another kind",
       kTheme,
       R"({"kind": "Image", "name": "i", "look": "title"})",
       {"('i')", "unknown field", "for kind Image (from look 'title')"}},
      {"look not a text", kTheme, R"({"kind": "Panel", "look": 3})", {"field 'look'", "text"}},
      {"no theme",
       nullptr,
       R"({"kind": "Panel", "look": "frame"})",
       {"theme res/ui/theme.json: file not found"}},
      {"theme not JSON",
       R"({"looks": )",
       R"({"kind": "Panel", "look": "frame"})",
       {"theme res/ui/theme.json", "not valid JSON"}},
      {"theme without looks",
       R"({"look": {}})",
       R"({"kind": "Panel", "look": "frame"})",
       {"theme res/ui/theme.json", "unknown field 'look'"}},
      {"look that is a widget",
       R"({"looks": {"frame": {"kind": "Panel"}}})",
       R"({"kind": "Panel", "look": "frame"})",
       {"look 'frame'", "field 'kind' cannot be part of a look"}},
      {"misspelt field in a look",
       R"({"looks": {"frame": {"colour": [1, 2, 3]}}})",
       R"({"kind": "Panel", "look": "frame"})",
       {"look 'frame'", "'colour'"}},
      {"look not an object",
       R"({"looks": {"frame": "res/ui/frame.png"}})",
       R"({"kind": "Panel", "look": "frame"})",
       {"look 'frame' must be an object"}},
      {"bad value in a look",
       R"({"looks": {"frame": {"capInsets": [1, 2]}}})",
       R"({"kind": "Panel", "look": "frame", "scale9": true})",
       {"field 'capInsets'", "[x, y, w, h]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFiles m;
    // Without an entry the lookup returns nothing, which the loader sees as a missing theme file.
    if (c.theme) m.files[ui::LayoutLoader::kThemePath] = c.theme;
    auto loader = m.loader();
    std::string err = errorOf([&] { loader.loadFromString("t.json", c.layout); });
    for (const auto& s : c.mentions) EXPECT_NE(err.find(s), std::string::npos) << err;
  }
  MemoryFiles m;
  m.files[ui::LayoutLoader::kThemePath] = kTheme;
  auto loader = m.loader();
  // This loader has loaded no layout yet, so lookImage has to fetch the theme by itself before it
  // can tell that the name is unknown.
  EXPECT_EQ(errorOf([&] { loader.lookImage("glow"); }), "theme res/ui/theme.json: no look named 'glow'");
}

// Guards the real assets: a mistake in a shipped layout, or a look missing from the shipped theme,
// fails here by name.
TEST(LayoutLoader, EveryShippedLayoutLoadsWithTheShippedTheme) {
  namespace fs = std::filesystem;
  ui::LayoutLoader loader(ui::LayoutLoader::folderLookup(AB_ASSET_DIR));
  size_t layouts = 0;
  // Looks at this one folder only, not at folders inside it.
  for (const auto& e : fs::directory_iterator(fs::path(AB_ASSET_DIR) / "res/ui")) {
    if (e.path().extension() != ".json") continue;
    const std::string path = "res/ui/" + e.path().filename().string();
    // The theme lies among the layouts but is no widget tree, so loading it as one would fail.
    if (path == ui::LayoutLoader::kThemePath) continue;
    // An expect, so one bad layout does not hide the others: the loop goes on and reports each of
    // them.
    EXPECT_EQ(errorOf([&] { loader.load(path); }), "(no error)");
    ++layouts;
  }
  // Keeps the loop from passing on an empty or wrong folder, where nothing would have been
  // checked.
  EXPECT_GT(layouts, 200u);
  // The looks the screens set at run time are in the theme.
  for (const char* look : {"tab", "tabSelected"}) EXPECT_NE(loader.lookImage(look), "") << look;
}

}  // namespace loader_test
