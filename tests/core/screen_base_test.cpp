// The screen base: a layout bound by name once at load, loud failures for a
// missing or wrongly typed widget, and clicks through the one helper.
#include "game/kit/screen_base.h"

#include "game/kit/dialog_manager.h"
#include "tests/core/core_fixture.h"
#include "ui/button.h"
#include "ui/text.h"

namespace coretest::screen_base_test {
namespace {

class Probe final : public game::DialogBase {
 public:
  explicit Probe(std::string widget, bool asButton = false)
      : DialogBase("res/ui/placeholder-dialog.json"), widget_(std::move(widget)), asButton_(asButton) {}
  int closes = 0;
  ui::Text* title = nullptr;

 private:
  void onLoad() override {
    title = child<ui::Text>("lbl_title");
    if (asButton_) child<ui::Button>(widget_);
    else child(widget_);
    onClick("btn_close", [this] {
      ++closes;
      if (closes == 1) throw std::runtime_error("the first close fails");
      close();
    });
  }
  std::string widget_;
  bool asButton_;
};

class ScreenBaseTest : public CoreTest {};

TEST_F(ScreenBaseTest, BindsOnceAtLoadAndClicksRunUnderTheTrap) {
  client->dialogRegistry().add("Probe", [] { return std::make_unique<Probe>("btn_close"); });
  auto& d = client->dialogManager().showDialog<Probe>("Probe");
  ASSERT_NE(d.title, nullptr);
  click(ui::find(d.ui.get(), "btn_close"));
  EXPECT_EQ(d.closes, 1);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_NE(client->errorTrapper().reported()[0].find("the first close fails"), std::string::npos);
  EXPECT_TRUE(d.isOpen());
  // The next click is delivered as usual (once the test build's crash layer is out of the way).
  if (engine::Node* crash = client->errorTrapper().crashLayer()) crash->removeFromParent(true);
  click(ui::find(d.ui.get(), "btn_close"));
  EXPECT_EQ(d.closes, 2);
  EXPECT_FALSE(d.isOpen());
}

TEST_F(ScreenBaseTest, AMissingOrWronglyTypedWidgetNamesTheLayoutAndTheWidget) {
  struct Case {
    const char* widget;
    bool asButton;
  } cases[] = {{"btn_nowhere", false}, {"lbl_title", true}};
  int n = 0;
  for (const Case& c : cases) {
    std::string name = "Bad" + std::to_string(n++);
    client->dialogRegistry().add(name, [c] { return std::make_unique<Probe>(c.widget, c.asButton); });
    try {
      client->dialogManager().showDialog(name);
      ADD_FAILURE() << c.widget << " was bound";
    } catch (const ui::LayoutError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("placeholder-dialog.json"), std::string::npos) << what;
      EXPECT_NE(what.find(c.widget), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace coretest
