// The endless abyss tab and its ranking.
#include <algorithm>
#include <random>

#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_rows.h"
#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {
constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kPurple = colors::Purple;
constexpr engine::Color3 kGreen = colors::GreenE;
// onLoad looks up img_skill_1 to img_skill_5 and lbl_skill_1 to lbl_skill_5 by this count, so the
// layout must hold a picture and a label for each slot.
constexpr size_t kSkillSlots = 5;

long long num(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// The skill picture: the first three characters of the id.
std::string skillIcon(int sid) { return "res/skill/" + std::to_string(sid).substr(0, 3) + ".png"; }

// Places count from 1. Fourth place and everything below it share white.
engine::Color3 placeColour(size_t place) {
  if (place == 1) return colors::OrangeE;
  if (place == 2) return kPurple;
  if (place == 3) return colors::SkyCyan;
  return kWhite;
}
}  // namespace

// The gem price of each paid attempt in order. attemptPrice clamps to indexes 0 to 4, so a change
// in length has to be made there as well.
const int AbyssUI::COST[5] = {30, 80, 150, 250, 400};
const char* const AbyssUI::NOTICE[5] = {
    "무한의 심연의 모든 BOSS는 랜덤 생성됩니다 ", "모든 유저가 상대하는 무한의 심연 BOSS는 다를 수 있습니다",
    "같은 BOSS에게 반복 도전 시, 능력치 하락", "무한의 심연은 정말 무궁무진하구나!",
    "도전 횟수 사용 완료 후 젬을 소비하면 계속 전투 가능"};

// n is the number of attempts already used today, of which the first three are free. With n = 3
// the index is 0 and the price 30; n = 5 gives 150; from n = 7 on the index stays at 4 and the
// price at 400.
int AbyssUI::attemptPrice(long long n) { return COST[std::clamp<long long>(n - 3, 0, 4)]; }
// Rounds up to the next multiple of ten by integer division: level 1 gives 10, level 10 stays 10,
// level 11 gives 20.
long long AbyssUI::rewardFloor(long long level) { return (level + 9) / 10 * 10; }
// 100 gems for each started block of ten floors, held at ten blocks: level 11 gives 200, and from
// level 91 on it stays 1000.
long long AbyssUI::rewardGems(long long level) { return std::min<long long>((level + 9) / 10, 10) * 100; }

void AbyssUI::onLoad() {
  for (const char* t : {"lbl_title", "lbl_failure", "lbl_num", "lbl_level", "lbl_notice"})
    texts_[t] = child<ui::Text>(t);
  boss_ = child<ui::ImageView>("img_boss");
  reward_ = child("pnl_reward");
  tips_ = child("pnl_skill_tips");
  tips_->setVisible(false);
  // Slots are 0-based here and in skillAry, while the widget names start at 1. The handler
  // captures i by value because it runs long after this loop has ended.
  for (size_t i = 0; i < kSkillSlots; ++i) {
    skillIcons_[i] = child<ui::ImageView>("img_skill_" + std::to_string(i + 1));
    skillNames_[i] = child<ui::Text>("lbl_skill_" + std::to_string(i + 1));
    skillIcons_[i]->setTouchEnabled(true);
    skillIcons_[i]->addTouchEventListener([this, i](ui::Widget*, ui::TouchEventType t, const engine::Touch&) {
      if (t == ui::TouchEventType::Began)
        showSkillTip(i, true);
      else if (t == ui::TouchEventType::Ended || t == ui::TouchEventType::Canceled)
        showSkillTip(i, false);
    });
  }
  onClick("btn_pva", [this] { pressFight(); });
  onClick("btn_rank", [this] { client().dialogManager().showDialog("AbyssRank"); });
  onClick("btn_help", [this] {
    client().dialogManager().showDialog<HelpDialog>("HelpDialog",
                                                    client().shellService().helpPage("AbyssHelp"));
  });
}

