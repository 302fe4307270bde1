// A client in the game with three partners (the mage 103 is shown and
// fights) at a hero level where every partner dialog is open, with gold and
// gems to spend, and taps into one dialog or alert by name.
#pragma once
#include "tests/bag/bag_fixture.h"
#include "game/hero/partner_enforce_ui.h"
#include "game/hero/partner_growth_ui.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/text_input.h"

namespace growthtest {

using bagtest::Json;

inline Json partnerRecord(long long id, int mainp, const char* name, const char* mastery = "",
                          const char* skill = "301,302,303") {
  return {{"partnerid", id},
          {"name", name},
          {"mainp", mainp},
          {"picindex", std::to_string(mainp)},
          {"partnerbase", "1|20,2|30,3|40,4|25"},
          {"upep", "1|1,2|1,3|2,4|1"},
          {"oldep", "1|4,2|6,3|8,4|5"},
          {"partnerep", "1|6,3|12,4|8,5|40,10|20,11|40,13|500,14|500,39|200,43|500,46|10"},
          {"oldzhuanjing", mastery},
          {"skill", skill}};
}

class GrowthTest : public bagtest::BagTest {
 protected:
  void enterWithPartners(int level = 30, Json list = Json()) {
    // As the program's host gives the layouts its keyboard focus.
    client->layouts().setTextInputFocus(&focus);
    enterWith(Json::array(), Json::array(), Json::array(), level,
              {{"ep", ""}, {"element", ""}, {"partnerid", 103}});
    if (list.is_null())
      list = Json::array({partnerRecord(101, 1, "카일"), partnerRecord(102, 2, "리나"),
                          partnerRecord(103, 3, "엘라", "0.3,0.4,0.2,0.4,0.1")});
    answer("getPartner", Json::array({1, list}));
    user().ucoin = 1000000;
    user().ug = 1000;
    game().switchTo("partnerUI");
    frame();
    settle();
  }
  // The main screen's own requests of the first second answered with a
  // refusal, so that no loading indicator covers the dialogs of a long test.
  void settle() {
    run(1.2);
    const auto& all = s.http.requests();
    for (size_t i = base; i < all.size(); ++i)
      if (!all[i].answered) s.http.answerOk(i, Json::array({1, Json::array({0, ""})}).dump());
    frames(2);
    client->alertManager().closeAlert();
    client->messageManager().purgeMessages();
  }
  template <class T = game::DialogModule>
  T& dialog(const std::string& name) {
    auto* d = dynamic_cast<T*>(client->dialogManager().find(name));
    EXPECT_NE(d, nullptr) << name;
    return *d;
  }
  engine::Node* in(game::DialogModule& d, const std::string& name) { return ui::find(d.ui.get(), name); }
  void tapIn(game::DialogModule& d, const std::string& name) {
    engine::Node* n = in(d, name);
    ASSERT_NE(n, nullptr) << name;
    tap(n);
  }
  void tapIn(const std::string& dialogName, const std::string& name) { tapIn(dialog(dialogName), name); }
  std::string textIn(const std::string& dialogName, const std::string& name) {
    return textOf(in(dialog(dialogName), name));
  }
  bool visibleIn(const std::string& dialogName, const std::string& name) {
    engine::Node* n = in(dialog(dialogName), name);
    return n && n->isVisible();
  }
  // The alert on screen answered yes, as a player taps it.
  void alertYes() {
    game::AlertKind* a = client->alertManager().curAlert();
    ASSERT_NE(a, nullptr) << "no alert";
    engine::Node* yes = ui::find(a->root.get(), "btn_yes");
    ASSERT_NE(yes, nullptr);
    tap(yes);
  }
  bool alertShown() {
    return client->alertManager().curAlert() && client->alertManager().curAlert()->root->getParent();
  }
  // Types into an edit box through the keyboard: a tap gives it the focus.
  void typeInto(engine::Node* box, const std::string& text) {
    ASSERT_NE(box, nullptr);
    tap(box);
    ASSERT_EQ(client->layouts().textInputFocus(), &focus);
    focus.insertText(text);
  }
  // A text anywhere on the running scene (messages that rise from a widget are not in the list).
  bool onScene(const std::string& text) {
    return textUnder(*s.director.getRunningScene()).find(text) != std::string::npos;
  }
  // The training's gem question is on screen.
  bool gemQuestion() {
    return alertShown() &&
           textUnder(*client->alertManager().curAlert()->root).find("현재 육성 소비") != std::string::npos;
  }
  // The player leaves the game, and the server agrees.
  void logout() {
    game().doExitGame();
    frame();
    answer("logout", Json::array({1}));
    frames(2);
  }
  game::PartnerRecord& partner(long long id) { return *partners().findPartner(id); }
  ui::TextInputFocus focus;
};

}  // namespace growthtest
