// The gift-code dialog "CDkey", opened inside the gift window: a code typed or
// pasted is redeemed at the server, and its reward named in one message.
#pragma once
#include <string>

#include "game/core/reply.h"
#include "game/kit/screen_base.h"

namespace ui {
class EditBox;
}

namespace game {

class ConfigData;

// "getCdKeyGift": [1, {coin, ug, s1, itemid, count}].
struct CdKeyReward {
  long long coin = 0, ug = 0, s1 = 0, itemid = 0, count = 0;
};
Decoder<CdKeyReward> cdKeyReply();
// The message that names a redeemed reward.
std::string cdKeyMessage(const ConfigData& cfg, const CdKeyReward& r);

class CDkey final : public DialogBase {
 public:
  static constexpr const char* kName = "CDkey";
  CDkey() : DialogBase("res/ui/cdkey.json") {}
  void onShow() override {}  // the field keeps its last text

 private:
  void onLoad() override;
  void redeem();
  ui::EditBox* code_ = nullptr;
};

}  // namespace game
