// A vertical list: items stacked top-down with a margin between them, in a
// scroll view's container that grows with them. Items are widgets; a row made
// from a template is a clone of it.
#pragma once
#include "ui/scroll_view.h"

namespace ui {

class ListView : public ScrollView {
 public:
  using Ptr = std::shared_ptr<ListView>;
  enum class Gravity { Left, Center, Right };
  // Called with the index of the item a tap (not a drag) ended on.
  using SelectListener = std::function<void(ListView*, long index)>;

  ListView();
  static Ptr create() { return std::make_shared<ListView>(); }
  const char* getDescription() const override { return "ListView"; }

  void setItemsMargin(float m);
  float getItemsMargin() const { return margin_; }
  void setGravity(Gravity g);

  void pushBackCustomItem(Widget::Ptr item);
  // Appends the items in their order and lays the list out once: a list of n
  // rows built this way costs n rows, where n single pushes would lay out
  // n times (each push places every item again).
  void pushBackCustomItems(std::vector<Widget::Ptr> items);
  // index past the end appends.
  void insertCustomItem(Widget::Ptr item, size_t index);
  // The template of the default items (kept; each default item is a clone of it).
  void setItemModel(Widget::Ptr model) { model_ = std::move(model); }
  Widget* getItemModel() const { return model_.get(); }
  void pushBackDefaultItem();
  void insertDefaultItem(size_t index);
  // Puts `item` in place of the item at index (the old one is removed with cleanup).
  void replaceItem(size_t index, Widget::Ptr item);
  // cleanup = false detaches the rows without stopping what runs on them, so
  // the caller can keep them and add them again later.
  void removeItem(size_t index, bool cleanup = true);
  void removeLastItem(bool cleanup = true);
  void removeAllItems(bool cleanup = true);

  Widget* getItem(size_t index) const;
  const std::vector<Widget::Ptr>& getItems() const { return items_; }
  size_t getItemCount() const { return items_.size(); }
  long getIndex(const Widget* item) const;  // -1 when not an item
  long getCurSelectedIndex() const { return selected_; }
  void setSelectListener(SelectListener fn) { onSelect_ = std::move(fn); }

  // Lays the items out again now (after an item changed its size).
  void refreshView();

  // Children added to a list become items at the end.
  using Widget::addChild;
  void addChild(engine::Node::Ptr child, int localZ, int tag) override;
  void removeAllChildren(bool cleanup = true) override { removeAllItems(cleanup); }
  void removeChild(engine::Node* child, bool cleanup = true) override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<ListView>(); }
  void copySpecialProperties(const Widget& from) override;
  void cloneChildrenFrom(const Widget& from) override;
  void onSizeChanged() override;
  void onTap(Widget* sender, const engine::Touch& touch) override;
  void offsetChosen() override;

 private:
  void relayout();
  // Puts an item in the list without laying it out; false for none.
  bool placeItem(Widget::Ptr item, size_t index);
  std::vector<Widget::Ptr> items_;
  Widget::Ptr model_;
  float margin_ = 0;
  Gravity gravity_ = Gravity::Left;
  long selected_ = -1;
  SelectListener onSelect_;
  bool inLayout_ = false;
  // How far the list was scrolled from its top when the offset was last chosen:
  // kept while the rows are emptied and refilled, so a rebuilt list stays where it was.
  float fromTop_ = 0;
};

}  // namespace ui
