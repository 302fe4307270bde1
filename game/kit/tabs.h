// The tab strip of a tabbed screen or dialog: one button per page. The tab of
// the page shown wears the theme's "tabSelected" look and the others its
// "tab" look, so a selected tab looks the same on every screen.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace ui {
class Button;
class LayoutLoader;
}  // namespace ui

namespace game {

class Tabs {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  static constexpr const char* kLook = "tab";
  static constexpr const char* kSelectedLook = "tabSelected";

  Tabs() = default;
  Tabs(ui::LayoutLoader& looks, std::vector<ui::Button*> buttons);

  // Shows the tab at `index` selected and every other one not; an index past
  // the tabs leaves none selected.
  void select(size_t index);
  size_t selected() const { return selected_; }
  size_t size() const { return buttons_.size(); }
  ui::Button* operator[](size_t i) const { return buttons_.at(i); }

 private:
  ui::LayoutLoader* looks_ = nullptr;
  std::vector<ui::Button*> buttons_;
  size_t selected_ = kNone;
};

}  // namespace game
