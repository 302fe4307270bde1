// What every event dialog shares: the main panel placed in the middle of a
// taller window, the close and charge buttons, the info command sent at each
// showing with a refusal shown as a floating message, the gem confirmation,
// the ways a dialog credits what the server granted, the time texts and the
// reward rows. An event family is then its layout and a small class:
//
//   class Activity43 final : public EventDialog {
//    public:
//     Activity43() : EventDialog("res/ui/activity43.json", 43, 0) {}
//     void onShow() override { showListTimeText(*time_); send<Info>("getAct43Info", ...); }
//    private:
//     void build() override { time_ = child<ui::Text>("lbl_time"); ... }
//   };
#pragma once
#include <functional>
#include <string>

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/kit/message_manager.h"
#include "game/kit/screen_base.h"
#include "util/json.h"

namespace ui {
class ImageView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ActivityList;
struct EquipRecord;

// The rung state pictures.
inline constexpr const char* kRungNotReached = "res/ui/img_activity/images_23_05.png";
inline constexpr const char* kRungClaimable = "res/ui/img_activity/images_23_06.png";
inline constexpr const char* kRungClaimed = "res/ui/img_activity/images_23_07.png";

// The equipment text of the item-by-item grant.
enum class EquipGrantText {
  LvGrade,      // "%sLv %s%s 획득"
  LevelGrade,   // "%s레벨 %s%s 획득"
  LvGradeName,  // "%sLv %s%s 획득" with the piece's name
  Mythic,       // "신화 획득：%s" in red
};

// The countdown variants.
enum class CountdownForm {
  Expiry,     // "보상 소멸 시간：%s" with timeFormatNumber
  Switching,  // timeFormatMin from 3600 s up, timeFormat below, "이벤트 이미 종료" at 0
};

class EventDialog : public DialogBase {
 public:
  // number: N of "Activity"+N (the event's said is 10000 + N; 20000 + n for a level event);
  // bottomMargin: the dialog's own constant added to (window height - 960) / 2.
  EventDialog(std::string layout, int number, float bottomMargin, std::string mainPanel = "Panel_3")
      : DialogBase(std::move(layout)), number_(number), bottomMargin_(bottomMargin), mainPanel_(std::move(mainPanel)) {}
  using DialogModule::onShow;
  // The opening from the event list of a level event: most ignore the list.
  virtual void onShow(ActivityList& list) { onShow(); }
  void onClose() override;

  // The said of the event (10000 + N, or 20000 + n for a level dialog).
  virtual long long said() const { return 10000 + number_; }

 protected:
  // Once per build, after the shared wiring: bind the dialog's own widgets.
  virtual void build() = 0;
  // Activity1, Activity16 and Activity23 close themselves after opening "Charge".
  virtual bool closesOnCharge() const { return false; }

  // --- commands: a refusal shows its text and nothing else happens.
  template <class T>
  void send(const std::string& func, const util::Json& params, Decoder<T> decode, std::function<void(const T&)> done) {
    call<T>(client(), func, params, client().aliveToken(), std::move(decode), [this, done](const Reply<T>& r) {
      if (!r) return client().messageManager().show(r.text());
      if (done) done(*r);
    });
  }
  // A yes/no alert titled title naming the price (size 25, white); on yes,
  // with checkGems, short gems show shortText and nothing is sent.
  void confirmGems(const std::string& title, const std::string& message, double price, bool checkGems,
                   std::function<void()> onYes, const std::string& shortText = "젬 부족");

  // --- grants (the reward list is a list of ItemRecord)
  void grantList(const util::Json& rewards);                         // form 1
  void grantItems(const util::Json& rewards, EquipGrantText text,    // form 2 (timed: form 3)
                  bool gradeColour = false, bool timed = false);
  // form 5: lowers the local gems and shows "젬 -%d" (or the given form, "%d" the price).
  void debitGems(double price, const std::string& form = "젬 -{}", engine::Color3 colour = kGreenText);
  void refreshPlayer();                                              // form 6

  // --- time texts
  // Form 1: the timenote of this event in the event list's events tab; no match keeps the label.
  void showListTimeText(ui::Text& label);
  // Form 3: a one-second countdown on the root while the dialog is on the stage.
  void startCountdown(ui::Text& label, CountdownForm form);
  void setCountdown(double seconds) { countdown_ = seconds > 0 ? seconds : 0; }
  double countdownLeft() const { return countdown_; }
  static std::string countdownText(double seconds, CountdownForm form);

  // --- reward rows
  // An item (its picture by item id, "%s*%s") or an equipment template (the model's
  // picture, "%s레벨 %s%s", with the mythic effect) drawn into an icon and a label.
  void drawRewardRow(ui::ImageView& icon, ui::Text& label, const util::Json& reward);
  // " %s*%s" joined for every entry.
  std::string rewardSummary(const util::Json& rewards) const;

  int number_;

 private:
  void onLoad() final;
  float bottomMargin_;
  std::string mainPanel_;
  double countdown_ = 0;
};

// The equipment text of a granted piece in one of the item-by-item forms.
std::string equipGrantText(const EquipRecord& piece, EquipGrantText form);

}  // namespace game