// Redraws the whole tab from abyssInfo. Without a view or a filled object it leaves everything as
// it was, so it can be called before the data has arrived.
void AbyssUI::draw() {
  if (!ui || util::isEmpty(abyssInfo) || !abyssInfo.is_object()) return;
  Client& c = client();
  const ConfigData& cfg = c.configData();
  const long long level = num(abyssInfo, "level");
  const long long failure = num(abyssInfo, "failure");
  texts_["lbl_title"]->setString("LV." + std::to_string(level + 50) + "   " +
                                 util::toText(util::field(abyssInfo, "bname")));
  // Each failure on this floor is shown as 3% off the boss's stats, so 4 failures read as 12%.
  texts_["lbl_failure"]->setString("해당 층 이미 도전 : " + std::to_string(failure) +
                                   "회, BOSS 능력치 하락 " + std::to_string(failure * 3) + "%");
  loadExternalTexture(c, *boss_, "res/monster/" + util::toText(util::field(abyssInfo, "picindex")) + ".png");
  std::string pool;
  const util::Json& items = util::field(abyssInfo, "items");
  if (items.is_array())
    for (const auto& it : items) {
      // An item id the tables do not know gives a null row; its count is still listed, with an
      // empty name.
      const ItemRow* row = cfg.item(static_cast<int>(util::toInt(util::field(it, "itemid"))));
      pool += "  " + (row ? row->name : std::string()) + "*" +
              util::numText(util::toNumber(util::field(it, "count"))) + "  ";
    }
  reward_->removeAllChildren();
  createRichText(c, *reward_,
                 {c.RTE("임의 획득 1가지 보상 :", 20, kPurple), c.RTE(pool + "\n", 20, kGreen),
                  c.RTE(std::to_string(rewardFloor(level)) + "층 클리어 획득 가능：", 20, kPurple),
                  c.RTE("젬*" + std::to_string(rewardGems(level)), 20, kGreen)});
  // All five slots are blanked first, because a boss with fewer skills than the last one would
  // otherwise keep the old pictures in the slots left over.
  for (size_t i = 0; i < kSkillSlots; ++i) {
    skillNames_[i]->setString("");
    skillIcons_[i]->setVisible(false);
  }
  // The position in skillAry is the slot number that showSkillTip looks up, so the list is rebuilt
  // together with the pictures.
  skillAry.clear();
  const std::string skills = util::toText(util::field(abyssInfo, "skill"));
  if (!skills.empty())
    for (const auto& part : util::split(skills, ",")) {
      if (skillAry.size() >= kSkillSlots) break;  // five slots; further ids have no place
      // The ids come as one comma-separated text. From "12031,20412" slot 0 gets 12031 with
      // picture 120.png, and slot 1 gets 20412 with picture 204.png.
      const int sid = static_cast<int>(util::toInt(util::Json(part)));
      const size_t i = skillAry.size();
      skillAry.push_back(sid);
      // An id without a record keeps its slot: the name stays empty and the picture is taken from
      // the id itself.
      const SkillRecord* s = cfg.skill(sid);
      skillNames_[i]->setString(s ? s->sname : "");
      skillIcons_[i]->setVisible(true);
      loadExternalTexture(c, *skillIcons_[i], skillIcon(s ? s->sid : sid));
    }
  // Paid attempts push num past 3, so the remainder is held at 0: num = 5 shows 0/3, not -2/3.
  texts_["lbl_num"]->setString("금일 잔여 도전 횟수：" +
                               std::to_string(std::max<long long>(0, 3 - num(abyssInfo, "num"))) + "/3");
  texts_["lbl_level"]->setString("현재 층：" + std::to_string(level) + "층");
  // Both bounds are inclusive, so 0 to 4 covers exactly the five notices.
  notice = NOTICE[std::uniform_int_distribution<int>(0, 4)(rng_)];
  texts_["lbl_notice"]->setString(notice);
}

// A slot beyond the boss's skills hides the panel instead of reading past the end of skillAry.
void AbyssUI::showSkillTip(size_t slot, bool show) {
  if (!show || slot >= skillAry.size()) return tips_->setVisible(false);
  const SkillRecord* s = client().configData().skill(skillAry[slot]);
  ui::child<ui::Text>(tips_, "lbl_tip_name")->setString(s ? s->sname : "");
  ui::child<ui::Text>(tips_, "lbl_tip_desc")->setString(s ? s->tips : "");
  loadExternalTexture(client(), *ui::child<ui::ImageView>(tips_, "img_tip_icon"),
                      skillIcon(s ? s->sid : skillAry[slot]));
  tips_->setVisible(true);
}

