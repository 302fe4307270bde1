// The bag's two small dialogs: the equipment filter ("BagFilter"), whose
// buttons name each filter with the number of unworn pieces it keeps, and the
// sale by grade ("BagSellMul"), whose buttons sell every plain unworn piece
// of grades 0-3 at once (legendary pieces are not sold here).
#pragma once
#include "game/kit/screen_base.h"

namespace game {

class BagFilterDialog final : public DialogBase {
 public:
  BagFilterDialog() : DialogBase("res/ui/bag-filter.json") {}
  // Counts the unworn pieces and titles the buttons.
  void onShow() override;

 private:
  void onLoad() override;
};

class BagSellMul final : public DialogBase {
 public:
  BagSellMul() : DialogBase("res/ui/bag-sellmul.json") {}
  // Counts the unworn pieces that are not mythic, per grade 0-3.
  void onShow() override;

 private:
  void onLoad() override;
};

}  // namespace game