void AbyssUI::pressFight() {
  Client& c = client();
  // The daily limit of three floors is tested before the attempts, so a player who has reached it
  // is never offered a paid one.
  if (num(abyssInfo, "addlevel") >= 3) {
    c.messageManager().show("매일 최대 위로 3층까지 도전 가능");
    c.messageManager().show("충분한 휴식도 필요합니다!");
    return;
  }
  const long long used = num(abyssInfo, "num");
  if (used < 3) return queueFight();
  const int price = attemptPrice(used);
  // The price is fixed when the question is asked and captured, so the amount checked and reported
  // is the one the player agreed to.
  c.alertManager().yesno(
      "도전",
      {c.RTE("금일 도전 횟수 사용 완료, " + std::to_string(price) + "젬을 소비하여 재도전하시겠습니까?", 25,
             kWhite)},
      [this, price] {
        Client& c = client();
        // The balance is read on confirmation, not when the question opens, since it may have
        // changed in between.
        if (c.user().ug < price) return c.messageManager().show("젬 부족!");
        // The server charges the attempt; the message is the only change here.
        c.messageManager().show("젬 -" + std::to_string(price));
        queueFight();
      });
}

// The fight is handed to the battle screen under the boss's name before the switch to that screen.
void AbyssUI::queueFight() {
  battleUI(client()).addPkAbyss(util::toText(util::field(abyssInfo, "bname")));
  client().shellService().switchTo("battleUI");
}

// ------------------------------------------------------------------ ranking

void AbyssRank::onLoad() {
  header_ = child("pnl_header");
  list_ = child<ui::ListView>("list_rank");
  // The row template is loaded once and kept for later openings; each ranking entry is a clone of
  // it.
  if (!row_) row_ = client().layouts().load("res/ui/abyss-rank-item.json");
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

void AbyssRank::onShow() {
  // Emptied before the request goes out, so an earlier ranking is not on screen while the new one
  // loads.
  list_->removeAllItems();
  call<TopList>(
      client(), "getPvaRank", nullptr, client().shellService().stayToken(), topListReply(),
      [this](const Reply<TopList>& r) {
        Client& c = client();
        if (!r) return c.messageManager().show(r.text());
        // The reply comes later, when the dialog may no longer have a view; the widget pointers
        // below are used only after this test.
        if (!ui) return;
        // The player's own level comes from the abyss tab's data, while the own place comes with
        // this reply, where 0 means unranked.
        const util::Json& info = abyssUI(c).abyssInfo;
        header_->removeAllChildren();
        createRichText(c, *header_,
                       {c.RTE("나의 기록 :  ", 22, kPurple),
                        c.RTE(util::numText(util::toNumber(util::field(info, "level"))), 22, kGreen),
                        c.RTE("나의 순위 :", 22, kPurple),
                        c.RTE(r->own ? std::to_string(r->own) : std::string("순위 없음"), 22, kGreen)});
        rows = r->rows;
        std::vector<util::Json> sorted(rows.begin(), rows.end());
        // The stable sort leaves equal levels in the order received: levels 40, 52, 40 become 52,
        // then the two 40s as they came. They still get separate places, 2 and 3.
        std::stable_sort(sorted.begin(), sorted.end(), [](const util::Json& a, const util::Json& b) {
          return num(a, "level") > num(b, "level");
        });
        rows = util::Json(sorted);
        // Emptied again here, because two openings can each bring a reply and the second would add
        // its rows below the first.
        list_->removeAllItems();
        size_t place = 0;
        for (const auto& e : sorted) {
          ++place;
          auto row = row_->clone();
          const engine::Color3 colour = placeColour(place);
          const std::pair<const char*, std::string> cells[] = {
              {"lbl_place", std::to_string(place)},
              {"lbl_lv", util::numText(util::toNumber(util::field(e, "ulv")))},
              {"lbl_name", rowText(e, "uname")},
              {"lbl_job", getJobName(c.user(), static_cast<int>(rowInt(e, "ujob")), 3,
                                     static_cast<int>(rowInt(e, "senior")))},
              {"lbl_level", util::numText(util::toNumber(util::field(e, "level")))}};
          for (const auto& [name, text] : cells) {
            auto* t = ui::child<ui::Text>(row.get(), name);
            t->setString(text);
            t->setTextColor(colour);
          }
          list_->pushBackCustomItem(row);
        }
        list_->jumpToTop();
      });
}

}  // namespace game
